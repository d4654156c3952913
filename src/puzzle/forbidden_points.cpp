// Black's forbidden points of the record's position.
#include "puzzle/forbidden_points.h"

#include "record/record.h"

std::int32_t FindForbiddenPoints(RenjuBoard& board, std::int32_t* points) {
  CopyGridToBoard(board);
  std::int32_t count = 0;
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      // An occupied point is skipped before IsForbiddenPoint runs, since || stops at the first
      // true operand; board must already hold the copied position here.
      if (CellAt(row, col) != Empty || !IsForbiddenPoint(board, row, col)) continue;
      points[count++] = ToPointIndex(row, col);
    }
  }
  return count;
}
