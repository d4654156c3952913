// gridlet-tool sheet OUT FILE...: puzzle sheets, several positions on each
// A4 page of a PDF, and their answers on the pages after them.
#include <cstring>
#include <string>

#include "../tool.h"
#include "picture_output.h"
#include "pictures/picture.h"
#include "platform/kernel/names.h"
#include "record/record.h"

namespace tool {

namespace {

// Checks the command line, reads each record once so that a bad one is found early, then hands the
// drawing a callback that loads the records again one at a time. The save function takes just a
// name and a handle, so Run passes the files, captions, attacker and page settings through
// file-scope variables, which must be set before SavePictureOrReport is called. In a build without
// GRIDLET_TOOL_PICTURES, Run does nothing but start the companion program.
const OptionSpec PerPageOption = {"per-page", 0, "N", "N", "diagrams on a page, 1-20 (default 6)"};
const OptionSpec AnswersOption = {"answers", 0, nullptr, nullptr,
                                  "add pages of the answers, each numbered from 1"};
const OptionSpec SheetAttackerOption = {"attacker", 'a', "SIDE", "black|white",
                                        "the side that wins every puzzle: black or\n"
                                        "                            white (default: the side to move, or the\n"
                                        "                            other side when that one has no win)"};

#ifdef GRIDLET_TOOL_PICTURES
constexpr int NameCapacity = 4096;

// The files of the sheet, their captions (the names after the last '/')
// and the attacker given (0: none).
const char* const* SheetFiles = nullptr;
// LoadEntry gives out pointers into these strings, so they must stay unchanged until the save is
// over.
std::u16string SheetCaptions[MaxListOperands];
std::int32_t SheetAttacker = 0;
std::int32_t SheetCount = 0;
std::int32_t SheetPerPage = DefaultSheetPerPage;
bool SheetAnswers = false;

std::int32_t LoadEntry(std::int32_t k, const WCHAR** caption, std::int32_t* attacker) {
  // Run has read this file once already, but it can have changed or vanished since, so the result
  // is tested again. On failure the caption and the attacker stay unset.
  if (!LoadOrReport(SheetFiles[k])) return 0;
  *caption = SheetCaptions[k].c_str();
  *attacker = SheetAttacker;
  return 1;
}

int SaveTheSheet(const WCHAR* name, HANDLE output) {
  static SheetReport report;
  return SaveSheet(name, SheetCount, LoadEntry, SheetPerPage, SheetAnswers, &report, output);
}

int Run(const Invocation& call) {
  SheetPerPage = DefaultSheetPerPage;
  if (const char* text = call.Value(PerPageOption)) {
    SheetPerPage = NumberOption(text, MinSheetPerPage, MaxSheetPerPage);
    // The range starts at 1, so no valid count can be mistaken for the negative result that means
    // refused text.
    if (SheetPerPage < 0) {
      return UsageError(call.command, "--per-page wants a whole number from %d to %d, not '%s'", MinSheetPerPage,
                        MaxSheetPerPage, text);
    }
  }
  SheetAttacker = 0;
  if (const char* side = call.Value(SheetAttackerOption)) {
    // Only the exact lower-case words match: "Black" gives 0 and is refused below. Without the
    // option 0 is a valid value, so the test stays inside this block.
    SheetAttacker = std::strcmp(side, "black") == 0 ? Black : std::strcmp(side, "white") == 0 ? White : 0;
    if (SheetAttacker == 0) return UsageError(call.command, "unknown side '%s' for --attacker (black or white)", side);
  }
  SheetAnswers = call.Value(AnswersOption) != nullptr;
  SheetFiles = call.list;
  SheetCount = call.listCount;
  static_assert(MaxListOperands <= MaxSheetEntries, "every file of the command line fits a sheet");
  for (std::int32_t k = 0; k < SheetCount; ++k) {
    // Each FILE is loaded twice, here and again in LoadEntry, and standard input could not be read
    // a second time.
    if (std::strcmp(SheetFiles[k], "-") == 0) return UsageError(call.command, "a sheet's FILE cannot be standard input");
    // Every file is read before anything is drawn: a bad one is told at once.
    if (!LoadOrReport(SheetFiles[k])) return ExitUnreadable;
    // "sets/may/p1.x" gets the caption "p1.x", and a name without a slash is used whole. The
    // buffer is reused on each turn, so its text is copied into the caption. A name that cannot be
    // converted gets an empty caption and does not end the run.
    const char* slash = std::strrchr(SheetFiles[k], '/');
    static WCHAR wide[NameCapacity];
    SheetCaptions[k] = FileNameToWide(slash != nullptr ? slash + 1 : SheetFiles[k], wide, NameCapacity) ? wide : u"";
  }
  return SavePictureOrReport(call.operands[0], SaveTheSheet);
}
#else
// This program leaves the drawing to its companion (tool.h).
int Run(const Invocation&) { return RunPicturesCompanion(); }
#endif

}  // namespace

extern const CommandSpec SheetCommand = {
    "sheet", {"OUT", "FILE..."},
    {{&PerPageOption, false}, {&AnswersOption, false}, {&SheetAttackerOption, false}, {nullptr, false}},
    Run,
    "puzzle sheets: positions on A4 pages of a PDF, with answers",
    "Lays out the positions at the current nodes of the records FILE... on A4\n"
    "pages of OUT, a PDF printed as books print diagrams, each with its number and\n"
    "file name. With --answers, the pages after them show each position's answer\n"
    "numbered from 1: the attacker's VCF (四追い), else the main line of its\n"
    "shortest win by fours and threes (三追い, within 7 moves). A failed write\n"
    "leaves OUT as it was; \"-\" as OUT writes standard output.\n"};

}  // namespace tool
