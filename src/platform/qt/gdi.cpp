// GDI of the window part on QImage. Shapes are rasterised here pixel by
// pixel with the platform's rules (right and bottom edges excluded, a line
// without its end point), so the board picture is exact at every cell
// size; text goes through QPainter with antialiasing off.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "platform/qt/internal.h"

namespace {

// ---------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------

enum GdiKind { KindPen = 1, KindBrush = 2, KindFont = 3, KindBitmap = 4 };
// Pens and brushes either have a colour of their own, or take the DC pen or
// DC brush colour of the context they are selected into, or draw nothing.
enum PaintSource { OwnColour = 0, DcColour = 1, NoPaint = 2 };

// One record serves all four kinds of object, and kind says which fields count: source and colour
// for pens and brushes, font for fonts, image for bitmaps. A handle given to the program is the
// address of this record, valid as long as the address is in LiveObjects.
struct GdiObject {
  int kind;
  bool stock;
  int source;  // PaintSource, pens and brushes
  // Read only when source is OwnColour. A DcColour object takes dcPen or dcBrush of the context
  // instead, so one stock object can paint in a different colour in each context.
  QRgb colour;
  QFont font;
  QImage image;   // bitmaps
  // Raised by Hold and lowered by Drop. DeleteObject refuses while it is above zero, which keeps
  // the raw pointers in DcRecord from dangling.
  int selections; // contexts that hold it selected
};

struct DcRecord {
  bool memory;
  HWND window;  // window contexts; null for memory and screen contexts
  GdiObject* pen;
  GdiObject* brush;
  GdiObject* font;
  GdiObject* bitmap;  // memory contexts
  QRgb dcPen;
  QRgb dcBrush;
  QRgb text;
  QRgb back;
  int backMode;
  UINT align;
  int extra;
  QPoint position;
  QPainter* painter;  // picture contexts: shapes and text go to it, not to pixels
};

// These two sets decide whether a handle is valid. Every record enters its set when made and must
// leave it before being freed, because FindObject and FindDc trust membership alone.
std::unordered_set<GdiObject*> LiveObjects;
std::unordered_set<DcRecord*> LiveDcs;

// Stock objects, made on first use. Index by GetStockObject's number.
constexpr int StockCount = 20;
GdiObject* Stock[StockCount];
GdiObject* DefaultBitmap = nullptr;  // the 1 x 1 bitmap of a fresh memory context
GdiObject* SystemFont = nullptr;

// The two colour types keep red and blue in opposite places (COLORREF is 0x00BBGGRR, QRgb is
// 0xAARRGGBB), so a value must pass through here or ToColorRef and cannot be cast.
QRgb ToRgb(COLORREF colour) { return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }
COLORREF ToColorRef(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// The braces zero the whole record, so a new object starts with no selections and, as OwnColour is
// 0, with a source that paints its own colour.
GdiObject* NewObject(int kind, bool stock) {
  auto* object = new GdiObject{};
  object->kind = kind;
  object->stock = stock;
  LiveObjects.insert(object);
  return object;
}

// Makes the object on the first request and returns the same pointer afterwards, so handles to
// stock objects can be compared. Numbers out of range, and those that are neither a brush nor a
// pen below, give null and leave no entry in Stock.
GdiObject* StockObject(int which) {
  if (which < 0 || which >= StockCount) return nullptr;
  if (Stock[which]) return Stock[which];
  GdiObject* object = nullptr;
  switch (which) {
    case WHITE_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
    case DC_BRUSH:
    case 1:  // LTGRAY_BRUSH
    case 2:  // GRAY_BRUSH
    case 3:  // DKGRAY_BRUSH
      object = NewObject(KindBrush, true);
      object->colour = which == BLACK_BRUSH   ? qRgb(0, 0, 0)
                       : which == 1           ? qRgb(192, 192, 192)
                       : which == 2           ? qRgb(128, 128, 128)
                       : which == 3           ? qRgb(64, 64, 64)
                                              : qRgb(255, 255, 255);
      // The colour set above is still white for NULL_BRUSH and DC_BRUSH, but it is not used for
      // painting: FillColour looks at source first.
      object->source = which == NULL_BRUSH ? NoPaint : which == DC_BRUSH ? DcColour : OwnColour;
      break;
    case WHITE_PEN:
    case BLACK_PEN:
    case DC_PEN:
    case 8:  // NULL_PEN
      object = NewObject(KindPen, true);
      object->colour = which == WHITE_PEN ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
      object->source = which == 8 ? NoPaint : which == DC_PEN ? DcColour : OwnColour;
      break;
    default:
      return nullptr;
  }
  Stock[which] = object;
  return object;
}

// Marked as stock because all fresh memory contexts share it at once: that exempts it from the
// one-context rule in SelectObject and from deletion.
GdiObject* TheDefaultBitmap() {
  if (!DefaultBitmap) {
    DefaultBitmap = NewObject(KindBitmap, true);
    DefaultBitmap->image = QImage(1, 1, QImage::Format_RGB32);
    DefaultBitmap->image.fill(Qt::black);
  }
  return DefaultBitmap;
}

GdiObject* TheSystemFont() {
  if (!SystemFont) {
    SystemFont = NewObject(KindFont, true);
    SystemFont->font.setPixelSize(16);
    SystemFont->font.setStyleStrategy(QFont::NoAntialias);
  }
  return SystemFont;
}

// The address is looked up before anything is read through it, so a handle that was deleted or
// never existed gives null instead of a read of freed memory. Callers that need a certain kind
// must check it themselves.
GdiObject* FindObject(HGDIOBJ handle) {
  auto* object = static_cast<GdiObject*>(handle);
  if (!object || !LiveObjects.count(object)) return nullptr;
  return object;
}

DcRecord* FindDc(HDC handle) {
  auto* dc = reinterpret_cast<DcRecord*>(handle);
  if (!dc || !LiveDcs.count(dc)) return nullptr;
  return dc;
}

void Hold(GdiObject* object) {
  if (object) ++object->selections;
}
void Drop(GdiObject* object) {
  if (object && object->selections > 0) --object->selections;
}

// Every context starts with a pen, a brush and a font selected, so SelectObject has a previous
// object to hand back. Each one is held here and dropped again in SelectObject or DeleteDC; a
// pointer stored without Hold would upset the count.
DcRecord* NewDc(bool memory, HWND window) {
  auto* dc = new DcRecord{};
  dc->memory = memory;
  dc->window = window;
  dc->pen = StockObject(BLACK_PEN);
  dc->brush = StockObject(WHITE_BRUSH);
  dc->font = TheSystemFont();
  dc->bitmap = memory ? TheDefaultBitmap() : nullptr;
  Hold(dc->pen);
  Hold(dc->brush);
  Hold(dc->font);
  Hold(dc->bitmap);
  dc->dcPen = qRgb(0, 0, 0);
  dc->dcBrush = qRgb(255, 255, 255);
  dc->text = qRgb(0, 0, 0);
  dc->back = qRgb(255, 255, 255);
  dc->backMode = OPAQUE;
  dc->align = TA_LEFT | TA_TOP;
  LiveDcs.insert(dc);
  return dc;
}

// The pointer is good only for the current call. A window's record is looked up each time, so
// drawing follows the picture the window has now; null means there is nothing to draw on, and the
// shape and text calls then return FALSE.
QImage* TargetOf(DcRecord* dc) {
  if (dc->memory) return dc->bitmap ? &dc->bitmap->image : nullptr;
  WindowRecord* record = FindWindowRecord(dc->window);
  if (!record || record->picture.isNull()) return nullptr;
  return &record->picture;
}

// False means draw no outline, and colour is then left untouched. Callers must test the result
// before using the value; FillColour works the same way for the inside.
bool PenColour(const DcRecord* dc, QRgb* colour) {
  if (!dc->pen || dc->pen->source == NoPaint) return false;
  *colour = dc->pen->source == DcColour ? dc->dcPen : dc->pen->colour;
  return true;
}

bool FillColour(const DcRecord* dc, QRgb* colour) {
  if (!dc->brush || dc->brush->source == NoPaint) return false;
  *colour = dc->brush->source == DcColour ? dc->dcBrush : dc->brush->colour;
  return true;
}

// Pixels x0 .. x1-1 of row y, clipped to the image.
void FillSpan(QImage* image, int x0, int x1, int y, QRgb colour) {
  // Shapes may lie partly or wholly outside the image. All the clipping for them happens here, so
  // callers pass unclipped coordinates; for example, x0 = -5 and x1 = 3 paints pixels 0, 1 and 2.
  if (y < 0 || y >= image->height()) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, image->width());
  if (x0 >= x1) return;
  // Treating the row as QRgb needs an image with 32 bits a pixel, which the bitmaps made here have
  // (Format_RGB32). The alpha byte is forced to 255 so that the pixel is opaque whatever the
  // colour carried.
  auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
  std::fill(line + x0, line + x1, colour | 0xFF000000u);
}

void PutPixel(QImage* image, int x, int y, QRgb colour) { FillSpan(image, x, x + 1, y, colour); }

// Lets callers give the corners in any order. Afterwards left <= right and top <= bottom, which
// the size tests in Rectangle and Ellipse rely on.
void Normalise(int* left, int* top, int* right, int* bottom) {
  if (*left > *right) std::swap(*left, *right);
  if (*top > *bottom) std::swap(*top, *bottom);
}

// The pixels of row y whose centres lie inside the ellipse inscribed in
// (left, top, right, bottom): [*from, *to), empty when none.
bool EllipseSpan(int left, int top, int right, int bottom, int y, int* from, int* to) {
  // For the box (0, 0, 4, 4) and y = 0: a = b = 2, dy = (0.5 - 2) / 2 = -0.75, rest = 0.4375 and
  // reach is about 1.32. Pixel centres from 0.68 to 3.32 are inside, so first = 1, last = 2 and
  // the span is [1, 3). Row 1 gives [0, 4).
  double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
  if (a <= 0 || b <= 0) return false;
  double cx = left + a, cy = top + b;
  double dy = (y + 0.5 - cy) / b;
  double rest = 1.0 - dy * dy;
  if (rest < 0) return false;
  double reach = a * std::sqrt(rest);
  // Pixel x is inside when |x + 0.5 - cx| <= reach.
  int first = static_cast<int>(std::ceil(cx - reach - 0.5 - 1e-9));
  // The 1e-9 widens the span by a hair on both sides, so that a pixel centre exactly on the curve
  // is not lost to rounding in the square root.
  int last = static_cast<int>(std::floor(cx + reach - 0.5 + 1e-9));
  first = std::max(first, left);
  last = std::min(last, right - 1);
  if (first > last) return false;
  *from = first;
  *to = last + 1;
  return true;
}

QFont DrawingFont(const DcRecord* dc) {
  QFont font = dc->font ? dc->font->font : TheSystemFont()->font;
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// ---------------------------------------------------------------------------
// Picture contexts
// ---------------------------------------------------------------------------

// The pixel rules of the shapes above in continuous coordinates: pixel x
// covers [x, x + 1), so a one-pixel outline is a stroke one unit wide along
// the middle of its pixels, and a line runs through the middles of the
// pixels it would set.
QPen OutlinePen(QRgb colour) {
  QPen pen{QColor(colour)};
  pen.setWidthF(1.0);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

void PictureRectangle(DcRecord* dc, int left, int top, int right, int bottom) {
  QPainter* painter = dc->painter;
  QRgb fill = 0, pen = 0;
  if (FillColour(dc, &fill)) painter->fillRect(QRectF(left, top, right - left, bottom - top), QColor(fill));
  if (PenColour(dc, &pen)) {
    painter->setPen(OutlinePen(pen));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
  }
}

void PictureEllipse(DcRecord* dc, int left, int top, int right, int bottom) {
  QPainter* painter = dc->painter;
  QRgb fill = 0, pen = 0;
  if (FillColour(dc, &fill)) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(fill));
    painter->drawEllipse(QRectF(left, top, right - left, bottom - top));
  }
  if (PenColour(dc, &pen)) {
    painter->setPen(OutlinePen(pen));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
  }
}

// From the middle of the first pixel to the middle of the last one, the
// end point left out; the square caps cover both pixels whole.
void PictureLine(DcRecord* dc, QPoint from, QPoint to) {
  QRgb pen = 0;
  if (from == to || !PenColour(dc, &pen)) return;
  const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
  const double last = (steps - 1.0) / steps;
  const QPointF start(from.x() + 0.5, from.y() + 0.5);
  const QPointF end(start.x() + (to.x() - from.x()) * last, start.y() + (to.y() - from.y()) * last);
  dc->painter->setPen(OutlinePen(pen));
  dc->painter->drawLine(start, end);
}

// The characters one by one, as on pixels (one run when there is no
// character extra), in outlines: the font without hinting, so that the same
// text is placed alike at every output size.
void PictureText(DcRecord* dc, int x, int y, const QString& string) {
  QFont font = dc->font ? dc->font->font : TheSystemFont()->font;
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
  QFontMetricsF metrics(font);
  std::vector<QString> pieces;
  std::vector<double> advances;
  double total = 0;
  for (int i = 0; i < string.size(); ++i) {
    int count = string.at(i).isHighSurrogate() && i + 1 < string.size() ? 2 : 1;
    QString piece = string.mid(i, count);
    i += count - 1;
    double advance = metrics.horizontalAdvance(piece) + dc->extra;
    pieces.push_back(piece);
    advances.push_back(advance);
    total += advance;
  }
  double start = x;
  UINT horizontal = dc->align & 6;
  if (horizontal == TA_CENTER) start = x - total / 2;
  else if (horizontal == 2) start = x - total;  // TA_RIGHT
  double top = y;
  UINT vertical = dc->align & 24;
  if (vertical == 24) top = y - metrics.ascent();        // TA_BASELINE
  else if (vertical == 8) top = y - metrics.height();     // TA_BOTTOM
  QPainter* painter = dc->painter;
  if (dc->backMode == OPAQUE) painter->fillRect(QRectF(start, top, total, metrics.height()), QColor(dc->back));
  painter->setFont(font);
  painter->setPen(QColor(dc->text));
  // Without a character extra the text is one run, as a reader of the
  // file (or a search in it) wants it.
  if (dc->extra == 0) {
    painter->drawText(QPointF(start, top + metrics.ascent()), string);
    return;
  }
  double at = start;
  for (size_t i = 0; i < pieces.size(); ++i) {
    painter->drawText(QPointF(at, top + metrics.ascent()), pieces[i]);
    at += advances[i];
  }
}

}  // namespace

// ===========================================================================
// Backend helpers
// ===========================================================================

bool BrushColour(HBRUSH brush, QColor* colour) {
  GdiObject* object = FindObject(brush);
  // A DC_BRUSH is refused too: its colour belongs to a context, and this function is given none.
  if (!object || object->kind != KindBrush || object->source != OwnColour) return false;
  *colour = QColor(object->colour);
  return true;
}

HDC CreateWindowDc(HWND window) { return reinterpret_cast<HDC>(NewDc(false, window)); }

// Contexts of a destroyed window stay valid handles that draw nowhere.
void ForgetWindowDcs(HWND window) {
  // Only the link to the window is cut. The record remains in LiveDcs, so the program can still
  // change its settings and must still pass it to DeleteDC to free it.
  for (DcRecord* dc : LiveDcs)
    if (!dc->memory && dc->window == window) dc->window = nullptr;
}

HDC CreatePainterDc(QPainter* painter) {
  DcRecord* dc = NewDc(false, nullptr);
  dc->painter = painter;
  return reinterpret_cast<HDC>(dc);
}

QImage* DcTarget(HDC handle) {
  DcRecord* dc = FindDc(handle);
  return dc ? TargetOf(dc) : nullptr;
}

// ===========================================================================
// Contexts and objects
// ===========================================================================

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !FindDc(dc)) return nullptr;
  return reinterpret_cast<HDC>(NewDc(true, nullptr));
}

// The screen's colour format whatever the context: the board picture is a
// colour picture even when made from a fresh memory context.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (dc && !FindDc(dc)) return nullptr;
  // The upper limit bounds the memory: 16384 x 16384 pixels of four bytes are already 1 GiB. A
  // width or height of 0 is accepted and becomes 1 below, since a QImage without an area would be
  // null and could not be drawn on.
  if (width < 0 || height < 0 || width > 16384 || height > 16384) return nullptr;
  GdiObject* bitmap = NewObject(KindBitmap, false);
  bitmap->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  bitmap->image.fill(Qt::black);
  return reinterpret_cast<HBITMAP>(bitmap);
}

// The kind of the object chooses which slot of the context it replaces. The object that was there
// is returned so that the caller can select it back, which is also what makes the new one
// deletable again.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle) {
  DcRecord* dc = FindDc(handle);
  GdiObject* object = FindObject(objectHandle);
  if (!dc || !object) return nullptr;
  GdiObject** slot = nullptr;
  switch (object->kind) {
    case KindPen: slot = &dc->pen; break;
    case KindBrush: slot = &dc->brush; break;
    case KindFont: slot = &dc->font; break;
    case KindBitmap:
      // A bitmap lives in one memory context at a time.
      if (!dc->memory) return nullptr;
      // Selecting the bitmap a context already has is allowed and changes nothing. Stock is exempt
      // because the default bitmap sits in many contexts at the same time.
      if (object != dc->bitmap && object->selections > 0 && !object->stock) return nullptr;
      slot = &dc->bitmap;
      break;
    default: return nullptr;
  }
  GdiObject* previous = *slot;
  // The counts already include this selection, so there is nothing to exchange.
  if (previous == object) return previous;
  Drop(previous);
  Hold(object);
  *slot = object;
  return previous;
}

BOOL DeleteDC(HDC handle) {
  DcRecord* dc = FindDc(handle);
  if (!dc) return FALSE;
  // Giving back the four selections lets the program delete its own objects after the context.
  // Without this their counts would never reach zero and DeleteObject would keep failing.
  Drop(dc->pen);
  Drop(dc->brush);
  Drop(dc->font);
  Drop(dc->bitmap);
  LiveDcs.erase(dc);
  delete dc;
  return TRUE;
}

// Stock objects are never deleted; an object still selected somewhere
// stays as it is and the call fails.
BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = FindObject(handle);
  if (!object) return FALSE;
  // Reports success although nothing is freed, so the program may pass every object it holds here
  // without telling stock from its own.
  if (object->stock) return TRUE;
  if (object->selections > 0) return FALSE;
  LiveObjects.erase(object);
  delete object;
  return TRUE;
}

HGDIOBJ GetStockObject(int which) { return StockObject(which); }

HBRUSH CreateSolidBrush(COLORREF colour) {
  GdiObject* brush = NewObject(KindBrush, false);
  brush->source = OwnColour;
  brush->colour = ToRgb(colour);
  return reinterpret_cast<HBRUSH>(brush);
}

// Changes the colour of this context only, and shows only while an object with source DcColour is
// selected, such as DC_PEN. The old colour is returned for restoring it later; CLR_INVALID stands
// for a bad handle.
COLORREF SetDCPenColor(HDC handle, COLORREF colour) {
  DcRecord* dc = FindDc(handle);
  if (!dc) return CLR_INVALID;
  COLORREF previous = ToColorRef(dc->dcPen);
  dc->dcPen = ToRgb(colour);
  return previous;
}

COLORREF SetDCBrushColor(HDC handle, COLORREF colour) {
  DcRecord* dc = FindDc(handle);
  if (!dc) return CLR_INVALID;
  COLORREF previous = ToColorRef(dc->dcBrush);
  dc->dcBrush = ToRgb(colour);
  return previous;
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
  DcRecord* dc = FindDc(handle);
  if (!dc) return CLR_INVALID;
  COLORREF previous = ToColorRef(dc->text);
  dc->text = ToRgb(colour);
  return previous;
}

int SetBkMode(HDC handle, int mode) {
  DcRecord* dc = FindDc(handle);
  // 0 is neither TRANSPARENT (1) nor OPAQUE (2), so the caller can tell a failure from a previous
  // mode. An unknown mode leaves the context as it was.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = dc->backMode;
  dc->backMode = mode;
  return previous;
}

UINT SetTextAlign(HDC handle, UINT align) {
  DcRecord* dc = FindDc(handle);
  if (!dc) return 0xFFFFFFFFu;  // GDI_ERROR
  UINT previous = dc->align;
  dc->align = align;
  return previous;
}

int SetTextCharacterExtra(HDC handle, int extra) {
  DcRecord* dc = FindDc(handle);
  if (!dc) return static_cast<int>(0x80000000u);
  int previous = dc->extra;
  dc->extra = extra;
  return previous;
}

// ===========================================================================
// Shapes
// ===========================================================================

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  DcRecord* dc = FindDc(handle);
  if (!dc) return FALSE;
  if (dc->painter) {
    Normalise(&left, &top, &right, &bottom);
    if (right - left >= 1 && bottom - top >= 1) PictureRectangle(dc, left, top, right, bottom);
    return TRUE;
  }
  QImage* image = TargetOf(dc);
  if (!image) return FALSE;
  Normalise(&left, &top, &right, &bottom);
  if (right - left < 1 || bottom - top < 1) return TRUE;
  QRgb fill = 0, pen = 0;
  if (FillColour(dc, &fill))
    for (int y = top + 1; y < bottom - 1; ++y) FillSpan(image, left + 1, right - 1, y, fill);
  if (PenColour(dc, &pen)) {
    FillSpan(image, left, right, top, pen);
    FillSpan(image, left, right, bottom - 1, pen);
    for (int y = top + 1; y < bottom - 1; ++y) {
      PutPixel(image, left, y, pen);
      PutPixel(image, right - 1, y, pen);
    }
  }
  return TRUE;
}

// The outline is the ring between the ellipse of the box and the ellipse
// one pixel inside it; the inside is the inner ellipse.
BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  DcRecord* dc = FindDc(handle);
  if (!dc) return FALSE;
  if (dc->painter) {
    Normalise(&left, &top, &right, &bottom);
    if (right - left >= 1 && bottom - top >= 1) PictureEllipse(dc, left, top, right, bottom);
    return TRUE;
  }
  QImage* image = TargetOf(dc);
  if (!image) return FALSE;
  Normalise(&left, &top, &right, &bottom);
  if (right - left < 1 || bottom - top < 1) return TRUE;
  QRgb fill = 0, pen = 0;
  bool hasFill = FillColour(dc, &fill), hasPen = PenColour(dc, &pen);
  for (int y = top; y < bottom; ++y) {
    int outerFrom, outerTo, innerFrom = 0, innerTo = 0;
    if (!EllipseSpan(left, top, right, bottom, y, &outerFrom, &outerTo)) continue;
    bool inner = EllipseSpan(left + 1, top + 1, right - 1, bottom - 1, y, &innerFrom, &innerTo);
    if (!inner) {
      if (hasPen) FillSpan(image, outerFrom, outerTo, y, pen);
      else if (hasFill) FillSpan(image, outerFrom, outerTo, y, fill);
      continue;
    }
    if (hasFill) FillSpan(image, innerFrom, innerTo, y, fill);
    if (hasPen) {
      FillSpan(image, outerFrom, innerFrom, y, pen);
      FillSpan(image, innerTo, outerTo, y, pen);
    } else if (hasFill) {
      FillSpan(image, outerFrom, innerFrom, y, fill);
      FillSpan(image, innerTo, outerTo, y, fill);
    }
  }
  return TRUE;
}

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
  DcRecord* dc = FindDc(handle);
  if (!dc) return FALSE;
  if (previous) *previous = POINT{dc->position.x(), dc->position.y()};
  dc->position = QPoint(x, y);
  return TRUE;
}

// Bresenham from the current position; the end point is not drawn and
// becomes the current position.
BOOL LineTo(HDC handle, int x, int y) {
  DcRecord* dc = FindDc(handle);
  if (!dc) return FALSE;
  if (dc->painter) {
    PictureLine(dc, dc->position, QPoint(x, y));
    dc->position = QPoint(x, y);
    return TRUE;
  }
  QImage* image = TargetOf(dc);
  int x0 = dc->position.x(), y0 = dc->position.y();
  dc->position = QPoint(x, y);
  QRgb pen;
  if (!image || !PenColour(dc, &pen)) return image ? TRUE : FALSE;
  int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  int error = dx + dy;
  while (x0 != x || y0 != y) {
    PutPixel(image, x0, y0, pen);
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
  return TRUE;
}

// ===========================================================================
// Fonts and text
// ===========================================================================

HFONT CreateFontIndirectW(const LOGFONTW* description) {
  if (!description) return nullptr;
  QFont font;
  QString face = ToQString(description->lfFaceName);
  QStringList families;
  if (!face.isEmpty()) families << face;
  // The low two bits of lfPitchAndFamily hold the pitch. It is considered only when no face is
  // named, since a named face brings its own pitch.
  if (face.isEmpty() && (description->lfPitchAndFamily & 0x3) == FIXED_PITCH) {
    families << QStringLiteral("monospace");
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
  }
  // Japanese text falls back to IPA Gothic where the face has no glyphs.
  families << QStringLiteral("IPAGothic") << QStringLiteral("IPA Gothic");
  // Qt tries the families in list order, so the requested face has to come before the fallbacks.
  font.setFamilies(families);
  LONG height = description->lfHeight;
  if (height < 0) {
    font.setPixelSize(static_cast<int>(-height));  // character height
  } else if (height > 0) {
    // A cell height: scale the em so that ascent + descent comes out at it.
    font.setPixelSize(static_cast<int>(height));
    // The font is first measured at a pixel size equal to the wanted cell. If 20 is asked for and
    // the metrics give 25, the size becomes 20 * 20 / 25 = 16. Rounding can leave the final cell
    // slightly off the request.
    int cell = QFontMetrics(font).height();
    if (cell > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(
                                                   double(height) * height / cell))));
  } else {
    font.setPixelSize(16);
  }
  // A weight of 0 means no preference and keeps Qt's default. Others are clamped to 1 ... 1000,
  // the range QFont accepts.
  if (description->lfWeight > 0)
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(description->lfWeight, 1, 1000)));
  font.setItalic(description->lfItalic != 0);
  font.setUnderline(description->lfUnderline != 0);
  font.setStrikeOut(description->lfStrikeOut != 0);
  font.setStyleStrategy(QFont::NoAntialias);
  GdiObject* object = NewObject(KindFont, false);
  object->font = font;
  return reinterpret_cast<HFONT>(object);
}

int GetDeviceCaps(HDC dc, int index) {
  // A null context is accepted and, like every valid one, is answered from the primary screen.
  // Without a screen the resolution falls back to 96 and the sizes to 0.
  if (dc && !FindDc(dc)) return 0;
  QScreen* screen = QGuiApplication::primaryScreen();
  switch (index) {
    case 88:  // LOGPIXELSX
      return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 96;
    case LOGPIXELSY:
      return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
    case 8:  // HORZRES
      return screen ? screen->geometry().width() : 0;
    case 10:  // VERTRES
      return screen ? screen->geometry().height() : 0;
    case 12:  // BITSPIXEL
      return 32;
    case 14:  // PLANES
      return 1;
    default:
      return 0;
  }
}

// Each character is placed on its own, advanced by its width plus the
// character extra, so the extra shows exactly as one pixel per character.
BOOL TextOutW(HDC handle, int x, int y, LPCWSTR text, int length) {
  DcRecord* dc = FindDc(handle);
  if (!dc || (!text && length > 0) || length < 0) return FALSE;
  if (dc->painter) {
    if (length > 0) PictureText(dc, x, y, ToQString(text, length));
    return TRUE;
  }
  QImage* image = TargetOf(dc);
  if (!image) return FALSE;
  if (length == 0) return TRUE;
  QString string = ToQString(text, length);
  QFont font = DrawingFont(dc);
  QFontMetrics metrics(font);
  std::vector<QString> pieces;
  std::vector<int> advances;
  int total = 0;
  for (int i = 0; i < string.size(); ++i) {
    int count = string.at(i).isHighSurrogate() && i + 1 < string.size() ? 2 : 1;
    QString piece = string.mid(i, count);
    i += count - 1;
    int advance = metrics.horizontalAdvance(piece) + dc->extra;
    pieces.push_back(piece);
    advances.push_back(advance);
    total += advance;
  }
  int start = x;
  UINT horizontal = dc->align & 6;
  if (horizontal == TA_CENTER) start = x - total / 2;
  else if (horizontal == 2) start = x - total;  // TA_RIGHT
  int top = y;
  UINT vertical = dc->align & 24;
  if (vertical == 24) top = y - metrics.ascent();        // TA_BASELINE
  else if (vertical == 8) top = y - metrics.height();     // TA_BOTTOM
  QPainter painter(image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  if (dc->backMode == OPAQUE)
    painter.fillRect(QRect(start, top, total, metrics.height()), QColor(dc->back));
  painter.setFont(font);
  painter.setPen(QColor(dc->text));
  int at = start;
  for (size_t i = 0; i < pieces.size(); ++i) {
    painter.drawText(QPoint(at, top + metrics.ascent()), pieces[i]);
    at += advances[i];
  }
  return TRUE;
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  DcRecord* to = FindDc(target);
  DcRecord* from = FindDc(source);
  // SRCCOPY is the one operation supported; any other fails before a pixel is touched.
  if (!to || !from || rop != SRCCOPY) return FALSE;
  QImage* toImage = TargetOf(to);
  QImage* fromImage = TargetOf(from);
  if (!toImage || !fromImage) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;
  // Taking the pixels out first also makes it possible to copy within one image, where source and
  // target areas may overlap.
  QImage copy = fromImage->copy(sourceX, sourceY, width, height);  // outside reads as black
  QPainter painter(toImage);
  // Source mode replaces the target pixels instead of blending with them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(x, y, copy);
  return TRUE;
}
