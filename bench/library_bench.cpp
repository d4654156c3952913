// RenLib libraries: opening one of 40,000 and of 1,000,000 moves (reading
// the file and guessing the comments' encoding, as the window does), the
// memory a node takes beside its texts, and the search for equal positions
// over 40,000 moves. The targets: under 0.1 s, under 2 s, under 100 bytes,
// under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "library/library.h"

namespace {

// A library of `moves` moves made as opening studies grow: lines of up to
// 30 moves from H8 that mostly follow a known continuation and sometimes
// branch off; every 25th node carries a comment. Fixed by its seed.
const std::vector<unsigned char>& MadeLibrary(std::int64_t moves) {
  static std::vector<unsigned char> bytes[2];
  std::vector<unsigned char>& out = bytes[moves > 100000 ? 1 : 0];
  if (!out.empty()) return out;
  Library library;
  NewLibrary(&library);
  std::uint64_t state = 12345;
  auto next = [&state](std::uint64_t n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % n;
  };
  std::int64_t made = 0;
  while (made < moves) {
    std::int32_t node = AddLibMove(&library, 0, LibCentre);
    std::uint8_t taken[256] = {};
    taken[LibCentre] = 1;
    const std::uint64_t length = 10 + next(20);
    for (std::uint64_t i = 0; i < length && made < moves; ++i) {
      const std::int32_t count = LibChildCount(library, node);
      std::int32_t child = NoLibNode;
      if (count > 0 && next(10) < 8) {
        child = library.nodes[node].firstChild;
        for (std::uint64_t k = next(static_cast<std::uint64_t>(count)); k > 0; --k) child = library.nodes[child].nextSibling;
      } else {
        std::uint8_t point = 0;
        do {
          point = LibPointOf(static_cast<std::int32_t>(next(15)), static_cast<std::int32_t>(next(15)));
        } while (taken[point]);
        const std::size_t before = library.nodes.size();
        child = AddLibMove(&library, node, point);
        if (library.nodes.size() != before) {
          ++made;
          if (made % 25 == 0) SetLibComment(&library, child, u"Black wins: a VCF in 7 moves", LibCp1252);
        }
      }
      if (taken[library.nodes[child].point]) break;
      taken[library.nodes[child].point] = 1;
      node = child;
    }
  }
  WriteLibrary(library, &out);
  return out;
}

void Open(benchmark::State& state) {
  const std::vector<unsigned char>& bytes = MadeLibrary(state.range(0));
  Library library;
  for (auto _ : state) {
    ReadLibrary(bytes.data(), bytes.size(), &library);
    benchmark::DoNotOptimize(GuessLibEncoding(library));
  }
  const double nodes = static_cast<double>(library.nodes.size());
  const double held = static_cast<double>(library.nodes.capacity() * sizeof(LibNode) +
                                          library.spans.capacity() * sizeof(LibTextSpan));
  state.counters["nodes"] = nodes;
  state.counters["bytes/node"] = held / nodes;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(Open)->Arg(40000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void FindPosition(benchmark::State& state) {
  const std::vector<unsigned char>& bytes = MadeLibrary(40000);
  Library library;
  ReadLibrary(bytes.data(), bytes.size(), &library);
  std::vector<std::int32_t> order;
  LibPreorder(library, &order);
  // A deep node: its position has many stones.
  std::int32_t deepest = 0;
  std::int32_t depth = 0;
  for (std::int32_t node : order) {
    const std::int32_t d = LibMoveNumber(library, node);
    if (d > depth) {
      depth = d;
      deepest = node;
    }
  }
  std::vector<std::int32_t> found;
  for (auto _ : state) {
    FindLibPositionOf(library, deepest, &found);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(FindPosition)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
