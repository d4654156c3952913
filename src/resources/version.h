// The version number, "1.10", built from the string table in one place for
// the program's start-up and for the command-line tools.
#pragma once

#include <cstdint>

#include "platform/win.h"

// Characters of the version number with its terminator.
constexpr std::int32_t VersionStringSize = 8;

// Loads string id into buffer (capacity characters with the terminator), as
// LoadStringW does; returns the number of characters copied.
typedef int (*StringLoader)(UINT id, LPWSTR buffer, int capacity);

// String 221, a full stop, strings 222 and 223 into buffer (at least
// VersionStringSize characters). Each digit string is loaded into two
// characters, so only its first character counts.
void BuildVersionString(StringLoader load, WCHAR* buffer);

// A StringLoader over the program's own string table, for programs without
// the window part (which offers LoadStringW).
int LoadProgramString(UINT id, LPWSTR buffer, int capacity);
