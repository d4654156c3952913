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
  // The own SGF reader takes only the writer's shape.
  static const std::vector<std::u16string> sgf = {
      u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih];W[ii]\r\n;)",
      u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10]\r\n;)",
      u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];W[hh]\r\n;W[ii];B[jj];B[hh]\r\n;)\r\n",
      u"(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[aa]\r\n;W[ba];B[ca];W[da];B[ea];W[fa];B[ga];W[ha];B[ia];"
      u"W[ja];B[ka];W[la];B[ma]\r\n;W[na]\r\n;)\n",
  };
  // Other programs' SGF, for the general reader: empty last nodes, comments
  // holding moves, setup stones, variations, charsets, names that are not
  // letters only, games 1 and 5 on 15 lines.
  static const std::vector<std::u16string> generalSgf = {
      u"(;GM[4]FF[4]SZ[15]AB[aa][ob]AW[co];B[hh](;W[ii];B[jj](;W[kk])(;W[])) (;W[gg]C[a\\]b]))",
      u"(;FF[3]\r\nGaMe[4]AB[aa:cc]AE[bb]\r\n;W[hh];W[tt];B[ii]\r\n;)\r\n",
      u" ( ;GM[4] SZ[15:15] ; B [hh] ( ; W[ih] ) ( ; W[hi] ; B[] ) ) (;B[aa])",
      u"(;GM[4]FF[4]SZ[15]AB[hh][ih][jh][gi]AW[hg][ig][jg]C[Problem 12];B[kh];W[lh];)",
      u"(;GM[4]FF[4]SZ[15];B[hh]C[better: ;W[ii\\]];W[ih];B[ii];)",
      u"(;GM[5]FF[4]CA[GB2312]SZ[15]5A[gg][hh];B[hh](;W[ii];B[jj];)(;W[gg]C[\u9ED1];B[hh];));)",
      u"(;GM[1]SZ[15]CA[UTF-8];B[hh];B[hh];W[];W[ii];)",
  };
  static const std::vector<std::u16string>* const all[] = {&native, &rdfa, &hangame, &sgf,
                                                           &generalSgf};
  return *all[reader];
}

// Whole files as bytes, for the decoding in front of the readers: SGF that
// names its charset, texts in GBK, Shift-JIS, EUC-JP and UTF-8, invalid
// bytes, and the program's own formats.
inline const std::vector<std::string>& ByteSeeds() {
  static const std::vector<std::string> bytes = {
      "(;GM[4]FF[4]SZ[15]CA[GB2312];B[hh]C[\xBA\xDA\xB7\xBD\xBD\xFB];W[ih];B[ii];W[jj])",
      "(;GM[4]CA[Shift_JIS];B[hh]C[\x83\x5C\x95\x5C];W[ii];)",
      "(;CA[EUC-JP];B[hh]C[\xB9\xF5\x8F\xB0\xA1];W[ii])",
      "(;CA[GB18030];B[hh]C[\x81\x30\x87\x30\x95\x32\x82\x36];W[ii])",
      "(;CA[ISO-8859-1]SZ[15];B[hh]C[caf\xE9];W[ii])",
      "\xEF\xBB\xBF(;FF[4]CA[UTF-8];B[hh]C[\xE3\x81\x82];W[ii];)",
      "(;FF[4]CA[UTF-8];B[hh]C[\xE3\x81\xFF];W[ii])",
      "(;FF[4];B[hh]C[\x81];W[ii]\x80\xFD)",
      "(;\r\nGM[4]FF[4]AP[GRIDLET1.10];B[hh]\r\n;W[ih];W[ii]\r\n;)\r\n",
      ":RDFA8128:A1HHa2@@A3II!---\r\nRDFA-2024-3-2-47109\r\n",
      "1 : \x8d\x95  8 - H\r\n2 : \x94\x92  8 - I\r\n",
      "GRIDLET1.10->AaoOHHhiIIZZ02giZA",
  };
  return bytes;
}
