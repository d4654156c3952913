// gridlet-tool picture and sheet: the board as SVG, PNG or PDF, and puzzle
// sheets in PDF. They draw with the window system's picture writers on its
// offscreen platform, so they need no display.
//
//   gridlet-tool picture FILE OUT [--to svg|png|pdf] [--size PX]
//                [--numbers all|from-current|none] [--style print|screen]
//                [--forbidden] [--caption TEXT]
//   gridlet-tool sheet OUT FILE... [--per-page N] [--answers] [--attacker black|white]
#include "tools/picture_commands.h"

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/formats.h"
#include "pictures/picture.h"
#include "platform/kernel/names.h"
#include "record/record.h"

namespace {

// Both commands follow one course: scan the options, check their values, load the records, start
// the drawing and save. LoadNamed leaves its result in the program's current record, and the
// picture writer draws from there, so the load must come before the save. For a sheet, SaveSheet
// fetches the records one by one through LoadSheetEntry, which reads file-scope variables that
// RunSheetCommand fills first. Usage errors are found before a record is read, and OUT is touched
// last, so an earlier failure leaves it alone.
constexpr int ExitDone = 0;
constexpr int ExitUnreadable = 1;
constexpr int ExitUnwritable = 2;
constexpr int ExitUsage = 64;
// Counts UTF-16 units with the closing zero included, which leaves 4095 for the text itself.
constexpr int NameCapacity = 4096;

const char* const PictureUsage =
    "gridlet-tool picture FILE OUT [--to svg|png|pdf] [--size PX] [--numbers all|from-current|none]\n"
    "                    [--style print|screen] [--forbidden] [--caption TEXT]";
const char* const SheetUsage = "gridlet-tool sheet OUT FILE... [--per-page N] [--answers] [--attacker black|white]";

const char* const PictureHelp =
    "Draws the position at the record's current node as the window shows it (grid,\n"
    "coordinates, stones, move numbers, branch labels) into OUT: SVG and PDF as\n"
    "vectors, PNG in pixels. A failed write leaves OUT as it was.\n"
    "\n"
    "Options:\n"
    "  -t, --to=FORMAT         svg, png or pdf (default: from OUT's extension)\n"
    "      --size=PX           the picture's width in pixels, 16-8192 (a PDF page is\n"
    "                            PX * 3/4 points wide); default the board's 425\n"
    "      --numbers=WHICH     all (default), none, or from-current: the position at\n"
    "                            the end of the main line, the moves after the\n"
    "                            current node numbered from 1\n"
    "      --style=STYLE       print (black on white; default for pdf) or screen\n"
    "                            (the window's colours; default for svg and png)\n"
    "      --forbidden         mark Black's forbidden points with crosses\n"
    "      --caption=TEXT      a line of text under the board\n"
    "  -h, --help              show this help and exit\n";

const char* const SheetHelp =
    "Lays out the positions at the current nodes of the records FILE... on A4 pages\n"
    "of OUT (PDF), each with its number and file name; with --answers, the pages\n"
    "after them show each answer numbered from 1: the VCF of the side to move\n"
    "(四追い), else the main line of its shortest win by threes (三追い). A record\n"
    "of setup stones alone does not say whose move it is: without --attacker, the\n"
    "other side's win is shown when the side to move has none.\n"
    "\n"
    "Options:\n"
    "      --per-page=N        diagrams on a page, 1-20 (default 6)\n"
    "      --answers           add the pages of answers\n"
    "  -a, --attacker=SIDE     the side that wins every puzzle: black or white\n"
    "  -h, --help              show this help and exit\n";

// The format must hold exactly one %s, which takes value; that is why even a fixed message is
// split, as in "missing %s" with "OUT". The result is ExitUsage in every case, so callers can
// return the call itself.
int Usage(const char* command, const char* usage, const char* format, const char* value) {
  std::fprintf(stderr, "gridlet-tool: %s: ", command);
  std::fprintf(stderr, format, value);
  std::fprintf(stderr, "\nusage: %s\nTry 'gridlet-tool %s --help' for more information.\n", usage, command);
  return ExitUsage;
}

// A whole number in [low, high]; -1 when it is none.
long Number(const char* text, long low, long high) {
  char* end = nullptr;
  // strtol reports an overflow only through errno, so it is cleared first. "425" passes for 16 to
  // 8192; "425px" is refused because end stops at the "p", and an empty text because end stays at
  // its start. As -1 means refused, low must not be negative.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || errno != 0 || value < low || value > high) return -1;
  return value;
}

// Loads a record as the other commands do; reports on stderr.
bool LoadNamed(const char* name) {
  static WCHAR wide[NameCapacity];
  struct stat st;
  // The file is looked at before it is loaded because LoadRecordFile tells only success or
  // failure. This way a missing file gets the system's own reason, and a file that is there but
  // holds no record gets a different message.
  if (::stat(name, &st) != 0) {
    std::fprintf(stderr, "gridlet-tool: cannot read '%s': %s\n", name, std::strerror(errno));
    return false;
  }
  // Pipes and devices are refused along with folders. "-" has no special meaning here: it is
  // looked up as a file of that name.
  if (!S_ISREG(st.st_mode)) {
    std::fprintf(stderr, "gridlet-tool: cannot read '%s': %s\n", name,
                 S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file");
    return false;
  }
  if (FileNameToWide(name, wide, NameCapacity) == nullptr || !LoadRecordFile(wide)) {
    std::fprintf(stderr, "gridlet-tool: '%s' is not a record file\n", name);
    return false;
  }
  return true;
}

// Why the named file could not be written, as the system tells it.
const char* WriteProblem(const char* name) {
  // Called after a failed save, it works out the reason afresh from the file system and does not
  // rely on errno. What already stands at the name is examined first, then the folder that holds
  // it. If neither explains the failure, the answer is a plain input/output error.
  struct stat st;
  if (::stat(name, &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "Not a regular file";
    if (::access(name, W_OK) != 0) return std::strerror(errno);
  }
  std::string folder = name;
  const std::string::size_type slash = folder.rfind('/');
  // "a/b.pdf" gives "a" and "b.pdf" gives ".". For "/b.pdf" the part before the slash is empty, so
  // the root has to be named outright.
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  if (::stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  // Making a file in a folder takes both the right to write there and the right to pass through
  // it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return std::strerror(EIO);
}

int FormatOf(const char* name) {
  // The index found here is used directly as the picture format, so the order of these names must
  // agree with the format numbers that DefaultPictureOptions expects.
  static const char* const names[PictureFormatCount] = {"svg", "png", "pdf"};
  for (int i = 0; i < PictureFormatCount; ++i) {
    if (std::strcmp(name, names[i]) == 0) return i;
  }
  return -1;
}

// The format named by OUT's extension, -1 for none.
int FormatOfName(const char* name) {
  // Only a dot after the last slash starts an extension: "v1.2/board" has none, while
  // "v1.2/Board.PNG" gives "png". A name that ends in a dot gives an empty extension, which
  // matches no format.
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr || std::strchr(dot, '/') != nullptr) return -1;
  std::string extension;
  // Capitals are lowered for the extension only; the value of --to is compared as it was typed.
  for (const char* c = dot + 1; *c != 0; ++c) extension += static_cast<char>(std::tolower(*c));
  return FormatOf(extension.c_str());
}

// Options with a short form use its letter as their code. Those with a long form only start at
// 256, above every character, so they cannot clash with a letter, with ':' or '?', or with the
// code 1 that marks an operand.
enum { OptTo = 't', OptHelp = 'h', OptAttacker = 'a', OptSize = 256, OptNumbers, OptStyle, OptForbidden, OptCaption, OptPerPage, OptAnswers };

// The sheet's files and their captions (their names after the last '/').
std::vector<const char*> SheetFiles;
// LoadSheetEntry gives out pointers into these strings, so the vector must not change while
// SaveSheet runs.
std::vector<std::u16string> SheetCaptions;

std::int32_t SheetAttacker = 0;  // --attacker, 0 without it

// Called back by SaveSheet for entry k, counted from 0. It makes that file the current record;
// when the load fails it returns 0 and leaves the caption and the attacker unset.
std::int32_t LoadSheetEntry(std::int32_t k, const WCHAR** caption, std::int32_t* attacker) {
  if (!LoadNamed(SheetFiles[k])) return 0;
  *caption = SheetCaptions[k].c_str();
  *attacker = SheetAttacker;
  return 1;
}

}  // namespace

int RunPictureCommand(int argc, char** argv) {
  static const option longOptions[] = {{"to", required_argument, nullptr, OptTo},
                                       {"size", required_argument, nullptr, OptSize},
                                       {"numbers", required_argument, nullptr, OptNumbers},
                                       {"style", required_argument, nullptr, OptStyle},
                                       {"forbidden", no_argument, nullptr, OptForbidden},
                                       {"caption", required_argument, nullptr, OptCaption},
                                       {"help", no_argument, nullptr, OptHelp},
                                       {nullptr, 0, nullptr, 0}};
  const char* operands[2] = {nullptr, nullptr};
  int operandCount = 0;
  // The scan only stores the texts. They are judged afterwards, because the defaults they change
  // depend on the format, and that may come from OUT, which can stand behind the options. An
  // option given twice keeps its last value.
  const char* to = nullptr;
  const char* size = nullptr;
  const char* numbers = nullptr;
  const char* style = nullptr;
  const char* caption = nullptr;
  bool forbidden = false;
  // Zero makes the GNU getopt start afresh, even if the same process has scanned another command
  // line. With opterr at zero, Usage alone writes the messages.
  optind = 0;
  opterr = 0;
  for (;;) {
    // The leading '-' hands over each operand in its place as code 1, with its text in optarg. The
    // colon after it tells a missing value apart from an unknown option.
    const int code = getopt_long(argc, argv, "-:t:h", longOptions, nullptr);
    if (code == -1) break;
    switch (code) {
      case 1:
        if (operandCount == 2) return Usage("picture", PictureUsage, "unexpected operand '%s'", optarg);
        operands[operandCount++] = optarg;
        break;
      case OptTo: to = optarg; break;
      case OptSize: size = optarg; break;
      case OptNumbers: numbers = optarg; break;
      case OptStyle: style = optarg; break;
      case OptCaption: caption = optarg; break;
      case OptForbidden: forbidden = true; break;
      case OptHelp:
        std::printf("usage: %s\n\n%s", PictureUsage, PictureHelp);
        return ExitDone;
      case ':': return Usage("picture", PictureUsage, "option '%s' needs a value", argv[optind - 1]);
      default: return Usage("picture", PictureUsage, "unknown option '%s'", argv[optind - 1]);
    }
  }
  // A "--" ends the scan and leaves the words behind it unread. They are taken as operands here,
  // so a file name may begin with a dash.
  for (int i = optind; i < argc; ++i) {
    if (operandCount == 2) return Usage("picture", PictureUsage, "unexpected operand '%s'", argv[i]);
    operands[operandCount++] = argv[i];
  }
  if (operandCount < 1) return Usage("picture", PictureUsage, "missing %s", "FILE");
  if (operandCount < 2) return Usage("picture", PictureUsage, "missing %s", "OUT");

  // --to wins over the extension, so "board.txt" can be written as a PNG. The two failures get
  // separate messages: an unknown word after --to, or an OUT whose name tells no format.
  const int format = to != nullptr ? FormatOf(to) : FormatOfName(operands[1]);
  if (to != nullptr && format < 0) return Usage("picture", PictureUsage, "unknown format '%s' for --to (svg, png or pdf)", to);
  if (format < 0) {
    return Usage("picture", PictureUsage, "no format for '%s': name it with --to (svg, png or pdf)", operands[1]);
  }
  // The defaults for this format are taken first and the options then change single fields, so
  // whatever was not given keeps the format's own default.
  PictureOptions options = DefaultPictureOptions(format);
  if (size != nullptr) {
    // A refused text comes back as -1, which no valid width can be, and an accepted width is small
    // enough for the cast below.
    const long width = Number(size, MinPictureWidth, MaxPictureWidth);
    if (width < 0) return Usage("picture", PictureUsage, "--size wants a width of 16 to 8192 pixels, not '%s'", size);
    options.width = static_cast<std::int32_t>(width);
  }
  if (numbers != nullptr) {
    if (std::strcmp(numbers, "all") == 0) options.numbers = NumbersAll;
    else if (std::strcmp(numbers, "from-current") == 0) options.numbers = NumbersFromCurrent;
    else if (std::strcmp(numbers, "none") == 0) options.numbers = NumbersNone;
    else return Usage("picture", PictureUsage, "unknown numbering '%s' for --numbers (all, from-current or none)", numbers);
  }
  if (style != nullptr) {
    if (std::strcmp(style, "print") == 0) options.style = StylePrint;
    else if (std::strcmp(style, "screen") == 0) options.style = StyleScreen;
    else return Usage("picture", PictureUsage, "unknown style '%s' for --style (print or screen)", style);
  }
  options.forbiddenPoints = forbidden;
  // The buffer is static, so it is still there when SavePicture reads the options. FileNameToWide
  // is used here simply to convert text, although a caption is not a file name.
  static WCHAR captionText[NameCapacity];
  if (caption != nullptr) {
    if (FileNameToWide(caption, captionText, NameCapacity) == nullptr) {
      return Usage("picture", PictureUsage, "the caption is too long: %s", "at most 4095 bytes");
    }
    options.caption = captionText;
  }

  // The record is read before the window system is started, so a bad FILE is reported without that
  // work and before OUT is touched.
  if (!LoadNamed(operands[0])) return ExitUnreadable;
  static WCHAR out[NameCapacity];
  if (FileNameToWide(operands[1], out, NameCapacity) == nullptr) {
    std::fprintf(stderr, "gridlet-tool: cannot write '%s': %s\n", operands[1], std::strerror(ENAMETOOLONG));
    return ExitUnwritable;
  }
  // The drawing has to be started before SavePicture. If that cannot be done, the status is the
  // one for an unwritten OUT, because no picture comes of the run.
  if (!PreparePictureDrawing()) {
    std::fprintf(stderr, "gridlet-tool: picture: the window system cannot draw here\n");
    return ExitUnwritable;
  }
  // No position is passed: the picture shows the record that LoadNamed has just made current.
  if (!SavePicture(out, options)) {
    std::fprintf(stderr, "gridlet-tool: cannot write '%s': %s\n", operands[1], WriteProblem(operands[1]));
    return ExitUnwritable;
  }
  return ExitDone;
}

int RunSheetCommand(int argc, char** argv) {
  static const option longOptions[] = {{"per-page", required_argument, nullptr, OptPerPage},
                                       {"answers", no_argument, nullptr, OptAnswers},
                                       {"attacker", required_argument, nullptr, OptAttacker},
                                       {"help", no_argument, nullptr, OptHelp},
                                       {nullptr, 0, nullptr, 0}};
  std::vector<const char*> operands;
  const char* perPageText = nullptr;
  const char* side = nullptr;
  bool answers = false;
  optind = 0;
  opterr = 0;
  for (;;) {
    const int code = getopt_long(argc, argv, "-:a:h", longOptions, nullptr);
    if (code == -1) break;
    switch (code) {
      // The first operand is OUT and the others are FILEs, so "sheet out.pdf a b" gives three
      // operands and a sheet of two positions. They are only told apart after the scan, since
      // options may stand between them.
      case 1: operands.push_back(optarg); break;
      case OptPerPage: perPageText = optarg; break;
      case OptAnswers: answers = true; break;
      case OptAttacker: side = optarg; break;
      case OptHelp:
        std::printf("usage: %s\n\n%s", SheetUsage, SheetHelp);
        return ExitDone;
      case ':': return Usage("sheet", SheetUsage, "option '%s' needs a value", argv[optind - 1]);
      default: return Usage("sheet", SheetUsage, "unknown option '%s'", argv[optind - 1]);
    }
  }
  // Words behind a "--" are not seen by the scan and are added here, even those that begin with a
  // dash.
  for (int i = optind; i < argc; ++i) operands.push_back(argv[i]);
  if (operands.empty()) return Usage("sheet", SheetUsage, "missing %s", "OUT");
  if (operands.size() < 2) return Usage("sheet", SheetUsage, "missing %s", "FILE");
  // One operand is OUT and does not count as an entry. The check before this one makes sure there
  // are at least two, so the unsigned subtraction cannot wrap round.
  if (operands.size() - 1 > static_cast<std::size_t>(MaxSheetEntries)) {
    return Usage("sheet", SheetUsage, "more than %s files", "256");
  }
  std::int32_t perPage = DefaultSheetPerPage;
  if (perPageText != nullptr) {
    const long value = Number(perPageText, MinSheetPerPage, MaxSheetPerPage);
    if (value < 0) return Usage("sheet", SheetUsage, "--per-page wants a whole number from 1 to 20, not '%s'", perPageText);
    perPage = static_cast<std::int32_t>(value);
  }
  SheetAttacker = 0;
  if (side != nullptr) {
    // Only the two exact words give a side. 0 means that no attacker was named, so it counts as an
    // error only when the option is present.
    SheetAttacker = std::strcmp(side, "black") == 0 ? Black : std::strcmp(side, "white") == 0 ? White : 0;
    if (SheetAttacker == 0) return Usage("sheet", SheetUsage, "unknown side '%s' for --attacker (black or white)", side);
  }
  // Only pointers are kept here; the names themselves stay in argv, which outlives the command.
  SheetFiles.assign(operands.begin() + 1, operands.end());
  SheetCaptions.clear();
  for (const char* file : SheetFiles) {
    const char* slash = std::strrchr(file, '/');
    static WCHAR wide[NameCapacity];
    // The buffer is shared by all turns of the loop, so each caption has to be a copy. A file in a
    // folder is captioned without the folder, and a name that cannot be converted gets an empty
    // caption.
    SheetCaptions.emplace_back(FileNameToWide(slash != nullptr ? slash + 1 : file, wide, NameCapacity) ? wide : u"");
  }
  // Every file is read before anything is drawn, so that a bad one is
  // told about before the searches run.
  for (const char* file : SheetFiles) {
    // Only success matters here: each load replaces the record before it, and SaveSheet fetches
    // every file again through LoadSheetEntry.
    if (!LoadNamed(file)) return ExitUnreadable;
  }
  static WCHAR out[NameCapacity];
  if (FileNameToWide(operands[0], out, NameCapacity) == nullptr) {
    std::fprintf(stderr, "gridlet-tool: cannot write '%s': %s\n", operands[0], std::strerror(ENAMETOOLONG));
    return ExitUnwritable;
  }
  if (!PreparePictureDrawing()) {
    std::fprintf(stderr, "gridlet-tool: sheet: the window system cannot draw here\n");
    return ExitUnwritable;
  }
  // Static storage keeps the report off the stack.
  static SheetReport report;
  // The file count was held to MaxSheetEntries above, so the cast loses nothing. The files,
  // captions and attacker must all be in place by now, because the callback reads them during this
  // call.
  if (!SaveSheet(out, static_cast<std::int32_t>(SheetFiles.size()), LoadSheetEntry, perPage, answers, &report)) {
    std::fprintf(stderr, "gridlet-tool: cannot write '%s': %s\n", operands[0], WriteProblem(operands[0]));
    return ExitUnwritable;
  }
  return ExitDone;
}
