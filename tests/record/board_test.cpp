/*
 * Checks the board grid, the conversion of points to indexes and names, the show flags and the
 * values in force at the start. The grid tests put down moves and setup stones through the record
 * and read the cells back. The point names need no record, so they use a plain TEST without the
 * fixture.
 */
#include "record_fixture.h"

namespace {

using BoardTest = RecordTest;

TEST_F(BoardTest, SetCellKeepsOnlyTheColourBitsOfAFlagsWord) {
  // The word is laid out like a node's flags, with the label character above bit 16 and the colour
  // in the lowest two bits. 0xFFFFFFFE ends in binary 10, so that cell must read 2.
  SetCell((static_cast<std::uint32_t>(u'A') << 16) | 1u, 3, 4);
  EXPECT_EQ(CellAt(3, 4), 1);
  SetCell(0xFFFFFFFEu, 3, 4);
  EXPECT_EQ(CellAt(3, 4), 2);
}

TEST_F(BoardTest, IsOffBoardUsesBoardSize) {
  struct Case {
    int row, col, off;
  } cases[] = {{0, 0, 0}, {14, 14, 0}, {15, 0, 1}, {0, 15, 1}, {-1, 5, 1}, {5, -1, 1}, {18, 18, 1}};
  for (const Case& c : cases) EXPECT_EQ(IsOffBoard(c.row, c.col), c.off) << c.row << "," << c.col;
}

TEST_F(BoardTest, PointIndexUsesBoardSizeNotTheStride) {
  // The factor is the 15 lines of the board, not MaxBoardSize, the row stride of BoardGrid: 7 * 15
  // + 8 = 113 must split back into row 7, column 8.
  EXPECT_EQ(ToPointIndex(14, 14), 224);
  EXPECT_EQ(ToPointIndex(1, 0), 15);
  struct Case {
    int index, row, col;
  } cases[] = {{224, 14, 14}, {15, 1, 0}, {0, 0, 0}, {16, 1, 1}, {113, 7, 8}};
  for (const Case& c : cases) {
    // -9 is no valid coordinate, so an output left unwritten fails the checks.
    int row = -9, col = -9;
    SplitPointIndex(&row, &col, c.index);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(col, c.col);
  }
}

TEST_F(BoardTest, CellsBeyondTheBoardStayEmpty) {
  // Moves and setup stones along the far edges, then back and forth.
  for (int i = 0; i < BoardSize; ++i) {
    PlayMove(14, i);
    // At i = 14 the corner already holds the move just played, so this stone is refused; the
    // result does not matter here.
    PlaceSetupOrLabel(1, i, 14);
  }
  StepBackToBranch();
  ForwardToEnd();
  for (int r = 0; r < MaxBoardSize; ++r) {
    for (int c = 0; c < MaxBoardSize; ++c) {
      if (r >= BoardSize || c >= BoardSize) {
        EXPECT_EQ(BoardGrid[r * MaxBoardSize + c], 0) << r << "," << c;
      }
    }
  }
}

TEST_F(BoardTest, ClearGridEmptiesSetupStonesToo) {
  PlaceSetupOrLabel(1, 0, 0);
  PlaceSetupOrLabel(2, 14, 14);
  PlayMove(7, 7);
  ClearGrid();
  EXPECT_EQ(StonesOnBoard(), 0);
}

TEST_F(BoardTest, ShowFlagOperations) {
  RestoreShowFlags();
  ToggleShowNextMarks();
  EXPECT_EQ(ShowNextMarks, 0);
  ToggleShowNextMarks();
  EXPECT_EQ(ShowNextMarks, 1);
  SetShowMoveNumbers(0);
  SetShowNextMarks(0);
  EXPECT_EQ(ShowMoveNumbers, 0);
  EXPECT_EQ(ShowNextMarks, 0);
  RestoreShowFlags();
  EXPECT_EQ(ShowMoveNumbers, 1);
  EXPECT_EQ(ShowNextMarks, 1);
}

TEST_F(BoardTest, SettingsRecordStartValues) {
  EXPECT_EQ(BoardSize, 15);
  EXPECT_EQ(std::u16string(Settings.base36Wide), u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(std::string(Settings.base36Narrow), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(std::u16string(AppTag), u"GRIDLET1.10");
  EXPECT_EQ(GetCurrentNode(), &NodePool[0]);
}

}  // namespace

namespace {

TEST(PointNameTest, ColumnLetterAndRowNumberFromTheTop) {
  const struct {
    int row, col;
    const char16_t* name;
  } cases[] = {{0, 0, u"A1"}, {7, 7, u"H8"}, {8, 0, u"A9"}, {9, 0, u"A10"}, {14, 14, u"O15"}, {0, 14, u"O1"}};
  for (const auto& c : cases) {
    WCHAR name[PointNameSize];
    EXPECT_EQ(std::u16string(FormatPointName(ToPointIndex(c.row, c.col), name)), c.name) << c.row << "," << c.col;
  }
}

}  // namespace
