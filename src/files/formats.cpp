// The five record formats. Writers put out small pieces (one pair, token,
// unit, line or point per write) and ignore the single write results: a
// failed write is caught when the file is closed (SaveRecordFile). Readers
// work on the text in place and never look past its terminator: every
// look-ahead goes through Peek, which stops at the first NUL.
#include <cstring>

#include "files/formats.h"
#include "text/text.h"

MoveNode* MarkedNode = nullptr;
HANDLE OutputFile = nullptr;

namespace {

void Put(HANDLE file, const char* bytes, std::int32_t count) {
  if (count <= 0) return;
  DWORD written = 0;
  WriteFile(file, bytes, static_cast<DWORD>(count), &written, nullptr);
}

// The character k places after p, or 0 when the text ends before it.
WCHAR Peek(const WCHAR* p, std::int32_t k) {
  for (std::int32_t i = 0; i < k; ++i) {
    if (p[i] == 0) return 0;
  }
  return p[k];
}

// 1 when the text begins with the pattern; "*" stands for any character but
// the terminator.
std::int32_t MatchesHeader(const WCHAR* text, const WCHAR* pattern) {
  for (std::int32_t i = 0; pattern[i] != 0; ++i) {
    if (text[i] == 0) return 0;
    if (pattern[i] != u'*' && text[i] != pattern[i]) return 0;
  }
  return 1;
}

std::int32_t IsPass(const MoveNode* node) { return node->row == -1 && node->col == -1; }

// A letter's place in the alphabet of its case, as the native and RDFA
// formats count rows, columns and tens: "A" + n or "a" + n.
std::int32_t LetterValue(WCHAR ch) {
  return IsCharUpperW(ch) ? static_cast<std::int32_t>(ch) - u'A' : static_cast<std::int32_t>(ch) - u'a';
}

// Position of ch among the 36 base-36 digits, or -1.
std::int32_t Base36Value(WCHAR ch) {
  for (std::int32_t i = 0; i < 36; ++i) {
    if (Settings.base36Wide[i] == ch) return i;
  }
  return -1;
}

// A move of the colour its file states. Where that side also made the move
// before (a puzzle's attacker moving first, or twice in a row) the colour
// is set for this move, as the puzzle start sets it; no pass is put in. A
// refused move leaves the side to move as it was. Returns 1 when played.
std::int32_t PlayColouredMove(std::int32_t colour, std::int32_t row, std::int32_t col) {
  const std::int32_t last = GetLastColor();
  SetLastColor(colour ^ 3);
  if (PlayMove(row, col)) return 1;
  SetLastColor(last);
  return 0;
}

// 1 when the stone at the point is a setup stone: it stands on the board but
// no move of the path to the current node put it there. Setup stones never
// share a point with a move of the tree, so the test needs no walk to the root.
std::int32_t IsSetupStone(std::int32_t row, std::int32_t col) {
  return CellAt(row, col) != Empty && FindOnPath(row, col) == nullptr ? 1 : 0;
}

}  // namespace

std::int32_t RecordHasSetupStones() {
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      if (IsSetupStone(row, col)) return 1;
    }
  }
  return 0;
}

// ===========================================================================
// Native record format
// ===========================================================================

std::int32_t WriteNative(HANDLE file) {
  MarkedNode = GetCurrentNode();
  char header[40];
  if (WideToAnsi(AppTag, header, 32) != nullptr) {
    std::strcat(header, "->");
    Put(file, header, static_cast<std::int32_t>(std::strlen(header)));
  }
  RewindToRoot();
  OutputFile = file;
  WriteNativeSetup();
  WalkPreorder(WriteNativeNode);
  OutputFile = nullptr;
  JumpToNode(MarkedNode);
  return 1;
}

void WriteNativeSetup() {
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      char pair[2];
      std::int32_t stone = CellAt(row, col);
      if (stone == Black) {
        pair[0] = static_cast<char>('A' + row);
        pair[1] = static_cast<char>('a' + col);
      } else if (stone == White) {
        pair[0] = static_cast<char>('a' + row);
        pair[1] = static_cast<char>('A' + col);
      } else {
        continue;
      }
      Put(OutputFile, pair, 2);
    }
  }
}

std::int32_t WriteNativeNode() {
  if (IsAtRoot()) return 0;
  const MoveNode* node = GetCurrentNode();
  char token[8];
  std::int32_t n = 0;
  if (ChildSlotOf() != 0) {
    token[n++] = Settings.base36Narrow[node->moveNumber / 36 % 36];
    token[n++] = Settings.base36Narrow[node->moveNumber % 36];
  }
  if (IsPass(node)) {
    token[n++] = 'Z';
    token[n++] = '0';
  } else {
    char base = GetLastColor() == Black ? 'A' : 'a';
    token[n++] = static_cast<char>(base + node->row);
    token[n++] = static_cast<char>(base + node->col);
  }
  // Only a printable ASCII label is written: the label is one byte of the
  // file, and any other low byte (a NUL, a lead byte of code page 932) would
  // end or garble the text that follows it. Such labels come only from
  // foreign files; the board's own are A-Z and 1-9.
  WCHAR label = CurrentLabel();
  if (label >= 0x20 && label <= 0x7E) {
    token[n++] = 'Z';
    token[n++] = static_cast<char>(label);
  }
  if (node == MarkedNode) {
    token[n++] = 'Z';
    token[n++] = 'Z';
  }
  Put(OutputFile, token, n);
  return 1;
}

std::int32_t ReadNative(const WCHAR* text) {
  if (!MatchesHeader(text, u"GRIDLET*.**->")) return 0;
  MarkedNode = RootNode();
  for (const WCHAR* p = text + 13; p[0] != 0; p += 2) {
    WCHAR c1 = p[0];
    WCHAR c2 = p[1];
    if (c2 == 0) {
      // Half a unit at the end of the text. Only a "Z" means something with
      // a NUL beside it: a label of 0, which clears the label of the node
      // read last. Nothing follows it.
      if (c1 == u'Z') SetCurrentLabel(0);
      break;
    }
    if (IsDigitChar(c1)) {
      // A digit outside Base36Digits (another script's) has no value here:
      // such a unit ends the data.
      std::int32_t high = Base36Value(c1);
      std::int32_t low = Base36Value(c2);
      if (high < 0 || low < 0) break;
      std::int32_t n = 36 * high + low;
      while (n < GetNextMoveNumber() && !IsAtRoot()) StepBack();
    } else if (c1 == u'Z') {
      if (c2 == u'Z') {
        MarkedNode = GetCurrentNode();
      } else if (c2 == u'0') {
        AddPass();
      } else {
        SetCurrentLabel(c2);
      }
    } else if (IsLetterChar(c1) && IsLetterChar(c2)) {
      std::int32_t row = LetterValue(c1);
      std::int32_t col = LetterValue(c2);
      if (IsOffBoard(row, col)) break;
      std::int32_t upper1 = IsCharUpperW(c1) ? 1 : 0;
      std::int32_t upper2 = IsCharUpperW(c2) ? 1 : 0;
      if (upper1 == upper2) {
        PlayColouredMove(upper1 ? Black : White, row, col);
      } else {
        PlaceSetupOrLabel(upper1 ? Black : White, row, col);
      }
    } else {
      break;
    }
  }
  JumpToNode(MarkedNode);
  return 1;
}

// ===========================================================================
// RDFA
// ===========================================================================

std::int32_t WriteRdfa(HANDLE file) {
  MarkedNode = GetCurrentNode();
  Put(file, ":RDFA8128:", 10);
  RewindToRoot();
  OutputFile = file;
  WriteRdfaSetup();
  WalkPreorder(WriteRdfaNode);
  WriteRdfaTrailer();
  OutputFile = nullptr;
  JumpToNode(MarkedNode);
  return 1;
}

void WriteRdfaSetup() {
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      std::int32_t stone = CellAt(row, col);
      if (stone != Black && stone != White) continue;
      char unit[4] = {stone == Black ? 'A' : 'a', '0', static_cast<char>('A' + col),
                      static_cast<char>('A' + row)};
      Put(OutputFile, unit, 4);
    }
  }
}

std::int32_t WriteRdfaNode() {
  const MoveNode* node = GetCurrentNode();
  char unit[8];
  std::int32_t n = 0;
  char base = GetLastColor() == Black ? 'A' : 'a';
  if (!IsAtRoot()) {
    // A pass has row = col = -1 and so gives "@@".
    unit[n++] = static_cast<char>(base + node->moveNumber / 10);
    unit[n++] = static_cast<char>('0' + node->moveNumber % 10);
    unit[n++] = static_cast<char>('A' + node->col);
    unit[n++] = static_cast<char>('A' + node->row);
  }
  if (node == MarkedNode) {
    std::memcpy(unit + n, "!---", 4);
    n += 4;
  }
  Put(OutputFile, unit, n);
  return 1;
}

WCHAR* FormatRdfaTrailer(const SYSTEMTIME* time, WCHAR* buffer) {
  std::int32_t seconds = time->wHour * 3600 + time->wMinute * 60 + time->wSecond;
  wsprintfW(buffer, u"\r\nRDFA-%d-%d-%d-%d\r\n", static_cast<int>(time->wYear),
            static_cast<int>(time->wMonth), static_cast<int>(time->wDay), static_cast<int>(seconds));
  return buffer;
}

void WriteRdfaTrailer() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  WCHAR trailer[40];
  FormatRdfaTrailer(&now, trailer);
  char bytes[80];
  if (WideToAnsi(trailer, bytes, static_cast<int>(sizeof bytes)) == nullptr) return;
  Put(OutputFile, bytes, static_cast<std::int32_t>(std::strlen(bytes)));
}

std::int32_t ReadRdfa(const WCHAR* text) {
  if (!MatchesHeader(text, u":RDFA****:")) return 0;
  MarkedNode = RootNode();
  // A space, a tab, a line break or the terminator ends the data.
  for (const WCHAR* p = text + 10; p[0] > 32; p += 4) {
    WCHAR t = p[0];
    WCHAR u = Peek(p, 1);
    WCHAR c = Peek(p, 2);
    WCHAR r = Peek(p, 3);
    std::int32_t cut = (u == 0 || c == 0 || r == 0) ? 1 : 0;  // the text ends inside the unit
    if (t == u'!') {
      MarkedNode = GetCurrentNode();
    } else if (IsLetterChar(t)) {
      std::int32_t n = 10 * LetterValue(t) + (static_cast<std::int32_t>(u) - u'0');
      std::int32_t col = static_cast<std::int32_t>(c) - u'A';
      std::int32_t row = static_cast<std::int32_t>(r) - u'A';
      if (row == -1 && col == -1 && n > 0) {
        // "@@": the writer's pass, at its move number. Like a move it takes
        // the colour that alternation gives, which is the unit's own in
        // every file the writer made. At a pass no second pass can follow,
        // and the units after it attach to the first.
        while (n < GetNextMoveNumber() && !IsAtRoot()) StepBack();
        AddPass();
      } else if (IsOffBoard(row, col)) {
        break;
      } else if (n == 0) {
        PlaceSetupOrLabel(IsCharUpperW(t) ? Black : White, row, col);
      } else {
        while (n < GetNextMoveNumber() && !IsAtRoot()) StepBack();
        PlayColouredMove(IsCharUpperW(t) ? Black : White, row, col);
      }
    }
    if (cut) break;
  }
  JumpToNode(MarkedNode);
  return 1;
}

// ===========================================================================
// Hangame move list
// ===========================================================================

std::int32_t WriteHangame(HANDLE file) {
  MoveNode* node = RootNode();
  std::int32_t count = 0;
  while (MainLineNext(&node) != nullptr) {
    if (IsPass(node)) continue;
    ++count;
    WCHAR line[48];
    WCHAR colour = (node->flags & 1u) ? u'黒' : u'白';
    wsprintfW(line, u"%d : %c  %d - %c\r\n", static_cast<int>(count), static_cast<int>(colour),
              static_cast<int>(node->row + 1), static_cast<int>(u'A' + node->col));
    char bytes[96];
    if (WideToAnsi(line, bytes, static_cast<int>(sizeof bytes)) == nullptr) continue;
    Put(file, bytes, static_cast<std::int32_t>(std::strlen(bytes)));
  }
  return 1;
}

namespace {

// The end of the line that begins at p: its first CR or LF, or the
// terminator when it is the last line and has no line break.
const WCHAR* HangameLineEnd(const WCHAR* p) {
  while (*p != 0 && *p != u'\r' && *p != u'\n') ++p;
  return p;
}

}  // namespace

std::int32_t ReadHangame(const WCHAR* text) {
  if (!(text[0] == u'1' && Peek(text, 1) == u' ' && Peek(text, 2) == u':' && Peek(text, 3) == u' ')) {
    return 0;
  }
  // Lines end in CR LF as the writer puts them, in LF alone as other
  // programs do, or at the end of the text.
  std::int32_t played = 0;
  const WCHAR* position = text;
  while (*position != 0) {
    const WCHAR* eol = HangameLineEnd(position);
    // The line, cut to its first 31 characters.
    WCHAR line[HangameLineSize] = {};
    std::int32_t length = 0;
    while (position + length < eol && length < HangameLineSize - 1) {
      line[length] = position[length];
      ++length;
    }
    const WCHAR* word = FindChar(line, u'黒');
    std::int32_t colour = Black;
    if (word == nullptr) {
      word = FindChar(line, u'白');
      colour = White;
    }
    if (word == nullptr) break;
    // The row number stands two characters after the colour word.
    std::int32_t number = (Peek(word, 1) != 0 && Peek(word, 2) != 0) ? ParseDecimal(word + 3) : 0;
    const WCHAR* dash = FindChar(line, u'-');
    if (dash == nullptr) break;
    if (number < 1 || number > BoardSize) break;  // row off the board; no overflow in number - 1
    std::int32_t row = number - 1;
    std::int32_t col = static_cast<std::int32_t>(Peek(dash, 2)) - u'A';
    if (IsOffBoard(row, col)) break;
    played |= PlayColouredMove(colour, row, col);
    if (*eol == 0) break;
    position = eol + ((eol[0] == u'\r' && eol[1] == u'\n') ? 2 : 1);
  }
  // A list of which no move could be read is no record: nothing changed,
  // and the open reports the failure.
  return played;
}

// ===========================================================================
// SGF
// ===========================================================================

namespace {

// The setup stones of one colour as a root property, "AB" or "AW" and one
// value per stone in board order; nothing when there is none.
void WriteSgfSetup(HANDLE file, std::int32_t colour) {
  std::int32_t any = 0;
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      if (CellAt(row, col) != colour || !IsSetupStone(row, col)) continue;
      if (!any) Put(file, colour == Black ? "AB" : "AW", 2);
      any = 1;
      char value[4] = {'[', static_cast<char>('a' + col), static_cast<char>('a' + row), ']'};
      Put(file, value, 4);
    }
  }
}

}  // namespace

std::int32_t WriteSgf(HANDLE file) {
  Put(file, "(;\r\nGM[4]FF[4]AP[", 17);
  char tag[40];
  if (WideToAnsi(AppTag, tag, 32) != nullptr) Put(file, tag, static_cast<std::int32_t>(std::strlen(tag)));
  Put(file, "]", 1);
  WriteSgfSetup(file, Black);
  WriteSgfSetup(file, White);
  MoveNode* node = RootNode();
  std::int32_t written = 0;
  while (MainLineNext(&node) != nullptr) {
    // Each node with its own colour; a pass is the empty value, as SGF 4
    // writes it, so that a line where one side moves twice reads back
    // without a pass and one with a pass keeps it.
    char move[8] = {';', (node->flags & 3u) == Black ? 'B' : 'W', '[', ']'};
    std::int32_t n = 3;
    if (!IsPass(node)) {
      move[n++] = static_cast<char>('a' + node->col);
      move[n++] = static_cast<char>('a' + node->row);
    }
    move[n++] = ']';
    if (written % 12 == 0) {
      move[n++] = '\r';
      move[n++] = '\n';
    }
    Put(file, move, n);
    ++written;
  }
  Put(file, "\r\n;)", 4);
  return 1;
}

namespace {

// 1 when p begins with the ASCII characters of s; returns the position after
// them in *end.
std::int32_t Follows(const WCHAR* p, const char* s, const WCHAR** end) {
  for (; *s != 0; ++p, ++s) {
    if (*p != static_cast<WCHAR>(static_cast<unsigned char>(*s))) return 0;
  }
  *end = p;
  return 1;
}

// The point of a value "[cr]" at p (col, row from "a"), or -1, -1 for the
// empty value of a pass when passes are allowed. 0 when p holds neither.
std::int32_t SgfPointAt(const WCHAR* p, std::int32_t allowPass, std::int32_t* row, std::int32_t* col,
                        const WCHAR** end) {
  if (p[0] != u'[') return 0;
  if (allowPass && Peek(p, 1) == u']') {
    *row = -1;
    *col = -1;
    *end = p + 2;
    return 1;
  }
  *col = static_cast<std::int32_t>(Peek(p, 1)) - u'a';
  *row = static_cast<std::int32_t>(Peek(p, 2)) - u'a';
  if (IsOffBoard(*row, *col) || Peek(p, 3) != u']') return 0;
  *end = p + 4;
  return 1;
}

// After the root's application value: an optional "AB" and an optional "AW"
// with their points. The position after them, or null when a property is
// not of that shape.
const WCHAR* SkipOwnSgfSetup(const WCHAR* p) {
  static const char* const Names[2] = {"AB", "AW"};
  for (const char* name : Names) {
    if (!Follows(p, name, &p)) continue;
    std::int32_t row = 0;
    std::int32_t col = 0;
    if (!SgfPointAt(p, 0, &row, &col, &p)) return nullptr;
    while (SgfPointAt(p, 0, &row, &col, &p)) {
    }
  }
  return p;
}

// 1 when the text is what WriteSgf writes: the opening with any application
// value, the setup stones, move nodes on points of the board or passes
// with the line breaks where the writer puts them, and the ending,
// followed by nothing or by one line break (CR LF, LF or CR).
std::int32_t HasOwnSgfShape(const WCHAR* text) {
  const WCHAR* p = text;
  if (!Follows(p, "(;\r\nGM[4]FF[4]AP[", &p)) return 0;
  while (*p != 0 && *p != u']' && *p != u'\\') ++p;
  if (*p != u']') return 0;
  p = SkipOwnSgfSetup(p + 1);
  if (p == nullptr) return 0;
  for (std::int32_t written = 0; p[0] == u';' && (p[1] == u'B' || p[1] == u'W'); ++written) {
    std::int32_t row = 0;
    std::int32_t col = 0;
    if (!SgfPointAt(p + 2, 1, &row, &col, &p)) return 0;
    if (written % 12 == 0 && !Follows(p, "\r\n", &p)) return 0;
  }
  if (!Follows(p, "\r\n;)", &p)) return 0;
  if (*p == u'\r') ++p;
  if (*p == u'\n') ++p;
  return *p == 0 ? 1 : 0;
}

}  // namespace

std::int32_t ReadSgf(const WCHAR* text) {
  // Files of other programs, also those that end in ";)" as this writer's
  // do, go to the general reader, which reads their variations and
  // comments as such.
  if (!HasOwnSgfShape(text)) return 0;
  const WCHAR* p = text + 17;
  while (*p != u']') ++p;
  ++p;
  std::int32_t loaded = 0;
  for (std::int32_t colour = Black; colour <= White; ++colour) {
    if (!Follows(p, colour == Black ? "AB" : "AW", &p)) continue;
    std::int32_t row = 0;
    std::int32_t col = 0;
    while (SgfPointAt(p, 0, &row, &col, &p)) loaded |= PlaceSetupOrLabel(colour, row, col);
  }
  while (p[0] == u';' && (p[1] == u'B' || p[1] == u'W')) {
    const std::int32_t colour = p[1] == u'B' ? Black : White;
    std::int32_t row = 0;
    std::int32_t col = 0;
    SgfPointAt(p + 2, 1, &row, &col, &p);
    if (row == -1) {
      // A pass is the side to move's, as the writer writes it; one of the
      // side that moved last (another program's edit) changes nothing.
      if (colour != GetLastColor() && AddPass() != nullptr) loaded = 1;
    } else {
      loaded |= PlayColouredMove(colour, row, col);
    }
    while (*p == u'\r' || *p == u'\n') ++p;
  }
  // A file of the shape with neither a stone nor a move holds no record.
  return loaded;
}

// ===========================================================================
// Position diagram
// ===========================================================================

std::int32_t WriteDiagram(HANDLE file) {
  // The characters as fixed code page 932 byte pairs, whatever the system's.
  static const char* const WhiteStone = "\x81\x9B";       // ○
  static const char* const BlackStone = "\x81\x9C";       // ●
  static const char* const TopLeft = "\x84\xAC";     // ┏
  static const char* const TopRight = "\x84\xAD";    // ┓
  static const char* const BottomLeft = "\x84\xAF";  // ┗
  static const char* const BottomRight = "\x84\xAE"; // ┛
  static const char* const Star = "\x84\xB4";        // ╋
  static const char* const Top = "\x84\xB6";         // ┯
  static const char* const Left = "\x84\xB5";        // ┠
  static const char* const Bottom = "\x84\xB8";      // ┷
  static const char* const Right = "\x84\xB7";       // ┨
  static const char* const Inside = "\x84\xA9";      // ┼

  const std::int32_t n = BoardSize;
  const std::int32_t near = n > 11 ? 3 : 2;
  const std::int32_t far = n - near - 1;
  const std::int32_t mid = n / 2;
  std::int32_t board[MaxBoardSize * MaxBoardSize] = {};  // row stride MaxBoardSize, like BoardGrid

  // The position at the end of the main line: the setup stones, then its
  // moves, a later move on a point replacing an earlier one.
  for (std::int32_t row = 0; row < n; ++row) {
    for (std::int32_t col = 0; col < n; ++col) {
      if (IsSetupStone(row, col)) board[row * MaxBoardSize + col] = CellAt(row, col);
    }
  }
  MoveNode* node = RootNode();
  while (MainLineNext(&node) != nullptr) {
    if (IsPass(node)) continue;
    board[node->row * MaxBoardSize + node->col] = static_cast<std::int32_t>(node->flags & 3u);
  }

  for (std::int32_t i = 0; i < n; ++i) {
    for (std::int32_t j = 0; j < n; ++j) {
      std::int32_t stone = board[i * MaxBoardSize + j];
      bool star = (i == near && j == near) || (i == near && j == far) || (i == mid && j == mid) ||
                  (i == far && j == near) || (i == far && j == far);
      const char* ch = Inside;
      if (stone == White) ch = WhiteStone;
      else if (stone == Black) ch = BlackStone;
      else if (i == 0 && j == 0) ch = TopLeft;
      else if (i == 0 && j == n - 1) ch = TopRight;
      else if (i == n - 1 && j == 0) ch = BottomLeft;
      else if (i == n - 1 && j == n - 1) ch = BottomRight;
      else if (star) ch = Star;
      else if (i == 0) ch = Top;
      else if (j == 0) ch = Left;
      else if (i == n - 1) ch = Bottom;
      else if (j == n - 1) ch = Right;
      Put(file, ch, 2);
    }
    Put(file, "\r\n", 2);
  }
  return 1;
}
