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
// 1 while "禁点表示" is checked: the picture marks Black's forbidden points
// whenever Black is to move. 0 at start-up; written by its menu command.
extern std::int32_t ShowForbiddenPoints;
// 1 from a close request made while the wait box was up until the window
// closes: the search is stopped, and no box is shown any more.
extern std::int32_t CloseRequested;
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

// Splits a command line as the platform's programs do: arguments apart at
// blanks and tabs outside quotes; 2n backslashes before a quote are n and the
// quote opens or closes quoting, 2n + 1 are n and a quote that is part of
// the argument; other backslashes are themselves. Returns the number of
// arguments and puts the first into first (capacity characters with the
// terminator), or an empty text when it does not fit. A null line has none.
std::int32_t CommandLineArguments(const WCHAR* line, WCHAR* first, std::int32_t capacity);

// The record named by a command line of exactly one argument opens as a
// dropped file does, without the question; a failure shows the warning of
// the open command, a success no box. Any other command line does nothing.
void OpenStartRecord(const WCHAR* commandLine);

// ---------------------------------------------------------------------------
// Message boxes: modal, owned by MainWindow, empty caption
// ---------------------------------------------------------------------------

void ShowInfoMessage(const WCHAR* text);     // OK, information icon
void ShowWarningMessage(const WCHAR* text);  // OK, warning icon
std::int32_t AskConfirmation(const WCHAR* text);  // OK/Cancel, question icon; 1 for OK

// Shows "経過時間=hh:mm:ss" (capped at 99:59:59) in an information box, as
// after a found answer.
void ShowElapsedTime(std::int32_t milliseconds);

// ---------------------------------------------------------------------------
// Window procedure
// ---------------------------------------------------------------------------

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// 1 when WM_COMMAND with this id (resources/ids.h) reaches a handler.
std::int32_t HasCommandHandler(UINT id);

// ---------------------------------------------------------------------------
// Input bindings: nine slots, refilled on every change of mode
// ---------------------------------------------------------------------------

typedef void (*ClickHandler)(std::int32_t row, std::int32_t col);
typedef void (*KeyHandler)();

// No slot is ever null: a slot with nothing to do in a mode holds a handler
// that does nothing.
struct InputBindingSlots {
  ClickHandler leftClick;     // left button on a board point
  ClickHandler rightClick;    // right button on a board point
  KeyHandler keyUp;           // VK_UP
  KeyHandler keyDown;         // VK_DOWN
  KeyHandler keyLeft;         // VK_LEFT
  KeyHandler keyRight;        // VK_RIGHT
  KeyHandler keyBackspace;    // VK_BACK
  KeyHandler keyDelete;       // VK_DELETE
  KeyHandler keyTab;          // VK_TAB
};

extern InputBindingSlots InputBindings;

// 0 EditMode, 1 PuzzleMode; any other value leaves the table as it is.
void InstallBindings(std::int32_t mode);
// Call the click slot unless row or col is -1 (a press off the board).
void DispatchLeftClick(std::int32_t row, std::int32_t col);
void DispatchRightClick(std::int32_t row, std::int32_t col);

// ---------------------------------------------------------------------------
// Menu commands and dropped files
// ---------------------------------------------------------------------------

// The command ids are named in resources/ids.h; window.cpp's command table
// maps them to these.
void OpenRecordCommand();                 // CommandOpen
void SaveRecordCommand(UINT commandId);   // CommandSaveNative ... CommandSaveDiagram
void DropFilesCommand(HDROP drop);        // WM_DROPFILES
void EditModeCommand();                   // CommandEditMode
void PuzzleModeCommand(UINT commandId);   // CommandBlackAttacks, CommandWhiteAttacks
void JudgeCommand();                      // CommandJudge
void AutoAnswerCommand();                 // CommandAutoAnswer
void ForbiddenPointsCommand();            // CommandForbiddenPoints "禁点表示": marks on or off
void CompositionCheckCommand();           // CommandCompositionCheck "余詰検討"
void PartnerItemCommand();                // CommandPartner "受け手を担当": the partner on or off
void VctJudgeCommand();                   // CommandVctJudge "三追い" "判定"
void VctAutoAnswerCommand();              // CommandVctAutoAnswer "三追い" "自動解答"
void SavePictureCommand(UINT commandId);  // CommandPictureSvg ... CommandPicturePdf "画像で保存"
void PictureNumberingCommand();           // CommandPictureFromCurrent "現局面から番号": on or off
// 1 while "現局面から番号" is checked; 0 at start-up.
extern std::int32_t PictureNumbersFromCurrent;
// The partner's answer to the attacker's move just played in PuzzleMode,
// with its box; nothing while "受け手を担当" is unchecked.
void PartnerMoveCommand();

// Invalidates the whole main window with erasing; the repaint comes as WM_PAINT.
void InvalidateBoard();

// The composer's check's report of a unique or not unique outcome from
// CheckLine and CheckAlternatives: the verdict, the line's length, then
// "\r\n[n手目]" and the alternatives' points for each attacker move that
// has some. Lines that do not fit the box's 4095 characters give way to a
// last "\r\n…".
const WCHAR* BuildCheckReport(std::int32_t outcome);  // a CheckOutcome (engine/check.h)
