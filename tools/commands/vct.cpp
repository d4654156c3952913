// gridlet-tool vct FILE --attacker SIDE: the attacker's shortest win by
// threes and fours, and its proof as a record.
#include <cstdint>
#include <cstdio>

#include "../tool.h"
#include "engine/vct.h"
#include "puzzle/job.h"
#include "puzzle/vct_record.h"
#include "record/engine_board.h"

namespace tool {
namespace {

// Searches for the attacker's shortest win by threes and fours, prints its main line and number of
// moves, and on request plays the proof into the loaded record and saves that. The options are
// checked first, then the record is loaded, copied to a board and searched under the time limit.
// The proof goes into the same record that the position came from, so this must wait until the
// search is done with it. The line is printed before the proof is handled, so a failed write still
// leaves the answer on standard output.
const OptionSpec ThreatDepthOption = {"threat-depth", 0, "T", "T",
                                      "a threat is a move after which the attacker\n"
                                      "                            would have a VCF of at most T moves (default 1)"};
const OptionSpec ProofOption = {"proof", 0, "OUT", "OUT", "also write the proof as a record to OUT"};
// vct's own --limit: a range and a default of its own.
const OptionSpec VctLimitOption = {"limit", 0, "MOVES", "MOVES",
                                   "at most MOVES attacker moves, the winning move\n"
                                   "                            included (1-30, default 7)"};

// The VCT search: the main line and its moves, and the proof on request.
int Run(const Invocation& call) {
  std::int32_t attacker = 0;
  double seconds = 0;
  if (int status = PuzzleOptions(call, &attacker, &seconds); status != -1) return status;
  std::int32_t limit = VctDefaultLimit;
  if (const char* text = call.Value(VctLimitOption)) {
    // The upper bound also protects the line buffer further down, whose size is worked out from
    // VctMaxLimit.
    limit = NumberOption(text, 1, VctMaxLimit);
    if (limit < 0) return UsageError(call.command, "--limit wants a whole number from 1 to %d, not '%s'", VctMaxLimit, text);
  }
  std::int32_t depth = VctDefaultThreatDepth;
  if (const char* text = call.Value(ThreatDepthOption)) {
    depth = NumberOption(text, 1, VctMaxLimit);
    if (depth < 0) return UsageError(call.command, "--threat-depth wants a whole number from 1 to %d, not '%s'", VctMaxLimit, text);
  }
  // Format 0 is the native one, which is used without --to. A format without --proof is refused
  // because there would be no file for it to apply to.
  std::int32_t format = 0;
  if (const char* wanted = call.Value(ToOption)) {
    if (call.Value(ProofOption) == nullptr) return UsageError(call.command, "--to names the format of --proof OUT, which is missing");
    format = FormatNamed(wanted);
    if (format < 0) return UnknownFormat(call.command, wanted);
  }
  if (int status = LoadPuzzle(call, attacker); status != -1) return status;
  RenjuBoard board;
  CopyGridToBoard(board);
  VctSearcher searcher(&CancelFlag);
  // Static storage keeps the proof object off the stack, however large it is.
  static VctProof proof;
  // The flag is lowered before the timer starts, so that a stop asked for by a short limit is not
  // lost.
  CancelFlag.store(0);
  TimeLimit timer(seconds);
  const std::int32_t found = searcher.SolveWithProof(board, limit, depth, &proof);
  timer.Finish();
  // A stopped search has not shown that there is no win, so it is kept apart from VctNone and
  // never prints "none".
  if (found == VctStopped) return TimeUp(call);
  if (found == VctNone) {
    std::puts("none");
    // Nothing to write: say so rather than leave OUT as it was unasked.
    if (call.Value(ProofOption) != nullptr) Complain("vct: no win within the limit, so no proof was written");
    return ExitDone;
  }
  // The sides take turns, so VctMaxLimit attacker moves need at most twice as many entries, and
  // the two extra ones leave room for the negative value that ends the line. With a limit of 30
  // that makes 62 entries.
  static std::int32_t line[2 * VctMaxLimit + 2];
  const std::int32_t moves = ProofMainLine(proof, line, 2 * VctMaxLimit + 2);
  PrintLine(line);
  std::printf("moves %d\n", static_cast<int>(moves));
  if (const char* out = call.Value(ProofOption)) {
    ProofRecordReport report;
    PlayProofIntoRecord(proof, &report);
    // Plies count the moves of both sides, as mainLineMoves does, while moves counts the
    // attacker's alone. Three attacker moves with two replies between them are 5 plies, so a
    // record that took in only 4 of them is not written.
    std::int32_t plies = 0;
    while (line[plies] >= 0) ++plies;
    if (report.mainLineMoves < plies) {
      // A proof file without its own main line would be the record as it was.
      Complain("vct: the record has no room for the proof's main line; '%s' was not written", out);
      return ExitUnreadable;
    }
    // This note and the two after it do not stop the save: a proof with parts left out is still
    // written, and standard error tells what is missing.
    if (!proof.complete) Complain("vct: the proof has more than %d nodes; the rest was not searched out", VctProofCapacity);
    if (proof.sameAnswer > 0) {
      Complain("vct: %d defender replies lose to the answer of an earlier reply and were left out",
               static_cast<int>(proof.sameAnswer));
    }
    if (report.repliesLeftOut > 0) {
      Complain("vct: %d defender replies of the proof did not fit the record", static_cast<int>(report.repliesLeftOut));
    }
    // On standard output the proof follows the printed line: it ends its
    // own last line too.
    if (!SaveOrReport(out, format, true)) return ExitUnwritable;
  }
  return ExitDone;
}

}  // namespace

// The limit and the proof's format belong together with the checks in Run: --to is listed as
// optional here, and its dependence on --proof is enforced there.
extern const CommandSpec VctCommand = {"vct", {"FILE"},
    {{&AttackerOption, true}, {&VctLimitOption, false}, {&ThreatDepthOption, false}, {&ProofOption, false}, {&ToOption, false},
    {&TimeLimitOption, false}, {nullptr, false}},
    Run,
    "the attacker's shortest win by threes and fours (VCT)",
    "Prints the main line of the attacker's shortest win by fours and threes from\n"
    "the position at the record's current node, as vcf prints a line (the defence\n"
    "that resists longest), then \"moves N\" (the attacker's moves of that line);\n"
    "\"none\" when there is no win within the limit, or \"refused\" when the\n"
    "position is no puzzle for that attacker. --proof writes the whole proof as\n"
    "a record (native unless --to says otherwise): the main line first, every\n"
    "other defender reply as a variation with the answer below it, by the limit\n"
    "it needs; a reply that the answer to an earlier one also beats, and replies\n"
    "that do not fit the record's 15 continuations and 1023 moves, are left out,\n"
    "and stderr says how many; a main line that does not fit writes no proof\n"
    "(exit status 1). \"-\" as FILE reads standard input, as OUT writes standard\n"
    "output.\n"};

}  // namespace tool
