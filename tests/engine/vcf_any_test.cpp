// The any-line VCF search (SearchAny) against the exact one: every line it
// gives replays move by move as a VCF win within the limit, and it finds
// none exactly where the exact search finds none, on generated positions
// (scattered stones with twos and threes of the attacker, and crowded
// boards of closed threes) at several limits, and on the benchmark suite.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/judge_step.h"
#include "engine/rules.h"
#include "engine/vcf.h"
#include "files/formats.h"
#include "puzzle/judge.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "text/text.h"
#include "vct_positions.h"

namespace {

// Empty when line, from start (lastColor the defender), is a VCF win of at
// most limit attacker moves: each attacker move a four (the block of the
// defender's four first, when there is one) answered by its block, which
// makes no four the attacker cannot stop, up to a move that makes the
// winning shape; else what is wrong.
std::string ReplayFault(const RenjuBoard& start, const std::int32_t* line, std::int32_t limit) {
  RenjuBoard board = start;
  const std::int32_t defender = start.lastColor;
  const std::int32_t attacker = defender ^ 3;
  std::int32_t first = -1;
  std::int32_t second = -1;
  std::int32_t pending = CountFoursOnBoard(board, defender, &first, &second) != 0 ? first : -1;
  std::int32_t moves = 0;
  for (std::int32_t i = 0;; i += 2) {
    const std::int32_t move = line[i];
    if (move < 0) return "the line ends without a win";
    std::int32_t row = 0;
    std::int32_t col = 0;
    SplitPointIndex(&row, &col, move);
    if (board.cells[row * MaxBoardSize + col] != Empty) return "move " + std::to_string(i) + " on a stone";
    board.cells[row * MaxBoardSize + col] = attacker;
    ++moves;
    first = pending;
    second = -1;
    const JudgeVerdict v = JudgeStep(board, attacker, row, col, &first, &second);
    if (v == WinningShape) {
      if (line[i + 1] != -1) return "moves after the winning shape";
      if (moves > limit) return std::to_string(moves) + " moves, above the limit";
      return "";
    }
    if (v != CorrectFour) return "move " + std::to_string(i) + " is no four (verdict " + std::to_string(v) + ")";
    const std::int32_t reply = line[i + 1];
    if (reply != first) return "reply " + std::to_string(i + 1) + " is not the block";
    std::int32_t replyRow = 0;
    std::int32_t replyCol = 0;
    SplitPointIndex(&replyRow, &replyCol, reply);
    board.cells[replyRow * MaxBoardSize + replyCol] = defender;
    std::int32_t replyFirst = reply;
    std::int32_t replySecond = -1;
    const JudgeVerdict block = JudgeStep(board, defender, replyRow, replyCol, &replyFirst, &replySecond);
    if (block == WinningShape) return "block " + std::to_string(i + 1) + " makes a four that cannot be stopped";
    if (block < 0) return "block " + std::to_string(i + 1) + " is not legal";
    pending = block == CorrectFour ? replyFirst : -1;
  }
}

class VcfAnyTest : public ::testing::Test {
 protected:
  void SetUp() override { NewRecord(); }
  void TearDown() override { NewRecord(); }

  // Both searches on board within limit; counts the wins.
  void Compare(const RenjuBoard& start, std::int32_t limit, const std::string& label) {
    RenjuBoard exactBoard = start;
    const bool exact = searcher.Search(exactBoard, limit) != nullptr;
    RenjuBoard anyBoard = start;
    const std::int32_t* line = searcher.SearchAny(anyBoard, limit);
    ASSERT_EQ(line != nullptr, exact) << label << " within " << limit;
    if (line == nullptr) return;
    ++wins;
    const std::string fault = ReplayFault(start, line, limit);
    ASSERT_EQ(fault, "") << label << " within " << limit;
    if (AttackerMoves(line) > 1) ++longWins;
  }

  VcfSearcher searcher{nullptr};
  int wins = 0;
  int longWins = 0;
};

TEST_F(VcfAnyTest, GeneratedPositionsAgreeWithTheExactSearchAndEveryLineReplays) {
  std::mt19937 random(20270105);
  int positions = 0;
  for (int trial = 0; trial < 6000; ++trial) {
    const std::int32_t defender = trial % 2 == 0 ? White : Black;
    MakeVctPosition(random, defender ^ 3);
    if (!CheckPuzzlePosition(defender)) continue;
    WorkBoard.lastColor = defender;
    const RenjuBoard start = WorkBoard;
    ++positions;
    for (const std::int32_t limit : {NoMoveLimit, 1, 2, 3, 5}) {
      ASSERT_NO_FATAL_FAILURE(Compare(start, limit, "trial " + std::to_string(trial)));
    }
  }
  // Both outcomes at every depth that matters were met.
  EXPECT_GT(positions, 2000);
  EXPECT_GT(wins, positions / 4);
  EXPECT_GT(longWins, positions / 20);
  EXPECT_LT(wins, 5 * positions - positions / 4);
}

// Crowded boards of closed threes: long lines and many refuted fours, where
// the order of the fours decides the most.
TEST_F(VcfAnyTest, CrowdedBoardsOfThreesAgreeWithTheExactSearch) {
  std::mt19937 random(20270106);
  static const char* const shapes[] = {"oxxx..", "oxx.x.", "ox.xx.", ".xxx..", "x.xx.", "xx.x"};
  int positions = 0;
  for (int trial = 0; trial < 6000; ++trial) {
    const std::int32_t defender = trial % 2 == 0 ? White : Black;
    const std::int32_t attacker = defender ^ 3;
    MakeVctPosition(random, attacker);
    const int threes = 3 + static_cast<int>(random() % 6);
    for (int i = 0; i < threes; ++i) {
      const char* shape = shapes[random() % 6];
      const int d = static_cast<int>(random() % 4);
      int row = 2 + static_cast<int>(random() % 11);
      int col = 2 + static_cast<int>(random() % 11);
      for (const char* p = shape; *p != '\0'; ++p) {
        if (!IsOffBoard(row, col) && *p != '.') {
          WorkBoard[row * MaxBoardSize + col] = *p == 'x' ? attacker : defender;
        }
        row += DirRow[d];
        col += DirCol[d];
      }
    }
    if (LineOfFiveOnBoard(WorkBoard) || !CheckPuzzlePosition(defender)) continue;
    WorkBoard.lastColor = defender;
    const RenjuBoard start = WorkBoard;
    ++positions;
    for (const std::int32_t limit : {NoMoveLimit, 4}) {
      ASSERT_NO_FATAL_FAILURE(Compare(start, limit, "trial " + std::to_string(trial)));
    }
  }
  EXPECT_GT(positions, 200);
  EXPECT_GT(longWins, positions / 10);
}

TEST_F(VcfAnyTest, TheBenchmarkSuiteAgreesWithTheExactSearch) {
  const std::string folder = GRIDLET_BENCH_POSITIONS;
  std::ifstream manifest(folder + "/answers.tsv");
  ASSERT_TRUE(manifest.good());
  std::string row;
  int positions = 0;
  while (std::getline(manifest, row)) {
    if (row.empty() || row[0] == '#') continue;
    std::istringstream fields(row);
    std::string file, attacker;
    std::getline(fields, file, '\t');
    std::getline(fields, attacker, '\t');
    static WCHAR name[4096];
    ASSERT_NE(Utf8ToWide((folder + "/" + file).c_str(), name, 4096), nullptr);
    ASSERT_EQ(LoadRecordFile(name), 1) << file;
    ASSERT_EQ(EnterPuzzleMode(attacker == "black" ? White : Black), 1) << file;
    RestoreShowFlags();
    RenjuBoard start;
    CopyGridToBoard(start);
    ++positions;
    for (const std::int32_t limit : {NoMoveLimit, 3, 11}) ASSERT_NO_FATAL_FAILURE(Compare(start, limit, file));
  }
  EXPECT_EQ(positions, 15);
}

}  // namespace
