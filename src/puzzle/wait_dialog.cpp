// Wait dialog, poll timer, time box and the automatic answer.
#include "puzzle/wait_dialog.h"

#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "puzzle/solver.h"
#include "record/record.h"
#include "rules/rules.h"
#include "shell/app.h"

LPTHREAD_START_ROUTINE JobProc = nullptr;
void* JobParam = nullptr;
HWND WaitDialog = nullptr;
std::int32_t PollActive = 0;
PollFunction PollFn = nullptr;
DoneFunction DoneFn = nullptr;
DWORD JobTicks = 0;

// The job cannot run after all: forget it and release any worker handle.
static void ForgetJob() {
  JobProc = nullptr;
  JobParam = nullptr;
  CloseWorkerHandle();
}

// Stops a poll whose job never started. The dialog is about to end, and a
// timer left behind with PollActive 1 would refuse every later job.
static void StopPoll(HWND window) {
  if (!PollActive) return;
  KillTimer(window, PollTimerId);
  PollFn = nullptr;
  DoneFn = nullptr;
  PollActive = 0;
}

std::int32_t RunJobWithWaitDialog(LPTHREAD_START_ROUTINE proc, void* param) {
  JobProc = proc;
  JobParam = param;
  const INT_PTR result = DialogBoxParamW(AppInstance(), MAKEINTRESOURCEW(WaitDialogId),
                                         MainWindow(), WaitDialogProc, 0);
  if (result != -1) return 1;
  ForgetJob();
  WaitDialog = nullptr;
  return 0;
}

INT_PTR WaitDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      WaitDialog = dialog;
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
  if (PollFn()) return;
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

void ShowElapsedTime(std::int32_t milliseconds) {
  std::int32_t h = milliseconds / 3600000;
  std::int32_t m = (milliseconds / 60000) % 60;
  std::int32_t s = (milliseconds / 1000) % 60;
  // A negative value is a running time of 2^31 ms or more seen through the
  // signed parameter: far beyond the cap, and its negative fields would not
  // fit the text.
  if (h > 99 || milliseconds < 0) {
    h = 99;
    m = 59;
    s = 59;
  }
  WCHAR text[16];
  wsprintfW(text, u"経過時間=%02d:%02d:%02d", h, m, s);
  MessageBoxW(MainWindow(), text, u"", MB_ICONINFORMATION);
}

std::int32_t AutoAnswer() {
  // The user's moves after the start stay in the record; their stones
  // leave the board.
  RewindToMoveNumber(PuzzleStartNumber);
  SetLastColor(PuzzleStartColor);
  CopyGridToWorkBoard();
  // A job that cannot start leaves the flag as it is: no stale "Stop" of an
  // earlier job may turn that into a stopped search.
  CancelFlag.store(0);
  if (RunJobWithWaitDialog(SolverThreadProc, nullptr) == 0) return -1;
  // The search reads the flag after every step, so an answer missing while
  // the flag is raised is one the search did not finish looking for.
  if (SolverResult == nullptr) return IsCancelRequested() ? AutoAnswerStopped : 0;
  // A new line from the start node; PlayMove refuses once the record is
  // full, and the answer is then played as far as the record takes it.
  for (const std::int32_t* entry = SolverResult; *entry != -1; ++entry) {
    std::int32_t row = 0;
    std::int32_t col = 0;
    SplitPointIndex(&row, &col, *entry);
    PlayMove(row, col);
  }
  SolverResult = nullptr;
  return 1;
}
