// Runs gridlet-tool as a user does, from a shell, in a fresh folder that
// the fixture removes afterwards.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;


struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

inline std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void Spit(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string Quote(const std::string& text) { return "'" + text + "'"; }

class ToolFixture : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    char templ[] = "/tmp/gridlet-tool-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir = templ;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs the tool with standard input from `in` (empty: none, as from
  // /dev/null) and standard output to `outTo` (empty: captured).
  ToolRun Tool(const std::vector<std::string>& args, const std::string& in = "",
               const std::string& outTo = "") {
    // A tool that hangs is stopped and fails the test (status 124).
    std::string command = "timeout 120 " + Quote(GRIDLET_TOOL);
    for (const std::string& a : args) command += " " + Quote(a);
    fs::path out = outTo.empty() ? dir / ".stdout" : fs::path(outTo);
    fs::path err = dir / ".stderr";
    command += " <" + Quote(in.empty() ? "/dev/null" : in);
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    int raw = std::system(command.c_str());
    ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, outTo.empty() ? Slurp(out) : "", Slurp(err)};
    if (outTo.empty()) fs::remove(out);
    fs::remove(err);
    return run;
  }

  std::string Path(const std::string& name) { return (dir / name).string(); }
};

