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

// A native record of setup stones only: thirteen closed threes of Black,
// each with fours that White blocks for good, so Black has no VCF and the
// search goes through the ways the threes can stand (seconds).
std::string ClosedThrees() {
  return "GRIDLET1.10->aAAbAcAdaGaHaIAjAkAlaOBhChdADbDcDddGDhdIDjDkDldOgAGbGcGdgGgHgIGjGkG"
         "lgOjAJbJdJejIJjJkJljOmAMbMdMemIMjMkMlmOoAObOcOdoGoIOlOmOnoO";
}

TEST_F(TimeLimitTest, ALongSearchEndsWithStatusThree) {
  Spit(Path("threes.txt"), ClosedThrees());
  // Any positive number is a limit, also one below the smallest double.
  for (const char* limit : {"0.2", "1e-320", "1e-400"}) {
    for (const char* command : {"vcf", "check"}) {
      const auto start = std::chrono::steady_clock::now();
      ToolRun run = Tool({command, Path("threes.txt"), "--attacker", "black", "--time-limit", limit});
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_EQ(run.status, 3) << command << " " << limit << run.err;
      EXPECT_EQ(run.out, "") << command;
      EXPECT_EQ(run.err, std::string("gridlet-tool: ") + command + ": the time limit of " + limit +
                             " seconds ran out before the search ended\n");
      // The search stops soon after the flag: the whole search takes seconds
      // even without a sanitizer.
      EXPECT_LT(seconds, 3.0) << command;
    }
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
  // A limit beyond the largest double is none.
  for (const char* limit : {"60", "1e400"}) {
    for (const Case& c : cases) {
      ToolRun limited = Tool({c.command, Path("three.txt"), "-a", c.attacker, "--time-limit", limit});
      EXPECT_EQ(limited.status, 0) << c.command << " " << c.attacker << " " << limit << limited.err;
      EXPECT_EQ(limited.out, c.out) << c.command << " " << c.attacker;
      EXPECT_EQ(limited.err, "") << c.command << " " << c.attacker;
      EXPECT_EQ(Tool({c.command, Path("three.txt"), "-a", c.attacker}).out, limited.out);
    }
  }
}

}  // namespace
