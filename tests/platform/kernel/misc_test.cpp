/*
 * Checks a handful of Win32 calls from platform/win.h: rounding division, wide formatting, the
 * current directory, the clocks and zero-filled memory. Fixed results are compared with literals,
 * clock-dependent ones with ranges. The tests share no variables, but the directory test changes
 * process-wide state and restores it at its end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/win.h"

namespace {

// Halves round away from zero: 5*1/2 is 2.5 and gives 3, while -5*1/2 gives -3. The last case
// needs a product wider than 32 bits, since 0x7FFFFFFF*2 overflows an int.
TEST(MulDiv, RoundsToTheNearestAndRefusesZero) {
  struct Case {
    int a, b, c, expected;
  } cases[] = {
      {25, 2, 5, 10}, {15, 2, 5, 6},   {45, 2, 5, 18},  {17, 2, 5, 7},   {12, 96, 72, 16},
      {8, 96, 72, 11}, {20, 96, 72, 27}, {12, 120, 72, 20}, {12, 144, 72, 24}, {5, 1, 2, 3},
      {-5, 1, 2, -3}, {5, -1, 2, -3},  {1, 1, 0, -1},   {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Wsprintf, TheConversionsTheProgramUses) {
  WCHAR buffer[300];
  struct Case {
    int length;
    std::u16string text;
  };
  // Braced initialisers run left to right, so each text is copied out of the shared buffer before
  // the next call overwrites it.
  Case results[] = {
      {wsprintfW(buffer, u"[%d\u624B\u76EE]\r\n", 3), buffer},
      {wsprintfW(buffer, u"\u7D4C\u904E\u6642\u9593=%02d:%02d:%02d", 1, 2, 3), buffer},
      {wsprintfW(buffer, u"%s/%04d%02d%02d%02d%02d%02d.txt", u"/home/a", 2024, 3, 2, 13, 5, 9), buffer},
      {wsprintfW(buffer, u"\r\nRDFA-%d-%d-%d-%d\r\n", 2024, 3, 2, 47109), buffer},
      {wsprintfW(buffer, u"%d : %c  %d - %c\r\n", 12, u'\u9ED2', 8, u'H'), buffer},
      {wsprintfW(buffer, u"%d|%02d|%d|%%", -7, 123, 0), buffer},
  };
  const char16_t* expected[] = {
      u"[3\u624B\u76EE]\r\n",       u"\u7D4C\u904E\u6642\u9593=01:02:03",
      u"/home/a/20240302130509.txt", u"\r\nRDFA-2024-3-2-47109\r\n",
      u"12 : \u9ED2  8 - H\r\n",     u"-7|123|0|%",
  };
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(results[i].text, expected[i]);
    EXPECT_EQ(results[i].length, static_cast<int>(results[i].text.size()));
  }
}

TEST(CurrentDirectory, LengthOrTheNeededSize) {
  std::filesystem::path old = std::filesystem::current_path();
  char templ[] = "/tmp/gridlet-cwd-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  ASSERT_EQ(chdir(templ), 0);
  WCHAR buffer[256];
  DWORD n = GetCurrentDirectoryW(256, buffer);
  std::string narrow(templ);
  EXPECT_EQ(n, narrow.size());
  EXPECT_EQ(std::u16string(buffer), std::u16string(narrow.begin(), narrow.end()));
  WCHAR tiny[4];
  // When the buffer is too small the result counts the terminating null, hence one more than the
  // length returned on success.
  EXPECT_EQ(GetCurrentDirectoryW(4, tiny), narrow.size() + 1);
  std::filesystem::current_path(old);
  std::filesystem::remove(templ);
}

TEST(Time, LocalTimeAndTicks) {
  SYSTEMTIME t;
  std::time_t before = std::time(nullptr);
  GetLocalTime(&t);
  struct tm local;
  localtime_r(&before, &local);
  EXPECT_EQ(t.wYear, local.tm_year + 1900);
  EXPECT_GE(t.wMonth, 1);
  EXPECT_LE(t.wMonth, 12);
  EXPECT_LE(t.wHour, 23);
  EXPECT_LE(t.wSecond, 60);
  DWORD a = GetTickCount();
  usleep(20000);
  DWORD b = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps; 15 leaves slack below the 20 ms
  // sleep.
  EXPECT_GE(static_cast<DWORD>(b - a), 15u);
}

TEST(Memory, VirtualAllocIsZeroFilled) {
  const std::size_t size = 1 << 20;
  unsigned char* p = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  ASSERT_NE(p, nullptr);
  bool zero = true;
  // A stride just under 4096 samples each 4 KiB page at a shifting offset. The last byte falls
  // between samples, so it is checked separately.
  for (std::size_t i = 0; i < size; i += 4093) zero &= p[i] == 0;
  EXPECT_TRUE(zero);
  EXPECT_EQ(p[size - 1], 0);
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
}

}  // namespace
