/*
 * Checks the text routines on fixed inputs: decimal numbers, searching, character classes,
 * conversion between UTF-16 and code page 932 or UTF-8, and appending within a capacity. The tests
 * share no state; each fills its own local buffers, and Str turns a result into a string that can
 * be compared. For the conversions the returned pointer is checked before the text, since null
 * means refusal and the buffer then holds nothing to rely on.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Null becomes a visible mark, because building a u16string from a null pointer is undefined.
std::u16string Str(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(u"<null>"); }

TEST(FormatDecimal, WritesDigitsWithoutSignOrLeadingZeros) {
  struct Case {
    std::int32_t value;
    const char16_t* expected;
  } cases[] = {{0, u"0"}, {7, u"7"}, {10, u"10"}, {360, u"360"}, {2147483647, u"2147483647"}};
  for (const Case& c : cases) {
    // The largest value has ten digits, so eleven units hold it with its terminator.
    WCHAR buffer[11];
    EXPECT_EQ(FormatDecimal(c.value, buffer), buffer);
    EXPECT_EQ(Str(buffer), c.expected) << c.value;
  }
}

TEST(FindChar, FirstOccurrenceOrNullAndTerminatorForNul) {
  const WCHAR* text = u"ab\rcd\r";
  EXPECT_EQ(FindChar(text, u'\r'), text + 2);
  EXPECT_EQ(FindChar(text, u'z'), nullptr);
  // Searching for NUL finds the terminator, here after six characters, and not null.
  EXPECT_EQ(FindChar(text, 0), text + 6);
  EXPECT_EQ(FindChar(u"", u'a'), nullptr);
}

TEST(FindText, FirstOccurrenceEmptyPatternAndPartialMatchAtEnd) {
  const WCHAR* text = u"(;B[hh];W[ih]";
  EXPECT_EQ(FindText(text, u";W["), text + 7);
  EXPECT_EQ(FindText(text, u";B["), text + 1);
  // An empty pattern matches at the very start.
  EXPECT_EQ(FindText(text, u""), text);
  EXPECT_EQ(FindText(text, u"ih]x"), nullptr);  // the text ends inside a match
  EXPECT_EQ(FindText(u"", u"a"), nullptr);
}

TEST(ParseDecimal, ReadsTheRunOfDigitCharacters) {
  EXPECT_EQ(ParseDecimal(u"123 - H"), 123);
  EXPECT_EQ(ParseDecimal(u"8"), 8);
  // Leading spaces are not skipped: the run of digits is empty and gives 0, the same result as for
  // an empty text.
  EXPECT_EQ(ParseDecimal(u" 8"), 0);
  EXPECT_EQ(ParseDecimal(u""), 0);
  EXPECT_EQ(ParseDecimal(u"07x"), 7);
  // A full-width digit passes the digit test and is taken as character - 48.
  EXPECT_EQ(ParseDecimal(u"\uFF11"), 0xFF11 - 48);
}

// The signs "@", "[" and ":" lie directly beside the ASCII ranges of letters and digits and catch
// a bound that is off by one; the others show that the classes reach beyond ASCII.
TEST(CharacterClasses, FollowTheUnicodeClassesOfThePlatformTests) {
  struct Case {
    char16_t ch;
    int letter;
    int digit;
  } cases[] = {
      {u'A', 1, 0},      {u'z', 1, 0},      {u'Z', 1, 0},      {u'0', 0, 1},
      {u'9', 0, 1},      {u'@', 0, 0},      {u'[', 0, 0},      {u':', 0, 0},
      {u' ', 0, 0},      {u'!', 0, 0},      {u'\uFF21', 1, 0} /* full-width A */,
      {u'\uFF15', 0, 1} /* full-width 5 */, {u'\u0663', 0, 1} /* Arabic-Indic 3 */,
      {u'\u3042', 1, 0} /* hiragana a */,   {u'\u03B1', 1, 0} /* Greek alpha */,
      {u'\u9ED2', 1, 0} /* kanji black */,  {u'\u30FB', 0, 0} /* middle dot */,
      {u'\u00B2', 0, 0} /* superscript two: a number, not a decimal digit */,
  };
  for (const Case& c : cases) {
    // The result must be exactly 1 or 0, not just nonzero; the code is printed in hex because many
    // of these characters are hard to tell apart in a log.
    EXPECT_EQ(IsLetterChar(c.ch), c.letter) << std::hex << int(c.ch);
    EXPECT_EQ(IsDigitChar(c.ch), c.digit) << std::hex << int(c.ch);
  }
}

TEST(CharacterClasses, UpperCaseTest) {
  EXPECT_TRUE(IsCharUpperW(u'A'));
  EXPECT_FALSE(IsCharUpperW(u'a'));
  EXPECT_TRUE(IsCharUpperW(u'\uFF21'));
  EXPECT_FALSE(IsCharUpperW(u'1'));
}

TEST(WideToAnsi, ConvertsToCodePage932WithTerminator) {
  char buffer[32];
  ASSERT_EQ(WideToAnsi(u"1 : \u9ED2  8 - H\r\n", buffer, sizeof buffer), buffer);
  const unsigned char expected[] = {0x31, 0x20, 0x3A, 0x20, 0x8D, 0x95, 0x20, 0x20, 0x38,
                                    0x20, 0x2D, 0x20, 0x48, 0x0D, 0x0A, 0x00};
  // All 16 bytes are compared, the closing 0x00 included, so the terminator is checked too; the
  // kanji takes two of them, 8D 95.
  EXPECT_EQ(std::string(buffer, sizeof expected), std::string(reinterpret_cast<const char*>(expected), sizeof expected));
  ASSERT_NE(WideToAnsi(u"\u767D\u25CB\u2501", buffer, sizeof buffer), nullptr);
  EXPECT_EQ(std::string(buffer), "\x94\x92\x81\x9B\x84\xAA");
}

TEST(WideToAnsi, SubstitutesMissingCharactersAndRefusesASmallBuffer) {
  char buffer[8];
  ASSERT_NE(WideToAnsi(u"a\u00E9b", buffer, sizeof buffer), nullptr);  // no e-acute in 932
  EXPECT_EQ(std::string(buffer), "a?b");
  char tiny[4];
  // Seven letters and the terminator need eight bytes; with four the call fails and does not hand
  // back a cut text.
  EXPECT_EQ(WideToAnsi(u"GRIDLET", tiny, sizeof tiny), nullptr);
}

TEST(AnsiToWide, ConvertsUpToTheFirstNul) {
  WCHAR buffer[16];
  // The literal goes on after its NUL, but no length is passed, so "tail" must not appear in the
  // result.
  ASSERT_EQ(AnsiToWide("\x8D\x95 \x94\x92\0tail", buffer, 16), buffer);
  EXPECT_EQ(Str(buffer), u"\u9ED2 \u767D");
  ASSERT_NE(AnsiToWide("", buffer, 16), nullptr);
  EXPECT_EQ(Str(buffer), u"");
  // Backslash and tilde stay ASCII, as Windows code page 932 has them.
  ASSERT_NE(AnsiToWide("C:\\~", buffer, 16), nullptr);
  EXPECT_EQ(Str(buffer), u"C:\\~");
}

TEST(AnsiToWide, InvalidBytesAreReplacedNotFatal) {
  WCHAR buffer[16];
  // 0x81 alone at the end is a cut double-byte character; 0x81 0x20 is no
  // valid pair. Both become one replacement character, the rest is kept.
  ASSERT_NE(AnsiToWide("A\x81", buffer, 16), nullptr);
  EXPECT_EQ(Str(buffer)[0], u'A');
  // The length of two shows that the cut character became a single unit; which one it is stays
  // open here.
  EXPECT_EQ(TextLength(buffer), 2);
  ASSERT_NE(AnsiToWide("\x81\x20Z", buffer, 16), nullptr);
  EXPECT_EQ(Str(buffer).back(), u'Z');
  WCHAR tiny[2];
  EXPECT_EQ(AnsiToWide("abc", tiny, 2), nullptr);
}

TEST(PlainText, AppendCutsToCapacity) {
  // Eight units leave seven for text: "ab" takes the letters c to g, and "hij" is dropped so that
  // the terminator fits.
  WCHAR buffer[8] = u"ab";
  AppendText(buffer, 8, u"cdefghij");
  EXPECT_EQ(Str(buffer), u"abcdefg");
  EXPECT_EQ(TextLength(buffer), 7);
}

TEST(Utf8ToWide, DecodesPathsAndRefusesWhatIsNoUtf8) {
  WCHAR buffer[16];
  ASSERT_EQ(Utf8ToWide("/tmp/\xE6\xA3\x8B\xE8\xAD\x9C.txt", buffer, 16), buffer);  // kifu
  EXPECT_EQ(Str(buffer), u"/tmp/\u68CB\u8B5C.txt");
  // Four bytes become a surrogate pair, two units for one character.
  ASSERT_NE(Utf8ToWide("\xF0\x9F\x80\x84", buffer, 16), nullptr);  // beyond the BMP
  EXPECT_EQ(Str(buffer), u"\U0001F004");
  ASSERT_NE(Utf8ToWide("", buffer, 16), nullptr);
  EXPECT_EQ(Str(buffer), u"");
  // Unlike DecodeBytes, which replaces bad bytes and goes on, this conversion refuses the whole
  // text. Among the cases are a character cut short, an overlong form, a surrogate half and a
  // value above U+10FFFF.
  const char* bad[] = {"\xFF", "a\x80", "\xE6\xA3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
  for (const char* text : bad) EXPECT_EQ(Utf8ToWide(text, buffer, 16), nullptr) << text;
  WCHAR tiny[3];
  // Three units hold two letters and the terminator, so "abc" is one too many and "ab" just fits.
  EXPECT_EQ(Utf8ToWide("abc", tiny, 3), nullptr);
  EXPECT_NE(Utf8ToWide("ab", tiny, 3), nullptr);
}

}  // namespace
