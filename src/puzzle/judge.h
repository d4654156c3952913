// Puzzle mode and the VCF judge. A VCF puzzle asks whether the attacker wins
// from the position on the board by nothing but fours, each blocked by the
// defender at its completion point, until a four that cannot be blocked.
// The judge replays the line the user played from the puzzle's start on
// WorkBoard and gives a verdict, move by move with JudgeStep
// (engine/judge_step.h), the search's test of every candidate.
//
// Threads: EnterPuzzleMode, JudgeSequence and JudgedMoveNumber run on the
// user-interface thread, on WorkBoard.
#pragma once

#include <cstdint>

#include "engine/judge_step.h"
#include "engine/rules.h"

// ---------------------------------------------------------------------------
// State other modules read
// ---------------------------------------------------------------------------

// Set by a successful EnterPuzzleMode and kept until the next one; 0 at
// start. PuzzleStartNumber is NextMoveNumber at the puzzle's start (the
// number of the attacker's first move); PuzzleStartColor is the colour
// given to LastColor then, the defender's: 2 when Black attacks, 1 when
// White attacks.
extern std::int32_t PuzzleStartNumber;
extern std::int32_t PuzzleStartColor;

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Copies the board to WorkBoard and, when the position is a valid puzzle
// with colour a treated as having moved last (2 Black attacks, 1 White
// attacks), sets LastColor to a, records the start and clears both show
// flags. 1 when PuzzleMode may begin; 0 changes nothing but WorkBoard.
std::int32_t EnterPuzzleMode(std::int32_t colour);

// Why a position cannot start a puzzle, in the order the tests are made.
enum PuzzleRefusal : std::int32_t {
  PuzzleAccepted = 0,
  PuzzleHasContinuations = 1,         // CurrentNode has a child
  PuzzleHasFive = 2,                  // a five stands on the board
  PuzzleAttackerHasFour = 3,          // the attacker could win at once
  PuzzleDefenderFourUnstoppable = 4,  // two defender fours, or one with two completion points
};

// The first test that WorkBoard fails as a puzzle for defender colour.
PuzzleRefusal PuzzleRefusalOf(std::int32_t colour);

// 1 when WorkBoard holds a valid puzzle for defender a: CurrentNode has no
// child, no five is on the board, the attacker has no four, and the defender
// has at most one four with a single completion point.
std::int32_t CheckPuzzlePosition(std::int32_t colour);

// Back to the position at which the puzzle began: the record at the start
// node (the stones of the later moves leave BoardGrid, the moves stay in
// the record), LastColor the defender, WorkBoard a copy of the board. Every
// puzzle command starts here.
void ReturnToPuzzleStart();

// Judges the main line below CurrentNode move by move on WorkBoard, stepping
// CurrentNode forward; LastColor must be the defender. Verdicts -2..3.
JudgeVerdict JudgeLine();

// Back to the puzzle's start, then JudgeLine from there; every node below
// the node where the judgement stopped is deleted. Verdicts -2..3.
JudgeVerdict JudgeSequence();

// (NextMoveNumber - PuzzleStartNumber + 1) / 2: after JudgeSequence, the
// number of the attacker's move at which the judgement stopped (a block
// shares the number of the four before it), 0 when nothing was judged.
std::int32_t JudgedMoveNumber();
