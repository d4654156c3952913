// A transcription of the plain depth-first search over the attacker's
// fours, with JudgeStep as the test of every candidate.
#include "puzzle/vcf_job.h"
#include "reference_solver.h"

#include <cstdio>

#include "engine/rules.h"
#include "engine/vcf.h"
#include "puzzle/judge.h"

// The line being tried: entry 0 is the point where the defender already threatens five at the
// start, or -1, then the attacker's move of a level is at 2 * level + 1 and the forced block at 2
// * level + 2. Entries beyond the line stay -1, which is what lets Compare check the whole array
// and the shortest search count moves.
std::int32_t ReferenceStack[MaxBoardSize * MaxBoardSize];
// Counts each descent and each backtrack of the latest search only, since ReferenceVcfSearch
// resets it.
std::uint64_t ReferenceSteps = 0;

static void PutStone(std::int32_t point, std::int32_t colour) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, point);
  WorkBoard[row * MaxBoardSize + col] = colour;
}

// Walks the tree without recursion, placing stones on WorkBoard itself. A found win leaves the
// fours and blocks on the board but not the winning stone, whose cell is emptied after judging;
// ReferenceNone leaves the starting position, and ReferenceTooLong stops with the stones of the
// current line in place. The limit counts attacker moves: with limit 3, levels 0 and 1 may play
// fours and level 2 must win.
std::int32_t ReferenceVcfSearch(std::uint64_t stepBudget, std::int32_t limit) {
  const std::int32_t size = BoardSize;
  const std::int32_t attacker = GetLastColor() ^ 3;
  const std::int32_t defender = attacker ^ 3;
  for (std::int32_t& entry : ReferenceStack) entry = -1;
  ReferenceSteps = 0;

  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  if (CountFoursOnBoard(defender, &firstPoint, &secondPoint) != 0) ReferenceStack[0] = firstPoint;
  // While the defender has a four, its completing point is the attacker's only candidate; -1 means
  // the whole board is scanned.
  std::int32_t pending = ReferenceStack[0];

  if (limit <= 0) return ReferenceNone;

  std::int32_t level = 0;
  std::int32_t resumeRow = 0;
  std::int32_t resumeCol = 0;
  for (;;) {
    std::int32_t verdict = 0;
    std::int32_t row = 0;
    std::int32_t col = 0;
    if (pending != -1) {
      // A resume position of (0, 0) marks a level entered for the first time. Backtracking always
      // moves it past (0, 0), so a forced point that has failed is not tried again and the level
      // falls through to the backtrack.
      if (resumeRow == 0 && resumeCol == 0) {
        SplitPointIndex(&row, &col, pending);
        std::int32_t& cell = WorkBoard[row * MaxBoardSize + col];
        cell = attacker;
        firstPoint = pending;
        secondPoint = -1;
        verdict = JudgeStep(attacker, row, col, &firstPoint, &secondPoint);
        cell = Empty;
        if (verdict == CorrectFour && level + 1 >= limit) verdict = NotAFour;
      }
    } else {
      for (row = resumeRow; row < size; ++row) {
        for (col = (row == resumeRow ? resumeCol : 0); col < size; ++col) {
          std::int32_t& cell = WorkBoard[row * MaxBoardSize + col];
          if (cell != Empty) continue;
          cell = attacker;
          firstPoint = -1;
          secondPoint = -1;
          verdict = JudgeStep(attacker, row, col, &firstPoint, &secondPoint);
          cell = Empty;
          // With no move left after this one, only a win counts.
          if (verdict == CorrectFour && level + 1 >= limit) verdict = NotAFour;
          if (verdict > 0) break;
        }
        if (verdict > 0) break;
      }
    }

    // A win needs no block, so the line ends with an attacker move and the next entry remains -1.
    if (verdict == WinningShape) {
      ReferenceStack[2 * level + 1] = ToPointIndex(row, col);
      return ReferenceFound;
    }

    bool backtrack = true;
    if (verdict == CorrectFour) {
      const std::int32_t block = firstPoint;
      ReferenceStack[2 * level + 1] = ToPointIndex(row, col);
      WorkBoard[row * MaxBoardSize + col] = attacker;
      ReferenceStack[2 * level + 2] = block;
      PutStone(block, defender);
      // The level rises before the block is judged, so if the block wins for the defender, the
      // backtrack below undoes exactly this four and its block.
      ++level;
      std::int32_t blockRow = 0;
      std::int32_t blockCol = 0;
      SplitPointIndex(&blockRow, &blockCol, block);
      firstPoint = block;
      secondPoint = -1;
      const std::int32_t reply = JudgeStep(defender, blockRow, blockCol, &firstPoint, &secondPoint);
      if (reply < WinningShape) {
        // The block may itself make a four, and its completing point then binds the attacker's
        // next move.
        pending = firstPoint;
        resumeRow = 0;
        resumeCol = 0;
        // The counter is incremented before the comparison, so a budget of 0 is not met and the
        // search runs to its end.
        if (++ReferenceSteps == stepBudget) return ReferenceTooLong;
        backtrack = false;
      }
    }

    if (backtrack) {
      if (level == 0) return ReferenceNone;
      const std::int32_t move = ReferenceStack[2 * level - 1];
      PutStone(ReferenceStack[2 * level], Empty);
      PutStone(move, Empty);
      // Scanning resumes just after the withdrawn move: on a board of 15, (3, 14) continues at (4,
      // 0) and (0, 0) at (0, 1).
      SplitPointIndex(&resumeRow, &resumeCol, move);
      if (++resumeCol == size) {
        resumeCol = 0;
        ++resumeRow;
      }
      --level;
      if (level == 0) {
        // Level 0 has no preceding block to count fours from, so its forced point comes from entry
        // 0. Deeper levels derive theirs again from the block that led to them.
        pending = ReferenceStack[0];
      } else {
        std::int32_t openRow = 0;
        std::int32_t openCol = 0;
        SplitPointIndex(&openRow, &openCol, ReferenceStack[2 * level]);
        CountFours(defender, openRow, openCol, &firstPoint, &secondPoint);
        pending = firstPoint;
      }
      ReferenceStack[2 * level + 1] = -1;
      ReferenceStack[2 * level + 2] = -1;
      if (++ReferenceSteps == stepBudget) return ReferenceTooLong;
    }
  }
}


// Deepens the limit one move at a time, so the first win found has the fewest attacker moves. The
// unlimited search comes first to settle whether a win exists and to bound the limit. The step
// budget applies to each pass separately, not to their sum.
std::int32_t ReferenceShortestVcfSearch(std::uint64_t stepBudget) {
  static std::int32_t start[MaxBoardSize * MaxBoardSize];
  for (int i = 0; i < MaxBoardSize * MaxBoardSize; ++i) start[i] = WorkBoard[i];
  const std::int32_t unlimited = ReferenceVcfSearch(stepBudget);
  if (unlimited != ReferenceFound) return unlimited;
  std::int32_t longest = 0;
  // Counts the attacker moves of the found line: with entries -1, a, b, c, -1 the count goes to 1
  // at a, to 2 at c, and stops at the missing block.
  while (ReferenceStack[2 * longest + 1] != -1) {
    ++longest;
    if (ReferenceStack[2 * longest] == -1) break;
  }
  for (std::int32_t limit = 1; limit <= longest; ++limit) {
    // A found line leaves its stones on the board, so each pass must start from the saved cells.
    for (int i = 0; i < MaxBoardSize * MaxBoardSize; ++i) WorkBoard[i] = start[i];
    const std::int32_t found = ReferenceVcfSearch(stepBudget, limit);
    if (found != ReferenceNone) return found;
  }
  return ReferenceNone;  // not reached: the line of the first search fits its length
}

namespace {

// One way of searching, run by the reference and by the tuned search.
enum class Way { Unlimited, Limited, Shortest };

// Runs the reference and then the tuned search from the same cells, and compares answer, stack and
// final board in that order, reporting only the first difference. The report text is a static
// buffer, overwritten by the next difference; it is empty when the searches agree or the reference
// gives up.
std::int32_t Compare(std::uint64_t stepBudget, Way way, std::int32_t limit, const char** report) {
  static char text[256];
  static std::int32_t start[MaxBoardSize * MaxBoardSize];
  static std::int32_t referenceBoard[MaxBoardSize * MaxBoardSize];
  *report = "";
  for (int i = 0; i < MaxBoardSize * MaxBoardSize; ++i) start[i] = WorkBoard[i];
  const std::int32_t expected = way == Way::Shortest  ? ReferenceShortestVcfSearch(stepBudget)
                                : way == Way::Limited ? ReferenceVcfSearch(stepBudget, limit)
                                                      : ReferenceVcfSearch(stepBudget);
  if (expected == ReferenceTooLong) {
    // An abandoned search has no result to compare, so the position is put back and the tuned
    // search is not run.
    for (int i = 0; i < MaxBoardSize * MaxBoardSize; ++i) WorkBoard[i] = start[i];
    return ReferenceGaveUp;
  }
  for (int i = 0; i < MaxBoardSize * MaxBoardSize; ++i) {
    referenceBoard[i] = WorkBoard[i];
    WorkBoard[i] = start[i];
  }
  const std::int32_t* answer = nullptr;
  const std::int32_t* stack = SolverStack;
  if (way == Way::Unlimited) {
    answer = RunVcfSearch();
    // Only a pointer to entry 1, the first attacker move, counts as a found answer.
    if (answer != nullptr && answer != &SolverStack[1]) answer = nullptr;
  } else {
    // The searcher takes its side from the board it is given, while the reference asks
    // GetLastColor, so both must name the same colour.
    WorkBoard.lastColor = GetLastColor();
    VcfSearcher& searcher = WorkerSearcher();
    answer = way == Way::Shortest ? searcher.SearchShortest(WorkBoard)
                                  : searcher.Search(WorkBoard, limit);
    stack = searcher.Path();
    if (answer != nullptr && answer != stack + 1) answer = nullptr;
  }
  if ((answer != nullptr) != (expected == ReferenceFound)) {
    std::snprintf(text, sizeof text, "answer %s, reference %s", answer ? "found" : "none",
                  expected == ReferenceFound ? "found" : "none");
    *report = text;
    return SearchesDiffer;
  }
  // Comparing every entry, unused ones included, requires the same line and not just a win of
  // equal length.
  for (int i = 0; i < SolverStackSize; ++i) {
    if (stack[i] != ReferenceStack[i]) {
      std::snprintf(text, sizeof text, "stack entry %d: %d, reference %d", i,
                    static_cast<int>(stack[i]), static_cast<int>(ReferenceStack[i]));
      *report = text;
      return SearchesDiffer;
    }
  }
  for (int i = 0; i < MaxBoardSize * MaxBoardSize; ++i) {
    if (WorkBoard[i] != referenceBoard[i]) {
      std::snprintf(text, sizeof text, "board cell (%d, %d): %d, reference %d", i / MaxBoardSize,
                    i % MaxBoardSize, static_cast<int>(WorkBoard[i]),
                    static_cast<int>(referenceBoard[i]));
      *report = text;
      return SearchesDiffer;
    }
  }
  return SearchesAgree;
}

}  // namespace

std::int32_t CompareWithReference(std::uint64_t stepBudget, const char** report) {
  // The 0 is a filler: Compare reads the limit only for Way::Limited.
  return Compare(stepBudget, Way::Unlimited, 0, report);
}

std::int32_t CompareLimitedWithReference(std::uint64_t stepBudget, std::int32_t limit,
                                         const char** report) {
  return Compare(stepBudget, Way::Limited, limit, report);
}

std::int32_t CompareShortestWithReference(std::uint64_t stepBudget, const char** report) {
  return Compare(stepBudget, Way::Shortest, 0, report);
}
