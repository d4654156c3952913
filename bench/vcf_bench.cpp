// Benchmarks of the VCF solver and the forbidden-move test on the fixed
// suite of positions in bench/positions (native record files, listed with
// their attacker and expected answer in answers.tsv).
//
//   Solve/<file>      one full search per iteration: the time to the answer
//                     (or to the end of a search without one); what it did
//                     (levels entered, candidates judged, dead ends found in
//                     the memory and stored: counts a regression changes
//                     visibly). With GRIDLET_BENCH_REFERENCE=1 also, timed
//                     once beside it, the plain reference search of the
//                     tests on the same position, with the ratio of the two
//                     times (on the long positions the reference takes
//                     minutes, so it is left out unless asked). A wrong
//                     answer, or one that differs from the reference's, fails
//                     the run.
//   Solve/suite       every position of the suite in one iteration.
//   Solve/<file>      also for each position of large.tsv (searches of
//                     seconds), three iterations, not in Solve/suite.
//   Check/<file>      the composer's check of each position of the suite and
//                     of checks.tsv (which gives its verdict: a wrong one
//                     fails the run), with the time of the search without a
//                     limit on the same position (vcfMs) and the ratio of the
//                     two (overVcf).
//   Any/<file>        the any-line search (SearchAny) of the position, beside
//                     the exact one: its time, what it did, and the exact
//                     search's time over its own (exactOverAny, the same
//                     clock). "none" where the suite has a line, or a line
//                     where it has none, fails the run.
//   Any/suite         every position of the suite in one iteration.
//   Any/<file>        also for each position of large.tsv.
//   AnyVsExact/suite, AnyVsExact/generated
//                     both searches on every position of the suite, or of
//                     GRIDLET_BENCH_GENERATED (default 400) generated
//                     long-game positions (random games of 40 to 120 moves
//                     near the centre, fixed seed, both attackers), each
//                     timed alone: the geometric mean of the any-line
//                     search's time over the exact one's on the positions
//                     with a VCF (anyOverExactProved) and on those without
//                     (anyOverExactNone), and how many of each. A "none" of
//                     one search beside a line of the other fails the run.
//   SetUp/suite       a search's set-up alone on every position: the time
//                     per set-up.
//   IsForbidden/suite IsForbidden on every empty point of every position:
//                     the time per point.
//
// The positions folder is compiled in; GRIDLET_BENCH_POSITIONS overrides it.
// Only its answers.tsv is needed: checks.tsv and large.tsv are read when
// they are there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/check.h"
#include "engine/rules.h"
#include "engine/vcf.h"
#include "files/formats.h"
#include "puzzle/check_job.h"
#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "puzzle/vcf_job.h"
#include "record/record.h"
#include "long_games.h"
#include "reference_solver.h"
#include "text/text.h"

namespace {

struct SuitePosition {
  std::string file;
  std::int32_t defender;  // LastColor at the start: 2 when Black attacks
  std::string expected;   // the answer in board notation, or "none"
  std::int32_t board[MaxBoardSize * MaxBoardSize];
};

std::vector<SuitePosition> Suite;
// The check's positions beyond the suite; expected is the verdict.
std::vector<SuitePosition> CheckPositions;
// Searches of seconds, timed alone, not in Solve/suite.
std::vector<SuitePosition> LargePositions;

std::string PointName(std::int32_t index) {
  WCHAR name[PointNameSize];
  FormatPointName(index, name);
  return std::string(name, name + std::char_traits<char16_t>::length(name));  // ASCII only
}

std::string AnswerText(const std::int32_t* answer) {
  if (answer == nullptr) return "none";
  std::string text;
  for (; *answer != -1; ++answer) {
    if (!text.empty()) text += ' ';
    text += PointName(*answer);
  }
  return text;
}

std::int32_t AnswerLength(const std::int32_t* answer) {
  std::int32_t n = 0;
  if (answer != nullptr) {
    while (answer[n] != -1) ++n;
  }
  return n;
}

// Loads the position into the record with the native reader and checks that
// it is a valid puzzle; false with a message otherwise.
bool LoadPosition(const std::string& folder, SuitePosition* position) {
  const std::string path = folder + "/" + position->file;
  static WCHAR name[4096];
  if (Utf8ToWide(path.c_str(), name, 4096) == nullptr || !LoadRecordFile(name)) {
    std::fprintf(stderr, "%s: cannot be loaded\n", path.c_str());
    return false;
  }
  if (!EnterPuzzleMode(position->defender)) {
    std::fprintf(stderr, "%s: not a valid puzzle\n", path.c_str());
    return false;
  }
  RestoreShowFlags();
  for (std::int32_t i = 0; i < MaxBoardSize * MaxBoardSize; ++i) position->board[i] = WorkBoard[i];
  return true;
}

// Reads the list; a list that is not required may be missing or empty.
bool LoadList(const std::string& folder, const char* name, std::vector<SuitePosition>* list,
              bool required) {
  std::ifstream manifest(folder + "/" + name);
  if (!manifest) {
    if (!required) return true;
    std::fprintf(stderr, "%s/%s: cannot be read\n", folder.c_str(), name);
    return false;
  }
  std::string line;
  while (std::getline(manifest, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string file, attacker, answer;
    std::getline(fields, file, '\t');
    std::getline(fields, attacker, '\t');
    std::getline(fields, answer, '\t');
    if (attacker != "black" && attacker != "white") {
      std::fprintf(stderr, "%s: bad attacker in: %s\n", name, line.c_str());
      return false;
    }
    SuitePosition position;
    position.file = file;
    position.defender = attacker == "black" ? White : Black;
    position.expected = answer;
    if (!LoadPosition(folder, &position)) return false;
    list->push_back(position);
  }
  NewRecord();
  if (required && list->empty()) {
    std::fprintf(stderr, "%s/%s: no positions\n", folder.c_str(), name);
    return false;
  }
  return true;
}

bool LoadSuite(const std::string& folder) {
  return LoadList(folder, "answers.tsv", &Suite, true) &&
         LoadList(folder, "checks.tsv", &CheckPositions, false) &&
         LoadList(folder, "large.tsv", &LargePositions, false);
}

void PutOnWorkBoard(const SuitePosition& position) {
  for (std::int32_t i = 0; i < MaxBoardSize * MaxBoardSize; ++i) WorkBoard[i] = position.board[i];
  SetLastColor(position.defender);
}

// GRIDLET_BENCH_REFERENCE=1: time the plain reference beside each search.
bool WithReference() {
  const char* text = std::getenv("GRIDLET_BENCH_REFERENCE");
  return text != nullptr && std::strcmp(text, "1") == 0;
}

void BM_Solve(benchmark::State& state, const SuitePosition* position) {
  CancelFlag.store(0);
  std::string answer;
  std::int32_t moves = 0;
  double searchSeconds = 0;  // the same time as the benchmark's, for the ratio
  for (auto _ : state) {
    state.PauseTiming();
    PutOnWorkBoard(*position);
    state.ResumeTiming();
    const auto searchStart = std::chrono::steady_clock::now();
    const std::int32_t* result = RunVcfSearch();
    benchmark::DoNotOptimize(result);
    searchSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - searchStart).count();
    state.PauseTiming();
    answer = AnswerText(result);
    moves = AnswerLength(result);
    state.ResumeTiming();
  }
  if (answer != position->expected) {
    state.SkipWithError(("answer " + answer + ", expected " + position->expected).c_str());
    return;
  }
  const SolverCounters counters = SolverStats;
  state.counters["moves"] = moves;
  state.counters["nodes"] = static_cast<double>(counters.nodes);
  state.counters["judged"] = static_cast<double>(counters.candidates);
  state.counters["memoHits"] = static_cast<double>(counters.memoHits);
  state.counters["memoStores"] = static_cast<double>(counters.memoStores);
  if (!WithReference()) return;
  // The reference once, on the same position.
  PutOnWorkBoard(*position);
  const auto start = std::chrono::steady_clock::now();
  const std::int32_t found = ReferenceVcfSearch(0);
  const double referenceSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string referenceAnswer =
      AnswerText(found == ReferenceFound ? &ReferenceStack[1] : nullptr);
  if (referenceAnswer != answer) {
    state.SkipWithError(("reference answer " + referenceAnswer).c_str());
    return;
  }
  state.counters["referenceMs"] = referenceSeconds * 1e3;
  // The reference's time over this search's.
  state.counters["speedup"] =
      referenceSeconds * static_cast<double>(state.iterations()) / searchSeconds;
}

// The check on its own board and searcher, as the tool runs it; the search
// without a limit timed beside it by the same clock.
void BM_Check(benchmark::State& state, const SuitePosition* position, bool verdictOnly) {
  CancelFlag.store(0);
  static VcfSearcher searcher(nullptr);
  static RenjuBoard board;
  CheckOutcome outcome = CheckNoVcf;
  double checkSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PutOnWorkBoard(*position);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    WorkBoard.lastColor = position->defender;
    outcome = CheckComposition(WorkBoard, searcher, &WorkCheck);
    checkSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const char* verdict = outcome == CheckUnique ? "unique" : outcome == CheckNotUnique ? "not unique" : "none";
  if (verdictOnly ? position->expected != verdict
                  : (position->expected == "none") != (outcome == CheckNoVcf)) {
    state.SkipWithError((std::string("check gives ") + verdict).c_str());
    return;
  }
  // The search without a limit, as often as needed for a tenth of a second.
  double vcfSeconds = 0;
  int runs = 0;
  while (vcfSeconds < 0.1 && runs < 100000) {
    for (std::int32_t i = 0; i < BoardCells; ++i) board.cells[i] = position->board[i];
    board.lastColor = position->defender;
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(searcher.Search(board));
    vcfSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  const double checkMs = checkSeconds * 1e3 / static_cast<double>(state.iterations());
  const double vcfMs = vcfSeconds * 1e3 / runs;
  state.counters["moves"] = AttackerMoves(WorkCheck.line);
  state.counters["vcfMs"] = vcfMs;
  state.counters["overVcf"] = checkMs / vcfMs;
}

void BM_SolveSuite(benchmark::State& state) {
  CancelFlag.store(0);
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    for (const SuitePosition& position : Suite) {
      state.PauseTiming();
      PutOnWorkBoard(position);
      state.ResumeTiming();
      benchmark::DoNotOptimize(RunVcfSearch());
      nodes += SolverStats.nodes;
    }
  }
  state.counters["nodes"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
}

// A search's set-up alone (its incremental board state and the defender's
// four at the start), on every suite position: a search with no move
// allowed ends right after it.
void BM_SetUp(benchmark::State& state) {
  static VcfSearcher searcher(nullptr);
  static RenjuBoard board;
  std::uint64_t searches = 0;
  for (auto _ : state) {
    for (const SuitePosition& position : Suite) {
      for (std::int32_t i = 0; i < BoardCells; ++i) board.cells[i] = position.board[i];
      board.lastColor = position.defender;
      benchmark::DoNotOptimize(searcher.Search(board, 0));
      ++searches;
    }
  }
  // Seconds per set-up.
  state.counters["perSetUp"] = benchmark::Counter(
      static_cast<double>(searches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_IsForbidden(benchmark::State& state) {
  std::uint64_t points = 0;
  std::uint64_t forbidden = 0;
  for (auto _ : state) {
    for (const SuitePosition& position : Suite) {
      // The copy is timed with the points; beside them it costs little.
      PutOnWorkBoard(position);
      for (std::int32_t row = 0; row < BoardSize; ++row) {
        for (std::int32_t col = 0; col < BoardSize; ++col) {
          if (WorkBoard[row * MaxBoardSize + col] != Empty) continue;
          forbidden += static_cast<std::uint64_t>(IsForbidden(row, col));
          ++points;
        }
      }
    }
  }
  state.counters["forbidden"] =
      benchmark::Counter(static_cast<double>(forbidden), benchmark::Counter::kAvgIterations);
  state.counters["points"] =
      benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
  // Seconds per empty point.
  state.counters["perPoint"] = benchmark::Counter(
      static_cast<double>(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}


// The any-line search of a position on its own searcher and board, with
// the exact search timed beside it by the same clock.
void BM_Any(benchmark::State& state, const SuitePosition* position) {
  static VcfSearcher searcher(nullptr);
  static RenjuBoard board;
  const std::int32_t* result = nullptr;
  double anySeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::int32_t i = 0; i < BoardCells; ++i) board.cells[i] = position->board[i];
    board.lastColor = position->defender;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    result = searcher.SearchAny(board);
    benchmark::DoNotOptimize(result);
    anySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if ((result == nullptr) != (position->expected == "none")) {
    state.SkipWithError(("any-line search gives " + AnswerText(result) + ", the suite " + position->expected).c_str());
    return;
  }
  const SolverCounters counters = searcher.Stats();
  state.counters["moves"] = AnswerLength(result);
  state.counters["nodes"] = static_cast<double>(counters.nodes);
  state.counters["judged"] = static_cast<double>(counters.candidates);
  double exactSeconds = 0;
  int runs = 0;
  while (exactSeconds < 0.1 && runs < 100000) {
    for (std::int32_t i = 0; i < BoardCells; ++i) board.cells[i] = position->board[i];
    board.lastColor = position->defender;
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(searcher.Search(board));
    exactSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++runs;
  }
  state.counters["exactOverAny"] =
      (exactSeconds / runs) / (anySeconds / static_cast<double>(state.iterations()));
}

void BM_AnySuite(benchmark::State& state) {
  static VcfSearcher searcher(nullptr);
  static RenjuBoard board;
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    for (const SuitePosition& position : Suite) {
      for (std::int32_t i = 0; i < BoardCells; ++i) board.cells[i] = position.board[i];
      board.lastColor = position.defender;
      benchmark::DoNotOptimize(searcher.SearchAny(board));
      nodes += searcher.Stats().nodes;
    }
  }
  state.counters["nodes"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
}

// A long game's position as the suite's (tests/support/long_games.h).
bool MakeLongGame(std::mt19937& random, SuitePosition* position) {
  static RenjuBoard board;
  if (!MakeLongGame(random, &board)) return false;
  position->defender = board.lastColor;
  for (std::int32_t i = 0; i < BoardCells; ++i) position->board[i] = board.cells[i];
  return true;
}

std::vector<SuitePosition> Generated;

// Both searches on every position, each timed alone (as often as needed
// for a hundredth of a second): geometric means of the ratio.
void BM_AnyVsExact(benchmark::State& state, const std::vector<SuitePosition>* positions) {
  static VcfSearcher searcher(nullptr);
  static RenjuBoard board;
  auto time = [&](const SuitePosition& position, bool any, bool* found) {
    double seconds = 0;
    int runs = 0;
    while (seconds < 0.01 && runs < 10000) {
      for (std::int32_t i = 0; i < BoardCells; ++i) board.cells[i] = position.board[i];
      board.lastColor = position.defender;
      const auto start = std::chrono::steady_clock::now();
      const std::int32_t* line = any ? searcher.SearchAny(board) : searcher.Search(board);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      *found = line != nullptr;
      ++runs;
    }
    return seconds / runs;
  };
  double logProved = 0;
  double logNone = 0;
  int proved = 0;
  int none = 0;
  for (auto _ : state) {
    logProved = logNone = 0;
    proved = none = 0;
    for (const SuitePosition& position : *positions) {
      bool exactFound = false;
      bool anyFound = false;
      const double exact = time(position, false, &exactFound);
      const double any = time(position, true, &anyFound);
      if (exactFound != anyFound) {
        state.SkipWithError("the any-line search and the exact one disagree");
        return;
      }
      if (exactFound) {
        logProved += std::log(any / exact);
        ++proved;
      } else {
        logNone += std::log(any / exact);
        ++none;
      }
    }
  }
  state.counters["proved"] = proved;
  state.counters["none"] = none;
  state.counters["anyOverExactProved"] = proved > 0 ? std::exp(logProved / proved) : 0;
  state.counters["anyOverExactNone"] = none > 0 ? std::exp(logNone / none) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = std::getenv("GRIDLET_BENCH_POSITIONS");
  if (folder == nullptr) folder = GRIDLET_BENCH_POSITIONS;
  if (!LoadSuite(folder)) return 1;
  for (const SuitePosition& position : Suite) {
    benchmark::RegisterBenchmark(("Solve/" + position.file).c_str(), BM_Solve, &position)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("Solve/suite", BM_SolveSuite)->Unit(benchmark::kMillisecond);
  for (const SuitePosition& position : LargePositions) {
    benchmark::RegisterBenchmark(("Solve/" + position.file).c_str(), BM_Solve, &position)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  for (const SuitePosition& position : Suite) {
    benchmark::RegisterBenchmark(("Check/" + position.file).c_str(), BM_Check, &position, false)
        ->Unit(benchmark::kMillisecond);
  }
  for (const SuitePosition& position : CheckPositions) {
    benchmark::RegisterBenchmark(("Check/" + position.file).c_str(), BM_Check, &position, true)
        ->Unit(benchmark::kMillisecond);
  }
  for (const SuitePosition& position : Suite) {
    benchmark::RegisterBenchmark(("Any/" + position.file).c_str(), BM_Any, &position)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("Any/suite", BM_AnySuite)->Unit(benchmark::kMillisecond);
  for (const SuitePosition& position : LargePositions) {
    benchmark::RegisterBenchmark(("Any/" + position.file).c_str(), BM_Any, &position)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  {
    const char* count = std::getenv("GRIDLET_BENCH_GENERATED");
    const int wanted = count != nullptr ? std::atoi(count) : 400;
    std::mt19937 random(20270102);
    SuitePosition position;
    for (int tries = 0; static_cast<int>(Generated.size()) < wanted && tries < 100 * wanted + 100; ++tries) {
      if (MakeLongGame(random, &position)) Generated.push_back(position);
    }
    NewRecord();
  }
  benchmark::RegisterBenchmark("AnyVsExact/suite", BM_AnyVsExact, &Suite)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("AnyVsExact/generated", BM_AnyVsExact, &Generated)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("SetUp/suite", BM_SetUp)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("IsForbidden/suite", BM_IsForbidden)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
