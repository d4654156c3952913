// Opening large record files: decoding bytes that are no code page 932 and
// no UTF-8 (one replacement each), valid Shift-JIS, and a whole load of an
// SGF file with one huge comment, as the open command does it. Bytes per
// second are reported; the old conversion (AnsiToWide, iconv restarted at
// every byte it cannot convert) is timed beside the decoder for comparison.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "files/formats.h"
#include "text/text.h"

namespace {

std::string Repeated(const std::string& piece, std::size_t size) {
  std::string out;
  out.reserve(size + piece.size());
  while (out.size() < size) out += piece;
  out.resize(size);
  return out;
}

// 0xFD ... 0xFF begin no character of code page 932; 0x80 none of UTF-8.
const std::string& BadBytes(std::size_t size) {
  static std::string bytes;
  if (bytes.size() != size) bytes = Repeated("\xFD\xFE\xFF\x80", size);
  return bytes;
}

const std::string& ShiftJis(std::size_t size) {
  static std::string bytes;
  // 黒の勝ち。 and ASCII
  if (bytes.size() != size) bytes = Repeated("\x8d\x95\x82\xcc\x8f\x9f\x82\xbf\x81\x42 ok ", size);
  return bytes;
}

void Decode(benchmark::State& state, const std::string& bytes, std::int32_t encoding) {
  std::vector<WCHAR> text(bytes.size() + 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeBytes(bytes.data(), bytes.size(), encoding, text.data(), text.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

void BM_DecodeBadBytes(benchmark::State& state) {
  Decode(state, BadBytes(static_cast<std::size_t>(state.range(0))), CodePage932);
}

void BM_DecodeBadBytesGb18030(benchmark::State& state) {
  Decode(state, BadBytes(static_cast<std::size_t>(state.range(0))), Gb18030Encoding);
}

void BM_DecodeShiftJis(benchmark::State& state) {
  Decode(state, ShiftJis(static_cast<std::size_t>(state.range(0))), CodePage932);
}

void BM_AnsiToWideBadBytes(benchmark::State& state) {
  const std::string& bytes = BadBytes(static_cast<std::size_t>(state.range(0)));
  std::vector<WCHAR> text(bytes.size() + 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(AnsiToWide(bytes.c_str(), text.data(), static_cast<int>(text.size())));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

// A whole load: an SGF game whose comment fills the file with bad bytes.
void BM_LoadHugeComment(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  std::string bytes = "(;GM[4]FF[4]SZ[15];B[hh]C[";
  bytes += BadBytes(size - bytes.size() - 9);
  bytes += "];W[ii])";
  for (auto _ : state) {
    NewRecord();
    benchmark::DoNotOptimize(LoadRecordBytes(bytes.data(), bytes.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

constexpr std::int64_t MiB = 1 << 20;

}  // namespace

BENCHMARK(BM_DecodeBadBytes)->Arg(MiB)->Arg(16 * MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBadBytesGb18030)->Arg(16 * MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeShiftJis)->Arg(16 * MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnsiToWideBadBytes)->Arg(MiB)->Arg(16 * MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHugeComment)->Arg(64 * MiB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
