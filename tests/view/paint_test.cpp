// Pixels of the picture at cell size 25, read from the back buffer after
// the window has painted: board, lines, star points, coordinates, stones,
// numbers, labels, the pass disc and the next-move marks.
#include <cstdlib>
#include <vector>

#include "app_fixture.h"

namespace {

class PaintTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_EQ(CellSize, 25);
  }
  // Pixels of a colour within radius r of the centre of a point.
  static int CountInDisc(int row, int col, int r, COLORREF colour) {
    const int cx = PointCentre(col);
    const int cy = PointCentre(row);
    int count = 0;
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && Pixel(x, y) == colour) ++count;
    return count;
  }
};

TEST_F(PaintTest, EmptyBoardLayout) {
  Pump();
  struct Probe {
    int x, y;
    COLORREF colour;
  };
  const Probe probes[] = {
      {0, 0, MarginGreen},    {24, 24, MarginGreen}, {424, 424, MarginGreen},
      {400, 200, MarginGreen}, {25, 25, BoardYellow},     {399, 399, BoardYellow},
      {50, 50, BoardYellow},
      // Lines at 37, 62, ... 387, each from 37 to 387 with the end point left out.
      {37, 37, BlackPixel},       {37, 200, BlackPixel},      {62, 386, BlackPixel},
      {386, 387, BlackPixel},     {37, 36, BoardYellow},      {36, 37, BoardYellow},
      {37, 388, BoardYellow},     {388, 37, BoardYellow},     {387, 387, BoardYellow},
      // Star points: 5-pixel dots at 3, 11 and 7.
      {113, 113, BlackPixel},     {111, 111, BlackPixel},     {115, 115, BoardYellow},
      {313, 113, BlackPixel},     {113, 313, BlackPixel},     {313, 313, BlackPixel},
      {213, 213, BlackPixel},     {88, 88, BoardYellow},      {188, 188, BoardYellow},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
  // Coordinates: letters above and below each column, numbers left and
  // right of each row; nothing in the corner cells.
  for (int i : {0, 7, 14}) {
    EXPECT_GT(CountInCell(-1, i, CoordinateGreen), 0) << i;
    EXPECT_GT(CountInCell(15, i, CoordinateGreen), 0) << i;
    EXPECT_GT(CountInCell(i, -1, CoordinateGreen), 0) << i;
    EXPECT_GT(CountInCell(i, 15, CoordinateGreen), 0) << i;
  }
  EXPECT_EQ(CountInCell(-1, -1, CoordinateGreen), 0);
  EXPECT_EQ(CountInCell(15, 15, CoordinateGreen), 0);
  // The window shows the back buffer.
  for (int xy : {0, 37, 113, 200}) EXPECT_EQ(TestGetWindowPixel(MainWindow(), xy, xy), Pixel(xy, xy));
}

TEST_F(PaintTest, StoneFillsExactlyItsCell) {
  Play(0, 0);
  Pump();
  EXPECT_EQ(Pixel(25, 37), BlackPixel);
  EXPECT_EQ(Pixel(49, 37), BlackPixel);
  EXPECT_EQ(Pixel(37, 25), BlackPixel);
  EXPECT_EQ(Pixel(37, 49), BlackPixel);
  EXPECT_EQ(Pixel(24, 37), MarginGreen);
  EXPECT_EQ(Pixel(50, 37), BlackPixel) << "the grid line goes on";
  EXPECT_EQ(Pixel(50, 40), BoardYellow);
  EXPECT_EQ(Pixel(26, 26), BoardYellow) << "a disc, not a square";
}

TEST_F(PaintTest, MoveNumbersInTheStoneColourOpposite) {
  // Eleven moves: Black makes the odd ones, White the even ones.
  const int points[11][2] = {{1, 1}, {1, 3}, {1, 5}, {1, 7}, {1, 9}, {1, 11},
                             {1, 13}, {3, 1}, {3, 3}, {3, 5}, {3, 7}};
  for (const auto& p : points) Play(p[0], p[1]);
  Pump();
  EXPECT_EQ(CellAt(3, 5), White);  // move 10
  EXPECT_EQ(CellAt(3, 7), Black);  // move 11
  EXPECT_GT(CountInDisc(3, 7, 9, WhitePixel), 0) << "11 in white on Black's stone";
  EXPECT_GT(CountInDisc(3, 5, 9, BlackPixel), 0) << "10 in black on White's stone";
  // A two-digit number is wider than a one-digit one.
  EXPECT_GT(CountInDisc(3, 7, 9, WhitePixel), CountInDisc(1, 1, 9, WhitePixel));
}

TEST_F(PaintTest, SetupStonesHaveNoNumber) {
  ClickWith({VK_CONTROL}, 2, 2);
  ClickWith({VK_SHIFT}, 2, 4);
  Pump();
  EXPECT_EQ(Pixel(PointCentre(2), PointCentre(2) - 11), BlackPixel);
  EXPECT_EQ(CountInDisc(2, 2, 9, WhitePixel), 0);
  EXPECT_EQ(CountInDisc(2, 4, 9, BlackPixel), 0);
  EXPECT_GT(CountInDisc(2, 4, 9, WhitePixel), 200);
}

TEST_F(PaintTest, LabelIsBlueOnAYellowSquareThatHidesTheLines) {
  Play(7, 7);
  Press(VK_LEFT);
  ClickWith({0x41}, 5, 5);  // children: (7,7), then (5,5) labelled A
  Pump();
  const int c = PointCentre(5);  // 162
  EXPECT_GT(CountInCell(5, 5, LabelBlue), 0);
  EXPECT_EQ(Pixel(c, c - 11), BoardYellow) << "vertical line blanked";
  EXPECT_EQ(Pixel(c - 11, c), BoardYellow) << "horizontal line blanked";
  EXPECT_EQ(Pixel(c - 12, c - 8), BoardYellow) << "a label gets no outer square";
  EXPECT_EQ(Pixel(c - 10, c - 8), BoardYellow) << "and no inner square";
  EXPECT_EQ(Pixel(c - 13, c), BlackPixel) << "the line goes on outside the cell";
}

TEST_F(PaintTest, NextMarksDoubleOnTheMainLineSingleOnOthers) {
  Play(7, 7);
  Press(VK_LEFT);
  Play(9, 9);
  Press(VK_LEFT);  // children: (9,9) main line, then (7,7)
  Pump();
  const int main = PointCentre(9);  // 262
  const int other = PointCentre(7);  // 212
  EXPECT_EQ(Pixel(main - 12, main - 8), LabelBlue) << "outer square";
  EXPECT_EQ(Pixel(main - 10, main - 8), LabelBlue) << "inner square";
  EXPECT_EQ(Pixel(main - 11, main - 8), BoardYellow) << "outlines only";
  EXPECT_EQ(Pixel(main + 12, main + 12), LabelBlue);
  EXPECT_EQ(Pixel(main + 13, main + 8), BoardYellow);
  EXPECT_EQ(Pixel(other - 12, other - 8), BoardYellow);
  EXPECT_EQ(Pixel(other - 10, other - 8), LabelBlue);
  EXPECT_EQ(Pixel(other + 10, other + 10), LabelBlue);

  // Ctrl+Tab hides the marks and keeps the labels.
  ClickWith({0x41}, 5, 5);
  TestSetKeyHeld(VK_CONTROL, true);
  Key(VK_TAB);
  TestReleaseAllKeys();
  Pump();
  EXPECT_EQ(Pixel(main - 12, main - 8), BoardYellow);
  EXPECT_EQ(Pixel(other - 10, other - 8), BoardYellow);
  EXPECT_GT(CountInCell(5, 5, LabelBlue), 0);
  EXPECT_EQ(CountEverywhere(LabelBlue), CountInCell(5, 5, LabelBlue));
}

TEST_F(PaintTest, PassShowsAPaleBlueDiscWithItsNumberInBackgroundGreen) {
  AddPass();
  InvalidateRect(MainWindow(), nullptr, TRUE);
  Pump();
  EXPECT_EQ(Pixel(12, 1), PassBlue);
  EXPECT_EQ(Pixel(1, 12), PassBlue);
  EXPECT_EQ(Pixel(0, 0), MarginGreen);
  EXPECT_GT(CountInDisc(-1, -1, 9, MarginGreen), 0) << "the number 1";
  EXPECT_LT(CountInDisc(-1, -1, 9, MarginGreen), CountInDisc(-1, -1, 9, PassBlue));

  // Once the pass is no longer current, the corner is plain again and the
  // pass gets no number anywhere.
  Play(7, 7);
  Pump();
  EXPECT_EQ(CountInCell(-1, -1, PassBlue), 0);
}

TEST_F(PaintTest, PuzzleModeShowsOnlyBoardCoordinatesAndStones) {
  // The puzzle starts at a pass: its disc is not drawn in PuzzleMode.
  Play(7, 7);
  Play(0, 0);
  AddPass();
  Command(1112);
  ASSERT_EQ(CurrentMode, PuzzleMode);
  Pump();
  EXPECT_EQ(CountEverywhere(PassBlue), 0);
  LeftClick(3, 3);
  LeftClick(3, 4);
  Pump();
  EXPECT_EQ(CellAt(3, 3), White);  // "白先": White attacks
  EXPECT_EQ(CountInDisc(7, 7, 9, WhitePixel), 0);
  EXPECT_EQ(CountInDisc(3, 3, 9, BlackPixel), 0);
  EXPECT_EQ(CountInDisc(3, 4, 9, WhitePixel), 0);
  EXPECT_EQ(CountEverywhere(LabelBlue), 0);
  EXPECT_EQ(CountEverywhere(PassBlue), 0);

  Command(1101);  // back in EditMode the numbers return
  Pump();
  EXPECT_GT(CountInDisc(3, 3, 9, BlackPixel), 0);
}

// --- Forbidden points ---------------------------------------------------------

constexpr COLORREF ForbiddenRed = RGB(255, 0, 0);

// A double three at (7, 7) and an overline at (11, 5). At (2, 5) Black makes
// exactly five (each end of the five reads as a completion point), which is
// a win: never marked.
const int DoubleThreeAndOverline[][2] = {{6, 7}, {7, 6}, {7, 8}, {8, 7}, {11, 2}, {11, 3}, {11, 4},
                                         {11, 6}, {11, 7}, {2, 3}, {2, 4}, {2, 6}, {2, 7}};

class ForbiddenPaintTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    for (const auto& stone : DoubleThreeAndOverline) ClickWith({VK_CONTROL}, stone[0], stone[1]);
    Pump();
  }
  // The whole picture, as a person would compare two screenshots.
  static std::vector<COLORREF> Picture() {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < BoardPixels; ++y)
      for (int x = 0; x < BoardPixels; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
  // The cross at a point: centre and the four ends of its diagonals red, the
  // pixels just beyond them and the middle of the cell's edges not.
  static void ExpectCross(int row, int col) {
    const int x = PointCentre(col);
    const int y = PointCentre(row);
    const int r = CellSize / 5;
    EXPECT_EQ(Pixel(x, y), ForbiddenRed) << row << "," << col;
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        EXPECT_EQ(Pixel(x + sx * r, y + sy * r), ForbiddenRed) << row << "," << col;
        EXPECT_NE(Pixel(x + sx * (r + 2), y + sy * (r + 2)), ForbiddenRed) << row << "," << col;
      }
    EXPECT_NE(Pixel(x, y - r), ForbiddenRed);
    EXPECT_NE(Pixel(x - r, y), ForbiddenRed);
  }
};

TEST_F(ForbiddenPaintTest, CrossesOnTheDoubleThreeAndTheOverlineAtTwoCellSizes) {
  EXPECT_EQ(TestMenuItemChecked(EditMenu, 1141), FALSE);
  EXPECT_EQ(CountEverywhere(ForbiddenRed), 0);
  Command(1141);
  Pump();
  EXPECT_EQ(TestMenuBarShowsCheck(MainWindow(), 1141), TRUE);
  for (int cell : {25, 15, 45}) {
    if (cell != 25) {
      TestUserResizeClient(MainWindow(), 17 * cell, 17 * cell);
      Pump();
    }
    ASSERT_EQ(CellSize, cell);
    ExpectCross(7, 7);
    ExpectCross(11, 5);
    const int doubleThree = CountInCell(7, 7, ForbiddenRed);
    EXPECT_EQ(CountInCell(11, 5, ForbiddenRed), doubleThree) << "the same cross";
    EXPECT_EQ(CountInCell(2, 5, ForbiddenRed), 0) << "exactly five is a win";
    EXPECT_EQ(CountEverywhere(ForbiddenRed), 2 * doubleThree) << "nothing else is marked";
    // Small, yet thicker on larger cells.
    EXPECT_LT(doubleThree, CellSize * CellSize / 4) << cell;
    EXPECT_GE(doubleThree, 4 * (CellSize / 5) * (2 + CellSize / 40)) << cell;
  }
}

TEST_F(ForbiddenPaintTest, AThreeWhoseKeyPointMakesFiveCounts) {
  // Black F8 I8 J8 G6 G7 G9 G10 I6 F9: H7 makes the three G6-H7-I8 and the
  // three I6-H7-F9, whose key point G8 makes exactly five down column G and
  // wins: H7 is a double three. G8 itself is a five, never marked.
  const int stones[][2] = {{7, 5}, {7, 8}, {7, 9}, {5, 6}, {6, 6}, {8, 6}, {9, 6}, {5, 8}, {8, 5}};
  NewRecord();
  for (const auto& stone : stones) ClickWith({VK_CONTROL}, stone[0], stone[1]);
  Command(1141);
  Pump();
  ExpectCross(6, 7);
  EXPECT_EQ(CountInCell(7, 6, ForbiddenRed), 0);
}

TEST_F(ForbiddenPaintTest, UncheckedThePictureIsTheOneWithoutTheItem) {
  const std::vector<COLORREF> before = Picture();
  Command(1141);
  Pump();
  const std::vector<COLORREF> marked = Picture();
  EXPECT_NE(marked, before);
  Command(1141);
  Pump();
  EXPECT_EQ(TestMenuItemChecked(EditMenu, 1141), FALSE);
  EXPECT_EQ(TestMenuBarShowsCheck(MainWindow(), 1141), FALSE);
  EXPECT_EQ(Picture(), before);
  // Only the crosses differ.
  int differing = 0;
  int red = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    differing += before[i] != marked[i];
    red += marked[i] == ForbiddenRed;
  }
  EXPECT_GT(red, 0);
  EXPECT_EQ(differing, red);
}

TEST_F(ForbiddenPaintTest, OnlyWhileBlackIsToMove) {
  Command(1141);
  Play(0, 0);  // Black's move: White to move
  Pump();
  EXPECT_EQ(CountEverywhere(ForbiddenRed), 0);
  Play(0, 2);  // White's: Black to move again
  Pump();
  EXPECT_GT(CountInCell(7, 7, ForbiddenRed), 0);
  // The marks follow the position shown.
  Press(VK_LEFT);
  Pump();
  EXPECT_EQ(CountEverywhere(ForbiddenRed), 0);
}

TEST_F(ForbiddenPaintTest, PuzzleModeMarksThemOnTheAttackersTurnAndKeepsTheCheck) {
  // Without the row of the five, which would be a four of Black's.
  NewRecord();
  for (int i = 0; i < 9; ++i) ClickWith({VK_CONTROL}, DoubleThreeAndOverline[i][0], DoubleThreeAndOverline[i][1]);
  Command(1141);
  Command(1111);  // "黒先"
  ASSERT_EQ(CurrentMode, PuzzleMode);
  EXPECT_EQ(TestMenuItemChecked(PuzzleMenu, 1141), TRUE);
  EXPECT_EQ(TestMenuBarShowsCheck(MainWindow(), 1141), TRUE);
  Pump();
  EXPECT_GT(CountInCell(7, 7, ForbiddenRed), 0);
  EXPECT_GT(CountInCell(11, 5, ForbiddenRed), 0);
  LeftClick(0, 0);  // the attacker's stone: the defender is to move
  Pump();
  EXPECT_EQ(CountEverywhere(ForbiddenRed), 0);
  LeftClick(0, 14);
  Pump();
  EXPECT_GT(CountInCell(7, 7, ForbiddenRed), 0);
  Command(1141);
  Command(1101);
  EXPECT_EQ(TestMenuItemChecked(EditMenu, 1141), FALSE);
  Pump();
  EXPECT_EQ(CountEverywhere(ForbiddenRed), 0);
}

}  // namespace
