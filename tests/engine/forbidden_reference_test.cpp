// Black's forbidden points in 17 reference positions, each a record in the
// native format loaded through LoadRecordText, with its last move current.
// The expected points are every empty point for which IsForbidden is 1, in
// row-major order, in board notation (column letter, row number from the top).
//
// The cases come from the project's reference test data:
//   Black's forbidden points in 17 positions, from the rule tests of the public Renju library
//   starpentagon/realcore (test/board/BoardForbiddenTest.cc, MIT licence, (c) its authors),
//   converted to this program's notation: each record is in the native format with its last move
//   current; points are column letter + row number counted from the top, in row-major order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_picture.h"
#include "engine/rules.h"
#include "files/formats.h"
#include "record/engine_board.h"
#include "record/record.h"

namespace {

struct ReferenceCase {
  const char* name;
  const char* record;
  const char* forbidden;  // space-separated, row-major order
};

const ReferenceCase referenceCases[] = {
    {"overline", "GRIDLET1.10->HHgiHIhgHJghHMihHLiiZZ", "K8"},
    {"one-line 4x4 (1)", "GRIDLET1.10->HHgiHNhgHKikHLhoZZ", "J8"},
    {"one-line 4x4 (2)", "GRIDLET1.10->HHihBHahDHegFHeiZZ", "H5"},
    {"one-line 4x4 (3)", "GRIDLET1.10->HHhgHNhoHKgjHJilZZ", "L8"},
    {"long-snake 4x4 (1)", "GRIDLET1.10->HHigGIiiAOggBNhjDLfhZZ", "K5"},
    {"long-snake 4x4 (2)", "GRIDLET1.10->HHigGIiiAOggBNhjEKfhZZ", "L4"},
    {"twin-dragon 4x4", "GRIDLET1.10->HHkkJJikIIkiDDaaBBabCCbaZZ", "F6"},
    {"two-line 4x4 fours only", "GRIDLET1.10->HHkkJJikIIckFHcjDJdiEIjlZZ", "G7"},
    {"two-line 4x4 straight fours", "GRIDLET1.10->HHkkIIddGEdlGDldFFllGFgbZZ", "G7"},
    {"two-line 4x4 mixed", "GRIDLET1.10->HHkkIIddGEdlGDldFFjjGFgbZZ", "G7"},
    {"4x4 crowded (1)",
     "GRIDLET1.10->"
     "HHihGHfhGJhgGIggIGfjEIgfFEfiFGefJJijKKkiIKjlJIjhLLiiKGflFKgkHJjfLKjkLMljMLjmLNloKNjoJNmkZZ",
     "N14"},
    {"4x4 crowded (2)",
     "GRIDLET1.10->"
     "HHihJJiiKIikIJhjGKgiFHhiFIjlKMhlHKglILgjFKfjEJdkKJjgKFmjLImhMIjiKGkhLHjfLJlkNIoiKKklNHogNJokZ"
     "Z",
     "F14"},
    {"not forbidden (straight four)", "GRIDLET1.10->HHdlHIddHGldZZ", ""},
    {"3x3", "GRIDLET1.10->HHghIGggHJhgIKgfZZ", "I7"},
    {"3x3 with a forbidden point making a fake three", "GRIDLET1.10->HHdhFLdlJJddGKllHGldIJlhZZ",
     "J8"},
    {"3x3 nested (8 points)", "GRIDLET1.10->HHooJBhaICgaMEoeIDogHColMFccLEclKGchJDaoZZ",
     "D8 C10 E10 C11 D11 E11 D12 F12"},
    {"not forbidden (fake threes)",
     "GRIDLET1.10->HHdbDDmaCEnbDFdhEEocDJaoDKdnELoaFLoeHGogIEoiJEokHComZZ", ""},
};

// The record as the readers take it: UTF-16, NUL-terminated.
std::u16string RecordText(const char* record) {
  std::u16string text;
  for (const char* p = record; *p != '\0'; ++p) text += static_cast<char16_t>(*p);
  return text;
}

TEST(ForbiddenReferenceTest, ForbiddenPointsOfTheReferencePositions) {
  for (const ReferenceCase& c : referenceCases) {
    const std::u16string text = RecordText(c.record);
    ASSERT_EQ(LoadRecordText(text.c_str()), 1) << c.name;
    ASSERT_EQ(HasNoChild(), 1) << c.name << ": the last move is current";
    CopyGridToWorkBoard();
    const std::string before = WorkBoardPicture();
    std::string found;
    for (int row = 0; row < BoardSize; ++row) {
      for (int col = 0; col < BoardSize; ++col) {
        if (WorkBoard[row * MaxBoardSize + col] != Empty || !IsForbidden(row, col)) continue;
        if (!found.empty()) found += ' ';
        found += PointName(row * BoardSize + col);
      }
    }
    EXPECT_EQ(found, c.forbidden) << c.name << "\n" << before;
    EXPECT_EQ(WorkBoardPicture(), before) << c.name;
  }
  NewRecord();
}

}  // namespace
