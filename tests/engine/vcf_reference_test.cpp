// The tuned VCF search against the plain reference search: the same answer
// (or none), the same stack entry for entry and the same board afterwards,
// on the benchmark suite and on thousands of generated puzzles, without a
// limit, within limits of attacker moves, and for the shortest line. The
// reference is capped by a step budget; a position it cannot finish within
// the budget is left out (and counted).
//
// GRIDLET_REFERENCE_BUDGET overrides the budget (0: none), for a long run by
// hand over the benchmark suite's heavy positions; GRIDLET_REFERENCE_TRIALS
// and GRIDLET_REFERENCE_SEED set the number and the seed of the generated
// positions, for longer runs by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "board_picture.h"
#include "engine/check.h"
#include "engine/rules.h"
#include "engine/vcf.h"
#include "files/formats.h"
#include "puzzle/check_job.h"
#include "puzzle/judge.h"
#include "puzzle/vcf_job.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "reference_check.h"
#include "reference_solver.h"
#include "text/text.h"

namespace {

std::uint64_t Setting(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text == nullptr ? fallback : std::strtoull(text, nullptr, 10);
}

std::uint64_t Budget(std::uint64_t fallback) { return Setting("GRIDLET_REFERENCE_BUDGET", fallback); }

std::string AnswerText(const std::int32_t* answer) {
  if (answer == nullptr) return "none";
  std::string text;
  for (; *answer != -1; ++answer) {
    if (!text.empty()) text += ' ';
    text += PointName(*answer);
  }
  return text;
}

// Every suite position: the tuned search gives the answer and the shortest
// line of answers.tsv (the plain search's, recorded once), and the
// reference agrees, also within limits, where it finishes within the budget.
TEST(SolverReferenceTest, TheBenchmarkSuite) {
  const std::string folder = GRIDLET_BENCH_POSITIONS;
  std::ifstream manifest(folder + "/answers.tsv");
  ASSERT_TRUE(manifest.good());
  const std::uint64_t budget = Budget(30000);
  int positions = 0;
  int compared = 0;
  std::string line;
  while (std::getline(manifest, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string file, attacker, expected, shortest;
    std::getline(fields, file, '\t');
    std::getline(fields, attacker, '\t');
    std::getline(fields, expected, '\t');
    std::getline(fields, shortest, '\t');
    const std::int32_t defender = attacker == "black" ? White : Black;
    static WCHAR name[4096];
    ASSERT_NE(Utf8ToWide((folder + "/" + file).c_str(), name, 4096), nullptr);
    ASSERT_EQ(LoadRecordFile(name), 1) << file;
    ASSERT_EQ(EnterPuzzleMode(defender), 1) << file;
    ++positions;
    const std::string start = WorkBoardPicture();
    EXPECT_EQ(AnswerText(RunVcfSearch()), expected) << file;

    CopyGridToWorkBoard();
    const char* report = "";
    const std::int32_t verdict = CompareWithReference(budget, &report);
    EXPECT_NE(verdict, SearchesDiffer) << file << ": " << report;
    if (verdict == SearchesAgree) ++compared;
    if (expected == "none") {
      EXPECT_EQ(WorkBoardPicture(), start) << file;
    }
    std::printf("%s: reference %s after %llu steps\n", file.c_str(),
                verdict == SearchesAgree ? "agrees" : "gave up",
                static_cast<unsigned long long>(ReferenceSteps));
    // The shortest line, and limits around the first line's length.
    CopyGridToWorkBoard();
    WorkBoard.lastColor = defender;
    EXPECT_EQ(AnswerText(WorkerSearcher().SearchShortest(WorkBoard)), shortest) << file;
    CopyGridToWorkBoard();
    EXPECT_NE(CompareShortestWithReference(budget, &report), SearchesDiffer) << file << ": " << report;
    const std::int32_t moves = (static_cast<std::int32_t>(std::count(expected.begin(), expected.end(), ' ')) + 2) / 2;
    for (const std::int32_t limit : {1, 2, moves - 1, moves}) {
      CopyGridToWorkBoard();
      EXPECT_NE(CompareLimitedWithReference(budget, limit, &report), SearchesDiffer)
          << file << " within " << limit << ": " << report;
    }
  }
  NewRecord();
  RestoreShowFlags();
  EXPECT_EQ(positions, 15);
  // The light half of the suite always fits the budget.
  EXPECT_GE(compared, 8) << compared;
}

// Stones of both colours scattered around the centre; dense boards give
// many fours and deep, heavy searches.
void MakePosition(std::mt19937& random, int stones, double spread) {
  for (std::int32_t& cell : WorkBoard) cell = Empty;
  std::normal_distribution<double> around(7.0, spread);
  int placed = 0;
  for (int tries = 0; placed < stones && tries < 20000; ++tries) {
    const int row = static_cast<int>(around(random) + 0.5);
    const int col = static_cast<int>(around(random) + 0.5);
    if (IsOffBoard(row, col) || WorkBoard[row * MaxBoardSize + col] != Empty) continue;
    WorkBoard[row * MaxBoardSize + col] = (random() % 2 == 0) ? Black : White;
    ++placed;
  }
}

// Closed and broken threes of the attacker in random places and directions
// among scattered stones: each gives fours that the defender blocks, and
// every order of them is tried, so these are the heavy searches.
void MakeThreesPosition(std::mt19937& random, std::int32_t attacker) {
  static const char* const shapes[] = {"oxxx..", "oxx.x.", "ox.xx.", ".xxx..", "x.xx.",
                                       "oxxx.o", "xx.x", ".xx.x."};
  MakePosition(random, static_cast<int>(random() % 24), 2.6);
  const int threes = 3 + static_cast<int>(random() % 7);
  for (int i = 0; i < threes; ++i) {
    const char* shape = shapes[random() % 8];
    const int d = static_cast<int>(random() % 4);
    int row = static_cast<int>(random() % 15);
    int col = static_cast<int>(random() % 15);
    for (const char* p = shape; *p != '\0'; ++p) {
      if (!IsOffBoard(row, col) && *p != '.') {
        WorkBoard[row * MaxBoardSize + col] = *p == 'x' ? attacker : (attacker ^ 3);
      }
      row += DirRow[d];
      col += DirCol[d];
    }
  }
}

// The next generated puzzle on WorkBoard with LastColor set; false when the
// position of this trial is no valid puzzle.
bool MakePuzzle(std::mt19937& random, int trial) {
  const std::int32_t defender = trial % 2 == 0 ? White : Black;
  if (trial % 3 == 2) {
    MakeThreesPosition(random, defender ^ 3);
  } else {
    const int stones = 8 + static_cast<int>(random() % 70);
    const double spread = 1.8 + 0.1 * static_cast<double>(random() % 20);
    MakePosition(random, stones, spread);
  }
  if (!CheckPuzzlePosition(defender)) return false;
  SetLastColor(defender);
  return true;
}

TEST(SolverReferenceTest, GeneratedPuzzlesOfBothAttackers) {
  NewRecord();
  std::mt19937 random(static_cast<std::uint32_t>(Setting("GRIDLET_REFERENCE_SEED", 20261222)));
  const std::uint64_t budget = Budget(4000);
  const int trials = static_cast<int>(Setting("GRIDLET_REFERENCE_TRIALS", 10000));
  int puzzles = 0;
  int compared = 0;
  int answers = 0;
  int heavy = 0;  // searches of more than 500 steps of the reference
  for (int trial = 0; trial < trials; ++trial) {
    if (!MakePuzzle(random, trial)) continue;
    ++puzzles;
    const std::string start = WorkBoardPicture();
    const char* report = "";
    const std::int32_t verdict = CompareWithReference(budget, &report);
    ASSERT_NE(verdict, SearchesDiffer) << "trial " << trial << ": " << report << "\n" << start;
    if (verdict == ReferenceGaveUp) continue;
    ++compared;
    if (ReferenceStack[1] != -1) ++answers;
    if (ReferenceSteps > 500) ++heavy;
  }
  std::printf("puzzles %d, compared %d (with an answer %d, heavy %d)\n", puzzles, compared,
              answers, heavy);
  // The set must hold both outcomes and searches of some size.
  EXPECT_GT(compared, trials / 5);
  EXPECT_GT(answers, trials / 30);
  EXPECT_GT(compared - answers, trials / 30);
  EXPECT_GT(heavy, trials / 200);
}

// Within limits and for the shortest line: on each generated puzzle the
// limits 1 to 3 and one drawn up to a move past the unlimited line's length,
// and the shortest search. The limits must both find lines and cut some
// short: lines found within a limit below the unlimited line's length (a
// shorter line found later in row-major order), and none found within a
// limit where the unlimited search has a line.
TEST(SolverReferenceTest, GeneratedPuzzlesWithinLimitsAndShortest) {
  NewRecord();
  std::mt19937 random(static_cast<std::uint32_t>(Setting("GRIDLET_REFERENCE_SEED", 20261222) + 1));
  const std::uint64_t budget = Budget(4000);
  const int trials = static_cast<int>(Setting("GRIDLET_REFERENCE_TRIALS", 10000));
  int compared = 0;
  int comparisons = 0;
  int shorter = 0;  // shortest lines shorter than the unlimited line
  int cutOff = 0;   // limits below the shortest line's length: none
  for (int trial = 0; trial < trials; ++trial) {
    if (!MakePuzzle(random, trial)) continue;
    const std::string start = WorkBoardPicture();
    std::int32_t cells[BoardCells];
    for (std::int32_t i = 0; i < BoardCells; ++i) cells[i] = WorkBoard[i];
    const auto restore = [&cells] {
      for (std::int32_t i = 0; i < BoardCells; ++i) WorkBoard[i] = cells[i];
    };
    const char* report = "";
    // The unlimited line's length, from the tuned search (compared above).
    const std::int32_t longest = AttackerMoves(RunVcfSearch());
    restore();
    const std::int32_t drawn = 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(longest + 1));
    bool gaveUp = false;
    for (const std::int32_t limit : {1, 2, 3, drawn}) {
      const std::int32_t verdict = CompareLimitedWithReference(budget, limit, &report);
      ASSERT_NE(verdict, SearchesDiffer)
          << "trial " << trial << " within " << limit << ": " << report << "\n" << start;
      gaveUp = gaveUp || verdict == ReferenceGaveUp;
      if (verdict == SearchesAgree) ++comparisons;
      restore();
    }
    const std::int32_t verdict = CompareShortestWithReference(budget, &report);
    ASSERT_NE(verdict, SearchesDiffer) << "trial " << trial << " shortest: " << report << "\n"
                                       << start;
    if (verdict != SearchesAgree || gaveUp) continue;
    ++comparisons;
    ++compared;
    const std::int32_t shortest = AttackerMoves(ReferenceStack[1] != -1 ? &ReferenceStack[1] : nullptr);
    if (shortest < longest) ++shorter;
    if (shortest > 1) ++cutOff;
  }
  std::printf("puzzles compared in every way %d, comparisons %d (shorter than unlimited %d, "
              "with limits below the shortest %d)\n",
              compared, comparisons, shorter, cutOff);
  EXPECT_GT(compared, trials / 5);
  EXPECT_GT(shorter, trials / 200);
  EXPECT_GT(cutOff, trials / 100);
}

// The composer's check against its definition on the plain search, on
// generated puzzles: the same shortest line, the same alternatives at every
// move. The set must hold sound and unsound puzzles, and alternatives past
// the first move.
TEST(SolverReferenceTest, GeneratedPuzzlesCheckAsDefined) {
  NewRecord();
  std::mt19937 random(static_cast<std::uint32_t>(Setting("GRIDLET_REFERENCE_SEED", 20261222) + 2));
  const std::uint64_t budget = Budget(4000);
  const int trials = static_cast<int>(Setting("GRIDLET_REFERENCE_TRIALS", 10000)) / 2;
  int compared = 0;
  int unique = 0;
  int notUnique = 0;
  int later = 0;  // alternatives at a move after the first
  for (int trial = 0; trial < trials; ++trial) {
    if (!MakePuzzle(random, trial)) continue;
    const std::string start = WorkBoardPicture();
    const char* report = "";
    const std::int32_t verdict = CompareCheckWithReference(budget, &report);
    ASSERT_NE(verdict, 0) << "trial " << trial << ": " << report << "\n" << start;
    ASSERT_EQ(WorkBoardPicture(), start) << "trial " << trial;
    if (verdict != 1) continue;
    ++compared;
    const CheckOutcome outcome = CheckComposition(WorkBoard, WorkerSearcher(), &WorkCheck);
    unique += outcome == CheckUnique;
    notUnique += outcome == CheckNotUnique;
    for (std::int32_t move = 1; move < MaxCheckMoves && WorkCheck.line[2 * move] != -1; ++move) {
      for (std::int32_t point = 0; point < SolverStackSize; ++point) {
        if (WorkCheck.alternatives[move][point]) {
          ++later;
          move = MaxCheckMoves;
          break;
        }
      }
    }
  }
  std::printf("checks compared %d (unique %d, not unique %d, with alternatives after move 1 %d)\n",
              compared, unique, notUnique, later);
  EXPECT_GT(compared, trials / 5);
  EXPECT_GT(unique, trials / 100);
  EXPECT_GT(notUnique, trials / 100);
  EXPECT_GT(later, 0);
}

}  // namespace
