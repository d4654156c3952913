// The general SGF reader: game records written by other programs, tried
// after the program's own readers. It reads the first game tree of the text
// (file formats 1 to 4; game 4 or none with board size 15 or none, or game 1
// or 5 with board size 15, as renju programs write them) with its
// variations, setup stones at the root and passes, and skips every other
// property with its values, also one whose name is not letters only. Like the other readers it works on the text in
// place, never looks past the terminator, and keeps what it has read when it
// meets something it cannot use.
//
// The tree of the file becomes the move tree: the first variation of a node
// is its main line. A node that cannot be kept (a point off the board or
// taken, a full node or pool, setup stones after the first move) leaves out
// the rest of its variation; its sibling variations are still read.
#include <utility>

#include "files/formats.h"

namespace {

constexpr std::int32_t BoardCells = MaxBoardSize * MaxBoardSize;

// Open game trees whose start can be returned to; a deeper tree is left
// out. A tree holds at least one node, and a record 1023 of them.
constexpr std::int32_t MaxTreeDepth = NodePoolSize + 1;

// Characters kept of one property value: enough for "15:15", "aa:oo" and
// the charset names of CA; a longer value is no number, point or name.
constexpr std::int32_t ValueSize = 16;

// A property value without its brackets, whitespace and escape characters.
struct PropertyValue {
  WCHAR text[ValueSize];
  std::int32_t length;  // ValueSize + 1 when the value was longer
};

// One node of the file, gathered before anything is applied, so that the
// order of its properties does not matter. setup[] has the row stride of
// BoardGrid: 0 untouched, 1 AB, 2 AW, 3 AE.
struct SgfNode {
  std::int32_t moveColour;  // 0 none, 1 B, 2 W (the first move property only)
  std::int32_t moveRow;     // -1 for a pass
  std::int32_t moveCol;
  std::int32_t moveUsable;  // 0 when the move's value is no point and no pass
  std::int32_t hasSetup;
  std::uint8_t setup[BoardCells];
  // Root properties: -1 absent, -2 a value that is no number.
  std::int32_t game;
  std::int32_t size;
  std::int32_t format;
  PropertyValue charset;  // CA; length 0 when absent
};

SgfNode Node;
MoveNode* TreeStart[MaxTreeDepth];

std::int32_t IsSpace(WCHAR c) {
  return (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f') ? 1 : 0;
}
std::int32_t IsUpper(WCHAR c) { return (c >= u'A' && c <= u'Z') ? 1 : 0; }
std::int32_t IsLower(WCHAR c) { return (c >= u'a' && c <= u'z') ? 1 : 0; }

// A character of a property name: anything up to the value's "[" but the
// characters that open and close values, nodes and trees.
std::int32_t IsNameChar(WCHAR c) {
  return (c != 0 && !IsSpace(c) && c != u'[' && c != u']' && c != u';' && c != u'(' && c != u')')
             ? 1
             : 0;
}

const WCHAR* SkipSpace(const WCHAR* p) {
  while (IsSpace(*p)) ++p;
  return p;
}

// Reads "[...]" at p; "\" takes the next character as it is. The position
// after "]", or null when the text ends inside the value.
const WCHAR* ReadValue(const WCHAR* p, PropertyValue* value) {
  value->length = 0;
  ++p;  // "["
  for (;;) {
    WCHAR c = *p;
    if (c == 0) return nullptr;
    if (c == u']') return p + 1;
    if (c == u'\\') {
      ++p;
      c = *p;
      if (c == 0) return nullptr;
    }
    ++p;
    if (IsSpace(c)) continue;
    if (value->length < ValueSize) {
      value->text[value->length++] = c;
    } else {
      value->length = ValueSize + 1;
    }
  }
}

// A decimal number of at most four digits from text[from, to), or -2.
std::int32_t NumberIn(const PropertyValue& value, std::int32_t from, std::int32_t to) {
  if (to <= from || to - from > 4) return -2;
  std::int32_t number = 0;
  for (std::int32_t i = from; i < to; ++i) {
    const WCHAR c = value.text[i];
    if (c < u'0' || c > u'9') return -2;
    number = number * 10 + (c - u'0');
  }
  return number;
}

std::int32_t NumberOf(const PropertyValue& value) {
  if (value.length > ValueSize) return -2;
  return NumberIn(value, 0, value.length);
}

// SZ: "15", or "15:15" for columns and rows; -2 for a board that is not
// square or no number.
std::int32_t SizeOf(const PropertyValue& value) {
  if (value.length > ValueSize) return -2;
  for (std::int32_t i = 0; i < value.length; ++i) {
    if (value.text[i] != u':') continue;
    const std::int32_t columns = NumberIn(value, 0, i);
    const std::int32_t rows = NumberIn(value, i + 1, value.length);
    return columns == rows ? columns : -2;
  }
  return NumberOf(value);
}

// The line index of a point letter, or -1.
std::int32_t LineOf(WCHAR c) {
  const std::int32_t line = static_cast<std::int32_t>(c) - u'a';
  return (line >= 0 && line < BoardSize) ? line : -1;
}

// B and W: a point is column then row; "" and "tt" are passes.
void TakeMove(std::int32_t colour, const PropertyValue& value) {
  if (Node.moveColour != 0) return;  // one move per node
  Node.moveColour = colour;
  Node.moveRow = -1;
  Node.moveCol = -1;
  Node.moveUsable = 1;
  if (value.length == 0 || (value.length == 2 && value.text[0] == u't' && value.text[1] == u't')) {
    return;
  }
  const std::int32_t col = value.length == 2 ? LineOf(value.text[0]) : -1;
  const std::int32_t row = value.length == 2 ? LineOf(value.text[1]) : -1;
  if (row < 0 || col < 0) {
    Node.moveUsable = 0;
    return;
  }
  Node.moveRow = row;
  Node.moveCol = col;
}

// AB, AW, AE: a point, or a rectangle "aa:cc" of points; other values are
// passed over.
void TakeSetup(std::uint8_t kind, const PropertyValue& value) {
  std::int32_t c1 = -1, r1 = -1, c2 = -1, r2 = -1;
  if (value.length == 2) {
    c1 = c2 = LineOf(value.text[0]);
    r1 = r2 = LineOf(value.text[1]);
  } else if (value.length == 5 && value.text[2] == u':') {
    c1 = LineOf(value.text[0]);
    r1 = LineOf(value.text[1]);
    c2 = LineOf(value.text[3]);
    r2 = LineOf(value.text[4]);
  }
  if (c1 < 0 || r1 < 0 || c2 < 0 || r2 < 0) return;
  if (c2 < c1) std::swap(c1, c2);
  if (r2 < r1) std::swap(r1, r2);
  for (std::int32_t row = r1; row <= r2; ++row) {
    for (std::int32_t col = c1; col <= c2; ++col) Node.setup[row * MaxBoardSize + col] = kind;
  }
  Node.hasSetup = 1;
}

std::int32_t Is(const WCHAR* id, const char* name) {
  std::int32_t i = 0;
  for (; name[i] != 0; ++i) {
    if (id[i] != static_cast<WCHAR>(name[i])) return 0;
  }
  return id[i] == 0 ? 1 : 0;
}

// Reads the node whose properties start at p (after its ";") into Node, up
// to the next ";", "(" or ")" or the end of the text. The position reached,
// or null when the text is no SGF there (a property without a value, a
// value left open, a stray character).
const WCHAR* ReadNode(const WCHAR* p) {
  Node.moveColour = 0;
  Node.moveUsable = 1;
  if (Node.hasSetup) {
    for (std::uint8_t& cell : Node.setup) cell = 0;
  }
  Node.hasSetup = 0;
  Node.game = -1;
  Node.size = -1;
  Node.format = -1;
  Node.charset.length = 0;
  for (;;) {
    p = SkipSpace(p);
    const WCHAR c = *p;
    if (c == 0 || c == u';' || c == u'(' || c == u')') return p;
    if (!IsNameChar(c)) return nullptr;
    // The identifier: its capitals (older versions allow lower-case letters
    // between them, which do not count). Only short ones mean anything here;
    // one with other characters than letters ("5A", written by some renju
    // programs) means nothing and is skipped with its values.
    WCHAR id[4] = {0, 0, 0, 0};
    std::int32_t idLength = 0;
    std::int32_t lettersOnly = 1;
    for (; IsNameChar(*p); ++p) {
      if (IsUpper(*p)) {
        if (idLength < 3) id[idLength] = *p;
        ++idLength;
      } else if (!IsLower(*p)) {
        lettersOnly = 0;
      }
    }
    if (idLength > 3 || !lettersOnly) id[0] = 0;  // none of ours
    p = SkipSpace(p);
    if (*p != u'[') return nullptr;
    while (*p == u'[') {
      PropertyValue value;
      p = ReadValue(p, &value);
      if (p == nullptr) return nullptr;
      if (Is(id, "B")) TakeMove(Black, value);
      else if (Is(id, "W")) TakeMove(White, value);
      else if (Is(id, "AB")) TakeSetup(1, value);
      else if (Is(id, "AW")) TakeSetup(2, value);
      else if (Is(id, "AE")) TakeSetup(3, value);
      else if (Is(id, "GM")) Node.game = NumberOf(value);
      else if (Is(id, "SZ")) Node.size = SizeOf(value);
      else if (Is(id, "FF")) Node.format = NumberOf(value);
      else if (Is(id, "CA")) Node.charset = value;
      p = SkipSpace(p);
    }
  }
}

// A move of the colour given: the child already at the point (the last
// one, as FollowChildAt finds it) when it has that colour, or a new one.
std::int32_t FollowOrPlay(std::int32_t colour, std::int32_t row, std::int32_t col) {
  for (std::int32_t slot = ChildCount() - 1; slot >= 0; --slot) {
    const MoveNode* child = ChildAt(slot);
    if (child->row != row || child->col != col) continue;
    if (static_cast<std::int32_t>(child->flags & 3u) == colour) return FollowChildAt(row, col);
    break;
  }
  return PlayMove(row, col);
}

// A move of the colour the file states. Where that side also moved last
// the colour is set for this move, as the puzzle start sets it; no pass of
// the other side is put in. A pass is always the side to move's, as every
// record format keeps it: a pass of the side that moved last is left out,
// since with the other side's pass before it, it would leave position and
// side to move as they are. 0 when the record cannot take it (the side to
// move is then as it was).
std::int32_t ApplyMove(std::int32_t colour, std::int32_t row, std::int32_t col) {
  if (row == -1) {
    if (colour == GetLastColor()) return 1;
    return AddPass() != nullptr ? 1 : 0;
  }
  const std::int32_t last = GetLastColor();
  SetLastColor(colour ^ 3);
  const std::int32_t done = FollowOrPlay(colour, row, col);
  if (!done) SetLastColor(last);
  return done;
}

// Setup stones only at the root, before any move; then the node's move.
std::int32_t ApplyNode() {
  if (Node.hasSetup) {
    if (!IsAtRoot() || !HasNoChild()) return 0;
    for (std::int32_t row = 0; row < BoardSize; ++row) {
      for (std::int32_t col = 0; col < BoardSize; ++col) {
        const std::int32_t kind = Node.setup[row * MaxBoardSize + col];
        if (kind == 0) continue;
        if (CellAt(row, col) != Empty && CellAt(row, col) != kind) RemoveAt(row, col);
        if (kind != 3) PlaceSetupOrLabel(kind, row, col);
      }
    }
  }
  if (Node.moveColour == 0) return 1;
  if (!Node.moveUsable) return 0;
  return ApplyMove(Node.moveColour, Node.moveRow, Node.moveCol);
}

// Back along the path to a node of it.
void ReturnTo(const MoveNode* node) {
  while (GetCurrentNode() != node && StepBack()) {
  }
}

std::int32_t AnyStoneOnBoard() {
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      if (CellAt(row, col) != Empty) return 1;
    }
  }
  return 0;
}

// Reads the root node of the first game tree into Node: the position after
// it, or null when the text does not begin with a game tree.
const WCHAR* ReadRoot(const WCHAR* text) {
  const WCHAR* p = SkipSpace(text);
  if (*p != u'(') return nullptr;
  p = SkipSpace(p + 1);
  if (*p != u';') return nullptr;
  return ReadNode(p + 1);
}

}  // namespace

std::int32_t ReadSgfCharset(const WCHAR* text, WCHAR* name, std::int32_t capacity) {
  if (ReadRoot(text) == nullptr) return 0;
  const PropertyValue& value = Node.charset;
  if (value.length == 0 || value.length > ValueSize || value.length >= capacity) return 0;
  for (std::int32_t i = 0; i < value.length; ++i) name[i] = value.text[i];
  name[value.length] = 0;
  return 1;
}

std::int32_t ReadGeneralSgf(const WCHAR* text) {
  // The opening test reads the root node without changing anything.
  const WCHAR* p = ReadRoot(text);
  if (p == nullptr) return 0;
  // Game 4 is Gomoku and Renju; renju programs also write game 1 or 5 with
  // the 15-line board, which they name.
  const std::int32_t renjuBoard = Node.size == 15 ? 1 : 0;
  if (!(Node.game == -1 || Node.game == 4 || ((Node.game == 1 || Node.game == 5) && renjuBoard))) {
    return 0;
  }
  if (Node.size != -1 && Node.size != 15) return 0;
  if (Node.format != -1 && (Node.format < 1 || Node.format > 4)) return 0;
  if (BoardSize != 15) return 0;

  // Open game trees: depth; TreeStart[d - 1] is the node at which tree d
  // began. skipFrom is the depth of the tree being left out, or 0.
  std::int32_t depth = 1;
  std::int32_t skipFrom = 0;
  TreeStart[0] = GetCurrentNode();
  if (!ApplyNode()) skipFrom = 1;
  while (p != nullptr && depth > 0) {
    p = SkipSpace(p);
    const WCHAR c = *p;
    if (c == u';') {
      p = ReadNode(p + 1);
      if (p != nullptr && skipFrom == 0 && !ApplyNode()) skipFrom = depth;
    } else if (c == u'(') {
      ++depth;
      if (skipFrom == 0) {
        if (depth > MaxTreeDepth) {
          skipFrom = depth;
        } else {
          TreeStart[depth - 1] = GetCurrentNode();
        }
      }
      ++p;
    } else if (c == u')') {
      if (skipFrom == 0 || skipFrom == depth) {
        // A tree left out from its start changed nothing to return from.
        if (depth <= MaxTreeDepth) ReturnTo(TreeStart[depth - 1]);
        skipFrom = 0;
      }
      --depth;
      ++p;
    } else {
      break;  // the text ends, or is no SGF from here on
    }
  }

  // Nothing read: as if refused, and nothing has changed.
  if (ChildCountOf(RootNode()) == 0 && !AnyStoneOnBoard()) return 0;
  RewindToRoot();
  ForwardToEnd();
  return 1;
}
