// Line analysis, fours, threes and forbidden moves on a RenjuBoard.
//
// The solver runs IsForbidden (through JudgeStep and CountThrees) for every
// empty point at every level of its search, and counts the fours of every
// candidate. The line measures of LineLength walk the cells; the fours, the
// threes and the forbidden test read each line once into a code word and
// answer from it (see "Line codes" below). The range test is the record's
// IsOffBoard, done without a call. The operations without a board are the
// same on WorkBoard (inline in the header).
#include <cstdint>

#include "engine/half_lines.h"
#include "engine/rules.h"

RenjuBoard WorkBoard;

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

namespace {

// ---------------------------------------------------------------------------
// Line codes
// ---------------------------------------------------------------------------
// The fours, the threes and the forbidden test read the line of direction d
// through a point as one 32-bit code of the ten cells at offsets -5..-1 and
// +1..+5 from it, two bits each: 0 empty, 1 Black, 2 White, 3 off the board.
// The cell at offset o sits in bits 2(o + 6) and 2(o + 6) + 1, so the five
// cells before the point are bits 2..11 and the five after it bits 14..23.
// The point itself is not read: these operations treat it as a stone of the
// colour asked about, the forbidden test as a Black stone.
//
// Five cells each side are all the answers can depend on. A completion point
// is the first empty cell past the stone's run, within four cells, and the
// five a stone there would make runs through the stone, so it ends within
// four cells of it; for Black the cell just past that five (five cells away
// at most) tells five from six. The run through a three's key point holds
// the stone too, and its open four with the cells just past both ends lies
// within the same five cells. Where the code cuts a longer run short, the
// run still reaches past what any answer compares (the per-side cap of four
// of LineLength included), so the cut never shows.

using namespace half_lines;

constexpr std::int32_t Centre = 6;

// The code of the cells that lie off the board, for a point with neg cells
// of the line on the board before it and pos after it (0..5 each).
struct OffBoardCodes {
  std::uint32_t code[Reach + 1][Reach + 1];
};

constexpr OffBoardCodes MakeOffBoardCodes() {
  OffBoardCodes t{};
  for (std::int32_t neg = 0; neg <= Reach; ++neg) {
    for (std::int32_t pos = 0; pos <= Reach; ++pos) {
      std::uint32_t code = 0;
      for (std::int32_t o = 1; o <= Reach; ++o) {
        if (o > neg) code |= 3u << (2 * (Centre - o));
        if (o > pos) code |= 3u << (2 * (Centre + o));
      }
      t.code[neg][pos] = code;
    }
  }
  return t;
}

constexpr OffBoardCodes OffBoard = MakeOffBoardCodes();

// How far the line of each direction runs on the board from a point, up to
// Reach cells, before it (neg) and after it (pos).
struct Reaches {
  std::int32_t neg[DirectionCount];
  std::int32_t pos[DirectionCount];
};

inline Reaches ReachesOf(std::int32_t row, std::int32_t col, std::int32_t size) {
  const std::int32_t up = row < Reach ? row : Reach;
  const std::int32_t down = size - 1 - row < Reach ? size - 1 - row : Reach;
  const std::int32_t left = col < Reach ? col : Reach;
  const std::int32_t right = size - 1 - col < Reach ? size - 1 - col : Reach;
  Reaches r;
  r.neg[0] = up;
  r.pos[0] = down;
  r.neg[1] = left;
  r.pos[1] = right;
  r.neg[2] = up < left ? up : left;
  r.pos[2] = down < right ? down : right;
  r.neg[3] = up < right ? up : right;
  r.pos[3] = down < left ? down : left;
  return r;
}

inline std::uint32_t CellCode(const std::int32_t* at) { return static_cast<std::uint32_t>(*at); }

// Whether every cell within Reach steps of cell, in every direction, lies
// inside the cell array: then the lines are read without a range test (a
// step off the board lands on some other cell, and the off-board code masks
// it out).
inline bool InsideArray(std::int32_t cell) {
  return cell >= Reach * (MaxBoardSize + 1) && cell < BoardCells - Reach * (MaxBoardSize + 1);
}

// The code of the line through cell in the cell array with step, for a point
// with neg cells of the line on the board before it and pos after it. Near
// the ends of the array a cell outside it is read at the point's own cell
// instead; off-board cells read 3 whatever was read there.
template <std::int32_t Step>
[[gnu::always_inline]] inline std::uint32_t LineCode(const std::int32_t* cells, std::int32_t cell,
                                                     bool inside, std::int32_t neg,
                                                     std::int32_t pos) {
  std::uint32_t code = 0;
  if (inside) {
    const std::int32_t* const c = cells + cell;
    code = CellCode(c - 5 * Step) << 2 | CellCode(c - 4 * Step) << 4 |
           CellCode(c - 3 * Step) << 6 | CellCode(c - 2 * Step) << 8 |
           CellCode(c - Step) << 10 | CellCode(c + Step) << 14 | CellCode(c + 2 * Step) << 16 |
           CellCode(c + 3 * Step) << 18 | CellCode(c + 4 * Step) << 20 |
           CellCode(c + 5 * Step) << 22;
  } else {
    auto at = [cells, cell](std::int32_t o) {
      const std::int32_t i = cell + o * Step;
      return CellCode(cells + (i >= 0 && i < BoardCells ? i : cell));
    };
    code = at(-5) << 2 | at(-4) << 4 | at(-3) << 6 | at(-2) << 8 | at(-1) << 10 | at(1) << 14 |
           at(2) << 16 | at(3) << 18 | at(4) << 20 | at(5) << 22;
  }
  return code | OffBoard.code[neg][pos];
}


// A line code as its two halves looked up for colour.
inline LineView ViewOf(std::uint32_t code, std::int32_t colour) {
  return ViewOfHalves(code >> 2 & 0x3ff, code >> 14 & 0x3ff, colour);
}

// The key points of the threes of a line, as offsets from the point (0:
// none): the one before the point, then the one after it. Whether Black may
// play them is left to the caller.
inline std::int32_t ThreeKeyBefore(const LineView& v) {
  const std::uint32_t after = v.after & RunBits;
  const bool key = after <= 2 && (v.before >> (ThreeShift + after) & 1) != 0 &&
                   (v.after & OpenEnd) != 0;
  return key ? -static_cast<std::int32_t>((v.before & RunBits) + 1) : 0;
}

inline std::int32_t ThreeKeyAfter(const LineView& v) {
  const std::uint32_t before = v.before & RunBits;
  const bool key = before <= 2 && (v.after >> (ThreeShift + before) & 1) != 0 &&
                   (v.before & OpenEnd) != 0;
  return key ? static_cast<std::int32_t>((v.after & RunBits) + 1) : 0;
}

// The four lines through a point.
struct PointLines {
  LineView line[DirectionCount];
};

[[gnu::always_inline]] inline PointLines LinesOf(const std::int32_t* cells, std::int32_t row,
                                                std::int32_t col, std::int32_t size,
                                                std::int32_t colour) {
  const Reaches r = ReachesOf(row, col, size);
  const std::int32_t cell = row * MaxBoardSize + col;
  const bool inside = InsideArray(cell);
  PointLines lines;
  lines.line[0] = ViewOf(LineCode<MaxBoardSize>(cells, cell, inside, r.neg[0], r.pos[0]), colour);
  lines.line[1] = ViewOf(LineCode<1>(cells, cell, inside, r.neg[1], r.pos[1]), colour);
  lines.line[2] =
      ViewOf(LineCode<MaxBoardSize + 1>(cells, cell, inside, r.neg[2], r.pos[2]), colour);
  lines.line[3] =
      ViewOf(LineCode<MaxBoardSize - 1>(cells, cell, inside, r.neg[3], r.pos[3]), colour);
  return lines;
}

inline std::int32_t FoursOfLines(const PointLines& lines, std::int32_t row, std::int32_t col,
                                 std::int32_t size, std::int32_t* firstPoint,
                                 std::int32_t* secondPoint) {
  *firstPoint = -1;
  *secondPoint = -1;
  const std::int32_t centrePoint = row * size + col;
  std::int32_t total = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    total += FourPointsOnLine(lines.line[d], centrePoint, d, size, firstPoint, secondPoint);
  }
  return total;
}

// FourPointsInDirection for direction D: its steps and its reach on the
// board known when compiled.
template <std::int32_t D>
std::int32_t FourPointsAlong(const std::int32_t* cells, std::int32_t colour, std::int32_t row,
                             std::int32_t col, std::int32_t size, std::int32_t* firstPoint,
                             std::int32_t* secondPoint) {
  constexpr std::int32_t Dr = D == 1 ? 0 : 1;
  constexpr std::int32_t Dc = D == 0 ? 0 : D == 3 ? -1 : 1;
  static_assert(Dr == DirRow[D] && Dc == DirCol[D], "the direction table");
  // Before the point the line goes up (Dr) and against Dc, after it down
  // and along Dc; a direction that does not move along rows or columns is
  // not limited by them.
  const std::int32_t up = Dr == 0 || row >= Reach ? Reach : row;
  const std::int32_t down = Dr == 0 || size - 1 - row >= Reach ? Reach : size - 1 - row;
  const std::int32_t left = Dc == 0 || col >= Reach ? Reach : col;
  const std::int32_t right = Dc == 0 || size - 1 - col >= Reach ? Reach : size - 1 - col;
  const std::int32_t back = Dc >= 0 ? left : right;
  const std::int32_t ahead = Dc >= 0 ? right : left;
  const std::int32_t neg = up < back ? up : back;
  const std::int32_t pos = down < ahead ? down : ahead;
  const std::int32_t cell = row * MaxBoardSize + col;
  const std::uint32_t code =
      LineCode<Dr * MaxBoardSize + Dc>(cells, cell, InsideArray(cell), neg, pos);
  return FourPointsOnLine(ViewOf(code, colour), row * size + col, D, size, firstPoint,
                          secondPoint);
}

std::int32_t Forbidden(std::int32_t* cells, std::int32_t row, std::int32_t col,
                       std::int32_t size);

// The directions of directions (bit d for d) with a three of the stone at
// (row, col), which holds colour on the board, counted until limit. A Black
// three counts only where its key point is not forbidden.
std::int32_t ThreesOfLines(std::int32_t* cells, const PointLines& lines, std::int32_t colour,
                           std::int32_t row, std::int32_t col, std::int32_t size,
                           std::int32_t limit, std::int32_t directions) {
  std::int32_t total = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    if ((directions >> d & 1) == 0) continue;
    // Once one side has supplied a three the direction counts once whatever
    // the other side holds, so the other side is not examined.
    bool found = false;
    for (std::int32_t side = 0; side < 2 && !found; ++side) {
      const LineView& line = lines.line[d];
      const std::int32_t o = side == 0 ? ThreeKeyBefore(line) : ThreeKeyAfter(line);
      if (o == 0) continue;
      found = colour != Black ||
              Forbidden(cells, row + o * DirRow[d], col + o * DirCol[d], size) == 0;
    }
    if (found && ++total == limit) break;
  }
  return total;
}

// ---------------------------------------------------------------------------
// The forbidden test
// ---------------------------------------------------------------------------
// Most points cannot be forbidden, and the test first tells them apart from
// the cells within four steps on the four lines (32 cells), read into one
// 64-bit word: line d in bits 16d..16d + 15, the cells at offsets -4..-1 in
// its 2-bit fields 0..3 and +1..+4 in fields 4..7, coded as in a line code.
// Cells that lie off the board read as they are in the margin of the array
// (empty, or whatever a test put there) except those above the top row,
// which are outside the array: they are not read and count as empty.
//
// What the Black stones among them allow a Black stone at the point to make,
// line by line: n4 counts them within four cells, n3 within three. A three
// needs n3 >= 2 in its line (its open four is four stones in a row through
// the point); a four needs n4 >= 3; two fours in one line need n4 >= 4 (the
// two completion points leave room for no fewer); an overline needs
// n4 >= 5. The full test runs only where these allow a forbidden shape, and
// looks for threes only in the lines that allow one. A cell off the board
// counted as Black only makes the look more cautious: it never passes over a
// point, or a line, that the full test would find forbidden.

constexpr std::int32_t NearReach = 4;
constexpr std::uint64_t NearFields = 0x5555555555555555ull;  // bit 0 of every 2-bit field
constexpr std::uint64_t LaneTop = 0x8000800080008000ull;      // bit 15 of every line's lane
constexpr std::uint64_t LaneOnes = 0x0001000100010001ull;
// The fields of the cells three steps away or nearer: 1..6 of each lane.
constexpr std::uint64_t NearThree = 0x3ffc3ffc3ffc3ffcull;

// A part of the near word of the point at cell: Outer, the cells three and
// four steps away (fields 0, 1, 6 and 7 of each lane), else those one and
// two steps away (fields 2..5). Clamp: some cell may lie outside the array,
// and the fields of the cells above the top row are cleared.
template <bool Clamp, bool Outer>
[[gnu::always_inline]] inline std::uint64_t NearCode(const std::int32_t* cells, std::int32_t cell,
                                                     std::int32_t row) {
  auto at = [cells, cell](std::int32_t offset) -> std::uint64_t {
    std::int32_t i = cell + offset;
    if (Clamp && static_cast<std::uint32_t>(i) >= static_cast<std::uint32_t>(BoardCells)) i = cell;
    return static_cast<std::uint32_t>(cells[i]);
  };
  // The four fields of one line with step S: offsets -4, -3, +3, +4, or
  // -2, -1, +1, +2.
  auto line = [&at](std::int32_t s) -> std::uint64_t {
    if (Outer) return at(-4 * s) | at(-3 * s) << 2 | at(3 * s) << 12 | at(4 * s) << 14;
    return at(-2 * s) << 4 | at(-s) << 6 | at(s) << 8 | at(2 * s) << 10;
  };
  std::uint64_t code = line(MaxBoardSize) | line(1) << 16 | line(MaxBoardSize + 1) << 32 |
                       line(MaxBoardSize - 1) << 48;
  if (Clamp && row < NearReach) {
    // Lines 0, 2 and 3 run above the top row before the point: their first
    // 4 - row fields.
    const std::uint64_t above = (std::uint64_t{1} << (2 * (NearReach - row))) - 1;
    code &= ~(above | above << 32 | above << 48);
  }
  return code;
}

// The lanes of the lines with at least k of the counted cells, as bit 15 of
// each lane: counts holds one count (0..8) per lane.
inline std::uint64_t LanesWithAtLeast(std::uint64_t counts, std::uint64_t k) {
  return (counts + (0x8000 - k) * LaneOnes) & LaneTop;
}

// The number of set fields in each lane of bits (one bit per field).
inline std::uint64_t LaneCounts(std::uint64_t bits) {
  std::uint64_t x = (bits & 0x3333333333333333ull) + (bits >> 2 & 0x3333333333333333ull);
  x = (x & 0x0f0f0f0f0f0f0f0full) + (x >> 4 & 0x0f0f0f0f0f0f0f0full);
  return (x & 0x00ff00ff00ff00ffull) + (x >> 8 & 0x00ff00ff00ff00ffull);
}

inline std::uint64_t DropLowest(std::uint64_t x) { return x & (x - 1); }

// Lane bits (bit 15 of lane d) as line bits (bit d).
inline std::int32_t LinesOfLanes(std::uint64_t lanes) {
  return static_cast<std::int32_t>((lanes >> 15 & 1) | (lanes >> 30 & 2) | (lanes >> 45 & 4) |
                                   (lanes >> 60 & 8));
}

inline std::int32_t LineCount(std::int32_t lines) {
  return (lines & 1) + (lines >> 1 & 1) + (lines >> 2 & 1) + (lines >> 3 & 1);
}

// The line of direction d for Black from the near word and the two cells
// five steps away (off-board ones masked by the off-board code).
template <std::int32_t Step>
[[gnu::always_inline]] inline LineView NearLine(const std::int32_t* cells, std::int32_t cell,
                                                std::uint64_t near, std::int32_t d,
                                                std::int32_t neg, std::int32_t pos) {
  const std::uint32_t lane = static_cast<std::uint32_t>(near >> (16 * d)) & 0xffff;
  const std::int32_t before = cell - Reach * Step;
  const std::int32_t after = cell + Reach * Step;
  const std::uint32_t off = OffBoard.code[neg][pos];
  const std::uint32_t beforeHalf =
      (CellCode(cells + (before >= 0 ? before : cell)) | (lane & 0xff) << 2 | off >> 2) & 0x3ff;
  const std::uint32_t afterHalf =
      ((lane >> 8) | CellCode(cells + (after < BoardCells ? after : cell)) << 8 | off >> 14) &
      0x3ff;
  return ViewOfHalves(beforeHalf, afterHalf, Black);
}

[[gnu::noinline]] std::int32_t FullForbiddenTest(std::int32_t* cells, std::int32_t row,
                                                 std::int32_t col, std::int32_t size,
                                                 std::uint64_t near, std::int32_t threeLines,
                                                 bool mayOverline, bool mayDoubleFour);

std::int32_t Forbidden(std::int32_t* cells, std::int32_t row, std::int32_t col,
                       std::int32_t size) {
  const std::int32_t cell = row * MaxBoardSize + col;
  // Every cell read lies inside the array when four steps up and to the
  // left (the longest step back) do, unless the board leaves no margin for
  // four steps past its last row and column. From row 4 that diagonal
  // reaches row 0 four columns to the left: before the array when col < 4.
  const bool plain = cell >= NearReach * (MaxBoardSize + 1) && size + NearReach <= MaxBoardSize;
  // Every three, four and overline through the point has a Black stone
  // within two steps in its line: a three's open four is four cells in a
  // row through the point, two of them Black and one the key point, and at
  // most one of them three steps away; a four's five cells hold three Black
  // stones besides the point and at most two cells three or four steps away.
  // Without one the point cannot be forbidden, and the far cells are not read.
  const std::uint64_t inner =
      plain ? NearCode<false, false>(cells, cell, row) : NearCode<true, false>(cells, cell, row);
  if ((inner & ~(inner >> 1) & NearFields) == 0) return 0;
  const std::uint64_t outer =
      plain ? NearCode<false, true>(cells, cell, row) : NearCode<true, true>(cells, cell, row);
  const std::uint64_t near = inner | outer;
  const std::uint64_t black = near & ~(near >> 1) & NearFields;
  const std::uint64_t n4 = LaneCounts(black);
  const std::uint64_t n3 = LaneCounts(black & NearThree);
  const std::uint64_t threeLanes = LanesWithAtLeast(n3, 2);
  const std::uint64_t fourLanes = LanesWithAtLeast(n4, 3);
  const std::uint64_t doubleFourLanes = LanesWithAtLeast(n4, 4);
  const bool mayDoubleThree = DropLowest(threeLanes) != 0;
  const bool mayDoubleFour = doubleFourLanes != 0 || DropLowest(fourLanes) != 0;
  if (!mayDoubleThree && !mayDoubleFour) return 0;  // an overline needs n4 >= 5: covered
  return FullForbiddenTest(cells, row, col, size, near, LinesOfLanes(threeLanes),
                           LanesWithAtLeast(n4, 5) != 0, mayDoubleFour);
}

// The full test of a point whose near cells allow a forbidden shape.
std::int32_t FullForbiddenTest(std::int32_t* cells, std::int32_t row, std::int32_t col,
                               std::int32_t size, std::uint64_t near, std::int32_t threeLines,
                               bool mayOverline, bool mayDoubleFour) {
  const std::int32_t cell = row * MaxBoardSize + col;
  const Reaches r = ReachesOf(row, col, size);
  PointLines lines;
  lines.line[0] = NearLine<MaxBoardSize>(cells, cell, near, 0, r.neg[0], r.pos[0]);
  lines.line[1] = NearLine<1>(cells, cell, near, 1, r.neg[1], r.pos[1]);
  lines.line[2] = NearLine<MaxBoardSize + 1>(cells, cell, near, 2, r.neg[2], r.pos[2]);
  lines.line[3] = NearLine<MaxBoardSize - 1>(cells, cell, near, 3, r.neg[3], r.pos[3]);
  // Exactly five wins whatever else the stone makes, at every level of the
  // recursion (the key points of threes included).
  std::int32_t longest = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    const std::int32_t n = RunThroughCentre(lines.line[d]);
    if (n == 5) return 0;
    if (n > longest) longest = n;
  }
  if (mayOverline && longest >= 6) return 1;
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  if (mayDoubleFour && FoursOfLines(lines, row, col, size, &firstPoint, &secondPoint) >= 2) {
    return 1;
  }
  if (LineCount(threeLines) < 2) return 0;
  // The key points are judged with the stone on the board.
  std::int32_t& centre = cells[cell];
  const std::int32_t saved = centre;
  centre = Black;
  const std::int32_t threes = ThreesOfLines(cells, lines, Black, row, col, size, 2, threeLines);
  centre = saved;
  return threes >= 2 ? 1 : 0;
}

}  // namespace

std::int32_t LineLength(const RenjuBoard& board, std::int32_t d, std::int32_t colour,
                        std::int32_t row, std::int32_t col) {
  return Run(board.cells, d, colour, row, col, BoardSize);
}

std::int32_t LongestLine(const RenjuBoard& board, std::int32_t colour, std::int32_t row,
                         std::int32_t col) {
  return LongestRun(board.cells, colour, row, col, BoardSize);
}

std::int32_t LineOfFiveOnBoard(const RenjuBoard& board) {
  const std::int32_t* const cells = board.cells;
  const std::int32_t size = BoardSize;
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

std::int32_t FourPointsInDirection(const RenjuBoard& board, std::int32_t colour, std::int32_t row,
                                   std::int32_t col, std::int32_t d, std::int32_t* firstPoint,
                                   std::int32_t* secondPoint) {
  const std::int32_t size = BoardSize;
  switch (d) {
    case 0:
      return FourPointsAlong<0>(board.cells, colour, row, col, size, firstPoint, secondPoint);
    case 1:
      return FourPointsAlong<1>(board.cells, colour, row, col, size, firstPoint, secondPoint);
    case 2:
      return FourPointsAlong<2>(board.cells, colour, row, col, size, firstPoint, secondPoint);
    default:
      return FourPointsAlong<3>(board.cells, colour, row, col, size, firstPoint, secondPoint);
  }
}

std::int32_t CountFours(const RenjuBoard& board, std::int32_t colour, std::int32_t row,
                        std::int32_t col, std::int32_t* firstPoint, std::int32_t* secondPoint) {
  const std::int32_t size = BoardSize;
  return FoursOfLines(LinesOf(board.cells, row, col, size, colour), row, col, size, firstPoint,
                      secondPoint);
}

std::int32_t CountThrees(RenjuBoard& board, std::int32_t colour, std::int32_t row,
                         std::int32_t col) {
  const std::int32_t size = BoardSize;
  // A Black three's key point is judged with the stone on the board.
  std::int32_t& cell = board.cells[row * MaxBoardSize + col];
  const std::int32_t saved = cell;
  cell = colour;
  const PointLines lines = LinesOf(board.cells, row, col, size, colour);
  const std::int32_t threes =
      ThreesOfLines(board.cells, lines, colour, row, col, size, DirectionCount, 0xf);
  cell = saved;
  return threes;
}

std::int32_t IsForbidden(RenjuBoard& board, std::int32_t row, std::int32_t col) {
  return Forbidden(board.cells, row, col, BoardSize);
}

std::int32_t IsForbiddenPoint(RenjuBoard& board, std::int32_t row, std::int32_t col) {
  return IsForbidden(board, row, col);
}

std::int32_t CountFoursOnBoard(const RenjuBoard& board, std::int32_t colour,
                               std::int32_t* firstPoint, std::int32_t* secondPoint) {
  const std::int32_t* const cells = board.cells;
  const std::int32_t size = BoardSize;
  *firstPoint = -1;
  *secondPoint = -1;
  std::int32_t n = 0;
  for (std::int32_t row = 0; row < size; ++row) {
    for (std::int32_t col = 0; col < size; ++col) {
      if (Cell(cells, row, col) != colour) continue;
      std::int32_t first = -1;
      std::int32_t second = -1;
      if (FoursOfLines(LinesOf(cells, row, col, size, colour), row, col, size, &first,
                       &second) == 0) {
        continue;
      }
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
