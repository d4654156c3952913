// gridlet-tool library FILE: a RenLib library (or an SGF tree of any size)
// read as a library: its summary, its tree as SGF or .lib, the paths to a
// record's position, and merging.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../tool.h"
#include "library/library.h"
#include "platform/kernel/names.h"
#include "record/record.h"

namespace tool {
namespace {

const OptionSpec LibraryToOption = {"to", 't', "FORMAT", "sgf|lib",
                                    "write the tree to OUT instead: sgf (FF[4], UTF-8,\n"
                                    "                            every variation) or lib (RenLib 3.4 with a root)"};
const OptionSpec EncodingOption = {"encoding", 'e', "E", "E",
                                   "the comments' encoding: auto (the default), cp932,\n"
                                   "                            gbk, cp1252 or utf-8"};
const OptionSpec FindOption = {"find", 'f', "RECORD", "RECORD",
                               "print the paths to the position at RECORD's\n"
                               "                            current node instead"};
const OptionSpec MergeOption = {"merge", 'm', "OTHER", "OTHER", "merge the library OTHER in first (needs --to)"};

// Counted in WCHARs, the size of the wide name buffer in WriteOrReport.
constexpr int NameCapacity = 4096;

// Appends the whole input to bytes and returns 0, or an errno value on failure. The caller sets
// errno to 0 first, since EIO stands in only where errno is still 0. Bytes read before a failure
// stay in the vector.
int ReadAll(const char* name, std::vector<unsigned char>* bytes) {
  std::FILE* in = std::strcmp(name, "-") == 0 ? stdin : std::fopen(name, "rb");
  if (in == nullptr) return errno != 0 ? errno : EIO;
  unsigned char chunk[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  // The error state has to be taken before fclose, which ends the stream and may change errno.
  // Standard input was not opened here, so it is left open.
  const int problem = std::ferror(in) ? (errno != 0 ? errno : EIO) : 0;
  if (in != stdin) std::fclose(in);
  return problem;
}

// Returns 1 with the library filled, or 0 once the reason has been complained about, so a caller
// only has to choose the exit status.
int LoadLibraryOrReport(const char* name, Library* library) {
  std::vector<unsigned char> bytes;
  errno = 0;
  if (int problem = ReadAll(name, &bytes); problem != 0) {
    Complain("cannot read '%s': %s", name, std::strerror(problem));
    return 0;
  }
  // The input is parsed from memory in one piece, so the offset in the complaint counts bytes from
  // the start of the input.
  const LibReadResult result = LoadLibraryBytes(bytes.data(), bytes.size(), library);
  if (result.error != LibReadOk) {
    Complain("'%s' cannot be read as a library: at byte %zu: %s", name, result.offset,
             LibReadErrorEnglish(result.error));
    return 0;
  }
  return 1;
}

// Returns nonzero when every byte was handed over, 0 otherwise. A name of "-" goes to stdout and
// skips the wide name conversion.
int WriteOrReport(const char* name, const std::vector<unsigned char>& bytes) {
  if (std::strcmp(name, "-") == 0) return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  static WCHAR wide[NameCapacity];
  // Cleared so that an old errno is not reported as the reason; if neither step below sets one,
  // EIO is named instead.
  errno = 0;
  if (FileNameToWide(name, wide, NameCapacity) == nullptr || !SaveBytesFile(wide, bytes)) {
    Complain("cannot write '%s': %s", name, std::strerror(errno != 0 ? errno : EIO));
    return 0;
  }
  return 1;
}

int Run(const Invocation& call) {
  const char* encodingName = call.Value(EncodingOption);
  const std::int32_t encoding = LibEncodingNamed(encodingName != nullptr ? encodingName : "auto");
  if (encoding < 0) return UsageError(call.command, "unknown encoding '%s'", encodingName);
  const char* to = call.Value(LibraryToOption);
  const char* find = call.Value(FindOption);
  const char* merge = call.Value(MergeOption);
  if (to != nullptr && std::strcmp(to, "sgf") != 0 && std::strcmp(to, "lib") != 0) {
    return UsageError(call.command, "unknown format '%s': sgf or lib", to);
  }
  // OUT is optional in the command's operand list, so its tie to --to is enforced here:
  // operands[1] is used further down only when --to was given. These checks all come before the
  // first file is read.
  if (to != nullptr && call.operandCount < 2) return UsageError(call.command, "missing OUT");
  if (to == nullptr && call.operandCount > 1) return UsageError(call.command, "OUT needs --to");
  if (merge != nullptr && to == nullptr) return UsageError(call.command, "--merge needs --to");
  // With the check above, this also keeps --find and --merge apart: one needs --to, the other
  // forbids it.
  if (find != nullptr && to != nullptr) return UsageError(call.command, "--find and --to exclude each other");

  Library library;
  if (!LoadLibraryOrReport(call.operands[0], &library)) return ExitUnreadable;
  if (merge != nullptr) {
    Library other;
    if (!LoadLibraryOrReport(merge, &other)) return ExitUnreadable;
    // The --encoding choice applies to FILE's comments, while OTHER's encoding is detected by
    // itself. The merge changes only the library in memory; the --to branch then writes the
    // result.
    if (!MergeLibrary(&library, encoding, other, LibAutomatic)) {
      Complain("the comments of '%s' cannot be written in the encoding of '%s'", merge, call.operands[0]);
      return ExitUnreadable;
    }
  }
  if (find != nullptr) {
    // Loads RECORD into the shared record state that CellAt and GetLastColor read below, so it
    // must come before them.
    if (!LoadOrReport(find)) return ExitUnreadable;
    // A 15 by 15 board in row-major order: row 7, column 7 lands at 7 * 15 + 7 = 112.
    std::uint8_t cells[225];
    for (std::int32_t row = 0; row < 15; ++row) {
      for (std::int32_t col = 0; col < 15; ++col) cells[row * 15 + col] = static_cast<std::uint8_t>(CellAt(row, col));
    }
    std::vector<std::int32_t> found;
    // The flag is 1 when the last colour is White and 0 for anything else, so the query carries
    // the side as well as the stones.
    FindLibPosition(library, cells, GetLastColor() == White ? 1 : 0, &found);
    if (found.empty()) std::puts("none");
    for (std::int32_t node : found) {
      const std::string path = LibPathText(library, node);
      // The root's path has no moves and would print as a blank line, so it gets a word of its
      // own.
      std::puts(path.empty() ? "root" : path.c_str());
    }
    return ExitDone;
  }
  if (to != nullptr) {
    std::vector<unsigned char> bytes;
    // Only sgf and lib passed the check at the top, so the else branch means sgf. The encoding is
    // passed on only there; WriteLibrary takes none.
    if (std::strcmp(to, "lib") == 0) {
      WriteLibrary(library, &bytes);
    } else {
      const std::string sgf = LibraryToSgf(library, encoding);
      bytes.assign(sgf.begin(), sgf.end());
    }
    return WriteOrReport(call.operands[1], bytes) ? ExitDone : ExitUnwritable;
  }
  // Reached only without --find and --to, and so without --merge: the counts are those of FILE as
  // read.
  const LibSummary s = SummariseLibrary(library);
  // The casts make each argument match %lld whatever integer type the summary's fields have.
  std::printf("nodes %lld\nmoves %lld\nleaves %lld\ncomments %lld\nboard-texts %lld\nmarks %lld\n",
              static_cast<long long>(s.nodes), static_cast<long long>(s.moves),
              static_cast<long long>(s.leaves), static_cast<long long>(s.comments),
              static_cast<long long>(s.boardTexts), static_cast<long long>(s.marks));
  return ExitDone;
}

}  // namespace

extern const CommandSpec LibraryCommand = {
    "library", {"FILE", "[OUT]"},
    {{&EncodingOption, false}, {&FindOption, false}, {&MergeOption, false}, {&LibraryToOption, false},
     {nullptr, false}},
    Run,
    "a RenLib library: its summary, as SGF or .lib, equal positions, merging",
    "Reads FILE, a RenLib library (.lib, versions 3.0 to 3.4) or an SGF game tree\n"
    "of any size, and prints its summary: nodes, moves, leaves, comments,\n"
    "board-texts and marks, one \"NAME N\" a line. --to writes the tree to OUT\n"
    "instead (a 3.1-3.4 file read and written unchanged keeps every byte);\n"
    "--find prints the path to every node whose position equals the position at\n"
    "RECORD's current node under the 8 symmetries of the board (\"root\" for the\n"
    "empty path, \"none\" when there is none); --merge merges OTHER in first. A\n"
    "file that is no library is refused with the byte offset and the reason.\n"
    "\"-\" as FILE or RECORD reads standard input, as OUT writes standard output.\n"};

}  // namespace tool
