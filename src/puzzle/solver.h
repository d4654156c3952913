// The VCF solver: a depth-first search over the attacker's fours on
// WorkBoard, each candidate judged as JudgeStep judges it. At each level the attacker
// tries the empty points in row-major order, or only the point that blocks
// the defender's four when the defender's last stone made one; the
// defender's reply is forced. The first winning line met in this order is
// the answer. No depth limit: the user ends a long search with "Stop" (the
// cancellation flag of the background job).
//
// The search gives exactly that answer, but walks less: a level whose scan
// runs out is remembered as a dead end (its result depends only on the
// stones, the pending block point and the attacker), points through which no
// five-cell window can make a four are passed over unjudged, and the cheap
// test (does the point make a four) comes before the forbidden test.
#pragma once

#include <cstdint>

#include "record/record.h"

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

constexpr std::int32_t SolverStackSize = MaxBoardSize * MaxBoardSize;

// The search path, PointIndex values or -1. Entry 0: the completion point of
// the defender's four at the start (-1 when none); entry 2L + 1: the
// attacker's move at level L; entry 2L + 2: the defender's forced reply,
// which opens level L + 1; every entry above the path is -1. After a success
// the answer starts at entry 1 and ends before the first -1.
extern std::int32_t SolverStack[SolverStackSize];

// Entry 1 of SolverStack after a successful search, else null. Written by
// the worker as the job ends; read (and cleared by AutoAnswer) on the
// user-interface thread only after the worker has ended.
extern std::int32_t* SolverResult;

// What the last search did, for the benchmarks: levels entered (the start
// included), candidates judged (points whose fours were counted), dead ends
// found in the memory instead of searched, and dead ends stored in it.
// Written by the search; read on its thread or after it has ended.
struct SolverCounters {
  std::uint64_t nodes;
  std::uint64_t candidates;
  std::uint64_t memoHits;
  std::uint64_t memoStores;
};
extern SolverCounters SolverStats;

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Searches WorkBoard with LastColor as the defender; polls IsCancelRequested
// after the setup and after every step down and back. The answer list, or
// null (no VCF, or stopped).
std::int32_t* RunVcfSearch();

// The job of the background worker: SolverResult := RunVcfSearch(); returns
// its parameter as the exit code.
DWORD SolverThreadProc(void* parameter);
