// Generated positions of long games, for the benchmarks that time the
// searches on many positions beside their fixed suites.
#pragma once

#include <cstdint>
#include <random>

#include "engine/rules.h"

// A position of a long game: random moves near the centre, each side in
// turn, none making five; the attacker is the side to move, and the
// position is kept only when it is a puzzle (no four of the attacker's, at
// most one simple four of the defender's). The board's lastColor is the
// defender. Works on WorkBoard.
inline bool MakeLongGame(std::mt19937& random, RenjuBoard* board) {
  for (std::int32_t& cell : WorkBoard.cells) cell = Empty;
  const int moves = 40 + static_cast<int>(random() % 81);
  std::normal_distribution<double> around(7.0, 2.8);
  std::int32_t colour = Black;
  for (int placed = 0, tries = 0; placed < moves && tries < 20000; ++tries) {
    const int row = static_cast<int>(around(random) + 0.5);
    const int col = static_cast<int>(around(random) + 0.5);
    if (IsOffBoard(row, col) || WorkBoard.cells[row * MaxBoardSize + col] != Empty) continue;
    if (colour == Black && IsForbidden(row, col)) continue;
    WorkBoard.cells[row * MaxBoardSize + col] = colour;
    if (LongestLine(colour, row, col) >= 5) {
      WorkBoard.cells[row * MaxBoardSize + col] = Empty;
      continue;
    }
    colour ^= 3;
    ++placed;
  }
  std::int32_t first = -1;
  std::int32_t second = -1;
  if (CountFoursOnBoard(colour, &first, &second) != 0) return false;
  if (CountFoursOnBoard(colour ^ 3, &first, &second) >= 2 || second != -1) return false;
  *board = WorkBoard;
  board->lastColor = colour ^ 3;
  return true;
}
