// Pictures of the board for print and the web: the position at the
// record's current node drawn by the board painter into an SVG, PNG or PDF
// file, and puzzle sheets of several positions on each A4 page with their
// answers. App: draws through the window system's picture contexts.
#pragma once

#include <cstdint>

#include "platform/picture.h"
#include "platform/win.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Which moves carry numbers: every move of the path; none; or, from the
// current node, the moves after it along the main line, numbered from 1 on
// the position of the main line's end (an answer under its diagram).
enum PictureNumbers : std::int32_t { NumbersAll = 0, NumbersFromCurrent = 1, NumbersNone = 2 };

// "印刷用" (black on white, as books print diagrams) or "画面と同じ" (the
// window's colours).
enum PictureStyle : std::int32_t { StylePrint = 0, StyleScreen = 1 };

// The width of a picture in pixels (96 to the inch: a PDF page is three
// quarters of it in points). 0 asks for the board's own pixels.
constexpr std::int32_t MinPictureWidth = 16;
constexpr std::int32_t MaxPictureWidth = MaxPictureSide;

// A sheet's diagrams on each page.
constexpr std::int32_t MinSheetPerPage = 1;
constexpr std::int32_t MaxSheetPerPage = 20;
constexpr std::int32_t DefaultSheetPerPage = 6;
// Positions on one sheet.
constexpr std::int32_t MaxSheetEntries = 256;

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

struct PictureOptions {
  std::int32_t format;     // PictureSvg, PicturePng, PicturePdf
  std::int32_t width;      // MinPictureWidth ... MaxPictureWidth, or 0
  std::int32_t numbers;    // PictureNumbers
  std::int32_t style;      // PictureStyle
  bool forbiddenPoints;    // the crosses of "禁点表示"
  bool editMarks;          // branch labels and the pass marker, as in EditMode
  const WCHAR* caption;    // a line under the board; null or empty: none
};

// The defaults of a format: every move numbered, branch labels shown, no
// crosses, no caption, the board's own pixels; print style for PDF, the
// window's colours for SVG and PNG.
PictureOptions DefaultPictureOptions(std::int32_t format);

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Gets the painter's geometry and font ready where no window has made them
// (a program without a window): the start-up cell size and the board font.
// Returns 0 when the window system cannot draw.
std::int32_t PreparePictureDrawing();

// Writes the picture of the position at the current node to the named file
// as a save writes a record: the new bytes replace the file only when all of
// them were written. The record is left as it was. 1 written, 0 failed
// (the file as it was). With an output handle (standard output's, say) the
// bytes go to it instead, name unused; the caller closes it.
std::int32_t SavePicture(const WCHAR* name, const PictureOptions& options, HANDLE output = nullptr);

// ---------------------------------------------------------------------------
// Puzzle sheets
// ---------------------------------------------------------------------------

// Loads position k (0 ...) of the sheet into the record and gives its
// caption and attacker (Black or White; 0 when the record alone tells: the
// side to move, or when it has no win the other side, since a record of
// setup stones alone cannot say whose move it is). 0 when it cannot be
// loaded.
typedef std::int32_t (*SheetLoader)(std::int32_t k, const WCHAR** caption, std::int32_t* attacker);

// What a sheet found for one position: the side to move (the attacker),
// the kind of its answer and the answer's points (PointIndex), the
// attacker's first, ending at the winning move and a -1.
enum SheetAnswerKind : std::int32_t { AnswerNone = 0, AnswerVcf = 1, AnswerVct = 2 };
constexpr std::int32_t MaxAnswerPoints = 255;  // a VCF fills at most the board's 225 points
struct SheetAnswer {
  std::int32_t attacker;
  std::int32_t kind;
  std::int32_t line[MaxAnswerPoints + 1];
};

struct SheetReport {
  std::int32_t pages;
  std::int32_t diagrams;  // the positions' and the answers'
  SheetAnswer answers[MaxSheetEntries];
};

// Writes a PDF of count positions (at most MaxSheetEntries), perPage to an
// A4 page, each with its caption and number; with answers, the pages after
// them hold each position's answer as a numbered diagram: the VCF when the
// side to move has one (四追い), else the main line of its shortest win by
// threes (三追い). The answers are found whether or not they are drawn.
// 1 written, 0 failed (a position could not be loaded, or the file as it
// was); the record is the last position's.
std::int32_t SaveSheet(const WCHAR* name, std::int32_t count, SheetLoader load, std::int32_t perPage,
                       bool answers, SheetReport* report, HANDLE output = nullptr);
