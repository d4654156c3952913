// libFuzzer target of the native round trip (round_trip.h): the input bytes
// are taken as UTF-16 code units, two bytes each, and given to the reader
// dispatch; any difference between the two native files or the two records
// is a finding.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "round_trip.h"

namespace {

// A folder of its own for the saves, in memory where the system offers it.
const std::string& Folder() {
  static std::string folder = [] {
    struct stat st;
    std::string base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    std::string templ = base + "/gridlet-fuzz-XXXXXX";
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    return templ;
  }();
  return folder;
}

void RemoveFolder() { ::rmdir(Folder().c_str()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool installed = false;
  if (!installed) {
    Folder();
    std::atexit(RemoveFolder);
    installed = true;
  }
  std::vector<char16_t> text(size / 2 + 1, u'\0');
  if (size >= 2) std::memcpy(text.data(), data, size / 2 * 2);
  std::string fault = round_trip::Fault(text.data(), Folder());
  if (!fault.empty()) {
    std::fprintf(stderr, "round trip: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
