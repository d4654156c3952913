// The SGF readers against a second reading of the same texts: a small
// tokenizer and tree builder of its own, written from the SGF grammar, gives
// the setup stones and the tree of moves each text must load as. The texts
// are written as files in their encodings (UTF-8, GBK, Shift-JIS) and
// opened as the open command opens them.
#include <iconv.h>

#include <memory>
#include <set>
#include <vector>

#include "files_fixture.h"

namespace {

// --- The second reading ----------------------------------------------------

struct Token {
  char kind;  // '(', ')', ';', or 'p' for a property
  std::string name;  // the capitals of a property's name; "" for other names
  std::vector<std::string> values;
};

// Tokens of a UTF-8 text; its structure characters are all ASCII, and no
// byte of a UTF-8 character of another script is.
std::vector<Token> Tokenize(const std::string& text) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  auto space = [&](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < text.size()) {
    const char c = text[i];
    if (space(c)) {
      ++i;
    } else if (c == '(' || c == ')' || c == ';') {
      tokens.push_back({c, "", {}});
      ++i;
    } else {
      Token property{'p', "", {}};
      bool letters = true;
      while (i < text.size() && text[i] != '[' && !space(text[i])) {
        const char n = text[i++];
        if (n >= 'A' && n <= 'Z') {
          property.name += n;
        } else if (n < 'a' || n > 'z') {
          letters = false;
        }
      }
      if (!letters) property.name.clear();
      while (i < text.size() && space(text[i])) ++i;
      while (i < text.size() && text[i] == '[') {
        std::string value;
        for (++i; i < text.size() && text[i] != ']'; ++i) {
          if (text[i] == '\\') ++i;
          if (i < text.size()) value += text[i];
        }
        ++i;  // "]"
        property.values.push_back(value);
        while (i < text.size() && space(text[i])) ++i;
      }
      tokens.push_back(property);
    }
  }
  return tokens;
}

struct TreeNode {
  int colour;  // 1 black, 2 white
  int row, col;  // -1, -1 for a pass
  std::vector<std::unique_ptr<TreeNode>> children;
};

TreeNode* ChildOf(TreeNode* node, int colour, int row, int col) {
  for (auto& child : node->children) {
    if (child->row == row && child->col == col && child->colour == colour) return child.get();
  }
  node->children.push_back(std::make_unique<TreeNode>(TreeNode{colour, row, col, {}}));
  return node->children.back().get();
}

// A move of colour after node, in that colour also where it moved last (no
// pass put in); a pass of the colour that moved last changes nothing.
TreeNode* AddMove(TreeNode* node, int colour, int row, int col) {
  if (row == -1 && node->colour == colour) return node;
  return ChildOf(node, colour, row, col);
}

struct Expected {
  TreeNode root{2, -1, -1, {}};
  std::set<std::string> setup;  // "B7,7"
};

// GameTree := "(" Node+ GameTree* ")"; only the first game tree counts.
void BuildTree(const std::vector<Token>& tokens, std::size_t& i, TreeNode* at, Expected& out,
               bool atRoot) {
  ++i;  // "("
  while (i < tokens.size() && tokens[i].kind != ')') {
    if (tokens[i].kind == '(') {
      BuildTree(tokens, i, at, out, false);
      continue;
    }
    if (tokens[i].kind == ';') {
      ++i;
      TreeNode* next = at;
      for (; i < tokens.size() && tokens[i].kind == 'p'; ++i) {
        const Token& p = tokens[i];
        const std::string& v = p.values.empty() ? std::string() : p.values[0];
        if (p.name == "B" || p.name == "W") {
          const int colour = p.name == "B" ? 1 : 2;
          if (v.empty() || v == "tt") {
            next = AddMove(at, colour, -1, -1);
          } else {
            next = AddMove(at, colour, v[1] - 'a', v[0] - 'a');
          }
        } else if (atRoot && (p.name == "AB" || p.name == "AW")) {
          for (const std::string& point : p.values) {
            out.setup.insert(std::string(p.name == "AB" ? "B" : "W") +
                             std::to_string(point[1] - 'a') + "," + std::to_string(point[0] - 'a'));
          }
        }
      }
      at = next;
      atRoot = false;
      continue;
    }
    ++i;
  }
  ++i;  // ")"
}

std::string Label(int colour, int row, int col) {
  if (row == -1) return "P";
  return (colour == 1 ? "B" : "W") + std::to_string(row) + "," + std::to_string(col);
}

// One line goes on with spaces; a node of several children gives each its
// own brackets.
std::string Print(const TreeNode* node) {
  std::string out;
  for (const auto& child : node->children) {
    const std::string line = Label(child->colour, child->row, child->col) + Print(child.get());
    out += node->children.size() == 1 ? " " + line : "(" + line + ")";
  }
  return out;
}

std::string Print(const MoveNode* node) {
  std::string out;
  const int n = ChildCountOf(node);
  for (int i = 0; i < n; ++i) {
    const MoveNode* child = node->children[i];
    const std::string line = Label(child->flags & 3, child->row, child->col) + Print(child);
    out += n == 1 ? " " + line : "(" + line + ")";
  }
  return out;
}

std::string MainLineEnd(const TreeNode* node) {
  std::string path;
  while (!node->children.empty()) {
    node = node->children[0].get();
    path += std::to_string(node->row) + "," + std::to_string(node->col) + " ";
  }
  return "current: " + path + "\n";
}

// --- The cases ---------------------------------------------------------------

struct CrossCase {
  const char* name;
  const char* utf8;      // the text as written
  const char* encoding;  // the file's encoding, for the system's converter
};

const CrossCase CrossCases[] = {
    {"SetupEmptyLastNode",
     "(;GM[4]FF[4]SZ[15]AB[hh][ih][jh][gi]AW[hg][ig][jg]C[Problem 12];B[kh];W[lh];)", "UTF-8"},
    {"SetupNoEmptyLastNode",
     "(;GM[4]FF[4]SZ[15]AB[hh][ih][jh][gi]AW[hg][ig][jg]C[Problem 12];B[kh];W[lh])", "UTF-8"},
    {"CommentHoldingMoves", "(;GM[4]FF[4]SZ[15];B[hh]C[better: ;W[ii\\] or ;B[jj\\]];W[ih];B[ii];)",
     "UTF-8"},
    {"VariationsEmptyLastNodes", "(;GM[4]SZ[15];B[hh](;W[ii];B[jj];W[kk];)(;W[gg];B[ff];))", "UTF-8"},
    {"NestedVariations", "(;GM[4];B[hh](;W[ii](;B[jj])(;B[kk];W[ll]))(;W[gg]))\n", "UTF-8"},
    {"PassesAndRepeatedColours", "(;GM[4];B[hh];W[];B[ii];B[jj];W[kk](;W[ll])(;B[mm]))", "UTF-8"},
    {"OwnWriterShape", "(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih];W[ii]\r\n;)", "UTF-8"},
    {"OwnWriterShapeLineBreak", "(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih];B[ii]\r\n;)\r\n",
     "UTF-8"},
    {"NamesNotOfLetters", "(;GM[4]FF[4]SZ[15]5A[gg][hh];B[hh]5A[ii];W[ii];)", "UTF-8"},
    {"Utf8Comments", "(;FF[4]CA[UTF-8]SZ[15];B[hh]C[\xE3\x81\x82];W[ii]C[;B[aa\\]];B[hi])", "UTF-8"},
    {"GbkComment",  // 黑方禁: the last byte of 禁 is a lead byte in code page 932
     "(;GM[4]FF[4]SZ[15]CA[GB2312];B[hh]C[\xE9\xBB\x91\xE6\x96\xB9\xE7\xA6\x81];W[ih];B[ii];W[jj])",
     "GBK"},
    {"GbkCommentWithVariations",
     "(;GM[4]FF[4]CA[GBK]SZ[15]AB[aa];B[hh](;W[ii]C[\xE7\xA6\x81\xE6\x89\x8B];B[jj])(;W[gg];))",
     "GBK"},
    {"ShiftJisCommentNamed",  // ソ表能: second bytes "\" in Shift-JIS
     "(;GM[4]FF[4]CA[Shift_JIS]SZ[15];B[hh]C[\xE3\x82\xBD\xE8\xA1\xA8\xE8\x83\xBD];W[ih];B[ii];)",
     "SHIFT_JIS"},
    {"ShiftJisCommentUnnamed",
     "(;GM[4]SZ[15]AW[aa];B[hh]C[\xE9\xBB\x92\xE3\x82\xBD];W[ih](;B[ii]C[\xE8\xA1\xA8])(;B[jj]))",
     "SHIFT_JIS"},
};

std::string Encoded(const std::string& utf8, const char* encoding) {
  iconv_t cd = iconv_open(encoding, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  std::string out(utf8.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  const std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) return "";
  out.resize(out.size() - outLeft);
  return out;
}

class SgfCrossTest : public FilesTest, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(SgfCrossTest, LoadsAsTheSecondReadingGives) {
  const CrossCase& c = GetParam();
  Expected expected;
  const std::vector<Token> tokens = Tokenize(c.utf8);
  std::size_t i = 0;
  ASSERT_FALSE(tokens.empty());
  BuildTree(tokens, i, &expected.root, expected, true);

  const std::string bytes = Encoded(c.utf8, c.encoding);
  ASSERT_FALSE(bytes.empty()) << c.encoding;
  BuildExample();
  ASSERT_EQ(LoadBytes(bytes), 1);
  EXPECT_EQ(Print(RootNode()), Print(&expected.root));
  EXPECT_EQ(CurrentPath(), MainLineEnd(&expected.root));
  RewindToRoot();
  std::set<std::string> setup;
  for (int row = 0; row < BoardSize; ++row) {
    for (int col = 0; col < BoardSize; ++col) {
      if (CellAt(row, col) != Empty) setup.insert(Label(CellAt(row, col), row, col));
    }
  }
  EXPECT_EQ(setup, expected.setup);
}

INSTANTIATE_TEST_SUITE_P(Files, SgfCrossTest, ::testing::ValuesIn(CrossCases),
                         [](const ::testing::TestParamInfo<CrossCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(SgfCrossReading, TheSecondReadingItself) {
  // The tree builder on its own: repeated colours without passes, two
  // lines of one colour, setup stones at the root only.
  Expected e;
  const std::vector<Token> tokens = Tokenize("(;AB[aa]AW[ob];B[hh](;B[ii])(;B[jj]C[x\\]y]);AB[cc])");
  std::size_t i = 0;
  BuildTree(tokens, i, &e.root, e, true);
  EXPECT_EQ(Print(&e.root), " B7,7(B8,8)(B9,9)");
  EXPECT_EQ(e.setup, (std::set<std::string>{"B0,0", "W1,14"}));
}

}  // namespace
