// The board the engine knows: its size, the stone colours and point
// indices. The record keeps its grid in the same layout (row stride
// MaxBoardSize), so a position passes between them cell by cell.
#pragma once

#include <cstdint>

constexpr std::int32_t MaxBoardSize = 19;   // row stride of every board array
static_assert(MaxBoardSize >= 15, "the 15-line board must fit the arrays");

// StoneColor: 0 empty, 1 black, 2 white; the other colour is colour ^ 3.
constexpr std::int32_t Empty = 0;
constexpr std::int32_t Black = 1;
constexpr std::int32_t White = 2;

// The number of lines of the board, 15; never changed at run time but by
// tests of other sizes. Every loop over the board and every range test reads
// it, not a literal.
inline std::int32_t BoardSize = 15;

// PointIndex: row * BoardSize + col; -1 for no point.
inline std::int32_t ToPointIndex(std::int32_t row, std::int32_t col) { return row * BoardSize + col; }
inline void SplitPointIndex(std::int32_t* row, std::int32_t* col, std::int32_t index) {
  *row = index / BoardSize;
  *col = index % BoardSize;
}
