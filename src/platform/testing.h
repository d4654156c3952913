// The test seam of the window part. App tests run the real program code on
// Qt's offscreen platform; every modal interaction (message box, file
// dialog) is answered by a responder that sees what would have been shown.
// Dialog 105 and other template dialogs run for real: tests reach them
// through the dialog hook. Nothing here is used by the program itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win.h"

enum TestModalKind { TestMessageBox = 1, TestOpenFileDialog = 2, TestSaveFileDialog = 3 };

// What a modal interaction would have shown.
struct TestModalShown {
  int kind;                   // TestModalKind
  HWND owner;
  std::u16string text;        // message box text
  std::u16string caption;     // message box caption (empty: blank title)
  UINT flags;                 // message box flags: buttons | icon
  std::u16string fileName;    // file dialogs: the name the dialog starts from
  std::u16string filter;      // file dialogs: the filter list, NULs as '|'
};

// The answer: for message boxes the button id (IDOK, IDCANCEL); for file
// dialogs TRUE with fileName as the chosen name, or FALSE (cancelled).
struct TestModalAnswer {
  int result;
  std::u16string fileName;
};

// Starts the Qt application on the offscreen platform, once per process,
// and sets a responder that answers IDOK / FALSE and records nothing.
void TestPlatformStart();

// Installs the responder; an empty function restores the default one.
void TestSetResponder(std::function<TestModalAnswer(const TestModalShown&)> responder);

// Called once per turn of a template dialog's modal loop (DialogBoxParamW),
// after WM_INITDIALOG, with the dialog window; the hook may send it messages
// (for example WM_COMMAND IDCANCEL for "Stop"). Empty: no hook.
void TestSetDialogHook(std::function<void(HWND dialog)> hook);

// Held keys for GetKeyState, as the keyboard would set them.
void TestSetKeyHeld(int virtualKey, bool held);
void TestReleaseAllKeys();

// Runs the message loop of the calling thread (GetMessageW, TranslateMessage,
// DispatchMessageW) until no posted message, invalid window or due timer is
// left, without waiting; returns the number of messages dispatched. A quit
// message ends the turn as well and is reported by TestQuitPosted.
int TestPumpMessages();
bool TestQuitPosted(int* exitCode);
void TestClearQuit();

// The pixel at (x, y) of the bitmap selected into a memory context, or of a
// window's client picture when dc is a window context; CLR_INVALID outside.
COLORREF TestGetPixel(HDC dc, int x, int y);
COLORREF TestGetWindowPixel(HWND window, int x, int y);

// Simulates the user: a resize of the client area to width x height that
// ends like a sizing by the mouse (WM_EXITSIZEMOVE is posted), and a drop of
// files on the window (WM_DROPFILES is posted with a drop handle).
void TestUserResizeClient(HWND window, int width, int height);
void TestDropFiles(HWND window, const std::vector<std::u16string>& names);

// The menu bar currently attached to the window, and the command ids of a
// menu in order (popups walked depth first).
HMENU TestGetMenu(HWND window);
std::vector<UINT> TestMenuCommands(HMENU menu);
// The check mark of an item: as the menu holds it, and as the menu bar of the
// window shows it.
BOOL TestMenuItemChecked(HMENU menu, UINT commandId);
BOOL TestMenuBarShowsCheck(HWND window, UINT commandId);
std::u16string TestWindowTitle(HWND window);
BOOL TestIsWindowEnabled(HWND window);
