// Text functions shared by the record, the view and the file formats. All
// text is NUL-terminated UTF-16 (WCHAR); 8-bit text is code page 932 but
// where a record file names another encoding.
#pragma once

#include <cstddef>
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

// ---------------------------------------------------------------------------
// Decoding record files (decoding.cpp)
// ---------------------------------------------------------------------------

// The encodings a record file is read in. Code page 932 is the program's
// own; the others are those that SGF files of other programs name in CA.
constexpr std::int32_t NoEncoding = -1;
constexpr std::int32_t CodePage932 = 0;  // Shift-JIS with the Windows extensions
constexpr std::int32_t Utf8Encoding = 1;
constexpr std::int32_t Gb18030Encoding = 2;  // holds GB2312 and GBK
constexpr std::int32_t EucJpEncoding = 3;
constexpr std::int32_t Latin1Encoding = 4;  // ISO-8859-1
constexpr std::int32_t Cp1252Encoding = 5;  // Windows Western European

// The encoding an SGF charset name stands for (letters in any case, "-" and
// "_" not counted: "Shift_JIS", "sjis", "GB2312", "utf8" ...), or
// NoEncoding for a name not listed.
std::int32_t EncodingNamed(const WCHAR* name);

// Decodes bytes, up to the first NUL or size bytes, into buffer (capacity
// characters, terminator included), in time linear in size. A byte that
// begins no character of the encoding becomes one replacement character and
// decoding goes on at the next byte: U+30FB in code page 932, as AnsiToWide
// gives it, U+FFFD in the others. Returns buffer, or null when the text does
// not fit or the system cannot convert the encoding.
WCHAR* DecodeBytes(const char* bytes, std::size_t size, std::int32_t encoding, WCHAR* buffer,
                   std::size_t capacity);

// 1 when the bytes up to the first NUL or size bytes are UTF-8 throughout
// (shortest forms, no surrogates, nothing above U+10FFFF).
std::int32_t IsUtf8Text(const char* bytes, std::size_t size);

// Encodes text (to its terminator) in encoding, without a terminator, into
// buffer (capacity bytes): code page 932, UTF-8, GB18030 (GBK's bytes for
// every character GBK has), Latin-1 or code page 1252. The number of bytes,
// or -1 when a character has no code in the encoding or the bytes do not fit.
std::int32_t EncodeText(const WCHAR* text, std::int32_t encoding, char* buffer, std::size_t capacity);
