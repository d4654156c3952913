// The VCF search reads a candidate's fours from its lines' bit masks; the
// rules read them from the cells. Both must count every four alike, or the
// searches take another course: here the masks' reading is compared with
// FourPointsInDirection and CountFours at every point of generated boards,
// for both colours, near the edges, on Black's overlines and fives, with a
// stone of the other colour the masks do not hold, and on the 19-line board;
// and the masks' first look at Black's forbidden points never passes over
// one that IsForbidden finds.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "engine/rules.h"
#include "engine/windows.h"

namespace {

struct BoardSizeScope {
  explicit BoardSizeScope(std::int32_t size) : saved(BoardSize) { BoardSize = size; }
  ~BoardSizeScope() { BoardSize = saved; }
  std::int32_t saved;
};

// The masks of board's lines from its cells, counted plainly, leaving out
// skip (a cell whose stone the masks are not to hold, or -1).
void FillMasks(const LineTable& lines, RenjuBoard& board, int skip) {
  for (int l = 0; l < MaxLines; ++l) {
    board.lineStones[Black][l] = 0;
    board.lineStones[White][l] = 0;
  }
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      const int cell = row * MaxBoardSize + col;
      const std::int32_t colour = board.cells[cell];
      if (colour == Empty || cell == skip) continue;
      for (int d = 0; d < DirectionCount; ++d) {
        board.lineStones[colour][lines.cellLine[d][cell]] |= 1u << lines.cellBit[d][cell];
      }
    }
  }
}

// How a board is made: its crowding, and where its stones go.
struct BoardKind {
  const char* name;
  int stones;        // stones put down (some land on taken cells)
  int blackPercent;  // of them Black
  bool edges;        // only within three lines of the edge
  bool runs;         // in runs of two to six along a line, for fives and overlines
};

void MakeBoard(std::mt19937& random, const BoardKind& kind, RenjuBoard& board) {
  for (std::int32_t& c : board.cells) c = Empty;
  const std::int32_t size = BoardSize;
  auto pick = [&]() {
    for (;;) {
      const std::int32_t row = static_cast<std::int32_t>(random() % size);
      const std::int32_t col = static_cast<std::int32_t>(random() % size);
      const bool nearEdge = row < 3 || col < 3 || row >= size - 3 || col >= size - 3;
      if (!kind.edges || nearEdge) return row * MaxBoardSize + col;
    }
  };
  for (int i = 0; i < kind.stones; ++i) {
    const std::int32_t colour =
        static_cast<int>(random() % 100) < kind.blackPercent ? Black : White;
    const int start = pick();
    if (!kind.runs) {
      board.cells[start] = colour;
      continue;
    }
    const int d = static_cast<int>(random() % DirectionCount);
    const int length = 2 + static_cast<int>(random() % 5);
    std::int32_t row = start / MaxBoardSize;
    std::int32_t col = start % MaxBoardSize;
    for (int k = 0; k < length && row >= 0 && row < size && col >= 0 && col < size; ++k) {
      // Now and then a gap, for broken fours.
      if (random() % 5 != 0) board.cells[row * MaxBoardSize + col] = colour;
      row += DirRow[d];
      col += DirCol[d];
    }
  }
}

// Every point of the board, as a stone of each colour, direction by
// direction with the pair carried over as CountFours carries it (and from
// a pair already holding points), then as CountFours. foreign: also with
// a stone of the other colour on a cell of the point's lines that the
// masks leave out.
::testing::AssertionResult ReadAlike(const LineTable& lines, RenjuBoard& board,
                                     std::mt19937& random, bool foreign) {
  const std::int32_t size = BoardSize;
  for (std::int32_t row = 0; row < size; ++row) {
    for (std::int32_t col = 0; col < size; ++col) {
      const int cell = row * MaxBoardSize + col;
      const std::int32_t point = row * size + col;
      const std::int32_t held = board.cells[cell];
      for (std::int32_t colour = Black; colour <= White; ++colour) {
        int other = -1;
        std::int32_t otherHeld = Empty;
        if (foreign) {
          // A cell up to five steps away on one of the point's lines.
          const int d = static_cast<int>(random() % DirectionCount);
          const int k = (1 + static_cast<int>(random() % 5)) * (random() % 2 == 0 ? 1 : -1);
          const std::int32_t r = row + k * DirRow[d];
          const std::int32_t c = col + k * DirCol[d];
          if (r < 0 || r >= size || c < 0 || c >= size) continue;
          other = r * MaxBoardSize + c;
          otherHeld = board.cells[other];
          board.cells[other] = colour ^ 3;
        }
        FillMasks(lines, board, other);
        board.cells[cell] = colour;
        for (int start = 0; start < 3; ++start) {
          // The pair as it stands: empty, one point, two points.
          const std::int32_t seedFirst = start == 0 ? -1 : static_cast<std::int32_t>(random() % (size * size));
          const std::int32_t seedSecond = start < 2 ? -1 : static_cast<std::int32_t>(random() % (size * size));
          std::int32_t wantFirst = seedFirst;
          std::int32_t wantSecond = seedSecond;
          std::int32_t gotFirst = seedFirst;
          std::int32_t gotSecond = seedSecond;
          for (std::int32_t d = 0; d < DirectionCount; ++d) {
            const std::int32_t want =
                FourPointsInDirection(board, colour, row, col, d, &wantFirst, &wantSecond);
            const std::int32_t got = FourPointsFromMasks(lines, board, colour, cell, d, other,
                                                         point, size, &gotFirst, &gotSecond);
            if (got != want || gotFirst != wantFirst || gotSecond != wantSecond) {
              board.cells[cell] = held;
              if (other >= 0) board.cells[other] = otherHeld;
              return ::testing::AssertionFailure()
                     << "colour " << colour << " at row " << row << ", column " << col
                     << ", direction " << d << ", other stone at cell " << other << ": masks "
                     << got << " (" << gotFirst << ", " << gotSecond << "), rules " << want
                     << " (" << wantFirst << ", " << wantSecond << ")";
            }
          }
        }
        // The whole count, as the search sums it over the directions.
        std::int32_t wantFirst = -1;
        std::int32_t wantSecond = -1;
        const std::int32_t want = CountFours(board, colour, row, col, &wantFirst, &wantSecond);
        std::int32_t gotFirst = -1;
        std::int32_t gotSecond = -1;
        std::int32_t got = 0;
        for (std::int32_t d = 0; d < DirectionCount; ++d) {
          got += FourPointsFromMasks(lines, board, colour, cell, d, other, point, size, &gotFirst,
                                     &gotSecond);
        }
        board.cells[cell] = held;
        if (other >= 0) board.cells[other] = otherHeld;
        if (got != want || gotFirst != wantFirst || gotSecond != wantSecond) {
          return ::testing::AssertionFailure()
                 << "CountFours of colour " << colour << " at row " << row << ", column " << col
                 << ": masks " << got << " (" << gotFirst << ", " << gotSecond << "), rules "
                 << want << " (" << wantFirst << ", " << wantSecond << ")";
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

const BoardKind Kinds[] = {
    {"sparse", 20, 50, false, false},
    {"game-like", 60, 50, false, false},
    {"crowded", 160, 50, false, false},
    {"mostly Black runs", 25, 80, false, true},
    {"mostly White runs", 25, 20, false, true},
    {"runs at the edges", 20, 50, true, true},
    {"stones at the edges", 60, 50, true, false},
};

TEST(FourMasksTest, TheMasksCountEveryFourAsTheRulesDo) {
  std::mt19937 random(20270102);
  for (const std::int32_t size : {15, 19}) {
    const BoardSizeScope scope(size);
    static LineTable lines;
    lines.builtFor = 0;
    lines.Build(size);
    static RenjuBoard board;
    for (const BoardKind& kind : Kinds) {
      const int boards = size == 15 ? 300 : 60;
      for (int n = 0; n < boards; ++n) {
        MakeBoard(random, kind, board);
        ASSERT_TRUE(ReadAlike(lines, board, random, n % 2 == 1))
            << size << " lines, " << kind.name << " board " << n;
      }
    }
  }
}

// The shapes where a plain run count would part from the rules: the rules
// read five cells each side and count at most four stones a side, so a
// stone that already makes five (or more) with a gap next to it has a
// completion point for them, and so must it for the masks.
TEST(FourMasksTest, StonesThatAlreadyMakeFiveReadAsTheRulesReadThem) {
  static LineTable lines;
  lines.builtFor = 0;
  lines.Build(BoardSize);
  static RenjuBoard board;
  // Row 7 of each board.
  const char* const rows[] = {
      "...XXXX.XXX....",  // a five through a point, then a gap
      "..XXXX.X.......",  // five on one side of a point
      "...OOOO.OOO....",
      "..OOOO.O.......",
      "X.XXXX.XXXX.X..",  // runs past five cells on both sides
      "XXXXXXX.XXXXXXX",  // the whole row
      "OOOOOOO.OOOOOOO",
      ".......XXXX.X..",  // an overline's completion point: none for Black
      ".......OOOO.O..",
  };
  for (const char* const row : rows) {
    for (std::int32_t& cell : board.cells) cell = Empty;
    for (int col = 0; col < 15; ++col) {
      const char s = row[col];
      board.cells[7 * MaxBoardSize + col] = s == 'X' ? Black : s == 'O' ? White : Empty;
    }
    // Every point, as a stone of either colour.
    std::mt19937 random(7);
    ASSERT_TRUE(ReadAlike(lines, board, random, false)) << row;
  }
}

// Every point IsForbidden finds forbidden, the masks say may be, on boards
// heavy with Black runs (double threes, double fours, overlines, fives that
// lift the ban), at the edges, on both board sizes; also with a Black stone
// on the cells that the masks do not hold and name as the extra one.
TEST(FourMasksTest, EveryForbiddenPointIsOneTheMasksMayForbid) {
  std::mt19937 random(20270103);
  int forbidden = 0;
  for (const std::int32_t size : {15, 19}) {
    const BoardSizeScope scope(size);
    static LineTable lines;
    lines.builtFor = 0;
    lines.Build(size);
    static RenjuBoard board;
    for (const BoardKind& kind : Kinds) {
      for (int n = 0; n < (size == 15 ? 300 : 60); ++n) {
        MakeBoard(random, kind, board);
        // Half the boards with a Black stone the masks leave out.
        int extra = -1;
        if (n % 2 == 1) {
          const int cell = static_cast<int>((random() % size) * MaxBoardSize + random() % size);
          if (board.cells[cell] == Empty) {
            extra = cell;
            board.cells[cell] = Black;
          }
        }
        FillMasks(lines, board, extra);
        for (std::int32_t row = 0; row < size; ++row) {
          for (std::int32_t col = 0; col < size; ++col) {
            const int cell = row * MaxBoardSize + col;
            if (board.cells[cell] != Empty) continue;
            if (IsForbidden(board, row, col) == 0) continue;
            ++forbidden;
            ASSERT_TRUE(MayBeForbidden(lines, board, cell, extra))
                << size << " lines, " << kind.name << " board " << n << ": row " << row
                << ", column " << col << ", extra Black stone at cell " << extra;
          }
        }
      }
    }
  }
  EXPECT_GT(forbidden, 1000);
}

}  // namespace
