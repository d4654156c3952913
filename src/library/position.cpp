// Equal positions: every node whose stones and side to move equal a given
// position under one of the 8 symmetries of the board. One walk of the tree
// keeps the position's hash under each symmetry; the nodes whose smallest
// hash matches are then compared stone by stone.
#include <algorithm>
#include <cstring>

#include "library/library.h"

namespace {

constexpr std::int32_t Lines = 15;
constexpr std::int32_t Cells = Lines * Lines;
constexpr std::int32_t Symmetries = 8;

// The cell a cell goes to under symmetry s: bit 0 mirrors the columns,
// bit 1 the rows, bit 2 swaps rows and columns.
std::int32_t MapCell(std::int32_t s, std::int32_t cell) {
  std::int32_t row = cell / Lines;
  std::int32_t col = cell % Lines;
  if (s & 1) col = Lines - 1 - col;
  if (s & 2) row = Lines - 1 - row;
  if (s & 4) std::swap(row, col);
  return row * Lines + col;
}

struct Tables {
  std::uint64_t key[2][Cells];  // black, white
  std::uint64_t whiteToMove;
  std::int16_t map[Symmetries][Cells];
};

std::uint64_t SplitMix(std::uint64_t* state) {
  std::uint64_t z = (*state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

const Tables& TheTables() {
  static const Tables tables = [] {
    Tables t;
    std::uint64_t state = 0x6C696272617279ull;
    for (auto& colour : t.key) {
      for (std::uint64_t& k : colour) k = SplitMix(&state);
    }
    t.whiteToMove = SplitMix(&state);
    for (std::int32_t s = 0; s < Symmetries; ++s) {
      for (std::int32_t c = 0; c < Cells; ++c) t.map[s][c] = static_cast<std::int16_t>(MapCell(s, c));
    }
    return t;
  }();
  return tables;
}

struct Hashes {
  std::uint64_t h[Symmetries];
};

std::int32_t CellOf(std::uint8_t point) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  return LibPointRowCol(point, &row, &col) ? row * Lines + col : -1;
}

void AddStone(const Tables& t, Hashes* hashes, std::int32_t colour, std::int32_t cell) {
  for (std::int32_t s = 0; s < Symmetries; ++s) hashes->h[s] ^= t.key[colour - 1][t.map[s][cell]];
}

std::uint64_t Smallest(const Hashes& hashes) {
  return *std::min_element(hashes.h, hashes.h + Symmetries);
}

std::int32_t SameUnderSymmetry(const std::uint8_t a[Cells], const std::uint8_t b[Cells]) {
  const Tables& t = TheTables();
  for (std::int32_t s = 0; s < Symmetries; ++s) {
    std::int32_t same = 1;
    for (std::int32_t c = 0; c < Cells && same; ++c) same = a[c] == b[t.map[s][c]];
    if (same) return 1;
  }
  return 0;
}

}  // namespace

void LibPositionOf(const Library& library, std::int32_t node, std::uint8_t cells[225]) {
  std::memset(cells, 0, Cells);
  std::int32_t number = LibMoveNumber(library, node);
  for (std::int32_t n = node; n > 0; n = library.nodes[n].parent) {
    const LibNode& x = library.nodes[n];
    if (!LibIsMove(x)) continue;
    const std::int32_t cell = CellOf(x.point);
    // A later move on a taken point cannot be; the earliest stone stays.
    if (cell >= 0) cells[cell] = static_cast<std::uint8_t>(number % 2 == 1 ? 1 : 2);
    --number;
  }
}

void FindLibPosition(const Library& library, const std::uint8_t cells[225], std::int32_t blackToMove,
                     std::vector<std::int32_t>* found) {
  found->clear();
  const Tables& t = TheTables();
  Hashes target = {};
  for (std::int32_t c = 0; c < Cells; ++c) {
    if (cells[c] == 1 || cells[c] == 2) {
      AddStone(t, &target, cells[c], c);
    }
  }
  if (!blackToMove) {
    for (std::uint64_t& h : target.h) h ^= t.whiteToMove;
  }
  const std::uint64_t wanted = Smallest(target);

  // Depth-first with the hashes of the path on a stack (iterative: lines
  // may be very deep). A node's hashes are its parent's with its stone.
  struct Frame {
    std::int32_t node;
    std::int32_t number;  // move number of node
    Hashes hashes;        // without the side to move
  };
  std::vector<Frame> stack;
  stack.push_back({0, 0, Hashes{}});
  std::vector<std::int32_t> candidates;
  std::vector<std::int32_t> children;
  while (!stack.empty()) {
    const Frame frame = stack.back();
    stack.pop_back();
    Hashes h = frame.hashes;
    if (frame.number % 2 == 1) {
      for (std::uint64_t& x : h.h) x ^= t.whiteToMove;
    }
    if (Smallest(h) == wanted) candidates.push_back(frame.node);
    children.clear();
    for (std::int32_t c = library.nodes[frame.node].firstChild; c != NoLibNode; c = library.nodes[c].nextSibling) {
      children.push_back(c);
    }
    // Last child pushed first, so that the walk goes in pre-order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const LibNode& child = library.nodes[*it];
      if (!LibIsMove(child)) continue;
      Frame next = {*it, frame.number + 1, frame.hashes};
      const std::int32_t cell = CellOf(child.point);
      if (cell >= 0) AddStone(t, &next.hashes, frame.number % 2 == 0 ? 1 : 2, cell);
      stack.push_back(next);
    }
  }
  std::uint8_t position[Cells];
  for (std::int32_t node : candidates) {
    LibPositionOf(library, node, position);
    const std::int32_t black = LibMoveNumber(library, node) % 2 == 0;
    if (black == (blackToMove ? 1 : 0) && SameUnderSymmetry(cells, position)) found->push_back(node);
  }
}

void FindLibPositionOf(const Library& library, std::int32_t node, std::vector<std::int32_t>* found) {
  std::uint8_t cells[Cells];
  LibPositionOf(library, node, cells);
  FindLibPosition(library, cells, LibMoveNumber(library, node) % 2 == 0, found);
}

std::string LibPathText(const Library& library, std::int32_t node) {
  std::vector<std::int32_t> path;
  for (std::int32_t n = node; n > 0; n = library.nodes[n].parent) {
    if (LibIsMove(library.nodes[n])) path.push_back(n);
  }
  std::string text;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (!text.empty()) text.push_back(' ');
    std::int32_t row = 0;
    std::int32_t col = 0;
    if (!LibPointRowCol(library.nodes[*it].point, &row, &col)) {
      text += "pass";
      continue;
    }
    text.push_back(static_cast<char>('A' + col));
    text += std::to_string(row + 1);
  }
  return text;
}
