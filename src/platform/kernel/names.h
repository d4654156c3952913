// File names between this system and the program. A Linux name is any run
// of bytes but "/" and NUL; the program keeps names in UTF-16. Bytes that
// form UTF-8 become their characters, and every byte that does not becomes
// one of U+DC80 ... U+DCFF (the low surrogates, which no UTF-8 text gives),
// so that every existing name comes back to the very same bytes.
// CreateFileW takes names made this way; the tool and the dialogs make them.
#pragma once

#include "platform/win.h"

// The bytes of a name, up to their NUL, into buffer (capacity characters,
// terminator included). Returns buffer, or null when it does not fit.
WCHAR* FileNameToWide(const char* bytes, WCHAR* buffer, int capacity);

// The bytes of a name made by FileNameToWide (or any UTF-16 text without
// lone surrogates) into buffer (capacity bytes, terminator included).
// Returns the number of bytes before the terminator, or -1 when the name
// holds a surrogate that stands for no byte or does not fit.
int WideToFileName(const WCHAR* name, char* buffer, int capacity);
