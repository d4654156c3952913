// The command handlers: record files (open, the five saves, a dropped file),
// the mode switch, the forbidden points and the three puzzle commands. Each turns a result into the
// message box the user is shown.
#include "files/access.h"
#include "puzzle/check.h"
#include "puzzle/judge.h"
#include "puzzle/wait_dialog.h"
#include "record/record.h"
#include "rules/rules.h"
#include "shell/app.h"
#include "text/text.h"
#include "view/view.h"

// One temporary text shared, command by command, by the judge's report and
// the automatic answer's question.
static WCHAR CommandText[256];
// The name of a dropped file, as long as any name the open dialog gives.
static WCHAR DroppedName[FileNameSize];

// ---------------------------------------------------------------------------
// Record files
// ---------------------------------------------------------------------------

// -1 cancelled (nothing shown), 0 failed, anything else opened; the board
// is repainted in every case.
static void ReportOpen(std::int32_t result) {
  if (result == 0) {
    ShowWarningMessage(u"読み込みに失敗しました。");
  } else if (result != -1) {
    ShowInfoMessage(u"棋譜を開きました。");
  }
  InvalidateBoard();
}

void OpenRecordCommand() { ReportOpen(OpenRecord(nullptr)); }

// Saving changes nothing on the board, so nothing is repainted.
void SaveRecordCommand(UINT commandId) {
  const std::int32_t result = SaveRecord(static_cast<std::int32_t>(commandId) - 1211);
  if (result == -1) return;
  if (result == 0) {
    ShowWarningMessage(u"書き込みに失敗しました。");
  } else {
    ShowInfoMessage(u"棋譜を保存しました。");
  }
}

// The drop handle is released on every path, once the name has been read
// or the drop refused.
void DropFilesCommand(HDROP drop) {
  if (CurrentMode == PuzzleMode) {
    DragFinish(drop);
    ShowWarningMessage(u"編集モードで開いてください。");
    return;
  }
  if (DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0) != 1) {
    DragFinish(drop);
    return;
  }
  // A name longer than any file name the file calls take is a failed read:
  // cut short, it could name another file.
  if (DragQueryFileW(drop, 0, nullptr, 0) >= static_cast<UINT>(FileNameSize)) {
    DragFinish(drop);
    ReportOpen(0);
    return;
  }
  DragQueryFileW(drop, 0, DroppedName, FileNameSize);
  DragFinish(drop);
  if (AskConfirmation(u"棋譜を再生しますか？") == 0) return;
  ReportOpen(OpenRecord(DroppedName));
}

// The name given to the program at its start, as long as any name the open
// dialog gives.
static WCHAR StartName[FileNameSize];

void OpenStartRecord(const WCHAR* commandLine) {
  if (CommandLineArguments(commandLine, StartName, FileNameSize) != 1) return;
  // A name too long for the file calls comes back empty, which opens no file.
  if (OpenRecord(StartName) == 0) ShowWarningMessage(u"読み込みに失敗しました。");
  InvalidateBoard();
}

// ---------------------------------------------------------------------------
// Mode switch
// ---------------------------------------------------------------------------

void EditModeCommand() {
  if (CurrentMode == EditMode) return;
  RestoreShowFlags();
  CurrentMode = EditMode;
  InstallBindings(EditMode);
  SetMenu(MainWindow(), EditMenu);
  DrawMenuBar(MainWindow());
  InvalidateBoard();  // the moves of the puzzle stay in the record
}

// 1111 "黒先": colour 2, Black attacks and White counts as having moved
// last; 1112 "白先": colour 1.
void PuzzleModeCommand(UINT commandId) {
  const std::int32_t colour = 1113 - static_cast<std::int32_t>(commandId);
  if (EnterPuzzleMode(colour)) {
    CurrentMode = PuzzleMode;
    InstallBindings(PuzzleMode);
    SetMenu(MainWindow(), PuzzleMenu);
    DrawMenuBar(MainWindow());
    InvalidateBoard();
    return;
  }
  // A pass just made cannot start a puzzle; it is taken back. The board is
  // not repainted here, so its removal shows at the next repaint.
  if (IsPassNode()) TakeBackMove();
  ShowWarningMessage(u"詰連珠モードを開始できません。");
}

// The check mark of "禁点表示" in every menu, so that both modes show it alike.
void ForbiddenPointsCommand() {
  ShowForbiddenPoints ^= 1;
  const UINT mark = MF_BYCOMMAND | (ShowForbiddenPoints != 0 ? MF_CHECKED : MF_UNCHECKED);
  const HMENU menus[] = {EditMenu, PuzzleMenu, EnglishEditMenu, EnglishPuzzleMenu};
  for (HMENU menu : menus) CheckMenuItem(menu, 1141, mark);
  DrawMenuBar(MainWindow());
  InvalidateBoard();
}

// ---------------------------------------------------------------------------
// Puzzle commands
// ---------------------------------------------------------------------------

// Verdict texts for the codes -2 ... 3, in order.
static const WCHAR* const VerdictTexts[] = {
    u"四を止めていません。",  // -2
    u"禁手を打っています。",  // -1
    u"四を打っていません。",  //  0
    u"正しい四追いです。",    //  1
    u"勝ち形を打ちました。",  //  2
    u"防ぎがありません。",    //  3
};
constexpr std::int32_t LowestVerdict = -2;
constexpr std::int32_t VerdictCount = sizeof VerdictTexts / sizeof VerdictTexts[0];

void JudgeCommand() {
  const std::int32_t verdict = JudgeSequence();
  const std::int32_t n = JudgedMoveNumber();  // read after the judge has run
  wsprintfW(CommandText, u"[%d手目]\r\n", n);
  const std::int32_t index = verdict - LowestVerdict;
  const WCHAR* text =
      (index >= 0 && index < VerdictCount) ? VerdictTexts[index] : u"判定に失敗しました。";
  AppendText(CommandText, 256, text);
  ShowInfoMessage(CommandText);  // the information icon for every verdict
  InvalidateBoard();
}

void AutoAnswerCommand() {
  CommandText[0] = 0;
  AppendText(CommandText, 256, u"四追い勝ちの正解手順を表示します。");
  AppendText(CommandText, 256, u"\r\n");
  AppendText(CommandText, 256, u"よろしいですか？");
  if (AskConfirmation(CommandText) == 0) return;
  const std::int32_t rc = AutoAnswer();
  if (rc == -1) {
    ShowWarningMessage(u"自動解答の実行に失敗しました。");
  } else if (rc == 0) {
    ShowInfoMessage(u"四追い勝ちが見つかりません。");
  } else if (rc == AutoAnswerStopped) {
    ShowInfoMessage(u"自動解答を中止しました。");  // the search found nothing out
  } else if (rc == 1) {
    ShowInfoMessage(u"四追い勝ちが見つかりました。");
    ShowElapsedTime(static_cast<std::int32_t>(LastJobMilliseconds()));
  }
  InvalidateBoard();
}

// The composer's check: the report of alternatives, one "[n手目]" line per
// attacker move that has some. A report too long for the box ends in "…".
static WCHAR CheckReport[4096];
constexpr int CheckReportSize = sizeof CheckReport / sizeof CheckReport[0];

static void AppendPoint(WCHAR* line, int capacity, std::int32_t point) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, point);
  WCHAR name[8] = {u' ', static_cast<WCHAR>(u'A' + col), 0};
  WCHAR digits[12];
  AppendText(name, 8, FormatDecimal(row + 1, digits));
  AppendText(line, capacity, name);
}

static void BuildCheckReport(CheckOutcome outcome) {
  CheckReport[0] = 0;
  AppendText(CheckReport, CheckReportSize,
             outcome == CheckUnique ? u"余詰はありません。" : u"余詰があります。");
  for (std::int32_t move = 0; move < MaxCheckMoves && CheckLine[2 * move] != -1; ++move) {
    WCHAR line[1024];
    wsprintfW(line, u"\r\n[%d手目]", move + 1);
    std::int32_t any = 0;
    for (std::int32_t point = 0; point < BoardSize * BoardSize; ++point) {
      if (!CheckAlternatives[move][point]) continue;
      AppendPoint(line, 1024, point);
      any = 1;
    }
    if (!any) continue;
    if (TextLength(CheckReport) + TextLength(line) + 3 >= CheckReportSize) {
      AppendText(CheckReport, CheckReportSize, u"\r\n…");
      return;
    }
    AppendText(CheckReport, CheckReportSize, line);
  }
}

// Runs behind the wait dialog from the puzzle's start, as the automatic
// answer does, and plays the answer the same way before showing the report.
void CompositionCheckCommand() {
  RewindToMoveNumber(PuzzleStartNumber);
  SetLastColor(PuzzleStartColor);
  CopyGridToWorkBoard();
  // A job that cannot start leaves this as it is: no answer.
  CheckResult = CheckNoVcf;
  if (RunJobWithWaitDialog(CheckThreadProc, nullptr) == 0) {
    ShowWarningMessage(u"余詰検討の実行に失敗しました。");
    InvalidateBoard();
    return;
  }
  const CheckOutcome outcome = CheckResult;
  CheckResult = CheckNoVcf;
  if (outcome == CheckNoVcf) {
    ShowInfoMessage(u"四追い勝ちが見つかりません。");
  } else if (outcome == CheckStopped) {
    ShowInfoMessage(u"余詰検討を中止しました。");
  } else {
    for (const std::int32_t* entry = CheckLine; *entry != -1; ++entry) {
      std::int32_t row = 0;
      std::int32_t col = 0;
      SplitPointIndex(&row, &col, *entry);
      PlayMove(row, col);
    }
    BuildCheckReport(outcome);
    ShowInfoMessage(CheckReport);
  }
  InvalidateBoard();
}
