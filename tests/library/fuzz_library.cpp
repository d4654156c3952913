// libFuzzer targets of the library's readers (GRIDLET_FUZZ_LIBRARY 0): the
// bytes as a file given to the open dispatch (.lib or SGF), with everything
// a window does with what it reads; and of the round trip (1): a library
// read is written, read again and must give the same tree, and a file with
// a root read without merging must come back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lib_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Library library;
  NewLibrary(&library);
  const LibReadResult result = LoadLibraryBytes(data, size, &library);
  if (result.error != LibReadOk) {
    // Nothing half-loaded.
    if (library.nodes.size() != 1 || result.offset > size) std::abort();
    return 0;
  }
#if GRIDLET_FUZZ_LIBRARY == 0
  const std::int32_t encoding = GuessLibEncoding(library);
  std::vector<std::int32_t> order;
  LibPreorder(library, &order);
  std::vector<std::int32_t> found;
  for (std::size_t i = 0; i < order.size() && i < 64; ++i) {
    LibCommentOf(library, order[i], encoding);
    LibBoardTextOf(library, order[i], encoding);
    LibPathText(library, order[i]);
  }
  if (!order.empty()) FindLibPositionOf(library, order.back(), &found);
  SummariseLibrary(library);
  LibraryToSgf(library, encoding);
#else
  std::vector<unsigned char> written;
  WriteLibrary(library, &written);
  Library again;
  const LibReadResult second = ReadLibrary(written.data(), written.size(), &again);
  if (second.error != LibReadOk || second.merged != 0) std::abort();
  if (TreeText(again) != TreeText(library)) std::abort();
  const std::int32_t sgf = size > 0 && !LooksLikeLibrary(data, size);
  if (!sgf && library.hadRoot && result.merged == 0 &&
      (written.size() != size || std::memcmp(written.data(), data, size) != 0)) {
    std::abort();
  }
  // Written again, the bytes stay.
  std::vector<unsigned char> twice;
  WriteLibrary(again, &twice);
  if (twice != written) std::abort();
#endif
  return 0;
}
