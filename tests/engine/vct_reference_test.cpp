// The tuned VCT search against the plain reference: the same smallest limit
// (or none) and the same proof node for node, on generated positions of both
// attackers at small limits (so that the reference ends), with threat
// depths 1 and 2. A position the reference cannot finish within its budget
// is left out and counted.
//
// GRIDLET_VCT_TRIALS, GRIDLET_VCT_SEED and GRIDLET_VCT_LIMIT set the number
// of positions, the seed and the largest limit, for longer runs by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "board_picture.h"
#include "engine/rules.h"
#include "engine/vct.h"
#include "puzzle/judge.h"
#include "record/record.h"
#include "reference_solver.h"
#include "reference_vct.h"
#include "vct_positions.h"

namespace {

std::uint64_t Setting(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text == nullptr ? fallback : std::strtoull(text, nullptr, 10);
}

struct Tally {
  int puzzles = 0;
  int compared = 0;
  int wins = 0;
  int deep = 0;  // wins at the largest limit of the run
};

void CompareGenerated(std::int32_t threatDepth, int trials, std::uint32_t seed, std::int32_t maxLimit,
         std::uint64_t budget, Tally* tally) {
  NewRecord();
  std::mt19937 random(seed);
  static VctSearcher searcher(nullptr);
  for (int trial = 0; trial < trials; ++trial) {
    const std::int32_t defender = trial % 2 == 0 ? White : Black;
    MakeVctPosition(random, defender ^ 3);
    if (!CheckPuzzlePosition(defender)) continue;
    SetLastColor(defender);
    ++tally->puzzles;
    const std::string start = WorkBoardPicture();
    const char* report = "";
    const std::int32_t verdict = CompareVctWithReference(searcher, maxLimit, threatDepth, budget, &report);
    ASSERT_NE(verdict, SearchesDiffer) << "trial " << trial << " (" << (defender == White ? "black" : "white")
                                       << " attacks, threat depth " << threatDepth << "): " << report << "\n"
                                       << start;
    EXPECT_EQ(WorkBoardPicture(), start) << "trial " << trial;
    if (verdict == ReferenceGaveUp) continue;
    ++tally->compared;
    const std::int32_t limit = searcher.Solve(WorkBoard, maxLimit, threatDepth);
    if (limit > 0) ++tally->wins;
    if (limit == maxLimit) ++tally->deep;
  }
}

TEST(VctReferenceTest, GeneratedPositionsAtThreatDepthOne) {
  const int trials = static_cast<int>(Setting("GRIDLET_VCT_TRIALS", 600));
  const std::int32_t limit = static_cast<std::int32_t>(Setting("GRIDLET_VCT_LIMIT", 3));
  Tally tally;
  CompareGenerated(1, trials, static_cast<std::uint32_t>(Setting("GRIDLET_VCT_SEED", 20261225)), limit, 4000, &tally);
  std::printf("threat depth 1: puzzles %d, compared %d, wins %d (at limit %d: %d)\n", tally.puzzles,
              tally.compared, tally.wins, static_cast<int>(limit), tally.deep);
  // Both outcomes, and wins that need the largest limit.
  EXPECT_GT(tally.compared, trials / 4);
  EXPECT_GT(tally.wins, tally.compared / 10);
  EXPECT_GT(tally.compared - tally.wins, tally.compared / 10);
  EXPECT_GT(tally.deep, 0);
}

TEST(VctReferenceTest, GeneratedPositionsAtThreatDepthTwo) {
  const int trials = static_cast<int>(Setting("GRIDLET_VCT_TRIALS", 600) / 3);
  Tally tally;
  CompareGenerated(2, trials, static_cast<std::uint32_t>(Setting("GRIDLET_VCT_SEED", 20261225)) + 7, 3, 4000, &tally);
  std::printf("threat depth 2: puzzles %d, compared %d, wins %d (at limit 3: %d)\n", tally.puzzles,
              tally.compared, tally.wins, tally.deep);
  EXPECT_GT(tally.compared, trials / 4);
  EXPECT_GT(tally.wins, 0);
}

}  // namespace
