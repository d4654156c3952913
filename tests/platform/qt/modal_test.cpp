// Modal loops: message boxes, the template dialog and the file dialogs keep
// the owner painting and timers ticking while the owner's input is refused.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "layer_fixture.h"

namespace {

// A timer procedure is a plain function without a context argument, so its count has to be global.
// The test resets it before use.
int Ticks = 0;
void Tick(HWND, UINT, UINT_PTR, DWORD) { ++Ticks; }

// What the owner had seen when the box was answered.
struct AtAnswer {
  // The value -1 is no possible count, so a responder that was never called fails the checks
  // below.
  int ticks = -1;
  int paints = -1;
  BOOL ownerEnabled = TRUE;
  TestModalShown shown;
};

// The owner gets one invalidation and one key before the box opens. The box's loop must paint and
// tick before the responder is asked, while the key must never reach the owner.
TEST_F(LayerTest, MessageBoxIsAnsweredAfterTheLoopPaintedTheOwnerAndTicked) {
  HWND window = Make();
  TestPumpMessages();
  Ticks = 0;
  ASSERT_NE(SetTimer(window, 1, 10, Tick), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  ProbeProcessQtEvents();  // the timer is due now
  Log.clear();
  InvalidateRect(window, nullptr, TRUE);
  PostMessageW(window, WM_KEYDOWN, 'A', 0);  // input for the owner: refused
  static AtAnswer seen;
  // The responder captures nothing and reaches these through statics. They are assigned on each
  // run, because a static initialiser runs just once.
  seen = AtAnswer{};
  static HWND owner;
  owner = window;
  TestSetResponder([](const TestModalShown& shown) {
    seen.ticks = Ticks;
    seen.paints = Count(WM_PAINT);
    seen.ownerEnabled = TestIsWindowEnabled(owner);
    seen.shown = shown;
    return TestModalAnswer{IDCANCEL, u""};
  });
  EXPECT_EQ(MessageBoxW(window, u"続けますか", u"", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
  EXPECT_GE(seen.ticks, 1);
  // The log was cleared after the first paint, so this one paint comes from the box's own loop.
  EXPECT_EQ(seen.paints, 1);
  EXPECT_FALSE(seen.ownerEnabled);
  EXPECT_EQ(seen.shown.kind, TestMessageBox);
  EXPECT_EQ(seen.shown.owner, window);
  EXPECT_EQ(seen.shown.text, u"続けますか");
  EXPECT_EQ(seen.shown.caption, u"");
  EXPECT_EQ(seen.shown.flags, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_TRUE(TestIsWindowEnabled(window));
  TestPumpMessages();
  // The pump comes after the owner is enabled again: the key has to be dropped, not kept back and
  // delivered late.
  EXPECT_EQ(Count(WM_KEYDOWN), 0);
  KillTimer(window, 1);
}

// The first box has no Cancel button, so the responder's IDCANCEL must turn into IDOK. The second
// box has one, and there the answer is passed on as given.
TEST_F(LayerTest, OkBoxAnswersOkWhateverTheButton) {
  HWND window = Make();
  TestSetResponder([](const TestModalShown&) { return TestModalAnswer{IDCANCEL, u""}; });
  EXPECT_EQ(MessageBoxW(window, u"x", u"", MB_OK | MB_ICONWARNING), IDOK);
  TestSetResponder([](const TestModalShown&) { return TestModalAnswer{IDOK, u""}; });
  EXPECT_EQ(MessageBoxW(window, u"x", u"", MB_OKCANCEL | MB_ICONQUESTION), IDOK);
}

// --- The template dialog ------------------------------------------------------

struct DialogSeen {
  LPARAM initParam = 0;
  HWND dialog = nullptr;
  int ticks = 0;
  int ownerPaints = 0;
  BOOL ownerEnabledInside = TRUE;
  std::vector<WPARAM> commands;
  RECT client = {};
  std::u16string title;
};
// The dialog procedures and timer callbacks are plain functions and share their findings through
// these two. DialogTest::SetUp renews both, so a result never comes from an earlier test.
DialogSeen Seen;
HWND Owner = nullptr;

// Drives the timed dialog in three steps. Tick 1 gives the owner a repaint and a click, the turns
// up to tick 3 let the loop paint and refuse, and tick 3 ends the dialog with 77.
void DialogTick(HWND dialog, UINT, UINT_PTR id, DWORD) {
  ++Seen.ticks;
  Seen.ownerEnabledInside = TestIsWindowEnabled(Owner);
  if (Seen.ticks == 1) {
    InvalidateRect(Owner, nullptr, TRUE);  // the owner keeps painting
    PostMessageW(Owner, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  }
  if (Seen.ticks == 3) {
    // Stopped before EndDialog, so the count stays at exactly 3.
    KillTimer(dialog, id);
    EndDialog(dialog, 77);
  }
}

// The result tells which way the dialog ended: 77 comes from the timer, 5 from a Cancel command.
INT_PTR CALLBACK TimedDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Seen.initParam = lParam;
      Seen.dialog = dialog;
      // The size and title have to be taken here, since the window no longer exists once
      // DialogBoxParamW returns.
      GetClientRect(dialog, &Seen.client);
      Seen.title = TestWindowTitle(dialog);
      SetTimer(dialog, 1, 20, DialogTick);
      return TRUE;
    case WM_COMMAND:
      Seen.commands.push_back(wParam);
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 5);
      return TRUE;
    default:
      return FALSE;
  }
}

// Ends with 9 at the second Cancel command. A test can therefore try two ways of cancelling in one
// dialog and see that each of them arrived.
INT_PTR CALLBACK StoppableDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      Seen.dialog = dialog;
      // With no timer procedure, WM_TIMER goes to this dialog procedure, which answers FALSE.
      SetTimer(dialog, 1, 20, nullptr);  // keeps the loop turning
      return TRUE;
    case WM_COMMAND:
      Seen.commands.push_back(wParam);
      // The command is stored first, so the size already includes the current one.
      if (LOWORD(wParam) == IDCANCEL && Seen.commands.size() >= 2) EndDialog(dialog, 9);
      return TRUE;
    default:
      return FALSE;
  }
}

// Adds an owner window whose first messages are pumped and cleared away, so that what Log holds
// later was caused by the dialog.
class DialogTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    Seen = DialogSeen{};
    Owner = Make(300, 200);
    TestPumpMessages();
    Log.clear();
  }
};

TEST_F(DialogTest, TimerEndsTheDialogWhileTheOwnerPaintsAndRefusesInput) {
  // Template 105 is in the tests' resource table, and 42 must reach WM_INITDIALOG as its lParam.
  INT_PTR result = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(105), Owner, TimedDialog, 42);
  EXPECT_EQ(result, 77);
  EXPECT_EQ(Seen.initParam, 42);
  EXPECT_EQ(Seen.ticks, 3);
  EXPECT_FALSE(Seen.ownerEnabledInside);
  EXPECT_EQ(Count(WM_PAINT), 1);  // painted inside the dialog's loop
  EXPECT_TRUE(TestIsWindowEnabled(Owner));
  TestPumpMessages();
  // The click posted at tick 1 must not turn up once the owner is enabled again.
  EXPECT_EQ(Count(WM_LBUTTONDOWN), 0);
  // The template in dialog units became a real window with its caption.
  EXPECT_GT(Seen.client.right, 180);
  // The template asks for 180 by 50 dialog units. These scale with the dialog font, so the client
  // must come out larger than the same numbers of pixels.
  EXPECT_GT(Seen.client.bottom, 50);
  EXPECT_EQ(Seen.title, u"しばらくおまちください");
  RECT gone;
  EXPECT_FALSE(GetClientRect(Seen.dialog, &gone));  // the dialog window is gone
}

TEST_F(DialogTest, StopFromTheHookAndTheButtonArriveAsCancelCommands) {
  static int hookCalls;
  hookCalls = 0;
  // The modal loop calls the hook again and again. The first call sends the command directly and
  // the second goes through the button, so the dialog ends only if both work.
  TestSetDialogHook([](HWND dialog) {
    ++hookCalls;
    if (hookCalls == 1) SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    if (hookCalls == 2) ProbeClickDialogButton(dialog, IDCANCEL);
  });
  INT_PTR result = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(105), Owner, StoppableDialog, 0);
  EXPECT_EQ(result, 9);
  // A lower bound only, as the test does not fix how often the loop calls the hook.
  EXPECT_GE(hookCalls, 2);
  ASSERT_EQ(Seen.commands.size(), 2u);
  EXPECT_EQ(LOWORD(Seen.commands[0]), IDCANCEL);
  EXPECT_EQ(LOWORD(Seen.commands[1]), IDCANCEL);
}

TEST_F(DialogTest, EscapeAndTheCloseBoxAreCancel) {
  static int hookCalls;
  hookCalls = 0;
  TestSetDialogHook([](HWND dialog) {
    ++hookCalls;
    if (hookCalls == 1) ProbeKey(dialog, true, 0x01000000 /* Qt::Key_Escape */, 0, 9, false);
    // On a dialog the close box must become a Cancel command, whereas an ordinary window gets a
    // posted WM_CLOSE.
    if (hookCalls == 2) ProbeCloseBox(dialog);
  });
  INT_PTR result = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(105), Owner, StoppableDialog, 0);
  EXPECT_EQ(result, 9);
  ASSERT_EQ(Seen.commands.size(), 2u);
  EXPECT_EQ(LOWORD(Seen.commands[0]), IDCANCEL);
  EXPECT_EQ(LOWORD(Seen.commands[1]), IDCANCEL);
}

// A window manager that minimises a modal dialog minimises its owner with
// it; either way both come back while the dialog waits for its answer.
TEST_F(DialogTest, AMinimisedDialogComesBackWithItsOwner) {
  // The first pass minimises the dialog and then its owner, the second the owner alone. Both must
  // have the two windows back by the fifth hook call.
  for (bool ownerFirst : {false, true}) {
    SCOPED_TRACE(ownerFirst ? "the owner alone minimised" : "the dialog minimised");
    static int hookCalls;
    static bool minimisedSeen;
    static bool ownerWasMinimised;
    static bool restored[2];
    static bool which;
    // The statics outlive a pass of the loop, so each pass starts by resetting them.
    hookCalls = 0;
    minimisedSeen = ownerWasMinimised = false;
    restored[0] = restored[1] = false;
    which = ownerFirst;
    Seen = DialogSeen{};
    TestSetDialogHook([](HWND dialog) {
      ++hookCalls;
      if (hookCalls == 1) {
        // Openbox minimises the owner with the dialog; another window
        // manager may minimise the owner alone.
        if (!which) ProbeMinimize(dialog);
        ProbeMinimize(Owner);
        // When the owner alone is minimised there is nothing to ask of the dialog, so the flag is
        // simply true in that pass.
        minimisedSeen = which || ProbeIsMinimized(dialog);
        ownerWasMinimised = ProbeIsMinimized(Owner);
      } else if (hookCalls == 5) {
        // Calls 2 to 4 do nothing, which leaves the loop a few turns to restore the windows.
        restored[0] = !ProbeIsMinimized(dialog);
        restored[1] = !ProbeIsMinimized(Owner);
        // Sent twice because StoppableDialog ends at the second Cancel command.
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      }
    });
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(105), Owner, StoppableDialog, 0), 9);
    EXPECT_TRUE(minimisedSeen);
    EXPECT_TRUE(ownerWasMinimised);
    EXPECT_TRUE(restored[0]) << "the dialog is back";
    EXPECT_TRUE(restored[1]) << "its owner is back";
    TestSetDialogHook({});
  }
}

// Outside a modal loop a minimised window stays so.
TEST_F(DialogTest, AMinimisedWindowWithoutADialogStaysMinimised) {
  // The counterpart of the test above: with no modal loop running, pumping and Qt's events must
  // not restore the window.
  ProbeMinimize(Owner);
  TestPumpMessages();
  ProbeProcessQtEvents();
  EXPECT_TRUE(ProbeIsMinimized(Owner));
}

// The dialog ends before its loop has waited for anything. Neither a timer nor a hook is set, so a
// loop that missed the early EndDialog would never return.
TEST_F(DialogTest, EndDialogDuringInitReturnsAtOnce) {
  INT_PTR result = DialogBoxParamW(
      nullptr, MAKEINTRESOURCEW(105), Owner,
      [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) EndDialog(dialog, 0);
        return message == WM_INITDIALOG;
      },
      0);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(TestIsWindowEnabled(Owner));
}

TEST_F(DialogTest, MissingTemplateGivesMinusOneAndNoDialog) {
  // Template 106 is not in the table. The call must give -1 without running the dialog procedure
  // even once, and the owner must not be left disabled.
  static int calls;
  calls = 0;
  INT_PTR result = DialogBoxParamW(
      nullptr, MAKEINTRESOURCEW(106), Owner,
      [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR {
        ++calls;
        return FALSE;
      },
      0);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(TestIsWindowEnabled(Owner));
}

// --- File dialogs -------------------------------------------------------------

const WCHAR Filter[] = u"すべてのファイル(*.*)\0*.*\0";

TEST_F(LayerTest, FileDialogsShowTheStartNameAndFilterAndCutTheChosenName) {
  HWND window = Make();
  static TestModalShown shown;
  static TestModalAnswer answer;
  TestSetResponder([](const TestModalShown& s) {
    shown = s;
    return answer;
  });
  // The nine characters of the start name and the terminator fill the buffer exactly.
  WCHAR name[10] = u"start.txt";
  OPENFILENAMEW record = {};
  record.lStructSize = sizeof(record);
  record.hwndOwner = window;
  record.lpstrFilter = Filter;
  record.lpstrFile = name;
  record.nMaxFile = 10;

  // The chosen name has 15 characters. With nMaxFile 10 the first nine are kept, "/tmp/chos", and
  // the tenth place is the terminator.
  answer = TestModalAnswer{TRUE, u"/tmp/chosen.txt"};
  ASSERT_TRUE(GetSaveFileNameW(&record));
  EXPECT_EQ(shown.kind, TestSaveFileDialog);
  EXPECT_EQ(shown.owner, window);
  EXPECT_EQ(shown.fileName, u"start.txt");
  // The record shows each null separator of the filter as '|', so the end of the list can be
  // compared as well.
  EXPECT_EQ(shown.filter, u"すべてのファイル(*.*)|*.*|");
  EXPECT_EQ(std::u16string(name), u"/tmp/chos");  // nMaxFile - 1 characters

  // The answer carries a name although it is a cancel; that name must not get into the buffer.
  answer = TestModalAnswer{FALSE, u"/tmp/other.txt"};
  EXPECT_FALSE(GetOpenFileNameW(&record));
  EXPECT_EQ(shown.kind, TestOpenFileDialog);
  // The buffer is both input and output, so the cut result of the save dialog is the start name
  // here.
  EXPECT_EQ(shown.fileName, u"/tmp/chos");
  EXPECT_EQ(std::u16string(name), u"/tmp/chos");  // untouched when cancelled
  EXPECT_TRUE(TestIsWindowEnabled(window));
}

}  // namespace

namespace {

// --- Shown for real -------------------------------------------------------------

// The boxes are pressed from a timer of the owner while the loop runs; the
// press itself comes through Qt's event processing, as a user's click does,
// and the test ends only if the loop sees the box end there.
struct RealPress {
  int button = IDOK;
  std::u16string name;
  // Set by the timer procedures only after the probe has acted on a shown dialog, which proves
  // that the dialog really appeared.
  bool done = false;
  std::u16string text, title;
  int width = 0, titleWidth = 0;
  bool minimised = false;      // the box and its owner were minimised
  bool boxMinimised = false;   // the box was still minimised when pressed
} Press;

// Runs from the owner's timer inside the box's loop. The probe returns false as long as there is
// no box to press; the timer then stays and the next tick tries again.
void PressBox(HWND window, UINT, UINT_PTR id, DWORD) {
  // A null window stands for the shown box. The state is taken before the press, since the box may
  // be gone after it.
  Press.boxMinimised = ProbeIsMinimized(nullptr) || ProbeIsMinimized(window);
  if (ProbePressShownBox(Press.button, &Press.text, &Press.title, &Press.width, &Press.titleWidth)) {
    Press.done = true;
    KillTimer(window, id);
  }
}

// Works like PressBox: it keeps trying on each tick until the file dialog is there to be finished.
void FinishFileDialog(HWND window, UINT, UINT_PTR id, DWORD) {
  if (ProbeFinishShownFileDialog(Press.name)) {
    Press.done = true;
    KillTimer(window, id);
  }
}

// Shows real Qt dialogs instead of asking the responder. A test must start a timer on the owner
// before it opens the dialog, as the call blocks until that timer answers it.
class RealModalTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    Press = RealPress{};
    ProbeShowModalsForReal(true);
    window = Make();
    TestPumpMessages();
  }
  void TearDown() override {
    // Switched off again here, because LayerTest::SetUp does not do so and the other tests expect
    // their boxes to be answered without being shown.
    ProbeShowModalsForReal(false);
    LayerTest::TearDown();
  }
  HWND window = nullptr;
};

TEST_F(RealModalTest, PressedBoxEndsItsLoopWithTheButton) {
  Press.button = IDCANCEL;
  ASSERT_NE(SetTimer(window, 1, 30, PressBox), 0u);
  EXPECT_EQ(MessageBoxW(window, u"保存しますか", u"", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
  EXPECT_TRUE(Press.done);
  EXPECT_EQ(Press.text, u"保存しますか");
  // The empty caption shows the owner's title, not the executable's name.
  EXPECT_EQ(Press.title, u"Layer");
  EXPECT_TRUE(TestIsWindowEnabled(window));
  // Without a fresh record, done would still be true from the first box and the last check would
  // prove nothing. It also sets the button back to IDOK.
  Press = RealPress{};
  ASSERT_NE(SetTimer(window, 1, 30, PressBox), 0u);
  EXPECT_EQ(MessageBoxW(window, u"done", u"", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_TRUE(Press.done);
}

// Runs once, inside the box's loop. It minimises the box and its owner, then hands over to
// PressBox 100 ms later, which is the time the loop has to bring both back.
void CALLBACK MinimiseBox(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  ProbeMinimize(nullptr);
  ProbeMinimize(window);
  // Read at once, before the loop can restore anything; otherwise the test could pass without a
  // window ever having been minimised.
  Press.minimised = ProbeIsMinimized(nullptr) && ProbeIsMinimized(window);
  SetTimer(window, 1, 100, PressBox);
}

TEST_F(RealModalTest, AMinimisedBoxComesBackWithItsOwner) {
  Press = RealPress{};
  // Timer 2 does the minimising and timer 1 the pressing, so killing one leaves the other alone.
  ASSERT_NE(SetTimer(window, 2, 30, MinimiseBox), 0u);
  EXPECT_EQ(MessageBoxW(window, u"済", u"", MB_OK | MB_ICONINFORMATION), IDOK);
  EXPECT_TRUE(Press.minimised);
  EXPECT_TRUE(Press.done);
  EXPECT_FALSE(Press.boxMinimised) << "the box is back before it is answered";
  EXPECT_FALSE(ProbeIsMinimized(window)) << "and so is its owner";
}

TEST_F(RealModalTest, ABoxWithAShortTextIsWideEnoughForItsTitle) {
  // Beside the title a title bar holds the icon and three buttons; a window
  // manager shortens a title that does not fit.
  ASSERT_NE(SetTimer(window, 1, 30, PressBox), 0u);
  EXPECT_EQ(MessageBoxW(window, u"済", u"グリドレットの確認です", MB_OK | MB_ICONINFORMATION), IDOK);
  // The widths are filled in by the press and are still 0 without it.
  ASSERT_TRUE(Press.done);
  EXPECT_GT(Press.titleWidth, 0);
  // The 100 pixels are for the icon and the buttons: a title 150 wide needs a box of at least 250.
  EXPECT_GE(Press.width, Press.titleWidth + 100) << "title " << Press.titleWidth;
}

TEST_F(RealModalTest, FileDialogGivesTheChosenNameOrFalse) {
  // mkstemp writes the real name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char path[] = "/tmp/gridlet-layer-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // The count leaves out the terminating null. The bytes are plain ASCII, so each one widens to
  // the same UTF-16 unit.
  std::u16string name(path, path + sizeof(path) - 1);
  WCHAR buffer[260] = u"";
  OPENFILENAMEW record = {};
  record.lStructSize = sizeof(record);
  record.hwndOwner = window;
  record.lpstrFilter = Filter;
  record.lpstrFile = buffer;
  record.nMaxFile = 260;
  Press.name = name;
  ASSERT_NE(SetTimer(window, 1, 30, FinishFileDialog), 0u);
  EXPECT_TRUE(GetOpenFileNameW(&record));
  EXPECT_TRUE(Press.done);
  EXPECT_EQ(std::u16string(buffer), name);
  // The fresh record holds no chosen name, and this pass is the one that must come back FALSE.
  Press = RealPress{};
  ASSERT_NE(SetTimer(window, 1, 30, FinishFileDialog), 0u);
  EXPECT_FALSE(GetSaveFileNameW(&record));
  EXPECT_TRUE(Press.done);
  unlink(path);
}

// Chooses Press.name in the shown save dialog, noting whether the dialog
// would ask about an existing file; once a box was refused over it, cancels
// the dialog that the refusal left open.
int AsksOverwrite = -1;

void ChooseInSaveDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (!Press.done) {
    AsksOverwrite = ProbeShownFileDialogAsksOverwrite();
    Press.done = AsksOverwrite >= 0 && ProbeFinishShownFileDialog(Press.name);
  } else if (!ProbeRefusedBoxText().empty()) {
    ProbeFinishShownFileDialog(u"");
  }
}

TEST_F(RealModalTest, SavingOverAnExistingFileAsksOnlyWhenTheFlagsSaySo) {
  char path[] = "/tmp/gridlet-layer-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::u16string name(path, path + sizeof(path) - 1);
  struct Case {
    DWORD flags;
    bool asks;
  } cases[] = {{0, false}, {OFN_OVERWRITEPROMPT, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    WCHAR buffer[260] = u"";
    OPENFILENAMEW record = {};
    record.lStructSize = sizeof(record);
    record.hwndOwner = window;
    record.lpstrFilter = Filter;
    record.lpstrFile = buffer;
    record.nMaxFile = 260;
    record.Flags = c.flags;
    Press = RealPress{};
    Press.name = name;
    AsksOverwrite = -1;
    ProbeRefuseEveryBox(true);
    ASSERT_NE(SetTimer(window, 1, 30, ChooseInSaveDialog), 0u);
    const BOOL chosen = GetSaveFileNameW(&record);
    KillTimer(window, 1);
    const std::u16string asked = ProbeRefusedBoxText();
    ProbeRefuseEveryBox(false);
    EXPECT_TRUE(Press.done);
    EXPECT_EQ(AsksOverwrite, c.asks ? 1 : 0);
    // Asked and refused, the dialog was cancelled; not asked, it gives the name.
    EXPECT_EQ(asked.empty(), !c.asks);
    EXPECT_EQ(chosen != FALSE, !c.asks);
    if (!c.asks) {
      EXPECT_EQ(std::u16string(buffer), name);
    }
  }
  unlink(path);
}

TEST_F(RealModalTest, FileDialogGivesTheBytesOfANameThatIsNoUtf8) {
  // Qt shows the bytes FF FE as two replacement characters; the chosen name
  // is the file's own, with those bytes as U+DCFF U+DCFE.
  char folder[] = "/tmp/gridlet-layer-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  // A hex escape runs on as long as hex digits follow. Here the dot ends \xfe, so the name gets
  // exactly the two bytes meant.
  std::string file = std::string(folder) + "/bad\xff\xfe.txt";
  int fd = open(file.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  close(fd);
  std::u16string base(folder, folder + sizeof(folder) - 1);
  WCHAR buffer[260] = u"";
  OPENFILENAMEW record = {};
  record.lStructSize = sizeof(record);
  record.hwndOwner = window;
  record.lpstrFilter = Filter;
  record.lpstrFile = buffer;
  record.nMaxFile = 260;
  // This is the name as the dialog displays it, which the probe needs to pick the file. The two
  // replacement characters no longer tell which bytes they stand for.
  Press.name = base + u"/bad\uFFFD\uFFFD.txt";
  ASSERT_NE(SetTimer(window, 1, 30, FinishFileDialog), 0u);
  EXPECT_TRUE(GetOpenFileNameW(&record));
  EXPECT_TRUE(Press.done);
  EXPECT_EQ(std::u16string(buffer), base + u"/bad\xDCFF\xDCFE.txt");
  unlink(file.c_str());
  // rmdir removes an empty folder only, so the file has to go first.
  rmdir(folder);
}

}  // namespace
