// Black's forbidden points of a position.
#include "engine/forbidden_points.h"

// Fills points in ascending index order with no end marker, so callers rely on the returned count.
std::int32_t FindForbiddenPoints(RenjuBoard& board, std::int32_t* points) {
  std::int32_t count = 0;
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      // Occupied cells are skipped before IsForbiddenPoint is asked.
      if (board.cells[row * MaxBoardSize + col] != Empty || !IsForbiddenPoint(board, row, col)) continue;
      points[count++] = ToPointIndex(row, col);
    }
  }
  return count;
}
