// The VCF search. The path lives in SolverStack and the position on
// WorkBoard: a move is tried by putting its stone down and taking it off.
#include "puzzle/solver.h"

#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "rules/rules.h"

static_assert(SolverStackSize >= 1 + 2 * ((15 * 15 + 1) / 2),
              "a path on the 15-line board fills at most 227 entries");

std::int32_t SolverStack[SolverStackSize];
std::int32_t* SolverResult = nullptr;

static void PutStone(std::int32_t point, std::int32_t colour) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, point);
  WorkBoard[row * MaxBoardSize + col] = colour;
}

std::int32_t* RunVcfSearch() {
  const std::int32_t size = BoardSize;
  const std::int32_t attacker = GetLastColor() ^ 3;
  const std::int32_t defender = attacker ^ 3;
  for (std::int32_t& entry : SolverStack) entry = -1;

  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  // The entry test has made sure the defender has at most one four, with a
  // single completion point.
  if (CountFoursOnBoard(defender, &firstPoint, &secondPoint) != 0) SolverStack[0] = firstPoint;
  std::int32_t pending = SolverStack[0];  // P: the block point of this level, or -1
  if (IsCancelRequested()) return nullptr;

  std::int32_t level = 0;
  std::int32_t resumeRow = 0;
  std::int32_t resumeCol = 0;
  for (;;) {
    // Find the attacker's move at this level.
    std::int32_t verdict = 0;
    std::int32_t row = 0;
    std::int32_t col = 0;
    if (pending != -1) {
      // The block is the only candidate, and only on the first visit.
      if (resumeRow == 0 && resumeCol == 0) {
        SplitPointIndex(&row, &col, pending);
        std::int32_t& cell = WorkBoard[row * MaxBoardSize + col];
        cell = attacker;
        firstPoint = pending;
        secondPoint = -1;
        verdict = JudgeStep(attacker, row, col, &firstPoint, &secondPoint);
        cell = Empty;
      }
    } else {
      for (row = resumeRow; row < size; ++row) {
        for (col = (row == resumeRow ? resumeCol : 0); col < size; ++col) {
          std::int32_t& cell = WorkBoard[row * MaxBoardSize + col];
          if (cell != Empty) continue;
          cell = attacker;
          firstPoint = -1;
          secondPoint = -1;
          verdict = JudgeStep(attacker, row, col, &firstPoint, &secondPoint);
          cell = Empty;
          if (verdict > 0) break;
        }
        if (verdict > 0) break;
      }
    }

    if (verdict == WinningShape) {
      // The winning stone is not left on WorkBoard.
      SolverStack[2 * level + 1] = ToPointIndex(row, col);
      return &SolverStack[1];
    }

    bool backtrack = true;
    if (verdict == CorrectFour) {
      // Step down: the four, the forced block, and the block judged as the
      // defender's move (accepted, since it is on the pending point).
      const std::int32_t block = firstPoint;
      SolverStack[2 * level + 1] = ToPointIndex(row, col);
      WorkBoard[row * MaxBoardSize + col] = attacker;
      SolverStack[2 * level + 2] = block;
      PutStone(block, defender);
      ++level;
      std::int32_t blockRow = 0;
      std::int32_t blockCol = 0;
      SplitPointIndex(&blockRow, &blockCol, block);
      firstPoint = block;
      secondPoint = -1;
      const std::int32_t reply = JudgeStep(defender, blockRow, blockCol, &firstPoint, &secondPoint);
      // A block that makes a four the attacker cannot stop refutes the four.
      if (reply < WinningShape) {
        pending = firstPoint;
        resumeRow = 0;
        resumeCol = 0;
        if (IsCancelRequested()) return nullptr;
        backtrack = false;
      }
    }

    if (backtrack) {
      if (level == 0) return nullptr;  // no VCF
      const std::int32_t move = SolverStack[2 * level - 1];
      PutStone(SolverStack[2 * level], Empty);
      PutStone(move, Empty);
      SplitPointIndex(&resumeRow, &resumeCol, move);
      // A column equal to BoardSize starts the scan with the next row.
      if (++resumeCol == size) {
        resumeCol = 0;
        ++resumeRow;
      }
      --level;
      if (level == 0) {
        pending = SolverStack[0];
      } else {
        // The stone that opened this level is on the board again exactly as
        // when the level was first entered, so its four is the same.
        std::int32_t openRow = 0;
        std::int32_t openCol = 0;
        SplitPointIndex(&openRow, &openCol, SolverStack[2 * level]);
        CountFours(defender, openRow, openCol, &firstPoint, &secondPoint);
        pending = firstPoint;
      }
      SolverStack[2 * level + 1] = -1;
      SolverStack[2 * level + 2] = -1;
      if (IsCancelRequested()) return nullptr;
    }
  }
}

DWORD SolverThreadProc(void* parameter) {
  SolverResult = RunVcfSearch();
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}
