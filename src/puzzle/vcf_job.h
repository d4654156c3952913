// The worker's VCF search: the searcher of the worker and the composer's
// check on WorkBoard, its path and counters, and the job that runs it.
#pragma once

#include <cstdint>

#include "engine/vcf.h"
#include "platform/win.h"

// ---------------------------------------------------------------------------
// State: the worker's search
// ---------------------------------------------------------------------------

// The path of the last RunVcfSearch, laid out as VcfSearcher's path.
extern std::int32_t SolverStack[SolverStackSize];

// Entry 1 of SolverStack after a successful search, else null. Written by
// the worker as the job ends; read (and cleared by AutoAnswer) on the
// user-interface thread only after the worker has ended.
extern std::int32_t* SolverResult;

// What the last RunVcfSearch did. Written by the search; read on its thread
// or after it has ended.
extern SolverCounters SolverStats;

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// The searcher of the worker and the composer's check, polling CancelFlag;
// made on first use and kept for the program's run. One thread at a time.
VcfSearcher& WorkerSearcher();

// WorkerSearcher's search of WorkBoard with LastColor as the defender; its
// path and counters are copied to SolverStack and SolverStats. The answer
// (entry 1 of SolverStack), or null (no VCF, or stopped).
std::int32_t* RunVcfSearch();

// The job of the background worker: SolverResult := RunVcfSearch(); returns
// its parameter as the exit code.
DWORD SolverThreadProc(void* parameter);
