// Shared set-up for the record tests: an empty record before every test and
// a picture of the board as text (record_text.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "record/record.h"
#include "record_text.h"

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override { NewRecord(); }
  void TearDown() override { NewRecord(); }

  // Rows of the 15-line board, '.' empty, 'X' black, 'O' white, one line each.
  static std::string Board() { return BoardPicture(); }

  static int StonesOnBoard() {
    int n = 0;
    for (int r = 0; r < BoardSize; ++r)
      for (int c = 0; c < BoardSize; ++c) n += CellAt(r, c) != 0;
    return n;
  }
};
