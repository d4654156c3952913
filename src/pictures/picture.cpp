// The board picture of a file: the painter's layers drawn on a picture
// context at the painter's own geometry, the caption under them, and the
// bytes written as a record is saved.
#include "pictures/picture.h"

#include "pictures/drawing.h"
#include "record/record.h"
#include "text/text.h"
#include "view/view.h"

// ---------------------------------------------------------------------------
// Drawing shared with the sheets (pictures/drawing.h)
// ---------------------------------------------------------------------------

// A copy of the record while a picture walks it to another node.
static RecordSnapshot WalkedRecord;

std::int32_t CaptionBand() { return (CellSize * 8) / 5; }

HFONT CreateCaptionFont() {
  LOGFONTW description = {};
  description.lfHeight = -((CellSize * 3) / 5);  // a character height in the painter's pixels
  description.lfWeight = FW_DONTCARE;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfQuality = PROOF_QUALITY;
  // No face and no fixed pitch: the Japanese face.
  return CreateFontIndirectW(&description);
}

void DrawBoardPicture(HDC dc, const PictureOptions& options, const WCHAR* caption, HFONT captionFont,
                      std::int32_t numberAfter) {
  PaintOptions paint = {};
  paint.editMarks = options.editMarks;
  paint.moveNumbers = options.numbers != NumbersNone;
  paint.nextMarks = false;
  paint.forbiddenPoints = options.forbiddenPoints;
  paint.palette = options.style == StyleScreen ? &ScreenPalette : &PrintPalette;
  paint.numberAfter = numberAfter;
  if (options.numbers == NumbersFromCurrent) {
    // The position at the end of the main line, its moves after the
    // current node numbered from 1; the record is put back as it was.
    TakeRecordSnapshot(&WalkedRecord);
    paint.numberAfter = GetCurrentNode()->moveNumber;
    ForwardToEnd();
    RenderBoard(dc, paint);
    RestoreRecordSnapshot(&WalkedRecord);
  } else {
    RenderBoard(dc, paint);
  }
  if (caption == nullptr || caption[0] == 0) return;
  const BoardPalette& colours = *paint.palette;
  SelectObject(dc, GetStockObject(DC_PEN));
  SelectObject(dc, GetStockObject(DC_BRUSH));
  SetDCPenColor(dc, colours.margin);
  SetDCBrushColor(dc, colours.margin);
  Rectangle(dc, 0, BoardPixels, BoardPixels, BoardPixels + CaptionBand());
  SelectObject(dc, captionFont);
  SetTextCharacterExtra(dc, 0);
  SetTextColor(dc, colours.lines);
  const std::int32_t height = (CellSize * 3) / 5;
  TextOutW(dc, BoardPixels / 2, BoardPixels + (CaptionBand() - height) / 2, caption, TextLength(caption));
}

std::int32_t WritePictureBytes(const WCHAR* name, HDC picture, HANDLE output) {
  if (output != nullptr) return WritePictureFile(picture, output) ? 1 : 0;
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  // A failed write fails the close, which then leaves the old file.
  const BOOL written = WritePictureFile(picture, file);
  const BOOL closed = CloseHandle(file);
  return written && closed ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

PictureOptions DefaultPictureOptions(std::int32_t format) {
  PictureOptions options = {};
  options.format = format;
  options.width = 0;
  options.numbers = NumbersAll;
  options.style = format == PicturePdf ? StylePrint : StyleScreen;
  options.forbiddenPoints = false;
  options.editMarks = true;
  options.caption = nullptr;
  return options;
}

std::int32_t PreparePictureDrawing() {
  if (!StartPictureDrawing()) return 0;
  if (BoardPixels == 0) SetCellSize(StartCellSize);
  if (BoardFont == nullptr) {
    if (BoardFontReady == 0) CreateBoardFont(nullptr);  // the first call only describes the font
    BoardFont = CreateBoardFont(nullptr);
  }
  return BoardFont != nullptr ? 1 : 0;
}

std::int32_t SavePicture(const WCHAR* name, const PictureOptions& options, HANDLE output) {
  if (options.format < 0 || options.format >= PictureFormatCount) return 0;
  if (options.width != 0 && (options.width < MinPictureWidth || options.width > MaxPictureWidth)) return 0;
  if (!PreparePictureDrawing()) return 0;
  const bool captioned = options.caption != nullptr && options.caption[0] != 0;
  const std::int32_t logicalWidth = BoardPixels;
  const std::int32_t logicalHeight = BoardPixels + (captioned ? CaptionBand() : 0);
  const std::int32_t width = options.width != 0 ? options.width : BoardPixels;
  std::int32_t outputWidth = width;
  std::int32_t outputHeight = MulDiv(width, logicalHeight, logicalWidth);
  if (options.format == PicturePdf) {  // points, 72 to the inch
    outputWidth = MulDiv(outputWidth, 3, 4);
    outputHeight = MulDiv(outputHeight, 3, 4);
  }
  if (outputHeight > MaxPictureSide) return 0;
  HDC picture = CreatePictureDC(options.format, logicalWidth, logicalHeight, outputWidth, outputHeight,
                                captioned ? options.caption : u"Gridlet");
  if (picture == nullptr) return 0;
  HFONT captionFont = captioned ? CreateCaptionFont() : nullptr;
  DrawBoardPicture(picture, options, options.caption, captionFont, 0);
  std::int32_t done = ClosePictureDC(picture) ? WritePictureBytes(name, picture, output) : 0;
  DeletePictureDC(picture);
  if (captionFont != nullptr) DeleteObject(captionFont);
  return done;
}
