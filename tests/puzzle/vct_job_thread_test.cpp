// The worker's jobs by threes on a real worker thread, polled as the wait
// dialog polls it: the answer with its proof and the depth it shows while
// it runs, Stop, the partner's answer to one move and the judge of a line.
// Core only (no window), so it also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/rules.h"
#include "engine/vct.h"
#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "puzzle/vct_job.h"
#include "puzzle_positions.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "vct_puzzles.h"

namespace {

constexpr int P(int row, int col) { return row * 15 + col; }

bool WaitForWorkerEnd(std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (IsWorkerRunning()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Runs a job to its end on the worker, reading the searcher's depth while
// it runs, as the dialog's caption does; the deepest depth seen.
std::int32_t RunToEnd(LPTHREAD_START_ROUTINE job) {
  WorkerVctSearcher();
  EXPECT_EQ(StartWorker(job, nullptr), 1);
  std::int32_t deepest = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (IsWorkerRunning() && std::chrono::steady_clock::now() < end) {
    const std::int32_t depth = WorkerVctSearcher().SearchDepth();
    if (depth > deepest) deepest = depth;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(IsWorkerRunning(), 0);
  CloseWorkerHandle();
  return deepest;
}

// The start of a puzzle drawn as a picture, the defender having moved last.
void SetStart(const char* picture, std::int32_t defender) {
  SetUpPosition(picture);
  ASSERT_EQ(EnterPuzzleMode(defender), 1);
  CopyGridToBoard(VctJobStart);
  VctJobStart.lastColor = defender;
}

// The position after the given moves from the start, for the partner.
void SetBefore(const std::vector<int>& moves, std::int32_t attacker) {
  VctJobBefore = VctJobStart;
  std::int32_t colour = attacker;
  for (int move : moves) {
    VctJobBefore[(move / 15) * MaxBoardSize + move % 15] = colour;
    colour ^= 3;
  }
}

class VctJobThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewRecord();
    CancelFlag.store(0);
    VctAnswerResult = VctJobNotRun;
    VctJudgeResult = VctJobNotRun;
    VctPartnerResult = {VctMoveNeither, VctJobNotRun, -1, 0};
  }
  void TearDown() override {
    RequestCancel();
    WaitForWorkerEnd(std::chrono::seconds(60));
    CloseWorkerHandle();
    CancelFlag.store(0);
    NewRecord();
  }
};

TEST_F(VctJobThreadTest, TheAnswerAndItsProofArePublishedByTheThreadsEnd) {
  SetStart(WhiteDoubleThree, Black);
  const std::int32_t deepest = RunToEnd(VctAnswerThreadProc);
  EXPECT_LE(deepest, 2);
  EXPECT_EQ(WorkerVctSearcher().SearchDepth(), 0) << "no depth after the search";
  ASSERT_EQ(VctAnswerResult, 2);
  std::int32_t line[2 * VctMaxLimit + 2];
  EXPECT_EQ(ProofMainLine(VctAnswerProof, line, 2 * VctMaxLimit + 2), 2);
  EXPECT_EQ(std::vector<int>(line, line + 4), (std::vector<int>{P(8, 6), P(5, 6), P(6, 4), -1}));
  EXPECT_EQ(VctAnswerProof.nodeCount, 4) << "one reply to G9 with its answer, which beats the other two";
  EXPECT_EQ(VctAnswerProof.sameAnswer, 2);
}

TEST_F(VctJobThreadTest, RequestCancelStopsTheAnswerWhileTheDepthIsRead) {
  SetStart(LongVctSearch, White);
  WorkerVctSearcher();
  ASSERT_EQ(StartWorker(VctAnswerThreadProc, nullptr), 1);
  std::int32_t deepest = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  while (std::chrono::steady_clock::now() < until) {
    deepest = std::max(deepest, WorkerVctSearcher().SearchDepth());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(IsWorkerRunning(), 1) << "the search should still run";
  EXPECT_GE(deepest, 1) << "the depth being searched is readable while it runs";
  RequestCancel();
  ASSERT_TRUE(WaitForWorkerEnd(std::chrono::seconds(30)));
  CloseWorkerHandle();
  EXPECT_EQ(VctAnswerResult, VctStopped);
}

TEST_F(VctJobThreadTest, ThePartnerAnswersWithTheReplyThatResistsLongest) {
  SetStart(WhiteDoubleThree, Black);
  SetBefore({}, White);
  VctJobMove = P(8, 6);
  VctJobMoveNumber = 1;
  RunToEnd(VctPartnerThreadProc);
  EXPECT_EQ(VctPartnerResult.kind, VctMoveThreat);
  EXPECT_EQ(VctPartnerResult.wins, 1);
  EXPECT_EQ(VctPartnerResult.reply, P(4, 6));
  // The second move, within what is left of the puzzle's two.
  SetBefore({P(8, 6), P(4, 6)}, White);
  VctJobMove = P(6, 4);
  VctJobMoveNumber = 2;
  RunToEnd(VctPartnerThreadProc);
  EXPECT_EQ(VctPartnerResult.kind, VctMoveWinningShape);
  EXPECT_EQ(VctPartnerResult.wins, 1);
}

TEST_F(VctJobThreadTest, ThePartnerRefutesAMoveThatDoesNotWinWithinThePuzzlesLimit) {
  SetStart(WhiteDoubleThree, Black);
  SetBefore({}, White);
  VctJobMove = P(0, 0);
  VctJobMoveNumber = 1;
  RunToEnd(VctPartnerThreadProc);
  EXPECT_EQ(VctPartnerResult.kind, VctMoveNeither);
  EXPECT_EQ(VctPartnerResult.wins, 0);
  ASSERT_NE(VctPartnerResult.reply, -1);
  // The reply refutes it: after it White no longer wins in the one move left.
  RenjuBoard after = VctJobBefore;
  after[0] = White;
  const std::int32_t reply = VctPartnerResult.reply;
  after[(reply / 15) * MaxBoardSize + reply % 15] = Black;
  after.lastColor = Black;
  VctSearcher check(nullptr);
  EXPECT_EQ(check.WinsWithin(after, 1, VctThreatDepth), 0);
}

TEST_F(VctJobThreadTest, TheJudgeStopsAtTheFirstMoveThatIsNotRight) {
  SetStart(WhiteDoubleThree, Black);
  struct Case {
    std::vector<int> line;
    VctVerdict verdict;
    std::int32_t moveNumber;
  };
  const Case cases[] = {
      {{P(8, 6), P(4, 6), P(6, 4)}, VctWinningShape, 2},
      {{P(8, 6), P(4, 6)}, VctCorrectSoFar, 1},
      {{P(0, 0)}, VctNotAThreat, 1},
      {{}, VctNotAThreat, 0},
  };
  for (const Case& c : cases) {
    VctJobLineCount = static_cast<std::int32_t>(c.line.size());
    for (size_t i = 0; i < c.line.size(); ++i) VctJobLine[i] = c.line[i];
    VctJudgeResult = VctJobNotRun;
    RunToEnd(VctJudgeThreadProc);
    EXPECT_EQ(VctJudgeResult, c.verdict) << c.line.size();
    EXPECT_EQ(VctJudgeMoveNumber, c.moveNumber) << c.line.size();
  }
}

}  // namespace
