// The composer's check (余詰検討) of a VCF puzzle, as composers count: the
// shortest line (the first line of the fewest attacker moves), and at every
// attacker move of that line each other move that wins within the moves the
// line still has from there. A spare four that only delays the same win is
// no alternative. A puzzle is sound when there is none. Built on the
// solver's search and the judge's step test, on a board of its own copied
// from the one it is given, with that board's lastColor as the defender,
// exactly as the automatic answer starts.
//
// An alternative at attacker move n of a line of K moves is an empty point,
// other than the line's own move, where the attacker wins at once (JudgeStep
// gives WinningShape) or makes a four whose forced block does not refute it
// and after which the search finds a VCF of at most K - n moves: a win
// within K - n + 1 moves, move n included. Where the defender's last stone
// made a four, the block is the only move and has no alternative.
//
// Every search of one check runs on one dead-end table (a dead end depends
// only on the stones, the pending block point, the attacker and the moves
// left), so what one has proven the next ones read.
//
// Threads: a check runs on one thread (the worker's, puzzle/check_job.h, or
// the tool's); it reads its board, BoardSize and the searcher's cancellation
// flag only.
#pragma once

#include <cstdint>

#include "engine/rules.h"
#include "engine/vcf.h"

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

// What a check found.
// - line: the shortest line, laid out as the automatic answer's: attacker's
//   move, defender's reply, ..., the winning move, then -1. line[0] is -1
//   when there was no VCF or the check was stopped before the line was
//   found.
// - alternatives[n][p] is 1 when PointIndex p is an alternative at the
//   attacker's move n + 1 of line, else 0. Rows past the line are 0.
// - movesWithAlternatives: the attacker moves of line that have one.
struct CheckFindings {
  std::int32_t line[SolverStackSize];
  std::uint8_t alternatives[MaxCheckMoves][SolverStackSize];
  std::int32_t movesWithAlternatives;
};

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Runs searcher's shortest search from board, then tests every alternative
// along its line; everything is tried on boards of the check's own, so board
// is not changed. The findings are cleared first.
CheckOutcome CheckComposition(const RenjuBoard& board, VcfSearcher& searcher,
                              CheckFindings* findings);
