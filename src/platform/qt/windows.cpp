// Window classes, windows and their widgets, geometry, painting and dropped
// files of the window part, on Qt 6 Widgets. The queue that the widgets'
// input goes to is queue.cpp's, the held keys are keys.cpp's.
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/qt/internal.h"

namespace {

// ---------------------------------------------------------------------------
// Classes
// ---------------------------------------------------------------------------

constexpr int MaxClasses = 16;

struct ClassRecord {
  std::u16string name;
  WNDPROC proc;
  HICON icon;
  HICON smallIcon;
  HCURSOR cursor;
  HBRUSH background;
};

ClassRecord Classes[MaxClasses];
int ClassCount = 0;

// Window procedure of the built-in dialog class; a template dialog's
// messages go to its DLGPROC instead (see DispatchToWindow).
LRESULT DialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------

// Live windows in creation order (WM_PAINT goes to the first invalid one).
std::vector<WindowRecord*> Windows;
std::unordered_set<WindowRecord*> LiveWindows;


// The user's move or resize counts as ended after this long without a
// further geometry change.
constexpr int SizeMoveQuietMs = 300;
// While a pointer button is held the end is looked for this often; after its
// release the window manager's last geometry is waited for this long.
constexpr int ButtonPollMs = 50;
constexpr int ReleaseSettleMs = 150;
// Geometry reports that follow the program's own changes (creation,
// showing, SetWindowPos) within this time are the window system settling.
constexpr DWORD SettleMs = 500;

// ---------------------------------------------------------------------------
// Dropped files
// ---------------------------------------------------------------------------

struct DropRecord {
  std::vector<std::u16string> names;
};
std::unordered_set<DropRecord*> LiveDrops;

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

DWORD Now() { return GetTickCount(); }

bool TickBefore(DWORD now, DWORD limit) { return static_cast<std::int32_t>(now - limit) < 0; }


bool InputAllowed(const WindowRecord* record) {
  return record && !record->destroying && record->disabled == 0;
}

// The frame a window manager draws around a top-level widget, as Qt learns
// it once the window is shown; none without a window manager. The offscreen
// platform's own margins are no frame anyone sees. The last one learnt is the
// one AdjustWindowRectEx adds for windows to come.
QMargins FrameExtents;

bool CountsFrames() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QMargins FrameMarginsOf(QWidget* frame) {
  if (!CountsFrames() || !frame || !frame->isWindow() || !frame->windowHandle()) return QMargins();
  return frame->windowHandle()->frameMargins();
}

// The client widget's size inside the outer rectangle.
QSize InnerSize(const WindowRecord* record) {
  QSize size = record->outer.size().shrunkBy(record->extents);
  return QSize(std::max(size.width(), 1), std::max(size.height(), 1));
}

// The outer rectangle around the widget's geometry as Qt reports it.
QRect OuterOf(QWidget* frame, const QMargins& extents) {
  QRect inner = frame->geometry();
  return QRect(inner.topLeft() - QPoint(extents.left(), extents.top()), inner.size().grownBy(extents));
}

int ClientHeightOf(const WindowRecord* record) {
  int height = InnerSize(record).height();
  if (record->menu) height -= MenuBarHeight();
  return std::max(height, 0);
}

void LayOut(WindowRecord* record) {
  if (!record->frame || !record->client) return;
  int width = record->frame->width();
  int menuHeight = record->menu ? MenuBarHeight() : 0;
  if (record->menuBar) {
    record->menuBar->setGeometry(0, 0, width, menuHeight);
    record->menuBar->setVisible(record->menu != nullptr);
  }
  record->client->setGeometry(0, menuHeight, width,
                              std::max(record->frame->height() - menuHeight, 0));
}

}  // namespace

// A user move or resize has changed the geometry: (re)start the quiet timer
// whose end posts WM_EXITSIZEMOVE.
void NoteUserSizeMove(WindowRecord* record) {
  if (!record || !record->sizeMoveTimer || record->destroying) return;
  record->sizeMoveTimer->start(SizeMoveQuietMs);
}

// A geometry report from Qt: the program's own change, the window system
// settling after creation, showing or SetWindowPos, or the user. Where the
// window system puts the widget elsewhere than asked (the offscreen platform
// keeps windows clear of the screen edge), the difference is learnt while
// settling and taken off later reports.
void NoteGeometry(WindowRecord* record) {
  if (!record || !record->frame || record->destroying) return;
  QMargins margins = FrameMarginsOf(record->frame);
  if (margins != record->extents) {
    // The window manager has framed the window, or changed its frame: the
    // client area keeps the size the program gave it and the outer rectangle
    // grows around it. No sizing of the user's.
    record->extents = margins;
    if (!margins.isNull()) FrameExtents = margins;
    record->outer = OuterOf(record->frame, margins).translated(-record->offset);
    record->expected = record->outer;
    ResizePicture(record);
    LayOut(record);
    return;
  }
  QRect actual = OuterOf(record->frame, record->extents);
  if (TickBefore(Now(), record->settleUntil) && actual.size() == record->expected.size()) {
    record->offset = actual.topLeft() - record->expected.topLeft();
    record->outer = record->expected;
  } else {
    // A resize by the left or top edge moves the corner as well.
    record->outer = actual.translated(-record->offset);
  }
  ResizePicture(record);
  LayOut(record);
  if (record->outer != record->expected) NoteUserSizeMove(record);
}

namespace {

// Asks Qt for the layer's outer rectangle. On X11 the corner is the frame's
// (Qt then asks the window manager to keep the frame's top-left corner where
// it is put); elsewhere it is the widget's own.
void ApplyGeometry(WindowRecord* record) {
  record->expected = record->outer;
  record->settleUntil = Now() + SettleMs;
  QSize inner = InnerSize(record);
  if (!(record->style & WS_THICKFRAME)) record->frame->setFixedSize(inner);
  if (CountsFrames()) {
    record->frame->resize(inner);
    record->frame->move(record->outer.topLeft() + record->offset);
  } else {
    record->frame->setGeometry(QRect(record->outer.topLeft() + record->offset, inner));
  }
}


WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = 0;
  if (buttons & Qt::LeftButton) flags |= 0x0001;
  if (buttons & Qt::RightButton) flags |= 0x0002;
  if (modifiers & Qt::ShiftModifier) flags |= 0x0004;
  if (modifiers & Qt::ControlModifier) flags |= 0x0008;
  if (buttons & Qt::MiddleButton) flags |= 0x0010;
  return flags;
}

void PostMousePress(WindowRecord* record, QMouseEvent* event) {
  if (!InputAllowed(record)) return;
  SyncModifiers(event->modifiers());
  UINT message = 0;
  if (event->button() == Qt::LeftButton) message = WM_LBUTTONDOWN;
  if (event->button() == Qt::RightButton) message = WM_RBUTTONDOWN;
  if (!message) return;
  QPoint at = event->position().toPoint();
  PostMessageW(HandleOf(record), message, MouseKeyFlags(event->buttons(), event->modifiers()),
       MAKELPARAM(at.x(), at.y()));
}

}  // namespace

// ===========================================================================
// Widgets
// ===========================================================================

ClientWidget::ClientWidget(WindowRecord* owner, QWidget* parent) : QWidget(parent), record(owner) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_KeyCompression, false);
}

// Tab and Shift+Tab are the program's keys, not focus navigation.
bool ClientWidget::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

bool ClientWidget::focusNextPrevChild(bool) { return false; }

void ClientWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), BackgroundOf(record));
  if (record) painter.drawImage(0, 0, record->picture);
}

void ClientWidget::keyPressEvent(QKeyEvent* event) {
  int virtualKey = VirtualKeyOf(event);
  if (!virtualKey) return;
  if (!event->isAutoRepeat()) RememberPressed(event->nativeScanCode(), virtualKey);
  RecordKeyHeld(virtualKey, true);
  if (!InputAllowed(record)) return;
  LPARAM lParam = 1 | (static_cast<LPARAM>(event->nativeScanCode() & 0xFF) << 16);
  if (event->isAutoRepeat()) lParam |= static_cast<LPARAM>(1) << 30;
  PostMessageW(HandleOf(record), WM_KEYDOWN, static_cast<WPARAM>(virtualKey), lParam);
}

void ClientWidget::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;
  int virtualKey = ForgetPressed(event->nativeScanCode());
  if (!virtualKey) virtualKey = VirtualKeyOf(event);
  if (!virtualKey) return;
  RecordKeyHeld(virtualKey, false);
  if (!InputAllowed(record)) return;
  LPARAM lParam = 1 | (static_cast<LPARAM>(event->nativeScanCode() & 0xFF) << 16) |
                  (static_cast<LPARAM>(3) << 30);
  PostMessageW(HandleOf(record), WM_KEYUP, static_cast<WPARAM>(virtualKey), lParam);
}

void ClientWidget::mousePressEvent(QMouseEvent* event) { PostMousePress(record, event); }

// The class asks for no double-click messages: the second press of a double
// click is a press like the first.
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) { PostMousePress(record, event); }

void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!InputAllowed(record)) return;
  UINT message = 0;
  if (event->button() == Qt::LeftButton) message = WM_LBUTTONUP;
  if (event->button() == Qt::RightButton) message = WM_RBUTTONUP;
  if (!message) return;
  QPoint at = event->position().toPoint();
  PostMessageW(HandleOf(record), message, MouseKeyFlags(event->buttons(), event->modifiers()),
       MAKELPARAM(at.x(), at.y()));
}

void ClientWidget::focusOutEvent(QFocusEvent* event) {
  ReleaseHeldKeys();
  QWidget::focusOutEvent(event);
}

FrameWidget::FrameWidget(WindowRecord* owner, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), record(owner) {}

// The close box and the window manager's close request ask; the program
// decides (DefWindowProcW destroys), also while a modal box has disabled
// the window: it may stop what the box waits for and close then.
void FrameWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (record && !record->destroying) PostMessageW(HandleOf(record), WM_CLOSE, 0, 0);
}

void FrameWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  NoteGeometry(record);
}

void FrameWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  NoteGeometry(record);
}

void FrameWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) ReleaseHeldKeys();
  QWidget::changeEvent(event);
}

static bool HasLocalFiles(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}

void FrameWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (InputAllowed(record) && HasLocalFiles(event->mimeData())) event->acceptProposedAction();
}

void FrameWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (InputAllowed(record) && HasLocalFiles(event->mimeData())) event->acceptProposedAction();
}

void FrameWidget::dropEvent(QDropEvent* event) {
  if (!InputAllowed(record) || !HasLocalFiles(event->mimeData())) return;
  std::vector<std::u16string> names;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) names.push_back(ProgramFileName(url.toLocalFile()));
  event->acceptProposedAction();
  PostDroppedFiles(HandleOf(record), names);
}

// ===========================================================================
// Shared helpers
// ===========================================================================

WindowRecord* FindWindowRecord(HWND window) {
  auto* record = reinterpret_cast<WindowRecord*>(window);
  if (!record || !LiveWindows.count(record)) return nullptr;
  return record;
}

HWND HandleOf(WindowRecord* record) { return reinterpret_cast<HWND>(record); }

HWND TopLevelOfNative(WId id) {
  for (WindowRecord* record : Windows) {
    if (record->frame && record->frame->internalWinId() == id) return HandleOf(record);
  }
  return nullptr;
}

void AskToClose(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record && !record->destroying && !record->dialogProc) PostMessageW(window, WM_CLOSE, 0, 0);
}

// The menu bar is one line high.
int MenuBarHeight() {
  static int height = 0;
  if (height == 0) {
    QMenuBar probe;
    probe.setNativeMenuBar(false);
    probe.addMenu(QStringLiteral("X"));
    height = std::max(probe.sizeHint().height(), 1);
  }
  return height;
}

QString ShownTitle(const WCHAR* caption, HWND owner) {
  if (caption && caption[0] != 0) return ToQString(caption);
  for (WindowRecord* record = FindWindowRecord(owner); record;
       record = FindWindowRecord(record->owner))
    if (record->frame && !record->frame->windowTitle().isEmpty()) return record->frame->windowTitle();
  for (WindowRecord* record : Windows)
    if (record->classIndex >= 0 && record->frame && !record->frame->windowTitle().isEmpty())
      return record->frame->windowTitle();
  return QGuiApplication::applicationDisplayName();
}

bool CanRaise() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

QColor BackgroundOf(const WindowRecord* record) {
  QColor colour(Qt::white);
  if (record && record->classIndex >= 0 && record->classIndex < ClassCount)
    BrushColour(Classes[record->classIndex].background, &colour);
  return colour;
}

void ResizePicture(WindowRecord* record) {
  if (!record->client) return;
  QSize size(InnerSize(record).width(), ClientHeightOf(record));
  if (record->picture.size() == size) return;
  QImage grown(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_RGB32);
  grown.fill(BackgroundOf(record));
  if (!record->picture.isNull()) {
    QPainter painter(&grown);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, record->picture);
  }
  if (size.isEmpty()) grown = QImage();
  record->picture = grown;
  if (record->client) record->client->update();
}

void EnableWindowInput(HWND window, bool enable) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  if (enable) {
    if (record->disabled > 0) --record->disabled;
  } else {
    ++record->disabled;
  }
}

// The first invalid window that is shown, in creation order: the next
// WM_PAINT's.
HWND WindowToPaint() {
  for (WindowRecord* record : Windows)
    if (record->invalid && record->shown && !record->destroying && record->client) return HandleOf(record);
  return nullptr;
}

// ===========================================================================
// Window classes and windows
// ===========================================================================

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName) return 0;
  if (IS_INTRESOURCE(windowClass->lpszClassName)) return 0;
  std::u16string name(windowClass->lpszClassName);
  for (int i = 0; i < ClassCount; ++i)
    if (Classes[i].name == name) return 0;  // already registered
  if (ClassCount >= MaxClasses) return 0;
  ClassRecord& record = Classes[ClassCount++];
  record.name = name;
  record.proc = windowClass->lpfnWndProc;
  record.icon = windowClass->hIcon;
  record.smallIcon = windowClass->hIconSm;
  record.cursor = windowClass->hCursor;
  record.background = windowClass->hbrBackground;
  return static_cast<ATOM>(0xC000 + ClassCount - 1);
}

// The menu bar, and for a window with a caption or a sizing border the
// window manager's frame once one has been seen (none before: the frame
// then grows around the client when it comes, see NoteGeometry).
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD) {
  if (!rect) return FALSE;
  if (menu) rect->top -= MenuBarHeight();
  if (style & (WS_CAPTION | WS_THICKFRAME)) {
    rect->left -= FrameExtents.left();
    rect->top -= FrameExtents.top();
    rect->right += FrameExtents.right();
    rect->bottom += FrameExtents.bottom();
  }
  return TRUE;
}

// Builds the top-level widgets of a window of a registered class, or of
// the dialog class when className is null (template dialogs).
static WindowRecord* NewWindowRecord(int classIndex, DWORD style, DWORD exStyle, HWND owner) {
  auto* record = new WindowRecord{};
  record->classIndex = classIndex;
  record->proc = classIndex >= 0 ? Classes[classIndex].proc : DialogClassProc;
  record->style = style;
  record->exStyle = exStyle;
  record->owner = owner;
  Windows.push_back(record);
  LiveWindows.insert(record);
  return record;
}

static void ApplyIcon(WindowRecord* record) {
  if (record->classIndex < 0) return;
  const ClassRecord& cls = Classes[record->classIndex];
  QIcon icon;
  IconImages(cls.icon, &icon);
  IconImages(cls.smallIcon, &icon);
  if (!icon.isNull()) record->frame->setWindowIcon(icon);
  record->frame->setCursor(Qt::ArrowCursor);
}

static void FreeWindowRecord(WindowRecord* record) {
  LiveWindows.erase(record);
  Windows.erase(std::remove(Windows.begin(), Windows.end(), record), Windows.end());
  // Qt may still deliver events to the widgets until the deferred delete
  // runs: they must no longer reach this record.
  if (record->client) record->client->record = nullptr;
  if (auto* frame = dynamic_cast<FrameWidget*>(record->frame.data())) frame->record = nullptr;
  if (record->frame) {
    record->frame->hide();
    record->frame->deleteLater();
  }
  delete record->sizeMoveTimer;
  delete record;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE, void* parameter) {
  if (!className || IS_INTRESOURCE(className) || !QApplication::instance()) return nullptr;
  int classIndex = -1;
  for (int i = 0; i < ClassCount; ++i)
    if (Classes[i].name == className) classIndex = i;
  if (classIndex < 0) return nullptr;

  WindowRecord* record = NewWindowRecord(classIndex, style, exStyle, parent);
  HWND window = HandleOf(record);
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  auto* frame = new FrameWidget(record, flags);
  record->frame = frame;
  // A window with an owner is a tool window transient for it: it stays
  // above its owner and goes with it.
  if (WindowRecord* owner = FindWindowRecord(parent); owner && owner->frame && !(style & WS_CHILD)) {
    frame->setParent(owner->frame, flags | Qt::Tool);
  }
  frame->setWindowTitle(ShownTitle(title, parent));
  frame->setAcceptDrops((exStyle & WS_EX_ACCEPTFILES) != 0);
  auto* bar = new QMenuBar(frame);
  bar->setNativeMenuBar(false);
  bar->hide();
  record->menuBar = bar;
  record->client = new ClientWidget(record, frame);
  frame->setFocusProxy(record->client);
  record->sizeMoveTimer = new QTimer();
  record->sizeMoveTimer->setSingleShot(true);
  QObject::connect(record->sizeMoveTimer, &QTimer::timeout, [record]() {
    if (!LiveWindows.count(record) || record->destroying) return;
    // The sizing goes on while the window manager's drag holds a button,
    // however long the pointer rests; it ends once the button is let go
    // and the last geometry has come.
    if (PointerButtonHeld()) {
      record->buttonWasHeld = true;
      record->sizeMoveTimer->start(ButtonPollMs);
      return;
    }
    if (record->buttonWasHeld) {
      record->buttonWasHeld = false;
      record->sizeMoveTimer->start(ReleaseSettleMs);
      return;
    }
    PostMessageW(HandleOf(record), WM_EXITSIZEMOVE, 0, 0);
  });
  ApplyIcon(record);

  if (x == CW_USEDEFAULT) x = 0, y = 0;
  if (width == CW_USEDEFAULT) width = 640, height = 480;
  record->outer = QRect(x, y, std::max(width, 1), std::max(height, 1));
  // The frame a window manager will draw is not known before it draws it;
  // the one seen last stands in until then.
  if (style & (WS_CAPTION | WS_THICKFRAME)) record->extents = FrameExtents;
  ApplyGeometry(record);
  LayOut(record);
  ResizePicture(record);
  record->invalid = true;
  record->erase = true;

  if (menu) SetMenu(window, menu);
  if (SendMessageW(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(parameter)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  if (!FindWindowRecord(window)) return nullptr;  // destroyed inside WM_CREATE
  if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  return window;
}

BOOL ShowWindow(HWND window, int show) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->frame) return FALSE;
  BOOL wasVisible = record->shown ? TRUE : FALSE;
  if (show == 0) {
    record->shown = false;
    record->frame->hide();
    return wasVisible;
  }
  ApplyGeometry(record);
  if (show == SW_SHOWNOACTIVATE) {
    record->frame->setAttribute(Qt::WA_ShowWithoutActivating);
    record->frame->show();
  } else {
    record->frame->show();
    if (CanRaise()) record->frame->raise();
    record->frame->activateWindow();
    if (record->client) record->client->setFocus();
  }
  record->shown = true;
  record->invalid = true;
  record->erase = true;
  return wasVisible;
}

BOOL DestroyWindow(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || record->destroying) return FALSE;
  record->destroying = true;
  // Windows it owns go first, as the platform does.
  std::vector<WindowRecord*> owned;
  for (WindowRecord* other : Windows)
    if (other->owner == window && !other->destroying) owned.push_back(other);
  for (WindowRecord* other : owned) DestroyWindow(HandleOf(other));
  if (record->sizeMoveTimer) record->sizeMoveTimer->stop();
  DispatchToWindow(record, window, WM_DESTROY, 0, 0);
  KillTimersOf(window);
  ForgetWindowDcs(window);
  if (MenuRecord* menu = FindMenuRecord(record->menu)) menu->attachedTo = nullptr;
  record->menu = nullptr;
  FreeWindowRecord(record);
  return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
  WindowRecord* record = FindWindowRecord(window);
  switch (message) {
    case WM_CLOSE:
      if (record && record->dialogProc)
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);  // a dialog's close box is Cancel
      else
        DestroyWindow(window);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(window, &paint)) EndPaint(window, &paint);
      return 0;
    }
    default:
      return 0;
  }
}

BOOL GetClientRect(HWND window, RECT* rect) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !rect) return FALSE;
  rect->left = 0;
  rect->top = 0;
  if (record->client) {
    rect->right = InnerSize(record).width();
    rect->bottom = ClientHeightOf(record);
  } else {
    rect->right = record->frame ? record->frame->width() : 0;
    rect->bottom = record->frame ? record->frame->height() : 0;
  }
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !rect) return FALSE;
  QRect outer = record->client ? record->outer
                               : (record->frame ? OuterOf(record->frame, FrameMarginsOf(record->frame))
                                                : QRect());
  rect->left = outer.left();
  rect->top = outer.top();
  rect->right = outer.left() + outer.width();
  rect->bottom = outer.top() + outer.height();
  return TRUE;
}

// The program's own move and resize: remembered as expected, so the
// geometry reports it causes start no user sizing.
BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->frame) return FALSE;
  constexpr UINT NoSize = 0x0001, NoMove = 0x0002;
  QRect target = record->outer;
  if (!(flags & NoMove)) target.moveTo(x, y);
  if (!(flags & NoSize)) target.setSize(QSize(std::max(width, 1), std::max(height, 1)));
  record->outer = target;
  if (record->sizeMoveTimer) record->sizeMoveTimer->stop();
  record->buttonWasHeld = false;
  ApplyGeometry(record);
  LayOut(record);
  ResizePicture(record);
  return TRUE;
}

BOOL SetMenu(HWND window, HMENU menu) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->menuBar) return FALSE;
  MenuRecord* menuRecord = nullptr;
  if (menu) {
    menuRecord = FindMenuRecord(menu);
    if (!menuRecord) return FALSE;
  }
  if (MenuRecord* old = FindMenuRecord(record->menu)) old->attachedTo = nullptr;
  record->menu = menu;
  if (menuRecord) {
    menuRecord->attachedTo = window;
    BuildMenuBar(record->menuBar, menuRecord, window);
  } else {
    record->menuBar->clear();
  }
  LayOut(record);
  ResizePicture(record);
  return TRUE;
}

BOOL DrawMenuBar(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->menuBar) return FALSE;
  record->menuBar->update();
  return TRUE;
}


// ===========================================================================
// Painting
// ===========================================================================

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return FALSE;
  if (record->client) {
    record->invalid = true;
    if (erase) record->erase = true;
  }
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->client || !paint) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->fErase = record->erase ? TRUE : FALSE;
  if (record->erase && !record->picture.isNull()) record->picture.fill(BackgroundOf(record));
  paint->rcPaint = RECT{0, 0, record->picture.width(), record->picture.height()};
  record->invalid = false;
  record->erase = false;
  paint->hdc = CreateWindowDc(window);
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  WindowRecord* record = FindWindowRecord(window);
  if (paint && paint->hdc) DeleteDC(paint->hdc);
  if (!record) return FALSE;
  if (record->client) record->client->update();
  return TRUE;
}

HDC GetDC(HWND window) {
  if (window && !FindWindowRecord(window)) return nullptr;
  return CreateWindowDc(window);
}

int ReleaseDC(HWND window, HDC dc) {
  if (!dc) return 0;
  DeleteDC(dc);
  if (WindowRecord* record = FindWindowRecord(window))
    if (record->client) record->client->update();
  return 1;
}

// ===========================================================================
// Dropped files
// ===========================================================================

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT capacity) {
  auto* record = reinterpret_cast<DropRecord*>(drop);
  if (!record || !LiveDrops.count(record)) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(record->names.size());
  if (index >= record->names.size()) return 0;
  const std::u16string& name = record->names[index];
  if (!buffer) return static_cast<UINT>(name.size());
  if (capacity == 0) return 0;
  UINT length = std::min<UINT>(static_cast<UINT>(name.size()), capacity - 1);
  std::copy(name.begin(), name.begin() + length, buffer);
  buffer[length] = 0;
  return length;
}

void DragFinish(HDROP drop) {
  auto* record = reinterpret_cast<DropRecord*>(drop);
  if (!record || !LiveDrops.erase(record)) return;
  delete record;
}

void PostDroppedFiles(HWND window, const std::vector<std::u16string>& names) {
  auto* record = new DropRecord{names};
  LiveDrops.insert(record);
  PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(record), 0);
}

// Creates the window record of a template dialog around its Qt widget.
HWND NewDialogWindow(QWidget* widget, HWND owner, DLGPROC procedure) {
  WindowRecord* record = NewWindowRecord(-1, WS_POPUP, 0, owner);
  record->dialogProc = procedure;
  record->frame = widget;
  return HandleOf(record);
}

