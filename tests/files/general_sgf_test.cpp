// The general SGF reader: files of other programs through the dispatch, each
// with the record it gives (as the native text, which keeps setup stones,
// variations, passes and the current node), the refusals, and the limits of
// the tree.
#include "files_fixture.h"

namespace {

using GeneralSgfTest = FilesTest;

struct ForeignCase {
  const char* name;
  const char16_t* text;
  const char* native;  // the record saved in the native format; null: refused
};

// Native tokens: row then column, upper case Black, lower case White; "Z0" a
// pass, "ZZ" after the current node, a base-36 move number before a later
// variation; setup pairs first (upper-case first letter: Black).
const ForeignCase ForeignCases[] = {
    {"StandardWithoutEmptyLastNode", u"(;GM[4]FF[4]SZ[15];B[hh];W[ii])",
     "GRIDLET1.10->HHiiZZ"},
    {"OwnFileWithALineBreakAtTheEnd",
     u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih];W[ii]\r\n;)\r\n",
     "GRIDLET1.10->HHhiiiZZ"},
    {"LineFeedsEmptyLastNodeAndSetupStones",
     u"(;FF[3]GM[4]\nAB[aa][ob]AW[co]\n;B[hh]\n;W[hi]\n;)\n", "GRIDLET1.10->AaBooCHHihZZ"},
    {"CrLfEverywhere", u"(;GM[4]FF[4]SZ[15]\r\n;B[hh]\r\n;W[ii]\r\n)\r\n", "GRIDLET1.10->HHiiZZ"},
    {"WhitespaceBetweenAllTokens", u" \t( ; GM [4] SZ\r\n[15] B [hh] ; W[ii] ) ",
     "GRIDLET1.10->HHiiZZ"},
    {"PassesEmptyAndTt", u"(;GM[4];B[hh];W[];B[ii];W[tt];B[jj])",
     "GRIDLET1.10->HHZ0IIZ0JJZZ"},
    // Each move in the colour the file gives it, no pass put in; a pass of
    // the side that moved last changes nothing.
    {"ARepeatedColourKeepsItsColour", u"(;GM[4];W[hh];W[ii])", "GRIDLET1.10->hhiiZZ"},
    {"APassOfTheSideThatMovedLast", u"(;GM[4];B[hh];B[];W[ii])", "GRIDLET1.10->HHiiZZ"},
    {"TwoLevelsOfVariations",
     u"(;GM[4]FF[4];B[hh](;W[ii];B[jj](;W[kk])(;W[ll]))(;W[gg];B[ff]))",
     "GRIDLET1.10->HHiiJJkkZZ04ll02ggFF"},
    {"EscapedBracketInAComment",
     u"(;GM[4]C[a \\] ;B[aa\\] (;W[bb\\]) b];B[hh]C[x\\\\];W[ii]N[\\]])", "GRIDLET1.10->HHiiZZ"},
    {"UnknownPropertiesWithSeveralValues",
     u"(;GM[4]FF[4]CA[UTF-8]AP[Other:2.0]PB[黒]PW[白]RU[RIF]MA[aa][bb];B[hh]TR[ab];W[ii])",
     "GRIDLET1.10->HHiiZZ"},
    {"LowerCaseLettersOfOldIdentifiers", u"(;GaMe[4]AddBlack[aa];Black[hh];White[ii])",
     "GRIDLET1.10->AaHHiiZZ"},
    {"SetupRectangleAndEmptyPoint", u"(;GM[4]AB[aa:cb]AE[ba];W[hh])",
     "GRIDLET1.10->AaAcBaBbBchhZZ"},
    {"SetupStonesOnly", u"(;GM[4]FF[4]SZ[15]AB[hh][ii]AW[hi])", "GRIDLET1.10->HhiHIi"},
    {"OnlyTheFirstGameTree", u"(;GM[4];B[hh])(;GM[4];B[aa])", "GRIDLET1.10->HHZZ"},
    // What cannot be kept leaves out the rest of its variation only.
    {"ATakenPointEndsItsVariation", u"(;GM[4];B[hh](;W[hh];B[aa])(;W[ii];B[jj]))",
     "GRIDLET1.10->HHiiJJZZ"},
    {"APointOffTheBoardEndsItsVariation", u"(;GM[4];B[hh];W[pp];B[ii])", "GRIDLET1.10->HHZZ"},
    {"SetupAfterAMoveEndsItsVariation", u"(;GM[4];B[hh](;AW[aa];W[ii])(;W[jj]))",
     "GRIDLET1.10->HHjjZZ"},
    {"ATextLeftOpenKeepsWhatWasRead", u"(;GM[4];B[hh];W[ii]C[no end", "GRIDLET1.10->HHZZ"},
    // Files of renju programs as they are: an empty last node after setup
    // stones, a comment holding ";W[", variations with an empty last node,
    // games 1 and 5 on the 15-line board, a property name of a digit and a
    // letter.
    {"SetupStonesBeforeAnEmptyLastNode",
     u"(;GM[4]FF[4]SZ[15]AB[hh][ih][jh][gi]AW[hg][ig][jg]C[Problem 12];B[kh];W[lh];)",
     "GRIDLET1.10->gHgIgJHhHiHjIgHKhlZZ"},
    {"SetupStonesWithoutAnEmptyLastNode",
     u"(;GM[4]FF[4]SZ[15]AB[hh][ih][jh][gi]AW[hg][ig][jg]C[Problem 12];B[kh];W[lh])",
     "GRIDLET1.10->gHgIgJHhHiHjIgHKhlZZ"},
    {"ACommentHoldingAMove", u"(;GM[4]FF[4]SZ[15];B[hh]C[better: ;W[ii\\]];W[ih];B[ii];)",
     "GRIDLET1.10->HHhiIIZZ"},
    {"VariationsAndAnEmptyLastNode",
     u"(;GM[4]FF[4]SZ[15];B[hh](;W[ii];B[jj];)(;W[gg];B[ff];))", "GRIDLET1.10->HHiiJJZZ02ggFF"},
    {"AnEmptyNodeAfterTheVariations", u"(;GM[4]FF[4]SZ[15];B[hh](;W[ii];B[jj])(;W[gg]);)",
     "GRIDLET1.10->HHiiJJZZ02gg"},
    {"Game1On15Lines", u"(;GM[1]FF[4]SZ[15];B[hh];W[ii];)", "GRIDLET1.10->HHiiZZ"},
    {"Game5On15Lines", u"(;GM[5]FF[4]SZ[15:15];B[hh];W[ii])", "GRIDLET1.10->HHiiZZ"},
    {"ANameOfADigitAndALetter", u"(;GM[4]FF[4]SZ[15]5A[gg][hh];B[hh]5A[ii];W[ii];)",
     "GRIDLET1.10->HHiiZZ"},
    {"NamesOfOtherSigns", u"(;GM[4]X-Y[1]_[2];B[hh];W[ii])", "GRIDLET1.10->HHiiZZ"},
    // A refused move leaves no pass behind: the literal rule (a pass of the
    // other side before a repeated colour, then the move, whose refusal is
    // not looked at) would give "GRIDLET1.10->HHZ0ZZ".
    {"ARefusedRepeatedColourLeavesNoPass", u"(;GM[4];B[hh];B[hh])", "GRIDLET1.10->HHZZ"},
    {"ARefusedRepeatedColourLeavesNoPassOwnEnding", u"(;GM[4];B[hh];B[hh];)",
     "GRIDLET1.10->HHZZ"},
    // Refused: another board size, game or file format, no game tree, or
    // nothing to load.
    {"GoOn19Lines", u"(;GM[1]FF[4]SZ[19];B[pd];W[dp];B[pp];)", nullptr},
    {"Game1WithoutASize", u"(;GM[1]FF[4];B[hh];)", nullptr},
    {"Game5WithoutASize", u"(;GM[5];B[hh])", nullptr},
    {"Game5On19Lines", u"(;GM[5]SZ[19];B[hh])", nullptr},
    {"Game2On15Lines", u"(;GM[2]SZ[15];B[hh])", nullptr},
    {"Size19", u"(;GM[4]FF[4]SZ[19];B[hh];W[ii])", nullptr},
    {"Size15By19", u"(;GM[4]SZ[15:19];B[hh])", nullptr},
    {"GameOfGo", u"(;GM[1]FF[4];B[hh])", nullptr},
    {"Format5", u"(;FF[5];B[hh])", nullptr},
    {"NoGameTree", u"GM[4];B[hh]", nullptr},
    {"NothingToLoad", u"(;GM[4]FF[4]SZ[15]C[empty])", nullptr},
    {"RootLeftOpen", u"(;GM[4", nullptr},
};

class ForeignSgfTest : public GeneralSgfTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignSgfTest, GivesItsRecord) {
  const ForeignCase& c = GetParam();
  BuildExample();
  const std::int32_t result = LoadRecordText(c.text);
  if (c.native == nullptr) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(NodesInUse(), 0);
    EXPECT_EQ(BoardPicture().find_first_not_of(".\n"), std::string::npos);
    return;
  }
  ASSERT_EQ(result, 1);
  EXPECT_EQ(Saved(NativeFormat), c.native);
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignSgfTest, ::testing::ValuesIn(ForeignCases),
                         [](const ::testing::TestParamInfo<ForeignCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(GeneralSgfTest, TheOwnSgfReaderTakesItsOwnShapeFirst) {
  // The writer's shape, with a refused move (B[hh] again): the own reader
  // skips it and reads on, the general reader ends the line there.
  const char16_t* own = u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih];B[hh];W[ii]\r\n;)";
  EXPECT_EQ(RecordReaders[OwnReaderCount], ReadGeneralSgf);
  ASSERT_EQ(LoadRecordText(own), 1);
  EXPECT_EQ(Saved(NativeFormat), "GRIDLET1.10->HHhiiiZZ");
  NewRecord();
  ASSERT_EQ(ReadGeneralSgf(own), 1);
  EXPECT_EQ(Saved(NativeFormat), "GRIDLET1.10->HHhiZZ");
  // Any other text goes to the general reader, also one that ends in ";)":
  // its setup stones are kept.
  const char16_t* other = u"(;GM[4]FF[4]AB[aa];B[hh];W[ii];)";
  NewRecord();
  EXPECT_EQ(ReadSgf(other), 0);
  ASSERT_EQ(LoadRecordText(other), 1);
  EXPECT_EQ(Saved(NativeFormat), "GRIDLET1.10->AaHHiiZZ");
}

TEST_F(GeneralSgfTest, VariationsBeyondFifteenAreLeftOut) {
  std::u16string text = u"(;GM[4];B[hh]";
  for (int i = 0; i < 17; ++i) {
    text += u"(;W[";
    text += static_cast<char16_t>(u'a' + i % 15);
    text += static_cast<char16_t>(i < 15 ? u'a' : u'b');
    text += u"];B[oo])";
  }
  text += u")";
  ASSERT_EQ(LoadRecordText(text.c_str()), 1);
  const MoveNode* first = RootNode()->children[0];
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ChildCountOf(first), MaxChildren);
  for (int slot = 0; slot < MaxChildren; ++slot) {
    EXPECT_EQ(first->children[slot]->row, 0);
    EXPECT_EQ(first->children[slot]->col, slot);
    EXPECT_EQ(ChildCountOf(first->children[slot]), 1);
  }
  EXPECT_EQ(MainLine(), "B7,7 W0,0 B14,14");
}

TEST_F(GeneralSgfTest, AFullPoolLeavesOutTheRest) {
  // Three levels of 15 variations under one move: 3616 nodes, far beyond
  // the pool. Level k plays on row k - 1, so no path meets a taken point.
  std::u16string text = u"(;GM[4];B[hh]";
  for (int a = 0; a < 15; ++a) {
    text += u"(;W[";
    text += static_cast<char16_t>(u'a' + a);
    text += u"a]";
    for (int b = 0; b < 15; ++b) {
      text += u"(;B[";
      text += static_cast<char16_t>(u'a' + b);
      text += u"b]";
      for (int c = 0; c < 15; ++c) {
        text += u"(;W[";
        text += static_cast<char16_t>(u'a' + c);
        text += u"c])";
      }
      text += u")";
    }
    text += u")";
  }
  text += u")";
  ASSERT_EQ(LoadRecordText(text.c_str()), 1);
  EXPECT_EQ(NodesInUse(), NodePoolSize - 1);
  EXPECT_EQ(MainLine(), "B7,7 W0,0 B1,0 W2,0");
  EXPECT_EQ(CurrentPath(), "current: 7,7 0,0 1,0 2,0 \n");
}

TEST_F(GeneralSgfTest, APassCannotFollowAPass) {
  ASSERT_EQ(LoadRecordText(u"(;GM[4];B[];W[];B[hh])"), 1);
  EXPECT_EQ(MainLine(), "P");
}

TEST_F(GeneralSgfTest, DeepNestingIsReadWithoutRecursion) {
  std::u16string text = u"(;GM[4]";
  for (int i = 0; i < 5000; ++i) text += u"(;C[x]";
  text += u";B[hh]";
  for (int i = 0; i < 5000; ++i) text += u")";
  text += u";W[ii])";
  ASSERT_EQ(LoadRecordText(text.c_str()), 1);
  // The trees below depth 1025 are left out, B[hh] among them.
  EXPECT_EQ(MainLine(), "W8,8");
}

}  // namespace
