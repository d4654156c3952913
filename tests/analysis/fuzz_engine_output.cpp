// libFuzzer target: whatever an engine may write, fed to a session in
// pieces, with new positions and stops between them. The session must keep
// its bounds: lines and their moves on the board, no more lines than asked,
// the outgoing buffer within its size, a fault once failed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "analysis/protocol.h"

namespace {

EngineSession Session;
LineSplitter Splitter;

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSession() {
  const EngineSession& s = Session;
  Check(s.lineCount >= 0 && s.lineCount <= MaxCandidateLines);
  Check(s.lineCount <= s.wanted || s.lineCount == 0 || !s.extensions);
  for (std::int32_t i = 0; i < s.lineCount; ++i) {
    Check(s.lines[i].moveCount >= 0 && s.lines[i].moveCount <= MaxLineMoves);
    for (std::int32_t m = 0; m < s.lines[i].moveCount; ++m) Check(s.lines[i].moves[m] >= 0 && s.lines[i].moves[m] < EngineCells);
  }
  Check(s.outgoingLength >= 0 && s.outgoingLength <= OutgoingSize);
  Check(s.state != EngineState::Failed || s.fault != EngineFault::None);
  Check(s.bestMove >= -1 && s.bestMove < EngineCells);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetSession(&Session, EngineOptions{});
  ResetSplitter(&Splitter);
  std::uint32_t now = 0;
  BeginSession(&Session, now);
  const char start[] = "OK\nname=\"fuzz\"\n";
  FeedEngineBytes(&Splitter, &Session, start, sizeof start - 1, now);
  EnginePosition position{};
  position.count = 2;
  position.points[0] = 112;
  position.colours[0] = 1;
  position.points[1] = 113;
  position.colours[1] = 2;
  position.toMove = 1;
  AnalysePosition(&Session, position, 3, now);
  // The input in pieces: a byte 0x01 asks for a new position, 0x02 stops,
  // 0x03 lets a second pass; the rest is the engine's output.
  std::size_t from = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    const bool control = i < size && data[i] >= 1 && data[i] <= 3;
    if (i < size && !control) continue;
    FeedEngineBytes(&Splitter, &Session, reinterpret_cast<const char*>(data + from),
                    static_cast<std::int32_t>(i - from), now);
    CheckSession();
    if (i == size) break;
    if (data[i] == 1) {
      position.toMove ^= 3;
      AnalysePosition(&Session, position, 1 + static_cast<std::int32_t>(i % 5), now);
    } else if (data[i] == 2) {
      StopSearch(&Session, now);
    } else {
      now += 1000;
      CheckSessionTime(&Session, now);
    }
    ConsumeOutgoing(&Session, OutgoingLength(&Session));
    CheckSession();
    from = i + 1;
  }
  return 0;
}
