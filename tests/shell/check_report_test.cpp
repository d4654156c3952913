// The composer's check's report as the box shows it, from check findings
// filled in here: the verdict, the line's length, then whole lines while they
// fit the box, then a last "…".
#include <gtest/gtest.h>

#include <string>

#include "engine/check.h"
#include "puzzle/check_job.h"
#include "record/record.h"
#include "shell/app.h"

namespace {

class CheckReportTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

  static void Clear() {
    for (std::int32_t& entry : CheckLine) entry = -1;
    for (auto& row : CheckAlternatives)
      for (std::uint8_t& a : row) a = 0;
    CheckMovesWithAlternatives = 0;
  }

  // A line of moves attacker moves (any points: the report names only the
  // alternatives), each with every point of the board as its alternative.
  static void FillLine(int moves) {
    for (int i = 0; i < 2 * moves - 1; ++i) CheckLine[i] = i;
    for (int m = 0; m < moves; ++m)
      for (int p = 0; p < BoardSize * BoardSize; ++p) CheckAlternatives[m][p] = 1;
    CheckMovesWithAlternatives = moves;
  }
};

// " A1 B1 ... O15": every point of the board in PointIndex order.
std::u16string AllPoints() {
  std::u16string text;
  for (int row = 0; row < BoardSize; ++row)
    for (int col = 0; col < BoardSize; ++col)
      text += u" " + std::u16string(1, static_cast<char16_t>(u'A' + col)) +
              (row + 1 >= 10 ? std::u16string(1, u'1') : u"") + static_cast<char16_t>(u'0' + (row + 1) % 10);
  return text;
}

TEST_F(CheckReportTest, AReportThatFitsKeepsEveryLine) {
  FillLine(3);
  CheckAlternatives[1][0] = 0;  // move 2 without A1
  CheckAlternatives[2][BoardSize * BoardSize - 1] = 0;
  const std::u16string all = AllPoints();
  const std::u16string expected = u"余詰があります。\r\n最短手順：3手\r\n[1手目]" + all + u"\r\n[2手目]" + all.substr(3) +
                                  u"\r\n[3手目]" + all.substr(0, all.size() - 4);
  EXPECT_EQ(std::u16string(BuildCheckReport(CheckNotUnique)), expected);
}

TEST_F(CheckReportTest, AMoveWithoutAlternativesHasNoLine) {
  FillLine(2);
  for (std::uint8_t& a : CheckAlternatives[0]) a = 0;
  EXPECT_EQ(std::u16string(BuildCheckReport(CheckNotUnique)), u"余詰があります。\r\n最短手順：2手\r\n[2手目]" + AllPoints());
  Clear();
  CheckLine[0] = 7;
  EXPECT_EQ(std::u16string(BuildCheckReport(CheckUnique)), u"余詰はありません。\r\n最短手順：1手");
}

TEST_F(CheckReportTest, ALongReportEndsInAnEllipsisAfterItsLastWholeLine) {
  // A line of every point is 7 + 135 * 3 + 90 * 4 = 772 characters: after
  // the 17 of the verdict and the length five fit in the box's 4095, the
  // sixth does not.
  FillLine(6);
  const std::u16string all = AllPoints();
  ASSERT_EQ(all.size(), 765u);
  std::u16string expected = u"余詰があります。\r\n最短手順：6手";
  for (char16_t move = u'1'; move <= u'5'; ++move) expected += u"\r\n[" + std::u16string(1, move) + u"手目]" + all;
  EXPECT_EQ(std::u16string(BuildCheckReport(CheckNotUnique)), expected + u"\r\n…");
}

}  // namespace
