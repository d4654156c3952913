// The native round trip of records that once came back otherwise: each text
// is read with the dispatch and saved native, and the saved file reads back
// to the same record and the same bytes.
#include "files_fixture.h"
#include "round_trip.h"

namespace {

using RoundTripTest = FilesTest;

TEST_F(RoundTripTest, RecordsReadBackAsWritten) {
  struct Case {
    std::u16string text;
    const char* native;  // the first save
  };
  const Case cases[] = {
      // A setup pair after the moves, on the point of move 2: refused.
      {u"GRIDLET1.10->HHiiJJIi", "GRIDLET1.10->HHiiJJ"},
      // A setup pair on the point of a move of another line: refused.
      {u"GRIDLET1.10->HHhi02ggIIhI", "GRIDLET1.10->HHhi02ggII"},
      // The move (1, 10) on a setup stone is not played, on the first read
      // as on the second.
      {u"GRIDLET1.10->bKeJeOGciMJfLjZ001BMbkZ0", "GRIDLET1.10->bKeJeOGciMJfLjZ001BMZ0"},
      // RDFA: a setup unit read in a variation, on the point of a move of
      // the main line.
      {u":RDFA8128:A1HHa2IHA3IIa2GG!---A0II", "GRIDLET1.10->HHhiII02ggZZ"},
      // Hangame with LF line ends and no break after the last line.
      {u"1 : 黒  8 - H\n2 : 白  8 - I", "GRIDLET1.10->HHhiZZ"},
  };
  for (const Case& c : cases) {
    std::string shown(c.text.begin(), c.text.end());
    ASSERT_EQ(LoadRecordText(c.text.c_str()), 1) << shown;
    EXPECT_EQ(Saved(NativeFormat), c.native) << shown;
    EXPECT_EQ(round_trip::Fault(c.text.c_str(), dir.string()), "") << shown;
  }
}

}  // namespace
