// End to end: the real program under Xvfb, with no window manager and under
// a real one (openbox, started by the test). Clicks, drags and keys as a
// person would give them (xdotool), screenshots (import -window root)
// checked where a person would look, and the window properties the window
// manager reads and writes (xprop, xwininfo). Without a window manager: two
// clicks on the board and the Left key, then the window is closed through
// its title-bar close path and the program must exit with 0; a box takes the
// keyboard. Under openbox: the frame's title bar is on the screen, an edge
// drag with a pause ends where the button is let go, and the boxes and the
// wait dialog ask for the buttons they should and carry the program's title.
// The screenshots stay in the build directory for a look by eye.
#include <gtest/gtest.h>

#include "x11_harness.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace e2e;


// The menu bar's items and the rows of an open menu, from the client origin.
constexpr int RecordMenuX = 73, HelpMenuX = 152, GameMenuX = 28, VcfMenuX = 80, MenuY = 8;
constexpr int FirstItemY = 32, SecondItemY = 54, ThirdItemY = 76;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // A display number nobody uses.
    for (int n = 90; n < 200; ++n) {
      if (!Exists("/tmp/.X" + std::to_string(n) + "-lock") &&
          !Exists("/tmp/.X11-unix/X" + std::to_string(n))) {
        display = n;
        break;
      }
    }
    ASSERT_GT(display, 0);
    DisplayName = ":" + std::to_string(display);
    xvfb = Spawn({XVFB_PROGRAM, DisplayName, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ASSERT_GT(xvfb, 0);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int i = 0; i < 200 && !Exists(socket); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(Exists(socket)) << "Xvfb did not start on " << DisplayName;
  }

  void TearDown() override {
    if (program > 0 && !programEnded) {
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
    }
    StopWindowManager();
    if (xvfb > 0) {
      ::kill(xvfb, SIGTERM);
      ::waitpid(xvfb, nullptr, 0);
    }
  }

  void Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {XDOTOOL_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(RunProgram(all), 0) << args[0];
  }

  void ClickPoint(int row, int col) {
    Xdotool({"mousemove", std::to_string(originX + Centre(col)), std::to_string(originY + Centre(row))});
    Xdotool({"click", "1"});
    std::this_thread::sleep_for(400ms);
  }

  // Starts openbox and waits until it manages the screen.
  void StartWindowManager() {
    windowManager = Spawn({OPENBOX_PROGRAM, "--sm-disable"});
    ASSERT_GT(windowManager, 0);
    for (int i = 0; i < 100; ++i) {
      if (Capture(std::string(XPROP_PROGRAM) + " -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
          std::string::npos)
        return;
      std::this_thread::sleep_for(100ms);
    }
    FAIL() << "openbox did not start";
  }

  void StopWindowManager() {
    if (windowManager > 0) {
      ::kill(windowManager, SIGTERM);
      ::waitpid(windowManager, nullptr, 0);
      windowManager = 0;
    }
  }

  // The program's visible top-level windows, in the order xdotool lists them.
  std::vector<std::string> ProgramWindows() {
    std::istringstream lines(
        Capture(std::string(XDOTOOL_PROGRAM) + " search --onlyvisible --pid " + std::to_string(program)));
    std::vector<std::string> ids;
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) ids.push_back(line);
    return ids;
  }

  // Waits for the program's windows to number count; the last one.
  std::string WaitForWindows(std::size_t count, std::chrono::milliseconds limit = 5s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    std::vector<std::string> ids;
    while (std::chrono::steady_clock::now() < until) {
      ids = ProgramWindows();
      if (ids.size() == count) return ids.back();
      std::this_thread::sleep_for(100ms);
    }
    return "";
  }

  // Waits for a window of the program beside the main window that has a
  // name (a menu that is still closing has none); that window, or "".
  std::string WaitForBox(std::chrono::milliseconds limit = 5s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      for (const std::string& id : ProgramWindows()) {
        if (id == window) continue;
        const std::string title = Title(id);
        if (title != "" && title != "\n") return id;
      }
      std::this_thread::sleep_for(100ms);
    }
    return "";
  }

  // Starts the program (with the given arguments) and waits for its window
  // and the board on it.
  void StartProgram(const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command = {GRIDLET_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    program = Spawn(command);
    ASSERT_GT(program, 0);
    window = WaitForWindows(1, 10s);
    ASSERT_FALSE(window.empty()) << "no window appeared";
    bool found = false;
    for (int i = 0; i < 50 && !found; ++i) {
      std::this_thread::sleep_for(200ms);
      found = FindBoard(Screenshot("e2e-started"), &originX, &originY);
    }
    ASSERT_TRUE(found) << "no board on the screen (see e2e-started.png)";
  }

  // Ends the program through the close box and wants exit code 0.
  void CloseProgram() {
    ASSERT_EQ(RunProgram({CLOSE_WINDOW_PROGRAM, window}), 0);
    const int code = WaitForExit(program, 10s, &programEnded);
    ASSERT_TRUE(programEnded) << "the program did not end after the close request";
    EXPECT_EQ(code, 0);
  }

  // ゲーム → 詰連珠 → 黒先, then 四追い → 自動解答, and Return answers its question.
  void StartTheVcfAnswer() {
    MenuClick(GameMenuX, MenuY);
    MenuClick(GameMenuX + 22, SecondItemY);
    MenuClick(GameMenuX + 112, SecondItemY);
    MenuClick(VcfMenuX, MenuY);
    MenuClick(VcfMenuX + 20, SecondItemY);
    ASSERT_FALSE(WaitForBox().empty()) << "no question before the automatic answer";
    Xdotool({"key", "Return"});
  }

  // The numbers of a window property (xprop prints them after " = ").
  std::vector<long> Numbers(const std::string& id, const std::string& property) {
    std::string text = Capture(std::string(XPROP_PROGRAM) + " -id " + id + " " + property);
    std::vector<long> numbers;
    std::size_t at = text.find(" = ");
    if (at == std::string::npos) return numbers;
    std::istringstream items(text.substr(at + 3));
    for (std::string item; std::getline(items, item, ',');) numbers.push_back(std::strtol(item.c_str(), nullptr, 0));
    return numbers;
  }

  std::string Text(const std::string& id, const std::string& property) {
    return Capture(std::string(XPROP_PROGRAM) + " -id " + id + " " + property);
  }

  // The window a window is transient for (WM_TRANSIENT_FOR), or 0.
  long TransientFor(const std::string& id) {
    const std::string text = Text(id, "WM_TRANSIENT_FOR");
    const std::size_t at = text.find("# ");
    return at == std::string::npos ? 0 : std::strtol(text.c_str() + at + 2, nullptr, 0);
  }

  // "Normal", "Iconic" or "Withdrawn" from WM_STATE, "" when it has none.
  std::string WindowState(const std::string& id) {
    const std::string text = Text(id, "WM_STATE");
    const std::size_t at = text.find("window state: ");
    if (at == std::string::npos) return "";
    return text.substr(at + 14, text.find('\n', at) - at - 14);
  }

  // A modal window is a dialog transient for the main window; minimised
  // through the window manager, it comes back with the main window.
  void ExpectModalThatStaysShown(const std::string& modal, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NE(Text(modal, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
    EXPECT_EQ(TransientFor(modal), std::strtol(window.c_str(), nullptr, 10));
    Xdotool({"windowminimize", modal});
    std::string states;
    for (int i = 0; i < 30; ++i) {
      std::this_thread::sleep_for(100ms);
      states = WindowState(modal) + " " + WindowState(window);
      if (states == "Normal Normal") break;
    }
    EXPECT_EQ(states, "Normal Normal") << "the modal window and the main window stay on the screen";
  }

  std::string Title(const std::string& id) {
    return Capture(std::string(XDOTOOL_PROGRAM) + " getwindowname " + id);
  }


  // A click on the menu bar or an open menu, at a point given from the top
  // left of the menu bar (the window's client origin).
  void MenuClick(int x, int y) {
    const Geometry g = ClientGeometry(window);
    Xdotool({"mousemove", std::to_string(g.x + x), std::to_string(g.y + y)});
    std::this_thread::sleep_for(300ms);
    Xdotool({"click", "1"});
    std::this_thread::sleep_for(400ms);
  }

  // 棋譜 → 開く, the name typed into the file dialog as a user would, Return.
  void OpenRecord(const std::string& path) {
    MenuClick(73, 8);
    MenuClick(90, 32);
    const std::string dialog = WaitForWindows(2);
    ASSERT_FALSE(dialog.empty()) << "no open dialog";
    std::this_thread::sleep_for(500ms);
    Xdotool({"type", "--delay", "10", path});
    Xdotool({"key", "Return"});
    // Until the file dialog has gone.
    for (int i = 0; i < 50; ++i) {
      const std::vector<std::string> ids = ProgramWindows();
      if (std::find(ids.begin(), ids.end(), dialog) == ids.end()) return;
      std::this_thread::sleep_for(100ms);
    }
    FAIL() << "the open dialog did not close";
  }

  int display = 0;
  pid_t xvfb = 0;
  pid_t windowManager = 0;
  pid_t program = 0;
  bool programEnded = false;
  std::string window;
  int originX = 0, originY = 0;
};

// Motif hints (flags, functions, decorations, ...): the bits asked for here.
constexpr long MwmFuncResize = 1 << 1, MwmFuncMove = 1 << 2, MwmFuncMinimize = 1 << 3,
               MwmFuncMaximize = 1 << 4, MwmFuncClose = 1 << 5;
constexpr long MwmDecorTitle = 1 << 3, MwmDecorMinimize = 1 << 5, MwmDecorMaximize = 1 << 6;

const std::string NoVcfRecord = std::string(BENCH_POSITIONS) + "/novcf01-black.txt";

// Thirteen closed threes of Black, each with fours that White blocks for
// good: no VCF, and a search of seconds, long enough to see its wait dialog
// and stop it.
const char* const LongSearchText =
    "GRIDLET1.10->aAAbAcAdaGaHaIAjAkAlaOBhChdADbDcDddGDhdIDjDkDldOgAGbGcGdgGgHgIGjGkGlgOjAJbJdJejIJj"
    "JkJljOmAMbMdMemIMjMkMlmOoAObOcOdoGoIOlOmOnoO";

TEST_F(EndToEnd, TwoClicksAndLeftShowOneBlackStoneThenCloseExitsWithZero) {
  program = Spawn({GRIDLET_PROGRAM});
  ASSERT_GT(program, 0);

  // The program's visible top-level window.
  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i) {
    std::this_thread::sleep_for(100ms);
    const std::string found =
        Capture(std::string(XDOTOOL_PROGRAM) + " search --onlyvisible --pid " + std::to_string(program));
    window = found.substr(0, found.find('\n'));
  }
  ASSERT_FALSE(window.empty()) << "no window appeared";
  const std::string title = Capture(std::string(XDOTOOL_PROGRAM) + " getwindowname " + window);
  EXPECT_EQ(title, "グリドレット\n");

  Picture start;
  bool found = false;
  for (int i = 0; i < 50 && !found; ++i) {
    std::this_thread::sleep_for(200ms);
    start = Screenshot("e2e-start");
    found = FindBoard(start, &originX, &originY);
  }
  ASSERT_TRUE(found) << "no board on the screen (see e2e-start.png)";
  EXPECT_EQ(start.At(originX + Centre(7) - 6, originY + Centre(7) - 6), BoardYellow);

  Xdotool({"windowfocus", window});
  ClickPoint(7, 7);  // Black
  ClickPoint(7, 8);  // White
  const Picture twoStones = Screenshot("e2e-two-stones");
  // Off the centre, clear of the move numbers.
  EXPECT_EQ(twoStones.At(originX + Centre(7) - 8, originY + Centre(7) - 8), Black);
  EXPECT_EQ(twoStones.At(originX + Centre(8) - 8, originY + Centre(7) - 8), White);

  Xdotool({"mousemove", std::to_string(originX + 5), std::to_string(originY + 200)});
  Xdotool({"key", "Left"});
  std::this_thread::sleep_for(400ms);
  const Picture after = Screenshot("e2e-after-left");
  EXPECT_EQ(after.At(originX + Centre(7) - 8, originY + Centre(7) - 8), Black) << "one black stone";
  EXPECT_EQ(after.At(originX + Centre(7) + 8, originY + Centre(7) + 8), Black);
  const Rgb second = after.At(originX + Centre(8) - 8, originY + Centre(7) - 8);
  EXPECT_FALSE(second == White) << "the white stone was stepped back, got " << second;
  EXPECT_EQ(second, BoardYellow);

  // The close box of the title bar: WM_DELETE_WINDOW.
  ASSERT_EQ(RunProgram({CLOSE_WINDOW_PROGRAM, window}), 0);
  const int code = WaitForExit(program, 10s, &programEnded);
  ASSERT_TRUE(programEnded) << "the program did not end after the close request";
  EXPECT_EQ(code, 0);
}

TEST_F(EndToEnd, WithoutAWindowManagerABoxTakesTheKeyboardAndShowsTheProgramsTitle) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  // The box after a record was opened through the file dialog: Return
  // answers it, though no window manager hands the focus over.
  ASSERT_NO_FATAL_FAILURE(OpenRecord(NoVcfRecord));
  const std::string box = WaitForBox();
  ASSERT_FALSE(box.empty()) << "no box after opening the record";
  Screenshot("e2e-nowm-box");
  EXPECT_EQ(Title(box), "グリドレット\n") << "an empty caption shows the program's title";
  Xdotool({"key", "Return"});
  EXPECT_FALSE(WaitForWindows(1).empty()) << "Return did not answer the box";
  // ヘルプ → ヘルプ: the next box takes the keyboard as well.
  MenuClick(HelpMenuX, MenuY);
  MenuClick(HelpMenuX + 24, FirstItemY);
  ASSERT_FALSE(WaitForBox().empty()) << "no help box";
  Xdotool({"key", "Return"});
  EXPECT_FALSE(WaitForWindows(1).empty()) << "Return did not answer the help box";
  CloseProgram();
}

TEST_F(EndToEnd, ARecordNamedOnTheCommandLineIsOnTheBoardAtTheStart) {
  // A name with a blank and quotes, as a file manager hands it over.
  const std::string path = ::testing::TempDir() + "gridlet e2e \"start\".txt";
  { std::ofstream(path, std::ios::binary) << "GRIDLET1.10->HHhiZZ"; }
  ASSERT_NO_FATAL_FAILURE(StartProgram({path}));
  std::this_thread::sleep_for(500ms);
  const Picture shown = Screenshot("e2e-start-with-file");
  EXPECT_EQ(shown.At(originX + Centre(7) - 8, originY + Centre(7) - 8), Black);
  EXPECT_EQ(shown.At(originX + Centre(8) - 8, originY + Centre(7) - 8), White);
  EXPECT_EQ(ProgramWindows().size(), 1u) << "no box after a record that opened";
  CloseProgram();
  ::unlink(path.c_str());
}

TEST_F(EndToEnd, UnderAWindowManagerTheFrameStartsAtTheScreensCornerWithItsTitleBarOnIt) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const Picture start = Screenshot("e2e-wm-start");
  const std::vector<long> extents = Numbers(window, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
  ASSERT_EQ(extents.size(), 4u);
  ASSERT_GT(extents[2], 0) << "openbox drew no title bar";
  const Geometry client = ClientGeometry(window);
  // The frame's corner is where the program put the window: (0, 0).
  EXPECT_EQ(client.x, extents[0]);
  EXPECT_EQ(client.y, extents[2]);
  // The whole client area is the board's square below the menu bar.
  EXPECT_EQ(client.width, 425);
  EXPECT_EQ(originX, client.x);
  EXPECT_EQ(originY + 425, client.y + client.height);
  // The title bar is drawn on the screen above the client: not the black of
  // the bare screen, and the program's title is its name.
  int drawn = 0;
  for (int x = 0; x < client.width; ++x) drawn += !(start.At(client.x + x, static_cast<int>(extents[2]) / 2) == Black);
  EXPECT_GT(drawn, client.width / 2) << "see e2e-wm-start.png";
  EXPECT_EQ(Title(window), "グリドレット\n");
  CloseProgram();
}

TEST_F(EndToEnd, UnderAWindowManagerAnEdgeDragWithAPauseEndsAtTheSnapOfWhereItWasLetGo) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const std::vector<long> extents = Numbers(window, "_NET_FRAME_EXTENTS");
  ASSERT_EQ(extents.size(), 4u);
  const Geometry start = ClientGeometry(window);
  const int menu = start.height - 425;
  ASSERT_EQ(start.width, 425);
  // The right edge of the frame, dragged 210 pixels to the right with a
  // pause of more than a second while the button is held.
  const int edgeX = start.x + start.width + static_cast<int>(extents[1]) - 1;
  const int edgeY = start.y + 200;
  Xdotool({"mousemove", std::to_string(edgeX), std::to_string(edgeY)});
  std::this_thread::sleep_for(200ms);
  Xdotool({"mousedown", "1"});
  for (int dx = 30; dx <= 210; dx += 30) {
    Xdotool({"mousemove", std::to_string(edgeX + dx), std::to_string(edgeY)});
    std::this_thread::sleep_for(50ms);
  }
  std::this_thread::sleep_for(1200ms);
  const Geometry held = ClientGeometry(window);
  Screenshot("e2e-wm-drag-held");
  EXPECT_EQ(held.width, 425 + 210) << "the window snapped while the button was held";
  Xdotool({"mouseup", "1"});
  std::this_thread::sleep_for(1500ms);
  // 635 wide: 37 per cell, already odd: a square of 17 x 37 = 629.
  const Geometry released = ClientGeometry(window);
  Screenshot("e2e-wm-drag-released");
  EXPECT_EQ(released.width, 629);
  EXPECT_EQ(released.height, 629 + menu);
  EXPECT_EQ(released.x, start.x);
  EXPECT_EQ(released.y, start.y);
  int x = 0, y = 0;
  EXPECT_TRUE(FindBoardAt(Screenshot("e2e-wm-drag-board"), 37, &x, &y)) << "no board of cell 37";

  // A quick drag of the bottom-right corner, 100 left and 60 up: the width
  // changed more, 529 / 17 = 31 per cell, a square of 527.
  const int cornerX = released.x + released.width + static_cast<int>(extents[1]) - 1;
  const int cornerY = released.y + released.height + static_cast<int>(extents[3]) - 1;
  Xdotool({"mousemove", std::to_string(cornerX), std::to_string(cornerY)});
  std::this_thread::sleep_for(200ms);
  Xdotool({"mousedown", "1"});
  Xdotool({"mousemove", std::to_string(cornerX - 50), std::to_string(cornerY - 30)});
  Xdotool({"mousemove", std::to_string(cornerX - 100), std::to_string(cornerY - 60)});
  Xdotool({"mouseup", "1"});
  std::this_thread::sleep_for(1500ms);
  const Geometry corner = ClientGeometry(window);
  EXPECT_EQ(corner.width, 527);
  EXPECT_EQ(corner.height, 527 + menu);
  CloseProgram();
}

TEST_F(EndToEnd, UnderAWindowManagerBoxesAskForACloseBoxAndTheWaitDialogForATitleBarOnly) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const std::string longSearch = ::testing::TempDir() + "gridlet-e2e-long-search.txt";
  { std::ofstream(longSearch, std::ios::binary) << LongSearchText; }
  ASSERT_NO_FATAL_FAILURE(OpenRecord(longSearch));
  const std::string box = WaitForBox();
  ASSERT_FALSE(box.empty()) << "no box after opening the record";
  // As a person sees it: once the box has taken its size and the window
  // manager has framed it.
  std::this_thread::sleep_for(700ms);
  Screenshot("e2e-wm-box");
  EXPECT_EQ(Title(box), "グリドレット\n");
  std::vector<long> hints = Numbers(box, "_MOTIF_WM_HINTS");
  ASSERT_EQ(hints.size(), 5u);
  EXPECT_EQ(hints[1], MwmFuncMove | MwmFuncClose) << "a box can be moved and closed, nothing else";
  EXPECT_EQ(hints[2] & (MwmDecorMinimize | MwmDecorMaximize), 0);
  EXPECT_NE(hints[2] & MwmDecorTitle, 0);
  // What openbox makes of it: no maximising and no resizing.
  std::string actions = Text(box, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("ACTION_RESIZE"), std::string::npos) << actions;
  EXPECT_NE(actions.find("ACTION_CLOSE"), std::string::npos) << actions;
  ExpectModalThatStaysShown(box, "the box");
  Xdotool({"key", "Return"});
  ASSERT_FALSE(WaitForWindows(1).empty()) << "Return did not answer the box";

  // The question, then the wait dialog while the search runs (no VCF: seconds).
  ASSERT_NO_FATAL_FAILURE(StartTheVcfAnswer());
  std::string dialog;
  for (int i = 0; i < 40 && dialog.empty(); ++i) {
    std::this_thread::sleep_for(50ms);
    for (const std::string& id : ProgramWindows())
      if (Title(id) == "しばらくおまちください\n") dialog = id;
  }
  ASSERT_FALSE(dialog.empty()) << "no wait dialog";
  // The layer writes the hints just after the dialog is shown.
  hints.clear();
  for (int i = 0; i < 20 && hints.size() != 5u; ++i) {
    std::this_thread::sleep_for(100ms);
    hints = Numbers(dialog, "_MOTIF_WM_HINTS");
  }
  ASSERT_EQ(hints.size(), 5u);
  EXPECT_EQ(hints[1], MwmFuncMove) << "the wait dialog has no close, minimise or maximise function";
  EXPECT_EQ(hints[2] & (MwmDecorMinimize | MwmDecorMaximize), 0);
  EXPECT_NE(hints[2] & MwmDecorTitle, 0);
  actions = Text(dialog, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("ACTION_RESIZE"), std::string::npos) << actions;
  ExpectModalThatStaysShown(dialog, "the wait dialog");
  Screenshot("e2e-wm-wait-dialog");
  // Stop by the keyboard (Esc, the dialog has the focus): the dialog closes
  // once the search has returned, long before the whole search (seconds)
  // would have ended; no answer is reported.
  Xdotool({"key", "Escape"});
  bool gone = false;
  for (int i = 0; i < 25 && !gone; ++i) {
    std::this_thread::sleep_for(100ms);
    gone = true;
    for (const std::string& id : ProgramWindows()) gone = gone && Title(id) != "しばらくおまちください\n";
  }
  EXPECT_TRUE(gone) << "the wait dialog did not close soon after Stop";
  const std::string report = WaitForBox();
  if (!report.empty()) {
    Screenshot("e2e-wm-after-stop");
    Xdotool({"key", "Return"});
    EXPECT_FALSE(WaitForWindows(1).empty());
  }
  CloseProgram();
}

// A 三追い puzzle played against the program: White's two open threes at G9,
// the partner's defence at G5, White's open four at E7, the partner's block
// of one end, and White's five at the other: "勝ちました。".
TEST_F(EndToEnd, UnderAWindowManagerThePartnerDefendsAPuzzleByThreesUntilTheFive) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  // White setup stones (lower-case row, upper-case column) at (6, 6),
  // (7, 5), (7, 6) and (9, 7).
  const std::string path = ::testing::TempDir() + "gridlet-e2e-vct.txt";
  { std::ofstream(path, std::ios::binary) << "GRIDLET1.10->gGhFhGjHZZ"; }
  ASSERT_NO_FATAL_FAILURE(StartProgram({path}));
  // ゲーム → 詰連珠 → 白先, then ゲーム → 受け手を担当 (its third item in PuzzleMode).
  MenuClick(GameMenuX, MenuY);
  MenuClick(GameMenuX + 22, SecondItemY);
  MenuClick(GameMenuX + 112, ThirdItemY);
  MenuClick(GameMenuX, MenuY);
  MenuClick(GameMenuX + 30, ThirdItemY);
  ASSERT_EQ(ProgramWindows().size(), 1u) << "no box after the menu";

  auto stone = [this](const Picture& p, int row, int col) {
    return p.At(originX + Centre(col) - 6, originY + Centre(row) - 6);
  };
  ClickPoint(8, 6);
  std::this_thread::sleep_for(300ms);
  Picture shown = Screenshot("e2e-vct-threat");
  EXPECT_EQ(stone(shown, 8, 6), White);
  EXPECT_EQ(stone(shown, 4, 6), Black) << "the partner's defence at G5";
  EXPECT_EQ(ProgramWindows().size(), 1u) << "no box after a winning threat";

  ClickPoint(6, 4);
  std::this_thread::sleep_for(300ms);
  shown = Screenshot("e2e-vct-four");
  EXPECT_EQ(stone(shown, 6, 4), White);
  const bool upper = stone(shown, 5, 3) == Black;
  const bool lower = stone(shown, 10, 8) == Black;
  EXPECT_NE(upper, lower) << "the partner blocks one end of the open four";
  EXPECT_EQ(ProgramWindows().size(), 1u);

  if (upper) {
    ClickPoint(10, 8);
  } else {
    ClickPoint(5, 3);
  }
  const std::string box = WaitForBox();
  ASSERT_FALSE(box.empty()) << "no box after the five";
  std::this_thread::sleep_for(500ms);
  Screenshot("e2e-vct-won");
  Xdotool({"key", "Return"});
  ASSERT_FALSE(WaitForWindows(1).empty()) << "Return did not answer the box";
  // The whole line stays on the board, the five and no reply to it.
  std::this_thread::sleep_for(500ms);
  shown = Screenshot("e2e-vct-five");
  EXPECT_EQ(stone(shown, upper ? 10 : 5, upper ? 8 : 3), White) << "the five is on the board";
  EXPECT_EQ(stone(shown, 4, 6), Black);
  EXPECT_EQ(stone(shown, upper ? 5 : 10, upper ? 3 : 8), Black);
  CloseProgram();
  ::unlink(path.c_str());
}

}  // namespace

// The main window's close box while the 三追い answer runs behind the wait
// box: the search stops and the program ends, with no box in between.
TEST_F(EndToEnd, UnderAWindowManagerClosingTheWindowDuringTheWaitStopsTheSearchAndEnds) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  // Black to attack in the thirteen closed threes: a VCF search of seconds.
  const std::string longSearch = ::testing::TempDir() + "gridlet-e2e-long-search.txt";
  { std::ofstream(longSearch, std::ios::binary) << LongSearchText; }
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_NO_FATAL_FAILURE(OpenRecord(longSearch));
  ASSERT_FALSE(WaitForBox().empty()) << "no box after opening the record";
  Xdotool({"key", "Return"});
  ASSERT_FALSE(WaitForWindows(1).empty()) << "Return did not answer the box";
  ASSERT_NO_FATAL_FAILURE(StartTheVcfAnswer());
  std::string dialog;
  for (int i = 0; i < 40 && dialog.empty(); ++i) {
    std::this_thread::sleep_for(50ms);
    for (const std::string& id : ProgramWindows())
      if (Title(id).rfind("しばらくおまちください", 0) == 0) dialog = id;
  }
  ASSERT_FALSE(dialog.empty()) << "no wait dialog";
  std::this_thread::sleep_for(700ms);
  Screenshot("e2e-wm-vct-wait-dialog");
  ASSERT_EQ(RunProgram({CLOSE_WINDOW_PROGRAM, window}), 0);
  const int code = WaitForExit(program, 10s, &programEnded);
  ASSERT_TRUE(programEnded) << "the program did not end after the close request";
  EXPECT_EQ(code, 0);
}

TEST_F(EndToEnd, UnderAWindowManagerALibraryNamedOnTheCommandLineOpensBesideTheBoard) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  program = Spawn({GRIDLET_PROGRAM, std::string(LIBRARY_DATA) + "/VCF.lib"});
  ASSERT_GT(program, 0);
  ASSERT_FALSE(WaitForWindows(2, 10s).empty()) << "the main window and the library window";
  std::string library;
  for (const std::string& id : ProgramWindows()) {
    if (Title(id).rfind("ライブラリ", 0) == 0) {
      library = id;
    } else {
      window = id;
    }
  }
  ASSERT_FALSE(library.empty());
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(Title(library), "ライブラリ - VCF.lib (0手)\n");
  // Kept above the main window, and beside it: the board stays in view.
  EXPECT_EQ(TransientFor(library), std::strtol(window.c_str(), nullptr, 10));
  const Geometry main = ClientGeometry(window);
  const Geometry shown = ClientGeometry(library);
  EXPECT_GE(shown.x, main.x + main.width);

  Xdotool({"windowactivate", "--sync", library});
  std::this_thread::sleep_for(300ms);
  Xdotool({"key", "Right"});
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Title(library), "ライブラリ - VCF.lib (1手)\n");
  // The library's own board under its menu bar, with the first move on H8.
  const Picture picture = Screenshot("e2e-library");
  int top = -1;
  for (int y = shown.y; y < shown.y + 80 && top < 0; ++y) {
    if (picture.At(shown.x + 2, y) == MarginGreen) top = y;
  }
  ASSERT_GE(top, 0) << "no board in the library window (see e2e-library.png)";
  EXPECT_EQ(picture.At(shown.x + Centre(7) - 8, top + Centre(7) - 8), Black);
  EXPECT_EQ(picture.At(shown.x + Centre(8) - 8, top + Centre(8) - 8), BoardYellow);

  // Unchanged, it closes without a question; the main window stays.
  ASSERT_EQ(RunProgram({CLOSE_WINDOW_PROGRAM, library}), 0);
  EXPECT_FALSE(WaitForWindows(1).empty());
  CloseProgram();
}
