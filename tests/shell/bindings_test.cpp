// The input bindings of both modes, driven as the user drives them: button
// presses and key presses sent to the main window with keys held.
#include <string>

#include "app_fixture.h"
#include "puzzle/judge.h"

namespace {

// Windows has no VK_ names for the digit and letter keys; their virtual-key codes equal the
// character codes of '1' and 'A'.
constexpr int KeyOne = 0x31;  // the 1 key of the main keyboard
constexpr int KeyA = 0x41;

// Root with children (a, b, c) = (7,9) (7,8) (7,7): each new move is
// promoted to slot 0.
void ThreeChildrenAtRoot() {
  Play(7, 7);
  Press(VK_LEFT);
  Play(7, 8);
  Press(VK_LEFT);
  Play(7, 9);
  // The last step back leaves the root current and the board empty, so a row can click on a
  // child's point or read Children() directly.
  Press(VK_LEFT);
}
// Leaves Black 7,7, White 7,8 and Black 7,9 on the board, with 7,9 current and 4 as the next move
// number.
void ThreeMoves() {
  Play(7, 7);
  Play(7, 8);
  Play(7, 9);
}
// The test calls setup without a null check, so a row that needs no preparation still has to name
// a function.
void Nothing() {}
void Play7x7() { Play(7, 7); }
// 7,7 - 7,8, which branches into 7,9 - 9,9 (main line) and 6,6; current is
// the end of the main line.
void BranchAtMoveTwo() {
  Play(7, 7);
  Play(7, 8);
  // Played before 7,9 on purpose: the later sibling is promoted to slot 0, so 7,9 becomes the main
  // line and 6,6 the side branch.
  Play(6, 6);
  Press(VK_LEFT);
  Play(7, 9);
  Play(9, 9);
}
void BranchAtMoveTwoFromRoot() {
  BranchAtMoveTwo();
  RewindToRoot();
}

// --- EditMode: one row per case --------------------------------------------

enum InputKind { LeftPress, RightPress, KeyPress };

// One input and its expected outcome. Both setup and check are plain function pointers, so the
// lambdas in the table cannot capture; they communicate only through the record, the board and the
// other globals.
struct BindingCase {
  const char* name;
  void (*setup)();
  // Virtual keys reported as down for the tested input only; keys used by setup are released
  // before these are set.
  std::vector<int> held;
  int kind;  // InputKind
  // The virtual-key code for KeyPress, the board row for the two mouse presses.
  int keyOrRow;
  // Read only for mouse presses; key rows put 0 here.
  int col;
  void (*check)();
};

const BindingCase EditCases[] = {
    {"PlainClickOnChildTwoFollowsAndPromotesIt", ThreeChildrenAtRoot, {}, LeftPress, 7, 7, [] {
       EXPECT_EQ(Current(), "7,7");
       EXPECT_EQ(CellAt(7, 7), Black);
       // The children were 7,9 7,8 7,7. The followed one moves to the front and the other two keep
       // their order.
       EXPECT_EQ(ParentChildren(), "7,7 7,9 7,8");
     }},
    {"PlainClickOnEmptyPointPlaysTheNewFirstChild", ThreeChildrenAtRoot, {}, LeftPress, 3, 3, [] {
       EXPECT_EQ(Current(), "3,3");
       EXPECT_EQ(CellAt(3, 3), Black);
       EXPECT_EQ(ParentChildren(), "3,3 7,9 7,8 7,7");
     }},
    {"PlainClickOnSetupStoneDoesNothing", [] { ClickWith({VK_CONTROL}, 5, 5); }, {}, LeftPress, 5,
     5, [] {
       // A setup stone is on the board but is not a move, so the root is still current and has no
       // children.
       EXPECT_EQ(Current(), "root");
       EXPECT_EQ(Children(), "");
       EXPECT_EQ(CellAt(5, 5), Black);
     }},
    {"PlainClickOnAnEarlierPathStoneStepsForwardAlongTheMainLine",
     [] {
       ThreeMoves();
       Press(VK_LEFT);
     },
     {}, LeftPress, 7, 7, [] {
       // The setup ends on 7,8. The click does not go to the clicked 7,7 but one move forward, to
       // 7,9.
       EXPECT_EQ(Current(), "7,9");
       EXPECT_EQ(CellAt(7, 9), Black);
     }},
    {"PlainClickOnPathStoneAtTheEndDoesNothing", ThreeMoves, {}, LeftPress, 7, 8, [] {
       EXPECT_EQ(Current(), "7,9");
       // Three moves were played, so 4 shows that the click added none.
       EXPECT_EQ(GetNextMoveNumber(), 4);
       EXPECT_EQ(Children(), "");
     }},
    {"CtrlClickWhereAChildIsDoesNothing", [] { Play(7, 7); Press(VK_LEFT); }, {VK_CONTROL},
     LeftPress, 7, 7, [] {
       // The child's point is empty on the board while the root is current, so the refusal has to
       // come from the record, not from the cell.
       EXPECT_EQ(Current(), "root");
       EXPECT_EQ(CellAt(7, 7), Empty);
     }},
    {"CtrlClickPutsABlackSetupStone", Play7x7, {VK_CONTROL}, LeftPress, 3, 3, [] {
       EXPECT_EQ(Current(), "7,7");
       EXPECT_EQ(CellAt(3, 3), Black);
       EXPECT_EQ(Children(), "");
     }},
    {"ShiftClickPutsAWhiteSetupStone", Nothing, {VK_SHIFT}, LeftPress, 3, 3, [] {
       EXPECT_EQ(Current(), "root");
       EXPECT_EQ(CellAt(3, 3), White);
       EXPECT_EQ(Children(), "");
     }},
    {"CtrlShiftClickPassesAndPlaysTheSameColourAgain", Play7x7, {VK_CONTROL, VK_SHIFT}, LeftPress,
     8, 8, [] {
       EXPECT_EQ(Current(), "8,8");
       EXPECT_EQ(CellAt(8, 8), Black);
       MoveNode* pass = GetCurrentNode()->parent;
       EXPECT_EQ(PointOf(pass), "pass");
       // The low two bits of flags hold the colour. Black played 7,7, the inserted pass takes
       // White's turn, and so 8,8 is Black again.
       EXPECT_EQ(static_cast<int>(pass->flags & 3), White);
       EXPECT_EQ(PointOf(pass->parent), "7,7");
     }},
    {"CtrlShiftClickOnAPassDoesNothing", [] { Play7x7(); AddPass(); }, {VK_CONTROL, VK_SHIFT},
     LeftPress, 8, 8, [] {
       // With a pass already current, neither a second pass nor a stone is added.
       EXPECT_EQ(Current(), "pass");
       EXPECT_EQ(Children(), "");
       EXPECT_EQ(CellAt(8, 8), Empty);
     }},
    {"OneKeyClicksGiveDigitLabelsInTurn", [] { ClickWith({KeyOne}, 3, 3); }, {KeyOne}, LeftPress,
     4, 4, [] {
       EXPECT_EQ(Current(), "root");
       // The first label comes from setup and the second from the tested click. Labels are
       // children appended in order, unlike played moves, which go to the front, and they put no
       // stone on the board.
       EXPECT_EQ(Children(), "3,3[1] 4,4[2]");
       EXPECT_EQ(CellAt(3, 3), Empty);
       EXPECT_EQ(CellAt(4, 4), Empty);
     }},
    {"AKeyClicksGiveLetterLabelsInTurn", [] { ClickWith({KeyA}, 3, 3); }, {KeyA}, LeftPress, 4, 4,
     [] {
       EXPECT_EQ(Current(), "root");
       EXPECT_EQ(Children(), "3,3[A] 4,4[B]");
     }},
    {"OneAndAKeysTogetherArePlainClick", Nothing, {KeyOne, KeyA}, LeftPress, 3, 3, [] {
       EXPECT_EQ(Current(), "3,3");
       EXPECT_EQ(CellAt(3, 3), Black);
     }},
    {"CtrlAndOneKeyTogetherArePlainClick", Nothing, {VK_CONTROL, KeyOne}, LeftPress, 3, 3, [] {
       EXPECT_EQ(Current(), "3,3");
     }},
    {"RightClickOnALabelRemovesIt", [] { ClickWith({KeyA}, 3, 3); }, {}, RightPress, 3, 3, [] {
       EXPECT_EQ(Current(), "root");
       EXPECT_EQ(Children(), "");
     }},
    {"RightClickOnASetupStoneRemovesIt",
     [] {
       Play(7, 7);
       ClickWith({VK_SHIFT}, 3, 3);
     },
     {}, RightPress, 3, 3, [] {
       // Removing the setup stone takes the place of stepping back: the last move stays current.
       EXPECT_EQ(Current(), "7,7");
       EXPECT_EQ(CellAt(3, 3), Empty);
     }},
    {"RightClickOnAPathStoneStepsBack", [] { Play(7, 7); Play(7, 8); }, {}, RightPress, 7, 7, [] {
       // The click is on 7,7, yet it is the last move, 7,8, that leaves the board; the clicked
       // stone stays.
       EXPECT_EQ(Current(), "7,7");
       EXPECT_EQ(CellAt(7, 8), Empty);
       // Stepping back keeps the move in the record, whereas Backspace deletes it.
       EXPECT_EQ(Children(), "7,8");
     }},
    {"RightClickOnAnEmptyPointStepsBack", [] { Play(7, 7); Play(7, 8); }, {VK_CONTROL}, RightPress,
     1, 1, [] { EXPECT_EQ(Current(), "7,7"); }},
    {"TabRotatesTheChildren", ThreeChildrenAtRoot, {}, KeyPress, VK_TAB, 0, [] {
       // One rotation sends the first child to the end: 7,9 7,8 7,7 becomes 7,8 7,7 7,9.
       EXPECT_EQ(Children(), "7,8 7,7 7,9");
     }},
    {"ThreeTabsRestoreTheOrder",
     [] {
       ThreeChildrenAtRoot();
       // Two presses here and the tested one make three, a full turn for three children.
       Press(VK_TAB);
       Press(VK_TAB);
     },
     {}, KeyPress, VK_TAB, 0, [] { EXPECT_EQ(Children(), "7,9 7,8 7,7"); }},
    {"CtrlTabTurnsTheNextMarksOff", ThreeChildrenAtRoot, {VK_CONTROL}, KeyPress, VK_TAB, 0, [] {
       EXPECT_EQ(ShowNextMarks, 0);
       EXPECT_EQ(ShowMoveNumbers, 1);
       // With Ctrl held, Tab must not rotate the children as well.
       EXPECT_EQ(Children(), "7,9 7,8 7,7");
     }},
    {"DeleteEmptiesRecordAndBoard",
     [] {
       ThreeMoves();
       // Adds a stone that is no move, so the check also covers clearing setup stones.
       ClickWith({VK_SHIFT}, 3, 3);
     },
     {}, KeyPress, VK_DELETE, 0, [] {
       EXPECT_EQ(Current(), "root");
       EXPECT_EQ(Children(), "");
       for (int row = 0; row < BoardSize; ++row)
         for (int col = 0; col < BoardSize; ++col) EXPECT_EQ(CellAt(row, col), Empty);
     }},
    {"CtrlDeleteKeepsThePositionAndDropsWhatFollows",
     [] {
       ThreeMoves();
       Press(VK_LEFT);
       Press(VK_LEFT);
     },
     {VK_CONTROL}, KeyPress, VK_DELETE, 0, [] {
       EXPECT_EQ(Current(), "7,7");
       EXPECT_EQ(Children(), "");
       EXPECT_EQ(CellAt(7, 7), Black);
     }},
    {"BackspaceTakesBackTheMove", [] { Play(7, 7); Play(7, 8); }, {}, KeyPress, VK_BACK, 0, [] {
       EXPECT_EQ(Current(), "7,7");
       EXPECT_EQ(Children(), "");
       EXPECT_EQ(CellAt(7, 8), Empty);
     }},
    {"CtrlBackspaceTakesBackToTheBranch",
     [] {
       Play(7, 7);
       Play(7, 8);
       Press(VK_LEFT);
       // Makes 7,7 a branch with children 8,8 and 7,8. Ctrl+Backspace then deletes 9,9 and 8,8,
       // stops at 7,7 and leaves the other child alone.
       Play(8, 8);
       Play(9, 9);
     },
     {VK_CONTROL}, KeyPress, VK_BACK, 0, [] {
       EXPECT_EQ(Current(), "7,7");
       EXPECT_EQ(Children(), "7,8");
       EXPECT_EQ(CellAt(8, 8), Empty);
       EXPECT_EQ(CellAt(9, 9), Empty);
     }},
    {"LeftStepsBack", ThreeMoves, {}, KeyPress, VK_LEFT, 0, [] { EXPECT_EQ(Current(), "7,8"); }},
    {"CtrlLeftStepsBackOnlyOnce", ThreeMoves, {VK_CONTROL}, KeyPress, VK_LEFT, 0,
     [] { EXPECT_EQ(Current(), "7,8"); }},
    {"RightStepsForward", [] { ThreeMoves(); Press(VK_LEFT); Press(VK_LEFT); }, {}, KeyPress,
     VK_RIGHT, 0, [] { EXPECT_EQ(Current(), "7,8"); }},
    {"CtrlRightStepsForwardOnlyOnce", [] { ThreeMoves(); Press(VK_LEFT); Press(VK_LEFT); },
     {VK_CONTROL}, KeyPress, VK_RIGHT, 0, [] { EXPECT_EQ(Current(), "7,8"); }},
    {"UpStepsForwardToTheBranch", BranchAtMoveTwoFromRoot, {}, KeyPress, VK_UP, 0, [] {
       // The walk from the root passes 7,7, which has one child, and stops at 7,8, which has two.
       EXPECT_EQ(Current(), "7,8");
       EXPECT_EQ(CellAt(7, 8), White);
     }},
    {"CtrlUpGoesToTheEnd", BranchAtMoveTwoFromRoot, {VK_CONTROL}, KeyPress, VK_UP, 0, [] {
       // Ctrl does not stop at the branch: it goes on through the first child, 7,9, to the last
       // move.
       EXPECT_EQ(Current(), "9,9");
     }},
    {"DownStepsBackToTheBranch", BranchAtMoveTwo,
     {}, KeyPress, VK_DOWN, 0, [] { EXPECT_EQ(Current(), "7,8"); }},
    {"CtrlDownRewindsToTheRoot", ThreeMoves, {VK_CONTROL}, KeyPress, VK_DOWN, 0, [] {
       EXPECT_EQ(Current(), "root");
       EXPECT_EQ(CellAt(7, 7), Empty);
     }},
};

class EditBindingTest : public AppTest, public ::testing::WithParamInterface<BindingCase> {};

// Runs one row: prepare the record, hold the row's keys, send a single message to the window,
// release the keys, then check.
TEST_P(EditBindingTest, Case) {
  const BindingCase& c = GetParam();
  c.setup();
  // Keys left down by setup would change which binding the tested input selects.
  TestReleaseAllKeys();
  for (int key : c.held) TestSetKeyHeld(key, true);
  if (c.kind == LeftPress) Send(WM_LBUTTONDOWN, 0, At(c.keyOrRow, c.col));
  if (c.kind == RightPress) Send(WM_RBUTTONDOWN, 0, At(c.keyOrRow, c.col));
  if (c.kind == KeyPress) Send(WM_KEYDOWN, c.keyOrRow, 0);
  TestReleaseAllKeys();
  c.check();
  // Applies equally to the rows where the input is expected to change nothing.
  EXPECT_GT(Pump(), 0) << "every input repaints";
  EXPECT_TRUE(ShownModals.empty());
}

INSTANTIATE_TEST_SUITE_P(EditMode, EditBindingTest, ::testing::ValuesIn(EditCases),
                         [](const ::testing::TestParamInfo<BindingCase>& info) {
                           // GoogleTest builds the test name from this, so row names must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// --- Dispatch and the table ------------------------------------------------

using BindingTest = AppTest;

TEST_F(BindingTest, DispatchCallsNoHandlerOffTheBoard) {
  DispatchLeftClick(-1, 3);
  DispatchLeftClick(3, -1);
  DispatchRightClick(-1, -1);
  EXPECT_EQ(Current(), "root");
  EXPECT_EQ(CellAt(3, 3), Empty);
  // The same call with a point on the board does play, which shows that the earlier calls were
  // stopped by their coordinates.
  DispatchLeftClick(3, 3);
  EXPECT_EQ(Current(), "3,3");
}

TEST_F(BindingTest, InstallingAnUnknownModeKeepsTheTable) {
  const InputBindingSlots before = InputBindings;
  // 2 is neither EditMode nor PuzzleMode.
  InstallBindings(2);
  EXPECT_EQ(InputBindings.leftClick, before.leftClick);
  EXPECT_EQ(InputBindings.keyTab, before.keyTab);
  InstallBindings(PuzzleMode);
  EXPECT_NE(InputBindings.leftClick, before.leftClick);
  // Repeated from the puzzle table: an unknown mode that fell back to the edit bindings would pass
  // the first check but fail here.
  InstallBindings(2);
  EXPECT_NE(InputBindings.leftClick, before.leftClick);
  InstallBindings(EditMode);
  EXPECT_EQ(InputBindings.leftClick, before.leftClick);
}

// --- PuzzleMode ------------------------------------------------------------

class PuzzleBindingTest : public AppTest {
 protected:
  // Black's first move on the board, then "黒先": Black attacks, so Black
  // plays again although Black moved last.
  void StartBlackPuzzle() {
    Play(7, 7);
    Command(1111);
    // A failed ASSERT returns from this helper only; the calling test still runs on.
    ASSERT_EQ(CurrentMode, PuzzleMode);
    ASSERT_TRUE(ShownModals.empty());
    // One move is on the board, so the puzzle's first move is number 2.
    ASSERT_EQ(PuzzleStartNumber, 2);
    // The colour opposite to the attacker: with White counted as the last to move, the next stone
    // is Black.
    ASSERT_EQ(PuzzleStartColor, White);
  }
};

TEST_F(PuzzleBindingTest, TakeBackAtTheStartDoesNothing) {
  StartBlackPuzzle();
  // Both ways of taking back are tried; neither may go behind the position the puzzle started
  // from.
  RightClick(7, 7);
  Key(VK_BACK);
  EXPECT_EQ(Current(), "7,7");
  EXPECT_EQ(CellAt(7, 7), Black);
}

TEST_F(PuzzleBindingTest, FirstMoveTakenBackLeavesTheAttackerToMove) {
  StartBlackPuzzle();
  LeftClick(7, 8);
  EXPECT_EQ(CellAt(7, 8), Black);  // the attacker's stone
  RightClick(14, 14);              // the point does not matter
  EXPECT_EQ(CellAt(7, 8), Empty);
  // TakeBackMove took the colour of the start node, Black's move; the
  // take-back gives the turn back to the attacker.
  EXPECT_EQ(GetLastColor(), White);
  // Shows the effect of the restored turn: the replacement move is Black again, not White.
  LeftClick(7, 9);
  EXPECT_EQ(CellAt(7, 9), Black);
}

TEST_F(PuzzleBindingTest, StonesAlternateAndBackspaceTakesBackOne) {
  StartBlackPuzzle();
  LeftClick(7, 8);
  LeftClick(7, 9);
  EXPECT_EQ(CellAt(7, 9), White);
  Key(VK_BACK);
  EXPECT_EQ(CellAt(7, 9), Empty);
  EXPECT_EQ(CellAt(7, 8), Black);
  // White's move was taken back, so White is to move again.
  LeftClick(6, 9);
  EXPECT_EQ(CellAt(6, 9), White);
}

TEST_F(PuzzleBindingTest, ArrowsDeleteAndTabDoNothing) {
  StartBlackPuzzle();
  LeftClick(7, 8);
  for (int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_DELETE, VK_TAB}) {
    for (bool ctrl : {false, true}) {
      // Set in both rounds, so that Ctrl from one key's second round is not still down for the
      // next key.
      TestSetKeyHeld(VK_CONTROL, ctrl);
      Key(key);
    }
  }
  TestReleaseAllKeys();
  EXPECT_EQ(Current(), "7,8");
  EXPECT_EQ(CellAt(7, 8), Black);
  // Ctrl+Tab, which switches these marks in edit mode, leaves them off here.
  EXPECT_EQ(ShowNextMarks, 0);
  EXPECT_GT(Pump(), 0);
}

TEST_F(PuzzleBindingTest, ClicksPlayWithoutModifiers) {
  StartBlackPuzzle();
  Hold({VK_CONTROL, VK_SHIFT});
  LeftClick(3, 3);  // no setup stone, no pass in a puzzle
  TestReleaseAllKeys();
  EXPECT_EQ(Current(), "3,3");
  // In edit mode Ctrl+Shift would insert a pass first; here the click is simply the attacker's
  // move.
  EXPECT_EQ(CellAt(3, 3), Black);
  LeftClick(3, 3);  // occupied: refused
  EXPECT_EQ(Current(), "3,3");
}

}  // namespace
