// A library as SGF and an SGF game tree as a library. Both walk without
// recursion: a line may be a million moves long.
#include <cstring>

#include "library/library.h"
#include "text/text.h"

namespace {

// --- Writing ----------------------------------------------------------------

void AppendUtf8(std::string* out, const std::u16string& text) {
  // Four bytes for each UTF-16 unit cover the longest UTF-8 sequence, and the extra 4 keep the
  // buffer from being empty when the text is. A result of zero or below appends nothing.
  std::vector<char> buffer(4 * text.size() + 4);
  const std::int32_t n = EncodeText(text.c_str(), Utf8Encoding, buffer.data(), buffer.size());
  if (n > 0) out->append(buffer.data(), static_cast<std::size_t>(n));
}

// An SGF text value: "]" and "\" escaped, and ":" where the value is
// composed (LB's label).
std::string Escaped(const std::u16string& text, std::int32_t composed) {
  std::string utf8;
  AppendUtf8(&utf8, text);
  // Escaping works on the encoded bytes. The bytes of a multi-byte UTF-8 character are all 0x80 or
  // above, so none of them can be taken for "]", "\" or ":". With composed set, a:b] becomes
  // a\:b\].
  std::string out;
  for (char c : utf8) {
    if (c == ']' || c == '\\' || (composed && c == ':')) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

// The column letter comes first, then the row: row 7, column 8 gives "ih". A point without a row
// and column gives "", which makes the move B[] or W[], and PointOf reads that back as a pass.
std::string SgfPoint(std::uint8_t point) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  if (!LibPointRowCol(point, &row, &col)) return std::string();
  return std::string{static_cast<char>('a' + col), static_cast<char>('a' + row)};
}

// A not-a-move child that is only a board text or a mark on the board is
// written as its parent's LB or MA; one with a comment or children is an
// SGF node of its own, without a move.
std::int32_t IsFolded(const LibNode& n) {
  return !LibIsMove(n) && n.firstChild == NoLibNode && n.comment == NoLibText && n.oldComment == NoLibText;
}

// Returns child itself when it is written as a node, else the first such sibling after it, or
// NoLibNode. Both the walk and the count step through children with this, so they agree on which
// ones are nodes.
std::int32_t NextWritten(const Library& library, std::int32_t child) {
  while (child != NoLibNode && IsFolded(library.nodes[child])) child = library.nodes[child].nextSibling;
  return child;
}

// The colour is not stored in a node but follows from number: odd is Black, so move 3 gives B[ and
// move 4 gives W[. The root never writes a move.
void WriteProperties(const Library& library, std::int32_t index, std::int32_t number, std::int32_t encoding,
                     std::string* out) {
  const LibNode& n = library.nodes[index];
  if (index != 0 && LibIsMove(n)) {
    *out += number % 2 == 1 ? "B[" : "W[";
    *out += SgfPoint(n.point);
    *out += "]";
  }
  const std::u16string comment = LibCommentOf(library, index, encoding);
  if (!comment.empty()) *out += "C[" + Escaped(comment, 0) + "]";
  std::string labels;
  std::string marks;
  auto add = [&](const LibNode& x, std::int32_t node) {
    const std::string point = SgfPoint(x.point);
    if (point.empty()) return;
    if (x.boardText != NoLibText) {
      labels += "[" + point + ":" + Escaped(LibBoardTextOf(library, node, encoding), 1) + "]";
    }
    if (x.flags & LibMark) marks += "[" + point + "]";
  };
  // The node's own label and mark sit on its own point; those of folded children sit on theirs.
  // All are gathered first, because LB and MA may each stand only once in a node, followed by all
  // their values.
  add(n, index);
  for (std::int32_t c = n.firstChild; c != NoLibNode; c = library.nodes[c].nextSibling) {
    if (IsFolded(library.nodes[c])) add(library.nodes[c], c);
  }
  if (!labels.empty()) *out += "LB" + labels;
  if (!marks.empty()) *out += "MA" + marks;
}

// Folded children are left out, so a node with one move and three labels has a count of 1 and its
// move opens no variation.
std::int32_t WrittenChildCount(const Library& library, std::int32_t index) {
  std::int32_t count = 0;
  for (std::int32_t c = NextWritten(library, library.nodes[index].firstChild); c != NoLibNode;
       c = NextWritten(library, library.nodes[c].nextSibling)) {
    ++count;
  }
  return count;
}

}  // namespace

std::string LibraryToSgf(const Library& library, std::int32_t encoding) {
  // Resolved once here: with LibAutomatic, each text read further down would walk the whole tree
  // again to guess the encoding.
  if (encoding == LibAutomatic) encoding = GuessLibEncoding(library);
  std::string out = "(;FF[4]GM[4]SZ[15]CA[UTF-8]AP[Gridlet]";
  WriteProperties(library, 0, 0, encoding, &out);
  struct Frame {
    std::int32_t node;
    std::int32_t number;  // move number of node
    std::int32_t next;    // the next child to write
    std::int32_t opened;  // written after "("
  };
  std::vector<Frame> stack;
  // The root's "(" and ";" are already in out, so its frame counts as opened, and popping it
  // writes the last ")".
  stack.push_back({0, 0, NextWritten(library, library.nodes[0].firstChild), 1});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == NoLibNode) {
      if (top.opened) out += ")";
      stack.pop_back();
      continue;
    }
    const std::int32_t child = top.next;
    // A lone child carries on its parent's sequence; where there are several, each gets its own
    // parentheses. A node a with children b and c comes out as ;a, then (;b) and (;c) on new
    // lines.
    const std::int32_t opened = WrittenChildCount(library, top.node) > 1;
    // Everything needed from top is read or changed before the push_back below, which may move the
    // stack's storage and leave the reference dangling.
    top.next = NextWritten(library, library.nodes[child].nextSibling);
    // A node without a move keeps its parent's number, so the colours of the moves after it do not
    // shift.
    const std::int32_t number = top.number + (LibIsMove(library.nodes[child]) ? 1 : 0);
    if (opened) out += "\n(";
    out += ";";
    WriteProperties(library, child, number, encoding, &out);
    stack.push_back({child, number, NextWritten(library, library.nodes[child].firstChild), opened});
  }
  out += "\n";
  return out;
}

// --- Reading ----------------------------------------------------------------

namespace {

// text is held by reference, so the string must outlive the reader. pos counts UTF-16 units and
// only moves forward.
struct SgfReader {
  const std::u16string& text;
  std::size_t pos;
};

std::int32_t IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// "[...]" at pos; 0 when the text ends inside it.
std::int32_t ReadValue(SgfReader* r, std::u16string* value) {
  value->clear();
  // Steps over the "[", which the caller has already seen.
  ++r->pos;
  while (r->pos < r->text.size()) {
    char16_t c = r->text[r->pos++];
    if (c == u']') return 1;
    if (c == u'\\') {
      if (r->pos >= r->text.size()) return 0;
      // An escaped character is taken as it stands, so "\]" adds a bracket to the value and does
      // not end it.
      c = r->text[r->pos++];
      if (c == u'\n' || c == u'\r') continue;  // a soft line break
    }
    value->push_back(c);
  }
  return 0;
}

// An SGF point "ab" on the 15-line board; 0 for a pass ("" or "tt");
// -1 when it is neither.
std::int32_t PointOf(const std::u16string& value, std::uint8_t* point) {
  if (value.empty() || value == u"tt") {
    *point = LibNoPoint;
    return 0;
  }
  if (value.size() != 2) return -1;
  // The first letter is the column and the second the row: "hi" is column 7, row 8. Letters past
  // "o" give 15 or more and are refused.
  const std::int32_t col = value[0] - u'a';
  const std::int32_t row = value[1] - u'a';
  if (col < 0 || col >= 15 || row < 0 || row >= 15) return -1;
  *point = LibPointOf(row, col);
  return 1;
}

// One object is filled again for each node. point means something only when colour is not 0 and
// pointUsable is set, since it is not reset between nodes.
struct NodeProps {
  std::int32_t colour;  // 0 none, 1 B, 2 W
  std::uint8_t point;
  std::int32_t pointUsable;
  std::u16string comment;
  std::vector<std::pair<std::uint8_t, std::u16string>> labels;
  std::vector<std::uint8_t> marks;
  std::int32_t game;   // -1 absent
  std::u16string size;
};

// Starts just after the ";" and stops in front of the next ";", "(" or ")", which is left for the
// loop in ReadSgfLibrary. Returns 0 only when a value has no end; the end of the text between
// properties still gives 1.
std::int32_t ReadNodeProps(SgfReader* r, NodeProps* props) {
  props->colour = 0;
  props->pointUsable = 1;
  props->comment.clear();
  props->labels.clear();
  props->marks.clear();
  props->game = -1;
  props->size.clear();
  std::u16string name;
  std::u16string value;
  for (;;) {
    while (r->pos < r->text.size() && IsSpace(r->text[r->pos])) ++r->pos;
    if (r->pos >= r->text.size()) return 1;
    const char16_t c = r->text[r->pos];
    if (c == u';' || c == u'(' || c == u')') return 1;
    if (c == u'[') {
      if (!ReadValue(r, &value)) return 0;
      // name stays set until the next property name begins, so in LB[aa:1][bb:2] the second value
      // belongs to LB too.
      if (name == u"B" || name == u"W") {
        // Only the first move of a node counts; a further B or W value is passed over.
        if (props->colour == 0) {
          props->colour = name == u"B" ? 1 : 2;
          // A pass gives 0 from PointOf and is usable; only -1 makes the move unusable.
          props->pointUsable = PointOf(value, &props->point) >= 0;
        }
      } else if (name == u"C") {
        if (!props->comment.empty()) props->comment.push_back(u'\n');
        props->comment += value;
      } else if (name == u"LB") {
        // Split at the first colon, so the label may hold others: "hh:a:b" puts "a:b" on hh. A
        // label without a colon or without a board point is dropped.
        std::size_t colon = value.find(u':');
        std::uint8_t point = 0;
        if (colon != std::u16string::npos && PointOf(value.substr(0, colon), &point) == 1) {
          props->labels.push_back({point, value.substr(colon + 1)});
        }
      } else if (name == u"MA") {
        std::uint8_t point = 0;
        if (PointOf(value, &point) == 1) props->marks.push_back(point);
      } else if (name == u"GM") {
        props->game = ParseDecimal(value.c_str());
      } else if (name == u"SZ") {
        props->size = value;
      }
      continue;
    }
    // A property name: capitals (lower-case letters of old files skipped).
    name.clear();
    while (r->pos < r->text.size() && r->text[r->pos] != u'[' && r->text[r->pos] != u';' &&
           r->text[r->pos] != u'(' && r->text[r->pos] != u')' && !IsSpace(r->text[r->pos])) {
      const char16_t n = r->text[r->pos++];
      if (n >= u'A' && n <= u'Z') name.push_back(n);
    }
  }
}

// The encoding the file names in CA, else UTF-8 when it is UTF-8, else
// code page 932.
std::int32_t SgfEncoding(const unsigned char* bytes, std::size_t size) {
  const char* p = reinterpret_cast<const char*>(bytes);
  // CA is looked for in the first 4096 bytes only, while the UTF-8 test at the end takes the whole
  // input.
  const std::string text(p, size < 4096 ? size : 4096);
  const std::size_t at = text.find("CA[");
  if (at != std::string::npos) {
    const std::size_t end = text.find(']', at);
    if (end != std::string::npos && end - at - 3 < 32) {
      std::u16string name;
      // Going through unsigned char keeps a byte of 0x80 or above from being sign-extended into a
      // different character.
      for (std::size_t i = at + 3; i < end; ++i) name.push_back(static_cast<unsigned char>(text[i]));
      const std::int32_t named = EncodingNamed(name.c_str());
      if (named != NoEncoding) return named;
    }
  }
  return IsUtf8Text(p, size) ? Utf8Encoding : CodePage932;
}

// Adds below what is there, since several SGF nodes can end up on one library node.
void AddComment(Library* library, std::int32_t node, const std::u16string& comment) {
  if (comment.empty()) return;
  const std::u16string old = LibCommentOf(*library, node, LibUtf8);
  SetLibComment(library, node, old.empty() ? comment : old + u"\n" + comment, LibUtf8);
}

void ApplyProps(Library* library, std::int32_t node, const NodeProps& props) {
  AddComment(library, node, props.comment);
  for (const auto& label : props.labels) {
    // A label on the node's own stone belongs to the node. On another point it goes to a
    // not-a-move child, the form that WriteProperties folds back into the parent's LB. The root
    // has no stone, so its labels always go to children.
    const std::int32_t at = label.first == library->nodes[node].point && node != 0
                                ? node
                                : AddLibTextPoint(library, node, label.first);
    SetLibBoardText(library, at, label.second, LibUtf8);
  }
  for (std::uint8_t point : props.marks) {
    const std::int32_t at =
        point == library->nodes[node].point && node != 0 ? node : AddLibTextPoint(library, node, point);
    library->nodes[at].flags |= LibMark;
  }
}

}  // namespace

LibReadResult ReadSgfLibrary(const unsigned char* bytes, std::size_t size, Library* library) {
  LibReadResult result = {LibReadOk, 0, 0, LibFileOther};
  const std::int32_t encoding = SgfEncoding(bytes, size);
  std::vector<WCHAR> buffer(size + 2);
  if (DecodeBytes(reinterpret_cast<const char*>(bytes), size, encoding, buffer.data(), buffer.size()) ==
      nullptr) {
    result.error = LibNotInLibrary;
    return result;
  }
  const std::u16string text(buffer.data());
  SgfReader r = {text, 0};
  while (r.pos < text.size() && text[r.pos] != u'(') ++r.pos;
  if (r.pos >= text.size()) {
    result.error = LibNotInLibrary;
    result.offset = r.pos;
    return result;
  }
  // The tree is built in a local library and moved to the caller's only at the very end, so each
  // error return leaves *library as it was.
  Library lib;
  NewLibrary(&lib);
  struct Open {
    std::int32_t node;
    std::int32_t number;
  };
  // Each "(" saves the node and move number reached, and its ")" brings them back. In
  // (;B[hh](;W[hi])(;W[ih])) both W moves thus start from B[hh] with number 1.
  std::vector<Open> trees;
  std::int32_t node = 0;
  std::int32_t number = 0;
  std::int32_t first = 1;
  NodeProps props;
  for (;;) {
    while (r.pos < text.size() && IsSpace(text[r.pos])) ++r.pos;
    if (r.pos >= text.size()) break;
    const char16_t c = text[r.pos];
    if (c == u'(') {
      trees.push_back({node, number});
      ++r.pos;
    } else if (c == u')') {
      ++r.pos;
      if (trees.empty()) break;
      node = trees.back().node;
      number = trees.back().number;
      trees.pop_back();
      if (trees.empty()) break;  // the first game tree is whole
    } else if (c == u';') {
      const std::size_t start = r.pos;
      ++r.pos;
      if (!ReadNodeProps(&r, &props)) {
        result.error = LibNotInLibrary;
        result.offset = start;
        return result;
      }
      // Only the first node is asked for game and board size. Without SZ, a GM other than 4 is
      // refused; with SZ of 15, 1 and 5 pass as well.
      if (first) {
        const std::int32_t sizeOk = props.size.empty() || props.size == u"15" || props.size == u"15:15";
        const std::int32_t gameOk = props.game == -1 || props.game == 4 ||
                                    ((props.game == 1 || props.game == 5) && !props.size.empty());
        if (!sizeOk || !gameOk) {
          result.error = LibNotInLibrary;
          result.offset = start;
          return result;
        }
      }
      first = 0;
      if (props.colour != 0) {
        if (!props.pointUsable) {
          result.error = LibPointOffBoard;
          result.offset = start;
          return result;
        }
        // Colours alternate in a library: a move of the colour that just
        // played stands after a pass.
        if (props.colour != (number % 2 == 0 ? 1 : 2)) {
          // If the first move is W, number is 0 and Black is due, so a pass becomes move 1 and W
          // move 2. LibraryToSgf then derives W from the even number again.
          node = AddLibMove(&lib, node, LibNoPoint);
          ++number;
        }
        // Variations that begin with the same move share one node here, because AddLibMove returns
        // a child that already exists.
        node = AddLibMove(&lib, node, props.point);
        ++number;
      }
      // A node without a move makes no library node; its comment, labels and marks go to the node
      // reached before it.
      ApplyProps(&lib, node, props);
    } else {
      ++r.pos;  // text between nodes
    }
  }
  // The text ended with a "(" still open.
  if (!trees.empty()) {
    result.error = LibTruncated;
    result.offset = text.size();
    return result;
  }
  *library = std::move(lib);
  return result;
}
