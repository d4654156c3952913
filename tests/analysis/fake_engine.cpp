// A scripted Gomocup engine for the protocol's corners. What it does is
// chosen by FAKE_ENGINE_MODE (and FAKE_ENGINE_LOG, a file that gets every
// command it reads):
//
//   good      answers START, ABOUT, YXBOARD/YXNBEST with two candidate
//             blocks for the first two empty points in row-major order,
//             YXSTOP at once, BOARD with one move, YXSHOWFORBID with "FORBID ."
//   think     as good, but YXNBEST thinks (sends nothing more) until YXSTOP
//   silent    reads, never answers
//   crash     answers START, then ends (status 3) at the first search
//   flood     answers START, then sends a line of a megabyte at the first search
//   garbage   answers START, then sends lines of nonsense without end
//   nostop    as think, but YXSTOP is ignored
//   noext     answers START and BOARD, UNKNOWN to every YX command
//   refuse    answers START with ERROR
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Mode() {
  const char* mode = std::getenv("FAKE_ENGINE_MODE");
  return mode != nullptr ? mode : "good";
}

void Say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

struct Stone {
  int x;
  int y;
};

std::vector<Stone> ReadStones(FILE* log) {
  std::vector<Stone> stones;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
    if (log != nullptr) std::fputs(buffer, log), std::fflush(log);
    if (std::strncmp(buffer, "DONE", 4) == 0) break;
    int x = 0, y = 0, c = 0;
    if (std::sscanf(buffer, "%d,%d,%d", &x, &y, &c) == 3) stones.push_back({x, y});
  }
  return stones;
}

// The first n empty points in row-major order.
std::vector<Stone> EmptyPoints(const std::vector<Stone>& stones, int n) {
  std::vector<Stone> found;
  for (int y = 0; y < 15 && static_cast<int>(found.size()) < n; ++y) {
    for (int x = 0; x < 15 && static_cast<int>(found.size()) < n; ++x) {
      bool taken = false;
      for (const Stone& s : stones) taken = taken || (s.x == x && s.y == y);
      if (!taken) found.push_back({x, y});
    }
  }
  return found;
}

std::string Point(const Stone& s) { return std::to_string(s.x) + "," + std::to_string(s.y); }

void Blocks(const std::vector<Stone>& moves, int lines) {
  for (int i = 0; i < lines && i < static_cast<int>(moves.size()); ++i) {
    Say("INFO PV " + std::to_string(i));
    Say("INFO NUMPV " + std::to_string(lines));
    Say("INFO DEPTH 7");
    Say("INFO SELDEPTH 9");
    Say("INFO NODES 1234");
    Say("INFO TOTALNODES 5000");
    Say("INFO TOTALTIME 10");
    Say("INFO SPEED 500000");
    Say(i == 0 ? "INFO EVAL +M5" : "INFO EVAL -40");
    Say(i == 0 ? "INFO WINRATE 1" : "INFO WINRATE 0.45");
    Say("INFO BESTLINE " + Point(moves[i]) + " " + Point(moves[(i + 1) % moves.size()]));
    Say("INFO PV DONE");
  }
}

}  // namespace

int main() {
  const std::string mode = Mode();
  FILE* log = nullptr;
  if (const char* path = std::getenv("FAKE_ENGINE_LOG")) log = std::fopen(path, "a");
  std::vector<Stone> stones;
  std::vector<Stone> thinkingOn;
  bool thinking = false;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
    if (log != nullptr) std::fputs(buffer, log), std::fflush(log);
    std::string command(buffer);
    while (!command.empty() && (command.back() == '\n' || command.back() == '\r')) command.pop_back();
    if (mode == "silent") continue;
    if (command.rfind("START", 0) == 0) {
      Say(mode == "refuse" ? "ERROR no such board" : "OK");
      continue;
    }
    if (command == "END") return 0;
    if (command == "ABOUT") {
      Say("name=\"Fake\", version=\"1.0\", author=\"Tests\"");
      continue;
    }
    const bool yx = command.rfind("YX", 0) == 0;
    if (mode == "noext" && yx) {
      if (command == "YXBOARD") ReadStones(log);
      Say("UNKNOWN " + command);
      continue;
    }
    if (command == "YXBOARD" || command == "BOARD") {
      stones = ReadStones(log);
      if (command == "BOARD") {
        if (mode == "crash") return 3;
        Say("MESSAGE thinking on " + std::to_string(stones.size()) + " stones");
        Say(Point(EmptyPoints(stones, 1)[0]));
      }
      continue;
    }
    if (command == "YXSHOWFORBID") {
      Say("FORBID .");
      continue;
    }
    if (command.rfind("YXNBEST", 0) == 0) {
      const int lines = std::atoi(command.c_str() + 7);
      if (mode == "crash") return 3;
      if (mode == "flood") {
        Say("MESSAGE " + std::string(1 << 20, 'x'));
        continue;
      }
      if (mode == "garbage") {
        for (;;) Say("@#%&*! nonsense");
      }
      const std::vector<Stone> moves = EmptyPoints(stones, std::max(lines, 2));
      Blocks(moves, lines);
      if (mode == "think" || mode == "nostop") {
        thinking = true;
        thinkingOn = moves;
        continue;
      }
      Say("MESSAGE done");
      Say(Point(moves[0]));
      continue;
    }
    if (command == "YXSTOP") {
      if (thinking && mode != "nostop") {
        thinking = false;
        Say(Point(thinkingOn[0]));
      }
      continue;
    }
  }
  return 0;
}
