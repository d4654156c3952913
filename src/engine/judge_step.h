// The test of one move of a line by fours on a board: the VCF judge's test
// of every move the user plays, and the VCF search's test of every
// candidate.
//
// Threads: JudgeStep runs on whichever thread owns the board it is given.
// JudgeStepCalls is counted by every thread that judges, never two at once.
#pragma once

#include <cstdint>

#include "engine/rules.h"

// ---------------------------------------------------------------------------
// Verdicts
// ---------------------------------------------------------------------------

typedef std::int32_t JudgeVerdict;
constexpr JudgeVerdict FourNotStopped = -2;  // a four was pending and the move is elsewhere
constexpr JudgeVerdict ForbiddenMove = -1;   // a forbidden Black move
constexpr JudgeVerdict NotAFour = 0;         // the attacker made no four, or no move to judge
constexpr JudgeVerdict CorrectFour = 1;      // every move correct, the line ends without a win
constexpr JudgeVerdict WinningShape = 2;     // a four that cannot be blocked
constexpr JudgeVerdict NoDefence = 3;        // the defender's block made such a four

// Calls of JudgeStep since the last reset; a plain counter, read and reset
// by the benchmarks on the thread that runs the judgement or the search.
extern std::uint64_t JudgeStepCalls;

// Judges the move of colour at (row, col), whose stone is already on the
// board. On entry firstPoint is the pending block point (the completion
// point of the other side's four) or -1; steps that judge a four overwrite
// the pair with the move's completion points (CountFours). Verdicts -2..2.
// The board is left as it was.
JudgeVerdict JudgeStep(RenjuBoard& board, std::int32_t colour, std::int32_t row,
                       std::int32_t col, std::int32_t* firstPoint, std::int32_t* secondPoint);
JudgeVerdict JudgeStep(std::int32_t colour, std::int32_t row, std::int32_t col,
                       std::int32_t* firstPoint, std::int32_t* secondPoint);  // on WorkBoard
