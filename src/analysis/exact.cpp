// The worker of Gridlet's exact answers: a VCF search, the 三追い search,
// then the shortest VCF, on a board of its own, polling one flag.
#include "analysis/exact.h"

#include "engine/vcf.h"
#include "engine/vct.h"

namespace {

std::atomic<std::int32_t> ExactCancel{0};
// Two sets of answers, one per job in turn: a job that has been told to
// stop may still write its own set until it ends, never the new job's.
ExactAnswers AnswerSets[2] = {{{ExactPending}, {ExactPending}, {ExactPending}, {0}},
                              {{ExactPending}, {ExactPending}, {ExactPending}, {0}}};
std::int32_t CurrentSet = 0;
RenjuBoard JobBoard;      // written before the thread starts, then the worker's alone
RenjuBoard PendingBoard;  // the next position, while the last job is ending
bool Pending = false;
HANDLE Worker = nullptr;
VcfSearcher* Vcf = nullptr;
VctSearcher* Vct = nullptr;

void Publish(std::atomic<std::int32_t>& slot, std::int32_t value) { slot.store(value, std::memory_order_release); }

// 1 when the attacker makes five at once (exactly five for Black): the
// shortest VCF there is, which the VCF search (a puzzle's, which starts
// without the attacker's four) does not count.
bool FiveAtOnce(const RenjuBoard& board) {
  const std::int32_t attacker = board.lastColor ^ 3;
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      if (board[row * MaxBoardSize + col] != Empty) continue;
      for (std::int32_t d = 0; d < 4; ++d) {
        const std::int32_t length = LineLength(board, d, attacker, row, col);
        if (length == 5 || (attacker == White && length > 5)) return true;
      }
    }
  }
  return false;
}

DWORD ExactThreadProc(void* parameter) {
  ExactAnswers& answers = *static_cast<ExactAnswers*>(parameter);
  RenjuBoard board = JobBoard;
  if (FiveAtOnce(board)) {
    Publish(answers.vcf, 1);
    Publish(answers.vct, 1);
    Publish(answers.vcfShortest, 1);
    Publish(answers.done, 1);
    return 0;
  }
  // Yes or no first (the fast search); its line's length bounds the shortest.
  const std::int32_t* line = Vcf->SearchAny(board);
  if (ExactCancel.load() != 0) return 0;
  Publish(answers.vcf, line != nullptr ? AttackerMoves(line) : ExactNone);
  board = JobBoard;
  const std::int32_t vct = Vct->Solve(board, VctDefaultLimit, VctDefaultThreatDepth);
  if (vct == VctStopped || ExactCancel.load() != 0) return 0;
  Publish(answers.vct, vct == VctNone ? ExactNone : vct);
  if (line != nullptr) {
    board = JobBoard;
    const std::int32_t* shortest = Vcf->SearchShortest(board);
    if (shortest == nullptr || ExactCancel.load() != 0) return 0;
    Publish(answers.vcfShortest, AttackerMoves(shortest));
  } else {
    Publish(answers.vcfShortest, ExactNone);
  }
  Publish(answers.done, 1);
  return 0;
}

void MarkStopped(std::atomic<std::int32_t>& slot) {
  std::int32_t pending = ExactPending;
  slot.compare_exchange_strong(pending, ExactStopped, std::memory_order_acq_rel);
}

bool WorkerEnded() {
  if (Worker == nullptr) return true;
  DWORD code = 0;
  GetExitCodeThread(Worker, &code);
  if (code == STILL_ACTIVE) return false;
  CloseHandle(Worker);
  Worker = nullptr;
  return true;
}

void Launch() {
  Pending = false;
  JobBoard = PendingBoard;
  ExactCancel.store(0);
  Worker = CreateThread(nullptr, 0, ExactThreadProc, &AnswerSets[CurrentSet], 0, nullptr);
}

void ResetSet(ExactAnswers& answers) {
  answers.vcf.store(ExactPending);
  answers.vcfShortest.store(ExactPending);
  answers.vct.store(ExactPending);
  answers.done.store(0);
}

}  // namespace

std::int32_t StartExactSearch(const RenjuBoard& board) {
  if (Vcf == nullptr) Vcf = new VcfSearcher(&ExactCancel);
  if (Vct == nullptr) Vct = new VctSearcher(&ExactCancel);
  // The running job is told to stop; the new one starts when it has ended
  // (PollExactSearch), so that the window never waits for it.
  ExactCancel.store(1);
  if (Worker != nullptr) {
    MarkStopped(AnswerSets[CurrentSet].vcf);
    MarkStopped(AnswerSets[CurrentSet].vcfShortest);
    MarkStopped(AnswerSets[CurrentSet].vct);
  }
  PendingBoard = board;
  Pending = true;
  if (WorkerEnded()) {
    CurrentSet ^= 1;
    ResetSet(AnswerSets[CurrentSet]);
    Launch();
    return Worker != nullptr ? 1 : 0;
  }
  return 1;
}

void PollExactSearch() {
  if (!Pending || !WorkerEnded()) return;
  CurrentSet ^= 1;
  ResetSet(AnswerSets[CurrentSet]);
  Launch();
}

void StopExactSearch() {
  Pending = false;
  if (Worker == nullptr) return;
  ExactCancel.store(1);
  WaitForSingleObject(Worker, INFINITE);
  CloseHandle(Worker);
  Worker = nullptr;
  MarkStopped(AnswerSets[CurrentSet].vcf);
  MarkStopped(AnswerSets[CurrentSet].vcfShortest);
  MarkStopped(AnswerSets[CurrentSet].vct);
}

const ExactAnswers& CurrentExactAnswers() {
  // While a new position waits for the old job to end, its answers are
  // pending: the set the next job will fill, reset when it starts.
  static const ExactAnswers waiting = {{ExactPending}, {ExactPending}, {ExactPending}, {0}};
  return Pending ? waiting : AnswerSets[CurrentSet];
}

std::int32_t ExactSearchRunning() {
  if (Worker == nullptr) return 0;
  DWORD code = 0;
  GetExitCodeThread(Worker, &code);
  return code == STILL_ACTIVE ? 1 : 0;
}
