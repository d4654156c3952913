// The whole gridlet-tool process, as a user or a script runs it: start-up,
// reading the record, the search and the exit, for positions that are won
// at once, where the search itself is next to nothing and what is left is
// the process and the searchers' set-up.
//
//   Process/forbidden              reading the record and little else: the floor
//   Process/vct/one-move-win       gridlet-tool vct on a win in one move
//   Process/vcf/one-move-win       gridlet-tool vcf on the same position
//   Process/vcf-any/one-move-win   gridlet-tool vcf --any on it
//
// Each iteration spawns the tool and waits for it; its output goes to
// /dev/null. A status other than 0 fails the run. The positions folder is
// compiled in; GRIDLET_BENCH_POSITIONS overrides it, and GRIDLET_BENCH_TOOL
// the tool.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string Tool() {
  const char* tool = std::getenv("GRIDLET_BENCH_TOOL");
  return tool != nullptr ? tool : GRIDLET_TOOL;
}

std::string Position(const char* file) {
  const char* folder = std::getenv("GRIDLET_BENCH_POSITIONS");
  return std::string(folder != nullptr ? folder : GRIDLET_BENCH_POSITIONS) + "/" + file;
}

// Runs the tool with the arguments, its output to /dev/null; its exit
// status, or -1 when it could not be started.
int RunTool(const std::vector<std::string>& arguments) {
  const std::string tool = Tool();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(tool.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failed = posix_spawn(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void BM_Process(benchmark::State& state, std::vector<std::string> arguments) {
  for (auto _ : state) {
    if (RunTool(arguments) != 0) {
      state.SkipWithError(("gridlet-tool " + arguments[0] + " did not end with status 0").c_str());
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string win = Position("vcf01-black-1moves.txt");
  benchmark::RegisterBenchmark("Process/forbidden", BM_Process, std::vector<std::string>{"forbidden", win})
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Process/vct/one-move-win", BM_Process,
                               std::vector<std::string>{"vct", win, "--attacker", "black"})
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Process/vcf/one-move-win", BM_Process,
                               std::vector<std::string>{"vcf", win, "--attacker", "black"})
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Process/vcf-any/one-move-win", BM_Process,
                               std::vector<std::string>{"vcf", win, "--attacker", "black", "--any"})
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
