// 検討: the engine beside the board (app). The engine runs as a separate
// process behind a pipe pair that a timer of the main window pumps, so the
// window never waits on it; its candidate lines are marked on the board and
// listed in the analysis window, a tool window beside the main window;
// Gridlet's exact VCF and 三追い answers come from a worker. The shell calls
// the hooks below; everything else is this module's own.
#pragma once

#include <cstdint>

#include "analysis/protocol.h"
#include "platform/win.h"

// ---------------------------------------------------------------------------
// Settings (kept in $XDG_CONFIG_HOME/gridlet/analysis.conf)
// ---------------------------------------------------------------------------

constexpr std::int32_t EnginePathSize = 1024;

struct AnalysisSettings {
  WCHAR engine[EnginePathSize];  // the engine's program, empty when none is chosen
  std::int32_t lines;            // candidate lines: 1, 3 or 5
  EngineOptions options;         // max_memory, thread_num, the game's timeout_turn
};

extern AnalysisSettings AnalysisOptions;

// The settings file's name (UTF-16, as CreateFileW takes names) into buffer
// (capacity characters); 0 when neither XDG_CONFIG_HOME nor HOME is set.
std::int32_t AnalysisSettingsPath(WCHAR* buffer, std::int32_t capacity, std::int32_t folderOnly);

// Reads the file (missing keys keep their defaults: no engine, 3 lines);
// writes it whole, atomically, making the folder. 1 on success.
std::int32_t LoadAnalysisSettings();
std::int32_t SaveAnalysisSettings();

// ---------------------------------------------------------------------------
// State the window and tests read
// ---------------------------------------------------------------------------

// 1 while 検討 is on (the engine analyses the position shown).
extern std::int32_t AnalysisOn;
// Black or White for the engine's side in a game against it, 0 no game.
extern std::int32_t EngineGameSide;
// The analysis window (null while not shown) and the selected line (0 the best).
extern HWND AnalysisWindow;
extern std::int32_t SelectedLine;

// The candidate lines shown: those of the position on the board only.
std::int32_t ShownLineCount();
const CandidateLine* ShownLine(std::int32_t i);
const EngineSession* CurrentEngineSession();

// The engine's process id while one runs (tests end it to play a crash).
DWORD EngineProcessId();

// ---------------------------------------------------------------------------
// Hooks for the shell
// ---------------------------------------------------------------------------

// Before every paint of the main window: a new position (or a change of
// mode) goes to the engine at once and the old lines go; puzzle mode pauses.
void AnalysisBeforePaint();
// After the board is drawn: the candidates' marks.
void PaintAnalysisMarks(HDC dc);
// The main window is going: the worker stops, the engine gets END and, a
// second later, a kill.
void AnalysisShutdown();

// ---------------------------------------------------------------------------
// Commands (resources/ids.h: 14xx)
// ---------------------------------------------------------------------------

void ChooseEngineCommand();
void AnalyseCommand();                   // on or off (F5)
void CandidateLinesCommand(UINT id);     // CommandLines1 ... CommandLines5
void TakeLineCommand();                  // the selected line
void EngineGameCommand(UINT id);         // CommandPlayBlack, CommandPlayWhite, CommandStopGame
void EngineInfoCommand();

// Plays line i into the record as a variation at the current node, as far
// as the record's limits allow (a box says what did not fit); the position
// shown stays. 1 when every move went in.
std::int32_t TakeCandidateLine(std::int32_t i);

// ---------------------------------------------------------------------------
// The analysis window (analysis_window.cpp)
// ---------------------------------------------------------------------------

// Shows the window beside the main window (made on first use), without
// taking the focus; hides it.
void ShowAnalysisWindow();
void HideAnalysisWindow();
// Repaints it from the session and the exact answers.
void RefreshAnalysisWindow();
// The text of row i of the list (0 the best line) as shown, for tests.
std::int32_t AnalysisRowText(std::int32_t i, WCHAR* buffer, std::int32_t capacity);
// The text of the status lines: engine, 四追い, 三追い, and the check of +M.
std::int32_t AnalysisStatusText(WCHAR* buffer, std::int32_t capacity);
