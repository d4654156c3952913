// gridlet-tool library as a user runs it: the summary, the tree written as
// .lib and SGF, equal positions of a record, merging, bad files and usage.
#include <gtest/gtest.h>

#include "tool_run.h"

namespace {

using LibraryToolTest = ToolFixture;

// Shared by several tests and named only as input; what they write goes to the fixture's own
// folder or to standard output, so the data file keeps the counts expected below.
const std::string RealLibrary = std::string(GRIDLET_LIBRARY_DATA) + "/VCF.lib";

TEST_F(LibraryToolTest, SummaryOfARealLibrary) {
  const ToolRun run = Tool({"library", RealLibrary});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "nodes 741\nmoves 741\nleaves 31\ncomments 32\nboard-texts 0\nmarks 0\n");
}

// The source library is not compared byte for byte, only by its summary. The first write puts it
// into the writer's own form, and a second pass over that result must change nothing.
TEST_F(LibraryToolTest, WrittenLibrariesReadBackAndKeepTheirBytes) {
  ASSERT_EQ(Tool({"library", RealLibrary, "--to", "lib", Path("a.lib")}).status, 0);
  const std::string first = Slurp(Path("a.lib"));
  // Written with a root (3.4); from then on every byte stays.
  EXPECT_EQ(first.substr(8, 2), std::string("\x03\x04", 2));
  ASSERT_EQ(Tool({"library", Path("a.lib"), "--to=lib", Path("b.lib")}).status, 0);
  EXPECT_EQ(Slurp(Path("b.lib")), first);
  EXPECT_EQ(Tool({"library", Path("b.lib")}).out, Tool({"library", RealLibrary}).out);
}

TEST_F(LibraryToolTest, SgfOfTheWholeTreeReadsBackAsTheSameLibrary) {
  ASSERT_EQ(Tool({"library", RealLibrary, "--to", "sgf", Path("v.sgf")}).status, 0);
  const std::string sgf = Slurp(Path("v.sgf"));
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(sgf.rfind("(;FF[4]GM[4]SZ[15]CA[UTF-8]", 0), 0u);
  // The puzzles' comments are multi-line parts: after an empty first line.
  EXPECT_NE(sgf.find("C[\nVCF for black]"), std::string::npos);
  // Standard output gives the same bytes.
  EXPECT_EQ(Tool({"library", RealLibrary, "--to", "sgf", "-"}).out, sgf);
  // Equal summaries prove equal counts, not equal trees; the byte comparison at the end covers the
  // rest.
  EXPECT_EQ(Tool({"library", Path("v.sgf")}).out, Tool({"library", RealLibrary}).out);
  // And back to .lib: the same tree as the original.
  ASSERT_EQ(Tool({"library", Path("v.sgf"), "--to", "lib", Path("v.lib")}).status, 0);
  ASSERT_EQ(Tool({"library", RealLibrary, "--to", "lib", Path("a.lib")}).status, 0);
  // Both files come from the same writer, one by way of SGF and one directly, so a move or comment
  // lost in SGF would show as a byte difference.
  EXPECT_EQ(Slurp(Path("v.lib")), Slurp(Path("a.lib")));
}

// Positions match by their stones, whatever the move order, and also when mirrored: H8 G9 F10 is
// H8 I9 J10 reflected in column H. The two-move variation H8 I9 lacks a stone and is not listed.
// H8 G9 F10 comes before J10 I9 H8, though later in the file, because it shares its first move
// with the first variation.
TEST_F(LibraryToolTest, FindListsThePathsToTheRecordsPosition) {
  Spit(Path("lines.sgf"), "(;(;B[hh];W[ii];B[jj])(;B[jj];W[ii];B[hh])(;B[hh];W[gi];B[fj])(;B[hh];W[ii]))");
  Spit(Path("record.sgf"), "(;FF[4]GM[4]SZ[15];B[hh];W[ii];B[jj])");
  ToolRun run = Tool({"library", Path("lines.sgf"), "--find", Path("record.sgf")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "H8 I9 J10\nH8 G9 F10\nJ10 I9 H8\n");
  Spit(Path("other.sgf"), "(;FF[4]GM[4]SZ[15];B[aa])");
  EXPECT_EQ(Tool({"library", Path("lines.sgf"), "--find", Path("other.sgf")}).out, "none\n");
  // A record without moves has the empty board as its position, which is the root itself.
  Spit(Path("empty.txt"), "GRIDLET1.10->");
  EXPECT_EQ(Tool({"library", Path("lines.sgf"), "--find", Path("empty.txt")}).out, "root\n");
}

TEST_F(LibraryToolTest, MergeJoinsTwoLibraries) {
  Spit(Path("a.sgf"), "(;(;B[hh];W[ii]C[ours])(;B[aa]))");
  Spit(Path("b.sgf"), "(;(;B[hh];W[ii]C[theirs];B[jj]))");
  ToolRun run = Tool({"library", Path("a.sgf"), "--merge", Path("b.sgf"), "--to", "sgf", "-"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The shared moves H8 I9 become one branch: both comments stay, the first library's text before
  // the merged one's, the extra J10 is hung below, and the unrelated A1 branch is kept.
  EXPECT_EQ(run.out,
            "(;FF[4]GM[4]SZ[15]CA[UTF-8]AP[Gridlet]\n"
            "(;B[hh];W[ii]C[ours\ntheirs];B[jj])\n"
            "(;B[aa]))\n");
}

TEST_F(LibraryToolTest, BadFilesSayWhereAndWhy) {
  // Lengths are given because the bytes contain zeros, which would end a plain literal early.
  // "abc" stands apart since its letters would be read as more hex digits of \x08. The text starts
  // at byte 10 + 10 + 4 = 24, the offset the message must name.
  Spit(Path("cut.lib"), std::string("\xFFRenLib\xFF\x03\x04", 10) + std::string(10, '\xFF') +
                            std::string("\x00\x00\x78\x08" "abc", 7));
  ToolRun run = Tool({"library", Path("cut.lib")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("at byte 24: a comment or board text is not ended"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  run = Tool({"library", Path("missing.lib")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
  // A failed write leaves OUT as it was.
  Spit(Path("out.lib"), "old");
  EXPECT_EQ(Tool({"library", Path("cut.lib"), "--to", "lib", Path("out.lib")}).status, 1);
  EXPECT_EQ(Slurp(Path("out.lib")), "old");
  // The input is good here, so the status is 2 for a failed write, not 1 for a failed read.
  EXPECT_EQ(Tool({"library", RealLibrary, "--to", "lib", Path("no/such/folder/x.lib")}).status, 2);
}

TEST_F(LibraryToolTest, UsageErrors) {
  // A merge without --to counts as misuse too, as does rdfa, which convert accepts but library
  // does not.
  const std::vector<std::vector<std::string>> cases = {
      {"library"},
      {"library", RealLibrary, "--encoding", "latin9"},
      {"library", RealLibrary, "--to", "lib"},
      {"library", RealLibrary, "--to", "rdfa", Path("x")},
      {"library", RealLibrary, "--merge", RealLibrary},
      {"library", RealLibrary, "extra"},
      {"library", RealLibrary, "--bogus"},
  };
  for (const auto& args : cases) {
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 64) << args.back();
    EXPECT_NE(run.err.find("usage: gridlet-tool library"), std::string::npos) << args.back();
  }
  // Help that was asked for goes to standard output with status 0, unlike the usage line on
  // standard error above.
  const ToolRun help = Tool({"library", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--encoding"), std::string::npos);
}

}  // namespace
