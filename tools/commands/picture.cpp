// gridlet-tool picture FILE OUT: the position at the record's current node
// as an SVG, PNG or PDF picture.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../tool.h"
#include "picture_output.h"
#include "pictures/picture.h"
#include "platform/kernel/descriptors.h"
#include "platform/kernel/names.h"

namespace tool {

namespace {

const OptionSpec PictureToOption = {"to", 't', "FORMAT", "svg|png|pdf",
                                    "svg, png or pdf (default: OUT's extension)"};
const OptionSpec SizeOption = {"size", 0, "PX", "PX",
                               "the picture's width in pixels, 16-8192 (a PDF\n"
                               "                            page is 3/4 of it in points); default the\n"
                               "                            board's own 425"};
const OptionSpec NumbersOption = {"numbers", 0, "WHICH", "all|from-current|none",
                                  "all moves numbered (default), none, or\n"
                                  "                            from-current: the main line's end, the moves\n"
                                  "                            after the current node numbered from 1"};
const OptionSpec StyleOption = {"style", 0, "STYLE", "print|screen",
                                "print: black on white (default for pdf);\n"
                                "                            screen: the window's colours (default for svg\n"
                                "                            and png)"};
const OptionSpec ForbiddenMarksOption = {"forbidden", 0, nullptr, nullptr,
                                         "cross Black's forbidden points when Black is\n"
                                         "                            to move"};
const OptionSpec CaptionOption = {"caption", 0, "TEXT", "TEXT", "a line of text under the board"};

#ifdef GRIDLET_TOOL_PICTURES
constexpr int NameCapacity = 4096;

int FormatNamedIn(const char* name) {
  static const char* const names[PictureFormatCount] = {"svg", "png", "pdf"};
  for (int i = 0; i < PictureFormatCount; ++i) {
    if (std::strcmp(name, names[i]) == 0) return i;
  }
  return -1;
}

// The format OUT's extension names, -1 for none.
int FormatOfName(const char* name) {
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr || std::strchr(dot, '/') != nullptr) return -1;
  std::string extension;
  for (const char* c = dot + 1; *c != 0; ++c) extension += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return FormatNamedIn(extension.c_str());
}

PictureOptions Chosen;
WCHAR CaptionText[NameCapacity];

int SaveChosen(const WCHAR* name, HANDLE output) { return SavePicture(name, Chosen, output); }

int Run(const Invocation& call) {
  const char* to = call.Value(PictureToOption);
  const int format = to != nullptr ? FormatNamedIn(to) : FormatOfName(call.operands[1]);
  if (to != nullptr && format < 0) return UsageError(call.command, "unknown format '%s' for --to (svg, png or pdf)", to);
  if (format < 0) {
    return UsageError(call.command, "OUT '%s' names no picture format: add --to svg, png or pdf", call.operands[1]);
  }
  PictureOptions options = DefaultPictureOptions(format);
  if (const char* size = call.Value(SizeOption)) {
    options.width = NumberOption(size, MinPictureWidth, MaxPictureWidth);
    if (options.width < 0) {
      return UsageError(call.command, "--size wants a width of %d to %d pixels, not '%s'", MinPictureWidth,
                        MaxPictureWidth, size);
    }
  }
  if (const char* numbers = call.Value(NumbersOption)) {
    static const char* const names[] = {"all", "from-current", "none"};  // by PictureNumbers
    options.numbers = -1;
    for (int i = 0; i < 3; ++i) {
      if (std::strcmp(numbers, names[i]) == 0) options.numbers = i;
    }
    if (options.numbers < 0) {
      return UsageError(call.command, "unknown numbering '%s' for --numbers (all, from-current or none)", numbers);
    }
  }
  if (const char* style = call.Value(StyleOption)) {
    options.style = std::strcmp(style, "print") == 0 ? StylePrint : std::strcmp(style, "screen") == 0 ? StyleScreen : -1;
    if (options.style < 0) return UsageError(call.command, "unknown style '%s' for --style (print or screen)", style);
  }
  options.forbiddenPoints = call.Value(ForbiddenMarksOption) != nullptr;
  if (const char* caption = call.Value(CaptionOption)) {
    // The caption is text of this system's encoding, UTF-8.
    if (FileNameToWide(caption, CaptionText, NameCapacity) == nullptr) {
      return UsageError(call.command, "--caption is longer than %d bytes", NameCapacity - 1);
    }
    options.caption = CaptionText;
  }
  if (!LoadOrReport(call.operands[0])) return ExitUnreadable;
  Chosen = options;
  return SavePictureOrReport(call.operands[1], SaveChosen);
}

// Why a picture could not be written to the named file, as the system
// tells it.
const char* WriteProblem(const char* name) {
  struct stat st;
  if (::stat(name, &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "Not a regular file";
    if (::access(name, W_OK) != 0) return std::strerror(errno);
  }
  std::string folder = name;
  const std::string::size_type slash = folder.rfind('/');
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  if (::stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return std::strerror(errno != 0 ? errno : EIO);
}

}  // namespace

int SavePictureOrReport(const char* out, int (*save)(const WCHAR* name, HANDLE output)) {
  static WCHAR wide[NameCapacity];
  if (!PreparePictureDrawing()) {
    Complain("cannot draw: the window system does not start");
    return ExitUnwritable;
  }
  if (std::strcmp(out, "-") == 0) {
    // Straight to standard output: the picture is drawn whole in memory
    // first, so a failed drawing writes nothing.
    std::fflush(stdout);
    HANDLE output = OpenDescriptorForWriting(STDOUT_FILENO);
    errno = 0;
    const bool drawn = save(nullptr, output) != 0;
    const int drawProblem = errno;
    errno = 0;
    const bool closed = CloseHandle(output) != FALSE;
    const int problem = !closed ? errno : drawn ? 0 : drawProblem;
    if (!drawn || !closed) {
      Complain("cannot write standard output: %s", std::strerror(problem != 0 ? problem : EIO));
      return ExitUnwritable;
    }
    return ExitDone;
  }
  if (FileNameToWide(out, wide, NameCapacity) == nullptr) {
    Complain("cannot write '%s': %s", out, std::strerror(ENAMETOOLONG));
    return ExitUnwritable;
  }
  errno = 0;
  if (!save(wide, nullptr)) {
    Complain("cannot write '%s': %s", out, WriteProblem(out));
    return ExitUnwritable;
  }
  return ExitDone;
}
#else
// This program leaves the drawing to its companion (tool.h).
int Run(const Invocation&) { return RunPicturesCompanion(); }

}  // namespace
#endif

extern const CommandSpec PictureCommand = {
    "picture", {"FILE", "OUT"},
    {{&PictureToOption, false}, {&SizeOption, false}, {&NumbersOption, false}, {&StyleOption, false},
     {&ForbiddenMarksOption, false}, {&CaptionOption, false}, {nullptr, false}},
    Run,
    "the position as an SVG, PNG or PDF picture",
    "Draws the position at the record's current node as the window shows it (grid,\n"
    "star points, coordinates, stones, move numbers, branch labels) into OUT: SVG\n"
    "and PDF in vectors, PNG in pixels, every size from the same drawing. A failed\n"
    "write leaves OUT as it was. \"-\" as FILE reads standard input, as OUT writes\n"
    "standard output (then --to names the format).\n"};

}  // namespace tool
