// The command handlers: record files (open, the five saves, a dropped file),
// the mode switch, the forbidden points, the puzzle commands by fours and by
// threes and the partner. Each turns a result into the message box the user
// is shown; the puzzle commands themselves are in puzzle/puzzle_commands.h.
#include "engine/check.h"
#include "engine/rules.h"
#include "engine/vct.h"
#include "files/access.h"
#include "files/formats.h"
#include "library/library_window.h"
#include "puzzle/check_job.h"
#include "puzzle/judge.h"
#include "puzzle/puzzle_commands.h"
#include "puzzle/wait_dialog.h"
#include "record/record.h"
#include "resources/ids.h"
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

// A RenLib library, or an SGF tree too large for the record, goes to the
// library window instead.
void OpenRecordCommand() {
  FileDialogRecord.hwndOwner = MainWindow();
  for (WCHAR& ch : FileNameBuffer) ch = 0;
  if (!GetOpenFileNameW(&FileDialogRecord)) {
    ReportOpen(-1);
    return;
  }
  if (OpenLibraryInstead(MainWindow(), AppInstance(), FileNameBuffer)) return;
  ReportOpen(OpenRecord(MainWindow(), FileNameBuffer));
}

// The save commands run in the order of the format indices.
static_assert(NativeFormat == 0 && CommandSaveRdfa - CommandSaveNative == RdfaFormat &&
              CommandSaveHangame - CommandSaveNative == HangameFormat &&
              CommandSaveSgf - CommandSaveNative == SgfFormat &&
              CommandSaveDiagram - CommandSaveNative == DiagramFormat);
// The wait dialog's template is the resources' (puzzle/ names it for itself).
static_assert(WaitDialogId == DialogWait);

// Saving changes nothing on the board, so nothing is repainted.
void SaveRecordCommand(UINT commandId) {
  const std::int32_t format = static_cast<std::int32_t>(commandId - CommandSaveNative);
  // The Hangame list has no place for setup stones: never drop them unasked.
  if (format == HangameFormat && RecordHasSetupStones() &&
      !AskConfirmation(u"この形式では置石が保存されません。保存しますか？")) {
    return;
  }
  const std::int32_t result = SaveRecord(MainWindow(), format);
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
  if (OpenLibraryInstead(MainWindow(), AppInstance(), DroppedName)) return;
  if (AskConfirmation(u"棋譜を再生しますか？") == 0) return;
  ReportOpen(OpenRecord(MainWindow(), DroppedName));
}

// The name given to the program at its start, as long as any name the open
// dialog gives.
static WCHAR StartName[FileNameSize];

void OpenStartRecord(const WCHAR* commandLine) {
  if (CommandLineArguments(commandLine, StartName, FileNameSize) != 1) return;
  if (OpenLibraryInstead(MainWindow(), AppInstance(), StartName)) return;
  // A name too long for the file calls comes back empty, which opens no file.
  if (OpenRecord(MainWindow(), StartName) == 0) ShowWarningMessage(u"読み込みに失敗しました。");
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

// "黒先": colour 2, Black attacks and White counts as having moved last;
// "白先": colour 1.
void PuzzleModeCommand(UINT commandId) {
  const std::int32_t colour = commandId == CommandBlackAttacks ? White : Black;
  // Why a position is refused, indexed by PuzzleRefusal.
  static const WCHAR* const RefusalTexts[] = {
      u"",
      u"詰連珠モードを開始できません。\r\nこの局面の後に手があります（Ctrl＋Deleteで消せます）。",
      u"詰連珠モードを開始できません。\r\n盤上に五連があります。",
      u"詰連珠モードを開始できません。\r\n攻め方にすでに四があります。",
      u"詰連珠モードを開始できません。\r\n受け方の四を一手で止められません。",
  };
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
  const PuzzleRefusal refusal = PuzzleRefusalOf(colour);  // WorkBoard is the position refused
  if (IsPassNode()) TakeBackMove();
  ShowWarningMessage(RefusalTexts[refusal]);
}

// The check mark of "禁点表示" in every menu, so that both modes show it alike.
void ForbiddenPointsCommand() {
  ShowForbiddenPoints ^= 1;
  const UINT mark = MF_BYCOMMAND | (ShowForbiddenPoints != 0 ? MF_CHECKED : MF_UNCHECKED);
  const HMENU menus[] = {EditMenu, PuzzleMenu, EnglishEditMenu, EnglishPuzzleMenu};
  for (HMENU menu : menus) CheckMenuItem(menu, CommandForbiddenPoints, mark);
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

// The question before an automatic answer: the line, a line break, and
// "よろしいですか？".
static std::int32_t AskBeforeAnswer(const WCHAR* what) {
  CommandText[0] = 0;
  AppendText(CommandText, 256, what);
  AppendText(CommandText, 256, u"\r\n");
  AppendText(CommandText, 256, u"よろしいですか？");
  return AskConfirmation(CommandText);
}

void AutoAnswerCommand() {
  if (AskBeforeAnswer(u"四追い勝ちの正解手順を表示します。") == 0) return;
  const std::int32_t rc = AutoAnswer(MainWindow(), AppInstance());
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

void ShowElapsedTime(std::int32_t milliseconds) {
  std::int32_t h = milliseconds / 3600000;
  std::int32_t m = (milliseconds / 60000) % 60;
  std::int32_t s = (milliseconds / 1000) % 60;
  // A negative value is a running time of 2^31 ms or more seen through the
  // signed parameter: far beyond the cap, and its negative fields would not
  // fit the text.
  if (h > 99 || milliseconds < 0) {
    h = 99;
    m = 59;
    s = 59;
  }
  WCHAR text[16];
  wsprintfW(text, u"経過時間=%02d:%02d:%02d", h, m, s);
  if (!CloseRequested) MessageBoxW(MainWindow(), text, u"", MB_ICONINFORMATION);
}

// The composer's check: the verdict, the length of the shortest line in
// attacker moves, and one "[n手目]" line per attacker move that has
// alternatives. A report too long for the box ends in "…".
static WCHAR CheckReport[4096];
constexpr int CheckReportSize = sizeof CheckReport / sizeof CheckReport[0];

// " H8": a blank, the column letter from A and the row number from 1.
static void AppendPoint(WCHAR* line, int capacity, std::int32_t point) {
  WCHAR name[PointNameSize];
  AppendText(line, capacity, u" ");
  AppendText(line, capacity, FormatPointName(point, name));
}

const WCHAR* BuildCheckReport(CheckOutcome outcome) {
  CheckReport[0] = 0;
  AppendText(CheckReport, CheckReportSize,
             outcome == CheckUnique ? u"余詰はありません。" : u"余詰があります。");
  WCHAR length[64];
  wsprintfW(length, u"\r\n最短手順：%d手", AttackerMoves(CheckLine));
  AppendText(CheckReport, CheckReportSize, length);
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
      return CheckReport;
    }
    AppendText(CheckReport, CheckReportSize, line);
  }
  return CheckReport;
}

// Runs behind the wait dialog from the puzzle's start, as the automatic
// answer does, and plays the answer the same way before showing the report.
void CompositionCheckCommand() {
  const CheckOutcome outcome = CompositionCheck(MainWindow(), AppInstance());
  if (outcome == CheckNotRun) {
    ShowWarningMessage(u"余詰検討の実行に失敗しました。");
  } else if (outcome == CheckNoVcf) {
    ShowInfoMessage(u"四追い勝ちが見つかりません。");
  } else if (outcome == CheckStopped) {
    ShowInfoMessage(u"余詰検討を中止しました。");
  } else {
    BuildCheckReport(outcome);
    ShowInfoMessage(CheckReport);
  }
  InvalidateBoard();
}

// ---------------------------------------------------------------------------
// By threes: the judge, the automatic answer and the partner
// ---------------------------------------------------------------------------

// Verdict texts of the judge by threes, in the order of the codes
// VctNotAThreat ... VctWinningShape.
static const WCHAR* const VctVerdictTexts[] = {
    u"三も四も打っていません。",  // VctNotAThreat
    u"勝てない手です。",          // VctCannotWin
    u"四を止めていません。",      // VctFourNotStopped
    u"禁手を打っています。",      // VctForbiddenMove
    u"正しい三追いです。",        // VctCorrectSoFar
    u"勝ち形を打ちました。",      // VctWinningShape
    u"勝てますが最短ではありません。（最短%d手、この手では%d手）",  // VctWinsLonger
};
constexpr std::int32_t VctVerdictCount = sizeof VctVerdictTexts / sizeof VctVerdictTexts[0];
static_assert(VctNotAThreat == 0 && VctWinsLonger == VctVerdictCount - 1,
              "the texts follow the verdict codes");

void VctJudgeCommand() {
  const VctJudgeOutcome outcome = VctJudge(MainWindow(), AppInstance());
  if (outcome.verdict == VctJudgeFailed) {
    ShowWarningMessage(u"三追い判定の実行に失敗しました。");
    InvalidateBoard();
    return;
  }
  if (outcome.verdict == VctJudgeStopped) {
    ShowInfoMessage(u"三追い判定を中止しました。");
    InvalidateBoard();
    return;
  }
  wsprintfW(CommandText, u"[%d手目]\r\n", outcome.moveNumber);
  const WCHAR* text = (outcome.verdict >= 0 && outcome.verdict < VctVerdictCount)
                          ? VctVerdictTexts[outcome.verdict]
                          : u"判定に失敗しました。";
  if (outcome.verdict == VctWinsLonger) {
    WCHAR longer[96];
    wsprintfW(longer, text, static_cast<int>(outcome.shortest), static_cast<int>(outcome.longer));
    AppendText(CommandText, 256, longer);
  } else {
    AppendText(CommandText, 256, text);
  }
  ShowInfoMessage(CommandText);
  InvalidateBoard();
}

void VctAutoAnswerCommand() {
  if (AskBeforeAnswer(u"三追い勝ちの正解手順を表示します。") == 0) return;
  const VctAnswerOutcome outcome = VctAutoAnswer(MainWindow(), AppInstance());
  if (outcome.result == VctAnswerFailed) {
    ShowWarningMessage(u"三追い自動解答の実行に失敗しました。");
  } else if (outcome.result == VctStopped) {
    ShowInfoMessage(u"三追い自動解答を中止しました。");  // the search found nothing out
  } else if (outcome.result == VctNone) {
    ShowInfoMessage(u"三追い勝ちが見つかりません。");
  } else {
    wsprintfW(CommandText, u"三追い勝ちが見つかりました。(%d手)", outcome.result);
    if (outcome.threatDepth >= 2) AppendText(CommandText, 256, u"\r\n四三の脅威を含む勝ちです。");
    if (outcome.mainLineLeftOut != 0) {
      AppendText(CommandText, 256, u"\r\n棋譜に空きがないため、正解手順を棋譜に入れられません。");
    }
    if (outcome.repliesLeftOut > 0) {
      WCHAR line[64];
      wsprintfW(line, u"\r\n棋譜に入りきらない受けが%d手あります。", outcome.repliesLeftOut);
      AppendText(CommandText, 256, line);
    }
    if (outcome.sameAnswer > 0) {
      WCHAR line[64];
      wsprintfW(line, u"\r\n同じ応手で勝てる受け：%d手", outcome.sameAnswer);
      AppendText(CommandText, 256, line);
    }
    ShowInfoMessage(CommandText);
    ShowElapsedTime(static_cast<std::int32_t>(LastJobMilliseconds()));
  }
  InvalidateBoard();
}

// The check mark of "受け手を担当" in both menu bars of PuzzleMode.
void PartnerItemCommand() {
  PartnerDefends ^= 1;
  const UINT mark = MF_BYCOMMAND | (PartnerDefends != 0 ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(PuzzleMenu, CommandPartner, mark);
  CheckMenuItem(EnglishPuzzleMenu, CommandPartner, mark);
  DrawMenuBar(MainWindow());
}

// Why a refused move has no reply to show.
static const WCHAR* RefusalReason(VctMoveKind kind) {
  if (kind == VctMoveForbidden) return u"禁手を打っています。";
  if (kind == VctMoveNeither) return u"三も四も打っていません。";
  return u"勝てない手です。";
}

void PartnerMoveCommand() {
  if (!PartnerDefends || CurrentMode != PuzzleMode) return;
  const PartnerOutcome outcome = PartnerAnswer(MainWindow(), AppInstance());
  switch (outcome.action) {
    case PartnerAction::None:
    case PartnerAction::Replied:
    case PartnerAction::Stopped:  // the user asked for it: the move stays, unanswered
      return;
    case PartnerAction::Won:
      InvalidateBoard();
      ShowInfoMessage(u"勝ちました。");
      return;
    case PartnerAction::Refused: {
      // The move stays on the board; the usual key takes it back.
      wsprintfW(CommandText, u"この手では勝てません。\r\n[%d手目]", outcome.moveNumber);
      if (outcome.reply != -1) {
        AppendPoint(CommandText, 256, outcome.reply);
      } else {
        AppendText(CommandText, 256, RefusalReason(outcome.kind));
      }
      InvalidateBoard();
      ShowInfoMessage(CommandText);
      return;
    }
    case PartnerAction::Failed:
      InvalidateBoard();
      ShowWarningMessage(u"受け手の実行に失敗しました。");
      return;
  }
}
