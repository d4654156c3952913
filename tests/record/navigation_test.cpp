#include "record_fixture.h"

#include <vector>

namespace {

using NavigationTest = RecordTest;

// Plays a line of moves given as (row, col) pairs from CurrentNode.
void PlayLine(std::initializer_list<std::pair<int, int>> moves) {
  for (auto [r, c] : moves) ASSERT_EQ(PlayMove(r, c), 1) << r << "," << c;
}

TEST_F(NavigationTest, SingleStepsPutDownAndLiftStones) {
  EXPECT_EQ(StepBack(), 0);
  EXPECT_EQ(StepForward(), 0);
  PlayLine({{7, 7}, {7, 8}});
  EXPECT_EQ(CellAt(7, 8), 2);
  EXPECT_EQ(StepBack(), 1);
  EXPECT_EQ(CellAt(7, 8), 0);
  EXPECT_EQ(CellAt(7, 7), 1);
  EXPECT_EQ(StepForward(), 1);
  EXPECT_EQ(CellAt(7, 8), 2);
  EXPECT_EQ(StepForward(), 0);
}

TEST_F(NavigationTest, PassesChangeNoCell) {
  PlayLine({{7, 7}});
  AddPass();
  std::string before = Board();
  EXPECT_EQ(StepBack(), 1);
  EXPECT_EQ(Board(), before);
  EXPECT_EQ(StepForward(), 1);
  EXPECT_EQ(IsPassNode(), 1);
  EXPECT_EQ(Board(), before);
  EXPECT_EQ(TakeBackMove(), 1);
  EXPECT_EQ(Board(), before);
  EXPECT_EQ(HasNoChild(), 1);
}

// The line 1-2-3-4-5 where move 2 has a second child.
class BranchTest : public RecordTest {
 protected:
  void SetUp() override {
    NewRecord();
    PlayLine({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}});
    RewindToMoveNumber(3);  // at move 2
    PlayMove(5, 5);
    StepBack();
    JumpToNode(RootNode()->children[0]->children[0]->children[0]->children[0]->children[0]);
  }
};

TEST_F(BranchTest, StepBackToBranchStopsAtTheBranchPoint) {
  ASSERT_EQ(GetCurrentNode()->moveNumber, 5);
  EXPECT_EQ(StepBackToBranch(), 1);
  EXPECT_EQ(GetCurrentNode()->moveNumber, 2);
  EXPECT_EQ(StonesOnBoard(), 2);
  EXPECT_EQ(StepBackToBranch(), 1);
  EXPECT_EQ(IsAtRoot(), 1);
  EXPECT_EQ(StepBackToBranch(), 0);
}

TEST_F(BranchTest, StepForwardToBranchStopsAtTheBranchPointAndTheEnd) {
  RewindToRoot();
  EXPECT_EQ(StepForwardToBranch(), 1);
  EXPECT_EQ(GetCurrentNode()->moveNumber, 2);
  EXPECT_EQ(StepForwardToBranch(), 1);
  EXPECT_EQ(GetCurrentNode()->moveNumber, 5);
  EXPECT_EQ(StepForwardToBranch(), 0);
}

TEST_F(BranchTest, RewindToRootAndForwardToEnd) {
  EXPECT_EQ(ForwardToEnd(), 0);
  EXPECT_EQ(RewindToRoot(), 1);
  EXPECT_EQ(StonesOnBoard(), 0);
  EXPECT_EQ(RewindToRoot(), 0);
  EXPECT_EQ(ForwardToEnd(), 1);
  EXPECT_EQ(GetCurrentNode()->moveNumber, 5);
  EXPECT_EQ(StonesOnBoard(), 5);
}

TEST_F(NavigationTest, RewindToMoveNumber) {
  PlayLine({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}});
  EXPECT_EQ(RewindToMoveNumber(3), 1);
  EXPECT_EQ(GetCurrentNode()->moveNumber, 2);
  EXPECT_EQ(GetNextMoveNumber(), 3);
  EXPECT_EQ(StonesOnBoard(), 2);
  EXPECT_EQ(RewindToMoveNumber(3), 1);  // already there
  EXPECT_EQ(GetCurrentNode()->moveNumber, 2);
  EXPECT_EQ(RewindToMoveNumber(-1), 0);
  EXPECT_EQ(GetCurrentNode()->moveNumber, 2);
  EXPECT_EQ(RewindToMoveNumber(0), 1);  // stops at the root
  EXPECT_EQ(IsAtRoot(), 1);
}

TEST_F(NavigationTest, ClickOnAStoneOfThePathStepsForwardAlongTheMainLine) {
  PlayLine({{7, 7}, {7, 8}, {8, 8}});
  RewindToMoveNumber(2);  // at move 1
  EXPECT_EQ(StepForwardIfOnPath(7, 7), 1);
  EXPECT_EQ(GetCurrentNode()->moveNumber, 2);
  EXPECT_EQ(StepForwardIfOnPath(0, 0), 0);
  ForwardToEnd();
  std::string before = Board();
  EXPECT_EQ(StepForwardIfOnPath(8, 8), 1);  // the last move: nothing to follow
  EXPECT_EQ(GetCurrentNode()->moveNumber, 3);
  EXPECT_EQ(Board(), before);
}

TEST_F(NavigationTest, FollowChildAtAndPlayMove) {
  EXPECT_EQ(FollowChildAt(7, 7), 0);
  PlayLine({{7, 7}});
  EXPECT_EQ(PlayMove(7, 7), 0);  // occupied
  StepBack();
  EXPECT_EQ(FollowChildAt(7, 7), 1);
  EXPECT_EQ(CellAt(7, 7), 1);
  StepBack();
  // PlayMove does not look for an existing child: a second one at the point.
  EXPECT_EQ(PlayMove(7, 7), 1);
  StepBack();
  EXPECT_EQ(ChildCount(), 2);
}

TEST_F(NavigationTest, SetupStonesAndLabels) {
  PlayLine({{7, 7}});
  StepBack();
  // A setup stone where CurrentNode has a child is refused, CurrentNode stays.
  EXPECT_EQ(PlaceSetupOrLabel(1, 7, 7), 0);
  EXPECT_EQ(IsAtRoot(), 1);
  EXPECT_EQ(CellAt(7, 7), 0);
  EXPECT_EQ(PlaceSetupOrLabel(2, 3, 3), 1);
  EXPECT_EQ(CellAt(3, 3), 2);
  EXPECT_EQ(PlaceSetupOrLabel(1, 3, 3), 0);  // occupied
  EXPECT_EQ(PlaceSetupOrLabel(4, 1, 1), 1);
  EXPECT_EQ(PlaceSetupOrLabel(4, 1, 2), 1);
  EXPECT_EQ(PlaceSetupOrLabel(8, 2, 1), 1);
  EXPECT_EQ(PlaceSetupOrLabel(8, 2, 2), 1);
  EXPECT_EQ(PlaceSetupOrLabel(3, 4, 4), 0);  // no such kind
  EXPECT_EQ(IsAtRoot(), 1);
  std::vector<WCHAR> labels;
  for (int i = 0; i < ChildCount(); ++i) labels.push_back(LabelOf(ChildAt(i)));
  EXPECT_EQ(labels, (std::vector<WCHAR>{0, u'1', u'2', u'A', u'B'}));
  EXPECT_EQ(CellAt(1, 1), 0);  // labels put no stone down
}

TEST_F(NavigationTest, RemoveAt) {
  PlayLine({{7, 7}});
  PlaceSetupOrLabel(1, 0, 0);
  PlaceSetupOrLabel(8, 5, 5);  // a candidate without children
  PlayMove(6, 6);
  PlayMove(6, 7);
  StepBack();
  StepBack();
  ChildAt(1)->flags |= static_cast<std::uint32_t>(u'A') << 16;  // label the branch at (6, 6)
  EXPECT_EQ(RemoveAt(7, 7), 0);  // a stone of the current path
  EXPECT_EQ(CellAt(7, 7), 1);
  EXPECT_EQ(RemoveAt(0, 0), 1);  // a setup stone
  EXPECT_EQ(CellAt(0, 0), 0);
  EXPECT_EQ(RemoveAt(0, 0), 0);  // an empty point
  int before = NodesInUse();
  EXPECT_EQ(RemoveAt(5, 5), 1);  // the label node goes with its label
  EXPECT_EQ(NodesInUse(), before - 1);
  EXPECT_EQ(RemoveAt(6, 6), 1);  // this one has a child and stays
  EXPECT_EQ(NodesInUse(), before - 1);
  EXPECT_EQ(GetCurrentNode()->row, 7);
}

TEST_F(NavigationTest, TakeBack) {
  PlayLine({{0, 0}, {0, 1}, {0, 2}});
  RewindToMoveNumber(2);  // at move 1
  PlayMove(9, 9);
  StepBack();
  ForwardToEnd();  // main line end, move 3
  RewindToMoveNumber(3);
  EXPECT_EQ(TakeBackMove(), 0);  // move 2 has a child
  ForwardToEnd();
  TakeBackToBranch();
  EXPECT_EQ(GetCurrentNode()->moveNumber, 1);
  EXPECT_EQ(ChildCount(), 1);
  EXPECT_EQ(StonesOnBoard(), 1);
  EXPECT_EQ(TakeBackMove(), 0);
  NewRecord();
  EXPECT_EQ(TakeBackMove(), 0);  // the root
}

TEST_F(NavigationTest, ASetupStoneIsRefusedOnAnyPointThatANodeOfTheTreeUses) {
  // H8, I9, J10 played, back to the start: I9 is a later move of the line.
  PlayLine({{7, 7}, {8, 8}, {9, 9}});
  StepBack();
  StepBack();
  PlayMove(4, 4);       // a variation at move 2
  StepBack();
  PlaceSetupOrLabel(8, 5, 5);  // a label node at move 2
  RewindToRoot();
  const std::string board = Board();
  const int nodes = NodesInUse();
  struct Case {
    int kind, row, col;
  };
  const Case cases[] = {{1, 8, 8}, {2, 9, 9}, {1, 4, 4}, {2, 5, 5}, {1, 7, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceSetupOrLabel(c.kind, c.row, c.col), 0) << c.row << "," << c.col;
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(NodesInUse(), nodes);
    EXPECT_EQ(IsAtRoot(), 1);
  }
  // A point no node uses takes the stone, and stepping never lifts it.
  ASSERT_EQ(PlaceSetupOrLabel(1, 3, 3), 1);
  ForwardToEnd();
  RewindToRoot();
  EXPECT_EQ(CellAt(3, 3), 1);
}

TEST_F(NavigationTest, NewRecordEmptiesTheBoardAndTree) {
  PlaceSetupOrLabel(1, 0, 0);
  PlayLine({{7, 7}, {7, 8}});
  NewRecord();
  EXPECT_EQ(StonesOnBoard(), 0);
  EXPECT_EQ(NodesInUse(), 0);
  EXPECT_EQ(IsAtRoot(), 1);
}

TEST_F(NavigationTest, JumpToNodeKeepsSetupStonesAndShowsThePath) {
  PlaceSetupOrLabel(1, 0, 0);
  PlaceSetupOrLabel(2, 14, 14);
  PlayLine({{7, 7}, {7, 8}, {8, 8}});
  MoveNode* end = GetCurrentNode();
  RewindToMoveNumber(2);
  PlayMove(6, 8);
  MoveNode* variation = GetCurrentNode();
  JumpToNode(end);
  EXPECT_EQ(GetCurrentNode(), end);
  EXPECT_EQ(GetLastColor(), 1);
  EXPECT_EQ(GetNextMoveNumber(), 4);
  EXPECT_EQ(CellAt(6, 8), 0);
  EXPECT_EQ(CellAt(8, 8), 1);
  EXPECT_EQ(CellAt(0, 0), 1);
  EXPECT_EQ(CellAt(14, 14), 2);
  JumpToNode(variation);
  EXPECT_EQ(CellAt(8, 8), 0);
  EXPECT_EQ(CellAt(7, 8), 0);
  EXPECT_EQ(CellAt(6, 8), 2);
  EXPECT_EQ(StonesOnBoard(), 4);
  // The root is the same as RewindToRoot.
  JumpToNode(RootNode());
  EXPECT_EQ(IsAtRoot(), 1);
  EXPECT_EQ(StonesOnBoard(), 2);
}

}  // namespace
