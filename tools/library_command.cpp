// gridlet-tool library: a RenLib library (or an SGF tree of any size) read
// as a library: its summary, its tree as SGF or .lib, the paths to a
// record's position, and merging.
//
//   gridlet-tool library FILE [--encoding E] [--find RECORD]
//                        [--merge OTHER] [--to sgf|lib OUT]
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/formats.h"
#include "library/library.h"
#include "platform/kernel/names.h"
#include "record/record.h"
#include "tools/library_command.h"

namespace {

// Scans the options, loads a library into memory, and then does one of three things: prints the
// paths to a position, writes the tree to OUT, or prints a summary. Combinations of options that
// make no sense are refused before a file is opened. A merge happens right after the load and
// changes only the library in memory, which is why it is tied to --to. The loading helpers report
// their own errors and return 0, which RunLibraryCommand turns into an exit status.
constexpr int ExitDone = 0;
constexpr int ExitUnreadable = 1;
constexpr int ExitUnwritable = 2;
constexpr int ExitUsage = 64;
constexpr int NameCapacity = 4096;

const char* const Usage =
    "usage: gridlet-tool library FILE [--encoding auto|cp932|gbk|cp1252|utf-8]\n"
    "                            [--find RECORD] [--merge OTHER] [--to sgf|lib OUT]\n";

const char* const Help =
    "Reads FILE, a RenLib library (.lib, versions 3.0 to 3.4) or an SGF game tree\n"
    "of any size, and prints its summary: nodes, moves, leaves, comments,\n"
    "board-texts and marks, one \"NAME N\" a line.\n"
    "\n"
    "  -e, --encoding E   the encoding of the comments: auto (the default), cp932,\n"
    "                     gbk, cp1252 or utf-8\n"
    "  -f, --find RECORD  print instead the path to every node whose position\n"
    "                     equals the position at RECORD's current node under the\n"
    "                     8 symmetries of the board (\"root\" for the empty path,\n"
    "                     \"none\" when there is none)\n"
    "  -m, --merge OTHER  merge the library OTHER into FILE (needs --to)\n"
    "  -t, --to FORMAT    write the tree to OUT instead: sgf (FF[4], UTF-8, every\n"
    "                     variation) or lib (RenLib 3.4 with a root; a 3.1-3.4\n"
    "                     file read and written unchanged keeps every byte)\n"
    "  -h, --help         show this help and exit\n"
    "\n"
    "\"-\" as FILE reads standard input, as OUT writes standard output. Exit\n"
    "status: 0 done, 1 a file cannot be read or is no library (the byte offset\n"
    "and the reason go to stderr), 2 OUT cannot be written (it is then as it\n"
    "was), 64 usage.\n";

// The message is put together from two pieces, so that a word of the command line can follow a
// fixed text; detail is empty when there is no word to name.
int UsageError(const char* what, const char* detail) {
  std::fprintf(stderr, "gridlet-tool library: %s%s\n%s", what, detail, Usage);
  return ExitUsage;
}

// Appends the whole input to bytes and returns 0 or an errno value. The caller has to clear errno
// first, since a value left over from earlier would be taken for the reason. EIO stands in when
// the system gave none, so that a failure is never returned as 0.
int ReadAll(const char* name, std::vector<unsigned char>* bytes) {
  std::FILE* in = std::strcmp(name, "-") == 0 ? stdin : std::fopen(name, "rb");
  if (in == nullptr) return errno != 0 ? errno : EIO;
  // Reading in pieces of 65536 bytes needs no size beforehand, so a pipe on standard input works
  // like a file.
  unsigned char chunk[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  // The error is picked up before fclose, which could change errno.
  const int problem = std::ferror(in) ? (errno != 0 ? errno : EIO) : 0;
  if (in != stdin) std::fclose(in);
  return problem;
}

int LoadOrReport(const char* name, Library* library) {
  std::vector<unsigned char> bytes;
  // ReadAll falls back on EIO only when errno is zero, so an old value must not remain here.
  errno = 0;
  if (int problem = ReadAll(name, &bytes); problem != 0) {
    std::fprintf(stderr, "gridlet-tool: cannot read '%s': %s\n", name, std::strerror(problem));
    return 0;
  }
  const LibReadResult result = LoadLibraryBytes(bytes.data(), bytes.size(), library);
  if (result.error != LibReadOk) {
    std::fprintf(stderr, "gridlet-tool: '%s' cannot be read as a library: at byte %zu: %s\n", name,
                 result.offset, LibReadErrorEnglish(result.error));
    return 0;
  }
  return 1;
}

int WriteOrReport(const char* name, const std::vector<unsigned char>& bytes) {
  if (std::strcmp(name, "-") == 0) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return 0;
    return 1;
  }
  // Static storage keeps the 4096 units off the stack; each call overwrites the name of the one
  // before.
  static WCHAR wide[NameCapacity];
  // Cleared so that the message below cannot show an older error. If the conversion or the save
  // fails without setting errno, EIO is shown.
  errno = 0;
  if (FileNameToWide(name, wide, NameCapacity) == nullptr || !SaveBytesFile(wide, bytes)) {
    std::fprintf(stderr, "gridlet-tool: cannot write '%s': %s\n", name,
                 std::strerror(errno != 0 ? errno : EIO));
    return 0;
  }
  return 1;
}

// The position at the record's current node, as 225 cells.
int RecordPosition(const char* name, std::uint8_t cells[225], std::int32_t* blackToMove) {
  static WCHAR wide[NameCapacity];
  if (FileNameToWide(name, wide, NameCapacity) == nullptr || !LoadRecordFile(wide)) {
    std::fprintf(stderr, "gridlet-tool: '%s' is not a record file\n", name);
    return 0;
  }
  // The cells are stored row by row: row 7, column 7, the centre, goes to 7 * 15 + 7 = 112. The
  // side to move follows from the last colour: White gives Black the move, and any other value
  // gives 0.
  for (std::int32_t row = 0; row < 15; ++row) {
    for (std::int32_t col = 0; col < 15; ++col) {
      cells[row * 15 + col] = static_cast<std::uint8_t>(CellAt(row, col));
    }
  }
  *blackToMove = GetLastColor() == White ? 1 : 0;
  return 1;
}

}  // namespace

int RunLibraryCommand(int argc, char** argv) {
  static const option longOptions[] = {
      {"encoding", required_argument, nullptr, 'e'}, {"find", required_argument, nullptr, 'f'},
      {"merge", required_argument, nullptr, 'm'},    {"to", required_argument, nullptr, 't'},
      {"help", no_argument, nullptr, 'h'},           {nullptr, 0, nullptr, 0}};
  const char* encodingName = "auto";
  const char* find = nullptr;
  const char* merge = nullptr;
  const char* to = nullptr;
  // Zero makes the GNU getopt start afresh, whatever an earlier scan in the same process left
  // behind. With opterr at zero it prints nothing itself, so the messages come from UsageError.
  optind = 0;
  opterr = 0;
  for (;;) {
    // The leading colon makes a missing value come back as ':' instead of '?', which gives it a
    // message of its own. Options may stand between operands, because GNU getopt moves the
    // operands to the end of argv as it scans.
    const int code = getopt_long(argc, argv, ":e:f:m:t:h", longOptions, nullptr);
    if (code == -1) break;
    switch (code) {
      case 'e': encodingName = optarg; break;
      case 'f': find = optarg; break;
      case 'm': merge = optarg; break;
      case 't': to = optarg; break;
      case 'h':
        std::fputs(Usage, stdout);
        std::fputs("\n", stdout);
        std::fputs(Help, stdout);
        return ExitDone;
      case ':': return UsageError("missing value of ", argv[optind - 1]);
      default: return UsageError("unknown option ", argv[optind - 1]);
    }
  }
  // After the scan the words from optind on are the operands, in the order they were given.
  std::vector<const char*> operands(argv + optind, argv + argc);
  const std::int32_t encoding = LibEncodingNamed(encodingName);
  if (encoding < 0) return UsageError("unknown encoding ", encodingName);
  if (operands.empty()) return UsageError("missing FILE", "");
  if (to != nullptr && std::strcmp(to, "sgf") != 0 && std::strcmp(to, "lib") != 0) {
    return UsageError("unknown format ", to);
  }
  if (to != nullptr && operands.size() < 2) return UsageError("missing OUT", "");
  // With --to there are two operands, FILE and OUT; without it FILE stands alone. The missing ones
  // have been dealt with above, so only a surplus is left to find, and its last word is named.
  if (operands.size() > (to != nullptr ? 2u : 1u)) return UsageError("too many operands: ", operands.back());
  // The merged tree exists only in memory and would be lost without an OUT to write it to.
  if (merge != nullptr && to == nullptr) return UsageError("--merge needs --to", "");
  if (find != nullptr && to != nullptr) return UsageError("--find and --to cannot be given together", "");

  Library library;
  if (!LoadOrReport(operands[0], &library)) return ExitUnreadable;
  if (merge != nullptr) {
    Library other;
    if (!LoadOrReport(merge, &other)) return ExitUnreadable;
    // --encoding applies to FILE alone; the encoding of OTHER is found automatically. The merge
    // fails when OTHER's comments have no form in FILE's encoding, and nothing has been written by
    // then.
    if (!MergeLibrary(&library, encoding, other, LibAutomatic)) {
      std::fprintf(stderr, "gridlet-tool: the comments of '%s' cannot be written in the encoding of '%s'\n",
                   merge, operands[0]);
      return ExitUnreadable;
    }
  }
  if (find != nullptr) {
    std::uint8_t cells[225];
    std::int32_t blackToMove = 1;
    if (!RecordPosition(find, cells, &blackToMove)) return ExitUnreadable;
    std::vector<std::int32_t> found;
    FindLibPosition(library, cells, blackToMove, &found);
    if (found.empty()) std::puts("none");
    for (std::int32_t node : found) {
      // The root is reached by no moves, so its path is empty; the word "root" keeps it from being
      // printed as a blank line.
      const std::string path = LibPathText(library, node);
      std::puts(path.empty() ? "root" : path.c_str());
    }
    return ExitDone;
  }
  if (to != nullptr) {
    // The whole output is built in memory before OUT is touched. SGF needs the encoding to turn
    // the comments into text, while the library writer is given none.
    std::vector<unsigned char> bytes;
    if (std::strcmp(to, "lib") == 0) {
      WriteLibrary(library, &bytes);
    } else {
      const std::string sgf = LibraryToSgf(library, encoding);
      bytes.assign(sgf.begin(), sgf.end());
    }
    return WriteOrReport(operands[1], bytes) ? ExitDone : ExitUnwritable;
  }
  const LibSummary s = SummariseLibrary(library);
  // The casts make each count match %lld, whatever integer type the summary uses.
  std::printf("nodes %lld\nmoves %lld\nleaves %lld\ncomments %lld\nboard-texts %lld\nmarks %lld\n",
              static_cast<long long>(s.nodes), static_cast<long long>(s.moves),
              static_cast<long long>(s.leaves), static_cast<long long>(s.comments),
              static_cast<long long>(s.boardTexts), static_cast<long long>(s.marks));
  return ExitDone;
}
