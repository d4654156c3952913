// gridlet-tool's --time-limit: a timer thread raises the search's
// cancellation flag, which the search polls. Labelled "thread": the
// ThreadSanitizer build runs it against a tool built with the sanitizer,
// which fails the run (exit status 66) on a race between the two threads.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tool_run.h"

namespace {

using TimeLimitTest = ToolFixture;

// A native record of setup stones only: on each of rows 1, 4, 7, 10, 13
// and 15, two threes of White closed by Black on the left,
//   B W W W . . . B W W W . . . .
// so White has 24 fours and no VCF, and the plain search goes through
// every order in which the threes can be spent (seconds).
std::string ClosedThrees() {
  const char* const letters = "abcdefghijklmno";
  std::string record = "GRIDLET1.10->";
  for (int row : {0, 3, 6, 9, 12, 14}) {
    for (int base : {0, 7}) {
      // Black: the row's letter in upper case; White: the column's.
      record += static_cast<char>(letters[row] - 'a' + 'A');
      record += letters[base];
      for (int col = base + 1; col < base + 4; ++col) {
        record += letters[row];
        record += static_cast<char>(letters[col] - 'a' + 'A');
      }
    }
  }
  return record;
}

TEST_F(TimeLimitTest, ALongSearchEndsWithStatusThree) {
  Spit(Path("threes.txt"), ClosedThrees());
  for (const char* command : {"vcf", "check"}) {
    const auto start = std::chrono::steady_clock::now();
    ToolRun run = Tool({command, Path("threes.txt"), "--attacker", "white", "--time-limit", "0.2"});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 3) << command << run.err;
    EXPECT_EQ(run.out, "") << command;
    EXPECT_EQ(run.err, std::string("gridlet-tool: ") + command +
                           ": the time limit of 0.2 seconds ran out before the search ended\n");
    // The search stops soon after the flag: the whole search takes seconds
    // even without a sanitizer.
    EXPECT_LT(seconds, 3.0) << command;
  }
}

TEST_F(TimeLimitTest, ASearchThatEndsInTimeAnswersAsWithoutALimit) {
  // Black at F8, G8, H8: E8 wins, I8 too; White has nothing.
  Spit(Path("three.txt"), "GRIDLET1.10->HfHgHh");
  struct Case {
    const char* command;
    const char* attacker;
    const char* out;
  };
  const Case cases[] = {
      {"vcf", "black", "E8\n"},
      {"vcf", "white", "none\n"},
      {"check", "black", "E8\n1 E8: I8\nnot unique\n"},
      {"check", "white", "none\n"},
  };
  for (const Case& c : cases) {
    ToolRun limited = Tool({c.command, Path("three.txt"), "-a", c.attacker, "--time-limit", "60"});
    EXPECT_EQ(limited.status, 0) << c.command << " " << c.attacker << limited.err;
    EXPECT_EQ(limited.out, c.out) << c.command << " " << c.attacker;
    EXPECT_EQ(limited.err, "") << c.command << " " << c.attacker;
    EXPECT_EQ(Tool({c.command, Path("three.txt"), "-a", c.attacker}).out, limited.out);
  }
}

}  // namespace
