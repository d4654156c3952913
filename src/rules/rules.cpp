// Line analysis, fours, threes and forbidden moves on WorkBoard.
//
// The solver runs IsForbidden (through JudgeStep and CountThrees) for every
// empty point at every level of its search, so the walks here are written as
// plain inlined loops over WorkBoard with the board size held in a local: the
// range test is the same as IsOffBoard, done without a call.
#include "rules/rules.h"

std::int32_t WorkBoard[MaxBoardSize * MaxBoardSize];

static inline bool OnBoard(std::int32_t row, std::int32_t col, std::int32_t size) {
  return static_cast<std::uint32_t>(row) < static_cast<std::uint32_t>(size) &&
         static_cast<std::uint32_t>(col) < static_cast<std::uint32_t>(size);
}

static inline std::int32_t& Cell(std::int32_t row, std::int32_t col) {
  return WorkBoard[row * MaxBoardSize + col];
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

static inline std::int32_t Run(std::int32_t d, std::int32_t colour, std::int32_t row,
                               std::int32_t col, std::int32_t size) {
  const std::int32_t dr = DirRow[d];
  const std::int32_t dc = DirCol[d];
  std::int32_t result = 1;
  std::int32_t r = row - dr;
  std::int32_t c = col - dc;
  for (std::int32_t k = 0; k < 4 && OnBoard(r, c, size) && Cell(r, c) == colour; ++k) {
    ++result;
    r -= dr;
    c -= dc;
  }
  r = row + dr;
  c = col + dc;
  for (std::int32_t k = 0; k < 4 && OnBoard(r, c, size) && Cell(r, c) == colour; ++k) {
    ++result;
    r += dr;
    c += dc;
  }
  return result;
}

static inline std::int32_t FourPoints(std::int32_t colour, std::int32_t row, std::int32_t col,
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
      const std::int32_t cell = Cell(r, c);
      if (cell == other) break;
      if (cell == colour) continue;
      // The first empty cell: a completion point when a stone there makes
      // five (exactly five for Black).
      const std::int32_t m = Run(d, colour, r, c, size);
      if (m >= 5 && !(colour == Black && m > 5)) {
        StorePoint(r * size + c, firstPoint, secondPoint);
        if (*secondPoint - *firstPoint != OpenFourSpan(d, size)) ++count;
      }
      break;
    }
  }
  return count;
}

static inline std::int32_t Fours(std::int32_t colour, std::int32_t row, std::int32_t col,
                                 std::int32_t* firstPoint, std::int32_t* secondPoint,
                                 std::int32_t size) {
  *firstPoint = -1;
  *secondPoint = -1;
  std::int32_t total = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    total += FourPoints(colour, row, col, d, firstPoint, secondPoint, size);
  }
  return total;
}

static std::int32_t Forbidden(std::int32_t row, std::int32_t col, std::int32_t size);

// CountThrees, stopping as soon as limit directions have a three (IsForbidden
// only asks whether there are two).
static std::int32_t Threes(std::int32_t colour, std::int32_t row, std::int32_t col,
                           std::int32_t limit, std::int32_t size) {
  const std::int32_t other = colour ^ 3;
  std::int32_t total = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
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
        const std::int32_t cell = Cell(r, c);
        if (cell == other) break;
        if (cell == colour) continue;
        std::int32_t firstPoint = -1;
        std::int32_t secondPoint = -1;
        Cell(r, c) = colour;
        FourPoints(colour, r, c, d, &firstPoint, &secondPoint, size);
        Cell(r, c) = Empty;
        if (secondPoint - firstPoint == span && !(colour == Black && Forbidden(r, c, size))) {
          found = true;
        }
        break;
      }
    }
    if (found && ++total == limit) break;
  }
  return total;
}

// Whether a Black stone at (row, col) can be forbidden at all: an overline
// or a double four in one line needs four more Black stones within four
// cells in one direction; two fours in two lines need three in each, and a
// three needs two within three cells. So unless one direction holds four
// Black stones within four cells, or two directions hold two each, the
// point is not forbidden, and the full test is skipped. This only saves
// work: it never decides a point that the full test would call forbidden.
static inline bool MayBeForbidden(std::int32_t row, std::int32_t col, std::int32_t size) {
  std::int32_t busyDirections = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    const std::int32_t dr = DirRow[d];
    const std::int32_t dc = DirCol[d];
    std::int32_t stones = 0;
    for (std::int32_t distance = 1; distance <= 4; ++distance) {
      std::int32_t r = row - distance * dr;
      std::int32_t c = col - distance * dc;
      if (OnBoard(r, c, size) && Cell(r, c) == Black) ++stones;
      r = row + distance * dr;
      c = col + distance * dc;
      if (OnBoard(r, c, size) && Cell(r, c) == Black) ++stones;
    }
    if (stones >= 4) return true;
    if (stones >= 2 && ++busyDirections == 2) return true;
  }
  return false;
}

static std::int32_t LongestRun(std::int32_t colour, std::int32_t row, std::int32_t col,
                               std::int32_t size) {
  std::int32_t best = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    const std::int32_t n = Run(d, colour, row, col, size);
    if (n == 5) return best;
    if (n > best) best = n;
  }
  return best;
}

static std::int32_t Forbidden(std::int32_t row, std::int32_t col, std::int32_t size) {
  if (!MayBeForbidden(row, col, size)) return 0;
  std::int32_t& cell = Cell(row, col);
  const std::int32_t saved = cell;
  cell = Black;
  std::int32_t result = 0;
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  if (LongestRun(Black, row, col, size) >= 6) {
    result = 1;
  } else if (Fours(Black, row, col, &firstPoint, &secondPoint, size) >= 2) {
    result = 1;
  } else if (Threes(Black, row, col, 2, size) >= 2) {
    result = 1;
  }
  // The nested tests restored their own cells, so this reference is still
  // the cell of (row, col).
  cell = saved;
  return result;
}

void CopyGridToWorkBoard() {
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      Cell(row, col) = CellAt(row, col);
    }
  }
}

std::int32_t LineLength(std::int32_t d, std::int32_t colour, std::int32_t row, std::int32_t col) {
  return Run(d, colour, row, col, BoardSize);
}

std::int32_t LongestLine(std::int32_t colour, std::int32_t row, std::int32_t col) {
  return LongestRun(colour, row, col, BoardSize);
}

std::int32_t LineOfFiveOnBoard() {
  const std::int32_t size = BoardSize;
  for (std::int32_t row = 0; row < size; ++row) {
    for (std::int32_t col = 0; col < size; ++col) {
      const std::int32_t colour = Cell(row, col);
      if (colour == Empty) continue;
      for (std::int32_t d = 0; d < DirectionCount; ++d) {
        if (Run(d, colour, row, col, size) >= 5) return 1;
      }
    }
  }
  return 0;
}

std::int32_t FourPointsInDirection(std::int32_t colour, std::int32_t row, std::int32_t col,
                                   std::int32_t d, std::int32_t* firstPoint,
                                   std::int32_t* secondPoint) {
  return FourPoints(colour, row, col, d, firstPoint, secondPoint, BoardSize);
}

std::int32_t CountFours(std::int32_t colour, std::int32_t row, std::int32_t col,
                        std::int32_t* firstPoint, std::int32_t* secondPoint) {
  return Fours(colour, row, col, firstPoint, secondPoint, BoardSize);
}

std::int32_t CountThrees(std::int32_t colour, std::int32_t row, std::int32_t col) {
  return Threes(colour, row, col, DirectionCount, BoardSize);
}

std::int32_t IsForbidden(std::int32_t row, std::int32_t col) {
  return Forbidden(row, col, BoardSize);
}

std::int32_t CountFoursOnBoard(std::int32_t colour, std::int32_t* firstPoint,
                               std::int32_t* secondPoint) {
  const std::int32_t size = BoardSize;
  *firstPoint = -1;
  *secondPoint = -1;
  std::int32_t n = 0;
  for (std::int32_t row = 0; row < size; ++row) {
    for (std::int32_t col = 0; col < size; ++col) {
      if (Cell(row, col) != colour) continue;
      std::int32_t first = -1;
      std::int32_t second = -1;
      if (Fours(colour, row, col, &first, &second, size) == 0) continue;
      // Every stone of one four sees the same completion points; only the
      // pair recorded last is compared, and the cap below absorbs the
      // recounts of two fours whose stones alternate.
      if (first == *firstPoint && second == *secondPoint) continue;
      ++n;
      *firstPoint = first;
      *secondPoint = second;
    }
  }
  return n > 2 ? 2 : n;
}
