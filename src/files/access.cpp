// File dialogs and the default save name.
#include "files/access.h"

#include "files/formats.h"

WCHAR FileNameBuffer[FileNameSize];

namespace {

// Display text, NUL, pattern, NUL, and the NUL that ends the list.
const WCHAR FileFilter[] = u"すべてのファイル(*.*)\0*.*\0";

// A longer current directory leaves no room in FileNameBuffer for the
// separator, the 14 digits and ".txt": 224 + 1 + 14 + 4 = 243 characters.
constexpr DWORD MaxDirectoryLength = 224;
// The current directory is read into this many characters.
constexpr DWORD DirectoryBufferSize = 256;

}  // namespace

// Flags 0: no overwrite question, no existence tests, and the current
// directory follows the folder last chosen.
OPENFILENAMEW FileDialogRecord = {
    sizeof(OPENFILENAMEW),  // lStructSize
    nullptr,                // hwndOwner: the caller's owner, set before each dialog
    nullptr,                // hInstance
    FileFilter,             // lpstrFilter
    nullptr,                // lpstrCustomFilter
    0,                      // nMaxCustFilter
    0,                      // nFilterIndex
    FileNameBuffer,         // lpstrFile
    FileNameSize,           // nMaxFile
    nullptr,                // lpstrFileTitle
    0,                      // nMaxFileTitle
    nullptr,                // lpstrInitialDir
    nullptr,                // lpstrTitle
    0,                      // Flags
    0,                      // nFileOffset
    0,                      // nFileExtension
    nullptr,                // lpstrDefExt
    0,                      // lCustData
    nullptr,                // lpfnHook
    nullptr,                // lpTemplateName
    nullptr,                // pvReserved
    0,                      // dwReserved
    0,                      // FlagsEx
};

std::int32_t OpenRecord(HWND owner, const WCHAR* name) {
  if (name == nullptr) {
    FileDialogRecord.hwndOwner = owner;
    for (WCHAR& ch : FileNameBuffer) ch = 0;
    if (!GetOpenFileNameW(&FileDialogRecord)) return -1;
    name = FileNameBuffer;
  }
  return LoadRecordFile(name);
}

std::int32_t SaveRecord(HWND owner, std::int32_t format) {
  FileDialogRecord.hwndOwner = owner;
  if (!DefaultSaveName(FileNameBuffer)) return -1;
  if (!GetSaveFileNameW(&FileDialogRecord)) return -1;
  return SaveRecordFile(FileNameBuffer, format);
}

std::int32_t DefaultSaveName(WCHAR* buffer) {
  WCHAR dir[DirectoryBufferSize];
  DWORD length = GetCurrentDirectoryW(DirectoryBufferSize, dir);
  SYSTEMTIME t;
  GetLocalTime(&t);
  // 0 is a failure, and a directory too long for the buffer reports the size
  // it would need, which is longer than allowed as well.
  if (length == 0 || length > MaxDirectoryLength) return 0;
  // The separator of this platform: a backslash would become part of the
  // file name here.
  wsprintfW(buffer, u"%s/%04d%02d%02d%02d%02d%02d.txt", dir, static_cast<int>(t.wYear),
            static_cast<int>(t.wMonth), static_cast<int>(t.wDay), static_cast<int>(t.wHour),
            static_cast<int>(t.wMinute), static_cast<int>(t.wSecond));
  return 1;
}
