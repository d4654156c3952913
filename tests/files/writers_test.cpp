// Byte-exact output of the five writers, and what the writers leave behind.
#include <regex>

#include "files_fixture.h"

namespace {

using WritersTest = FilesTest;

TEST_F(WritersTest, NativeExampleIsByteExact) {
  BuildExample();
  EXPECT_EQ(Saved(NativeFormat), "GRIDLET1.10->AaoOHHhiIIZZ02giZA");
}

TEST_F(WritersTest, WritersLeaveBoardAndCurrentNodeAsTheyWere) {
  BuildExample();
  std::string before = DescribeRecord();
  for (std::int32_t format = 0; format < RecordFormatCount; ++format) {
    Saved(format);
    EXPECT_EQ(DescribeRecord(), before) << "format " << format;
  }
  EXPECT_EQ(OutputFile, nullptr);
}

TEST_F(WritersTest, NativeEmptyRecordIsTheHeaderAlone) {
  EXPECT_EQ(Saved(NativeFormat), "GRIDLET1.10->");
}

TEST_F(WritersTest, NativeBranchPrefixIsTheMoveNumberInBase36) {
  // A line of `depth` moves, then a second child at the last depth.
  struct Case {
    int depth;
    const char* prefix;
  };
  const Case cases[] = {{2, "02"}, {10, "0A"}, {35, "0Z"}, {36, "10"}};
  for (const Case& c : cases) {
    NewRecord();
    for (int i = 0; i < c.depth; ++i) PlayMove(i / 15, i % 15);
    StepBack();
    PlayMove(14, 14);  // the variation at move `depth`
    RewindToRoot();
    std::string bytes = Saved(NativeFormat);
    // The variation's token is the last one: prefix, then the point.
    std::string colour = c.depth % 2 == 1 ? "OO" : "oo";
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(c.prefix) + colour) << c.depth;
  }
}

TEST_F(WritersTest, NativePassesAndLabelsAndLaterPasses) {
  PlayMove(7, 7);
  PlayMove(7, 8);
  PlayMove(8, 8);
  PlayMove(9, 9);
  PlayMove(6, 6);   // move 5, black
  StepBack();
  AddPass();        // move 5 as a later child: a pass of Black
  RewindToMoveNumber(0);
  PlaceSetupOrLabel(8, 3, 3);  // a label "A" at the root: a black candidate
  EXPECT_EQ(Saved(NativeFormat), "GRIDLET1.10->HHhiIIjjGG05Z001DDZA");
}

TEST_F(WritersTest, NativeLeavesOutLabelsThatAreNotPrintableAscii) {
  // U+4E00 has a low byte of 0: written as a byte it would end the text.
  PlayMove(7, 7);
  SetCurrentLabel(u'\u4E00');
  PlayMove(7, 8);
  RewindToRoot();
  EXPECT_EQ(Saved(NativeFormat), "GRIDLET1.10->HHhi");
}

TEST_F(WritersTest, RdfaExampleIsByteExactBeforeTheTrailer) {
  BuildExample();
  std::string bytes = Saved(RdfaFormat);
  const std::string units = ":RDFA8128:A0AAa0OOA1HHa2IHA3II!---a2IG";
  ASSERT_GE(bytes.size(), units.size());
  EXPECT_EQ(bytes.substr(0, units.size()), units);
  std::string trailer = bytes.substr(units.size());
  EXPECT_TRUE(std::regex_match(trailer, std::regex("\r\nRDFA-[0-9]{4}-[1-9][0-9]?-[1-9][0-9]?-[0-9]+\r\n")))
      << trailer;
}

TEST_F(WritersTest, RdfaTrailerFormatsDateAndSecondsSinceMidnight) {
  struct Case {
    SYSTEMTIME time;
    const char16_t* text;
  };
  const Case cases[] = {
      {{2024, 3, 6, 2, 13, 5, 9, 0}, u"\r\nRDFA-2024-3-2-47109\r\n"},
      {{2026, 12, 2, 31, 0, 0, 0, 0}, u"\r\nRDFA-2026-12-31-0\r\n"},
      {{2025, 1, 3, 9, 23, 59, 59, 999}, u"\r\nRDFA-2025-1-9-86399\r\n"},
  };
  for (const Case& c : cases) {
    WCHAR buffer[40];
    EXPECT_EQ(std::u16string(FormatRdfaTrailer(&c.time, buffer)), std::u16string(c.text));
  }
}

TEST_F(WritersTest, RdfaEmptyRecordMarksTheRoot) {
  std::string bytes = Saved(RdfaFormat);
  EXPECT_EQ(bytes.substr(0, 16), ":RDFA8128:!---\r\n");
}

TEST_F(WritersTest, RdfaUnitsOfPassesAndTensLetters) {
  // Black pass as move 5 is "A5@@" (tens letter A), white pass as move 4 "a4@@".
  PlayMove(0, 0);
  PlayMove(0, 1);
  PlayMove(0, 2);
  AddPass();  // move 4, white
  AddPass();  // at a pass: nothing
  PlayMove(1, 0);  // move 5, black
  StepBack();
  std::string bytes = Saved(RdfaFormat);
  EXPECT_NE(bytes.find("a4@@"), std::string::npos) << bytes;

  NewRecord();
  for (int i = 0; i < 4; ++i) PlayMove(2, i);
  AddPass();  // move 5 is Black's pass
  bytes = Saved(RdfaFormat);
  EXPECT_NE(bytes.find("a4DCA5@@!---"), std::string::npos) << bytes;

}

TEST_F(WritersTest, RdfaTensLetterCountsFromAOrLowercaseA) {
  // The last unit of a line of `number` moves whose last move is by `colour`.
  struct Case {
    int number;
    std::int32_t colour;
    const char* unit;
  };
  const Case cases[] = {{9, 1, "A9"}, {10, 1, "B0"}, {10, 2, "b0"}, {25, 2, "c5"}, {25, 1, "C5"}};
  for (const Case& c : cases) {
    NewRecord();
    for (int i = 0; i < c.number - 1; ++i) PlayMove(i / 15, i % 15);
    SetLastColor(c.colour ^ 3);  // as after PuzzleMode: either side may move
    PlayMove(14, 14);
    RewindToRoot();
    std::string bytes = Saved(RdfaFormat);
    std::size_t at = bytes.find("\r\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.substr(at - 4, 4), std::string(c.unit) + "OO") << c.number;
  }
}

TEST_F(WritersTest, HangameExampleLinesAndTheirBytes) {
  BuildLineWithPass();
  std::string expected = "1 : \x8d\x95  8 - H\r\n"
             "2 : \x94\x92  8 - I\r\n"
             "3 : \x94\x92  9 - I\r\n";
  std::string bytes = Saved(HangameFormat);
  EXPECT_EQ(bytes, expected);
  const unsigned char first[] = {0x31, 0x20, 0x3A, 0x20, 0x8D, 0x95, 0x20, 0x20,
                                 0x38, 0x20, 0x2D, 0x20, 0x48, 0x0D, 0x0A};
  EXPECT_EQ(bytes.substr(0, sizeof first), std::string(reinterpret_cast<const char*>(first), sizeof first));
}

TEST_F(WritersTest, HangameFirstMoveByWhiteAndEmptyRecord) {
  EXPECT_EQ(Saved(HangameFormat), "");
  AddPass();
  PlayMove(14, 0);
  EXPECT_EQ(Saved(HangameFormat), "1 : \x94\x92  15 - A\r\n");
}

TEST_F(WritersTest, SgfExampleAndEmptyRecord) {
  EXPECT_EQ(Saved(SgfFormat), "(;\r\nGM[4]FF[4]AP[GRIDLET1.10]\r\n;)");
  BuildLineWithPass();
  EXPECT_EQ(Saved(SgfFormat), "(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih];B[];W[ii]\r\n;)");
}

TEST_F(WritersTest, SgfWritesSetupStonesInTheRootAndEachMoveInItsOwnColour) {
  PlaceSetupOrLabel(2, 0, 1);
  PlaceSetupOrLabel(1, 14, 0);
  PlaceSetupOrLabel(1, 0, 0);
  EXPECT_EQ(Saved(SgfFormat), "(;\r\nGM[4]FF[4]AP[GRIDLET1.10]AB[aa][ao]AW[ba]\r\n;)");
  // A White attacker's puzzle begins with White; then White twice in a row.
  SetLastColor(Black);
  PlayMove(7, 7);
  SetLastColor(Black);
  PlayMove(8, 8);
  StepBack();  // the current node plays no part
  EXPECT_EQ(Saved(SgfFormat), "(;\r\nGM[4]FF[4]AP[GRIDLET1.10]AB[aa][ao]AW[ba];W[hh]\r\n;W[ii]\r\n;)");
}

TEST_F(WritersTest, SgfBreaksAfterTheFirstAndEveryTwelfthMoveAfterIt) {
  for (int i = 0; i < 14; ++i) PlayMove(i % 2, i / 2);
  std::string bytes = Saved(SgfFormat);
  std::string expected = "(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[aa]\r\n";
  for (int i = 1; i < 13; ++i) {
    expected += std::string(";") + (i % 2 == 0 ? "B" : "W") + "[" + char('a' + i / 2) +
                char('a' + i % 2) + "]";
  }
  expected += "\r\n;W[gb]\r\n;)";
  EXPECT_EQ(bytes, expected);
}

// The diagram of the current record, one string of 2-byte characters per row.
std::string Row(const std::string& bytes, int row) { return bytes.substr(row * 32, 32); }

TEST_F(WritersTest, DiagramOfTheEmptyBoard) {
  std::string bytes = Saved(DiagramFormat);
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(DiagramBytes15));
  std::string top = "\x84\xAC";
  for (int i = 0; i < 13; ++i) top += "\x84\xB6";
  top += "\x84\xAD\r\n";
  std::string bottom = "\x84\xAF";
  for (int i = 0; i < 13; ++i) bottom += "\x84\xB8";
  bottom += "\x84\xAE\r\n";
  std::string star3 = "\x84\xB5";
  for (int j = 1; j < 14; ++j) star3 += (j == 3 || j == 11) ? "\x84\xB4" : "\x84\xA9";
  star3 += "\x84\xB7\r\n";
  std::string row7 = "\x84\xB5";
  for (int j = 1; j < 14; ++j) row7 += j == 7 ? "\x84\xB4" : "\x84\xA9";
  row7 += "\x84\xB7\r\n";
  std::string plain = "\x84\xB5";
  for (int j = 1; j < 14; ++j) plain += "\x84\xA9";
  plain += "\x84\xB7\r\n";
  EXPECT_EQ(Row(bytes, 0), top);
  EXPECT_EQ(Row(bytes, 3), star3);
  EXPECT_EQ(Row(bytes, 11), star3);
  EXPECT_EQ(Row(bytes, 7), row7);
  EXPECT_EQ(Row(bytes, 1), plain);
  EXPECT_EQ(Row(bytes, 14), bottom);
}

TEST_F(WritersTest, DiagramShowsTheSetupStonesAndTheWholeMainLineOnly) {
  PlaceSetupOrLabel(1, 5, 5);  // setup: shown
  PlaceSetupOrLabel(2, 6, 5);
  PlayMove(0, 0);              // black on the corner
  PlayMove(3, 3);              // white on a star point
  AddPass();
  PlayMove(14, 14);            // white after Black's pass
  MoveNode* end = GetCurrentNode();
  StepBack();
  StepBack();
  PlayMove(9, 9);              // a variation: not shown
  StepBack();
  StepBack();                  // current node in the middle of the main line
  std::string bytes = Saved(DiagramFormat);
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(DiagramBytes15));
  EXPECT_EQ(bytes.substr(0, 2), "\x81\x9C");                    // ● at (0, 0)
  EXPECT_EQ(bytes.substr(3 * 32 + 3 * 2, 2), "\x81\x9B");       // ○ at (3, 3)
  EXPECT_EQ(bytes.substr(14 * 32 + 14 * 2, 2), "\x81\x9B");     // ○ at (14, 14)
  EXPECT_EQ(bytes.substr(5 * 32 + 5 * 2, 2), "\x81\x9C");       // black setup stone
  EXPECT_EQ(bytes.substr(6 * 32 + 5 * 2, 2), "\x81\x9B");       // white setup stone
  EXPECT_EQ(bytes.substr(9 * 32 + 9 * 2, 2), "\x84\xA9");       // variation left out
  int stones = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) stones += bytes[i] == '\x81';
  EXPECT_EQ(stones, 5);
  (void)end;
}

}  // namespace
