// gridlet-tool's shared part: the command line, messages, records in and
// out, the time limit and printing (tool.h); the commands are in
// tools/commands/, listed in tools/command_table.h.
#include "tool.h"

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/formats.h"
#include "platform/kernel/descriptors.h"
#include "platform/kernel/names.h"
#include "platform/kernel/save_errors.h"
#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "record/record.h"
#include "resources/version.h"

namespace tool {

#define GRIDLET_TOOL_COMMAND(spec) extern const CommandSpec spec;
#include "command_table.h"
#undef GRIDLET_TOOL_COMMAND

namespace {

const char* const CopyrightText = "Copyright (c) 2026 The Gridlet developers\n"
                                  "MIT License: this is free software; you may change and share it.\n";

// Format names in the order of the format indices.
const char* const FormatNames[RecordFormatCount] = {"native", "rdfa", "hangame", "sgf", "diagram"};

const CommandSpec* const Commands[] = {
#define GRIDLET_TOOL_COMMAND(spec) &spec,
#include "command_table.h"
#undef GRIDLET_TOOL_COMMAND
};

// "gridlet-tool NAME OPERANDS --required VALUE [--optional VALUE]".
std::string UsageLine(const CommandSpec& command) {
  std::string line = std::string(ProgramName) + " " + command.name;
  for (const char* const* operand = command.operands; *operand != nullptr; ++operand) {
    line += std::string(" ") + *operand;
  }
  for (const CommandOption* o = command.options; o->spec != nullptr; ++o) {
    const OptionSpec& spec = *o->spec;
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
  for (const CommandSpec* command : Commands) {
    text += (text.empty() ? "usage: " : "       ") + UsageLine(*command) + "\n";
  }
  text += std::string("       ") + ProgramName + " COMMAND --help\n";
  text += std::string("       ") + ProgramName + " --help | --version\n";
  return text;
}

// "  -t, --to=FORMAT         the format ...", the help in one column.
std::string OptionHelpLine(const OptionSpec& spec) {
  std::string line = spec.shortName != 0 ? std::string("  -") + spec.shortName + ", --" : "      --";
  line += spec.name;
  if (spec.valueName != nullptr) line += std::string("=") + spec.valueName;
  line.resize(line.size() < 28 ? 28 : line.size() + 1, ' ');
  return line + spec.help + "\n";
}

std::string CommandHelp(const CommandSpec& command) {
  std::string text = "usage: " + UsageLine(command) + "\n\n" + command.description + "\nOptions:\n";
  for (const CommandOption* o = command.options; o->spec != nullptr; ++o) text += OptionHelpLine(*o->spec);
  text += OptionHelpLine(HelpOption);
  return text;
}

std::string GeneralHelp() {
  std::string text = UsageText() + "\nCommands:\n";
  for (const CommandSpec* command : Commands) {
    std::string line = std::string("  ") + command->name;
    line.resize(14, ' ');
    text += line + command->summary + "\n";
  }
  text += std::string("\n\"") + ProgramName + " COMMAND --help\" describes a command and its options.\n"
          "Exit status: 0 done, 1 input unreadable or no record, 2 output not written,\n"
          "3 time limit ran out, 64 usage error.\n";
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// The shared options
// ---------------------------------------------------------------------------

const OptionSpec ToOption = {"to", 't', "FORMAT", "native|rdfa|hangame|sgf|diagram",
                             "the format of OUT: native, rdfa, hangame, sgf or diagram"};
const OptionSpec AttackerOption = {"attacker", 'a', "SIDE", "black|white",
                                   "the side that plays the fours: black or white"};
const OptionSpec TimeLimitOption = {"time-limit", 0, "SECONDS", "SECONDS",
                                    "end the search after SECONDS (a decimal\n"
                                    "                            number) with exit status 3"};
const OptionSpec LimitOption = {"limit", 0, "MOVES", "MOVES",
                                "at most MOVES attacker moves, the winning move\n"
                                "                            included (default: no limit)"};
const OptionSpec HelpOption = {"help", 'h', nullptr, nullptr, "show this help and exit"};

const char* Invocation::Value(const OptionSpec& option) const {
  if (&option == &HelpOption) return help;
  for (int i = 0; i < MaxCommandOptions && command->options[i].spec != nullptr; ++i) {
    if (command->options[i].spec == &option) return values[i];
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

void Complain(const char* format, ...) {
  std::fprintf(stderr, "%s: ", ProgramName);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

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

namespace {

// Names on the command line are this system's bytes; the file calls take
// them as UTF-16, undecodable bytes included (FileNameToWide).
constexpr int NameCapacity = 4096;

// "larger than the 64 MiB a record file may be".
std::string TooLarge() {
  return "larger than the " + std::to_string(MaxRecordFileBytes >> 20) + " MiB a record file may be";
}

// Reads standard input into bytes up to its end, or up to one byte more
// than a record file may hold, where it stops. 0 when done, else the errno
// of the failed read. Nothing goes to a file on the way.
int ReadStandardInput(std::string* bytes) {
  constexpr std::size_t Chunk = std::size_t{1} << 16;
  bytes->clear();
  while (bytes->size() <= MaxRecordFileBytes) {
    const std::size_t at = bytes->size();
    const std::size_t want = std::min(Chunk, MaxRecordFileBytes + 1 - at);
    bytes->resize(at + want);
    const ssize_t got = ::read(STDIN_FILENO, bytes->data() + at, want);
    bytes->resize(at + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
  }
  return 0;
}

// Why a file could not be opened for reading: the errno of the system's
// answer, EISDIR for a folder, 0 for any other file that is no regular file;
// -1 when it can be read. *size is then its size.
int ReadProblem(const char* name, off_t* size) {
  struct stat st;
  if (::stat(name, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return 0;
  // Non-blocking, although the file is regular: it may have been swapped
  // for a named pipe since.
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  *size = st.st_size;
  return -1;
}

// The first reason standard output failed, once it has; FinishOutput
// reports it.
int OutputProblem = 0;

void NoteOutputProblem(int problem) {
  if (OutputProblem == 0) OutputProblem = problem != 0 ? problem : EIO;
}

// Why the save to name failed, from the reason and the step the failing
// call left.
std::string SaveProblem(const char* name, int reason) {
  if (reason == 0) reason = EIO;
  switch (SaveFailureStep()) {
    case SaveStepTarget:
      if (reason == EINVAL) return "Not a regular file";
      break;
    case SaveStepCreate: {
      // A missing folder is reason enough; beside an existing file the
      // folder is there, and what failed was the new file in it.
      struct stat st;
      if (::stat(name, &st) == 0) return std::string("cannot make a new file beside it: ") + std::strerror(reason);
      break;
    }
    case SaveStepReplace:
      return std::string("cannot put the new file in its place: ") + std::strerror(reason);
    default:
      break;
  }
  return std::strerror(reason);
}

}  // namespace

int LoadOrReport(const char* name) {
  static WCHAR wide[NameCapacity];
  if (IsStandardStream(name)) {
    static std::string bytes;
    if (int problem = ReadStandardInput(&bytes); problem != 0) {
      Complain("cannot read standard input: %s", std::strerror(problem));
      return 0;
    }
    if (bytes.size() > MaxRecordFileBytes) {
      Complain("standard input is %s", TooLarge().c_str());
      return 0;
    }
    const std::int32_t loaded = LoadRecordBytes(bytes.data(), bytes.size());
    std::string().swap(bytes);
    if (!loaded) {
      Complain("standard input is not a record file");
      return 0;
    }
    return 1;
  }
  if (FileNameToWide(name, wide, NameCapacity) == nullptr) {
    Complain("cannot read '%s': %s", name, std::strerror(ENAMETOOLONG));
    return 0;
  }
  off_t size = 0;
  if (int problem = ReadProblem(name, &size); problem >= 0) {
    Complain("cannot read '%s': %s", name, problem != 0 ? std::strerror(problem) : "Not a regular file");
    return 0;
  }
  if (static_cast<std::uint64_t>(size) > MaxRecordFileBytes) {
    Complain("'%s' is %s", name, TooLarge().c_str());
    return 0;
  }
  if (!LoadRecordFile(wide)) {
    Complain("'%s' is not a record file", name);
    return 0;
  }
  return 1;
}

int SaveOrReport(const char* name, std::int32_t format, bool endLine) {
  static WCHAR wide[NameCapacity];
  if (IsStandardStream(name)) {
    // Straight to the descriptor, after what stdio holds; a failure is
    // reported once, by FinishOutput.
    if (std::fflush(stdout) != 0) {
      NoteOutputProblem(errno);
      return 0;
    }
    // With endLine, a record that does not end its last line (the native
    // format, SGF) gets a line break, so that what follows it on the
    // stream (or the shell's prompt) starts a line of its own.
    // A write that fails shows at the latest at the close, with its reason.
    HANDLE out = OpenDescriptorForWriting(STDOUT_FILENO);
    if (out == INVALID_HANDLE_VALUE) {
      NoteOutputProblem(errno);
      return 0;
    }
    WriteRecordTo(out, format);
    const int last = LastByteWritten(out);
    DWORD written = 0;
    if (endLine && last >= 0 && last != '\n') WriteFile(out, "\n", 1, &written, nullptr);
    if (!CloseHandle(out)) {
      NoteOutputProblem(errno);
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
    const int reason = errno;
    Complain("cannot write '%s': %s", name, SaveProblem(name, reason).c_str());
    return 0;
  }
  return 1;
}

int FinishOutput(int status) {
  int problem = OutputProblem;
  if (std::fflush(stdout) != 0 && problem == 0) problem = errno;
  if (std::ferror(stdout) && problem == 0) problem = EIO;
  if (std::fclose(stdout) != 0 && problem == 0) problem = errno;
  if (problem != 0) {
    Complain("cannot write standard output: %s", std::strerror(problem));
    return status == ExitDone ? ExitUnwritable : status;
  }
  return status;
}

std::int32_t FormatNamed(const char* name) {
  for (std::int32_t i = 0; i < RecordFormatCount; ++i) {
    if (std::strcmp(name, FormatNames[i]) == 0) return i;
  }
  return -1;
}

int UnknownFormat(const CommandSpec* command, const char* name) {
  return UsageError(command, "unknown format '%s' for --to (native, rdfa, hangame, sgf or diagram)", name);
}

// ---------------------------------------------------------------------------
// Puzzles and the time limit
// ---------------------------------------------------------------------------

int PuzzleOptions(const Invocation& call, std::int32_t* attacker, double* seconds) {
  const char* side = call.Value(AttackerOption);
  *attacker = std::strcmp(side, "black") == 0 ? Black : std::strcmp(side, "white") == 0 ? White : 0;
  if (*attacker == 0) return UsageError(call.command, "unknown side '%s' for --attacker (black or white)", side);
  *seconds = 0;
  if (const char* limit = call.Value(TimeLimitOption)) {
    // Any positive decimal number is a limit: one below the smallest double
    // ends the search at once, one beyond the largest is no limit.
    char* end = nullptr;
    errno = 0;
    *seconds = std::strtod(limit, &end);
    const bool decimal = limit[std::strspn(limit, "0123456789.eE+-")] == 0;
    if (*seconds == 0 && errno == ERANGE && limit[0] != '-') *seconds = DBL_TRUE_MIN;
    if (end == limit || *end != 0 || !decimal || !(*seconds > 0)) {
      return UsageError(call.command, "--time-limit wants a positive number of seconds, not '%s'", limit);
    }
  }
  return -1;
}

int LoadPuzzle(const Invocation& call, std::int32_t attacker) {
  if (!LoadOrReport(call.operands[0])) return ExitUnreadable;
  if (!EnterPuzzleMode(attacker ^ 3)) {
    std::puts("refused");
    return ExitDone;
  }
  return -1;
}

int NumberOption(const char* text, int low, int high) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || errno != 0 || value < low || value > high) return -1;
  return static_cast<int>(value);
}

TimeLimit::TimeLimit(double seconds) {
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
void TimeLimit::Finish() {
  if (!timer_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
  }
  wake_.notify_one();
  timer_.join();
}

int TimeUp(const Invocation& call) {
  Complain("%s: the time limit of %s seconds ran out before the search ended", call.command->name,
           call.Value(TimeLimitOption));
  return ExitTimeUp;
}

// ---------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------

void PrintPoint(std::int32_t point, int first) {
  WCHAR name[PointNameSize];
  FormatPointName(point, name);
  std::printf("%s", first ? "" : " ");
  for (const WCHAR* c = name; *c != 0; ++c) std::putchar(static_cast<char>(*c));  // ASCII only
}

void PrintLine(const std::int32_t* line) {
  for (std::int32_t i = 0; line[i] >= 0; ++i) PrintPoint(line[i], i == 0);
  std::puts("");
}

// ---------------------------------------------------------------------------
// The command line
// ---------------------------------------------------------------------------

namespace {

// Takes the next operand: -1, or the usage error's status when the command
// names no more operands.
int AddOperand(Invocation* call, const char* operand) {
  const char* name = call->command->operands[call->operandCount];
  const bool list = name != nullptr && std::strlen(name) > 3 && std::strcmp(name + std::strlen(name) - 3, "...") == 0;
  if (list || call->listCount > 0) {
    if (call->listCount == MaxListOperands) {
      return UsageError(call->command, "more than %d operands", MaxListOperands);
    }
    call->list[call->listCount++] = operand;
    if (!list) return -1;  // the list's later operands
  } else if (name == nullptr) {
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
  const OptionSpec* specs[MaxCommandOptions + 1] = {};
  // '-': operands come back in order as code 1, so options stand anywhere
  // (also under POSIXLY_CORRECT); ':' reports a missing value apart.
  std::string shortOptions = "-:";
  int count = 0;
  // An option's code as getopt_long returns it: its short name, or for a
  // long-only option a code above every character.
  auto add = [&](const OptionSpec& spec) {
    const bool takesValue = spec.valueName != nullptr;
    const int code = spec.shortName != 0 ? spec.shortName : 256 + count;
    specs[count] = &spec;
    longOptions[count++] = {spec.name, takesValue ? required_argument : no_argument, nullptr, code};
    if (spec.shortName != 0) shortOptions += std::string(1, spec.shortName) + (takesValue ? ":" : "");
  };
  for (const CommandOption* o = command.options; o->spec != nullptr; ++o) add(*o->spec);
  add(HelpOption);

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
    // The entries of longOptions follow the command's list, then --help.
    const char* value = optarg != nullptr ? optarg : "";
    if (specs[id] == &HelpOption) {
      call.help = value;
    } else {
      call.values[id] = value;
    }
  }
  if (call.help != nullptr) {
    std::fputs(CommandHelp(command).c_str(), stdout);
    return ExitDone;
  }

  // Those after "--".
  for (int i = optind; i < argc; ++i) {
    if (int status = AddOperand(&call, argv[i]); status != -1) return status;
  }
  if (command.operands[call.operandCount] != nullptr && command.operands[call.operandCount][0] != '[') {
    return UsageError(&command, "missing %s", command.operands[call.operandCount]);
  }
  for (int i = 0; command.options[i].spec != nullptr; ++i) {
    const CommandOption& o = command.options[i];
    if (o.required && call.values[i] == nullptr) {
      return UsageError(&command, "missing --%s %s", o.spec->name, o.spec->usageValue);
    }
  }
  return command.run(call);
}

}  // namespace

namespace {
char** CommandLine = nullptr;
}  // namespace

int RunPicturesCompanion() {
  static char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    Complain("cannot find the picture program: %s", std::strerror(errno));
    return ExitUnwritable;
  }
  self[length] = 0;
  std::string folder(self);
  folder.erase(folder.rfind('/') + 1);
  const std::string places[] = {folder + "gridlet-pictures", folder + "../libexec/gridlet/gridlet-pictures"};
  std::fflush(stdout);
  int problem = ENOENT;
  for (const std::string& place : places) {
    ::execv(place.c_str(), CommandLine);
    if (errno != ENOENT) problem = errno;
  }
  Complain("cannot start the picture program (%s): %s", places[1].c_str(), std::strerror(problem));
  return ExitUnwritable;
}

int Run(int argc, char** argv) {
  CommandLine = argv;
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
  for (const CommandSpec* command : Commands) {
    if (std::strcmp(argv[optind], command->name) == 0) return RunCommand(*command, argc - optind, argv + optind);
  }
  return UsageError(nullptr, "unknown command '%s'", argv[optind]);
}

}  // namespace tool
