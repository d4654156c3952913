// The move tree in its fixed node pool, and the current-node state.
#include "record/record.h"

#include <cstring>

#include "text/text.h"

namespace {

// LastColor: colour of the side that moved last; the next stone is
// LastColor ^ 3. NextMoveNumber: moveNumber of CurrentNode + 1.
std::int32_t LastColor = 2;
std::int32_t NextMoveNumber = 1;

// Stops at the first null slot, so it is right only while the children stay packed.
std::int32_t CountChildren(const MoveNode* node) {
  std::int32_t n = 0;
  while (n < MaxChildren && node->children[n] != nullptr) ++n;
  return n;
}

WCHAR LabelBits(const MoveNode* node) { return static_cast<WCHAR>(node->flags >> 16); }

void SetLabelBits(MoveNode* node, WCHAR label) {
  node->flags = (node->flags & 0xFFFFu) | (static_cast<std::uint32_t>(label) << 16);
}

// 0 is also the answer for the root and for a node its parent does not list.
std::int32_t SlotOf(const MoveNode* node) {
  const MoveNode* parent = node->parent;
  if (parent == nullptr) return 0;
  for (std::int32_t i = 0; i < MaxChildren; ++i) {
    if (parent->children[i] == node) return i;
  }
  return 0;
}

// Frees a leaf with a parent and closes the gap in the parent's slots.
void FreeLeaf(MoveNode* node) {
  // Parent and slot are read first because clearing the node wipes its parent link. The cleared
  // flags are what make the node free for AllocateNode.
  MoveNode* parent = node->parent;
  std::int32_t s = SlotOf(node);
  *node = MoveNode{};
  // With children a, b, c, d and b freed, s is 1 and c, d move to slots 1 and 2. The last slot is
  // cleared separately, as a full row would otherwise keep its last child twice.
  for (std::int32_t i = s; i < MaxChildren - 1; ++i) parent->children[i] = parent->children[i + 1];
  parent->children[MaxChildren - 1] = nullptr;
}

// The highest label among the children of CurrentNode above `start` that
// passes `test`, plus one, when that is again of the kind; else 0.
WCHAR NextLabel(WCHAR start, int (*test)(WCHAR)) {
  // The start is the character just before the first label, so children without labels yield "A"
  // or "1". Gaps are not filled: A and C give D.
  WCHAR best = start;
  const MoveNode* node = Settings.currentNode;
  for (std::int32_t i = 0; i < MaxChildren && node->children[i] != nullptr; ++i) {
    WCHAR label = LabelBits(node->children[i]);
    if (label > best && test(label)) best = label;
  }
  WCHAR next = static_cast<WCHAR>(best + 1);
  return test(next) ? next : 0;
}

// Works on the siblings of CurrentNode, which must therefore be the child losing its label.
// Removing B from A, B, C, D turns C into B and D into C; the removed label itself is not changed
// here.
void ShiftLabelsDown(WCHAR removed, int (*test)(WCHAR)) {
  MoveNode* parent = Settings.currentNode->parent;
  if (parent == nullptr) return;
  for (std::int32_t i = MaxChildren - 1; i >= 0; --i) {
    MoveNode* child = parent->children[i];
    if (child == nullptr) continue;
    WCHAR label = LabelBits(child);
    if (label > removed && test(label)) SetLabelBits(child, static_cast<WCHAR>(label - 1));
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

MoveNode* GetCurrentNode() { return Settings.currentNode; }
std::int32_t GetLastColor() { return LastColor; }
std::int32_t GetNextMoveNumber() { return NextMoveNumber; }
WCHAR CurrentLabel() { return LabelBits(Settings.currentNode); }

MoveNode* ChildAt(std::int32_t slot) {
  if (slot < 0 || slot >= MaxChildren) return nullptr;
  return Settings.currentNode->children[slot];
}

MoveNode* FirstChild() { return Settings.currentNode->children[0]; }
MoveNode* RootNode() { return &NodePool[0]; }
std::int32_t IsAtRoot() { return Settings.currentNode->parent == nullptr ? 1 : 0; }
std::int32_t HasNoChild() { return Settings.currentNode->children[0] == nullptr ? 1 : 0; }

// The root also has row and column -1; only its null parent tells it from a pass.
std::int32_t IsPassNode() {
  const MoveNode* node = Settings.currentNode;
  return (node->parent != nullptr && node->row == -1 && node->col == -1) ? 1 : 0;
}

std::int32_t ChildCount() { return CountChildren(Settings.currentNode); }
std::int32_t ChildSlotOf() { return SlotOf(Settings.currentNode); }

// Searches from CurrentNode towards the root, so the latest node on the point wins. The point -1,
// -1 finds the nearest pass, or else the root.
MoveNode* FindOnPath(std::int32_t row, std::int32_t col) {
  for (MoveNode* node = Settings.currentNode; node != nullptr; node = node->parent) {
    if (node->row == row && node->col == col) return node;
  }
  return nullptr;
}

WCHAR LabelOf(const MoveNode* node) { return LabelBits(node); }
std::int32_t IsRootNode(const MoveNode* node) { return node->parent == nullptr ? 1 : 0; }
std::int32_t ChildCountOf(const MoveNode* node) { return CountChildren(node); }
WCHAR NextLetterLabel() { return NextLabel(u'@', IsLetterChar); }
WCHAR NextDigitLabel() { return NextLabel(u'0', IsDigitChar); }

// At the root the caller's pointer stays as it was and null ends the walk.
MoveNode* ParentStep(MoveNode** node) {
  MoveNode* parent = (*node)->parent;
  if (parent == nullptr) return nullptr;
  *node = parent;
  return parent;
}

MoveNode* MainLineNext(MoveNode** node) {
  MoveNode* child = (*node)->children[0];
  if (child == nullptr) return nullptr;
  *node = child;
  return child;
}

// ---------------------------------------------------------------------------
// Changes
// ---------------------------------------------------------------------------

void SetLastColor(std::int32_t colour) { LastColor = colour; }
void SetCurrentLabel(WCHAR label) { SetLabelBits(Settings.currentNode, label); }
void SetLabelOf(MoveNode* node, WCHAR label) { SetLabelBits(node, label); }

// Every move through the tree goes through here to keep colour and number in step with the node.
// BoardGrid is not touched: a caller that needs it in step puts down or lifts the stones itself.
void SetCurrentNode(MoveNode* node) {
  Settings.currentNode = node;
  LastColor = static_cast<std::int32_t>(node->flags & 3u);
  NextMoveNumber = node->moveNumber + 1;
}

MoveNode* GoToParent() {
  MoveNode* parent = Settings.currentNode->parent;
  if (parent == nullptr) return nullptr;
  SetCurrentNode(parent);
  return parent;
}

MoveNode* GoToFirstChild() {
  MoveNode* child = Settings.currentNode->children[0];
  if (child == nullptr) return nullptr;
  SetCurrentNode(child);
  return child;
}

// Searches from the last slot down, so the highest slot wins if two children share a point. When
// none matches, CurrentNode stays where it is.
MoveNode* GoToChildAt(std::int32_t row, std::int32_t col) {
  MoveNode* node = Settings.currentNode;
  for (std::int32_t i = CountChildren(node) - 1; i >= 0; --i) {
    MoveNode* child = node->children[i];
    if (child->row == row && child->col == col) {
      SetCurrentNode(child);
      return child;
    }
  }
  return nullptr;
}

// The root gets colour 2 so that the first move becomes 2 ^ 3 = 1, black, with move number 1. The
// grid is left alone; NewRecord clears it as well.
void ResetTree() {
  for (MoveNode& node : NodePool) node = MoveNode{};
  MoveNode* root = &NodePool[0];
  root->flags = 2;
  root->row = -1;
  root->col = -1;
  SetCurrentNode(root);
}

// The node is not reserved: until the caller sets a colour in its flags, another call returns the
// same one.
MoveNode* AllocateNode() {
  for (std::int32_t i = 1; i < NodePoolSize; ++i) {
    if (NodePool[i].flags == 0) return &NodePool[i];
  }
  return nullptr;
}

MoveNode* AddChild(std::int32_t row, std::int32_t col) {
  MoveNode* parent = Settings.currentNode;
  std::int32_t n = CountChildren(parent);
  MoveNode* node = AllocateNode();
  // Both limits are tested before anything is written, so a refusal leaves the tree unchanged.
  if (n == MaxChildren || node == nullptr) return nullptr;
  // LastColor must be 1 or 2 here: 3 would give colour 0, which marks a node as free.
  node->flags = static_cast<std::uint32_t>(LastColor ^ 3) & 3u;
  node->moveNumber = NextMoveNumber;
  node->row = row;
  node->col = col;
  node->parent = parent;
  parent->children[n] = node;
  SetCurrentNode(node);
  return node;
}

// Refuses a second pass in a row and enters an existing pass child rather than adding another.
MoveNode* AddPass() {
  if (IsPassNode()) return nullptr;
  if (MoveNode* pass = GoToChildAt(-1, -1)) return pass;
  return AddChild(-1, -1);
}

MoveNode* AddLabel(std::int32_t letter, std::int32_t row, std::int32_t col) {
  // The label is chosen before CurrentNode moves, because NextLabel looks at the children of
  // CurrentNode.
  WCHAR c = letter != 0 ? NextLetterLabel() : NextDigitLabel();
  if (c == 0) return nullptr;
  MoveNode* child = GoToChildAt(row, col);
  if (child == nullptr) child = AddChild(row, col);
  if (child == nullptr) return nullptr;
  // A child that already has a label keeps it, and the call still succeeds. Both ways of getting
  // the child made it current, so the last step returns to the parent; no stone is put on the
  // grid.
  if (LabelBits(child) == 0) SetLabelBits(child, c);
  return GoToParent();
}

MoveNode* RemoveLabelAt(std::int32_t row, std::int32_t col) {
  // Entering the child makes it current, as the label shift and DeleteLeaf both require. Each
  // later exit leads back to the parent, so the caller's position is kept.
  MoveNode* child = GoToChildAt(row, col);
  if (child == nullptr) return nullptr;
  WCHAR r = LabelBits(child);
  if (r == 0) {
    GoToParent();
    return nullptr;
  }
  if (IsLetterChar(r)) {
    ShiftLetterLabelsDown(r);
  } else if (IsDigitChar(r)) {
    ShiftDigitLabelsDown(r);
  }
  SetLabelBits(child, 0);
  // A leaf disappears with its label. A child with moves after it is refused by DeleteLeaf and
  // stays in the tree without a label.
  if (MoveNode* parent = DeleteLeaf()) return parent;
  return GoToParent();
}

void ShiftLetterLabelsDown(WCHAR removed) { ShiftLabelsDown(removed, IsLetterChar); }
void ShiftDigitLabelsDown(WCHAR removed) { ShiftLabelsDown(removed, IsDigitChar); }

// The children before the slot keep their order: promoting slot 2 of a, b, c gives c, a, b. Slot 0
// or an empty slot changes nothing.
void PromoteChild(std::int32_t slot) {
  MoveNode* node = Settings.currentNode;
  if (slot <= 0 || slot >= MaxChildren || node->children[slot] == nullptr) return;
  MoveNode* moved = node->children[slot];
  for (std::int32_t i = slot; i > 0; --i) node->children[i] = node->children[i - 1];
  node->children[0] = moved;
}

// Turns a, b, c into b, c, a, so as many calls as there are children restore the order.
void RotateChildren() {
  MoveNode* node = Settings.currentNode;
  std::int32_t n = CountChildren(node);
  if (n == 0) return;
  MoveNode* first = node->children[0];
  for (std::int32_t i = 0; i < n - 1; ++i) node->children[i] = node->children[i + 1];
  node->children[n - 1] = first;
}

// Refuses the root and any node with children. The stone stays on the grid, which is why
// TakeBackMove reads the point beforehand and clears the cell afterwards.
MoveNode* DeleteLeaf() {
  MoveNode* node = Settings.currentNode;
  if (node->children[0] != nullptr || node->parent == nullptr) return nullptr;
  MoveNode* parent = node->parent;
  FreeLeaf(node);
  SetCurrentNode(parent);
  return parent;
}

// Descends along first children to a leaf, frees it and resumes from its parent. FreeLeaf moves
// the next sibling into slot 0, so each round finds the next line there, until the start node has
// no children and is current again.
void DeleteDescendants() {
  MoveNode* start = Settings.currentNode;
  for (;;) {
    while (Settings.currentNode->children[0] != nullptr) SetCurrentNode(Settings.currentNode->children[0]);
    if (Settings.currentNode == start) return;
    MoveNode* parent = Settings.currentNode->parent;
    FreeLeaf(Settings.currentNode);
    SetCurrentNode(parent);
  }
}

// The callback gets no argument and reads the node as CurrentNode, which it must leave in place
// for the walk to continue. A root with children a and b, where a has child c, is visited as root,
// a, c, b. The walk ends with the root current, so a caller that needs its old position must save
// it.
void WalkPreorder(VisitFunction visit) {
  while (Settings.currentNode->parent != nullptr) SetCurrentNode(Settings.currentNode->parent);
  for (;;) {
    visit();
    if (Settings.currentNode->children[0] != nullptr) {
      SetCurrentNode(Settings.currentNode->children[0]);
      continue;
    }
    // Climb until a node with a next sibling; the walk ends at the root.
    for (;;) {
      MoveNode* node = Settings.currentNode;
      MoveNode* parent = node->parent;
      if (parent == nullptr) return;
      // The slot is taken before the step up, since it is what locates the next sibling in the
      // parent.
      std::int32_t s = SlotOf(node);
      SetCurrentNode(parent);
      if (s + 1 < MaxChildren && parent->children[s + 1] != nullptr) {
        SetCurrentNode(parent->children[s + 1]);
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Snapshot
// ---------------------------------------------------------------------------

void TakeRecordSnapshot(RecordSnapshot* copy) {
  std::memcpy(copy->pool, NodePool, sizeof NodePool);
  std::memcpy(copy->grid, BoardGrid, sizeof BoardGrid);
  copy->currentNode = Settings.currentNode;
  copy->lastColor = LastColor;
  copy->nextMoveNumber = NextMoveNumber;
}

// The state is copied back directly because SetCurrentNode would derive LastColor from the node
// and lose a value that differed. The saved pointers remain valid as the nodes return to the same
// pool elements.
void RestoreRecordSnapshot(const RecordSnapshot* copy) {
  std::memcpy(NodePool, copy->pool, sizeof NodePool);
  std::memcpy(BoardGrid, copy->grid, sizeof BoardGrid);
  Settings.currentNode = copy->currentNode;
  LastColor = copy->lastColor;
  NextMoveNumber = copy->nextMoveNumber;
}
