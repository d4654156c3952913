// The two halves of a line through a point, as the rules read them: the
// five cells before the point and the five after it, two bits a cell (0
// empty, 1 Black, 2 White, 3 off the board), each half looked up in a table
// that says what a stone of a colour at the point makes on that side. The
// rules build the halves from the board's cells; the VCF search builds the
// same halves from its lines' bit masks, so that both read fours alike.
#pragma once

#include <cstdint>

#include "engine/board.h"
#include "engine/rules.h"

namespace half_lines {

// The cells read on each side of the point.
constexpr std::int32_t Reach = 5;

// Everything the operations ask of one side of a line follows from the five
// cells of that side and, for the five a stone would make, the length of
// the run on the other side. So each half of a line code (ten bits) indexes
// a table, one per colour and side, whose entry says, for a stone of that
// colour at the point:
// - bits 0..2: run, the stones of the colour next to the point on this side
//   (0..5);
// - bits 3..7: bit 3 + r is set when the first cell past the run, within
//   four cells, is empty and a stone there makes five (exactly five for
//   Black) while the run on the other side is r (4: four or more). It is the
//   side's completion point, run + 1 cells away;
// - bit 8: the end is open, for the open four of a three on the other side:
//   the first cell past the run, within three cells, is empty and, for
//   Black, the cell after it holds no Black stone (else that end would make
//   six);
// - bits 9..11: bit 9 + r is set when the first cell past the run, within
//   three cells, is empty and a stone there makes four in a row through the
//   point, with r stones on the other side, whose far end on this side is
//   open as above: the key point of a three, run + 1 cells away, when the
//   other side's end is open too.
// The before side is stored as the code holds it (the farthest cell first),
// the after side nearest first.

constexpr std::uint32_t RunBits = 7;
constexpr std::int32_t FourShift = 3;
constexpr std::uint32_t OpenEnd = 1u << 8;
constexpr std::int32_t ThreeShift = 9;

constexpr std::uint16_t HalfEntry(std::int32_t colour, const std::int32_t (&cell)[Reach]) {
  auto own = [&](std::int32_t i) { return i < Reach && cell[i] == colour; };
  auto empty = [&](std::int32_t i) { return i < Reach && cell[i] == Empty; };
  const bool black = colour == Black;
  std::int32_t run = 0;
  while (own(run)) ++run;
  std::uint32_t entry = static_cast<std::uint32_t>(run);
  if (run <= 3 && empty(run)) {
    std::int32_t beyond = 0;
    while (own(run + 1 + beyond)) ++beyond;
    for (std::int32_t r = 0; r <= 4; ++r) {
      const std::int32_t n = 1 + (beyond < 4 ? beyond : 4) + (run + 1 + r < 4 ? run + 1 + r : 4);
      if (black ? n == 5 : n >= 5) entry |= 1u << (FourShift + r);
    }
  }
  if (run <= 2 && empty(run)) {
    if (!black || !own(run + 1)) entry |= OpenEnd;
    for (std::int32_t r = 0; r <= 2; ++r) {
      // The key point, then need stones past it, then the open far end.
      const std::int32_t need = 2 - run - r;
      if (need < 0) continue;
      bool fits = true;
      for (std::int32_t k = 1; k <= need; ++k) fits = fits && own(run + k);
      const std::int32_t end = run + 1 + need;
      if (fits && empty(end) && (!black || !own(end + 1))) entry |= 1u << (ThreeShift + r);
    }
  }
  return static_cast<std::uint16_t>(entry);
}

struct HalfTables {
  std::uint16_t before[3][1 << (2 * Reach)];  // [colour][half code]; colour 0 unused
  std::uint16_t after[3][1 << (2 * Reach)];
};

constexpr HalfTables MakeHalfTables() {
  HalfTables t{};
  for (std::int32_t colour = Black; colour <= White; ++colour) {
    for (std::int32_t code = 0; code < (1 << (2 * Reach)); ++code) {
      std::int32_t nearFirst[Reach] = {};
      std::int32_t farFirst[Reach] = {};
      for (std::int32_t i = 0; i < Reach; ++i) {
        nearFirst[i] = code >> (2 * i) & 3;
        farFirst[Reach - 1 - i] = code >> (2 * i) & 3;
      }
      t.after[colour][code] = HalfEntry(colour, nearFirst);
      t.before[colour][code] = HalfEntry(colour, farFirst);
    }
  }
  return t;
}

inline constexpr HalfTables Halves = MakeHalfTables();

// The two entries of a line: its code's halves looked up for colour.
struct LineView {
  std::uint32_t before;
  std::uint32_t after;
};

inline LineView ViewOfHalves(std::uint32_t before, std::uint32_t after, std::int32_t colour) {
  return {Halves.before[colour][before], Halves.after[colour][after]};
}

inline std::uint32_t CapFour(std::uint32_t n) { return n < 4 ? n : 4; }

// LineLength of the point, a stone of colour.
inline std::int32_t RunThroughCentre(const LineView& v) {
  return static_cast<std::int32_t>(1 + CapFour(v.before & RunBits) + CapFour(v.after & RunBits));
}

inline void StorePoint(std::int32_t point, std::int32_t* firstPoint, std::int32_t* secondPoint) {
  if (*firstPoint == -1) {
    *firstPoint = point;
  } else {
    *secondPoint = point;
  }
}

// FourPointsInDirection on the line of direction d through the point with
// PointIndex centrePoint.
inline std::int32_t FourPointsOnLine(const LineView& v, std::int32_t centrePoint, std::int32_t d,
                                     std::int32_t size, std::int32_t* firstPoint,
                                     std::int32_t* secondPoint) {
  const std::uint32_t before = v.before & RunBits;
  const std::uint32_t after = v.after & RunBits;
  const std::int32_t step = DirRow[d] * size + DirCol[d];
  const std::int32_t span = 5 * step;
  std::int32_t count = 0;
  if ((v.before >> (FourShift + CapFour(after)) & 1) != 0) {
    StorePoint(centrePoint - static_cast<std::int32_t>(before + 1) * step, firstPoint,
               secondPoint);
    if (*secondPoint - *firstPoint != span) ++count;
  }
  if ((v.after >> (FourShift + CapFour(before)) & 1) != 0) {
    StorePoint(centrePoint + static_cast<std::int32_t>(after + 1) * step, firstPoint,
               secondPoint);
    if (*secondPoint - *firstPoint != span) ++count;
  }
  return count;
}

}  // namespace half_lines
