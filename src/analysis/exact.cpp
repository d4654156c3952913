// The worker of Gridlet's exact answers: a VCF search, the 三追い search,
// then the shortest VCF, on a board of its own, polling one flag.
#include "analysis/exact.h"

#include "engine/vcf.h"
#include "engine/vct.h"

namespace {

std::atomic<std::int32_t> ExactCancel{0};
ExactAnswers Answers{{ExactPending}, {ExactPending}, {ExactPending}, {0}};
RenjuBoard JobBoard;     // written before the thread starts, then the worker's alone
HANDLE Worker = nullptr;
VcfSearcher* Vcf = nullptr;
VctSearcher* Vct = nullptr;

void Publish(std::atomic<std::int32_t>& slot, std::int32_t value) { slot.store(value, std::memory_order_release); }

DWORD ExactThreadProc(void*) {
  RenjuBoard board = JobBoard;
  const std::int32_t* line = Vcf->Search(board);
  if (ExactCancel.load() != 0) return 0;
  Publish(Answers.vcf, line != nullptr ? AttackerMoves(line) : ExactNone);
  board = JobBoard;
  const std::int32_t vct = Vct->Solve(board, VctDefaultLimit, VctDefaultThreatDepth);
  if (vct == VctStopped || ExactCancel.load() != 0) return 0;
  Publish(Answers.vct, vct == VctNone ? ExactNone : vct);
  if (line != nullptr) {
    board = JobBoard;
    const std::int32_t* shortest = Vcf->SearchShortest(board);
    if (shortest == nullptr || ExactCancel.load() != 0) return 0;
    Publish(Answers.vcfShortest, AttackerMoves(shortest));
  } else {
    Publish(Answers.vcfShortest, ExactNone);
  }
  Publish(Answers.done, 1);
  return 0;
}

void MarkStopped(std::atomic<std::int32_t>& slot) {
  if (slot.load(std::memory_order_acquire) == ExactPending) slot.store(ExactStopped, std::memory_order_release);
}

}  // namespace

std::int32_t StartExactSearch(const RenjuBoard& board) {
  StopExactSearch();
  if (Vcf == nullptr) Vcf = new VcfSearcher(&ExactCancel);
  if (Vct == nullptr) Vct = new VctSearcher(&ExactCancel);
  JobBoard = board;
  Answers.vcf.store(ExactPending);
  Answers.vcfShortest.store(ExactPending);
  Answers.vct.store(ExactPending);
  Answers.done.store(0);
  ExactCancel.store(0);
  Worker = CreateThread(nullptr, 0, ExactThreadProc, nullptr, 0, nullptr);
  return Worker != nullptr ? 1 : 0;
}

void StopExactSearch() {
  if (Worker == nullptr) return;
  ExactCancel.store(1);
  WaitForSingleObject(Worker, INFINITE);
  CloseHandle(Worker);
  Worker = nullptr;
  MarkStopped(Answers.vcf);
  MarkStopped(Answers.vcfShortest);
  MarkStopped(Answers.vct);
}

const ExactAnswers& CurrentExactAnswers() { return Answers; }

std::int32_t ExactSearchRunning() {
  if (Worker == nullptr) return 0;
  DWORD code = 0;
  GetExitCodeThread(Worker, &code);
  return code == STILL_ACTIVE ? 1 : 0;
}
