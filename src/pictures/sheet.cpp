// Puzzle sheets: positions laid out on A4 pages with their captions, then
// the answers the searches find, each a diagram numbered from 1.
#include <atomic>

#include "pictures/drawing.h"
#include "pictures/picture.h"
#include "engine/vcf.h"
#include "engine/vct.h"
#include "record/record.h"
#include "record/engine_board.h"
#include "text/text.h"
#include "view/view.h"

namespace {

// A4 portrait in points, the page's logical size too, and its margin.
constexpr std::int32_t PageWidth = 595;
constexpr std::int32_t PageHeight = 842;
constexpr std::int32_t PageMargin = 36;

constexpr std::int32_t CaptionSize = 128;
WCHAR Caption[CaptionSize];

// The grid of diagrams on a page: two columns up to eight a page, three
// beyond; as many rows as they need.
struct SheetLayout {
  std::int32_t columns;
  std::int32_t rows;
  double cellWidth;
  double cellHeight;
  double scale;  // of the painter's pixels on the page
};

SheetLayout LayOut(std::int32_t perPage) {
  SheetLayout layout = {};
  layout.columns = perPage <= 1 ? 1 : perPage <= 8 ? 2 : 3;
  layout.rows = (perPage + layout.columns - 1) / layout.columns;
  layout.cellWidth = double(PageWidth - 2 * PageMargin) / layout.columns;
  layout.cellHeight = double(PageHeight - 2 * PageMargin) / layout.rows;
  const double width = BoardPixels;
  const double height = BoardPixels + CaptionBand();
  const double across = layout.cellWidth * 0.92 / width;
  const double down = layout.cellHeight * 0.92 / height;
  layout.scale = across < down ? across : down;
  return layout;
}

void PlaceSlot(HDC dc, const SheetLayout& layout, std::int32_t slot) {
  const std::int32_t column = slot % layout.columns;
  const std::int32_t row = slot / layout.columns;
  const double width = BoardPixels * layout.scale;
  const double height = (BoardPixels + CaptionBand()) * layout.scale;
  PlacePictureDrawing(dc, PageMargin + column * layout.cellWidth + (layout.cellWidth - width) / 2,
                      PageMargin + row * layout.cellHeight + (layout.cellHeight - height) / 2, layout.scale);
}

// Appends text to Caption at *at, cut at its end.
void Append(std::int32_t* at, const WCHAR* text) {
  for (const WCHAR* c = text; *c != 0 && *at < CaptionSize - 1; ++c) Caption[(*at)++] = *c;
  Caption[*at] = 0;
}

// "n. TEXT".
void NumberedCaption(std::int32_t k, const WCHAR* text) {
  WCHAR digits[12];
  std::int32_t at = 0;
  Append(&at, FormatDecimal(k + 1, digits));
  Append(&at, u". ");
  if (text != nullptr) Append(&at, text);
}

// "n. 黒先 四追い 5手" (the moves of the answer), or "n. 黒先 解なし（三追い7手まで）"
// (none within the search's limit).
void AnswerCaption(std::int32_t k, const SheetAnswer& answer) {
  WCHAR digits[12];
  std::int32_t at = 0;
  Append(&at, FormatDecimal(k + 1, digits));
  Append(&at, answer.attacker == Black ? u". 黒先 " : u". 白先 ");
  if (answer.kind == AnswerNone) {
    Append(&at, u"解なし（三追い");
    Append(&at, FormatDecimal(VctDefaultLimit, digits));
    Append(&at, u"手まで）");
    return;
  }
  Append(&at, answer.kind == AnswerVcf ? u"四追い " : u"三追い ");
  std::int32_t points = 0;
  while (answer.line[points] >= 0) ++points;
  Append(&at, FormatDecimal(points, digits));  // both sides' moves, as 詰連珠 counts them
  Append(&at, u"手");
}

void CopyLine(const std::int32_t* line, SheetAnswer* answer) {
  std::int32_t n = 0;
  for (; line[n] >= 0 && n < MaxAnswerPoints; ++n) answer->line[n] = line[n];
  answer->line[n] = -1;
}

// The attacker's VCF, else its shortest win by threes within the default
// limit; false when it has neither.
bool SearchWin(std::int32_t attacker, SheetAnswer* answer) {
  static RenjuBoard board;
  static VcfSearcher vcf(nullptr);
  static VctSearcher vct(nullptr);
  static VctProof proof;
  static std::int32_t line[2 * VctMaxLimit + 2];
  answer->attacker = attacker;
  CopyGridToBoard(board);
  board.lastColor = attacker ^ 3;
  if (const std::int32_t* found = vcf.Search(board)) {
    answer->kind = AnswerVcf;
    CopyLine(found, answer);
    return true;
  }
  CopyGridToBoard(board);
  board.lastColor = attacker ^ 3;
  if (vct.SolveWithProof(board, VctDefaultLimit, VctDefaultThreatDepth, &proof) > 0 &&
      ProofMainLine(proof, line, 2 * VctMaxLimit + 2) > 0) {
    answer->kind = AnswerVct;
    CopyLine(line, answer);
    return true;
  }
  return false;
}

// The given attacker's win, or with none given the side to move's and,
// when it has none, the other side's.
void FindAnswer(std::int32_t attacker, SheetAnswer* answer) {
  const std::int32_t first = attacker != 0 ? attacker : GetLastColor() ^ 3;
  if (SearchWin(first, answer)) return;
  if (attacker == 0 && SearchWin(first ^ 3, answer)) return;
  answer->attacker = first;
  answer->kind = AnswerNone;
  answer->line[0] = -1;
}

// Plays the answer from the current node; the moves stay in the record
// (the position is loaded afresh for anything after).
void PlayAnswer(const SheetAnswer& answer) {
  for (std::int32_t i = 0; answer.line[i] >= 0; ++i) {
    std::int32_t row = 0;
    std::int32_t col = 0;
    SplitPointIndex(&row, &col, answer.line[i]);
    if (!PlayMove(row, col)) return;
  }
}

}  // namespace

std::int32_t SaveSheet(const WCHAR* name, std::int32_t count, SheetLoader load, std::int32_t perPage,
                       bool answers, SheetReport* report, HANDLE output) {
  report->pages = 0;
  report->diagrams = 0;
  if (count < 1 || count > MaxSheetEntries || perPage < MinSheetPerPage || perPage > MaxSheetPerPage) return 0;
  if (!PreparePictureDrawing()) return 0;
  HDC dc = CreatePictureDC(PicturePdf, PageWidth, PageHeight, PageWidth, PageHeight, u"詰連珠");
  if (dc == nullptr) return 0;
  HFONT captionFont = CreateCaptionFont();
  const SheetLayout layout = LayOut(perPage);
  PictureOptions options = DefaultPictureOptions(PicturePdf);
  options.numbers = NumbersNone;
  options.editMarks = false;  // a label could give the answer away
  bool good = true;
  report->pages = 1;
  for (std::int32_t k = 0; k < count && good; ++k) {
    const std::int32_t slot = k % perPage;
    if (slot == 0 && k > 0 && StartNextPicturePage(dc)) ++report->pages;
    const WCHAR* caption = nullptr;
    std::int32_t attacker = 0;
    if (!load(k, &caption, &attacker)) {
      good = false;
      break;
    }
    FindAnswer(attacker, &report->answers[k]);
    NumberedCaption(k, caption);
    PlaceSlot(dc, layout, slot);
    DrawBoardPicture(dc, options, Caption, captionFont, 0);
    ++report->diagrams;
  }
  options.numbers = NumbersAll;
  for (std::int32_t k = 0; answers && k < count && good; ++k) {
    const std::int32_t slot = k % perPage;
    if (slot == 0 && StartNextPicturePage(dc)) ++report->pages;
    const WCHAR* caption = nullptr;
    std::int32_t attacker = 0;
    if (!load(k, &caption, &attacker)) {
      good = false;
      break;
    }
    const std::int32_t start = GetCurrentNode()->moveNumber;
    SetLastColor(report->answers[k].attacker ^ 3);  // the answer's first stone is the attacker's
    PlayAnswer(report->answers[k]);
    AnswerCaption(k, report->answers[k]);
    PlaceSlot(dc, layout, slot);
    DrawBoardPicture(dc, options, Caption, captionFont, start);
    ++report->diagrams;
  }
  std::int32_t done = good && ClosePictureDC(dc) ? WritePictureBytes(name, dc, output) : 0;
  DeletePictureDC(dc);
  DeleteObject(captionFont);
  return done;
}
