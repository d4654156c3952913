// The five-cell windows of the used square, as both searches number them:
// direction by direction (0..3 as DirRow/DirCol), and within a direction in
// row-major order of their first cell. The table gives the cells of each
// window, its direction, the windows through each cell, and the mapping
// between PointIndex values and board cells for the board size it was
// built for.
#pragma once

#include <cstdint>

#include "engine/rules.h"

constexpr int MaxWindowsPerCell = DirectionCount * WindowLength;

struct WindowTable {
  std::int16_t windowCells[MaxWindows][WindowLength];  // board cells of window w
  std::int8_t windowDirection[MaxWindows];
  std::int16_t cellWindows[BoardCells][MaxWindowsPerCell];  // windows through a board cell
  std::uint8_t cellWindowCount[BoardCells];
  std::int32_t windowCount;
  std::int32_t builtFor;  // the board size of the table, 0 before the first Build

  // PointIndex to board cell, row and column, and back (-1 off the square).
  std::int16_t pointCell[BoardCells];
  std::int8_t pointRow[BoardCells];
  std::int8_t pointCol[BoardCells];
  std::int16_t cellPoint[BoardCells];

  // Builds the table for a board of size lines, unless it is built for it.
  void Build(std::int32_t size) {
    if (builtFor == size) return;
    for (std::uint8_t& n : cellWindowCount) n = 0;
    for (std::int16_t& p : cellPoint) p = -1;
    for (std::int32_t row = 0; row < size; ++row) {
      for (std::int32_t col = 0; col < size; ++col) {
        const std::int32_t point = row * size + col;
        pointCell[point] = static_cast<std::int16_t>(row * MaxBoardSize + col);
        pointRow[point] = static_cast<std::int8_t>(row);
        pointCol[point] = static_cast<std::int8_t>(col);
        cellPoint[row * MaxBoardSize + col] = static_cast<std::int16_t>(point);
      }
    }
    int w = 0;
    for (std::int32_t d = 0; d < DirectionCount; ++d) {
      for (std::int32_t row = 0; row < size; ++row) {
        for (std::int32_t col = 0; col < size; ++col) {
          const std::int32_t lastRow = row + (WindowLength - 1) * DirRow[d];
          const std::int32_t lastCol = col + (WindowLength - 1) * DirCol[d];
          if (lastRow < 0 || lastRow >= size || lastCol < 0 || lastCol >= size) continue;
          for (int k = 0; k < WindowLength; ++k) {
            const int cell = (row + k * DirRow[d]) * MaxBoardSize + col + k * DirCol[d];
            windowCells[w][k] = static_cast<std::int16_t>(cell);
            windowDirection[w] = static_cast<std::int8_t>(d);
            cellWindows[cell][cellWindowCount[cell]++] = static_cast<std::int16_t>(w);
          }
          ++w;
        }
      }
    }
    windowCount = w;
    builtFor = size;
  }
};
