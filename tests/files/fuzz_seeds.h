// Seed texts for the mutation tests and the fuzz targets: the examples of
// every readable format, with a few shapes the readers treat specially.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::u16string>& ReaderSeeds(int reader) {
  static const std::vector<std::u16string> native = {
      u"GRIDLET1.10->AaoOHHhiIIZZ02giZA",
      u"GRIDLET1.10->HHhiZ0IIjj05Z001DDZA03kkZZ",
      u"GRIDLET2.00->",
      u"GRIDLET1.10->HHgiHIhgHJghHMihHLiiZZ",
      u"GRIDLET1.10->aAHHhiIIjj03KKZ0LLZZ",
      // Setup pairs after moves, on points of the tree.
      u"GRIDLET1.10->IiHHiiJJ",
      u"GRIDLET1.10->bKeJeOGciMJfLjZ001BMbkZ0",
  };
  static const std::vector<std::u16string> rdfa = {
      u":RDFA8128:A0AAa0OOA1HHa2IHA3II!---a2IG\r\nRDFA-2024-3-2-47109\r\n",
      u":RDFA8128:!---\r\nRDFA-2026-12-22-100\r\n",
      u":RDFA8128:A1HHa2IHA3IIa4@@A5GG",
      u":RDFA8128:A1HHa2IHA3IIa2GG!---A0JJ",
  };
  static const std::vector<std::u16string> hangame = {
      u"1 : 黒  8 - H\r\n2 : 白  8 - I\r\n3 : 白  9 - I\r\n",
      u"1 : 白  15 - A\r\n2 : 黒  1 - O\r\n",
      u"1 : 黒  8 - H",
      u"1 : 黒  8 - H\n2 : 白  8 - I\n3 : 黒  9 - J",
  };
  static const std::vector<std::u16string> sgf = {
      u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih];W[ii]\r\n;)",
      u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10]\r\n;)",
      u"(;FF[4]C[;B[aa]];W[bb];B[tt];)",
      u"(;GM[4];W[hh];W[ii];B[jj];B[hh];)",
  };
  // Other programs' SGF, for the general reader.
  static const std::vector<std::u16string> generalSgf = {
      u"(;GM[4]FF[4]SZ[15]AB[aa][ob]AW[co];B[hh](;W[ii];B[jj](;W[kk])(;W[])) (;W[gg]C[a\\]b]))",
      u"(;FF[3]\r\nGaMe[4]AB[aa:cc]AE[bb]\r\n;W[hh];W[tt];B[ii]\r\n;)\r\n",
      u" ( ;GM[4] SZ[15:15] ; B [hh] ( ; W[ih] ) ( ; W[hi] ; B[] ) ) (;B[aa])",
  };
  static const std::vector<std::u16string>* const all[] = {&native, &rdfa, &hangame, &sgf,
                                                           &generalSgf};
  return *all[reader];
}
