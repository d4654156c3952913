// The system calls Gridlet makes, declared with the spellings of the Windows
// platform the program was designed against, and served on Linux by the
// project's own layer: platform/kernel/ (POSIX, iconv, ICU) and platform/qt/
// (Qt 6 Widgets). Only what the program calls is declared here.
//
// The kernel part (types, files, memory, time, threads, text conversion and
// character classes) has no window system behind it and may be used by the
// core library. The window part (windows, messages, menus, dialogs, GDI,
// shell drops) is served by platform/qt/ and may be used by app code only.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Basic types
// ---------------------------------------------------------------------------

typedef int BOOL;
typedef unsigned int UINT;
typedef std::uint32_t DWORD;
typedef std::uint16_t WORD;
typedef std::uint8_t BYTE;
typedef std::int32_t LONG;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef std::uint16_t ATOM;
typedef DWORD COLORREF;
typedef char16_t WCHAR;  // one UTF-16 code unit, 16 bits on every compiler
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef char CHAR;
typedef void* LPVOID;
typedef void* HANDLE;
typedef void* HGDIOBJ;  // any GDI object converts to it, as on the platform

#define WIN_DECLARE_HANDLE(name) \
  struct name##__;               \
  typedef struct name##__* name
WIN_DECLARE_HANDLE(HWND);
WIN_DECLARE_HANDLE(HMENU);
WIN_DECLARE_HANDLE(HDC);
WIN_DECLARE_HANDLE(HPEN);
WIN_DECLARE_HANDLE(HBRUSH);
WIN_DECLARE_HANDLE(HFONT);
WIN_DECLARE_HANDLE(HBITMAP);
WIN_DECLARE_HANDLE(HICON);
WIN_DECLARE_HANDLE(HINSTANCE);
WIN_DECLARE_HANDLE(HDROP);
#undef WIN_DECLARE_HANDLE
typedef HICON HCURSOR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define CALLBACK
#define WINAPI

#define INVALID_HANDLE_VALUE ((HANDLE)(std::intptr_t)-1)

#define LOWORD(v) ((WORD)(((UINT_PTR)(v)) & 0xFFFF))
#define HIWORD(v) ((WORD)((((UINT_PTR)(v)) >> 16) & 0xFFFF))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define MAKEINTRESOURCEW(i) ((LPCWSTR)(UINT_PTR)(WORD)(i))
#define IS_INTRESOURCE(p) ((((UINT_PTR)(p)) >> 16) == 0)
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | (((WORD)(BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)((c) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// ===========================================================================
// Kernel part
// ===========================================================================

// --- Files -----------------------------------------------------------------
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_NORMAL 0x80

// Opens a file by its UTF-16 name (converted to a UTF-8 path).
// GENERIC_READ with OPEN_EXISTING opens an existing file for reading.
// GENERIC_WRITE with CREATE_ALWAYS writes a new file beside the named one;
// the new bytes replace the named file only when CloseHandle finds that every
// WriteFile succeeded, so a failed save leaves the old file as it was.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, void* security, DWORD creation,
                   DWORD attributes, HANDLE templateFile);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* overlapped);
// Files: closes, and for a file being written commits it under its name;
// 0 when any write, the flush or the rename failed (the old file then stays).
// Threads: releases the handle (the thread runs on if it has not ended).
BOOL CloseHandle(HANDLE handle);

// --- Memory ----------------------------------------------------------------
#define MEM_COMMIT 0x1000
#define MEM_RESERVE 0x2000
#define MEM_RELEASE 0x8000
#define PAGE_READWRITE 0x04
void* VirtualAlloc(void* address, std::size_t size, DWORD allocationType, DWORD protect);
BOOL VirtualFree(void* address, std::size_t size, DWORD freeType);

// --- Time and directories --------------------------------------------------
void GetLocalTime(SYSTEMTIME* time);
DWORD GetTickCount();
DWORD GetCurrentDirectoryW(DWORD capacity, LPWSTR buffer);

// --- Threads ---------------------------------------------------------------
#define STILL_ACTIVE 259
typedef DWORD (*LPTHREAD_START_ROUTINE)(void* parameter);
HANDLE CreateThread(void* security, std::size_t stackSize, LPTHREAD_START_ROUTINE proc,
                    void* parameter, DWORD flags, DWORD* threadId);
// The code is STILL_ACTIVE while the thread runs. A code read after the end
// is read with acquire ordering: everything the thread wrote is visible.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// Waits up to milliseconds (INFINITE: no limit) for the thread to end:
// WAIT_OBJECT_0 when it has ended (its writes are then visible, as after
// GetExitCodeThread), WAIT_TIMEOUT when it still runs, WAIT_FAILED for a
// handle that is no thread.
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// --- Arithmetic and formatting ---------------------------------------------
int MulDiv(int number, int numerator, int denominator);
// Conversions: %d, %02d, %04d (any width with a 0 flag), %s (UTF-16 text),
// %c (one UTF-16 unit), %%. Returns the number of characters written.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);

// --- Code page conversion (the ANSI code page is always 932) ----------------
#define CP_ACP 0
#define MB_PRECOMPOSED 0x01
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, LPWSTR out,
                        int capacity);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int length, char* out,
                        int capacity, const char* defaultChar, BOOL* usedDefault);

// --- Character classes (Unicode, through ICU) ------------------------------
BOOL IsCharAlphaW(WCHAR ch);
BOOL IsCharAlphaNumericW(WCHAR ch);
BOOL IsCharUpperW(WCHAR ch);

// ===========================================================================
// Window part (platform/qt/)
// ===========================================================================

// --- Messages --------------------------------------------------------------
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_EXITSIZEMOVE 0x0232
#define WM_DROPFILES 0x0233

// --- Virtual keys ----------------------------------------------------------
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_ESCAPE 0x1B
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_F5 0x74

// --- Window styles ---------------------------------------------------------
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_CAPTION 0x00C00000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_TABSTOP 0x00010000u
#define WS_EX_ACCEPTFILES 0x00000010u
#define DS_SETFONT 0x40
#define DS_MODALFRAME 0x80
#define BS_DEFPUSHBUTTON 0x01
#define CW_USEDEFAULT ((int)0x80000000)
#define SW_HIDE 0
#define SW_SHOWNOACTIVATE 4  // shown without taking the focus from the active window
#define SW_SHOW 5
#define SW_SHOWDEFAULT 10

typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
typedef INT_PTR (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
typedef void (*TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

// --- Entry point -----------------------------------------------------------
// Defined by the program; the layer's main() calls it and returns its result.
int wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

// --- Resources -------------------------------------------------------------
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTSIZE 0x0040
#define LR_SHARED 0x8000
#define IDC_ARROW MAKEINTRESOURCEW(32512)
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int capacity);
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyMenu(HMENU menu);
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);

// --- Window classes and windows --------------------------------------------
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* parameter);
BOOL ShowWindow(HWND window, int show);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);
#define MF_BYCOMMAND 0x00000000u
#define MF_UNCHECKED 0x00000000u
#define MF_CHECKED 0x00000008u
// Shows or hides the check mark of the item with the command id (flags
// MF_BYCOMMAND with MF_CHECKED or MF_UNCHECKED): the previous state, or
// 0xFFFFFFFF when the menu has no such item.
DWORD CheckMenuItem(HMENU menu, UINT commandId, UINT flags);

// --- Message loop ----------------------------------------------------------
BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// --- Painting --------------------------------------------------------------
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// --- Keys and timers -------------------------------------------------------
// Negative while the key is held (by physical key: Shift+1 still holds 0x31).
short GetKeyState(int virtualKey);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// --- Message boxes ---------------------------------------------------------
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONINFORMATION 0x00000040u
#define IDOK 1
#define IDCANCEL 2
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags);

// --- Dialogs ---------------------------------------------------------------
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM parameter);
BOOL EndDialog(HWND dialog, INT_PTR result);
// The caption of a window or dialog; an empty text shows as an empty
// caption does at creation.
BOOL SetWindowTextW(HWND window, LPCWSTR text);

// --- Common file dialogs ---------------------------------------------------
struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPWSTR lpstrFile;
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  void* lpfnHook;
  LPCWSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
// Flags of OPENFILENAMEW: the save dialog asks before it names an existing
// file only with this one; without it (the program's 0) it never asks.
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
BOOL GetOpenFileNameW(OPENFILENAMEW* record);
BOOL GetSaveFileNameW(OPENFILENAMEW* record);

// --- Dropped files ---------------------------------------------------------
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT capacity);
void DragFinish(HDROP drop);

// --- GDI -------------------------------------------------------------------
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define DC_BRUSH 18
#define DC_PEN 19
#define TRANSPARENT 1
#define OPAQUE 2
#define TA_LEFT 0
#define TA_TOP 0
#define TA_CENTER 6
#define SRCCOPY 0x00CC0020u
#define LOGPIXELSY 90
#define LF_FACESIZE 32
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define PROOF_QUALITY 2
#define FIXED_PITCH 1
#define FF_DONTCARE 0
#define FW_DONTCARE 0
#define CLR_INVALID 0xFFFFFFFFu

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};

HDC CreateCompatibleDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteDC(HDC dc);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);
HBRUSH CreateSolidBrush(COLORREF colour);
COLORREF SetDCPenColor(HDC dc, COLORREF colour);
COLORREF SetDCBrushColor(HDC dc, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
int SetTextCharacterExtra(HDC dc, int extra);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
HFONT CreateFontIndirectW(const LOGFONTW* font);
int GetDeviceCaps(HDC dc, int index);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
