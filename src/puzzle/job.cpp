// Worker thread and cancellation flag of the background job.
#include "puzzle/job.h"

HANDLE WorkerThread = nullptr;
std::atomic<std::int32_t> CancelFlag{0};

void RequestCancel() { CancelFlag.store(1); }

std::int32_t IsCancelRequested() { return CancelFlag.load(); }

std::int32_t StartWorker(LPTHREAD_START_ROUTINE proc, void* param) {
  if (WorkerThread != nullptr) return 0;
  // A flag left at 1 by an earlier job would otherwise be seen by the new worker at its first
  // poll.
  CancelFlag.store(0);
  WorkerThread = CreateThread(nullptr, 0, proc, param, 0, nullptr);
  return WorkerThread != nullptr ? 1 : 0;
}

std::int32_t IsWorkerRunning() {
  DWORD code = 0;
  // With no worker the handle is null, so the call fails and the answer is 0.
  if (!GetExitCodeThread(WorkerThread, &code)) return 0;
  return code == STILL_ACTIVE ? 1 : 0;
}

void CloseWorkerHandle() {
  if (WorkerThread != nullptr && CloseHandle(WorkerThread)) WorkerThread = nullptr;
}
