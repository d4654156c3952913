// Picture files drawn with the GDI calls. A picture context is a device
// context whose pens, brushes, fonts and text calls work as on a memory
// context, but whose shapes and text become the picture of a file: vectors
// in SVG and PDF, a smooth (antialiased) bitmap in PNG. The program draws in
// its own pixels (the logical size); the picture maps them onto the output
// size, so the same drawing serves every size. The window system's writers
// stay behind this header.
#pragma once

#include "platform/win.h"

// ---------------------------------------------------------------------------
// Formats and sizes
// ---------------------------------------------------------------------------

// The picture formats, in menu order.
constexpr int PictureSvg = 0;
constexpr int PicturePng = 1;
constexpr int PicturePdf = 2;
constexpr int PictureFormatCount = 3;

// The largest side of a picture in output units (pixels, or points for
// PDF), and of its logical size.
constexpr int MaxPictureSide = 8192;

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Makes the window system's drawing usable in a program without a window
// (the command-line tool): starts it on the offscreen platform when the
// program has not started it. Returns nonzero when pictures can be drawn.
BOOL StartPictureDrawing();

// A picture of logicalWidth x logicalHeight program pixels drawn onto
// outputWidth x outputHeight: pixels for PNG, the width and height of an SVG
// picture (CSS pixels), the page of a PDF in points. title goes into the
// file where the format has a place for it (null: none). Null when a size is
// below 1 or above MaxPictureSide, or the format is unknown.
HDC CreatePictureDC(int format, int logicalWidth, int logicalHeight, int outputWidth, int outputHeight,
                    LPCWSTR title);

// Where the program's pixels go from now on: their (0, 0) at (x, y) of the
// logical size, scale times as large (several boards on one page). A new
// picture starts at (0, 0) with scale 1.
BOOL PlacePictureDrawing(HDC picture, double x, double y, double scale);

// PDF only: ends the page drawn so far and starts the next one, of the same
// size. FALSE for the other formats.
BOOL StartNextPicturePage(HDC picture);

// Ends the drawing and makes the bytes of the file in memory; the context
// draws no more. FALSE when they could not be made.
BOOL ClosePictureDC(HDC picture);

// Writes the bytes of a closed picture to file with WriteFile; FALSE when
// the picture was not closed or a write failed.
BOOL WritePictureFile(HDC picture, HANDLE file);

// Deletes a picture context, closed or not, releasing the objects selected
// in it as DeleteDC does.
BOOL DeletePictureDC(HDC picture);
