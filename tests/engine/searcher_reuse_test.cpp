// A searcher used for one position after another answers each exactly as a
// new searcher would: its tables are never cleared between calls, only
// tagged with a new generation, so an entry left by an earlier position
// must never be read as one of this one. Answers, lines, proofs and every
// counter are compared with a new searcher's on generated positions, and
// for the 三追い searcher across the wrap of its generation tags.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/rules.h"
#include "engine/vcf.h"
#include "engine/vct.h"
#include "record/record.h"
#include "vct_positions.h"

namespace {

// Generated positions with the defender's colour as lastColor, both
// attackers alternately.
std::vector<RenjuBoard> MakePositions(int count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<RenjuBoard> boards;
  for (int i = 0; i < count; ++i) {
    const std::int32_t defender = i % 2 == 0 ? White : Black;
    MakeVctPosition(random, defender ^ 3);
    if (LineOfFiveOnBoard(WorkBoard)) continue;
    WorkBoard.lastColor = defender;
    boards.push_back(WorkBoard);
  }
  return boards;
}

bool SameCounters(const VctCounters& a, const VctCounters& b) {
  return a.nodes == b.nodes && a.tableHits == b.tableHits && a.tableStores == b.tableStores &&
         a.vcfSearches == b.vcfSearches && a.vcfCacheHits == b.vcfCacheHits &&
         a.threatTests == b.threatTests && a.replies == b.replies && a.cutReplies == b.cutReplies;
}

bool SameProof(const VctProof& a, const VctProof& b) {
  if (a.nodeCount != b.nodeCount || a.complete != b.complete || a.limit != b.limit) return false;
  return std::memcmp(a.nodes, b.nodes, sizeof(ProofNode) * static_cast<std::size_t>(a.nodeCount)) == 0;
}

class SearcherReuseTest : public ::testing::Test {
 protected:
  void SetUp() override { NewRecord(); }
};

TEST_F(SearcherReuseTest, AVcfSearcherAnswersEveryPositionAsANewOne) {
  const std::vector<RenjuBoard> boards = MakePositions(400, 20270102);
  VcfSearcher reused(nullptr);
  int wins = 0;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    // Every other search within a limit, so that dead ends of both kinds
    // (for any number of moves, and within a number) are left behind; and
    // the position searched once before, so that every dead end of this
    // very position is in the table from an earlier generation.
    const std::int32_t limit = i % 2 == 0 ? NoMoveLimit : 1 + static_cast<std::int32_t>(i % 5);
    RenjuBoard before = boards[i];
    reused.Search(before, i % 2 == 0 ? 1 + static_cast<std::int32_t>(i % 5) : NoMoveLimit);
    RenjuBoard mine = boards[i];
    RenjuBoard theirs = boards[i];
    const std::int32_t* line = reused.Search(mine, limit);
    VcfSearcher fresh(nullptr);
    const std::int32_t* expected = fresh.Search(theirs, limit);
    ASSERT_EQ(line == nullptr, expected == nullptr) << "position " << i;
    EXPECT_EQ(std::memcmp(reused.Path(), fresh.Path(), sizeof(std::int32_t) * SolverStackSize), 0)
        << "position " << i;
    EXPECT_EQ(reused.Stats().nodes, fresh.Stats().nodes) << "position " << i;
    EXPECT_EQ(reused.Stats().candidates, fresh.Stats().candidates) << "position " << i;
    EXPECT_EQ(reused.Stats().memoHits, fresh.Stats().memoHits) << "position " << i;
    EXPECT_EQ(reused.Stats().memoStores, fresh.Stats().memoStores) << "position " << i;
    EXPECT_EQ(reused.LimitReached(), fresh.LimitReached()) << "position " << i;
    if (line != nullptr) ++wins;
  }
  // Both outcomes were met.
  EXPECT_GT(wins, 20);
  EXPECT_LT(wins, static_cast<int>(boards.size()) - 20);
}

TEST_F(SearcherReuseTest, AVctSearcherAnswersEveryPositionAsANewOne) {
  const std::vector<RenjuBoard> boards = MakePositions(240, 20270103);
  VctSearcher reused(nullptr);
  static VctProof mine;
  static VctProof theirs;
  int wins = 0;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const std::int32_t depth = 1 + static_cast<std::int32_t>(i % 2);
    const std::int32_t limit = 2 + static_cast<std::int32_t>(i % 3);
    // The same position at another limit first: its entries of the earlier
    // call must not be read.
    reused.Solve(boards[i], 5 - static_cast<std::int32_t>(i % 3), depth);
    const std::int32_t found = reused.SolveWithProof(boards[i], limit, depth, &mine);
    const VctCounters counters = reused.Stats();
    VctSearcher fresh(nullptr);
    ASSERT_EQ(found, fresh.SolveWithProof(boards[i], limit, depth, &theirs)) << "position " << i;
    EXPECT_TRUE(SameCounters(counters, fresh.Stats())) << "position " << i;
    EXPECT_TRUE(SameProof(mine, theirs)) << "position " << i;
    // The partner's answer to the first empty point, on both.
    std::int32_t move = 0;
    while (boards[i].cells[move / 15 * MaxBoardSize + move % 15] != Empty) ++move;
    const VctMoveAnswer a = reused.AnswerMove(boards[i], move, limit, depth);
    VctSearcher other(nullptr);
    const VctMoveAnswer b = other.AnswerMove(boards[i], move, limit, depth);
    EXPECT_EQ(a.kind, b.kind) << "position " << i;
    EXPECT_EQ(a.wins, b.wins) << "position " << i;
    EXPECT_EQ(a.reply, b.reply) << "position " << i;
    EXPECT_EQ(a.replyNeeds, b.replyNeeds) << "position " << i;
    EXPECT_TRUE(SameCounters(reused.Stats(), other.Stats())) << "position " << i;
    if (found > 0) ++wins;
  }
  EXPECT_GT(wins, 20);
  EXPECT_LT(wins, static_cast<int>(boards.size()) - 20);
}

// The table's generation tags have 16 bits: after 65,535 calls the tags
// come round and the table must be forgotten once, or the entries of the
// first call would read as the current call's.
TEST_F(SearcherReuseTest, AVctSearcherForgetsItsTableWhenTheGenerationTagsComeRound) {
  const std::vector<RenjuBoard> boards = MakePositions(60, 20270104);
  // The heaviest of the positions at limit 4: the most entries to mistake.
  VctSearcher probe(nullptr);
  std::size_t heaviest = 0;
  std::uint64_t most = 0;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    probe.Solve(boards[i], 4, 1);
    if (probe.Stats().tableStores > most) {
      most = probe.Stats().tableStores;
      heaviest = i;
    }
  }
  ASSERT_GT(most, 50u);
  const RenjuBoard& board = boards[heaviest];
  VctSearcher expected(nullptr);
  const std::int32_t answer = expected.Solve(board, 4, 1);
  const VctCounters counters = expected.Stats();

  // A cheap call for the calls in between: a win within 1 is decided
  // without the table, but every call takes a new generation.
  RenjuBoard empty = boards[0];
  for (std::int32_t& cell : empty.cells) cell = Empty;
  VctSearcher reused(nullptr);
  // The heavy search at the first call and at the first call after each
  // turn of the tags (call 65,536: the tags go 1 ... 65,535, then round to
  // 1), nothing heavy in between, so that its own entries of the first
  // call are there to be mistaken.
  constexpr int Calls = 2 * 65535 + 1;
  for (int call = 1; call <= Calls; ++call) {
    if (call % 65535 == 1) {
      ASSERT_EQ(reused.Solve(board, 4, 1), answer) << "call " << call;
      ASSERT_TRUE(SameCounters(reused.Stats(), counters)) << "call " << call;
    } else {
      ASSERT_EQ(reused.WinsWithin(empty, 1, 1), 0);
    }
  }
}

}  // namespace
