// The rules engine against the previous one (previous_rules.cpp), which
// walked the lines cell by cell: every operation, at every point, for both
// colours and every direction, on thousands of generated boards, must give
// the same numbers and the same pairs, and leave the board as it was.
//
// The boards: game-like clusters, crowded boards with stones up to the
// edges, clusters with Black fours laid in, boards with fives and overlines
// of either colour already on them (where the cap of four cells per side
// decides), stones packed along the edges and corners, and the 19-line
// board, which leaves no margin in the cell array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "board_picture.h"
#include "engine/rules.h"
#include "previous_rules.h"
#include "record/record.h"

namespace {

constexpr int Cells = MaxBoardSize * MaxBoardSize;

int& At(int row, int col) { return WorkBoard[row * MaxBoardSize + col]; }

// What a comparison saw, so that a test can insist that the boards exercise
// the interesting answers and not only the quick exits.
struct Tally {
  long positions = 0;
  long forbidden = 0;
  long multiFours = 0;  // CountFours of 2 or more
  long threes = 0;      // CountThrees of 1 or more
  long spanHits = 0;    // a given pair whose open-four test changed a count
};

// Board sizes other than 15 are set for a test's length only.
class BoardSizeScope {
 public:
  explicit BoardSizeScope(int size) : saved(BoardSize) { BoardSize = size; }
  ~BoardSizeScope() { BoardSize = saved; }
  BoardSizeScope(const BoardSizeScope&) = delete;
  BoardSizeScope& operator=(const BoardSizeScope&) = delete;

 private:
  int saved;
};

void ClearBoard() {
  for (std::int32_t& cell : WorkBoard) cell = Empty;
}

bool HasFive() { return LineOfFiveOnBoard() != 0; }

// Stones clustered around the centre, colours alternating, no five.
void ClusterPosition(std::mt19937& random, int stones) {
  ClearBoard();
  const double centre = (BoardSize - 1) / 2.0;
  std::normal_distribution<double> spread(centre, BoardSize / 5.5);
  for (int placed = 0, tries = 0; placed < stones && tries < 10000; ++tries) {
    const int row = static_cast<int>(spread(random) + 0.5);
    const int col = static_cast<int>(spread(random) + 0.5);
    if (IsOffBoard(row, col) || At(row, col) != Empty) continue;
    At(row, col) = placed % 2 == 0 ? Black : White;
    if (HasFive()) {
      At(row, col) = Empty;
      continue;
    }
    ++placed;
  }
}

// Stones anywhere, two Black for every White, no five; with edgeBand > 0
// only within that many lines of an edge.
void ScatteredPosition(std::mt19937& random, int stones, int edgeBand) {
  ClearBoard();
  for (int placed = 0, tries = 0; placed < stones && tries < 20000; ++tries) {
    const int row = static_cast<int>(random() % BoardSize);
    const int col = static_cast<int>(random() % BoardSize);
    if (edgeBand > 0) {
      const int fromEdge = std::min(std::min(row, col), std::min(BoardSize - 1 - row,
                                                                  BoardSize - 1 - col));
      if (fromEdge >= edgeBand) continue;
    }
    if (At(row, col) != Empty) continue;
    At(row, col) = random() % 3 == 0 ? White : Black;
    if (HasFive()) {
      At(row, col) = Empty;
      continue;
    }
    ++placed;
  }
}

// A run of length cells of colour from (row, col) in direction d, over
// whatever lies there, where it fits on the board.
void LayRun(int row, int col, int d, int length, int colour, int gap) {
  for (int k = 0; k < length; ++k) {
    const int r = row + k * DirRow[d];
    const int c = col + k * DirCol[d];
    if (IsOffBoard(r, c)) return;
    At(r, c) = k == gap ? Empty : colour;
  }
}

// A cluster with two to four Black fours laid in (four stones and an empty
// cell in a window of five), no five on the board.
bool FourPosition(std::mt19937& random) {
  ClusterPosition(random, 20 + static_cast<int>(random() % 40));
  const int fours = 2 + static_cast<int>(random() % 3);
  for (int laid = 0, tries = 0; laid < fours && tries < 200; ++tries) {
    std::int32_t saved[Cells];
    for (int i = 0; i < Cells; ++i) saved[i] = WorkBoard[i];
    LayRun(static_cast<int>(random() % BoardSize), static_cast<int>(random() % BoardSize),
           static_cast<int>(random() % 4), 5, Black, static_cast<int>(random() % 5));
    if (HasFive()) {
      for (int i = 0; i < Cells; ++i) WorkBoard[i] = saved[i];
      continue;
    }
    ++laid;
  }
  std::int32_t first = -1;
  std::int32_t second = -1;
  return CountFoursOnBoard(Black, &first, &second) != 0;
}

// Scattered stones with runs of four to seven stones of either colour laid
// in, some broken by one empty cell: fives and overlines stay on the board.
void LongRunPosition(std::mt19937& random) {
  ScatteredPosition(random, 15 + static_cast<int>(random() % 60), 0);
  const int runs = 1 + static_cast<int>(random() % 4);
  for (int k = 0; k < runs; ++k) {
    const int length = 4 + static_cast<int>(random() % 4);
    const int gap = random() % 2 == 0 ? -1 : static_cast<int>(random() % length);
    LayRun(static_cast<int>(random() % BoardSize), static_cast<int>(random() % BoardSize),
           static_cast<int>(random() % 4), length, random() % 3 == 0 ? White : Black, gap);
  }
}

std::string Where(int colour, int row, int col, const std::string& before) {
  return "colour " + std::to_string(colour) + " at (" + std::to_string(row) + ", " +
         std::to_string(col) + ")\n" + before;
}

// The point of the line of direction d through (row, col) at offset k, as a
// PointIndex (it may lie off the board: only a number for the pair).
int LinePoint(int row, int col, int d, int k) {
  return (row + k * DirRow[d]) * BoardSize + col + k * DirCol[d];
}

// The operations on a stone of colour at (row, col) of WorkBoard (the
// previous engine's copy holds the same stone).
void CompareStone(std::mt19937& random, std::int32_t* copy, int colour, int row, int col,
                  const std::string& before, Tally* tally) {
  const int size = BoardSize;
  int first = 7, second = 7, oldFirst = 7, oldSecond = 7;
  const int fours = CountFours(colour, row, col, &first, &second);
  ASSERT_EQ(fours, previous::CountFours(copy, size, colour, row, col, &oldFirst, &oldSecond))
      << Where(colour, row, col, before);
  ASSERT_EQ(first, oldFirst) << Where(colour, row, col, before);
  ASSERT_EQ(second, oldSecond) << Where(colour, row, col, before);
  tally->multiFours += fours >= 2;
  for (int d = 0; d < DirectionCount; ++d) {
    // The pair as it stands: empty; one point anywhere; a point set so that
    // a completion point of this line lands five steps after it, which
    // makes the open-four test skip a count; both points set.
    const int span = 5 * (DirRow[d] * size + DirCol[d]);
    const int pairs[4][2] = {
        {-1, -1},
        {static_cast<int>(random() % (size * size)), -1},
        {LinePoint(row, col, d, static_cast<int>(random() % 9) - 4) - span, -1},
        {static_cast<int>(random() % (size * size)), static_cast<int>(random() % (size * size))},
    };
    for (const auto& pair : pairs) {
      first = oldFirst = pair[0];
      second = oldSecond = pair[1];
      const int n = FourPointsInDirection(colour, row, col, d, &first, &second);
      const int oldN =
          previous::FourPointsInDirection(copy, size, colour, row, col, d, &oldFirst, &oldSecond);
      ASSERT_EQ(n, oldN) << "d " << d << " pair " << pair[0] << ", " << pair[1] << "\n"
                         << Where(colour, row, col, before);
      ASSERT_EQ(first, oldFirst) << "d " << d << "\n" << Where(colour, row, col, before);
      ASSERT_EQ(second, oldSecond) << "d " << d << "\n" << Where(colour, row, col, before);
      if (pair[0] != -1 && pair[1] == -1 && second != -1 && second - first == span) {
        ++tally->spanHits;
      }
    }
  }
  const int threes = CountThrees(colour, row, col);
  ASSERT_EQ(threes, previous::CountThrees(copy, size, colour, row, col))
      << Where(colour, row, col, before);
  tally->threes += threes >= 1;
}

// Every operation at every point of WorkBoard against the previous engine.
void CompareBoard(std::mt19937& random, Tally* tally) {
  const int size = BoardSize;
  std::int32_t copy[Cells];
  for (int i = 0; i < Cells; ++i) copy[i] = WorkBoard[i];
  const std::string before = WorkBoardPicture();
  ++tally->positions;
  ASSERT_EQ(LineOfFiveOnBoard(), previous::LineOfFiveOnBoard(copy, size)) << before;
  for (int colour = Black; colour <= White; ++colour) {
    int first = 7, second = 7, oldFirst = 7, oldSecond = 7;
    ASSERT_EQ(CountFoursOnBoard(colour, &first, &second),
              previous::CountFoursOnBoard(copy, size, colour, &oldFirst, &oldSecond))
        << "colour " << colour << "\n"
        << before;
    ASSERT_EQ(first, oldFirst);
    ASSERT_EQ(second, oldSecond);
  }
  for (int row = 0; row < size; ++row) {
    for (int col = 0; col < size; ++col) {
      for (int colour = Black; colour <= White; ++colour) {
        for (int d = 0; d < DirectionCount; ++d) {
          ASSERT_EQ(LineLength(d, colour, row, col),
                    previous::LineLength(copy, size, d, colour, row, col))
              << "d " << d << "\n"
              << Where(colour, row, col, before);
        }
        ASSERT_EQ(LongestLine(colour, row, col),
                  previous::LongestLine(copy, size, colour, row, col))
            << Where(colour, row, col, before);
      }
      const int held = At(row, col);
      if (held != Empty) {
        // The stones already on the board, fives and overlines among them.
        CompareStone(random, copy, held, row, col, before, tally);
        if (::testing::Test::HasFatalFailure()) return;
        continue;
      }
      const int forbidden = IsForbidden(row, col);
      ASSERT_EQ(forbidden, previous::IsForbidden(copy, size, row, col))
          << Where(Black, row, col, before);
      tally->forbidden += forbidden;
      for (int colour = Black; colour <= White; ++colour) {
        At(row, col) = colour;
        copy[row * MaxBoardSize + col] = colour;
        CompareStone(random, copy, colour, row, col, before, tally);
        if (::testing::Test::HasFatalFailure()) return;
        // On the stone being judged, and on a White stone, the verdict is
        // that of the empty point.
        ASSERT_EQ(IsForbidden(row, col), forbidden) << Where(colour, row, col, before);
        At(row, col) = Empty;
        copy[row * MaxBoardSize + col] = Empty;
      }
    }
  }
  ASSERT_EQ(WorkBoardPicture(), before);
  for (int i = 0; i < Cells; ++i) ASSERT_EQ(WorkBoard[i], copy[i]) << "cell " << i;
}

TEST(EngineDifferentialTest, GameLikeAndCrowdedBoards) {
  NewRecord();
  std::mt19937 random(40961);
  Tally tally;
  for (int position = 0; position < 1200; ++position) {
    if (position % 2 == 0) {
      ClusterPosition(random, 10 + position % 80);
    } else {
      ScatteredPosition(random, 20 + position % 110, 0);
    }
    CompareBoard(random, &tally);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(tally.forbidden, 3000) << tally.forbidden;
  EXPECT_GT(tally.multiFours, 3000) << tally.multiFours;
  EXPECT_GT(tally.spanHits, 1000) << tally.spanHits;
}

TEST(EngineDifferentialTest, BlackFoursOnTheBoard) {
  NewRecord();
  std::mt19937 random(5527);
  Tally tally;
  while (tally.positions < 800) {
    if (!FourPosition(random)) continue;
    CompareBoard(random, &tally);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(tally.forbidden, 1000) << tally.forbidden;
}

TEST(EngineDifferentialTest, FivesAndOverlinesOnTheBoard) {
  NewRecord();
  std::mt19937 random(9133);
  Tally tally;
  int withFive = 0;
  for (int position = 0; position < 800; ++position) {
    LongRunPosition(random);
    withFive += HasFive();
    CompareBoard(random, &tally);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(withFive, 300) << withFive;
}

TEST(EngineDifferentialTest, StonesAlongTheEdges) {
  NewRecord();
  std::mt19937 random(12011);
  Tally tally;
  for (int position = 0; position < 800; ++position) {
    ScatteredPosition(random, 20 + position % 60, 1 + position % 3);
    CompareBoard(random, &tally);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(tally.forbidden, 500) << tally.forbidden;
}

// A board with all bits set in the memory around it: a read outside its
// cell array would show in the answers (and, as a local, to the address
// sanitizer).
struct GuardedBoard {
  std::int32_t before[2 * MaxBoardSize];
  RenjuBoard board;
  std::int32_t after[2 * MaxBoardSize];
};

// Dense Black shapes in the corners, where the lines leave the array: every
// operation on the guarded board against the previous engine on a plain
// copy.
TEST(EngineDifferentialTest, NothingOutsideTheCellArrayIsRead) {
  NewRecord();
  std::mt19937 random(60013);
  GuardedBoard guarded;
  for (std::int32_t& v : guarded.before) v = -1;
  for (std::int32_t& v : guarded.after) v = -1;
  RenjuBoard& b = guarded.board;
  long forbidden = 0;
  for (int position = 0; position < 600; ++position) {
    ClearBoard();
    // Stones within eight lines of one corner, three Black for every White.
    const bool bottom = position % 2 != 0;
    const bool right = position % 4 >= 2;
    for (int placed = 0, tries = 0; placed < 12 + position % 20 && tries < 5000; ++tries) {
      int row = static_cast<int>(random() % 8);
      int col = static_cast<int>(random() % 8);
      if (bottom) row = BoardSize - 1 - row;
      if (right) col = BoardSize - 1 - col;
      if (At(row, col) != Empty) continue;
      At(row, col) = random() % 4 == 0 ? White : Black;
      if (HasFive()) {
        At(row, col) = Empty;
        continue;
      }
      ++placed;
    }
    std::int32_t copy[Cells];
    for (int i = 0; i < Cells; ++i) copy[i] = b.cells[i] = WorkBoard[i];
    const std::string before = WorkBoardPicture();
    for (int row = 0; row < BoardSize; ++row) {
      for (int col = 0; col < BoardSize; ++col) {
        std::int32_t& cell = b.cells[row * MaxBoardSize + col];
        if (cell != Empty) continue;
        const int expected = previous::IsForbidden(copy, BoardSize, row, col);
        ASSERT_EQ(IsForbidden(b, row, col), expected) << Where(Black, row, col, before);
        forbidden += expected;
        for (int colour = Black; colour <= White; ++colour) {
          cell = colour;
          copy[row * MaxBoardSize + col] = colour;
          int first = 0, second = 0, oldFirst = 0, oldSecond = 0;
          ASSERT_EQ(CountFours(b, colour, row, col, &first, &second),
                    previous::CountFours(copy, BoardSize, colour, row, col, &oldFirst,
                                         &oldSecond))
              << Where(colour, row, col, before);
          ASSERT_EQ(first, oldFirst);
          ASSERT_EQ(second, oldSecond);
          ASSERT_EQ(CountThrees(b, colour, row, col),
                    previous::CountThrees(copy, BoardSize, colour, row, col))
              << Where(colour, row, col, before);
          cell = Empty;
          copy[row * MaxBoardSize + col] = Empty;
        }
      }
    }
  }
  EXPECT_GT(forbidden, 300) << forbidden;
}

// On 19 lines every cell of the array is on the board: the reads past an
// edge find stones of the next row, or leave the array.
TEST(EngineDifferentialTest, TheNineteenLineBoard) {
  NewRecord();
  BoardSizeScope scope(19);
  std::mt19937 random(1919);
  Tally tally;
  for (int position = 0; position < 300; ++position) {
    switch (position % 3) {
      case 0:
        ScatteredPosition(random, 60 + position % 140, 0);
        break;
      case 1:
        ScatteredPosition(random, 30 + position % 60, 2);
        break;
      default:
        LongRunPosition(random);
        break;
    }
    CompareBoard(random, &tally);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(tally.forbidden, 500) << tally.forbidden;
}

}  // namespace
