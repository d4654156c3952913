// gridlet-tool: converts record files between the formats and answers
// questions about the position at a record's current node, without a window.
//
//   gridlet-tool COMMAND OPERANDS [OPTIONS]   (gridlet-tool --help lists them)
//   gridlet-tool COMMAND --help
//   gridlet-tool --help | --version
//
// Options follow getopt_long's conventions: in any order among the
// operands, "--to=sgf" or "--to sgf", unambiguous abbreviations, "--" ends
// them. "-" as IN or FILE reads standard input, as OUT writes standard
// output.
//
// Exit status: 0 done (any answer), 1 IN or FILE cannot be read or is not a
// record, 2 OUT or standard output could not be written (OUT is then as it
// was), 3 the time limit ran out before the search ended, 64 usage (what was
// wrong and the command's usage then go to stderr; --help prints the usage
// on stdout).
//
// Adding a command: one file tools/commands/NAME.cpp that defines
//   const CommandSpec NameCommand = {"name", {"FILE"}, {{&SomeOption, true}, ...}, Run, summary, help};
// (its options: the shared ones below, or OptionSpecs of its own in that
// file), and one row GRIDLET_TOOL_COMMAND(NameCommand) in
// tools/command_table.h, where the rows' order is the order of the help.
// The build takes every file of tools/commands/. The manual page
// (data/gridlet-tool.6) must describe the command and each of its options.
//
// This header is the shared part: the tables' types, option parsing's
// results, messages, reading and writing records, the time limit and the
// printing of points and lines.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "engine/board.h"

namespace tool {

constexpr const char* ProgramName = "gridlet-tool";

constexpr int ExitDone = 0;
constexpr int ExitUnreadable = 1;
constexpr int ExitUnwritable = 2;
constexpr int ExitTimeUp = 3;
constexpr int ExitUsage = 64;

// ---------------------------------------------------------------------------
// The tables
// ---------------------------------------------------------------------------

// One option. shortName 0: long form only. valueName null: a switch (its
// value is then "" when given); otherwise the value's name in the help, and
// usageValue what the usage lines show for it.
struct OptionSpec {
  const char* name;
  char shortName;
  const char* valueName;
  const char* usageValue;
  const char* help;
};

// The options several commands share.
extern const OptionSpec ToOption;         // --to FORMAT
extern const OptionSpec AttackerOption;   // --attacker black|white
extern const OptionSpec TimeLimitOption;  // --time-limit SECONDS
extern const OptionSpec LimitOption;      // --limit MOVES
extern const OptionSpec HelpOption;       // --help, which every command takes

constexpr int MaxOperands = 4;
constexpr int MaxCommandOptions = 8;
// Operands a list operand ("FILE...") takes at most.
constexpr int MaxListOperands = 256;

// An option a command takes, and whether the command needs it.
struct CommandOption {
  const OptionSpec* spec;  // null ends a command's list
  bool required;
};

struct CommandSpec;

// What the command line gave one command: its operands in order and each
// of its options' values (null when not given), by the command's list.
struct Invocation {
  const CommandSpec* command;
  const char* operands[MaxOperands];
  int operandCount;
  const char* values[MaxCommandOptions];
  const char* help;
  // The operands of a list operand, the first of them in operands too.
  const char* list[MaxListOperands];
  int listCount;

  // The value of the option, null when it was not given (or the command
  // does not take it).
  const char* Value(const OptionSpec& option) const;
};

// One command. operands: their names in order, ending at the first null;
// all required but those named in brackets ("[OUT]"), which come last; a
// last name ending in "..." ("FILE...") takes one operand or more. options: the options it takes besides --help, ending at the
// first entry without a spec.
struct CommandSpec {
  const char* name;
  const char* operands[MaxOperands + 1];
  CommandOption options[MaxCommandOptions];
  int (*run)(const Invocation& call);
  const char* summary;      // one line for the general help
  const char* description;  // the command's help
};

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

// "gridlet-tool: TEXT" on stderr.
void Complain(const char* format, ...) __attribute__((format(printf, 1, 2)));

// What was wrong, the command's usage (or every usage line without a
// command), and where the help is; returns the exit status 64.
int UsageError(const CommandSpec* command, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---------------------------------------------------------------------------
// Records in and out
// ---------------------------------------------------------------------------

// Loads the record from the named file or, for "-", from standard input;
// reports on stderr and returns 0 when it cannot.
int LoadOrReport(const char* name);

// Writes the record to the named file or, for "-", straight to standard
// output. Reports on stderr and returns 0 when it cannot (for standard
// output FinishOutput reports, once). endLine: on standard output, end
// the record's last line with a line break when it has none.
int SaveOrReport(const char* name, std::int32_t format, bool endLine = false);

// The record format named (native, rdfa, hangame, sgf or diagram), or -1.
std::int32_t FormatNamed(const char* name);

// The usage error of an unknown format for --to.
int UnknownFormat(const CommandSpec* command, const char* name);

// ---------------------------------------------------------------------------
// Puzzles
// ---------------------------------------------------------------------------

// The values of --attacker and --time-limit, checked before the file is
// read. Returns -1 when both are sound, else the exit status.
int PuzzleOptions(const Invocation& call, std::int32_t* attacker, double* seconds);

// Loads FILE and sets up the puzzle with the same entry test as the puzzle
// commands (the search then reads the side to move that the entry set).
// Returns -1 when the puzzle is set up, else the exit status, after
// "refused" when the entry test refused it.
int LoadPuzzle(const Invocation& call, std::int32_t attacker);

// A whole number in [low, high] from an option's value; -1 when it is none.
int NumberOption(const char* text, int low, int high);

// Raises the search's cancellation flag (the one Stop raises) from a timer
// thread once the limit has passed, unless Finish comes first. The search
// polls the flag, so it ends soon after; RanOut tells, after Finish,
// whether the limit was what ended it.
class TimeLimit {
 public:
  // seconds <= 0: no limit.
  explicit TimeLimit(double seconds);
  ~TimeLimit() { Finish(); }
  TimeLimit(const TimeLimit&) = delete;
  TimeLimit& operator=(const TimeLimit&) = delete;

  void Finish();

  // Read after Finish: the join orders the timer's write before it.
  bool RanOut() const { return ranOut_; }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  bool ranOut_ = false;
  std::thread timer_;
};

// The message of a search that the time limit ended; exit status 3.
int TimeUp(const Invocation& call);

// ---------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------

// A point in board notation, after a blank unless it is the first of its line.
void PrintPoint(std::int32_t point, int first);

// An answer list up to its -1, on one line.
void PrintLine(const std::int32_t* line);

// ---------------------------------------------------------------------------
// The program
// ---------------------------------------------------------------------------

// The command line: the program's own options, then the command named, its
// options and operands; the exit status.
int Run(int argc, char** argv);

// The picture commands draw with the window system, whose libraries take
// several milliseconds to load: they are drawn by a companion program,
// gridlet-pictures (this tool with those commands drawn, beside it in the
// build and in libexec/gridlet/ when installed), so that every other command
// starts without them. Replaces this process by the companion with the same
// command line; returns only when it cannot start it, after saying why.
int RunPicturesCompanion();

// Flushes and closes standard output; exit status 2 with the reason when
// anything written to it was lost (a full disk, a closed pipe, /dev/full).
int FinishOutput(int status);

}  // namespace tool
