// Shared set-up for the record file tests: an empty record, a scratch
// folder, and files written through SaveRecordFile and read back byte for
// byte. The record as text is record_text.h's.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/formats.h"
#include "record/record.h"
#include "record_text.h"
#include "text/text.h"

namespace fs = std::filesystem;

inline std::u16string Wide(const std::string& ascii) {
  std::u16string out;
  for (unsigned char c : ascii) out.push_back(static_cast<char16_t>(c));
  return out;
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// "\x8d\x95" style bytes to a code page 932 text for the readers.
inline std::u16string FromCp932(const std::string& bytes) {
  std::u16string out(bytes.size() + 1, u'\0');
  if (AnsiToWide(bytes.c_str(), out.data(), static_cast<int>(out.size())) == nullptr) return u"";
  out.resize(TextLength(out.c_str()));
  return out;
}

// The main line from the root as "B7,7 W7,8 P ..." (P a pass).
inline std::string MainLine() {
  std::string out;
  MoveNode* node = RootNode();
  while (MainLineNext(&node) != nullptr) {
    if (!out.empty()) out += ' ';
    if (node->row == -1 && node->col == -1) {
      out += "P";
    } else {
      out += ((node->flags & 3u) == 1 ? "B" : "W") + std::to_string(node->row) + "," +
             std::to_string(node->col);
    }
  }
  return out;
}

class FilesTest : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    NewRecord();
    char templ[] = "/tmp/gridlet-files-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir = templ;
  }

  void TearDown() override {
    NewRecord();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The bytes the writer of format produces for the record as it is.
  std::string Saved(std::int32_t format) {
    fs::path p = dir / ("out." + std::to_string(format));
    EXPECT_EQ(SaveRecordFile(Wide(p.string()).c_str(), format), 1);
    std::string bytes = ReadBytes(p);
    fs::remove(p);
    return bytes;
  }

  // Loads bytes through a file, as the open command does.
  std::int32_t LoadBytes(const std::string& bytes) {
    fs::path p = dir / "in.txt";
    WriteBytes(p, bytes);
    return LoadRecordFile(Wide(p.string()).c_str());
  }

  // The example record: black setup stone at (0, 0), white at (14, 14); main
  // line 1 black (7, 7), 2 white (7, 8), 3 black (8, 8); a variation 2 white
  // (6, 8) labelled "A" as the second child of move 1; move 3 current.
  static void BuildExample() {
    NewRecord();
    PlaceSetupOrLabel(1, 0, 0);
    PlaceSetupOrLabel(2, 14, 14);
    PlayMove(7, 7);
    PlayMove(7, 8);
    PlayMove(8, 8);
    MoveNode* third = GetCurrentNode();
    StepBack();
    StepBack();
    PlaceSetupOrLabel(8, 6, 8);
    JumpToNode(third);
  }

  // Main line 1 black (7, 7), 2 white (7, 8), a pass of Black, 4 white (8, 8).
  static void BuildLineWithPass() {
    NewRecord();
    PlayMove(7, 7);
    PlayMove(7, 8);
    AddPass();
    PlayMove(8, 8);
  }
};
