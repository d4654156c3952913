// The wait dialog on the real window layer (offscreen): the poll timer, Stop,
// the elapsed-time box, and the automatic answer behind the dialog. Dialog
// 105 runs for real, with its timer and worker; the test reaches it through
// the dialog hook, which is called once per turn of its modal loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/vcf.h"
#include "files/formats.h"
#include "platform/testing.h"
#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "puzzle/puzzle_commands.h"
#include "puzzle/vcf_job.h"
#include "puzzle/wait_dialog.h"
#include "puzzle_positions.h"
#include "record/record.h"
#include "shell/app.h"

// The window system's libraries keep caches for the whole process, which the
// leak checker of the address sanitizer build would report at exit.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr int P(int row, int col) { return row * 15 + col; }

std::vector<TestModalShown> Shown;

std::atomic<int> JobCalls{0};
std::atomic<int> JobReturned{0};

DWORD QuickJob(void*) {
  JobCalls.fetch_add(1);
  JobReturned.store(1);
  return 0;
}

// Returns 300 ms after it has seen the flag, so that the dialog must wait.
DWORD StoppableJob(void*) {
  JobCalls.fetch_add(1);
  while (!IsCancelRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  JobReturned.store(1);
  return 0;
}

std::atomic<int> Gate{0};
DWORD GatedJob(void*) {
  while (Gate.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  JobReturned.store(1);
  return 0;
}

class WaitDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestPlatformStart();
    Shown.clear();
    TestSetResponder([](const TestModalShown& shown) {
      Shown.push_back(shown);
      return TestModalAnswer{IDOK, u""};
    });
    TestSetDialogHook({});
    JobCalls.store(0);
    JobReturned.store(0);
    Gate.store(0);
    SolverResult = nullptr;
    ASSERT_EQ(LoadAppResources(), 1);
    static bool registered = false;
    if (!registered) {
      ASSERT_EQ(RegisterMainClass(), 1);
      registered = true;
    }
    ASSERT_EQ(CreateMainWindow(SW_SHOW), 1);
    TestPumpMessages();
    NewRecord();
    RestoreShowFlags();
    Shown.clear();
  }

  void TearDown() override {
    TestSetDialogHook({});
    Gate.store(1);
    // Nothing of a job may be left behind.
    EXPECT_EQ(CurrentWaitDialogState().pollActive, 0);
    EXPECT_EQ(CurrentWaitDialogState().dialog, nullptr);
    EXPECT_EQ(CurrentWaitDialogState().proc, nullptr);
    if (MainWindow() != nullptr) {
      SendMessageW(MainWindow(), WM_CLOSE, 0, 0);
      TestPumpMessages();
    }
    TestClearQuit();
    TestSetResponder({});
    SolverResult = nullptr;
    NewRecord();
    RestoreShowFlags();
  }
};

// ---------------------------------------------------------------------------
// The dialog and its poll
// ---------------------------------------------------------------------------

TEST_F(WaitDialogTest, AJobThatReturnsAtOnceEndsTheDialogAtTheFirstTick) {
  int turns = 0;
  DWORD whilePolling = 12345;
  std::int32_t pollActive = 0;
  TestSetDialogHook([&](HWND dialog) {
    ++turns;
    EXPECT_EQ(dialog, CurrentWaitDialogState().dialog);
    whilePolling = LastJobMilliseconds();
    pollActive = CurrentWaitDialogState().pollActive;
  });
  EXPECT_EQ(RunJobWithWaitDialog(MainWindow(), AppInstance(), QuickJob, nullptr), 1);
  EXPECT_EQ(JobCalls.load(), 1);
  EXPECT_GT(turns, 0);
  EXPECT_EQ(pollActive, 1);
  EXPECT_EQ(whilePolling, 0u) << "no time while the poll runs";
  // The time runs from the start of the poll to the first tick after the
  // end of the job: one tick of 250 ms and the loop's delay.
  EXPECT_GE(LastJobMilliseconds(), 240u);
  EXPECT_LT(LastJobMilliseconds(), 5000u);
  EXPECT_EQ(WorkerThread, nullptr);
  EXPECT_EQ(CurrentWaitDialogState().pollFn, nullptr);
  EXPECT_EQ(CurrentWaitDialogState().doneFn, nullptr);
}

TEST_F(WaitDialogTest, StopRaisesTheFlagAndTheDialogWaitsForTheJob) {
  int stops = 0;
  bool closedEarly = false;
  TestSetDialogHook([&](HWND dialog) {
    if (JobCalls.load() == 0) return;  // the worker has not begun yet
    if (stops < 2) {
      // "Stop" twice is the same as once.
      SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      ++stops;
    } else if (JobReturned.load() == 0 && CurrentWaitDialogState().dialog == nullptr) {
      closedEarly = true;
    }
  });
  EXPECT_EQ(RunJobWithWaitDialog(MainWindow(), AppInstance(), StoppableJob, nullptr), 1);
  EXPECT_EQ(stops, 2);
  EXPECT_FALSE(closedEarly);
  EXPECT_EQ(JobReturned.load(), 1) << "the dialog closed before the job returned";
  EXPECT_EQ(IsCancelRequested(), 1);
  EXPECT_GE(LastJobMilliseconds(), 300u);
}

TEST_F(WaitDialogTest, AWorkerThatCannotStartEndsTheDialogAndItsPoll) {
  // A worker already held makes the dialog's own worker fail to start.
  ASSERT_EQ(StartWorker(GatedJob, nullptr), 1);
  int turns = 0;
  TestSetDialogHook([&](HWND) { ++turns; });
  EXPECT_EQ(RunJobWithWaitDialog(MainWindow(), AppInstance(), QuickJob, nullptr), 1);
  EXPECT_EQ(JobCalls.load(), 0) << "the job must not run";
  EXPECT_EQ(CurrentWaitDialogState().pollActive, 0) << "the timer must not outlive the dialog";
  EXPECT_EQ(CurrentWaitDialogState().dialog, nullptr);
  EXPECT_EQ(CurrentWaitDialogState().proc, nullptr);
  EXPECT_EQ(CurrentWaitDialogState().param, nullptr);
  // The held worker's handle was released on the way; let it end.
  EXPECT_EQ(WorkerThread, nullptr);
  Gate.store(1);
  while (JobReturned.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Nothing is left in the way of the next job.
  JobReturned.store(0);
  EXPECT_EQ(RunJobWithWaitDialog(MainWindow(), AppInstance(), QuickJob, nullptr), 1);
  EXPECT_EQ(JobCalls.load(), 1);
}

// ---------------------------------------------------------------------------
// The time box
// ---------------------------------------------------------------------------

struct ElapsedCase {
  std::int32_t milliseconds;
  const char16_t* text;
};

const ElapsedCase elapsedCases[] = {
    {0, u"経過時間=00:00:00"},
    {999, u"経過時間=00:00:00"},
    {((1 * 60 + 2) * 60 + 3) * 1000, u"経過時間=01:02:03"},
    {100 * 3600000 - 1, u"経過時間=99:59:59"},
    {100 * 3600000, u"経過時間=99:59:59"},
    {2147483647, u"経過時間=99:59:59"},
    // A running time of 2^31 ms or more arrives negative.
    {-1, u"経過時間=99:59:59"},
    {-2147483647 - 1, u"経過時間=99:59:59"},
};

TEST_F(WaitDialogTest, ShowElapsedTimeShowsHoursMinutesAndSeconds) {
  for (const ElapsedCase& c : elapsedCases) {
    Shown.clear();
    ShowElapsedTime(c.milliseconds);
    ASSERT_EQ(Shown.size(), 1u) << c.milliseconds;
    EXPECT_EQ(Shown[0].kind, TestMessageBox);
    EXPECT_EQ(Shown[0].text, c.text) << c.milliseconds;
    EXPECT_EQ(Shown[0].caption, u"");
    EXPECT_EQ(Shown[0].flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(Shown[0].owner, MainWindow());
  }
}

// ---------------------------------------------------------------------------
// The automatic answer
// ---------------------------------------------------------------------------

// The points of the line of children slot `slot` of the node, then child 0.
std::vector<int> LineBelow(const MoveNode* node, int slot) {
  std::vector<int> line;
  for (const MoveNode* child = node->children[slot]; child != nullptr;
       child = child->children[0]) {
    line.push_back(child->row * 15 + child->col);
  }
  return line;
}

TEST_F(WaitDialogTest, AutoAnswerPlaysTheAnswerFromThePuzzleStart) {
  SetUpPosition(PA);
  ASSERT_EQ(EnterPuzzleMode(2), 1);
  const MoveNode* start = GetCurrentNode();
  // A move of the user after the start stays in the record, off the board.
  ASSERT_EQ(PlayMove(0, 0), 1);
  EXPECT_EQ(AutoAnswer(MainWindow(), AppInstance()), 1);
  EXPECT_EQ(SolverResult, nullptr);
  ASSERT_EQ(ChildCountOf(start), 2);
  EXPECT_EQ(LineBelow(start, 0), std::vector<int>{P(0, 0)});
  EXPECT_EQ(LineBelow(start, 1), std::vector<int>{P(7, 4)});
  EXPECT_EQ(CellAt(0, 0), Empty);
  EXPECT_EQ(CellAt(7, 4), Black);
  EXPECT_EQ(GetCurrentNode(), start->children[1]);
  EXPECT_GE(LastJobMilliseconds(), 240u);
}

TEST_F(WaitDialogTest, ASecondAutoAnswerAddsTheSameLineAgain) {
  SetUpPosition(ThreeMoveAnswer);
  ASSERT_EQ(EnterPuzzleMode(2), 1);
  const MoveNode* start = GetCurrentNode();
  const std::vector<int> answer{P(6, 9), P(7, 9), P(7, 4)};
  EXPECT_EQ(AutoAnswer(MainWindow(), AppInstance()), 1);
  EXPECT_EQ(AutoAnswer(MainWindow(), AppInstance()), 1);
  ASSERT_EQ(ChildCountOf(start), 2);
  EXPECT_EQ(LineBelow(start, 0), answer);
  EXPECT_EQ(LineBelow(start, 1), answer);
  // The colours alternate from the attacker's.
  const MoveNode* last = GetCurrentNode();
  EXPECT_EQ(last, start->children[1]->children[0]->children[0]);
  EXPECT_EQ(last->flags & 3u, static_cast<std::uint32_t>(Black));
  EXPECT_EQ(last->parent->flags & 3u, static_cast<std::uint32_t>(White));
  // The judge accepts the main line, the first answer, as a win.
  EXPECT_EQ(JudgeSequence(), WinningShape);
  EXPECT_EQ(JudgedMoveNumber(), 2);
}

TEST_F(WaitDialogTest, AutoAnswerWithoutAVcfLeavesTheRecordAtTheStart) {
  SetUpPosition(PE);
  ASSERT_EQ(EnterPuzzleMode(2), 1);
  const MoveNode* start = GetCurrentNode();
  EXPECT_EQ(AutoAnswer(MainWindow(), AppInstance()), 0);
  EXPECT_EQ(GetCurrentNode(), start);
  EXPECT_EQ(ChildCountOf(start), 0);
  EXPECT_EQ(GetLastColor(), White) << "the attacker is still to move";
}

TEST_F(WaitDialogTest, StopDuringALongSearchGivesNoAnswerAndSaysSo) {
  SetUpPosition(EndlessSearch);
  ASSERT_EQ(EnterPuzzleMode(2), 1);
  const MoveNode* start = GetCurrentNode();
  int turns = 0;
  TestSetDialogHook([&](HWND dialog) {
    if (++turns == 3) SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(AutoAnswer(MainWindow(), AppInstance()), AutoAnswerStopped);
  EXPECT_GE(turns, 3);
  EXPECT_EQ(SolverResult, nullptr);
  EXPECT_EQ(GetCurrentNode(), start);
  EXPECT_EQ(ChildCountOf(start), 0);
  EXPECT_EQ(WorkerThread, nullptr);
}

// The flag still raised by an earlier "Stop" does not make a job that never
// ran a stopped search: nothing was searched, so nothing was found.
TEST_F(WaitDialogTest, AnAnswerThatCannotStartAfterAStopIsNoStop) {
  SetUpPosition(PA);
  ASSERT_EQ(EnterPuzzleMode(2), 1);
  // A worker already held makes the answer's own worker fail to start.
  ASSERT_EQ(StartWorker(GatedJob, nullptr), 1);
  RequestCancel();
  EXPECT_EQ(AutoAnswer(MainWindow(), AppInstance()), 0);
  EXPECT_EQ(SolverResult, nullptr);
  Gate.store(1);
  while (JobReturned.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace
