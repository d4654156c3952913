// Benchmarks of the VCT search on the fixed suite of bench/positions/vct
// (native record files, listed with their attacker, smallest limit and main
// line in answers.tsv), at threat depth 1.
//
//   Vct/<file>/4     Solve up to limit 4, one search per iteration.
//   Vct/<file>/6     Solve up to limit 6.
//   Vct/<file>/N     for a win above 6, Solve up to its own limit N.
// Each reports the nodes entered, the table hits and stores, the VCF
// searches run and the limit found (0: none): counts a regression changes
// visibly. A limit other than the suite's fails the run. The goals: every
// position within 100 ms at limit 4 and within 1 s at limit 6.
//
//   Vcf/<file>       the question of rule 1 at the start: is there a VCF
//                    within 6 moves? The exact search (the first line).
//   VcfAny/<file>    the same question by the any-line search, with the
//                    exact search's time over its own (exactOverAny, the
//                    same clock); a different yes or no fails the run.
//
//   VctByDepths/<file>/8  the puzzle window's search: at each limit up to 8
//                    threat depth 1, then 2 (SolveByDepths); reports the
//                    depth the win needed.
//   VctLong/<L>/2    generated long-game positions (random games of 40 to
//                    120 moves near the centre, as the VCF bench's
//                    AnyVsExact; GRIDLET_BENCH_GENERATED sets how many,
//                    157 by default), SolveWithProof up to limit L (6 and
//                    8) at threat depth 2, as the tool's vct, each position
//                    once: the whole run's
//                    time, and the slowest position (slowest, its number)
//                    with its time (slowestMs).
//   VctThrees/<n>/15 three real puzzles by threes that win only at threat
//                    depth 2, Solve up to 15 at depth 1 ("none"), stopped
//                    as the twos are. The goal: within 5 s each.
//   VctTwos/<n>/15   generated boards of the attacker's twos against the
//                    defender's threes (tests/support/twos_positions.h,
//                    a fixed seed, the attackers in turn), Solve up to 15
//                    at threat depth 1: where threes never run out and the
//                    defender's fours take the initiative back. A search
//                    still running after 60 s is stopped and says so
//                    (stopped 1). The goal: "none" within 5 s each.
//
// The positions folder is compiled in; GRIDLET_BENCH_POSITIONS overrides it:
// its vct subfolder is read, or, without one, its own answers.tsv (a third
// column that is no number, as the VCF suite's lines, is not checked).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/rules.h"
#include "engine/vcf.h"
#include "engine/vct.h"
#include "files/formats.h"
#include "puzzle/judge.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "text/text.h"
#include "long_games.h"
#include "twos_positions.h"

namespace {

struct VctPosition {
  std::string file;
  std::int32_t smallest;  // 0: none within 6; -1: not known
  RenjuBoard board;
};

std::vector<VctPosition> Suite;
VctSearcher* Searcher = nullptr;

bool LoadSuite(const std::string& folder) {
  std::ifstream manifest(folder + "/answers.tsv");
  if (!manifest.good()) {
    std::fprintf(stderr, "cannot read %s/answers.tsv\n", folder.c_str());
    return false;
  }
  std::string line;
  while (std::getline(manifest, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string file, attacker, smallest;
    std::getline(fields, file, '\t');
    std::getline(fields, attacker, '\t');
    std::getline(fields, smallest, '\t');
    static WCHAR name[4096];
    if (Utf8ToWide((folder + "/" + file).c_str(), name, 4096) == nullptr || LoadRecordFile(name) != 1 ||
        EnterPuzzleMode(attacker == "black" ? White : Black) != 1) {
      std::fprintf(stderr, "cannot set up %s\n", file.c_str());
      return false;
    }
    VctPosition position;
    position.file = file;
    const bool number = !smallest.empty() && smallest.find_first_not_of("0123456789") == std::string::npos;
    position.smallest = number ? std::atoi(smallest.c_str()) : -1;
    CopyGridToBoard(position.board);
    Suite.push_back(position);
  }
  NewRecord();
  return true;
}

void BM_Vct(benchmark::State& state, const VctPosition* position, std::int32_t limit) {
  const std::int32_t expected = position->smallest != 0 && position->smallest <= limit ? position->smallest : 0;
  std::int32_t found = 0;
  for (auto _ : state) {
    found = Searcher->Solve(position->board, limit, 1);
    benchmark::DoNotOptimize(found);
  }
  if (position->smallest >= 0 && found != expected) {
    state.SkipWithError(("limit " + std::to_string(found) + ", the suite says " + std::to_string(expected)).c_str());
    return;
  }
  const VctCounters& counters = Searcher->Stats();
  state.counters["limit"] = found;
  state.counters["nodes"] = static_cast<double>(counters.nodes);
  state.counters["tableHits"] = static_cast<double>(counters.tableHits);
  state.counters["tableStores"] = static_cast<double>(counters.tableStores);
  state.counters["vcfSearches"] = static_cast<double>(counters.vcfSearches);
}

void BM_VctByDepths(benchmark::State& state, const VctPosition* position, std::int32_t limit) {
  std::int32_t found = 0;
  std::int32_t depth = 0;
  for (auto _ : state) {
    found = Searcher->SolveByDepths(position->board, limit, 2, &depth);
    benchmark::DoNotOptimize(found);
  }
  state.counters["limit"] = found;
  state.counters["depth"] = depth;
  state.counters["nodes"] = static_cast<double>(Searcher->Stats().nodes);
}

std::vector<RenjuBoard> LongGames;

void BM_VctLong(benchmark::State& state, std::int32_t limit) {
  static VctProof proof;
  double slowest = 0;
  int slowestAt = -1;
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    slowest = 0;
    nodes = 0;
    for (std::size_t i = 0; i < LongGames.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(Searcher->SolveWithProof(LongGames[i], limit, 2, &proof));
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      nodes += Searcher->Stats().nodes;
      if (seconds > slowest) {
        slowest = seconds;
        slowestAt = static_cast<int>(i);
      }
    }
  }
  state.counters["positions"] = static_cast<double>(LongGames.size());
  state.counters["slowest"] = slowestAt;
  state.counters["slowestMs"] = slowest * 1000;
  state.counters["nodes"] = static_cast<double>(nodes);
}

constexpr std::int32_t TwosLimit = 15;
constexpr int TwosPositions = 40;
constexpr double TwosStopSeconds = 60;

void BM_VctTwos(benchmark::State& state, const RenjuBoard* board) {
  static std::atomic<std::int32_t> cancel{0};
  static VctSearcher searcher(&cancel);
  std::int32_t found = 0;
  for (auto _ : state) {
    cancel = 0;
    std::atomic<bool> done{false};
    std::thread watch([&done] {
      const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(TwosStopSeconds);
      while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (!done) cancel = 1;
    });
    const auto start = std::chrono::steady_clock::now();
    found = searcher.Solve(*board, TwosLimit, 1);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    done = true;
    watch.join();
  }
  state.counters["limit"] = found < 0 ? 0 : found;
  state.counters["stopped"] = found == VctStopped ? 1 : 0;
  state.counters["nodes"] = static_cast<double>(searcher.Stats().nodes);
}

// The VCF question of rule 1 at the start within 6 moves, by the exact
// search or the any-line one; the any-line run times the exact one beside
// it.
constexpr std::int32_t VcfQuestionLimit = 6;

bool VcfWithin(VcfSearcher& searcher, const VctPosition& position, bool any) {
  RenjuBoard board = position.board;
  return (any ? searcher.SearchAny(board, VcfQuestionLimit) : searcher.Search(board, VcfQuestionLimit)) != nullptr;
}

void BM_VcfQuestion(benchmark::State& state, const VctPosition* position, bool any) {
  static VcfSearcher searcher(nullptr);
  bool found = false;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    found = VcfWithin(searcher, *position, any);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["vcf"] = found ? 1 : 0;
  state.counters["nodes"] = static_cast<double>(searcher.Stats().nodes);
  if (!any) return;
  if (VcfWithin(searcher, *position, false) != found) {
    state.SkipWithError("the any-line search and the exact one disagree");
    return;
  }
  double exactSeconds = 0;
  int runs = 0;
  while (exactSeconds < 0.05 && runs < 100000) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(VcfWithin(searcher, *position, false));
    exactSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  state.counters["exactOverAny"] = (exactSeconds / runs) / (seconds / static_cast<double>(state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = std::getenv("GRIDLET_BENCH_POSITIONS");
  if (folder == nullptr) folder = GRIDLET_BENCH_POSITIONS;
  const std::string vct = std::string(folder) + "/vct";
  if (!LoadSuite(std::ifstream(vct + "/answers.tsv").good() ? vct : std::string(folder))) return 1;
  Searcher = new VctSearcher(nullptr);
  for (const VctPosition& position : Suite) {
    std::vector<std::int32_t> limits = {4, 6};
    if (position.smallest > 6) limits.push_back(position.smallest);
    for (std::int32_t limit : limits) {
      benchmark::RegisterBenchmark(("Vct/" + position.file + "/" + std::to_string(limit)).c_str(),
                                   [&position, limit](benchmark::State& state) { BM_Vct(state, &position, limit); })
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (const VctPosition& position : Suite) {
    benchmark::RegisterBenchmark(("VctByDepths/" + position.file + "/8").c_str(), BM_VctByDepths, &position, 8)
        ->Unit(benchmark::kMillisecond);
  }
  {
    const char* count = std::getenv("GRIDLET_BENCH_GENERATED");
    const int wanted = count != nullptr ? std::atoi(count) : 157;
    std::mt19937 random(20270102);
    RenjuBoard board;
    for (int tries = 0; static_cast<int>(LongGames.size()) < wanted && tries < 100 * wanted + 100; ++tries) {
      if (MakeLongGame(random, &board)) LongGames.push_back(board);
    }
    NewRecord();
  }
  for (std::int32_t limit : {6, 8}) {
    benchmark::RegisterBenchmark(("VctLong/" + std::to_string(limit) + "/2").c_str(), BM_VctLong, limit)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  static std::vector<RenjuBoard> twos(TwosPositions);
  std::mt19937 random(100);
  for (int i = 0; i < TwosPositions; ++i) {
    twos_positions::MakeTwosPosition(random, i % 2 == 0 ? Black : White, twos[i]);
    benchmark::RegisterBenchmark(("VctTwos/" + std::to_string(i) + "/" + std::to_string(TwosLimit)).c_str(),
                                 BM_VctTwos, &twos[i])
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  }
  // Three real puzzles by threes, Black to play, that win only at threat
  // depth 2: at depth 1 the search proves "none" within 15, timed as the
  // twos are.
  static const char* const Threes[] = {
      "GRIDLET1.10->eFFggGGhgJHfhGHhHiIhjHjJ",
      "GRIDLET1.10->eGEiFeFffHfIGegFGigJhEhFHhHihJIfiGIhjEJg",
      "GRIDLET1.10->FffGFhgHHehGHhhIIfIjjFJhkGkI",
  };
  static std::vector<RenjuBoard> threes(std::size(Threes));
  for (std::size_t i = 0; i < threes.size(); ++i) {
    if (LoadRecordBytes(Threes[i], std::strlen(Threes[i])) != 1 || EnterPuzzleMode(White) != 1) {
      std::fprintf(stderr, "cannot set up the puzzle %s\n", Threes[i]);
      return 1;
    }
    CopyGridToBoard(threes[i]);
    benchmark::RegisterBenchmark(("VctThrees/" + std::to_string(i) + "/" + std::to_string(TwosLimit)).c_str(),
                                 BM_VctTwos, &threes[i])
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  }
  NewRecord();
  for (const VctPosition& position : Suite) {
    benchmark::RegisterBenchmark(("Vcf/" + position.file).c_str(), BM_VcfQuestion, &position, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("VcfAny/" + position.file).c_str(), BM_VcfQuestion, &position, true)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
