// The puzzle commands: the answers by fours and by threes, the composer's
// check, the judge by threes and the partner.
#include "puzzle/check_job.h"
#include "puzzle/puzzle_commands.h"

#include "engine/rules.h"
#include "engine/vcf.h"
#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "puzzle/vcf_job.h"
#include "puzzle/vct_job.h"
#include "puzzle/vct_record.h"
#include "puzzle/wait_dialog.h"
#include "record/engine_board.h"
#include "record/record.h"

std::int32_t PartnerDefends = 0;

namespace {

// A block the defender may play against the attacker's four at point (the
// stone on board): the first completion point that is legal for it, or -1
// when there is none (no four, or every block forbidden for Black).
std::int32_t LegalBlock(RenjuBoard& board, std::int32_t attacker, std::int32_t point) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, point);
  std::int32_t first = -1;
  std::int32_t second = -1;
  if (CountFours(board, attacker, row, col, &first, &second) == 0) return -1;
  for (const std::int32_t block : {first, second}) {
    if (block == -1) continue;
    SplitPointIndex(&row, &col, block);
    if ((attacker ^ 3) == Black && IsForbidden(board, row, col)) continue;
    return block;
  }
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Playing into the record
// ---------------------------------------------------------------------------

void PlayLine(const std::int32_t* line) {
  for (const std::int32_t* entry = line; *entry != -1; ++entry) {
    std::int32_t row = 0;
    std::int32_t col = 0;
    SplitPointIndex(&row, &col, *entry);
    PlayMove(row, col);
  }
}

// ---------------------------------------------------------------------------
// By fours
// ---------------------------------------------------------------------------

std::int32_t AutoAnswer(HWND owner, HINSTANCE instance) {
  ReturnToPuzzleStart();
  // A job that cannot start leaves the flag as it is: no stale "Stop" of an
  // earlier job may turn that into a stopped search.
  CancelFlag.store(0);
  if (RunJobWithWaitDialog(owner, instance, SolverThreadProc, nullptr) == 0) return -1;
  // The search reads the flag after every step, so an answer missing while
  // the flag is raised is one the search did not finish looking for.
  if (SolverResult == nullptr) return IsCancelRequested() ? AutoAnswerStopped : 0;
  PlayLine(SolverResult);
  SolverResult = nullptr;
  return 1;
}

CheckOutcome CompositionCheck(HWND owner, HINSTANCE instance) {
  ReturnToPuzzleStart();
  // A job that cannot start leaves this as it is: no answer.
  CheckResult = CheckNoVcf;
  if (RunJobWithWaitDialog(owner, instance, CheckThreadProc, nullptr) == 0) return CheckNotRun;
  const CheckOutcome outcome = CheckResult;
  CheckResult = CheckNoVcf;
  if (outcome == CheckUnique || outcome == CheckNotUnique) PlayLine(CheckLine);
  return outcome;
}

// ---------------------------------------------------------------------------
// By threes
// ---------------------------------------------------------------------------

// The wait dialog's caption while the answer runs: the limit being searched.
static void VctAnswerCaption(WCHAR* text) {
  const std::int32_t depth = WorkerVctSearcher().SearchDepth();
  if (depth <= 0) {
    wsprintfW(text, u"しばらくおまちください");
  } else {
    wsprintfW(text, u"しばらくおまちください（%d手）", depth);
  }
}

// The record before the proof goes into it, put back when its main line
// does not fit.
static RecordSnapshot BeforeProof;

VctAnswerOutcome VctAutoAnswer(HWND owner, HINSTANCE instance) {
  ReturnToPuzzleStart();
  VctJobStart = WorkBoard;
  VctJobStart.lastColor = PuzzleStartColor;
  VctAnswerResult = VctJobNotRun;
  VctAnswerProof.nodeCount = 0;
  WorkerVctSearcher();  // made here, before the worker and the caption read it
  const WaitJob job = {VctAnswerThreadProc, nullptr, VctAnswerCaption, 0};
  if (RunWaitJob(owner, instance, job) == 0) return {VctAnswerFailed, 0, 0};
  const std::int32_t result = VctAnswerResult;
  VctAnswerResult = VctJobNotRun;
  if (result == VctJobNotRun) return {VctAnswerFailed, 0, 0};
  if (result <= 0 || VctAnswerProof.nodeCount <= 1) return {result <= 0 ? result : VctNone, 0, 0};
  std::int32_t line[2 * VctMaxLimit + 2];
  const std::int32_t moves = ProofMainLine(VctAnswerProof, line, 2 * VctMaxLimit + 2);
  std::int32_t plies = 0;
  while (plies < 2 * VctMaxLimit + 2 && line[plies] >= 0) ++plies;
  ProofRecordReport report = {0, 0, 0};
  MoveNode* const start = GetCurrentNode();
  const std::int32_t tries = ChildCount();
  TakeRecordSnapshot(&BeforeProof);
  PlayProofIntoRecord(VctAnswerProof, &report);
  const std::int32_t sameAnswer = VctAnswerProof.sameAnswer;
  const std::int32_t threatDepth = VctAnswerProof.threatDepth;
  VctAnswerProof.nodeCount = 0;
  if (report.mainLineMoves < plies) {
    // A main line cut short would show a line that does not win: the record
    // is put back as it was, and the box says the answer had no room.
    RestoreRecordSnapshot(&BeforeProof);
    VctAnswerOutcome outcome = {moves, 0, sameAnswer, threatDepth};
    outcome.mainLineLeftOut = 1;
    return outcome;
  }
  // The proof's first move came after the user's tries: it becomes the
  // start's first child, so that the answer is the main line, and the board
  // shows that line played out, as the answer by fours leaves it.
  JumpToNode(start);
  SetLastColor(PuzzleStartColor);
  if (ChildCount() > tries) {
    PromoteChild(tries);
    MoveNode* end = start->children[0];
    while (end->children[0] != nullptr) end = end->children[0];
    JumpToNode(end);
  }
  return {moves, report.repliesLeftOut, sameAnswer, threatDepth};
}

VctJudgeOutcome VctJudge(HWND owner, HINSTANCE instance) {
  MoveNode* const end = GetCurrentNode();
  ReturnToPuzzleStart();
  MoveNode* const start = GetCurrentNode();
  // The path from the start down to where the cursor was, then the main
  // line below it. A pass ends the line: it has no point to judge.
  VctJobLineCount = 0;
  std::int32_t depth = 0;
  const MoveNode* node = end;
  while (node != nullptr && node != start) {
    ++depth;
    node = node->parent;
  }
  if (node == start && depth <= NodePoolSize) {
    VctJobLineCount = depth;
    node = end;
    for (std::int32_t i = depth - 1; i >= 0; --i) {
      VctJobLine[i] = node->row == -1 ? -1 : ToPointIndex(node->row, node->col);
      node = node->parent;
    }
    for (node = end->children[0]; node != nullptr && VctJobLineCount < NodePoolSize;
         node = node->children[0]) {
      VctJobLine[VctJobLineCount++] = node->row == -1 ? -1 : ToPointIndex(node->row, node->col);
    }
    for (std::int32_t i = 0; i < VctJobLineCount; ++i) {
      if (VctJobLine[i] == -1) {
        VctJobLineCount = i;
        break;
      }
    }
  }
  VctJobStart = WorkBoard;
  VctJobStart.lastColor = PuzzleStartColor;
  VctJudgeResult = VctJobNotRun;
  VctJudgeMoveNumber = 0;
  WorkerVctSearcher();
  const WaitJob job = {VctJudgeThreadProc, nullptr, nullptr, PartnerGraceMs};
  const std::int32_t ran = RunWaitJob(owner, instance, job);
  // Back to where the cursor was; at the start the attacker is to move.
  JumpToNode(end);
  if (end == start) SetLastColor(PuzzleStartColor);
  const VctJudgeOutcome outcome = {ran == 0 ? VctJobNotRun : VctJudgeResult, VctJudgeMoveNumber,
                                   VctJudgeShortest, VctJudgeLonger};
  VctJudgeResult = VctJobNotRun;
  if (outcome.verdict == VctJobNotRun) return {VctJudgeFailed, 0};
  return outcome;
}

// ---------------------------------------------------------------------------
// The partner
// ---------------------------------------------------------------------------

PartnerOutcome PartnerAnswer(HWND owner, HINSTANCE instance) {
  PartnerOutcome outcome = {PartnerAction::None, 0, -1, VctMoveNeither};
  const MoveNode* node = GetCurrentNode();
  const std::int32_t attacker = PuzzleStartColor ^ 3;
  if (node->row == -1 || static_cast<std::int32_t>(node->flags & 3u) != attacker) return outcome;
  if (GetNextMoveNumber() <= PuzzleStartNumber) return outcome;
  outcome.moveNumber = JudgedMoveNumber();
  const std::int32_t move = ToPointIndex(node->row, node->col);
  CopyGridToBoard(VctJobBefore);
  VctJobBefore[node->row * MaxBoardSize + node->col] = Empty;
  VctJobBefore.lastColor = attacker ^ 3;
  VctJobMove = move;
  VctJobMoveNumber = outcome.moveNumber;
  // The start: the stones of the moves after it lifted.
  VctJobStart = VctJobBefore;
  for (const MoveNode* up = node->parent; up != nullptr && up->moveNumber >= PuzzleStartNumber;
       up = up->parent) {
    if (up->row != -1) VctJobStart[up->row * MaxBoardSize + up->col] = Empty;
  }
  VctPartnerResult = {VctMoveNeither, VctJobNotRun, -1, 0};
  WorkerVctSearcher();
  const WaitJob job = {VctPartnerThreadProc, nullptr, nullptr, PartnerGraceMs};
  const std::int32_t ran = RunWaitJob(owner, instance, job);
  const VctMoveAnswer answer = VctPartnerResult;
  VctPartnerResult = {VctMoveNeither, VctJobNotRun, -1, 0};
  outcome.kind = answer.kind;
  if (ran == 0 || answer.wins == VctJobNotRun) {
    outcome.action = PartnerAction::Failed;
    return outcome;
  }
  if (answer.wins < 0) {
    outcome.action = PartnerAction::Stopped;
    return outcome;
  }
  if (answer.wins == 0) {
    outcome.action = PartnerAction::Refused;
    outcome.reply = answer.reply;
    return outcome;
  }
  // The move wins. Every reply losing at once leaves no reply to resist
  // with: against a five, or a four no legal block stops, the game is over;
  // against any other four the defender still blocks it.
  std::int32_t reply = answer.reply;
  if (reply == -1) {
    RenjuBoard& after = VctJobBefore;
    after[node->row * MaxBoardSize + node->col] = attacker;
    if (!LineOfFiveOnBoard(after)) reply = LegalBlock(after, attacker, move);
    if (reply == -1) {
      outcome.action = PartnerAction::Won;
      return outcome;
    }
  }
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, reply);
  if (!PlayMove(row, col)) {
    outcome.action = PartnerAction::Failed;  // the record is full
    return outcome;
  }
  outcome.action = PartnerAction::Replied;
  outcome.reply = reply;
  return outcome;
}
