// The worker's jobs by threes.
#include "puzzle/vct_job.h"

#include "puzzle/job.h"

// Runs three worker jobs on one shared searcher, taking positions from global inputs and leaving
// results in globals. The judge and partner jobs first need the start's limit and threat depth,
// which PuzzleLimit searches for and caches for that start. The answer job fills the same cache,
// so judging a line after an answer on an unchanged start skips that solve.
RenjuBoard VctJobStart;
RenjuBoard VctJobBefore;
std::int32_t VctJobMove = -1;
std::int32_t VctJobMoveNumber = 0;
std::int32_t VctJobLine[NodePoolSize];
std::int32_t VctJobLineCount = 0;

std::int32_t VctAnswerResult = VctJobNotRun;
VctProof VctAnswerProof;
VctVerdict VctJudgeResult = VctJobNotRun;
std::int32_t VctJudgeMoveNumber = 0;
std::int32_t VctJudgeShortest = 0;
std::int32_t VctJudgeLonger = 0;
VctMoveAnswer VctPartnerResult = {VctMoveNeither, VctJobNotRun, -1, 0};

namespace {

// The start whose limit is known, and that limit.
RenjuBoard LimitStart;
// A separate flag, because VctNone is itself a known limit and cannot mark an empty cache.
std::int32_t LimitKnown = 0;
std::int32_t KnownLimit = VctNone;
std::int32_t KnownDepth = VctThreatDepth;

// lastColor counts too: the same stones with the other side defending are a different puzzle.
bool SameStones(const RenjuBoard& a, const RenjuBoard& b) {
  for (std::int32_t cell = 0; cell < BoardCells; ++cell) {
    if (a[cell] != b[cell]) return false;
  }
  return a.lastColor == b.lastColor;
}

void RememberLimit(std::int32_t limit, std::int32_t depth) {
  LimitStart = VctJobStart;
  KnownLimit = limit;
  // Without a win there is no depth to keep, so the default stands in.
  KnownDepth = limit > 0 && depth >= 1 ? depth : VctThreatDepth;
  LimitKnown = 1;
}

DWORD ExitCode(void* parameter) {
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}

}  // namespace

VctSearcher& WorkerVctSearcher() {
  static VctSearcher* const searcher = new VctSearcher(&CancelFlag);
  return *searcher;
}

std::int32_t PuzzleLimit() {
  if (LimitKnown && SameStones(LimitStart, VctJobStart)) return KnownLimit;
  // Cleared before the search, so that a stopped one cannot leave PuzzleThreatDepth answering for
  // the previous start.
  LimitKnown = 0;
  std::int32_t depth = 0;
  const std::int32_t limit =
      WorkerVctSearcher().SolveByDepths(VctJobStart, VctAnswerLimit, VctMaxThreatDepth, &depth);
  if (limit != VctStopped) RememberLimit(limit, depth);
  return limit;
}

// Does not compare the start, so it must follow PuzzleLimit or an answer for the same VctJobStart.
std::int32_t PuzzleThreatDepth() { return LimitKnown ? KnownDepth : VctThreatDepth; }

DWORD VctAnswerThreadProc(void* parameter) {
  VctAnswerResult = WorkerVctSearcher().SolveWithProofByDepths(VctJobStart, VctAnswerLimit, VctMaxThreatDepth,
                                                                &VctAnswerProof);
  if (VctAnswerResult != VctStopped) RememberLimit(VctAnswerResult, VctAnswerProof.threatDepth);
  return ExitCode(parameter);
}

DWORD VctJudgeThreadProc(void* parameter) {
  const std::int32_t limit = PuzzleLimit();
  if (limit == VctStopped) {
    VctJudgeResult = VctJudgeStopped;
  } else {
    VctJudgeShortest = limit > 0 ? limit : 0;
    VctJudgeResult = WorkerVctSearcher().JudgeLine(VctJobStart, VctJobLine, VctJobLineCount,
                                                   limit > 0 ? limit : 0, PuzzleThreatDepth(),
                                                   &VctJudgeMoveNumber, VctAnswerLimit, &VctJudgeLonger);
  }
  return ExitCode(parameter);
}

DWORD VctPartnerThreadProc(void* parameter) {
  const std::int32_t limit = PuzzleLimit();
  if (limit == VctStopped) {
    VctPartnerResult = {VctMoveNeither, -1, -1, 0};
  } else {
    // A move that wins in more moves than the shortest is still defended.
    const std::int32_t left = limit > 0 ? limit - VctJobMoveNumber + 1 : 0;
    std::int32_t winsAt = 0;
    // With limit 5 and move number 3, left is 5 - 3 + 1 = 3, this move included, and the wider
    // bound is 15 - 3 + 1 = 13. Move number 7 would give -1, which is passed as 0.
    VctPartnerResult = WorkerVctSearcher().AnswerMoveWithin(VctJobBefore, VctJobMove, left > 0 ? left : 0,
                                                            VctAnswerLimit - VctJobMoveNumber + 1,
                                                            PuzzleThreatDepth(), &winsAt);
  }
  return ExitCode(parameter);
}
