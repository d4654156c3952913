// Puzzle entry and the VCF judge.
#include "puzzle/judge.h"

#include "engine/rules.h"
#include "record/engine_board.h"
#include "record/record.h"

std::int32_t PuzzleStartNumber = 0;
std::int32_t PuzzleStartColor = 0;

PuzzleRefusal PuzzleRefusalOf(std::int32_t colour) {
  const std::int32_t defender = colour;
  const std::int32_t attacker = colour ^ 3;
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  // The line the user plays must become the main line below the start.
  if (!HasNoChild()) return PuzzleHasContinuations;
  if (LineOfFiveOnBoard()) return PuzzleHasFive;
  if (CountFoursOnBoard(attacker, &firstPoint, &secondPoint) != 0) return PuzzleAttackerHasFour;
  // At most one defender four, and one with a single completion point: the
  // attacker's first move must be able to block it.
  if (CountFoursOnBoard(defender, &firstPoint, &secondPoint) >= 2) return PuzzleDefenderFourUnstoppable;
  if (secondPoint != -1) return PuzzleDefenderFourUnstoppable;
  return PuzzleAccepted;
}

std::int32_t CheckPuzzlePosition(std::int32_t colour) {
  return PuzzleRefusalOf(colour) == PuzzleAccepted ? 1 : 0;
}

std::int32_t EnterPuzzleMode(std::int32_t colour) {
  CopyGridToWorkBoard();
  if (!CheckPuzzlePosition(colour)) return 0;
  // The next move is the attacker's, whatever colour CurrentNode has.
  SetLastColor(colour);
  PuzzleStartNumber = GetNextMoveNumber();
  PuzzleStartColor = colour;
  SetShowMoveNumbers(0);
  SetShowNextMarks(0);
  return 1;
}

JudgeVerdict JudgeLine() {
  std::int32_t mover = GetLastColor();
  const std::int32_t defender = mover;
  if (HasNoChild()) return NotAFour;
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  // firstPoint: the defender's four that the attacker's first move blocks.
  CountFoursOnBoard(mover, &firstPoint, &secondPoint);
  // Every move of the line is judged, the last one included: 1 comes only
  // after the move at the end of the line has been found correct.
  for (;;) {
    StepForward();
    // The colour comes from the alternation, not from the node.
    mover ^= 3;
    const MoveNode* node = GetCurrentNode();
    WorkBoard[node->row * MaxBoardSize + node->col] = mover;
    const JudgeVerdict v = JudgeStep(mover, node->row, node->col, &firstPoint, &secondPoint);
    if (mover != defender) {
      if (v != CorrectFour) return v;
    } else {
      if (v == WinningShape) return NoDefence;
      if (v < 0) return v;
    }
    if (HasNoChild()) return CorrectFour;
  }
}

void ReturnToPuzzleStart() {
  RewindToMoveNumber(PuzzleStartNumber);
  SetLastColor(PuzzleStartColor);
  CopyGridToWorkBoard();
}

JudgeVerdict JudgeSequence() {
  ReturnToPuzzleStart();
  const JudgeVerdict v = JudgeLine();
  // The record ends with the move that decided the verdict.
  DeleteDescendants();
  return v;
}

std::int32_t JudgedMoveNumber() { return (GetNextMoveNumber() - PuzzleStartNumber + 1) / 2; }
