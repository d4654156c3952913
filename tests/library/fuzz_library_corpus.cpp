// Writes the seed corpus of the library fuzz targets into a folder: the
// real library, files that use every flag, and SGF trees.
//   fuzz_library_corpus TARGET FOLDER   (TARGET names the session; both
//   targets take the same seeds)
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lib_fixture.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: fuzz_library_corpus TARGET FOLDER\n", stderr);
    return 64;
  }
  const std::vector<unsigned char> real = FixtureFile("VCF.lib");
  std::vector<std::string> seeds = {
      std::string(real.begin(), real.end()),
      LibHeader(4) + std::string("\x00\x08root\x00\x00\x78\x95\x00\x01" "A\x00\x89\x60h\xE9\x00\x00\x9A\x43\x00\x01xyz\x00", 26),
      LibHeader(4) + std::string("\x00\x40", 2),
      LibHeader(0) + std::string("\x78\x80\x88\x48x\x00\x78\x08y\x00\x89\x40", 12),
      std::string("\x78\x00\x89\x48\x82\xA0\x00\x00", 8),
      "(;FF[4]GM[4]SZ[15]CA[UTF-8];B[hh]C[a\\]b]LB[kk:T]\n(;W[ii]MA[ii])\n(;W[jj]LB[jj:X]))\n",
      "(;GM[4];B[hh];B[ii](;W[aa])(;W[tt];B[oo]))",
  };
  // The real library with its root.
  Library library;
  ReadLibrary(real.data(), real.size(), &library);
  std::vector<unsigned char> bytes;
  WriteLibrary(library, &bytes);
  seeds.push_back(std::string(bytes.begin(), bytes.end()));
  int n = 0;
  for (const std::string& seed : seeds) {
    std::ofstream out(std::string(argv[2]) + "/seed-" + std::to_string(n++), std::ios::binary);
    out << seed;
    if (!out) return 1;
  }
  return 0;
}
