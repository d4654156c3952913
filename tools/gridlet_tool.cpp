// gridlet-tool: converts record files between the formats and answers
// questions about the position at a record's current node, without a window.
//
//   gridlet-tool convert IN OUT --to native|rdfa|hangame|sgf|diagram
//   gridlet-tool vcf FILE --attacker black|white
//   gridlet-tool forbidden FILE
//   gridlet-tool check FILE --attacker black|white
//   gridlet-tool --help | --version
//
// Exit status: 0 done (any answer), 1 IN or FILE cannot be read or is not a
// record, 2 OUT could not be written (it is then as it was), 64 usage (the
// usage then goes to stderr; --help prints it on stdout).
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "files/formats.h"
#include "platform/kernel/names.h"
#include "platform/resource.h"
#include "puzzle/check.h"
#include "puzzle/judge.h"
#include "puzzle/solver.h"
#include "record/record.h"
#include "rules/rules.h"
#include "text/text.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitUnreadable = 1;
constexpr int ExitUnwritable = 2;
constexpr int ExitUsage = 64;

const char* const UsageText =
    "usage: gridlet-tool convert IN OUT --to native|rdfa|hangame|sgf|diagram\n"
    "       gridlet-tool vcf FILE --attacker black|white\n"
    "       gridlet-tool forbidden FILE\n"
    "       gridlet-tool check FILE --attacker black|white\n"
    "       gridlet-tool --help | --version\n";

// Format names in the order of the format indices.
const char* const FormatNames[RecordFormatCount] = {"native", "rdfa", "hangame", "sgf", "diagram"};

int Usage() {
  std::fputs(UsageText, stderr);
  return ExitUsage;
}

// The program's string table entry, or an empty text.
const WCHAR* ResourceText(UINT id) {
  for (int i = 0; i < ProgramResources.stringCount; ++i)
    if (ProgramResources.strings[i].id == id) return ProgramResources.strings[i].text;
  return u"";
}

// The program's text on stdout in this system's encoding, UTF-8.
void PutWide(const WCHAR* text) {
  char bytes[1024];
  const int length = WideToFileName(text, bytes, sizeof bytes);
  if (length > 0) std::fwrite(bytes, 1, static_cast<std::size_t>(length), stdout);
}

// The program's version text from the same strings as its version box: the
// title, "Ver.", one character of each version digit ("1.10"), then the
// copyright line, one line each.
int Version() {
  const WCHAR digits[] = {ResourceText(221)[0], u'.', ResourceText(222)[0],
                          ResourceText(223)[0], 0};
  PutWide(ResourceText(202));
  PutWide(u"Ver.");
  PutWide(digits);
  PutWide(u"\n");
  PutWide(ResourceText(211));
  PutWide(u"\n");
  return ExitDone;
}

// Names on the command line are this system's bytes; the file calls take
// them as UTF-16, undecodable bytes included (FileNameToWide).
constexpr int NameCapacity = 4096;

// Loads the record; reports on stderr and returns 0 when it cannot.
int LoadOrReport(const char* name) {
  static WCHAR wide[NameCapacity];
  if (FileNameToWide(name, wide, NameCapacity) == nullptr) {
    std::fprintf(stderr, "cannot read: %s\n", name);
    return 0;
  }
  HANDLE probe = CreateFileW(wide, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot read: %s\n", name);
    return 0;
  }
  CloseHandle(probe);
  if (!LoadRecordFile(wide)) {
    std::fprintf(stderr, "not a record file: %s\n", name);
    return 0;
  }
  return 1;
}

// Board notation: column letter A-O, row number 1-15 from the top.
void PrintPoint(std::int32_t row, std::int32_t col, int first) {
  std::printf("%s%c%d", first ? "" : " ", 'A' + col, row + 1);
}

// An answer list up to its -1, on one line.
void PrintLine(const std::int32_t* line) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  for (std::int32_t i = 0; line[i] >= 0; ++i) {
    SplitPointIndex(&row, &col, line[i]);
    PrintPoint(row, col, i == 0);
  }
  std::puts("");
}

int Convert(int argc, char** argv) {
  if (argc != 6 || std::strcmp(argv[4], "--to") != 0) return Usage();
  std::int32_t format = -1;
  for (std::int32_t i = 0; i < RecordFormatCount; ++i) {
    if (std::strcmp(argv[5], FormatNames[i]) == 0) format = i;
  }
  if (format < 0) return Usage();
  static WCHAR out[NameCapacity];
  if (FileNameToWide(argv[3], out, NameCapacity) == nullptr) {
    std::fprintf(stderr, "cannot write: %s\n", argv[3]);
    return ExitUnwritable;
  }
  if (!LoadOrReport(argv[2])) return ExitUnreadable;
  if (!SaveRecordFile(out, format)) {
    std::fprintf(stderr, "cannot write: %s\n", argv[3]);
    return ExitUnwritable;
  }
  return ExitDone;
}

// "FILE --attacker black|white": loads FILE and sets up the puzzle with the
// same entry test as the puzzle commands (the search then reads the side to
// move that the entry set). Returns -1 when the puzzle is set up, else the
// exit status, after "refused" when the entry test refused it.
int LoadPuzzle(int argc, char** argv) {
  if (argc != 5 || std::strcmp(argv[3], "--attacker") != 0) return Usage();
  std::int32_t attacker = 0;
  if (std::strcmp(argv[4], "black") == 0) attacker = Black;
  if (std::strcmp(argv[4], "white") == 0) attacker = White;
  if (attacker == 0) return Usage();
  if (!LoadOrReport(argv[2])) return ExitUnreadable;
  if (!EnterPuzzleMode(attacker ^ 3)) {
    std::puts("refused");
    return ExitDone;
  }
  return -1;
}

int Vcf(int argc, char** argv) {
  const int status = LoadPuzzle(argc, argv);
  if (status != -1) return status;
  RenjuBoard board;
  CopyGridToBoard(board);
  VcfSearcher searcher(nullptr);
  const std::int32_t* answer = searcher.Search(board);
  if (answer == nullptr) {
    std::puts("none");
    return ExitDone;
  }
  PrintLine(answer);
  return ExitDone;
}

int Forbidden(int argc, char** argv) {
  if (argc != 3) return Usage();
  if (!LoadOrReport(argv[2])) return ExitUnreadable;
  RenjuBoard board;
  CopyGridToBoard(board);
  int first = 1;
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) {
      if (CellAt(row, col) != Empty || !IsForbiddenPoint(board, row, col)) continue;
      PrintPoint(row, col, first);
      first = 0;
    }
  }
  std::puts(first ? "none" : "");
  return ExitDone;
}

// The composer's check: the answer as vcf prints it, then one line per
// attacker move that has alternatives ("n MOVE: ALT ..."), then the verdict.
int Check(int argc, char** argv) {
  const int status = LoadPuzzle(argc, argv);
  if (status != -1) return status;
  RenjuBoard board;
  CopyGridToBoard(board);
  VcfSearcher searcher(nullptr);
  const CheckOutcome outcome = CheckComposition(board, searcher, &WorkCheck);
  if (outcome != CheckUnique && outcome != CheckNotUnique) {
    std::puts("none");
    return ExitDone;
  }
  PrintLine(CheckLine);
  std::int32_t row = 0;
  std::int32_t col = 0;
  for (std::int32_t move = 0; move < MaxCheckMoves && CheckLine[2 * move] >= 0; ++move) {
    int first = 1;
    for (std::int32_t point = 0; point < BoardSize * BoardSize; ++point) {
      if (!CheckAlternatives[move][point]) continue;
      if (first) {
        SplitPointIndex(&row, &col, CheckLine[2 * move]);
        std::printf("%d ", move + 1);
        PrintPoint(row, col, 1);
        std::printf(":");
        first = 0;
      }
      SplitPointIndex(&row, &col, point);
      PrintPoint(row, col, 0);
    }
    if (!first) std::puts("");
  }
  std::puts(outcome == CheckUnique ? "unique" : "not unique");
  return ExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  InstallRecordFiles();
  if (argc < 2) return Usage();
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(UsageText, stdout);
    return ExitDone;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return Version();
  if (std::strcmp(argv[1], "convert") == 0) return Convert(argc, argv);
  if (std::strcmp(argv[1], "vcf") == 0) return Vcf(argc, argv);
  if (std::strcmp(argv[1], "forbidden") == 0) return Forbidden(argc, argv);
  if (std::strcmp(argv[1], "check") == 0) return Check(argc, argv);
  return Usage();
}
