// The proof of a 三追い win: every defence the attacker must meet, as a tree
// of nodes, built after the search has found the smallest limit.
#include "engine/vct_searcher.h"

std::int32_t VctSearcher::Impl::NewNode(std::int32_t point, std::int32_t limit, std::int8_t rule) {
  if (proof->nodeCount >= VctProofCapacity) {
    proof->complete = 0;
    return -1;
  }
  const std::int32_t i = proof->nodeCount++;
  proof->nodes[i] = {static_cast<std::int16_t>(point), static_cast<std::int8_t>(limit), rule, -1, -1};
  return i;
}

std::int32_t VctSearcher::Impl::BuildAttacker(std::int32_t parent, std::int32_t limit) {
  if (Cancelled()) return -1;
  bool always = false;
  Choice choice{};
  const std::int32_t d = Decide(limit, &always, &choice);
  if (d <= 0) return -1;  // stopped (a proven position always decides)
  const std::int32_t node = NewNode(choice.move, limit, choice.rule);
  if (node < 0) return 1;
  proof->nodes[parent].firstChild = node;
  if (choice.rule == VctByFive) return 1;
  Put(choice.move, attacker);
  std::int32_t replies[BoardCells];
  std::int32_t needs[BoardCells];
  std::int32_t refute = -1;
  const std::int32_t n = Replies(choice.hasLine ? &choice.line : nullptr, replies, &refute);
  std::int32_t main = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    Put(replies[i], defender);
    needs[i] = Needs(limit - 1);
    Lift(replies[i]);
    if (needs[i] < 0) {
      Lift(choice.move);
      return -1;
    }
    if (main == -1 || needs[i] > needs[main]) main = i;
  }
  std::int32_t previous = -1;
  for (std::int32_t k = -1; k < n; ++k) {
    const std::int32_t i = k == -1 ? main : k;
    if (i < 0 || (k >= 0 && k == main)) continue;
    const std::int32_t reply = NewNode(replies[i], needs[i], -1);
    if (reply < 0) break;
    if (previous == -1) {
      proof->nodes[node].firstChild = reply;
    } else {
      proof->nodes[previous].nextSibling = reply;
    }
    previous = reply;
    Put(replies[i], defender);
    const std::int32_t b = BuildAttacker(reply, needs[i]);
    Lift(replies[i]);
    if (b < 0) {
      Lift(choice.move);
      return -1;
    }
  }
  Lift(choice.move);
  return 1;
}

std::int32_t VctSearcher::SolveWithProof(const RenjuBoard& board, std::int32_t maxLimit,
                                         std::int32_t threatDepth, VctProof* proof) {
  proof->nodeCount = 0;
  proof->complete = 0;
  proof->limit = 0;
  proof->threatDepth = threatDepth;
  const std::int32_t limit = Solve(board, maxLimit, threatDepth);
  if (limit <= 0) return limit;
  return impl->Prove(limit, proof);
}

std::int32_t VctSearcher::SolveWithProofByDepths(const RenjuBoard& board, std::int32_t maxLimit,
                                                 std::int32_t maxThreatDepth, VctProof* proof) {
  proof->nodeCount = 0;
  proof->complete = 0;
  proof->limit = 0;
  proof->threatDepth = 0;
  std::int32_t depth = 0;
  const std::int32_t limit = SolveByDepths(board, maxLimit, maxThreatDepth, &depth);
  if (limit <= 0) return limit;
  return impl->Prove(limit, proof);
}

std::int32_t VctSearcher::Impl::Prove(std::int32_t limit, VctProof* into) {
  proof = into;
  proof->nodeCount = 0;
  proof->complete = 1;
  proof->limit = limit;
  proof->threatDepth = threatDepth;
  NewNode(-1, limit, -1);
  const std::int32_t built = BuildAttacker(0, limit);
  proof = nullptr;
  if (built < 0) {
    into->nodeCount = 0;
    into->complete = 0;
    return VctStopped;
  }
  return limit;
}

// ---------------------------------------------------------------------------
// The main line
// ---------------------------------------------------------------------------

std::int32_t ProofMainLine(const VctProof& proof, std::int32_t* line, std::int32_t capacity) {
  std::int32_t n = 0;
  std::int32_t moves = 0;
  if (proof.nodeCount > 0) {
    for (std::int32_t i = proof.nodes[0].firstChild; i >= 0 && n + 1 < capacity;
         i = proof.nodes[i].firstChild) {
      if (n % 2 == 0) ++moves;
      line[n++] = proof.nodes[i].point;
    }
  }
  if (capacity > 0) line[n] = -1;
  return moves;
}
