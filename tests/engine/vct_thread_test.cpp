// The VCT search on the background worker: the depth it searches read from
// the other thread while it runs, Stop (the cancellation flag) ending it
// with no answer, and its answer published by the thread's end. Core only,
// so it also runs under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/rules.h"
#include "engine/vct.h"
#include "files/formats.h"
#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "text/text.h"

namespace {

// A position without a win in which every limit takes several times the
// one before (seconds from limit 6 on).
RenjuBoard Heavy;
VctSearcher* Searcher = nullptr;
std::int32_t Answer = 0;  // written by the job, read after its end

DWORD SolveJob(void*) {
  Answer = Searcher->Solve(Heavy, VctMaxLimit, 1);
  return 0;
}

bool WaitForWorkerEnd(std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (IsWorkerRunning()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(VctThreadTest, StopEndsTheSearchWithNoAnswerAndTheDepthIsReadWhileItRuns) {
  static WCHAR name[4096];
  ASSERT_NE(Utf8ToWide(GRIDLET_BENCH_POSITIONS "/novcf02-black.txt", name, 4096), nullptr);
  ASSERT_EQ(LoadRecordFile(name), 1);
  ASSERT_EQ(EnterPuzzleMode(White), 1);
  CopyGridToBoard(Heavy);
  VctSearcher searcher(&CancelFlag);
  Searcher = &searcher;
  Answer = 99;
  ASSERT_EQ(StartWorker(SolveJob, nullptr), 1);
  // The depth climbs while the worker searches.
  std::int32_t seen = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (seen < 4 && IsWorkerRunning() && std::chrono::steady_clock::now() < end) {
    const std::int32_t depth = searcher.SearchDepth();
    if (depth > seen) seen = depth;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(seen, 4);
  ASSERT_TRUE(IsWorkerRunning());
  RequestCancel();
  ASSERT_TRUE(WaitForWorkerEnd(std::chrono::seconds(30)));
  CloseWorkerHandle();
  EXPECT_EQ(Answer, VctStopped);
  EXPECT_EQ(searcher.SearchDepth(), 0);
  NewRecord();
  RestoreShowFlags();
}

TEST(VctThreadTest, TheWorkersAnswerIsTheSameAsOnThisThread) {
  NewRecord();
  // Two White twos crossing at (7, 8): a win in two.
  for (std::int32_t& cell : Heavy) cell = Empty;
  Heavy[5 * MaxBoardSize + 8] = White;
  Heavy[6 * MaxBoardSize + 8] = White;
  Heavy[7 * MaxBoardSize + 6] = White;
  Heavy[7 * MaxBoardSize + 7] = White;
  Heavy.lastColor = Black;
  VctSearcher searcher(&CancelFlag);
  Searcher = &searcher;
  Answer = 99;
  ASSERT_EQ(StartWorker(SolveJob, nullptr), 1);
  ASSERT_TRUE(WaitForWorkerEnd(std::chrono::seconds(30)));
  CloseWorkerHandle();
  EXPECT_EQ(Answer, 2);
  VctSearcher here(nullptr);
  EXPECT_EQ(here.Solve(Heavy, VctMaxLimit, 1), 2);
}

}  // namespace
