// Gridlet's own exact answers beside the engine's: for the side to move, is
// there a VCF (四追い) and how long is the shortest, and is there a win by
// threes and fours (三追い) within VctDefaultLimit moves at threat depth 1.
// One worker thread per position, stopped when the position changes. Core.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/rules.h"
#include "platform/win.h"

// The values of an answer while it is not known, and when there is none;
// otherwise the attacker's moves of the win.
constexpr std::int32_t ExactPending = -2;
constexpr std::int32_t ExactNone = -1;
constexpr std::int32_t ExactStopped = -3;

// What the worker found for one position. The worker writes with release
// order, the user-interface thread reads with acquire order, so a value
// read is final for that position.
struct ExactAnswers {
  std::atomic<std::int32_t> vcf;          // a VCF's moves (any one: the shortest is no longer), ExactNone
  std::atomic<std::int32_t> vcfShortest;  // the shortest VCF's moves, ExactNone
  std::atomic<std::int32_t> vct;          // the smallest limit with a 三追い win, ExactNone
  std::atomic<std::int32_t> done;         // 1 when the worker has finished with the position
};

// Starts the searches of board (lastColor the side that moved last; the
// side to move attacks) on the worker. A job still running is told to stop
// and the new one waits until it has ended, without blocking the caller:
// PollExactSearch (from a timer) starts it then. Returns 0 when no thread
// could be made. The searchers' tables are made on the first call.
std::int32_t StartExactSearch(const RenjuBoard& board);

// Starts the waiting job once the last one has ended.
void PollExactSearch();

// Raises the flag, drops a waiting job and waits for the worker to end; the
// answers of the position stay as far as they came (values still pending
// become ExactStopped).
void StopExactSearch();

// The answers of the last position started (all ExactPending before any).
const ExactAnswers& CurrentExactAnswers();

// 1 while the worker runs.
std::int32_t ExactSearchRunning();
