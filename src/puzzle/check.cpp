// The composer's check: the solver's answer, then every other winning move
// at each attacker move of it. Moves are tried on WorkBoard by putting the
// stones down and taking them off; each sub-search gets the position as it
// stands and WorkBoard is put back after it, whatever the search leaves.
#include "puzzle/check.h"

#include <cstring>

#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "rules/rules.h"

std::int32_t CheckLine[SolverStackSize];
std::uint8_t CheckAlternatives[MaxCheckMoves][SolverStackSize];
std::int32_t CheckMovesWithAlternatives = 0;
CheckOutcome CheckResult = CheckNoVcf;

namespace {

constexpr std::int32_t BoardCells = MaxBoardSize * MaxBoardSize;

// WorkBoard on entry, and before each sub-search.
std::int32_t EntryBoard[BoardCells];
std::int32_t TrialBoard[BoardCells];

std::int32_t& CellOf(std::int32_t point) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, point);
  return WorkBoard[row * MaxBoardSize + col];
}

// The search from the position on WorkBoard, which it leaves as it was: 1
// when it finds a VCF, 0 when not or when stopped.
std::int32_t SearchFinds() {
  std::memcpy(TrialBoard, WorkBoard, sizeof TrialBoard);
  const std::int32_t found = RunVcfSearch() != nullptr ? 1 : 0;
  std::memcpy(WorkBoard, TrialBoard, sizeof TrialBoard);
  return found;
}

// 1 when the attacker's stone at the empty point wins, with nothing pending:
// a four that cannot be blocked, or a four whose block does not refute it
// and after which the search finds a VCF. WorkBoard is left as it was.
std::int32_t AlsoWins(std::int32_t attacker, std::int32_t point) {
  const std::int32_t defender = attacker ^ 3;
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, point);
  std::int32_t& cell = WorkBoard[row * MaxBoardSize + col];
  cell = attacker;
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  const JudgeVerdict verdict = JudgeStep(attacker, row, col, &firstPoint, &secondPoint);
  std::int32_t wins = verdict == WinningShape ? 1 : 0;
  if (verdict == CorrectFour) {
    // The forced block, judged as the solver judges it.
    const std::int32_t block = firstPoint;
    std::int32_t& blockCell = CellOf(block);
    blockCell = defender;
    std::int32_t blockRow = 0;
    std::int32_t blockCol = 0;
    SplitPointIndex(&blockRow, &blockCol, block);
    firstPoint = block;
    secondPoint = -1;
    const JudgeVerdict reply = JudgeStep(defender, blockRow, blockCol, &firstPoint, &secondPoint);
    if (reply < WinningShape) wins = SearchFinds();
    blockCell = Empty;
  }
  cell = Empty;
  return wins;
}

}  // namespace

CheckOutcome RunCompositionCheck() {
  for (std::int32_t& entry : CheckLine) entry = -1;
  std::memset(CheckAlternatives, 0, sizeof CheckAlternatives);
  CheckMovesWithAlternatives = 0;

  const std::int32_t size = BoardSize;
  const std::int32_t attacker = GetLastColor() ^ 3;
  const std::int32_t defender = attacker ^ 3;
  std::memcpy(EntryBoard, WorkBoard, sizeof EntryBoard);

  const std::int32_t* answer = RunVcfSearch();
  std::memcpy(WorkBoard, EntryBoard, sizeof EntryBoard);
  if (answer == nullptr) return IsCancelRequested() ? CheckStopped : CheckNoVcf;
  for (std::int32_t i = 0; i < SolverStackSize && answer[i] != -1; ++i) CheckLine[i] = answer[i];

  // Walk the line: at each attacker move with nothing pending, every other
  // empty point is tried in row-major order.
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  std::int32_t pending =
      CountFoursOnBoard(defender, &firstPoint, &secondPoint) != 0 ? firstPoint : -1;
  CheckOutcome outcome = CheckUnique;
  for (std::int32_t i = 0; CheckLine[i] != -1; i += 2) {
    const std::int32_t move = i / 2;
    if (pending == -1) {
      std::int32_t found = 0;
      for (std::int32_t row = 0; row < size; ++row) {
        for (std::int32_t col = 0; col < size; ++col) {
          const std::int32_t point = ToPointIndex(row, col);
          if (point == CheckLine[i] || WorkBoard[row * MaxBoardSize + col] != Empty) continue;
          if (AlsoWins(attacker, point)) {
            CheckAlternatives[move][point] = 1;
            found = 1;
          }
          if (IsCancelRequested()) {
            std::memcpy(WorkBoard, EntryBoard, sizeof EntryBoard);
            return CheckStopped;
          }
        }
      }
      if (found) {
        ++CheckMovesWithAlternatives;
        outcome = CheckNotUnique;
      }
    }
    if (CheckLine[i + 1] == -1) break;  // the winning move ends the line
    CellOf(CheckLine[i]) = attacker;
    CellOf(CheckLine[i + 1]) = defender;
    // The four the reply made, if any, must be blocked next.
    std::int32_t replyRow = 0;
    std::int32_t replyCol = 0;
    SplitPointIndex(&replyRow, &replyCol, CheckLine[i + 1]);
    pending = CountFours(defender, replyRow, replyCol, &firstPoint, &secondPoint) != 0 ? firstPoint
                                                                                       : -1;
  }
  std::memcpy(WorkBoard, EntryBoard, sizeof EntryBoard);
  return outcome;
}

DWORD CheckThreadProc(void* parameter) {
  CheckResult = RunCompositionCheck();
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}
