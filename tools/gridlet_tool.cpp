// gridlet-tool: converts record files between the formats and answers
// questions about the position at a record's current node, without a window.
//
//   gridlet-tool convert IN OUT --to native|rdfa|hangame|sgf|diagram
//   gridlet-tool vcf FILE --attacker black|white [--time-limit SECONDS]
//                    [--limit MOVES] [--shortest]
//   gridlet-tool forbidden FILE
//   gridlet-tool check FILE --attacker black|white [--time-limit SECONDS]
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
// Commands and their options are tables (Commands, Options): a new command
// is one row of Commands with its run function; a new option one row of
// Options, named in the rows of the commands that take it.
#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "engine/check.h"
#include "engine/forbidden_points.h"
#include "engine/rules.h"
#include "engine/vcf.h"
#include "engine/vct.h"
#include "files/formats.h"
#include "platform/kernel/names.h"
#include "puzzle/check_job.h"
#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "puzzle/vct_record.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "resources/version.h"
#include "tools/analyse.h"

namespace {

const char* const ProgramName = "gridlet-tool";
const char* const CopyrightText = "Copyright (c) 2026 The Gridlet developers\n"
                                  "MIT License: this is free software; you may change and share it.\n";

constexpr int ExitDone = 0;
constexpr int ExitUnreadable = 1;
constexpr int ExitUnwritable = 2;
constexpr int ExitTimeUp = 3;
constexpr int ExitUsage = 64;

// Format names in the order of the format indices.
const char* const FormatNames[RecordFormatCount] = {"native", "rdfa", "hangame", "sgf", "diagram"};

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

// Option identifiers: indices of Options and of Invocation::values.
enum OptionId : int { OptTo, OptAttacker, OptTimeLimit, OptLimit, OptShortest, OptThreatDepth, OptProof, OptHelp, OptionCount };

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

// Indexed by OptionId.
const OptionSpec Options[OptionCount] = {
    {"to", 't', "FORMAT", "native|rdfa|hangame|sgf|diagram",
     "the format of OUT: native, rdfa, hangame, sgf or diagram"},
    {"attacker", 'a', "SIDE", "black|white", "the side that plays the fours: black or white"},
    {"time-limit", 0, "SECONDS", "SECONDS",
     "end the search after SECONDS (a decimal\n"
     "                            number) with exit status 3"},
    {"limit", 0, "MOVES", "MOVES",
     "at most MOVES attacker moves, the winning move\n"
     "                            included"},
    {"shortest", 0, nullptr, nullptr,
     "the first line of the fewest attacker moves"},
    {"threat-depth", 0, "T", "T",
     "a threat is a move after which the attacker\n"
     "                            would have a VCF of at most T moves (default 1)"},
    {"proof", 0, "OUT", "OUT", "also write the proof as a record to OUT"},
    {"help", 'h', nullptr, nullptr, "show this help and exit"},
};

// The option's value as getopt_long returns it: its short name, or for a
// long-only option a code above every character.
int OptionCode(int id) { return Options[id].shortName != 0 ? Options[id].shortName : 256 + id; }

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

constexpr int MaxOperands = 4;
constexpr int MaxCommandOptions = 8;

// What the command line gave one command: its operands in order and each
// option's value (null when not given).
struct Invocation {
  const struct CommandSpec* command;
  const char* operands[MaxOperands];
  int operandCount;
  const char* values[OptionCount];
};

// An option a command takes, and whether the command needs it.
struct CommandOption {
  OptionId id;
  bool required;
  const char* help = nullptr;  // this command's own help of the option, or the shared one
};

// One command. operands: their names in order, all required, ending at the
// first null. options: the options it takes besides --help, ending at the
// first entry whose id is OptionCount.
struct CommandSpec {
  const char* name;
  const char* operands[MaxOperands + 1];
  CommandOption options[MaxCommandOptions];
  int (*run)(const Invocation& call);
  const char* summary;      // one line for the general help
  const char* description;  // the command's help
};

int Convert(const Invocation& call);
int Vcf(const Invocation& call);
int Forbidden(const Invocation& call);
int Check(const Invocation& call);
int Vct(const Invocation& call);

constexpr CommandOption EndOfOptions = {OptionCount, false};

const CommandSpec Commands[] = {
    {"convert", {"IN", "OUT"}, {{OptTo, true}, EndOfOptions}, Convert,
     "convert a record to another format",
     "Reads IN in any record format and writes OUT in the format named; a failed\n"
     "write leaves OUT as it was. \"-\" as IN reads standard input, as OUT writes\n"
     "standard output.\n"},
    {"vcf", {"FILE"},
     {{OptAttacker, true}, {OptTimeLimit, false},
      {OptLimit, false,
       "at most MOVES attacker moves, the winning move\n"
       "                            included (default: no limit)"},
      {OptShortest, false}, EndOfOptions},
     Vcf,
     "the attacker's VCF (winning line of continuous fours)",
     "Prints the attacker's winning line of continuous fours from the position at\n"
     "the record's current node (column A-O, row 1-15 from the top, e.g. \"H8 G9\"),\n"
     "\"none\" when there is none, or \"refused\" when the position is no puzzle for\n"
     "that attacker. The line is the automatic answer's: the first in row-major\n"
     "order; --limit takes the first of at most MOVES attacker moves, --shortest\n"
     "the first of the fewest. \"-\" as FILE reads standard input.\n"},
    {"forbidden", {"FILE"}, {EndOfOptions}, Forbidden,
     "Black's forbidden points",
     "Prints Black's forbidden empty points in row-major order, or \"none\". A point\n"
     "where Black makes exactly five is never forbidden. \"-\" as FILE reads standard\n"
     "input.\n"},
    {"check", {"FILE"}, {{OptAttacker, true}, {OptTimeLimit, false}, EndOfOptions}, Check,
     "the composer's check: is the puzzle's solution unique?",
     "The composer's check of the puzzle at the record's current node, one item a\n"
     "line: the shortest line as vcf --shortest prints it (\"none\" or \"refused\"\n"
     "end the output); then \"n MOVE: ALT ...\" for each attacker move n of it\n"
     "where other moves win within the moves the line still has (n included);\n"
     "then \"unique\" or \"not unique\". \"-\" as FILE reads standard input.\n"},
    {"vct", {"FILE"},
     {{OptAttacker, true},
      {OptLimit, false,
       "at most MOVES attacker moves, the winning move\n"
       "                            included (1-30, default 7)"},
      {OptThreatDepth, false}, {OptProof, false}, {OptTo, false},
      {OptTimeLimit, false}, EndOfOptions},
     Vct,
     "the attacker's shortest win by threes and fours (VCT)",
     "Prints the main line of the attacker's shortest win by fours and threes from\n"
     "the position at the record's current node, as vcf prints a line (the defence\n"
     "that resists longest), then \"moves N\" (the attacker's moves of that line);\n"
     "\"none\" when there is no win within the limit, or \"refused\" when the\n"
     "position is no puzzle for that attacker. --proof writes the whole proof as\n"
     "a record (native unless --to says otherwise): the main line first, every\n"
     "other defender reply as a variation with the answer below it; replies that\n"
     "do not fit the record's 15 continuations and 1023 moves are left out, and\n"
     "stderr says how many. \"-\" as FILE reads standard input, as OUT writes\n"
     "standard output.\n"},
};

// "gridlet-tool NAME OPERANDS --required VALUE [--optional VALUE]".
std::string UsageLine(const CommandSpec& command) {
  std::string line = std::string(ProgramName) + " " + command.name;
  for (const char* const* operand = command.operands; *operand != nullptr; ++operand) {
    line += std::string(" ") + *operand;
  }
  for (const CommandOption* o = command.options; o->id != OptionCount; ++o) {
    const OptionSpec& spec = Options[o->id];
    std::string text = std::string("--") + spec.name;
    if (spec.usageValue != nullptr) text += std::string(" ") + spec.usageValue;
    line += o->required ? " " + text : " [" + text + "]";
  }
  return line;
}

// Every command's usage line, then the help and version forms. The first
// blank line ends the block (the package check reads the commands from it).
std::string UsageText() {
  std::string text;
  for (const CommandSpec& command : Commands) {
    text += (text.empty() ? "usage: " : "       ") + UsageLine(command) + "\n";
  }
  text += std::string("       ") + ProgramName + " COMMAND --help\n";
  text += std::string("       ") + ProgramName + " --help | --version\n";
  return text;
}

// "  -t, --to=FORMAT         the format ...", the help in one column.
std::string OptionHelpLine(const OptionSpec& spec, const char* help = nullptr) {
  std::string line = spec.shortName != 0 ? std::string("  -") + spec.shortName + ", --" : "      --";
  line += spec.name;
  if (spec.valueName != nullptr) line += std::string("=") + spec.valueName;
  line.resize(line.size() < 28 ? 28 : line.size() + 1, ' ');
  return line + (help != nullptr ? help : spec.help) + "\n";
}

std::string CommandHelp(const CommandSpec& command) {
  std::string text = "usage: " + UsageLine(command) + "\n\n" + command.description + "\nOptions:\n";
  for (const CommandOption* o = command.options; o->id != OptionCount; ++o) {
    text += OptionHelpLine(Options[o->id], o->help);
  }
  text += OptionHelpLine(Options[OptHelp]);
  return text;
}

std::string GeneralHelp() {
  std::string text = UsageText() + "\nCommands:\n";
  for (const CommandSpec& command : Commands) {
    std::string line = std::string("  ") + command.name;
    line.resize(14, ' ');
    text += line + command.summary + "\n";
  }
  text += std::string("\n\"") + ProgramName + " COMMAND --help\" describes a command and its options.\n"
          "Exit status: 0 done, 1 input unreadable or no record, 2 output not written,\n"
          "3 time limit ran out, 64 usage error.\n";
  return text;
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

// "gridlet-tool: TEXT" on stderr.
void Complain(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Complain(const char* format, ...) {
  std::fprintf(stderr, "%s: ", ProgramName);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

// What was wrong, the command's usage (or every usage line without a
// command), and where the help is; exit status 64.
int UsageError(const CommandSpec* command, const char* format, ...) __attribute__((format(printf, 2, 3)));
int UsageError(const CommandSpec* command, const char* format, ...) {
  std::fprintf(stderr, "%s: ", ProgramName);
  if (command != nullptr) std::fprintf(stderr, "%s: ", command->name);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  if (command != nullptr) {
    std::fprintf(stderr, "usage: %s\nTry '%s %s --help' for more information.\n", UsageLine(*command).c_str(),
                 ProgramName, command->name);
  } else {
    std::fprintf(stderr, "%sTry '%s --help' for more information.\n", UsageText().c_str(), ProgramName);
  }
  return ExitUsage;
}

bool IsStandardStream(const char* name) { return std::strcmp(name, "-") == 0; }

// ---------------------------------------------------------------------------
// Input and output
// ---------------------------------------------------------------------------

// Names on the command line are this system's bytes; the file calls take
// them as UTF-16, undecodable bytes included (FileNameToWide).
constexpr int NameCapacity = 4096;

// A file in the temporary folder that holds standard input or output on
// its way; removed when the holder goes.
class TempFile {
 public:
  TempFile() {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder != nullptr && folder[0] != 0 ? folder : "/tmp") + "/gridlet-tool-XXXXXX";
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) path_.clear();
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
  int fd_ = -1;
};

// Copies from one descriptor to the other up to the end of input; 0 when
// done, else the errno of the failed call. A copy of more than 2 GiB fails
// with EFBIG: no record file is that large.
int CopyAll(int from, int to) {
  static char buffer[1 << 16];
  std::uint64_t total = 0;
  for (;;) {
    ssize_t got = ::read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    total += static_cast<std::uint64_t>(got);
    if (total > (std::uint64_t{1} << 31)) return EFBIG;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = ::write(to, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return errno;
      done += put;
    }
  }
}

// Why a file could not be opened for reading: the errno of the system's
// answer, EISDIR for a folder, 0 for any other file that is no regular file.
int ReadProblem(const char* name) {
  struct stat st;
  if (::stat(name, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return 0;
  // Non-blocking, although the file is regular: it may have been swapped
  // for a named pipe since.
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return -1;
}

// Loads the record from the named file or, for "-", from standard input;
// reports on stderr and returns 0 when it cannot.
int LoadOrReport(const char* name) {
  static WCHAR wide[NameCapacity];
  if (IsStandardStream(name)) {
    TempFile copy;
    if (copy.fd() < 0) {
      Complain("cannot read standard input: no temporary file: %s", std::strerror(errno));
      return 0;
    }
    if (int problem = CopyAll(STDIN_FILENO, copy.fd()); problem != 0) {
      Complain("cannot read standard input: %s", std::strerror(problem));
      return 0;
    }
    if (FileNameToWide(copy.path(), wide, NameCapacity) == nullptr || !LoadRecordFile(wide)) {
      Complain("standard input is not a record file");
      return 0;
    }
    return 1;
  }
  if (FileNameToWide(name, wide, NameCapacity) == nullptr) {
    Complain("cannot read '%s': %s", name, std::strerror(ENAMETOOLONG));
    return 0;
  }
  if (int problem = ReadProblem(name); problem >= 0) {
    Complain("cannot read '%s': %s", name, problem != 0 ? std::strerror(problem) : "Not a regular file");
    return 0;
  }
  if (!LoadRecordFile(wide)) {
    Complain("'%s' is not a record file", name);
    return 0;
  }
  return 1;
}

// Why a save to the named file failed, as the system tells it: the file is
// a folder or may not be written, or its folder is missing or may not be
// written; otherwise the errno the save left (EIO when none).
int WriteProblem(const char* name, int saveErrno) {
  struct stat st;
  if (::stat(name, &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (::access(name, W_OK) != 0) return errno;
  }
  std::string folder = name;
  std::string::size_type slash = folder.rfind('/');
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  if (::stat(folder.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return errno;
  return saveErrno != 0 ? saveErrno : EIO;
}

// Writes the record to the named file or, for "-", to standard output
// (through a temporary file, as the writers write files). Reports on
// stderr and returns 0 when it cannot.
int SaveOrReport(const char* name, std::int32_t format, bool endLine = false) {
  static WCHAR wide[NameCapacity];
  if (IsStandardStream(name)) {
    TempFile copy;
    if (copy.fd() < 0 || FileNameToWide(copy.path(), wide, NameCapacity) == nullptr) {
      Complain("cannot write standard output: no temporary file: %s", std::strerror(errno));
      return 0;
    }
    if (!SaveRecordFile(wide, format)) {
      Complain("cannot write standard output: %s", std::strerror(errno != 0 ? errno : EIO));
      return 0;
    }
    // The save put a new file under the name; the descriptor still holds
    // the empty one that mkstemp made.
    int fd = ::open(copy.path(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      Complain("cannot write standard output: %s", std::strerror(errno));
      return 0;
    }
    std::fflush(stdout);
    int problem = CopyAll(fd, STDOUT_FILENO);
    // With endLine, a record that does not end its last line (the native
    // format, SGF) gets a line break, so that what follows it on the
    // stream (or the shell's prompt) starts a line of its own.
    char last = '\n';
    const off_t size = endLine ? ::lseek(fd, 0, SEEK_END) : 0;
    if (problem == 0 && size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') {
      problem = ::write(STDOUT_FILENO, "\n", 1) == 1 ? 0 : errno;
    }
    ::close(fd);
    if (problem != 0) {
      Complain("cannot write standard output: %s", std::strerror(problem));
      return 0;
    }
    return 1;
  }
  if (FileNameToWide(name, wide, NameCapacity) == nullptr) {
    Complain("cannot write '%s': %s", name, std::strerror(ENAMETOOLONG));
    return 0;
  }
  errno = 0;
  if (!SaveRecordFile(wide, format)) {
    const int saveErrno = errno;
    Complain("cannot write '%s': %s", name, std::strerror(WriteProblem(name, saveErrno)));
    return 0;
  }
  return 1;
}

// Flushes and closes standard output; exit status 2 with the reason when
// anything written to it was lost (a full disk, a closed pipe, /dev/full).
int FinishOutput(int status) {
  int problem = 0;
  if (std::fflush(stdout) != 0) problem = errno;
  if (std::ferror(stdout) && problem == 0) problem = EIO;
  if (std::fclose(stdout) != 0 && problem == 0) problem = errno;
  if (problem != 0) {
    Complain("cannot write standard output: %s", std::strerror(problem));
    return status == ExitDone ? ExitUnwritable : status;
  }
  return status;
}

// ---------------------------------------------------------------------------
// The time limit
// ---------------------------------------------------------------------------

// Raises the search's cancellation flag (the one Stop raises) from a timer
// thread once the limit has passed, unless Finish comes first. The search
// polls the flag, so it ends soon after; RanOut tells, after Finish,
// whether the limit was what ended it.
class TimeLimit {
 public:
  // seconds <= 0: no limit.
  explicit TimeLimit(double seconds) {
    if (seconds <= 0) return;
    // Beyond a few years the limit is none; the clamp keeps the
    // conversion to clock ticks in range.
    const double capped = std::fmin(seconds, 1e8);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(capped));
    timer_ = std::thread([this, deadline] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!wake_.wait_until(lock, deadline, [this] { return finished_; })) {
        ranOut_ = true;
        RequestCancel();
      }
    });
  }
  ~TimeLimit() { Finish(); }
  TimeLimit(const TimeLimit&) = delete;
  TimeLimit& operator=(const TimeLimit&) = delete;

  void Finish() {
    if (!timer_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    wake_.notify_one();
    timer_.join();
  }

  // Read after Finish: the join orders the timer's write before it.
  bool RanOut() const { return ranOut_; }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  bool ranOut_ = false;
  std::thread timer_;
};

int TimeUp(const Invocation& call) {
  Complain("%s: the time limit of %s seconds ran out before the search ended", call.command->name,
           call.values[OptTimeLimit]);
  return ExitTimeUp;
}

// ---------------------------------------------------------------------------
// The commands
// ---------------------------------------------------------------------------

// A point in board notation, after a blank unless it is the first of its line.
void PrintPoint(std::int32_t point, int first) {
  WCHAR name[PointNameSize];
  FormatPointName(point, name);
  std::printf("%s", first ? "" : " ");
  for (const WCHAR* c = name; *c != 0; ++c) std::putchar(static_cast<char>(*c));  // ASCII only
}

// An answer list up to its -1, on one line.
void PrintLine(const std::int32_t* line) {
  for (std::int32_t i = 0; line[i] >= 0; ++i) PrintPoint(line[i], i == 0);
  std::puts("");
}

int Convert(const Invocation& call) {
  const char* wanted = call.values[OptTo];
  std::int32_t format = -1;
  for (std::int32_t i = 0; i < RecordFormatCount; ++i) {
    if (std::strcmp(wanted, FormatNames[i]) == 0) format = i;
  }
  if (format < 0) {
    return UsageError(call.command, "unknown format '%s' for --to (native, rdfa, hangame, sgf or diagram)",
                      wanted);
  }
  if (!LoadOrReport(call.operands[0])) return ExitUnreadable;
  if (!SaveOrReport(call.operands[1], format)) return ExitUnwritable;
  return ExitDone;
}

// The values of --attacker and --time-limit, checked before the file is
// read. Returns -1 when both are sound, else the exit status.
int PuzzleOptions(const Invocation& call, std::int32_t* attacker, double* seconds) {
  const char* side = call.values[OptAttacker];
  *attacker = std::strcmp(side, "black") == 0 ? Black : std::strcmp(side, "white") == 0 ? White : 0;
  if (*attacker == 0) return UsageError(call.command, "unknown side '%s' for --attacker (black or white)", side);
  *seconds = 0;
  if (const char* limit = call.values[OptTimeLimit]) {
    char* end = nullptr;
    errno = 0;
    *seconds = std::strtod(limit, &end);
    if (end == limit || *end != 0 || errno != 0 || !std::isfinite(*seconds) || *seconds <= 0) {
      return UsageError(call.command, "--time-limit wants a positive number of seconds, not '%s'", limit);
    }
  }
  return -1;
}

// The values of --limit and --shortest, which exclude each other: *moves
// stays NoMoveLimit without --limit. Returns -1 when they are sound, else
// the exit status.
int MoveLimitOption(const Invocation& call, std::int32_t* moves) {
  const char* text = call.values[OptLimit];
  if (text == nullptr) return -1;
  if (call.values[OptShortest] != nullptr) {
    return UsageError(call.command, "--limit and --shortest exclude each other");
  }
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || errno != 0 || value < 1 || value > NoMoveLimit) {
    return UsageError(call.command, "--limit wants a positive whole number of moves, not '%s'", text);
  }
  *moves = static_cast<std::int32_t>(value);
  return -1;
}

// Loads FILE and sets up the puzzle with the same entry test as the puzzle
// commands (the search then reads the side to move that the entry set).
// Returns -1 when the puzzle is set up, else the exit status, after
// "refused" when the entry test refused it.
int LoadPuzzle(const Invocation& call, std::int32_t attacker) {
  if (!LoadOrReport(call.operands[0])) return ExitUnreadable;
  if (!EnterPuzzleMode(attacker ^ 3)) {
    std::puts("refused");
    return ExitDone;
  }
  return -1;
}

int Vcf(const Invocation& call) {
  std::int32_t attacker = 0;
  double seconds = 0;
  if (int status = PuzzleOptions(call, &attacker, &seconds); status != -1) return status;
  std::int32_t moves = NoMoveLimit;
  if (int status = MoveLimitOption(call, &moves); status != -1) return status;
  if (int status = LoadPuzzle(call, attacker); status != -1) return status;
  RenjuBoard board;
  CopyGridToBoard(board);
  VcfSearcher searcher(&CancelFlag);
  CancelFlag.store(0);
  TimeLimit limit(seconds);
  const std::int32_t* answer = call.values[OptShortest] != nullptr ? searcher.SearchShortest(board)
                                                                   : searcher.Search(board, moves);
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

int Forbidden(const Invocation& call) {
  if (!LoadOrReport(call.operands[0])) return ExitUnreadable;
  RenjuBoard board;
  std::int32_t points[MaxBoardSize * MaxBoardSize];
  CopyGridToBoard(board);
  const std::int32_t count = FindForbiddenPoints(board, points);
  for (std::int32_t i = 0; i < count; ++i) PrintPoint(points[i], i == 0);
  std::puts(count == 0 ? "none" : "");
  return ExitDone;
}

// The composer's check: the shortest line as vcf --shortest prints it, then
// one line per attacker move that has alternatives ("n MOVE: ALT ..."),
// then the verdict.
int Check(const Invocation& call) {
  std::int32_t attacker = 0;
  double seconds = 0;
  if (int status = PuzzleOptions(call, &attacker, &seconds); status != -1) return status;
  if (int status = LoadPuzzle(call, attacker); status != -1) return status;
  RenjuBoard board;
  CopyGridToBoard(board);
  VcfSearcher searcher(&CancelFlag);
  CancelFlag.store(0);
  TimeLimit limit(seconds);
  const CheckOutcome outcome = CheckComposition(board, searcher, &WorkCheck);
  limit.Finish();
  if (outcome == CheckStopped || (outcome == CheckNoVcf && limit.RanOut())) return TimeUp(call);
  if (outcome != CheckUnique && outcome != CheckNotUnique) {
    std::puts("none");
    return ExitDone;
  }
  PrintLine(CheckLine);
  for (std::int32_t move = 0; move < MaxCheckMoves && CheckLine[2 * move] >= 0; ++move) {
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

// A whole number in [low, high] from an option's value; -1 when it is none.
int NumberOption(const char* text, int low, int high) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || errno != 0 || value < low || value > high) return -1;
  return static_cast<int>(value);
}

// The VCT search: the main line and its moves, and the proof on request.
int Vct(const Invocation& call) {
  std::int32_t attacker = 0;
  double seconds = 0;
  if (int status = PuzzleOptions(call, &attacker, &seconds); status != -1) return status;
  std::int32_t limit = VctDefaultLimit;
  if (const char* text = call.values[OptLimit]) {
    limit = NumberOption(text, 1, VctMaxLimit);
    if (limit < 0) return UsageError(call.command, "--limit wants a whole number from 1 to %d, not '%s'", VctMaxLimit, text);
  }
  std::int32_t depth = VctDefaultThreatDepth;
  if (const char* text = call.values[OptThreatDepth]) {
    depth = NumberOption(text, 1, VctMaxLimit);
    if (depth < 0) return UsageError(call.command, "--threat-depth wants a whole number from 1 to %d, not '%s'", VctMaxLimit, text);
  }
  std::int32_t format = 0;
  if (const char* wanted = call.values[OptTo]) {
    if (call.values[OptProof] == nullptr) return UsageError(call.command, "--to names the format of --proof OUT, which is missing");
    format = -1;
    for (std::int32_t i = 0; i < RecordFormatCount; ++i) {
      if (std::strcmp(wanted, FormatNames[i]) == 0) format = i;
    }
    if (format < 0) {
      return UsageError(call.command, "unknown format '%s' for --to (native, rdfa, hangame, sgf or diagram)", wanted);
    }
  }
  if (int status = LoadPuzzle(call, attacker); status != -1) return status;
  RenjuBoard board;
  CopyGridToBoard(board);
  VctSearcher searcher(&CancelFlag);
  static VctProof proof;
  CancelFlag.store(0);
  TimeLimit timer(seconds);
  const std::int32_t found = searcher.SolveWithProof(board, limit, depth, &proof);
  timer.Finish();
  if (found == VctStopped) return TimeUp(call);
  if (found == VctNone) {
    std::puts("none");
    // Nothing to write: say so rather than leave OUT as it was unasked.
    if (call.values[OptProof] != nullptr) Complain("vct: no win within the limit, so no proof was written");
    return ExitDone;
  }
  static std::int32_t line[2 * VctMaxLimit + 2];
  const std::int32_t moves = ProofMainLine(proof, line, 2 * VctMaxLimit + 2);
  PrintLine(line);
  std::printf("moves %d\n", static_cast<int>(moves));
  if (const char* out = call.values[OptProof]) {
    ProofRecordReport report;
    PlayProofIntoRecord(proof, &report);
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

// ---------------------------------------------------------------------------
// The command line
// ---------------------------------------------------------------------------

// Takes the next operand: -1, or the usage error's status when the command
// names no more operands.
int AddOperand(Invocation* call, const char* operand) {
  if (call->command->operands[call->operandCount] == nullptr) {
    return UsageError(call->command, "unexpected operand '%s'", operand);
  }
  call->operands[call->operandCount++] = operand;
  return -1;
}

// Parses the command's options and operands (argv[0] is the command's
// name) and runs it.
int RunCommand(const CommandSpec& command, int argc, char** argv) {
  Invocation call{};
  call.command = &command;

  option longOptions[MaxCommandOptions + 2] = {};
  // '-': operands come back in order as code 1, so options stand anywhere
  // (also under POSIXLY_CORRECT); ':' reports a missing value apart.
  std::string shortOptions = "-:";
  int count = 0;
  auto add = [&](int id) {
    const OptionSpec& spec = Options[id];
    const bool takesValue = spec.valueName != nullptr;
    longOptions[count++] = {spec.name, takesValue ? required_argument : no_argument, nullptr, OptionCode(id)};
    if (spec.shortName != 0) shortOptions += std::string(1, spec.shortName) + (takesValue ? ":" : "");
  };
  for (const CommandOption* o = command.options; o->id != OptionCount; ++o) add(o->id);
  add(OptHelp);

  optind = 0;  // glibc: start a fresh scan
  opterr = 0;
  for (;;) {
    int code = getopt_long(argc, argv, shortOptions.c_str(), longOptions, nullptr);
    if (code == -1) break;
    if (code == 1) {
      if (int status = AddOperand(&call, optarg); status != -1) return status;
      continue;
    }
    if (code == ':') return UsageError(&command, "option '%s' needs a value", argv[optind - 1]);
    int id = -1;
    for (int i = 0; i < count; ++i) {
      if (longOptions[i].val == code) id = i;
    }
    if (code == '?' || id < 0) {
      if (optopt != 0 && optopt < 256 && std::strchr(shortOptions.c_str() + 2, optopt) == nullptr) {
        return UsageError(&command, "unknown option '-%c'", optopt);
      }
      return UsageError(&command, "unknown option '%s'", argv[optind - 1]);
    }
    // The table row of this option: the entries of longOptions follow
    // the command's list, then --help.
    const OptionId option = id < count - 1 ? command.options[id].id : OptHelp;
    call.values[option] = optarg != nullptr ? optarg : "";
  }
  if (call.values[OptHelp] != nullptr) {
    std::fputs(CommandHelp(command).c_str(), stdout);
    return ExitDone;
  }

  // Those after "--".
  for (int i = optind; i < argc; ++i) {
    if (int status = AddOperand(&call, argv[i]); status != -1) return status;
  }
  if (command.operands[call.operandCount] != nullptr) {
    return UsageError(&command, "missing %s", command.operands[call.operandCount]);
  }
  for (const CommandOption* o = command.options; o->id != OptionCount; ++o) {
    if (o->required && call.values[o->id] == nullptr) {
      return UsageError(&command, "missing --%s %s", Options[o->id].name, Options[o->id].usageValue);
    }
  }
  return command.run(call);
}

int Run(int argc, char** argv) {
  // The program's own options stand before the command ('+' stops at it).
  static const option globalOptions[] = {
      {"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'V'}, {nullptr, 0, nullptr, 0}};
  optind = 0;
  opterr = 0;
  for (;;) {
    int code = getopt_long(argc, argv, "+:h", globalOptions, nullptr);
    if (code == -1) break;
    if (code == 'h') {
      std::fputs(GeneralHelp().c_str(), stdout);
      return ExitDone;
    }
    if (code == 'V') {
      // The program's version number, from the string table; ASCII only.
      WCHAR version[VersionStringSize];
      BuildVersionString(LoadProgramString, version);
      char narrow[VersionStringSize];
      for (std::int32_t i = 0; i < VersionStringSize; ++i) narrow[i] = static_cast<char>(version[i]);
      std::printf("%s %s\n%s", ProgramName, narrow, CopyrightText);
      return ExitDone;
    }
    if (optopt != 0 && optopt != 'h' && optopt != 'V') return UsageError(nullptr, "unknown option '-%c'", optopt);
    return UsageError(nullptr, "unknown option '%s'", argv[optind - 1]);
  }
  if (optind >= argc) return UsageError(nullptr, "missing command");
  if (std::strcmp(argv[optind], "analyse") == 0) return RunAnalyse(argc - optind, argv + optind);
  for (const CommandSpec& command : Commands) {
    if (std::strcmp(argv[optind], command.name) == 0) return RunCommand(command, argc - optind, argv + optind);
  }
  return UsageError(nullptr, "unknown command '%s'", argv[optind]);
}

}  // namespace

int main(int argc, char** argv) {
  return FinishOutput(Run(argc, argv));
}
