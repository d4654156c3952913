// Keys and mouse buttons as Qt delivers them, turned into posted messages
// and the held-key table.
#include "layer_fixture.h"

namespace {

// Qt::Key values and modifier bits, spelled out: the test includes no Qt.
constexpr int QtKey_Tab = 0x01000001, QtKey_Backspace = 0x01000003, QtKey_Delete = 0x01000007,
              QtKey_Left = 0x01000012, QtKey_Up = 0x01000013, QtKey_Right = 0x01000014,
              QtKey_Down = 0x01000015, QtKey_Shift = 0x01000020, QtKey_Control = 0x01000021,
              QtKey_Backtab = 0x01000002, QtKey_Exclam = 0x21, QtKey_1 = 0x31, QtKey_2 = 0x32, QtKey_QuoteDbl = 0x22, QtKey_0 = 0x30,
              QtKey_A = 0x41, QtKey_Q = 0x51, QtKey_Z = 0x5a;
// These bits go into the modifiers argument of ProbeKey. The keypad bit changes the result as well
// as the state: QtKey_1 alone is the digit key 0x31, but with QtKeypad it must give 0x61.
constexpr unsigned QtShift = 0x02000000, QtControl = 0x04000000, QtKeypad = 0x20000000;

// Reads the shared Log, so it sees a key only after the window procedure has received it; a posted
// key shows up after the next pump. Order and repeats are kept, and keys of different windows are
// not told apart.
std::vector<WPARAM> KeyDowns() {
  std::vector<WPARAM> keys;
  for (const LoggedMessage& logged : Log)
    if (logged.message == WM_KEYDOWN) keys.push_back(logged.wParam);
  return keys;
}

// Each case is one press and one release with key code 0, so the virtual key has to come from the
// Qt key and its modifiers. Backtab, which Qt reports for Shift+Tab, must still give VK_TAB.
TEST_F(LayerTest, KeysGiveTheirVirtualKeys) {
  HWND window = Make();
  TestPumpMessages();
  const struct {
    int qtKey;
    unsigned modifiers;
    WPARAM virtualKey;
  } cases[] = {
      {QtKey_Backspace, 0, VK_BACK}, {QtKey_Tab, 0, VK_TAB},     {QtKey_Backtab, QtShift, VK_TAB},
      {QtKey_Left, 0, VK_LEFT},      {QtKey_Up, 0, VK_UP},       {QtKey_Right, 0, VK_RIGHT},
      {QtKey_Down, 0, VK_DOWN},      {QtKey_Delete, 0, VK_DELETE}, {QtKey_A, 0, 'A'},
      {QtKey_Z, QtShift, 'Z'},       {QtKey_0, 0, '0'},          {QtKey_1, QtKeypad, 0x61},
  };
  for (const auto& c : cases) {
    Log.clear();
    ProbeKey(window, true, c.qtKey, c.modifiers, 0, false);
    ProbeKey(window, false, c.qtKey, c.modifiers, 0, false);
    EXPECT_TRUE(KeyDowns().empty());  // posted, not sent
    TestPumpMessages();
    // An assertion rather than an expectation, because the next line indexes the first element.
    ASSERT_EQ(KeyDowns().size(), 1u) << c.qtKey;
    EXPECT_EQ(KeyDowns()[0], c.virtualKey) << c.qtKey;
  }
}

// The last argument of ProbeKey marks an auto-repeat. One press and two repeats without a release
// between them must give three WM_KEYDOWN messages and a single held key.
TEST_F(LayerTest, AutoRepeatGivesRepeatedKeyDowns) {
  HWND window = Make();
  TestPumpMessages();
  Log.clear();
  ProbeKey(window, true, QtKey_Right, 0, 0, false);
  ProbeKey(window, true, QtKey_Right, 0, 0, true);
  ProbeKey(window, true, QtKey_Right, 0, 0, true);
  // A negative GetKeyState means held. This is read before the pump, so the table has to change
  // when the key arrives and not when its message is dispatched.
  EXPECT_LT(GetKeyState(VK_RIGHT), 0);
  ProbeKey(window, false, QtKey_Right, 0, 0, false);
  TestPumpMessages();
  EXPECT_EQ(KeyDowns(), (std::vector<WPARAM>{VK_RIGHT, VK_RIGHT, VK_RIGHT}));
  EXPECT_GE(GetKeyState(VK_RIGHT), 0);
}

// The press arrives as '!' and the release as '1', yet both carry key code 10. The held key must
// be 0x31 from the start, and it must be found again by that code.
TEST_F(LayerTest, ShiftOneStillHoldsTheOneKey) {
  HWND window = Make();
  ProbeKey(window, true, QtKey_Shift, QtShift, 50, false);
  ProbeKey(window, true, QtKey_Exclam, QtShift, 10, false);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(0x31), 0);
  // Shift goes up first: the release of the 1 key now reads "1".
  ProbeKey(window, false, QtKey_Shift, 0, 50, false);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  // Releasing Shift may clear VK_SHIFT alone; the 1 key is still down.
  EXPECT_LT(GetKeyState(0x31), 0);
  ProbeKey(window, false, QtKey_1, 0, 10, false);
  EXPECT_GE(GetKeyState(0x31), 0);
  TestPumpMessages();
  EXPECT_EQ(KeyDowns(), (std::vector<WPARAM>{VK_SHIFT, 0x31}));
}

TEST_F(LayerTest, ReleaseClearsTheKeyItsPressHeldWhateverItsCharacterBecame) {
  HWND window = Make();
  // The 2 key goes down alone and comes up under Shift as '"' (a Japanese
  // layout): the key code ties the release to the press.
  ProbeKey(window, true, QtKey_2, 0, 11, false);
  // Without this check the last expectation would also pass if the press had never been recorded.
  ASSERT_LT(GetKeyState(0x32), 0);
  ProbeKey(window, false, QtKey_QuoteDbl, QtShift, 11, false);
  EXPECT_GE(GetKeyState(0x32), 0);
}

TEST_F(LayerTest, EvdevKeyCodesNameThePhysicalKey) {
  HWND window = Make();
  // Forces the key codes to be read as evdev ones. SetUp puts the setting back to -1 for the next
  // test, so nothing is restored here.
  ProbeUseEvdevCodes(1);
  // Key code 38 is the A key whatever the layout calls it (Q on AZERTY).
  ProbeKey(window, true, QtKey_Q, 0, 38, false);
  EXPECT_LT(GetKeyState(0x41), 0);
  // The Qt key said Q, so a lookup by character would have held 0x51 instead.
  EXPECT_GE(GetKeyState(0x51), 0);
  ProbeKey(window, true, QtKey_Exclam, QtShift, 10, false);
  EXPECT_LT(GetKeyState(0x31), 0);
  ProbeKey(window, false, QtKey_Q, 0, 38, false);
  ProbeKey(window, false, QtKey_Exclam, QtShift, 10, false);
  EXPECT_GE(GetKeyState(0x41), 0);
  EXPECT_GE(GetKeyState(0x31), 0);
  TestPumpMessages();
  EXPECT_EQ(KeyDowns(), (std::vector<WPARAM>{0x41, 0x31}));
}

// No release is delivered for either key. ProbeFocusOut has to clear the table by itself, and at
// once, since nothing is pumped before the checks.
TEST_F(LayerTest, LosingTheFocusReleasesEveryKey) {
  HWND window = Make();
  ProbeKey(window, true, QtKey_Control, QtControl, 37, false);
  ProbeKey(window, true, QtKey_A, QtControl, 38, false);
  ASSERT_LT(GetKeyState(VK_CONTROL), 0);
  ProbeFocusOut(window);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  EXPECT_GE(GetKeyState(0x41), 0);
}

TEST_F(LayerTest, TestHeldKeysReadNegative) {
  TestSetKeyHeld(VK_CONTROL, true);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  // Holding one key by hand must not make another read as held.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  TestReleaseAllKeys();
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

// Button 1 is expected as the left button and 2 as the right. The last argument marks a double
// click, which must arrive as a second WM_LBUTTONDOWN.
TEST_F(LayerTest, PressesCarryTheClientPointAndADoubleClickIsTwoPresses) {
  HWND window = Make();
  TestPumpMessages();
  Log.clear();
  ProbeMousePress(window, 1, 30, 140, false);
  ProbeMousePress(window, 1, 30, 140, true);
  // The point is the last column and the top row of a client 200 wide, so an offset of one pixel
  // would show.
  ProbeMousePress(window, 2, 199, 0, false);
  TestPumpMessages();
  std::vector<LoggedMessage> presses;
  for (const LoggedMessage& logged : Log)
    if (logged.message == WM_LBUTTONDOWN || logged.message == WM_RBUTTONDOWN)
      presses.push_back(logged);
  ASSERT_EQ(presses.size(), 3u);
  EXPECT_EQ(presses[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(presses[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(presses[2].message, static_cast<UINT>(WM_RBUTTONDOWN));
  // The low word of lParam is x and the high word is y: (30, 140) is packed as 140 * 65536 + 30 =
  // 9175070.
  EXPECT_EQ(LOWORD(presses[0].lParam), 30);
  EXPECT_EQ(HIWORD(presses[0].lParam), 140);
  EXPECT_EQ(LOWORD(presses[2].lParam), 199);
  EXPECT_EQ(HIWORD(presses[2].lParam), 0);
}

}  // namespace
