// The window procedure of the main window: a table from message to handler,
// the key table feeding the input slots, and the command table.
#include "analysis/analysis_app.h"
#include "library/library_window.h"
#include "platform/controls.h"
#include "puzzle/job.h"
#include "puzzle/wait_dialog.h"
#include "record/record.h"
#include "resources/ids.h"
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
  AnalysisShutdown();  // the engine gets END, then a kill a second later
  PostQuitMessage(0);
  return 0;
}

LRESULT OnPaint(HWND window, WPARAM, LPARAM) {
  const PaintOptions options = {CurrentMode == EditMode, ShowMoveNumbers != 0, ShowNextMarks != 0,
                                ShowForbiddenPoints != 0, &ScreenPalette, 0};
  AnalysisBeforePaint();  // a new position goes to the engine before the old lines are drawn
  RenderBoard(BackBuffer, options);
  if (CurrentMode == EditMode) PaintAnalysisMarks(BackBuffer);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  PresentBackBuffer(dc, BackBuffer);
  EndPaint(window, &paint);
  return 0;
}

LRESULT OnClose(HWND window, WPARAM, LPARAM) {
  // While the wait box is up the close stops the search; the window closes
  // as soon as the command that waited has returned (MainWindowProc).
  if (CurrentWaitDialogState().dialog != nullptr) {
    CloseRequested = 1;
    RequestCancel();
    return 0;
  }
  if (!IsWindowEnabled(window)) return 0;  // a message box or file dialog is up
  // A changed library is asked about; the record never is.
  if (!CloseLibraryWindow()) return 0;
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
  if (wParam == VK_F5 && CurrentMode == EditMode) AnalyseCommand();  // "検討開始"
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
void PictureFromCurrentCommand(UINT) { PictureNumberingCommand(); }
void CheckCommand(UINT) { CompositionCheckCommand(); }
void PartnerCommand(UINT) { PartnerItemCommand(); }
void VctJudgeMenuCommand(UINT) { VctJudgeCommand(); }
void VctAnswerCommand(UINT) { VctAutoAnswerCommand(); }
void ChooseEngineMenuCommand(UINT) { ChooseEngineCommand(); }
void AnalyseMenuCommand(UINT) { AnalyseCommand(); }
void TakeLineMenuCommand(UINT) { TakeLineCommand(); }
void EngineInfoMenuCommand(UINT) { EngineInfoCommand(); }
void LibraryOpenCommand(UINT) { OpenLibraryWindow(MainWindow(), AppInstance(), nullptr); }

// Each handler decides itself whether to repaint.
struct CommandBinding {
  UINT first;
  UINT last;
  void (*handler)(UINT id);
};

constexpr CommandBinding CommandTable[] = {
    {CommandHelp, CommandHelp, HelpCommand},
    {CommandVersion, CommandVersion, VersionCommand},
    {CommandEditMode, CommandEditMode, EditCommand},
    {CommandBlackAttacks, CommandWhiteAttacks, PuzzleModeCommand},
    {CommandOpen, CommandOpen, OpenCommand},
    {CommandLibraryOpen, CommandLibraryOpen, LibraryOpenCommand},
    {CommandSaveNative, CommandSaveDiagram, SaveRecordCommand},
    {CommandJudge, CommandJudge, JudgeMenuCommand},
    {CommandAutoAnswer, CommandAutoAnswer, AnswerCommand},
    {CommandForbiddenPoints, CommandForbiddenPoints, ForbiddenCommand},
    {CommandPictureSvg, CommandPicturePdf, SavePictureCommand},
    {CommandPictureFromCurrent, CommandPictureFromCurrent, PictureFromCurrentCommand},
    {CommandCompositionCheck, CommandCompositionCheck, CheckCommand},
    {CommandPartner, CommandPartner, PartnerCommand},
    {CommandVctJudge, CommandVctJudge, VctJudgeMenuCommand},
    {CommandVctAutoAnswer, CommandVctAutoAnswer, VctAnswerCommand},
    {CommandChooseEngine, CommandChooseEngine, ChooseEngineMenuCommand},
    {CommandAnalyse, CommandAnalyse, AnalyseMenuCommand},
    {CommandLines1, CommandLines5, CandidateLinesCommand},
    {CommandTakeLine, CommandTakeLine, TakeLineMenuCommand},
    {CommandPlayBlack, CommandStopGame, EngineGameCommand},
    {CommandEngineInfo, CommandEngineInfo, EngineInfoMenuCommand},
};

const CommandBinding* FindCommand(UINT id) {
  for (const CommandBinding& command : CommandTable) {
    if (id >= command.first && id <= command.last) return &command;
  }
  return nullptr;
}

// The menu bar shown decides which commands can come; the mode is not checked.
LRESULT OnCommand(HWND, WPARAM wParam, LPARAM) {
  const UINT id = LOWORD(wParam);
  if (const CommandBinding* command = FindCommand(id)) command->handler(id);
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

std::int32_t HasCommandHandler(UINT id) { return FindCommand(id) != nullptr ? 1 : 0; }

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages dispatched inside a modal loop of an outer one nest here.
  static std::int32_t depth = 0;
  ++depth;
  LRESULT result = 0;
  bool handled = false;
  for (const MessageBinding& binding : MessageTable) {
    if (binding.message == message) {
      result = binding.handler(window, wParam, lParam);
      handled = true;
      break;
    }
  }
  if (!handled) result = DefWindowProcW(window, message, wParam, lParam);
  --depth;
  // A close asked for while a search ran: the search has stopped and the
  // command that waited for it has returned.
  if (depth == 0 && CloseRequested && message != WM_DESTROY && CurrentWaitDialogState().dialog == nullptr &&
      IsWindowEnabled(window)) {
    CloseRequested = 0;
    DestroyWindow(window);
  }
  return result;
}
