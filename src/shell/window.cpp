// The window procedure of the main window: a table from message to handler,
// the key table feeding the input slots, and the command table.
#include "record/record.h"
#include "shell/app.h"
#include "view/view.h"

namespace {

// ---------------------------------------------------------------------------
// Message handlers (each returns what the window procedure returns)
// ---------------------------------------------------------------------------

LRESULT OnExitSizeMove(HWND window, WPARAM, LPARAM) {
  FitWindowToBoard(window);
  // The last paint left the old font selected in the old back buffer: the
  // new font is made first, the old buffer goes, and only then its font.
  HFONT oldFont = BoardFont;
  BoardFont = CreateBoardFont(window);
  DestroyBackBuffer(BackBuffer);
  BackBuffer = nullptr;
  if (oldFont != nullptr) DeleteObject(oldFont);
  BackBuffer = CreateBackBuffer(window);
  InvalidateRect(window, nullptr, TRUE);
  return 0;
}

LRESULT OnCreate(HWND window, WPARAM, LPARAM) {
  BoardFont = CreateBoardFont(window);  // the first call only fills the description
  if (SetMenu(window, EditMenu) == 0) return -1;
  SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
  InstallBindings(EditMode);
  NewRecord();
  return 0;
}

LRESULT OnDestroy(HWND, WPARAM, LPARAM) {
  DestroyMenu(EditMenu);
  DestroyMenu(PuzzleMenu);
  EditMenu = nullptr;
  PuzzleMenu = nullptr;
  // The buffer first: the font is still selected in it.
  DestroyBackBuffer(BackBuffer);
  BackBuffer = nullptr;
  if (BoardFont != nullptr) DeleteObject(BoardFont);
  BoardFont = nullptr;
  PostQuitMessage(0);
  return 0;
}

LRESULT OnPaint(HWND window, WPARAM, LPARAM) {
  RenderBoard(BackBuffer);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  PresentBackBuffer(dc, BackBuffer);
  EndPaint(window, &paint);
  return 0;
}

LRESULT OnClose(HWND window, WPARAM, LPARAM) {
  DestroyWindow(window);  // no question about an unsaved record
  return 0;
}

struct KeyBinding {
  WPARAM virtualKey;
  KeyHandler InputBindingSlots::*slot;
};

constexpr KeyBinding KeyTable[] = {
    {VK_BACK, &InputBindingSlots::keyBackspace}, {VK_TAB, &InputBindingSlots::keyTab},
    {VK_LEFT, &InputBindingSlots::keyLeft},      {VK_UP, &InputBindingSlots::keyUp},
    {VK_RIGHT, &InputBindingSlots::keyRight},    {VK_DOWN, &InputBindingSlots::keyDown},
    {VK_DELETE, &InputBindingSlots::keyDelete},
};

LRESULT OnKeyDown(HWND window, WPARAM wParam, LPARAM) {
  for (const KeyBinding& key : KeyTable) {
    if (key.virtualKey == wParam) {
      (InputBindings.*key.slot)();
      break;
    }
  }
  // Every key repaints, with a slot or without; none reaches DefWindowProcW.
  InvalidateRect(window, nullptr, TRUE);
  return 0;
}

// A press maps x (low word of lParam) to the column and y (high word) to the
// row, both taken as unsigned, and repaints whatever the slot did.
LRESULT OnButton(HWND window, LPARAM lParam, void (*dispatch)(std::int32_t, std::int32_t)) {
  const std::int32_t col = PixelToIndex(LOWORD(lParam));
  const std::int32_t row = PixelToIndex(HIWORD(lParam));
  dispatch(row, col);
  InvalidateRect(window, nullptr, TRUE);
  return 0;
}

LRESULT OnLeftButton(HWND window, WPARAM, LPARAM lParam) { return OnButton(window, lParam, DispatchLeftClick); }
LRESULT OnRightButton(HWND window, WPARAM, LPARAM lParam) { return OnButton(window, lParam, DispatchRightClick); }

LRESULT OnDropFiles(HWND, WPARAM wParam, LPARAM) {
  DropFilesCommand(reinterpret_cast<HDROP>(wParam));
  return 0;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void HelpCommand(UINT) { ShowInfoMessage(u"readmeをお読みください。"); }
void VersionCommand(UINT) { ShowInfoMessage(VersionText); }
void EditCommand(UINT) { EditModeCommand(); }
void OpenCommand(UINT) { OpenRecordCommand(); }
void JudgeMenuCommand(UINT) { JudgeCommand(); }
void AnswerCommand(UINT) { AutoAnswerCommand(); }
void ForbiddenCommand(UINT) { ForbiddenPointsCommand(); }
void CheckCommand(UINT) { CompositionCheckCommand(); }
void PartnerCommand(UINT) { PartnerItemCommand(); }
void VctJudgeMenuCommand(UINT) { VctJudgeCommand(); }
void VctAnswerCommand(UINT) { VctAutoAnswerCommand(); }

// Each handler decides itself whether to repaint.
struct CommandBinding {
  UINT first;
  UINT last;
  void (*handler)(UINT id);
};

constexpr CommandBinding CommandTable[] = {
    {1001, 1001, HelpCommand},       {1011, 1011, VersionCommand},
    {1101, 1101, EditCommand},       {1111, 1112, PuzzleModeCommand},
    {1201, 1201, OpenCommand},       {1211, 1215, SaveRecordCommand},
    {1301, 1301, JudgeMenuCommand},  {1311, 1311, AnswerCommand},
    {1141, 1141, ForbiddenCommand},  {1321, 1321, CheckCommand},
    {1151, 1151, PartnerCommand},    {1331, 1331, VctJudgeMenuCommand},
    {1341, 1341, VctAnswerCommand},
};

// The menu bar shown decides which commands can come; the mode is not checked.
LRESULT OnCommand(HWND, WPARAM wParam, LPARAM) {
  const UINT id = LOWORD(wParam);
  for (const CommandBinding& command : CommandTable) {
    if (id >= command.first && id <= command.last) {
      command.handler(id);
      break;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The message table
// ---------------------------------------------------------------------------

struct MessageBinding {
  UINT message;
  LRESULT (*handler)(HWND window, WPARAM wParam, LPARAM lParam);
};

constexpr MessageBinding MessageTable[] = {
    {WM_CREATE, OnCreate},           {WM_DESTROY, OnDestroy},
    {WM_PAINT, OnPaint},             {WM_CLOSE, OnClose},
    {WM_KEYDOWN, OnKeyDown},         {WM_COMMAND, OnCommand},
    {WM_LBUTTONDOWN, OnLeftButton},  {WM_RBUTTONDOWN, OnRightButton},
    {WM_EXITSIZEMOVE, OnExitSizeMove}, {WM_DROPFILES, OnDropFiles},
};

}  // namespace

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  for (const MessageBinding& binding : MessageTable) {
    if (binding.message == message) return binding.handler(window, wParam, lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
