// Input bindings: what a click and the seven keys do in EditMode and in
// PuzzleMode, as two tables of handlers copied into the nine slots.
#include "puzzle/judge.h"
#include "record/record.h"
#include "shell/app.h"

namespace {

bool Held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

void Nothing() {}

// ---------------------------------------------------------------------------
// EditMode
// ---------------------------------------------------------------------------

// Modifier bits of the edit-mode click: Ctrl 1, Shift 2, the 1 key 4, the
// A key 8. Only 1, 2, 3, 4 and 8 have an action of their own.
constexpr int VirtualKeyOne = 0x31;
constexpr int VirtualKeyA = 0x41;

std::int32_t ClickModifiers() {
  std::int32_t m = 0;
  if (Held(VK_CONTROL)) m += 1;
  if (Held(VK_SHIFT)) m += 2;
  if (Held(VirtualKeyOne)) m += 4;
  if (Held(VirtualKeyA)) m += 8;
  return m;
}

// The move just made or chosen becomes its parent's main line and stays
// current; the tree steps leave the board as it is.
void PromoteCurrent(std::int32_t slot) {
  GoToParent();
  PromoteChild(slot);
  GoToFirstChild();
}

void FollowOrPlay(std::int32_t row, std::int32_t col) {
  if (FollowChildAt(row, col)) {
    PromoteCurrent(ChildSlotOf());
    return;
  }
  // A new move is always the last child of its parent.
  if (PlayMove(row, col)) PromoteCurrent(ChildSlotOf());
}

// The side to move passes and the same side as before plays at the point.
// A second child at the same point of the pass may result; a failed move
// leaves the pass current.
void PassThenMove(std::int32_t row, std::int32_t col) {
  if (AddPass() == nullptr) return;
  if (PlayMove(row, col)) PromoteCurrent(ChildSlotOf());
}

void EditLeftClick(std::int32_t row, std::int32_t col) {
  if (StepForwardIfOnPath(row, col)) return;
  const std::int32_t m = ClickModifiers();
  switch (m) {
    case 1:  // black setup stone
    case 2:  // white setup stone
    case 4:  // next digit label
    case 8:  // next letter label
      PlaceSetupOrLabel(m, row, col);
      break;
    case 3:
      PassThenMove(row, col);
      break;
    default:
      FollowOrPlay(row, col);
      break;
  }
}

void EditRightClick(std::int32_t row, std::int32_t col) {
  if (RemoveAt(row, col) == 0) StepBack();
}

void EditKeyUp() {
  if (Held(VK_CONTROL)) {
    ForwardToEnd();
  } else {
    StepForwardToBranch();
  }
}

void EditKeyDown() {
  if (Held(VK_CONTROL)) {
    RewindToRoot();
  } else {
    StepBackToBranch();
  }
}

void EditKeyLeft() { StepBack(); }
void EditKeyRight() { StepForward(); }

void EditKeyBackspace() {
  if (Held(VK_CONTROL)) {
    TakeBackToBranch();
  } else {
    TakeBackMove();
  }
}

// Delete discards the whole record without a question; Ctrl+Delete keeps
// the position and discards what follows it.
void EditKeyDelete() {
  if (Held(VK_CONTROL)) {
    DeleteDescendants();
  } else {
    NewRecord();
  }
}

void EditKeyTab() {
  if (Held(VK_CONTROL)) {
    ToggleShowNextMarks();
  } else {
    RotateChildren();
  }
}

// ---------------------------------------------------------------------------
// PuzzleMode
// ---------------------------------------------------------------------------

// No rule is tested now; the judge checks the whole line. With the partner
// on, the program answers the attacker's move.
void PuzzleLeftClick(std::int32_t row, std::int32_t col) {
  if (PlayMove(row, col)) PartnerMoveCommand();
}

// Nothing at or before the puzzle's start can be taken back. Taking back the
// puzzle's first move restores the side to move chosen at the start, which
// TakeBackMove has set from the start node's colour.
void PuzzleTakeBack() {
  const std::int32_t n = GetNextMoveNumber();
  if (n == PuzzleStartNumber) return;
  TakeBackMove();
  if (n - 1 == PuzzleStartNumber) SetLastColor(PuzzleStartColor);
}

void PuzzleRightClick(std::int32_t, std::int32_t) { PuzzleTakeBack(); }

// ---------------------------------------------------------------------------
// The two tables, in the order of the slots
// ---------------------------------------------------------------------------

constexpr InputBindingSlots EditBindings = {
    EditLeftClick, EditRightClick, EditKeyUp,        EditKeyDown, EditKeyLeft,
    EditKeyRight,  EditKeyBackspace, EditKeyDelete, EditKeyTab,
};

constexpr InputBindingSlots PuzzleBindings = {
    PuzzleLeftClick, PuzzleRightClick, Nothing, Nothing, Nothing,
    Nothing,         PuzzleTakeBack,   Nothing, Nothing,
};

void NoClick(std::int32_t, std::int32_t) {}

}  // namespace

// Until the main window is created the slots do nothing.
InputBindingSlots InputBindings = {NoClick, NoClick, Nothing, Nothing, Nothing,
                                   Nothing, Nothing, Nothing, Nothing};

void InstallBindings(std::int32_t mode) {
  if (mode == EditMode) {
    InputBindings = EditBindings;
  } else if (mode == PuzzleMode) {
    InputBindings = PuzzleBindings;
  }
}

void DispatchLeftClick(std::int32_t row, std::int32_t col) {
  if (row == -1 || col == -1) return;
  InputBindings.leftClick(row, col);
}

void DispatchRightClick(std::int32_t row, std::int32_t col) {
  if (row == -1 || col == -1) return;
  InputBindings.rightClick(row, col);
}
