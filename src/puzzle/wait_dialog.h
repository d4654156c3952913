// The window half of the background job: the wait dialog (dialog 105,
// "しばらくおまちください" with one "Stop" button), a modal box that runs any
// job on the worker thread and polls it every 250 ms. It knows nothing of
// what the job does: the job leaves its result in a variable of its own,
// which the caller reads after the dialog has returned.
//
// Everything here runs on the user-interface thread. "Stop" only raises the
// cancellation flag; the dialog closes at the first tick after the job has
// actually returned.
#pragma once

#include <cstdint>

#include "platform/win.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

constexpr UINT WaitDialogId = 105;
constexpr UINT_PTR PollTimerId = 1;
constexpr UINT PollIntervalMs = 250;
constexpr std::int32_t WaitCaptionSize = 64;  // characters of a caption, terminator included

typedef std::int32_t (*PollFunction)();  // nonzero while the job still runs
typedef void (*DoneFunction)();          // called once when it has ended
// Fills text (WaitCaptionSize characters) with the caption the dialog
// shows now; called when the dialog opens and at every tick.
typedef void (*CaptionFunction)(WCHAR* text);

// A job with the ways it may be shown:
// - caption: null keeps the template's caption throughout;
// - graceMs: 0 opens the dialog at once and starts the worker from it; more
//   starts the worker first and opens the dialog only when the job still
//   runs after graceMs, so that a short job shows no dialog at all (the
//   window then waits for it that long at most).
struct WaitJob {
  LPTHREAD_START_ROUTINE proc;
  void* param;
  CaptionFunction caption;
  DWORD graceMs;
};

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Runs proc(param) on the worker behind the modal wait dialog of owner,
// made from instance's dialog 105. 1 when the dialog ran (the job ended, or
// failed to start and the dialog closed at once), 0 when the dialog could
// not be created (the job did not run).
std::int32_t RunJobWithWaitDialog(HWND owner, HINSTANCE instance, LPTHREAD_START_ROUTINE proc,
                                  void* param);

// The same for a job with a caption or a grace time. With a grace time: 1
// also when the job ended within it (no dialog) or when its worker could
// not start; 0 when the dialog could not be created, after the worker has
// been stopped and has ended.
std::int32_t RunWaitJob(HWND owner, HINSTANCE instance, const WaitJob& job);

// 0 while a poll runs, else the last job's running time in ms: from the
// start of the poll (or of the worker, for a job with a grace time) to the
// tick that saw it end.
DWORD LastJobMilliseconds();

// What the dialog holds now; every field is null or 0 when it is idle.
struct WaitDialogState {
  HWND dialog;                 // the dialog while it is open
  LPTHREAD_START_ROUTINE proc; // the job to start or running
  void* param;
  std::int32_t pollActive;     // 1 while the poll timer runs
  PollFunction pollFn;
  DoneFunction doneFn;
};
WaitDialogState CurrentWaitDialogState();

// The dialog procedure of dialog 105: WM_INITDIALOG starts the poll and the
// worker; IDCANCEL ("Stop", Esc, close box) requests cancellation.
INT_PTR WaitDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Starts the 250 ms poll timer (id 1) on window: 1 started, 0 not (a poll
// already runs, or SetTimer failed).
std::int32_t StartPollTimer(HWND window, PollFunction pollFn, DoneFunction doneFn);

// At each tick: when the job has ended, stops the timer, calls the
// completion callback and stores the running time up to this tick.
void PollTimerProc(HWND window, UINT message, UINT_PTR timerId, DWORD time);

// The job has ended: forgets it, releases the worker and ends the dialog.
void OnJobFinished();
