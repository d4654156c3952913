// The partner's answer (受け手): what one attacker move is, whether it wins
// within the limit, and the defender's reply.
#include "engine/vct_searcher.h"

VctMoveAnswer VctSearcher::Impl::Answer(std::int32_t move, std::int32_t limit, bool withReply,
                                        bool anyRefutation) {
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
  bool tooDeep = false;  // a threat only beyond the moves left: it cannot win within them
  if (v == WinningShape) {
    a.kind = VctMoveWinningShape;
  } else if (v == CorrectFour) {
    a.kind = VctMoveFour;
  } else if (pending != -1) {
    a.kind = VctMoveThreat;  // the forced block
  } else {
    // What the move is does not depend on the moves left: a three is a
    // three also as the last move allowed. It can win only through a
    // threat of at most limit - 1 moves.
    const std::int32_t depthLimit = limit >= 2 && threatDepth > limit - 1 ? limit - 1 : threatDepth;
    Put(move, attacker);
    std::int32_t t = FullThreat(depthLimit, &line);
    if (t == 1) {
      a.kind = VctMoveThreat;
      hasLine = true;
    } else if (t == 0 && depthLimit < threatDepth) {
      Line deeper;
      t = FullThreat(threatDepth, &deeper);
      if (t == 1) {
        a.kind = VctMoveThreat;
        tooDeep = true;
      }
    }
    Lift(move);
    if (t < 0) return {VctMoveNeither, -1, -1, 0};
  }
  Put(move, attacker);
  std::int32_t replies[BoardCells];
  std::int32_t refute = -1;
  if (defenderFives >= 2) {
    // The move blocked one five point; the other is the defender's win.
    Lift(move);
    return {a.kind, 0, move == theirs[0] ? theirs[1] : theirs[0], 0};
  }
  const bool counts =
      (a.kind == VctMoveWinningShape || a.kind == VctMoveFour || a.kind == VctMoveThreat) && !tooDeep;
  if (anyRefutation && !withReply) {
    // Only wins is asked for, and the replies need not be listed first: a
    // move that is none of a four, a threat and a winning shape does not
    // win; with no move left after it, it wins only where no reply is left;
    // else the search's own scan decides.
    std::int32_t w = 0;
    if (counts && limit >= 2) {
      bool always = false;
      w = EveryReplyWins(hasLine ? &line : nullptr, limit - 1, &always);
    } else if (counts) {
      w = NoReplyLeft(hasLine ? &line : nullptr) ? 1 : 0;
    }
    Lift(move);
    if (w < 0) return {a.kind, -1, -1, 0};
    a.wins = w;
    return a;
  }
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
  } else if (anyRefutation && !withReply && n > 0) {
    // The same replies as the search meets them (those it cuts lose at once).
    bool always = false;
    verdict = EveryReplyWins(hasLine ? &line : nullptr, limit - 1, &always);
    if (verdict < 0) {
      Lift(move);
      return {a.kind, -1, -1, 0};
    }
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

VctMoveAnswer VctSearcher::AnswerMoveWithin(const RenjuBoard& board, std::int32_t move, std::int32_t limit,
                                            std::int32_t widest, std::int32_t threatDepth,
                                            std::int32_t* winsAt) {
  impl->Start(board, threatDepth);
  if (limit > VctMaxLimit) limit = VctMaxLimit;
  if (widest > VctMaxLimit) widest = VctMaxLimit;
  *winsAt = 0;
  VctMoveAnswer a = impl->Answer(move, limit);
  if (a.wins == 1) *winsAt = limit;
  const bool mayWin = a.kind == VctMoveThreat || a.kind == VctMoveFour || a.kind == VctMoveWinningShape;
  if (a.wins != 0 || !mayWin) return a;
  // Wider only after the limit failed: the smallest limit that wins, tested
  // without the longest reply, then answered in full.
  // A move that wins nowhere is refuted within widest: the reply named is
  // one against which even the most moves allowed do not win.
  for (std::int32_t wider = limit + 1; wider <= widest; ++wider) {
    const VctMoveAnswer w = impl->Answer(move, wider, false);
    if (w.wins < 0) return w;
    if (w.wins == 1) {
      *winsAt = wider;
      return impl->Answer(move, wider);
    }
    a = w;
  }
  return a;
}

