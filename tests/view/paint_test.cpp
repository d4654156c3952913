// Pixels of the picture at cell size 25, read from the back buffer after
// the window has painted: board, lines, star points, coordinates, stones,
// numbers, labels, the pass disc and the next-move marks.
#include <cstdlib>

#include "../shell/app_fixture.h"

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

}  // namespace
