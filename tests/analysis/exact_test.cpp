// Gridlet's exact answers on the worker: right for positions of the bench
// suite, and a new position while a job runs never mixes the two jobs'
// answers (run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "analysis/exact.h"
#include "files/formats.h"
#include "platform/process.h"
#include "record/engine_board.h"
#include "record/record.h"

namespace {

// The board of a bench position file with the attacker its name gives
// ("-black", "-white") to move.
void LoadPosition(const char* name, RenjuBoard* board) {
  std::ifstream in(std::string(GRIDLET_BENCH_POSITIONS) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  NewRecord();
  ASSERT_EQ(LoadRecordBytes(text.data(), text.size()), 1) << name;
  CopyGridToBoard(*board);
  board->lastColor = std::string(name).find("-black") != std::string::npos ? White : Black;
}

void WaitDone() {
  for (int i = 0; i < 20000 && CurrentExactAnswers().done.load() == 0; ++i) Sleep(1);
}

// The shortest lines of bench/positions/answers.tsv: vcf03 "J7" (a five at
// once), vcf04 "G6 I4 J9" (two attacker moves).
struct ExactCase {
  const char* file;
  std::int32_t shortest;  // the shortest VCF's attacker moves, ExactNone
};

TEST(ExactSearchTest, AnswersForTheSideToMove) {
  const ExactCase cases[] = {
      {"vcf03-black-3moves.txt", 1},
      {"vcf04-white-5moves.txt", 2},
      {"novcf01-black.txt", ExactNone},
  };
  for (const ExactCase& c : cases) {
    RenjuBoard board;
    ASSERT_NO_FATAL_FAILURE(LoadPosition(c.file, &board));
    ASSERT_EQ(StartExactSearch(board), 1);
    WaitDone();
    const ExactAnswers& a = CurrentExactAnswers();
    ASSERT_EQ(a.done.load(), 1) << c.file;
    EXPECT_EQ(a.vcfShortest.load(), c.shortest) << c.file;
    if (c.shortest > 0) {
      EXPECT_GE(a.vcf.load(), c.shortest) << c.file;
      // A VCF is a win by fours within its length.
      EXPECT_GE(a.vct.load(), 1) << c.file;
      EXPECT_LE(a.vct.load(), c.shortest) << c.file;
    } else {
      EXPECT_EQ(a.vcf.load(), ExactNone) << c.file;
    }
  }
  StopExactSearch();
}

TEST(ExactSearchTest, AFiveAtOnceIsAVcfOfOneMove) {
  // Black's open four E8-H8, Black to move (native: a move is its row's
  // letter, then its column's, upper case for Black).
  const std::string text = "GRIDLET1.10->HEaaHFacHGaeHHagZZ";
  NewRecord();
  ASSERT_EQ(LoadRecordBytes(text.data(), text.size()), 1);
  RenjuBoard board;
  CopyGridToBoard(board);
  ASSERT_EQ(board.lastColor, White);
  ASSERT_EQ(StartExactSearch(board), 1);
  WaitDone();
  EXPECT_EQ(CurrentExactAnswers().vcf.load(), 1);
  EXPECT_EQ(CurrentExactAnswers().vcfShortest.load(), 1);
  EXPECT_EQ(CurrentExactAnswers().vct.load(), 1);
  // White to move: White has nothing.
  board.lastColor = Black;
  ASSERT_EQ(StartExactSearch(board), 1);
  for (int i = 0; i < 20000 && CurrentExactAnswers().done.load() == 0; ++i) {
    PollExactSearch();
    Sleep(1);
  }
  EXPECT_EQ(CurrentExactAnswers().vcf.load(), ExactNone);
  StopExactSearch();
}

TEST(ExactSearchTest, ANewPositionWhileAJobRunsGetsOnlyItsOwnAnswers) {
  RenjuBoard busy;
  RenjuBoard won;
  ASSERT_NO_FATAL_FAILURE(LoadPosition("vct/novct11-white.txt", &busy));
  ASSERT_NO_FATAL_FAILURE(LoadPosition("vcf03-black-3moves.txt", &won));
  for (int round = 0; round < 5; ++round) {
    ASSERT_EQ(StartExactSearch(busy), 1);
    Sleep(static_cast<DWORD>(round));
    ASSERT_EQ(StartExactSearch(won), 1);
    // Until the old job has ended, the new position's answers are pending.
    const std::int32_t seen = CurrentExactAnswers().vcfShortest.load();
    EXPECT_TRUE(seen == ExactPending || seen == 1) << seen;
    for (int i = 0; i < 20000 && CurrentExactAnswers().done.load() == 0; ++i) {
      PollExactSearch();
      Sleep(1);
    }
    EXPECT_EQ(CurrentExactAnswers().vcfShortest.load(), 1) << round;
  }
  StartExactSearch(busy);
  StopExactSearch();
  EXPECT_EQ(ExactSearchRunning(), 0);
}

}  // namespace
