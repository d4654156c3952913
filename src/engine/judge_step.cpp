// The test of one move of a line by fours.
#include "engine/judge_step.h"

std::uint64_t JudgeStepCalls = 0;

JudgeVerdict JudgeStep(RenjuBoard& board, std::int32_t colour, std::int32_t row,
                       std::int32_t col, std::int32_t* firstPoint, std::int32_t* secondPoint) {
  ++JudgeStepCalls;
  if (*firstPoint != -1 && ToPointIndex(row, col) != *firstPoint) return FourNotStopped;
  if (colour == Black && IsForbidden(board, row, col)) return ForbiddenMove;
  if (CountFours(board, colour, row, col, firstPoint, secondPoint) == 0) return NotAFour;
  // Two completion points (an open four, or two fours): one block cannot
  // stop them.
  if (*secondPoint != -1) return WinningShape;
  if (colour == White) {
    std::int32_t blockRow = 0;
    std::int32_t blockCol = 0;
    SplitPointIndex(&blockRow, &blockCol, *firstPoint);
    // Black may not block on a forbidden point.
    if (IsForbidden(board, blockRow, blockCol)) return WinningShape;
  }
  return CorrectFour;
}

JudgeVerdict JudgeStep(std::int32_t colour, std::int32_t row, std::int32_t col,
                       std::int32_t* firstPoint, std::int32_t* secondPoint) {
  return JudgeStep(WorkBoard, colour, row, col, firstPoint, secondPoint);
}
