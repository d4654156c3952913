// Writes the seed corpus of a fuzz target into a folder: the texts of
// fuzz_seeds.h, as the targets read their input (UTF-16 code units, two
// bytes each, low byte first), or the whole files of ByteSeeds as they are.
//   fuzz_corpus READER FOLDER   READER 0 ... 4, "all" (0 ... 3) or "bytes"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "fuzz_seeds.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: fuzz_corpus READER|all|bytes FOLDER\n", stderr);
    return 64;
  }
  if (std::strcmp(argv[1], "bytes") == 0) {
    int n = 0;
    for (const std::string& bytes : ByteSeeds()) {
      std::ofstream out(std::string(argv[2]) + "/seed-" + std::to_string(n++), std::ios::binary);
      out << bytes;
      if (!out) return 1;
    }
    return 0;
  }
  int first = 0;
  int last = 3;
  if (std::strcmp(argv[1], "all") != 0) first = last = std::atoi(argv[1]);
  int n = 0;
  for (int reader = first; reader <= last; ++reader) {
    for (const std::u16string& text : ReaderSeeds(reader)) {
      std::string bytes;
      for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
      }
      std::ofstream out(std::string(argv[2]) + "/seed-" + std::to_string(n++), std::ios::binary);
      out << bytes;
      if (!out) return 1;
    }
  }
  return 0;
}
