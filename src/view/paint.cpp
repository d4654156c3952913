// The twelve layers of the board picture, drawn from scratch on every paint,
// and the forbidden points a player may ask for.

#include "engine/forbidden_points.h"
#include "engine/rules.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "text/text.h"
#include "view/view.h"

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

constexpr COLORREF BoardYellow = RGB(224, 224, 24);
constexpr COLORREF CoordinateGreen = RGB(32, 144, 32);
constexpr COLORREF LabelBlue = RGB(0, 0, 255);
constexpr COLORREF PassBlue = RGB(128, 208, 240);
constexpr COLORREF BlackColour = RGB(0, 0, 0);
constexpr COLORREF WhiteColour = RGB(255, 255, 255);
constexpr COLORREF ForbiddenRed = RGB(255, 0, 0);
constexpr COLORREF PrintGrey = RGB(192, 192, 192);

const BoardPalette ScreenPalette = {
    BackgroundGreen, BoardYellow, BlackColour, CoordinateGreen, BlackColour, BlackColour, WhiteColour,
    WhiteColour,  // no outline
    ForbiddenRed, LabelBlue, PassBlue, BackgroundGreen, WhiteColour, BlackColour};

// White paper, black ink: white stones are outlined, and the marks that
// are coloured on the screen are black (the pass marker a light grey).
const BoardPalette PrintPalette = {
    WhiteColour, WhiteColour, BlackColour, BlackColour, BlackColour, BlackColour, WhiteColour, BlackColour,
    BlackColour, BlackColour, PrintGrey, BlackColour, WhiteColour, BlackColour};

// The palette and the numbering of the paint under way.
static const BoardPalette* Colours = &ScreenPalette;
static std::int32_t NumberBase = 0;

void UsePalette(const BoardPalette* palette) { Colours = palette != nullptr ? palette : &ScreenPalette; }
void NumberMovesAfter(std::int32_t moveNumber) { NumberBase = moveNumber > 0 ? moveNumber : 0; }

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

static std::int32_t Half() { return CellSize / 2; }

static void UseDcPenAndBrush(HDC dc, COLORREF pen, COLORREF brush) {
  SelectObject(dc, GetStockObject(DC_PEN));
  SelectObject(dc, GetStockObject(DC_BRUSH));
  SetDCPenColor(dc, pen);
  SetDCBrushColor(dc, brush);
}

// The cell square around (x, y): exactly one cell, 2 * half + 1 pixels.
static void CellSquare(HDC dc, std::int32_t x, std::int32_t y) {
  const std::int32_t half = Half();
  Rectangle(dc, x - half, y - half, x + half + 1, y + half + 1);
}

static void InnerSquare(HDC dc, std::int32_t x, std::int32_t y) {
  const std::int32_t r = Half() - 2;
  Rectangle(dc, x - r, y - r, x + r + 1, y + r + 1);
}

static void TextAt(HDC dc, std::int32_t x, std::int32_t y, const WCHAR* text) {
  TextOutW(dc, x, y, text, TextLength(text));
}

// A text on a point: centred on the point's column, lifted by TextOffset.
static void PointText(HDC dc, std::int32_t x, std::int32_t y, const WCHAR* text) {
  TextAt(dc, x + 1, y - TextOffset - 2, text);
}

// The pixel centre of a node's point; a pass (-1, -1) lands in the top-left
// margin cell.
static std::int32_t NodeX(const MoveNode* node) { return PointCentre(node->col); }
static std::int32_t NodeY(const MoveNode* node) { return PointCentre(node->row); }

static void PaintStones(HDC dc, std::int32_t bit) {
  const std::int32_t half = Half();
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      if ((CellAt(row, col) & bit) == 0) continue;
      const std::int32_t x = PointCentre(col);
      const std::int32_t y = PointCentre(row);
      Ellipse(dc, x - half, y - half, x + half + 1, y + half + 1);
    }
  }
}

// The numbers of the moves of the path whose colour has the bit, counted
// from the move after NumberBase; the root and passes are not numbered,
// setup stones are no moves of the path.
static void PaintNumbers(HDC dc, std::uint32_t bit) {
  MoveNode* node = GetCurrentNode();
  WCHAR digits[12];
  while (IsRootNode(node) == 0 && node->moveNumber > NumberBase) {
    if ((node->flags & bit) != 0 && node->row != -1 && node->col != -1) {
      PointText(dc, NodeX(node), NodeY(node), FormatDecimal(node->moveNumber - NumberBase, digits));
    }
    ParentStep(&node);
  }
}

// An x centred on (x, y): two diagonals of 2r + 1 pixels, two pixels thick
// up to cell 39 and three from 40.
static void Cross(HDC dc, std::int32_t x, std::int32_t y) {
  const std::int32_t r = CellSize / 5;
  const std::int32_t width = 2 + CellSize / 40;
  for (std::int32_t k = 0; k < width; ++k) {
    const std::int32_t s = k - (width - 1) / 2;
    MoveToEx(dc, x - r + s, y - r, nullptr);
    LineTo(dc, x + r + 1 + s, y + r + 1);  // LineTo leaves its end point out
    MoveToEx(dc, x + r + s, y - r, nullptr);
    LineTo(dc, x - r - 1 + s, y + r + 1);
  }
}

// ---------------------------------------------------------------------------
// Layers
// ---------------------------------------------------------------------------

void PaintBackground(HDC dc) {
  UseDcPenAndBrush(dc, Colours->margin, Colours->margin);
  Rectangle(dc, 0, 0, BoardPixels, BoardPixels);
}

void PaintBoardArea(HDC dc) {
  UseDcPenAndBrush(dc, Colours->board, Colours->board);
  Rectangle(dc, CellSize, CellSize, BoardEdge, BoardEdge);
}

void PaintGridLines(HDC dc) {
  UseDcPenAndBrush(dc, Colours->lines, Colours->lines);
  // From the centre of the first line to the centre of the last; LineTo
  // leaves its end point out.
  const std::int32_t first = (3 * CellSize) / 2;
  const std::int32_t last = ((2 * BoardSize + 1) * CellSize) / 2;
  for (std::int32_t i = 0; i < BoardSize; ++i) {
    const std::int32_t p = PointCentre(i);
    MoveToEx(dc, p, first, nullptr);
    LineTo(dc, p, last);
    MoveToEx(dc, first, p, nullptr);
    LineTo(dc, last, p);
  }
}

void PaintStarPoints(HDC dc) {
  UseDcPenAndBrush(dc, Colours->lines, Colours->lines);
  const std::int32_t nearLine = BoardSize > 11 ? 3 : 2;
  const std::int32_t farLine = BoardSize - 1 - nearLine;
  const std::int32_t mid = BoardSize / 2;
  const std::int32_t points[5][2] = {
      {nearLine, nearLine}, {farLine, nearLine}, {mid, mid}, {nearLine, farLine}, {farLine, farLine}};
  for (const auto& point : points) {
    const std::int32_t x = PointCentre(point[1]);
    const std::int32_t y = PointCentre(point[0]);
    Ellipse(dc, x - 2, y - 2, x + 3, y + 3);  // 5 pixels across at any cell size
  }
}

void PaintCoordinates(HDC dc) {
  SetTextColor(dc, Colours->coordinates);
  const std::int32_t half = Half();
  WCHAR text[12];
  for (std::int32_t i = 0; i < BoardSize; ++i) {
    const std::int32_t p = PointCentre(i);
    text[0] = static_cast<WCHAR>(u'A' + i);  // A to S, none skipped
    text[1] = 0;
    TextAt(dc, p + 1, TextOffset, text);
    TextAt(dc, p + 1, BoardEdge + TextOffset, text);
    FormatDecimal(i + 1, text);  // row 0 at the top is "1"
    TextAt(dc, half + 1, p - half + TextOffset, text);
    TextAt(dc, BoardEdge + half + 1, p - half + TextOffset, text);
  }
}

void PaintBlackStones(HDC dc) {
  UseDcPenAndBrush(dc, Colours->blackOutline, Colours->blackStone);
  PaintStones(dc, Black);
}

void PaintWhiteStones(HDC dc) {
  UseDcPenAndBrush(dc, Colours->whiteOutline, Colours->whiteStone);
  PaintStones(dc, White);
}

void PaintForbiddenPoints(HDC dc) {
  if (GetLastColor() != White) return;  // Black is not to move
  // The painter's own board: the worker's search may be using WorkBoard.
  static RenjuBoard board;
  static std::int32_t points[MaxBoardSize * MaxBoardSize];
  CopyGridToBoard(board);
  const std::int32_t count = FindForbiddenPoints(board, points);
  SelectObject(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, Colours->forbidden);
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t row = 0;
    std::int32_t col = 0;
    SplitPointIndex(&row, &col, points[i]);
    Cross(dc, PointCentre(col), PointCentre(row));
  }
}

void PaintBranchLabels(HDC dc) {
  UseDcPenAndBrush(dc, Colours->board, Colours->board);
  SetTextColor(dc, Colours->label);
  for (std::int32_t slot = ChildCount() - 1; slot >= 0; --slot) {
    const MoveNode* child = ChildAt(slot);
    const WCHAR label = LabelOf(child);
    if (label == 0) continue;
    const std::int32_t x = NodeX(child);
    const std::int32_t y = NodeY(child);
    CellSquare(dc, x, y);  // hides the grid lines under the label
    const WCHAR text[2] = {label, 0};
    PointText(dc, x, y, text);
  }
}

void PaintPassMarker(HDC dc) {
  if (IsPassNode() == 0) return;
  UseDcPenAndBrush(dc, Colours->pass, Colours->pass);
  SetTextColor(dc, Colours->passNumber);
  const std::int32_t half = Half();
  Ellipse(dc, 0, 0, 2 * half + 1, 2 * half + 1);
  WCHAR digits[12];
  const std::int32_t number = GetCurrentNode()->moveNumber - NumberBase;
  if (number > 0) PointText(dc, half, half, FormatDecimal(number, digits));
}

void PaintNumbersOnBlack(HDC dc) {
  SetTextColor(dc, Colours->numberOnBlack);
  PaintNumbers(dc, Black);
}

void PaintNumbersOnWhite(HDC dc) {
  SetTextColor(dc, Colours->numberOnWhite);
  PaintNumbers(dc, White);
}

void PaintNextMarks(HDC dc) {
  SelectObject(dc, GetStockObject(DC_PEN));
  SetDCPenColor(dc, Colours->label);
  SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  if (const MoveNode* first = FirstChild()) {
    CellSquare(dc, NodeX(first), NodeY(first));
    InnerSquare(dc, NodeX(first), NodeY(first));
  }
  for (std::int32_t slot = ChildCount() - 1; slot >= 0; --slot) {
    const MoveNode* child = ChildAt(slot);
    if (LabelOf(child) == 0) InnerSquare(dc, NodeX(child), NodeY(child));
  }
}

// ---------------------------------------------------------------------------
// The picture
// ---------------------------------------------------------------------------

void RenderBoard(HDC backBuffer, const PaintOptions& options) {
  UsePalette(options.palette);
  NumberMovesAfter(options.numberAfter);
  SelectObject(backBuffer, BoardFont);
  SetBkMode(backBuffer, TRANSPARENT);
  SetTextAlign(backBuffer, TA_CENTER | TA_TOP);
  SetTextCharacterExtra(backBuffer, -1);  // two- and three-digit numbers fit on a stone

  PaintBackground(backBuffer);
  PaintBoardArea(backBuffer);
  PaintGridLines(backBuffer);
  PaintStarPoints(backBuffer);
  PaintCoordinates(backBuffer);
  PaintBlackStones(backBuffer);
  PaintWhiteStones(backBuffer);
  if (options.forbiddenPoints) PaintForbiddenPoints(backBuffer);
  if (options.editMarks) {
    PaintBranchLabels(backBuffer);
    PaintPassMarker(backBuffer);
  }
  if (options.moveNumbers) {
    PaintNumbersOnBlack(backBuffer);
    PaintNumbersOnWhite(backBuffer);
  }
  if (options.nextMarks) PaintNextMarks(backBuffer);
  UsePalette(nullptr);
  NumberMovesAfter(0);
}
