// What the end-to-end tests share: the programs they start on their own X
// server (Xvfb), and screenshots read back as pixels, with the board found
// on them by its colours.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// ---------------------------------------------------------------------------
// Processes
// ---------------------------------------------------------------------------

inline std::string DisplayName;  // ":N" of the test's own X server

inline bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Starts a program with DISPLAY set (and Qt on its X11 backend), and
// XDG_CONFIG_HOME when one is given; its pid.
inline pid_t Spawn(const std::vector<std::string>& args, const std::string& configHome = "") {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!DisplayName.empty()) ::setenv("DISPLAY", DisplayName.c_str(), 1);
    if (!configHome.empty()) ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Runs a program to its end; its exit status, or -1.
inline int RunProgram(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The output of a command line run by the shell with DISPLAY set.
inline std::string Capture(const std::string& command) {
  const std::string line = "DISPLAY=" + DisplayName + " " + command + " 2>/dev/null";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  ::pclose(pipe);
  return out;
}

// A window's geometry inside any frame (xwininfo: absolute corner, size).
struct Geometry {
  int x = -1, y = -1, width = -1, height = -1;
};
inline Geometry ClientGeometry(const std::string& id) {
  std::istringstream lines(Capture(std::string(XWININFO_PROGRAM) + " -id " + id));
  Geometry g;
  for (std::string line; std::getline(lines, line);) {
    auto value = [&line]() { return std::atoi(line.substr(line.rfind(' ') + 1).c_str()); };
    if (line.find("Absolute upper-left X:") != std::string::npos) g.x = value();
    if (line.find("Absolute upper-left Y:") != std::string::npos) g.y = value();
    if (line.find("  Width:") != std::string::npos) g.width = value();
    if (line.find("  Height:") != std::string::npos) g.height = value();
  }
  return g;
}

// Waits up to the limit for the process to end; its exit status, or -1
// when it did not end in time or was killed by a signal.
inline int WaitForExit(pid_t pid, std::chrono::milliseconds limit, bool* ended) {
  const auto until = std::chrono::steady_clock::now() + limit;
  *ended = false;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      *ended = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(50ms);
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Screenshots
// ---------------------------------------------------------------------------

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> bytes;  // rows of r, g, b
  Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {bytes[i], bytes[i + 1], bytes[i + 2]};
  }
  // The pixels of the colour in [x0, x1) x [y0, y1).
  int Count(int x0, int y0, int x1, int y1, Rgb colour) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += At(x, y) == colour ? 1 : 0;
    }
    return n;
  }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// Takes a screenshot of the whole screen into name.png (kept) and reads it
// back through a binary PPM.
inline Picture Screenshot(const std::string& name) {
  const std::string png = std::string(SCREENSHOT_DIR) + "/" + name + ".png";
  const std::string ppm = std::string(SCREENSHOT_DIR) + "/" + name + ".ppm";
  Picture picture;
  if (RunProgram({IMPORT_PROGRAM, "-display", DisplayName, "-window", "root", png}) != 0) return picture;
  if (RunProgram({CONVERT_PROGRAM, png, "-depth", "8", "ppm:" + ppm}) != 0) return picture;
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> picture.width >> picture.height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255) return Picture{};
  picture.bytes.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  in.read(reinterpret_cast<char*>(picture.bytes.data()), static_cast<std::streamsize>(picture.bytes.size()));
  ::unlink(ppm.c_str());
  return picture;
}

inline const Rgb MarginGreen{208, 255, 208};
inline const Rgb BoardYellow{224, 224, 24};
inline const Rgb Black{0, 0, 0};
inline const Rgb White{255, 255, 255};

// The screen position of the board's top-left pixel: the first pixel, row
// by row, that has the margin green there, the board yellow a cell further
// and the first grid crossing at 37, 37 (cell size 25 at start).
inline bool FindBoard(const Picture& p, int* originX, int* originY) {
  for (int y = 0; y + 37 < p.height; ++y) {
    for (int x = 0; x + 37 < p.width; ++x) {
      if (p.At(x, y) == MarginGreen && p.At(x + 25, y + 25) == BoardYellow &&
          p.At(x + 37, y + 37) == Black && p.At(x + 424, y + 424) == MarginGreen) {
        *originX = x;
        *originY = y;
        return true;
      }
    }
  }
  return false;
}

// The same for a board of the given cell size.
inline bool FindBoardAt(const Picture& p, int cell, int* originX, int* originY) {
  const int first = ((2 * 0 + 3) * cell) / 2;
  const int side = 17 * cell;
  for (int y = 0; y + side <= p.height; ++y) {
    for (int x = 0; x + side <= p.width; ++x) {
      if (p.At(x, y) == MarginGreen && p.At(x + cell, y + cell) == BoardYellow &&
          p.At(x + first, y + first) == Black && p.At(x + side - 1, y + side - 1) == MarginGreen) {
        *originX = x;
        *originY = y;
        return true;
      }
    }
  }
  return false;
}

// The pixel centre of line k at cell size 25.
inline int Centre(int k) { return ((2 * k + 3) * 25) / 2; }

}  // namespace e2e
