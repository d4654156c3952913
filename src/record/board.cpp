// Board grid, points and the settings record.
#include "record/record.h"

// Holds the record's static storage and the small helpers over it. Cells sit at row * MaxBoardSize
// + col whatever BoardSize is, and CellAt and SetCell do no range test of their own.
MoveNode NodePool[NodePoolSize];
std::int32_t BoardGrid[MaxBoardSize * MaxBoardSize];

// Constant-initialised: CurrentNode starts at the root (element 0 of the pool).
SettingsRecord Settings = {
    u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    1,
    1,
    &NodePool[0],
};

WCHAR AppTag[16] = u"GRIDLET1.10";

std::int32_t CellAt(std::int32_t row, std::int32_t col) { return BoardGrid[row * MaxBoardSize + col]; }

void SetCell(std::uint32_t colour, std::int32_t row, std::int32_t col) {
  // The mask drops the BranchLabel in bits 16-31, so PutDown can pass a node's whole flags word;
  // colour 0 empties the cell.
  BoardGrid[row * MaxBoardSize + col] = static_cast<std::int32_t>(colour & 3u);
}

void ClearGrid() {
  for (std::int32_t& cell : BoardGrid) cell = 0;
}

std::int32_t IsOffBoard(std::int32_t row, std::int32_t col) {
  return (row < 0 || col < 0 || row >= BoardSize || col >= BoardSize) ? 1 : 0;
}

WCHAR* FormatPointName(std::int32_t point, WCHAR* buffer) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, point);
  const std::int32_t number = row + 1;  // 1 ... 19
  std::int32_t n = 0;
  // Letters run on without skipping I: row 7, col 7 gives "H8", and the longest name, "S19", fills
  // PointNameSize with its terminator.
  buffer[n++] = static_cast<WCHAR>(u'A' + col);
  if (number >= 10) buffer[n++] = static_cast<WCHAR>(u'0' + number / 10);
  buffer[n++] = static_cast<WCHAR>(u'0' + number % 10);
  buffer[n] = 0;
  return buffer;
}

void SetShowMoveNumbers(std::int32_t value) { ShowMoveNumbers = value; }
void SetShowNextMarks(std::int32_t value) { ShowNextMarks = value; }
// Flips bit 0 alone, so it switches cleanly only between 0 and 1.
void ToggleShowNextMarks() { ShowNextMarks ^= 1; }
void RestoreShowFlags() {
  ShowMoveNumbers = 1;
  ShowNextMarks = 1;
}
