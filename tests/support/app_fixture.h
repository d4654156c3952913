// A fixture that starts the real main window on the offscreen platform for
// each test, records every message box it would show, and ends it again
// through the program's own close path. Shared by the shell, view and files
// tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/formats.h"
#include "platform/testing.h"
#include "record/record.h"
#include "shell/app.h"
#include "view/view.h"

// Module state kept across the tests of one process.
inline std::vector<TestModalShown> ShownModals;
inline std::vector<TestModalAnswer> ModalAnswers;  // taken in order; then IDOK / FALSE

// ---------------------------------------------------------------------------
// Input and record helpers, usable from tables of cases
// ---------------------------------------------------------------------------

inline void Send(UINT message, WPARAM wParam, LPARAM lParam) {
  SendMessageW(MainWindow(), message, wParam, lParam);
}
inline LPARAM At(int row, int col) { return MAKELPARAM(PointCentre(col), PointCentre(row)); }
inline void ClickWith(std::initializer_list<int> keys, int row, int col) {
  TestReleaseAllKeys();
  for (int key : keys) TestSetKeyHeld(key, true);
  Send(WM_LBUTTONDOWN, 0, At(row, col));
  TestReleaseAllKeys();
}
inline void Play(int row, int col) { ClickWith({}, row, col); }
inline void Press(int key) {
  TestReleaseAllKeys();
  Send(WM_KEYDOWN, key, 0);
}

// "r,c" of a node, "pass" for a pass, "root" for the root.
inline std::string PointOf(const MoveNode* node) {
  if (node->parent == nullptr) return "root";
  if (node->row == -1) return "pass";
  return std::to_string(node->row) + "," + std::to_string(node->col);
}
inline std::string Current() { return PointOf(GetCurrentNode()); }
// The children of a node in slot order, labels in brackets.
inline std::string ChildrenOf(const MoveNode* node) {
  std::string text;
  for (int slot = 0; slot < MaxChildren && node->children[slot] != nullptr; ++slot) {
    if (!text.empty()) text += " ";
    text += PointOf(node->children[slot]);
    const WCHAR label = LabelOf(node->children[slot]);
    if (label != 0) text += std::string("[") + static_cast<char>(label) + "]";
  }
  return text;
}
inline std::string Children() { return ChildrenOf(GetCurrentNode()); }
inline std::string ParentChildren() { return ChildrenOf(GetCurrentNode()->parent); }

// Starts the real main window for one test: modal boxes and dialogs are
// recorded in ShownModals and answered from ModalAnswers, keys released, the
// show flags as at start-up, fresh menus. Call from SetUp with ASSERT_NO_FATAL_FAILURE.
inline void StartApp() {
  TestPlatformStart();
  ShownModals.clear();
  ModalAnswers.clear();
  TestSetResponder([](const TestModalShown& shown) {
    ShownModals.push_back(shown);
    if (!ModalAnswers.empty()) {
      TestModalAnswer answer = ModalAnswers.front();
      ModalAnswers.erase(ModalAnswers.begin());
      return answer;
    }
    return TestModalAnswer{shown.kind == TestMessageBox ? IDOK : FALSE, u""};
  });
  TestReleaseAllKeys();
  TestClearQuit();
  RestoreShowFlags();
  ShowForbiddenPoints = 0;  // the menus below are loaded unchecked
  // The window procedure's WM_DESTROY frees the two shown menus, so every
  // window gets freshly loaded ones.
  ASSERT_EQ(LoadAppResources(), 1);
  static bool registered = false;
  if (!registered) {
    ASSERT_EQ(RegisterMainClass(), 1);
    registered = true;
  }
  ASSERT_EQ(CreateMainWindow(SW_SHOW), 1);
  TestPumpMessages();
  ShownModals.clear();
}

// Ends it through the program's own close path (unless the test closed the
// window itself), back in EditMode first.
inline void EndApp(bool closed = false) {
  TestSetDialogHook({});
  TestReleaseAllKeys();
  if (CurrentMode != EditMode) SendMessageW(MainWindow(), WM_COMMAND, 1101, 0);
  if (MainWindow() != nullptr && !closed) {
    SendMessageW(MainWindow(), WM_CLOSE, 0, 0);
    TestPumpMessages();
  }
  TestClearQuit();
  TestSetResponder({});
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override { StartApp(); }
  void TearDown() override { EndApp(closed); }

  // --- Input as the user gives it -----------------------------------------

  static LPARAM PointParam(int row, int col) {
    return MAKELPARAM(PointCentre(col), PointCentre(row));
  }
  static void Hold(std::initializer_list<int> keys) {
    for (int key : keys) TestSetKeyHeld(key, true);
  }
  static void LeftClick(int row, int col) {
    SendMessageW(MainWindow(), WM_LBUTTONDOWN, 0, PointParam(row, col));
  }
  static void RightClick(int row, int col) {
    SendMessageW(MainWindow(), WM_RBUTTONDOWN, 0, PointParam(row, col));
  }
  static void Key(int virtualKey) { SendMessageW(MainWindow(), WM_KEYDOWN, virtualKey, 0); }
  static void Command(int id) { SendMessageW(MainWindow(), WM_COMMAND, id, 0); }

  // --- What the user sees -------------------------------------------------

  // Runs the loop until it is idle; > 0 when something was dispatched (a
  // repaint at least when the window was invalidated).
  static int Pump() { return TestPumpMessages(); }

  static COLORREF Pixel(int x, int y) { return TestGetPixel(BackBuffer, x, y); }

  // Pixels of the given colour in the cell of a point (or the margin cell
  // of a pass, row = col = -1).
  static int CountInCell(int row, int col, COLORREF colour) {
    const int half = CellSize / 2;
    const int cx = PointCentre(col);
    const int cy = PointCentre(row);
    int count = 0;
    for (int y = cy - half; y <= cy + half; ++y) {
      for (int x = cx - half; x <= cx + half; ++x) {
        if (Pixel(x, y) == colour) ++count;
      }
    }
    return count;
  }

  static int CountEverywhere(COLORREF colour) {
    int count = 0;
    for (int y = 0; y < BoardPixels; ++y) {
      for (int x = 0; x < BoardPixels; ++x) {
        if (Pixel(x, y) == colour) ++count;
      }
    }
    return count;
  }

  static std::u16string Text(const WCHAR* text) { return std::u16string(text); }

  bool closed = false;
};

constexpr COLORREF MarginGreen = RGB(208, 255, 208);
constexpr COLORREF BoardYellow = RGB(224, 224, 24);
constexpr COLORREF CoordinateGreen = RGB(32, 144, 32);
constexpr COLORREF LabelBlue = RGB(0, 0, 255);
constexpr COLORREF PassBlue = RGB(128, 208, 240);
constexpr COLORREF BlackPixel = RGB(0, 0, 0);
constexpr COLORREF WhitePixel = RGB(255, 255, 255);
