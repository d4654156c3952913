// The five-cell windows of the used square, as both searches number them:
// direction by direction (0..3 as DirRow/DirCol), and within a direction in
// row-major order of their first cell. The table gives the cells of each
// window, its direction, the windows through each cell, and the mapping
// between PointIndex values and board cells for the board size it was
// built for.
#pragma once

#include <cstdint>

#include "engine/half_lines.h"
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

// The lines of the used square (see MaxLines): for each direction and board
// cell, the line through it and the cell's bit on that line; for each line,
// its cells by bit (as board cells and as PointIndex values), its direction
// and the mask of the bits where a window can start (none on a line shorter
// than a window).
struct LineTable {
  std::uint8_t cellLine[DirectionCount][BoardCells];
  std::uint8_t cellBit[DirectionCount][BoardCells];
  std::int16_t lineCells[MaxLines][MaxBoardSize];
  std::int16_t linePoints[MaxLines][MaxBoardSize];  // the same cells as PointIndex values
  std::uint8_t lineDirection[MaxLines];
  std::uint32_t lineStarts[MaxLines];
  std::uint8_t lineLength[MaxLines];
  std::int32_t lineCount;
  std::int32_t builtFor;  // the board size of the table, 0 before the first Build

  void Build(std::int32_t size) {
    if (builtFor == size) return;
    int l = 0;
    for (std::int32_t d = 0; d < DirectionCount; ++d) {
      for (std::int32_t row = 0; row < size; ++row) {
        for (std::int32_t col = 0; col < size; ++col) {
          // A line starts at each cell whose step back leaves the square.
          const std::int32_t backRow = row - DirRow[d];
          const std::int32_t backCol = col - DirCol[d];
          if (backRow >= 0 && backRow < size && backCol >= 0 && backCol < size) continue;
          int length = 0;
          for (std::int32_t r = row, c = col; r >= 0 && r < size && c >= 0 && c < size;
               r += DirRow[d], c += DirCol[d]) {
            const int cell = r * MaxBoardSize + c;
            cellLine[d][cell] = static_cast<std::uint8_t>(l);
            cellBit[d][cell] = static_cast<std::uint8_t>(length);
            linePoints[l][length] = static_cast<std::int16_t>(r * size + c);
            lineCells[l][length++] = static_cast<std::int16_t>(cell);
          }
          lineDirection[l] = static_cast<std::uint8_t>(d);
          lineLength[l] = static_cast<std::uint8_t>(length);
          lineStarts[l] = length < WindowLength ? 0u : (1u << (length - WindowLength + 1)) - 1u;
          ++l;
        }
      }
    }
    lineCount = l;
    builtFor = size;
  }
};

// The bits where a window of a line starts that holds at least three stones
// of own and none of other (the line's masks; starts: where windows fit).
inline std::uint32_t HotStarts(std::uint32_t own, std::uint32_t other, std::uint32_t starts) {
  const std::uint32_t blocked = other | (other >> 1) | (other >> 2) | (other >> 3) | (other >> 4);
  const std::uint32_t a = own;
  const std::uint32_t b = own >> 1;
  const std::uint32_t c = own >> 2;
  const std::uint32_t d = own >> 3;
  const std::uint32_t e = own >> 4;
  // Two full adders: the window's count is s + 2 * (c0 + c1).
  const std::uint32_t s0 = a ^ b ^ c;
  const std::uint32_t c0 = (a & b) | (c & (a ^ b));
  const std::uint32_t s = s0 ^ d ^ e;
  const std::uint32_t c1 = (s0 & d) | (e & (s0 ^ d));
  const std::uint32_t three = (c0 & c1) | ((c0 | c1) & s);
  return three & ~blocked & starts;
}

// The starts of the windows that hold exactly four stones of own and none
// of other.
inline std::uint32_t FourStarts(std::uint32_t own, std::uint32_t other, std::uint32_t starts) {
  const std::uint32_t blocked = other | (other >> 1) | (other >> 2) | (other >> 3) | (other >> 4);
  const std::uint32_t a = own;
  const std::uint32_t b = own >> 1;
  const std::uint32_t c = own >> 2;
  const std::uint32_t d = own >> 3;
  const std::uint32_t e = own >> 4;
  const std::uint32_t s0 = a ^ b ^ c;
  const std::uint32_t c0 = (a & b) | (c & (a ^ b));
  const std::uint32_t s = s0 ^ d ^ e;
  const std::uint32_t c1 = (s0 & d) | (e & (s0 ^ d));
  return c0 & c1 & ~s & ~blocked & starts;
}

// The cells covered by the windows starting at the bits of starts.
inline std::uint32_t WindowCover(std::uint32_t starts) {
  return starts | (starts << 1) | (starts << 2) | (starts << 3) | (starts << 4);
}

// The rules' half-line entries (engine/half_lines.h) indexed by a half's
// cells as two five-bit masks: the stones of the colour, and the cells that
// are neither those nor empty (the other colour's stones and the cells off
// the board, which the entries tell apart nowhere), as own | blocked << 5.
struct MaskHalfTables {
  std::uint16_t before[3][1024];  // [colour][own | blocked << 5]; colour 0 unused
  std::uint16_t after[3][1024];
};

constexpr MaskHalfTables MakeMaskHalfTables() {
  MaskHalfTables t{};
  for (std::int32_t colour = Black; colour <= White; ++colour) {
    for (std::uint32_t own = 0; own < 32; ++own) {
      for (std::uint32_t blocked = 0; blocked < 32; ++blocked) {
        if ((own & blocked) != 0) continue;
        // The half code: two bits a cell, colour for own stones, 3 for
        // blocked cells (as off the board).
        std::uint32_t code = 0;
        for (int i = 0; i < 5; ++i) {
          const std::uint32_t cell = (own >> i & 1) != 0       ? static_cast<std::uint32_t>(colour)
                                     : (blocked >> i & 1) != 0 ? 3u
                                                               : 0u;
          code |= cell << (2 * i);
        }
        t.before[colour][own | blocked << 5] = half_lines::Halves.before[colour][code];
        t.after[colour][own | blocked << 5] = half_lines::Halves.after[colour][code];
      }
    }
  }
  return t;
}

inline constexpr MaskHalfTables MaskHalves = MakeMaskHalfTables();

// The rules' two halves of the line through bit at of a line of length
// cells, for a stone of colour there, from the line's stones as masks
// (own: colour's, other: the other colour's; the point's own bit is not
// read): the five cells before it farthest first, the five after it
// nearest first, cells past the line's ends off the board.
inline half_lines::LineView HalvesFromMasks(std::uint32_t own, std::uint32_t other,
                                            std::int32_t length, std::int32_t at,
                                            std::int32_t colour) {
  // Moved up five, so that the cells before bit 0 are bits 0..4 (blocked).
  const std::uint64_t ownWide = std::uint64_t{own} << 5;
  const std::uint64_t blockedWide = (std::uint64_t{other | (~0u << length)} << 5) | 0x1fu;
  const std::uint32_t ownBefore = static_cast<std::uint32_t>(ownWide >> at) & 0x1fu;
  const std::uint32_t blockedBefore = static_cast<std::uint32_t>(blockedWide >> at) & 0x1fu;
  const std::uint32_t ownAfter = static_cast<std::uint32_t>(ownWide >> (at + 6)) & 0x1fu;
  const std::uint32_t blockedAfter = static_cast<std::uint32_t>(blockedWide >> (at + 6)) & 0x1fu;
  return {MaskHalves.before[colour][ownBefore | blockedBefore << 5],
          MaskHalves.after[colour][ownAfter | blockedAfter << 5]};
}

// FourPointsInDirection of a stone of colour at cell (PointIndex
// centrePoint on a board of size lines) in direction d, from the board's
// line masks rather than its cells: the masks need not hold the stone, and
// foreign, a cell holding a stone of the other colour that they do not hold
// either, is read as that stone where it lies on the line (-1: none).
inline std::int32_t FourPointsFromMasks(const LineTable& lines, const RenjuBoard& board,
                                        std::int32_t colour, int cell, std::int32_t d,
                                        int foreign, std::int32_t centrePoint, std::int32_t size,
                                        std::int32_t* firstPoint, std::int32_t* secondPoint) {
  const int l = lines.cellLine[d][cell];
  const int at = lines.cellBit[d][cell];
  const std::uint32_t own = board.lineStones[colour][l];
  std::uint32_t other = board.lineStones[colour ^ 3][l];
  if (foreign >= 0 && lines.cellLine[d][foreign] == l) other |= 1u << lines.cellBit[d][foreign];
  return half_lines::FourPointsOnLine(HalvesFromMasks(own, other, lines.lineLength[l], at, colour),
                                      centrePoint, d, size, firstPoint, secondPoint);
}

// For the nine cells of a line around a point (bit 4 the point, not
// counted) holding Black stones, what the line allows a Black stone there
// to make, as fields of four bits that add up over the four lines: bit 0,
// two stones or more within three cells (a three); bit 4, three or more
// within four cells (a four); bit 8, four or more within four cells (two
// fours, or with five an overline).
struct NearShapeTable {
  std::uint16_t of[512];
};

constexpr NearShapeTable MakeNearShapes() {
  NearShapeTable t{};
  for (int bits = 0; bits < 512; ++bits) {
    int three = 0;
    int four = 0;
    for (int i = 0; i < 9; ++i) {
      if (i == 4 || (bits >> i & 1) == 0) continue;
      ++four;
      if (i >= 1 && i <= 7) ++three;
    }
    t.of[bits] = static_cast<std::uint16_t>((three >= 2 ? 1 : 0) | (four >= 3 ? 1 << 4 : 0) |
                                            (four >= 4 ? 1 << 8 : 0));
  }
  return t;
}

inline constexpr NearShapeTable NearShapes = MakeNearShapes();

// Whether a Black stone at cell may be forbidden, from the Black stones
// near it on its lines as the board's masks hold them: a double three
// needs two lines with two Black stones within three cells of it, a double
// four two lines with three within four cells or one line with four, an
// overline five within four cells. False: IsForbidden would say no. The
// cell's own bit is not read; extraBlack: a cell holding a Black stone the
// masks do not hold (the attacker's four while its block is judged), or -1.
inline bool MayBeForbidden(const LineTable& lines, const RenjuBoard& board, int cell,
                           int extraBlack) {
  std::uint32_t shapes = 0;
  for (int d = 0; d < DirectionCount; ++d) {
    const int l = lines.cellLine[d][cell];
    std::uint32_t black = board.lineStones[Black][l];
    if (extraBlack >= 0 && lines.cellLine[d][extraBlack] == l) {
      black |= 1u << lines.cellBit[d][extraBlack];
    }
    // Bits 0..8: the cells four before it to four after it.
    shapes += NearShapes.of[((black << 4) >> lines.cellBit[d][cell]) & 0x1efu];
  }
  // Two lines with a three or two with a four (each field, 0..4, plus six
  // reaches its bit 3), or a line with four.
  return ((shapes + 0x66u) & 0x788u) != 0;
}
