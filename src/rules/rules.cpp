// Line analysis, fours, threes and forbidden moves on a RenjuBoard.
//
// The solver runs IsForbidden (through JudgeStep and CountThrees) for every
// empty point at every level of its search, and counts the fours of every
// candidate. The line measures of LineLength walk the cells; the fours, the
// threes and the forbidden test read each line once into a code word and
// answer from it (see "Line codes" below). The range test is the same as
// IsOffBoard, done without a call. The operations without a board are the
// same on WorkBoard (inline in the header).
#include <cstdint>

#include "rules/rules.h"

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
// through a point as one 32-bit code: position p (0..12) holds the cell at
// offset p - 6 from the point in two bits, 0 empty, 1 Black, 2 White, 3 off
// the board; positions 0 and 12 are always 3, so every run of stones ends
// inside the word. The point itself (position 6) holds the colour being
// tested: these operations treat it as a stone of that colour, and the
// forbidden test as a Black stone.
//
// Five cells each side are all the answers can depend on. A completion point
// is the first empty cell past the stone's run, within four cells, and the
// five a stone there would make runs through the stone, so it ends within
// four cells of it; for Black the cell just past that five (five cells away
// at most) tells five from six. The run through a three's key point holds
// the stone too, and its open four with the cells just past both ends lies
// within the same five cells. Where the word cuts a longer run short, the
// run still reaches past what any answer compares (the per-side cap of four
// of LineLength included), so the cut never shows.
//
// Runs and cells are then read with shifts and bit scans on masks of the
// word (own: the stones of the colour; empty), not walked cell by cell.

constexpr std::int32_t Reach = 5;
constexpr std::int32_t Centre = 6;
constexpr std::int32_t LastPosition = 12;
constexpr std::uint32_t PositionBits = 0x1555555u;  // bit 2p for p = 0..12

constexpr std::uint32_t At(std::int32_t p) { return std::uint32_t{1} << (2 * p); }

// The code of the positions that lie off the board, for a point with neg
// cells of the line on the board before it and pos after it (0..5 each).
struct OffBoardCodes {
  std::uint32_t code[Reach + 1][Reach + 1];
};

constexpr OffBoardCodes MakeOffBoardCodes() {
  OffBoardCodes t{};
  for (std::int32_t neg = 0; neg <= Reach; ++neg) {
    for (std::int32_t pos = 0; pos <= Reach; ++pos) {
      std::uint32_t code = 0;
      for (std::int32_t p = 0; p <= LastPosition; ++p) {
        if (p < Centre - neg || p > Centre + pos) code |= 3u << (2 * p);
      }
      t.code[neg][pos] = code;
    }
  }
  return t;
}

constexpr OffBoardCodes OffBoard = MakeOffBoardCodes();

// Index steps of the directions in the cell array (row stride MaxBoardSize).
constexpr std::int32_t CellStep[DirectionCount] = {MaxBoardSize, 1, MaxBoardSize + 1,
                                                   MaxBoardSize - 1};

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

// The code of the line through cell in the cell array with step, the point
// itself left empty, for a point with neg cells of the line on the board
// before it and pos after it. Near the ends of the array a position outside
// it is read at the point's own cell instead; off-board positions read 3
// whatever was read there.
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

// The same for direction d, chosen at run time.
inline std::uint32_t LineCodeOf(std::int32_t d, const std::int32_t* cells, std::int32_t cell,
                                std::int32_t neg, std::int32_t pos) {
  const bool inside = InsideArray(cell);
  switch (d) {
    case 0:
      return LineCode<MaxBoardSize>(cells, cell, inside, neg, pos);
    case 1:
      return LineCode<1>(cells, cell, inside, neg, pos);
    case 2:
      return LineCode<MaxBoardSize + 1>(cells, cell, inside, neg, pos);
    default:
      return LineCode<MaxBoardSize - 1>(cells, cell, inside, neg, pos);
  }
}

// The stones of colour and the empty cells of a line code, one bit (2p) per
// position.
struct LineMasks {
  std::uint32_t own;
  std::uint32_t empty;
};

inline LineMasks MasksOf(std::uint32_t code, std::int32_t colour) {
  const std::uint32_t low = code & PositionBits;
  const std::uint32_t high = code >> 1 & PositionBits;
  return {colour == Black ? low & ~high : high & ~low, ~(low | high) & PositionBits};
}

// The number of positions of colour right after p, and right before p
// (p >= 1): nonOwn, the positions not of colour, includes both ends.
inline std::int32_t RunAfter(std::uint32_t nonOwn, std::int32_t p) {
  return __builtin_ctz(nonOwn >> (2 * p + 2)) >> 1;
}

inline std::int32_t RunBefore(std::uint32_t nonOwn, std::int32_t p) {
  const std::uint32_t below = nonOwn & (At(p) - 1);
  return (2 * p - 2 - (31 - __builtin_clz(below))) >> 1;
}

inline std::int32_t CapFour(std::int32_t n) { return n < 4 ? n : 4; }

// LineLength of the point (the centre, a stone of colour) from its masks.
inline std::int32_t RunThroughCentre(std::uint32_t nonOwn) {
  return 1 + CapFour(RunBefore(nonOwn, Centre)) + CapFour(RunAfter(nonOwn, Centre));
}

// The completion point on one side of the centre, as FourPointsInDirection
// walks it: the first cell past the run, within four cells, when it is
// empty and a stone there makes five (exactly five for Black). Its position,
// or -1.
inline std::int32_t CompletionBefore(const LineMasks& m, std::uint32_t nonOwn, bool black) {
  const std::int32_t e = Centre - 1 - RunBefore(nonOwn, Centre);
  if (e < Centre - 4 || (m.empty & At(e)) == 0) return -1;
  const std::int32_t n = 1 + CapFour(RunBefore(nonOwn, e)) + CapFour(RunAfter(nonOwn, e));
  return (black ? n == 5 : n >= 5) ? e : -1;
}

inline std::int32_t CompletionAfter(const LineMasks& m, std::uint32_t nonOwn, bool black) {
  const std::int32_t e = Centre + 1 + RunAfter(nonOwn, Centre);
  if (e > Centre + 4 || (m.empty & At(e)) == 0) return -1;
  const std::int32_t n = 1 + CapFour(RunBefore(nonOwn, e)) + CapFour(RunAfter(nonOwn, e));
  return (black ? n == 5 : n >= 5) ? e : -1;
}

inline void StorePoint(std::int32_t point, std::int32_t* firstPoint, std::int32_t* secondPoint) {
  if (*firstPoint == -1) {
    *firstPoint = point;
  } else {
    *secondPoint = point;
  }
}

// FourPointsInDirection on the masks of the line of direction d through the
// point with PointIndex centrePoint.
inline std::int32_t FourPointsOnLine(const LineMasks& m, bool black, std::int32_t centrePoint,
                                     std::int32_t d, std::int32_t size,
                                     std::int32_t* firstPoint, std::int32_t* secondPoint) {
  const std::uint32_t nonOwn = ~m.own & PositionBits;
  const std::int32_t step = DirRow[d] * size + DirCol[d];
  const std::int32_t span = 5 * step;
  std::int32_t count = 0;
  const std::int32_t before = CompletionBefore(m, nonOwn, black);
  if (before >= 0) {
    StorePoint(centrePoint + (before - Centre) * step, firstPoint, secondPoint);
    if (*secondPoint - *firstPoint != span) ++count;
  }
  const std::int32_t after = CompletionAfter(m, nonOwn, black);
  if (after >= 0) {
    StorePoint(centrePoint + (after - Centre) * step, firstPoint, secondPoint);
    if (*secondPoint - *firstPoint != span) ++count;
  }
  return count;
}

// Whether a stone of colour at position q (own includes it) makes an open
// four in the line: the run through q is four stones long, the cells at its
// two ends are empty, and each end makes five; a White stone there always
// does (the run gives it four), a Black one exactly five only when the cell
// past that end holds no Black stone. As CountThrees reads
// FourPointsInDirection at the key point with a fresh pair: both ends
// completion points, five steps apart.
inline bool OpenFourAt(std::uint32_t own, std::uint32_t empty, std::int32_t q, bool black) {
  const std::uint32_t nonOwn = ~own & PositionBits;
  const std::int32_t a = q - 1 - RunBefore(nonOwn, q);
  const std::int32_t b = q + 1 + RunAfter(nonOwn, q);
  if (b - a != 5 || (empty & At(a)) == 0 || (empty & At(b)) == 0) return false;
  return !black || ((nonOwn & At(a - 1)) != 0 && (nonOwn & At(b + 1)) != 0);
}

// The key point of a three on each side of the centre: the first cell past
// the run, within three cells, when it is empty and a stone there makes an
// open four. Its position, or -1. Whether Black may play it is left to the
// caller.
inline std::int32_t ThreeKeyBefore(const LineMasks& m, bool black) {
  const std::uint32_t nonOwn = ~m.own & PositionBits;
  const std::int32_t e = Centre - 1 - RunBefore(nonOwn, Centre);
  if (e < Centre - 3 || (m.empty & At(e)) == 0) return -1;
  return OpenFourAt(m.own | At(e), m.empty & ~At(e), e, black) ? e : -1;
}

inline std::int32_t ThreeKeyAfter(const LineMasks& m, bool black) {
  const std::uint32_t nonOwn = ~m.own & PositionBits;
  const std::int32_t e = Centre + 1 + RunAfter(nonOwn, Centre);
  if (e > Centre + 3 || (m.empty & At(e)) == 0) return -1;
  return OpenFourAt(m.own | At(e), m.empty & ~At(e), e, black) ? e : -1;
}

// The four lines through a point, the point holding colour.
struct PointLines {
  LineMasks line[DirectionCount];
};

[[gnu::always_inline]] inline PointLines LinesOf(const std::int32_t* cells, std::int32_t row,
                                                std::int32_t col, std::int32_t size,
                                                std::int32_t colour) {
  const Reaches r = ReachesOf(row, col, size);
  const std::int32_t cell = row * MaxBoardSize + col;
  const bool inside = InsideArray(cell);
  const std::uint32_t centre = static_cast<std::uint32_t>(colour) << (2 * Centre);
  PointLines lines;
  lines.line[0] =
      MasksOf(LineCode<MaxBoardSize>(cells, cell, inside, r.neg[0], r.pos[0]) | centre, colour);
  lines.line[1] = MasksOf(LineCode<1>(cells, cell, inside, r.neg[1], r.pos[1]) | centre, colour);
  lines.line[2] = MasksOf(
      LineCode<MaxBoardSize + 1>(cells, cell, inside, r.neg[2], r.pos[2]) | centre, colour);
  lines.line[3] = MasksOf(
      LineCode<MaxBoardSize - 1>(cells, cell, inside, r.neg[3], r.pos[3]) | centre, colour);
  return lines;
}

inline LineMasks LineOf(const std::int32_t* cells, std::int32_t row, std::int32_t col,
                        std::int32_t size, std::int32_t colour, std::int32_t d) {
  const Reaches r = ReachesOf(row, col, size);
  const std::uint32_t code = LineCodeOf(d, cells, row * MaxBoardSize + col, r.neg[d], r.pos[d]) |
                             static_cast<std::uint32_t>(colour) << (2 * Centre);
  return MasksOf(code, colour);
}

inline std::int32_t FoursOfLines(const PointLines& lines, bool black, std::int32_t row,
                                 std::int32_t col, std::int32_t size, std::int32_t* firstPoint,
                                 std::int32_t* secondPoint) {
  *firstPoint = -1;
  *secondPoint = -1;
  const std::int32_t centrePoint = row * size + col;
  std::int32_t total = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    total += FourPointsOnLine(lines.line[d], black, centrePoint, d, size, firstPoint, secondPoint);
  }
  return total;
}

std::int32_t Forbidden(std::int32_t* cells, std::int32_t row, std::int32_t col,
                       std::int32_t size);

// The directions of directions (bit d for d) with a three of the stone at
// (row, col), which holds colour on the board, counted until limit. A Black
// three counts only where its key point is not forbidden.
std::int32_t ThreesOfLines(std::int32_t* cells, const PointLines& lines, std::int32_t colour,
                           std::int32_t row, std::int32_t col, std::int32_t size,
                           std::int32_t limit, std::int32_t directions) {
  const bool black = colour == Black;
  std::int32_t total = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    if ((directions >> d & 1) == 0) continue;
    // Once one side has supplied a three the direction counts once whatever
    // the other side holds, so the other side is not examined.
    bool found = false;
    for (std::int32_t side = 0; side < 2 && !found; ++side) {
      const std::int32_t e =
          side == 0 ? ThreeKeyBefore(lines.line[d], black) : ThreeKeyAfter(lines.line[d], black);
      if (e < 0) continue;
      found = !black ||
              Forbidden(cells, row + (e - Centre) * DirRow[d], col + (e - Centre) * DirCol[d],
                        size) == 0;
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

// The near word of the point at cell; Clamp: some cell may lie outside the
// array, and the fields of the cells above the top row are cleared.
template <bool Clamp>
[[gnu::always_inline]] inline std::uint64_t NearCode(const std::int32_t* cells, std::int32_t cell,
                                                     std::int32_t row) {
  auto at = [cells, cell](std::int32_t offset) -> std::uint64_t {
    std::int32_t i = cell + offset;
    if (Clamp) i = static_cast<std::uint32_t>(i) < static_cast<std::uint32_t>(BoardCells) ? i : cell;
    return static_cast<std::uint32_t>(cells[i]);
  };
  constexpr std::int32_t S0 = MaxBoardSize;
  constexpr std::int32_t S2 = MaxBoardSize + 1;
  constexpr std::int32_t S3 = MaxBoardSize - 1;
  const std::uint64_t line0 = at(-4 * S0) | at(-3 * S0) << 2 | at(-2 * S0) << 4 | at(-S0) << 6 |
                              at(S0) << 8 | at(2 * S0) << 10 | at(3 * S0) << 12 |
                              at(4 * S0) << 14;
  const std::uint64_t line1 = at(-4) | at(-3) << 2 | at(-2) << 4 | at(-1) << 6 | at(1) << 8 |
                              at(2) << 10 | at(3) << 12 | at(4) << 14;
  const std::uint64_t line2 = at(-4 * S2) | at(-3 * S2) << 2 | at(-2 * S2) << 4 | at(-S2) << 6 |
                              at(S2) << 8 | at(2 * S2) << 10 | at(3 * S2) << 12 |
                              at(4 * S2) << 14;
  const std::uint64_t line3 = at(-4 * S3) | at(-3 * S3) << 2 | at(-2 * S3) << 4 | at(-S3) << 6 |
                              at(S3) << 8 | at(2 * S3) << 10 | at(3 * S3) << 12 |
                              at(4 * S3) << 14;
  std::uint64_t code = line0 | line1 << 16 | line2 << 32 | line3 << 48;
  if (Clamp && row < NearReach) {
    // Lines 0, 2 and 3 lose their first 4 - row fields... the cells before
    // the point lie above it.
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

// The number of Black fields in each lane of bits (one bit per field).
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

// The line code of direction d from the near word and the two cells five
// steps away, the point holding colour.
template <std::int32_t Step>
[[gnu::always_inline]] inline LineMasks FullLine(const std::int32_t* cells, std::int32_t cell,
                                                 std::uint64_t near, std::int32_t d,
                                                 std::int32_t neg, std::int32_t pos,
                                                 std::int32_t colour) {
  const std::uint32_t lane = static_cast<std::uint32_t>(near >> (16 * d)) & 0xffff;
  const std::int32_t before = cell - Reach * Step;
  const std::int32_t after = cell + Reach * Step;
  const std::uint32_t far =
      CellCode(cells + (before >= 0 ? before : cell)) << 2 |
      CellCode(cells + (after < BoardCells ? after : cell)) << (2 * LastPosition - 2);
  const std::uint32_t code = (lane & 0xff) << 4 | (lane >> 8) << (2 * Centre + 2) | far |
                             static_cast<std::uint32_t>(colour) << (2 * Centre) |
                             OffBoard.code[neg][pos];
  return MasksOf(code, colour);
}

inline std::int32_t LineCount(std::int32_t lines) {
  return (lines & 1) + (lines >> 1 & 1) + (lines >> 2 & 1) + (lines >> 3 & 1);
}

[[gnu::noinline]] std::int32_t FullForbiddenTest(std::int32_t* cells, std::int32_t row,
                                                 std::int32_t col, std::int32_t size,
                                                 std::uint64_t near, std::int32_t threeLines,
                                                 bool mayOverline, bool mayDoubleFour);

std::int32_t Forbidden(std::int32_t* cells, std::int32_t row, std::int32_t col,
                       std::int32_t size) {
  const std::int32_t cell = row * MaxBoardSize + col;
  // Only the cells above the top row lie outside the array, unless the
  // board leaves no margin for four steps past its last row and column.
  const std::uint64_t near = row >= NearReach && size + NearReach <= MaxBoardSize
                                 ? NearCode<false>(cells, cell, row)
                                 : NearCode<true>(cells, cell, row);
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
  lines.line[0] = FullLine<MaxBoardSize>(cells, cell, near, 0, r.neg[0], r.pos[0], Black);
  lines.line[1] = FullLine<1>(cells, cell, near, 1, r.neg[1], r.pos[1], Black);
  lines.line[2] = FullLine<MaxBoardSize + 1>(cells, cell, near, 2, r.neg[2], r.pos[2], Black);
  lines.line[3] = FullLine<MaxBoardSize - 1>(cells, cell, near, 3, r.neg[3], r.pos[3], Black);
  // Exactly five wins whatever else the stone makes, at every level of the
  // recursion (the key points of threes included).
  std::int32_t longest = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    const std::int32_t n = RunThroughCentre(~lines.line[d].own & PositionBits);
    if (n == 5) return 0;
    if (n > longest) longest = n;
  }
  if (mayOverline && longest >= 6) return 1;
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  if (mayDoubleFour && FoursOfLines(lines, true, row, col, size, &firstPoint, &secondPoint) >= 2) {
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


void CopyGridToBoard(RenjuBoard& board) {
  for (std::int32_t& cell : board.cells) cell = Empty;
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      Cell(board.cells, row, col) = CellAt(row, col);
    }
  }
  board.lastColor = GetLastColor();
}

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
  return FourPointsOnLine(LineOf(board.cells, row, col, size, colour, d), colour == Black,
                          row * size + col, d, size, firstPoint, secondPoint);
}

std::int32_t CountFours(const RenjuBoard& board, std::int32_t colour, std::int32_t row,
                        std::int32_t col, std::int32_t* firstPoint, std::int32_t* secondPoint) {
  const std::int32_t size = BoardSize;
  return FoursOfLines(LinesOf(board.cells, row, col, size, colour), colour == Black, row, col,
                      size, firstPoint, secondPoint);
}

std::int32_t CountThrees(RenjuBoard& board, std::int32_t colour, std::int32_t row,
                         std::int32_t col) {
  const std::int32_t size = BoardSize;
  // A Black three's key point is judged with the stone on the board.
  std::int32_t& cell = board.cells[row * MaxBoardSize + col];
  const std::int32_t saved = cell;
  cell = colour;
  const std::int32_t threes = ThreesOfLines(board.cells, LinesOf(board.cells, row, col, size, colour),
                                            colour, row, col, size, DirectionCount, 0xf);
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
      if (FoursOfLines(LinesOf(cells, row, col, size, colour), colour == Black, row, col, size,
                       &first, &second) == 0) {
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
