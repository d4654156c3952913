// The wait dialog and its poll timer.
#include "puzzle/wait_dialog.h"

#include "puzzle/job.h"

namespace {

// The job of the dialog; all null or 0 while idle.
LPTHREAD_START_ROUTINE JobProc = nullptr;
void* JobParam = nullptr;
CaptionFunction JobCaption = nullptr;
// 1 when the worker was started before the dialog (a job with a grace
// time): the dialog then only polls it.
std::int32_t WorkerStartedEarly = 0;
HWND WaitDialog = nullptr;
std::int32_t PollActive = 0;
PollFunction PollFn = nullptr;
DoneFunction DoneFn = nullptr;
// While the poll runs: GetTickCount at its start. Afterwards: the job's
// running time in ms, the difference taken modulo 2^32.
DWORD JobTicks = 0;

// The caption last shown, so that an unchanged one is not set again.
WCHAR ShownCaption[WaitCaptionSize];

// The job cannot run after all: forget it and release any worker handle.
void ForgetJob() {
  JobProc = nullptr;
  JobParam = nullptr;
  JobCaption = nullptr;
  WorkerStartedEarly = 0;
  CloseWorkerHandle();
}

// Stops a poll whose job never started. The dialog is about to end, and a
// timer left behind with PollActive 1 would refuse every later job.
void StopPoll(HWND window) {
  if (!PollActive) return;
  KillTimer(window, PollTimerId);
  PollFn = nullptr;
  DoneFn = nullptr;
  PollActive = 0;
}

void ShowCaption(HWND dialog) {
  if (JobCaption == nullptr) return;
  WCHAR text[WaitCaptionSize] = {0};
  JobCaption(text);
  text[WaitCaptionSize - 1] = 0;
  std::int32_t same = 1;
  for (std::int32_t i = 0; i < WaitCaptionSize; ++i) {
    if (text[i] != ShownCaption[i]) same = 0;
    if (text[i] == 0 || !same) break;
  }
  if (same) return;
  for (std::int32_t i = 0; i < WaitCaptionSize; ++i) ShownCaption[i] = text[i];
  SetWindowTextW(dialog, text);
}

// A worker that the dialog cannot wait for any more is stopped and waited
// for here, so that no job outlives its caller.
void StopEarlyWorker() {
  RequestCancel();
  WaitForSingleObject(WorkerThread, INFINITE);
  ForgetJob();
}

}  // namespace

std::int32_t RunJobWithWaitDialog(HWND owner, HINSTANCE instance, LPTHREAD_START_ROUTINE proc,
                                  void* param) {
  return RunWaitJob(owner, instance, WaitJob{proc, param, nullptr, 0});
}

std::int32_t RunWaitJob(HWND owner, HINSTANCE instance, const WaitJob& job) {
  JobProc = job.proc;
  JobParam = job.param;
  JobCaption = job.caption;
  ShownCaption[0] = 0;
  if (job.graceMs > 0) {
    const DWORD start = GetTickCount();
    if (!StartWorker(job.proc, job.param)) {
      // Another worker is held: this job does not run, and that worker's
      // handle is left to its owner.
      JobProc = nullptr;
      JobParam = nullptr;
      JobCaption = nullptr;
      return 1;
    }
    if (WaitForSingleObject(WorkerThread, job.graceMs) == WAIT_OBJECT_0) {
      JobTicks = GetTickCount() - start;
      ForgetJob();
      return 1;
    }
    WorkerStartedEarly = 1;
    JobTicks = start;
  }
  const INT_PTR result =
      DialogBoxParamW(instance, MAKEINTRESOURCEW(WaitDialogId), owner, WaitDialogProc, 0);
  if (result != -1) return 1;
  if (WorkerStartedEarly) {
    StopEarlyWorker();
  } else {
    ForgetJob();
  }
  WaitDialog = nullptr;
  return 0;
}

INT_PTR WaitDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      WaitDialog = dialog;
      ShowCaption(dialog);
      if (WorkerStartedEarly) {
        // The worker runs already; the time counts from its start.
        const DWORD start = JobTicks;
        if (StartPollTimer(dialog, IsWorkerRunning, OnJobFinished)) {
          JobTicks = start;
        } else {
          StopEarlyWorker();
          EndDialog(WaitDialog, 0);
          WaitDialog = nullptr;
        }
        return TRUE;
      }
      // The tick count is taken before the worker exists, so the time
      // includes the whole job.
      std::int32_t started = StartPollTimer(dialog, IsWorkerRunning, OnJobFinished);
      if (started) {
        started = StartWorker(JobProc, JobParam);
        if (!started) StopPoll(dialog);
      }
      if (!started) {
        // The dialog closes at once and the job does not run; back to idle.
        ForgetJob();
        EndDialog(WaitDialog, 0);
        WaitDialog = nullptr;
      }
      return TRUE;  // the focus goes to "Stop"
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) RequestCancel();
      return TRUE;
    default:
      return FALSE;
  }
}

std::int32_t StartPollTimer(HWND window, PollFunction pollFn, DoneFunction doneFn) {
  if (PollActive == 1) return 0;
  PollActive = SetTimer(window, PollTimerId, PollIntervalMs, PollTimerProc) != 0 ? 1 : 0;
  if (!PollActive) return 0;
  PollFn = pollFn;
  DoneFn = doneFn;
  JobTicks = GetTickCount();
  return 1;
}

void PollTimerProc(HWND window, UINT, UINT_PTR timerId, DWORD time) {
  if (PollFn == nullptr) return;
  if (PollFn()) {
    if (window == WaitDialog) ShowCaption(window);
    return;
  }
  if (!KillTimer(window, timerId)) return;  // counts as running; the next tick tries again
  PollFn = nullptr;
  DoneFn();
  JobTicks = time - JobTicks;
  DoneFn = nullptr;
  PollActive = 0;
}

void OnJobFinished() {
  ForgetJob();
  EndDialog(WaitDialog, 0);
  WaitDialog = nullptr;
}

DWORD LastJobMilliseconds() { return PollActive == 1 ? 0 : JobTicks; }

WaitDialogState CurrentWaitDialogState() {
  return WaitDialogState{WaitDialog, JobProc, JobParam, PollActive, PollFn, DoneFn};
}
