// The .lib reader and writer, the tree's editing, equal positions and
// merging.
#include <gtest/gtest.h>

#include "lib_fixture.h"

namespace {

// Builds a line of moves from the root ("H8 I9 pass J10"); the last node.
std::int32_t AddLine(Library* library, const std::string& line) {
  std::int32_t node = 0;
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    std::uint8_t point = LibNoPoint;
    if (word != "pass") point = LibPointOf(std::stoi(word.substr(1)) - 1, word[0] - 'A');
    node = AddLibMove(library, node, point);
  }
  return node;
}

// --- The real library -------------------------------------------------------

TEST(LibraryFile, RealLibraryReadsWithItsCounts) {
  const std::vector<unsigned char> bytes = FixtureFile("VCF.lib");
  ASSERT_EQ(bytes.size(), 2324u);
  Library library;
  const LibReadResult result = ReadLibrary(bytes.data(), bytes.size(), &library);
  ASSERT_EQ(result.error, LibReadOk) << "at " << result.offset;
  const LibSummary s = SummariseLibrary(library);
  EXPECT_EQ(s.nodes, 741);
  EXPECT_EQ(s.moves, 741);
  EXPECT_EQ(s.leaves, 31);
  EXPECT_EQ(s.comments, 32);
  EXPECT_EQ(s.boardTexts, 0);
  EXPECT_EQ(s.marks, 0);
  EXPECT_FALSE(library.hadRoot);

  // The first move is H8 with the collection's comment; every leaf ends a
  // puzzle with the side to move's VCF.
  const std::int32_t first = library.nodes[0].firstChild;
  ASSERT_NE(first, NoLibNode);
  EXPECT_EQ(library.nodes[first].point, LibCentre);
  EXPECT_EQ(library.nodes[first].nextSibling, NoLibNode);
  const std::u16string head = LibCommentOf(library, first, LibAutomatic);
  EXPECT_EQ(head.substr(0, 17), u"31 VCF positions\n");
  std::vector<std::int32_t> order;
  LibPreorder(library, &order);
  int puzzles = 0;
  for (std::int32_t node : order) {
    if (node == 0 || library.nodes[node].firstChild != NoLibNode) continue;
    const std::u16string comment = LibCommentOf(library, node, LibAutomatic);
    const bool black = comment.find(u"VCF for black") != std::u16string::npos;
    const bool white = comment.find(u"VCF for white") != std::u16string::npos;
    EXPECT_TRUE(black != white) << LibPathText(library, node);
    // The attacker is the side to move there: Black after an even number of moves.
    EXPECT_EQ(black, LibMoveNumber(library, node) % 2 == 0) << LibPathText(library, node);
    ++puzzles;
  }
  EXPECT_EQ(puzzles, 31);
}

TEST(LibraryFile, OldLibraryIsWrittenWithARootAndReadsBackTheSame) {
  const std::vector<unsigned char> bytes = FixtureFile("VCF.lib");
  Library library;
  ASSERT_EQ(ReadLibrary(bytes.data(), bytes.size(), &library).error, LibReadOk);
  const std::string written = Written(library);
  // Version 3.4, then the root: no point, no flags but that it has children.
  EXPECT_EQ(written.substr(0, 22), LibHeader(4) + std::string("\0\0", 2));
  // 2 bytes more than the file: the root node.
  EXPECT_EQ(written.size(), bytes.size() + 2);
  Library again;
  ASSERT_EQ(ReadBytes(written, &again).error, LibReadOk);
  EXPECT_TRUE(again.hadRoot);
  EXPECT_EQ(TreeText(again), TreeText(library));
  // And once it has a root, every byte stays.
  EXPECT_EQ(Written(again), written);
}

// --- Every flag, by hand ----------------------------------------------------

// Root with a comment; H8 marked, the start, with a board text and a
// sibling after its subtree; I9 a leaf with an old comment; a pass whose only
// child is a board text on an empty point.
const std::string AllFlags = LibHeader(4) +
    std::string("\x00\x08root\x00\x00", 8) +
    std::string("\x78\x95\x00\x01" "A\x00", 6) +
    std::string("\x89\x60h\xE9", 4) +
    std::string("\x00\x00", 2) +
    std::string("\x9A\x43\x00\x01xyz\x00", 8);

TEST(LibraryFile, EveryFlagReadsIntoTheTree) {
  Library library;
  const LibReadResult result = ReadBytes(AllFlags, &library);
  ASSERT_EQ(result.error, LibReadOk) << "at " << result.offset;
  EXPECT_EQ(TreeText(library), "-{root}[H8*^<A>[I9'h\xE9'] -[J10#<xyz>]]");
  const LibSummary s = SummariseLibrary(library);
  EXPECT_EQ(s.nodes, 4);
  EXPECT_EQ(s.moves, 3);
  EXPECT_EQ(s.leaves, 2);
  EXPECT_EQ(s.comments, 2);
  EXPECT_EQ(s.boardTexts, 2);
  EXPECT_EQ(s.marks, 1);
  // The old comment is 7-bit text whose last byte carries bit 7.
  const std::int32_t i9 = library.nodes[library.nodes[0].firstChild].firstChild;
  EXPECT_EQ(LibCommentOf(library, i9, LibCp1252), u"hi");
  EXPECT_EQ(LibMoveNumber(library, i9), 2);
}

// Files that RenLib 3.x writes (a root) come back byte for byte.
TEST(LibraryFile, FilesWithARootKeepEveryByte) {
  const std::string cases[] = {
      AllFlags,
      LibHeader(4) + std::string("\x00\x40", 2),                      // empty
      LibHeader(1) + std::string("\x00\x00\x78\x40", 4),              // 3.1
      LibHeader(4) + std::string("\x00\x00\x78\x08" "ab\x00\x00\x89\x40", 10),  // even text: two NULs
      LibHeader(4) + std::string("\x00\x00\x78\x08" "a\x00\x89\x40", 8),        // odd: one
      LibHeader(4) + std::string("\x00\x00\x78\x41\x07\x00", 6),      // extension bytes kept, no text
      LibHeader(4) + std::string("\x00\x00\x78\x08" "\x00x" "\x89\x40", 8),  // a NUL and a stray byte in the pair
  };
  for (const std::string& file : cases) {
    Library library;
    const LibReadResult result = ReadBytes(file, &library);
    ASSERT_EQ(result.error, LibReadOk) << "at " << result.offset;
    EXPECT_EQ(Written(library), file);
  }
}

TEST(LibraryFile, SameMovesAmongSiblingsMerge) {
  // H8 (a sibling follows) with the leaf H9 "x"; H8 again, with I9.
  const std::string file = LibHeader(4) + std::string("\x00\x00\x78\x80\x88\x48x\x00\x78\x08y\x00\x89\x40", 14);
  Library library;
  const LibReadResult result = ReadBytes(file, &library);
  ASSERT_EQ(result.error, LibReadOk) << "at " << result.offset;
  EXPECT_EQ(result.merged, 1);
  EXPECT_EQ(TreeText(library), "-[H8{y}[H9{x} I9]]");
}

// --- Bad files --------------------------------------------------------------

struct BadFile {
  const char* what;
  std::string bytes;
  std::int32_t error;
  std::size_t offset;
};

TEST(LibraryFile, BadFilesAreRefusedWithWhereAndWhy) {
  const std::string root = LibHeader(4) + std::string("\x00\x00", 2);
  const BadFile cases[] = {
      {"empty", "", LibTooShort, 0},
      {"header alone", LibHeader(4), LibTooShort, 20},
      {"cut header", LibHeader(4).substr(0, 9), LibTooShort, 9},
      {"other file", "GIF89a\x01\x00", LibBadHeader, 0},
      {"version 3.5", LibHeader(5) + std::string("\x00\x40", 2), LibBadVersion, 8},
      {"version 4.0", LibHeader(0, 4) + std::string("\x00\x40", 2), LibBadVersion, 8},
      {"version 2.4", LibHeader(4, 2) + std::string("\x00\x40", 2), LibBadVersion, 8},
      {"cut node", root + "\x78", LibTruncated, 22},
      {"cut extension", root + std::string("\x78\x41\x00", 3), LibTruncated, 24},
      {"comment never ends", root + std::string("\x78\x08" "abc", 5), LibTextNotEnded, 24},
      {"old comment never ends", root + std::string("\x78\x60" "ab", 4), LibTextNotEnded, 24},
      {"board text never ends", root + std::string("\x78\x41\x00\x01" "ab", 6), LibTextNotEnded, 26},
      {"column 0", root + std::string("\x70\x40", 2), LibPointOffBoard, 22},
      {"row 16", root + std::string("\xF8\x40", 2), LibPointOffBoard, 22},
      {"no child after a node with children", std::string("\x78\x00", 2), LibTruncated, 2},
      {"sibling never comes", root + std::string("\x78\x80\x88\x40", 4), LibTruncated, 26},
      {"root with a point", LibHeader(4) + std::string("\x78\x40", 2), LibRootWithPoint, 20},
      {"root with a sibling", LibHeader(4) + std::string("\x00\xC0", 2), LibRootWithPoint, 20},
      {"bytes after the tree", LibHeader(4) + std::string("\x00\x40\x78\x40", 4), LibTrailingBytes, 22},
  };
  for (const BadFile& bad : cases) {
    Library library;
    NewLibrary(&library);
    AddLine(&library, "H8 I9");
    const std::string before = TreeText(library);
    const LibReadResult result = ReadBytes(bad.bytes, &library);
    EXPECT_EQ(result.error, bad.error) << bad.what;
    EXPECT_EQ(result.offset, bad.offset) << bad.what;
    EXPECT_NE(std::string(LibReadErrorEnglish(result.error)), "") << bad.what;
    // Nothing half-loaded: the library is as it was.
    EXPECT_EQ(TreeText(library), before) << bad.what;
  }
}

// --- Writing and editing ----------------------------------------------------

TEST(LibraryFile, NewLibraryIsWrittenAsVersion34WithARoot) {
  Library library;
  NewLibrary(&library);
  EXPECT_EQ(Written(library), LibHeader(4) + std::string("\x00\x40", 2));
  const std::int32_t h8 = AddLine(&library, "H8");
  AddLine(&library, "H8 I9");
  AddLine(&library, "H8 G9");
  ASSERT_TRUE(SetLibComment(&library, h8, u"ab", LibCp932));
  ToggleLibMark(&library, h8);
  EXPECT_EQ(Written(library), LibHeader(4) + std::string("\x00\x00\x78\x18" "ab\x00\x00\x89\xC0\x87\x40", 12));
}

TEST(LibraryEditing, CommentsKeepTheirOneLineAndMultiLineParts) {
  Library library;
  NewLibrary(&library);
  const std::int32_t h8 = AddLine(&library, "H8");
  ASSERT_TRUE(SetLibComment(&library, h8, u"title\r\nline one\nline two\n", LibCp1252));
  EXPECT_EQ(LibTextBytes(library, library.nodes[h8].comment), "title\x08line one\r\nline two");
  EXPECT_EQ(LibCommentOf(library, h8, LibCp1252), u"title\nline one\nline two");
  // A character the encoding lacks changes nothing.
  EXPECT_FALSE(SetLibComment(&library, h8, u"黒", LibCp1252));
  EXPECT_EQ(LibCommentOf(library, h8, LibCp1252), u"title\nline one\nline two");
  ASSERT_TRUE(SetLibComment(&library, h8, u"", LibCp1252));
  EXPECT_EQ(library.nodes[h8].comment, NoLibText);
}

TEST(LibraryEditing, DeletingASubtreeLeavesItsSiblings) {
  Library library;
  NewLibrary(&library);
  AddLine(&library, "H8 I9 J10");
  const std::int32_t g9 = AddLine(&library, "H8 G9");
  AddLine(&library, "H8 G9 F10");
  AddLine(&library, "H8 H9");
  ASSERT_TRUE(DeleteLibSubtree(&library, g9));
  EXPECT_EQ(TreeText(library), "-[H8[I9[J10] H9]]");
  EXPECT_FALSE(DeleteLibSubtree(&library, g9));  // gone already
  EXPECT_FALSE(DeleteLibSubtree(&library, 0));   // the root stays
  Library again;
  ASSERT_EQ(ReadBytes(Written(library), &again).error, LibReadOk);
  EXPECT_EQ(TreeText(again), "-[H8[I9[J10] H9]]");
}

TEST(LibraryFile, AVeryDeepLineRoundTrips) {
  Library library;
  NewLibrary(&library);
  std::int32_t node = 0;
  for (int i = 0; i < 200000; ++i) node = AddLibMove(&library, node, LibPointOf(i % 15, (i / 15) % 15));
  const std::string written = Written(library);
  Library again;
  ASSERT_EQ(ReadBytes(written, &again).error, LibReadOk);
  EXPECT_EQ(SummariseLibrary(again).moves, 200000);
  EXPECT_EQ(Written(again), written);
}

// --- Equal positions --------------------------------------------------------

TEST(LibraryPositions, FoundWhateverTheOrderAndUnderEverySymmetry) {
  Library library;
  NewLibrary(&library);
  const std::int32_t query = AddLine(&library, "H8 I9 J10");
  AddLine(&library, "H8 I9");           // fewer stones
  AddLine(&library, "J10 I9 H8");       // another order
  AddLine(&library, "I9 H8 J10");       // the colours swapped
  AddLine(&library, "H8 G9 F10");       // mirrored left to right
  AddLine(&library, "H8 I7 J6");        // mirrored top to bottom
  AddLine(&library, "B2 C3 D4");        // shifted: no symmetry of the board
  AddLine(&library, "H8 I9 J10 pass");      // the same stones, Black to move
  AddLine(&library, "H8 pass J10 I9 pass"); // two passes: the same stones, White to move
  const std::int32_t corner = AddLine(&library, "A1 B2");
  const std::int32_t corners = AddLine(&library, "O15 N14");  // rotated by 180 degrees
  AddLine(&library, "A15 B14");         // rotated by 90 degrees
  AddLine(&library, "O1 N2");

  std::vector<std::int32_t> found;
  FindLibPositionOf(library, query, &found);
  std::vector<std::string> paths;
  for (std::int32_t n : found) paths.push_back(LibPathText(library, n));
  EXPECT_EQ(paths, (std::vector<std::string>{"H8 I9 J10", "H8 G9 F10", "H8 I7 J6", "H8 pass J10 I9 pass",
                                             "J10 I9 H8"}));
  FindLibPositionOf(library, corner, &found);
  EXPECT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0], corner);
  FindLibPositionOf(library, corners, &found);
  EXPECT_EQ(found.size(), 4u);
  // The empty board: the root alone.
  FindLibPositionOf(library, 0, &found);
  EXPECT_EQ(found, std::vector<std::int32_t>{0});
}

// --- Merging ----------------------------------------------------------------

TEST(LibraryMerge, SameMovesMergeAndBothCommentsStay) {
  Library ours;
  NewLibrary(&ours);
  SetLibComment(&ours, AddLine(&ours, "H8 I9"), u"ours", LibCp932);
  Library theirs;
  NewLibrary(&theirs);
  SetLibComment(&theirs, AddLine(&theirs, "H8 I9"), u"theirs", LibUtf8);
  AddLine(&theirs, "H8 I9 J10");
  const std::int32_t g7 = AddLine(&theirs, "H8 G7");
  ToggleLibMark(&theirs, g7);
  SetLibBoardText(&theirs, g7, u"a", LibUtf8);

  ASSERT_TRUE(MergeLibrary(&ours, LibCp932, theirs, LibUtf8));
  EXPECT_EQ(TreeText(ours), "-[H8[I9{ours\r\ntheirs}[J10] G7*<a>]]");
  // Merging the same library again adds nothing.
  ASSERT_TRUE(MergeLibrary(&ours, LibCp932, theirs, LibUtf8));
  EXPECT_EQ(TreeText(ours), "-[H8[I9{ours\r\ntheirs}[J10] G7*<a>]]");
}

TEST(LibraryMerge, TextsAreRecodedIntoTheOpenLibrarysEncoding) {
  Library ours;
  NewLibrary(&ours);
  SetLibComment(&ours, AddLine(&ours, "H8"), u"黒", LibCp932);
  Library theirs;
  NewLibrary(&theirs);
  SetLibComment(&theirs, AddLine(&theirs, "H8"), u"白番", LibUtf8);
  ASSERT_TRUE(MergeLibrary(&ours, LibCp932, theirs, LibUtf8));
  EXPECT_EQ(LibCommentOf(ours, ours.nodes[0].firstChild, LibCp932), u"黒\n白番");

  // A text the open library's code page cannot hold: nothing merges.
  Library european;
  NewLibrary(&european);
  AddLine(&european, "H8 I9");
  const std::string before = TreeText(european);
  EXPECT_FALSE(MergeLibrary(&european, LibCp1252, theirs, LibUtf8));
  EXPECT_EQ(TreeText(european), before);
}

}  // namespace

// --- Into the record --------------------------------------------------------

#include "record/record.h"

namespace {

TEST(LibraryToRecord, WhatDoesNotFitTheRecordIsCounted) {
  // 20 replies to H8: 15 fit below it, each with a line of 3 moves.
  Library wide;
  NewLibrary(&wide);
  const std::int32_t h8 = AddLibMove(&wide, 0, LibCentre);
  for (int col = 0; col < 20; ++col) {
    std::int32_t node = AddLibMove(&wide, h8, LibPointOf(col / 15, col % 15));
    node = AddLibMove(&wide, node, LibPointOf(5, col % 15));
    AddLibMove(&wide, node, LibPointOf(13, col % 15));
  }
  EXPECT_EQ(LibraryLineToRecord(wide, h8, 1), 5 * 3);
  EXPECT_EQ(GetCurrentNode()->row, 7);
  EXPECT_EQ(ChildCount(), 15);
  EXPECT_EQ(ChildAt(0)->row, 0);
  EXPECT_EQ(ChildAt(0)->col, 0);
  // The line alone.
  EXPECT_EQ(LibraryLineToRecord(wide, h8, 0), 0);
  EXPECT_EQ(ChildCount(), 0);

  // H8 and 15 lines of 80 moves below it: 1,201 moves, of which 1,023 fit.
  Library big;
  NewLibrary(&big);
  const std::int32_t centre = AddLibMove(&big, 0, LibCentre);
  for (int line = 0; line < 15; ++line) {
    std::int32_t node = AddLibMove(&big, centre, LibPointOf(0, line));
    for (int cell = 15; cell < 15 + 79; ++cell) node = AddLibMove(&big, node, LibPointOf(cell / 15, cell % 15));
  }
  EXPECT_EQ(LibraryLineToRecord(big, centre, 1), 1201 - 1023);
  // Two passes in a row the record does not take: the line stops there.
  Library passes;
  NewLibrary(&passes);
  const std::int32_t second = AddLibMove(&passes, AddLibMove(&passes, AddLibMove(&passes, 0, LibCentre), LibNoPoint), LibNoPoint);
  EXPECT_EQ(LibraryLineToRecord(passes, AddLibMove(&passes, second, LibPointOf(0, 0)), 0), 2);
  NewRecord();
}

}  // namespace
