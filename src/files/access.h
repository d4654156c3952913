// The open and save commands of the record files: the system's file dialogs,
// the default file name, and the three-way result the shell turns into a
// message box (-1 cancelled, 0 failed, 1 done). App: needs the window part.
#pragma once

#include <cstdint>

#include "platform/win.h"

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

// Room for any path of this system: its at most 4095 bytes give at most as
// many UTF-16 characters (FileNameToWide).
constexpr std::int32_t FileNameSize = 4096;

// Shared by the open and the save dialog; keeps the last name chosen.
extern WCHAR FileNameBuffer[FileNameSize];
// Shared by both dialogs, filled at load time; only hwndOwner changes.
extern OPENFILENAMEW FileDialogRecord;

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Both dialogs are modal to owner, the window that takes no input while
// they are shown.

// Loads the named file, or with a null name the file chosen in the open
// dialog: -1 the dialog was cancelled (record unchanged), else the result of
// LoadRecordFile.
std::int32_t OpenRecord(HWND owner, const WCHAR* name);

// Saves in format 0 ... 4 (the save command's id less CommandSaveNative) under the name chosen in
// the save dialog, which starts from DefaultSaveName: -1 cancelled or no
// default name, else the result of SaveRecordFile.
std::int32_t SaveRecord(HWND owner, std::int32_t format);

// "<current directory>/<yyyymmddhhmmss>.txt" from the local time into
// buffer (at least 256 characters): 1, or 0 when the current directory is
// longer than 224 characters or cannot be read into 256.
std::int32_t DefaultSaveName(WCHAR* buffer);
