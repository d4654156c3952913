// The cell size the window snaps to when the user ends a resize, the pixel
// to line mapping, and the font metrics.
#include "app_fixture.h"

namespace {

struct ResizeCase {
  int width, height;  // the client area the user left
  int cellSize;       // what the fit picks
};

class ResizeTest : public AppTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeTest, SnapsToTheSquareOfTheChosenCellSize) {
  const ResizeCase& c = GetParam();
  TestUserResizeClient(MainWindow(), c.width, c.height);
  Pump();
  EXPECT_EQ(CellSize, c.cellSize);
  EXPECT_EQ(BoardPixels, 17 * c.cellSize);
  EXPECT_EQ(BoardEdge, 16 * c.cellSize);
  RECT client;
  GetClientRect(MainWindow(), &client);
  EXPECT_EQ(client.right, BoardPixels);
  EXPECT_EQ(client.bottom, BoardPixels);
  // The back buffer was rebuilt at the new size and painted.
  EXPECT_EQ(Pixel(BoardPixels - 1, BoardPixels - 1), MarginGreen);
  EXPECT_EQ(Pixel(BoardPixels, 0), CLR_INVALID);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ResizeTest,
    ::testing::Values(ResizeCase{600, 425, 35},   // width changed more
                      ResizeCase{430, 700, 41},   // height changed more
                      ResizeCase{272, 272, 17},   // 16 a cell, raised to odd
                      ResizeCase{425, 425, 25},   // a plain move keeps the size
                      ResizeCase{254, 254, 15},   // below 255: the smallest
                      ResizeCase{100, 425, 15},
                      ResizeCase{748, 748, 45},   // 44 a cell becomes 45
                      ResizeCase{1000, 900, 45},  // the largest
                      ResizeCase{442, 425, 27},   // 26 a cell rises to 27
                      ResizeCase{425, 459, 27},
                      ResizeCase{445, 405, 23}));  // a tie takes the height

using FitTest = AppTest;

TEST_F(FitTest, KeepsTheTopLeftCornerAndSnapsToTheSquare) {
  // Somewhere else on the screen, not square: the fit moves nothing but
  // the bottom-right corner.
  SetWindowPos(MainWindow(), nullptr, 40, 30, 500, 420, 0);
  SendMessageW(MainWindow(), WM_EXITSIZEMOVE, 0, 0);
  RECT outer;
  GetWindowRect(MainWindow(), &outer);
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 30);
  RECT client;
  GetClientRect(MainWindow(), &client);
  EXPECT_EQ(client.right, BoardPixels);
  EXPECT_EQ(client.bottom, BoardPixels);
  EXPECT_EQ(CellSize, 29);  // 500 wide: 29 a cell
}

TEST(PixelToIndexTest, MapsEachCellToItsLineAndTheMarginsToNone) {
  CellSize = 25;
  BoardEdge = 400;
  const struct {
    int pixel, index;
  } cases[] = {{0, -1}, {24, -1}, {25, 0}, {49, 0}, {50, 1}, {212, 7}, {399, 14}, {400, -1}, {424, -1}};
  for (const auto& c : cases) EXPECT_EQ(PixelToIndex(c.pixel), c.index) << c.pixel;
}

TEST(PointCentreTest, IsTheMiddlePixelOfTheLineCell) {
  CellSize = 25;
  EXPECT_EQ(PointCentre(-1), 12);
  EXPECT_EQ(PointCentre(0), 37);
  EXPECT_EQ(PointCentre(1), 62);
  EXPECT_EQ(PointCentre(14), 387);
  CellSize = 15;
  EXPECT_EQ(PointCentre(0), 22);
  CellSize = 25;
}

using FontTest = AppTest;

TEST_F(FontTest, FontFollowsTheCellAndTheScreenResolution) {
  HDC dc = GetDC(MainWindow());
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(MainWindow(), dc);
  ASSERT_GT(dpi, 0);
  EXPECT_NE(BoardFont, nullptr);
  EXPECT_EQ(BoardFontReady, 1);
  EXPECT_EQ(BoardFontDescription.lfFaceName[0], 0);
  EXPECT_EQ(BoardFontDescription.lfPitchAndFamily, FIXED_PITCH | FF_DONTCARE);
  EXPECT_EQ(BoardFontDescription.lfQuality, PROOF_QUALITY);
  // 12 points at cell size 25: 16 pixels and a text offset of 5 at 96 dpi.
  const int pixels = MulDiv(12, dpi, 72);
  EXPECT_EQ(BoardFontDescription.lfHeight, -pixels);
  EXPECT_EQ(TextOffset, (25 - pixels) / 2 + 1);
  if (dpi == 96) {
    EXPECT_EQ(pixels, 16);
    EXPECT_EQ(TextOffset, 5);
  }

  TestUserResizeClient(MainWindow(), 765, 765);
  Pump();
  ASSERT_EQ(CellSize, 45);
  EXPECT_EQ(BoardFontDescription.lfHeight, -MulDiv(20, dpi, 72));
  TestUserResizeClient(MainWindow(), 255, 255);
  Pump();
  ASSERT_EQ(CellSize, 15);
  EXPECT_EQ(BoardFontDescription.lfHeight, -MulDiv(8, dpi, 72));
  if (dpi == 96) {
    EXPECT_EQ(TextOffset, 3);
  }
}

TEST_F(FontTest, ClicksMapWithTheGeometryOfTheLastFit) {
  TestUserResizeClient(MainWindow(), 595, 595);
  Pump();
  ASSERT_EQ(CellSize, 35);
  // Line 0 lies at 52 at cell size 35; at 25 that pixel would be line 1.
  SendMessageW(MainWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(52, 52));
  EXPECT_EQ(Current(), "0,0");
}

}  // namespace
