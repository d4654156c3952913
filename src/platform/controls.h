// Child controls of a window, beside the window part of win.h: a text box
// (one line, or many with scrolling) and a list box. They sit in the
// client area of their parent above its picture, and tell the parent of
// what the user does by WM_COMMAND, posted like input: LOWORD(wParam) the
// control's id, HIWORD(wParam) the notification, lParam the control.
// Changes the program makes itself notify nothing. A control goes with its
// parent; its handle is no window handle for the other calls.
#pragma once

#include "platform/win.h"

#ifndef VK_HOME
#define VK_HOME 0x24
#endif

#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))

// Notifications.
#define EN_CHANGE 0x0300     // the user changed the text
#define LBN_SELCHANGE 1      // the user chose an item (click, arrow keys)
#define LBN_DBLCLK 2         // the user activated an item (double click, Enter)

// Styles of CreateTextBox.
#define TEXTBOX_MULTILINE 0x0004u
#define TEXTBOX_READONLY 0x0800u

HWND CreateTextBox(HWND parent, UINT id, int x, int y, int width, int height, DWORD style);
HWND CreateListBox(HWND parent, UINT id, int x, int y, int width, int height);
BOOL MoveControl(HWND control, int x, int y, int width, int height);
// The keyboard focus to the control, or with a window handle to its client area.
void FocusControl(HWND control);
void FocusWindowClient(HWND window);

// Text boxes: the text with line ends as LF; GetControlText returns the
// number of characters (terminator not counted), copying at most
// capacity - 1 of them; capacity 0 asks for the length only.
BOOL SetControlText(HWND control, LPCWSTR text);
int GetControlText(HWND control, LPWSTR buffer, int capacity);

// List boxes: items in order, -1 for no selection.
void ClearListItems(HWND list);
int AddListItem(HWND list, LPCWSTR text);
int GetListSelection(HWND list);
void SetListSelection(HWND list, int index);
int GetListCount(HWND list);

// A top-level window kept above its owner by the window manager (a
// transient window), as a tool window of the owner is. Both must be shown.
void MakeTransientFor(HWND window, HWND owner);

// FALSE while a modal loop owned by the window (a message box, a file
// dialog, the wait dialog) takes its input.
BOOL IsWindowEnabled(HWND window);
