// gridlet-tool analyse FILE --engine PROGRAM: the position at the record's
// current node put to a Gomocup engine; one line per candidate, best first:
//
//   RANK MOVE EVAL WINRATE DEPTH LINE...
//
// MOVE and LINE in board notation (H8); EVAL the engine's score for the side
// to move, or +Mn / -Mn for a forced win or loss in n moves; WINRATE in per
// cent with one decimal; "-" where the engine gave nothing (an engine
// without the analysis extensions gives its best move only). Exit status 1
// also when the engine cannot run or fails (why, on stderr); 3 when it was
// still thinking a second after the time limit (the lines so far printed).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../tool.h"
#include "analysis/link.h"
#include "analysis/position.h"
#include "platform/kernel/names.h"
#include "platform/process.h"
#include "record/record.h"

namespace tool {
namespace {

const OptionSpec EngineOption = {"engine", 0, "PROGRAM", "PROGRAM",
                                 "the engine's program (run directly, without a shell)"};
const OptionSpec LinesOption = {"lines", 0, "N", "N", "candidate lines to ask for, 1 to 10 (default 1)"};
const OptionSpec ThinkOption = {"time-limit", 0, "SECONDS", "SECONDS",
                                "the engine's time to think; stopped a second\n"
                                "                            after it with exit status 3"};
const OptionSpec NodesOption = {"nodes", 0, "N", "N", "stop the engine's search after N nodes"};
const OptionSpec ThreadsOption = {"threads", 0, "N", "N", "the engine's threads"};

// The grace after the time limit before the engine is stopped.
constexpr DWORD StopGrace = 1000;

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

void PrintCandidate(const CandidateLine& line) {
  std::printf("%d", line.rank);
  PrintPoint(ToPointIndex(line.moves[0] / EngineBoardSize, line.moves[0] % EngineBoardSize), 0);
  switch (line.eval) {
    case EvalKind::Score: std::printf(" %+d", line.evalValue); break;
    case EvalKind::Win: std::printf(" +M%d", line.evalValue); break;
    case EvalKind::Loss: std::printf(" -M%d", line.evalValue); break;
    case EvalKind::None: std::printf(" -"); break;
  }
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
  for (std::int32_t i = 0; i < line.moveCount; ++i) {
    PrintPoint(ToPointIndex(line.moves[i] / EngineBoardSize, line.moves[i] % EngineBoardSize), 0);
  }
  std::putchar('\n');
}

// A whole number in [low, high]; false when the text is none.
bool Count(const char* text, long long low, long long high, long long* value) {
  if (text == nullptr || *text == 0) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != 0 || v < low || v > high) return false;
  *value = v;
  return true;
}

EngineLink Link;

int Run(const Invocation& call) {
  long long lines = 1;
  long long nodes = 0;
  long long threads = 0;
  double seconds = 0;
  if (const char* text = call.Value(LinesOption); text != nullptr && !Count(text, 1, MaxCandidateLines, &lines)) {
    return UsageError(call.command, "--lines takes 1 to %d, not '%s'", MaxCandidateLines, text);
  }
  if (const char* text = call.Value(NodesOption); text != nullptr && !Count(text, 1, 1000000000000LL, &nodes)) {
    return UsageError(call.command, "--nodes takes a positive whole number, not '%s'", text);
  }
  if (const char* text = call.Value(ThreadsOption); text != nullptr && !Count(text, 1, 1024, &threads)) {
    return UsageError(call.command, "--threads takes 1 to 1024, not '%s'", text);
  }
  if (const char* text = call.Value(ThinkOption)) {
    char* end = nullptr;
    errno = 0;
    seconds = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != 0 || !(seconds > 0) || seconds > 86400) {
      return UsageError(call.command, "--time-limit takes a number of seconds above 0 (at most 86400), not '%s'", text);
    }
  }
  const char* engine = call.Value(EngineOption);
  if (!LoadOrReport(call.operands[0])) return ExitUnreadable;
  static EnginePosition position;
  CurrentEnginePosition(&position);

  EngineOptions options{};
  options.threads = static_cast<std::int32_t>(threads);
  options.maxNodes = nodes;
  // Without a limit of its own the engine thinks 5 seconds.
  options.analysisTime = seconds > 0 ? static_cast<std::int32_t>(seconds * 1000) : (nodes > 0 ? 0 : 5000);
  static WCHAR program[4096];
  if (FileNameToWide(engine, program, 4096) == nullptr) {
    Complain("%s: cannot run '%s': the name is too long", call.command->name, engine);
    return ExitUnreadable;
  }
  ResetEngineLink(&Link);
  if (!StartEngine(&Link, program, options, GetTickCount())) {
    Complain("%s: cannot run '%s': %s", call.command->name, engine, StartReason(Link.startError));
    return ExitUnreadable;
  }
  EngineSession* s = &Link.session;
  bool asked = false;
  bool timeUp = false;
  DWORD askedAt = 0;
  for (;;) {
    const DWORD now = GetTickCount();
    PumpEngine(&Link, 20, now);
    if (s->state == EngineState::Failed) break;
    if (!asked && s->state == EngineState::Ready && s->aboutKnown) {
      AnalysePosition(s, position, static_cast<std::int32_t>(lines), now);
      asked = true;
      askedAt = now;
    }
    if (asked && s->searchDone) break;
    if (asked && seconds > 0 && !s->stopSent && now - askedAt >= static_cast<DWORD>(seconds * 1000) + StopGrace) {
      StopSearch(s, now);
      timeUp = true;
    }
  }
  if (s->state == EngineState::Failed) {
    const EngineFault fault = s->fault;
    KillEngine(&Link);
    Complain("%s: %s (%s)", call.command->name, FaultReason(fault), engine);
    return ExitUnreadable;
  }
  for (std::int32_t i = 0; i < s->lineCount; ++i) {
    if (s->lines[i].moveCount > 0) PrintCandidate(s->lines[i]);
  }
  StopEngine(&Link);
  if (timeUp) {
    Complain("%s: the engine was still thinking at the time limit", call.command->name);
    return ExitTimeUp;
  }
  return ExitDone;
}

}  // namespace

extern const CommandSpec AnalyseCommand = {"analyse", {"FILE"},
    {{&EngineOption, true}, {&LinesOption, false}, {&ThinkOption, false}, {&NodesOption, false},
     {&ThreadsOption, false}, {nullptr, false}},
    Run,
    "a Gomocup engine's candidate lines",
    "Sends the position at the record's current node to a Gomocup engine (a\n"
    "pbrain-* program, run directly) and prints one line per candidate, best\n"
    "first: rank, move, evaluation (the score for the side to move, or +Mn / -Mn\n"
    "for a forced win or loss in n moves), winrate, depth and the line, as in\n"
    "\"1 H10 -77 40.5% 10 H10 G9 I9\"; \"-\" where the engine gave nothing. Without\n"
    "--time-limit the engine thinks 5 seconds, or with --nodes until it has\n"
    "searched them. Exit status 1 also when the engine cannot run or fails (why,\n"
    "on stderr), 3 when it was still thinking a second after the time limit (the\n"
    "lines so far are printed). \"-\" as FILE reads standard input.\n"};

}  // namespace tool
