// The composer's check on the user's thread: the answer, the alternatives at
// each attacker move (none where a block is forced), the verdict, and what
// the check leaves on WorkBoard.
#include <gtest/gtest.h>

#include <string>

#include "engine/check.h"
#include "engine/rules.h"
#include "puzzle/check_job.h"
#include "puzzle/job.h"
#include "puzzle_positions.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "reference_check.h"

namespace {

// The open three of PA closed at one end: only (7, 8) makes an open four.
const char* const ClosedOnTheLeft = R"(
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...O.XXX.......
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............)";

// Black's only win starts with (7, 9): a four down column 9 that also makes
// an open three on row 7, whose both ends then win.
const char* const AlternativeLater = R"(
      ...............
      ...............
      ...............
      .........O.....
      .........X.....
      .........X.....
      .........X.....
      .......XX......
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............)";

// No Black move wins at once. The line is the four down column 1 at (4, 1),
// which makes an open three on row 4. (7, 7) would win in two as well (a
// four on row 7 and a three down column 7), but White's block at (7, 8)
// makes an open four down column 8: it is no alternative. Black's spare
// fours elsewhere only delay the win and are none either.
const char* const BlockRefutesAnAlternative = R"(
      .O.............
      .X.............
      .X.............
      .X.............
      ..XX....O......
      ........O......
      ........O......
      ...OXXX........
      .......X.......
      .......X.......
      ...............
      ...............
      ...............
      ...............
      ...............)";

const char* const LoneStone = R"(
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      .......X.......
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............)";

// The check's results as the tool prints them: the line, then "n MOVE: ALT
// ..." for each attacker move with alternatives, joined by "|".
std::string Report() {
  std::string out;
  for (int i = 0; CheckLine[i] != -1; ++i) out += (i == 0 ? "" : " ") + PointName(CheckLine[i]);
  for (int move = 0; move < MaxCheckMoves && CheckLine[2 * move] != -1; ++move) {
    std::string line;
    for (int point = 0; point < BoardSize * BoardSize; ++point) {
      if (CheckAlternatives[move][point]) line += " " + PointName(point);
    }
    if (!line.empty()) {
      out += "|" + std::to_string(move + 1) + " " + PointName(CheckLine[2 * move]) + ":" + line;
    }
  }
  return out;
}

class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewRecord();
    CancelFlag.store(0);
  }
  void TearDown() override {
    NewRecord();
    CancelFlag.store(0);
  }
  static void Prepare(const char* picture, int defender) {
    SetUpPosition(picture);
    CopyGridToWorkBoard();
    SetLastColor(defender);
  }
};

struct CheckCase {
  const char* name;
  const char* board;
  int defender;
  CheckOutcome outcome;
  const char* report;
  int movesWithAlternatives;
};

const CheckCase CheckCases[] = {
    {"UniqueSolution", ClosedOnTheLeft, White, CheckUnique, "I8", 0},
    {"AlternativeAtTheFirstMove", PA, White, CheckNotUnique, "E8|1 E8: I8", 1},
    {"AlternativeOnlyAtALaterMove", AlternativeLater, White, CheckNotUnique,
     "J8 J9 G8|2 G8: K8", 1},
    {"AForcedBlockHasNoAlternative", CornerBlockIsAFour, White, CheckNotUnique, "A1 A5 E8|2 E8: I8", 1},
    {"WhiteAttackerUnique", PD, Black, CheckUnique, "G7", 0},
    {"NoVcf", LoneStone, White, CheckNoVcf, "", 0},
    {"ABlockRefutesAnAlternative", BlockRefutesAnAlternative, White, CheckUnique, "B5 B6 E5", 0},
};

class CheckCaseTest : public CheckTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckCaseTest, GivesTheAnswerAndItsAlternatives) {
  const CheckCase& c = GetParam();
  Prepare(c.board, c.defender);
  const std::string before = WorkBoardPicture();
  EXPECT_EQ(RunCompositionCheck(), c.outcome);
  EXPECT_EQ(Report(), c.report);
  EXPECT_EQ(CheckMovesWithAlternatives, c.movesWithAlternatives);
  EXPECT_EQ(WorkBoardPicture(), before) << "the check leaves WorkBoard as it found it";
  // The line is the shortest search's.
  VcfSearcher searcher(nullptr);
  const std::int32_t* answer = searcher.SearchShortest(WorkBoard);
  for (int i = 0; answer != nullptr && answer[i] != -1; ++i) EXPECT_EQ(CheckLine[i], answer[i]);
  if (answer == nullptr) {
    EXPECT_EQ(CheckLine[0], -1);
  }
  // And the check is the one its definition on the plain search gives.
  Prepare(c.board, c.defender);
  const char* report = "";
  EXPECT_EQ(CompareCheckWithReference(0, &report), 1) << report;
}

// The benchmark suite's vcf03 (Black attacks): its first line in row-major
// order is J6 J7 H6, but J7 itself makes an open four down column J.
const char* const RenjuVcf03 = R"(
      O....O.........
      ...............
      ......X........
      ...X.O.O...OO..
      .....XO.X.X....
      ......X.X......
      ...O...O..OX...
      ..XX.OXX.X.X...
      O.XX.XO.OX..O.X
      ....O.XOOXX.O..
      ...O..O...O....
      ......X........
      ...X...X.......
      ..X....O....O..
      ...............)";

// The check as composers count, on vcf03: the first line takes two moves,
// but J7 wins at once. The shortest line
// is J7, and the only alternative is the other move that wins at once; the
// spare fours B9 E9 F11 E12 J12, which only delay the win, are none.
TEST_F(CheckTest, SpareFoursThatOnlyDelayTheWinAreNoAlternatives) {
  Prepare(RenjuVcf03, White);
  EXPECT_EQ(RunCompositionCheck(), CheckNotUnique);
  EXPECT_EQ(Report(), "J7|1 J7: J11");
}

INSTANTIATE_TEST_SUITE_P(Puzzles, CheckCaseTest, ::testing::ValuesIn(CheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CheckTest, AnotherCheckForgetsTheLastOne) {
  Prepare(PA, White);
  ASSERT_EQ(RunCompositionCheck(), CheckNotUnique);
  Prepare(LoneStone, White);
  EXPECT_EQ(RunCompositionCheck(), CheckNoVcf);
  EXPECT_EQ(Report(), "");
  EXPECT_EQ(CheckMovesWithAlternatives, 0);
}

TEST_F(CheckTest, AFlagRaisedBeforehandStopsTheCheck) {
  Prepare(PA, White);
  const std::string before = WorkBoardPicture();
  CancelFlag.store(1);
  EXPECT_EQ(RunCompositionCheck(), CheckStopped);
  EXPECT_EQ(CheckLine[0], -1);
  EXPECT_EQ(WorkBoardPicture(), before);
}

}  // namespace
