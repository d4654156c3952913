// gridlet-tool convert IN OUT --to FORMAT: a record in another format.
#include <cstdint>

#include "../tool.h"

namespace tool {
namespace {

int Run(const Invocation& call) {
  const char* wanted = call.Value(ToOption);
  const std::int32_t format = FormatNamed(wanted);
  // The name is checked before any file is touched, so a mistyped format costs no read of IN and
  // leaves OUT alone.
  if (format < 0) return UnknownFormat(call.command, wanted);
  if (!LoadOrReport(call.operands[0])) return ExitUnreadable;
  // Writes the record that the load above left in shared state; an unreadable IN has already
  // returned, so OUT is not touched then.
  if (!SaveOrReport(call.operands[1], format)) return ExitUnwritable;
  return ExitDone;
}

}  // namespace

extern const CommandSpec ConvertCommand = {"convert", {"IN", "OUT"}, {{&ToOption, true}, {nullptr, false}}, Run,
    "convert a record to another format",
    "Reads IN in any record format and writes OUT in the format named; a failed\n"
    "write leaves OUT as it was. \"-\" as IN reads standard input, as OUT writes\n"
    "standard output.\n"};

}  // namespace tool
