// End to end, 検討 with Rapfi (GRIDLET_TEST_ENGINE; skipped without it):
// the real program under Xvfb and openbox, driven with xdotool and looked at
// on screenshots. F5 starts the analysis: the candidates' marks appear on
// the board's pixels and the lines in the analysis window beside it; a
// double click on the best line puts it into the record (its first move
// gets the continuation mark); a step along it changes the lines; the
// engine killed from outside gives a box; the program, closed, leaves no
// engine behind. The screenshots stay in the build directory.
#include <gtest/gtest.h>

#include "x11_harness.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using namespace e2e;

bool ProcessExists(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH); }

const Rgb BestRed{230, 30, 30};     // the best candidate's disc on the board
const Rgb BestLineRed{200, 0, 0};   // the best line's text in the analysis window
const Rgb LabelBlue{0, 0, 255};     // the continuation marks

class AnalysisEndToEnd : public ::testing::Test {
 protected:
  int display = 0;
  pid_t xvfb = 0;
  pid_t windowManager = 0;
  pid_t program = 0;
  bool programEnded = false;
  std::string window;
  int originX = 0, originY = 0;
  fs::path dir;

  void SetUp() override {
    const char* engine = std::getenv("GRIDLET_TEST_ENGINE");
    if (engine == nullptr || engine[0] == 0) GTEST_SKIP() << "GRIDLET_TEST_ENGINE is not set: engine test skipped";
    char templ[] = "/tmp/gridlet-e2e-analysis-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir = templ;
    fs::create_directories(dir / "config" / "gridlet");
    std::ofstream(dir / "config" / "gridlet" / "analysis.conf") << "engine=" << engine << "\nlines=3\nthreads=1\n";
    // Black H8, White I8, Black H9: White to move.
    std::ofstream(dir / "three.txt") << "GRIDLET1.10->HHhiIHZZ";
    for (int n = 200; n < 320; ++n) {
      if (!Exists("/tmp/.X" + std::to_string(n) + "-lock") && !Exists("/tmp/.X11-unix/X" + std::to_string(n))) {
        display = n;
        break;
      }
    }
    ASSERT_GT(display, 0);
    DisplayName = ":" + std::to_string(display);
    xvfb = Spawn({XVFB_PROGRAM, DisplayName, "-screen", "0", "1400x800x24", "-nolisten", "tcp"});
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int i = 0; i < 200 && !Exists(socket); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(Exists(socket));
    windowManager = Spawn({OPENBOX_PROGRAM, "--sm-disable"});
    bool managed = false;
    for (int i = 0; i < 100 && !managed; ++i) {
      managed = Capture(std::string(XPROP_PROGRAM) + " -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
                std::string::npos;
      if (!managed) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(managed) << "openbox did not start";
  }

  void TearDown() override {
    if (program > 0 && !programEnded) {
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
    }
    if (windowManager > 0) {
      ::kill(windowManager, SIGTERM);
      ::waitpid(windowManager, nullptr, 0);
    }
    if (xvfb > 0) {
      ::kill(xvfb, SIGTERM);
      ::waitpid(xvfb, nullptr, 0);
    }
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }

  void Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {XDOTOOL_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(RunProgram(all), 0) << args[0];
  }

  std::vector<std::string> ProgramWindows() {
    std::istringstream lines(
        Capture(std::string(XDOTOOL_PROGRAM) + " search --onlyvisible --pid " + std::to_string(program)));
    std::vector<std::string> ids;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) ids.push_back(line);
    }
    return ids;
  }

  std::string Title(const std::string& id) {
    std::string title = Capture(std::string(XDOTOOL_PROGRAM) + " getwindowname " + id);
    while (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
  }

  // A visible window of the program with this title, other than the main one.
  std::string WaitForTitled(const std::string& title, std::chrono::milliseconds limit = 5s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      for (const std::string& id : ProgramWindows()) {
        if (id != window && Title(id) == title) return id;
      }
      std::this_thread::sleep_for(100ms);
    }
    return "";
  }

  // The board point whose cell holds the most of the colour, and how many.
  int BestCell(const Picture& p, Rgb colour, int* row, int* col) {
    int most = 0;
    for (int r = 0; r < 15; ++r) {
      for (int c = 0; c < 15; ++c) {
        const int x = originX + Centre(c);
        const int y = originY + Centre(r);
        const int n = p.Count(x - 12, y - 12, x + 13, y + 13, colour);
        if (n > most) {
          most = n;
          *row = r;
          *col = c;
        }
      }
    }
    return most;
  }

  // Waits for a screenshot where the best candidate's disc shows; its cell.
  bool WaitForBestMark(const std::string& name, int* row, int* col, Picture* shot) {
    for (int i = 0; i < 40; ++i) {
      std::this_thread::sleep_for(150ms);
      *shot = Screenshot(name);
      if (BestCell(*shot, BestRed, row, col) > 100) return true;
    }
    return false;
  }

  // The engine: the program's one child.
  pid_t EnginePid() {
    const std::string out = Capture("pgrep -P " + std::to_string(program));
    return static_cast<pid_t>(std::atoi(out.c_str()));
  }
};

TEST_F(AnalysisEndToEnd, LinesOnTheBoardAndInTheWindowTakenSteppedAndALostEngine) {
  program = Spawn({GRIDLET_PROGRAM, (dir / "three.txt").string()}, (dir / "config").string());
  ASSERT_GT(program, 0);
  for (int i = 0; i < 100 && window.empty(); ++i) {
    std::this_thread::sleep_for(100ms);
    const std::vector<std::string> ids = ProgramWindows();
    if (!ids.empty()) window = ids.front();
  }
  ASSERT_FALSE(window.empty());
  bool found = false;
  for (int i = 0; i < 50 && !found; ++i) {
    std::this_thread::sleep_for(200ms);
    found = FindBoard(Screenshot("analysis-started"), &originX, &originY);
  }
  ASSERT_TRUE(found) << "no board (analysis-started.png)";
  Xdotool({"windowactivate", "--sync", window});
  Xdotool({"key", "F5"});

  // The marks on the board, the lines in the window beside it.
  int row = -1, col = -1;
  Picture shot;
  ASSERT_TRUE(WaitForBestMark("analysis-lines", &row, &col, &shot)) << "no candidate mark (analysis-lines.png)";
  const std::string side = WaitForTitled("検討");
  ASSERT_FALSE(side.empty()) << "no analysis window";
  const Geometry list = ClientGeometry(side);
  EXPECT_GE(list.x, originX + 425) << "the analysis window covers the board";
  // Transient for the main window: kept above it by the window manager.
  const std::string transient = Capture(std::string(XPROP_PROGRAM) + " -id " + side + " WM_TRANSIENT_FOR");
  const std::size_t at = transient.find("# ");
  EXPECT_EQ(at == std::string::npos ? 0 : std::strtol(transient.c_str() + at + 2, nullptr, 0),
            std::strtol(window.c_str(), nullptr, 10))
      << transient;
  EXPECT_GT(shot.Count(list.x, list.y, list.x + list.width, list.y + 50, BestLineRed), 30)
      << "no best line in the analysis window (analysis-lines.png)";
  EXPECT_EQ(shot.Count(originX + Centre(col) - 12, originY + Centre(row) - 12, originX + Centre(col) + 13,
                       originY + Centre(row) + 13, LabelBlue),
            0);

  // A double click on the best line puts it into the record: its first move
  // gets the continuation mark (blue, around its disc). The lines change as
  // the engine deepens, so the move taken is read from the board.
  const int lineX = list.x + 100;
  const int lineY = list.y + 4 + 20 + 10;
  Xdotool({"mousemove", std::to_string(lineX), std::to_string(lineY)});
  Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
  bool marked = false;
  for (int i = 0; i < 20 && !marked; ++i) {
    std::this_thread::sleep_for(150ms);
    shot = Screenshot("analysis-taken");
    marked = BestCell(shot, LabelBlue, &row, &col) > 10;
  }
  ASSERT_TRUE(marked) << "no continuation mark after the double click (analysis-taken.png)";
  const int takenX = originX + Centre(col);
  const int takenY = originY + Centre(row);
  EXPECT_GT(shot.Count(takenX - 8, takenY - 8, takenX + 9, takenY + 9, BestRed) +
                shot.Count(takenX - 8, takenY - 8, takenX + 9, takenY + 9, Rgb{255, 150, 0}),
            50)
      << "the move taken is no candidate (analysis-taken.png)";

  // A step along it: White's stone stands where the mark was, and the lines
  // are the new position's.
  Xdotool({"windowactivate", "--sync", window});
  Xdotool({"key", "Right"});
  int row2 = -1, col2 = -1;
  bool moved = false;
  for (int i = 0; i < 40 && !moved; ++i) {
    std::this_thread::sleep_for(150ms);
    shot = Screenshot("analysis-stepped");
    moved = BestCell(shot, BestRed, &row2, &col2) > 100 && (row2 != row || col2 != col);
  }
  EXPECT_TRUE(moved) << "the lines did not change after the step (analysis-stepped.png)";
  const int x = originX + Centre(col);
  const int y = originY + Centre(row);
  EXPECT_GT(shot.Count(x - 8, y - 8, x + 9, y + 9, Rgb{255, 255, 255}), 100) << "no White stone at the line's move";

  // The engine killed from outside: a box says so; the marks go.
  const pid_t engine = EnginePid();
  ASSERT_GT(engine, 0);
  ::kill(engine, SIGKILL);
  const std::string box = WaitForTitled("グリドレット");
  EXPECT_FALSE(box.empty()) << "no box after the engine died";
  shot = Screenshot("analysis-lost");
  EXPECT_EQ(BestCell(shot, BestRed, &row2, &col2) > 100, false);
  Xdotool({"key", "Return"});
  std::this_thread::sleep_for(500ms);

  // Started again from the key, then the program closed: no engine is left.
  Xdotool({"windowactivate", "--sync", window});
  Xdotool({"key", "F5"});
  ASSERT_TRUE(WaitForBestMark("analysis-again", &row2, &col2, &shot)) << "the engine did not start again";
  const pid_t again = EnginePid();
  ASSERT_GT(again, 0);
  ASSERT_EQ(RunProgram({CLOSE_WINDOW_PROGRAM, window}), 0);
  for (int i = 0; i < 100 && !programEnded; ++i) {
    int status = 0;
    if (::waitpid(program, &status, WNOHANG) == program) {
      programEnded = true;
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(programEnded);
  EXPECT_FALSE(ProcessExists(again)) << "the engine outlived the program";
}

}  // namespace
