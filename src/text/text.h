// Text functions shared by the record, the view and the file formats. All
// text is NUL-terminated UTF-16 (WCHAR); 8-bit text is code page 932.
#pragma once

#include <cstdint>

#include "platform/win.h"

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

// Decimal digits of a non-negative value (no sign, no leading zeros) and a
// NUL into buffer, which holds at least 11 characters. Returns buffer.
WCHAR* FormatDecimal(std::int32_t value, WCHAR* buffer);

// The run of digit characters (IsDigitChar) at position, each taken as
// value * 10 + (character - 48); 0 when there is none.
std::int32_t ParseDecimal(const WCHAR* position);

// ---------------------------------------------------------------------------
// Searching
// ---------------------------------------------------------------------------

// The first occurrence of ch in text, or null when the text ends first;
// looking for NUL gives the terminator.
const WCHAR* FindChar(const WCHAR* text, WCHAR ch);

// The first occurrence of pattern in text, or null; an empty pattern gives
// the start of the text.
const WCHAR* FindText(const WCHAR* text, const WCHAR* pattern);

// ---------------------------------------------------------------------------
// Code page 932
// ---------------------------------------------------------------------------

// Converts text, terminator included, into buffer (capacity bytes). Returns
// buffer, or null when the text cannot be converted or does not fit.
char* WideToAnsi(const WCHAR* text, char* buffer, int capacity);

// Converts 8-bit text up to its first NUL into buffer (capacity characters,
// terminator included). Returns buffer, or null on failure (invalid bytes,
// or no room).
WCHAR* AnsiToWide(const char* text, WCHAR* buffer, int capacity);

// ---------------------------------------------------------------------------
// Character classes
// ---------------------------------------------------------------------------

// A letter of any script (IsCharAlphaW).
int IsLetterChar(WCHAR ch);
// Alphanumeric and not a letter: decimal digits of any script.
int IsDigitChar(WCHAR ch);

// ---------------------------------------------------------------------------
// Plain text helpers
// ---------------------------------------------------------------------------

// Number of characters before the terminator.
int TextLength(const WCHAR* text);
// Appends text to the text in buffer, cut so that buffer (capacity
// characters) stays terminated. Returns buffer.
WCHAR* AppendText(WCHAR* buffer, int capacity, const WCHAR* text);
// Converts UTF-8 text (a command line, a path of this system) into buffer
// (capacity characters, terminator included). Returns buffer, or null when
// the bytes are not UTF-8 or do not fit.
WCHAR* Utf8ToWide(const char* text, WCHAR* buffer, int capacity);
