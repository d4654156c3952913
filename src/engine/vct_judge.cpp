// The judge of a line by threes: each attacker move as the partner sees it,
// each defender move a legal reply.
#include "engine/vct_searcher.h"

// The verdict that a move's kind gives at once; VctCorrectSoFar for a threat
// or a four, whose verdict its win decides.
static VctVerdict VerdictOfKind(VctMoveKind kind) {
  switch (kind) {
    case VctMoveNotStopped: return VctFourNotStopped;
    case VctMoveForbidden: return VctForbiddenMove;
    case VctMoveNeither: return VctNotAThreat;
    case VctMoveWinningShape: return VctWinningShape;
    default: return VctCorrectSoFar;
  }
}

VctVerdict VctSearcher::JudgeLine(const RenjuBoard& board, const std::int32_t* line,
                                  std::int32_t count, std::int32_t limit,
                                  std::int32_t threatDepth, std::int32_t* moveNumber,
                                  std::int32_t widest, std::int32_t* longer) {
  impl->Start(board, threatDepth);
  Impl& s = *impl;
  *moveNumber = 0;
  if (longer != nullptr) *longer = 0;
  if (count <= 0) return VctNotAThreat;
  VctVerdict verdict = VctCorrectSoFar;
  for (std::int32_t i = 0; i < count; i += 2) {
    const std::int32_t n = i / 2 + 1;
    *moveNumber = n;
    const std::int32_t left = limit - n + 1;
    const std::int32_t m = line[i];
    if (m < 0 || m >= s.points || s.At(m) != Empty) {
      verdict = VctNotAThreat;
      break;
    }
    const VctMoveAnswer a = s.Answer(m, left < 0 ? 0 : left);
    if (a.wins < 0) {
      verdict = VctJudgeStopped;
      break;
    }
    verdict = VerdictOfKind(a.kind);
    if (verdict == VctCorrectSoFar && a.wins == 0) {
      verdict = VctCannotWin;
      // Only when the move fails within the moves left: does it win at all,
      // in more moves than the shortest?
      for (std::int32_t wider = (left < 0 ? 0 : left) + 1; wider <= widest - n + 1; ++wider) {
        const VctMoveAnswer w = s.Answer(m, wider, false);
        if (w.wins < 0) return VctJudgeStopped;
        if (w.wins == 1) {
          verdict = VctWinsLonger;
          if (longer != nullptr) *longer = n - 1 + wider;
          break;
        }
      }
    }
    if (verdict != VctCorrectSoFar) break;
    s.Put(m, s.attacker);
    if (i + 1 >= count) break;
    const std::int32_t r = line[i + 1];
    if (r < 0 || r >= s.points || !s.LegalReply(r)) {
      verdict = VctForbiddenMove;
      break;
    }
    s.Put(r, s.defender);
  }
  return verdict;
}

