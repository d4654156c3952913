// The message queue of the user-interface thread and the timers: posting,
// the order GetMessageW takes messages in, dispatching to window and dialog
// procedures, and WM_TIMER.
//
// Qt delivers input to the widgets (windows.cpp); their handlers only append
// MSG records to this queue. Window procedures run from DispatchMessageW and
// SendMessageW alone, so the order the program sees is the platform's:
// posted messages first, then WM_PAINT for an invalid window, then a due
// WM_TIMER.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/qt/internal.h"

namespace {

// Posted messages. Only the user-interface thread takes them out; the lock
// lets PostMessageW be called from a worker as the platform allows.
std::mutex QueueLock;
std::deque<MSG> Posted;
bool QuitPending = false;
int QuitCode = 0;

// ---------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------

struct TimerRecord {
  HWND window;
  UINT_PTR id;
  TIMERPROC proc;
  QTimer* timer;
  bool due;
};
std::vector<TimerRecord> Timers;  // in the order they were set
UINT_PTR NextFreeTimerId = 0x7F00;

void WakeQueue() {
  QAbstractEventDispatcher* dispatcher =
      QAbstractEventDispatcher::instance(QCoreApplication::instance()
                                             ? QCoreApplication::instance()->thread()
                                             : nullptr);
  if (dispatcher) dispatcher->wakeUp();
}

int FindTimer(HWND window, UINT_PTR id) {
  for (size_t i = 0; i < Timers.size(); ++i)
    if (Timers[i].window == window && Timers[i].id == id) return static_cast<int>(i);
  return -1;
}

void RemoveTimerAt(int index) {
  Timers[index].timer->stop();
  delete Timers[index].timer;
  Timers.erase(Timers.begin() + index);
}

}  // namespace

// ===========================================================================
// Shared with the other files
// ===========================================================================

LRESULT DispatchToWindow(WindowRecord* record, HWND window, UINT message, WPARAM wParam,
                         LPARAM lParam) {
  if (record->dialogProc) {
    INT_PTR handled = record->dialogProc(window, message, wParam, lParam);
    if (message == WM_INITDIALOG) return handled;
    if (handled) return handled;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return record->proc(window, message, wParam, lParam);
}

bool IsInputMessage(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_COMMAND:
    case WM_DROPFILES:
      return true;
    default:
      return message >= WM_LBUTTONDOWN && message <= 0x020E;
  }
}

// A message refused for a disabled window: a drop handle is released so
// the names do not leak.
void DropInputFor(const MSG& message) {
  if (message.message == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(message.wParam));
}

void KillTimersOf(HWND window) {
  for (int i = static_cast<int>(Timers.size()) - 1; i >= 0; --i)
    if (Timers[i].window == window) RemoveTimerAt(i);
}

int FetchNextMessage(MSG* message, bool wait, bool allowQuit, const bool* stop) {
  for (;;) {
    if (stop && *stop) return FetchNone;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    {
      std::lock_guard<std::mutex> lock(QueueLock);
      if (!Posted.empty()) {
        *message = Posted.front();
        Posted.pop_front();
        return FetchMessage;
      }
      if (allowQuit && QuitPending) {
        QuitPending = false;
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(QuitCode), 0, GetTickCount(), {0, 0}};
        return FetchQuit;
      }
    }
    if (HWND invalid = WindowToPaint()) {
      *message = MSG{invalid, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
      return FetchMessage;
    }
    for (TimerRecord& timer : Timers)
      if (timer.due) {
        timer.due = false;
        *message = MSG{timer.window, WM_TIMER, timer.id,
                       reinterpret_cast<LPARAM>(timer.proc), GetTickCount(), {0, 0}};
        return FetchMessage;
      }
    if (!wait) return FetchNone;
    // A Qt dialog that ends (a message box button, the file dialog) does so
    // inside this call; the stop flag lets its modal loop see it at once.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

// ===========================================================================
// Message loop
// ===========================================================================

BOOL GetMessageW(MSG* message, HWND, UINT, UINT) {
  if (!message || !QCoreApplication::instance()) return -1;
  int fetched = FetchNextMessage(message, true, true);
  return fetched == FetchQuit ? FALSE : TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
  if (!message) return 0;
  if (message->message == WM_TIMER && message->lParam != 0) {
    // Only a timer that is still set calls its procedure.
    if (FindTimer(message->hwnd, message->wParam) < 0) return 0;
    reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam,
                                                 GetTickCount());
    return 0;
  }
  WindowRecord* record = FindWindowRecord(message->hwnd);
  if (!record || record->destroying) return 0;
  return DispatchToWindow(record, message->hwnd, message->message, message->wParam,
                          message->lParam);
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  return DispatchToWindow(record, window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard<std::mutex> lock(QueueLock);
    Posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), {0, 0}});
  }
  WakeQueue();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  std::lock_guard<std::mutex> lock(QueueLock);
  QuitPending = true;
  QuitCode = exitCode;
}

// ===========================================================================
// Timers
// ===========================================================================

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
  if (window && !FindWindowRecord(window)) return 0;
  if (!QCoreApplication::instance()) return 0;
  if (!window) id = NextFreeTimerId++;  // a thread timer gets an id of its own
  int index = FindTimer(window, id);
  if (index < 0) {
    Timers.push_back(TimerRecord{window, id, procedure, new QTimer(), false});
    index = static_cast<int>(Timers.size()) - 1;
    QTimer* timer = Timers[index].timer;
    // A coarse Qt timer may fire up to 5% early; a tick never comes before
    // its interval on the platform the program was written for.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, [window, id]() {
      int at = FindTimer(window, id);
      if (at >= 0) Timers[at].due = true;  // one pending WM_TIMER per timer at most
    });
  }
  TimerRecord& record = Timers[index];
  record.proc = procedure;
  record.due = false;
  record.timer->start(static_cast<int>(std::max<UINT>(milliseconds, 10)));
  return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  int index = FindTimer(window, id);
  if (index < 0) return FALSE;
  RemoveTimerAt(index);
  return TRUE;
}
