// Record navigation and editing: tree operations with BoardGrid kept in step,
// so that the board always shows the setup stones and the path to CurrentNode.
#include "record/record.h"

namespace {

// The root and passes have no point, so both steps leave them alone.
void PutDown(const MoveNode* node) {
  if (node->row == -1 && node->col == -1) return;
  SetCell(node->flags, node->row, node->col);
}

void Lift(const MoveNode* node) {
  if (node->row == -1 && node->col == -1) return;
  SetCell(0, node->row, node->col);
}

// 1 when some node of the tree, on any line, stands on the point. A setup
// stone belongs to the whole record, so it may not share a point with a
// move: stepping onto that move would cover the stone and stepping back
// would lift it, and a save would write a record that reads back otherwise.
std::int32_t PointInTree(std::int32_t row, std::int32_t col) {
  for (std::int32_t i = 1; i < NodePoolSize; ++i) {
    const MoveNode& node = NodePool[i];
    if (node.flags != 0 && node.row == row && node.col == col) return 1;
  }
  return 0;
}

}  // namespace

std::int32_t StepBack() {
  MoveNode* left = GetCurrentNode();
  if (GoToParent() == nullptr) return 0;
  Lift(left);
  return 1;
}

std::int32_t StepForward() {
  MoveNode* child = GoToFirstChild();
  if (child == nullptr) return 0;
  PutDown(child);
  return 1;
}

std::int32_t StepBackToBranch() {
  if (IsAtRoot()) return 0;
  do {
    MoveNode* left = GetCurrentNode();
    if (GoToParent() == nullptr) break;
    Lift(left);
  } while (ChildCount() == 1);
  return 1;
}

std::int32_t StepForwardToBranch() {
  if (HasNoChild()) return 0;
  do {
    MoveNode* child = GoToFirstChild();
    if (child == nullptr) break;
    PutDown(child);
  } while (ChildCount() == 1);
  return 1;
}

std::int32_t RewindToMoveNumber(std::int32_t moveNumber) {
  if (moveNumber < RootNode()->moveNumber) return 0;
  while (GetNextMoveNumber() > moveNumber && !IsAtRoot()) StepBack();
  return 1;
}

std::int32_t RewindToRoot() {
  if (IsAtRoot()) return 0;
  while (StepBack()) {
  }
  return 1;
}

std::int32_t ForwardToEnd() {
  if (HasNoChild()) return 0;
  while (StepForward()) {
  }
  return 1;
}

std::int32_t StepForwardIfOnPath(std::int32_t row, std::int32_t col) {
  if (FindOnPath(row, col) == nullptr) return 0;
  StepForward();
  return 1;
}

std::int32_t FollowChildAt(std::int32_t row, std::int32_t col) {
  MoveNode* child = GoToChildAt(row, col);
  if (child == nullptr) return 0;
  PutDown(child);
  return 1;
}

std::int32_t PlayMove(std::int32_t row, std::int32_t col) {
  if (CellAt(row, col) != 0) return 0;
  MoveNode* node = AddChild(row, col);
  if (node == nullptr) return 0;
  PutDown(node);
  return 1;
}

std::int32_t PlaceSetupOrLabel(std::int32_t kind, std::int32_t row, std::int32_t col) {
  if (CellAt(row, col) != 0) return 0;
  switch (kind) {
    case 1:
    case 2:
      if (PointInTree(row, col)) return 0;
      SetCell(static_cast<std::uint32_t>(kind), row, col);
      return 1;
    case 4:
      return AddLabel(0, row, col) != nullptr ? 1 : 0;
    case 8:
      return AddLabel(1, row, col) != nullptr ? 1 : 0;
    default:
      return 0;
  }
}

std::int32_t TakeBackMove() {
  MoveNode* node = GetCurrentNode();
  std::int32_t row = node->row;
  std::int32_t col = node->col;
  if (DeleteLeaf() == nullptr) return 0;
  if (!(row == -1 && col == -1)) SetCell(0, row, col);
  return 1;
}

std::int32_t RemoveAt(std::int32_t row, std::int32_t col) {
  if (RemoveLabelAt(row, col) != nullptr) return 1;
  if (CellAt(row, col) == 0) return 0;
  if (FindOnPath(row, col) != nullptr) return 0;
  SetCell(0, row, col);
  return 1;
}

void TakeBackToBranch() {
  while (TakeBackMove()) {
  }
}

void NewRecord() {
  ResetTree();
  ClearGrid();
}

void JumpToNode(MoveNode* node) {
  RewindToRoot();
  MoveNode* r = node;
  while (!IsRootNode(r)) {
    PutDown(r);
    ParentStep(&r);
  }
  SetCurrentNode(node);
}
