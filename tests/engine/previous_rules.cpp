// The rules engine as it was before its lines were read into code words:
// the walks cell by cell, kept verbatim as the reference that the engine's
// answers are compared with, bit for bit (tests/engine/engine_differential_test.cpp).
// It works on a bare cell array (row stride MaxBoardSize) of a board of size
// lines, and changes cells only for the length of a call.
#include "previous_rules.h"

namespace previous {
namespace {

static inline bool OnBoard(std::int32_t row, std::int32_t col, std::int32_t size) {
  return static_cast<std::uint32_t>(row) < static_cast<std::uint32_t>(size) &&
         static_cast<std::uint32_t>(col) < static_cast<std::uint32_t>(size);
}

static inline std::int32_t& Cell(std::int32_t* cells, std::int32_t row, std::int32_t col) {
  return cells[row * MaxBoardSize + col];
}

static inline std::int32_t Cell(const std::int32_t* cells, std::int32_t row, std::int32_t col) {
  return cells[row * MaxBoardSize + col];
}

// Five index steps of direction d: the distance between the two completion
// points of an open four (75, 5, 80, 70 on the 15-line board).
static inline std::int32_t OpenFourSpan(std::int32_t d, std::int32_t size) {
  return 5 * (DirRow[d] * size + DirCol[d]);
}

static inline void StorePoint(std::int32_t point, std::int32_t* firstPoint,
                              std::int32_t* secondPoint) {
  if (*firstPoint == -1) {
    *firstPoint = point;
  } else {
    *secondPoint = point;
  }
}

static inline std::int32_t Run(const std::int32_t* cells, std::int32_t d, std::int32_t colour, std::int32_t row,
                               std::int32_t col, std::int32_t size) {
  const std::int32_t dr = DirRow[d];
  const std::int32_t dc = DirCol[d];
  std::int32_t result = 1;
  std::int32_t r = row - dr;
  std::int32_t c = col - dc;
  for (std::int32_t k = 0; k < 4 && OnBoard(r, c, size) && Cell(cells, r, c) == colour; ++k) {
    ++result;
    r -= dr;
    c -= dc;
  }
  r = row + dr;
  c = col + dc;
  for (std::int32_t k = 0; k < 4 && OnBoard(r, c, size) && Cell(cells, r, c) == colour; ++k) {
    ++result;
    r += dr;
    c += dc;
  }
  return result;
}

static inline std::int32_t FourPoints(const std::int32_t* cells, std::int32_t colour, std::int32_t row, std::int32_t col,
                                      std::int32_t d, std::int32_t* firstPoint,
                                      std::int32_t* secondPoint, std::int32_t size) {
  const std::int32_t other = colour ^ 3;
  std::int32_t count = 0;
  for (std::int32_t side = -1; side <= 1; side += 2) {
    const std::int32_t dr = side * DirRow[d];
    const std::int32_t dc = side * DirCol[d];
    std::int32_t r = row;
    std::int32_t c = col;
    for (std::int32_t distance = 1; distance <= 4; ++distance) {
      r += dr;
      c += dc;
      if (!OnBoard(r, c, size)) break;
      const std::int32_t cell = Cell(cells, r, c);
      if (cell == other) break;
      if (cell == colour) continue;
      // The first empty cell: a completion point when a stone there makes
      // five (exactly five for Black).
      const std::int32_t m = Run(cells, d, colour, r, c, size);
      if (m >= 5 && !(colour == Black && m > 5)) {
        StorePoint(r * size + c, firstPoint, secondPoint);
        if (*secondPoint - *firstPoint != OpenFourSpan(d, size)) ++count;
      }
      break;
    }
  }
  return count;
}

static inline std::int32_t Fours(const std::int32_t* cells, std::int32_t colour, std::int32_t row, std::int32_t col,
                                 std::int32_t* firstPoint, std::int32_t* secondPoint,
                                 std::int32_t size) {
  *firstPoint = -1;
  *secondPoint = -1;
  std::int32_t total = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    total += FourPoints(cells, colour, row, col, d, firstPoint, secondPoint, size);
  }
  return total;
}

static inline std::int32_t Forbidden(std::int32_t* cells, std::int32_t row, std::int32_t col,
                                     std::int32_t size);

// CountThrees over the directions whose bit is set in directions, stopping
// as soon as limit directions have a three (IsForbidden only asks whether
// there are two, and only where the stones around allow a three).
static std::int32_t Threes(std::int32_t* cells, std::int32_t colour, std::int32_t row, std::int32_t col,
                           std::int32_t limit, std::int32_t directions, std::int32_t size) {
  const std::int32_t other = colour ^ 3;
  std::int32_t total = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    if ((directions >> d & 1) == 0) continue;
    const std::int32_t span = OpenFourSpan(d, size);
    bool found = false;
    // Once one side has supplied a three the direction counts once whatever
    // the other side holds, so the other side is not examined.
    for (std::int32_t side = -1; side <= 1 && !found; side += 2) {
      const std::int32_t dr = side * DirRow[d];
      const std::int32_t dc = side * DirCol[d];
      std::int32_t r = row;
      std::int32_t c = col;
      for (std::int32_t distance = 1; distance <= 3; ++distance) {
        r += dr;
        c += dc;
        if (!OnBoard(r, c, size)) break;
        const std::int32_t cell = Cell(cells, r, c);
        if (cell == other) break;
        if (cell == colour) continue;
        std::int32_t firstPoint = -1;
        std::int32_t secondPoint = -1;
        Cell(cells, r, c) = colour;
        FourPoints(cells, colour, r, c, d, &firstPoint, &secondPoint, size);
        Cell(cells, r, c) = Empty;
        if (secondPoint - firstPoint == span && !(colour == Black && Forbidden(cells, r, c, size))) {
          found = true;
        }
        break;
      }
    }
    if (found && ++total == limit) break;
  }
  return total;
}

// What the Black stones around (row, col) allow a Black stone there to
// make, line by line, counting the Black stones among its neighbours: n4
// within four cells, n3 within three. A three needs n3 >= 2 in its line (its
// open four is four stones in a row through the point); a four needs
// n4 >= 3; two fours in one line need n4 >= 4 (the two completion points
// leave room for no fewer); an overline needs n4 >= 5. The full tests are
// run only where these allow a forbidden shape, and CountThrees only in the
// lines that allow a three. This only saves work: it never passes over a
// point, or a line, that the full test would find forbidden.
//
// The counts are taken without a branch per cell, in straight-line code: the
// reach of each side (how many of its four cells are on the board) comes
// from the position, and a cell beyond it is read as the point itself and
// masked out.
constexpr std::int32_t LineMayThree = 1;
constexpr std::int32_t LineMayFour = 2;
constexpr std::int32_t LineMayDoubleFour = 4;
constexpr std::int32_t LineMayOverline = 8;

static inline std::int32_t BlackAt(const std::int32_t* centre, std::int32_t offset, bool valid) {
  return static_cast<std::int32_t>(valid & (centre[valid ? offset : 0] == Black));
}

static inline std::int32_t LineShapes(const std::int32_t* centre, std::int32_t step,
                                      std::int32_t negative, std::int32_t positive) {
  const std::int32_t n3 = BlackAt(centre, -step, negative >= 1) +
                          BlackAt(centre, -2 * step, negative >= 2) +
                          BlackAt(centre, -3 * step, negative >= 3) +
                          BlackAt(centre, step, positive >= 1) +
                          BlackAt(centre, 2 * step, positive >= 2) +
                          BlackAt(centre, 3 * step, positive >= 3);
  const std::int32_t n4 =
      n3 + BlackAt(centre, -4 * step, negative >= 4) + BlackAt(centre, 4 * step, positive >= 4);
  return (n3 >= 2 ? LineMayThree : 0) | (n4 >= 3 ? LineMayFour : 0) |
         (n4 >= 4 ? LineMayDoubleFour : 0) | (n4 >= 5 ? LineMayOverline : 0);
}

// The same where every cell within four steps lies inside the array: then a
// step off the board lands on a cell outside the used square, and no mask is
// needed. Those cells are never written, so they are empty; were one to hold
// a Black stone, it would only make the look more cautious (more points get
// the full test), never change a verdict.
static inline std::int32_t InnerLineShapes(const std::int32_t* centre, std::int32_t step) {
  const std::int32_t n3 = (centre[-step] == Black) + (centre[-2 * step] == Black) +
                          (centre[-3 * step] == Black) + (centre[step] == Black) +
                          (centre[2 * step] == Black) + (centre[3 * step] == Black);
  const std::int32_t n4 = n3 + (centre[-4 * step] == Black) + (centre[4 * step] == Black);
  return (n3 >= 2 ? LineMayThree : 0) | (n4 >= 3 ? LineMayFour : 0) |
         (n4 >= 4 ? LineMayDoubleFour : 0) | (n4 >= 5 ? LineMayOverline : 0);
}

// The shapes of the four lines through (row, col), four bits each, line d
// at bit 4d.
static inline std::int32_t PointShapes(const std::int32_t* cells, std::int32_t row, std::int32_t col, std::int32_t size) {
  if (row >= 5 && size + 4 <= MaxBoardSize) {
    // Four cells up and to the left from row 5 are still in the array, and
    // the four cells past the last row or column lie in the unused margin.
    const std::int32_t* const centre = cells + row * MaxBoardSize + col;
    return InnerLineShapes(centre, MaxBoardSize) | InnerLineShapes(centre, 1) << 4 |
           InnerLineShapes(centre, MaxBoardSize + 1) << 8 |
           InnerLineShapes(centre, MaxBoardSize - 1) << 12;
  }
  const std::int32_t up = row < 4 ? row : 4;
  const std::int32_t down = size - 1 - row < 4 ? size - 1 - row : 4;
  const std::int32_t left = col < 4 ? col : 4;
  const std::int32_t right = size - 1 - col < 4 ? size - 1 - col : 4;
  const std::int32_t* const centre = cells + row * MaxBoardSize + col;
  // Directions 0..3: down a column, along a row, down-right, down-left.
  return LineShapes(centre, MaxBoardSize, up, down) |
         LineShapes(centre, 1, left, right) << 4 |
         LineShapes(centre, MaxBoardSize + 1, up < left ? up : left, down < right ? down : right)
             << 8 |
         LineShapes(centre, MaxBoardSize - 1, up < right ? up : right, down < left ? down : left)
             << 12;
}

// The lines (bit d for line d) whose shapes include the given bit.
static inline std::int32_t LinesWith(std::int32_t shapes, std::int32_t bit) {
  const std::int32_t b = shapes / bit;
  return (b & 1) | (b >> 3 & 2) | (b >> 6 & 4) | (b >> 9 & 8);
}

static inline std::int32_t LineCount(std::int32_t lines) {
  return (lines & 1) + (lines >> 1 & 1) + (lines >> 2 & 1) + (lines >> 3 & 1);
}

static std::int32_t LongestRun(const std::int32_t* cells, std::int32_t colour, std::int32_t row, std::int32_t col,
                               std::int32_t size) {
  std::int32_t best = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    const std::int32_t n = Run(cells, d, colour, row, col, size);
    if (n == 5) return best;
    if (n > best) best = n;
  }
  return best;
}

// 1 when a Black stone at (row, col) makes exactly five in some direction.
static bool MakesFive(const std::int32_t* cells, std::int32_t row, std::int32_t col,
                      std::int32_t size) {
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    if (Run(cells, d, Black, row, col, size) == 5) return true;
  }
  return false;
}

// The full test of a point whose shapes allow a forbidden move, kept out of
// line: most points never get here, and the quick look before it stays small.
[[gnu::noinline]] static std::int32_t FullForbiddenTest(std::int32_t* cells, std::int32_t row,
                                                      std::int32_t col, std::int32_t size,
                                                      std::int32_t shapes) {
  const bool mayOverline = LinesWith(shapes, LineMayOverline) != 0;
  const bool mayDoubleFour = LinesWith(shapes, LineMayDoubleFour) != 0 ||
                             LineCount(LinesWith(shapes, LineMayFour)) >= 2;
  const std::int32_t threeLines = LinesWith(shapes, LineMayThree);
  const bool mayDoubleThree = LineCount(threeLines) >= 2;
  std::int32_t& cell = Cell(cells, row, col);
  const std::int32_t saved = cell;
  cell = Black;
  std::int32_t result = 0;
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  if (mayOverline && LongestRun(cells, Black, row, col, size) >= 6) {
    result = 1;
  } else if (mayDoubleFour && Fours(cells, Black, row, col, &firstPoint, &secondPoint, size) >= 2) {
    result = 1;
  } else if (mayDoubleThree && Threes(cells, Black, row, col, 2, threeLines, size) >= 2) {
    result = 1;
  }
  // Exactly five wins whatever else the stone makes. Asked only of a stone
  // found forbidden, so at every level of the recursion (the key points of
  // threes included) and at no cost to the others.
  if (result != 0 && MakesFive(cells, row, col, size)) result = 0;
  // The nested tests restored their own cells, so this reference is still
  // the cell of (row, col).
  cell = saved;
  return result;
}

static inline std::int32_t Forbidden(std::int32_t* cells, std::int32_t row, std::int32_t col,
                                     std::int32_t size) {
  const std::int32_t shapes = PointShapes(cells, row, col, size);
  // No overline, no two lines that may hold a four, no line that may hold
  // two, and no two lines that may hold a three: nothing to test.
  const bool mayForbid = LinesWith(shapes, LineMayOverline) != 0 ||
                         LinesWith(shapes, LineMayDoubleFour) != 0 ||
                         LineCount(LinesWith(shapes, LineMayFour)) >= 2 ||
                         LineCount(LinesWith(shapes, LineMayThree)) >= 2;
  if (!mayForbid) return 0;
  return FullForbiddenTest(cells, row, col, size, shapes);
}

}  // namespace

std::int32_t LineLength(const std::int32_t* cells, std::int32_t size, std::int32_t d,
                        std::int32_t colour, std::int32_t row, std::int32_t col) {
  return Run(cells, d, colour, row, col, size);
}

std::int32_t LongestLine(const std::int32_t* cells, std::int32_t size, std::int32_t colour,
                         std::int32_t row, std::int32_t col) {
  return LongestRun(cells, colour, row, col, size);
}

std::int32_t LineOfFiveOnBoard(const std::int32_t* cells, std::int32_t size) {
  for (std::int32_t row = 0; row < size; ++row) {
    for (std::int32_t col = 0; col < size; ++col) {
      const std::int32_t colour = Cell(cells, row, col);
      if (colour == Empty) continue;
      for (std::int32_t d = 0; d < DirectionCount; ++d) {
        if (Run(cells, d, colour, row, col, size) >= 5) return 1;
      }
    }
  }
  return 0;
}

std::int32_t FourPointsInDirection(const std::int32_t* cells, std::int32_t size,
                                   std::int32_t colour, std::int32_t row, std::int32_t col,
                                   std::int32_t d, std::int32_t* firstPoint,
                                   std::int32_t* secondPoint) {
  return FourPoints(cells, colour, row, col, d, firstPoint, secondPoint, size);
}

std::int32_t CountFours(const std::int32_t* cells, std::int32_t size, std::int32_t colour,
                        std::int32_t row, std::int32_t col, std::int32_t* firstPoint,
                        std::int32_t* secondPoint) {
  return Fours(cells, colour, row, col, firstPoint, secondPoint, size);
}

std::int32_t CountThrees(std::int32_t* cells, std::int32_t size, std::int32_t colour,
                         std::int32_t row, std::int32_t col) {
  return Threes(cells, colour, row, col, DirectionCount, 0xf, size);
}

std::int32_t IsForbidden(std::int32_t* cells, std::int32_t size, std::int32_t row,
                         std::int32_t col) {
  return Forbidden(cells, row, col, size);
}

std::int32_t CountFoursOnBoard(const std::int32_t* cells, std::int32_t size, std::int32_t colour,
                               std::int32_t* firstPoint, std::int32_t* secondPoint) {
  *firstPoint = -1;
  *secondPoint = -1;
  std::int32_t n = 0;
  for (std::int32_t row = 0; row < size; ++row) {
    for (std::int32_t col = 0; col < size; ++col) {
      if (Cell(cells, row, col) != colour) continue;
      std::int32_t first = -1;
      std::int32_t second = -1;
      if (Fours(cells, colour, row, col, &first, &second, size) == 0) continue;
      if (first == *firstPoint && second == *secondPoint) continue;
      ++n;
      *firstPoint = first;
      *secondPoint = second;
    }
  }
  return n > 2 ? 2 : n;
}

}  // namespace previous
