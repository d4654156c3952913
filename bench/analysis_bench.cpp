// 検討's cost to the board and the engine's start:
// - BM_KeyToRepaint: a Left or Right key on the real main window (offscreen)
//   until its repaint is done, without the analysis and with it (the engine
//   named by GRIDLET_TEST_ENGINE analysing; skipped without it). The two
//   should be the same within the noise: the engine's work is in its own
//   process, the exact searches on the worker.
// - BM_EngineStartToFirstLine: from starting the engine to its first
//   candidate line on the board's position (under 0.5 s with Rapfi here).
// - BM_NewPositionReachesTheEngine: from a new position while the engine
//   thinks (YXSTOP first) until the new position has been written to it
//   (within 100 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "analysis/analysis_app.h"
#include "analysis/link.h"
#include "analysis/position.h"
#include "app_fixture.h"
#include "files/formats.h"
#include "platform/kernel/names.h"
#include "platform/process.h"
#include "resources/ids.h"

namespace {

const char* Engine() {
  const char* engine = std::getenv("GRIDLET_TEST_ENGINE");
  return engine != nullptr && engine[0] != 0 ? engine : nullptr;
}

// Twenty moves in the middle of the board, the cursor at the end.
const char Record[] = "GRIDLET1.10->HHhiIHghGGjjIIffJJeeKKddLLccGIhkIKgmIMglZZ";

void LoadBenchRecord() {
  NewRecord();
  LoadRecordBytes(Record, sizeof Record - 1);
}

void KeyToRepaint(benchmark::State& state, bool analyse) {
  if (analyse && Engine() == nullptr) {
    state.SkipWithError("GRIDLET_TEST_ENGINE is not set");
    return;
  }
  StartApp();
  LoadBenchRecord();
  if (analyse) {
    static WCHAR path[4096];
    FileNameToWide(Engine(), path, 4096);
    LoadAnalysisSettings();
    std::memcpy(AnalysisOptions.engine, path, sizeof AnalysisOptions.engine);
    SendMessageW(MainWindow(), WM_COMMAND, CommandAnalyse, 0);
    const DWORD start = GetTickCount();
    while (ShownLineCount() == 0 && GetTickCount() - start < 5000) {
      TestPumpMessages();
      Sleep(2);
    }
  }
  TestPumpMessages();
  bool back = true;
  for (auto _ : state) {
    SendMessageW(MainWindow(), WM_KEYDOWN, back ? VK_LEFT : VK_RIGHT, 0);
    TestPumpMessages();  // the repaint, and with it the position sent
    back = !back;
  }
  EndApp();
}

void BM_KeyToRepaint(benchmark::State& state) { KeyToRepaint(state, false); }
void BM_KeyToRepaintAnalysing(benchmark::State& state) { KeyToRepaint(state, true); }

void BM_EngineStartToFirstLine(benchmark::State& state) {
  if (Engine() == nullptr) {
    state.SkipWithError("GRIDLET_TEST_ENGINE is not set");
    return;
  }
  LoadBenchRecord();
  static EnginePosition position;
  CurrentEnginePosition(&position);
  static WCHAR path[4096];
  FileNameToWide(Engine(), path, 4096);
  static EngineLink link;
  for (auto _ : state) {
    ResetEngineLink(&link);
    StartEngine(&link, path, EngineOptions{}, GetTickCount());
    bool asked = false;
    while (link.session.lineCount == 0 && link.session.state != EngineState::Failed) {
      PumpEngine(&link, 5, GetTickCount());
      if (!asked && link.session.state == EngineState::Ready) {
        AnalysePosition(&link.session, position, 3, GetTickCount());
        asked = true;
      }
    }
    state.PauseTiming();
    KillEngine(&link);
    state.ResumeTiming();
  }
}

void BM_NewPositionReachesTheEngine(benchmark::State& state) {
  if (Engine() == nullptr) {
    state.SkipWithError("GRIDLET_TEST_ENGINE is not set");
    return;
  }
  LoadBenchRecord();
  static EnginePosition positions[2];
  CurrentEnginePosition(&positions[0]);
  StepBack();
  CurrentEnginePosition(&positions[1]);
  static WCHAR path[4096];
  FileNameToWide(Engine(), path, 4096);
  static EngineLink link;
  ResetEngineLink(&link);
  StartEngine(&link, path, EngineOptions{}, GetTickCount());
  while (link.session.state != EngineState::Ready && link.session.state != EngineState::Failed) {
    PumpEngine(&link, 5, GetTickCount());
  }
  int which = 0;
  AnalysePosition(&link.session, positions[which], 3, GetTickCount());
  for (auto _ : state) {
    state.PauseTiming();
    while (link.session.lineCount == 0 && link.session.state != EngineState::Failed) {
      PumpEngine(&link, 5, GetTickCount());
    }
    which ^= 1;
    state.ResumeTiming();
    AnalysePosition(&link.session, positions[which], 3, GetTickCount());
    while (link.session.requestWaiting && link.session.state != EngineState::Failed) {
      PumpEngine(&link, 1, GetTickCount());
    }
    PumpEngine(&link, 0, GetTickCount());  // the new position written
  }
  StopEngine(&link);
}

}  // namespace

BENCHMARK(BM_KeyToRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyToRepaintAnalysing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStartToFirstLine)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_NewPositionReachesTheEngine)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
  TestPlatformStart();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
