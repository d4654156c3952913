// The composer's check on the worker: WorkBoard with LastColor as the
// defender, by the worker's searcher. The results of CheckThreadProc are
// published by the thread's end: read them after the worker has ended.
#pragma once

#include <cstdint>

#include "engine/check.h"
#include "platform/win.h"

// ---------------------------------------------------------------------------
// State (results of the last RunCompositionCheck)
// ---------------------------------------------------------------------------

extern CheckFindings WorkCheck;
inline std::int32_t (&CheckLine)[SolverStackSize] = WorkCheck.line;
inline std::uint8_t (&CheckAlternatives)[MaxCheckMoves][SolverStackSize] = WorkCheck.alternatives;
inline std::int32_t& CheckMovesWithAlternatives = WorkCheck.movesWithAlternatives;

// The outcome of the last RunCompositionCheck run by CheckThreadProc.
extern CheckOutcome CheckResult;

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// CheckComposition of WorkBoard with LastColor as the defender, by the
// worker's searcher, into WorkCheck.
CheckOutcome RunCompositionCheck();

// The job of the background worker: CheckResult := RunCompositionCheck();
// returns its parameter as the exit code.
DWORD CheckThreadProc(void* parameter);
