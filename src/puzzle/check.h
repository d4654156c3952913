// The composer's check (余詰検討) of a VCF puzzle: the automatic answer's
// line, and at every attacker move of that line each other move that also
// wins. A puzzle is sound when there is none. Built on the solver's search
// and the judge's step test, on WorkBoard with LastColor as the defender,
// exactly as the automatic answer starts.
//
// An alternative at attacker move n is an empty point, other than the
// line's own move, where the attacker wins at once (JudgeStep gives
// WinningShape) or makes a four whose forced block does not refute it and
// after which RunVcfSearch finds a VCF. Where the defender's last stone
// made a four, the block is the only move and has no alternative.
//
// Threads: RunCompositionCheck runs on the worker (as CheckThreadProc) or on
// the caller's thread (the tool); it reads WorkBoard, BoardSize, LastColor
// and the cancellation flag only. Its results are published by the thread's
// end: read them after the worker has ended.
#pragma once

#include <cstdint>

#include "platform/win.h"
#include "puzzle/solver.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

typedef std::int32_t CheckOutcome;
constexpr CheckOutcome CheckStopped = -1;    // "Stop" before the check was complete
constexpr CheckOutcome CheckNoVcf = 0;       // the search finds no VCF: nothing to check
constexpr CheckOutcome CheckUnique = 1;      // a VCF, and no alternative anywhere on its line
constexpr CheckOutcome CheckNotUnique = 2;   // a VCF with at least one alternative

// The attacker's moves of one line: every other entry of the answer list.
constexpr std::int32_t MaxCheckMoves = (SolverStackSize + 1) / 2;

// ---------------------------------------------------------------------------
// State (results of the last check)
// ---------------------------------------------------------------------------

// The answer, as the automatic answer plays it: attacker's move, defender's
// reply, ..., the winning move, then -1. CheckLine[0] is -1 when there was
// no VCF or the check was stopped before the answer was found.
extern std::int32_t CheckLine[SolverStackSize];

// CheckAlternatives[n][p] is 1 when PointIndex p is an alternative at the
// attacker's move n + 1 of CheckLine, else 0. Rows past the line are 0.
extern std::uint8_t CheckAlternatives[MaxCheckMoves][SolverStackSize];

// The number of attacker moves of CheckLine that have an alternative.
extern std::int32_t CheckMovesWithAlternatives;

// The outcome of the last RunCompositionCheck run by CheckThreadProc.
extern CheckOutcome CheckResult;

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Runs the search, then tests every alternative along its line. WorkBoard is
// as it was on entry when the check returns (also when stopped).
CheckOutcome RunCompositionCheck();

// The job of the background worker: CheckResult := RunCompositionCheck();
// returns its parameter as the exit code.
DWORD CheckThreadProc(void* parameter);
