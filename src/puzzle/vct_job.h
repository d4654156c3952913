// The worker's jobs by threes: the automatic answer with its proof, the
// judge of a line and the partner's answer to one move, each a thread
// procedure for the background job, with the positions it is given and
// the results it leaves. The puzzle commands (puzzle_commands.h) fill the
// inputs, run a job behind the wait dialog and read its results.
//
// Threads: the inputs are written on the user-interface thread before the
// worker starts, and only read by the job; the results are written by the
// job and read after the worker has ended (published by the thread's end).
// The worker's searcher polls CancelFlag; its SearchDepth may be read on
// any thread while it runs.
#pragma once

#include <cstdint>

#include "engine/rules.h"
#include "engine/vct.h"
#include "platform/win.h"
#include "record/record.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Iterative deepening up to this many attacker moves; at each limit first
// with threats of depth 1 (fours, threes and White's moves that make a four
// Black may not block), then of depth 2 (moves after which a four makes a
// four-three or another winning shape), so that a win that needs a
// four-three threat is found at its own limit, and one by plain threes is
// still found as such.
constexpr std::int32_t VctAnswerLimit = 15;
constexpr std::int32_t VctThreatDepth = VctDefaultThreatDepth;
constexpr std::int32_t VctMaxThreatDepth = 2;
static_assert(VctAnswerLimit <= VctMaxLimit, "the search takes limits up to VctMaxLimit");

// A result the job leaves untouched when it does not run.
constexpr std::int32_t VctJobNotRun = -2;

// ---------------------------------------------------------------------------
// Inputs (user-interface thread, before the worker starts)
// ---------------------------------------------------------------------------

// The puzzle's start, lastColor the defender (every job).
extern RenjuBoard VctJobStart;
// The partner: the position before the attacker's move, the move's
// PointIndex and its number among the attacker's moves (from 1).
extern RenjuBoard VctJobBefore;
extern std::int32_t VctJobMove;
extern std::int32_t VctJobMoveNumber;
// The judge: the line from the start, PointIndex values, attacker first.
extern std::int32_t VctJobLine[NodePoolSize];
extern std::int32_t VctJobLineCount;

// ---------------------------------------------------------------------------
// Results (after the worker has ended)
// ---------------------------------------------------------------------------

// The answer: VctStopped, VctNone or the smallest limit (VctJobNotRun when
// the job did not run), and the proof of that limit (its threatDepth the
// depth the win needs).
extern std::int32_t VctAnswerResult;
extern VctProof VctAnswerProof;
// The judge: the verdict (VctJobNotRun, VctJudgeStopped, or a verdict) and
// the number of the attacker move where it stopped.
extern VctVerdict VctJudgeResult;
extern std::int32_t VctJudgeMoveNumber;
// With VctWinsLonger: the puzzle's limit, and the attacker's moves of the
// win with the move judged (both counted from the start).
extern std::int32_t VctJudgeShortest;
extern std::int32_t VctJudgeLonger;
// The partner: the search's view of the move; wins is VctJobNotRun when the
// job did not run, -1 when it was stopped.
extern VctMoveAnswer VctPartnerResult;

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// The worker's searcher, polling CancelFlag; made on first use and kept for
// the program's run. Make it on the user-interface thread before the first
// job (its tables are allocated then).
VctSearcher& WorkerVctSearcher();

// The puzzle's own limit: the smallest number of attacker moves in which the
// attacker wins from VctJobStart (VctNone: none within VctAnswerLimit),
// found by iterative deepening over the limit and the threat depth
// (SolveByDepths up to VctMaxThreatDepth) and kept for that start;
// VctStopped when stopped. On the job's thread.
std::int32_t PuzzleLimit();

// The threat depth that the puzzle's win needs (after PuzzleLimit, or an
// answer, has found the limit): 1 or 2; VctThreatDepth when there is no win.
std::int32_t PuzzleThreatDepth();

// The jobs; each returns its parameter as the exit code.
DWORD VctAnswerThreadProc(void* parameter);   // SolveWithProof of VctJobStart
// JudgeLine of VctJobLine within PuzzleLimit, a failed move then looked at
// up to VctAnswerLimit.
DWORD VctJudgeThreadProc(void* parameter);
// AnswerMove of VctJobMove with the moves left, or when it fails there with
// as many more as make it win, up to VctAnswerLimit.
DWORD VctPartnerThreadProc(void* parameter);
