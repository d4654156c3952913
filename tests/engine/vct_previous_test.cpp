// The 三追い searcher against the searcher it replaced (previous_vct.h),
// which enters more nodes but must give the same answers: on thousands of
// generated positions of both attackers, at threat depths 1 and 2, the same
// smallest limit (or none), the same proof node for node, and the same
// partner's answer to the proof's first move and to moves near the stones
// (also when a move may win more slowly than the limit); at threat depth 2
// also the search by depths (at each limit depth 1, then 2), against the
// smallest limit and the proof of the previous searcher.
// The positions are of two kinds: stones of both colours with a few twos
// and threes of the attacker (vct_positions.h), and boards of twos of the
// attacker against threes of the defender (twos_positions.h), where the
// defender's fours and the attacker's endless threes meet.
//
// GRIDLET_VCT_PREVIOUS_TRIALS multiplies the number of positions, for
// longer runs by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "board_picture.h"
#include "engine/rules.h"
#include "engine/vct.h"
#include "previous_vct.h"
#include "puzzle/judge.h"
#include "record/record.h"
#include "twos_positions.h"
#include "vct_positions.h"

namespace {

enum class Kind { Mixed, Twos };

struct Case {
  const char* name;
  Kind kind;
  std::int32_t threatDepth;
  std::int32_t limit;
  int trials;
  std::uint32_t seed;
};

std::string Picture(const RenjuBoard& board) {
  std::string text;
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) text += ".XO"[board.cells[row * MaxBoardSize + col]];
    text += '\n';
  }
  return text;
}

// Draws the next position of the case into board; false when the draw is
// not a puzzle (the mixed kind only).
bool Draw(const Case& c, std::mt19937& random, int trial, RenjuBoard* board) {
  const std::int32_t attacker = trial % 2 == 0 ? Black : White;
  if (c.kind == Kind::Twos) {
    twos_positions::MakeTwosPosition(random, attacker, *board);
    return true;
  }
  MakeVctPosition(random, attacker);
  if (!CheckPuzzlePosition(attacker ^ 3)) return false;
  SetLastColor(attacker ^ 3);
  *board = WorkBoard;
  board->lastColor = attacker ^ 3;
  return true;
}

struct Tally {
  int compared = 0;
  int wins = 0;
  int answers = 0;
  int depthOne = 0;  // wins of the depth-2 cases that depth 1 finds within the same limit
};

void CompareCase(const Case& c, Tally* tally) {
  NewRecord();
  static VctSearcher searcher(nullptr);
  static PreviousVctSearcher previous(nullptr);
  static VctProof proof;
  static VctProof previousProof;
  std::mt19937 random(c.seed);
  const char* scale = std::getenv("GRIDLET_VCT_PREVIOUS_TRIALS");
  const int trials = c.trials * (scale == nullptr ? 1 : std::max(1, std::atoi(scale)));
  for (int trial = 0; trial < trials; ++trial) {
    RenjuBoard board{};
    if (!Draw(c, random, trial, &board)) continue;
    const std::string where = std::string(c.name) + ", trial " + std::to_string(trial) + ", " +
                              (board.lastColor == White ? "black" : "white") + " attacks:\n" + Picture(board);
    const std::int32_t limit = searcher.SolveWithProof(board, c.limit, c.threatDepth, &proof);
    const std::int32_t expected = previous.SolveWithProof(board, c.limit, c.threatDepth, &previousProof);
    ASSERT_EQ(limit, expected) << where;
    ++tally->compared;
    ASSERT_EQ(proof.nodeCount, previousProof.nodeCount) << where;
    ASSERT_EQ(proof.complete, previousProof.complete) << where;
    for (std::int32_t i = 0; i < proof.nodeCount; ++i) {
      const ProofNode& a = proof.nodes[i];
      const ProofNode& b = previousProof.nodes[i];
      ASSERT_TRUE(a.point == b.point && a.limit == b.limit && a.rule == b.rule && a.firstChild == b.firstChild &&
                  a.nextSibling == b.nextSibling)
          << where << "proof node " << i << " differs";
    }
    if (limit > 0) ++tally->wins;
    if (c.threatDepth == 2) {
      // The window's search by depths: the smallest limit at depth 2, the
      // depth 1 where that wins within it, and that depth's proof.
      const std::int32_t expectedDepth = expected <= 0 ? 0 : previous.WinsWithin(board, expected, 1) == 1 ? 1 : 2;
      std::int32_t depth = -1;
      ASSERT_EQ(searcher.SolveByDepths(board, c.limit, 2, &depth), expected) << where;
      ASSERT_EQ(depth, expectedDepth) << where;
      ASSERT_EQ(searcher.SolveWithProofByDepths(board, c.limit, 2, &proof), expected) << where;
      if (expected > 0) {
        ASSERT_EQ(proof.threatDepth, expectedDepth) << where;
        ASSERT_EQ(previous.SolveWithProof(board, expected, expectedDepth, &previousProof), expected) << where;
        ASSERT_EQ(proof.nodeCount, previousProof.nodeCount) << where << "by depths";
        for (std::int32_t i = 0; i < proof.nodeCount; ++i) {
          const ProofNode& a = proof.nodes[i];
          const ProofNode& b = previousProof.nodes[i];
          ASSERT_TRUE(a.point == b.point && a.limit == b.limit && a.rule == b.rule && a.firstChild == b.firstChild &&
                      a.nextSibling == b.nextSibling)
              << where << "proof node " << i << " by depths differs";
        }
        if (expectedDepth == 1) ++tally->depthOne;
      }
      // What follows compares the proof of the case's own depth.
      previous.SolveWithProof(board, c.limit, c.threatDepth, &previousProof);
      searcher.SolveWithProof(board, c.limit, c.threatDepth, &proof);
    }
    // The partner: the proof's first move when there is one, then the empty
    // points next to the stones, a few of them, at the case's limit.
    std::int32_t moves[4] = {-1, -1, -1, -1};
    int count = 0;
    if (proof.nodeCount > 1) moves[count++] = proof.nodes[1].point;
    for (std::int32_t p = static_cast<std::int32_t>(random() % 225); count < 4; p = (p + 37) % 225) {
      const std::int32_t row = p / 15;
      const std::int32_t col = p % 15;
      if (board.cells[row * MaxBoardSize + col] != Empty) continue;
      bool near = false;
      for (std::int32_t d = 0; d < DirectionCount && !near; ++d) {
        for (int side = -1; side <= 1; side += 2) {
          const std::int32_t r = row + side * DirRow[d];
          const std::int32_t k = col + side * DirCol[d];
          if (!IsOffBoard(r, k) && board.cells[r * MaxBoardSize + k] != Empty) near = true;
        }
      }
      if (near) moves[count++] = p;
    }
    for (std::int32_t move : moves) {
      const VctMoveAnswer a = searcher.AnswerMove(board, move, c.limit, c.threatDepth);
      const VctMoveAnswer b = previous.AnswerMove(board, move, c.limit, c.threatDepth);
      ASSERT_TRUE(a.kind == b.kind && a.wins == b.wins && a.reply == b.reply && a.replyNeeds == b.replyNeeds)
          << where << "the partner's answer to " << move << ": kind " << a.kind << " wins " << a.wins << " reply "
          << a.reply << " needs " << a.replyNeeds << ", before: kind " << b.kind << " wins " << b.wins << " reply "
          << b.reply << " needs " << b.replyNeeds;
      ++tally->answers;
      std::int32_t winsAt = -1;
      std::int32_t previousWinsAt = -1;
      const VctMoveAnswer c2 = searcher.AnswerMoveWithin(board, move, c.limit - 1, c.limit, c.threatDepth, &winsAt);
      const VctMoveAnswer d2 =
          previous.AnswerMoveWithin(board, move, c.limit - 1, c.limit, c.threatDepth, &previousWinsAt);
      ASSERT_TRUE(c2.kind == d2.kind && c2.wins == d2.wins && c2.reply == d2.reply &&
                  c2.replyNeeds == d2.replyNeeds && winsAt == previousWinsAt)
          << where << "the partner's answer to " << move << " within " << c.limit << " moves differs";
    }
  }
}

const Case Cases[] = {
    {"mixed positions, threat depth 1", Kind::Mixed, 1, 5, 1000, 20270102},
    {"mixed positions, threat depth 2", Kind::Mixed, 2, 4, 1000, 20270103},
    {"twos against threes, threat depth 1", Kind::Twos, 1, 4, 200, 20270104},
    {"twos against threes, threat depth 2", Kind::Twos, 2, 3, 300, 20270105},
};

TEST(VctPreviousTest, SameAnswersProofsAndPartnerAsThePreviousSearcher) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    Tally tally;
    const auto start = std::chrono::steady_clock::now();
    CompareCase(c, &tally);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (HasFatalFailure()) return;
    // Both outcomes occur, so that neither side of the comparison is idle.
    EXPECT_GT(tally.wins, 0) << c.name;
    EXPECT_LT(tally.wins, tally.compared) << c.name;
    // Both depths win some of the mixed ones, so that the search by depths
    // is tried both ways (on the twos, within limit 3, depth 1 finds all).
    if (c.threatDepth == 2 && c.kind == Kind::Mixed) {
      EXPECT_GT(tally.depthOne, 0) << c.name;
      EXPECT_LT(tally.depthOne, tally.wins) << c.name;
    }
    std::printf("%s: %d positions, %d wins, %d partner's answers (%.1f s)\n", c.name, tally.compared, tally.wins,
                tally.answers, seconds);
  }
}

}  // namespace
