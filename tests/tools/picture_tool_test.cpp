// gridlet-tool picture and sheet as a user runs them, without a display:
// the files they write, and the clear error and the untouched OUT of every
// bad input.
#include <gtest/gtest.h>

#include "read_only_folder.h"
#include "tool_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string Positions = GRIDLET_BENCH_POSITIONS;
const std::string Puzzle = Positions + "/vcf03-black-3moves.txt";

class PictureToolTest : public ToolFixture {
 protected:
  void SetUp() override {
    ToolFixture::SetUp();
    ::unsetenv("DISPLAY");  // no window system needed
    // Under the leak checker: fontconfig's own caches are no leak of the tool.
    ::setenv("LSAN_OPTIONS", "print_suppressions=0:suppressions=" GRIDLET_TOOL_TESTS "/fontconfig.supp", 1);
  }
  // Names in the folder besides OUT: a failed write leaves no temporary file.
  std::vector<std::string> Others(const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name != keep && name[0] == '.') names.push_back(name);
    }
    return names;
  }
};

// The PNG's width and height from its header.
std::pair<int, int> PngSize(const std::string& bytes) {
  auto word = [&](int at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return bytes.size() > 24 ? std::pair{word(16), word(20)} : std::pair{0, 0};
}

struct WrittenCase {
  const char* name;
  std::vector<std::string> options;
  std::string out;         // in the folder, or "-" for standard output
  std::string magic;       // how the file begins
  int pngWidth;            // 0: not a PNG
};

class PictureWrittenTest : public PictureToolTest, public ::testing::WithParamInterface<WrittenCase> {};

TEST_P(PictureWrittenTest, WritesTheFormatAskedFor) {
  const WrittenCase& c = GetParam();
  std::vector<std::string> args = {"picture", Puzzle, c.out == "-" ? "-" : Path(c.out)};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const ToolRun run = Tool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "") << "nothing on stderr, not even the window system's notes";
  const std::string bytes = c.out == "-" ? run.out : Slurp(Path(c.out));
  EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic);
  if (c.pngWidth != 0) {
    EXPECT_EQ(PngSize(bytes), (std::pair{c.pngWidth, c.pngWidth}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureWrittenTest,
    ::testing::Values(WrittenCase{"PngByName", {}, "board.png", "\x89PNG", 425},
                      WrittenCase{"PngSized", {"--size", "900"}, "big.PNG", "\x89PNG", 900},
                      WrittenCase{"PngSmallest", {"--to", "png", "--size=16"}, "tiny", "\x89PNG", 16},
                      WrittenCase{"SvgPrint", {"--style", "print", "--numbers", "none"}, "board.svg", "<?xml", 0},
                      WrittenCase{"SvgToOutput", {"--to", "svg", "--forbidden"}, "-", "<?xml", 0},
                      WrittenCase{"PdfCaptioned", {"--caption", "黒先 四追い", "--numbers=from-current"}, "board.pdf", "%PDF", 0},
                      WrittenCase{"PdfToOutput", {"-t", "pdf", "--style=screen"}, "-", "%PDF", 0}),
    [](const ::testing::TestParamInfo<WrittenCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;  // "OUT" stands for the folder's old file, "FOLDER" for the folder
  int status;
  std::string message;
};

class PictureRefusedTest : public PictureToolTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PictureRefusedTest, SaysWhyAndLeavesOutAsItWas) {
  const RefusedCase& c = GetParam();
  Spit(Path("old.png"), "old");
  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(a == "OUT" ? Path("old.png") : a == "FOLDER" ? dir.string() : a);
  const ToolRun run = Tool(args);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(Slurp(Path("old.png")), "old");
  EXPECT_EQ(Others("old.png"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, PictureRefusedTest,
    ::testing::Values(
        RefusedCase{"SizeZero", {"picture", Puzzle, "OUT", "--size", "0"}, 64, "--size wants a width of 16 to 8192"},
        RefusedCase{"SizeHuge", {"picture", Puzzle, "OUT", "--size=100000"}, 64, "not '100000'"},
        RefusedCase{"SizeNotANumber", {"picture", Puzzle, "OUT", "--size", "12px"}, 64, "not '12px'"},
        RefusedCase{"UnknownFormat", {"picture", Puzzle, "OUT", "--to", "gif"}, 64, "unknown format 'gif'"},
        RefusedCase{"NoFormatInTheName", {"picture", Puzzle, "FOLDER/board"}, 64, "names no picture format"},
        RefusedCase{"UnknownNumbering", {"picture", Puzzle, "OUT", "--numbers", "some"}, 64, "unknown numbering"},
        RefusedCase{"UnknownStyle", {"picture", Puzzle, "OUT", "--style", "paper"}, 64, "unknown style"},
        RefusedCase{"NoRecord", {"picture", "FOLDER/missing.txt", "OUT"}, 1, "No such file or directory"},
        RefusedCase{"MissingFolder", {"picture", Puzzle, "FOLDER/none/x.png"}, 2, "No such file or directory"},
        RefusedCase{"OutIsAFolder", {"picture", Puzzle, "FOLDER", "--to", "png"}, 2, "Is a directory"},
        RefusedCase{"FullDevice", {"picture", Puzzle, "/dev/full", "--to", "png"}, 2, "cannot write '/dev/full'"},
        RefusedCase{"SheetPerPage", {"sheet", "OUT", Puzzle, "--per-page", "0"}, 64, "--per-page wants"},
        RefusedCase{"SheetSide", {"sheet", "OUT", Puzzle, "--attacker", "red"}, 64, "unknown side 'red'"},
        RefusedCase{"SheetNoFile", {"sheet", "OUT"}, 64, "missing FILE..."},
        RefusedCase{"SheetBadFile", {"sheet", "OUT", Puzzle, "FOLDER/missing.txt", "--answers"}, 1,
                    "No such file or directory"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The record from standard input, the picture to standard output.
TEST_F(PictureToolTest, ReadsStandardInputAndWritesStandardOutput) {
  const ToolRun run = Tool({"picture", "-", "-", "--to", "png", "--size", "100"}, Puzzle);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(PngSize(run.out), (std::pair{100, 100}));
}

// Standard output takes no temporary file, so a killed run leaves none: with
// a TMPDIR that cannot be written the picture and the sheet still come out.
TEST_F(PictureToolTest, StandardOutputNeedsNoTemporaryFile) {
  ::setenv("TMPDIR", (dir / "no-such-folder").c_str(), 1);
  const ToolRun picture = Tool({"picture", Puzzle, "-", "--to", "png", "--size", "64"});
  const ToolRun sheet = Tool({"sheet", "-", Puzzle});
  ::unsetenv("TMPDIR");
  ASSERT_EQ(picture.status, 0) << picture.err;
  EXPECT_EQ(PngSize(picture.out), (std::pair{64, 64}));
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  EXPECT_EQ(sheet.out.substr(0, 5), "%PDF-");
}

// The pictures are drawn by the companion beside the tool: a tool without
// it says so, writes nothing, and its other commands still work.
TEST_F(PictureToolTest, AToolWithoutItsCompanionSaysItCannotDraw) {
  const fs::path alone = dir / "alone";
  fs::create_directory(alone);
  fs::copy_file(GRIDLET_TOOL, alone / "gridlet-tool");
  const std::string tool = Quote((alone / "gridlet-tool").string());
  const std::string err = Path("err.txt");
  const int raw = std::system((tool + " picture " + Quote(Puzzle) + " " + Quote(Path("out.svg")) + " 2>" +
                               Quote(err)).c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_NE(Slurp(err).find("cannot start the picture program"), std::string::npos) << Slurp(err);
  EXPECT_FALSE(fs::exists(Path("out.svg")));
  const int vcf = std::system((tool + " vcf " + Quote(Puzzle) + " --attacker black >/dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(vcf));
  EXPECT_EQ(WEXITSTATUS(vcf), 0);
}

// Standard output on a full disk: the picture is lost, and the tool says so.
TEST_F(PictureToolTest, StandardOutputOnAFullDiskIsAnError) {
  const ToolRun run = Tool({"picture", Puzzle, "-", "--to", "png"}, "", "/dev/full");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
}

// A folder that takes no new file: the old picture stays, nothing is added.
TEST_F(PictureToolTest, UnwritableFolderKeepsTheOldFile) {
  const fs::path locked = dir / "locked";
  fs::create_directory(locked);
  Spit(locked / "old.png", "old");
  ReadOnlyFolder guard(locked);
  if (!guard.ok()) GTEST_SKIP() << "the folder cannot be made read-only here";
  const ToolRun run = Tool({"picture", Puzzle, (locked / "old.png").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  EXPECT_EQ(Slurp(locked / "old.png"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);
}

// A sheet from the command line: its pages as pdfinfo counts them.
TEST_F(PictureToolTest, SheetHasThePagesOfItsDiagramsAndAnswers) {
  std::vector<std::string> args = {"sheet", Path("sheet.pdf"), "--per-page", "4", "--answers", "-a", "black"};
  for (const char* name : {"vcf01-black-1moves.txt", "vcf03-black-3moves.txt", "vcf05-black-11moves.txt",
                           "vcf07-black-21moves.txt", "vcf08-black-37moves.txt"}) {
    args.push_back(Positions + "/" + name);
  }
  const ToolRun run = Tool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string pages = "pdfinfo " + Quote(Path("sheet.pdf")) + " | grep -q '^Pages: *4$'";
  EXPECT_EQ(std::system(pages.c_str()), 0) << "two pages of diagrams, two of answers";
}

}  // namespace
