// The four readers and the dispatch: round trips through every format, the
// opening tests, early ends, and the passes put in for a repeated colour.
#include "files_fixture.h"

namespace {

using ReadersTest = FilesTest;

std::int32_t Load(const std::u16string& text) { return LoadRecordText(text.c_str()); }

// A record with all a native file keeps: setup stones of both colours,
// variations at several depths, passes (a main-line pass and a pass as a
// later child), letter and digit labels, and the current node in a variation.
void BuildRichRecord() {
  NewRecord();
  PlaceSetupOrLabel(1, 0, 0);
  PlaceSetupOrLabel(2, 14, 14);
  PlaceSetupOrLabel(2, 0, 14);
  PlayMove(7, 7);
  PlayMove(7, 8);
  AddPass();
  PlayMove(8, 8);
  PlayMove(9, 9);
  StepBack();
  PlayMove(6, 6);         // second child of move 4
  MoveNode* current = GetCurrentNode();
  PlayMove(5, 5);
  StepBack();
  StepBack();
  StepBack();
  AddPass();              // at a pass: nothing happens
  StepBack();
  StepBack();
  PlaceSetupOrLabel(8, 3, 3);   // label "A" among the children of move 1
  PlaceSetupOrLabel(8, 3, 4);   // label "B"
  PlaceSetupOrLabel(4, 10, 10); // label "1"
  PlayMove(12, 12);             // a third variation at move 2
  AddPass();                    // a pass as the first child
  StepBack();
  StepBack();
  StepBack();
  AddPass();                    // a pass as a later child of the root
  JumpToNode(current);
}

TEST_F(ReadersTest, NativeRoundTripKeepsTheWholeRecord) {
  BuildRichRecord();
  std::string before = DescribeRecord();
  std::string bytes = Saved(NativeFormat);
  NewRecord();
  ASSERT_EQ(LoadBytes(bytes), 1);
  EXPECT_EQ(DescribeRecord(), before);
  EXPECT_EQ(Saved(NativeFormat), bytes);
}

// Records whose colours do not alternate from the root, built as the
// puzzle start builds them: it sets the side to move, and the move then
// takes the other colour.
void PlayAs(std::int32_t colour, std::int32_t row, std::int32_t col) {
  SetLastColor(colour ^ 3);
  PlayMove(row, col);
}

TEST_F(ReadersTest, EveryMoveKeepsItsColourThroughEachFormat) {
  struct Case {
    const char* name;
    void (*build)();
  };
  const Case cases[] = {
      {"White moves first", [] {
         PlayAs(White, 7, 7);
         PlayAs(Black, 8, 8);
         PlayAs(White, 9, 9);
       }},
      {"a Black puzzle after Black's move: Black twice, then White", [] {
         PlayAs(Black, 7, 7);
         PlayAs(Black, 9, 9);
         PlayAs(White, 9, 10);
       }},
      {"setup stones, White twice, a pass, White again", [] {
         PlaceSetupOrLabel(1, 0, 0);
         PlaceSetupOrLabel(2, 14, 14);
         PlayAs(White, 5, 5);
         PlayAs(White, 5, 6);
         AddPass();
         PlayAs(White, 5, 7);
       }},
  };
  const std::int32_t kept[] = {NativeFormat, RdfaFormat, SgfFormat};
  for (const Case& c : cases) {
    for (std::int32_t format : kept) {
      NewRecord();
      c.build();
      const std::string before = DescribeRecord();
      const std::string bytes = Saved(format);
      NewRecord();
      ASSERT_EQ(LoadBytes(bytes), 1) << c.name << ": " << bytes;
      EXPECT_EQ(DescribeRecord(), before) << c.name << ", format " << format << ": " << bytes;
    }
    // The Hangame list keeps the main line's moves in their colours.
    NewRecord();
    c.build();
    std::string line;
    for (const MoveNode* node = RootNode()->children[0]; node != nullptr; node = node->children[0]) {
      if (node->row == -1) continue;
      if (!line.empty()) line += ' ';
      line += ((node->flags & 3u) == Black ? "B" : "W") + std::to_string(node->row) + "," +
              std::to_string(node->col);
    }
    const std::string bytes = Saved(HangameFormat);
    NewRecord();
    ASSERT_EQ(LoadBytes(bytes), 1) << c.name;
    EXPECT_EQ(MainLine(), line) << c.name;
  }
}

TEST_F(ReadersTest, NativeExampleLoads) {
  ASSERT_EQ(Load(u"GRIDLET1.10->AaoOHHhiIIZZ02giZA"), 1);
  std::string loaded = DescribeRecord();
  BuildExample();
  EXPECT_EQ(loaded, DescribeRecord());
}

TEST_F(ReadersTest, NativeHeaderAcceptsAnyVersionDigits) {
  struct Case {
    const char16_t* text;
    std::int32_t result;
  };
  const Case cases[] = {
      {u"GRIDLET2.00->HH", 1}, {u"GRIDLETx.yz->HH", 1}, {u"GRIDLET1.10-HH", 0},
      {u"GRIDLET1,10->HH", 0}, {u"gridlet1.10->HH", 0}, {u"GRIDLET1.1", 0},
      {u"", 0},
  };
  for (const Case& c : cases) {
    NewRecord();
    EXPECT_EQ(ReadNative(c.text), c.result) << std::string(c.text, c.text + TextLength(c.text));
    EXPECT_EQ(NodesInUse(), c.result);
  }
}

TEST_F(ReadersTest, NativeUnitsAfterTheHeader) {
  struct Case {
    const char16_t* text;
    const char* mainLine;
    const char* current;  // CurrentPath()
  };
  const Case cases[] = {
      // Moves take the colour of their letters' case, also where one side
      // moves twice in a row; no pass is put in.
      {u"GRIDLET1.10->hhII", "W7,7 B8,8", "current: \n"},
      {u"GRIDLET1.10->HHJJjkZZ", "B7,7 B9,9 W9,10", "current: 7,7 9,9 9,10 \n"},
      {u"GRIDLET1.10->hhZ0iiZZ", "W7,7 P W8,8", "current: 7,7 -1,-1 8,8 \n"},
      // The reading ends at the first unit it cannot use.
      {u"GRIDLET1.10->HHhi II", "B7,7 W7,8", "current: \n"},
      {u"GRIDLET1.10->HHhi\r\nII", "B7,7 W7,8", "current: \n"},
      {u"GRIDLET1.10->HHPP", "B7,7", "current: \n"},  // row 15 lies off the board
      {u"GRIDLET1.10->HHhiI", "B7,7 W7,8", "current: \n"},  // half a unit at the end
      // A mark makes its node current; a label "Z" is read as a mark.
      {u"GRIDLET1.10->HHZZhi", "B7,7 W7,8", "current: 7,7 \n"},
      // A prefix below 1 steps back to the root only, and reading goes on.
      {u"GRIDLET1.10->HH00hiZZ", "B7,7", "current: 7,8 \n"},
      // A prefix with a digit of another script ends the data.
      {u"GRIDLET1.10->HH\u0663\u0663hi", "B7,7", "current: \n"},
      // A lowercase second character of a prefix has no base-36 value.
      {u"GRIDLET1.10->HH0ahi", "B7,7", "current: \n"},
      // A move on an occupied point is dropped; the next one attaches to
      // whatever is current.
      {u"GRIDLET1.10->HHhhiiZZ", "B7,7 W8,8", "current: 7,7 8,8 \n"},
  };
  for (const Case& c : cases) {
    NewRecord();
    ASSERT_EQ(Load(c.text), 1);
    EXPECT_EQ(MainLine(), c.mainLine) << std::string(c.text, c.text + TextLength(c.text));
    EXPECT_EQ(CurrentPath(), c.current) << std::string(c.text, c.text + TextLength(c.text));
  }
}

TEST_F(ReadersTest, NativeZAtTheVeryEndClearsTheLabelOfTheLastNode) {
  ASSERT_EQ(Load(u"GRIDLET1.10->HHZAZ"), 1);
  EXPECT_EQ(MainLine(), "B7,7");
  EXPECT_EQ(LabelOf(RootNode()->children[0]), 0);
  NewRecord();
  ASSERT_EQ(Load(u"GRIDLET1.10->HHZA"), 1);
  EXPECT_EQ(LabelOf(RootNode()->children[0]), u'A');
}

TEST_F(ReadersTest, NativeLabelZComesBackAsTheCurrentMark) {
  PlayMove(7, 7);
  PlayMove(7, 8);
  SetCurrentLabel(u'Z');
  PlayMove(8, 8);
  RewindToRoot();
  std::string bytes = Saved(NativeFormat);
  EXPECT_EQ(bytes, "GRIDLET1.10->HHhiZZII");
  ASSERT_EQ(LoadBytes(bytes), 1);
  EXPECT_EQ(CurrentPath(), "current: 7,7 7,8 \n");
  EXPECT_EQ(CurrentLabel(), 0);
}

TEST_F(ReadersTest, RdfaRoundTripKeepsSetupVariationsAndCurrentNodeNotLabels) {
  BuildExample();
  std::string bytes = Saved(RdfaFormat);
  NewRecord();
  ASSERT_EQ(LoadBytes(bytes), 1);
  std::string loaded = DescribeRecord();
  BuildExample();
  SetLabelOf(RootNode()->children[0]->children[1], 0);  // the label is not kept
  EXPECT_EQ(loaded, DescribeRecord());
}

TEST_F(ReadersTest, RdfaRoundTripKeepsPassesAndTheMovesAfterThem) {
  // Main line B, W, pass of Black, W; a variation at move 2 that begins with
  // a pass of White and goes on with two moves, current at its end; and a
  // variation after the main-line pass.
  BuildLineWithPass();
  StepBack();
  PlayMove(0, 0);
  RewindToMoveNumber(2);
  AddPass();
  PlayMove(9, 9);
  PlayMove(10, 10);
  const std::string before = DescribeRecord();
  const std::string bytes = Saved(RdfaFormat);
  EXPECT_EQ(bytes.substr(0, bytes.find('\r')),
            ":RDFA8128:A1HHa2IHA3@@a4IIa4AAa2@@A3JJa4KK!---");
  NewRecord();
  ASSERT_EQ(LoadBytes(bytes), 1);
  EXPECT_EQ(DescribeRecord(), before);
  EXPECT_EQ(NodesInUse(), 8);
}

TEST_F(ReadersTest, RdfaUnits) {
  struct Case {
    const char16_t* text;
    const char* mainLine;
    const char* current;
  };
  const Case cases[] = {
      {u":RDFA8128:A1HHa2IH!---", "B7,7 W7,8", "current: 7,7 7,8 \n"},
      {u":RDFAxxxx:A1HH", "B7,7", "current: \n"},
      // Colours come from the case of T, also for one side twice in a row.
      {u":RDFA8128:a1HHA2IH", "W7,7 B7,8", "current: \n"},
      {u":RDFA8128:A1HHA2JJa3KJ!---", "B7,7 B9,9 W9,10", "current: 7,7 9,9 9,10 \n"},
      // A space or a line break ends the data.
      {u":RDFA8128:A1HH a2IH", "B7,7", "current: \n"},
      {u":RDFA8128:A1HH\r\na2IH", "B7,7", "current: \n"},
      // A unit beginning with a digit or another sign is skipped.
      {u":RDFA8128:A1HH9999#---a2IH", "B7,7 W7,8", "current: \n"},
      // The text ends inside a unit: what came before stays.
      {u":RDFA8128:A1HHa2I", "B7,7", "current: \n"},
      {u":RDFA8128:A1HH!-", "B7,7", "current: 7,7 \n"},
      // A variation steps back to the node of move n - 1.
      {u":RDFA8128:A1HHa2IHA3IIa2GG!---", "B7,7 W7,8 B8,8", "current: 7,7 6,6 \n"},
      // "@@" is a pass at its move number, of the side to move; at a pass no
      // second pass is put in.
      {u":RDFA8128:A1HHa2@@A3II!---", "B7,7 P B8,8", "current: 7,7 -1,-1 8,8 \n"},
      {u":RDFA8128:A1HHA2@@A3II", "B7,7 P B8,8", "current: \n"},
      {u":RDFA8128:A1HHa2@@B3@@A3II", "B7,7 P B8,8", "current: \n"},
      {u":RDFA8128:a1@@a2HH!---", "P W7,7", "current: -1,-1 7,7 \n"},
      {u":RDFA8128:a1@@A2HH!---", "P B7,7", "current: -1,-1 7,7 \n"},
      // A setup unit "@@" has no point: the data ends there.
      {u":RDFA8128:A1HHa0@@a2IH", "B7,7", "current: \n"},
  };
  for (const Case& c : cases) {
    NewRecord();
    ASSERT_EQ(Load(c.text), 1);
    EXPECT_EQ(MainLine(), c.mainLine) << std::string(c.text, c.text + TextLength(c.text));
    EXPECT_EQ(CurrentPath(), c.current) << std::string(c.text, c.text + TextLength(c.text));
  }
  NewRecord();
  ASSERT_EQ(Load(u":RDFA8128:A0AAa0OOA1HH"), 1);
  EXPECT_EQ(CellAt(0, 0), Black);
  EXPECT_EQ(CellAt(14, 14), White);
  RewindToRoot();
  EXPECT_EQ(CellAt(0, 0), Black);
  EXPECT_EQ(CellAt(7, 7), Empty);
}

TEST_F(ReadersTest, HangameRoundTripKeepsTheMainLineInItsColours) {
  // B, W, pass of Black, W: the list has no place for the pass, and the
  // second White move keeps its colour without one.
  BuildLineWithPass();
  PlaceSetupOrLabel(1, 0, 0);  // not kept
  StepBack();
  PlayMove(1, 1);              // a variation: not kept
  std::string bytes = Saved(HangameFormat);
  NewRecord();
  ASSERT_EQ(LoadBytes(bytes), 1);
  EXPECT_EQ(MainLine(), "B7,7 W7,8 W8,8");
  EXPECT_EQ(NodesInUse(), 3);
  EXPECT_EQ(CellAt(0, 0), Empty);
  EXPECT_EQ(CurrentPath(), "current: 7,7 7,8 8,8 \n");  // the last move is current
}

TEST_F(ReadersTest, HangameLines) {
  struct Case {
    std::u16string text;
    std::int32_t result;
    const char* mainLine;
  };
  const Case cases[] = {
      {u"1 : 黒  8 - H\r\n2 : 白  8 - I\r\n", 1, "B7,7 W7,8"},
      // Lines ending in LF alone, as other programs write them.
      {u"1 : 黒  8 - H\n2 : 白  8 - I\n3 : 黒  9 - J\n", 1, "B7,7 W7,8 B8,9"},
      // The first move by White, and one side twice in a row: each move in
      // the colour of its line, no pass put in.
      {u"1 : 白  8 - H\r\n", 1, "W7,7"},
      {u"1 : 黒  8 - H\r\n2 : 黒  10 - J\r\n3 : 白  10 - K\r\n", 1, "B7,7 B9,9 W9,10"},
      // A last line without a line break is read.
      {u"1 : 黒  8 - H\r\n2 : 白  8 - I", 1, "B7,7 W7,8"},
      {u"1 : 黒  8 - H", 1, "B7,7"},
      // One space between colour and row gives row -1: the reading ends.
      {u"1 : 黒  8 - H\r\n2 : 白 8 - I\r\n", 1, "B7,7"},
      // No colour word, or no hyphen, ends the reading.
      {u"1 : 黒  8 - H\r\n2 : xx  8 - I\r\n3 : 黒  9 - J\r\n", 1, "B7,7"},
      {u"1 : 黒  8 - H\r\n2 : 白  8 + I\r\n", 1, "B7,7"},
      // Rows 1 and 15 are on the board, 0 and 16 are not.
      {u"1 : 黒  1 - A\r\n2 : 白  15 - O\r\n3 : 黒  16 - A\r\n", 1, "B0,0 W14,14"},
      // A line is examined in its first 31 characters.
      {u"1 : 黒  8 - H                               \r\n2 : 白  8 - I\r\n", 1, "B7,7 W7,8"},
      // A CR at the very end of the text.
      {u"1 : 黒  8 - H\r", 1, "B7,7"},
      // The count is not read.
      {u"1 : 黒  8 - H\r\n7 : 白  8 - I\r\n", 1, "B7,7 W7,8"},
      // A list of which no move can be read is no record.
      {u"1 : 黒  8 - h\r\n", 0, ""},
      {u"1 : 黒  0 - A\r\n", 0, ""},
      {u"1 : 黒  99999999999 - A\r\n", 0, ""},
      {u"1 : 黒                              8 - H\r\n", 0, ""},
      {u"1 : ", 0, ""},
  };
  for (const Case& c : cases) {
    NewRecord();
    EXPECT_EQ(Load(c.text), c.result) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(MainLine(), c.mainLine) << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(ReadersTest, HangameRefusedMoveLeavesNoPassBehind) {
  // The second line repeats Black on an occupied point: it is skipped, and
  // so is the pass it would have needed; the third line stays White's.
  ASSERT_EQ(Load(u"1 : 黒  8 - H\r\n2 : 黒  8 - H\r\n3 : 白  8 - I\r\n"), 1);
  EXPECT_EQ(MainLine(), "B7,7 W7,8");
}

TEST_F(ReadersTest, SgfRoundTripKeepsTheMainLineWithItsPasses) {
  BuildLineWithPass();
  AddPass();
  AddPass();
  PlayMove(0, 0);  // White again after Black's pass
  std::string line = MainLine();
  std::string bytes = Saved(SgfFormat);
  NewRecord();
  ASSERT_EQ(LoadBytes(bytes), 1);
  EXPECT_EQ(MainLine(), line);
  EXPECT_EQ(line, "B7,7 W7,8 P W8,8 P W0,0");
  EXPECT_EQ(GetCurrentNode()->row, 0);  // the last move is current
  EXPECT_EQ(GetCurrentNode()->col, 0);
  EXPECT_EQ(CellAt(0, 0), White);
}

TEST_F(ReadersTest, SgfTakesOnlyTheWritersShape) {
  struct Case {
    const char16_t* text;
    std::int32_t result;
    const char* mainLine;
  };
  const Case cases[] = {
      // Each move in its own colour; a pass is the empty value.
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih];W[ii]\r\n;)", 1, "B7,7 W7,8 W8,8"},
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih];B[];W[ii]\r\n;)", 1, "B7,7 W7,8 P W8,8"},
      // Setup stones in the root, with moves or alone.
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10]AB[aa][hh]AW[ii];W[ih]\r\n\r\n;)", 1, "W7,8"},
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10]AW[ii]\r\n;)", 1, ""},
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10]AB[aa]AW[pp]\r\n;)", 0, ""},
      // With a line break after it, and with another application value.
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih]\r\n;)\r\n", 1, "B7,7 W7,8"},
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih]\r\n;)\n", 1, "B7,7 W7,8"},
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET2.00];W[hh]\r\n\r\n;)", 1, "W7,7"},
      // A refused repeated colour leaves no pass behind.
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;B[hh]\r\n;)", 1, "B7,7"},
      // Anything else is left to the general reader: other line breaks, two
      // line breaks after the ending, a point off the board, a lower-case
      // colour, a comment, another opening, no move at all.
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh];W[ih]\r\n;)", 0, ""},
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n\r\n;)\r\n\r\n", 0, ""},
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[pp]\r\n;)", 0, ""},
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;w[ih]\r\n;)", 0, ""},
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]C[x]\r\n;)", 0, ""},
      {u"(;GM[4];W[hh];)", 0, ""},
      {u"(;FF[4]C[;B[aa] is a comment];W[bb];)", 0, ""},
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10]\r\n;)", 0, ""},
      {u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;)x", 0, ""},
      {u"(;;B[hh];)", 0, ""},
      {u"(;)", 0, ""},
      {u"", 0, ""},
  };
  for (const Case& c : cases) {
    NewRecord();
    EXPECT_EQ(ReadSgf(c.text), c.result) << std::string(c.text, c.text + TextLength(c.text));
    EXPECT_EQ(MainLine(), c.mainLine) << std::string(c.text, c.text + TextLength(c.text));
  }
}

TEST_F(ReadersTest, RefusalsChangeNothing) {
  const RecordReader readers[] = {ReadNative, ReadRdfa, ReadHangame, ReadSgf};
  const char16_t* texts[] = {u"", u"hello", u"GRIDLET1.10-", u":RDFA8128", u"1 :黒", u"(;B[hh]",
                             u"1 : "};
  for (int r = 0; r < 4; ++r) {
    for (const char16_t* text : texts) {
      BuildExample();
      std::string before = DescribeRecord();
      EXPECT_EQ(readers[r](text), 0) << r;
      EXPECT_EQ(DescribeRecord(), before) << r;
    }
  }
}

TEST_F(ReadersTest, EachTextIsTakenByExactlyOneReaderAndTheDispatchTriesThemAll) {
  BuildExample();
  std::string texts[4];
  texts[0] = Saved(NativeFormat);
  texts[1] = Saved(RdfaFormat);
  texts[2] = Saved(HangameFormat);
  texts[3] = Saved(SgfFormat);
  const RecordReader readers[] = {ReadNative, ReadRdfa, ReadHangame, ReadSgf};
  for (int t = 0; t < 4; ++t) {
    std::u16string text = FromCp932(texts[t]);
    for (int r = 0; r < 4; ++r) {
      NewRecord();
      EXPECT_EQ(readers[r](text.c_str()), r == t ? 1 : 0) << "text " << t << " reader " << r;
    }
    BuildExample();
    EXPECT_EQ(Load(text), 1) << t;
    EXPECT_EQ(MainLine(), "B7,7 W7,8 B8,8");
  }
  // The diagram and other texts are taken by none; the record is left empty.
  std::string diagram = Saved(DiagramFormat);
  for (const std::u16string& text : {FromCp932(diagram), std::u16string(u"hello"), std::u16string()}) {
    BuildExample();
    EXPECT_EQ(Load(text), 0);
    EXPECT_EQ(NodesInUse(), 0);
    std::string empty;
    for (int r = 0; r < 15; ++r) empty += std::string(15, '.') + "\n";
    EXPECT_EQ(BoardPicture(), empty);
  }
}

}  // namespace
