// 検討: the engine process pumped by a timer of the main window, the
// position sent on every change, the candidates' marks, taking a line into
// the record, a game against the engine, and the settings file.
#include "analysis/analysis_app.h"

#include <cstdio>
#include <cstring>

#include "analysis/exact.h"
#include "analysis/link.h"
#include "analysis/position.h"
#include "engine/rules.h"
#include "platform/kernel/names.h"
#include "platform/process.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "text/text.h"
#include "view/view.h"

// Filled by LoadAnalysisSettings the first time a command needs it, and written back whole by
// SaveAnalysisSettings. SettingKeys holds pointers to its number fields, so the object must stay
// where it is.
AnalysisSettings AnalysisOptions;
std::int32_t AnalysisOn = 0;
// The colour the engine plays, 0 when there is no game. It is the opposite of the player's choice:
// CommandPlayBlack stores White here. A game and AnalysisOn exclude each other, and the command
// that starts one clears the other.
std::int32_t EngineGameSide = 0;
HWND AnalysisWindow = nullptr;
std::int32_t SelectedLine = 0;

namespace {

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

constexpr UINT_PTR PumpTimerId = 0x4E47;  // "NG"
constexpr UINT PumpInterval = 20;         // ms between pumps of the engine's pipes
constexpr DWORD RepaintInterval = 100;    // ms between repaints for new lines at most

EngineLink Link;
bool SettingsLoaded = false;
bool TimerOn = false;
bool InPump = false;
bool Paused = false;        // puzzle mode: nothing shown, nothing asked
bool PositionDirty = true;  // the position shown has not reached the engine yet
// BoardFingerprint of the position AnalysisBeforePaint last handled. Clearing SentKeyValid makes
// an unchanged board count as new, which is how a fresh engine or a changed setting gets the
// position sent again.
std::uint32_t SentKey = 0;
bool SentKeyValid = false;
DWORD LastRepaint = 0;
bool RepaintDue = false;
bool MarksDrawn = false;  // a paint has drawn lines of the position sent
std::int32_t ExactSeen[4] = {ExactPending, ExactPending, ExactPending, 0};
std::uint32_t GameAskedKey = 0;  // the position the engine's game move was asked for
bool GameMoveAsked = false;

// The position's fingerprint: the stones, the side to move, the node and
// the mode. FNV-1a over the cells.
std::uint32_t BoardFingerprint() {
  std::uint32_t h = 2166136261u;
  auto mix = [&h](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 16777619u;
    }
  };
  for (std::int32_t row = 0; row < BoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize; ++col) mix(static_cast<std::uint32_t>(CellAt(row, col)));
  }
  mix(static_cast<std::uint32_t>(GetLastColor()));
  // The node counts too, so moving to another node with the same stones is a new position. The low
  // 32 bits of its address are enough, since the key is compared within one run and never saved.
  mix(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(GetCurrentNode())));
  mix(static_cast<std::uint32_t>(CurrentMode));
  return h;
}

// Must run before anything reads or saves AnalysisOptions: a save rewrites the whole file, so
// saving unloaded settings would replace the user's own. The flag is set before the load, so a
// missing file leaves the defaults and is not tried again.
void EnsureSettings() {
  if (SettingsLoaded) return;
  SettingsLoaded = true;
  LoadAnalysisSettings();
}

void SetChecks() {
  CheckMenuItem(EditMenu, CommandAnalyse, AnalysisOn ? MF_CHECKED : MF_UNCHECKED);
  for (UINT id = CommandLines1; id <= CommandLines5; ++id) {
    // Relies on consecutive command ids: offsets 0, 1 and 2 from CommandLines1 stand for 1, 3 and
    // 5 lines. CandidateLinesCommand uses the same formula.
    const std::int32_t lines = 1 + 2 * static_cast<std::int32_t>(id - CommandLines1);
    CheckMenuItem(EditMenu, id, AnalysisOptions.lines == lines ? MF_CHECKED : MF_UNCHECKED);
  }
  CheckMenuItem(EditMenu, CommandPlayBlack, EngineGameSide == White ? MF_CHECKED : MF_UNCHECKED);
  CheckMenuItem(EditMenu, CommandPlayWhite, EngineGameSide == Black ? MF_CHECKED : MF_UNCHECKED);
}

// Appends UTF-16 text to a buffer of capacity characters.
void Append(WCHAR* buffer, std::int32_t capacity, const WCHAR* text) {
  // The buffer must already end in 0, and capacity counts that terminator. Text that does not fit
  // is cut without notice: with capacity 8 and 5 characters present, two more go in and the 0
  // lands at index 7.
  std::int32_t n = TextLength(buffer);
  while (*text != 0 && n < capacity - 1) buffer[n++] = *text++;
  buffer[n] = 0;
}

// Text that cannot be converted is left out whole, and the buffer stays as it was.
void AppendBytes(WCHAR* buffer, std::int32_t capacity, const char* text) {
  static WCHAR wide[4096];
  if (FileNameToWide(text, wide, 4096) == nullptr) return;
  Append(buffer, capacity, wide);
}

void TimerProc(HWND, UINT, UINT_PTR, DWORD);

void EnsureTimer() {
  if (TimerOn) return;
  // TimerOn follows the result of SetTimer, so after a failure the next EnsureTimer tries again.
  if (SetTimer(MainWindow(), PumpTimerId, PumpInterval, TimerProc) != 0) TimerOn = true;
}

void DropTimer() {
  if (!TimerOn) return;
  KillTimer(MainWindow(), PumpTimerId);
  TimerOn = false;
}

// Starts the chosen engine unless one runs; asks for one when none is
// chosen. 1 when an engine runs.
std::int32_t EnsureEngine() {
  EnsureSettings();
  if (Link.process != nullptr && Link.session.state != EngineState::Failed) return 1;
  // A process left over from a failed session is ended first, so that a command given after a
  // failure starts a new one instead of using the dead session.
  if (Link.process != nullptr) KillEngine(&Link);
  if (AnalysisOptions.engine[0] == 0) {
    ChooseEngineCommand();
    // The name is still empty when the dialog was cancelled; the caller then gets 0 and changes
    // nothing.
    if (AnalysisOptions.engine[0] == 0) return 0;
    if (Link.process != nullptr) return 1;
  }
  if (!StartEngine(&Link, AnalysisOptions.engine, AnalysisOptions.options, GetTickCount())) {
    static WCHAR text[EnginePathSize + 128];
    text[0] = 0;
    Append(text, EnginePathSize + 128, u"エンジンを起動できません。");
    switch (Link.startError) {
      case ERROR_FILE_NOT_FOUND: Append(text, EnginePathSize + 128, u"ファイルがありません。"); break;
      case ERROR_ACCESS_DENIED: Append(text, EnginePathSize + 128, u"実行が許されていません。"); break;
      case ERROR_BAD_EXE_FORMAT: Append(text, EnginePathSize + 128, u"実行できる形式ではありません。"); break;
      default: break;
    }
    Append(text, EnginePathSize + 128, u"\r\n");
    Append(text, EnginePathSize + 128, AnalysisOptions.engine);
    ShowWarningMessage(text);
    return 0;
  }
  EnsureTimer();
  // A new process knows no position. PositionDirty lets the timer send it once the session is
  // ready, and the cleared key makes the next AnalysisBeforePaint treat the board as unsent.
  PositionDirty = true;
  SentKeyValid = false;
  return 1;
}

// The engine failed: it is ended at once, 検討 and the game are off, and a
// box says what happened.
void EngineLost() {
  // The fault is copied before KillEngine touches the link. The message box comes last because it
  // runs its own message loop: by then the timer is gone and both modes are off, so nothing works
  // on the ended engine meanwhile.
  const EngineFault fault = Link.session.fault;
  KillEngine(&Link);
  DropTimer();
  StopExactSearch();
  AnalysisOn = 0;
  EngineGameSide = 0;
  GameMoveAsked = false;
  SetChecks();
  HideAnalysisWindow();
  InvalidateBoard();
  static WCHAR text[512];
  text[0] = 0;
  Append(text, 512, EngineFaultText(fault));
  Append(text, 512, u"\r\nエンジンを終了しました。「検討開始」でもう一度起動できます。");
  ShowWarningMessage(text);
}

bool PositionHasFive() {
  static RenjuBoard board;
  CopyGridToBoard(board);
  return LineOfFiveOnBoard(board) != 0;
}

// The position on the board goes to the engine: its lines (and Gridlet's
// exact answers) while 検討 is on, its move when it is its turn in a game.
void SendPosition() {
  const std::uint32_t now = GetTickCount();
  EngineSession* s = &Link.session;
  if (s->state != EngineState::Ready && s->state != EngineState::Thinking) return;  // not yet: the timer sends it
  static EnginePosition position;
  CurrentEnginePosition(&position);
  if (EngineGameSide != 0) {
    // Whatever was asked before belongs to an older position. The flag is set again below when it
    // is the engine's turn and no five stands on the board; otherwise the search is stopped.
    GameMoveAsked = false;
    if (position.toMove == EngineGameSide && !PositionHasFive()) {
      AskGameMove(s, position, now);
      GameAskedKey = BoardFingerprint();
      GameMoveAsked = true;
    } else {
      StopSearch(s, now);
    }
  } else if (AnalysisOn) {
    static std::int32_t forbidden[EngineCells];
    const std::int32_t count = ExpectedForbiddenPoints(forbidden);
    CheckForbiddenPoints(s, forbidden, count);
    AnalysePosition(s, position, AnalysisOptions.lines, now);
    static RenjuBoard board;
    CopyGridToBoard(board);
    StartExactSearch(board);
    // Forgets the answers of the previous position, so ExactChanged compares the new search with a
    // pending state.
    for (std::int32_t& seen : ExactSeen) seen = ExactPending;
  }
  // Reached when the session could take the position. The early return above leaves the flag set,
  // so TimerProc tries again at each tick, and ShownLineCount stays 0 until the lines can belong
  // to this board.
  PositionDirty = false;
  PumpEngine(&Link, 0, now);  // the commands go now, not at the next tick
  RefreshAnalysisWindow();
}

// The engine's move in a game, played when the position is still the one
// it was asked for.
void PlayEngineMove() {
  // Cleared before anything else, so one answer is played at most once, even when it is turned
  // down below.
  GameMoveAsked = false;
  const std::int32_t move = Link.session.bestMove;
  if (move < 0 || BoardFingerprint() != GameAskedKey) return;
  // The move is one index, row by row: on a board 15 wide, 112 would be row 7, column 7.
  const std::int32_t row = move / EngineBoardSize;
  const std::int32_t col = move % EngineBoardSize;
  if (CellAt(row, col) != Empty) return;
  // A move already in the record is followed, and PlayMove is tried when there is no such child.
  // Replaying a known variation therefore needs no room in the record.
  if (FollowChildAt(row, col) == 0 && PlayMove(row, col) == 0) {
    ShowWarningMessage(u"エンジンの着手を棋譜に入れられません（棋譜の上限です）。対局をやめます。");
    EngineGameSide = 0;
    SetChecks();
  }
  // The repaint also carries the game on: the changed fingerprint makes AnalysisBeforePaint call
  // SendPosition, which now finds the other side to move and stops the search.
  InvalidateBoard();
  if (PositionHasFive()) {
    EngineGameSide = 0;
    SetChecks();
    ShowInfoMessage(u"五連ができました。対局を終わります。");
  }
}

bool ExactChanged() {
  const ExactAnswers& a = CurrentExactAnswers();
  // The answers are atomics filled in while the search runs; acquire loads make what was written
  // before each release store visible here. The done value is compared as well, so the end of the
  // search counts as a change even without a new answer.
  const std::int32_t now[4] = {a.vcf.load(std::memory_order_acquire), a.vcfShortest.load(std::memory_order_acquire),
                               a.vct.load(std::memory_order_acquire), a.done.load(std::memory_order_acquire)};
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    if (now[i] != ExactSeen[i]) changed = true;
    // The loop does not stop at the first difference: all four values must be stored, or a change
    // would be reported again at the next tick.
    ExactSeen[i] = now[i];
  }
  return changed;
}

void TimerProc(HWND, UINT, UINT_PTR, DWORD) {
  if (InPump) return;  // a box shown below runs its own loop, which ticks
  InPump = true;
  const DWORD now = GetTickCount();
  bool changed = PumpEngine(&Link, 0, now);
  if (Link.session.state == EngineState::Failed && Link.process != nullptr) {
    EngineLost();
    InPump = false;
    return;
  }
  // Catches a position that could not be sent when it changed, for example while the engine was
  // still starting.
  if (PositionDirty && !Paused) SendPosition();
  PollExactSearch();
  // The kind is checked because searchDone alone could also belong to an analysis, whose best move
  // must not be played.
  if (EngineGameSide != 0 && GameMoveAsked && Link.session.searchDone && Link.session.kind == SearchKind::GameMove) {
    PlayEngineMove();
  }
  if (ExactChanged()) changed = true;
  // Stays set until a repaint happens, so a change inside the interval is delayed, not lost: after
  // a repaint at 1000, a change at 1040 is drawn by the first tick from 1100 on.
  if (changed) RepaintDue = true;
  // The first lines of a position are drawn at once, later ones at most
  // every RepaintInterval.
  const bool first = ShownLineCount() > 0 && !MarksDrawn;
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x54 it is
  // 100, which is enough for a repaint.
  if (RepaintDue && (first || now - LastRepaint >= RepaintInterval)) {
    RepaintDue = false;
    LastRepaint = now;
    if (AnalysisOn) InvalidateRect(MainWindow(), nullptr, FALSE);
    RefreshAnalysisWindow();
  }
  InPump = false;
}

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

struct SettingKey {
  const char* name;
  std::int32_t* value;
  // Both limits are inclusive. A value outside them is ignored on loading, which keeps the
  // default.
  std::int32_t low;
  std::int32_t high;
};

// Loading and saving both walk this table, so a number added here is read and written without
// further code. The range of lines still lets 2 and 4 through; LoadAnalysisSettings turns them
// into 3 at its end.
const SettingKey SettingKeys[] = {
    {"lines", &AnalysisOptions.lines, 1, 5},
    {"threads", &AnalysisOptions.options.threads, 0, 1024},
    {"max_memory", &AnalysisOptions.options.maxMemory, 0, 0x7FFFFFFF},
    {"timeout_turn", &AnalysisOptions.options.turnTime, 0, 3600000},
};

void DefaultSettings() {
  // Zero bytes give an empty engine name, which EnsureEngine takes as none chosen.
  std::memset(&AnalysisOptions, 0, sizeof AnalysisOptions);
  AnalysisOptions.lines = 3;
}

}  // namespace

// ---------------------------------------------------------------------------
// Settings file
// ---------------------------------------------------------------------------

std::int32_t AnalysisSettingsPath(WCHAR* buffer, std::int32_t capacity, std::int32_t folderOnly) {
  buffer[0] = 0;
  const DWORD size = static_cast<DWORD>(capacity);
  DWORD n = GetEnvironmentVariableW(u"XDG_CONFIG_HOME", buffer, size);
  // A result of size or more means the value did not fit, and 0 means unset or empty. A relative
  // XDG_CONFIG_HOME is passed over as well, and HOME is used instead.
  if (n == 0 || n >= size || buffer[0] != u'/') {
    n = GetEnvironmentVariableW(u"HOME", buffer, size);
    if (n == 0 || n >= size) return 0;
    Append(buffer, capacity, u"/.config");
  }
  Append(buffer, capacity, u"/gridlet");
  if (!folderOnly) Append(buffer, capacity, u"/analysis.conf");
  // Append cuts silently, so a full buffer is taken as a cut path and refused. With capacity 2048
  // the longest accepted path has 2046 characters.
  return TextLength(buffer) < capacity - 1 ? 1 : 0;
}

std::int32_t LoadAnalysisSettings() {
  // The defaults come first, so they stand for a missing file, a missing key or a rejected value.
  DefaultSettings();
  static WCHAR path[2048];
  if (!AnalysisSettingsPath(path, 2048, 0)) return 0;
  HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  static char text[16384];
  DWORD read = 0;
  // One byte is kept back for the terminator the parser needs; anything past 16383 bytes is not
  // read.
  const BOOL ok = ReadFile(file, text, sizeof text - 1, &read, nullptr);
  CloseHandle(file);
  if (!ok) return 0;
  text[read] = 0;
  char* line = text;
  // Lines are cut in place by writing 0 over the line break. An empty line still starts with its
  // break when tested here, so it does not end the loop.
  while (*line != 0) {
    char* end = std::strchr(line, '\n');
    if (end != nullptr) *end = 0;
    char* equals = std::strchr(line, '=');
    // Keys must match exactly, with no space before the equals sign: "lines =5" matches no key and
    // is skipped.
    if (equals != nullptr && line[0] != '#') {
      *equals = 0;
      const char* value = equals + 1;
      if (std::strcmp(line, "engine") == 0) {
        if (FileNameToWide(value, AnalysisOptions.engine, EnginePathSize) == nullptr) AnalysisOptions.engine[0] = 0;
      }
      for (const SettingKey& key : SettingKeys) {
        if (std::strcmp(line, key.name) != 0) continue;
        char* stop = nullptr;
        const long v = std::strtol(value, &stop, 10);
        // The whole value must be a number in range: "8x" stops at the x, an empty value has no
        // digits, and lines=7 is above the limit. All three leave the setting as it was.
        if (stop != value && *stop == 0 && v >= key.low && v <= key.high) *key.value = static_cast<std::int32_t>(v);
      }
    }
    if (end == nullptr) break;
    line = end + 1;
  }
  if (AnalysisOptions.lines != 1 && AnalysisOptions.lines != 3 && AnalysisOptions.lines != 5) AnalysisOptions.lines = 3;
  return 1;
}

std::int32_t SaveAnalysisSettings() {
  static WCHAR path[2048];
  if (!AnalysisSettingsPath(path, 2048, 1)) return 0;
  // The folders up to it: $XDG_CONFIG_HOME (or ~/.config) and gridlet.
  const std::int32_t length = TextLength(path);
  // Starts at 1 to pass the leading slash and runs through the terminator, so the last folder is
  // made too: /home, /home/u, /home/u/.config, then gridlet. Results are ignored because existing
  // folders fail here; a folder really missing shows when the file cannot be created.
  for (std::int32_t i = 1; i <= length; ++i) {
    if (path[i] != u'/' && path[i] != 0) continue;
    const WCHAR kept = path[i];
    path[i] = 0;
    CreateDirectoryW(path, nullptr);
    path[i] = kept;
  }
  if (!AnalysisSettingsPath(path, 2048, 0)) return 0;
  static char text[8192];
  // UTF-8 needs at most three bytes for one UTF-16 unit, plus the terminator.
  char engine[EnginePathSize * 3 + 1];
  if (WideToFileName(AnalysisOptions.engine, engine, static_cast<int>(sizeof engine)) < 0) engine[0] = 0;
  // A name with a line break would not read back: none is kept.
  if (std::strchr(engine, '\n') != nullptr) engine[0] = 0;
  int n = std::snprintf(text, sizeof text, "# Gridlet: 検討 (the engine beside the board)\nengine=%s\n", engine);
  for (const SettingKey& key : SettingKeys) {
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%s=%d\n", key.name, *key.value);
  }
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  const BOOL wrote = WriteFile(file, text, static_cast<DWORD>(n), &written, nullptr);
  const BOOL closed = CloseHandle(file);
  // The close must succeed too, as a write error may show up only then.
  return wrote && closed ? 1 : 0;
}

// ---------------------------------------------------------------------------
// State for the window and tests
// ---------------------------------------------------------------------------

std::int32_t ShownLineCount() {
  // The one gate for painting, the window and taking a line. While a changed position waits to be
  // sent the count is 0, so lines of the old position are never shown or taken on the new board.
  if (!AnalysisOn || Paused || PositionDirty || Link.session.kind != SearchKind::Analysis) return 0;
  return Link.session.lineCount;
}

const CandidateLine* ShownLine(std::int32_t i) {
  if (i < 0 || i >= ShownLineCount()) return nullptr;
  const CandidateLine* line = &Link.session.lines[i];
  // A line without moves gives null, so callers may read moves[0] of what they get.
  return line->moveCount > 0 ? line : nullptr;
}

const EngineSession* CurrentEngineSession() { return &Link.session; }

DWORD EngineProcessId() { return Link.process != nullptr ? ChildProcessId(Link.process) : 0; }

// ---------------------------------------------------------------------------
// Hooks
// ---------------------------------------------------------------------------

void AnalysisBeforePaint() {
  // Changes are found by comparing fingerprints, so the commands that edit the record need not
  // tell the engine. A repaint of the same position ends at the key test and does not restart the
  // search.
  if ((!AnalysisOn && EngineGameSide == 0) || Link.process == nullptr) return;
  const std::uint32_t key = BoardFingerprint();
  if (SentKeyValid && key == SentKey) return;
  SentKey = key;
  SentKeyValid = true;
  Paused = CurrentMode != EditMode;
  if (Paused) {
    StopSearch(&Link.session, GetTickCount());
    StopExactSearch();
    // Keeps the old lines hidden, while Paused holds the timer back from sending. Leaving the mode
    // changes the fingerprint, since the mode is part of it, and the next call then resumes.
    PositionDirty = true;
    PumpEngine(&Link, 0, GetTickCount());
    RefreshAnalysisWindow();
    return;
  }
  PositionDirty = true;
  SelectedLine = 0;
  SendPosition();
}

void PaintAnalysisMarks(HDC dc) {
  const std::int32_t count = ShownLineCount();
  // Set back to false by a paint without lines; that is what lets TimerProc draw the first lines
  // of the next position at once.
  MarksDrawn = count > 0;
  if (count == 0) return;
  SelectObject(dc, BoardFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  SelectObject(dc, GetStockObject(DC_PEN));
  SelectObject(dc, GetStockObject(DC_BRUSH));
  // Keeps neighbouring discs apart. Ellipse leaves out its right and bottom edge, hence the + 1
  // below: with cells of 30, r is 14 and the disc is 29 wide.
  const std::int32_t r = CellSize / 2 - 1;
  // Runs from last to first, so the best line ends on top where two lines begin at the same point.
  for (std::int32_t i = count - 1; i >= 0; --i) {
    const CandidateLine* line = ShownLine(i);
    if (line == nullptr) continue;
    const std::int32_t row = line->moves[0] / EngineBoardSize;
    const std::int32_t col = line->moves[0] % EngineBoardSize;
    if (CellAt(row, col) != Empty) continue;
    const std::int32_t x = PointCentre(col);
    const std::int32_t y = PointCentre(row);
    // The best line in red, the others in orange; the rank in the disc.
    const COLORREF fill = i == 0 ? RGB(230, 30, 30) : RGB(255, 150, 0);
    SetDCPenColor(dc, RGB(120, 0, 0));
    SetDCBrushColor(dc, fill);
    Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
    // Rank 1 gives "1"; from 10 on two digits replace it, so 12 gives "12".
    WCHAR text[4] = {static_cast<WCHAR>(u'1' + line->rank - 1), 0, 0, 0};
    if (line->rank >= 10) {
      text[0] = static_cast<WCHAR>(u'0' + line->rank / 10);
      text[1] = static_cast<WCHAR>(u'0' + line->rank % 10);
    }
    SetTextColor(dc, RGB(255, 255, 255));
    TextOutW(dc, x + 1, y - TextOffset - 2, text, TextLength(text));
  }
}

void AnalysisShutdown() {
  // The exact search and the timer stop before the engine does, so no tick pumps the link while it
  // is being closed.
  StopExactSearch();
  DropTimer();
  StopEngine(&Link);
  AnalysisOn = 0;
  EngineGameSide = 0;
  if (AnalysisWindow != nullptr) DestroyWindow(AnalysisWindow);
  AnalysisWindow = nullptr;
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void ChooseEngineCommand() {
  EnsureSettings();
  static WCHAR name[EnginePathSize];
  // The dialog edits a copy, so cancelling leaves the chosen engine as it was.
  std::memcpy(name, AnalysisOptions.engine, sizeof name);
  // Pairs of label and pattern, each ended by 0; the literal's own terminator supplies the second
  // 0 that closes the list.
  static const WCHAR filter[] = u"すべてのファイル(*.*)\0*.*\0";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = MainWindow();
  dialog.lpstrFilter = filter;
  dialog.lpstrFile = name;
  dialog.nMaxFile = EnginePathSize;
  dialog.lpstrTitle = u"エンジンを選ぶ";
  if (!GetOpenFileNameW(&dialog)) return;
  std::memcpy(AnalysisOptions.engine, name, sizeof name);
  if (!SaveAnalysisSettings()) ShowWarningMessage(u"設定ファイルを保存できませんでした。");
  // A running engine gives way to the new one.
  if (Link.process != nullptr) {
    StopExactSearch();
    StopEngine(&Link);
    DropTimer();
    // Without analysis or a game the new engine is not started yet; EnsureEngine does that when a
    // command needs it.
    if (AnalysisOn || EngineGameSide != 0) {
      if (!EnsureEngine()) {
        AnalysisOn = 0;
        EngineGameSide = 0;
        SetChecks();
        HideAnalysisWindow();
      }
    }
  }
  InvalidateBoard();
}

void AnalyseCommand() {
  EnsureSettings();
  if (AnalysisOn) {
    AnalysisOn = 0;
    StopSearch(&Link.session, GetTickCount());
    PumpEngine(&Link, 0, GetTickCount());
    StopExactSearch();
    SetChecks();
    HideAnalysisWindow();
    InvalidateBoard();
    return;
  }
  // The engine comes before any change of state, so a failed start or a cancelled choice leaves a
  // running game's flags alone.
  if (!EnsureEngine()) return;
  EngineGameSide = 0;
  GameMoveAsked = false;
  AnalysisOn = 1;
  PositionDirty = true;
  SentKeyValid = false;
  SetChecks();
  ShowAnalysisWindow();
  InvalidateBoard();
}

void CandidateLinesCommand(UINT id) {
  EnsureSettings();
  AnalysisOptions.lines = 1 + 2 * static_cast<std::int32_t>(id - CommandLines1);
  SaveAnalysisSettings();
  SetChecks();
  SentKeyValid = false;  // asked again with the new number
  InvalidateBoard();
}

void TakeLineCommand() {
  if (ShownLine(SelectedLine) == nullptr) {
    ShowInfoMessage(u"棋譜に入れる読み筋がありません。");
    return;
  }
  TakeCandidateLine(SelectedLine);
}

std::int32_t TakeCandidateLine(std::int32_t i) {
  const CandidateLine* shown = ShownLine(i);
  if (shown == nullptr) return 0;
  const CandidateLine line = *shown;  // the record's change may refresh the session
  MoveNode* start = GetCurrentNode();
  std::int32_t taken = 0;
  const WCHAR* reason = nullptr;
  for (; taken < line.moveCount; ++taken) {
    const std::int32_t row = line.moves[taken] / EngineBoardSize;
    const std::int32_t col = line.moves[taken] % EngineBoardSize;
    if (CellAt(row, col) != Empty) {
      reason = u"石のある点に着手しています";
      break;
    }
    // Moves already in the record are walked through and counted as taken, so a line that shares
    // its beginning with a variation adds just the moves after the fork.
    if (FollowChildAt(row, col)) continue;
    if (ChildCount() >= MaxChildren) {
      reason = u"一つの局面の変化は15までです";
      break;
    }
    if (AllocateNode() == nullptr) {
      reason = u"棋譜の手数は1023までです";
      break;
    }
    if (!PlayMove(row, col)) {
      reason = u"棋譜に入りません";
      break;
    }
  }
  // The board returns to where it was, on success and on failure. Moves entered before a failure
  // stay in the record as a variation.
  JumpToNode(start);
  InvalidateBoard();
  if (reason != nullptr) {
    static WCHAR text[256];
    // The first move left out is taken + 1: a line of 7 stopped with 4 taken is reported from move
    // 5 on.
    wsprintfW(text, u"読み筋%d手のうち%d手目から先は棋譜に入れませんでした（%s）。", line.moveCount, taken + 1, reason);
    ShowWarningMessage(text);
    return 0;
  }
  return 1;
}

void EngineGameCommand(UINT id) {
  EnsureSettings();
  if (id == CommandStopGame) {
    EngineGameSide = 0;
    GameMoveAsked = false;
    // Only the search ends: the process and its timer go on, so the next command needs no new
    // start.
    StopSearch(&Link.session, GetTickCount());
    SetChecks();
    return;
  }
  if (!EnsureEngine()) return;
  if (AnalysisOn) {
    AnalysisOn = 0;
    StopExactSearch();
    HideAnalysisWindow();
  }
  EngineGameSide = id == CommandPlayBlack ? White : Black;
  GameMoveAsked = false;
  PositionDirty = true;
  SentKeyValid = false;
  SetChecks();
  InvalidateBoard();
}

void EngineInfoCommand() {
  EnsureSettings();
  static WCHAR text[4096];
  text[0] = 0;
  Append(text, 4096, u"エンジン: ");
  Append(text, 4096, AnalysisOptions.engine[0] != 0 ? AnalysisOptions.engine : u"（未選択）");
  Append(text, 4096, u"\r\n");
  if (Link.process == nullptr) {
    Append(text, 4096, u"起動していません。");
  } else {
    if (Link.session.about[0] != 0) {
      AppendBytes(text, 4096, Link.session.about);
      Append(text, 4096, u"\r\n");
    }
    if (!Link.session.extensions) Append(text, 4096, u"検討用の拡張命令がないため、最善手だけを表示します。\r\n");
    if (Link.session.forbidAgrees == 0) {
      Append(text, 4096, u"注意: エンジンの禁点がGridletの禁点と一致しません。\r\n");
    }
    for (std::int32_t i = 9; i >= 0; --i) {
      if (const char* message = SessionMessage(&Link.session, i)) {
        AppendBytes(text, 4096, message);
        Append(text, 4096, u"\r\n");
      }
    }
  }
  ShowInfoMessage(text);
}
