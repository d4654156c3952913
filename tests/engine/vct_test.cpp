// The VCT search's calls on small positions drawn as boards: the smallest
// limit and the main line, the partner's answer to one move, the judge of a
// line, and the proof played into the record within the tree's limits.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "board_picture.h"
#include "engine/rules.h"
#include "engine/vct.h"
#include "files/formats.h"
#include "puzzle/judge.h"
#include "puzzle/vct_record.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "vct_positions.h"

namespace {

constexpr int P(int row, int col) { return row * 15 + col; }

// White's two twos crossing at (7, 8): White there makes two open threes.
const char* const CrossingTwos = R"(
...............
...............
...............
...............
...............
........O......
........O......
......OO.......
...............
...............
...............
...............
...............
...............
...............
)";

// The same stones Black's: (7, 8) is a double three for Black.
const char* const BlackCrossingTwos = R"(
...............
...............
...............
...............
...............
........X......
........X......
......XX.......
...............
...............
...............
...............
...............
...............
...............
)";

class VctTest : public ::testing::Test {
 protected:
  void SetUp() override { NewRecord(); }
  void Draw(const char* picture, std::int32_t defender) {
    ASSERT_TRUE(DrawWorkBoard(picture));
    WorkBoard.lastColor = defender;
  }
  VctSearcher searcher{nullptr};
  static VctProof proof;
};
VctProof VctTest::proof;

TEST_F(VctTest, DoubleThreeWinsInTwoWithTheLongestDefenceFirst) {
  Draw(CrossingTwos, Black);
  EXPECT_EQ(searcher.Solve(WorkBoard, 5, 1), 2);
  EXPECT_EQ(searcher.WinsWithin(WorkBoard, 1, 1), 0);
  ASSERT_EQ(searcher.SolveWithProof(WorkBoard, 5, 1, &proof), 2);
  std::int32_t line[16];
  EXPECT_EQ(ProofMainLine(proof, line, 16), 2);
  // The threat, the first reply that defends (a stone on the threat's
  // line; every reply needs one more move), and the other three's open four.
  EXPECT_EQ(line[0], P(7, 8));
  EXPECT_EQ(line[1], P(4, 8));
  EXPECT_EQ(line[3], -1);
  const ProofNode& threat = proof.nodes[proof.nodes[0].firstChild];
  EXPECT_EQ(threat.rule, VctByThreat);
  int replies = 0;
  for (std::int32_t r = threat.firstChild; r >= 0; r = proof.nodes[r].nextSibling) {
    ++replies;
    EXPECT_EQ(proof.nodes[r].limit, 1);
    ASSERT_GE(proof.nodes[r].firstChild, 0);
    EXPECT_EQ(proof.nodes[proof.nodes[r].firstChild].rule, VctByVcf);
  }
  // The answer written below the first reply also beats the others: they
  // are counted, not written.
  EXPECT_GE(replies, 1);
  EXPECT_GT(proof.sameAnswer, 0);
  EXPECT_GE(replies + proof.sameAnswer, 3);
  // The board given is not changed.
  EXPECT_EQ(WorkBoard[7 * MaxBoardSize + 8], Empty);
}

TEST_F(VctTest, ThePartnerAnswersEachKindOfMove) {
  Draw(CrossingTwos, Black);
  struct Case {
    std::int32_t move;
    std::int32_t limit;
    VctMoveKind kind;
    std::int32_t wins;
    std::int32_t reply;
  };
  const Case cases[] = {
      {P(7, 8), 2, VctMoveThreat, 1, P(3, 8)},  // the double three, resisted longest
      {P(7, 8), 1, VctMoveThreat, 0, P(3, 8)},   // still a threat, but no move left after it
      {P(7, 5), 2, VctMoveThreat, 0, P(7, 4)},   // one three: blocking it refutes
      {P(0, 0), 3, VctMoveNeither, 0, P(4, 8)},  // nothing: the first reply that stops the double three refutes it
  };
  for (const Case& c : cases) {
    const VctMoveAnswer a = searcher.AnswerMove(WorkBoard, c.move, c.limit, 1);
    EXPECT_EQ(a.kind, c.kind) << c.move << " " << c.limit;
    EXPECT_EQ(a.wins, c.wins) << c.move << " " << c.limit;
    EXPECT_EQ(a.reply, c.reply) << c.move << " " << c.limit;
  }
  Draw(BlackCrossingTwos, White);
  EXPECT_EQ(searcher.AnswerMove(WorkBoard, P(7, 8), 3, 1).kind, VctMoveForbidden);
}

// White to attack, where White's threats win through points that may be
// Black double threes: a Black reply away from a threat's lines can turn
// such a point's forbidden test, and is a reply to search, in the verdict
// alone as in the proof.
const char* const WhiteThreatsByDoubleThreePoints = R"(
...............
...............
........O......
...........X...
....O......O...
....X.O..X.O...
......O........
....OXX.OXX....
...XX.O...X....
......O...OO...
....O.X...O.O..
......XO.......
.....XO........
...............
...............
)";

TEST_F(VctTest, ARefutationFarFromTheThreatIsFoundByTheVerdictAsByThePartner) {
  Draw(WhiteThreatsByDoubleThreePoints, Black);
  struct Case {
    std::int32_t limit;
    std::int32_t reply;  // the first that refutes (3, 8), which is no threat
  };
  const Case cases[] = {{3, P(1, 13)}, {4, P(8, 9)}, {5, -1}};
  for (const Case& c : cases) {
    const VctMoveAnswer a = searcher.AnswerMove(WorkBoard, P(3, 8), c.limit, 1);
    EXPECT_EQ(a.kind, VctMoveNeither) << c.limit;
    EXPECT_EQ(a.wins, 0) << c.limit;
    EXPECT_EQ(a.reply, c.reply) << c.limit;
  }
  RenjuBoard after = WorkBoard;
  after.cells[3 * MaxBoardSize + 8] = White;
  after.cells[8 * MaxBoardSize + 9] = Black;
  EXPECT_EQ(searcher.WinsWithin(after, 3, 1), 0);
  EXPECT_EQ(searcher.Solve(after, 3, 1), VctNone);
}

TEST_F(VctTest, TheJudgeGivesOneVerdictPerLine) {
  Draw(CrossingTwos, Black);
  struct Case {
    std::vector<std::int32_t> line;
    VctVerdict verdict;
    std::int32_t moveNumber;
  };
  const Case cases[] = {
      {{}, VctNotAThreat, 0},
      {{P(7, 8)}, VctCorrectSoFar, 1},
      {{P(7, 8), P(3, 8)}, VctCorrectSoFar, 1},
      {{P(7, 8), P(3, 8), P(7, 9)}, VctWinningShape, 2},
      // The other three stands: a move elsewhere leaves a threat, which
      // the one move left cannot win with.
      {{P(7, 8), P(3, 8), P(0, 0)}, VctCannotWin, 2},
      {{P(7, 5)}, VctCannotWin, 1},
      {{P(0, 0)}, VctNotAThreat, 1},
      {{P(7, 8), P(7, 8)}, VctForbiddenMove, 1},  // the defender's move on a stone
  };
  for (const Case& c : cases) {
    std::int32_t n = -1;
    EXPECT_EQ(searcher.JudgeLine(WorkBoard, c.line.data(), static_cast<std::int32_t>(c.line.size()), 2, 1, &n),
              c.verdict)
        << c.line.size();
    EXPECT_EQ(n, c.moveNumber) << c.line.size();
  }
}

// A proof made by hand: the attacker's move with `replies` replies, each
// answered by one move.
void MakeWideProof(VctProof* proof, int replies) {
  proof->nodeCount = 0;
  proof->complete = 1;
  proof->limit = 2;
  proof->threatDepth = 1;
  auto add = [&](int point, int limit, int rule) {
    proof->nodes[proof->nodeCount] = {static_cast<std::int16_t>(point), static_cast<std::int8_t>(limit),
                                      static_cast<std::int8_t>(rule), -1, -1};
    return proof->nodeCount++;
  };
  add(-1, 2, -1);
  const int threat = add(P(7, 7), 2, VctByThreat);
  proof->nodes[0].firstChild = threat;
  int previous = -1;
  for (int i = 0; i < replies; ++i) {
    const int reply = add(P(0, i % 15) + 15 * (i / 15), 1, -1);
    const int answer = add(P(10, i % 15) + 15 * (i / 15), 1, VctByVcf);
    proof->nodes[reply].firstChild = answer;
    if (previous < 0) {
      proof->nodes[threat].firstChild = reply;
    } else {
      proof->nodes[previous].nextSibling = reply;
    }
    previous = reply;
  }
}

TEST_F(VctTest, TheProofGoesIntoTheRecordMainLineFirstWithinFifteenChildren) {
  SetLastColor(White);
  MakeWideProof(&proof, 20);
  ProofRecordReport report;
  ASSERT_EQ(PlayProofIntoRecord(proof, &report), 1);
  EXPECT_EQ(report.mainLineMoves, 3);
  EXPECT_EQ(report.repliesLeftOut, 5);  // 20 replies, 15 children at most
  EXPECT_EQ(report.nodesAdded, 1 + 15 * 2);
  EXPECT_TRUE(IsAtRoot());
  EXPECT_EQ(GetLastColor(), White);
  ASSERT_EQ(ChildCount(), 1);
  ASSERT_TRUE(StepForward());
  EXPECT_EQ(CellAt(7, 7), Black);
  EXPECT_EQ(ChildCount(), 15);
  // The main reply first, then the others in their order.
  ASSERT_TRUE(StepForward());
  EXPECT_EQ(CellAt(0, 0), White);
  ASSERT_TRUE(StepForward());
  EXPECT_EQ(CellAt(10, 0), Black);
}

TEST_F(VctTest, AProofLargerThanThePoolKeepsItsMainLine) {
  SetLastColor(White);
  // Fill the pool but for 10 nodes with a line of passes and moves.
  for (int i = 0; i < NodePoolSize - 1 - 10; ++i) ASSERT_NE(AllocateNode(), nullptr) << i;
  // AllocateNode only finds a free node; mark them used by hand.
  int marked = 0;
  for (int i = 1; i < NodePoolSize && marked < NodePoolSize - 1 - 10; ++i) {
    if (NodePool[i].flags == 0) {
      NodePool[i].flags = 1;
      ++marked;
    }
  }
  MakeWideProof(&proof, 8);
  ProofRecordReport report;
  ASSERT_EQ(PlayProofIntoRecord(proof, &report), 1);
  EXPECT_EQ(report.mainLineMoves, 3);
  EXPECT_EQ(report.nodesAdded, 3 + 3 * 2);  // 10 free: the main line and 3 whole replies
  EXPECT_EQ(report.repliesLeftOut, 4);
  for (int i = 1; i < NodePoolSize; ++i) {
    if (NodePool[i].parent == nullptr && NodePool[i].flags == 1) NodePool[i] = MoveNode{};
  }
  NewRecord();
}

}  // namespace

namespace {

// Puzzles by threes whose win needs a four-three threat (threat depth 2),
// Black to attack: at depth 1 the search runs on past limit 15, at depth 2
// it wins at once.
const char* const FourThreeInFour = R"(
...............
...............
...............
...............
.....O.........
......X........
......OX.O.....
.....XOXX......
.......X.......
.......O.O.....
...............
...............
...............
...............
...............
)";

const char* const FourThreeInFourCrowded = R"(
...............
...............
...............
...............
......O.X......
....XX.OO......
....XO..XO.....
....OO.XXO.....
.....XOX.......
....O.X........
...............
...............
...............
...............
...............
)";

const char* const FourThreeInSix = R"(
...............
...............
...............
...............
...............
.....XOX.......
.......O.......
....X.OXO......
.....X...X.....
.....O.X.......
......O.O......
...............
...............
...............
...............
)";

class VctDepthsTest : public ::testing::Test {
 protected:
  VctSearcher searcher{nullptr};
  static VctProof proof;
  static VctProof expected;
};
VctProof VctDepthsTest::proof;
VctProof VctDepthsTest::expected;

void ExpectSameProof(const VctProof& a, const VctProof& b, const std::string& where) {
  ASSERT_EQ(a.nodeCount, b.nodeCount) << where;
  EXPECT_EQ(a.limit, b.limit) << where;
  EXPECT_EQ(a.threatDepth, b.threatDepth) << where;
  for (std::int32_t i = 0; i < a.nodeCount; ++i) {
    const ProofNode& x = a.nodes[i];
    const ProofNode& y = b.nodes[i];
    ASSERT_TRUE(x.point == y.point && x.limit == y.limit && x.rule == y.rule && x.firstChild == y.firstChild &&
                x.nextSibling == y.nextSibling)
        << where << ": node " << i;
  }
}

TEST_F(VctDepthsTest, AWinThatNeedsAFourThreeThreatIsFoundAtItsOwnLimitAndSaysItsDepth) {
  struct Case {
    const char* picture;
    std::int32_t limit;
  };
  const Case cases[] = {{FourThreeInFour, 4}, {FourThreeInFourCrowded, 4}, {FourThreeInSix, 6}};
  for (const Case& c : cases) {
    ASSERT_TRUE(DrawWorkBoard(c.picture));
    WorkBoard.lastColor = White;
    std::int32_t depth = -1;
    EXPECT_EQ(searcher.SolveByDepths(WorkBoard, 15, 2, &depth), c.limit);
    EXPECT_EQ(depth, 2);
    // Not within that limit by threes alone, and the proof is the one of
    // depth 2 at that limit.
    EXPECT_EQ(searcher.WinsWithin(WorkBoard, c.limit, 1), 0);
    ASSERT_EQ(searcher.SolveWithProofByDepths(WorkBoard, 15, 2, &proof), c.limit);
    ASSERT_EQ(searcher.SolveWithProof(WorkBoard, c.limit, 2, &expected), c.limit);
    ExpectSameProof(proof, expected, std::to_string(c.limit));
    // With depth 1 alone the limit is not reached within it.
    EXPECT_EQ(searcher.SolveByDepths(WorkBoard, c.limit, 1, &depth), VctNone);
    EXPECT_EQ(depth, 0);
  }
}

// On generated positions: the limit is the smallest at the largest depth,
// the depth the smallest that wins within it, the proof that of the pair.
TEST_F(VctDepthsTest, TheLimitIsTheSmallestAtTheLargestDepthAndTheDepthTheSmallestWithinIt) {
  NewRecord();
  std::mt19937 random(20270106);
  int wins[3] = {0, 0, 0};
  for (int trial = 0; trial < 400; ++trial) {
    const std::int32_t defender = trial % 2 == 0 ? White : Black;
    MakeVctPosition(random, defender ^ 3);
    if (!CheckPuzzlePosition(defender)) continue;
    WorkBoard.lastColor = defender;
    const std::string where = "trial " + std::to_string(trial) + "\n" + WorkBoardPicture();
    std::int32_t depth = -1;
    const std::int32_t limit = searcher.SolveByDepths(WorkBoard, 4, 2, &depth);
    ASSERT_EQ(limit, searcher.Solve(WorkBoard, 4, 2)) << where;
    if (limit <= 0) {
      EXPECT_EQ(depth, 0) << where;
      ++wins[0];
      continue;
    }
    ASSERT_EQ(depth, searcher.WinsWithin(WorkBoard, limit, 1) == 1 ? 1 : 2) << where;
    ++wins[depth];
    ASSERT_EQ(searcher.SolveWithProofByDepths(WorkBoard, 4, 2, &proof), limit) << where;
    ASSERT_EQ(searcher.SolveWithProof(WorkBoard, limit, depth, &expected), limit) << where;
    ExpectSameProof(proof, expected, where);
  }
  // Both outcomes occur (a win that needs depth 2 within so few moves is
  // rare here: the puzzles above have them).
  EXPECT_GT(wins[0], 0);
  EXPECT_GT(wins[1], 0);
}

// Three real puzzles by threes (Black to play) whose defender answers each
// three with fours of its own: by threes alone there is no win within 15
// moves, which only a search that refutes well can prove; with threats of
// four-three the win is short. The lines are the proofs' main lines.
TEST(VctPuzzlesTest, RealPuzzlesByThreesWinOnlyWithDeeperThreats) {
  struct Case {
    const char* record;
    std::int32_t moves;  // at threat depth 2
    const char* line;
  };
  const Case cases[] = {
      {"GRIDLET1.10->eFFggGGhgJHfhGHhHiIhjHjJ", 4, "J6 H5 G9 I7 J9 K10 I9"},
      {"GRIDLET1.10->eGEiFeFffHfIGegFGigJhEhFHhHihJIfiGIhjEJg", 4, "H11 H10 I11 G7 F11 E12 G11"},
      {"GRIDLET1.10->FffGFhgHHehGHhhIIfIjjFJhkGkI", 6, "H9 E4 F5 G10 F8 F7 G9 I9 E9 D9 G7"},
  };
  VctSearcher searcher(nullptr);
  static VctProof proof;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    NewRecord();
    ASSERT_EQ(LoadRecordBytes(c.record, std::strlen(c.record)), 1);
    ASSERT_EQ(EnterPuzzleMode(White), 1);
    RenjuBoard board;
    CopyGridToBoard(board);
    EXPECT_EQ(searcher.Solve(board, 15, 1), VctNone);
    ASSERT_EQ(searcher.SolveWithProof(board, 15, 2, &proof), c.moves);
    std::int32_t line[2 * VctMaxLimit + 2];
    EXPECT_EQ(ProofMainLine(proof, line, 2 * VctMaxLimit + 2), c.moves);
    std::string text;
    for (std::int32_t i = 0; line[i] != -1; ++i) {
      WCHAR name[PointNameSize];
      FormatPointName(line[i], name);
      if (!text.empty()) text += ' ';
      for (const WCHAR* k = name; *k != 0; ++k) text += static_cast<char>(*k);
    }
    EXPECT_EQ(text, c.line);
  }
  NewRecord();
}

}  // namespace
