// libFuzzer target: a position built from the input bytes, solved by the
// tuned VCT search and by the plain reference (capped by a step budget) at a
// small limit; any difference in the smallest limit or the proof aborts.
//
// Input: byte 0 picks the attacker (bit 0: 0 Black, 1 White), the largest
// limit (bit 1: 2 or 3) and the threat depth (bit 2: 1 or 2); then every two
// bytes give a stone in the 9 x 9 square around the centre, where shapes
// meet: v = (high << 8 | low) mod 162, colour 1 + v / 81 at row 3 + (v mod
// 81) / 9, column 3 + v mod 9 (an occupied point is left as it is). A position that is
// no valid puzzle is skipped. At exit the counts are printed.
//
// The fixed session in CTest is short; run it longer by hand:
//   tests/engine/fuzz_vct -max_len=96 -len_control=0 -max_total_time=600
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/rules.h"
#include "engine/vct.h"
#include "puzzle/judge.h"
#include "record/record.h"
#include "reference_solver.h"
#include "reference_vct.h"

namespace {

constexpr std::uint64_t StepBudget = 3000;

unsigned long long Compared = 0;
unsigned long long Wins = 0;
unsigned long long GaveUp = 0;
unsigned long long NoPuzzle = 0;
VctSearcher* Searcher = nullptr;

void PrintCounts() {
  std::fprintf(stderr, "fuzz_vct: %llu positions compared (%llu with a win), %llu over the budget, %llu no puzzle\n",
               Compared, Wins, GaveUp, NoPuzzle);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NewRecord();
  Searcher = new VctSearcher(nullptr);
  std::atexit(PrintCounts);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::int32_t attacker = (data[0] & 1) == 0 ? Black : White;
  const std::int32_t limit = (data[0] & 2) == 0 ? 2 : 3;
  const std::int32_t depth = (data[0] & 4) == 0 ? 1 : 2;
  for (std::int32_t& cell : WorkBoard) cell = Empty;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const unsigned v = ((static_cast<unsigned>(data[i]) << 8) | data[i + 1]) % 162u;
    const std::int32_t square = static_cast<std::int32_t>(v % 81u);
    std::int32_t& cell = WorkBoard[(3 + square / 9) * MaxBoardSize + 3 + square % 9];
    if (cell == Empty) cell = static_cast<std::int32_t>(1 + v / 81u);
  }
  if (!CheckPuzzlePosition(attacker ^ 3)) {
    ++NoPuzzle;
    return 0;
  }
  SetLastColor(attacker ^ 3);
  const char* report = "";
  const std::int32_t verdict = CompareVctWithReference(*Searcher, limit, depth, StepBudget, &report);
  if (verdict == ReferenceGaveUp) {
    ++GaveUp;
    return 0;
  }
  if (verdict == SearchesDiffer) {
    std::fprintf(stderr, "fuzz_vct: the searches differ: %s\n", report);
    std::abort();
  }
  ++Compared;
  if (Searcher->Stats().nodes > 0 && Searcher->Solve(WorkBoard, limit, depth) > 0) ++Wins;
  return 0;
}
