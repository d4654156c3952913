// Windows, the queue, timers, geometry, drops, menus and resources of the
// window part.
#include <string>

#include "layer_fixture.h"

namespace {

// --- Creation and destruction -----------------------------------------------

TEST_F(LayerTest, WmCreateArrivesInsideCreateWindow) {
  // Not shown and not pumped, so what is in the log came from inside CreateWindowExW itself.
  HWND window = Make(200, 150, false);
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(Log.empty());
  EXPECT_EQ(Log.front().message, static_cast<UINT>(WM_CREATE));
  // The handle the procedure sees during WM_CREATE must already be the one that is returned.
  EXPECT_EQ(Log.front().window, window);
  EXPECT_EQ(TestWindowTitle(window), u"Layer");
  EXPECT_FALSE(ProbeHasMaximiseBox(window));
}

TEST_F(LayerTest, MinusOneFromWmCreateGivesNoWindow) {
  // Has to be set before Make, because WM_CREATE is answered during the call.
  CreateAnswer = -1;
  HWND window = Make();
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(Count(WM_CREATE), 1);
  RECT rect;
  ASSERT_FALSE(Log.empty());
  // Make returned null, so the handle is taken from the logged WM_CREATE. It must no longer name a
  // window.
  EXPECT_FALSE(GetClientRect(Log.front().window, &rect));
}

TEST_F(LayerTest, WmDestroyArrivesInsideDestroyWindow) {
  HWND window = Make();
  Log.clear();
  ASSERT_TRUE(DestroyWindow(window));
  // Nothing is pumped after the clear, so the single entry was sent by DestroyWindow directly.
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0].message, static_cast<UINT>(WM_DESTROY));
  RECT rect;
  EXPECT_FALSE(GetWindowRect(window, &rect));
  // Destroying twice is harmless and gives FALSE. TearDown relies on this, as the handle is still
  // in its list.
  EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(LayerTest, DefaultHandlingOfWmCloseDestroys) {
  HWND window = Make();
  Log.clear();
  // Called directly because LoggingProc answers WM_CLOSE itself and never passes it on.
  EXPECT_EQ(DefWindowProcW(window, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(Count(WM_DESTROY), 1);
  RECT rect;
  EXPECT_FALSE(GetClientRect(window, &rect));
}

TEST_F(LayerTest, CloseBoxPostsWmCloseAndLeavesTheDecisionToTheProgram) {
  HWND window = Make();
  TestPumpMessages();
  Log.clear();
  ProbeCloseBox(window);
  RECT rect;
  EXPECT_TRUE(GetClientRect(window, &rect));  // the Qt close itself was refused
  EXPECT_EQ(Count(WM_CLOSE), 0);              // posted, not sent
  TestPumpMessages();
  EXPECT_EQ(Count(WM_CLOSE), 1);
  EXPECT_TRUE(GetClientRect(window, &rect));  // this procedure keeps it open
}

// --- Queue --------------------------------------------------------------------

TEST_F(LayerTest, ManyInvalidationsGiveOnePaintAfterThePostedMessages) {
  HWND window = Make();
  // Takes the first paint out of the way, so the three entries counted below come from this test.
  TestPumpMessages();
  Log.clear();
  InvalidateRect(window, nullptr, TRUE);
  InvalidateRect(window, nullptr, TRUE);
  PostMessageW(window, WM_COMMAND, 7, 0);
  InvalidateRect(window, nullptr, TRUE);
  PostMessageW(window, WM_COMMAND, 8, 0);
  TestPumpMessages();
  ASSERT_EQ(Log.size(), 3u);
  EXPECT_EQ(Log[0].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(Log[0].wParam, 7u);
  EXPECT_EQ(Log[1].wParam, 8u);
  // Three invalidations, two of them made before a command was posted, still give one WM_PAINT,
  // and it comes last: painting waits until the posted messages are out.
  EXPECT_EQ(Log[2].message, static_cast<UINT>(WM_PAINT));
  Log.clear();
  TestPumpMessages();
  EXPECT_EQ(Count(WM_PAINT), 0);  // BeginPaint validated it
}

TEST_F(LayerTest, ShownWindowGetsItsFirstPaintFromTheLoop) {
  HWND window = Make(200, 150, false);
  TestPumpMessages();
  EXPECT_EQ(Count(WM_PAINT), 0);  // hidden windows are not painted
  ShowWindow(window, SW_SHOW);
  TestPumpMessages();
  EXPECT_EQ(Count(WM_PAINT), 1);
}

TEST_F(LayerTest, QuitComesAfterThePostedMessagesWithItsCode) {
  HWND window = Make();
  TestPumpMessages();
  // Posted before the command on purpose. Quitting is a state that is reported when the queue is
  // empty, not a message that keeps its place in it.
  PostQuitMessage(7);
  PostMessageW(window, WM_COMMAND, 1, 0);
  MSG message;
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_COMMAND));
  // GetMessageW returns 0 for WM_QUIT alone, which is how a message loop ends; the exit code
  // travels in wParam.
  EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(LayerTest, PumpReportsTheQuit) {
  Make();
  PostQuitMessage(3);
  TestPumpMessages();
  // Differs from the posted code, so the check below shows that the value was really written.
  int code = -1;
  ASSERT_TRUE(TestQuitPosted(&code));
  EXPECT_EQ(code, 3);
  TestClearQuit();
  EXPECT_FALSE(TestQuitPosted(&code));
}

TEST_F(LayerTest, SendMessageCallsTheProcedureAtOnce) {
  HWND window = Make();
  Handler = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_COMMAND) return false;
    *result = static_cast<LRESULT>(wParam * 2);
    return true;
  };
  Log.clear();
  // The handler doubles wParam, 21 * 2 = 42, and the result comes back through LoggingProc. No
  // pump is needed.
  EXPECT_EQ(SendMessageW(window, WM_COMMAND, 21, 0), 42);
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0].message, static_cast<UINT>(WM_COMMAND));
}

// --- Timers -------------------------------------------------------------------

int TimerCalls = 0;
UINT_PTR TimerSeenId = 0;
// Counts a call only if it carries WM_TIMER, so a wrong message argument shows as a missing tick.
// The id is kept from the latest call.
void CountingTimer(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER) ++TimerCalls;
  TimerSeenId = id;
}

TEST_F(LayerTest, TimerProcedureTicksFromTheLoopUntilKilled) {
  HWND window = Make();
  TimerCalls = 0;
  ASSERT_NE(SetTimer(window, 5, 20, CountingTimer), 0u);
  PumpFor(150);
  // At 20 ms about seven ticks fit into 150 ms. Asking for two leaves room for a slow machine.
  EXPECT_GE(TimerCalls, 2);
  EXPECT_EQ(TimerSeenId, 5u);
  EXPECT_EQ(Count(WM_TIMER), 0);  // the procedure took them, not the window
  ASSERT_TRUE(KillTimer(window, 5));
  // A tick may still be waiting when the timer is killed, so the queue is emptied before the count
  // is taken.
  TestPumpMessages();
  int calls = TimerCalls;
  PumpFor(80);
  EXPECT_EQ(TimerCalls, calls);
  EXPECT_FALSE(KillTimer(window, 5));
}

TEST_F(LayerTest, TimerThatFiresManyTimesUnpumpedGivesOneMessage) {
  HWND window = Make();
  TestPumpMessages();
  // Without a timer procedure the ticks go to the window, where Log can count them.
  ASSERT_NE(SetTimer(window, 9, 10, nullptr), 0u);
  Log.clear();
  // Let the Qt timer fire several times without taking messages out.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    // Lets Qt's timer fire without reading the message queue. In 100 ms it can be due about six
    // times, and all of that must merge into one WM_TIMER.
    ProbeProcessQtEvents();
  }
  TestPumpMessages();
  EXPECT_EQ(Count(WM_TIMER), 1);
  ASSERT_FALSE(Log.empty());
  KillTimer(window, 9);
}

// --- Geometry -----------------------------------------------------------------

TEST_F(LayerTest, AdjustedOuterSizeGivesTheExactClientWithTheMenuBar) {
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(300));
  ASSERT_NE(menu, nullptr);
  RECT grown = {0, 0, 425, 425};
  ASSERT_TRUE(AdjustWindowRectEx(&grown, MainStyle, TRUE, 0));
  // The adjustment adds the menu bar and nothing for the frame: a client of 425 by 425 becomes 425
  // wide and 425 plus the bar high.
  EXPECT_EQ(grown.right - grown.left, 425);
  EXPECT_EQ(grown.bottom - grown.top, 425 + ProbeMenuBarHeight());
  // Created without a menu at the size that allows for one, as the program does.
  HWND window = Make(grown.right - grown.left, grown.bottom - grown.top);
  // The bar takes its height out of the client, which the size computed above has already allowed
  // for.
  ASSERT_TRUE(SetMenu(window, menu));
  TestPumpMessages();
  // The sizes go up, down and up again, so both growing and shrinking are covered.
  const int sides[] = {425, 595, 255, 765};
  for (int side : sides) {
    RECT outer = {0, 0, side, side};
    AdjustWindowRectEx(&outer, MainStyle, TRUE, 0);
    RECT at;
    // The current corner is handed back to SetWindowPos, so the call may change the size but must
    // not move the window.
    GetWindowRect(window, &at);
    ASSERT_TRUE(SetWindowPos(window, nullptr, at.left, at.top, outer.right - outer.left,
                             outer.bottom - outer.top, 0));
    TestPumpMessages();
    RECT client, after;
    GetClientRect(window, &client);
    GetWindowRect(window, &after);
    EXPECT_EQ(client.right, side);
    EXPECT_EQ(client.bottom, side);
    EXPECT_EQ(after.right - after.left, outer.right - outer.left);
    EXPECT_EQ(after.bottom - after.top, outer.bottom - outer.top);
    EXPECT_EQ(after.left, at.left);
    EXPECT_EQ(after.top, at.top);
  }
  // Taken off the window first, so that DestroyMenu does not act on a menu in use.
  SetMenu(window, nullptr);
  DestroyMenu(menu);
}

TEST_F(LayerTest, WindowStartsWhereItWasAsked) {
  HWND window = Make(300, 200);
  TestPumpMessages();
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  EXPECT_EQ(outer.right, 300);
  EXPECT_EQ(client.bottom, 200);  // no menu yet: the whole height is client
}

// WM_EXITSIZEMOVE belongs to the user's actions. Creating, showing and SetWindowPos must not cause
// it even after a long wait, while a user's resize gives exactly one.
TEST_F(LayerTest, ProgramMovesGiveNoExitSizeMoveButTheUserSizingDoes) {
  HWND window = Make(300, 200);
  PumpFor(600);  // creation and showing end no sizing either
  EXPECT_EQ(Count(WM_EXITSIZEMOVE), 0);
  SetWindowPos(window, nullptr, 10, 20, 320, 240, 0);
  PumpFor(600);
  EXPECT_EQ(Count(WM_EXITSIZEMOVE), 0);
  // The size given is that of the client, and the helper includes letting go. The message is
  // therefore there at the next pump, without a rest.
  TestUserResizeClient(window, 400, 300);
  TestPumpMessages();
  EXPECT_EQ(Count(WM_EXITSIZEMOVE), 1);
  RECT client, outer;
  GetClientRect(window, &client);
  GetWindowRect(window, &outer);
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 300);
  EXPECT_EQ(outer.left, 10);  // the user's resize kept the corner
  EXPECT_EQ(outer.top, 20);
  PumpFor(500);
  EXPECT_EQ(Count(WM_EXITSIZEMOVE), 1);  // one end for one sizing
  // The size does not change this time, but a finished sizing still has to be reported.
  TestUserResizeClient(window, 400, 300);  // let go where it began
  TestPumpMessages();
  EXPECT_EQ(Count(WM_EXITSIZEMOVE), 2);
}

TEST_F(LayerTest, UserMoveEndsWithOneExitSizeMove) {
  HWND window = Make(300, 200);
  PumpFor(600);
  Log.clear();
  // Two moves close together are one drag. The end is reported after the window has been at rest
  // for a while, so the plain pump finds nothing yet and the longer one finds a single message.
  ProbeUserMove(window, 40, 30);
  ProbeUserMove(window, 50, 35);
  TestPumpMessages();
  EXPECT_EQ(Count(WM_EXITSIZEMOVE), 0);  // still moving
  PumpFor(700);
  EXPECT_EQ(Count(WM_EXITSIZEMOVE), 1);
  RECT outer;
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.left, 50);
  EXPECT_EQ(outer.top, 35);
}

TEST_F(LayerTest, SizingEndsOnlyAfterThePointerButtonIsLetGo) {
  HWND window = Make(300, 200);
  PumpFor(600);
  Log.clear();
  // The user drags the right edge and rests with the button held: no end,
  // however long the rest.
  ProbeHoldPointerButton(1);
  // The first two numbers are the corner and the last two the size; with the corner kept at 0, 0
  // only the right edge moves.
  ProbeUserSetGeometry(window, 0, 0, 360, 200);
  ProbeUserSetGeometry(window, 0, 0, 420, 200);
  // Longer than the 700 ms that are enough for the end to be reported once the button is up, so it
  // is the held button that keeps it back.
  PumpFor(1000);
  EXPECT_EQ(Count(WM_EXITSIZEMOVE), 0) << "the sizing ended while the button was held";
  ProbeUserSetGeometry(window, 0, 0, 480, 200);
  ProbeHoldPointerButton(0);
  PumpFor(700);
  // SetUp does not reset this setting, so the test has to put it back itself or later tests would
  // run with a fixed button state.
  ProbeHoldPointerButton(-1);
  EXPECT_EQ(Count(WM_EXITSIZEMOVE), 1);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 480);  // where the button was let go
  PumpFor(500);
  EXPECT_EQ(Count(WM_EXITSIZEMOVE), 1);
}

TEST_F(LayerTest, AResizeByTheTopLeftCornerMovesTheCorner) {
  HWND window = Make(300, 200);
  SetWindowPos(window, nullptr, 100, 90, 320, 240, 0);
  PumpFor(600);
  Log.clear();
  // The right and bottom edges stay put: 100 + 320 = 60 + 360 = 420 and 90 + 240 = 50 + 280 = 330.
  // Only the top left corner was dragged.
  ProbeUserSetGeometry(window, 60, 50, 360, 280);
  PumpFor(700);
  EXPECT_EQ(Count(WM_EXITSIZEMOVE), 1);
  RECT outer;
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.left, 60);
  EXPECT_EQ(outer.top, 50);
  EXPECT_EQ(outer.right - outer.left, 360);
  EXPECT_EQ(outer.bottom - outer.top, 280);
}

TEST_F(LayerTest, ResizeKeepsThePictureTopLeftAndShowsTheBackgroundElsewhere) {
  HWND window = Make(100, 80);
  Handler = [](HWND w, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != WM_PAINT) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(w, &paint);
    // SetDCPenColor and SetDCBrushColor affect drawing only while the stock DC pen and brush are
    // selected. Both are red, so the outline looks like the inside.
    SelectObject(dc, GetStockObject(DC_PEN));
    SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCPenColor(dc, RGB(255, 0, 0));
    SetDCBrushColor(dc, RGB(255, 0, 0));
    // The right and bottom edges are exclusive, so this fills columns 0 to 99 and rows 0 to 79,
    // the whole client.
    Rectangle(dc, 0, 0, 100, 80);
    EndPaint(w, &paint);
    return true;
  };
  TestPumpMessages();
  EXPECT_EQ(TestGetWindowPixel(window, 99, 79), RGB(255, 0, 0));
  // From here on a paint draws nothing, so red found after the resize must be the old picture that
  // was kept.
  Handler = nullptr;
  TestUserResizeClient(window, 160, 120);
  EXPECT_EQ(TestGetWindowPixel(window, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(TestGetWindowPixel(window, 99, 79), RGB(255, 0, 0));
  // Column 100 and row 80 are the first ones outside the old picture, and (159, 119) is the last
  // pixel of the new client.
  EXPECT_EQ(TestGetWindowPixel(window, 100, 10), ClassGreen);
  EXPECT_EQ(TestGetWindowPixel(window, 10, 80), ClassGreen);
  EXPECT_EQ(TestGetWindowPixel(window, 159, 119), ClassGreen);
  // One column past the client: no pixel there.
  EXPECT_EQ(TestGetWindowPixel(window, 160, 0), CLR_INVALID);
}

// --- Dropped files ------------------------------------------------------------

TEST_F(LayerTest, DropGivesCountNamesAndCutsToTheCapacity) {
  HWND window = Make(200, 150, true, WS_EX_ACCEPTFILES);
  EXPECT_TRUE(ProbeAcceptsDrops(window));
  // The handler is a plain function pointer and cannot capture, so its findings go into statics.
  static std::vector<std::u16string> seen;
  static UINT count, needed, cut;
  static WCHAR shortName[5];
  seen.clear();
  Handler = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    if (message != WM_DROPFILES) return false;
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      WCHAR name[260];
      UINT length = DragQueryFileW(drop, i, name, 260);
      seen.push_back(std::u16string(name, length));
    }
    // A null buffer asks for the length without the terminator: "/tmp/longer-name.sgf" has 20
    // characters.
    needed = DragQueryFileW(drop, 1, nullptr, 0);
    // Five units hold four characters and the terminator, so the name is cut to "/tmp" and 4 is
    // returned.
    cut = DragQueryFileW(drop, 1, shortName, 5);
    DragFinish(drop);
    // The released handle must report no files. The factor makes a failure visible: a handle still
    // alive would turn the count from 2 into 202.
    count += 100 * DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);  // released: 0
    return true;
  };
  TestDropFiles(window, {u"/tmp/一.txt", u"/tmp/longer-name.sgf"});
  EXPECT_EQ(Count(WM_DROPFILES), 0);  // posted
  TestPumpMessages();
  EXPECT_EQ(count, 2u);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], u"/tmp/一.txt");
  EXPECT_EQ(seen[1], u"/tmp/longer-name.sgf");
  EXPECT_EQ(needed, 20u);
  EXPECT_EQ(cut, 4u);
  EXPECT_EQ(std::u16string(shortName), u"/tmp");
}

TEST_F(LayerTest, FilesDroppedFromAFileManagerArriveAsOneDrop) {
  HWND window = Make(200, 150, true, WS_EX_ACCEPTFILES);
  TestPumpMessages();
  static std::vector<std::u16string> seen;
  seen.clear();
  Handler = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    if (message != WM_DROPFILES) return false;
    HDROP drop = reinterpret_cast<HDROP>(wParam);
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      WCHAR name[260];
      UINT length = DragQueryFileW(drop, i, name, 260);
      seen.push_back(std::u16string(name, length));
    }
    DragFinish(drop);
    return true;
  };
  // The first name has a space and Japanese letters, so it also checks that a path comes through
  // the URL form unchanged.
  ASSERT_TRUE(ProbeDropUrls(window, {"/tmp/棋譜 1.txt", "/tmp/b.sgf"}));
  TestPumpMessages();
  // Both files travel in one message, and the handler then asks for them by index.
  EXPECT_EQ(Count(WM_DROPFILES), 1);
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"/tmp/棋譜 1.txt", u"/tmp/b.sgf"}));
}

TEST_F(LayerTest, WindowWithoutTheStyleTakesNoDrops) {
  // Make passes no extended style here, so WS_EX_ACCEPTFILES is missing and the drop has to be
  // refused at the window.
  HWND window = Make();
  EXPECT_FALSE(ProbeAcceptsDrops(window));
  EXPECT_FALSE(ProbeDropUrls(window, {"/tmp/a.txt"}));
  TestPumpMessages();
  EXPECT_EQ(Count(WM_DROPFILES), 0);
}

// --- Menus --------------------------------------------------------------------

TEST_F(LayerTest, MenuFromTheTableHasItsCommandsInOrder) {
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(300));
  ASSERT_NE(menu, nullptr);
  // The commands come in table order, with the Save popup's 11 and 12 between 10 and 20. The
  // popups themselves have no command and are not listed.
  EXPECT_EQ(TestMenuCommands(menu), (std::vector<UINT>{10, 11, 12, 20}));
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(301)), nullptr);  // a popup left open
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(999)), nullptr);
  EXPECT_TRUE(DestroyMenu(menu));
  // A destroyed handle must be recognised as such and not destroyed again.
  EXPECT_FALSE(DestroyMenu(menu));
}

TEST_F(LayerTest, ChosenItemPostsItsCommandAndTheMenuCanBeSwapped) {
  HWND window = Make();
  HMENU first = LoadMenuW(nullptr, MAKEINTRESOURCEW(300));
  // Loading the same resource twice gives two independent menus, which is what makes the swap
  // visible.
  HMENU second = LoadMenuW(nullptr, MAKEINTRESOURCEW(300));
  ASSERT_TRUE(SetMenu(window, first));
  EXPECT_EQ(TestGetMenu(window), first);
  RECT client;
  GetClientRect(window, &client);
  // The outer height stays 150 and the menu bar is taken from the client.
  EXPECT_EQ(client.bottom, 150 - ProbeMenuBarHeight());
  TestPumpMessages();
  Log.clear();
  ASSERT_TRUE(ProbeChooseMenuItem(window, 12));  // in the sub-popup
  TestPumpMessages();
  ASSERT_EQ(Count(WM_COMMAND), 1);
  for (const LoggedMessage& logged : Log)
    if (logged.message == WM_COMMAND) {
      EXPECT_EQ(LOWORD(logged.wParam), 12);
    }
  ASSERT_TRUE(SetMenu(window, second));
  EXPECT_TRUE(DrawMenuBar(window));
  EXPECT_EQ(TestGetMenu(window), second);
  // The address of a RECT is passed as a handle that no LoadMenuW call returned.
  EXPECT_FALSE(SetMenu(window, reinterpret_cast<HMENU>(&client)));  // not a menu
  // Destroying the attached menu takes it off the window.
  DestroyMenu(second);
  EXPECT_EQ(TestGetMenu(window), nullptr);
  EXPECT_FALSE(ProbeChooseMenuItem(window, 12));
  GetClientRect(window, &client);
  // With the bar gone the client has the full height again.
  EXPECT_EQ(client.bottom, 150);
  // The first menu was taken off by the swap and belongs to no window, so it has to be destroyed
  // separately.
  DestroyMenu(first);
}

TEST_F(LayerTest, CheckMarksAreKeptByTheMenuAndShownOnlyByTheProgram) {
  HWND window = Make();
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(300));
  HMENU detached = LoadMenuW(nullptr, MAKEINTRESOURCEW(300));
  ASSERT_TRUE(SetMenu(window, menu));
  // CheckMenuItem returns the state before the call. The first call therefore reports unchecked
  // and the second, which changes nothing, reports checked.
  EXPECT_EQ(CheckMenuItem(menu, 12, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(menu, 12, MF_BYCOMMAND | MF_CHECKED), MF_CHECKED);
  // An unknown item or a null menu gives -1 as an unsigned value, which cannot be mistaken for a
  // state.
  EXPECT_EQ(CheckMenuItem(menu, 99, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
  EXPECT_EQ(CheckMenuItem(nullptr, 12, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
  EXPECT_TRUE(TestMenuItemChecked(menu, 12));
  EXPECT_FALSE(TestMenuItemChecked(menu, 11));
  EXPECT_FALSE(TestMenuItemChecked(detached, 12)) << "each menu has its own marks";
  EXPECT_TRUE(TestMenuBarShowsCheck(window, 12));
  EXPECT_FALSE(TestMenuBarShowsCheck(window, 11));
  // Choosing an item posts its command and leaves the mark as it is.
  ASSERT_TRUE(ProbeChooseMenuItem(window, 12));
  ASSERT_TRUE(ProbeChooseMenuItem(window, 11));
  TestPumpMessages();
  EXPECT_TRUE(TestMenuBarShowsCheck(window, 12));
  EXPECT_FALSE(TestMenuBarShowsCheck(window, 11));
  // The mark survives swapping the menu bar.
  ASSERT_TRUE(SetMenu(window, detached));
  EXPECT_FALSE(TestMenuBarShowsCheck(window, 12));
  ASSERT_TRUE(SetMenu(window, menu));
  EXPECT_TRUE(TestMenuBarShowsCheck(window, 12));
  // Clearing reports the old mark, and the attached bar has to follow at once, without a pump or a
  // DrawMenuBar.
  EXPECT_EQ(CheckMenuItem(menu, 12, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_FALSE(TestMenuBarShowsCheck(window, 12));
  SetMenu(window, nullptr);
  DestroyMenu(menu);
  DestroyMenu(detached);
}

// --- Strings and icons --------------------------------------------------------

TEST_F(LayerTest, LoadStringCopiesAtMostCapacityLessOne) {
  // The capacity includes the terminator and the returned length does not: "Hello" fits into 6,
  // while 5 leaves "Hell" with length 4. An unknown id gives length 0 and an empty text.
  const struct {
    UINT id;
    int capacity;
    int length;
    std::u16string text;
  } cases[] = {
      {1, 16, 5, u"Hello"}, {1, 6, 5, u"Hello"}, {1, 5, 4, u"Hell"}, {1, 2, 1, u"H"},
      {2, 16, 6, u"グリドレット"}, {2, 3, 2, u"グリ"}, {3, 4, 0, u""}, {999, 8, 0, u""},
  };
  for (const auto& c : cases) {
    WCHAR buffer[32];
    // Filled beforehand so that an untouched place can be recognised. The largest capacity is 16,
    // so the place checked past the end is inside the 32 units.
    for (WCHAR& ch : buffer) ch = u'#';
    EXPECT_EQ(LoadStringW(nullptr, c.id, buffer, c.capacity), c.length) << c.id << "/" << c.capacity;
    EXPECT_EQ(std::u16string(buffer), c.text);
    EXPECT_EQ(buffer[c.capacity], u'#');  // nothing written past the capacity
  }
}

TEST_F(LayerTest, IconsAreDrawnFromTheirDescriptionAndShared) {
  HICON icon = static_cast<HICON>(
      LoadImageW(nullptr, MAKEINTRESOURCEW(101), IMAGE_ICON, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
  ASSERT_NE(icon, nullptr);
  // A shared image is created once, so asking again gives the same handle even though the flags
  // differ.
  EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(101), IMAGE_ICON, 0, 0, LR_SHARED), icon);
  // Icon 101 is described for the sides 16 and 32, in the colours (224, 255, 255) and (0, 0, 128).
  // The centre must show the first and the corner the second, with some room for smoothing.
  for (int side : {16, 32}) {
    COLORREF centre = ProbeIconPixel(icon, side, side / 2, side / 2);
    COLORREF corner = ProbeIconPixel(icon, side, 0, 0);
    EXPECT_GE(GetRValue(centre), 200) << side;  // near-white cyan
    EXPECT_GE(GetBValue(centre), 240) << side;
    EXPECT_LE(GetRValue(corner), 20) << side;   // deep blue
    EXPECT_LE(GetGValue(corner), 20) << side;
    EXPECT_GE(GetBValue(corner), 110) << side;
  }
  // The description has no side of 48, so there is no pixel to read.
  EXPECT_EQ(ProbeIconPixel(icon, 48, 0, 0), CLR_INVALID);
  EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(999), IMAGE_ICON, 0, 0, LR_SHARED), nullptr);
  EXPECT_NE(LoadImageW(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_SHARED), nullptr);
  EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(32513), IMAGE_CURSOR, 0, 0, LR_SHARED), nullptr);
}

}  // namespace
