// The encodings of comments and board texts: the guess, and each encoding
// read back as written.
#include <gtest/gtest.h>

#include "lib_fixture.h"

namespace {

struct Kind {
  const char* what;
  std::int32_t encoding;
  std::vector<std::u16string> comments;
  std::u16string boardText;
};

// The four kinds of file a user can make: written by a Japanese, Chinese or
// European RenLib, or by a program that writes UTF-8.
const Kind Kinds[] = {
    {"Japanese", LibCp932, {u"黒の勝ち。白は受けられない", u"三々禁手になる", u"VCF for black"}, u"あ"},
    {"Japanese, short", LibCp932, {u"黒勝"}, u""},
    {"Chinese", LibGbk, {u"黑棋必胜，白棋无法防守", u"这是一个很好的开局"}, u"甲"},
    {"Chinese, short", LibGbk, {u"黑胜"}, u""},
    {"European", LibCp1252, {u"Très bon coup – le noir gagne à coup sûr", u"Müller’s line"}, u"é"},
    {"European, short", LibCp1252, {u"Zug für Weiß"}, u""},
    {"UTF-8", LibUtf8, {u"黒の勝ち", u"Très bien", u"黑棋必胜"}, u"★"},
};

TEST(LibraryTexts, EachKindOfFileIsRecognisedAndReadsBack) {
  for (const Kind& kind : Kinds) {
    Library library;
    NewLibrary(&library);
    std::int32_t node = 0;
    std::vector<std::int32_t> nodes;
    for (std::size_t i = 0; i < kind.comments.size(); ++i) {
      node = AddLibMove(&library, node, LibPointOf(7, static_cast<std::int32_t>(i)));
      ASSERT_TRUE(SetLibComment(&library, node, kind.comments[i], kind.encoding)) << kind.what;
      nodes.push_back(node);
    }
    if (!kind.boardText.empty()) {
      ASSERT_TRUE(SetLibBoardText(&library, node, kind.boardText, kind.encoding));
    }

    // Through the file, which names no encoding.
    Library read;
    ASSERT_EQ(ReadBytes(Written(library), &read).error, LibReadOk) << kind.what;
    EXPECT_EQ(GuessLibEncoding(read), kind.encoding) << kind.what;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_EQ(LibCommentOf(read, nodes[i], LibAutomatic), kind.comments[i]) << kind.what;
    }
    EXPECT_EQ(LibBoardTextOf(read, node, LibAutomatic), kind.boardText) << kind.what;
  }
}

TEST(LibraryTexts, ChoosingAnotherEncodingShowsTheSameBytesDifferently) {
  Library library;
  NewLibrary(&library);
  const std::int32_t h8 = AddLibMove(&library, 0, LibCentre);
  ASSERT_TRUE(SetLibComment(&library, h8, u"é", LibCp1252));
  EXPECT_EQ(LibTextBytes(library, library.nodes[h8].comment), "\xE9");
  EXPECT_EQ(LibCommentOf(library, h8, LibCp1252), u"é");
  EXPECT_EQ(LibCommentOf(library, h8, LibUtf8), u"\uFFFD");
  // Re-encoding keeps the text and changes the bytes.
  ASSERT_TRUE(RecodeLibrary(&library, LibCp1252, LibUtf8));
  EXPECT_EQ(LibTextBytes(library, library.nodes[h8].comment), "\xC3\xA9");
  EXPECT_EQ(LibCommentOf(library, h8, LibUtf8), u"é");
}

TEST(LibraryTexts, EncodingNamesOfTheTool) {
  const struct {
    const char* name;
    std::int32_t encoding;
  } names[] = {{"auto", LibAutomatic}, {"cp932", LibCp932}, {"gbk", LibGbk},
               {"cp1252", LibCp1252},  {"utf-8", LibUtf8},  {"latin1", -1}};
  for (const auto& n : names) EXPECT_EQ(LibEncodingNamed(n.name), n.encoding) << n.name;
}

}  // namespace
