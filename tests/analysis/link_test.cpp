// The engine process behind a session, with the scripted fake engine: a
// good run, and each way an engine can fail, always ending with no process
// left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "analysis/link.h"
#include "platform/kernel/names.h"
#include "platform/process.h"

namespace {

// Starts the fake engine as a real child process and drives it through EngineLink, so pumping,
// session and process end are checked together. A test takes the child's pid while the link still
// holds the process, pumps until the session reaches the awaited state or fails, ends the engine,
// then asks the system whether that pid is gone. The fixture has one link, so a test with several
// engines must end each before the next.
std::u16string Wide(const std::string& text) {
  WCHAR buffer[4096];
  FileNameToWide(text.c_str(), buffer, 4096);
  return std::u16string(buffer);
}

EnginePosition OneStone() {
  EnginePosition p{};
  p.count = 1;
  p.points[0] = 7 * 15 + 7;
  p.colours[0] = 1;
  p.toMove = 2;
  return p;
}

// Signal 0 delivers nothing and only tests the pid; an error other than ESRCH, such as EPERM,
// still means that it exists. Pid 0 is kept out because kill would take it as the caller's own
// process group. A dead child that was not reaped still counts as existing.
bool ProcessExists(DWORD pid) { return pid != 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }

class LinkTest : public ::testing::Test {
 protected:
  EngineLink link;
  void SetUp() override { ResetEngineLink(&link); }
  void TearDown() override {
    KillEngine(&link);
    ::unsetenv("FAKE_ENGINE_MODE");
  }

  bool Start(const char* mode) {
    ::setenv("FAKE_ENGINE_MODE", mode, 1);
    return StartEngine(&link, Wide(FAKE_ENGINE).c_str(), EngineOptions{}, GetTickCount());
  }

  // Pumps until done() or the session failed, at most ms.
  template <typename Done>
  void PumpUntil(Done done, DWORD ms) {
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps: from 0xFFFFFFF0
    // to 0x10 is 32 ms.
    while (!done() && link.session.state != EngineState::Failed && GetTickCount() - start < ms) {
      PumpEngine(&link, 10, GetTickCount());
    }
  }
};

TEST_F(LinkTest, AGoodEngineAnswersAndEndsOnEnd) {
  ASSERT_TRUE(Start("good"));
  const DWORD pid = ChildProcessId(link.process);
  // Ready comes with OK, the about text only with a later line, so both are awaited.
  PumpUntil([&] { return link.session.state == EngineState::Ready && link.session.aboutKnown; }, 5000);
  EXPECT_STREQ(link.session.about, "name=\"Fake\", version=\"1.0\", author=\"Tests\"");
  AnalysePosition(&link.session, OneStone(), 2, GetTickCount());
  PumpUntil([&] { return link.session.searchDone; }, 5000);
  ASSERT_TRUE(link.session.searchDone);
  ASSERT_EQ(link.session.lineCount, 2);
  EXPECT_EQ(link.session.lines[0].moves[0], 0);  // the first empty point: A1
  EXPECT_EQ(link.session.lines[1].moves[0], 1);
  StopEngine(&link);
  EXPECT_EQ(link.process, nullptr);
  EXPECT_FALSE(ProcessExists(pid));
}

struct BadEngine {
  const char* mode;
  bool stop;  // send YXSTOP after the search is asked
  EngineFault fault;
};

TEST_F(LinkTest, BadEnginesFailTheSessionAndAreEnded) {
  const BadEngine cases[] = {
      {"silent", false, EngineFault::NoStart},   {"refuse", false, EngineFault::StartRefused},
      {"crash", false, EngineFault::Ended},      {"flood", false, EngineFault::LineTooLong},
      {"garbage", false, EngineFault::Garbage},  {"nostop", true, EngineFault::NoStop},
  };
  for (const BadEngine& c : cases) {
    ResetEngineLink(&link);
    ASSERT_TRUE(Start(c.mode)) << c.mode;
    const DWORD pid = ChildProcessId(link.process);
    bool asked = false;
    const DWORD start = GetTickCount();
    // The position must be asked once, at the first Ready, which an engine failing at START never
    // reaches. The 10 seconds must outlast the session's own waits for an answer.
    while (link.session.state != EngineState::Failed && GetTickCount() - start < 10000) {
      PumpEngine(&link, 10, GetTickCount());
      if (!asked && link.session.state == EngineState::Ready) {
        AnalysePosition(&link.session, OneStone(), 1, GetTickCount());
        if (c.stop) StopSearch(&link.session, GetTickCount());
        asked = true;
      }
    }
    EXPECT_EQ(link.session.state, EngineState::Failed) << c.mode;
    EXPECT_EQ(link.session.fault, c.fault) << c.mode;
    KillEngine(&link);
    EXPECT_FALSE(ProcessExists(pid)) << c.mode;
  }
}

TEST_F(LinkTest, APathThatCannotRunSaysWhy) {
  struct {
    std::string path;
    DWORD error;
  } cases[] = {{"/nonexistent/engine", ERROR_FILE_NOT_FOUND},
               {"/etc/passwd", ERROR_ACCESS_DENIED},
               {"/tmp", ERROR_ACCESS_DENIED},
               {"", ERROR_FILE_NOT_FOUND}};
  for (const auto& c : cases) {
    // The link is not reset between cases, so a failed start must leave it fit for another.
    EXPECT_FALSE(StartEngine(&link, Wide(c.path).c_str(), EngineOptions{}, GetTickCount())) << c.path;
    EXPECT_EQ(link.startError, c.error) << c.path;
    EXPECT_EQ(link.process, nullptr);
  }
}

TEST_F(LinkTest, AnEngineThatIgnoresEndIsKilledAfterTheWait) {
  ASSERT_TRUE(Start("silent"));
  const DWORD pid = ChildProcessId(link.process);
  const DWORD start = GetTickCount();
  StopEngine(&link);
  // StopEngine returns only after the wait, so the time it took shows that the engine was given
  // its chance to end; 50 ms are allowed for tolerance.
  EXPECT_GE(GetTickCount() - start, EndWait - 50);
  EXPECT_FALSE(ProcessExists(pid));
}

}  // namespace
