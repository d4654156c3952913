// 検討 in the real main window on the offscreen platform: what the user sees
// against Rapfi (GRIDLET_TEST_ENGINE; skipped without it), and the corners
// (bad engines, the record's limits, puzzle mode, a game) against the
// scripted fake engine.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/analysis_app.h"
#include "analysis/exact.h"
#include "app_fixture.h"
#include "platform/kernel/names.h"
#include "platform/process.h"
#include "resources/ids.h"

namespace fs = std::filesystem;

namespace {

const char* TestEngine() {
  const char* engine = std::getenv("GRIDLET_TEST_ENGINE");
  return engine != nullptr && engine[0] != 0 ? engine : nullptr;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Narrow(const std::u16string& text) {
  char buffer[8192];
  if (WideToFileName(text.c_str(), buffer, sizeof buffer) < 0) return "?";
  return buffer;
}

bool ProcessExists(DWORD pid) { return pid != 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }

class AnalysisAppTest : public AppTest {
 protected:
  fs::path dir;

  void SetUp() override {
    char templ[] = "/tmp/gridlet-analysis-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir = templ;
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("FAKE_ENGINE_LOG", (dir / "engine.log").c_str(), 1);
    ::setenv("FAKE_ENGINE_MODE", "good", 1);
    AppTest::SetUp();
  }

  void TearDown() override {
    const DWORD pid = EngineProcessId();
    AppTest::TearDown();
    // Closing the window ends the engine: nothing is left behind.
    EXPECT_FALSE(ProcessExists(pid));
    ::unsetenv("FAKE_ENGINE_MODE");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The settings file with this engine, as the menu's choice leaves it.
  void UseEngine(const std::string& path, int lines = 3) {
    fs::create_directories(dir / "config" / "gridlet");
    std::ofstream(dir / "config" / "gridlet" / "analysis.conf") << "engine=" << path << "\nlines=" << lines << "\nthreads=1\n";
    ASSERT_EQ(LoadAnalysisSettings(), 1);
  }

  // Runs the loop (timers included) until done() or the time is up.
  template <typename Done>
  bool PumpUntil(Done done, int ms = 8000) {
    const DWORD start = GetTickCount();
    while (!done()) {
      if (static_cast<int>(GetTickCount() - start) > ms) return false;
      Pump();
      Sleep(5);
    }
    Pump();
    return true;
  }

  std::string Row(int i) {
    WCHAR buffer[1024];
    AnalysisRowText(i, buffer, 1024);
    return Narrow(buffer);
  }

  std::string Status() {
    WCHAR buffer[2048];
    AnalysisStatusText(buffer, 2048);
    return Narrow(buffer);
  }

  std::string Log() { return Slurp(dir / "engine.log"); }

  // The pixels of the best line's mark (red) in a point's cell.
  static int RedMarkPixels(int point) { return CountInCell(point / 15, point % 15, RGB(230, 30, 30)); }

  static bool Boxed(const char* part) {
    for (const TestModalShown& shown : ShownModals) {
      if (shown.kind == TestMessageBox && Narrow(shown.text).find(part) != std::string::npos) return true;
    }
    return false;
  }
};

#define REQUIRE_ENGINE()                                                              \
  if (TestEngine() == nullptr) GTEST_SKIP() << "GRIDLET_TEST_ENGINE is not set: engine test skipped"

// ---------------------------------------------------------------------------
// Against Rapfi
// ---------------------------------------------------------------------------

TEST_F(AnalysisAppTest, StartingShowsTheEnginesLinesOnTheBoardAndInTheWindow) {
  REQUIRE_ENGINE();
  UseEngine(TestEngine());
  Play(7, 7);
  Play(7, 8);
  Key(VK_F5);
  EXPECT_TRUE(TestMenuItemChecked(EditMenu, CommandAnalyse));
  ASSERT_NE(AnalysisWindow, nullptr);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() >= 3; }));
  const CandidateLine* best = ShownLine(0);
  ASSERT_NE(best, nullptr);
  Send(WM_PAINT, 0, 0);
  EXPECT_GT(RedMarkPixels(best->moves[0]), 20);
  WCHAR name[PointNameSize];
  FormatPointName(ToPointIndex(best->moves[0] / 15, best->moves[0] % 15), name);
  EXPECT_EQ(Row(0).rfind("1 | " + Narrow(name) + " | ", 0), 0u) << Row(0);
  EXPECT_NE(Status().find("Rapfi"), std::string::npos) << Status();
  // The window is beside the main window, not over the board.
  RECT main;
  RECT side;
  GetWindowRect(MainWindow(), &main);
  GetWindowRect(AnalysisWindow, &side);
  EXPECT_GE(side.left, main.right);
  // Gridlet's exact answers come beside the engine's: Black to move here
  // has neither a VCF nor a 三追い win.
  ASSERT_TRUE(PumpUntil([] { return CurrentExactAnswers().done.load() == 1; }, 20000));
  EXPECT_NE(Status().find("四追い（Gridlet・厳密）: なし"), std::string::npos) << Status();
  Key(VK_F5);
  EXPECT_FALSE(TestMenuItemChecked(EditMenu, CommandAnalyse));
  EXPECT_EQ(ShownLineCount(), 0);
}

TEST_F(AnalysisAppTest, SteppingSendsTheNewPositionAndTheOldLinesGoAtOnce) {
  REQUIRE_ENGINE();
  UseEngine(TestEngine());
  Play(7, 7);
  Play(7, 8);
  Play(8, 8);
  Command(CommandAnalyse);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0; }));
  const std::int32_t oldBest = ShownLine(0)->moves[0];
  const std::uint32_t before = CurrentEngineSession()->generation;
  Key(VK_LEFT);
  Send(WM_PAINT, 0, 0);
  // The paint after the key has sent the position; nothing of the old lines is drawn.
  EXPECT_GT(CurrentEngineSession()->generation, before);
  EXPECT_EQ(ShownLineCount(), 0);
  EXPECT_EQ(RedMarkPixels(oldBest), 0);
  EXPECT_EQ(CurrentEngineSession()->position.count, 2);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0; }));
  // Black to move now: the best move is Black's, on an empty point.
  EXPECT_EQ(CellAt(ShownLine(0)->moves[0] / 15, ShownLine(0)->moves[0] % 15), Empty);
  EXPECT_EQ(CurrentEngineSession()->position.toMove, Black);
}

TEST_F(AnalysisAppTest, ALineTakenIntoTheRecordIsAVariationAtTheCurrentNode) {
  REQUIRE_ENGINE();
  UseEngine(TestEngine());
  Play(7, 7);
  Play(7, 8);
  Key(VK_LEFT);  // the record's own continuation (H8-I8's second move) stays its main line
  Command(CommandAnalyse);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0 && ShownLine(0)->moveCount >= 3; }));
  const CandidateLine line = *ShownLine(0);
  const std::string node = Current();
  ASSERT_EQ(TakeCandidateLine(0), 1);
  EXPECT_EQ(Current(), node);  // the position shown stays
  const MoveNode* first = nullptr;
  for (int slot = 0; slot < ChildCount(); ++slot) {
    const MoveNode* child = ChildAt(slot);
    if (child->row * 15 + child->col == line.moves[0]) first = child;
  }
  ASSERT_NE(first, nullptr) << Children();
  if (line.moves[0] != 7 * 15 + 8) {
    EXPECT_EQ(PointOf(ChildAt(0)), "7,8");  // a variation, not the main line
  }
  // The whole line is there, move by move.
  const MoveNode* node2 = first;
  for (int m = 1; m < line.moveCount; ++m) {
    ASSERT_NE(node2->children[0], nullptr) << m;
    node2 = node2->children[0];
    EXPECT_EQ(node2->row * 15 + node2->col, line.moves[m]);
  }
  EXPECT_TRUE(ShownModals.empty());
}

TEST_F(AnalysisAppTest, AnEngineThatDiesSaysSoInABoxAndCanBeStartedAgain) {
  REQUIRE_ENGINE();
  UseEngine(TestEngine());
  Play(7, 7);
  Command(CommandAnalyse);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0; }));
  const std::string record = Children() + "/" + Current();
  const DWORD pid = EngineProcessId();
  ASSERT_NE(pid, 0u);
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  ASSERT_TRUE(PumpUntil([] { return !ShownModals.empty(); }));
  EXPECT_TRUE(Boxed("エンジンが途中で終了しました。"));
  EXPECT_EQ(EngineProcessId(), 0u);
  EXPECT_FALSE(TestMenuItemChecked(EditMenu, CommandAnalyse));
  EXPECT_EQ(Children() + "/" + Current(), record);  // the record is as it was
  Command(CommandAnalyse);
  EXPECT_NE(EngineProcessId(), 0u);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0; }));
}

TEST_F(AnalysisAppTest, TheEnginesBoardIsGridletsByItsForbiddenPoints) {
  REQUIRE_ENGINE();
  UseEngine(TestEngine());
  // Black H8 I8 and J9 J10 with White far away: J8 is a double three, so
  // Black (to move) has a forbidden point; the engine must report it too.
  const int moves[][2] = {{7, 7}, {0, 0}, {7, 8}, {0, 2}, {8, 9}, {14, 14}, {9, 9}, {12, 14}};
  for (const auto& m : moves) Play(m[0], m[1]);
  ASSERT_EQ(GetLastColor(), White);
  Command(CommandAnalyse);
  ASSERT_TRUE(PumpUntil([] { return CurrentEngineSession()->forbidAgrees != -1; }));
  EXPECT_EQ(CurrentEngineSession()->forbidAgrees, 1);
  EXPECT_EQ(Status().find("禁点がGridletと一致しません"), std::string::npos) << Status();
}

TEST_F(AnalysisAppTest, AForcedWinOfTheEngineIsConfirmedByGridlet) {
  REQUIRE_ENGINE();
  UseEngine(TestEngine());
  // Black's open four on row 8 with Black to move.
  const int moves[][2] = {{7, 4}, {0, 0}, {7, 5}, {0, 2}, {7, 6}, {0, 4}, {7, 7}, {0, 6}};
  for (const auto& m : moves) Play(m[0], m[1]);
  Command(CommandAnalyse);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0 && CurrentExactAnswers().done.load() == 1; }));
  EXPECT_EQ(ShownLine(0)->eval, EvalKind::Win);
  EXPECT_NE(Row(0).find("黒勝ち"), std::string::npos) << Row(0);
  EXPECT_NE(Status().find("四追い（Gridlet・厳密）: あり 1手"), std::string::npos) << Status();
  EXPECT_NE(Status().find("一致"), std::string::npos) << Status();
}

TEST_F(AnalysisAppTest, RapfiPlaysItsSideOfAGame) {
  REQUIRE_ENGINE();
  UseEngine(TestEngine());
  Command(CommandPlayWhite);  // Rapfi opens as Black
  ASSERT_TRUE(PumpUntil([] { return Current() != "root"; }, 15000));
  const MoveNode* first = GetCurrentNode();
  EXPECT_EQ(CellAt(first->row, first->col), Black);
  const int row = first->row == 7 ? 6 : 7;
  Play(row, 7);
  const std::string mine = Current();
  ASSERT_TRUE(PumpUntil([&mine] { return Current() != mine; }, 15000));
  EXPECT_EQ(CellAt(GetCurrentNode()->row, GetCurrentNode()->col), Black);
  EXPECT_EQ(GetCurrentNode()->moveNumber, 3);
  Command(CommandStopGame);
}

// ---------------------------------------------------------------------------
// Against the fake engine
// ---------------------------------------------------------------------------

TEST_F(AnalysisAppTest, BadEnginesGiveABoxAndLeaveTheRecordAlone) {
  struct {
    const char* mode;
    bool step;  // step once the engine thinks, so that it is asked to stop
    const char* box;
  } cases[] = {
      {"crash", false, "途中で終了"},  {"flood", false, "長すぎる行"},
      {"garbage", false, "出力が読めません"}, {"refuse", false, "断りました"},
      {"nostop", true, "YXSTOP"},    {"silent", false, "5秒以内"},
  };
  for (const auto& c : cases) {
    ::setenv("FAKE_ENGINE_MODE", c.mode, 1);
    UseEngine(FAKE_ENGINE);
    NewRecord();
    Play(7, 7);
    Play(7, 8);
    ShownModals.clear();
    Command(CommandAnalyse);
    const DWORD pid = EngineProcessId();
    ASSERT_NE(pid, 0u) << c.mode;
    if (c.step) {
      ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0; })) << c.mode;
      Key(VK_LEFT);
    }
    ASSERT_TRUE(PumpUntil([] { return !ShownModals.empty(); }, 10000)) << c.mode;
    EXPECT_TRUE(Boxed(c.box)) << c.mode << ": " << Narrow(ShownModals[0].text);
    EXPECT_EQ(EngineProcessId(), 0u) << c.mode;
    EXPECT_FALSE(ProcessExists(pid)) << c.mode;
    EXPECT_EQ(Current(), c.step ? "7,7" : "7,8") << c.mode;
  }
}

TEST_F(AnalysisAppTest, AForcedWinGridletCannotSeeIsUnconfirmed) {
  // The fake claims +M5 for every position; Gridlet finds no win for Black
  // after one stone each.
  UseEngine(FAKE_ENGINE);
  Play(7, 7);
  Play(0, 0);
  Command(CommandAnalyse);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0 && CurrentExactAnswers().done.load() == 1; }));
  EXPECT_NE(Status().find("未確認"), std::string::npos) << Status();
  EXPECT_NE(Row(0).find("黒勝ち 5手"), std::string::npos) << Row(0);
}

TEST_F(AnalysisAppTest, TheMarksShowTheirRankAtEveryCellSize) {
  UseEngine(FAKE_ENGINE);
  Play(7, 7);
  Command(CommandAnalyse);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() >= 2; }));
  // The fake's lines start at A1 and B1: a red disc and an orange one, each
  // with its rank in white.
  for (const int side : {255, 425, 765}) {
    TestUserResizeClient(MainWindow(), side, side);
    Pump();
    Send(WM_PAINT, 0, 0);
    const int cell = side / 17;
    ASSERT_EQ(CellSize, cell) << side;
    EXPECT_GT(CountInCell(0, 0, RGB(230, 30, 30)), cell * cell / 4) << side;
    EXPECT_GT(CountInCell(0, 1, RGB(255, 150, 0)), cell * cell / 4) << side;
    EXPECT_GT(CountInCell(0, 0, RGB(255, 255, 255)), 3) << side;
    EXPECT_GT(CountInCell(0, 1, RGB(255, 255, 255)), 3) << side;
  }
}

TEST_F(AnalysisAppTest, AProgramThatCannotRunIsSaidInABox) {
  UseEngine((dir / "no-such-engine").string());
  Command(CommandAnalyse);
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_TRUE(Boxed("エンジンを起動できません。ファイルがありません。"));
  EXPECT_FALSE(TestMenuItemChecked(EditMenu, CommandAnalyse));
  EXPECT_EQ(AnalysisWindow == nullptr || ShownLineCount() == 0, true);
}

TEST_F(AnalysisAppTest, PuzzleModePausesTheAnalysis) {
  UseEngine(FAKE_ENGINE);
  ::setenv("FAKE_ENGINE_MODE", "think", 1);
  Play(7, 7);
  Command(CommandAnalyse);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0; }));
  Command(CommandBlackAttacks);
  ASSERT_EQ(CurrentMode, PuzzleMode);
  Pump();
  EXPECT_EQ(ShownLineCount(), 0);
  // The engine's log is written by its own process: wait for it to read.
  EXPECT_TRUE(PumpUntil([this] { return Log().find("YXSTOP") != std::string::npos; }, 3000));
  PumpUntil([] { return false; }, 100);
  const std::size_t asked = Log().size();
  Play(8, 8);  // a puzzle move: nothing goes to the engine
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Log().size(), asked);
  Command(CommandEditMode);
  Pump();
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0; }));
}

TEST_F(AnalysisAppTest, TakingALineStopsAtTheRecordsLimitsWithABox) {
  UseEngine(FAKE_ENGINE);
  // Fifteen continuations at the root, none at A1: the fake's best line
  // starts there (the first empty point) and cannot go in.
  for (int i = 0; i < MaxChildren; ++i) {
    ASSERT_EQ(PlayMove(14, i), 1);
    StepBack();
  }
  Command(CommandAnalyse);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0; }));
  ShownModals.clear();
  EXPECT_EQ(TakeCandidateLine(0), 0);
  EXPECT_TRUE(Boxed("一つの局面の変化は15までです"));
  EXPECT_EQ(ChildCount(), MaxChildren);
}

TEST_F(AnalysisAppTest, DoubleClickOnALineTakesIt) {
  UseEngine(FAKE_ENGINE);
  Play(7, 7);
  Command(CommandAnalyse);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() >= 2; }));
  // Row 2 of the list is the second line: the fake's B1 then C1.
  const LPARAM at = MAKELPARAM(100, 4 + 2 * 20 + 10);
  SendMessageW(AnalysisWindow, WM_LBUTTONDOWN, 0, at);
  EXPECT_EQ(SelectedLine, 1);
  EXPECT_EQ(Children(), "");
  SendMessageW(AnalysisWindow, WM_LBUTTONDOWN, 0, at);
  EXPECT_EQ(Children(), "0,1");
  EXPECT_EQ(ChildrenOf(GetCurrentNode()->children[0]), "0,2");
}

TEST_F(AnalysisAppTest, TheEnginePlaysItsSideOfAGame) {
  UseEngine(FAKE_ENGINE);
  Command(CommandPlayWhite);  // the user plays White: the engine opens as Black
  EXPECT_TRUE(TestMenuItemChecked(EditMenu, CommandPlayWhite));
  ASSERT_TRUE(PumpUntil([] { return Current() != "root"; }));
  EXPECT_EQ(Current(), "0,0");  // the fake plays the first empty point
  EXPECT_EQ(CellAt(0, 0), Black);
  Play(7, 7);
  ASSERT_TRUE(PumpUntil([] { return Current() != "7,7"; }));
  EXPECT_EQ(Current(), "0,1");
  EXPECT_EQ(CellAt(0, 1), Black);
  Command(CommandStopGame);
  Play(9, 9);
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Current(), "9,9");
}

TEST_F(AnalysisAppTest, TheNumberOfLinesIsKeptInTheSettingsFile) {
  UseEngine(FAKE_ENGINE);
  Command(CommandLines5);
  EXPECT_TRUE(TestMenuItemChecked(EditMenu, CommandLines5));
  EXPECT_FALSE(TestMenuItemChecked(EditMenu, CommandLines3));
  const std::string file = Slurp(dir / "config" / "gridlet" / "analysis.conf");
  EXPECT_NE(file.find("engine=" + std::string(FAKE_ENGINE) + "\n"), std::string::npos) << file;
  EXPECT_NE(file.find("lines=5\n"), std::string::npos) << file;
  AnalysisOptions.lines = 1;
  ASSERT_EQ(LoadAnalysisSettings(), 1);
  EXPECT_EQ(AnalysisOptions.lines, 5);
  // No file left beside it from the atomic write.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir / "config" / "gridlet")) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
  Command(CommandAnalyse);
  ASSERT_TRUE(PumpUntil([] { return ShownLineCount() > 0; }));
  EXPECT_NE(Log().find("YXNBEST 5\n"), std::string::npos);
}

}  // namespace
