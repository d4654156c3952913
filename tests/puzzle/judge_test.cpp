// Puzzle entry and the judge: which positions may start a puzzle, the
// verdict of each kind of line, the number of the judged move, and what the
// judgement deletes from the record.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/rules.h"
#include "puzzle/judge.h"
#include "puzzle_positions.h"
#include "record/engine_board.h"
#include "record/record.h"

namespace {

// Turns a cell into the point number that JudgeStep reads and writes, with -1 left for no point:
// P(7, 4) is 7 * 15 + 4 = 109, and P(0, 0) is 0, a real point.
constexpr int P(int row, int col) { return row * 15 + col; }

// The record, the cursor and the show flags are globals that outlive a test, so they are reset on
// both sides of each one. WorkBoard, JudgeStepCalls and the puzzle's start values are not reset
// here; a test that depends on them sets them itself.
class JudgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewRecord();
    RestoreShowFlags();
  }
  void TearDown() override {
    NewRecord();
    RestoreShowFlags();
  }
};

// ---------------------------------------------------------------------------
// Entering the puzzle
// ---------------------------------------------------------------------------

struct EntryCase {
  // Printed when a check fails, since the loop over the table gives no other hint of which row was
  // running.
  const char* what;
  // The value is the defender's stone colour, which entry stores as the last colour so that the
  // attacker is next to move: 2 is White, so Black attacks.
  int colour;  // 2 Black attacks, 1 White attacks
  int expected;
  const char* board;
};

// The refused rows hold a finished game, a four the attacker already has, or a defender who
// threatens five at two points. In the row with two fours, each four has one open end, (2, 6) and
// (10, 7), and one stone cannot block both. A single such point, as in PB, is accepted because the
// attacker can still answer it.
const EntryCase entryCases[] = {
    {"a three to attack with", 2, 1, PA},
    {"one defender four with a single completion point", 2, 1, PB},
    {"White to attack", 1, 1, PD},
    {"a Black five", 2, 0, R"(
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...XXXXX.......
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............)"},
    {"a White six on the edge", 1, 0, R"(
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      .........OOOOOO)"},
    {"a four of the attacker", 2, 0, R"(
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...OXXXX.......
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............)"},
    {"an open four of the defender", 2, 0, R"(
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ....OOOO.......
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............)"},
    {"two fours of the defender", 2, 0, R"(
      ...............
      ...............
      .XOOOO.........
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ........OOOOX..
      ...............
      ...............
      ...............
      ...............)"},
    {"a four of White when White attacks", 1, 0, R"(
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...XOOOO.......
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............)"},
};

TEST_F(JudgeTest, EnterPuzzleModeAcceptsOnlyValidPuzzles) {
  for (const EntryCase& c : entryCases) {
    SetUpPosition(c.board);
    RestoreShowFlags();
    // 77 is neither a start number nor a colour that entry would write, so it shows both a missing
    // write on success and a stray write on refusal.
    PuzzleStartNumber = 77;
    PuzzleStartColor = 77;
    EXPECT_EQ(EnterPuzzleMode(c.colour), c.expected) << c.what;
    if (c.expected) {
      EXPECT_EQ(GetLastColor(), c.colour) << c.what;
      EXPECT_EQ(PuzzleStartNumber, 1) << c.what;
      EXPECT_EQ(PuzzleStartColor, c.colour) << c.what;
      EXPECT_EQ(ShowMoveNumbers, 0) << c.what;
      EXPECT_EQ(ShowNextMarks, 0) << c.what;
    } else {
      // A refusal changes nothing of the puzzle, the record or the flags.
      EXPECT_EQ(GetLastColor(), White) << c.what;
      // The last colour checked above is telling only in the refused rows with colour 1, where a
      // stray write would leave Black. With colour 2 a write would store White, the value already
      // there, so these two sentinels have to catch it.
      EXPECT_EQ(PuzzleStartNumber, 77) << c.what;
      EXPECT_EQ(PuzzleStartColor, 77) << c.what;
      EXPECT_EQ(ShowMoveNumbers, 1) << c.what;
      EXPECT_EQ(ShowNextMarks, 1) << c.what;
    }
  }
}

// Only the cursor differs between the two attempts. After StepBack the node has the move (0, 0)
// below it and entry is refused; StepForward returns to that move, a leaf, and the same call
// succeeds.
TEST_F(JudgeTest, EnterPuzzleModeRefusesWhenTheCurrentNodeHasAChild) {
  SetUpPosition(PA);
  PlayMove(0, 0);
  StepBack();
  EXPECT_EQ(EnterPuzzleMode(2), 0);
  EXPECT_EQ(ShowMoveNumbers, 1);
  StepForward();
  EXPECT_EQ(EnterPuzzleMode(2), 1);
}

TEST_F(JudgeTest, TheAttackerMovesFirstWhateverColourMovedLast) {
  SetUpPosition(PA);
  PlayMove(0, 0);  // Black's move: White would move next
  ASSERT_EQ(GetLastColor(), Black);
  ASSERT_EQ(EnterPuzzleMode(2), 1);
  EXPECT_EQ(GetLastColor(), White);
  // The one move already in the record is number 1, so the puzzle's first move will be number 2.
  EXPECT_EQ(PuzzleStartNumber, 2);
  ASSERT_EQ(PlayMove(7, 4), 1);
  EXPECT_EQ(CellAt(7, 4), Black);
}

TEST_F(JudgeTest, EnteringCopiesTheBoardWithItsSetupStones) {
  SetUpPosition(PD);
  // Filling every cell with Black first makes a cell that entry fails to copy stand out, the empty
  // ones included.
  for (std::int32_t& cell : WorkBoard) cell = Black;
  ASSERT_EQ(EnterPuzzleMode(1), 1);
  for (int row = 0; row < BoardSize; ++row) {
    for (int col = 0; col < BoardSize; ++col) {
      // WorkBoard rows are MaxBoardSize cells apart, while the loops run over the BoardSize in
      // play.
      EXPECT_EQ(WorkBoard[row * MaxBoardSize + col], CellAt(row, col));
    }
  }
}

// ---------------------------------------------------------------------------
// Judging one move
// ---------------------------------------------------------------------------

TEST_F(JudgeTest, JudgeStepKeepsThePairWhenItRefusesTheMove) {
  SetUpPosition(PC);
  CopyGridToWorkBoard();
  // A pending block elsewhere: -2 before anything else is looked at.
  WorkBoard[7 * MaxBoardSize + 7] = Black;
  // On entry, first is the point the judged move has to block, or -1 for none. The 55 in second is
  // a marker that shows whether the call wrote to it.
  std::int32_t first = P(0, 0), second = 55;
  EXPECT_EQ(JudgeStep(Black, 7, 7, &first, &second), FourNotStopped);
  EXPECT_EQ(first, P(0, 0));
  EXPECT_EQ(second, 55);
  // The forbidden move itself, nothing pending.
  first = -1;
  second = 55;
  EXPECT_EQ(JudgeStep(Black, 7, 7, &first, &second), ForbiddenMove);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, 55);
  // The same point for White is only a move that makes no four.
  WorkBoard[7 * MaxBoardSize + 7] = White;
  // Unlike the two refusals above, this verdict does write the pair: second goes from 55 to -1, so
  // no block is pending afterwards.
  EXPECT_EQ(JudgeStep(White, 7, 7, &first, &second), NotAFour);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, -1);
}

TEST_F(JudgeTest, JudgeStepRefusesADoubleThreeWhoseKeyPointMakesFive) {
  // H7 makes the three G6-H7-I8 and the three I6-H7-F9, whose key point G8
  // makes exactly five down column G: a five wins, so the three is true and
  // H7 a double three.
  SetUpPosition(R"(
      ...............
      ...............
      ...............
      ...............
      ...............
      ......X.X......
      ......X........
      .....X..XX.....
      .....XX........
      ......X........
      ...............
      ...............
      ...............
      ...............
      ...............)");
  CopyGridToWorkBoard();
  // The caller puts the stone on WorkBoard before JudgeStep looks at it. In the names above, the
  // letter is the column and the number is the row plus one, so H7 is (6, 7) and G8 is (7, 6).
  // Column G has stones in rows 5, 6, 8 and 9, and row 7 completes exactly five.
  WorkBoard[6 * MaxBoardSize + 7] = Black;
  std::int32_t first = -1, second = -1;
  EXPECT_EQ(JudgeStep(Black, 6, 7, &first, &second), ForbiddenMove);
}

TEST_F(JudgeTest, JudgeStepCountsItsCalls) {
  SetUpPosition(PA);
  CopyGridToWorkBoard();
  // The counter is global and the fixture leaves it alone, so it is cleared here to make the total
  // independent of earlier tests.
  JudgeStepCalls = 0;
  WorkBoard[7 * MaxBoardSize + 4] = Black;
  std::int32_t first = -1, second = -1;
  EXPECT_EQ(JudgeStep(Black, 7, 4, &first, &second), WinningShape);
  // The pair returns the two points that complete the five, one at each end of the open four on
  // columns 4 to 7.
  EXPECT_EQ(first, P(7, 3));
  EXPECT_EQ(second, P(7, 8));
  // The second call has a block pending on the very point being played. The move meets it, so the
  // verdict is the same as with nothing pending, and the call is counted too.
  first = P(7, 4);
  EXPECT_EQ(JudgeStep(Black, 7, 4, &first, &second), WinningShape);
  EXPECT_EQ(JudgeStepCalls, 2u);
}

// ---------------------------------------------------------------------------
// Judging a line
// ---------------------------------------------------------------------------

struct LineCase {
  const char* what;
  const char* board;
  int colour;                              // EnterPuzzleMode's colour
  std::vector<std::pair<int, int>> moves;  // played after the start
  int verdict;
  // Counts the attacker's moves only, from 1, while movesKept counts the stones of both sides. Two
  // fours with their blocks give 2 and 4.
  int judgedMoveNumber;
  int movesKept;  // moves left after the start
};

// The move that decides the verdict is kept and later ones go. When the defender blocks elsewhere,
// that wrong block decides, so {7, 3}, {0, 0}, {7, 4} keeps 2 moves. When the attacker ignores a
// four, the attacker's own move decides: in the PG row ending in {8, 8}, the third move (0, 0)
// leaves the four open, which gives move 2 with 3 kept.
const LineCase lineCases[] = {
    {"no move to judge", PA, 2, {}, NotAFour, 0, 0},
    {"an open four; the reply after it is deleted", PA, 2, {{7, 4}, {0, 0}}, WinningShape, 1, 1},
    {"a four and its block", PA, 2, {{7, 3}, {7, 4}}, CorrectFour, 1, 2},
    {"two fours and their blocks", PA, 2, {{7, 3}, {7, 4}, {7, 8}, {7, 9}}, CorrectFour, 2, 4},
    {"a block elsewhere", PA, 2, {{7, 3}, {0, 0}, {7, 4}}, FourNotStopped, 1, 2},
    {"no four", PA, 2, {{0, 0}, {7, 4}}, NotAFour, 1, 1},
    {"the defender's four is not blocked", PB, 2, {{7, 4}, {7, 3}}, FourNotStopped, 1, 1},
    {"the block of the defender's four is no four", PB, 2, {{2, 6}, {7, 4}}, NotAFour, 1, 1},
    {"double three", PC, 2, {{7, 7}}, ForbiddenMove, 1, 1},
    {"overline", PC, 2, {{11, 5}, {0, 0}}, ForbiddenMove, 1, 1},
    {"double four", PC, 2, {{4, 13}}, ForbiddenMove, 1, 1},
    {"a White four Black may not block", PD, 1, {{6, 6}, {7, 7}}, WinningShape, 1, 1},
    {"a block that makes an open four", PE, 2, {{7, 7}, {7, 8}, {7, 9}}, NoDefence, 1, 2},
    {"a block that makes a four Black may not block", PF, 2, {{7, 7}, {7, 8}}, NoDefence, 1, 2},
    {"a block that makes a four", PG, 2, {{7, 7}, {7, 8}}, CorrectFour, 1, 2},
    {"the block's four is not blocked", PG, 2, {{7, 7}, {7, 8}, {0, 0}, {8, 8}}, FourNotStopped,
     2, 3},
    {"the block's four is blocked without a four", PG, 2, {{7, 7}, {7, 8}, {8, 8}, {0, 0}},
     NotAFour, 2, 3},
};

TEST_F(JudgeTest, JudgeSequenceGivesTheVerdictAndDeletesWhatFollowsIt) {
  for (const LineCase& c : lineCases) {
    SetUpPosition(c.board);
    ASSERT_EQ(EnterPuzzleMode(c.colour), 1) << c.what;
    for (const auto& move : c.moves) ASSERT_EQ(PlayMove(move.first, move.second), 1) << c.what;
    // The judge starts from the puzzle's start wherever the record is.
    StepBack();
    EXPECT_EQ(JudgeSequence(), c.verdict) << c.what;
    EXPECT_EQ(JudgedMoveNumber(), c.judgedMoveNumber) << c.what;
    // The start number is that of the puzzle's first move, so the difference is the count of moves
    // still played after the start.
    EXPECT_EQ(GetNextMoveNumber() - PuzzleStartNumber, c.movesKept) << c.what;
    // Shows that the later moves have left the tree; a cursor merely moved back would still have a
    // child.
    EXPECT_EQ(HasNoChild(), 1) << c.what;
    // The board shows the moves up to the one that decided the verdict.
    for (int i = 0; i < static_cast<int>(c.moves.size()); ++i) {
      // Even indexes are the attacker's stones. XOR with 3 swaps the colours, 2 to 1 and 1 to 2,
      // so colour 2 expects Black at index 0 and White at index 1. Points past movesKept must be
      // empty again.
      const int expected = i < c.movesKept ? (i % 2 == 0 ? c.colour ^ 3 : c.colour) : Empty;
      EXPECT_EQ(CellAt(c.moves[i].first, c.moves[i].second), expected) << c.what << ", move " << i;
    }
  }
}

TEST_F(JudgeTest, JudgedMoveNumberCountsFromThePuzzleStart) {
  SetUpPosition(PA);
  PlayMove(0, 0);
  PlayMove(0, 14);
  PlayMove(14, 0);  // three moves before the puzzle: it starts at move 4
  ASSERT_EQ(EnterPuzzleMode(2), 1);
  ASSERT_EQ(PuzzleStartNumber, 4);
  // Black's fours are moves 4 and 6 of the record. White blocks the first at (7, 4), but answers
  // the second at (1, 1) instead of (7, 9).
  for (const auto& move : std::vector<std::pair<int, int>>{{7, 3}, {7, 4}, {7, 8}, {1, 1}}) {
    ASSERT_EQ(PlayMove(move.first, move.second), 1);
  }
  EXPECT_EQ(JudgeSequence(), FourNotStopped);
  // The second attacking move of the puzzle, although it is move 6 of the record.
  EXPECT_EQ(JudgedMoveNumber(), 2);
  EXPECT_EQ(CellAt(0, 0), Black);  // the moves before the start stay
  EXPECT_EQ(CellAt(14, 0), Black);
  EXPECT_EQ(CellAt(1, 1), White);  // the offending block is the last move kept
}

TEST_F(JudgeTest, AJudgementCanBeRepeated) {
  SetUpPosition(PA);
  ASSERT_EQ(EnterPuzzleMode(2), 1);
  PlayMove(7, 3);
  PlayMove(7, 4);
  EXPECT_EQ(JudgeSequence(), CorrectFour);
  // A correct line loses nothing and the judge starts over from the puzzle's start, so a second
  // run sees the same moves and gives the same verdict.
  EXPECT_EQ(JudgeSequence(), CorrectFour);
  EXPECT_EQ(JudgedMoveNumber(), 1);
  // These moves join the end of the judged line, which works only because the judgement leaves the
  // cursor there. The next run then counts both fours afresh and gives 2, not 1 added to the
  // earlier result.
  PlayMove(7, 8);
  PlayMove(7, 9);
  EXPECT_EQ(JudgeSequence(), CorrectFour);
  EXPECT_EQ(JudgedMoveNumber(), 2);
}

}  // namespace
