// gridlet-tool analyse as a user runs it: against the real engine named by
// GRIDLET_TEST_ENGINE (compared with the engine run directly on the same
// position), and against the scripted fake engine for the exit statuses.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../tools/tool_run.h"

namespace {

const char* TestEngine() {
  const char* engine = std::getenv("GRIDLET_TEST_ENGINE");
  return engine != nullptr && engine[0] != 0 ? engine : nullptr;
}

#define REQUIRE_ENGINE()                                                              \
  if (TestEngine() == nullptr) GTEST_SKIP() << "GRIDLET_TEST_ENGINE is not set: engine test skipped"

// What the engine says when run directly: the last block of PV 0 (its move,
// evaluation and line) and its best move, from the raw output.
struct DirectAnswer {
  std::string eval;
  std::string depth;
  std::vector<std::string> line;  // "x,y"
  std::string best;
};

std::string Name(const std::string& xy) {
  int x = 0, y = 0;
  std::sscanf(xy.c_str(), "%d,%d", &x, &y);
  return std::string(1, static_cast<char>('A' + x)) + std::to_string(y + 1);
}

DirectAnswer RunDirect(const std::string& commands, const fs::path& dir) {
  Spit(dir / "commands.txt", commands);
  const std::string command = "timeout 60 " + Quote(TestEngine()) + " <" + Quote((dir / "commands.txt").string()) +
                              " >" + Quote((dir / "direct.txt").string()) + " 2>/dev/null";
  std::system(command.c_str());
  std::istringstream in(Slurp(dir / "direct.txt"));
  DirectAnswer answer;
  std::string text;
  int pv = -1;
  while (std::getline(in, text)) {
    if (text.rfind("INFO PV ", 0) == 0 && text != "INFO PV DONE") pv = std::atoi(text.c_str() + 8);
    if (pv == 0 && text.rfind("INFO EVAL ", 0) == 0) answer.eval = text.substr(10);
    if (pv == 0 && text.rfind("INFO DEPTH ", 0) == 0) answer.depth = text.substr(11);
    if (pv == 0 && text.rfind("INFO BESTLINE ", 0) == 0) {
      answer.line.clear();
      std::istringstream moves(text.substr(14));
      std::string m;
      while (moves >> m) answer.line.push_back(m);
    }
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') answer.best = text;
  }
  return answer;
}

class AnalyseToolTest : public ToolFixture {
 protected:
  // Black H8, White I8, Black H9 with White to move; the record's current
  // node is its last move (a move is its row's letter, then its column's,
  // upper case for Black).
  std::string Record() {
    const std::string path = Path("three.txt");
    Spit(path, "GRIDLET1.10->HHhiIHZZ");
    return path;
  }
};

TEST_F(AnalyseToolTest, PrintsTheEnginesAnswerAsTheEngineGivesItDirectly) {
  REQUIRE_ENGINE();
  const ToolRun run = Tool({"analyse", Record(), "--engine", TestEngine(), "--nodes", "20000", "--threads", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The record holds H8 (Black), I8 (White), H9 (Black): White to move.
  const DirectAnswer direct = RunDirect(
      "START 15\nINFO rule 4\nINFO thread_num 1\nINFO max_node 20000\nINFO show_detail 3\n"
      "INFO timeout_turn 0\nINFO timeout_match 0\nYXBOARD\n7,7,2\n8,7,1\n7,8,2\nDONE\nYXNBEST 1\n",
      dir);
  ASSERT_FALSE(direct.line.empty());
  std::string expected = "1 " + Name(direct.line[0]) + " ";
  const bool mate = direct.eval.find('M') != std::string::npos;
  if (!mate && direct.eval[0] != '-' && direct.eval[0] != '+') expected += "+";
  expected += direct.eval;
  std::istringstream got(run.out);
  std::string rank, move, eval, winrate, depth;
  got >> rank >> move >> eval >> winrate >> depth;
  EXPECT_EQ(rank + " " + move + " " + eval, expected) << run.out;
  EXPECT_EQ(depth, direct.depth);
  EXPECT_EQ(Name(direct.best), move);
  std::string lineText;
  for (const std::string& m : direct.line) lineText += " " + Name(m);
  EXPECT_NE(run.out.find(lineText + "\n"), std::string::npos) << run.out;
  // One line only, and the same on every run.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
  const ToolRun again = Tool({"analyse", Record(), "--engine", TestEngine(), "--nodes", "20000", "--threads", "1"});
  EXPECT_EQ(again.out, run.out);
}

TEST_F(AnalyseToolTest, SeveralLinesBestFirstWithDistinctMoves) {
  REQUIRE_ENGINE();
  const ToolRun run =
      Tool({"analyse", Record(), "--engine", TestEngine(), "--lines", "3", "--nodes", "50000", "--threads", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream in(run.out);
  std::string text;
  std::vector<std::string> moves;
  int rank = 0;
  while (std::getline(in, text)) {
    std::istringstream fields(text);
    int r = 0;
    std::string move, eval, winrate, depth, first;
    fields >> r >> move >> eval >> winrate >> depth >> first;
    EXPECT_EQ(r, ++rank) << run.out;
    EXPECT_EQ(first, move) << "the line starts with the move: " << text;
    EXPECT_EQ(winrate.back(), '%') << text;
    moves.push_back(move);
  }
  ASSERT_EQ(moves.size(), 3u) << run.out;
  EXPECT_NE(moves[0], moves[1]);
  EXPECT_NE(moves[1], moves[2]);
  EXPECT_NE(moves[0], moves[2]);
}

TEST_F(AnalyseToolTest, AForcedWinIsShownAsMate) {
  REQUIRE_ENGINE();
  // Black has an open four on row 8 (E8-H8 empty ends): Black to move wins at once.
  const std::string path = Path("four.txt");
  Spit(path, "GRIDLET1.10->HEaaHFacHGaeHHagZZ");
  const ToolRun run = Tool({"analyse", path, "--engine", TestEngine(), "--nodes", "5000", "--threads", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, 2), "1 ") << run.out;
  EXPECT_NE(run.out.find(" +M"), std::string::npos) << run.out;
}

TEST_F(AnalyseToolTest, TimeLimitStopsTheEngine) {
  ::setenv("FAKE_ENGINE_MODE", "think", 1);
  const ToolRun run = Tool({"analyse", Record(), "--engine", FAKE_ENGINE, "--time-limit", "0.5"});
  ::unsetenv("FAKE_ENGINE_MODE");
  EXPECT_EQ(run.status, 3) << run.err;
  // The lines so far are printed: the fake's first two empty points.
  EXPECT_EQ(run.out, "1 A1 +M5 100.0% 7 A1 B1\n");
}

TEST_F(AnalyseToolTest, ExitStatuses) {
  const std::string record = Record();
  struct {
    const char* mode;
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {"good", {"analyse", record, "--engine", FAKE_ENGINE}, 0, ""},
      {"good", {"analyse", record}, 64, "missing --engine PROGRAM"},
      {"good", {"analyse", "--engine", FAKE_ENGINE}, 64, "missing FILE"},
      {"good", {"analyse", record, "--engine", FAKE_ENGINE, "--lines", "0"}, 64, "--lines takes 1 to 10"},
      {"good", {"analyse", record, "--engine", FAKE_ENGINE, "--time-limit", "-1"}, 64, "--time-limit"},
      {"good", {"analyse", record, "--engine", FAKE_ENGINE, "--bogus"}, 64, "unknown option '--bogus'"},
      {"good", {"analyse", Path("missing.txt"), "--engine", FAKE_ENGINE}, 1, "cannot read"},
      {"good", {"analyse", record, "--engine", Path("none")}, 1, "No such file"},
      {"crash", {"analyse", record, "--engine", FAKE_ENGINE}, 1, "the engine ended before it answered"},
      {"refuse", {"analyse", record, "--engine", FAKE_ENGINE}, 1, "refused START"},
      {"flood", {"analyse", record, "--engine", FAKE_ENGINE}, 1, "too long"},
  };
  for (const auto& c : cases) {
    ::setenv("FAKE_ENGINE_MODE", c.mode, 1);
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, c.status) << c.mode << " " << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
  ::unsetenv("FAKE_ENGINE_MODE");
}

TEST_F(AnalyseToolTest, AnEngineWithoutExtensionsGivesItsMove) {
  ::setenv("FAKE_ENGINE_MODE", "noext", 1);
  const ToolRun run = Tool({"analyse", Record(), "--engine", FAKE_ENGINE, "--lines", "3"});
  ::unsetenv("FAKE_ENGINE_MODE");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1 A1 - - - A1\n");
}

}  // namespace
