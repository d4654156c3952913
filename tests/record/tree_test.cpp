/*
 * Exercises the move tree itself: adding, finding, labelling, reordering, walking and deleting
 * nodes, and saving and restoring the whole record. Nodes live in the fixed array NodePool, with
 * the root in slot 0, and most calls act on CurrentNode. AddChild steps into the node it makes, so
 * a test that wants siblings must call GoToParent after each one. The last colour and the next
 * move number follow CurrentNode, and a new child takes its colour from the last colour.
 */
#include "record_fixture.h"

#include <vector>

namespace {

using TreeTest = RecordTest;

// The children of CurrentNode in slot order.
std::vector<MoveNode*> Children() {
  std::vector<MoveNode*> out;
  for (int i = 0; i < ChildCount(); ++i) out.push_back(ChildAt(i));
  return out;
}

// Makes n children of CurrentNode at (0, 0..n-1) and stays at CurrentNode.
std::vector<MoveNode*> MakeChildren(int n) {
  std::vector<MoveNode*> made;
  for (int i = 0; i < n; ++i) {
    made.push_back(AddChild(0, i));
    // Without this step back the next AddChild would go below the new node, giving a line of n
    // moves instead of n siblings.
    GoToParent();
  }
  return made;
}

TEST_F(TreeTest, ResetTreeGivesAnEmptyTreeWithBlackToMove) {
  EXPECT_EQ(IsAtRoot(), 1);
  EXPECT_EQ(ChildCount(), 0);
  // An empty record counts white, 2, as the last colour, which is what makes the first move black.
  EXPECT_EQ(GetLastColor(), 2);
  EXPECT_EQ(GetNextMoveNumber(), 1);
  MoveNode* first = AddChild(7, 7);
  EXPECT_EQ(first, &NodePool[1]);
  EXPECT_EQ(first->flags & 3u, 1u);
  EXPECT_EQ(first->moveNumber, 1);
  EXPECT_EQ(first->parent, RootNode());
  EXPECT_EQ(GetCurrentNode(), first);
  EXPECT_EQ(GetLastColor(), 1);
  EXPECT_EQ(GetNextMoveNumber(), 2);
}

TEST_F(TreeTest, ThePoolHolds1023NodesAndReusesTheLowestFreeOne) {
  // Each AddChild goes one level deeper, so this builds a single line that takes every slot but
  // the root's. The points repeat from i = 225, which is (0, 0) again; AddChild accepts a point
  // already used on the line.
  for (int i = 0; i < NodePoolSize - 1; ++i) ASSERT_NE(AddChild(i % 15, (i / 15) % 15), nullptr) << i;
  MoveNode* last = GetCurrentNode();
  EXPECT_EQ(AddChild(0, 0), nullptr);
  EXPECT_EQ(GetCurrentNode(), last);
  EXPECT_EQ(AddPass(), nullptr);
  ASSERT_NE(DeleteLeaf(), nullptr);
  MoveNode* again = AddChild(3, 3);
  // The deleted leaf held the last slot, now the only free one, so the new node lands there and
  // has the same move number as before.
  EXPECT_EQ(again, &NodePool[NodePoolSize - 1]);
  EXPECT_EQ(again->moveNumber, NodePoolSize - 1);
}

TEST_F(TreeTest, AFullNodeRefusesNewChildrenButKeepsWhatItHas) {
  AddPass();
  GoToParent();
  // The pass sits in child slot 0 and these 14 in slots 1 to 14, which fills the node. So made[3],
  // the child at (0, 3), is in slot 4.
  std::vector<MoveNode*> made = MakeChildren(14);
  ASSERT_EQ(ChildCount(), 15);
  int used = NodesInUse();
  EXPECT_EQ(AddChild(5, 5), nullptr);
  EXPECT_EQ(AddLabel(1, 5, 5), nullptr);
  EXPECT_EQ(NodesInUse(), used);
  EXPECT_EQ(IsAtRoot(), 1);
  // A label on an existing child is still given, and the pass child is found.
  EXPECT_EQ(AddLabel(1, 0, 3), RootNode());
  EXPECT_EQ(LabelOf(made[3]), u'A');
  MoveNode* pass = AddPass();
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass, RootNode()->children[0]);
  EXPECT_EQ(NodesInUse(), used);
}

TEST_F(TreeTest, PassRules) {
  AddChild(7, 7);
  MoveNode* pass = AddPass();
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(IsPassNode(), 1);
  EXPECT_EQ(pass->flags & 3u, 2u);
  EXPECT_EQ(pass->moveNumber, 2);
  EXPECT_EQ(AddPass(), nullptr);  // two passes in a row
  EXPECT_EQ(GetCurrentNode(), pass);
  GoToParent();
  int used = NodesInUse();
  EXPECT_EQ(AddPass(), pass);  // the existing pass child, nothing allocated
  EXPECT_EQ(NodesInUse(), used);
  // A pass right after the root is allowed; the root itself is no pass.
  NewRecord();
  EXPECT_EQ(IsPassNode(), 0);
  EXPECT_NE(AddPass(), nullptr);
}

TEST_F(TreeTest, NextLabelsSkipOtherKindsAndStopAfterTheLast) {
  AddChild(0, 0);
  SetCurrentLabel(u'A');
  GoToParent();
  AddChild(0, 1);
  GoToParent();
  AddChild(0, 2);
  SetCurrentLabel(u'B');
  GoToParent();
  EXPECT_EQ(NextLetterLabel(), u'C');
  EXPECT_EQ(NextDigitLabel(), u'1');
  AddChild(0, 3);
  SetCurrentLabel(u'Z');
  GoToParent();
  // Z ends the letters although C to Y are unused: the next label does not fill gaps, and AddLabel
  // refuses when there is none to give.
  EXPECT_EQ(NextLetterLabel(), 0);
  EXPECT_EQ(AddLabel(1, 5, 5), nullptr);
  AddChild(0, 4);
  SetCurrentLabel(u'9');
  GoToParent();
  EXPECT_EQ(NextDigitLabel(), 0);
}

TEST_F(TreeTest, NextDigitLabelScansEverySlot) {
  std::vector<MoveNode*> made = MakeChildren(12);
  // The one label is in the last of the 12 slots; a scan that stopped earlier would offer '1' a
  // second time.
  SetLabelOf(made[11], u'1');
  EXPECT_EQ(NextDigitLabel(), u'2');
}

TEST_F(TreeTest, AddLabelKeepsAnExistingLabelAndTheCurrentNode) {
  AddChild(7, 7);
  ASSERT_EQ(AddLabel(1, 3, 3), GetCurrentNode());
  // The repeated call finds the child already labelled, so it neither adds a second child nor
  // moves the label on to B.
  ASSERT_EQ(AddLabel(1, 3, 3), GetCurrentNode());
  ASSERT_EQ(ChildCount(), 1);
  EXPECT_EQ(LabelOf(ChildAt(0)), u'A');
  EXPECT_EQ(ChildAt(0)->flags & 3u, 2u);  // a move of the side to move
  EXPECT_EQ(AddLabel(0, 4, 4), GetCurrentNode());
  EXPECT_EQ(LabelOf(ChildAt(1)), u'1');
  EXPECT_EQ(GetCurrentNode()->row, 7);
}

TEST_F(TreeTest, RemoveLabelShiftsLaterLabelsDown) {
  std::vector<MoveNode*> made = MakeChildren(4);
  const char16_t labels[] = {u'A', u'B', u'C', u'D'};
  for (int i = 0; i < 4; ++i) SetLabelOf(made[i], labels[i]);
  AddChild(9, 9);
  SetCurrentLabel(u'1');  // a digit among the letters is left alone
  GoToParent();
  // The node at (0, 1) is a leaf, so it is freed with its label B: five children become four, and
  // C and D move down one letter to close the gap.
  ASSERT_EQ(RemoveLabelAt(0, 1), RootNode());
  std::vector<MoveNode*> now = Children();
  ASSERT_EQ(now.size(), 4u);
  EXPECT_EQ(LabelOf(now[0]), u'A');
  EXPECT_EQ(LabelOf(now[1]), u'B');  // was C
  EXPECT_EQ(LabelOf(now[2]), u'C');  // was D
  EXPECT_EQ(LabelOf(now[3]), u'1');
  EXPECT_EQ(now[1], made[2]);         // the freed leaf's slot is closed
  // Reading through the old pointer works because nodes are slots of the pool; a freed slot has
  // its flags cleared.
  EXPECT_EQ(made[1]->flags, 0u);
  EXPECT_EQ(NextLetterLabel(), u'D');
}

TEST_F(TreeTest, RemoveLabelOnANodeWithChildrenKeepsTheNode) {
  AddChild(3, 3);
  SetCurrentLabel(u'A');
  AddChild(4, 4);
  GoToParent();
  GoToParent();
  // The child at (4, 4) would be lost with its parent, so here the label alone is cleared and the
  // node keeps its slot.
  ASSERT_EQ(RemoveLabelAt(3, 3), RootNode());
  ASSERT_EQ(ChildCount(), 1);
  EXPECT_EQ(LabelOf(ChildAt(0)), 0);
  EXPECT_EQ(ChildCountOf(ChildAt(0)), 1);
  EXPECT_EQ(RemoveLabelAt(3, 3), nullptr);  // no label left
  EXPECT_EQ(RemoveLabelAt(5, 5), nullptr);  // no child there
  EXPECT_EQ(IsAtRoot(), 1);
}

TEST_F(TreeTest, PromoteAndRotate) {
  std::vector<MoveNode*> m = MakeChildren(5);
  // Child 3 moves to the front and those before it shift up one slot, while child 4 keeps its
  // place.
  PromoteChild(3);
  EXPECT_EQ(Children(), (std::vector<MoveNode*>{m[3], m[0], m[1], m[2], m[4]}));
  PromoteChild(0);
  EXPECT_EQ(Children(), (std::vector<MoveNode*>{m[3], m[0], m[1], m[2], m[4]}));
  NewRecord();
  m = MakeChildren(3);
  // The first child goes to the end and the rest move down, so three turns of three children bring
  // back the first order.
  RotateChildren();
  EXPECT_EQ(Children(), (std::vector<MoveNode*>{m[1], m[2], m[0]}));
  RotateChildren();
  RotateChildren();
  EXPECT_EQ(Children(), m);
  NewRecord();
  RotateChildren();  // no child: nothing
  EXPECT_EQ(ChildCount(), 0);
}

TEST_F(TreeTest, ChildSlotOf) {
  // The root is in no child list and still answers 0, the same as a first child, so the result
  // alone does not tell the two apart.
  EXPECT_EQ(ChildSlotOf(), 0);
  std::vector<MoveNode*> m = MakeChildren(3);
  SetCurrentNode(m[0]);
  EXPECT_EQ(ChildSlotOf(), 0);
  SetCurrentNode(m[2]);
  EXPECT_EQ(ChildSlotOf(), 2);
}

std::vector<MoveNode*> visited;
// Visitor for WalkPreorder. It takes no arguments, so it reads the node from CurrentNode and
// reports through the global visited, which a test must clear before each walk.
std::int32_t RecordVisit() {
  MoveNode* node = GetCurrentNode();
  // Before each visit the derived state describes the visited node.
  EXPECT_EQ(GetLastColor(), static_cast<std::int32_t>(node->flags & 3u));
  EXPECT_EQ(GetNextMoveNumber(), node->moveNumber + 1);
  visited.push_back(node);
  return 0;
}

TEST_F(TreeTest, WalkPreorderVisitsDepthFirstInSlotOrderAndEndsAtTheRoot) {
  MoveNode* x = AddChild(1, 1);
  MoveNode* z = AddChild(2, 2);
  GoToParent();
  GoToParent();
  MoveNode* y = AddChild(3, 3);
  MoveNode* w = AddChild(4, 4);
  visited.clear();
  WalkPreorder(RecordVisit);
  // From z, move 2, the walk climbs back to the root and goes down to y, move 1. RecordVisit thus
  // expects a next number of 3 and then 2, which fails if the state is not brought up to date on
  // the way up.
  EXPECT_EQ(visited, (std::vector<MoveNode*>{RootNode(), x, z, y, w}));
  EXPECT_EQ(GetCurrentNode(), RootNode());
  NewRecord();
  visited.clear();
  WalkPreorder(RecordVisit);
  EXPECT_EQ(visited, (std::vector<MoveNode*>{RootNode()}));
}

TEST_F(TreeTest, DeleteDescendantsFreesEverythingBelowAndTouchesNoCell) {
  PlayMove(7, 7);
  PlayMove(7, 8);
  StepBack();
  PlayMove(8, 8);
  PlayMove(9, 9);
  // The played stones are lifted here, before the deletion. DeleteDescendants changes no cell, so
  // a stone still on the board would remain there without a node.
  RewindToRoot();
  PlaceSetupOrLabel(1, 0, 0);
  std::string before = Board();
  DeleteDescendants();
  EXPECT_EQ(NodesInUse(), 0);
  EXPECT_EQ(IsAtRoot(), 1);
  EXPECT_EQ(ChildCount(), 0);
  EXPECT_EQ(Board(), before);
  // From a middle node: the node stays, with no children.
  PlayMove(7, 7);
  MoveNode* keep = GetCurrentNode();
  PlayMove(7, 8);
  PlayMove(7, 9);
  StepBack();
  StepBack();
  DeleteDescendants();
  EXPECT_EQ(GetCurrentNode(), keep);
  EXPECT_EQ(HasNoChild(), 1);
  // The root is not counted, so the one node in use is the kept move at (7, 7).
  EXPECT_EQ(NodesInUse(), 1);
}

TEST_F(TreeTest, FindOnPathFindsPassesAndTheRoot) {
  EXPECT_EQ(FindOnPath(-1, -1), RootNode());
  AddChild(7, 7);
  MoveNode* pass = AddPass();
  AddChild(8, 8);
  // Passes and the root both answer to (-1, -1). The search meets the pass first because it lies
  // nearer to CurrentNode than the root.
  EXPECT_EQ(FindOnPath(-1, -1), pass);
  EXPECT_EQ(FindOnPath(7, 7)->row, 7);
  EXPECT_EQ(FindOnPath(1, 1), nullptr);
}

TEST_F(TreeTest, RefusalsChangeNothing) {
  EXPECT_EQ(GoToParent(), nullptr);
  EXPECT_EQ(GoToFirstChild(), nullptr);
  EXPECT_EQ(DeleteLeaf(), nullptr);  // the root
  AddChild(7, 7);
  AddChild(8, 8);
  GoToParent();
  EXPECT_EQ(DeleteLeaf(), nullptr);  // has a child
  EXPECT_EQ(GetCurrentNode()->row, 7);
  EXPECT_EQ(GoToChildAt(1, 1), nullptr);
  EXPECT_EQ(GetCurrentNode()->row, 7);
}

TEST_F(TreeTest, SetLastColorDecidesTheNextChildsColourUntilTheNodeChanges) {
  AddChild(7, 7);  // black
  // Black is already the last colour, so this changes nothing and white follows as usual.
  SetLastColor(1);
  MoveNode* again = AddChild(7, 8);
  EXPECT_EQ(again->flags & 3u, 2u);
  GoToParent();
  // CurrentNode is the black stone at (7, 7) again; calling the last colour white makes the next
  // child black too.
  SetLastColor(2);
  EXPECT_EQ(AddChild(8, 8)->flags & 3u, 1u);  // black moves twice in a row
  GoToParent();
  EXPECT_EQ(GetLastColor(), 1);  // the step undid the override
}

TEST_F(TreeTest, GoToChildAtSearchesFromTheLastSlot) {
  MoveNode* first = AddChild(5, 5);
  GoToParent();
  MoveNode* second = AddChild(5, 5);
  GoToParent();
  EXPECT_NE(first, second);
  // AddChild does not look for an existing child at the point, so two share (5, 5) and the later
  // one is found.
  EXPECT_EQ(GoToChildAt(5, 5), second);
}

TEST_F(TreeTest, ASnapshotPutBackIsTheSameRecordAfterAnyChange) {
  PlaceSetupOrLabel(1, 0, 0);
  PlayMove(7, 7);
  PlayMove(7, 8);
  MoveNode* second = GetCurrentNode();
  PlayMove(8, 8);
  StepBack();
  PlaceSetupOrLabel(8, 3, 3);  // a labelled variation
  SetLastColor(Black);         // the side to move apart from the node
  const std::string board = Board();
  static RecordSnapshot copy;
  TakeRecordSnapshot(&copy);

  NewRecord();
  // The new nodes take over pool slots that held the saved moves, so the snapshot must carry the
  // contents of the nodes and not just pointers to them.
  PlayMove(1, 1);
  AddPass();
  RestoreRecordSnapshot(&copy);
  EXPECT_EQ(GetCurrentNode(), second);
  // The node at (7, 8) is white, so a last colour worked out from the node would be 2. Black shows
  // that the snapshot keeps the override as well.
  EXPECT_EQ(GetLastColor(), Black);
  EXPECT_EQ(GetNextMoveNumber(), 3);
  EXPECT_EQ(Board(), board);
  // Three moves and the label node make four; the setup stone at (0, 0) is only a cell and uses no
  // node.
  EXPECT_EQ(NodesInUse(), 4);
  ASSERT_EQ(ChildCount(), 2);
  EXPECT_EQ(LabelOf(ChildAt(1)), u'A');
  // The nodes are the pool's own again: the record goes on working.
  EXPECT_EQ(StepBack(), 1);
  EXPECT_EQ(CellAt(7, 8), Empty);
  EXPECT_EQ(StepForward(), 1);
  EXPECT_EQ(StepForward(), 1);
  EXPECT_EQ(CellAt(8, 8), Black);
}

}  // namespace
