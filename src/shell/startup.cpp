// Start-up: the texts and menus from the resources, the window class, the
// main window and the message loop; the application values and the three
// message boxes every outcome is reported with.
#include "files/formats.h"
#include "record/record.h"
#include "resources/ids.h"
#include "resources/version.h"
#include "shell/app.h"
#include "text/text.h"
#include "view/view.h"

std::int32_t CurrentMode = EditMode;
std::int32_t ShowForbiddenPoints = 0;
std::int32_t CloseRequested = 0;
WCHAR AppTitle[16];
WCHAR VersionText[32];
HMENU EditMenu = nullptr;
HMENU PuzzleMenu = nullptr;
HMENU EnglishEditMenu = nullptr;
HMENU EnglishPuzzleMenu = nullptr;

static HINSTANCE Instance = nullptr;
// Set once CreateWindowExW has returned and the window is shown, so it is
// still null while WM_CREATE runs.
static HWND Window = nullptr;

HWND MainWindow() { return Window; }
HINSTANCE AppInstance() { return Instance; }

// ---------------------------------------------------------------------------
// Start-up steps
// ---------------------------------------------------------------------------

// LoadStringW of the program's instance, as the version number loads its digits.
static int LoadAppString(UINT id, LPWSTR buffer, int capacity) {
  return LoadStringW(Instance, id, buffer, capacity);
}

std::int32_t LoadAppResources() {
  WCHAR versionString[VersionStringSize];
  BuildVersionString(LoadAppString, versionString);

  LoadStringW(Instance, StringProduct, AppTag, 16);
  AppendText(AppTag, 16, versionString);
  LoadStringW(Instance, StringTitle, AppTitle, 16);
  WCHAR copyright[16];
  LoadStringW(Instance, StringCopyright, copyright, 16);

  VersionText[0] = 0;
  AppendText(VersionText, 32, AppTitle);
  AppendText(VersionText, 32, u"Ver.");
  AppendText(VersionText, 32, versionString);
  AppendText(VersionText, 32, u"\r\n");
  AppendText(VersionText, 32, copyright);

  EditMenu = LoadMenuW(Instance, MAKEINTRESOURCEW(MenuEdit));
  PuzzleMenu = LoadMenuW(Instance, MAKEINTRESOURCEW(MenuPuzzle));
  EnglishEditMenu = LoadMenuW(Instance, MAKEINTRESOURCEW(MenuEnglishEdit));
  EnglishPuzzleMenu = LoadMenuW(Instance, MAKEINTRESOURCEW(MenuEnglishPuzzle));
  return (EditMenu != nullptr && PuzzleMenu != nullptr && EnglishEditMenu != nullptr &&
          EnglishPuzzleMenu != nullptr)
             ? 1
             : 0;
}

std::int32_t RegisterMainClass() {
  WNDCLASSEXW windowClass;
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = 0;  // no redraw-on-resize, no double clicks: a double click is two presses
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = Instance;
  windowClass.hIcon = static_cast<HICON>(LoadImageW(Instance, MAKEINTRESOURCEW(IconClass), IMAGE_ICON,
                                                    0, 0, LR_SHARED | LR_DEFAULTSIZE));
  windowClass.hCursor = static_cast<HCURSOR>(
      LoadImageW(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
  // The background green of the picture, shown in any part a resize uncovers.
  windowClass.hbrBackground = CreateSolidBrush(BackgroundGreen);
  windowClass.lpszMenuName = nullptr;  // WM_CREATE attaches the menu
  windowClass.lpszClassName = AppTag;
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(Instance, MAKEINTRESOURCEW(IconSmall), IMAGE_ICON,
                                                      0, 0, LR_SHARED | LR_DEFAULTSIZE));
  return RegisterClassExW(&windowClass) != 0 ? 1 : 0;
}

std::int32_t CreateMainWindow(int show) {
  CloseRequested = 0;
  // The board at 25 pixels a cell with a one-cell margin: 425 x 425.
  const LONG side = (BoardSize + 2) * StartCellSize;
  RECT outer = {0, 0, side, side};
  AdjustWindowRectEx(&outer, MainWindowStyle, TRUE, 0);
  // Created without a menu although sized for one: WM_CREATE attaches it,
  // which brings the client area to the square.
  HWND window = CreateWindowExW(WS_EX_ACCEPTFILES, AppTag, AppTitle, MainWindowStyle, 0, 0,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                nullptr, Instance, nullptr);
  if (window != nullptr) ShowWindow(window, show);
  Window = window;
  return window != nullptr ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Entry point
// ---------------------------------------------------------------------------

std::int32_t CommandLineArguments(const WCHAR* line, WCHAR* first, std::int32_t capacity) {
  std::int32_t count = 0;
  std::int32_t length = 0;
  bool fits = true;
  // Only the characters of the first argument are kept.
  auto keep = [&](WCHAR c, std::int32_t times) {
    for (std::int32_t i = 0; i < times && count == 1; ++i) {
      if (length + 1 < capacity) {
        first[length++] = c;
      } else {
        fits = false;
      }
    }
  };
  const WCHAR* p = line != nullptr ? line : u"";
  for (;;) {
    while (*p == u' ' || *p == u'\t') ++p;
    if (*p == 0) break;
    ++count;
    bool quoted = false;
    while (*p != 0 && (quoted || (*p != u' ' && *p != u'\t'))) {
      if (*p == u'\\') {
        std::int32_t backslashes = 0;
        while (*p == u'\\') {
          ++backslashes;
          ++p;
        }
        if (*p != u'"') {
          keep(u'\\', backslashes);
          continue;
        }
        keep(u'\\', backslashes / 2);
        if (backslashes % 2 == 1) {
          keep(u'"', 1);
          ++p;
        }
      } else if (*p == u'"') {
        quoted = !quoted;
        ++p;
      } else {
        keep(*p, 1);
        ++p;
      }
    }
  }
  if (capacity > 0) first[fits ? length : 0] = 0;
  return count;
}

int wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show) {
  Instance = instance;
  if (LoadAppResources() == 0) return -1;
  if (RegisterMainClass() == 0) return -1;
  if (CreateMainWindow(show) == 0) return -1;
  // With no file named, start-up ends here as it always has.
  OpenStartRecord(commandLine);

  MSG message = {};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

// After a close request the window is going: no box keeps it.
void ShowInfoMessage(const WCHAR* text) {
  if (!CloseRequested) MessageBoxW(Window, text, u"", MB_OK | MB_ICONINFORMATION);
}

void ShowWarningMessage(const WCHAR* text) {
  if (!CloseRequested) MessageBoxW(Window, text, u"", MB_OK | MB_ICONWARNING);
}

std::int32_t AskConfirmation(const WCHAR* text) {
  if (CloseRequested) return 0;
  return MessageBoxW(Window, text, u"", MB_OKCANCEL | MB_ICONQUESTION) == IDOK ? 1 : 0;
}

void InvalidateBoard() { InvalidateRect(Window, nullptr, TRUE); }
