// Benchmarks of the rules engine, beside the previous engine that walked
// the lines cell by cell (tests/engine/previous_rules.cpp), on the same
// boards in the same run:
//
//   <Op>/suite      the positions of bench/positions (as the VCF benchmark
//                   loads them);
//   <Op>/crowded    200 generated boards of 40 to 120 stones anywhere, two
//                   Black for every White, no five: the shapes of a long
//                   search.
//
// Each operation is timed per call (perCall, in seconds): IsForbidden at
// every empty point; CountFours and CountThrees at every empty point for
// both colours, on a stone put there; FourPointsInDirection in every
// direction of every stone. Previous/<Op>/... is the same on the previous
// engine. "hits" sums the answers, so that both engines are seen to compute
// the same thing.
//
// The positions folder is compiled in; GRIDLET_BENCH_POSITIONS overrides it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/engine/previous_rules.h"
#include "engine/rules.h"
#include "files/formats.h"
#include "puzzle/judge.h"
#include "record/record.h"
#include "text/text.h"

namespace {

// Boards are stored with a row stride of MaxBoardSize, while the loops below visit BoardSize rows
// and columns, so a point's index is row * MaxBoardSize + col. Copies take the whole array.
constexpr int Cells = MaxBoardSize * MaxBoardSize;

// A snapshot of the cells alone. Neither the side to move nor the board size is kept with it; the
// benchmark loops take BoardSize when they run.
struct Board {
  std::int32_t cells[Cells];
};

// Both lists are filled in main before the benchmarks run. The registered benchmarks hold pointers
// to these vectors, so they must outlive the run.
std::vector<Board> SuiteBoards;
std::vector<Board> CrowdedBoards;

// Goes through the shared record and WorkBoard, one position at a time, and copies each out. A
// single position that fails to load stops everything, so that a timing is never taken on part of
// the suite. An empty list also counts as failure.
bool LoadSuite(const std::string& folder) {
  std::ifstream manifest(folder + "/answers.tsv");
  if (!manifest) {
    std::fprintf(stderr, "%s/answers.tsv: cannot be read\n", folder.c_str());
    return false;
  }
  std::string line;
  while (std::getline(manifest, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string file, attacker;
    std::getline(fields, file, '\t');
    std::getline(fields, attacker, '\t');
    const std::string path = folder + "/" + file;
    static WCHAR name[4096];
    // The order matters: the path is converted, then the record is loaded, and only then is puzzle
    // mode entered on it. EnterPuzzleMode gets the defender, so the attacker "black" passes White;
    // any other text passes Black.
    if (Utf8ToWide(path.c_str(), name, 4096) == nullptr || !LoadRecordFile(name) ||
        !EnterPuzzleMode(attacker == "black" ? White : Black)) {
      std::fprintf(stderr, "%s: not a valid puzzle\n", path.c_str());
      return false;
    }
    RestoreShowFlags();
    Board board;
    // WorkBoard is reused by the next position, so its cells are copied before the loop goes on.
    for (int i = 0; i < Cells; ++i) board.cells[i] = WorkBoard[i];
    SuiteBoards.push_back(board);
  }
  NewRecord();
  return !SuiteBoards.empty();
}

void MakeCrowdedBoards() {
  // A fixed seed, and plain remainders of the generator's output instead of the library's
  // distributions, give the same boards in every run, which timings need to be comparable.
  std::mt19937 random(31337);
  for (int n = 0; n < 200; ++n) {
    for (std::int32_t& cell : WorkBoard) cell = Empty;
    // The count cycles with n: 40 stones at n = 0, 120 at n = 80, 40 again at n = 81. The last
    // board, n = 199, aims at 77.
    const int stones = 40 + n % 81;
    // Tries on occupied points and stones taken back count too, so the limit ends a board that
    // accepts no more stones; it is then kept with fewer than it aimed at.
    for (int placed = 0, tries = 0; placed < stones && tries < 20000; ++tries) {
      const int row = static_cast<int>(random() % BoardSize);
      const int col = static_cast<int>(random() % BoardSize);
      std::int32_t& cell = WorkBoard[row * MaxBoardSize + col];
      if (cell != Empty) continue;
      cell = random() % 3 == 0 ? White : Black;
      // The test looks at the board itself, so the stone has to be put down first and removed if
      // it makes a line of five. It is then not counted as placed.
      if (LineOfFiveOnBoard()) {
        cell = Empty;
        continue;
      }
      ++placed;
    }
    Board board;
    for (int i = 0; i < Cells; ++i) board.cells[i] = WorkBoard[i];
    CrowdedBoards.push_back(board);
  }
}

// The two engines behind one face.
struct Current {
  static std::int32_t Forbidden(RenjuBoard& b, int row, int col) {
    return IsForbidden(b, row, col);
  }
  static std::int32_t Fours(RenjuBoard& b, int colour, int row, int col) {
    std::int32_t first = -1, second = -1;
    return CountFours(b, colour, row, col, &first, &second) + first + second;
  }
  static std::int32_t Threes(RenjuBoard& b, int colour, int row, int col) {
    return CountThrees(b, colour, row, col);
  }
  static std::int32_t FourPoints(RenjuBoard& b, int colour, int row, int col, int d) {
    std::int32_t first = -1, second = -1;
    return FourPointsInDirection(b, colour, row, col, d, &first, &second) + first + second;
  }
};

// Has the same names and signatures as Current, so the templates below take either. The earlier
// engine works on the bare cells and needs the board size with each call.
struct Previous {
  static std::int32_t Forbidden(RenjuBoard& b, int row, int col) {
    return previous::IsForbidden(b.cells, BoardSize, row, col);
  }
  static std::int32_t Fours(RenjuBoard& b, int colour, int row, int col) {
    std::int32_t first = -1, second = -1;
    return previous::CountFours(b.cells, BoardSize, colour, row, col, &first, &second) + first +
           second;
  }
  static std::int32_t Threes(RenjuBoard& b, int colour, int row, int col) {
    return previous::CountThrees(b.cells, BoardSize, colour, row, col);
  }
  static std::int32_t FourPoints(RenjuBoard& b, int colour, int row, int col, int d) {
    std::int32_t first = -1, second = -1;
    return previous::FourPointsInDirection(b.cells, BoardSize, colour, row, col, d, &first,
                                           &second) +
           first + second;
  }
};

// The one board all benchmarks work on. PutBoard sets only its cells, and a benchmark that puts a
// stone here must take it away again before the next point.
RenjuBoard Scratch;

void PutBoard(const Board& board) {
  for (int i = 0; i < Cells; ++i) Scratch.cells[i] = board.cells[i];
}

// Calls and hits are divided by the iterations, so they describe one pass over the boards and can
// be compared between engines that ran different numbers of passes. The rate inverted gives
// seconds per call: 1,000,000 calls in 0.5 s are 2,000,000 per second, shown as 5e-7.
void Report(benchmark::State& state, std::uint64_t calls, std::int64_t hits) {
  state.counters["calls"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
  state.counters["hits"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
  state.counters["perCall"] = benchmark::Counter(
      static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Engine>
void BM_IsForbidden(benchmark::State& state, const std::vector<Board>* boards) {
  std::uint64_t calls = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    for (const Board& board : *boards) {
      // The copy and the scan for empty points are timed too, and so are part of perCall; both
      // engines carry the same cost.
      PutBoard(board);
      for (int row = 0; row < BoardSize; ++row) {
        for (int col = 0; col < BoardSize; ++col) {
          if (Scratch.cells[row * MaxBoardSize + col] != Empty) continue;
          hits += Engine::Forbidden(Scratch, row, col);
          ++calls;
        }
      }
    }
  }
  Report(state, calls, hits);
}

// Every empty point of every board, with a stone of each colour put there
// in turn: the sum of count(Scratch, colour, row, col) over them.
template <std::int32_t (*Count)(RenjuBoard&, int, int, int)>
void TimeEmptyPointsOfBothColours(benchmark::State& state, const std::vector<Board>* boards) {
  std::uint64_t calls = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    for (const Board& board : *boards) {
      PutBoard(board);
      for (int row = 0; row < BoardSize; ++row) {
        for (int col = 0; col < BoardSize; ++col) {
          // A reference into Scratch, so the stone written through it is on the board that Count
          // receives.
          std::int32_t& cell = Scratch.cells[row * MaxBoardSize + col];
          if (cell != Empty) continue;
          // Counts from Black up to White, which relies on their being neighbouring values. The
          // second colour simply overwrites the first.
          for (int colour = Black; colour <= White; ++colour) {
            cell = colour;
            hits += Count(Scratch, colour, row, col);
            ++calls;
          }
          // Without this the stone would stay for the remaining points of the board and change
          // their answers.
          cell = Empty;
        }
      }
    }
  }
  Report(state, calls, hits);
}

template <typename Engine>
void BM_CountFours(benchmark::State& state, const std::vector<Board>* boards) {
  // The function is a template argument, not a pointer passed at run time, so the compiler knows
  // the call's target and can inline it.
  TimeEmptyPointsOfBothColours<Engine::Fours>(state, boards);
}

template <typename Engine>
void BM_CountThrees(benchmark::State& state, const std::vector<Board>* boards) {
  TimeEmptyPointsOfBothColours<Engine::Threes>(state, boards);
}

template <typename Engine>
void BM_FourPoints(benchmark::State& state, const std::vector<Board>* boards) {
  std::uint64_t calls = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    for (const Board& board : *boards) {
      PutBoard(board);
      for (int row = 0; row < BoardSize; ++row) {
        for (int col = 0; col < BoardSize; ++col) {
          const std::int32_t colour = Scratch.cells[row * MaxBoardSize + col];
          if (colour == Empty) continue;
          // Every stone is asked about separately, so a line holding several stones is examined
          // once for each of them.
          for (int d = 0; d < DirectionCount; ++d) {
            hits += Engine::FourPoints(Scratch, colour, row, col, d);
            ++calls;
          }
        }
      }
    }
  }
  Report(state, calls, hits);
}

template <typename Engine>
void Register(const std::string& prefix) {
  // Pointers, not copies: the benchmarks read the boards only when they run.
  const std::pair<const char*, const std::vector<Board>*> sets[] = {
      {"suite", &SuiteBoards}, {"crowded", &CrowdedBoards}};
  for (const auto& [name, boards] : sets) {
    benchmark::RegisterBenchmark((prefix + "IsForbidden/" + name).c_str(),
                                 BM_IsForbidden<Engine>, boards)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((prefix + "CountFours/" + name).c_str(), BM_CountFours<Engine>,
                                 boards)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((prefix + "CountThrees/" + name).c_str(),
                                 BM_CountThrees<Engine>, boards)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((prefix + "FourPointsInDirection/" + name).c_str(),
                                 BM_FourPoints<Engine>, boards)
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* folder = std::getenv("GRIDLET_BENCH_POSITIONS");
  // The quoted name above is the environment variable; this one is the macro with the compiled-in
  // folder.
  if (folder == nullptr) folder = GRIDLET_BENCH_POSITIONS;
  // This comes before the command line is read, so even listing the benchmarks needs a readable
  // positions folder.
  if (!LoadSuite(folder)) return 1;
  MakeCrowdedBoards();
  Register<Current>("");
  Register<Previous>("Previous/");
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the library's own flags by now; whatever is left is unknown and ends
  // the program with status 1 before anything is timed.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
