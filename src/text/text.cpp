#include "text/text.h"

#include "platform/kernel/names.h"

WCHAR* FormatDecimal(std::int32_t value, WCHAR* buffer) {
  WCHAR digits[11];
  int length = 0;
  std::uint32_t v = value < 0 ? 0u : static_cast<std::uint32_t>(value);
  do {
    digits[length++] = static_cast<WCHAR>(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  int i = 0;
  while (length > 0) buffer[i++] = digits[--length];
  buffer[i] = 0;
  return buffer;
}

std::int32_t ParseDecimal(const WCHAR* position) {
  // Digits of other scripts pass IsDigitChar too; they are taken as the
  // formula gives them, as the record formats always were.
  std::int32_t value = 0;
  for (; IsDigitChar(*position); ++position) {
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * 10u +
                                      static_cast<std::uint32_t>(*position - 48));
  }
  return value;
}

const WCHAR* FindChar(const WCHAR* text, WCHAR ch) {
  for (;; ++text) {
    if (*text == ch) return text;
    if (*text == 0) return nullptr;
  }
}

const WCHAR* FindText(const WCHAR* text, const WCHAR* pattern) {
  if (pattern[0] == 0) return text;
  for (; *text; ++text) {
    int i = 0;
    while (pattern[i] != 0 && text[i] == pattern[i]) ++i;
    if (pattern[i] == 0) return text;
  }
  return nullptr;
}

char* WideToAnsi(const WCHAR* text, char* buffer, int capacity) {
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, capacity, nullptr, nullptr) == 0) {
    return nullptr;
  }
  return buffer;
}

WCHAR* AnsiToWide(const char* text, WCHAR* buffer, int capacity) {
  if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, buffer, capacity) == 0) {
    return nullptr;
  }
  return buffer;
}

int IsLetterChar(WCHAR ch) { return IsCharAlphaW(ch) ? 1 : 0; }

int IsDigitChar(WCHAR ch) { return (IsCharAlphaNumericW(ch) && !IsCharAlphaW(ch)) ? 1 : 0; }

int TextLength(const WCHAR* text) {
  int n = 0;
  while (text[n]) ++n;
  return n;
}

WCHAR* AppendText(WCHAR* buffer, int capacity, const WCHAR* text) {
  int n = TextLength(buffer);
  while (*text && n < capacity - 1) buffer[n++] = *text++;
  if (n < capacity) buffer[n] = 0;
  return buffer;
}

WCHAR* Utf8ToWide(const char* text, WCHAR* buffer, int capacity) {
  // The decoding of file names, which keeps a byte that is no UTF-8 as one
  // of U+DC80 ... U+DCFF: here such a byte refuses the whole text.
  if (FileNameToWide(text, buffer, capacity) == nullptr) return nullptr;
  for (const WCHAR* p = buffer; *p != 0; ++p) {
    if (*p >= 0xDC80 && *p <= 0xDCFF && (p == buffer || p[-1] < 0xD800 || p[-1] > 0xDBFF))
      return nullptr;
  }
  return buffer;
}
