// The library window: a RenLib library (or a large SGF tree) in a window of
// its own beside the main window, with its own board drawn by the view's
// painter, the current node's comment and board text, the list of next
// moves, editing, the comments' encoding, the search for equal positions,
// merging, and the way into the record and into a puzzle. App: needs the
// window part. User-interface thread only.
#pragma once

#include <cstdint>

#include "platform/win.h"

// The window's class; RegisterLibraryClass registers it once.
std::int32_t RegisterLibraryClass(HINSTANCE instance);

// Opens the named library (null: the one chosen in the open dialog) in the
// library window, made when needed and owned by owner, whose menu commands
// the window sends for the puzzle start (CommandBlackAttacks,
// CommandWhiteAttacks, CommandEditMode). A changed library open already is
// asked about first. -1 cancelled, 0 failed (the box said why), 1 opened.
std::int32_t OpenLibraryWindow(HWND owner, HINSTANCE instance, const WCHAR* name);

// For the main window's open, drop and start: 1 when the file is a RenLib
// library, or an SGF tree the record cannot hold whole (more than 1023
// moves or 15 continuations), and was given to the library window (which
// reports what came of it); 0 when it is for the record.
std::int32_t OpenLibraryInstead(HWND owner, HINSTANCE instance, const WCHAR* name);

// The window, or null when it is closed.
HWND LibraryWindow();

// What the window shows: the library, its current node, and the panes
// (LibraryPaneNext, the next moves; LibraryPaneBoardText; LibraryPaneComment;
// LibraryPaneFound, the equal positions). Read while the window is open.
struct Library;
const Library& ShownLibrary();
std::int32_t ShownLibraryNode();
constexpr std::int32_t LibraryPaneNext = 1;
constexpr std::int32_t LibraryPaneBoardText = 2;
constexpr std::int32_t LibraryPaneComment = 3;
constexpr std::int32_t LibraryPaneFound = 4;
HWND LibraryPane(std::int32_t pane);

// Closes the window, asking first when the library has changes: 1 closed
// (or none open), 0 the user kept it.
std::int32_t CloseLibraryWindow();

// 1 when WM_COMMAND with this id reaches a handler of the library window.
std::int32_t HasLibraryCommandHandler(UINT id);
