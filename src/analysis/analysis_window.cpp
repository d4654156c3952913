// The analysis window: a tool window beside the main window listing the
// engine's candidate lines (rank, move, evaluation, winrate, depth, nodes,
// speed, the line), then the engine's state and Gridlet's exact answers.
// A click selects a line, a double click plays it into the record; keys go
// to the main window, so the record can be stepped from here too.
#include <cstdio>
#include <cstring>

#include "analysis/analysis_app.h"
#include "analysis/exact.h"
#include "engine/vct.h"
#include "platform/controls.h"
#include "record/record.h"
#include "shell/app.h"
#include "text/text.h"

namespace {

const WCHAR ClassName[] = u"GridletAnalysis";
constexpr std::int32_t WindowWidth = 820;
constexpr std::int32_t RowHeight = 20;
constexpr std::int32_t TopMargin = 4;
constexpr std::int32_t StatusRows = 4;
constexpr DWORD DoubleClickTime = 500;
// The left edge of each column: rank, move, evaluation, winrate, depth,
// nodes, speed, line.
constexpr std::int32_t ColumnX[8] = {6, 36, 80, 180, 240, 300, 366, 446};
constexpr const char16_t* ColumnNames[8] = {u"順位", u"着手", u"評価", u"勝率", u"深さ", u"ノード", u"速度", u"読み筋"};
constexpr std::int32_t FieldSize = 256;

bool ClassRegistered = false;
HFONT ListFont = nullptr;
DWORD LastClickTime = 0;
std::int32_t LastClickRow = -1;

void Append(WCHAR* buffer, std::int32_t capacity, const WCHAR* text) {
  std::int32_t n = TextLength(buffer);
  while (*text != 0 && n < capacity - 1) buffer[n++] = *text++;
  buffer[n] = 0;
}

void AppendAscii(WCHAR* buffer, std::int32_t capacity, const char* text) {
  std::int32_t n = TextLength(buffer);
  while (*text != 0 && n < capacity - 1) buffer[n++] = static_cast<WCHAR>(static_cast<unsigned char>(*text++));
  buffer[n] = 0;
}

void AppendPoint(WCHAR* buffer, std::int32_t capacity, std::int32_t point) {
  WCHAR name[PointNameSize];
  FormatPointName(ToPointIndex(point / EngineBoardSize, point % EngineBoardSize), name);
  Append(buffer, capacity, name);
}

// 1234 -> "1234", 12345 -> "12.3k", 1234567 -> "1.2M".
void AppendCount(WCHAR* buffer, std::int32_t capacity, std::int64_t n) {
  char text[32];
  if (n >= 10000000) {
    std::snprintf(text, sizeof text, "%lldM", static_cast<long long>(n / 1000000));
  } else if (n >= 1000000) {
    std::snprintf(text, sizeof text, "%.1fM", static_cast<double>(n) / 1e6);
  } else if (n >= 10000) {
    std::snprintf(text, sizeof text, "%lldk", static_cast<long long>(n / 1000));
  } else {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n));
  }
  AppendAscii(buffer, capacity, text);
}

// The colour that wins (+M) or loses (-M) as seen from the side to move.
void AppendEvaluation(WCHAR* buffer, std::int32_t capacity, const CandidateLine& line, std::int32_t toMove) {
  char text[32];
  switch (line.eval) {
    case EvalKind::Score:
      std::snprintf(text, sizeof text, "%+d", line.evalValue);
      AppendAscii(buffer, capacity, text);
      return;
    case EvalKind::Win:
    case EvalKind::Loss: {
      const std::int32_t winner = line.eval == EvalKind::Win ? toMove : (toMove ^ 3);
      Append(buffer, capacity, winner == Black ? u"黒勝ち " : u"白勝ち ");
      std::snprintf(text, sizeof text, "%d", line.evalValue);
      AppendAscii(buffer, capacity, text);
      Append(buffer, capacity, u"手");
      return;
    }
    case EvalKind::None:
      Append(buffer, capacity, u"-");
      return;
  }
}

// The eight fields of line i.
bool RowFields(std::int32_t i, WCHAR fields[8][FieldSize]) {
  const CandidateLine* line = ShownLine(i);
  if (line == nullptr) return false;
  for (std::int32_t f = 0; f < 8; ++f) fields[f][0] = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%d", line->rank);
  AppendAscii(fields[0], FieldSize, text);
  AppendPoint(fields[1], FieldSize, line->moves[0]);
  AppendEvaluation(fields[2], FieldSize, *line, CurrentEngineSession()->position.toMove);
  if (line->winrate >= 0) {
    std::snprintf(text, sizeof text, "%.1f%%", line->winrate * 100.0);
    AppendAscii(fields[3], FieldSize, text);
  } else {
    Append(fields[3], FieldSize, u"-");
  }
  if (line->depth > 0) {
    std::snprintf(text, sizeof text, line->selDepth > line->depth ? "%d-%d" : "%d", line->depth, line->selDepth);
    AppendAscii(fields[4], FieldSize, text);
  } else {
    Append(fields[4], FieldSize, u"-");
  }
  if (line->nodes > 0) {
    AppendCount(fields[5], FieldSize, line->nodes);
  } else {
    Append(fields[5], FieldSize, u"-");
  }
  if (line->speed > 0) {
    AppendCount(fields[6], FieldSize, line->speed);
    Append(fields[6], FieldSize, u"/s");
  } else {
    Append(fields[6], FieldSize, u"-");
  }
  for (std::int32_t m = 0; m < line->moveCount; ++m) {
    if (m > 0) Append(fields[7], FieldSize, u" ");
    AppendPoint(fields[7], FieldSize, line->moves[m]);
  }
  return true;
}

void AppendExact(WCHAR* buffer, std::int32_t capacity, std::int32_t value, std::int32_t bound) {
  char text[32];
  if (value == ExactPending) {
    Append(buffer, capacity, u"探索中…");
  } else if (value == ExactStopped) {
    Append(buffer, capacity, u"中止");
  } else if (value == ExactNone) {
    Append(buffer, capacity, u"なし");
  } else {
    std::snprintf(text, sizeof text, "%d", value);
    Append(buffer, capacity, u"あり ");
    AppendAscii(buffer, capacity, text);
    Append(buffer, capacity, bound ? u"手以内" : u"手");
  }
}

// Status line r (0 ... StatusRows - 1) into buffer.
void StatusLine(std::int32_t r, WCHAR* buffer, std::int32_t capacity) {
  buffer[0] = 0;
  const EngineSession* s = CurrentEngineSession();
  const ExactAnswers& a = CurrentExactAnswers();
  const std::int32_t vcf = a.vcf.load(std::memory_order_acquire);
  const std::int32_t shortest = a.vcfShortest.load(std::memory_order_acquire);
  const std::int32_t vct = a.vct.load(std::memory_order_acquire);
  switch (r) {
    case 0: {
      Append(buffer, capacity, u"エンジン: ");
      static WCHAR about[AboutTextSize];
      std::int32_t n = 0;
      // The name="…" of ABOUT, or the whole answer.
      const char* p = std::strstr(s->about, "name=\"");
      const char* q = p != nullptr ? p + 6 : s->about;
      while (*q != 0 && *q != '"' && n < AboutTextSize - 1) about[n++] = static_cast<WCHAR>(static_cast<unsigned char>(*q++));
      about[n] = 0;
      Append(buffer, capacity, n > 0 ? about : u"-");
      Append(buffer, capacity, u"   ");
      switch (s->state) {
        case EngineState::Off: Append(buffer, capacity, u"停止"); break;
        case EngineState::Starting: Append(buffer, capacity, u"起動中…"); break;
        case EngineState::Ready: Append(buffer, capacity, u"探索終了"); break;
        case EngineState::Thinking: Append(buffer, capacity, u"検討中"); break;
        case EngineState::Failed: Append(buffer, capacity, u"異常"); break;
      }
      if (s->forbidAgrees == 0) Append(buffer, capacity, u"   注意: 禁点がGridletと一致しません");
      return;
    }
    case 1:
      Append(buffer, capacity, u"四追い（Gridlet・厳密）: ");
      if (vcf > 0 && shortest > 0) {
        AppendExact(buffer, capacity, shortest, 0);
      } else {
        AppendExact(buffer, capacity, vcf, vcf > 0);
      }
      return;
    case 2:
      Append(buffer, capacity, u"三追い 7手以内（Gridlet・厳密）: ");
      AppendExact(buffer, capacity, vct, 0);
      return;
    case 3: {
      const CandidateLine* best = ShownLine(0);
      const bool gridletWins = vcf > 0 || vct > 0;
      const bool gridletNone = vcf == ExactNone && vct == ExactNone;
      if (best != nullptr && best->eval == EvalKind::Win) {
        Append(buffer, capacity, u"エンジンの勝ち読み: ");
        if (gridletWins) {
          Append(buffer, capacity, u"一致（Gridletも手番の勝ちを確認）");
        } else if (gridletNone) {
          Append(buffer, capacity, u"未確認（Gridletの四追い・三追い7手以内に勝ちなし）");
        } else {
          Append(buffer, capacity, u"確認中…");
        }
      } else if (best != nullptr && best->eval == EvalKind::Loss && gridletWins) {
        Append(buffer, capacity, u"エンジンの負け読み: 矛盾（Gridletは手番の勝ちを発見）");
      } else if (best != nullptr && gridletWins) {
        Append(buffer, capacity, u"Gridletは手番の勝ちを発見（エンジンは勝ちを示していません）");
      }
      return;
    }
    default:
      return;
  }
}

std::int32_t RowTop(std::int32_t row) { return TopMargin + row * RowHeight; }

std::int32_t WindowHeight() { return RowTop(1 + 5 + 1 + StatusRows) + TopMargin; }

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SelectObject(dc, GetStockObject(DC_PEN));
  SelectObject(dc, GetStockObject(DC_BRUSH));
  SetDCPenColor(dc, RGB(255, 255, 255));
  SetDCBrushColor(dc, RGB(255, 255, 255));
  Rectangle(dc, 0, 0, client.right, client.bottom);
  if (ListFont != nullptr) SelectObject(dc, ListFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  SetTextColor(dc, RGB(80, 80, 80));
  for (std::int32_t c = 0; c < 8; ++c) TextOutW(dc, ColumnX[c], RowTop(0), ColumnNames[c], TextLength(ColumnNames[c]));
  static WCHAR fields[8][FieldSize];
  const std::int32_t count = ShownLineCount();
  for (std::int32_t i = 0; i < count && i < 5; ++i) {
    if (!RowFields(i, fields)) continue;
    if (i == SelectedLine) {
      SetDCPenColor(dc, RGB(200, 220, 255));
      SetDCBrushColor(dc, RGB(200, 220, 255));
      Rectangle(dc, 0, RowTop(i + 1), client.right, RowTop(i + 2));
    }
    SetTextColor(dc, i == 0 ? RGB(200, 0, 0) : RGB(0, 0, 0));
    for (std::int32_t c = 0; c < 8; ++c) TextOutW(dc, ColumnX[c], RowTop(i + 1) + 2, fields[c], TextLength(fields[c]));
  }
  static WCHAR status[512];
  SetTextColor(dc, RGB(0, 0, 120));
  for (std::int32_t r = 0; r < StatusRows; ++r) {
    StatusLine(r, status, 512);
    TextOutW(dc, ColumnX[0], RowTop(7 + r), status, TextLength(status));
  }
  EndPaint(window, &paint);
}

void OnClick(HWND window, LPARAM lParam) {
  const std::int32_t y = static_cast<std::int16_t>(HIWORD(lParam));
  const std::int32_t row = (y - TopMargin) / RowHeight - 1;
  if (y < TopMargin || row < 0 || row >= ShownLineCount()) return;
  const DWORD now = GetTickCount();
  const bool twice = row == LastClickRow && now - LastClickTime <= DoubleClickTime;
  LastClickRow = twice ? -1 : row;
  LastClickTime = now;
  SelectedLine = row;
  InvalidateRect(window, nullptr, TRUE);
  if (twice) TakeCandidateLine(row);
}

LRESULT CALLBACK AnalysisWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN:
      OnClick(window, lParam);
      return 0;
    case WM_KEYDOWN:
      // Stepping the record works from here as from the board.
      return SendMessageW(MainWindow(), WM_KEYDOWN, wParam, lParam);
    case WM_CLOSE:
      if (AnalysisOn) AnalyseCommand();  // closing the window ends 検討
      HideAnalysisWindow();
      return 0;
    case WM_DESTROY:
      if (AnalysisWindow == window) AnalysisWindow = nullptr;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

bool EnsureWindow() {
  if (AnalysisWindow != nullptr) return true;
  if (!ClassRegistered) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = AnalysisWindowProc;
    wc.hInstance = AppInstance();
    wc.hCursor = static_cast<HCURSOR>(LoadImageW(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = ClassName;
    if (RegisterClassExW(&wc) == 0) return false;
    ClassRegistered = true;
  }
  if (ListFont == nullptr) {
    LOGFONTW font{};
    font.lfHeight = -14;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = FIXED_PITCH | FF_DONTCARE;
    ListFont = CreateFontIndirectW(&font);
  }
  RECT rect{0, 0, WindowWidth, WindowHeight()};
  const DWORD style = WS_CAPTION | WS_SYSMENU;
  AdjustWindowRectEx(&rect, style, FALSE, 0);
  // Beside the main window, at its right: the board stays in sight.
  RECT main;
  GetWindowRect(MainWindow(), &main);
  AnalysisWindow = CreateWindowExW(0, ClassName, u"検討", style, main.right + 4, main.top, rect.right - rect.left,
                                   rect.bottom - rect.top, MainWindow(), nullptr, AppInstance(), nullptr);
  return AnalysisWindow != nullptr;
}

}  // namespace

void ShowAnalysisWindow() {
  const bool made = AnalysisWindow == nullptr;
  if (!EnsureWindow()) return;
  if (!made) {
    // Back beside the main window, wherever that went meanwhile.
    RECT main;
    RECT own;
    GetWindowRect(MainWindow(), &main);
    GetWindowRect(AnalysisWindow, &own);
    SetWindowPos(AnalysisWindow, nullptr, main.right + 4, main.top, own.right - own.left, own.bottom - own.top, 0);
  }
  ShowWindow(AnalysisWindow, SW_SHOWNOACTIVATE);
  // Kept above the main window by the window manager, as the library window is.
  MakeTransientFor(AnalysisWindow, MainWindow());
  InvalidateRect(AnalysisWindow, nullptr, TRUE);
}

void HideAnalysisWindow() {
  if (AnalysisWindow != nullptr) ShowWindow(AnalysisWindow, SW_HIDE);
}

void RefreshAnalysisWindow() {
  if (AnalysisWindow != nullptr) InvalidateRect(AnalysisWindow, nullptr, TRUE);
}

std::int32_t AnalysisRowText(std::int32_t i, WCHAR* buffer, std::int32_t capacity) {
  buffer[0] = 0;
  static WCHAR fields[8][FieldSize];
  if (!RowFields(i, fields)) return 0;
  for (std::int32_t c = 0; c < 8; ++c) {
    if (c > 0) Append(buffer, capacity, u" | ");
    Append(buffer, capacity, fields[c]);
  }
  return TextLength(buffer);
}

std::int32_t AnalysisStatusText(WCHAR* buffer, std::int32_t capacity) {
  buffer[0] = 0;
  static WCHAR line[512];
  for (std::int32_t r = 0; r < StatusRows; ++r) {
    StatusLine(r, line, 512);
    if (line[0] == 0) continue;
    if (buffer[0] != 0) Append(buffer, capacity, u"\n");
    Append(buffer, capacity, line);
  }
  return TextLength(buffer);
}
