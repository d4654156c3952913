// Board geometry, the board font and the back buffer.
#include "record/record.h"
#include "view/view.h"

std::int32_t CellSize = StartCellSize;
std::int32_t BoardPixels = 0;
std::int32_t BoardEdge = 0;
std::int32_t TextOffset = 0;
LOGFONTW BoardFontDescription;
std::int32_t BoardFontReady = 0;
HFONT BoardFont = nullptr;
HDC BackBuffer = nullptr;

// The bitmap of BackBuffer; it belongs to the back buffer and goes with it.
static HBITMAP BackBufferBitmap = nullptr;

static std::int32_t Distance(std::int32_t a, std::int32_t b) { return a > b ? a - b : b - a; }

void FitWindowToBoard(HWND window) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(window, &client);
  const std::int32_t width = client.right - client.left;
  const std::int32_t height = client.bottom - client.top;

  // The dimension the user changed more decides; a tie (a plain move)
  // takes the height.
  const std::int32_t chosen =
      Distance(BoardPixels, width) > Distance(BoardPixels, height) ? width : height;
  std::int32_t cell = chosen / (BoardSize + 2);
  if (cell < MinCellSize) {
    cell = MinCellSize;
  } else if (cell > MaxCellSize - 1) {
    cell = MaxCellSize;
  } else {
    cell |= 1;  // odd, so every line has a middle pixel in its cell
  }
  SetCellSize(cell);

  RECT outer = {0, 0, BoardPixels, BoardPixels};
  AdjustWindowRectEx(&outer, MainWindowStyle, TRUE, 0);
  RECT place = {0, 0, 0, 0};
  GetWindowRect(window, &place);
  SetWindowPos(window, nullptr, place.left, place.top, outer.right - outer.left,
               outer.bottom - outer.top, 0);
}

void SetCellSize(std::int32_t cell) {
  CellSize = cell;
  BoardPixels = (BoardSize + 2) * CellSize;
  BoardEdge = BoardPixels - CellSize;
}

std::int32_t PixelToIndex(std::int32_t pixel) {
  if (pixel < CellSize || pixel >= BoardEdge) return -1;
  return pixel / CellSize - 1;
}

std::int32_t PointCentre(std::int32_t k) { return ((2 * k + 3) * CellSize) / 2; }

HFONT CreateBoardFont(HWND window) {
  HDC dc = GetDC(window);
  HFONT font = nullptr;
  if (BoardFontReady == 0) {
    LOGFONTW& f = BoardFontDescription;
    f.lfHeight = 0;
    f.lfWidth = 0;
    f.lfEscapement = 0;
    f.lfOrientation = 0;
    f.lfWeight = FW_DONTCARE;
    f.lfItalic = 0;
    f.lfUnderline = 0;
    f.lfStrikeOut = 0;
    f.lfCharSet = DEFAULT_CHARSET;
    f.lfOutPrecision = OUT_DEFAULT_PRECIS;
    f.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    f.lfQuality = PROOF_QUALITY;
    f.lfPitchAndFamily = FIXED_PITCH | FF_DONTCARE;
    for (WCHAR& c : f.lfFaceName) c = 0;  // empty: the mapper picks a fixed-pitch face
    BoardFontReady = 1;
  } else {
    const int points = MulDiv(CellSize, 2, 5) + 2;
    const int pixels = MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    BoardFontDescription.lfHeight = -pixels;  // a character height, not a cell height
    TextOffset = (CellSize - pixels) / 2 + 1;
    font = CreateFontIndirectW(&BoardFontDescription);
  }
  ReleaseDC(window, dc);
  return font;
}

HDC CreateBackBuffer(HWND window) {
  HDC windowDc = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDc);
  BackBufferBitmap = CreateCompatibleBitmap(windowDc, BoardPixels, BoardPixels);
  ReleaseDC(window, windowDc);
  SelectObject(memory, BackBufferBitmap);
  return memory;
}

void PresentBackBuffer(HDC target, HDC backBuffer) {
  BitBlt(target, 0, 0, BoardPixels, BoardPixels, backBuffer, 0, 0, SRCCOPY);
}

void DestroyBackBuffer(HDC backBuffer) {
  if (backBuffer == nullptr) return;
  // The context goes first: its bitmap and the font it still holds are
  // selected in it until then.
  DeleteDC(backBuffer);
  if (BackBufferBitmap != nullptr) DeleteObject(BackBufferBitmap);
  BackBufferBitmap = nullptr;
}
