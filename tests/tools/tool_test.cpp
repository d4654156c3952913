// gridlet-tool as a user runs it: conversions of a folder of records through
// every format, its exit statuses with OUT left as it was, and the forbidden
// points of known positions.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

class ToolTest : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    char templ[] = "/tmp/gridlet-tool-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir = templ;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  ToolRun Tool(const std::vector<std::string>& args) {
    // A tool that hangs is stopped and fails the test (status 124).
    std::string command = "timeout 120 " + Quote(GRIDLET_TOOL);
    for (const std::string& a : args) command += " " + Quote(a);
    fs::path out = dir / ".stdout";
    fs::path err = dir / ".stderr";
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    int raw = std::system(command.c_str());
    ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
    fs::remove(out);
    fs::remove(err);
    return run;
  }

  std::string Path(const std::string& name) { return (dir / name).string(); }
};

// Records in the native format: the main line (as the tool's own native
// output gives it back) is what every readable format keeps.
const char* const Records[] = {
    "GRIDLET1.10->AaoOHHhiIIZZ02giZA",
    "GRIDLET1.10->HHhiZ0iiJJZZ",
    "GRIDLET1.10->",
    "GRIDLET1.10->HHgiHIhgHJghHMihHLiiZZ",
    "GRIDLET1.10->aAHHhiIIjj03KKZ0LLZZ",
};

// The main-line tokens of a native text, for comparing what the formats keep:
// after the header and setup pairs, first-child tokens up to the first prefix.
std::string NativeMainLine(const std::string& text) {
  std::string out;
  for (std::size_t i = 13; i + 1 < text.size(); i += 2) {
    char a = text[i];
    char b = text[i + 1];
    if (a >= '0' && a <= '9') break;  // a later child: the main line has ended
    if (a == 'Z' && b == 'Z') continue;
    bool setup = std::isupper(static_cast<unsigned char>(a)) != std::isupper(static_cast<unsigned char>(b)) &&
                 a != 'Z';
    if (setup) continue;
    out += std::string(1, a) + b;
  }
  return out;
}

TEST_F(ToolTest, ConvertsAFolderOfRecordsThroughEveryFormat) {
  fs::create_directory(dir / "records");
  for (std::size_t i = 0; i < std::size(Records); ++i) {
    Spit(dir / "records" / ("r" + std::to_string(i) + ".txt"), Records[i]);
  }
  const char* const formats[] = {"native", "rdfa", "hangame", "sgf", "diagram"};
  int converted = 0;
  for (const auto& entry : fs::directory_iterator(dir / "records")) {
    std::string in = entry.path().string();
    ToolRun native = Tool({"convert", in, Path("back.native"), "--to", "native"});
    ASSERT_EQ(native.status, 0) << in << native.err;
    std::string original = Slurp(Path("back.native"));
    EXPECT_EQ(original, Slurp(entry.path())) << "native to native keeps every byte";
    for (const char* format : formats) {
      std::string out = Path(std::string("out.") + format);
      ToolRun run = Tool({"convert", in, out, "--to", format});
      ASSERT_EQ(run.status, 0) << in << " " << format << run.err;
      ++converted;
      if (std::string(format) == "diagram") {
        EXPECT_EQ(fs::file_size(out), 480u);
        continue;
      }
      ToolRun back = Tool({"convert", out, Path("again.native"), "--to", "native"});
      std::string again = Slurp(Path("again.native"));
      bool empty = NativeMainLine(original).empty();
      if (empty && (std::string(format) == "hangame" || std::string(format) == "sgf")) {
        // A record without moves gives a file that no reader accepts.
        EXPECT_EQ(back.status, 1) << format;
        continue;
      }
      ASSERT_EQ(back.status, 0) << in << " " << format << back.err;
      if (std::string(format) == "native") {
        EXPECT_EQ(again, original);
      } else if (std::string(format) == "rdfa") {
        // The whole main line, passes included (no labels stand on it).
        EXPECT_EQ(NativeMainLine(again), NativeMainLine(original)) << in;
      } else {
        // Hangame and SGF: the main line, passes put back from the colours.
        EXPECT_EQ(NativeMainLine(again), NativeMainLine(original)) << in << " " << format;
      }
    }
  }
  EXPECT_EQ(converted, static_cast<int>(std::size(Records)) * 5);
}

TEST_F(ToolTest, UnreadableInputExitsOneAndLeavesOutAlone) {
  Spit(Path("out.txt"), "keep me");
  Spit(Path("plain.txt"), "this is not a record");
  ToolRun notRecord = Tool({"convert", Path("plain.txt"), Path("out.txt"), "--to", "sgf"});
  EXPECT_EQ(notRecord.status, 1);
  EXPECT_EQ(notRecord.err, "not a record file: " + Path("plain.txt") + "\n");
  ToolRun missing = Tool({"convert", Path("missing.txt"), Path("out.txt"), "--to", "sgf"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(Path("missing.txt")), std::string::npos);
  EXPECT_EQ(Slurp(Path("out.txt")), "keep me");
  EXPECT_EQ(Tool({"forbidden", Path("plain.txt")}).status, 1);
  EXPECT_EQ(Tool({"vcf", Path("missing.txt"), "--attacker", "black"}).status, 1);
}

TEST_F(ToolTest, PipesAndDevicesAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  for (const std::string& in : {Path("pipe"), std::string("/dev/null")}) {
    ToolRun run = Tool({"convert", in, Path("out.txt"), "--to", "native"});
    EXPECT_EQ(run.status, 1) << in;
    EXPECT_EQ(run.err, "cannot read: " + in + "\n");
  }
  EXPECT_FALSE(fs::exists(Path("out.txt")));
}

TEST_F(ToolTest, EveryNameTheFolderAllowsOpensAndSaves) {
  // Names up to 255 bytes, and names that are no UTF-8.
  const std::string names[] = {std::string(237, 'a'), std::string(255, 'b'), "bad\xff\xfe.txt",
                               std::string(250, 'c') + "\xe6\xa3"};
  for (const std::string& name : names) {
    Spit(Path(name), Records[0]);
    std::string out = name.substr(0, name.size() - 1) + "x";
    ToolRun run = Tool({"convert", Path(name), Path(out), "--to", "native"});
    EXPECT_EQ(run.status, 0) << name.size() << run.err;
    EXPECT_EQ(Slurp(Path(out)), Records[0]) << name.size();
    fs::remove(Path(name));
    fs::remove(Path(out));
    EXPECT_TRUE(fs::is_empty(dir)) << name.size();  // no temporary file left
  }
}

TEST_F(ToolTest, FailedWriteExitsTwoAndLeavesOutAsItWas) {
  Spit(Path("in.txt"), Records[0]);
  ToolRun noFolder = Tool({"convert", Path("in.txt"), Path("no/such/out.txt"), "--to", "native"});
  EXPECT_EQ(noFolder.status, 2);
  EXPECT_FALSE(noFolder.err.empty());
  EXPECT_EQ(Tool({"convert", Path("in.txt"), dir.string(), "--to", "native"}).status, 2);

  fs::create_directory(dir / "locked");
  fs::path out = dir / "locked" / "out.txt";
  Spit(out, "old record");
  ::chmod((dir / "locked").c_str(), 0555);
  bool immutable = false;
  if (::geteuid() == 0) {
    immutable = std::system(("chattr +i " + Quote((dir / "locked").string()) + " 2>/dev/null").c_str()) == 0;
    if (!immutable) {
      ::chmod((dir / "locked").c_str(), 0755);
      GTEST_SKIP() << "running as root without chattr: no folder is read-only";
    }
  }
  ToolRun locked = Tool({"convert", Path("in.txt"), out.string(), "--to", "rdfa"});
  if (immutable) std::system(("chattr -i " + Quote((dir / "locked").string())).c_str());
  ::chmod((dir / "locked").c_str(), 0755);
  EXPECT_EQ(locked.status, 2);
  EXPECT_EQ(Slurp(out), "old record");
}

TEST_F(ToolTest, UsageErrorsExit64WithAUsageLine) {
  Spit(Path("in.txt"), Records[0]);
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"transmute"},
      {"convert", Path("in.txt"), Path("out.txt")},
      {"convert", Path("in.txt"), Path("out.txt"), "--to", "pdf"},
      {"convert", Path("in.txt"), Path("out.txt"), "--as", "sgf"},
      {"vcf", Path("in.txt")},
      {"vcf", Path("in.txt"), "--attacker", "red"},
      {"forbidden"},
      {"forbidden", Path("in.txt"), "extra"},
  };
  for (const auto& args : cases) {
    ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 64) << args.size();
    EXPECT_EQ(run.err.rfind("usage: gridlet-tool", 0), 0u) << run.err;
  }
  EXPECT_FALSE(fs::exists(Path("out.txt")));
}

TEST_F(ToolTest, HelpAndVersionAnswerOnStdoutWithZero) {
  ToolRun help = Tool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("usage: gridlet-tool convert", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("gridlet-tool forbidden FILE\n"), std::string::npos) << help.out;
  // The same usage text as a usage error gives on stderr.
  EXPECT_EQ(help.out, Tool({}).err);

  ToolRun version = Tool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  // The version box's text: title and version, then the copyright line.
  ASSERT_EQ(version.out.rfind("グリドレットVer.1.10\n", 0), 0u) << version.out;
  std::string copyright = version.out.substr(std::string("グリドレットVer.1.10\n").size());
  EXPECT_FALSE(copyright.empty());
  EXPECT_EQ(copyright.find('\n'), copyright.size() - 1) << "one copyright line";

  // Anything beside them is a usage error.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help", "forbidden"}, {"--version", "x"}, {"-v"}, {"--helps"}}) {
    ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 64) << args[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("usage: gridlet-tool", 0), 0u);
  }
}

std::vector<std::vector<std::string>> ReadTsv(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(fields);
  }
  return rows;
}

TEST_F(ToolTest, ForbiddenPointsOfKnownPositions) {
  auto rows = ReadTsv(GRIDLET_TOOL_TESTS "/forbidden-cases.tsv");
  ASSERT_GE(rows.size(), 19u);
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 2u);
    std::string expected = row.size() > 2 && !row[2].empty() ? row[2] : "none";
    Spit(Path("position.txt"), row[1]);
    ToolRun run = Tool({"forbidden", Path("position.txt")});
    EXPECT_EQ(run.status, 0) << row[0];
    EXPECT_EQ(run.out, expected + "\n") << row[0];
  }
}

TEST_F(ToolTest, VcfAnswersOfTheBenchmarkPositions) {
  const fs::path positions = GRIDLET_BENCH_POSITIONS;
  ASSERT_TRUE(fs::exists(positions / "answers.tsv")) << positions / "answers.tsv";
  auto rows = ReadTsv(positions / "answers.tsv");
  ASSERT_FALSE(rows.empty());
  // Every search runs in its own process, all at once.
  std::string command;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 3u);
    std::string n = std::to_string(i);
    command += "( " + Quote(GRIDLET_TOOL) + " vcf " + Quote((positions / rows[i][0]).string()) +
               " --attacker " + Quote(rows[i][1]) + " >" + Quote(Path("out." + n)) + " 2>&1; echo $? >" +
               Quote(Path("rc." + n)) + " ) & ";
  }
  command += "wait";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int none = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string n = std::to_string(i);
    EXPECT_EQ(Slurp(Path("rc." + n)), "0\n") << rows[i][0];
    EXPECT_EQ(Slurp(Path("out." + n)), rows[i][2] + "\n") << rows[i][0];
    none += rows[i][2] == "none";
  }
  EXPECT_GT(none, 0);
  EXPECT_GT(static_cast<int>(rows.size()), none);
}

TEST_F(ToolTest, VcfRefusesAPositionThatIsNoPuzzle) {
  // Black already has a four: no puzzle for Black as the attacker, nor for
  // White, who would face it.
  Spit(Path("four.txt"), "GRIDLET1.10->HHaaHIabHJacHKadZZ");
  EXPECT_EQ(Tool({"vcf", Path("four.txt"), "--attacker", "black"}).out, "refused\n");
  EXPECT_EQ(Tool({"vcf", Path("four.txt"), "--attacker", "white"}).out, "refused\n");
  // A record whose current node has a continuation is no puzzle either.
  Spit(Path("middle.txt"), "GRIDLET1.10->HHZZhi");
  EXPECT_EQ(Tool({"vcf", Path("middle.txt"), "--attacker", "white"}).out, "refused\n");
}

TEST_F(ToolTest, CheckPrintsTheAnswerItsAlternativesAndTheVerdict) {
  struct Case {
    const char* record;
    const char* attacker;
    const char* out;
  };
  const Case cases[] = {
      // Black at F8, G8, H8: E8 wins, and so does I8.
      {"GRIDLET1.10->HfHgHh", "black", "E8\n1 E8: I8\nnot unique\n"},
      // Closed on the left by White at D8: only I8.
      {"GRIDLET1.10->hDHfHgHh", "black", "I8\nunique\n"},
      // A four down column J with an open three on row 8: the alternative
      // comes at the second move.
      {"GRIDLET1.10->EjFjGjHhHidJ", "black", "J8 J9 G8\n2 G8: K8\nnot unique\n"},
      {"GRIDLET1.10->HfHgHh", "white", "none\n"},
      {"GRIDLET1.10->HHaaHIabHJacHKadZZ", "black", "refused\n"},
  };
  for (const Case& c : cases) {
    Spit(Path("puzzle.txt"), c.record);
    ToolRun run = Tool({"check", Path("puzzle.txt"), "--attacker", c.attacker});
    EXPECT_EQ(run.status, 0) << c.record;
    EXPECT_EQ(run.out, c.out) << c.record;
    EXPECT_EQ(run.err, "") << c.record;
  }
  EXPECT_EQ(Tool({"check", Path("missing.txt"), "--attacker", "black"}).status, 1);
  ToolRun usage = Tool({"check", Path("puzzle.txt"), "--attacker", "red"});
  EXPECT_EQ(usage.status, 64);
  EXPECT_NE(usage.err.find("gridlet-tool check FILE --attacker black|white"), std::string::npos);
}

}  // namespace
