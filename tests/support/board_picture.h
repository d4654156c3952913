// Boards drawn as text for the rules and puzzle tests: one line per row from
// the top, one character per point, '.' empty, 'X' black, 'O' white. Blank
// lines and leading spaces are ignored.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/rules.h"
#include "record/record.h"

// Calls put(row, col, colour) for every stone of the picture; false (and a
// test failure) when the picture is not BoardSize rows of BoardSize points.
template <typename Put>
inline bool ForEachStone(const char* picture, Put put) {
  int row = 0;
  const char* p = picture;
  while (*p != '\0') {
    while (*p == ' ' || *p == '\t') ++p;
    const char* end = std::strchr(p, '\n');
    if (end == nullptr) end = p + std::strlen(p);
    if (end != p) {
      if (end - p != BoardSize || row >= BoardSize) {
        ADD_FAILURE() << "malformed board picture at row " << row;
        return false;
      }
      for (int col = 0; col < BoardSize; ++col) {
        const char ch = p[col];
        if (ch == 'X') {
          put(row, col, Black);
        } else if (ch == 'O') {
          put(row, col, White);
        } else if (ch != '.') {
          ADD_FAILURE() << "unknown point '" << ch << "' at row " << row;
          return false;
        }
      }
      ++row;
    }
    p = *end == '\0' ? end : end + 1;
  }
  if (row != BoardSize) {
    ADD_FAILURE() << "board picture has " << row << " rows";
    return false;
  }
  return true;
}

// WorkBoard := the picture (every other cell empty).
inline bool DrawWorkBoard(const char* picture) {
  for (std::int32_t& cell : WorkBoard) cell = Empty;
  return ForEachStone(
      picture, [](int row, int col, int colour) { WorkBoard[row * MaxBoardSize + col] = colour; });
}

// The used square of WorkBoard as a picture.
inline std::string WorkBoardPicture() {
  std::string out;
  for (int row = 0; row < BoardSize; ++row) {
    for (int col = 0; col < BoardSize; ++col)
      out += ".XO?"[WorkBoard[row * MaxBoardSize + col] & 3];
    out += '\n';
  }
  return out;
}

// A point in board notation: column letter A-O, row number from the top.
inline std::string PointName(int index) {
  if (index < 0) return "none";
  WCHAR name[PointNameSize];
  FormatPointName(index, name);
  return std::string(name, name + std::char_traits<char16_t>::length(name));  // ASCII only
}
