// GDI on the layer's pictures: the pixel rules of shapes, lines and text,
// stock and DC-coloured objects, selection and BitBlt.
#include <algorithm>
#include <functional>

#include "layer_fixture.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255), Black = RGB(0, 0, 0), Red = RGB(255, 0, 0),
                   Blue = RGB(0, 0, 255), Green = RGB(32, 144, 32);

// Gives each test a memory DC with a 100x100 bitmap already painted white. The helpers are public
// because the drawing lambdas in the pixel cases call them through a GdiTest pointer.
class GdiTest : public LayerTest {
 public:
  void SetUp() override {
    LayerTest::SetUp();
    screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, 100, 100);
    // The bitmap the DC started with is kept, since TearDown must select it again before the test
    // bitmap can be deleted.
    original = SelectObject(dc, bitmap);
    Fill(White);
  }
  // Undoes SetUp in reverse: the bitmap leaves the DC first, because an object that is still
  // selected is not deleted.
  void TearDown() override {
    SelectObject(dc, original);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    LayerTest::TearDown();
  }
  // Selects the stock DC pen and brush, then sets the colours they draw with. Whatever pen and
  // brush the test had selected are replaced, so call this before selecting others.
  void UseDcColours(COLORREF pen, COLORREF brush) {
    SelectObject(dc, GetStockObject(DC_PEN));
    SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCPenColor(dc, pen);
    SetDCBrushColor(dc, brush);
  }
  // Pen and brush share the colour, so outline and inside look the same. Right and bottom are left
  // out, so 0 to 100 covers pixels 0 to 99, the whole bitmap. The DC pen and brush stay selected
  // afterwards.
  void Fill(COLORREF colour) {
    UseDcColours(colour, colour);
    Rectangle(dc, 0, 0, 100, 100);
  }
  // The box around every pixel of the colour; false when there is none.
  bool BoxOf(COLORREF colour, RECT* box) {
    *box = RECT{100, 100, -1, -1};
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (TestGetPixel(dc, x, y) == colour) {
          // All four edges are inclusive, unlike the usual RECT: a single pixel at (3,4) gives
          // {3,4,3,4}.
          box->left = std::min<LONG>(box->left, x);
          box->top = std::min<LONG>(box->top, y);
          box->right = std::max<LONG>(box->right, x);
          box->bottom = std::max<LONG>(box->bottom, y);
        }
    // The right edge starts at -1 and x is never negative, so it stays below zero exactly when no
    // pixel matched.
    return box->right >= 0;
  }
  // A negative lfHeight asks for the character height instead of the cell height. The caller owns
  // the font and must deselect it before deleting it.
  HFONT BoardFont(int pixels) {
    LOGFONTW font = {};
    font.lfHeight = -pixels;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = FIXED_PITCH | FF_DONTCARE;
    return CreateFontIndirectW(&font);
  }

  HDC screen = nullptr, dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ original = nullptr;
};

// One drawing and the pixels it must leave. The draw function starts on a white picture with the
// DC pen and brush selected in white; the name labels a failure.
struct PixelCase {
  const char* name;
  std::function<void(GdiTest*, HDC)> draw;
  std::vector<std::pair<POINT, COLORREF>> expected;
};

TEST_F(GdiTest, ShapesFollowThePixelRules) {
  const PixelCase cases[] = {
      {"rectangle: outline in the pen, inside in the brush, right and bottom left out",
       [](GdiTest* t, HDC d) {
         t->UseDcColours(Red, Blue);
         // Covers pixels 25 to 49 both ways: the outline lies on 25 and 49, the brush fills 26 to
         // 48, and 50 stays white.
         Rectangle(d, 25, 25, 50, 50);
       },
       {{{25, 25}, Red}, {{49, 25}, Red}, {{25, 49}, Red}, {{49, 49}, Red}, {{26, 26}, Blue},
        {{48, 48}, Blue}, {{37, 37}, Blue}, {{50, 37}, White}, {{37, 50}, White},
        {{24, 37}, White}, {{37, 24}, White}}},
      {"hollow rectangle leaves the inside",
       [](GdiTest* t, HDC d) {
         t->UseDcColours(Red, Blue);
         // Must follow UseDcColours, which would select the DC brush again and fill the inside
         // blue.
         SelectObject(d, GetStockObject(NULL_BRUSH));
         Rectangle(d, 25, 25, 50, 50);
       },
       {{{25, 37}, Red}, {{49, 37}, Red}, {{37, 37}, White}, {{26, 26}, White}}},
      {"ellipse fills exactly its box: a stone of one 25-pixel cell",
       [](GdiTest*, HDC d) {
         SelectObject(d, GetStockObject(BLACK_PEN));
         SelectObject(d, GetStockObject(BLACK_BRUSH));
         // The box spans 25 to 49 with its middle at 37, so the shape touches the four edge
         // midpoints while the corners (25,25) and (49,49) stay white.
         Ellipse(d, 25, 25, 50, 50);
       },
       {{{25, 37}, Black}, {{49, 37}, Black}, {{37, 25}, Black}, {{37, 49}, Black},
        {{37, 37}, Black}, {{24, 37}, White}, {{50, 37}, White}, {{37, 24}, White},
        {{37, 50}, White}, {{25, 25}, White}, {{49, 49}, White}}},
      {"white stones in the white stock pen and brush",
       [](GdiTest* t, HDC d) {
         // The black ground makes a white stone visible. Fill comes first because it selects the
         // DC pen and brush itself.
         t->Fill(Black);
         SelectObject(d, GetStockObject(WHITE_PEN));
         SelectObject(d, GetStockObject(WHITE_BRUSH));
         Ellipse(d, 10, 10, 35, 35);
       },
       {{{10, 22}, White}, {{34, 22}, White}, {{22, 22}, White}, {{35, 22}, Black},
        {{9, 22}, Black}}},
      {"hollow ellipse: the outline only",
       [](GdiTest* t, HDC d) {
         t->UseDcColours(Blue, Red);
         SelectObject(d, GetStockObject(NULL_BRUSH));
         Ellipse(d, 25, 25, 50, 50);
       },
       {{{25, 37}, Blue}, {{49, 37}, Blue}, {{37, 37}, White}, {{30, 37}, White}}},
      {"a star point is 5 pixels across",
       [](GdiTest*, HDC d) {
         SelectObject(d, GetStockObject(BLACK_PEN));
         SelectObject(d, GetStockObject(BLACK_BRUSH));
         Ellipse(d, 110 - 100, 110 - 100, 115 - 100, 115 - 100);  // centre (12, 12)
       },
       {{{10, 12}, Black}, {{14, 12}, Black}, {{12, 10}, Black}, {{12, 14}, Black},
        {{15, 12}, White}, {{9, 12}, White}, {{12, 15}, White}}},
      {"lines leave out their end point",
       [](GdiTest*, HDC d) {
         SelectObject(d, GetStockObject(BLACK_PEN));
         MoveToEx(d, 37, 10, nullptr);
         LineTo(d, 37, 20);
         MoveToEx(d, 10, 62, nullptr);
         LineTo(d, 20, 62);
       },
       {{{37, 10}, Black}, {{37, 19}, Black}, {{37, 20}, White}, {{37, 9}, White},
        {{10, 62}, Black}, {{19, 62}, Black}, {{20, 62}, White}, {{9, 62}, White}}},
      {"the DC pen takes its colour when drawing, not when selected",
       [](GdiTest*, HDC d) {
         SelectObject(d, GetStockObject(DC_PEN));
         SetDCPenColor(d, Red);
         MoveToEx(d, 0, 5, nullptr);
         LineTo(d, 10, 5);
         SetDCPenColor(d, Green);
         // The first line stopped short of (10,5) but moved the current position there, so this
         // one paints pixels 10 to 19 in green. The pen is not selected again in between.
         LineTo(d, 20, 5);  // continues from the last end point
       },
       {{{0, 5}, Red}, {{9, 5}, Red}, {{10, 5}, Green}, {{19, 5}, Green}, {{20, 5}, White}}},
  };
  for (const PixelCase& c : cases) {
    // Besides clearing the picture, this puts the DC pen and brush back, so a hollow brush or
    // stock pen from one case does not leak into the next.
    Fill(White);
    c.draw(this, dc);
    for (const auto& [point, colour] : c.expected)
      EXPECT_EQ(TestGetPixel(dc, point.x, point.y), colour)
          << c.name << " at " << point.x << "," << point.y;
  }
  // Valid coordinates run from 0 to 99, so 100 and -1 are the nearest ones outside.
  EXPECT_EQ(TestGetPixel(dc, 100, 0), CLR_INVALID);
  EXPECT_EQ(TestGetPixel(dc, 0, -1), CLR_INVALID);
}

// The first call of each pair plants a known colour and the second must hand it back, so the test
// does not depend on the initial colours.
TEST_F(GdiTest, DcColourSettersReturnThePreviousColour) {
  SetDCPenColor(dc, Red);
  EXPECT_EQ(SetDCPenColor(dc, Blue), Red);
  SetDCBrushColor(dc, Green);
  EXPECT_EQ(SetDCBrushColor(dc, Red), Green);
  SetTextColor(dc, Blue);
  EXPECT_EQ(SetTextColor(dc, Black), Blue);
}

TEST_F(GdiTest, CentredTextHasItsTopAtYAndNoBackground) {
  Fill(Green);
  HFONT font = BoardFont(16);
  HGDIOBJ previous = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  SetTextColor(dc, Red);
  TextOutW(dc, 50, 20, u"88", 2);
  RECT box;
  ASSERT_TRUE(BoxOf(Red, &box));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      COLORREF pixel = TestGetPixel(dc, x, y);
      ASSERT_TRUE(pixel == Red || pixel == Green) << x << "," << y;  // no box, no smoothing
    }
  // The glyph's ink may start up to 8 pixels below y, and its last row may reach 40: the 16-pixel
  // height plus 4 to spare.
  EXPECT_GE(box.top, 20);
  EXPECT_LE(box.bottom, 20 + 16 + 4);
  EXPECT_LE(box.top, 20 + 8);
  // The right edge is inclusive, so 1 is added to find the middle: edges 42 and 57 give 100/2 =
  // 50.
  int centre = (box.left + box.right + 1) / 2;
  EXPECT_NEAR(centre, 50, 2);
  SelectObject(dc, previous);
  EXPECT_TRUE(DeleteObject(font));
}

TEST_F(GdiTest, OpaqueTextPaintsTheBackgroundBox) {
  Fill(Green);
  HFONT font = BoardFont(16);
  SelectObject(dc, font);
  SetBkMode(dc, OPAQUE);
  SetTextColor(dc, Red);
  TextOutW(dc, 10, 10, u"1", 1);
  RECT box;
  // The picture was filled green and the text is red, so a white pixel can come only from the text
  // background.
  EXPECT_TRUE(BoxOf(White, &box));  // the default background colour
  SelectObject(dc, GetStockObject(BLACK_PEN));  // any object: the font is reselected below
  SelectObject(dc, original);
  SelectObject(dc, bitmap);
}

TEST_F(GdiTest, CharacterExtraTakesOnePixelBetweenCharacters) {
  HFONT font = BoardFont(16);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Red);
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  RECT wide, tight;
  TextOutW(dc, 10, 10, u"888", 3);
  ASSERT_TRUE(BoxOf(Red, &wide));
  // Clears the first text but leaves font, text colour and alignment alone, so the two outputs
  // differ only in the character spacing.
  Fill(White);
  EXPECT_EQ(SetTextCharacterExtra(dc, -1), 0);
  TextOutW(dc, 10, 10, u"888", 3);
  ASSERT_TRUE(BoxOf(Red, &tight));
  EXPECT_EQ(tight.left, wide.left);
  EXPECT_EQ(tight.right, wide.right - 2);  // two gaps, one pixel each
}

TEST_F(GdiTest, BitBltCopiesTheBlockExactly) {
  HDC source = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, 30, 30);
  HGDIOBJ old = SelectObject(source, picture);
  // Pen and brush colours belong to a DC, so the source needs its own; the fixture helpers act on
  // dc alone.
  SelectObject(source, GetStockObject(DC_PEN));
  SelectObject(source, GetStockObject(DC_BRUSH));
  SetDCPenColor(source, Red);
  SetDCBrushColor(source, Red);
  Rectangle(source, 0, 0, 30, 30);
  SetDCPenColor(source, Blue);
  SetDCBrushColor(source, Blue);
  Rectangle(source, 20, 20, 30, 30);
  // The source is red with a blue square from (20,20) to (29,29). Shifted by 10, source (19,19)
  // lands on (29,29) and source (20,20) on (30,30), while (40,40) lies past the block.
  ASSERT_TRUE(BitBlt(dc, 10, 10, 30, 30, source, 0, 0, SRCCOPY));
  EXPECT_EQ(TestGetPixel(dc, 10, 10), Red);
  EXPECT_EQ(TestGetPixel(dc, 29, 29), Red);
  EXPECT_EQ(TestGetPixel(dc, 30, 30), Blue);
  EXPECT_EQ(TestGetPixel(dc, 39, 39), Blue);
  EXPECT_EQ(TestGetPixel(dc, 40, 40), White);
  EXPECT_EQ(TestGetPixel(dc, 9, 9), White);
  // A nonzero source origin: the 5x5 block is cut from the blue square, and (5,5) is the first
  // pixel beyond it.
  ASSERT_TRUE(BitBlt(dc, 0, 0, 5, 5, source, 20, 20, SRCCOPY));
  EXPECT_EQ(TestGetPixel(dc, 0, 0), Blue);
  EXPECT_EQ(TestGetPixel(dc, 5, 5), White);
  // An object still selected is not deleted; once deselected it is.
  EXPECT_FALSE(DeleteObject(picture));
  // The refused deletion must leave the picture intact and readable through its DC.
  EXPECT_EQ(TestGetPixel(source, 25, 25), Blue);
  EXPECT_EQ(SelectObject(source, old), picture);
  EXPECT_TRUE(DeleteObject(picture));
  EXPECT_TRUE(DeleteDC(source));
}

TEST_F(GdiTest, SelectObjectReturnsWhatItReplaced) {
  HGDIOBJ first = SelectObject(dc, GetStockObject(WHITE_PEN));
  // Each kind of object has its own slot, so selecting a pen returns the previous pen. The
  // comparison relies on GetStockObject giving the same handle every time.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(WHITE_PEN));
  EXPECT_NE(first, nullptr);
  HBRUSH brush = CreateSolidBrush(Red);
  SelectObject(dc, brush);
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(SelectObject(dc, brush), nullptr);  // deleted objects are refused
  // Stock objects survive DeleteObject.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  // The black pen has been selected since the swap above, as brush changes do not touch the pen,
  // so selecting it again returns the pen itself.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
}

TEST_F(GdiTest, LogicalDpiIsThePlainScreens) {
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
}

TEST_F(GdiTest, PaintContextDrawsOnTheWindowPicture) {
  HWND window = Make(120, 90);
  // Being static, the variable can be used in the handler lambda without a capture.
  static HDC buffer;
  buffer = dc;
  Fill(Blue);
  Handler = [](HWND w, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != WM_PAINT) return false;
    PAINTSTRUCT paint;
    // In Win32 the BeginPaint and EndPaint pair also marks the window as painted; without it
    // WM_PAINT would keep coming.
    HDC target = BeginPaint(w, &paint);
    BitBlt(target, 0, 0, 100, 100, buffer, 0, 0, SRCCOPY);
    EndPaint(w, &paint);
    return true;
  };
  // TRUE asks for the background to be erased first, which the check at x = 100 depends on.
  // Drawing happens when the messages are pumped.
  InvalidateRect(window, nullptr, TRUE);
  TestPumpMessages();
  EXPECT_EQ(TestGetWindowPixel(window, 0, 0), Blue);
  // The window is 120x90 and the block 100x100, so the copy is cut off after row 89 and leaves
  // columns 100 to 119 uncovered.
  EXPECT_EQ(TestGetWindowPixel(window, 99, 89), Blue);
  EXPECT_EQ(TestGetWindowPixel(window, 100, 0), ClassGreen);  // erased, not drawn
  EXPECT_EQ(TestGetWindowPixel(window, 120, 0), CLR_INVALID);
}

}  // namespace
