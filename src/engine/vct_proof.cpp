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
  for (std::int32_t i = 0; i < n; ++i) {
    Put(replies[i], defender);
    needs[i] = Needs(limit - 1);
    Lift(replies[i]);
    if (needs[i] < 0) {
      Lift(choice.move);
      return -1;
    }
  }
  // The order the replies are written in: the main reply first, then the
  // others by the limit they need, largest first, then row-major. The main
  // reply needs the largest limit; among equals a defence (a stone on a
  // point of the threat's own line, or a four) goes before one that is not,
  // so that once every reply loses equally the main line still blocks.
  // The threat the replies meet: the move's own line, or for the block of
  // rule 2 the attacker's VCF were the defender to pass.
  Line own;
  const Line* threat = choice.hasLine ? &choice.line : nullptr;
  if (threat == nullptr && n > 1) {
    const std::int32_t t = FullThreat(limit > 1 ? limit - 1 : 1, &own);
    if (t < 0) {
      Lift(choice.move);
      return -1;
    }
    if (t == 1) threat = &own;
  }
  std::int32_t order[BoardCells];
  bool defence[BoardCells];
  std::int32_t main = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    defence[i] = IsDefence(threat, replies[i]);
    if (main == -1 || needs[i] > needs[main] || (needs[i] == needs[main] && defence[i] && !defence[main])) {
      main = i;
    }
  }
  std::int32_t count = 0;
  if (main >= 0) order[count++] = main;
  for (std::int32_t need = limit - 1; need >= 0; --need) {
    for (std::int32_t i = 0; i < n; ++i) {
      if (i != main && needs[i] == need) order[count++] = i;
    }
  }
  // A reply is written only when no answer written below an earlier reply
  // also wins against it within the limit it needs: such a reply teaches
  // nothing new, and is counted instead.
  std::int32_t answers[BoardCells];
  std::int32_t answerCount = 0;
  std::int32_t previous = -1;
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t i = order[k];
    Put(replies[i], defender);
    std::int32_t beaten = 0;
    for (std::int32_t a = 0; a < answerCount && beaten == 0; ++a) {
      beaten = AnswerWins(answers[a], needs[i]);
    }
    if (beaten != 0) {
      Lift(replies[i]);
      if (beaten < 0) {
        Lift(choice.move);
        return -1;
      }
      ++proof->sameAnswer;
      continue;
    }
    const std::int32_t reply = NewNode(replies[i], needs[i], -1);
    if (reply < 0) {
      Lift(replies[i]);
      break;
    }
    if (previous == -1) {
      proof->nodes[node].firstChild = reply;
    } else {
      proof->nodes[previous].nextSibling = reply;
    }
    previous = reply;
    const std::int32_t b = BuildAttacker(reply, needs[i]);
    Lift(replies[i]);
    if (b < 0) {
      Lift(choice.move);
      return -1;
    }
    const std::int32_t answer = proof->nodes[reply].firstChild;
    if (answer >= 0) answers[answerCount++] = proof->nodes[answer].point;
  }
  Lift(choice.move);
  return 1;
}

bool VctSearcher::Impl::IsDefence(const Line* threat, std::int32_t reply) {
  if (threat != nullptr) {
    for (std::int32_t k = 0; k < threat->count; ++k) {
      if (threat->move[k] == reply) return true;
    }
  }
  std::int32_t first = -1;
  std::int32_t second = -1;
  const JudgeVerdict v = Judge(defender, reply, -1, &first, &second);
  return v == CorrectFour || v == WinningShape;
}

std::int32_t VctSearcher::Impl::AnswerWins(std::int32_t move, std::int32_t limit) {
  if (At(move) != Empty) return 0;
  const VctMoveAnswer a = Answer(move, limit, false, true);
  return a.wins;
}

std::int32_t VctSearcher::SolveWithProof(const RenjuBoard& board, std::int32_t maxLimit,
                                         std::int32_t threatDepth, VctProof* proof) {
  proof->nodeCount = 0;
  proof->complete = 0;
  proof->limit = 0;
  proof->threatDepth = threatDepth;
  proof->sameAnswer = 0;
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
  proof->sameAnswer = 0;
  std::int32_t depth = 0;
  const std::int32_t limit = SolveByDepths(board, maxLimit, maxThreatDepth, &depth);
  if (limit <= 0) return limit;
  return impl->Prove(limit, proof);
}

std::int32_t VctSearcher::Impl::Prove(std::int32_t limit, VctProof* into) {
  proof = into;
  proof->nodeCount = 0;
  proof->complete = 1;
  proof->sameAnswer = 0;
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
