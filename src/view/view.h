// The board view: the geometry of the square client area, the back buffer
// every paint is drawn into, the one board font, and the twelve layers of
// the picture. User-interface thread only.
#pragma once

#include <cstdint>

#include "platform/win.h"

// ---------------------------------------------------------------------------
// Geometry constants
// ---------------------------------------------------------------------------

constexpr std::int32_t MinCellSize = 15;
constexpr std::int32_t MaxCellSize = 45;
constexpr std::int32_t StartCellSize = 25;  // the 425 x 425 client area of start-up

// The pale green of the margins, also the window class background.
constexpr COLORREF BackgroundGreen = RGB(208, 255, 208);

// The main window's style; the fit computes its outer size with it.
constexpr DWORD MainWindowStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

// ---------------------------------------------------------------------------
// View state (set by FitWindowToBoard and CreateBoardFont)
// ---------------------------------------------------------------------------

// Side of one cell: odd, 15 ... 45. The square is BoardSize + 2 cells wide,
// a one-cell margin around the lines; BoardPixels is 0 until the first fit.
extern std::int32_t CellSize;
extern std::int32_t BoardPixels;  // (BoardSize + 2) * CellSize
extern std::int32_t BoardEdge;    // BoardPixels - CellSize: where the far margins begin
// Vertical text offset from the cell and the font height; may be 0 or
// negative on dense screens.
extern std::int32_t TextOffset;
// Filled on the first CreateBoardFont call; only lfHeight changes later.
extern LOGFONTW BoardFontDescription;
extern std::int32_t BoardFontReady;

// The two view objects, held for the window procedure and replaced at every
// fit: the font and the memory context with its own bitmap.
extern HFONT BoardFont;
extern HDC BackBuffer;

// ---------------------------------------------------------------------------
// Geometry, font and back buffer
// ---------------------------------------------------------------------------

// Picks the cell size from the dimension the user changed more and snaps
// the window (same top-left corner) to the exact square.
void FitWindowToBoard(HWND window);
// Sets CellSize (odd, MinCellSize ... MaxCellSize) and the sizes that follow
// from it: the fit's choice, or the cell of a picture drawn without a window.
void SetCellSize(std::int32_t cell);
// Line index 0 ... BoardSize - 1 of a client pixel coordinate, -1 in the margins.
std::int32_t PixelToIndex(std::int32_t pixel);
// ((2k + 3) * CellSize) / 2: the middle pixel of the cell of line k; k = -1
// is the top-left margin cell, where a pass is drawn.
std::int32_t PointCentre(std::int32_t k);
// First call: fills the description and returns null. Later: a font two
// fifths of the cell plus 2 points high, and TextOffset to go with it.
HFONT CreateBoardFont(HWND window);
// A memory context with a fresh BoardPixels-square bitmap selected.
HDC CreateBackBuffer(HWND window);
void PresentBackBuffer(HDC target, HDC backBuffer);
// Deletes the memory context, then its bitmap (never a selected object).
void DestroyBackBuffer(HDC backBuffer);

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

// The colours of the picture, layer by layer. The window paints with
// ScreenPalette; PrintPalette is the black-on-white diagram of books and
// magazines.
struct BoardPalette {
  COLORREF margin;         //  1
  COLORREF board;          //  2, and the square under a branch label
  COLORREF lines;          //  3-4: grid lines and star points
  COLORREF coordinates;    //  5
  COLORREF blackStone;     //  6
  COLORREF blackOutline;
  COLORREF whiteStone;     //  7
  COLORREF whiteOutline;
  COLORREF forbidden;      //  the crosses
  COLORREF label;          //  8, and the next-move marks (12)
  COLORREF pass;           //  9: the marker's disc and its number
  COLORREF passNumber;
  COLORREF numberOnBlack;  // 10
  COLORREF numberOnWhite;  // 11
};

extern const BoardPalette ScreenPalette;
extern const BoardPalette PrintPalette;

// What a paint draws besides layers 1-7, which are always drawn. The caller
// fills it from the mode and the show flags at every paint; the fields
// after forbiddenPoints serve pictures and stay zero for the window.
struct PaintOptions {
  bool editMarks;        //  8-9: branch labels and the pass marker (EditMode)
  bool moveNumbers;      // 10-11 (ShowMoveNumbers)
  bool nextMarks;        // 12 (ShowNextMarks)
  bool forbiddenPoints;  // the red crosses, after 7 ("禁点表示" checked)
  const BoardPalette* palette;  // null: ScreenPalette
  // Moves up to this move number carry no number and those after it are
  // numbered from 1 (an answer under its diagram); 0 numbers every move.
  std::int32_t numberAfter;
};

// Draws the whole picture into the back buffer: layers 1-7, then those the
// options ask for.
void RenderBoard(HDC backBuffer, const PaintOptions& options);

void PaintBackground(HDC dc);       //  1
void PaintBoardArea(HDC dc);        //  2
void PaintGridLines(HDC dc);        //  3
void PaintStarPoints(HDC dc);       //  4
void PaintCoordinates(HDC dc);      //  5
void PaintBlackStones(HDC dc);      //  6
void PaintWhiteStones(HDC dc);      //  7
// A red cross on every empty point where a Black stone would be forbidden,
// when Black is to move (LastColor White); a point where Black makes exactly
// five is a win and gets none. Computed on a board of the painter's own, so
// the marks are drawn also while the worker searches.
void PaintForbiddenPoints(HDC dc);  //  after 7, forbiddenPoints
void PaintBranchLabels(HDC dc);     //  8, editMarks
void PaintPassMarker(HDC dc);       //  9, editMarks
void PaintNumbersOnBlack(HDC dc);   // 10, moveNumbers
void PaintNumbersOnWhite(HDC dc);   // 11, moveNumbers
void PaintNextMarks(HDC dc);        // 12, nextMarks

// The layers above paint with these; RenderBoard sets them from its options
// and leaves them as the window's (ScreenPalette, every move numbered).
void UsePalette(const BoardPalette* palette);
void NumberMovesAfter(std::int32_t moveNumber);
