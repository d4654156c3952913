// The window half of the background job: the wait dialog (dialog 105,
// "しばらくおまちください" with one "Stop" button) that runs a job on the worker
// thread and polls it every 250 ms, the time box shown after a found answer,
// and the automatic answer that runs the VCF search behind the dialog.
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

// ---------------------------------------------------------------------------
// State (null or 0 at start)
// ---------------------------------------------------------------------------

typedef std::int32_t (*PollFunction)();  // nonzero while the job still runs
typedef void (*DoneFunction)();          // called once when it has ended

extern LPTHREAD_START_ROUTINE JobProc;  // the job to start; null when none pending or running
extern void* JobParam;                  // its parameter
extern HWND WaitDialog;                 // the dialog while it is open
extern std::int32_t PollActive;         // 1 while the poll timer runs; no second poll then
extern PollFunction PollFn;             // the still-running test of the running poll
extern DoneFunction DoneFn;             // the completion callback of the running poll
// While the poll runs: GetTickCount at its start. Afterwards: the job's
// running time in ms, the difference taken modulo 2^32.
extern DWORD JobTicks;

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Runs proc(param) on the worker behind the modal wait dialog owned by the
// main window. 1 when the dialog ran (the job ended, or failed to start and
// the dialog closed at once), 0 when the dialog could not be created. The
// job leaves its result in a variable of its own.
std::int32_t RunJobWithWaitDialog(LPTHREAD_START_ROUTINE proc, void* param);

// Dialog procedure of dialog 105: WM_INITDIALOG starts the poll and the
// worker; IDCANCEL ("Stop", Esc, close box) requests cancellation.
INT_PTR WaitDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Starts the 250 ms poll timer (id 1) on window: 1 started, 0 not (a poll
// already runs, or SetTimer failed).
std::int32_t StartPollTimer(HWND window, PollFunction pollFn, DoneFunction doneFn);

// At each tick: when the job has ended, stops the timer, calls DoneFn and
// stores the running time up to this tick.
void PollTimerProc(HWND window, UINT message, UINT_PTR timerId, DWORD time);

// The job has ended: forgets it, releases the worker and ends the dialog.
void OnJobFinished();

// 0 while a poll runs, else the last job's running time in ms.
DWORD LastJobMilliseconds();

// Shows "経過時間=hh:mm:ss" (capped at 99:59:59) in an information box owned
// by the main window, with an empty caption.
void ShowElapsedTime(std::int32_t milliseconds);

// The automatic answer of PuzzleMode: back to the puzzle's start, the VCF
// search behind the wait dialog, and a found answer played as a new line
// from the start node. -1 the job could not run (no dialog), 0 the search
// ended without a VCF, 1 found and played, AutoAnswerStopped "Stop" ended the
// search before it found one.
constexpr std::int32_t AutoAnswerStopped = 2;
std::int32_t AutoAnswer();
