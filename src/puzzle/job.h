// The thread half of the background job: one worker thread, its handle, and
// the cancellation flag it polls. No window is involved here; the wait
// dialog that shows while the worker runs is in wait_dialog.h.
//
// Threads: every operation runs on the user-interface thread except
// IsCancelRequested, which the job calls on the worker. CancelFlag is the
// one value both threads touch while the worker runs, so it is atomic. The
// job's result is published by the thread's end: read it only after
// IsWorkerRunning has returned 0 (the exit code is read with acquire
// ordering, so everything the worker wrote is visible then).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win.h"

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

// The worker thread, or null; while it is held no other worker can start.
extern HANDLE WorkerThread;

// 1 after "Stop"; cleared by StartWorker before the worker exists.
extern std::atomic<std::int32_t> CancelFlag;

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

void RequestCancel();              // CancelFlag := 1
std::int32_t IsCancelRequested();  // CancelFlag; called by the job, on the worker

// Starts proc(param) on a new worker thread unless one is held: 1 created,
// 0 not (a refusal leaves CancelFlag alone).
std::int32_t StartWorker(LPTHREAD_START_ROUTINE proc, void* param);

// 1 while the worker's exit code is STILL_ACTIVE; 0 when it has ended or
// there is no worker. A job must therefore never return STILL_ACTIVE (259).
std::int32_t IsWorkerRunning();

// Releases the worker's handle (the thread runs on if it has not ended);
// WorkerThread becomes null when the release succeeds.
void CloseWorkerHandle();
