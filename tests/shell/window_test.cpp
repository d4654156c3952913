// Start-up values, the menus, the message boxes of the help and version
// commands, keys without a slot, and closing the window.
#include "app_fixture.h"
#include "library/library_window.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "text/text.h"

namespace {

using WindowTest = AppTest;

TEST_F(WindowTest, StartUpBuildsTheTagTitleAndVersionText) {
  EXPECT_EQ(Text(AppTag), u"GRIDLET1.10");
  EXPECT_EQ(Text(AppTitle), u"グリドレット");
  EXPECT_EQ(TestWindowTitle(MainWindow()), u"グリドレット");

  WCHAR copyright[16];
  LoadStringW(AppInstance(), 211, copyright, 16);
  // The expected text below is built from the same resource, so an empty string there would still
  // compare equal; the length is checked for that reason.
  EXPECT_GT(TextLength(copyright), 0);
  EXPECT_EQ(Text(VersionText), u"グリドレットVer.1.10\r\n" + Text(copyright));
}

TEST_F(WindowTest, WindowStartsAtTheTopLeftWithA425SquareAndTheEditMenu) {
  RECT client;
  ASSERT_TRUE(GetClientRect(MainWindow(), &client));
  EXPECT_EQ(client.right - client.left, 425);
  EXPECT_EQ(client.bottom - client.top, 425);
  // The three sizes belong together: 17 cells of 25 pixels make 425, and the edge at 400 is one
  // cell less.
  EXPECT_EQ(CellSize, 25);
  EXPECT_EQ(BoardPixels, 425);
  EXPECT_EQ(BoardEdge, 400);

  RECT outer;
  ASSERT_TRUE(GetWindowRect(MainWindow(), &outer));
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);

  EXPECT_EQ(TestGetMenu(MainWindow()), EditMenu);
  EXPECT_EQ(CurrentMode, EditMode);
}

TEST_F(WindowTest, MenusHoldTheirCommandsInOrder) {
  // The edit menu bar has "検討" (14xx) between "棋譜" and "ヘルプ", and
  // "ライブラリを開く…" (1241) after "開く"; "画像で保存" (1221-1231) ends "棋譜".
  const std::vector<UINT> edit = {1101, 1111, 1112, 1141, 1201, 1241, 1211, 1212, 1213,
                                  1214, 1215, 1221, 1222, 1223, 1231, 1401, 1411, 1421,
                                  1422, 1423, 1431, 1441, 1442, 1443, 1451, 1001, 1011};
  // The puzzle menu bar adds "受け手を担当" (1151) and the menu "三追い" (1331, 1341);
  // its "棋譜", after them, holds "画像で保存" alone.
  const std::vector<UINT> puzzle = {1101, 1141, 1151, 1301, 1311, 1321, 1331, 1341,
                                    1221, 1222, 1223, 1231, 1001, 1011};
  const std::vector<UINT> englishEdit = {1101, 1111, 1112, 1121, 1131, 1141, 1201, 1211,
                                         1212, 1213, 1214, 1215, 1221, 1222, 1223, 1231,
                                         1001, 1011};
  EXPECT_EQ(TestMenuCommands(EditMenu), edit);
  EXPECT_EQ(TestMenuCommands(PuzzleMenu), puzzle);
  EXPECT_EQ(TestMenuCommands(EnglishEditMenu), englishEdit);
  EXPECT_EQ(TestMenuCommands(EnglishPuzzleMenu), puzzle);
}

// Every item of every menu bar of the resources reaches a handler, but for
// the two items that only the English twins hold, which are never attached.
TEST_F(WindowTest, EveryMenuItemHasAHandler) {
  int items = 0;
  for (int m = 0; m < ProgramResources.menuCount; ++m) {
    const ResourceMenu& menu = ProgramResources.menus[m];
    const bool attached = menu.id == MenuEdit || menu.id == MenuPuzzle;
    for (int e = 0; e < menu.count; ++e) {
      if (menu.entries[e].kind != MenuItem) continue;
      const UINT id = menu.entries[e].commandId;
      const bool unbound = id == CommandUnboundGame || id == CommandUnboundCpuGame;
      // The library window's menu bar is its own, with its own handlers.
      const std::int32_t handled = menu.id == MenuLibrary ? HasLibraryCommandHandler(id) : HasCommandHandler(id);
      EXPECT_EQ(handled, unbound ? 0 : 1) << "menu " << menu.id << ", item " << id;
      EXPECT_FALSE(unbound && attached) << "menu " << menu.id << ", item " << id;
      ++items;
    }
  }
  EXPECT_GT(items, 0);
}

struct InfoCase {
  int command;
  const char16_t* text;  // null: VersionText
};

class InfoBoxTest : public AppTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(InfoBoxTest, ShowsAnInformationBoxWithABlankTitleAndNoRepaint) {
  Command(GetParam().command);
  ASSERT_EQ(ShownModals.size(), 1u);
  const TestModalShown& box = ShownModals[0];
  EXPECT_EQ(box.kind, TestMessageBox);
  EXPECT_EQ(box.owner, MainWindow());
  // The table of cases is built before the program starts and fills VersionText, so its case holds
  // null and the text is read only here.
  EXPECT_EQ(box.text, GetParam().text != nullptr ? GetParam().text : Text(VersionText));
  EXPECT_EQ(box.caption, u"");
  EXPECT_EQ(box.flags, MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(Pump(), 0);
}

INSTANTIATE_TEST_SUITE_P(HelpAndVersion, InfoBoxTest,
                         ::testing::Values(InfoCase{1001, u"readmeをお読みください。"},
                                           InfoCase{1011, nullptr}));

TEST_F(WindowTest, CommandsWithoutHandlerDoNothing) {
  Play(7, 7);
  Pump();
  // 1121 and 1131 stand only in the English edit menu, and 9999 in none of the four menus. Unlike
  // an unknown key, an unknown command must not even repaint.
  Command(1121);
  Command(1131);
  Command(9999);
  EXPECT_TRUE(ShownModals.empty());
  EXPECT_EQ(Pump(), 0);
  EXPECT_EQ(CellAt(7, 7), Black);
}

TEST_F(WindowTest, KeyWithoutSlotOnlyRepaints) {
  Play(7, 7);
  Pump();
  // The queue is emptied after each key, so every key has to cause a repaint of its own.
  for (int key : {0x41, VK_RETURN, VK_SHIFT, VK_ESCAPE}) {
    Key(key);
    EXPECT_GT(Pump(), 0) << key;
  }
  EXPECT_EQ(CellAt(7, 7), Black);
  EXPECT_EQ(GetNextMoveNumber(), 2);
}

TEST_F(WindowTest, PressInTheMarginRepaintsAndChangesNothing) {
  // With cells of 25 pixels, x = 10 lies in the left margin; the right press at y = 410 lies below
  // the edge at 400, in the bottom margin.
  SendMessageW(MainWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(10, 200));
  SendMessageW(MainWindow(), WM_RBUTTONDOWN, 0, MAKELPARAM(200, 410));
  EXPECT_GT(Pump(), 0);
  EXPECT_TRUE(IsAtRoot());
  EXPECT_TRUE(HasNoChild());
}

TEST_F(WindowTest, DoubleClickIsTwoPresses) {
  // Two presses on the same empty point: the first plays, the second finds
  // the move on the path and steps forward, which at the end does nothing.
  Play(7, 7);
  Play(7, 7);
  // A second move would have made the next number 3.
  EXPECT_EQ(GetNextMoveNumber(), 2);
  EXPECT_EQ(CellAt(7, 7), Black);
}

TEST_F(WindowTest, ClosingWithAnUnsavedRecordEndsWithExitCodeZero) {
  Play(7, 7);
  SendMessageW(MainWindow(), WM_CLOSE, 0, 0);
  // Tells TearDown not to close the window a second time. It is set before the assertions, so it
  // holds even when one of them ends the test early.
  closed = true;
  EXPECT_TRUE(ShownModals.empty());
  // Starts at a value other than the expected one, so the zero below must come from the posted
  // quit message.
  int code = -5;
  Pump();
  ASSERT_TRUE(TestQuitPosted(&code));
  EXPECT_EQ(code, 0);
  // Closing resets the handles to null as well as freeing what they named; StartApp loads new
  // menus for the next window.
  EXPECT_EQ(EditMenu, nullptr);
  EXPECT_EQ(BackBuffer, nullptr);
  EXPECT_EQ(BoardFont, nullptr);
}

}  // namespace
