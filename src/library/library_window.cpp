// The library window. Its board is drawn by the view's painter: while the
// window paints, the view's geometry, font and BoardGrid hold the library's
// board and position, and they are put back before the paint returns (the
// worker never reads BoardGrid). The comment, the board text and the lists
// are child controls of the platform layer.
#include <cstring>
#include <string>
#include <vector>

#include "library/library.h"
#include "library/library_window.h"
#include "platform/controls.h"
#include "record/record.h"
#include "resources/ids.h"
#include "text/text.h"
#include "view/view.h"

namespace {

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

constexpr std::int32_t LibCell = StartCellSize;          // 25: the board 425 pixels square
// With 25-pixel cells the board is 17 * 25 = 425 pixels square, the panel starts at x = 433, the
// client area is 433 + 292 + 8 = 733 wide, the found list starts at y = 451 and the client height
// is 571.
constexpr std::int32_t BoardSide = 17 * LibCell;         // 15 lines and the margins
constexpr std::int32_t PanelX = BoardSide + 8;
constexpr std::int32_t PanelWidth = 292;
constexpr std::int32_t ClientWidth = PanelX + PanelWidth + 8;
constexpr std::int32_t FoundTop = BoardSide + 26;
constexpr std::int32_t ClientHeight = FoundTop + 120;
// There is no sizing frame, as the child controls are placed once in OnCreate and do not follow a
// new size. WS_VISIBLE is left out too: Present shows the window after a library is in State.
constexpr DWORD LibraryStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
const WCHAR ClassName[] = u"GridletLibrary";

// Child control ids (WM_COMMAND of this window only).
constexpr UINT NextListId = LibraryPaneNext;
constexpr UINT BoardTextId = LibraryPaneBoardText;
constexpr UINT CommentId = LibraryPaneComment;
constexpr UINT FoundListId = LibraryPaneFound;

// x and y are the top left corner of the text in client pixels, which matches the TA_LEFT and
// TA_TOP alignment in OnPaint.
struct Label {
  std::int32_t x;
  std::int32_t y;
  const WCHAR* text;
};
const Label Labels[] = {
    {PanelX, 4, u"次の手（ダブルクリックで進む）"},
    {PanelX, 166, u"盤面文字"},
    {PanelX, 216, u"コメント"},
    {8, BoardSide + 4, u"同一局面（選ぶと移動）"},
};

constexpr COLORREF MarkRed = RGB(224, 0, 0);
constexpr COLORREF NextBlue = RGB(0, 0, 255);
constexpr COLORREF CommentFill = RGB(128, 208, 240);
constexpr COLORREF CellYellow = RGB(224, 224, 24);
constexpr COLORREF TextGreen = RGB(0, 96, 0);

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

struct LibraryState {
  HWND window;
  HWND owner;
  HINSTANCE instance;
  Library library;
  // Index into library.nodes, 0 being the root. The text in the two edit panes belongs to this
  // node, so CommitPanes has to run before the index changes.
  std::int32_t current;
  std::int32_t encoding;   // chosen in 文字コード (LibAutomatic ...)
  // Every decoding and encoding of a text in this window goes by this value. EncodingCommand and
  // Present work it out again from encoding.
  std::int32_t effective;  // in effect: never LibAutomatic
  // Set by each edit of the tree and cleared by a successful save or by Present. It puts the star
  // in the title and brings up the question before the library is dropped.
  std::int32_t changed;
  std::u16string name;     // the file; saving goes to it only when it is a .lib
  std::int32_t nameIsLib;
  HWND nextList;
  HWND boardText;
  HWND comment;
  HWND foundList;
  // Entry i is the node behind row i of nextList. Children that are no moves get no row, so a row
  // number is not a child's place among its siblings.
  std::vector<std::int32_t> nextNodes;
  // Entry i is the node behind row i of foundList. The indices can outlive a cut subtree, which
  // OnControl checks for.
  std::vector<std::int32_t> foundNodes;
  // Raised by EN_CHANGE and lowered by CommitPanes or RefreshPanes; while it is 0, CommitPanes
  // does not read the control.
  std::int32_t commentDirty;
  std::int32_t boardTextDirty;
  HDC backBuffer;
  HFONT font;
  // The TextOffset that belongs to font, taken over in OnCreate; the two are lent together.
  std::int32_t textOffset;
  HMENU menu;
};

LibraryState State;
std::int32_t ClassRegistered = 0;

// Both the name a dialog starts with and the one it returns. The next dialog overwrites it, so a
// caller that needs the name for longer has to copy it.
WCHAR DialogName[4096];

// ---------------------------------------------------------------------------
// The view's globals, lent to the library's board while it paints
// ---------------------------------------------------------------------------

struct LentView {
  std::int32_t cellSize;
  std::int32_t boardPixels;
  std::int32_t boardEdge;
  std::int32_t textOffset;
  HFONT font;
  std::int32_t grid[MaxBoardSize * MaxBoardSize];
};

// Saves the view's globals in kept and puts the library's geometry and font in their place. Each
// call needs a ReturnView with the same kept before control goes back to the main view. Two nested
// calls would need two separate keeps, returned in reverse order.
void LendView(LentView* kept, const std::uint8_t* cells) {
  kept->cellSize = CellSize;
  kept->boardPixels = BoardPixels;
  kept->boardEdge = BoardEdge;
  kept->textOffset = TextOffset;
  kept->font = BoardFont;
  std::memcpy(kept->grid, BoardGrid, sizeof kept->grid);
  CellSize = LibCell;
  BoardPixels = BoardSide;
  BoardEdge = BoardSide - LibCell;
  TextOffset = State.textOffset;
  BoardFont = State.font;
  // Without cells the grid keeps the main board's stones. That is enough for callers that need
  // just the geometry, such as the pixel conversion in OnClick.
  if (cells != nullptr) {
    ClearGrid();
    for (std::int32_t row = 0; row < 15; ++row) {
      for (std::int32_t col = 0; col < 15; ++col) {
        // The grid was cleared above, so empty cells need no call. The values 1 and 2 of
        // LibPositionOf are used as the view's cell values unchanged.
        if (cells[row * 15 + col] != 0) SetCell(cells[row * 15 + col], row, col);
      }
    }
  }
}

// Puts back everything LendView changed. The grid is copied back even when no cells were lent,
// which then changes nothing.
void ReturnView(const LentView* kept) {
  CellSize = kept->cellSize;
  BoardPixels = kept->boardPixels;
  BoardEdge = kept->boardEdge;
  TextOffset = kept->textOffset;
  BoardFont = kept->font;
  std::memcpy(BoardGrid, kept->grid, sizeof kept->grid);
}

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// LibPointRowCol returns 0 for a byte that is no board point, and such a byte is shown as a pass.
// Otherwise the point becomes a row-by-row cell index, so H8 with row 7 and column 7 is 7 *
// BoardSize + 7.
std::u16string PointName(std::uint8_t point) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  if (!LibPointRowCol(point, &row, &col)) return u"パス";
  WCHAR name[PointNameSize];
  FormatPointName(row * BoardSize + col, name);
  return name;
}

// Gives the first line that is not empty: for two line feeds followed by "abc" it calls itself
// twice and returns "abc". A text of empty lines alone gives an empty string.
std::u16string FirstLine(const std::u16string& text) {
  const std::size_t end = text.find(u'\n');
  std::u16string line = end == std::u16string::npos ? text : text.substr(0, end);
  if (line.empty() && end != std::u16string::npos) line = FirstLine(text.substr(end + 1));
  // A line of 50 units becomes 40 and an ellipsis. A result from the recursion may already be such
  // a text of 41 units; cutting it again gives the same text.
  return line.size() > 40 ? line.substr(0, 40) + u"…" : line;
}

// Paths here use a slash as separator; a path without one is returned whole.
std::u16string BaseName(const std::u16string& path) {
  const std::size_t slash = path.rfind(u'/');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The first call asks for the length alone. The buffer gets one unit more for the terminating NUL,
// which also makes an empty control work.
std::u16string ControlText(HWND control) {
  const int length = GetControlText(control, nullptr, 0);
  std::vector<WCHAR> buffer(static_cast<std::size_t>(length) + 1);
  GetControlText(control, buffer.data(), length + 1);
  return std::u16string(buffer.data());
}

void Warn(const WCHAR* text) { MessageBoxW(State.window, text, u"", MB_OK | MB_ICONWARNING); }
void Inform(const WCHAR* text) { MessageBoxW(State.window, text, u"", MB_OK | MB_ICONINFORMATION); }
std::int32_t Ask(HWND owner, const WCHAR* text) {
  return MessageBoxW(owner, text, u"", MB_OKCANCEL | MB_ICONQUESTION) == IDOK ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Showing the current node
// ---------------------------------------------------------------------------

void UpdateTitle() {
  // Eleven characters and a NUL hold any 32-bit number, the sign included.
  WCHAR number[12];
  std::u16string title = u"ライブラリ - ";
  title += State.name.empty() ? std::u16string(u"（新規）") : BaseName(State.name);
  title += u" (";
  title += FormatDecimal(LibMoveNumber(State.library, State.current), number);
  title += u"手)";
  if (State.changed) title += u" *";
  SetWindowTextW(State.window, title.c_str());
}

void FillNextList() {
  ClearListItems(State.nextList);
  State.nextNodes.clear();
  const Library& lib = State.library;
  // Rows and nextNodes grow in step: a child that is skipped adds to neither, and a child that is
  // shown adds to both. OnControl depends on this to turn a row into a node.
  for (std::int32_t c = lib.nodes[State.current].firstChild; c != NoLibNode; c = lib.nodes[c].nextSibling) {
    const LibNode& child = lib.nodes[c];
    if (!LibIsMove(child)) continue;
    std::u16string item = PointName(child.point);
    const std::u16string text = LibBoardTextOf(lib, c, State.effective);
    if (!text.empty()) item += u"［" + text + u"］";
    if (child.flags & LibMark) item += u" ★";
    const std::u16string comment = LibCommentOf(lib, c, State.effective);
    if (!comment.empty()) item += u"  " + FirstLine(comment);
    AddListItem(State.nextList, item.c_str());
    State.nextNodes.push_back(c);
  }
}

// Loads both panes from the current node and drops whatever was typed there, so callers run
// CommitPanes first when that text is to be kept.
void RefreshPanes() {
  SetControlText(State.comment, LibCommentOf(State.library, State.current, State.effective).c_str());
  SetControlText(State.boardText, LibBoardTextOf(State.library, State.current, State.effective).c_str());
  // The flags are lowered after the texts are set, so that a change notice raised by setting them
  // does not count as typing.
  State.commentDirty = 0;
  State.boardTextDirty = 0;
  FillNextList();
  UpdateTitle();
}

void Repaint() { InvalidateRect(State.window, nullptr, TRUE); }

// The texts typed into the panes go into the tree before anything else
// reads it. 0 when a text has no code in the encoding in effect (the pane
// is put back).
std::int32_t CommitPanes() {
  // Writes to State.current, and therefore has to run while that is still the node whose text the
  // panes show. Each pane is handled by itself: one text can be stored even when the other is
  // refused.
  std::int32_t ok = 1;
  if (State.commentDirty) {
    State.commentDirty = 0;
    const std::u16string text = ControlText(State.comment);
    // Typing something and taking it back leaves the text equal to the stored one. The tree and
    // the changed flag are then left alone.
    if (text != LibCommentOf(State.library, State.current, State.effective)) {
      if (SetLibComment(&State.library, State.current, text, State.effective)) {
        State.changed = 1;
      } else {
        ok = 0;
      }
    }
  }
  if (State.boardTextDirty) {
    State.boardTextDirty = 0;
    const std::u16string text = ControlText(State.boardText);
    if (text != LibBoardTextOf(State.library, State.current, State.effective)) {
      if (SetLibBoardText(&State.library, State.current, text, State.effective)) {
        State.changed = 1;
      } else {
        ok = 0;
      }
    }
  }
  if (!ok) {
    Warn(u"選んだ文字コードでは書けない文字があります。元に戻しました。");
    // Reloads both panes from the tree. A text that was refused gives way to the stored one, and a
    // text that was accepted just shows again.
    RefreshPanes();
  }
  return ok;
}

void GoTo(std::int32_t node) {
  // Has to come before current changes, or the typed text would land on the new node. The result
  // is not used: a refused text has been reported and put back by then, and the move goes on.
  CommitPanes();
  State.current = node;
  RefreshPanes();
  Repaint();
}

// Counts moves and passes but not board texts on empty points. A node with one move and three
// lettered points therefore counts 1 and is no branch point for OnKey.
std::int32_t MoveChildCount(std::int32_t node) {
  std::int32_t count = 0;
  for (std::int32_t c = State.library.nodes[node].firstChild; c != NoLibNode; c = State.library.nodes[c].nextSibling) {
    if (LibIsMove(State.library.nodes[c])) ++count;
  }
  return count;
}

// Children are kept in file order, so this is the main line's continuation, skipping a board text
// that stands before it.
std::int32_t FirstMoveChild(std::int32_t node) {
  for (std::int32_t c = State.library.nodes[node].firstChild; c != NoLibNode; c = State.library.nodes[c].nextSibling) {
    if (LibIsMove(State.library.nodes[c])) return c;
  }
  return NoLibNode;
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void TextAtPoint(HDC dc, std::int32_t x, std::int32_t y, const std::u16string& text) {
  // TextOffset is the lent one, so this has to be called between LendView and ReturnView.
  TextOutW(dc, x + 1, y - TextOffset - 2, text.c_str(), static_cast<int>(text.size()));
}

void PaintLibraryLayers(HDC dc) {
  const Library& lib = State.library;
  const std::int32_t half = CellSize / 2;
  // The move numbers of the path, the current move's in red.
  std::int32_t number = LibMoveNumber(lib, State.current);
  WCHAR digits[12];
  // Walks from the current node up to the root, with the number falling by one at each move. A
  // pass uses up a number but draws nothing: for H8, pass, I9 the loop draws 3 on I9, counts the
  // pass as 2 and draws 1 on H8.
  for (std::int32_t n = State.current; n > 0; n = lib.nodes[n].parent) {
    // A board text node is no move, so it must be skipped before the number is lowered, or the
    // moves above it would be numbered too low.
    if (!LibIsMove(lib.nodes[n])) continue;
    std::int32_t row = 0;
    std::int32_t col = 0;
    if (LibPointRowCol(lib.nodes[n].point, &row, &col)) {
      // Odd numbers are Black's stones and get white digits, even ones are White's and get black
      // digits. The current move is red on either colour.
      const COLORREF colour = n == State.current ? MarkRed : number % 2 == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
      SetTextColor(dc, colour);
      TextAtPoint(dc, PointCentre(col), PointCentre(row), FormatDecimal(number, digits));
    }
    --number;
  }
  // The next moves: a blue square, doubled for the first; filled when the
  // move has a comment, red when it is marked; board texts on a yellow cell
  // (blue on a move, green on a point that is no move).
  std::int32_t first = 1;
  // Goes through all children, board texts included. The yellow cell comes before the square of
  // the same child, so the blue or red outline stays visible on top of it.
  for (std::int32_t c = lib.nodes[State.current].firstChild; c != NoLibNode; c = lib.nodes[c].nextSibling) {
    const LibNode& child = lib.nodes[c];
    std::int32_t row = -1;
    std::int32_t col = -1;
    LibPointRowCol(child.point, &row, &col);
    const std::int32_t x = PointCentre(col);
    const std::int32_t y = PointCentre(row);
    const std::u16string text = LibBoardTextOf(lib, c, State.effective);
    if (!text.empty() && row >= 0) {
      SelectObject(dc, GetStockObject(DC_PEN));
      SelectObject(dc, GetStockObject(DC_BRUSH));
      SetDCPenColor(dc, CellYellow);
      SetDCBrushColor(dc, CellYellow);
      // Rectangle leaves out its right and bottom edges, hence the + 1. With half = 12 this covers
      // x - 12 to x + 12, a full cell of 25 pixels.
      Rectangle(dc, x - half, y - half, x + half + 1, y + half + 1);
      SetTextColor(dc, LibIsMove(child) ? NextBlue : TextGreen);
      // A cell has room for two units; a longer text is cut here, while the list and the pane show
      // it whole.
      TextAtPoint(dc, x, y, text.size() > 2 ? text.substr(0, 2) : text);
    }
    if (!LibIsMove(child)) continue;
    const std::int32_t hasComment = child.comment != NoLibText || child.oldComment != NoLibText;
    SelectObject(dc, GetStockObject(DC_PEN));
    SetDCPenColor(dc, (child.flags & LibMark) ? MarkRed : NextBlue);
    // A filled square would paint over the board text just drawn, so a move that has both a
    // comment and a text gets the hollow brush.
    if (hasComment && text.empty()) {
      SelectObject(dc, GetStockObject(DC_BRUSH));
      SetDCBrushColor(dc, CommentFill);
    } else {
      SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    }
    // Two pixels inside the cell: half = 12 gives r = 10 and a square 21 pixels wide. The first
    // move's second square, at the full 25, then stands clear around it.
    const std::int32_t r = half - 2;
    Rectangle(dc, x - r, y - r, x + r + 1, y + r + 1);
    if (first) {
      SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
      Rectangle(dc, x - half, y - half, x + half + 1, y + half + 1);
    }
    // Cleared after the first child that is a move, so a board text listed before it does not take
    // the double square.
    first = 0;
  }
}

LRESULT OnPaint(HWND window) {
  std::uint8_t cells[225];
  LibPositionOf(State.library, State.current, cells);
  LentView kept;
  // From here to ReturnView the view's globals describe the library's board. There must be no
  // return in between, or the main window would go on with this geometry and these stones.
  LendView(&kept, cells);
  const PaintOptions options = {false, false, false, false, nullptr, 0};
  RenderBoard(State.backBuffer, options);
  PaintLibraryLayers(State.backBuffer);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // The board is finished in the back buffer and shown in one step. The labels lie outside the
  // board and are drawn straight on the window afterwards.
  PresentBackBuffer(dc, State.backBuffer);
  SelectObject(dc, State.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  SetTextColor(dc, RGB(0, 0, 0));
  for (const Label& label : Labels) {
    TextOutW(dc, label.x, label.y, label.text, TextLength(label.text));
  }
  EndPaint(window, &paint);
  ReturnView(&kept);
  return 0;
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

const WCHAR LibraryFilter[] = u"ライブラリ (*.lib)\0*.lib\0SGF (*.sgf)\0*.sgf\0すべてのファイル(*.*)\0*.*\0";

// The open or save dialog over DialogName; 1 when a name was chosen.
std::int32_t ChooseFile(HWND owner, std::int32_t save, const std::u16string& start) {
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = LibraryFilter;
  dialog.lpstrFile = DialogName;
  dialog.nMaxFile = sizeof DialogName / sizeof DialogName[0];
  // The buffer is cleared in full and the copy stops one unit before its end. A start name
  // therefore stays terminated, and nothing is left of an earlier, longer name.
  for (WCHAR& c : DialogName) c = 0;
  for (std::size_t i = 0; i < start.size() && i + 1 < dialog.nMaxFile; ++i) DialogName[i] = start[i];
  return (save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog)) ? 1 : 0;
}

void ReportReadError(HWND owner, const LibReadResult& result) {
  std::u16string text = u"ライブラリを読み込めません：";
  // These two errors arise before any byte is parsed, so they are shown without an offset. For the
  // others, the offset from the reader is part of the message.
  if (result.error == LibCannotOpen) {
    text += u"ファイルを開けません。";
  } else if (result.error == LibTooLarge) {
    text += u"ファイルが大きすぎます。";
  } else {
    text += Widen(std::to_string(result.offset));
    text += u" バイト目、";
    text += LibReadErrorText(result.error);
    text += u"。";
  }
  MessageBoxW(owner, text.c_str(), u"", MB_OK | MB_ICONWARNING);
}

std::int32_t SaveTo(const std::u16string& name) {
  // Typed text has to reach the tree before it is written. A text that cannot be encoded stops the
  // save, so that no file is written without it.
  if (!CommitPanes()) return 0;
  if (!SaveLibraryFile(name.c_str(), State.library)) {
    Warn(u"書き込みに失敗しました。");
    return 0;
  }
  // Name, kind and changed flag move on after the write has succeeded. A failed save leaves the
  // library marked as changed and tied to its former file.
  State.name = name;
  State.nameIsLib = 1;
  State.changed = 0;
  UpdateTitle();
  Inform(u"ライブラリを保存しました。");
  return 1;
}

void SaveAsCommand() {
  std::u16string start = State.nameIsLib ? State.name : std::u16string();
  if (!State.nameIsLib && !State.name.empty()) {
    // An SGF source: the same name with .lib.
    start = State.name;
    const std::size_t dot = start.rfind(u'.');
    // A slash after the last dot means that the dot is part of a directory name. a/game.sgf
    // becomes a/game.lib, while a.b/game keeps its whole path and becomes a.b/game.lib.
    if (dot != std::u16string::npos && start.find(u'/', dot) == std::u16string::npos) start.resize(dot);
    start += u".lib";
  }
  if (!ChooseFile(State.window, 1, start)) return;
  SaveTo(DialogName);
}

void SaveCommand() {
  // A library read from an SGF file takes this way too, as saving writes .lib bytes, which do not
  // belong under the SGF name. After that first save, nameIsLib is 1 and the name is used
  // directly.
  if (!State.nameIsLib) {
    SaveAsCommand();
    return;
  }
  SaveTo(State.name);
}

void AddCommand() {
  // The panes go into the tree first, since the merge can add to the current node's comment and
  // RefreshPanes then reloads the pane.
  if (!CommitPanes()) return;
  if (!ChooseFile(State.window, 0, std::u16string())) return;
  Library other;
  const LibReadResult result = LoadLibraryFile(DialogName, &other);
  if (result.error != LibReadOk) {
    ReportReadError(State.window, result);
    return;
  }
  // The added file names no encoding, so LibAutomatic is passed for it; its texts are re-encoded
  // to the one in effect here. On 0 the tree is as before, so neither the changed flag nor the
  // panes need an update.
  if (!MergeLibrary(&State.library, State.effective, other, LibAutomatic)) {
    Warn(u"追加するライブラリのコメントは、選んだ文字コードでは書けません。");
    return;
  }
  State.changed = 1;
  RefreshPanes();
  Repaint();
  Inform(u"ライブラリを追加しました。");
}

// ---------------------------------------------------------------------------
// Editing and the other commands
// ---------------------------------------------------------------------------

void PlayAt(std::uint8_t point) {
  if (!CommitPanes()) return;
  // AddLibMove returns an existing child as well as a new one. A grown node array is the sign of a
  // new one, so following a move that is already there does not mark the library as changed.
  const std::size_t before = State.library.nodes.size();
  const std::int32_t node = AddLibMove(&State.library, State.current, point);
  if (State.library.nodes.size() != before) State.changed = 1;
  GoTo(node);
}

// LibNoPoint with AddLibMove makes a pass, so a pass is added and followed like any other move.
void PassCommand() { PlayAt(LibNoPoint); }

void MarkCommand() {
  // The root holds no move, so it cannot be marked here.
  if (State.current == 0) return;
  CommitPanes();
  ToggleLibMark(&State.library, State.current);
  State.changed = 1;
  RefreshPanes();
  Repaint();
}

void DeleteCommand() {
  if (State.current == 0) return;
  if (!Ask(State.window, u"この手以降を削除しますか？")) return;
  CommitPanes();
  // The parent is read before the cut, because current must not stay on a node that is out of the
  // tree.
  const std::int32_t parent = State.library.nodes[State.current].parent;
  DeleteLibSubtree(&State.library, State.current);
  State.changed = 1;
  State.current = parent;
  // The found nodes may be gone.
  ClearListItems(State.foundList);
  State.foundNodes.clear();
  RefreshPanes();
  Repaint();
}

void FindCommand() {
  CommitPanes();
  // The search works on the tree as it is now and refills foundNodes. The loop below adds one row
  // for each node, so rows and nodes keep the same order.
  FindLibPositionOf(State.library, State.current, &State.foundNodes);
  ClearListItems(State.foundList);
  for (std::int32_t node : State.foundNodes) {
    std::u16string item = Widen(LibPathText(State.library, node));
    // The path text is plain ASCII with "pass" for a pass. The replacement does not contain the
    // word searched for, so each round removes one and the loop ends.
    for (std::size_t at = item.find(u"pass"); at != std::u16string::npos; at = item.find(u"pass")) {
      item.replace(at, 4, u"パス");
    }
    // The root's path is empty, yet the root can be among the hits when the board is empty; it
    // gets a name of its own.
    if (item.empty()) item = u"（初手の前）";
    const std::u16string comment = LibCommentOf(State.library, node, State.effective);
    if (!comment.empty()) item += u"  — " + FirstLine(comment);
    AddListItem(State.foundList, item.c_str());
  }
  SetListSelection(State.foundList, -1);
}

// 棋譜へ and ここから詰連珠: the line (and for 棋譜へ the subtree) into the
// main window's record, then the puzzle start through the main window's
// own command.
void ToRecord(UINT puzzleCommand) {
  // While the main window waits for a box or a search, its record stays.
  if (!IsWindowEnabled(State.owner)) {
    Warn(u"メインウィンドウの操作が終わってから行ってください。");
    return;
  }
  CommitPanes();
  // Both checks are needed: a position can be set up from stones without a move, and a record can
  // have moves while the board shows its empty start.
  const std::int32_t hasMoves = ChildCountOf(RootNode()) > 0;
  std::int32_t stones = 0;
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) stones += CellAt(row, col) != 0;
  }
  if ((hasMoves || stones > 0) && !Ask(State.window, u"いまの棋譜を置き換えますか？")) return;
  SendMessageW(State.owner, WM_COMMAND, CommandEditMode, 0);
  // A puzzle takes just the line to the current node, while the command for the record, with
  // puzzleCommand 0, takes the subtree as well.
  const std::int64_t leftOut = LibraryLineToRecord(State.library, State.current, puzzleCommand == 0);
  InvalidateRect(State.owner, nullptr, TRUE);
  if (leftOut > 0) {
    std::u16string text = u"棋譜に入りきらない ";
    text += Widen(std::to_string(leftOut));
    text += u" 手は入れませんでした。";
    Inform(text.c_str());
  }
  // SendMessageW returns after the main window has handled the message. The puzzle command has to
  // come last because it starts from the record just filled.
  if (puzzleCommand != 0) SendMessageW(State.owner, WM_COMMAND, puzzleCommand, 0);
}

// The check mark of 文字コード on the encoding chosen.
void CheckEncodingItems() {
  for (UINT id = CommandLibraryAutomatic; id <= CommandLibraryUtf8; ++id) {
    // The menu ids run in the order of LibEncoding, so the distance from the first id is the
    // encoding itself. The assertions below the command table hold this.
    const UINT mark = static_cast<std::int32_t>(id - CommandLibraryAutomatic) == State.encoding ? MF_CHECKED : MF_UNCHECKED;
    CheckMenuItem(State.menu, id, MF_BYCOMMAND | mark);
  }
  DrawMenuBar(State.window);
}

void EncodingCommand(UINT id) {
  // Typed text is stored under the old encoding before effective changes.
  CommitPanes();
  State.encoding = static_cast<std::int32_t>(id - CommandLibraryAutomatic);
  State.effective = State.encoding == LibAutomatic ? GuessLibEncoding(State.library) : State.encoding;
  CheckEncodingItems();
  RefreshPanes();
  // The rows of the found list contain decoded comments, so the search is run again to show them
  // in the new encoding. It starts from the current node.
  if (!State.foundNodes.empty()) FindCommand();
  Repaint();
}

// One row covers the ids from first to last, both included, and the handler gets the actual id.
// Most rows cover a single id; the encodings share one.
struct CommandRow {
  UINT first;
  UINT last;
  void (*handler)(UINT id);
};

const CommandRow Commands[] = {
    {CommandLibrarySave, CommandLibrarySave, [](UINT) { SaveCommand(); }},
    {CommandLibrarySaveAs, CommandLibrarySaveAs, [](UINT) { SaveAsCommand(); }},
    {CommandLibraryAdd, CommandLibraryAdd, [](UINT) { AddCommand(); }},
    {CommandLibraryClose, CommandLibraryClose, [](UINT) { CloseLibraryWindow(); }},
    {CommandLibraryMark, CommandLibraryMark, [](UINT) { MarkCommand(); }},
    {CommandLibraryDelete, CommandLibraryDelete, [](UINT) { DeleteCommand(); }},
    {CommandLibraryPass, CommandLibraryPass, [](UINT) { PassCommand(); }},
    {CommandLibraryFind, CommandLibraryFind, [](UINT) { FindCommand(); }},
    {CommandLibraryToRecord, CommandLibraryToRecord, [](UINT) { ToRecord(0); }},
    {CommandLibraryBlackPuzzle, CommandLibraryBlackPuzzle, [](UINT) { ToRecord(CommandBlackAttacks); }},
    {CommandLibraryWhitePuzzle, CommandLibraryWhitePuzzle, [](UINT) { ToRecord(CommandWhiteAttacks); }},
    {CommandLibraryAutomatic, CommandLibraryUtf8, EncodingCommand},
};
// The row for the encodings, CheckEncodingItems and EncodingCommand all rely on a gapless run of
// ids: five encodings mean that the last id is the first plus 4.
static_assert(CommandLibraryUtf8 - CommandLibraryAutomatic == LibEncodingCount - 1);
static_assert(CommandLibraryCp932 - CommandLibraryAutomatic == LibCp932 &&
              CommandLibraryGbk - CommandLibraryAutomatic == LibGbk &&
              CommandLibraryCp1252 - CommandLibraryAutomatic == LibCp1252);

// The first matching row wins, so the ranges must not overlap. A null result means that the id is
// no command of this window.
const CommandRow* FindRow(UINT id) {
  for (const CommandRow& row : Commands) {
    if (id >= row.first && id <= row.last) return &row;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

void OnControl(UINT id, UINT code) {
  if (id == NextListId && code == LBN_DBLCLK) {
    const int index = GetListSelection(State.nextList);
    // An empty selection gives a negative index. The upper bound keeps the row within the nodes
    // recorded for the list.
    if (index >= 0 && index < static_cast<int>(State.nextNodes.size())) {
      GoTo(State.nextNodes[static_cast<std::size_t>(index)]);
      FocusWindowClient(State.window);
    }
  } else if (id == FoundListId && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
    const int index = GetListSelection(State.foundList);
    if (index >= 0 && index < static_cast<int>(State.foundNodes.size())) {
      const std::int32_t node = State.foundNodes[static_cast<std::size_t>(index)];
      // A node cut off since the search is no longer in the tree.
      std::int32_t n = node;
      while (n > 0) n = State.library.nodes[n].parent;
      // The walk up the parents ends at 0 for a node that still hangs on the root, and at a
      // negative index otherwise. Then the click does nothing.
      if (n == 0) GoTo(node);
    }
  } else if (id == CommentId && code == EN_CHANGE) {
    State.commentDirty = 1;
  } else if (id == BoardTextId && code == EN_CHANGE) {
    State.boardTextDirty = 1;
  }
}

// Each key works out a target node first, and one GoTo at the end does the move. A key with
// nowhere to go, such as left at the root, leaves next equal to current and repaints nothing.
void OnKey(WPARAM key) {
  const std::int32_t current = State.current;
  std::int32_t next = current;
  switch (key) {
    case VK_LEFT:
      if (current != 0) next = State.library.nodes[current].parent;
      break;
    case VK_RIGHT: {
      const std::int32_t child = FirstMoveChild(current);
      if (child != NoLibNode) next = child;
      break;
    }
    case VK_UP:  // forward to the next branch point (or the line's end)
      // Takes at least one step when it can, so pressing the key on a branch point leaves it. With
      // moves 1, 2, 3 in line and two continuations after 3, it goes from 1 through 2 and stops at
      // 3.
      while (FirstMoveChild(next) != NoLibNode) {
        next = FirstMoveChild(next);
        if (MoveChildCount(next) != 1) break;
      }
      break;
    case VK_DOWN:  // back to the previous branch point (or the root)
      // Steps to the parent before testing, so a branch point does not hold itself. Without a
      // branch above, the loop ends at the root.
      while (next != 0) {
        next = State.library.nodes[next].parent;
        if (MoveChildCount(next) > 1) break;
      }
      break;
    case VK_HOME:
      next = 0;
      break;
    case VK_DELETE:
      DeleteCommand();
      // DeleteCommand chooses the new current node and refreshes by itself, so the GoTo below must
      // not run with the old index.
      return;
    default:
      return;
  }
  if (next != current) GoTo(next);
}

// Ctrl + click: a letter on an empty point of this position (the first of
// A-Z that no point here shows yet), or off again.
void ToggleTextPoint(std::uint8_t point) {
  if (!CommitPanes()) return;
  std::uint8_t cells[225];
  LibPositionOf(State.library, State.current, cells);
  std::int32_t row = 0;
  std::int32_t col = 0;
  LibPointRowCol(point, &row, &col);
  // The point comes from OnClick with row and column already within 0 to 14, so the index stays
  // inside the 225 cells.
  if (cells[row * 15 + col] != 0) return;
  // The last argument asks for a child that is no move; a move at the same point is left alone by
  // the toggle.
  const std::int32_t existing = FindLibChild(State.library, State.current, point, 1);
  if (existing != NoLibNode) {
    DeleteLibSubtree(&State.library, existing);
  } else {
    char16_t letter = u'A';
    for (; letter <= u'Z'; ++letter) {
      std::int32_t used = 0;
      for (std::int32_t c = State.library.nodes[State.current].firstChild; c != NoLibNode;
           c = State.library.nodes[c].nextSibling) {
        // Texts on moves count as used too. With A and C shown, the next letter is B.
        if (LibBoardTextOf(State.library, c, State.effective) == std::u16string(1, letter)) used = 1;
      }
      if (!used) break;
    }
    // All 26 letters are in use here, and nothing has been added or marked as changed yet.
    if (letter > u'Z') return;
    const std::int32_t node = AddLibTextPoint(&State.library, State.current, point);
    SetLibBoardText(&State.library, node, std::u16string(1, letter), State.effective);
  }
  State.changed = 1;
  RefreshPanes();
  Repaint();
}

void OnClick(LPARAM lParam, std::int32_t right) {
  const std::int32_t x = LOWORD(lParam);
  const std::int32_t y = HIWORD(lParam);
  // LOWORD and HIWORD give unsigned values, so a coordinate of -1 arrives as 65535 and fails this
  // test as well.
  if (x >= BoardSide || y >= BoardSide) return;
  if (right) {
    // A right click goes back one node; at the root it does nothing.
    if (State.current != 0) GoTo(State.library.nodes[State.current].parent);
    return;
  }
  LentView kept;
  // PixelToIndex goes by the view's cell size, so the library's has to be in place for the two
  // calls. The main board may be shown at another size.
  LendView(&kept, nullptr);
  const std::int32_t col = PixelToIndex(x);
  const std::int32_t row = PixelToIndex(y);
  ReturnView(&kept);
  if (row < 0 || col < 0 || row >= 15 || col >= 15) return;
  const std::uint8_t point = LibPointOf(row, col);
  if (GetKeyState(VK_CONTROL) < 0) {
    ToggleTextPoint(point);
    return;
  }
  // An existing child is followed before the stones are looked at. That spares the position and
  // cannot change the tree.
  const std::int32_t child = FindLibChild(State.library, State.current, point, 0);
  if (child != NoLibNode) {
    GoTo(child);
    return;
  }
  std::uint8_t cells[225];
  LibPositionOf(State.library, State.current, cells);
  // A new move needs an empty point. The cells are those after the current node.
  if (cells[row * 15 + col] != 0) return;
  PlayAt(point);
}

void OnDrop(HDROP drop) {
  WCHAR name[4096];
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
  const UINT length = count == 1 ? DragQueryFileW(drop, 0, nullptr, 0) : 0;
  // One file at a time is taken, and its name must leave room for the NUL: 4095 units fit, 4096 do
  // not.
  if (count == 1 && length < 4096) DragQueryFileW(drop, 0, name, 4096);
  // The name has been copied by now, so the drop can be released before the file is opened, which
  // may wait for an answer from the user.
  DragFinish(drop);
  if (count == 1 && length < 4096) OpenLibraryWindow(State.owner, State.instance, name);
}

LRESULT OnCreate(HWND window) {
  State.window = window;
  // The board's font at the library's cell size, and its text offset.
  const std::int32_t cellSize = CellSize;
  // CreateBoardFont works from CellSize and sets TextOffset, both of which belong to the main
  // view. They are kept here and put back before the first return.
  const std::int32_t textOffset = TextOffset;
  CellSize = LibCell;
  HFONT font = CreateBoardFont(window);
  if (font == nullptr) font = CreateBoardFont(window);  // the first call only fills the description
  State.font = font;
  State.textOffset = TextOffset;
  // The back buffer is made with the library's board size in the globals. State.font and
  // State.textOffset must be set by now, since LendView lends them.
  LentView kept;
  LendView(&kept, nullptr);
  State.backBuffer = CreateBackBuffer(window);
  ReturnView(&kept);
  CellSize = cellSize;
  TextOffset = textOffset;
  // A result of -1 makes CreateWindowExW fail, and MakeWindow then gives 0.
  if (State.font == nullptr || State.backBuffer == nullptr) return -1;
  State.nextList = CreateListBox(window, NextListId, PanelX, 24, PanelWidth, 136);
  State.boardText = CreateTextBox(window, BoardTextId, PanelX, 186, PanelWidth, 24, 0);
  State.comment = CreateTextBox(window, CommentId, PanelX, 236, PanelWidth, BoardSide - 236, TEXTBOX_MULTILINE);
  State.foundList = CreateListBox(window, FoundListId, 8, FoundTop, ClientWidth - 16, ClientHeight - FoundTop - 6);
  if (!State.nextList || !State.boardText || !State.comment || !State.foundList) return -1;
  return 0;
}

LRESULT OnDestroy() {
  // The handles are tested because a window whose creation failed may come here with some of them
  // missing.
  if (State.backBuffer != nullptr) DestroyBackBuffer(State.backBuffer);
  if (State.font != nullptr) DeleteObject(State.font);
  State.backBuffer = nullptr;
  State.font = nullptr;
  // A null window is the sign for the rest of the code that no library is open. The next Present
  // then makes a new window and does not ask about changes.
  State.window = nullptr;
  if (State.menu != nullptr) DestroyMenu(State.menu);
  State.menu = nullptr;
  State.nextList = State.boardText = State.comment = State.foundList = nullptr;
  // The memory of a large library goes with the window.
  Library none;
  NewLibrary(&none);
  // Swapping hands the old arrays to the local variable, which frees them at the end of this
  // function. Assigning an empty library could keep their capacity.
  std::swap(State.library, none);
  State.nextNodes.clear();
  State.foundNodes.clear();
  return 0;
}

LRESULT LibraryWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window);
    case WM_DESTROY:
      return OnDestroy();
    case WM_PAINT:
      return OnPaint(window);
    case WM_CLOSE:
      // Closing goes through the same question as the menu command. The window is destroyed from
      // there, not by the default handling.
      CloseLibraryWindow();
      return 0;
    case WM_KEYDOWN:
      OnKey(wParam);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnClick(lParam, message == WM_RBUTTONDOWN);
      return 0;
    case WM_DROPFILES:
      OnDrop(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_COMMAND:
      // A nonzero lParam is the handle of the child control that sent the notice. Menu commands
      // have 0 there and are looked up in the table; an id without a row is dropped.
      if (lParam != 0) {
        OnControl(LOWORD(wParam), HIWORD(wParam));
      } else if (const CommandRow* row = FindRow(LOWORD(wParam))) {
        row->handler(LOWORD(wParam));
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

std::int32_t MakeWindow(HWND owner, HINSTANCE instance) {
  // One window serves all libraries: when it is open already, Present just replaces its contents.
  if (State.window != nullptr) return 1;
  if (!RegisterLibraryClass(instance)) return 0;
  RECT outer = {0, 0, ClientWidth, ClientHeight};
  // Turns the client size into the outer size; TRUE makes room for the menu bar.
  AdjustWindowRectEx(&outer, LibraryStyle, TRUE, WS_EX_ACCEPTFILES);
  // Beside the main window, so that it never covers the board.
  RECT main = {0, 0, 0, 0};
  GetWindowRect(owner, &main);
  State.owner = owner;
  State.instance = instance;
  HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(MenuLibrary));
  HWND window = CreateWindowExW(WS_EX_ACCEPTFILES, ClassName, u"ライブラリ", LibraryStyle, main.right, main.top,
                                outer.right - outer.left, outer.bottom - outer.top, owner, menu, instance, nullptr);
  if (window == nullptr) {
    if (menu != nullptr) DestroyMenu(menu);
    return 0;
  }
  // Set after the window has been made. If creation fails, State.menu is still null during
  // OnDestroy and the menu is destroyed once, in the branch above.
  State.menu = menu;
  return 1;
}

// Puts a library read into the window: asked first when the one open has
// changes. -1 kept the old one, 0 the window could not be made, 1 shown.
std::int32_t Present(HWND owner, HINSTANCE instance, Library* library, const WCHAR* name, std::int32_t isLib) {
  if (State.window != nullptr) {
    // Committing can set changed, so it has to come before the question.
    CommitPanes();
    if (State.changed && !Ask(State.window, u"ライブラリの変更を破棄して開きますか？")) return -1;
  }
  if (!MakeWindow(owner, instance)) return 0;
  // From here on the caller's object holds the former library and frees it. Both earlier returns
  // leave State.library and the caller's object as they were.
  std::swap(State.library, *library);
  State.name = name;
  State.nameIsLib = isLib;
  State.changed = 0;
  State.encoding = LibAutomatic;
  State.effective = GuessLibEncoding(State.library);
  // The node marked as the start, if any.
  std::vector<std::int32_t> order;
  LibPreorder(State.library, &order);
  State.current = 0;
  // The first marked node in pre-order wins when a file marks several. Without a mark the root is
  // shown.
  for (std::int32_t node : order) {
    if (State.library.nodes[node].flags & LibStart) {
      State.current = node;
      break;
    }
  }
  ClearListItems(State.foundList);
  // The found nodes are indices into the former library and mean nothing in the new one.
  State.foundNodes.clear();
  CheckEncodingItems();
  RefreshPanes();
  ShowWindow(State.window, SW_SHOW);
  MakeTransientFor(State.window, owner);
  FocusWindowClient(State.window);
  Repaint();
  return 1;
}

// Whether an SGF tree read as a library fits the record whole.
std::int32_t FitsRecord(const Library& library) {
  const LibSummary summary = SummariseLibrary(library);
  // One node of the record's pool is left for the root, which the summary does not count among the
  // moves.
  if (summary.moves > NodePoolSize - 1) return 0;
  for (std::size_t i = 0; i < library.nodes.size(); ++i) {
    if (LibChildCount(library, static_cast<std::int32_t>(i)) > MaxChildren) return 0;
  }
  return 1;
}

}  // namespace

std::int32_t RegisterLibraryClass(HINSTANCE instance) {
  // The class is registered once for the whole run, so both an early call and the one in
  // MakeWindow can come here.
  if (ClassRegistered) return 1;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = LibraryWindowProc;
  wc.hInstance = instance;
  wc.hbrBackground = CreateSolidBrush(RGB(236, 236, 236));
  wc.lpszClassName = ClassName;
  wc.hCursor = static_cast<HCURSOR>(LoadImageW(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  if (RegisterClassExW(&wc) == 0) return 0;
  ClassRegistered = 1;
  return 1;
}

// A null name brings up the open dialog. The result is 1 when shown, 0 after an error that has
// been reported, and -1 when the user cancelled or kept the library already open.
std::int32_t OpenLibraryWindow(HWND owner, HINSTANCE instance, const WCHAR* name) {
  if (name == nullptr) {
    if (!ChooseFile(owner, 0, std::u16string())) return -1;
    name = DialogName;
  }
  // name may point into DialogName, which other dialogs reuse, so the name is copied before any
  // further box can open.
  const std::u16string chosen = name;
  Library library;
  const LibReadResult result = LoadLibraryFile(chosen.c_str(), &library);
  if (result.error != LibReadOk) {
    ReportReadError(State.window != nullptr ? State.window : owner, result);
    return 0;
  }
  // Whatever was read without error and is not SGF counts as a .lib, so the plain save command may
  // write back to that name.
  const std::int32_t shown = Present(owner, instance, &library, chosen.c_str(), result.kind != LibFileSgf);
  if (shown == 0) MessageBoxW(owner, u"ライブラリのウィンドウを開けません。", u"", MB_OK | MB_ICONWARNING);
  return shown;
}

// Returns 1 when the file has been dealt with here, even if reading failed or the user kept the
// old library, and 0 when the caller should go on with it as another kind of file.
std::int32_t OpenLibraryInstead(HWND owner, HINSTANCE instance, const WCHAR* name) {
  Library library;
  const LibReadResult result = LoadLibraryFile(name, &library);
  if (result.kind == LibFileLib) {
    if (result.error != LibReadOk) {
      ReportReadError(owner, result);
    } else if (Present(owner, instance, &library, name, 1) == 0) {
      MessageBoxW(owner, u"ライブラリのウィンドウを開けません。", u"", MB_OK | MB_ICONWARNING);
    }
    return 1;
  }
  // An SGF file comes to this window when it is too large for the record. One that fits, or that
  // fails to read here, is left to the caller with 0.
  if (result.kind == LibFileSgf && result.error == LibReadOk && !FitsRecord(library)) {
    if (Present(owner, instance, &library, name, 0) == 0) {
      MessageBoxW(owner, u"ライブラリのウィンドウを開けません。", u"", MB_OK | MB_ICONWARNING);
    }
    return 1;
  }
  return 0;
}

HWND LibraryWindow() { return State.window; }
// A reference to the live tree, not a copy: opening, editing or closing changes what it shows.
const Library& ShownLibrary() { return State.library; }
std::int32_t ShownLibraryNode() { return State.current; }

// The handles are null while no window is open, the same answer as for an unknown pane.
HWND LibraryPane(std::int32_t pane) {
  switch (pane) {
    case LibraryPaneNext:
      return State.nextList;
    case LibraryPaneBoardText:
      return State.boardText;
    case LibraryPaneComment:
      return State.comment;
    case LibraryPaneFound:
      return State.foundList;
    default:
      return nullptr;
  }
}

// Returns 1 when no window is left, including when none was open, and 0 when the user chose to
// keep it.
std::int32_t CloseLibraryWindow() {
  if (State.window == nullptr) return 1;
  // Text still in the panes counts as a change, so it has to be committed before the flag is
  // tested.
  CommitPanes();
  if (State.changed && !Ask(State.window, u"ライブラリは変更されています。保存せずに閉じますか？")) return 0;
  DestroyWindow(State.window);
  return 1;
}

std::int32_t HasLibraryCommandHandler(UINT id) { return FindRow(id) != nullptr ? 1 : 0; }
