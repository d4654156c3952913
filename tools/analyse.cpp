// gridlet-tool analyse FILE --engine PROGRAM [--lines N] [--time-limit S]
//                       [--nodes N] [--threads N]
//
// Sends the position at the record's current node to a Gomocup engine and
// prints one line per candidate, best first:
//
//   RANK MOVE EVAL WINRATE DEPTH LINE...
//
// MOVE and LINE in board notation (H8); EVAL the engine's score for the side
// to move, or +Mn / -Mn for a forced win or loss in n moves; WINRATE in per
// cent with one decimal; "-" where the engine gave nothing (an engine
// without the analysis extensions gives its best move only).
//
// Exit status: 0 done, 1 the record cannot be read or the engine failed
// (why, on stderr), 3 the engine was still thinking when the time limit ran
// out (the lines so far are printed), 64 usage.
#include "tools/analyse.h"

#include <getopt.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "analysis/link.h"
#include "analysis/position.h"
#include "files/formats.h"
#include "platform/kernel/names.h"
#include "platform/process.h"
#include "record/record.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitTimeUp = 3;
constexpr int ExitUsage = 64;

const char* const Usage =
    "usage: gridlet-tool analyse FILE --engine PROGRAM [--lines N] [--time-limit SECONDS]\n"
    "                            [--nodes N] [--threads N]\n";

const char* const Help =
    "Sends the position at the record's current node to a Gomocup engine and\n"
    "prints its candidate lines, best first: rank, move, evaluation, winrate,\n"
    "depth and the line.\n"
    "\n"
    "  --engine PROGRAM    the engine's program (run directly, without a shell)\n"
    "  --lines N           candidate lines to ask for, 1 to 10 (default 1)\n"
    "  --time-limit S      the engine's time to think, in seconds; when it has not\n"
    "                      answered a second after it, it is stopped (exit 3)\n"
    "  --nodes N           stop the engine's search after N nodes\n"
    "  --threads N         the engine's threads\n"
    "\n"
    "Without --time-limit the engine thinks 5 seconds, or with --nodes until it\n"
    "has searched them. Exit status: 0 done, 1 the record cannot be read or the\n"
    "engine failed, 3 time limit, 64 usage.\n";

// A declaration of its own, because GCC does not accept the attribute after the parameter list of
// a definition. It lets the compiler check the arguments against the format string.
int UsageError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Returns the exit status, so that a caller can print and leave in one statement: return
// UsageError(...).
int UsageError(const char* format, ...) {
  std::fputs("gridlet-tool: analyse: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fputs(Usage, stderr);
  std::fputs("Try 'gridlet-tool analyse --help' for more information.\n", stderr);
  return ExitUsage;
}

int Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Like UsageError, but without the usage text: for a command line that was well formed and work
// that then failed.
int Fail(const char* format, ...) {
  std::fputs("gridlet-tool: analyse: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return ExitFailed;
}

// A whole decimal number in [low, high].
bool ParseCount(const char* text, long long low, long long high, long long* value) {
  // An empty string has to be caught here: strtoll would read it as 0 and leave end on the
  // terminator, as after a whole number.
  if (text == nullptr || *text == 0) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would look
  // like one of this call.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  // A non-zero *end means text was left over, as in "5x" or "abc". On each failure *value stays as
  // it was, so the caller's default survives.
  if (errno != 0 || *end != 0 || v < low || v > high) return false;
  *value = v;
  return true;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// fault added later. The return after it serves values outside the enumeration.
const char* FaultReason(EngineFault fault) {
  switch (fault) {
    case EngineFault::None: return "no fault";
    case EngineFault::NoStart: return "the engine did not answer START within 5 seconds";
    case EngineFault::StartRefused: return "the engine refused START";
    case EngineFault::NoStop: return "the engine did not answer YXSTOP";
    case EngineFault::LineTooLong: return "the engine sent a line that is too long";
    case EngineFault::Garbage: return "the engine's output cannot be read";
    case EngineFault::Ended: return "the engine ended before it answered";
    case EngineFault::WriteFailed: return "the engine stopped reading its input";
    case EngineFault::Flooded: return "the engine does not read its input";
  }
  return "unknown fault";
}

const char* StartReason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return "No such file";
    case ERROR_ACCESS_DENIED: return "Permission denied";
    case ERROR_BAD_EXE_FORMAT: return "Not a program";
    case ERROR_NOT_ENOUGH_MEMORY: return "Out of memory";
    default: return "It cannot be started";
  }
}

// The engine's points count through the board in steps of EngineBoardSize: the quotient is the
// first coordinate and the remainder the second. The name is narrowed one character at a time,
// which is right only while names are plain ASCII.
void PrintPoint(std::int32_t point) {
  WCHAR name[PointNameSize];
  FormatPointName(ToPointIndex(point / EngineBoardSize, point % EngineBoardSize), name);
  for (const WCHAR* p = name; *p != 0; ++p) std::putchar(static_cast<char>(*p));
}

// Needs at least one move in the line, since moves[0] is read unconditionally; RunAnalyse skips
// lines without moves.
void PrintCandidate(const CandidateLine& line) {
  std::printf("%d ", line.rank);
  PrintPoint(line.moves[0]);
  switch (line.eval) {
    // The + flag writes the sign of positive scores too, so 35 prints as +35 and 0 as +0.
    case EvalKind::Score: std::printf(" %+d", line.evalValue); break;
    case EvalKind::Win: std::printf(" +M%d", line.evalValue); break;
    case EvalKind::Loss: std::printf(" -M%d", line.evalValue); break;
    case EvalKind::None: std::printf(" -"); break;
  }
  // The winrate is a fraction, and a negative one means that the engine gave none: 0.534 prints as
  // 53.4%, and 0 is a real value that prints as 0.0%.
  if (line.winrate >= 0) {
    std::printf(" %.1f%%", line.winrate * 100.0);
  } else {
    std::printf(" -");
  }
  if (line.depth > 0) {
    std::printf(" %d", line.depth);
  } else {
    std::printf(" -");
  }
  // Starts at 0, so the line repeats the candidate's own move as its first.
  for (std::int32_t i = 0; i < line.moveCount; ++i) {
    std::putchar(' ');
    PrintPoint(line.moves[i]);
  }
  std::putchar('\n');
}

EngineLink Link;

}  // namespace

// Parses the options, loads the record, starts the engine and then polls it until the search is
// done or the session has failed. Nothing is printed on stdout before that loop ends, apart from
// the help text.
int RunAnalyse(int argc, char** argv) {
  static const option longOptions[] = {
      {"engine", required_argument, nullptr, 'e'}, {"lines", required_argument, nullptr, 'l'},
      {"time-limit", required_argument, nullptr, 't'}, {"nodes", required_argument, nullptr, 'n'},
      {"threads", required_argument, nullptr, 'j'}, {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0}};
  const char* engine = nullptr;
  const char* file = nullptr;
  long long lines = 1;
  long long nodes = 0;
  long long threads = 0;
  double seconds = 0;
  // Zero makes glibc's getopt start afresh, also if it has already scanned other arguments. The
  // scan begins at argv[1].
  optind = 0;
  opterr = 0;
  for (;;) {
    // The leading '-' hands over operands as code 1 in their place, so FILE may stand before,
    // between or after the options. The ':' makes a missing value come back as ':' instead of '?',
    // which gives it its own message.
    const int code = getopt_long(argc, argv, "-:h", longOptions, nullptr);
    if (code == -1) break;
    switch (code) {
      case 1:
        if (file != nullptr) return UsageError("unexpected operand '%s'", optarg);
        file = optarg;
        break;
      case 'e': engine = optarg; break;
      case 'l':
        if (!ParseCount(optarg, 1, MaxCandidateLines, &lines)) return UsageError("--lines takes 1 to %d", MaxCandidateLines);
        break;
      case 'n':
        if (!ParseCount(optarg, 1, 1000000000000LL, &nodes)) return UsageError("--nodes takes a positive number");
        break;
      case 'j':
        if (!ParseCount(optarg, 1, 1024, &threads)) return UsageError("--threads takes 1 to 1024");
        break;
      case 't': {
        char* end = nullptr;
        errno = 0;
        seconds = std::strtod(optarg, &end);
        // Written as !(seconds > 0) so that NaN is refused too. The upper bound also keeps the
        // milliseconds in range: 86400 * 1000 = 86400000 fits in an int32.
        if (errno != 0 || end == optarg || *end != 0 || !(seconds > 0) || seconds > 86400) {
          return UsageError("--time-limit takes a number of seconds above 0 (at most 86400)");
        }
        break;
      }
      case 'h':
        std::fputs(Usage, stdout);
        std::fputs(Help, stdout);
        return ExitDone;
      case ':': return UsageError("option '%s' needs a value", argv[optind - 1]);
      default: return UsageError("unknown option '%s'", argv[optind - 1]);
    }
  }
  // Checked only after the loop, so --help works without FILE or --engine.
  if (file == nullptr) return UsageError("missing FILE");
  if (engine == nullptr) return UsageError("missing --engine PROGRAM");

  static WCHAR wide[4096];
  if (FileNameToWide(file, wide, 4096) == nullptr || !LoadRecordFile(wide)) {
    return Fail("'%s' cannot be read as a record file", file);
  }
  static EnginePosition position;
  // Reads the record that LoadRecordFile has just loaded, so it has to come after it.
  CurrentEnginePosition(&position);

  EngineOptions options{};
  options.threads = static_cast<std::int32_t>(threads);
  options.maxNodes = nodes;
  // In milliseconds: --time-limit 2.5 gives 2500, --nodes alone gives 0, and neither gives 5000.
  // With both options the engine gets both limits.
  options.analysisTime = seconds > 0 ? static_cast<std::int32_t>(seconds * 1000) : (nodes > 0 ? 0 : 5000);
  static WCHAR program[4096];
  if (FileNameToWide(engine, program, 4096) == nullptr) return Fail("cannot run '%s': name too long", engine);
  ResetEngineLink(&Link);
  if (!StartEngine(&Link, program, options, GetTickCount())) {
    return Fail("cannot run '%s': %s", engine, StartReason(Link.startError));
  }
  EngineSession* s = &Link.session;
  bool asked = false;
  bool timeUp = false;
  DWORD askedAt = 0;
  // Milliseconds on top of the limit, for an engine that keeps to its time but answers a little
  // late.
  const DWORD grace = 1000;
  for (;;) {
    const DWORD now = GetTickCount();
    PumpEngine(&Link, 20, now);
    if (s->state == EngineState::Failed) break;
    // Asks once only, and not before both the engine is ready and aboutKnown is set. The time
    // limit runs from here, so the engine's start does not count against it.
    if (!asked && s->state == EngineState::Ready && s->aboutKnown) {
      AnalysePosition(s, position, static_cast<std::int32_t>(lines), now);
      asked = true;
      askedAt = now;
    }
    if (asked && s->searchDone) break;
    // With a limit of 2 seconds the stop goes out 3000 ms after the question. The unsigned
    // difference stays right when the tick count wraps to 0. The loop then goes on until the
    // search ends or fails, so that the lines found so far can be printed.
    if (asked && seconds > 0 && !s->stopSent &&
        now - askedAt >= static_cast<DWORD>(seconds * 1000) + grace) {
      StopSearch(s, now);
      timeUp = true;
    }
  }
  // Copied before KillEngine, so the message does not depend on what that leaves in the session.
  const EngineFault fault = s->state == EngineState::Failed ? s->fault : EngineFault::None;
  if (fault != EngineFault::None) {
    KillEngine(&Link);
    // A stopped search that then failed still says why it failed.
    return Fail("%s (%s)", FaultReason(fault), engine);
  }
  for (std::int32_t i = 0; i < s->lineCount; ++i) {
    if (s->lines[i].moveCount > 0) PrintCandidate(s->lines[i]);
  }
  // Comes after the printing, because s points into Link.
  StopEngine(&Link);
  if (timeUp) {
    std::fputs("gridlet-tool: analyse: time limit reached\n", stderr);
    return ExitTimeUp;
  }
  return ExitDone;
}
