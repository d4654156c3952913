// The output of the picture and sheet commands (defined in picture.cpp).
#pragma once

#include "platform/win.h"

namespace tool {

// Starts the drawing (the window system on its offscreen platform) and runs
// save with the UTF-16 name of OUT and no handle, or for "-" with a handle
// on standard output (no file is made, so a killed run leaves none behind).
// Reports on stderr; the exit status.
int SavePictureOrReport(const char* out, int (*save)(const WCHAR* name, HANDLE output));

}  // namespace tool
