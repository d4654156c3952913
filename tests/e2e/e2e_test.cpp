// End to end: the real program under Xvfb. Two clicks on the board and the
// Left key, as a person would give them (xdotool), then a screenshot
// (import -window root) checked at the stone centres, then the window is
// closed through its title-bar close path and the program must exit with 0.
// The screenshots stay in the build directory for a look by eye.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// ---------------------------------------------------------------------------
// Processes
// ---------------------------------------------------------------------------

std::string DisplayName;

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Starts a program with DISPLAY set (and Qt on its X11 backend); its pid.
pid_t Spawn(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!DisplayName.empty()) ::setenv("DISPLAY", DisplayName.c_str(), 1);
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
int RunProgram(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The output of a command line run by the shell with DISPLAY set.
std::string Capture(const std::string& command) {
  const std::string line = "DISPLAY=" + DisplayName + " " + command + " 2>/dev/null";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  ::pclose(pipe);
  return out;
}

// Waits up to the limit for the process to end; its exit status, or -1
// when it did not end in time or was killed by a signal.
int WaitForExit(pid_t pid, std::chrono::milliseconds limit, bool* ended) {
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
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// Takes a screenshot of the whole screen into name.png (kept) and reads it
// back through a binary PPM.
Picture Screenshot(const std::string& name) {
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

const Rgb MarginGreen{208, 255, 208};
const Rgb BoardYellow{224, 224, 24};
const Rgb Black{0, 0, 0};
const Rgb White{255, 255, 255};

// The screen position of the board's top-left pixel: the first pixel, row
// by row, that has the margin green there, the board yellow a cell further
// and the first grid crossing at 37, 37 (cell size 25 at start).
bool FindBoard(const Picture& p, int* originX, int* originY) {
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

// The pixel centre of line k at cell size 25.
int Centre(int k) { return ((2 * k + 3) * 25) / 2; }

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // A display number nobody uses.
    for (int n = 90; n < 200; ++n) {
      if (!Exists("/tmp/.X" + std::to_string(n) + "-lock") &&
          !Exists("/tmp/.X11-unix/X" + std::to_string(n))) {
        display = n;
        break;
      }
    }
    ASSERT_GT(display, 0);
    DisplayName = ":" + std::to_string(display);
    xvfb = Spawn({XVFB_PROGRAM, DisplayName, "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    ASSERT_GT(xvfb, 0);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int i = 0; i < 200 && !Exists(socket); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(Exists(socket)) << "Xvfb did not start on " << DisplayName;
  }

  void TearDown() override {
    if (program > 0 && !programEnded) {
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
    }
    if (xvfb > 0) {
      ::kill(xvfb, SIGTERM);
      ::waitpid(xvfb, nullptr, 0);
    }
  }

  void Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {XDOTOOL_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(RunProgram(all), 0) << args[0];
  }

  void ClickPoint(int row, int col) {
    Xdotool({"mousemove", std::to_string(originX + Centre(col)), std::to_string(originY + Centre(row))});
    Xdotool({"click", "1"});
    std::this_thread::sleep_for(400ms);
  }

  int display = 0;
  pid_t xvfb = 0;
  pid_t program = 0;
  bool programEnded = false;
  int originX = 0, originY = 0;
};

TEST_F(EndToEnd, TwoClicksAndLeftShowOneBlackStoneThenCloseExitsWithZero) {
  program = Spawn({GRIDLET_PROGRAM});
  ASSERT_GT(program, 0);

  // The program's visible top-level window.
  std::string window;
  for (int i = 0; i < 100 && window.empty(); ++i) {
    std::this_thread::sleep_for(100ms);
    const std::string found =
        Capture(std::string(XDOTOOL_PROGRAM) + " search --onlyvisible --pid " + std::to_string(program));
    window = found.substr(0, found.find('\n'));
  }
  ASSERT_FALSE(window.empty()) << "no window appeared";
  const std::string title = Capture(std::string(XDOTOOL_PROGRAM) + " getwindowname " + window);
  EXPECT_EQ(title, "グリドレット\n");

  Picture start;
  bool found = false;
  for (int i = 0; i < 50 && !found; ++i) {
    std::this_thread::sleep_for(200ms);
    start = Screenshot("e2e-start");
    found = FindBoard(start, &originX, &originY);
  }
  ASSERT_TRUE(found) << "no board on the screen (see e2e-start.png)";
  EXPECT_EQ(start.At(originX + Centre(7) - 6, originY + Centre(7) - 6), BoardYellow);

  Xdotool({"windowfocus", window});
  ClickPoint(7, 7);  // Black
  ClickPoint(7, 8);  // White
  const Picture twoStones = Screenshot("e2e-two-stones");
  // Off the centre, clear of the move numbers.
  EXPECT_EQ(twoStones.At(originX + Centre(7) - 8, originY + Centre(7) - 8), Black);
  EXPECT_EQ(twoStones.At(originX + Centre(8) - 8, originY + Centre(7) - 8), White);

  Xdotool({"mousemove", std::to_string(originX + 5), std::to_string(originY + 200)});
  Xdotool({"key", "Left"});
  std::this_thread::sleep_for(400ms);
  const Picture after = Screenshot("e2e-after-left");
  EXPECT_EQ(after.At(originX + Centre(7) - 8, originY + Centre(7) - 8), Black) << "one black stone";
  EXPECT_EQ(after.At(originX + Centre(7) + 8, originY + Centre(7) + 8), Black);
  const Rgb second = after.At(originX + Centre(8) - 8, originY + Centre(7) - 8);
  EXPECT_FALSE(second == White) << "the white stone was stepped back, got " << second;
  EXPECT_EQ(second, BoardYellow);

  // The close box of the title bar: WM_DELETE_WINDOW.
  ASSERT_EQ(RunProgram({CLOSE_WINDOW_PROGRAM, window}), 0);
  const int code = WaitForExit(program, 10s, &programEnded);
  ASSERT_TRUE(programEnded) << "the program did not end after the close request";
  EXPECT_EQ(code, 0);
}

}  // namespace
