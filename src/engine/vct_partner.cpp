// The partner's answer (受け手): what one attacker move is, whether it wins
// within the limit, and the defender's reply.
#include "engine/vct_searcher.h"

VctMoveAnswer VctSearcher::Impl::Answer(std::int32_t move, std::int32_t limit, bool withReply) {
  VctMoveAnswer a{VctMoveNeither, 0, -1, 0};
  if (move < 0 || move >= points || At(move) != Empty) return a;
  if (MakesFive(attacker, move)) return {VctMoveWinningShape, 1, -1, 0};
  std::int32_t theirs[2];
  const std::int32_t defenderFives = FivePoints(defender, theirs, 2);
  if (defenderFives >= 1 && move != theirs[0] && (defenderFives == 1 || move != theirs[1])) {
    return {VctMoveNotStopped, 0, theirs[0], 0};
  }
  if (attacker == Black && IsForbidden(board, RowOf(move), ColOf(move))) {
    return {VctMoveForbidden, 0, -1, 0};
  }
  std::int32_t first = -1;
  std::int32_t second = -1;
  const std::int32_t pending = defenderFives == 1 ? theirs[0] : -1;
  const JudgeVerdict v = Judge(attacker, move, pending, &first, &second);
  Line line;
  bool hasLine = false;
  if (v == WinningShape) {
    a.kind = VctMoveWinningShape;
  } else if (v == CorrectFour) {
    a.kind = VctMoveFour;
  } else if (pending != -1) {
    a.kind = VctMoveThreat;  // the forced block
  } else if (limit >= 2) {
    const std::int32_t depthLimit = threatDepth < limit - 1 ? threatDepth : limit - 1;
    Put(move, attacker);
    const std::int32_t t = FullThreat(depthLimit, &line);
    Lift(move);
    if (t < 0) return {VctMoveNeither, -1, -1, 0};
    if (t == 1) {
      a.kind = VctMoveThreat;
      hasLine = true;
    }
  }
  Put(move, attacker);
  std::int32_t replies[BoardCells];
  std::int32_t refute = -1;
  if (defenderFives >= 2) {
    // The move blocked one five point; the other is the defender's win.
    Lift(move);
    return {a.kind, 0, move == theirs[0] ? theirs[1] : theirs[0], 0};
  }
  const bool counts = a.kind == VctMoveWinningShape || a.kind == VctMoveFour || a.kind == VctMoveThreat;
  const std::int32_t n = Replies(hasLine ? &line : nullptr, replies, &refute);
  std::int32_t verdict = 0;
  if (n < 0) {
    a.reply = refute;
  } else if (!counts || (limit < 2 && n > 0)) {
    // No win: the first reply after which the attacker does not win within
    // what is left, when there is one.
    for (std::int32_t i = 0; i < n && a.reply == -1; ++i) {
      Put(replies[i], defender);
      const std::int32_t w = Win(limit - 1);
      Lift(replies[i]);
      if (w < 0) {
        Lift(move);
        return {a.kind, -1, -1, 0};
      }
      if (w == 0) a.reply = replies[i];
    }
    if (a.kind == VctMoveFour && a.reply == -1) a.reply = first;
  } else {
    verdict = n == 0 ? 1 : AllWin(replies, n, limit - 1, &refute);
    if (verdict < 0) {
      Lift(move);
      return {a.kind, -1, -1, 0};
    }
    if (verdict == 0) {
      a.reply = refute;
    } else if (withReply) {
      for (std::int32_t i = 0; i < n; ++i) {
        Put(replies[i], defender);
        const std::int32_t needs = Needs(limit - 1);
        Lift(replies[i]);
        if (needs < 0) {
          Lift(move);
          return {a.kind, -1, -1, 0};
        }
        if (a.reply == -1 || needs > a.replyNeeds) {
          a.reply = replies[i];
          a.replyNeeds = needs;
        }
      }
      if (a.reply == -1 && a.kind == VctMoveWinningShape && first != -1 && LegalReply(first)) {
        a.reply = first;
        a.replyNeeds = 1;
      }
    }
  }
  Lift(move);
  a.wins = verdict;
  return a;
}

VctMoveAnswer VctSearcher::AnswerMove(const RenjuBoard& board, std::int32_t move,
                                      std::int32_t limit, std::int32_t threatDepth) {
  impl->Start(board, threatDepth);
  if (limit > VctMaxLimit) limit = VctMaxLimit;
  return impl->Answer(move, limit);
}

