// Generated positions of the kind that makes a search by threes work hard:
// the attacker has many twos and not one three (no five-cell window with
// three of its stones and none of the defender's, so no four to play), and
// the defender has threes of its own that give it fours to answer with.
// Every three the attacker makes is a threat, so the threats never run out
// while the defender's fours keep taking the initiative back. Used by the
// VCT benchmark and by the tests that need a long search.
#pragma once

#include <cstdint>
#include <random>

#include "engine/rules.h"

namespace twos_positions {

// Stones of colour and of the other colour in the window from (row, col)
// along direction d, or false when the window leaves the board.
inline bool WindowCounts(const RenjuBoard& board, std::int32_t row, std::int32_t col, std::int32_t d,
                         std::int32_t colour, int* mine, int* theirs) {
  *mine = 0;
  *theirs = 0;
  for (int k = 0; k < 5; ++k) {
    const std::int32_t r = row + k * DirRow[d];
    const std::int32_t c = col + k * DirCol[d];
    if (r < 0 || r >= BoardSize || c < 0 || c >= BoardSize) return false;
    const std::int32_t stone = board.cells[r * MaxBoardSize + c];
    if (stone == colour) ++*mine;
    if (stone == (colour ^ 3)) ++*theirs;
  }
  return true;
}

// Windows of colour with at least `stones` of its stones and none of the
// other's.
inline int OpenWindows(const RenjuBoard& board, std::int32_t colour, int stones) {
  int n = 0;
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      for (std::int32_t d = 0; d < DirectionCount; ++d) {
        int mine = 0;
        int theirs = 0;
        if (WindowCounts(board, row, col, d, colour, &mine, &theirs) && mine >= stones && theirs == 0) ++n;
      }
    }
  }
  return n;
}

// Puts shape (x: colour, o: the other, anything else: left as it is) from
// (row, col) along d, where every cell it writes is on the board and empty.
inline bool PutShape(RenjuBoard& board, const char* shape, std::int32_t row, std::int32_t col, std::int32_t d,
                     std::int32_t colour) {
  int length = 0;
  for (const char* p = shape; *p != '\0'; ++p, ++length) {
    const std::int32_t r = row + length * DirRow[d];
    const std::int32_t c = col + length * DirCol[d];
    if (r < 0 || r >= BoardSize || c < 0 || c >= BoardSize) return false;
    if ((*p == 'x' || *p == 'o') && board.cells[r * MaxBoardSize + c] != Empty) return false;
  }
  for (int k = 0; k < length; ++k) {
    if (shape[k] != 'x' && shape[k] != 'o') continue;
    board.cells[(row + k * DirRow[d]) * MaxBoardSize + col + k * DirCol[d]] = shape[k] == 'x' ? colour : colour ^ 3;
  }
  return true;
}

// A position for the attacker (the defender moved last): 5 to 9 twos of the
// attacker, 1 to 3 closed threes of the defender (each blocked by an
// attacker stone at one end), a few stones of both scattered near the
// centre, no three of the attacker, no four or five of either side.
// BoardSize must be 15. Draws until a position fits.
inline void MakeTwosPosition(std::mt19937& random, std::int32_t attacker, RenjuBoard& board) {
  const std::int32_t defender = attacker ^ 3;
  for (;;) {
    for (std::int32_t& cell : board.cells) cell = Empty;
    board.lastColor = defender;
    std::normal_distribution<double> around(7.0, 2.5);
    auto near = [&]() {
      const int v = static_cast<int>(around(random) + 0.5);
      return v < 1 ? 1 : v > 13 ? 13 : v;
    };
    static const char* const twos[] = {".xx..", ".x.x.", ".x..x.", "..xx.", "x...x"};
    static const char* const threes[] = {"xooo.", "xoo.o.", "xo.oo."};
    const int twoCount = 5 + static_cast<int>(random() % 5);
    const int threeCount = 1 + static_cast<int>(random() % 3);
    int placed = 0;
    for (int tries = 0; placed < threeCount && tries < 200; ++tries) {
      // The defender's three: its shape read from the attacker's side.
      if (PutShape(board, threes[random() % 3], near(), near(), static_cast<std::int32_t>(random() % 4), attacker)) {
        ++placed;
      }
    }
    placed = 0;
    for (int tries = 0; placed < twoCount && tries < 400; ++tries) {
      if (PutShape(board, twos[random() % 5], near(), near(), static_cast<std::int32_t>(random() % 4), attacker)) {
        ++placed;
      }
    }
    const int scattered = 4 + static_cast<int>(random() % 8);
    for (int i = 0, tries = 0; i < scattered && tries < 200; ++tries) {
      const std::int32_t cell = near() * MaxBoardSize + near();
      if (board.cells[cell] != Empty) continue;
      board.cells[cell] = i % 2 == 0 ? defender : attacker;
      ++i;
    }
    if (OpenWindows(board, attacker, 3) != 0) continue;  // a three (or more) of the attacker
    if (OpenWindows(board, defender, 4) != 0) continue;  // a four of the defender
    if (OpenWindows(board, defender, 3) == 0) continue;  // no four to answer with
    if (OpenWindows(board, attacker, 2) < 8) continue;   // too few twos
    if (LineOfFiveOnBoard(board) != 0) continue;
    return;
  }
}

}  // namespace twos_positions
