// The rules engine against a plain transcription of its algorithms, on many
// generated positions. The engine is tuned for speed (inlined walks, an early
// exit for points that cannot be forbidden, threes counted only as far as
// the forbidden test needs); none of that may change a single answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "board_picture.h"
#include "engine/rules.h"
#include "record/record.h"

namespace {

// The reference works on its own copy of the board.
std::int32_t Ref[MaxBoardSize * MaxBoardSize];

int& RefCell(int row, int col) { return Ref[row * MaxBoardSize + col]; }

int RefLineLength(int d, int colour, int row, int col) {
  int result = 1;
  for (int side = -1; side <= 1; side += 2) {
    for (int distance = 1; distance <= 4; ++distance) {
      const int r = row + side * distance * DirRow[d];
      const int c = col + side * distance * DirCol[d];
      if (IsOffBoard(r, c) || RefCell(r, c) != colour) break;
      ++result;
    }
  }
  return result;
}

int RefLongestLine(int colour, int row, int col) {
  int best = 0;
  for (int d = 0; d < 4; ++d) {
    const int n = RefLineLength(d, colour, row, col);
    if (n == 5) return best;
    if (n > best) best = n;
  }
  return best;
}

int RefFourPoints(int colour, int row, int col, int d, int* first, int* second) {
  int count = 0;
  for (int side = -1; side <= 1; side += 2) {
    for (int distance = 1; distance <= 4; ++distance) {
      const int r = row + side * distance * DirRow[d];
      const int c = col + side * distance * DirCol[d];
      if (IsOffBoard(r, c) || RefCell(r, c) == (colour ^ 3)) break;
      if (RefCell(r, c) == colour) continue;
      const int m = RefLineLength(d, colour, r, c);
      if (m < 5 || (colour == Black && m > 5)) break;
      if (*first == -1) {
        *first = ToPointIndex(r, c);
      } else {
        *second = ToPointIndex(r, c);
      }
      if (*second - *first != 5 * (DirRow[d] * BoardSize + DirCol[d])) ++count;
      break;
    }
  }
  return count;
}

int RefCountFours(int colour, int row, int col, int* first, int* second) {
  *first = -1;
  *second = -1;
  int total = 0;
  for (int d = 0; d < 4; ++d) total += RefFourPoints(colour, row, col, d, first, second);
  return total;
}

int RefIsForbidden(int row, int col);

int RefCountThrees(int colour, int row, int col) {
  int total = 0;
  for (int d = 0; d < 4; ++d) {
    bool found = false;
    for (int side = -1; side <= 1; side += 2) {
      int first = -1, second = -1;
      for (int distance = 1; distance <= 3; ++distance) {
        const int r = row + side * distance * DirRow[d];
        const int c = col + side * distance * DirCol[d];
        if (IsOffBoard(r, c) || RefCell(r, c) == (colour ^ 3)) break;
        if (RefCell(r, c) == colour) continue;
        RefCell(r, c) = colour;
        RefFourPoints(colour, r, c, d, &first, &second);
        RefCell(r, c) = Empty;
        if (second - first != 5 * (DirRow[d] * BoardSize + DirCol[d])) break;
        if (colour == Black && RefIsForbidden(r, c)) break;
        found = true;
        break;
      }
    }
    if (found) ++total;
  }
  return total;
}

// Renju's five rule: a Black move that makes exactly five wins, so it is
// never forbidden, at any level of the recursion through the threes. Cleared
// only to count the points where the rule decides.
bool RefFiveWins = true;

int RefIsForbidden(int row, int col) {
  if (RefFiveWins) {
    for (int d = 0; d < 4; ++d) {
      if (RefLineLength(d, Black, row, col) == 5) return 0;
    }
  }
  const int saved = RefCell(row, col);
  RefCell(row, col) = Black;
  int first = -1, second = -1;
  int result = 0;
  if (RefLongestLine(Black, row, col) >= 6) {
    result = 1;
  } else if (RefCountFours(Black, row, col, &first, &second) >= 2) {
    result = 1;
  } else if (RefCountThrees(Black, row, col) >= 2) {
    result = 1;
  }
  RefCell(row, col) = saved;
  return result;
}

// A position like one from a game: stones of both colours clustered around
// the centre, Black one stone ahead or level, with no five on the board.
void MakePosition(std::mt19937& random, int stones) {
  for (std::int32_t& cell : WorkBoard) cell = Empty;
  std::normal_distribution<double> spread(7.0, 2.6);
  int placed = 0;
  for (int tries = 0; placed < stones && tries < 10000; ++tries) {
    const int row = static_cast<int>(spread(random) + 0.5);
    const int col = static_cast<int>(spread(random) + 0.5);
    if (IsOffBoard(row, col) || WorkBoard[row * MaxBoardSize + col] != Empty) continue;
    WorkBoard[row * MaxBoardSize + col] = (placed % 2 == 0) ? Black : White;
    if (LineOfFiveOnBoard()) {
      WorkBoard[row * MaxBoardSize + col] = Empty;
      continue;
    }
    ++placed;
  }
}

// Every operation at every empty point of WorkBoard against the reference
// on a copy; the number of forbidden points seen is added to forbiddenSeen,
// and, when fiveDecided is given, the number of points that make no five
// themselves but whose verdict the five rule changes deeper in the
// recursion (a three whose key point makes five) to it.
void CompareEveryPoint(long* forbiddenSeen, long* fiveDecided = nullptr) {
  for (int i = 0; i < MaxBoardSize * MaxBoardSize; ++i) Ref[i] = WorkBoard[i];
  const std::string before = WorkBoardPicture();
  for (int row = 0; row < BoardSize; ++row) {
    for (int col = 0; col < BoardSize; ++col) {
      if (RefCell(row, col) != Empty) continue;
      const int expected = RefIsForbidden(row, col);
      *forbiddenSeen += expected;
      if (fiveDecided != nullptr) {
        bool makesFive = false;
        for (int d = 0; d < 4; ++d) makesFive |= RefLineLength(d, Black, row, col) == 5;
        RefFiveWins = false;
        *fiveDecided += !makesFive && RefIsForbidden(row, col) != expected;
        RefFiveWins = true;
      }
      ASSERT_EQ(IsForbidden(row, col), expected) << "(" << row << ", " << col << ")\n" << before;
      for (int colour = Black; colour <= White; ++colour) {
        RefCell(row, col) = colour;
        WorkBoard[row * MaxBoardSize + col] = colour;
        int first = 0, second = 0, refFirst = 0, refSecond = 0;
        ASSERT_EQ(CountFours(colour, row, col, &first, &second),
                  RefCountFours(colour, row, col, &refFirst, &refSecond))
            << before;
        ASSERT_EQ(first, refFirst);
        ASSERT_EQ(second, refSecond);
        ASSERT_EQ(CountThrees(colour, row, col), RefCountThrees(colour, row, col))
            << "colour " << colour << " at (" << row << ", " << col << ")\n"
            << before;
        ASSERT_EQ(LongestLine(colour, row, col), RefLongestLine(colour, row, col));
        // A Black stone already on the point is judged as the empty point.
        if (colour == Black) {
          ASSERT_EQ(IsForbidden(row, col), expected) << "(" << row << ", " << col << ")\n"
                                                     << before;
        }
        RefCell(row, col) = Empty;
        WorkBoard[row * MaxBoardSize + col] = Empty;
      }
    }
  }
  ASSERT_EQ(WorkBoardPicture(), before);
}

TEST(RulesReferenceTest, EveryAnswerMatchesThePlainAlgorithm) {
  NewRecord();
  std::mt19937 random(20261222);
  long forbiddenSeen = 0;
  for (int position = 0; position < 300; ++position) {
    MakePosition(random, 10 + position % 70);
    CompareEveryPoint(&forbiddenSeen);
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The positions must exercise the forbidden test, not only its exits.
  EXPECT_GT(forbiddenSeen, 200) << forbiddenSeen;
}

// Stones anywhere, edges and corners included, two Black stones for every
// White one: crowded Black shapes near the edges, where the forbidden test
// reads its lines through a shorter reach.
TEST(RulesReferenceTest, CrowdedBoardsAndTheEdgesMatchThePlainAlgorithm) {
  NewRecord();
  std::mt19937 random(7151);
  long forbiddenSeen = 0;
  for (int position = 0; position < 1000; ++position) {
    for (std::int32_t& cell : WorkBoard) cell = Empty;
    const int stones = 20 + position % 90;
    for (int placed = 0, tries = 0; placed < stones && tries < 10000; ++tries) {
      const int row = static_cast<int>(random() % 15);
      const int col = static_cast<int>(random() % 15);
      if (WorkBoard[row * MaxBoardSize + col] != Empty) continue;
      WorkBoard[row * MaxBoardSize + col] = random() % 3 == 0 ? White : Black;
      if (LineOfFiveOnBoard()) {
        WorkBoard[row * MaxBoardSize + col] = Empty;
        continue;
      }
      ++placed;
    }
    CompareEveryPoint(&forbiddenSeen);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GT(forbiddenSeen, 4000) << forbiddenSeen;
}

// Positions where Black already has a four: the points where Black makes
// exactly five, and the threes whose key point makes it, are where the five
// rule decides. A game-like cluster, then Black fours laid into it.
TEST(RulesReferenceTest, PositionsWhereBlackHasAFourMatchThePlainAlgorithm) {
  NewRecord();
  std::mt19937 random(18005);
  long forbiddenSeen = 0;
  long fiveDecided = 0;
  int positions = 0;
  for (int attempt = 0; attempt < 5000 && positions < 1000; ++attempt) {
    MakePosition(random, 20 + attempt % 40);
    // Two to four fours: four Black stones in a five-cell window of empty
    // cells, the fifth left empty; none may leave a five on the board.
    const int fours = 2 + static_cast<int>(random() % 3);
    for (int laid = 0, tries = 0; laid < fours && tries < 200; ++tries) {
      const int d = static_cast<int>(random() % 4);
      const int row = static_cast<int>(random() % 15);
      const int col = static_cast<int>(random() % 15);
      const int gap = static_cast<int>(random() % 5);
      int cells[5];
      bool fits = true;
      for (int k = 0; k < 5 && fits; ++k) {
        const int r = row + k * DirRow[d];
        const int c = col + k * DirCol[d];
        fits = !IsOffBoard(r, c) && WorkBoard[r * MaxBoardSize + c] != White;
        cells[k] = r * MaxBoardSize + c;
      }
      if (!fits) continue;
      int saved[5];
      for (int k = 0; k < 5; ++k) saved[k] = WorkBoard[cells[k]];
      if (saved[gap] != Empty) continue;
      for (int k = 0; k < 5; ++k) {
        if (k != gap) WorkBoard[cells[k]] = Black;
      }
      if (LineOfFiveOnBoard()) {
        for (int k = 0; k < 5; ++k) WorkBoard[cells[k]] = saved[k];
        continue;
      }
      ++laid;
    }
    std::int32_t first = -1;
    std::int32_t second = -1;
    if (CountFoursOnBoard(Black, &first, &second) == 0) continue;
    ++positions;
    CompareEveryPoint(&forbiddenSeen, &fiveDecided);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_EQ(positions, 1000);
  EXPECT_GT(forbiddenSeen, 1000) << forbiddenSeen;
  // The five rule must decide inside the recursion, not only at the points
  // that make five themselves.
  EXPECT_GT(fiveDecided, 40) << fiveDecided;
}

}  // namespace
