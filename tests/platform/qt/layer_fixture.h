// A plain test window whose procedure logs every message it gets, on the
// offscreen platform with modal interactions answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/qt/probe.h"
#include "platform/testing.h"
#include "platform/win.h"

// The four arguments of one call of the window procedure, as they came in. The handle lets a test
// reach a window that CreateWindowExW never returned.
struct LoggedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// One log for all windows of the test class, in order of arrival. SetUp empties it, and tests
// clear it again after their preparations so that counts start from a known point.
inline std::vector<LoggedMessage> Log;
// What the procedure answers to WM_CREATE (-1 refuses the window).
inline LRESULT CreateAnswer = 0;
// Called for each message after it is logged; may handle it (returns true).
inline bool (*Handler)(HWND, UINT, WPARAM, LPARAM, LRESULT*) = nullptr;

// Logging comes before handling, so a message taken by Handler is counted too. The result starts
// at 0, which is what a handler returns if it leaves it alone.
inline LRESULT LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Log.push_back({window, message, wParam, lParam});
  LRESULT result = 0;
  if (Handler && Handler(window, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_CREATE:
      return CreateAnswer;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint validates the window. Without the pair, the window would stay invalid and
      // WM_PAINT would come again.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CLOSE:
      return 0;  // stays open unless a test forwards it
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

inline const COLORREF ClassGreen = RGB(208, 255, 208);

// Puts the shared state back before each test and destroys the windows it made afterwards. Tests
// work by calling Make, causing something, pumping, and then reading Log.
class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestPlatformStart();
    TestReleaseAllKeys();
    TestClearQuit();
    ProbeUseEvdevCodes(-1);
    Log.clear();
    CreateAnswer = 0;
    Handler = nullptr;
    // The class stays registered for the whole process, so later tests skip this block. The flag
    // is set after the assertion, so a failed registration is tried again by the next test.
    static bool registered = false;
    if (!registered) {
      WNDCLASSEXW windowClass = {};
      windowClass.cbSize = sizeof(windowClass);
      windowClass.lpfnWndProc = LoggingProc;
      windowClass.hbrBackground = CreateSolidBrush(ClassGreen);
      windowClass.lpszClassName = u"LayerTest";
      windowClass.hIcon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(101), IMAGE_ICON,
                                                        0, 0, LR_SHARED | LR_DEFAULTSIZE));
      windowClass.hCursor = static_cast<HCURSOR>(
          LoadImageW(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
      ASSERT_NE(RegisterClassExW(&windowClass), 0);
      registered = true;
    }
  }

  void TearDown() override {
    // A window the test has already destroyed is still in the list; DestroyWindow just returns
    // FALSE for it. Handler is still set here and sees the WM_DESTROY messages.
    for (HWND window : windows) DestroyWindow(window);
    TestPumpMessages();
    TestSetDialogHook({});
    TestSetResponder({});
    TestClearQuit();
    Handler = nullptr;
  }

  // WS_MAXIMIZEBOX is left out, and a window test checks that there is no maximise box.
  static constexpr DWORD MainStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

  // Width and height are the outer size. A refused window comes back as null and is not put in the
  // list.
  HWND Make(int width = 200, int height = 150, bool show = true, DWORD exStyle = 0) {
    HWND window = CreateWindowExW(exStyle, u"LayerTest", u"Layer", MainStyle, 0, 0, width, height,
                                  nullptr, nullptr, nullptr, nullptr);
    if (window) {
      windows.push_back(window);
      if (show) ShowWindow(window, SW_SHOW);
    }
    return window;
  }

  static int Count(UINT message) {
    int count = 0;
    for (const LoggedMessage& logged : Log) count += logged.message == message;
    return count;
  }

  // Pumps for a while, as an idle program would.
  static void PumpFor(int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
      TestPumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Takes out what became due during the last sleep.
    TestPumpMessages();
  }

  std::vector<HWND> windows;
};
