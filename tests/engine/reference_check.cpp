// The composer's check by its definition, on the plain reference search.
#include "reference_check.h"

#include <cstdio>
#include <cstring>

#include "engine/rules.h"
#include "engine/vcf.h"
#include "puzzle/judge.h"
#include "record/record.h"
#include "reference_solver.h"

namespace {

// Turns a point index into the padded board's own index, whose rows are MaxBoardSize apart, and
// returns a reference so that callers can place and lift stones through it. The point must be a
// real one, not the -1 that marks an unused entry.
std::int32_t& Cell(std::int32_t point) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, point);
  return WorkBoard[row * MaxBoardSize + col];
}

// A snapshot of the stones alone; the last colour is not part of it.
struct Cells {
  std::int32_t cells[BoardCells];
  void Save() { std::memcpy(cells, WorkBoard.cells, sizeof cells); }
  void Restore() const { std::memcpy(WorkBoard.cells, cells, sizeof cells); }
};

}  // namespace

std::int32_t ReferenceCheck(std::uint64_t stepBudget, CheckFindings* findings) {
  for (std::int32_t& entry : findings->line) entry = -1;
  std::memset(findings->alternatives, 0, sizeof findings->alternatives);
  findings->movesWithAlternatives = 0;
  const std::int32_t defender = GetLastColor();
  // Black and White are 1 and 2, so XOR with 3 swaps them.
  const std::int32_t attacker = defender ^ 3;
  static Cells start;
  start.Save();
  const std::int32_t found = ReferenceShortestVcfSearch(stepBudget);
  // Comes before the early returns, so that they too leave the position as it was.
  start.Restore();
  if (found == ReferenceTooLong) return ReferenceCheckGaveUp;
  if (found == ReferenceNone) return CheckNoVcf;
  std::int32_t* line = findings->line;
  std::int32_t entries = 0;
  // The stack's moves start at index 1 and end at -1, while line starts at 0. Attacker moves land
  // on even entries and replies on odd ones; the last move has no reply, so 5 entries give (5 + 1)
  // / 2 = 3 moves.
  for (; ReferenceStack[entries + 1] != -1; ++entries) line[entries] = ReferenceStack[entries + 1];
  const std::int32_t moves = (entries + 1) / 2;

  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  // A four of the defender forces the attacker's next move, so no other point is tried while one
  // is pending.
  std::int32_t pending = CountFoursOnBoard(defender, &firstPoint, &secondPoint) != 0 ? firstPoint : -1;
  CheckOutcome outcome = CheckUnique;
  std::int32_t gaveUp = 0;
  for (std::int32_t move = 0; move < moves; ++move) {
    if (pending == -1) {
      std::int32_t any = 0;
      for (std::int32_t row = 0; row < BoardSize; ++row) {
        for (std::int32_t col = 0; col < BoardSize; ++col) {
          const std::int32_t point = ToPointIndex(row, col);
          std::int32_t& cell = WorkBoard[row * MaxBoardSize + col];
          if (point == line[2 * move] || cell != Empty) continue;
          cell = attacker;
          firstPoint = -1;
          secondPoint = -1;
          const JudgeVerdict verdict = JudgeStep(attacker, row, col, &firstPoint, &secondPoint);
          std::int32_t wins = verdict == WinningShape ? 1 : 0;
          // Moves left after this one: the line's own moves after move.
          const std::int32_t left = moves - move - 1;
          // A four needs at least one later move to win. With 3 moves in the line, a four at the
          // first has 2 left; at the last it has 0, and only an immediate win counts.
          if (verdict == CorrectFour && left > 0) {
            const std::int32_t block = firstPoint;
            Cell(block) = defender;
            std::int32_t blockRow = 0;
            std::int32_t blockCol = 0;
            SplitPointIndex(&blockRow, &blockCol, block);
            firstPoint = block;
            secondPoint = -1;
            // A block that itself reaches a winning shape refutes the four, and wins stays 0.
            if (JudgeStep(defender, blockRow, blockCol, &firstPoint, &secondPoint) < WinningShape) {
              static Cells before;
              before.Save();
              const std::int32_t after = ReferenceVcfSearch(stepBudget, left);
              before.Restore();
              // The point then counts as no win and the loop goes on, but the final result becomes
              // ReferenceCheckGaveUp, since an alternative may have been missed.
              if (after == ReferenceTooLong) gaveUp = 1;
              wins = after == ReferenceFound ? 1 : 0;
            }
            Cell(block) = Empty;
          }
          cell = Empty;
          if (wins) {
            findings->alternatives[move][point] = 1;
            any = 1;
          }
        }
      }
      if (any) {
        // Counts moves, not points: three other winning points at one move add 1.
        ++findings->movesWithAlternatives;
        outcome = CheckNotUnique;
      }
    }
    // The last attacker move has no reply in line to play.
    if (move + 1 == moves) break;
    Cell(line[2 * move]) = attacker;
    Cell(line[2 * move + 1]) = defender;
    std::int32_t replyRow = 0;
    std::int32_t replyCol = 0;
    SplitPointIndex(&replyRow, &replyCol, line[2 * move + 1]);
    // Looks only for fours through the reply just placed.
    pending = CountFours(defender, replyRow, replyCol, &firstPoint, &secondPoint) != 0 ? firstPoint : -1;
  }
  start.Restore();
  return gaveUp ? ReferenceCheckGaveUp : outcome;
}

std::int32_t CompareCheckWithReference(std::uint64_t stepBudget, const char** report) {
  static char text[256];
  static CheckFindings expected;
  static CheckFindings found;
  *report = "";
  const std::int32_t reference = ReferenceCheck(stepBudget, &expected);
  if (reference == ReferenceCheckGaveUp) return -1;
  WorkBoard.lastColor = GetLastColor();
  // Made on the first call and kept for the later ones.
  static VcfSearcher* searcher = new VcfSearcher(nullptr);
  const CheckOutcome outcome = CheckComposition(WorkBoard, *searcher, &found);
  if (outcome != reference) {
    std::snprintf(text, sizeof text, "outcome %d, reference %d", static_cast<int>(outcome),
                  static_cast<int>(reference));
    *report = text;
    return 0;
  }
  // Compares the unused tail too, so both sides must fill it with -1.
  for (std::int32_t i = 0; i < SolverStackSize; ++i) {
    if (found.line[i] != expected.line[i]) {
      std::snprintf(text, sizeof text, "line entry %d: %d, reference %d", static_cast<int>(i),
                    static_cast<int>(found.line[i]), static_cast<int>(expected.line[i]));
      *report = text;
      return 0;
    }
  }
  for (std::int32_t move = 0; move < MaxCheckMoves; ++move) {
    for (std::int32_t point = 0; point < SolverStackSize; ++point) {
      if (found.alternatives[move][point] != expected.alternatives[move][point]) {
        // The move is reported counting from 1, the point as its raw index.
        std::snprintf(text, sizeof text, "move %d, point %d: %d, reference %d",
                      static_cast<int>(move + 1), static_cast<int>(point),
                      found.alternatives[move][point], expected.alternatives[move][point]);
        *report = text;
        return 0;
      }
    }
  }
  if (found.movesWithAlternatives != expected.movesWithAlternatives) {
    std::snprintf(text, sizeof text, "moves with alternatives %d, reference %d",
                  static_cast<int>(found.movesWithAlternatives),
                  static_cast<int>(expected.movesWithAlternatives));
    *report = text;
    return 0;
  }
  return 1;
}
