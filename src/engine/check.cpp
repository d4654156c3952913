// The composer's check: the shortest line, then every other move that wins
// within the line's remaining moves at each attacker move of it. Moves are
// tried on the check's own board by putting the stones down and taking them
// off; each sub-search gets a copy of the position as it stands, since a
// search leaves its line on the board. All searches share the searcher's
// dead-end table: the first one starts it, the others keep it.
#include "engine/check.h"

#include <cstring>

#include "engine/judge_step.h"

namespace {

std::int32_t& CellOf(RenjuBoard& board, std::int32_t point) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, point);
  return board.cells[row * MaxBoardSize + col];
}

// The search from the position on board within limit attacker moves, on a
// copy, on the table the check's searches share: 1 when it finds a VCF, 0
// when not or when stopped.
std::int32_t SearchFinds(const RenjuBoard& board, VcfSearcher& searcher, RenjuBoard& trial,
                         std::int32_t limit) {
  std::memcpy(trial.cells, board.cells, sizeof trial.cells);
  trial.lastColor = board.lastColor;
  return searcher.Search(trial, limit, DeadEndTable::Kept) != nullptr ? 1 : 0;
}

// 1 when the attacker's stone at the empty point wins within movesLeft
// moves (this one included), with nothing pending: a four that cannot be
// blocked, or a four whose block does not refute it and after which the
// search finds a VCF of at most movesLeft - 1 moves. board is left as it
// was.
std::int32_t AlsoWins(RenjuBoard& board, VcfSearcher& searcher, RenjuBoard& trial,
                      std::int32_t point, std::int32_t movesLeft) {
  const std::int32_t attacker = board.lastColor ^ 3;
  const std::int32_t defender = board.lastColor;
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, point);
  std::int32_t& cell = board.cells[row * MaxBoardSize + col];
  cell = attacker;
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  const JudgeVerdict verdict = JudgeStep(board, attacker, row, col, &firstPoint, &secondPoint);
  std::int32_t wins = verdict == WinningShape ? 1 : 0;
  if (verdict == CorrectFour && movesLeft > 1) {
    // The forced block, judged as the solver judges it.
    const std::int32_t block = firstPoint;
    std::int32_t& blockCell = CellOf(board, block);
    blockCell = defender;
    std::int32_t blockRow = 0;
    std::int32_t blockCol = 0;
    SplitPointIndex(&blockRow, &blockCol, block);
    firstPoint = block;
    secondPoint = -1;
    const JudgeVerdict reply =
        JudgeStep(board, defender, blockRow, blockCol, &firstPoint, &secondPoint);
    if (reply < WinningShape) wins = SearchFinds(board, searcher, trial, movesLeft - 1);
    blockCell = Empty;
  }
  cell = Empty;
  return wins;
}

}  // namespace

CheckOutcome CheckComposition(const RenjuBoard& board, VcfSearcher& searcher,
                              CheckFindings* findings) {
  for (std::int32_t& entry : findings->line) entry = -1;
  std::memset(findings->alternatives, 0, sizeof findings->alternatives);
  findings->movesWithAlternatives = 0;

  const std::int32_t size = BoardSize;
  const std::int32_t defender = board.lastColor;
  const std::int32_t attacker = defender ^ 3;
  // The check's boards: the line walked so far (lastColor the defender
  // throughout), and the copy each sub-search takes.
  RenjuBoard walk;
  RenjuBoard trial;
  std::memcpy(walk.cells, board.cells, sizeof walk.cells);
  walk.lastColor = defender;

  std::memcpy(trial.cells, walk.cells, sizeof trial.cells);
  trial.lastColor = defender;
  const std::int32_t* answer = searcher.SearchShortest(trial, DeadEndTable::Fresh);
  if (answer == nullptr) {
    return searcher.IsStopRequested() ? CheckStopped : CheckNoVcf;
  }
  for (std::int32_t i = 0; i < SolverStackSize - 1 && answer[i] != -1; ++i) {
    findings->line[i] = answer[i];
  }
  const std::int32_t* const line = findings->line;
  const std::int32_t moves = AttackerMoves(line);

  // Walk the line: at each attacker move with nothing pending, every other
  // empty point is tried in row-major order.
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  std::int32_t pending =
      CountFoursOnBoard(walk, defender, &firstPoint, &secondPoint) != 0 ? firstPoint : -1;
  CheckOutcome outcome = CheckUnique;
  for (std::int32_t i = 0; line[i] != -1; i += 2) {
    const std::int32_t move = i / 2;
    if (pending == -1) {
      std::int32_t found = 0;
      for (std::int32_t row = 0; row < size; ++row) {
        for (std::int32_t col = 0; col < size; ++col) {
          const std::int32_t point = ToPointIndex(row, col);
          if (point == line[i] || walk.cells[row * MaxBoardSize + col] != Empty) continue;
          if (AlsoWins(walk, searcher, trial, point, moves - move)) {
            findings->alternatives[move][point] = 1;
            found = 1;
          }
          if (searcher.IsStopRequested()) return CheckStopped;
        }
      }
      if (found) {
        ++findings->movesWithAlternatives;
        outcome = CheckNotUnique;
      }
    }
    if (line[i + 1] == -1) break;  // the winning move ends the line
    CellOf(walk, line[i]) = attacker;
    CellOf(walk, line[i + 1]) = defender;
    // The four the reply made, if any, must be blocked next.
    std::int32_t replyRow = 0;
    std::int32_t replyCol = 0;
    SplitPointIndex(&replyRow, &replyCol, line[i + 1]);
    pending = CountFours(walk, defender, replyRow, replyCol, &firstPoint, &secondPoint) != 0
                  ? firstPoint
                  : -1;
  }
  return outcome;
}
