// Decoding record files: code page 932 and the encodings other programs name
// in their SGF files, in one pass over the bytes.
//
// The double-byte encodings go through a table of every one- and two-byte
// sequence, filled from iconv the first time the encoding is used. iconv
// itself is called only for the few sequences the table cannot hold (the
// three- and four-byte characters of EUC-JP and GB18030): calling it again
// after every byte it cannot convert, as a plain conversion loop must, costs
// tens of nanoseconds a byte, seconds for a large file of such bytes.
#include <errno.h>
#include <iconv.h>

#include <vector>

#include "text/text.h"

namespace {

// Entries of ByteTable.pair.
constexpr WCHAR InvalidPair = 0xFFFF;   // the lead byte begins no character here
constexpr WCHAR LongerSequence = 0xFFFE; // a character of three or more bytes, or one iconv must give

// ByteTable.kind: what a byte is at the start of a character.
constexpr std::uint8_t SingleByte = 0;  // a character by itself: single[byte]
constexpr std::uint8_t LeadByte = 1;    // the first of two bytes: pair[byte * 256 + next]
constexpr std::uint8_t InvalidByte = 2; // begins no character
constexpr std::uint8_t OtherByte = 3;   // left to iconv each time

// The table of one encoding, filled when it is first used.
struct ByteTable {
  std::int32_t filled;
  std::uint8_t kind[256];
  WCHAR single[256];
  WCHAR pair[256 * 256];  // rows of lead bytes only
};

// Code page 932, GB18030 and EUC-JP, by their encoding numbers (entries 1
// and 4 stay unused).
constexpr std::int32_t TableCount = 4;
ByteTable Tables[TableCount];

const char* IconvName(std::int32_t encoding) {
  switch (encoding) {
    case CodePage932:
      return "CP932";
    case Gb18030Encoding:
      return "GB18030";
    case EucJpEncoding:
      return "EUC-JP";
    default:
      return nullptr;
  }
}

WCHAR ReplacementFor(std::int32_t encoding) {
  // Code page 932: the platform's substitute for an undecodable byte.
  return encoding == CodePage932 ? static_cast<WCHAR>(0x30FB) : static_cast<WCHAR>(0xFFFD);
}

// Converts the first character of in[0, n) (and any whole ones after it
// that fit) into at most two UTF-16 units. The number of units, with the
// bytes used in *used; -1 when the bytes begin no character, -2 when they
// begin one that needs more bytes than n.
int ConvertFirst(iconv_t cd, const unsigned char* in, std::size_t n, WCHAR out[2], std::size_t* used) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* inPtr = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
  std::size_t inLeft = n;
  char bytes[2 * sizeof(WCHAR)];
  char* outPtr = bytes;
  std::size_t outLeft = sizeof bytes;
  std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
  *used = n - inLeft;
  const int units = static_cast<int>((sizeof bytes - outLeft) / sizeof(WCHAR));
  for (int i = 0; i < units; ++i) {
    out[i] = static_cast<WCHAR>(static_cast<unsigned char>(bytes[2 * i]) |
                                (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  if (*used > 0 && units > 0) return units;
  return error == EINVAL ? -2 : -1;
}

// The table of encoding, filled if need be; null when iconv does not know
// the encoding.
const ByteTable* TableOf(std::int32_t encoding) {
  ByteTable& table = Tables[encoding];
  if (table.filled) return &table;
  iconv_t cd = iconv_open("UTF-16LE", IconvName(encoding));
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  for (int b = 0; b < 256; ++b) {
    const unsigned char one[1] = {static_cast<unsigned char>(b)};
    WCHAR out[2];
    std::size_t used = 0;
    const int units = b == 0 ? 1 : ConvertFirst(cd, one, 1, out, &used);
    table.single[b] = b == 0 ? 0 : out[0];
    if (b == 0 || (units == 1 && used == 1)) {
      table.kind[b] = SingleByte;
    } else if (units == -2) {
      table.kind[b] = LeadByte;
      for (int t = 0; t < 256; ++t) {
        WCHAR& entry = table.pair[b * 256 + t];
        if (t == 0) {
          entry = InvalidPair;  // a NUL ends the text
          continue;
        }
        const unsigned char two[2] = {static_cast<unsigned char>(b), static_cast<unsigned char>(t)};
        const int n = ConvertFirst(cd, two, 2, out, &used);
        if (n == 1 && used == 2 && out[0] != InvalidPair && out[0] != LongerSequence) {
          entry = out[0];
        } else if (n == -1) {
          entry = InvalidPair;
        } else {
          entry = LongerSequence;
        }
      }
    } else if (units == -1) {
      table.kind[b] = InvalidByte;
    } else {
      table.kind[b] = OtherByte;
    }
  }
  iconv_close(cd);
  table.filled = 1;
  return &table;
}

// Shortest-form UTF-8 at p with `left` bytes: the length of the character
// and its value, or 0 when p begins none.
int Utf8At(const unsigned char* p, std::size_t left, std::uint32_t* value) {
  const unsigned char b = p[0];
  if (b < 0x80) {
    *value = b;
    return 1;
  }
  int extra = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(extra) >= left) return 0;
  std::uint32_t c = b & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    const unsigned char next = p[k];
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
    c = (c << 6) | (next & 0x3Fu);
  }
  *value = c;
  return extra + 1;
}

// The bytes before the first NUL, at most size.
std::size_t TextBytes(const unsigned char* p, std::size_t size) {
  std::size_t n = 0;
  while (n < size && p[n] != 0) ++n;
  return n;
}

WCHAR* DecodeUtf8(const unsigned char* p, std::size_t size, WCHAR* buffer, std::size_t capacity) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < size;) {
    std::uint32_t c = 0;
    int length = Utf8At(p + i, size - i, &c);
    if (length == 0) {
      c = 0xFFFD;
      length = 1;
    }
    if (n + (c >= 0x10000 ? 2 : 1) >= capacity) return nullptr;  // and the terminator
    if (c >= 0x10000) {
      buffer[n++] = static_cast<WCHAR>(0xD800 + ((c - 0x10000) >> 10));
      buffer[n++] = static_cast<WCHAR>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      buffer[n++] = static_cast<WCHAR>(c);
    }
    i += static_cast<std::size_t>(length);
  }
  buffer[n] = 0;
  return buffer;
}

WCHAR* DecodeLatin1(const unsigned char* p, std::size_t size, WCHAR* buffer, std::size_t capacity) {
  if (size >= capacity) return nullptr;
  for (std::size_t i = 0; i < size; ++i) buffer[i] = p[i];
  buffer[size] = 0;
  return buffer;
}

// Code page 1252: Latin-1 but for 0x80-0x9F; 0 where the code page has no
// character.
const WCHAR Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

WCHAR* DecodeCp1252(const unsigned char* p, std::size_t size, WCHAR* buffer, std::size_t capacity) {
  if (size >= capacity) return nullptr;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char b = p[i];
    WCHAR c = b;
    if (b >= 0x80 && b < 0xA0) c = Cp1252High[b - 0x80] != 0 ? Cp1252High[b - 0x80] : 0xFFFD;
    buffer[i] = c;
  }
  buffer[size] = 0;
  return buffer;
}

WCHAR* DecodeWithTable(const unsigned char* p, std::size_t size, std::int32_t encoding,
                       WCHAR* buffer, std::size_t capacity) {
  const ByteTable* table = TableOf(encoding);
  if (table == nullptr) return nullptr;
  const WCHAR replacement = ReplacementFor(encoding);
  iconv_t cd = reinterpret_cast<iconv_t>(-1);  // opened for the first long sequence
  WCHAR* result = buffer;
  std::size_t n = 0;
  for (std::size_t i = 0; i < size;) {
    // Room for one unit and the terminator; a pair is tested below.
    if (n + 1 >= capacity) {
      result = nullptr;
      break;
    }
    const unsigned char b = p[i];
    const std::uint8_t kind = table->kind[b];
    if (kind == SingleByte) {
      buffer[n++] = table->single[b];
      ++i;
      continue;
    }
    if (kind == InvalidByte) {
      buffer[n++] = replacement;
      ++i;
      continue;
    }
    if (kind == LeadByte) {
      const unsigned char next = i + 1 < size ? p[i + 1] : 0;
      const WCHAR entry = table->pair[b * 256 + next];
      if (entry == InvalidPair) {
        buffer[n++] = replacement;
        ++i;
        continue;
      }
      if (entry != LongerSequence) {
        buffer[n++] = entry;
        i += 2;
        continue;
      }
    }
    // A longer character: iconv on the next few bytes.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
      cd = iconv_open("UTF-16LE", IconvName(encoding));
      if (cd == reinterpret_cast<iconv_t>(-1)) {
        result = nullptr;
        break;
      }
    }
    const std::size_t window = size - i < 4 ? size - i : 4;
    WCHAR out[2];
    std::size_t used = 0;
    const int units = ConvertFirst(cd, p + i, window, out, &used);
    if (units > 0) {
      if (n + static_cast<std::size_t>(units) >= capacity) {
        result = nullptr;
        break;
      }
      for (int k = 0; k < units; ++k) buffer[n++] = out[k];
      i += used;
    } else {
      buffer[n++] = replacement;
      ++i;
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  if (result != nullptr) buffer[n] = 0;
  return result;
}

// The name as it is compared: ASCII capitals, without "-", "_" and spaces.
std::int32_t FoldName(const WCHAR* name, char* folded, std::int32_t capacity) {
  std::int32_t n = 0;
  for (const WCHAR* p = name; *p != 0; ++p) {
    WCHAR c = *p;
    if (c == u'-' || c == u'_' || c == u' ') continue;
    if (c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - u'a' + u'A');
    if (c >= 0x80 || n + 1 >= capacity) return 0;
    folded[n++] = static_cast<char>(c);
  }
  folded[n] = 0;
  return 1;
}

struct EncodingName {
  const char* folded;
  std::int32_t encoding;
};

const EncodingName EncodingNames[] = {
    {"UTF8", Utf8Encoding},         {"SHIFTJIS", CodePage932},      {"SJIS", CodePage932},
    {"CP932", CodePage932},         {"MS932", CodePage932},         {"WINDOWS31J", CodePage932},
    {"MSKANJI", CodePage932},       {"GB2312", Gb18030Encoding},    {"GBK", Gb18030Encoding},
    {"GB18030", Gb18030Encoding},   {"CP936", Gb18030Encoding},     {"EUCCN", Gb18030Encoding},
    {"EUCJP", EucJpEncoding},       {"ISO88591", Latin1Encoding},   {"LATIN1", Latin1Encoding},
};

}  // namespace

std::int32_t EncodingNamed(const WCHAR* name) {
  char folded[24];
  if (!FoldName(name, folded, static_cast<std::int32_t>(sizeof folded))) return NoEncoding;
  for (const EncodingName& entry : EncodingNames) {
    std::int32_t i = 0;
    while (entry.folded[i] != 0 && entry.folded[i] == folded[i]) ++i;
    if (entry.folded[i] == 0 && folded[i] == 0) return entry.encoding;
  }
  return NoEncoding;
}

WCHAR* DecodeBytes(const char* bytes, std::size_t size, std::int32_t encoding, WCHAR* buffer,
                   std::size_t capacity) {
  if (capacity == 0) return nullptr;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  size = TextBytes(p, size);
  switch (encoding) {
    case Utf8Encoding:
      return DecodeUtf8(p, size, buffer, capacity);
    case Latin1Encoding:
      return DecodeLatin1(p, size, buffer, capacity);
    case Cp1252Encoding:
      return DecodeCp1252(p, size, buffer, capacity);
    case CodePage932:
    case Gb18030Encoding:
    case EucJpEncoding:
      return DecodeWithTable(p, size, encoding, buffer, capacity);
    default:
      return nullptr;
  }
}

std::int32_t IsUtf8Text(const char* bytes, std::size_t size) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  size = TextBytes(p, size);
  for (std::size_t i = 0; i < size;) {
    std::uint32_t c = 0;
    const int length = Utf8At(p + i, size - i, &c);
    if (length == 0) return 0;
    i += static_cast<std::size_t>(length);
  }
  return 1;
}

namespace {

// One character of UTF-16 text at text[*i] (a pair of surrogates joined), or
// -1 for a lone surrogate; *i moves past it.
std::int32_t NextCodePoint(const WCHAR* text, std::size_t* i) {
  const std::uint32_t c = text[*i];
  ++*i;
  if (c >= 0xD800 && c <= 0xDBFF) {
    const std::uint32_t low = text[*i];
    if (low < 0xDC00 || low > 0xDFFF) return -1;
    ++*i;
    return static_cast<std::int32_t>(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
  }
  if (c >= 0xDC00 && c <= 0xDFFF) return -1;
  return static_cast<std::int32_t>(c);
}

std::int32_t EncodeUtf8(const WCHAR* text, char* buffer, std::size_t capacity) {
  std::size_t n = 0;
  for (std::size_t i = 0; text[i] != 0;) {
    const std::int32_t c = NextCodePoint(text, &i);
    if (c < 0) return -1;
    unsigned char bytes[4];
    std::size_t length = 0;
    if (c < 0x80) {
      bytes[length++] = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
      bytes[length++] = static_cast<unsigned char>(0xC0 | (c >> 6));
      bytes[length++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes[length++] = static_cast<unsigned char>(0xE0 | (c >> 12));
      bytes[length++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      bytes[length++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
      bytes[length++] = static_cast<unsigned char>(0xF0 | (c >> 18));
      bytes[length++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      bytes[length++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      bytes[length++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    if (n + length > capacity) return -1;
    for (std::size_t k = 0; k < length; ++k) buffer[n++] = static_cast<char>(bytes[k]);
  }
  return static_cast<std::int32_t>(n);
}

std::int32_t EncodeSingleByte(const WCHAR* text, std::int32_t encoding, char* buffer,
                              std::size_t capacity) {
  std::size_t n = 0;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    const WCHAR c = text[i];
    std::int32_t byte = -1;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (encoding == Latin1Encoding && c <= 0xFF)) {
      byte = c;
    } else if (encoding == Cp1252Encoding) {
      for (std::int32_t k = 0; k < 32; ++k) {
        if (Cp1252High[k] == c) byte = 0x80 + k;
      }
    }
    if (byte < 0 || n + 1 > capacity) return -1;
    buffer[n++] = static_cast<char>(byte);
  }
  return static_cast<std::int32_t>(n);
}

// Code page 932 and GB18030 through iconv; no substitutions.
std::int32_t EncodeWithIconv(const WCHAR* text, std::int32_t encoding, char* buffer,
                             std::size_t capacity) {
  std::size_t units = 0;
  while (text[units] != 0) ++units;
  std::vector<char> in(units * 2);
  for (std::size_t i = 0; i < units; ++i) {
    in[2 * i] = static_cast<char>(text[i] & 0xFF);
    in[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  iconv_t cd = iconv_open(IconvName(encoding), "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = buffer;
  std::size_t outLeft = capacity;
  std::size_t rc = inLeft == 0 ? 0 : iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  if (rc != static_cast<std::size_t>(-1)) rc = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  iconv_close(cd);
  // glibc counts characters it replaced by approximations in rc: none allowed.
  if (rc != 0 || inLeft != 0) return -1;
  return static_cast<std::int32_t>(capacity - outLeft);
}

}  // namespace

std::int32_t EncodeText(const WCHAR* text, std::int32_t encoding, char* buffer, std::size_t capacity) {
  switch (encoding) {
    case Utf8Encoding:
      return EncodeUtf8(text, buffer, capacity);
    case Latin1Encoding:
    case Cp1252Encoding:
      return EncodeSingleByte(text, encoding, buffer, capacity);
    case CodePage932:
    case Gb18030Encoding:
    case EucJpEncoding:
      return EncodeWithIconv(text, encoding, buffer, capacity);
    default:
      return -1;
  }
}
