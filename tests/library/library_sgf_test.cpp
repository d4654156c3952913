// A library as SGF, and SGF trees read as libraries.
#include <gtest/gtest.h>

#include "lib_fixture.h"

namespace {

// The explicit length carries the text's size, so the reader need not look for a terminating NUL,
// and the cast is there because it takes unsigned bytes.
LibReadResult ReadSgfText(const std::string& text, Library* library) {
  return ReadSgfLibrary(reinterpret_cast<const unsigned char*>(text.data()), text.size(), library);
}

// H8 "a]b" with the board text T at K11 beside it (a child that is no
// move, first as an SGF reader makes it); I9 marked; J10 with the
// board text X.
void SmallTree(Library* library) {
  NewLibrary(library);
  const std::int32_t h8 = AddLibMove(library, 0, LibCentre);
  SetLibComment(library, h8, u"a]b", LibUtf8);
  // Row and column count from 0, so (10, 10) is K11, or "kk" in SGF. This child is added before I9
  // and J10 because the reader puts text points first, and TreeText compares children in order.
  SetLibBoardText(library, AddLibTextPoint(library, h8, LibPointOf(10, 10)), u"T", LibUtf8);
  const std::int32_t i9 = AddLibMove(library, h8, LibPointOf(8, 8));
  ToggleLibMark(library, i9);
  const std::int32_t j10 = AddLibMove(library, h8, LibPointOf(9, 9));
  SetLibBoardText(library, j10, u"X", LibUtf8);
}

TEST(LibrarySgf, TheWholeTreeWithCommentsLabelsAndMarks) {
  Library library;
  SmallTree(&library);
  EXPECT_EQ(LibraryToSgf(library, LibUtf8),
            "(;FF[4]GM[4]SZ[15]CA[UTF-8]AP[Gridlet];B[hh]C[a\\]b]LB[kk:T]\n"
            "(;W[ii]MA[ii])\n"
            "(;W[jj]LB[jj:X]))\n");
}

TEST(LibrarySgf, WrittenSgfReadsBackToTheSameTree) {
  Library library;
  SmallTree(&library);
  // The first child of the root is H8, so the pass becomes its last child, a variation beside I9
  // and J10.
  const std::int32_t last = AddLibMove(&library, library.nodes[0].firstChild, LibNoPoint);  // a pass
  SetLibComment(&library, AddLibMove(&library, last, LibPointOf(0, 0)), u"黒\n二行目", LibUtf8);
  Library again;
  const LibReadResult result = ReadSgfText(LibraryToSgf(library, LibUtf8), &again);
  ASSERT_EQ(result.error, LibReadOk) << result.offset;
  EXPECT_EQ(TreeText(again), TreeText(library));
}

// Colours follow from the move number, so B[hh];B[ii] needs a pass as move 2 to leave I9 as move
// 3, Black's again: "-[H8[-[I9]]]".
TEST(LibrarySgf, OtherProgramsTrees) {
  const struct {
    const char* what;
    std::string sgf;
    std::string tree;  // empty: refused
  } cases[] = {
      {"a colour twice: a pass between", "(;GM[4];B[hh];B[ii])", "-[H8[-[I9]]]"},
      {"variations and an empty root", "(;FF[4](;B[hh];W[ii])(;B[aa]))", "-[H8[I9] A1]"},
      {"the same variation twice merges", "(;(;B[hh];W[ii])(;B[hh];W[jj]))", "-[H8[I9 J10]]"},
      {"comment at the root", "(;C[hello];B[hh])", "-{hello}[H8]"},
      {"pass as tt", "(;B[hh];W[tt];B[ii])", "-[H8[-[I9]]]"},
      {"unknown properties skipped", "(;XY[1]PB[x];B[hh]TR[aa])", "-[H8]"},
      {"Go board", "(;GM[1]SZ[19];B[aa])", ""},
      {"off the board", "(;B[zz])", ""},
      {"cut value", "(;B[hh]C[abc", ""},
      {"cut tree", "(;B[hh]", ""},
      {"no tree", "hello", ""},
  };
  for (const auto& c : cases) {
    Library library;
    NewLibrary(&library);
    const LibReadResult result = ReadSgfText(c.sgf, &library);
    if (c.tree.empty()) {
      EXPECT_NE(result.error, LibReadOk) << c.what;
      // A refused text must leave the new library as it was, a bare root, which TreeText writes as
      // "-".
      EXPECT_EQ(TreeText(library), "-") << c.what;
    } else {
      ASSERT_EQ(result.error, LibReadOk) << c.what;
      EXPECT_EQ(TreeText(library), c.tree) << c.what;
    }
  }
}

TEST(LibrarySgf, CharsetOfTheFileIsRead) {
  // "黒" in code page 932, named by CA.
  Library library;
  ASSERT_EQ(ReadSgfText("(;CA[Shift_JIS];B[hh]C[\x8D\x95])", &library).error, LibReadOk);
  // No encoding is named here, so the right text depends on what the library itself holds after
  // reading.
  EXPECT_EQ(LibCommentOf(library, library.nodes[0].firstChild, LibAutomatic), u"黒");
}

TEST(LibrarySgf, AVeryDeepLineBothWays) {
  Library library;
  NewLibrary(&library);
  std::int32_t node = 0;
  // Points repeat after 225 moves (i = 225 gives row 0, column 0 again), which the tree allows.
  // Each node has a single child, so no siblings can merge and the depth stays 100000.
  for (int i = 0; i < 100000; ++i) node = AddLibMove(&library, node, LibPointOf(i % 15, (i / 15) % 15));
  Library again;
  ASSERT_EQ(ReadSgfText(LibraryToSgf(library, LibUtf8), &again).error, LibReadOk);
  EXPECT_EQ(SummariseLibrary(again).moves, 100000);
  // Equal bytes also prove the order of the moves, which the count alone would not.
  EXPECT_EQ(Written(again), Written(library));
}

}  // namespace
