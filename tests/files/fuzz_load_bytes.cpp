// libFuzzer target for whole files: the input bytes go through the decoding
// (code page 932, UTF-8, the charset an SGF root names) and the dispatch,
// as the open command takes a file. A file that loads nothing must leave
// the record as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "files/formats.h"
#include "record/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecordSnapshot before;
  static RecordSnapshot after;
  NewRecord();
  PlayMove(0, 0);
  PlayMove(0, 1);
  TakeRecordSnapshot(&before);
  if (LoadRecordBytes(reinterpret_cast<const char*>(data), size) == 0) {
    TakeRecordSnapshot(&after);
    if (std::memcmp(&before, &after, sizeof before) != 0) std::abort();
  }
  return 0;
}
