// The VCF search on the user's thread: the first winning line in row-major
// order, the defender's four at the start, refuted fours, and what the
// search leaves on WorkBoard and in SolverStack.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "engine/rules.h"
#include "engine/vcf.h"
#include "engine/windows.h"
#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "puzzle/vcf_job.h"
#include "puzzle_positions.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "reference_solver.h"
#include "vct_positions.h"

namespace {

constexpr int P(int row, int col) { return row * 15 + col; }

// White's four on row 0 has its single completion point at (0, 0), the
// first point of every scan. Black's block there makes no four, so the win
// on row 7 is out of reach.
const char* const DefenderFourAtCorner = R"(
      .OOOOX.........
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      .....XXX.......
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............)";

// Black's first four in order, (7, 7), is refuted: White's block at (7, 8)
// makes an open four down column 8. (7, 8) instead leads to the win on
// row 12.
const char* const RefutedFour = R"(
      ...............
      ...............
      ...............
      ...............
      ........O......
      ........O......
      ........O......
      ...OXXX........
      ...............
      ...............
      ...............
      ...............
      .....XXX.......
      ...............
      ...............)";

// White's four on row 0 must be blocked at (0, 0); the block is a four, but
// White's reply at (4, 0) closes Black's open three on row 4, and the line
// fails. Scanning the board instead would find the open four at (4, 4).
const char* const CornerBlockLineFails = R"(
      .OOOOX.........
      X..............
      X..............
      X..............
      .XXX...........
      O..............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............
      ...............)";

// Black has no four anywhere.
const char* const NoFour = R"(
      ...............
      ...............
      ..X......X.....
      ...............
      ...............
      .....O.........
      ......O........
      ...O...........
      ...............
      ....X..........
      ...............
      ...............
      ............X..
      ...............
      ...............)";

class SolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewRecord();
    CancelFlag.store(0);
    SolverResult = nullptr;
  }
  void TearDown() override {
    NewRecord();
    CancelFlag.store(0);
    SolverResult = nullptr;
  }

  // The position on WorkBoard with the defender as the side that moved last.
  static void Prepare(const char* picture, int defender) {
    SetUpPosition(picture);
    CopyGridToWorkBoard();
    SetLastColor(defender);
  }

  static std::vector<int> Answer(const std::int32_t* list) {
    std::vector<int> out;
    if (list == nullptr) return out;
    for (; *list != -1; ++list) out.push_back(*list);
    return out;
  }
};

struct AnswerCase {
  const char* what;
  const char* board;
  int defender;
  std::vector<int> answer;  // empty: no VCF
};

const AnswerCase answerCases[] = {
    {"(7, 3) is tried first and refuted; (7, 4) is an open four", PA, White, {P(7, 4)}},
    {"the first winning line in order, not the shortest", ThreeMoveAnswer, White,
     {P(6, 9), P(7, 9), P(7, 4)}},
    {"White wins with a four Black may not block", PD, Black, {P(6, 6)}},
    {"the block of the defender's four is no four", DefenderFourAtCorner, White, {}},
    {"the block of the defender's four is a four", CornerBlockIsAFour, White,
     {P(0, 0), P(4, 0), P(7, 4)}},
    {"a four refuted by the block's open four", RefutedFour, White,
     {P(7, 8), P(7, 7), P(12, 4)}},
    {"the line of the block fails: no VCF despite a win elsewhere", CornerBlockLineFails, White,
     {}},
    {"no four anywhere", NoFour, White, {}},
};

TEST_F(SolverTest, RunVcfSearchFindsTheFirstWinningLine) {
  for (const AnswerCase& c : answerCases) {
    Prepare(c.board, c.defender);
    const std::string before = WorkBoardPicture();
    const std::int32_t* result = RunVcfSearch();
    EXPECT_EQ(Answer(result), c.answer) << c.what;
    if (c.answer.empty()) {
      EXPECT_EQ(result, nullptr) << c.what;
      // Every stone of a failed search is taken back.
      EXPECT_EQ(WorkBoardPicture(), before) << c.what;
    } else {
      EXPECT_EQ(result, &SolverStack[1]) << c.what;
    }
    // The same position always gives the same answer.
    CopyGridToWorkBoard();
    EXPECT_EQ(Answer(RunVcfSearch()), c.answer) << c.what;
  }
}

TEST_F(SolverTest, EntryZeroHoldsTheDefendersCompletionPoint) {
  Prepare(DefenderFourAtCorner, White);
  EXPECT_EQ(RunVcfSearch(), nullptr);
  EXPECT_EQ(SolverStack[0], P(0, 0));
  for (int i = 1; i < SolverStackSize; ++i) ASSERT_EQ(SolverStack[i], -1) << i;

  Prepare(CornerBlockIsAFour, White);
  ASSERT_NE(RunVcfSearch(), nullptr);
  EXPECT_EQ(SolverStack[0], P(0, 0));

  Prepare(PA, White);
  ASSERT_NE(RunVcfSearch(), nullptr);
  EXPECT_EQ(SolverStack[0], -1);
}

TEST_F(SolverTest, ASuccessLeavesThePathButNotTheWinningStone) {
  Prepare(ThreeMoveAnswer, White);
  ASSERT_NE(RunVcfSearch(), nullptr);
  EXPECT_EQ(WorkBoard[6 * MaxBoardSize + 9], Black);
  EXPECT_EQ(WorkBoard[7 * MaxBoardSize + 9], White);
  EXPECT_EQ(WorkBoard[7 * MaxBoardSize + 4], Empty);
  // Everything above the answer is -1, and so is the entry after it.
  EXPECT_EQ(SolverStack[4], -1);
  for (int i = 4; i < SolverStackSize; ++i) ASSERT_EQ(SolverStack[i], -1) << i;
}

// No five-cell window holds three Black stones, so no point can make a four
// and none is judged.
TEST_F(SolverTest, NoFourAnywhereJudgesNothing) {
  Prepare(NoFour, White);
  EXPECT_EQ(RunVcfSearch(), nullptr);
  EXPECT_EQ(SolverStats.nodes, 1u);
  EXPECT_EQ(SolverStats.candidates, 0u);
}

TEST_F(SolverTest, AFlagRaisedBeforeTheSearchStopsItAfterTheSetup) {
  Prepare(PA, White);
  CancelFlag.store(1);
  EXPECT_EQ(RunVcfSearch(), nullptr);
  EXPECT_EQ(SolverStats.candidates, 0u);
  EXPECT_EQ(SolverStats.nodes, 0u);
}

// Ten closed threes of Black, each with two fours White blocks for good: the
// same stones come back in every order of the fours, and each is searched
// once. A second search of the same position finds nothing of the first in
// the memory and does the same work.
const char* const TenThrees = R"(
      ...............
      OXXX..O.O.X.XXO
      ...............
      ...............
      OX.XX.O.O..XXXO
      ...............
      ...............
      OXX.X.O.O.XX.XO
      ...............
      ...............
      OXXX..O.O.X.XXO
      ...............
      ...............
      OX.XX.O.O..XXXO
      ...............)";

TEST_F(SolverTest, DeadEndsAreSearchedOnceAndForgottenByTheNextSearch) {
  Prepare(TenThrees, White);
  const std::string start = WorkBoardPicture();
  EXPECT_EQ(RunVcfSearch(), nullptr);
  EXPECT_EQ(WorkBoardPicture(), start);
  const SolverCounters first = SolverStats;
  // At most 3^10 ways the threes can stand, each entered once.
  EXPECT_LE(first.nodes, 59049u);
  EXPECT_GT(first.memoHits, first.nodes);
  EXPECT_EQ(first.memoStores, first.nodes) << "every level is a dead end, the start included";
  EXPECT_EQ(RunVcfSearch(), nullptr);
  EXPECT_EQ(SolverStats.nodes, first.nodes);
  EXPECT_EQ(SolverStats.memoHits, first.memoHits);
}

// The positions above against the plain search: the same stack, entry for
// entry, and the same board afterwards.
TEST_F(SolverTest, TheCasesAgreeWithThePlainSearch) {
  for (const AnswerCase& c : answerCases) {
    Prepare(c.board, c.defender);
    const char* report = "";
    EXPECT_EQ(CompareWithReference(0, &report), SearchesAgree) << c.what << ": " << report;
  }
  const char* const pictures[] = {PA, PB, PC, PD, PE, PF, PG};
  for (const char* picture : pictures) {
    for (int defender = Black; defender <= White; ++defender) {
      Prepare(picture, defender);
      if (!CheckPuzzlePosition(defender)) continue;
      const char* report = "";
      EXPECT_EQ(CompareWithReference(0, &report), SearchesAgree) << picture << report;
    }
  }
}

// A searcher of one's own on a board of one's own: the worker's answer and
// path, and nothing of the worker's (WorkBoard, SolverStack, SolverStats) is
// touched.
TEST_F(SolverTest, ASearcherOfItsOwnAnswersAsTheWorkersAndLeavesItsStateAlone) {
  VcfSearcher searcher(nullptr);
  for (const AnswerCase& c : answerCases) {
    Prepare(c.board, c.defender);
    RenjuBoard own;
    CopyGridToBoard(own);
    const std::vector<int> expected = Answer(RunVcfSearch());
    const std::vector<int> stack(SolverStack, SolverStack + SolverStackSize);
    const SolverCounters stats = SolverStats;
    const std::string workBoard = WorkBoardPicture();
    EXPECT_EQ(Answer(searcher.Search(own)), expected) << c.what;
    EXPECT_EQ(std::vector<int>(searcher.Path(), searcher.Path() + SolverStackSize), stack)
        << c.what;
    EXPECT_EQ(searcher.Stats().nodes, stats.nodes) << c.what;
    EXPECT_EQ(SolverStats.nodes, stats.nodes) << c.what;
    EXPECT_EQ(std::vector<int>(SolverStack, SolverStack + SolverStackSize), stack) << c.what;
    EXPECT_EQ(WorkBoardPicture(), workBoard) << c.what;
  }
}

TEST_F(SolverTest, EachSearcherPollsItsOwnFlag) {
  std::atomic<std::int32_t> stop{1};
  VcfSearcher stopped(&stop);
  Prepare(PA, White);
  RenjuBoard own;
  CopyGridToBoard(own);
  EXPECT_EQ(stopped.Search(own), nullptr);
  EXPECT_EQ(stopped.Stats().nodes, 0u) << "stopped after the setup";
  EXPECT_EQ(stopped.IsStopRequested(), 1);
  // The worker's flag is down: the worker's search answers.
  EXPECT_EQ(Answer(RunVcfSearch()), std::vector<int>{P(7, 4)});
  stop.store(0);
  CopyGridToBoard(own);
  EXPECT_EQ(Answer(stopped.Search(own)), std::vector<int>{P(7, 4)});
  // And the other way round.
  CancelFlag.store(1);
  CopyGridToBoard(own);
  EXPECT_EQ(Answer(stopped.Search(own)), std::vector<int>{P(7, 4)});
  EXPECT_EQ(RunVcfSearch(), nullptr);
}

// Within a limit of attacker moves, and the shortest line: the move that
// makes the winning shape counts, a four with no move left after it is
// passed over, and the search says whether its limit cut a line short.
struct LimitCase {
  const char* what;
  const char* board;
  int defender;
  std::int32_t limit;  // NoMoveLimit: none; -1: the shortest search
  std::vector<int> answer;
  std::int32_t limitReached;
};

const LimitCase limitCases[] = {
    {"one move: the open four, later in order", ThreeMoveAnswer, White, 1, {P(7, 4)}, 0},
    {"two moves: the first line in order", ThreeMoveAnswer, White, 2,
     {P(6, 9), P(7, 9), P(7, 4)}, 0},
    {"no move at all", ThreeMoveAnswer, White, 0, {}, 1},
    {"the shortest line", ThreeMoveAnswer, White, -1, {P(7, 4)}, 0},
    {"the forced block is a four but no win", CornerBlockIsAFour, White, 1, {}, 1},
    {"the forced block's line in two", CornerBlockIsAFour, White, 2,
     {P(0, 0), P(4, 0), P(7, 4)}, 0},
    {"no shorter line than the forced one", CornerBlockIsAFour, White, -1,
     {P(0, 0), P(4, 0), P(7, 4)}, 0},
    {"a refuted four needs no limit to fail", RefutedFour, White, 2,
     {P(7, 8), P(7, 7), P(12, 4)}, 0},
    {"no four: the limit cuts nothing", NoFour, White, 1, {}, 0},
    {"no VCF, shortest", CornerBlockLineFails, White, -1, {}, 0},
    {"a limit past the board is none", ThreeMoveAnswer, White, 1000,
     {P(6, 9), P(7, 9), P(7, 4)}, 0},
};

TEST_F(SolverTest, ALimitGivesTheFirstLineWithinItAndShortestTheSmallest) {
  VcfSearcher searcher(nullptr);
  for (const LimitCase& c : limitCases) {
    Prepare(c.board, c.defender);
    const std::string before = WorkBoardPicture();
    WorkBoard.lastColor = c.defender;
    const std::int32_t* line = c.limit == -1 ? searcher.SearchShortest(WorkBoard)
                                             : searcher.Search(WorkBoard, c.limit);
    EXPECT_EQ(Answer(line), c.answer) << c.what;
    if (c.answer.empty()) {
      EXPECT_EQ(WorkBoardPicture(), before) << c.what;
      EXPECT_EQ(searcher.LimitReached(), c.limitReached) << c.what;
    }
    if (c.limit != -1) {
      Prepare(c.board, c.defender);
      const char* report = "";
      EXPECT_EQ(CompareLimitedWithReference(0, c.limit, &report), SearchesAgree)
          << c.what << ": " << report;
    }
  }
}

// A dead end proven within one move is no dead end with two: a search that
// keeps the table must search it again, and then finds the line. Without a
// VCF a kept table answers at the start.
TEST_F(SolverTest, KeptDeadEndsAnswerOnlyForTheMovesTheyWereProvenWith) {
  VcfSearcher searcher(nullptr);
  Prepare(CornerBlockIsAFour, White);
  ASSERT_EQ(searcher.Search(WorkBoard, 1), nullptr);
  EXPECT_EQ(searcher.LimitReached(), 1);
  EXPECT_EQ(Answer(searcher.Search(WorkBoard, 2, DeadEndTable::Kept)),
            (std::vector<int>{P(0, 0), P(4, 0), P(7, 4)}));

  Prepare(TenThrees, White);
  ASSERT_EQ(searcher.Search(WorkBoard), nullptr);
  const SolverCounters first = searcher.Stats();
  ASSERT_EQ(searcher.Search(WorkBoard, 3, DeadEndTable::Kept), nullptr);
  EXPECT_EQ(searcher.Stats().nodes, 1u) << "the start is known for any number of moves";
  EXPECT_EQ(searcher.LimitReached(), 0);
  ASSERT_EQ(searcher.Search(WorkBoard, NoMoveLimit, DeadEndTable::Fresh), nullptr);
  EXPECT_EQ(searcher.Stats().nodes, first.nodes) << "a fresh table knows nothing";
}

TEST_F(SolverTest, SolverThreadProcPublishesTheAnswerAndReturnsItsParameter) {
  Prepare(PA, White);
  EXPECT_EQ(SolverThreadProc(nullptr), 0u);
  ASSERT_EQ(SolverResult, &SolverStack[1]);
  EXPECT_EQ(SolverResult[0], P(7, 4));
  EXPECT_EQ(SolverResult[1], -1);

  Prepare(NoFour, White);
  EXPECT_EQ(SolverThreadProc(reinterpret_cast<void*>(std::uintptr_t{7})), 7u);
  EXPECT_EQ(SolverResult, nullptr);
}

// A small generator of positions like those of a game: stones of both
// colours around the centre (a fixed sequence, the same on every machine).
struct PositionMaker {
  std::uint32_t state;
  int Next(int bound) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<int>(state % static_cast<std::uint32_t>(bound));
  }
  int Near() { return 2 + Next(4) + Next(4) + Next(4); }  // 2..11, most near 6.5
};

// Every answer must be a line the judge accepts as a win at its last move:
// the solver and the judge apply the same rules to the same moves.
TEST_F(SolverTest, EveryAnswerIsJudgedAWin) {
  PositionMaker maker{0x9e3779b9u};
  int answers = 0;
  int puzzles = 0;
  for (int trial = 0; trial < 400; ++trial) {
    NewRecord();
    RestoreShowFlags();
    const int attacker = trial % 2 == 0 ? Black : White;
    const int stones = 14 + maker.Next(10);
    for (int i = 0; i < 2 * stones; ++i) {
      const int row = maker.Near();
      const int col = maker.Near();
      PlaceSetupOrLabel(i % 2 == 0 ? attacker : (attacker ^ 3), row, col);
    }
    if (!EnterPuzzleMode(attacker ^ 3)) continue;
    ++puzzles;
    const std::string start = WorkBoardPicture();
    const std::vector<int> answer = Answer(RunVcfSearch());
    if (answer.empty()) {
      EXPECT_EQ(WorkBoardPicture(), start);
      continue;
    }
    ++answers;
    for (int point : answer) ASSERT_EQ(PlayMove(point / 15, point % 15), 1);
    const int length = static_cast<int>(answer.size());
    EXPECT_EQ(JudgeSequence(), WinningShape) << "trial " << trial << "\n" << start;
    EXPECT_EQ(JudgedMoveNumber(), (length + 1) / 2) << "trial " << trial;
    EXPECT_EQ(GetNextMoveNumber() - PuzzleStartNumber, length) << "trial " << trial;
  }
  // The generated positions must hold both kinds of outcome.
  EXPECT_GT(answers, 50);
  EXPECT_GT(puzzles - answers, 20);
}

}  // namespace

namespace {

// A board kept in step by PutStone and LiftStone between searches gives
// SearchInStep the answer a full search of the same stones gives: random
// stones put down and lifted on generated positions, the searches' own
// lines and stops included, each compared with a search of a fresh copy.
TEST(VcfInStepTest, AKeptBoardAnswersAsAFreshOne) {
  NewRecord();
  std::mt19937 random(20270107);
  VcfSearcher kept(nullptr);
  VcfSearcher fresh(nullptr);
  int compared = 0;
  int found = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const std::int32_t attacker = trial % 2 == 0 ? Black : White;
    MakeVctPosition(random, attacker);
    if (!CheckPuzzlePosition(attacker ^ 3)) continue;
    RenjuBoard board = WorkBoard;
    board.lastColor = attacker ^ 3;
    // After a search the board is in step (with the line it found, if any).
    kept.Search(board, 6);
    std::vector<std::int32_t> placed;
    for (int step = 0; step < 12; ++step) {
      // Mostly put a stone near the centre, sometimes lift the last one.
      if (!placed.empty() && random() % 3 == 0) {
        kept.LiftStone(board, placed.back());
        placed.pop_back();
      } else {
        const std::int32_t cell = static_cast<std::int32_t>((4 + random() % 7) * MaxBoardSize + 4 + random() % 7);
        if (board.cells[cell] != Empty) continue;
        kept.PutStone(board, cell, random() % 2 == 0 ? Black : White);
        placed.push_back(cell);
      }
      if (LineOfFiveOnBoard(board) != 0) break;
      std::int32_t first = -1;
      std::int32_t second = -1;
      if (CountFoursOnBoard(board, attacker ^ 3, &first, &second) > 1 || second != -1) continue;
      RenjuBoard copy = board;
      const std::int32_t* expected = fresh.Search(copy, 5);
      std::vector<std::int32_t> want;
      for (const std::int32_t* p = expected; p != nullptr && *p != -1; ++p) want.push_back(*p);
      const std::int32_t* answer = kept.SearchInStep(board, 5, DeadEndTable::Fresh);
      std::vector<std::int32_t> got;
      for (const std::int32_t* p = answer; p != nullptr && *p != -1; ++p) got.push_back(*p);
      ASSERT_EQ(got, want) << "trial " << trial << ", step " << step;
      ++compared;
      if (!got.empty()) ++found;
      // A line found is on the board but its last stone: lift it in step.
      for (std::size_t i = 0; i + 1 < got.size(); ++i) {
        const std::int32_t cell = (got[i] / BoardSize) * MaxBoardSize + got[i] % BoardSize;
        kept.LiftStone(board, cell);
      }
    }
  }
  EXPECT_GT(compared, 500);
  EXPECT_GT(found, 0);
  EXPECT_LT(found, compared);
}

}  // namespace

namespace {

// Whether the board's line masks, hot windows and set of hot lines are
// those a plain count gives from the cells: per line and colour, the
// line's stones, and a bit at the first cell of every five-cell window with
// three stones of the colour or more and none of the other.
::testing::AssertionResult KeptAsRecounted(const RenjuBoard& board) {
  static LineTable lines;
  lines.Build(BoardSize);
  for (int l = 0; l < lines.lineCount; ++l) {
    const int length = lines.lineLength[l];
    for (std::int32_t colour = Black; colour <= White; ++colour) {
      std::uint32_t stones = 0;
      for (int i = 0; i < length; ++i) {
        if (board.cells[lines.lineCells[l][i]] == colour) stones |= 1u << i;
      }
      std::uint32_t hot = 0;
      for (int first = 0; first + WindowLength <= length; ++first) {
        int own = 0;
        int other = 0;
        for (int i = first; i < first + WindowLength; ++i) {
          const std::int32_t stone = board.cells[lines.lineCells[l][i]];
          own += stone == colour ? 1 : 0;
          other += stone == (colour ^ 3) ? 1 : 0;
        }
        if (own >= 3 && other == 0) hot |= 1u << first;
      }
      const int row = lines.lineCells[l][0] / MaxBoardSize;
      const int col = lines.lineCells[l][0] % MaxBoardSize;
      if (board.lineStones[colour][l] != stones) {
        return ::testing::AssertionFailure()
               << "stones of colour " << colour << " on the line of direction "
               << int{lines.lineDirection[l]} << " from row " << row << ", column " << col
               << ": " << board.lineStones[colour][l] << ", counted " << stones;
      }
      if (board.lineHot[colour][l] != hot) {
        return ::testing::AssertionFailure()
               << "hot windows of colour " << colour << " on the line of direction "
               << int{lines.lineDirection[l]} << " from row " << row << ", column " << col
               << ": " << board.lineHot[colour][l] << ", counted " << hot;
      }
      const bool listed = (board.hotLineSet[colour][l >> 6] >> (l & 63) & 1) != 0;
      if (listed != (hot != 0)) {
        return ::testing::AssertionFailure()
               << "line of direction " << int{lines.lineDirection[l]} << " from row " << row
               << ", column " << col << (listed ? " listed" : " not listed")
               << " as hot for colour " << colour;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// The window state the search keeps from its lines' masks, after its
// set-up, after its searches (which put stones down and lift them) and
// after each PutStone and LiftStone, is the plain recount's, on thousands
// of generated positions of both sizes of crowding.
TEST(VcfInStepTest, TheKeptWindowsAreThoseOfAPlainRecount) {
  NewRecord();
  std::mt19937 random(20270102);
  VcfSearcher searcher(nullptr);
  int checked = 0;
  for (int trial = 0; trial < 600; ++trial) {
    const std::int32_t attacker = trial % 2 == 0 ? Black : White;
    MakeVctPosition(random, attacker);
    RenjuBoard board = WorkBoard;
    board.lastColor = attacker ^ 3;
    searcher.Search(board, 0);  // the set-up alone
    ASSERT_TRUE(KeptAsRecounted(board)) << "set-up, trial " << trial;
    if (CheckPuzzlePosition(attacker ^ 3)) {
      searcher.Search(board, 3);
      ASSERT_TRUE(KeptAsRecounted(board)) << "search, trial " << trial;
    }
    std::vector<std::int32_t> placed;
    for (int step = 0; step < 14; ++step) {
      if (!placed.empty() && random() % 3 == 0) {
        searcher.LiftStone(board, placed.back());
        placed.pop_back();
      } else {
        // Anywhere, the edges and corners included.
        const std::int32_t cell =
            static_cast<std::int32_t>((random() % 15) * MaxBoardSize + random() % 15);
        if (board.cells[cell] != Empty) continue;
        searcher.PutStone(board, cell, random() % 2 == 0 ? Black : White);
        placed.push_back(cell);
      }
      ASSERT_TRUE(KeptAsRecounted(board)) << "trial " << trial << ", step " << step;
      ++checked;
    }
  }
  EXPECT_GT(checked, 5000);
}

}  // namespace
