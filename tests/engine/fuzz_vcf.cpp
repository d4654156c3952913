// libFuzzer target: a puzzle built from the input bytes, searched by the
// tuned search and by the plain reference (capped by a step budget), with
// and without a limit; any difference in the answer, the stack or the board
// left behind aborts.
//
// Each position is compared without a limit, then in one more way picked by
// bits 1-3 of byte 0: 0 the shortest line, 1-7 within that many attacker
// moves.
//
// Input: byte 0 picks the attacker (bit 0: 0 Black, 1 White); then every
// two bytes give a stone, v = (high << 8 | low) mod 450: colour 1 + v / 225
// at point v mod 225 (an occupied point is left as it is). A position that
// is no valid puzzle is skipped. At exit the counts are printed.
//
// The fixed session in CTest is short; run it longer by hand:
//   tests/engine/fuzz_vcf -max_len=256 -len_control=0 -max_total_time=600
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/rules.h"
#include "puzzle/judge.h"
#include "record/record.h"
#include "reference_solver.h"

namespace {

constexpr std::uint64_t StepBudget = 3000;

unsigned long long Compared = 0;
unsigned long long GaveUp = 0;
unsigned long long NoPuzzle = 0;

void PrintCounts() {
  std::fprintf(stderr, "fuzz_solver: %llu searches compared, %llu over the budget, %llu no puzzle\n",
               Compared, GaveUp, NoPuzzle);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NewRecord();
  std::atexit(PrintCounts);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::int32_t attacker = (data[0] & 1) == 0 ? Black : White;
  for (std::int32_t& cell : WorkBoard) cell = Empty;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const unsigned v = ((static_cast<unsigned>(data[i]) << 8) | data[i + 1]) % 450u;
    const std::int32_t point = static_cast<std::int32_t>(v % 225u);
    std::int32_t& cell = WorkBoard[(point / 15) * MaxBoardSize + point % 15];
    if (cell == Empty) cell = static_cast<std::int32_t>(1 + v / 225u);
  }
  if (!CheckPuzzlePosition(attacker ^ 3)) {
    ++NoPuzzle;
    return 0;
  }
  SetLastColor(attacker ^ 3);
  std::int32_t start[BoardCells];
  for (std::int32_t i = 0; i < BoardCells; ++i) start[i] = WorkBoard[i];
  const std::int32_t limit = (data[0] >> 1) & 7;
  for (int way = 0; way < 2; ++way) {
    for (std::int32_t i = 0; i < BoardCells; ++i) WorkBoard[i] = start[i];
    const char* report = "";
    const std::int32_t verdict = way == 0   ? CompareWithReference(StepBudget, &report)
                                 : limit == 0 ? CompareShortestWithReference(StepBudget, &report)
                                              : CompareLimitedWithReference(StepBudget, limit, &report);
    if (verdict == ReferenceGaveUp) {
      ++GaveUp;
      continue;
    }
    if (verdict == SearchesDiffer) {
      std::fprintf(stderr, "fuzz_solver: the searches differ (%s): %s\n",
                   way == 0 ? "no limit" : limit == 0 ? "shortest" : "within a limit", report);
      std::abort();
    }
    ++Compared;
  }
  return 0;
}
