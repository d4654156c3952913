// gridlet-tool check FILE --attacker SIDE: the composer's check.
#include <cstdint>
#include <cstdio>

#include "../tool.h"
#include "engine/check.h"
#include "puzzle/check_job.h"
#include "puzzle/job.h"
#include "record/engine_board.h"

namespace tool {
namespace {

// The composer's check: the shortest line as vcf --shortest prints it, then
// one line per attacker move that has alternatives ("n MOVE: ALT ..."),
// then the verdict.
int Run(const Invocation& call) {
  std::int32_t attacker = 0;
  double seconds = 0;
  // A result of -1 means go on; any other value is already the exit status to return.
  if (int status = PuzzleOptions(call, &attacker, &seconds); status != -1) return status;
  if (int status = LoadPuzzle(call, attacker); status != -1) return status;
  RenjuBoard board;
  CopyGridToBoard(board);
  VcfSearcher searcher(&CancelFlag);
  // The searcher holds this flag's address, so it is cleared before the limit and the search
  // begin; a value left from earlier must not reach them.
  CancelFlag.store(0);
  TimeLimit limit(seconds);
  const CheckOutcome outcome = CheckComposition(board, searcher, &WorkCheck);
  limit.Finish();
  // A search cut short can also come back as no win found, so CheckNoVcf counts as an answer only
  // when the limit has not run out. A unique or not unique verdict is printed either way.
  if (outcome == CheckStopped || (outcome == CheckNoVcf && limit.RanOut())) return TimeUp(call);
  if (outcome != CheckUnique && outcome != CheckNotUnique) {
    std::puts("none");
    return ExitDone;
  }
  PrintLine(CheckLine);
  // Attacker moves sit at the even indexes and a negative entry ends the line early: move 2 reads
  // CheckLine[4] and is printed as 3. The bound is tested before the entry is read.
  for (std::int32_t move = 0; move < MaxCheckMoves && CheckLine[2 * move] >= 0; ++move) {
    // The heading waits for the first alternative, so a move without one prints nothing, not even
    // a line end.
    int first = 1;
    for (std::int32_t point = 0; point < BoardSize * BoardSize; ++point) {
      if (!CheckAlternatives[move][point]) continue;
      if (first) {
        std::printf("%d ", move + 1);
        PrintPoint(CheckLine[2 * move], 1);
        std::printf(":");
        first = 0;
      }
      PrintPoint(point, 0);
    }
    if (!first) std::puts("");
  }
  std::puts(outcome == CheckUnique ? "unique" : "not unique");
  return ExitDone;
}

}  // namespace

extern const CommandSpec CheckCommand = {"check", {"FILE"}, {{&AttackerOption, true}, {&TimeLimitOption, false}, {nullptr, false}}, Run,
    "the composer's check: is the puzzle's solution unique?",
    "The composer's check of the puzzle at the record's current node, one item a\n"
    "line: the shortest line as vcf --shortest prints it (\"none\" or \"refused\"\n"
    "end the output); then \"n MOVE: ALT ...\" for each attacker move n of it\n"
    "where other moves win within the moves the line still has (n included);\n"
    "then \"unique\" or \"not unique\". \"-\" as FILE reads standard input.\n"};

}  // namespace tool
