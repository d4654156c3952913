// Hooks of the Qt backend for its own layer tests: they feed the backend's
// real Qt event handlers (menu actions, key and mouse events, the close box)
// from a test that may not include Qt. Not used by the program.
#pragma once

#include <string>
#include <vector>

#include "platform/win.h"

// Triggers the menu bar item with the command id; false when none.
bool ProbeChooseMenuItem(HWND window, UINT commandId);

// A key event as Qt delivers it: qtKey is a Qt::Key value, modifiers the
// Qt::KeyboardModifiers bits, nativeScanCode the window system's key code.
void ProbeKey(HWND window, bool press, int qtKey, unsigned modifiers, unsigned nativeScanCode,
              bool autoRepeat);

// Forces (1) or forbids (0) reading evdev key codes as xcb gives them; -1
// leaves it to the platform.
void ProbeUseEvdevCodes(int use);

// A mouse press (button 1 left, 2 right) at a client point; doubleClick
// delivers it as Qt's double-click event.
void ProbeMousePress(HWND window, int button, int x, int y, bool doubleClick);

// Clicks the push button with the control id on a template dialog.
bool ProbeClickDialogButton(HWND dialog, int controlId);

// Files dragged from a file manager and dropped on the window (local paths,
// UTF-8); false when the window refused the drag.
bool ProbeDropUrls(HWND window, const std::vector<std::string>& paths);

// The title-bar close box and the loss of the keyboard focus.
void ProbeCloseBox(HWND window);
void ProbeFocusOut(HWND window);

// The user moves the window's frame to (x, y).
void ProbeUserMove(HWND window, int x, int y);
// The user drags an edge or corner: the outer rectangle becomes
// (x, y, width, height).
void ProbeUserSetGeometry(HWND window, int x, int y, int width, int height);

// Holds (1) or releases (0) a pointer button as X11 would report it while a
// window manager drags the frame; -1 asks X11 again.
void ProbeHoldPointerButton(int held);

// Lets Qt deliver its events (input, timers) without taking messages out.
void ProbeProcessQtEvents();

// Shows message boxes and file dialogs for real (true), or has the test
// responder answer them (false, as after TestPlatformStart).
void ProbeShowModalsForReal(bool real);
// The visible message box: presses its IDOK or IDCANCEL button (the press
// arrives through Qt's event processing); false when no box is shown. Its
// text and title are copied out first when asked, and its width and the
// width of its title in the box's font.
bool ProbePressShownBox(int button, std::u16string* text, std::u16string* title,
                        int* width = nullptr, int* titleWidth = nullptr);
// The visible file dialog: chooses the name (accept) or cancels (empty),
// through Qt's event processing as well.
bool ProbeFinishShownFileDialog(const std::u16string& name);

// Whether the visible file dialog would ask before it names an existing
// file: 1 yes, 0 no, -1 when no file dialog is shown.
int ProbeShownFileDialogAsksOverwrite();

// While on, a timer of Qt's own answers every message box that comes up,
// also one that Qt runs in a loop of its own (as the file dialog's
// questions), with its No or Cancel button; ProbeRefusedBoxText is the text
// of the last box answered so ("" when none since it was turned on).
void ProbeRefuseEveryBox(bool on);
std::u16string ProbeRefusedBoxText();

// The window system minimises a window (a null window: the visible message
// box), as a window manager's minimise button does; and whether one is
// minimised now.
void ProbeMinimize(HWND window);
bool ProbeIsMinimized(HWND window);

int ProbeMenuBarHeight();
bool ProbeHasMaximiseBox(HWND window);
bool ProbeAcceptsDrops(HWND window);

// The pixel of an icon's image of the given side; CLR_INVALID when none.
COLORREF ProbeIconPixel(HICON icon, int side, int x, int y);
