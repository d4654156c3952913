// The puzzle commands: the answers by fours and by threes, the composer's
// check, the judge by threes and the partner.
#include "puzzle/puzzle_commands.h"

#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "puzzle/solver.h"
#include "puzzle/wait_dialog.h"
#include "record/record.h"
#include "rules/rules.h"

std::int32_t PartnerDefends = 0;

namespace {

// ---------------------------------------------------------------------------
// The worker's search by threes and what its jobs leave behind
// ---------------------------------------------------------------------------

// Made on the user-interface thread before the first job that uses it, kept
// for the program's run (its tables are allocated once); polls CancelFlag.
VctSearcher& WorkerVctSearcher() {
  static VctSearcher* const searcher = new VctSearcher(&CancelFlag);
  return *searcher;
}

// The position a job searches, copied before the worker starts.
RenjuBoard VctBoard;

// The answer by threes. VctAnswerResult stays VctAnswerFailed when the job
// does not run.
std::int32_t VctAnswerResult = VctAnswerFailed;
VctProof VctAnswerProof;

DWORD VctAnswerJob(void* parameter) {
  VctAnswerResult =
      WorkerVctSearcher().SolveWithProof(VctBoard, VctAnswerLimit, VctThreatDepth, &VctAnswerProof);
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}

// The wait dialog's caption while the answer runs: the limit being searched.
void VctAnswerCaption(WCHAR* text) {
  const std::int32_t depth = WorkerVctSearcher().SearchDepth();
  if (depth <= 0) {
    wsprintfW(text, u"しばらくおまちください");
  } else {
    wsprintfW(text, u"しばらくおまちください（%d手）", depth);
  }
}

// The judge by threes: the line from the start, PointIndex values.
std::int32_t JudgedLine[NodePoolSize];
std::int32_t JudgedCount = 0;
VctVerdict JudgeResult = VctJudgeFailed;
std::int32_t JudgeMoveNumber = 0;

DWORD VctJudgeJob(void* parameter) {
  JudgeResult = WorkerVctSearcher().JudgeLine(VctBoard, JudgedLine, JudgedCount, VctAnswerLimit,
                                              VctThreatDepth, &JudgeMoveNumber);
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}

// The partner: the attacker's move on VctBoard (the position before it)
// with the moves left. PartnerResult.wins stays NotRun when the job does
// not run.
constexpr std::int32_t NotRun = -2;
std::int32_t PartnerMove = -1;
std::int32_t PartnerLimit = 0;
VctMoveAnswer PartnerResult = {VctMoveNeither, NotRun, -1, 0};

DWORD PartnerJob(void* parameter) {
  PartnerResult = WorkerVctSearcher().AnswerMove(VctBoard, PartnerMove, PartnerLimit, VctThreatDepth);
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}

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

VctAnswerOutcome VctAutoAnswer(HWND owner, HINSTANCE instance) {
  ReturnToPuzzleStart();
  VctBoard = WorkBoard;
  VctBoard.lastColor = PuzzleStartColor;
  VctAnswerResult = VctAnswerFailed;
  VctAnswerProof.nodeCount = 0;
  WorkerVctSearcher();  // made here, before the worker and the caption read it
  const WaitJob job = {VctAnswerJob, nullptr, VctAnswerCaption, 0};
  if (RunWaitJob(owner, instance, job) == 0) return {VctAnswerFailed, 0};
  const std::int32_t result = VctAnswerResult;
  VctAnswerResult = VctAnswerFailed;
  if (result <= 0 || VctAnswerProof.nodeCount <= 1) return {result <= 0 ? result : VctNone, 0};
  std::int32_t line[2 * VctMaxLimit + 2];
  const std::int32_t moves = ProofMainLine(VctAnswerProof, line, 2 * VctMaxLimit + 2);
  ProofRecordReport report = {0, 0, 0};
  PlayProofIntoRecord(VctAnswerProof, &report);
  // The cursor stays at the start, with the attacker to move.
  SetLastColor(PuzzleStartColor);
  VctAnswerProof.nodeCount = 0;
  return {moves, report.repliesLeftOut};
}

VctJudgeOutcome VctJudge(HWND owner, HINSTANCE instance) {
  MoveNode* const end = GetCurrentNode();
  ReturnToPuzzleStart();
  MoveNode* const start = GetCurrentNode();
  // The path from the start down to where the cursor was, then the main
  // line below it. A pass ends the line: it has no point to judge.
  JudgedCount = 0;
  std::int32_t depth = 0;
  const MoveNode* node = end;
  while (node != nullptr && node != start) {
    ++depth;
    node = node->parent;
  }
  if (node == start && depth <= NodePoolSize) {
    JudgedCount = depth;
    node = end;
    for (std::int32_t i = depth - 1; i >= 0; --i) {
      JudgedLine[i] = node->row == -1 ? -1 : ToPointIndex(node->row, node->col);
      node = node->parent;
    }
    for (node = end->children[0]; node != nullptr && JudgedCount < NodePoolSize;
         node = node->children[0]) {
      JudgedLine[JudgedCount++] = node->row == -1 ? -1 : ToPointIndex(node->row, node->col);
    }
    for (std::int32_t i = 0; i < JudgedCount; ++i) {
      if (JudgedLine[i] == -1) {
        JudgedCount = i;
        break;
      }
    }
  }
  VctBoard = WorkBoard;
  VctBoard.lastColor = PuzzleStartColor;
  JudgeResult = VctJudgeFailed;
  JudgeMoveNumber = 0;
  WorkerVctSearcher();
  CancelFlag.store(0);
  const WaitJob job = {VctJudgeJob, nullptr, nullptr, PartnerGraceMs};
  const std::int32_t ran = RunWaitJob(owner, instance, job);
  // Back to where the cursor was; at the start the attacker is to move.
  JumpToNode(end);
  if (end == start) SetLastColor(PuzzleStartColor);
  if (ran == 0) return {VctJudgeFailed, 0};
  const VctJudgeOutcome outcome = {JudgeResult, JudgeMoveNumber};
  JudgeResult = VctJudgeFailed;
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
  CopyGridToBoard(VctBoard);
  VctBoard[node->row * MaxBoardSize + node->col] = Empty;
  VctBoard.lastColor = attacker ^ 3;
  PartnerMove = move;
  PartnerLimit = VctAnswerLimit - outcome.moveNumber + 1;
  PartnerResult = {VctMoveNeither, NotRun, -1, 0};
  WorkerVctSearcher();
  const WaitJob job = {PartnerJob, nullptr, nullptr, PartnerGraceMs};
  const std::int32_t ran = RunWaitJob(owner, instance, job);
  const VctMoveAnswer answer = PartnerResult;
  PartnerResult = {VctMoveNeither, NotRun, -1, 0};
  outcome.kind = answer.kind;
  if (ran == 0 || answer.wins == NotRun) {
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
    RenjuBoard& after = VctBoard;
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
