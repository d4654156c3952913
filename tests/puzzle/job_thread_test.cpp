// The thread half of the background job: the worker, its handle, the
// cancellation flag, and the results of the solver and of the composer's
// check published by the thread's end.
// Core only (no window), so it also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/check.h"
#include "engine/rules.h"
#include "engine/vcf.h"
#include "puzzle/check_job.h"
#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "puzzle/vcf_job.h"
#include "puzzle_positions.h"
#include "record/engine_board.h"
#include "record/record.h"

namespace {

constexpr int P(int row, int col) { return row * 15 + col; }

// A job that runs until the test opens the gate.
std::atomic<int> Gate{0};
std::atomic<int> JobRuns{0};
int JobOutput = 0;  // written by the job, read after its end

DWORD GatedJob(void* parameter) {
  JobRuns.fetch_add(1);
  while (Gate.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  JobOutput = 1234;
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}

// A job that returns when asked to stop.
DWORD CancellableJob(void*) {
  while (!IsCancelRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 5;
}

// Polls the worker as the wait dialog does, at most for the given time.
bool WaitForWorkerEnd(std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (IsWorkerRunning()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class JobThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewRecord();
    Gate.store(0);
    JobRuns.store(0);
    JobOutput = 0;
    CancelFlag.store(0);
    SolverResult = nullptr;
  }
  void TearDown() override {
    Gate.store(1);
    RequestCancel();
    WaitForWorkerEnd(std::chrono::seconds(60));
    CloseWorkerHandle();
    CancelFlag.store(0);
    SolverResult = nullptr;
    NewRecord();
  }
};

TEST_F(JobThreadTest, AWorkerRunsUntilItsJobReturns) {
  EXPECT_EQ(IsWorkerRunning(), 0) << "no worker yet";
  ASSERT_EQ(StartWorker(GatedJob, reinterpret_cast<void*>(std::uintptr_t{42})), 1);
  ASSERT_NE(WorkerThread, nullptr);
  EXPECT_EQ(IsWorkerRunning(), 1);
  Gate.store(1);
  ASSERT_TRUE(WaitForWorkerEnd(std::chrono::seconds(60)));
  // The job's writes are visible once the end has been seen.
  EXPECT_EQ(JobOutput, 1234);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(WorkerThread, &code));
  EXPECT_EQ(code, 42u);
  CloseWorkerHandle();
  EXPECT_EQ(WorkerThread, nullptr);
  EXPECT_EQ(IsWorkerRunning(), 0);
  EXPECT_EQ(JobRuns.load(), 1);
}

TEST_F(JobThreadTest, ASecondWorkerIsRefusedWithoutTouchingTheFlag) {
  ASSERT_EQ(StartWorker(GatedJob, nullptr), 1);
  RequestCancel();
  const HANDLE first = WorkerThread;
  EXPECT_EQ(StartWorker(GatedJob, nullptr), 0);
  EXPECT_EQ(WorkerThread, first);
  EXPECT_EQ(IsCancelRequested(), 1);
  Gate.store(1);
  ASSERT_TRUE(WaitForWorkerEnd(std::chrono::seconds(60)));
  EXPECT_EQ(JobRuns.load(), 1);
  // While the ended worker's handle is held, still no new worker.
  EXPECT_EQ(StartWorker(GatedJob, nullptr), 0);
  CloseWorkerHandle();
  // A new worker clears the flag before it runs.
  ASSERT_EQ(StartWorker(CancellableJob, nullptr), 1);
  EXPECT_EQ(IsCancelRequested(), 0);
  RequestCancel();
  RequestCancel();  // twice is the same as once
  ASSERT_TRUE(WaitForWorkerEnd(std::chrono::seconds(60)));
}

TEST_F(JobThreadTest, RequestCancelStopsALongSearchOnTheWorker) {
  SetUpPosition(EndlessSearch);
  CopyGridToWorkBoard();
  SetLastColor(White);
  const std::string start = WorkBoardPicture();
  SolverResult = &SolverStack[0];  // the job must overwrite it
  ASSERT_EQ(StartWorker(SolverThreadProc, nullptr), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(IsWorkerRunning(), 1) << "the search cannot have ended by itself";
  RequestCancel();
  ASSERT_TRUE(WaitForWorkerEnd(std::chrono::seconds(60))) << "the search did not stop";
  EXPECT_EQ(SolverResult, nullptr);
  DWORD code = 99;
  ASSERT_TRUE(GetExitCodeThread(WorkerThread, &code));
  EXPECT_EQ(code, 0u);
  CloseWorkerHandle();
  // A stopped search leaves the stones of its path: it was deep in the tree.
  EXPECT_NE(WorkBoardPicture(), start);
}

TEST_F(JobThreadTest, BoardsAndSearchersOfTheirOwnWorkWhileTheWorkerSearches) {
  // The worker searches WorkBoard for a long time; meanwhile this thread,
  // as the painter and the tool do, judges and searches boards of its own
  // with a searcher of its own. Nothing may be shared: the answers are the
  // worker-free ones, and ThreadSanitizer sees no race.
  SetUpPosition(PC);
  RenjuBoard painted;
  CopyGridToBoard(painted);
  SetUpPosition(PA);
  RenjuBoard own;
  CopyGridToBoard(own);
  own.lastColor = White;
  const RenjuBoard start = own;
  SetUpPosition(EndlessSearch);
  CopyGridToWorkBoard();
  SetLastColor(White);
  ASSERT_EQ(StartWorker(SolverThreadProc, nullptr), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  VcfSearcher searcher(nullptr);
  for (int round = 0; round < 50; ++round) {
    own = start;
    const std::int32_t* answer = searcher.Search(own);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer[0], P(7, 4));
    EXPECT_EQ(answer[1], -1);
    EXPECT_EQ(IsForbiddenPoint(painted, 7, 7), 1) << "PC's double three";
  }
  EXPECT_EQ(IsWorkerRunning(), 1) << "the worker's search cannot have ended by itself";
  RequestCancel();
  ASSERT_TRUE(WaitForWorkerEnd(std::chrono::seconds(60)));
  CloseWorkerHandle();
  EXPECT_EQ(SolverResult, nullptr);
}

TEST_F(JobThreadTest, TheSolversAnswerIsPublishedByTheThreadsEnd) {
  SetUpPosition(PA);
  CopyGridToWorkBoard();
  SetLastColor(White);
  ASSERT_EQ(StartWorker(SolverThreadProc, nullptr), 1);
  ASSERT_TRUE(WaitForWorkerEnd(std::chrono::seconds(60)));
  CloseWorkerHandle();
  ASSERT_EQ(SolverResult, &SolverStack[1]);
  EXPECT_EQ(SolverResult[0], P(7, 4));
  EXPECT_EQ(SolverResult[1], -1);
}

TEST_F(JobThreadTest, TheChecksResultsArePublishedByTheThreadsEnd) {
  SetUpPosition(PA);
  CopyGridToWorkBoard();
  SetLastColor(White);
  CheckResult = CheckStopped;  // the job must overwrite it
  ASSERT_EQ(StartWorker(CheckThreadProc, nullptr), 1);
  ASSERT_TRUE(WaitForWorkerEnd(std::chrono::seconds(60)));
  CloseWorkerHandle();
  EXPECT_EQ(CheckResult, CheckNotUnique);
  EXPECT_EQ(CheckLine[0], P(7, 4));
  EXPECT_EQ(CheckLine[1], -1);
  EXPECT_EQ(CheckAlternatives[0][P(7, 8)], 1);
}

TEST_F(JobThreadTest, RequestCancelStopsALongCheckOnTheWorker) {
  SetUpPosition(EndlessSearch);
  CopyGridToWorkBoard();
  SetLastColor(White);
  const std::string start = WorkBoardPicture();
  CheckResult = CheckNoVcf;
  ASSERT_EQ(StartWorker(CheckThreadProc, nullptr), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(IsWorkerRunning(), 1) << "the check cannot have ended by itself";
  RequestCancel();
  ASSERT_TRUE(WaitForWorkerEnd(std::chrono::seconds(60))) << "the check did not stop";
  CloseWorkerHandle();
  EXPECT_EQ(CheckResult, CheckStopped);
  EXPECT_EQ(WorkBoardPicture(), start) << "a stopped check puts WorkBoard back";
}

}  // namespace
