// libFuzzer target for one reader (GRIDLET_FUZZ_READER: 0 native, 1 RDFA,
// 2 Hangame, 3 SGF, 4 other programs' SGF). The input bytes are taken as UTF-16 code units, two
// bytes each, and the text ends at the input's end, without padding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/formats.h"
#include "record/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char16_t> text(size / 2 + 1, u'\0');
  if (size >= 2) std::memcpy(text.data(), data, size / 2 * 2);
  NewRecord();
  RecordReaders[GRIDLET_FUZZ_READER](text.data());
  LoadRecordText(text.data());
  return 0;
}
