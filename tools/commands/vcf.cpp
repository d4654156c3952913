// gridlet-tool vcf FILE --attacker SIDE: the attacker's VCF.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../tool.h"
#include "engine/vcf.h"
#include "puzzle/job.h"
#include "record/engine_board.h"

namespace tool {
namespace {

// Reads a record, searches its position for the attacker's winning line of fours, and prints the
// line or "none". The options are checked before the record is loaded, so a usage error costs no
// reading. The helpers share one convention: -1 means go on, and another value ends the run as its
// exit status. The searcher and the time limit work together through CancelFlag, which has to be
// lowered before the clock starts.
const OptionSpec ShortestOption = {"shortest", 0, nullptr, nullptr, "the first line of the fewest attacker moves"};
const OptionSpec AnyOption = {"any", 0, nullptr, nullptr,
                              "any winning line, the fours tried in order of\n"
                              "                            promise: faster, for a yes or no"};

// The values of --limit and --shortest, which exclude each other: *moves
// stays NoMoveLimit without --limit. Returns -1 when they are sound, else
// the exit status.
int MoveLimitOption(const Invocation& call, std::int32_t* moves) {
  const char* text = call.Value(LimitOption);
  if (text == nullptr) return -1;
  if (call.Value(ShortestOption) != nullptr) {
    return UsageError(call.command, "--limit and --shortest exclude each other");
  }
  char* end = nullptr;
  // strtol reports an overflow only through errno, which therefore has to be zero beforehand. "12"
  // gives 12; "12a" is refused because end stops at the "a", an empty text because end never
  // moves, and "0" because it is below 1. The upper bound also lets the value fit the 32-bit
  // result.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || errno != 0 || value < 1 || value > NoMoveLimit) {
    return UsageError(call.command, "--limit wants a positive whole number of moves, not '%s'", text);
  }
  *moves = static_cast<std::int32_t>(value);
  return -1;
}

int Run(const Invocation& call) {
  std::int32_t attacker = 0;
  double seconds = 0;
  if (int status = PuzzleOptions(call, &attacker, &seconds); status != -1) return status;
  std::int32_t moves = NoMoveLimit;
  if (int status = MoveLimitOption(call, &moves); status != -1) return status;
  const bool any = call.Value(AnyOption) != nullptr;
  // --shortest stands alone because SearchShortest takes no move limit and settles the kind of
  // search itself. --any and --limit go together: SearchAny is given moves.
  if (any && call.Value(ShortestOption) != nullptr) {
    return UsageError(call.command, "--any and --shortest exclude each other");
  }
  if (int status = LoadPuzzle(call, attacker); status != -1) return status;
  RenjuBoard board;
  // The board is a copy of the grid that LoadPuzzle has just filled, so the load has to come
  // first.
  CopyGridToBoard(board);
  VcfSearcher searcher(&CancelFlag);
  // Lowered before the timer exists: clearing it later could wipe out a stop that a very short
  // limit had already asked for.
  CancelFlag.store(0);
  TimeLimit limit(seconds);
  const std::int32_t* answer = any ? searcher.SearchAny(board, moves)
                               : call.Value(ShortestOption) != nullptr ? searcher.SearchShortest(board)
                                                                       : searcher.Search(board, moves);
  // The timing ends as soon as the search is back. A line that was found is printed even if the
  // time has run out meanwhile, because only a null answer can lead to TimeUp.
  limit.Finish();
  // A search that returns a line has ended; one that returns none after
  // the flag went up may have been stopped.
  if (answer == nullptr && limit.RanOut()) return TimeUp(call);
  if (answer == nullptr) {
    std::puts("none");
    return ExitDone;
  }
  PrintLine(answer);
  return ExitDone;
}

}  // namespace

extern const CommandSpec VcfCommand = {"vcf", {"FILE"},
    {{&AttackerOption, true}, {&TimeLimitOption, false}, {&LimitOption, false}, {&ShortestOption, false}, {&AnyOption, false},
     {nullptr, false}},
    Run,
    "the attacker's VCF (winning line of continuous fours)",
    "Prints the attacker's winning line of continuous fours from the position at\n"
    "the record's current node (column A-O, row 1-15 from the top, e.g. \"H8 G9\"),\n"
    "\"none\" when there is none, or \"refused\" when the position is no puzzle for\n"
    "that attacker. The line is the automatic answer's: the first in row-major\n"
    "order; --limit takes the first of at most MOVES attacker moves, --shortest\n"
    "the first of the fewest. --any prints whichever winning line it meets first\n"
    "when each move tries the most promising fours first, and stops there: \"none\"\n"
    "exactly when there is no VCF (within --limit), often much sooner than the\n"
    "first line. \"-\" as FILE reads standard input.\n"};

}  // namespace tool
