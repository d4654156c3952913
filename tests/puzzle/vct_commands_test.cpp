// The commands by threes through the menu and the board, on the real window
// (offscreen): the automatic answer with its whole proof in the record and
// its boxes, Stop and the depth in the wait dialog's caption, the judge's
// verdicts on a table of lines, and the partner's replies and refusals.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "platform/qt/probe.h"
#include "engine/vct.h"
#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "puzzle/puzzle_commands.h"
#include "puzzle/wait_dialog.h"
#include "puzzle_positions.h"
#include "record/engine_board.h"
#include "vct_puzzles.h"

namespace {

// Points are numbered row by row on the 15 by 15 board, so P(8, 6) is 8 * 15 + 6 = 126.
constexpr int P(int row, int col) { return row * 15 + col; }
// ExpectBox compares the whole flag value, so the buttons and the icon must both match.
constexpr UINT Info = MB_OK | MB_ICONINFORMATION;
constexpr UINT Warning = MB_OK | MB_ICONWARNING;
constexpr UINT Question = MB_OKCANCEL | MB_ICONQUESTION;

// Menu command ids written as plain numbers; they must stay equal to the ids of the menu items,
// since Command and the menu checks use them directly.
constexpr int BlackAttacks = 1111;
constexpr int WhiteAttacks = 1112;
constexpr int PartnerItem = 1151;
constexpr int VctJudgeItem = 1331;
constexpr int VctAnswerItem = 1341;

// Widens one byte to one character, which is right only for ASCII text; here it is given decimal
// digits.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The same numbering as P, so points from the record compare directly with P values.
int PointOfNode(const MoveNode* node) { return node->row * 15 + node->col; }

// The line below node along slot 0, as points.
std::vector<int> MainLineBelow(const MoveNode* node) {
  std::vector<int> line;
  // Starts at the child: node itself is left out, and a leaf gives an empty line.
  for (const MoveNode* n = node->children[0]; n != nullptr; n = n->children[0]) {
    line.push_back(PointOfNode(n));
  }
  return line;
}

// Nodes of the subtree at node (node included), and of them the replies:
// the nodes at every other level, from the level below node.
void CountSubtree(const MoveNode* node, bool isReply, int* nodes, int* replies) {
  // The counters are added to and never reset here, so the caller sets both to zero first.
  ++*nodes;
  if (isReply) ++*replies;
  // Children fill the slots from 0 without gaps, so the first null ends the list.
  for (int slot = 0; slot < MaxChildren && node->children[slot] != nullptr; ++slot) {
    CountSubtree(node->children[slot], !isReply, nodes, replies);
  }
}

// Fills the record with lines of far moves below start, up to `room` free
// nodes, and goes back to start with the puzzle's defender to have moved.
void FillRecordBelow(MoveNode* start, std::int32_t room) {
  std::int32_t free = 0;
  for (const MoveNode& node : NodePool) free += node.flags == 0 ? 1 : 0;
  std::int32_t filler = free - room;
  std::vector<int> far;
  for (int row : {0, 1, 2, 3, 4, 11, 12, 13, 14}) {
    for (int col = 0; col < 15; ++col) far.push_back(P(row, col));
  }
  for (int k = 0; filler > 0; ++k) {
    ASSERT_LT(k, 14);
    JumpToNode(start);
    SetLastColor(PuzzleStartColor);
    const int length = filler < 100 ? filler : 100;
    for (int i = 0; i < length; ++i) {
      const int point = far[(k + i) % far.size()];
      ASSERT_EQ(PlayMove(point / 15, point % 15), 1);
    }
    filler -= length;
  }
  JumpToNode(start);
  SetLastColor(PuzzleStartColor);
}

// Shared by the test thread and the worker, hence atomic. While it is 0 a GatedJob keeps running;
// any other value lets it return.
std::atomic<int> Gate{0};
// Keeps the worker busy for as long as a test needs, so that a command which wants the worker
// finds it taken.
DWORD GatedJob(void*) {
  while (Gate.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 0;
}

// Starts each test with the partner off and the gate down. At the end it lets a held job finish,
// waits for the worker and checks that no wait dialog state is left behind for the next test.
class VctCommandTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    PartnerDefends = 0;  // the menus are loaded unchecked
    Gate.store(0);
  }
  void TearDown() override {
    // Must come before the wait: a job still held at the gate would never end, and the loop below
    // would not either.
    Gate.store(1);
    while (IsWorkerRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The handle is closed only once the worker has ended.
    CloseWorkerHandle();
    EXPECT_EQ(CurrentWaitDialogState().pollActive, 0);
    EXPECT_EQ(CurrentWaitDialogState().proc, nullptr);
    PartnerDefends = 0;
    AppTest::TearDown();
    NewRecord();
  }

  // The puzzle of the picture, entered with the given command.
  void StartPuzzle(const char* picture, int command) {
    SetUpPosition(picture);
    Command(command);
    ASSERT_EQ(CurrentMode, PuzzleMode);
    Pump();
    // Boxes shown while the puzzle was being entered are dropped, so index 0 in a test is the
    // first box of the command under test.
    ShownModals.clear();
  }

  void ExpectBox(std::size_t index, const std::u16string& text, UINT flags) {
    // A fatal assertion returns from this helper, so a missing box is reported and the reads below
    // never go past the end of the list.
    ASSERT_LT(index, ShownModals.size());
    EXPECT_EQ(ShownModals[index].kind, TestMessageBox);
    EXPECT_EQ(ShownModals[index].text, text);
    EXPECT_EQ(ShownModals[index].caption, u"");
    EXPECT_EQ(ShownModals[index].flags, flags);
    EXPECT_EQ(ShownModals[index].owner, MainWindow());
  }
};

// ---------------------------------------------------------------------------
// The automatic answer by threes
// ---------------------------------------------------------------------------

TEST_F(VctCommandTest, TheAnswerPutsTheWholeProofInTheRecordAndShowsItsMainLinePlayedOut) {
  StartPuzzle(WhiteDoubleThree, WhiteAttacks);
  MoveNode* const start = GetCurrentNode();
  // A try of the user's first: the answer still becomes the main line.
  LeftClick(0, 0);
  ASSERT_EQ(CellAt(0, 0), White);
  JumpToNode(start);
  SetLastColor(PuzzleStartColor);
  Command(VctAnswerItem);
  ASSERT_EQ(ShownModals.size(), 3u);
  ExpectBox(0, u"三追い勝ちの正解手順を表示します。\r\nよろしいですか？", Question);
  // One reply is written; its answer beats the other two as well.
  ExpectBox(1, u"三追い勝ちが見つかりました。(2手)\r\n同じ応手で勝てる受け：2手", Info);
  EXPECT_EQ(ShownModals[2].text.substr(0, 5), u"経過時間=");
  EXPECT_EQ(ShownModals[2].flags, Info);
  // The cursor at the end of the main line, its stones on the board.
  EXPECT_EQ(PointOfNode(GetCurrentNode()), P(6, 4));
  EXPECT_EQ(GetLastColor(), White);
  EXPECT_EQ(CellAt(8, 6), White);
  EXPECT_EQ(CellAt(5, 6), Black);
  EXPECT_EQ(CellAt(0, 0), Empty);
  // The main line, the reply on the threat's line; the user's try after the
  // answer.
  EXPECT_EQ(MainLineBelow(start), (std::vector<int>{P(8, 6), P(5, 6), P(6, 4)}));
  ASSERT_EQ(ChildCountOf(start), 2);
  EXPECT_EQ(PointOfNode(start->children[1]), P(0, 0));
  const MoveNode* threat = start->children[0];
  ASSERT_EQ(ChildCountOf(threat), 1);
  for (int slot = 0; slot < 1; ++slot) {
    const MoveNode* reply = threat->children[slot];
    EXPECT_EQ(reply->flags & 3u, static_cast<std::uint32_t>(Black));
    ASSERT_EQ(ChildCountOf(reply), 1) << "every reply has the attacker's answer";
    EXPECT_EQ(reply->children[0]->flags & 3u, static_cast<std::uint32_t>(White));
  }
  EXPECT_GT(Pump(), 0);
}

TEST_F(VctCommandTest, AProofTooLargeForTheRecordKeepsItsMainLineAndSaysHowManyRepliesAreLeftOut) {
  StartPuzzle(BlackSixMoves, BlackAttacks);
  MoveNode* const start = GetCurrentNode();
  // The proof as the search gives it, to count its replies.
  CopyGridToWorkBoard();
  static VctProof proof;
  VctSearcher searcher(nullptr);
  ASSERT_EQ(searcher.SolveWithProof(WorkBoard, VctAnswerLimit, VctThreatDepth, &proof), 6);
  // Lines of far moves below the start leave room for the main line and
  // two nodes more, fewer than the whole proof.
  ASSERT_GT(proof.nodeCount - 1, 2 * 6 + 2);
  ASSERT_NO_FATAL_FAILURE(FillRecordBelow(start, 2 * 6 + 2));
  const std::int32_t tries = ChildCountOf(start);
  int proofReplies = 0;
  for (int i = 1; i < proof.nodeCount; ++i) proofReplies += proof.nodes[i].rule == -1 ? 1 : 0;
  std::int32_t line[2 * VctMaxLimit + 2];
  ProofMainLine(proof, line, 2 * VctMaxLimit + 2);

  Command(VctAnswerItem);
  ASSERT_EQ(ShownModals.size(), 3u);
  ASSERT_EQ(ChildCountOf(start), tries + 1);
  const MoveNode* answer = start->children[0];
  int nodes = 0;
  int replies = 0;
  CountSubtree(answer, false, &nodes, &replies);
  ASSERT_LT(replies, proofReplies) << "the proof should not fit";
  std::u16string text = u"三追い勝ちが見つかりました。(6手)\r\n棋譜に入りきらない受けが" +
                        Wide(std::to_string(proofReplies - replies)) + u"手あります。";
  if (proof.sameAnswer > 0) text += u"\r\n同じ応手で勝てる受け：" + Wide(std::to_string(proof.sameAnswer)) + u"手";
  ExpectBox(1, text, Info);
  // The main line whole, from the start's new child.
  std::vector<int> recorded{PointOfNode(answer)};
  for (const MoveNode* n = answer->children[0]; n != nullptr; n = n->children[0]) {
    recorded.push_back(PointOfNode(n));
  }
  std::vector<int> expected;
  for (int i = 0; line[i] != -1; ++i) expected.push_back(line[i]);
  EXPECT_EQ(recorded, expected);
  EXPECT_EQ(PointOfNode(GetCurrentNode()), expected.back());
}

TEST_F(VctCommandTest, AMainLineThatDoesNotFitLeavesTheRecordAsItWasAndSaysSo) {
  StartPuzzle(BlackSixMoves, BlackAttacks);
  MoveNode* const start = GetCurrentNode();
  // Lines of far moves below the start leave room for all but the main
  // line's last move.
  ASSERT_NO_FATAL_FAILURE(FillRecordBelow(start, 2 * 6 - 2));
  static RecordSnapshot before;
  TakeRecordSnapshot(&before);

  Command(VctAnswerItem);
  ASSERT_EQ(ShownModals.size(), 3u);
  const std::u16string found = u"三追い勝ちが見つかりました。(6手)\r\n";
  EXPECT_EQ(ShownModals[1].text.substr(0, found.size()), found);
  EXPECT_NE(ShownModals[1].text.find(u"棋譜に空きがないため、正解手順を棋譜に入れられません。"),
            std::u16string::npos)
      << "the box says the answer had no room";
  // No cut-off line that would not win: the record and the cursor as before.
  static RecordSnapshot after;
  TakeRecordSnapshot(&after);
  EXPECT_EQ(std::memcmp(before.pool, after.pool, sizeof before.pool), 0);
  EXPECT_EQ(GetCurrentNode(), start);
  EXPECT_EQ(GetLastColor(), PuzzleStartColor);
}

TEST_F(VctCommandTest, StopEndsTheAnswerAndTheCaptionShowsTheDepthBeingSearched) {
  StartPuzzle(LongVctSearch, BlackAttacks);
  MoveNode* const start = GetCurrentNode();
  std::u16string before;
  std::u16string during;
  TestSetDialogHook([&](HWND dialog) {
    const std::u16string title = TestWindowTitle(dialog);
    if (before.empty()) before = title;
    if (during.empty() && title.find(u"手）") != std::u16string::npos) {
      during = title;
      SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  });
  Command(VctAnswerItem);
  TestSetDialogHook({});
  ASSERT_EQ(ShownModals.size(), 2u);
  ExpectBox(1, u"三追い自動解答を中止しました。", Info);
  EXPECT_EQ(during.substr(0, 12), u"しばらくおまちください（");
  EXPECT_EQ(ChildCountOf(start), 0);
  EXPECT_EQ(GetCurrentNode(), start);
}

TEST_F(VctCommandTest, ClosingTheWindowDuringTheWaitStopsTheSearchAndCloses) {
  StartPuzzle(LongVctSearch, WhiteAttacks);
  bool asked = false;
  TestSetDialogHook([&](HWND) {
    if (asked) return;
    asked = true;
    // The close box of the main window, which the wait box has disabled.
    ProbeCloseBox(MainWindow());
  });
  const auto began = std::chrono::steady_clock::now();
  Command(VctAnswerItem);
  TestSetDialogHook({});
  EXPECT_TRUE(asked);
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30)) << "the search was stopped";
  closed = true;
  int code = -5;
  Pump();
  ASSERT_TRUE(TestQuitPosted(&code)) << "the window closed once the search had stopped";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(EditMenu, nullptr);
  ASSERT_EQ(ShownModals.size(), 1u) << "only the question before the answer; no box after the close";
  EXPECT_EQ(CurrentWaitDialogState().dialog, nullptr);
}

TEST_F(VctCommandTest, AnAnswerWhoseWorkerCannotStartSaysItFailed) {
  StartPuzzle(WhiteDoubleThree, WhiteAttacks);
  // The gated job takes the worker, so the command cannot start its own. TearDown opens the gate
  // again.
  ASSERT_EQ(StartWorker(GatedJob, nullptr), 1);
  Command(VctAnswerItem);
  ASSERT_EQ(ShownModals.size(), 2u);
  ExpectBox(1, u"三追い自動解答の実行に失敗しました。", Warning);
  EXPECT_EQ(ChildCountOf(GetCurrentNode()), 0);
}

TEST_F(VctCommandTest, NoWinWithinTheLimitSaysSo) {
  StartPuzzle(PA, WhiteAttacks);  // White has no stone at all
  Command(VctAnswerItem);
  ASSERT_EQ(ShownModals.size(), 2u);
  ExpectBox(1, u"三追い勝ちが見つかりません。", Info);
}

// ---------------------------------------------------------------------------
// The judge by threes
// ---------------------------------------------------------------------------

struct VctJudgeCase {
  // Becomes part of the test's name, so it may hold only letters and digits.
  const char* name;
  // Row and column of each stone in order from the start, White first, the colours alternating.
  std::vector<std::pair<int, int>> moves;
  const char16_t* report;
};

class VctJudgeTest : public VctCommandTest, public ::testing::WithParamInterface<VctJudgeCase> {};

TEST_P(VctJudgeTest, ShowsTheVerdictOfTheLineAndKeepsTheRecord) {
  StartPuzzle(WhiteDoubleThree, WhiteAttacks);
  // The partner is off, so each click places one stone and the case supplies the defender's
  // replies as well.
  for (const auto& move : GetParam().moves) LeftClick(move.first, move.second);
  Pump();
  MoveNode* const end = GetCurrentNode();
  Command(VctJudgeItem);
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, GetParam().report, Info);
  EXPECT_EQ(GetCurrentNode(), end);
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + static_cast<int>(GetParam().moves.size()));
  EXPECT_GT(Pump(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, VctJudgeTest,
    ::testing::Values(
        VctJudgeCase{"NoMove", {}, u"[0手目]\r\n三も四も打っていません。"},
        VctJudgeCase{"NeitherFourNorThreat", {{0, 0}}, u"[1手目]\r\n三も四も打っていません。"},
        // One open three: it wins, but in more moves than the double three.
        VctJudgeCase{"AThreatThatWinsInMoreMoves", {{5, 6}},
                     u"[1手目]\r\n勝てますが最短ではありません。（最短2手、この手では5手）"},
        VctJudgeCase{"CorrectSoFar", {{8, 6}, {4, 6}}, u"[1手目]\r\n正しい三追いです。"},
        VctJudgeCase{"WinningShape", {{8, 6}, {4, 6}, {6, 4}}, u"[2手目]\r\n勝ち形を打ちました。"}),
    [](const ::testing::TestParamInfo<VctJudgeCase>& info) { return std::string(info.param.name); });

TEST_F(VctCommandTest, TheJudgeJudgesTheLineUpToTheCursorAndTheMainLineBelowIt) {
  StartPuzzle(WhiteDoubleThree, WhiteAttacks);
  MoveNode* const start = GetCurrentNode();
  Command(VctAnswerItem);  // the proof below the start, the cursor at its end
  MoveNode* const end = GetCurrentNode();
  ShownModals.clear();
  Command(VctJudgeItem);
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, u"[2手目]\r\n勝ち形を打ちました。", Info);
  EXPECT_EQ(GetCurrentNode(), end);
  EXPECT_EQ(GetLastColor(), White);
  // From the start, the judge takes the main line below it.
  JumpToNode(start);
  SetLastColor(PuzzleStartColor);
  ShownModals.clear();
  Command(VctJudgeItem);
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, u"[2手目]\r\n勝ち形を打ちました。", Info);
  EXPECT_EQ(GetCurrentNode(), start);
  EXPECT_EQ(GetLastColor(), Black);
}

// A win that needs a four-three threat: the answer finds it at its own limit
// and says so, and the judge and the partner search at that depth: the
// answer's main line is judged a win, and its first move gets the reply of
// the main line.
TEST_F(VctCommandTest, AWinWithAFourThreeThreatIsAnsweredJudgedAndDefendedAtItsDepth) {
  StartPuzzle(FourThreeThreat, BlackAttacks);
  MoveNode* const start = GetCurrentNode();
  static RenjuBoard board;
  CopyGridToBoard(board);
  board.lastColor = White;
  Command(VctAnswerItem);
  ASSERT_EQ(ShownModals.size(), 3u);
  const std::u16string found = u"三追い勝ちが見つかりました。(4手)\r\n四三の脅威を含む勝ちです。";
  EXPECT_EQ(ShownModals[1].text.substr(0, found.size()), found);
  const std::vector<int> line = MainLineBelow(start);
  ASSERT_EQ(line.size(), 7u);
  {
    VctSearcher searcher(nullptr);
    static VctProof proof;
    ASSERT_EQ(searcher.SolveWithProof(board, 4, 2, &proof), 4);
    std::int32_t expected[16];
    ProofMainLine(proof, expected, 16);
    EXPECT_EQ(line, std::vector<int>(expected, expected + 7));
  }
  ShownModals.clear();
  Command(VctJudgeItem);
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, u"[4手目]\r\n勝ち形を打ちました。", Info);
  // The partner, on the record without the proof.
  StartPuzzle(FourThreeThreat, BlackAttacks);
  Command(PartnerItem);
  ShownModals.clear();
  LeftClick(line[0] / 15, line[0] % 15);
  EXPECT_TRUE(ShownModals.empty());
  EXPECT_EQ(CellAt(line[1] / 15, line[1] % 15), White) << "the reply of the main line";
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + 2);
}

// ---------------------------------------------------------------------------
// The partner
// ---------------------------------------------------------------------------

TEST_F(VctCommandTest, ThePartnerItemIsCheckedInBothPuzzleMenusAndOffAtStart) {
  StartPuzzle(WhiteDoubleThree, WhiteAttacks);
  EXPECT_FALSE(TestMenuItemChecked(PuzzleMenu, PartnerItem));
  Command(PartnerItem);
  EXPECT_EQ(PartnerDefends, 1);
  // One setting drives the check in the menus of both languages and in the window's menu bar, so
  // all three must change together.
  EXPECT_TRUE(TestMenuItemChecked(PuzzleMenu, PartnerItem));
  EXPECT_TRUE(TestMenuItemChecked(EnglishPuzzleMenu, PartnerItem));
  EXPECT_TRUE(TestMenuBarShowsCheck(MainWindow(), PartnerItem));
  Command(PartnerItem);
  EXPECT_EQ(PartnerDefends, 0);
  EXPECT_FALSE(TestMenuItemChecked(PuzzleMenu, PartnerItem));
  EXPECT_TRUE(ShownModals.empty());
}

TEST_F(VctCommandTest, WithoutThePartnerAClickPlaysOneStoneAsBefore) {
  StartPuzzle(WhiteDoubleThree, WhiteAttacks);
  LeftClick(8, 6);
  EXPECT_EQ(CellAt(8, 6), White);
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + 1);
  EXPECT_TRUE(ShownModals.empty());
}

TEST_F(VctCommandTest, ThePartnerDefendsUntilTheAttackerMakesFive) {
  StartPuzzle(WhiteDoubleThree, WhiteAttacks);
  Command(PartnerItem);
  LeftClick(8, 6);  // two open threes
  EXPECT_EQ(CellAt(4, 6), Black) << "the reply that resists longest";
  // One click adds two moves, the user's stone and the partner's reply.
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + 2);
  EXPECT_TRUE(ShownModals.empty());
  LeftClick(6, 4);  // an open four: the partner still blocks one end
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + 4);
  const bool upper = CellAt(5, 3) == Black;
  const bool lower = CellAt(10, 8) == Black;
  // White's four runs from (6, 4) to (9, 7), with the open ends (5, 3) and (10, 8). Exactly one
  // must be blocked; the test accepts either and takes the other for the five.
  ASSERT_NE(upper, lower);
  EXPECT_TRUE(ShownModals.empty());
  if (upper) {
    LeftClick(10, 8);
  } else {
    LeftClick(5, 3);
  }
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, u"勝ちました。", Info);
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + 5) << "no reply to a five";
  EXPECT_GT(Pump(), 0);
}

TEST_F(VctCommandTest, ThePartnerDefendsALongerWinAndRefusesAMoveThatDoesNotWin) {
  StartPuzzle(WhiteDoubleThree, WhiteAttacks);
  Command(PartnerItem);
  LeftClick(5, 6);  // one open three: a win, in more moves than the double three
  EXPECT_TRUE(ShownModals.empty());
  EXPECT_EQ(CellAt(5, 6), White);
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + 2) << "the partner defends it";
  EXPECT_EQ(GetCurrentNode()->flags & 3u, static_cast<std::uint32_t>(Black));
  // The usual key takes the moves back.
  Key(VK_BACK);
  Key(VK_BACK);
  EXPECT_EQ(CellAt(5, 6), Empty);
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber);
  // A move that is neither a four nor a threat does not win: it stays on
  // the board, and a refuting reply is named.
  ShownModals.clear();
  LeftClick(0, 0);
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_EQ(ShownModals[0].text.substr(0, 19), u"この手では勝てません。\r\n[1手目] ");
  EXPECT_GT(ShownModals[0].text.size(), 19u);
}

TEST_F(VctCommandTest, ThePartnerLeavesTheDefendersMovesToTheUser) {
  StartPuzzle(WhiteDoubleThree, WhiteAttacks);
  LeftClick(8, 6);  // without the partner
  // Switched on with the defender to move, so the next click is a defence by the user.
  Command(PartnerItem);
  LeftClick(4, 6);  // the user's own defence: nothing to answer
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + 2);
  EXPECT_TRUE(ShownModals.empty());
  LeftClick(6, 4);  // the attacker again: answered
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + 4);
}

TEST_F(VctCommandTest, ALongPartnerSearchShowsTheWaitDialogAndStopLeavesTheMoveUnanswered) {
  StartPuzzle(LongVctSearch, BlackAttacks);
  Command(PartnerItem);
  int turns = 0;
  TestSetDialogHook([&](HWND dialog) {
    if (++turns == 1) SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  LeftClick(0, 14);
  TestSetDialogHook({});
  EXPECT_GT(turns, 0) << "the search ran longer than a moment: the dialog shows";
  EXPECT_TRUE(ShownModals.empty());
  EXPECT_EQ(CellAt(0, 14), Black);
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + 1) << "no reply after Stop";
}

TEST_F(VctCommandTest, AQuickPartnerAnswerShowsNoDialog) {
  StartPuzzle(WhiteDoubleThree, WhiteAttacks);
  Command(PartnerItem);
  int turns = 0;
  // Counts the turns of a dialog, so zero at the end means that none was shown.
  TestSetDialogHook([&](HWND) { ++turns; });
  LeftClick(8, 6);
  TestSetDialogHook({});
  EXPECT_EQ(turns, 0);
  EXPECT_EQ(CellAt(4, 6), Black);
}

TEST_F(VctCommandTest, TheJudgeFindsAForbiddenMoveOfABlackAttacker) {
  StartPuzzle(PC, BlackAttacks);
  // The same kind of shape wins for White in the tests above, but for Black a double three is
  // forbidden, so the verdict depends on the attacker's colour.
  LeftClick(7, 7);  // a double three
  Command(VctJudgeItem);
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, u"[1手目]\r\n禁手を打っています。", Info);
}

TEST_F(VctCommandTest, ThePartnerPlaysTheForcedBlocksOfAPuzzleByFours) {
  StartPuzzle(PA, BlackAttacks);  // Black wins with the open four at (7, 4)
  Command(PartnerItem);
  LeftClick(7, 3);  // a four, but slower than the puzzle's one move
  ASSERT_EQ(ShownModals.size(), 1u);
  // E8 is (7, 4), the one gap in the four at columns 3, 5, 6 and 7, so the reply named is White's
  // forced block.
  ExpectBox(0, u"この手では勝てません。\r\n[1手目] E8", Info);
  Key(VK_BACK);
  ShownModals.clear();
  LeftClick(7, 4);
  EXPECT_TRUE(ShownModals.empty());
  // The open four covers columns 4 to 7, so its ends are columns 3 and 8; whichever White leaves
  // open completes the five below.
  const bool left = CellAt(7, 3) == White;
  const bool right = CellAt(7, 8) == White;
  ASSERT_NE(left, right) << "one end of the open four is blocked";
  LeftClick(7, left ? 8 : 3);
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, u"勝ちました。", Info);
}

}  // namespace
