// gridlet-tool as a user runs it: conversions of a folder of records through
// every format, its exit statuses with OUT left as it was, the conventions of
// a Linux command (options in any order, --help, messages with the system's
// reason, "-" for the standard streams, a lost write of the output), and the
// forbidden points of known positions.
#include <gtest/gtest.h>

#include "tool_run.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ToolTest = ToolFixture;

// Records in the native format: the main line (as the tool's own native
// output gives it back) is what every readable format keeps.
const char* const Records[] = {
    "GRIDLET1.10->AaoOHHhiIIZZ02giZA",
    "GRIDLET1.10->HHhiZ0iiJJZZ",
    "GRIDLET1.10->",
    "GRIDLET1.10->HHgiHIhgHJghHMihHLiiZZ",
    "GRIDLET1.10->aAHHhiIIjj03KKZ0LLZZ",
    // One side twice in a row (a 黒先 puzzle after Black's move), and White
    // first: each move keeps the colour of its letters.
    "GRIDLET1.10->HHJJjkZZ",
    "GRIDLET1.10->hhIIjjZZ",
    // Setup stones alone.
    "GRIDLET1.10->AaHhoO",
};

// The setup pairs of a native text (two letters of different case before
// the first move token).
std::string NativeSetup(const std::string& text) {
  std::string out;
  for (std::size_t i = 13; i + 1 < text.size(); i += 2) {
    const char a = text[i];
    const char b = text[i + 1];
    if (a == 'Z' || (a >= '0' && a <= '9')) break;
    if (std::isupper(static_cast<unsigned char>(a)) == std::isupper(static_cast<unsigned char>(b))) break;
    out += std::string(1, a) + b;
  }
  return out;
}

// The main line without its passes, which a Hangame list has no place for.
std::string WithoutPasses(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
    if (line.compare(i, 2, "Z0") != 0) out += line.substr(i, 2);
  }
  return out;
}

// The main-line tokens of a native text, for comparing what the formats keep:
// after the header and setup pairs, first-child tokens up to the first prefix.
std::string NativeMainLine(const std::string& text) {
  // The native header "GRIDLET1.10->" is 13 characters, so reading starts at index 13 and moves
  // two characters at a time. A text with nothing after the header gives an empty string, and a
  // lone last character is ignored. For the first of Records the pairs Aa and oO are skipped as
  // setup, HH, hi and II are kept, ZZ is skipped and 02 ends the loop, which leaves "HHhiII".
  std::string out;
  for (std::size_t i = 13; i + 1 < text.size(); i += 2) {
    char a = text[i];
    char b = text[i + 1];
    if (a >= '0' && a <= '9') break;  // a later child: the main line has ended
    if (a == 'Z' && b == 'Z') continue;
    // A setup pair mixes upper and lower case, while a move has both letters in one case. A pass
    // such as Z0 mixes them too, since a digit is not upper case, so pairs that start with Z are
    // exempt and the pass stays in the result. The casts are needed because isupper is undefined
    // for negative char values.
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
      if (empty && std::string(format) == "hangame") {
        // A record without moves gives a list that no reader accepts.
        EXPECT_EQ(back.status, 1) << format;
        continue;
      }
      if (empty && std::string(format) == "sgf" && NativeSetup(original).empty()) {
        EXPECT_EQ(back.status, 1) << "an SGF file of an empty record holds nothing";
        continue;
      }
      ASSERT_EQ(back.status, 0) << in << " " << format << back.err;
      if (std::string(format) == "native") {
        EXPECT_EQ(again, original);
      } else if (std::string(format) == "rdfa") {
        // The whole main line, passes included (no labels stand on it).
        EXPECT_EQ(NativeMainLine(again), NativeMainLine(original)) << in;
      } else if (std::string(format) == "sgf") {
        // The setup stones, and the main line with its passes and each
        // move's own colour.
        EXPECT_EQ(NativeSetup(again), NativeSetup(original)) << in;
        EXPECT_EQ(NativeMainLine(again), NativeMainLine(original)) << in;
      } else {
        // Hangame: the main line's moves in their colours, no pass put in.
        EXPECT_EQ(NativeMainLine(again), WithoutPasses(NativeMainLine(original))) << in;
      }
    }
  }
  EXPECT_EQ(converted, static_cast<int>(std::size(Records)) * 5);
}

// OUT holds known text before the failing conversions, so creating, truncating or replacing it
// would show in the final comparison. The same status 1 is expected from the commands that only
// read.
TEST_F(ToolTest, UnreadableInputExitsOneAndLeavesOutAlone) {
  Spit(Path("out.txt"), "keep me");
  Spit(Path("plain.txt"), "this is not a record");
  ToolRun notRecord = Tool({"convert", Path("plain.txt"), Path("out.txt"), "--to", "sgf"});
  EXPECT_EQ(notRecord.status, 1);
  EXPECT_EQ(notRecord.err, "gridlet-tool: '" + Path("plain.txt") + "' is not a record file\n");
  ToolRun missing = Tool({"convert", Path("missing.txt"), Path("out.txt"), "--to", "sgf"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "gridlet-tool: cannot read '" + Path("missing.txt") + "': No such file or directory\n");
  EXPECT_EQ(Slurp(Path("out.txt")), "keep me");
  EXPECT_EQ(Tool({"forbidden", Path("plain.txt")}).status, 1);
  EXPECT_EQ(Tool({"vcf", Path("missing.txt"), "--attacker", "black"}).status, 1);
}

TEST_F(ToolTest, PipesAndDevicesAreRefusedAtOnce) {
  // Opening a FIFO for reading blocks until a writer appears, and none ever does here. A tool that
  // simply opened it would hang until the timeout in Tool ends it with 124, which fails the
  // comparison with 1.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  for (const std::string& in : {Path("pipe"), std::string("/dev/null")}) {
    ToolRun run = Tool({"convert", in, Path("out.txt"), "--to", "native"});
    EXPECT_EQ(run.status, 1) << in;
    EXPECT_EQ(run.err, "gridlet-tool: cannot read '" + in + "': Not a regular file\n");
  }
  // One check after the loop is enough, since both inputs were aimed at the same OUT and nothing
  // else in this test creates it.
  EXPECT_FALSE(fs::exists(Path("out.txt")));
}

// Where a file name may have at most 255 bytes, a temporary name made by adding a suffix to OUT
// would not fit for the longest name here. Saving must therefore work without one, and must not
// assume that names are valid UTF-8.
TEST_F(ToolTest, EveryNameTheFolderAllowsOpensAndSaves) {
  // Names up to 255 bytes, and names that are no UTF-8.
  const std::string names[] = {std::string(237, 'a'), std::string(255, 'b'), "bad\xff\xfe.txt",
                               std::string(250, 'c') + "\xe6\xa3"};
  for (const std::string& name : names) {
    Spit(Path(name), Records[0]);
    // Replacing the last byte gives a different name of the same length, so OUT is as long as IN.
    // In the last name it also cuts a multibyte character short, leaving \xe6 followed by x.
    std::string out = name.substr(0, name.size() - 1) + "x";
    ToolRun run = Tool({"convert", Path(name), Path(out), "--to", "native"});
    EXPECT_EQ(run.status, 0) << name.size() << run.err;
    EXPECT_EQ(Slurp(Path(out)), Records[0]) << name.size();
    fs::remove(Path(name));
    fs::remove(Path(out));
    // Tool removes its own .stdout and .stderr, and the two lines above remove IN and OUT, so
    // whatever is still in the folder was left by the tool.
    EXPECT_TRUE(fs::is_empty(dir)) << name.size();  // no temporary file left
  }
}

// The input is a valid record throughout, so the failures come from the writing side and give 2,
// where an unreadable input gives 1. The cases are a missing folder, a folder as OUT, and a folder
// that takes no new entries.
TEST_F(ToolTest, FailedWriteExitsTwoAndLeavesOutAsItWas) {
  Spit(Path("in.txt"), Records[0]);
  ToolRun noFolder = Tool({"convert", Path("in.txt"), Path("no/such/out.txt"), "--to", "native"});
  EXPECT_EQ(noFolder.status, 2);
  EXPECT_FALSE(noFolder.err.empty());
  EXPECT_EQ(Tool({"convert", Path("in.txt"), dir.string(), "--to", "native"}).status, 2);

  fs::create_directory(dir / "locked");
  fs::path out = dir / "locked" / "out.txt";
  // The old file has to be written before the folder is locked, since nothing can be created in it
  // afterwards. Only the folder loses its write permission; the mode of out.txt is not touched.
  Spit(out, "old record");
  ::chmod((dir / "locked").c_str(), 0555);
  bool immutable = false;
  // Root is not held back by mode bits, so the folder is made immutable with chattr instead. That
  // can fail, for example on a file system without the flag, and then the case cannot be set up.
  if (::geteuid() == 0) {
    immutable = std::system(("chattr +i " + Quote((dir / "locked").string()) + " 2>/dev/null").c_str()) == 0;
    if (!immutable) {
      ::chmod((dir / "locked").c_str(), 0755);
      // GTEST_SKIP returns from the test at once, so the permissions are put back first.
      GTEST_SKIP() << "running as root without chattr: no folder is read-only";
    }
  }
  // The result is kept and checked only after the folder is unlocked, so that the later steps and
  // TearDown find a folder they can change.
  ToolRun locked = Tool({"convert", Path("in.txt"), out.string(), "--to", "rdfa"});
  if (immutable) {
    // The immutable flag has to go before the chmod below, because an immutable folder refuses a
    // change of mode. Left in place, it would also keep TearDown from deleting the folder.
    EXPECT_EQ(std::system(("chattr -i " + Quote((dir / "locked").string())).c_str()), 0);
  }
  ::chmod((dir / "locked").c_str(), 0755);
  EXPECT_EQ(locked.status, 2);
  EXPECT_EQ(Slurp(out), "old record");
}

TEST_F(ToolTest, UsageErrorsSayWhatWasWrongAndExit64) {
  Spit(Path("in.txt"), Records[0]);
  const std::string in = Path("in.txt");
  const std::string out = Path("out.txt");
  struct Case {
    std::vector<std::string> args;
    std::string reason;   // the first line of stderr
    std::string command;  // whose usage line follows ("": every usage line)
  };
  const Case cases[] = {
      {{}, "gridlet-tool: missing command", ""},
      {{"transmute"}, "gridlet-tool: unknown command 'transmute'", ""},
      {{"-v"}, "gridlet-tool: unknown option '-v'", ""},
      {{"--helps"}, "gridlet-tool: unknown option '--helps'", ""},
      {{"convert", in, out}, "gridlet-tool: convert: missing --to native|rdfa|hangame|sgf|diagram", "convert"},
      {{"convert", in, "--to", "sgf"}, "gridlet-tool: convert: missing OUT", "convert"},
      {{"convert", "--to", "sgf"}, "gridlet-tool: convert: missing IN", "convert"},
      {{"convert", in, out, "extra", "--to", "sgf"}, "gridlet-tool: convert: unexpected operand 'extra'", "convert"},
      {{"convert", in, out, "--to", "pdf"},
       "gridlet-tool: convert: unknown format 'pdf' for --to (native, rdfa, hangame, sgf or diagram)", "convert"},
      {{"convert", in, out, "--as", "sgf"}, "gridlet-tool: convert: unknown option '--as'", "convert"},
      {{"convert", in, out, "-x"}, "gridlet-tool: convert: unknown option '-x'", "convert"},
      {{"convert", in, out, "--to"}, "gridlet-tool: convert: option '--to' needs a value", "convert"},
      {{"convert", in, out, "--help=yes"}, "gridlet-tool: convert: unknown option '--help=yes'", "convert"},
      {{"vcf", in}, "gridlet-tool: vcf: missing --attacker black|white", "vcf"},
      {{"vcf", in, "--attacker", "red"},
       "gridlet-tool: vcf: unknown side 'red' for --attacker (black or white)", "vcf"},
      {{"vcf", in, "-a", "black", "--time-limit", "soon"},
       "gridlet-tool: vcf: --time-limit wants a positive number of seconds, not 'soon'", "vcf"},
      {{"vcf", in, "-a", "black", "--limit", "0"},
       "gridlet-tool: vcf: --limit wants a positive whole number of moves, not '0'", "vcf"},
      {{"vcf", in, "-a", "black", "--limit=3.5"},
       "gridlet-tool: vcf: --limit wants a positive whole number of moves, not '3.5'", "vcf"},
      {{"vcf", in, "-a", "black", "--limit", "99999999999"},
       "gridlet-tool: vcf: --limit wants a positive whole number of moves, not '99999999999'", "vcf"},
      {{"vcf", in, "-a", "black", "--limit", "2", "--shortest"},
       "gridlet-tool: vcf: --limit and --shortest exclude each other", "vcf"},
      {{"vcf", in, "-a", "black", "--shortest=yes"}, "gridlet-tool: vcf: unknown option '--shortest=yes'", "vcf"},
      {{"vcf", in, "-a", "black", "--any", "--shortest"},
       "gridlet-tool: vcf: --any and --shortest exclude each other", "vcf"},
      {{"check", in, "-a", "black", "--limit", "2"}, "gridlet-tool: check: unknown option '--limit'", "check"},
      {{"check", in, "-a", "black", "--time-limit=0"},
       "gridlet-tool: check: --time-limit wants a positive number of seconds, not '0'", "check"},
      {{"check", in, "-a", "black", "--time-limit", "-1"},
       "gridlet-tool: check: --time-limit wants a positive number of seconds, not '-1'", "check"},
      {{"check", in, "-a", "black", "--time-limit", "2s"},
       "gridlet-tool: check: --time-limit wants a positive number of seconds, not '2s'", "check"},
      {{"vcf", in, "-a", "black", "--time-limit", "-1e-400"},
       "gridlet-tool: vcf: --time-limit wants a positive number of seconds, not '-1e-400'", "vcf"},
      {{"vcf", in, "-a", "black", "--time-limit", "0e-400"},
       "gridlet-tool: vcf: --time-limit wants a positive number of seconds, not '0e-400'", "vcf"},
      {{"vcf", in, "-a", "black", "--time-limit", "inf"},
       "gridlet-tool: vcf: --time-limit wants a positive number of seconds, not 'inf'", "vcf"},
      {{"vcf", in, "-a", "black", "--time-limit", "nan"},
       "gridlet-tool: vcf: --time-limit wants a positive number of seconds, not 'nan'", "vcf"},
      {{"forbidden"}, "gridlet-tool: forbidden: missing FILE", "forbidden"},
      {{"forbidden", in, "extra"}, "gridlet-tool: forbidden: unexpected operand 'extra'", "forbidden"},
      {{"forbidden", in, "--time-limit", "5"}, "gridlet-tool: forbidden: unknown option '--time-limit'", "forbidden"},
  };
  const std::string everyUsage = Tool({"--help"}).out.substr(0, Tool({"--help"}).out.find("\n\n") + 1);
  for (const Case& c : cases) {
    ToolRun run = Tool(c.args);
    std::string label = c.args.empty() ? "(none)" : c.args[0] + " ... " + c.args.back();
    EXPECT_EQ(run.status, 64) << label;
    EXPECT_EQ(run.out, "") << label;
    ASSERT_NE(run.err.find('\n'), std::string::npos) << label;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.reason) << label;
    std::string rest = run.err.substr(run.err.find('\n') + 1);
    if (c.command.empty()) {
      EXPECT_EQ(rest, everyUsage + "Try 'gridlet-tool --help' for more information.\n") << label;
    } else {
      // The command's own usage line, as its --help starts.
      std::string help = Tool({c.command, "--help"}).out;
      EXPECT_EQ(rest, help.substr(0, help.find('\n') + 1) + "Try 'gridlet-tool " + c.command +
                          " --help' for more information.\n")
          << label;
    }
  }
  EXPECT_FALSE(fs::exists(Path("out.txt")));
}

TEST_F(ToolTest, OptionsGoAnywhereInEitherForm) {
  Spit(Path("in.txt"), Records[3]);
  // Every spelling converts to the same bytes as the first.
  const std::vector<std::vector<std::string>> spellings = {
      {"convert", Path("in.txt"), Path("out.sgf"), "--to", "sgf"},
      {"convert", "--to", "sgf", Path("in.txt"), Path("out.sgf")},
      {"convert", Path("in.txt"), "--to=sgf", Path("out.sgf")},
      {"convert", "-t", "sgf", Path("in.txt"), Path("out.sgf")},
      {"convert", "-tsgf", Path("in.txt"), Path("out.sgf")},
      {"convert", Path("in.txt"), Path("out.sgf"), "--t=sgf"},
      {"convert", "--to", "native", Path("in.txt"), Path("out.sgf"), "--to", "sgf"},
  };
  // The spellings include an abbreviated long option, --t=sgf, and a repeated one, where the later
  // --to sgf must win over --to native.
  std::string first;
  for (const auto& args : spellings) {
    // Without this, a run that wrote nothing would be compared with the bytes of the spelling
    // before it and pass.
    fs::remove(Path("out.sgf"));
    ToolRun run = Tool(args);
    ASSERT_EQ(run.status, 0) << args[1] << " " << args[2] << run.err;
    std::string bytes = Slurp(Path("out.sgf"));
    if (first.empty()) first = bytes;
    EXPECT_EQ(bytes, first) << args[1] << " " << args[2];
  }
  // The loop only shows that the outputs agree with each other. This shows that they are SGF,
  // which opens with "(;", and neither empty nor native text; rfind with position 0 tests the
  // start of the string only.
  EXPECT_EQ(first.rfind("(;", 0), 0u) << first;

  // "--" ends the options: a file whose name starts with a dash, in the
  // current folder.
  Spit(Path("-n.txt"), Records[3]);
  // The current folder belongs to the whole test process and is inherited by the shell that Tool
  // starts. It is put back before the checks, and the capture files are not affected because dir
  // is an absolute path.
  const fs::path home = fs::current_path();
  fs::current_path(dir);
  ToolRun dashed = Tool({"forbidden", "--", "-n.txt"});
  ToolRun unended = Tool({"forbidden", "-n.txt"});
  fs::current_path(home);
  EXPECT_EQ(dashed.status, 0) << dashed.err;
  EXPECT_EQ(dashed.out, Tool({"forbidden", Path("-n.txt")}).out);
  // Without "--" the name is parsed as options, which is a usage error even though the file
  // exists.
  EXPECT_EQ(unended.status, 64);

  Spit(Path("three.txt"), "GRIDLET1.10->HfHgHh");
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"vcf", Path("three.txt"), "--attacker", "black"},
           {"vcf", "--attacker=black", Path("three.txt")},
           {"vcf", "-a", "black", Path("three.txt"), "--time-limit", "60"},
           {"vcf", "--time-limit=60", "--att", "black", Path("three.txt")},
       }) {
    ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 0) << args[1] << run.err;
    EXPECT_EQ(run.out, "E8\n") << args[1];
  }
  // Also where the environment asks getopt not to reorder the arguments.
  std::string strict = "POSIXLY_CORRECT=1 " + Quote(GRIDLET_TOOL) + " vcf " + Quote(Path("three.txt")) +
                       " -a black >" + Quote(Path("strict.out"));
  // With POSIXLY_CORRECT set, getopt stops at the first operand, so "-a black" after the file name
  // would go unread if the tool relied on its reordering. The command is built by hand because
  // Tool cannot set an environment variable.
  EXPECT_EQ(std::system(strict.c_str()), 0);
  EXPECT_EQ(Slurp(Path("strict.out")), "E8\n");
}

TEST_F(ToolTest, HelpAndVersionAnswerOnStdoutWithZero) {
  ToolRun help = Tool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("usage: gridlet-tool convert IN OUT --to native|rdfa|hangame|sgf|diagram\n", 0), 0u)
      << help.out;
  for (const char* line : {"       gridlet-tool vcf FILE --attacker black|white [--time-limit SECONDS] [--limit MOVES] "
                           "[--shortest] [--any]\n",
                           "       gridlet-tool forbidden FILE\n",
                           "       gridlet-tool check FILE --attacker black|white [--time-limit SECONDS]\n",
                           "       gridlet-tool COMMAND --help\n", "       gridlet-tool --help | --version\n\n"}) {
    EXPECT_NE(help.out.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(Tool({"-h"}).out, help.out);
  // --help wins over whatever follows it.
  EXPECT_EQ(Tool({"--help", "forbidden"}).out, help.out);

  // COMMAND --help (or -h, anywhere among its arguments): its usage line,
  // what it does and its options.
  struct CommandCase {
    std::vector<std::string> args;
    std::string usage;
    std::vector<std::string> options;
  };
  const CommandCase commands[] = {
      {{"convert", "--help"}, "usage: gridlet-tool convert IN OUT --to native|rdfa|hangame|sgf|diagram\n",
       {"-t, --to=FORMAT", "-h, --help"}},
      {{"vcf", "x.txt", "-h"},
       "usage: gridlet-tool vcf FILE --attacker black|white [--time-limit SECONDS] [--limit MOVES] [--shortest] "
       "[--any]\n",
       {"-a, --attacker=SIDE", "--time-limit=SECONDS", "--limit=MOVES", "--shortest", "--any", "-h, --help"}},
      {{"forbidden", "-h"}, "usage: gridlet-tool forbidden FILE\n", {"-h, --help"}},
      {{"check", "--attacker", "red", "--help"},
       "usage: gridlet-tool check FILE --attacker black|white [--time-limit SECONDS]\n",
       {"-a, --attacker=SIDE", "--time-limit=SECONDS", "-h, --help"}},
  };
  for (const CommandCase& c : commands) {
    ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.err, "") << c.args[0];
    EXPECT_EQ(run.out.rfind(c.usage, 0), 0u) << run.out;
    for (const std::string& option : c.options) EXPECT_NE(run.out.find(option), std::string::npos) << option;
    EXPECT_EQ(run.out.find("--to=") != std::string::npos, c.args[0] == "convert") << run.out;
  }

  // The project's version, then the copyright and licence.
  ToolRun version = Tool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.out.rfind("gridlet-tool 1.10\n", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("Copyright (c) 2026 The Gridlet developers\n"), std::string::npos) << version.out;
  EXPECT_EQ(Tool({"--version", "x"}).out, version.out);
}

TEST_F(ToolTest, MessagesGiveTheSystemsReason) {
  Spit(Path("in.txt"), Records[0]);
  Spit(Path("out.txt"), "old record");
  fs::create_directory(dir / "folder");
  const std::string in = Path("in.txt");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  std::vector<Case> cases = {
      {{"forbidden", Path("missing.txt")}, 1,
       "gridlet-tool: cannot read '" + Path("missing.txt") + "': No such file or directory\n"},
      {{"forbidden", Path("folder")}, 1, "gridlet-tool: cannot read '" + Path("folder") + "': Is a directory\n"},
      {{"forbidden", in + "/x"}, 1, "gridlet-tool: cannot read '" + in + "/x': Not a directory\n"},
      {{"vcf", Path("no/such.txt"), "-a", "white"}, 1,
       "gridlet-tool: cannot read '" + Path("no/such.txt") + "': No such file or directory\n"},
      {{"convert", in, Path("no/such.txt"), "--to", "sgf"}, 2,
       "gridlet-tool: cannot write '" + Path("no/such.txt") + "': No such file or directory\n"},
      {{"convert", in, Path("folder"), "--to", "sgf"}, 2,
       "gridlet-tool: cannot write '" + Path("folder") + "': Is a directory\n"},
      {{"convert", in, in + "/x", "--to", "sgf"}, 2,
       "gridlet-tool: cannot write '" + in + "/x': Not a directory\n"},
      // No file that a save may replace; the reason is the save's own, not
      // what an earlier call left in errno.
      {{"convert", in, "/dev/null", "--to", "native"}, 2, "gridlet-tool: cannot write '/dev/null': Not a regular file\n"},
      {{"convert", in, "/dev/full", "--to", "native"}, 2, "gridlet-tool: cannot write '/dev/full': Not a regular file\n"},
      {{"convert", in, Path("pipe"), "--to", "native"}, 2,
       "gridlet-tool: cannot write '" + Path("pipe") + "': Not a regular file\n"},
      {{"convert", in, Path("to-null"), "--to", "native"}, 2,
       "gridlet-tool: cannot write '" + Path("to-null") + "': Not a regular file\n"},
      {{"convert", in, "", "--to", "native"}, 2, "gridlet-tool: cannot write '': No such file or directory\n"},
  };
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir / "to-null");
  if (::geteuid() == 0) {
    // Root may write /proc/version, but /proc takes no new file beside it.
    cases.push_back({{"convert", in, "/proc/version", "--to", "native"}, 2,
                     "gridlet-tool: cannot write '/proc/version': cannot make a new file beside it: "
                     "No such file or directory\n"});
  } else {
    cases.push_back({{"convert", in, "/proc/version", "--to", "native"}, 2,
                     "gridlet-tool: cannot write '/proc/version': Permission denied\n"});
  }
  if (::geteuid() != 0) {
    // Root reads and writes whatever the modes say.
    ::chmod(Path("out.txt").c_str(), 0444);
    cases.push_back({{"convert", in, Path("out.txt"), "--to", "sgf"}, 2,
                     "gridlet-tool: cannot write '" + Path("out.txt") + "': Permission denied\n"});
    Spit(Path("secret.txt"), Records[0]);
    ::chmod(Path("secret.txt").c_str(), 0);
    cases.push_back({{"forbidden", Path("secret.txt")}, 1,
                     "gridlet-tool: cannot read '" + Path("secret.txt") + "': Permission denied\n"});
  }
  for (const Case& c : cases) {
    ToolRun run = Tool(c.args);
    EXPECT_EQ(run.status, c.status) << c.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "") << c.err;
  }
  ::chmod(Path("out.txt").c_str(), 0644);
  EXPECT_EQ(Slurp(Path("out.txt")), "old record");
  // /dev/stdout on a pipe: a link to no path that the save could follow.
  const std::string command = Quote(GRIDLET_TOOL) + " convert " + Quote(in) + " /dev/stdout --to native 2>" +
                              Quote(Path("err.txt")) + " | cat >" + Quote(Path("piped.txt"));
  EXPECT_EQ(std::system(command.c_str()), 0);  // the status of cat
  EXPECT_EQ(Slurp(Path("err.txt")), "gridlet-tool: cannot write '/dev/stdout': Not a regular file\n");
  EXPECT_EQ(Slurp(Path("piped.txt")), "");
}

TEST_F(ToolTest, DashIsStandardInputOrOutput) {
  Spit(Path("in.txt"), Records[0]);
  Spit(Path("three.txt"), "GRIDLET1.10->HfHgHh");
  Spit(Path("plain.txt"), "this is not a record");
  // The plain file-to-file conversion is the yardstick for the stream variants below, so the test
  // stops here if it fails.
  ASSERT_EQ(Tool({"convert", Path("in.txt"), Path("want.sgf"), "--to", "sgf"}).status, 0);
  const std::string sgf = Slurp(Path("want.sgf"));

  // IN from standard input, OUT to standard output, or both.
  ToolRun fromStdin = Tool({"convert", "-", Path("got.sgf"), "--to", "sgf"}, Path("in.txt"));
  EXPECT_EQ(fromStdin.status, 0) << fromStdin.err;
  EXPECT_EQ(Slurp(Path("got.sgf")), sgf);
  ToolRun toStdout = Tool({"convert", Path("in.txt"), "-", "--to", "sgf"});
  EXPECT_EQ(toStdout.status, 0) << toStdout.err;
  EXPECT_EQ(toStdout.out, sgf);
  // Native to native through both streams must give the record back byte for byte, with no newline
  // added at the end.
  ToolRun both = Tool({"convert", "-", "-", "--to", "native"}, Path("in.txt"));
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out, Records[0]);
  // Through a pipe, which has no size to read first.
  std::string command = "cat " + Quote(Path("three.txt")) + " | " + Quote(GRIDLET_TOOL) + " vcf - -a black";
  // The shell reports the status of the last command in a pipeline, so the value that pclose
  // returns below is that of the tool and not of cat.
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[64] = {};
  ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_STREQ(line, "E8\n");

  // FILE from standard input for the questions.
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // In the answer of check, "1 E8: I8" means that at the attacker's first move, E8, the move I8
  // wins as well, which makes the puzzle not unique.
  const Case cases[] = {
      {{"vcf", "-", "--attacker", "black"}, "E8\n"},
      {{"check", "-", "--attacker", "black"}, "E8\n1 E8: I8\nnot unique\n"},
      {{"forbidden", "-"}, "none\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = Tool(c.args, Path("three.txt"));
    EXPECT_EQ(run.status, 0) << c.args[0] << run.err;
    EXPECT_EQ(run.out, c.out) << c.args[0];
  }

  // Standard input that is no record, or that cannot be read.
  ToolRun plain = Tool({"forbidden", "-"}, Path("plain.txt"));
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.err, "gridlet-tool: standard input is not a record file\n");
  // Without an input file Tool redirects from /dev/null, so the input ends at once. Zero bytes are
  // no record, unlike the bare header "GRIDLET1.10->", which is a record without moves.
  ToolRun empty = Tool({"forbidden", "-"});
  EXPECT_EQ(empty.status, 1);
  // A shell can open a folder for reading with "<", so the tool does start, and the error arises
  // only when it reads.
  ToolRun folder = Tool({"forbidden", "-"}, dir.string());
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "gridlet-tool: cannot read standard input: Is a directory\n");
  // Nothing is left behind in the temporary folder given.
  fs::create_directory(dir / "tmp");
  std::string withTmp = "TMPDIR=" + Quote((dir / "tmp").string()) + " " + Quote(GRIDLET_TOOL) +
                        " convert - - --to sgf <" + Quote(Path("three.txt")) + " >/dev/null";
  EXPECT_EQ(std::system(withTmp.c_str()), 0);
  // The folder was new and empty before the run, so a file in it could only have been left by the
  // conversion.
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

TEST_F(ToolTest, AFileOrStandardInputOverTheCapIsRefusedWithThatReason) {
  // Sparse: 70 MB that take no room.
  {
    std::ofstream big(Path("big.txt"), std::ios::binary);
    big.seekp(70'000'000 - 1);
    big.put('\0');
  }
  const std::string reason = " is larger than the 64 MiB a record file may be\n";
  ToolRun file = Tool({"convert", Path("big.txt"), Path("out.txt"), "--to", "native"});
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(file.err, "gridlet-tool: '" + Path("big.txt") + "'" + reason);
  for (const std::string& in : {Path("big.txt"), std::string("/dev/zero")}) {
    ToolRun input = Tool({"convert", "-", Path("out.txt"), "--to", "native"}, in);
    EXPECT_EQ(input.status, 1) << in;
    EXPECT_EQ(input.err, "gridlet-tool: standard input" + reason) << in;
  }
  EXPECT_FALSE(fs::exists(Path("out.txt")));
  // Just below the cap it is a file like any other.
  std::string record = "GRIDLET1.10->HHhi";
  record.resize(std::size_t{64} << 20, ' ');
  Spit(Path("edge.txt"), record);
  for (const std::string& in : {Path("edge.txt"), std::string("-")}) {
    ToolRun run = Tool({"convert", in, Path("out.txt"), "--to", "native"}, Path("edge.txt"));
    EXPECT_EQ(run.status, 0) << in << run.err;
    EXPECT_EQ(Slurp(Path("out.txt")), "GRIDLET1.10->HHhi") << in;
  }
}

TEST_F(ToolTest, AKilledReadOfStandardInputLeavesNothingBehind) {
  // The tool reads from a pipe that never ends and is killed on the way.
  fs::create_directory(dir / "tmp");
  const std::string folder = (dir / "tmp").string();
  for (int wait : {0, 50, 300}) {
    int feed[2];
    ASSERT_EQ(::pipe(feed), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(feed[0], STDIN_FILENO);
      ::close(feed[0]);
      ::close(feed[1]);
      ::setenv("TMPDIR", folder.c_str(), 1);
      const std::string out = Path("out.txt");
      ::execl(GRIDLET_TOOL, GRIDLET_TOOL, "convert", "-", out.c_str(), "--to", "native", nullptr);
      ::_exit(127);
    }
    ::close(feed[0]);
    // Some 16 MB a second, far below the cap in the time given.
    const std::string chunk(1 << 14, 'x');
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
    auto* const handler = std::signal(SIGPIPE, SIG_IGN);
    do {
      if (::write(feed[1], chunk.data(), chunk.size()) < 0) break;
      ::usleep(1000);
    } while (std::chrono::steady_clock::now() < until);
    std::signal(SIGPIPE, handler);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(feed[1]);
    EXPECT_TRUE(WIFSIGNALED(status)) << wait;
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << wait;
    EXPECT_FALSE(fs::exists(Path("out.txt"))) << wait;
  }
}

TEST_F(ToolTest, AFileTheUserNamedLikeATemporaryOneSurvivesTheNextSave) {
  Spit(Path("in.txt"), Records[0]);
  for (const char* name : {".gridlet-Game01", ".gridlet-abc123", ".gridlet-ZZZZZZ"}) {
    ASSERT_EQ(Tool({"convert", Path("in.txt"), Path(name), "--to", "native"}).status, 0) << name;
  }
  Spit(Path(".gridlet-000000"), "written by someone else");
  ASSERT_EQ(Tool({"convert", Path("in.txt"), Path("next.txt"), "--to", "sgf"}).status, 0);
  ASSERT_EQ(Tool({"convert", Path("in.txt"), Path("next.txt"), "--to", "native"}).status, 0);
  for (const char* name : {".gridlet-Game01", ".gridlet-abc123", ".gridlet-ZZZZZZ"}) {
    EXPECT_EQ(Slurp(Path(name)), Records[0]) << name;
  }
  EXPECT_EQ(Slurp(Path(".gridlet-000000")), "written by someone else");
}

TEST_F(ToolTest, ALostWriteOfTheOutputExitsTwo) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Spit(Path("three.txt"), "GRIDLET1.10->HfHgHh");
  Spit(Path("plain.txt"), "this is not a record");
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"convert", Path("three.txt"), "-", "--to", "sgf"}, 2},
      {{"convert", Path("three.txt"), "-", "--to", "diagram"}, 2},
      {{"vcf", Path("three.txt"), "--attacker", "black"}, 2},
      {{"check", Path("three.txt"), "--attacker", "black"}, 2},
      {{"forbidden", Path("three.txt")}, 2},
      // The line went to stdio's buffer, the proof straight out: one message.
      {{"vct", Path("three.txt"), "--attacker", "black", "--proof", "-"}, 2},
      {{"--help"}, 2},
      {{"--version"}, 2},
      {{"vcf", "--help"}, 2},
      // Another failure keeps its own status.
      {{"forbidden", Path("plain.txt")}, 1},
      {{"forbidden"}, 64},
  };
  for (const Case& c : cases) {
    ToolRun run = Tool(c.args, "", "/dev/full");
    EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args.back();
    if (c.status == 2) {
      EXPECT_EQ(run.err, "gridlet-tool: cannot write standard output: No space left on device\n")
          << c.args[0] << " " << c.args.back();
    }
  }
}

// Reads tab-separated rows, skipping empty lines and those starting with "#". There is no quoting.
// A file that cannot be opened gives no rows and no error, so callers must check the number of
// rows or their loops would test nothing.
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
      // The last field has no tab after it and runs to the end of the line. An empty field is
      // kept, so "a\t\tb" gives "a", "" and "b", and a trailing tab gives an empty last field.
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
  // Guards against a lost or shortened file, which would otherwise pass with few checks or none.
  ASSERT_GE(rows.size(), 19u);
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 2u);
    // The columns are a name, the record and the forbidden points. A third column that is missing
    // or empty means there are none, for which the tool prints "none".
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
  // Every search runs in its own process, all at once: the first line,
  // with --shortest the shortest one (the fourth column), and with --any a
  // line exactly where there is one.
  std::string command;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 4u);
    for (const char* way : {"", " --shortest", " --any"}) {
      std::string n = std::to_string(i) + (*way == 0 ? "" : way[3] == 's' ? "s" : "a");
      command += "( " + Quote(GRIDLET_TOOL) + " vcf " + Quote((positions / rows[i][0]).string()) +
                 " --attacker " + Quote(rows[i][1]) + way + " >" + Quote(Path("out." + n)) +
                 " 2>&1; echo $? >" + Quote(Path("rc." + n)) + " ) & ";
    }
  }
  command += "wait";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int none = 0;
  int shorter = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string n = std::to_string(i);
    EXPECT_EQ(Slurp(Path("rc." + n)), "0\n") << rows[i][0];
    EXPECT_EQ(Slurp(Path("out." + n)), rows[i][2] + "\n") << rows[i][0];
    EXPECT_EQ(Slurp(Path("rc." + n + "s")), "0\n") << rows[i][0];
    EXPECT_EQ(Slurp(Path("out." + n + "s")), rows[i][3] + "\n") << rows[i][0] << " --shortest";
    EXPECT_EQ(Slurp(Path("rc." + n + "a")), "0\n") << rows[i][0];
    const std::string any = Slurp(Path("out." + n + "a"));
    EXPECT_EQ(any == "none\n", rows[i][2] == "none") << rows[i][0] << " --any: " << any;
    EXPECT_GE(any.size(), 3u) << rows[i][0] << " --any";
    none += rows[i][2] == "none";
    shorter += rows[i][3].size() < rows[i][2].size();
  }
  EXPECT_GT(shorter, 0);
  EXPECT_GT(none, 0);
  EXPECT_GT(static_cast<int>(rows.size()), none);
}

// vcf04: the first line has three attacker moves, the shortest two.
TEST_F(ToolTest, VcfWithinALimitPrintsTheFirstLineThatFits) {
  const std::string file = (fs::path(GRIDLET_BENCH_POSITIONS) / "vcf04-white-5moves.txt").string();
  const struct {
    const char* limit;
    const char* out;
  } cases[] = {
      {"1", "none\n"},
      {"2", "G6 I4 J9\n"},
      {"3", "I4 G6 K2 L1 I2\n"},
      {"2147483647", "I4 G6 K2 L1 I2\n"},
  };
  // The limit counts the attacker's moves only: "G6 I4 J9" has two of them, G6 and J9, while "I4
  // G6 K2 L1 I2" has three. The last limit is the largest 32-bit int and must be accepted, though
  // 99999999999 is a usage error.
  for (const auto& c : cases) {
    ToolRun run = Tool({"vcf", file, "--attacker", "white", "--limit", c.limit});
    EXPECT_EQ(run.status, 0) << c.limit;
    EXPECT_EQ(run.out, c.out) << c.limit;
    EXPECT_EQ(run.err, "") << c.limit;
  }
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
  // A setup pair names the row and then the column, with the first letter in upper case for Black:
  // Hf is Black at F8 and hD is White at D8. In the third case J8 makes a four on J5 to J8, White
  // at J4 leaves only J9 as the reply, and G8 then makes four on row 8.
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
    // "none" and "refused" are answers, not failures, so they come with status 0 as well, and
    // neither is followed by a verdict line.
    EXPECT_EQ(run.status, 0) << c.record;
    EXPECT_EQ(run.out, c.out) << c.record;
    EXPECT_EQ(run.err, "") << c.record;
  }
  EXPECT_EQ(Tool({"check", Path("missing.txt"), "--attacker", "black"}).status, 1);
  ToolRun usage = Tool({"check", Path("puzzle.txt"), "--attacker", "red"});
  EXPECT_EQ(usage.status, 64);
  EXPECT_NE(usage.err.find("usage: gridlet-tool check FILE --attacker black|white"), std::string::npos);
}

TEST_F(ToolTest, AVctProofForAWhiteAttackerOpensWithWhitesStonesWhite) {
  const std::string puzzle = (fs::path(GRIDLET_BENCH_POSITIONS) / "vct" / "vct06-white-5moves.txt").string();
  ToolRun proof = Tool({"vct", puzzle, "--attacker", "white", "--proof", Path("proof.txt")});
  ASSERT_EQ(proof.status, 0) << proof.err;
  ASSERT_EQ(proof.out.rfind("F4 ", 0), 0u) << proof.out;
  // Read back as a move list: White's F4 is move 1, and White's.
  ToolRun list = Tool({"convert", Path("proof.txt"), "-", "--to", "hangame"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out.rfind("1 : \x94\x92  4 - F\r\n2 : \x8D\x95  10 - G\r\n", 0), 0u) << list.out;
}

TEST_F(ToolTest, VctPrintsTheMainLineAndItsMoves) {
  struct Case {
    const char* record;
    std::vector<std::string> options;
    const char* out;
  };
  // White twos crossing at I8: the double three wins in two; the first reply
  // on the threat's own line resists as long as any.
  const Case cases[] = {
      {"GRIDLET1.10->fIgIhGhH", {"--attacker", "white"}, "I8 I5 F8\nmoves 2\n"},
      {"GRIDLET1.10->fIgIhGhH", {"--attacker", "white", "--limit", "1"}, "none\n"},
      {"GRIDLET1.10->fIgIhGhH", {"--attacker", "black"}, "none\n"},
      // Black at F8, G8, H8: an open four at once.
      {"GRIDLET1.10->HfHgHh", {"--attacker", "black", "--threat-depth", "2"}, "E8\nmoves 1\n"},
      {"GRIDLET1.10->HHaaHIabHJacHKadZZ", {"--attacker", "black"}, "refused\n"},
  };
  for (const Case& c : cases) {
    Spit(Path("puzzle.txt"), c.record);
    std::vector<std::string> args = {"vct", Path("puzzle.txt")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 0) << c.record;
    EXPECT_EQ(run.out, c.out) << c.record;
    EXPECT_EQ(run.err, "") << c.record;
  }
  // The proof as a record: the main line; the other replies to I8 lose to
  // its answer as well, and are counted.
  Spit(Path("puzzle.txt"), "GRIDLET1.10->fIgIhGhH");
  ToolRun proof = Tool({"vct", Path("puzzle.txt"), "--attacker", "white", "--proof", Path("proof.txt")});
  EXPECT_EQ(proof.status, 0);
  EXPECT_EQ(proof.err, "gridlet-tool: vct: 2 defender replies lose to the answer of an earlier reply and were left out\n");
  // On standard output the proof ends its line; without a win, nothing is
  // written and stderr says so.
  ToolRun toStdout = Tool({"vct", Path("puzzle.txt"), "--attacker", "white", "--proof", "-"});
  EXPECT_EQ(toStdout.out.rfind("I8 I5 F8\nmoves 2\nGRIDLET1.10->fIgIhGhH", 0), 0u) << toStdout.out;
  EXPECT_EQ(toStdout.out.back(), '\n');
  Spit(Path("nothing.txt"), "keep me");
  ToolRun none = Tool({"vct", Path("puzzle.txt"), "--attacker", "black", "--proof", Path("nothing.txt")});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "none\n");
  EXPECT_EQ(none.err, "gridlet-tool: vct: no win within the limit, so no proof was written\n");
  EXPECT_EQ(Slurp(Path("nothing.txt")), "keep me");
  const std::string record = Slurp(Path("proof.txt"));
  EXPECT_EQ(record.rfind("GRIDLET1.10->fIgIhGhH", 0), 0u) << record;
  // Read back, its main line is the one printed.
  ToolRun back = Tool({"vct", Path("proof.txt"), "--attacker", "white"});
  EXPECT_EQ(back.out, "refused\n");  // the start node now has the proof below it
  ToolRun sgf = Tool({"convert", Path("proof.txt"), Path("proof.sgf"), "--to", "sgf"});
  EXPECT_EQ(sgf.status, 0);
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--attacker", "white", "--limit", "0"},
        std::vector<std::string>{"--attacker", "white", "--limit", "31"},
        std::vector<std::string>{"--attacker", "white", "--threat-depth", "x"},
        std::vector<std::string>{"--attacker", "white", "--to", "sgf"}}) {
    std::vector<std::string> args = {"vct", Path("puzzle.txt")};
    args.insert(args.end(), bad.begin(), bad.end());
    ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 64) << bad[2];
    EXPECT_NE(run.err.find("usage: gridlet-tool vct FILE --attacker black|white"), std::string::npos) << run.err;
  }
}

// A native record whose pool is full: Black at F8, G8, H8 and the current
// node a leaf of two moves far from them, then a second line of 100 moves
// from the start with ten variations at each of its moves, more than the
// 1023 nodes the record takes.
std::string FullRecordAroundAThree() {
  const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  auto point = [](int index, bool black) {
    const char base = black ? 'A' : 'a';
    return std::string(1, static_cast<char>(base + index / 15)) + static_cast<char>(base + index % 15);
  };
  std::string text = "GRIDLET1.10->HfHgHh" + point(224, true) + point(223, false) + "ZZ01";
  for (int i = 0; i < 100; ++i) text += point(i, i % 2 == 0);
  for (int depth = 100; depth >= 2; --depth) {
    for (int k = 0; k < 10; ++k) {
      text += std::string(1, digits[depth / 36]) + digits[depth % 36] + point(150 + k, depth % 2 == 1);
    }
  }
  return text;
}

TEST_F(ToolTest, AProofWhoseMainLineDoesNotFitTheRecordIsNotWritten) {
  Spit(Path("full.txt"), FullRecordAroundAThree());
  ToolRun plain = Tool({"vct", Path("full.txt"), "--attacker", "black"});
  ASSERT_EQ(plain.out, "E8\nmoves 1\n") << plain.err;
  for (const std::string& out : {Path("proof.txt"), std::string("-")}) {
    ToolRun run = Tool({"vct", Path("full.txt"), "--attacker", "black", "--proof", out});
    EXPECT_EQ(run.status, 1) << out;
    EXPECT_EQ(run.out, "E8\nmoves 1\n") << out;
    EXPECT_EQ(run.err, "gridlet-tool: vct: the record has no room for the proof's main line; '" + out +
                           "' was not written\n");
  }
  EXPECT_FALSE(fs::exists(Path("proof.txt")));
}

// The VCT suite at limit 6, every search in its own process: the smallest
// limit of answers.tsv (the wins above 6 give none).
TEST_F(ToolTest, VctAnswersOfTheVctSuite) {
  // The suite has its own answers.tsv, with the columns file, attacker, smallest limit that wins
  // and main line.
  const fs::path positions = fs::path(GRIDLET_BENCH_POSITIONS) / "vct";
  auto rows = ReadTsv(positions / "answers.tsv");
  ASSERT_FALSE(rows.empty());
  std::string command;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 4u);
    std::string n = std::to_string(i);
    command += "( " + Quote(GRIDLET_TOOL) + " vct " + Quote((positions / rows[i][0]).string()) +
               " --attacker " + Quote(rows[i][1]) + " --limit 6 >" + Quote(Path("out." + n)) +
               " 2>&1; echo $? >" + Quote(Path("rc." + n)) + " ) & ";
  }
  command += "wait";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string n = std::to_string(i);
    // atoi gives 0 for text that is not a number, so such a row falls outside 1 to 6 and expects
    // "none".
    const int smallest = std::atoi(rows[i][2].c_str());
    // A row with smallest limit 4 expects its main line followed by "moves 4", while one with 8
    // expects only "none", because the search stops at 6.
    const std::string expected =
        smallest >= 1 && smallest <= 6 ? rows[i][3] + "\nmoves " + rows[i][2] + "\n" : std::string("none\n");
    EXPECT_EQ(Slurp(Path("rc." + n)), "0\n") << rows[i][0];
    EXPECT_EQ(Slurp(Path("out." + n)), expected) << rows[i][0];
  }
}

}  // namespace
