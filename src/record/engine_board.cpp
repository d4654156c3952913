// The record's position copied onto an engine board.
#include "record/engine_board.h"

#include "record/record.h"

void CopyGridToBoard(RenjuBoard& board) {
  for (std::int32_t& cell : board.cells) cell = Empty;
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      board.cells[row * MaxBoardSize + col] = CellAt(row, col);
    }
  }
  board.lastColor = GetLastColor();
}
