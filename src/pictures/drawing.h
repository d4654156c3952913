// Inside the pictures module: the drawing that single pictures and sheets
// share.
#pragma once

#include <cstdint>

#include "pictures/picture.h"

// The height of the caption line under a board, in the painter's pixels.
std::int32_t CaptionBand();
// The caption's font: the Japanese face, three fifths of a cell high.
HFONT CreateCaptionFont();
// The board at the current node in the painter's pixels from (0, 0), and
// the caption (null or empty: none) in the band under it. numberAfter as
// PaintOptions has it; NumbersFromCurrent sets it itself.
void DrawBoardPicture(HDC dc, const PictureOptions& options, const WCHAR* caption, HFONT captionFont,
                      std::int32_t numberAfter);
// The bytes of a closed picture to the named file, as a save writes: 1, or
// 0 with the file as it was. With an output handle, to that instead.
std::int32_t WritePictureBytes(const WCHAR* name, HDC picture, HANDLE output);
