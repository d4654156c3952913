// Application-wide values of the shell and the message-box operations. All
// of it lives on the user-interface thread.
#pragma once

#include <cstdint>

#include "platform/win.h"

// ---------------------------------------------------------------------------
// Application values
// ---------------------------------------------------------------------------

constexpr std::int32_t EditMode = 0;
constexpr std::int32_t PuzzleMode = 1;

// 0 EditMode, 1 PuzzleMode; written only by the mode commands.
extern std::int32_t CurrentMode;
extern WCHAR AppTitle[16];
extern WCHAR VersionText[32];
extern HMENU EditMenu;
extern HMENU PuzzleMenu;
extern HMENU EnglishEditMenu;
extern HMENU EnglishPuzzleMenu;

HWND MainWindow();          // owner of every message box and dialog
HINSTANCE AppInstance();

// ---------------------------------------------------------------------------
// Start-up steps (1 success, 0 failure)
// ---------------------------------------------------------------------------

std::int32_t LoadAppResources();
std::int32_t RegisterMainClass();
std::int32_t CreateMainWindow(int show);

// ---------------------------------------------------------------------------
// Message boxes: modal, owned by MainWindow, empty caption
// ---------------------------------------------------------------------------

void ShowInfoMessage(const WCHAR* text);     // OK, information icon
void ShowWarningMessage(const WCHAR* text);  // OK, warning icon
std::int32_t AskConfirmation(const WCHAR* text);  // OK/Cancel, question icon; 1 for OK

// ---------------------------------------------------------------------------
// Window procedure
// ---------------------------------------------------------------------------

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
