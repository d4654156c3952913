// Generated positions for the VCT tests and the fuzz target: stones of both
// colours around the centre, with a few twos and threes of the attacker in
// random places and directions, so that threes and fours abound.
#pragma once

#include <cstdint>
#include <random>

#include "engine/rules.h"
#include "record/record.h"

inline void MakeVctPosition(std::mt19937& random, std::int32_t attacker) {
  for (std::int32_t& cell : WorkBoard) cell = Empty;
  std::normal_distribution<double> around(7.0, 2.2 + 0.1 * static_cast<double>(random() % 10));
  const int stones = 10 + static_cast<int>(random() % 40);
  int placed = 0;
  for (int tries = 0; placed < stones && tries < 20000; ++tries) {
    const int row = static_cast<int>(around(random) + 0.5);
    const int col = static_cast<int>(around(random) + 0.5);
    if (IsOffBoard(row, col) || WorkBoard[row * MaxBoardSize + col] != Empty) continue;
    WorkBoard[row * MaxBoardSize + col] = (random() % 2 == 0) ? Black : White;
    ++placed;
  }
  static const char* const shapes[] = {".xx..", ".x.x.", "oxx..", ".xxx.o", "x.x", "xx", ".x..x."};
  const int groups = 1 + static_cast<int>(random() % 3);
  for (int i = 0; i < groups; ++i) {
    const char* shape = shapes[random() % 7];
    const int d = static_cast<int>(random() % 4);
    int row = 3 + static_cast<int>(random() % 9);
    int col = 3 + static_cast<int>(random() % 9);
    for (const char* p = shape; *p != '\0'; ++p) {
      if (!IsOffBoard(row, col) && *p != '.') {
        WorkBoard[row * MaxBoardSize + col] = *p == 'x' ? attacker : (attacker ^ 3);
      }
      row += DirRow[d];
      col += DirCol[d];
    }
  }
}
