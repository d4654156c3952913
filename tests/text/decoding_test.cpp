// Decoding record files: code page 932 exactly as AnsiToWide decodes it, the
// encodings other programs name, the replacement of bytes that begin no
// character, and the room the caller gives.
#include <gtest/gtest.h>

#include <iconv.h>

#include <random>
#include <string>
#include <vector>

#include "text/text.h"

namespace {

// Decoded text, or "<null>".
std::u16string Decode(const std::string& bytes, std::int32_t encoding) {
  // One unit for each byte and two to spare: the terminator fits, and a null result is not for
  // want of room.
  std::vector<WCHAR> buffer(bytes.size() + 2);
  if (DecodeBytes(bytes.data(), bytes.size(), encoding, buffer.data(), buffer.size()) == nullptr) {
    return u"<null>";
  }
  return std::u16string(buffer.data());
}

// The expected side of the code page 932 tests. Buffer size and the mark for null are those of
// Decode, so two refusals compare equal.
std::u16string ByAnsiToWide(const std::string& bytes) {
  std::vector<WCHAR> buffer(bytes.size() + 2);
  if (AnsiToWide(bytes.c_str(), buffer.data(), static_cast<int>(buffer.size())) == nullptr) {
    return u"<null>";
  }
  return std::u16string(buffer.data());
}

// A text in another encoding, made by the system's converter from UTF-8.
std::string Encoded(const std::string& utf8, const char* encoding) {
  // iconv_open takes the target encoding first and the source second.
  iconv_t cd = iconv_open(encoding, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no converter>";
  // Room for four bytes out of each byte in, and some over; iconv lowers outLeft by what it
  // writes, and the string is cut to the rest below.
  std::string out(utf8.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* o = out.data();
  std::size_t outLeft = out.size();
  std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  // The marker texts returned on failure do not decode to the expected characters, so a missing
  // converter shows up as a failed case, not a skipped one.
  if (rc == static_cast<std::size_t>(-1)) return "<not convertible>";
  out.resize(out.size() - outLeft);
  return out;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned char so that 0x8D gives the indexes 8 and 13 and prints as "8D
  // "; a negative char would index before the table.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
    out += ' ';
  }
  return out;
}

// Goes through all 255 single bytes and 255 * 255 pairs, valid or not. Both loops start at 1
// because a NUL ends the text.
TEST(DecodeBytes, CodePage932IsWhatAnsiToWideGivesForEveryOneAndTwoBytes) {
  for (int a = 1; a < 256; ++a) {
    std::string one(1, static_cast<char>(a));
    ASSERT_EQ(Decode(one, CodePage932), ByAnsiToWide(one)) << Hex(one);
    for (int b = 1; b < 256; ++b) {
      std::string two = one + static_cast<char>(b);
      ASSERT_EQ(Decode(two, CodePage932), ByAnsiToWide(two)) << Hex(two);
    }
  }
}

TEST(DecodeBytes, CodePage932IsWhatAnsiToWideGivesForRandomTexts) {
  // Lead bytes, trail bytes, the signs a trail byte can be ("]", "\"), and
  // bytes that begin nothing, in random runs.
  const std::string alphabet = "\x81\x82\x9F\xE0\xEA\xFC\xFD\xFE\xFF\x80\xA0\xA1\xDF\x40\x7E\x5C]\\;(a";
  // The fixed seed gives the same texts on every run, so a failure can be repeated; each text has
  // 0 to 11 bytes.
  std::mt19937 random(932u);
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (int n = static_cast<int>(random() % 12); n > 0; --n) text += alphabet[random() % alphabet.size()];
    ASSERT_EQ(Decode(text, CodePage932), ByAnsiToWide(text)) << Hex(text);
  }
}

// Each text reaches UTF-16 by two ways that must meet: through the system's converter and
// DecodeBytes, and straight from UTF-8 through Utf8ToWide.
TEST(DecodeBytes, OtherEncodingsGiveTheirCharacters) {
  struct Case {
    const char* utf8;
    const char* system;  // the name the system's converter knows
    std::int32_t encoding;
  };
  const Case cases[] = {
      {"C[\xE9\xBB\x91\xE6\x96\xB9\xE7\xA6\x81]", "GBK", Gb18030Encoding},     // 黑方禁
      {"C[\xE9\xBB\x91\xE6\x96\xB9\xE7\xA6\x81]", "GB2312", Gb18030Encoding},
      {"\xF0\x9F\x98\x80 \xC3\xA9", "GB18030", Gb18030Encoding},  // four-byte characters
      {"C[\xE9\xBB\x92\xE3\x81\xAE\xE5\x8B\x9D\xE3\x81\xA1]", "EUC-JP", EucJpEncoding},  // 黒の勝ち
      {"\xE4\xB8\x82", "EUC-JP", EucJpEncoding},                 // a three-byte character
      {"\xE3\x82\xBD\xE8\xA1\xA8]", "SHIFT_JIS", CodePage932},   // ソ表: trail bytes "\"
      {"caf\xC3\xA9 \xC3\xBF", "ISO-8859-1", Latin1Encoding},
      {"\xE3\x81\x82\xF0\x9F\x80\x84", "UTF-8", Utf8Encoding},
  };
  for (const Case& c : cases) {
    const std::string bytes = Encoded(c.utf8, c.system);
    std::vector<WCHAR> expected(std::string(c.utf8).size() + 2);
    ASSERT_NE(Utf8ToWide(c.utf8, expected.data(), static_cast<int>(expected.size())), nullptr);
    EXPECT_EQ(Decode(bytes, c.encoding), std::u16string(expected.data())) << c.system << " " << Hex(bytes);
  }
}

// One U+FFFD stands for one bad byte, and decoding goes on at the very next byte: E3 81 5D as
// UTF-8 gives two replacements and then "]", so a cut character does not swallow the bracket that
// ends a property value. Code page 932 differs: there 0x81 before a space becomes U+30FB.
TEST(DecodeBytes, ABytePerReplacementAndDecodingGoesOn) {
  struct Case {
    std::string bytes;
    std::int32_t encoding;
    std::u16string text;
  };
  // The first literal is split after \x80 because the "b" would otherwise be read as a further hex
  // digit.
  const Case cases[] = {
      {"a\x80" "b", Gb18030Encoding, u"a\uFFFDb"},
      {"a\xFF\xFF]", Gb18030Encoding, u"a\uFFFD\uFFFD]"},
      {"\x81 ]", Gb18030Encoding, u"\uFFFD ]"},       // a lead byte before a byte that is no trail
      {"\x81]", Gb18030Encoding, u"\u4E5A"},          // "]" is a trail byte
      {"\x81\x30]", Gb18030Encoding, u"\uFFFD0]"},    // a four-byte character cut short
      {"\x81", Gb18030Encoding, u"\uFFFD"},
      {"\x8F\xB0]", EucJpEncoding, u"\uFFFD\uFFFD]"},
      {"\xE3\x81]", Utf8Encoding, u"\uFFFD\uFFFD]"},
      {"\xC0\xAF\xED\xA0\x80", Utf8Encoding, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\x81 ]", CodePage932, u"\u30FB ]"},
      {"\xFD", CodePage932, ByAnsiToWide("\xFD")},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes, c.encoding), c.text) << Hex(c.bytes);
}

// The buffer of four units holds three characters and the terminator, so "abc" just fits and
// "abcd" is refused as a whole, not cut. Input ends at whichever comes first, the given size or a
// NUL.
TEST(DecodeBytes, StopsAtANulOrTheSizeAndNeedsRoomForTheTerminator) {
  WCHAR buffer[4];
  for (std::int32_t encoding : {CodePage932, Utf8Encoding, Gb18030Encoding, EucJpEncoding, Latin1Encoding}) {
    ASSERT_EQ(DecodeBytes("abc", 3, encoding, buffer, 4), buffer) << encoding;
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(DecodeBytes("abcd", 4, encoding, buffer, 4), nullptr) << encoding;
    ASSERT_EQ(DecodeBytes("ab\0cdef", 7, encoding, buffer, 4), buffer) << encoding;
    EXPECT_EQ(std::u16string(buffer), u"ab");
    ASSERT_EQ(DecodeBytes("abcdef", 2, encoding, buffer, 4), buffer) << encoding;
    EXPECT_EQ(std::u16string(buffer), u"ab");
  }
  // A character beyond the BMP needs two units.
  EXPECT_EQ(DecodeBytes("ab\xF0\x9F\x80\x84", 6, Utf8Encoding, buffer, 4), nullptr);
  // The letter, the two units of the pair and the terminator fill the four units exactly; "ab" in
  // front makes five.
  EXPECT_EQ(DecodeBytes("a\xF0\x9F\x80\x84", 5, Utf8Encoding, buffer, 4), buffer);
  // There is room enough here: the refusal comes from the encoding alone.
  EXPECT_EQ(DecodeBytes("a", 1, NoEncoding, buffer, 4), nullptr);
}

// Letter case does not matter, but the whole name has to match: "UTF-8X" is unknown, and so is a
// name that starts with a full-width U. The GB2312 and GBK names lead to the GB18030 decoder,
// whose encoding contains both.
TEST(EncodingNamed, TheNamesOtherProgramsWrite) {
  struct Case {
    const char16_t* name;
    std::int32_t encoding;
  };
  const Case cases[] = {
      {u"UTF-8", Utf8Encoding},       {u"utf8", Utf8Encoding},         {u"Shift_JIS", CodePage932},
      {u"SJIS", CodePage932},         {u"cp932", CodePage932},         {u"Windows-31J", CodePage932},
      {u"GB2312", Gb18030Encoding},   {u"gbk", Gb18030Encoding},       {u"GB18030", Gb18030Encoding},
      {u"EUC-JP", EucJpEncoding},     {u"ISO-8859-1", Latin1Encoding}, {u"Latin1", Latin1Encoding},
      {u"KOI8-R", NoEncoding},        {u"", NoEncoding},               {u"UTF-8X", NoEncoding},
      {u"\uFF35TF-8", NoEncoding},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodingNamed(c.name), c.encoding) << std::string(c.name, c.name + TextLength(c.name));
  }
}

// The refused texts cover a byte that never occurs in UTF-8, a stray continuation byte, "/" in an
// overlong form, a surrogate half, a value above U+10FFFF, and a code page 932 character, which
// starts with a continuation byte.
TEST(IsUtf8Text, ShortestFormsOnly) {
  EXPECT_EQ(IsUtf8Text("plain", 5), 1);
  EXPECT_EQ(IsUtf8Text("\xE3\x81\x82\xF0\x9F\x80\x84", 7), 1);
  EXPECT_EQ(IsUtf8Text("\xE3\x81\x82", 2), 0);  // cut by the size
  EXPECT_EQ(IsUtf8Text("ok\0\xFF", 4), 1);       // the NUL ends the text
  for (const char* bad : {"\xFF", "a\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x8d\x95"}) {
    EXPECT_EQ(IsUtf8Text(bad, std::string(bad).size()), 0) << Hex(bad);
  }
}

}  // namespace
