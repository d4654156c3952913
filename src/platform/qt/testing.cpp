// The test seam of the window part (platform/testing.h) and the backend's
// own probes (probe.h).
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

#include "platform/qt/internal.h"
#include "platform/qt/probe.h"

namespace {

// Drives the Qt window backend without a user: it answers modals through hooks, pumps the message
// queue, reads pixels, menus and window state back, and sends made-up Qt events to the widgets. An
// HWND is turned into its WindowRecord first, and an unknown one generally gives a null, false or
// empty result. Input probes run the widgets' own handlers, which post messages, so the program
// reacts only when TestPumpMessages or another loop dispatches them. TestPlatformStart comes
// first, since widgets need its QApplication. The state here is process-wide and outlives a single
// test unless it is reset.
std::function<TestModalAnswer(const TestModalShown&)> Responder;
std::function<void(HWND)> DialogHook;
// Stays set across pumps until TestClearQuit, because the quit itself has already been taken off
// the queue.
bool TestQuitSeen = false;
int TestQuitCode = 0;

// A pump that finds an invalid window no procedure validates stops here.
constexpr int MaxPumpMessages = 100000;

// Used while no responder is set, so a modal never waits for a user: a message box gets IDOK,
// every other kind FALSE and an empty string.
TestModalAnswer DefaultAnswer(const TestModalShown& shown) {
  return TestModalAnswer{shown.kind == TestMessageBox ? IDOK : FALSE, u""};
}

// Template dialogs (NewDialogWindow) have a frame but no client widget, so their events go to the
// frame. The result can be null.
QWidget* ClientOf(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  if (record->client) return record->client;
  return record->frame;
}

// The backend's hooks (internal.h) while the seam answers the modals.
TestModalAnswer AnswerByResponder(const TestModalShown& shown) {
  if (Responder) return Responder(shown);
  return DefaultAnswer(shown);
}

void CallDialogHook(HWND dialog) {
  if (DialogHook) DialogHook(dialog);
}

// A probe's -1 (the platform decides), 0 or 1.
ProbeForcing ForcingOf(int value) { return value < 0 ? AskThePlatform : value == 0 ? ForcedNo : ForcedYes; }

// QRgb keeps red in the high colour byte, COLORREF in the low one: 0xFFFF0000 becomes 0x000000FF,
// and alpha is dropped.
COLORREF ColourOf(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// Walks depth first in menu order. A popup adds its items but nothing for itself: a popup holding
// 1 and 2, followed by item 3, gives 1, 2, 3.
void CollectCommands(const MenuRecord* menu, std::vector<UINT>* out) {
  for (const MenuEntry& entry : menu->entries) {
    if (entry.popup)
      CollectCommands(entry.sub, out);
    else
      out->push_back(entry.commandId);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// testing.h
// ---------------------------------------------------------------------------

void TestPlatformStart() {
  // Qt allows one application object per process, so later calls keep the first and only reset the
  // hooks and the responder.
  if (!QApplication::instance()) {
    // Must run before the constructor, which reads the variable. A platform chosen in the
    // environment wins.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for its whole life, so they have to be
    // static.
    static int argc = 1;
    static char name[] = "gridlet-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  ModalAnswerHook = AnswerByResponder;
  DialogTurnHook = CallDialogHook;
  Responder = nullptr;
}

void TestSetResponder(std::function<TestModalAnswer(const TestModalShown&)> responder) {
  // Also ends ProbeShowModalsForReal(true). An empty function brings back DefaultAnswer.
  ModalAnswerHook = AnswerByResponder;
  Responder = std::move(responder);
}

void TestSetDialogHook(std::function<void(HWND dialog)> hook) { DialogHook = std::move(hook); }

int TestPumpMessages() {
  int dispatched = 0;
  MSG message;
  while (dispatched < MaxPumpMessages) {
    int fetched = FetchNextMessage(&message, false, true);
    if (fetched == FetchNone) break;
    if (fetched == FetchQuit) {
      // The quit is remembered but neither dispatched nor counted in the result.
      TestQuitSeen = true;
      TestQuitCode = static_cast<int>(message.wParam);
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    ++dispatched;
  }
  return dispatched;
}

bool TestQuitPosted(int* exitCode) {
  // exitCode may be null, and is left untouched while no quit has been seen.
  if (TestQuitSeen && exitCode) *exitCode = TestQuitCode;
  return TestQuitSeen;
}

void TestClearQuit() {
  TestQuitSeen = false;
  TestQuitCode = 0;
}

// ---------------------------------------------------------------------------
// testing.h: pixels, menus and windows
// ---------------------------------------------------------------------------

COLORREF TestGetPixel(HDC dc, int x, int y) {
  QImage* image = DcTarget(dc);
  // CLR_INVALID cannot be mistaken for a pixel, as RGB leaves the top byte zero.
  if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height()) return CLR_INVALID;
  return ColourOf(image->pixel(x, y));
}

COLORREF TestGetWindowPixel(HWND window, int x, int y) {
  // Reads the stored picture that ClientWidget::paintEvent draws, in client coordinates below the
  // menu bar. Nothing is repainted here, so an invalidated window shows its old pixels until its
  // WM_PAINT has been dispatched.
  WindowRecord* record = FindWindowRecord(window);
  if (!record || record->picture.isNull() || x < 0 || y < 0 || x >= record->picture.width() ||
      y >= record->picture.height())
    return CLR_INVALID;
  return ColourOf(record->picture.pixel(x, y));
}

BOOL TestMenuItemChecked(HMENU handle, UINT commandId) {
  MenuRecord* menu = FindMenuRecord(handle);
  MenuEntry* entry = menu ? FindEntry(menu, commandId) : nullptr;
  return entry && entry->checked ? TRUE : FALSE;
}

BOOL TestMenuBarShowsCheck(HWND window, UINT commandId) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->menuBar) return FALSE;
  // Looks at the action the user sees, where TestMenuItemChecked reads the menu's record; a test
  // can compare the two.
  QAction* action = FindQtAction(record->menuBar->actions(), commandId);
  return action && action->isCheckable() && action->isChecked() ? TRUE : FALSE;
}

std::vector<UINT> TestMenuCommands(HMENU handle) {
  std::vector<UINT> commands;
  if (MenuRecord* menu = FindMenuRecord(handle)) CollectCommands(menu, &commands);
  return commands;
}

void TestDropFiles(HWND window, const std::vector<std::u16string>& names) {
  // Skips Qt's drag events and their checks, which ProbeDropUrls goes through. The names live
  // until the program calls DragFinish.
  PostDroppedFiles(window, names);
}


void TestUserResizeClient(HWND window, int width, int height) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->frame) return;
  // The frame holds the menu bar above the client: a client height of 300 under a 20 pixel bar
  // needs a frame of 320.
  int outerHeight = height + (record->menu ? MenuBarHeight() : 0);
  record->settleUntil = GetTickCount();  // the user's change, whenever the report comes
  record->frame->resize(width, outerHeight);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Qt may hold back the resize event of a hidden widget, so the report is made here as well.
  // Repeating it is harmless, since it is worked out afresh from the widget's geometry.
  NoteGeometry(record);
  // A sizing that ends where it began ends all the same.
  NoteUserSizeMove(record);
  // Let the quiet time pass as it would after the mouse button is let go.
  const DWORD start = GetTickCount();
  // The timer restarts itself while a pointer button counts as held, hence the limit of 3000 ms.
  // The unsigned difference stays right when the tick count wraps. WM_EXITSIZEMOVE is only posted
  // by then and still has to be pumped.
  while (record->sizeMoveTimer && record->sizeMoveTimer->isActive() && GetTickCount() - start < 3000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Events handled above may destroy the window and free its record, so the handle is looked up
    // again before the loop reads the record.
    if (!FindWindowRecord(window)) return;
  }
}

HMENU TestGetMenu(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record ? record->menu : nullptr;
}

std::u16string TestWindowTitle(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->frame) return std::u16string();
  return ToU16(record->frame->windowTitle());
}

BOOL TestIsWindowEnabled(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  // A count, not a flag: after two calls that disable the window, it takes two that enable it to
  // reach 0.
  return record && record->disabled == 0 ? TRUE : FALSE;
}

void TestSetKeyHeld(int virtualKey, bool held) { RecordKeyHeld(virtualKey, held); }

void TestReleaseAllKeys() { ReleaseHeldKeys(); }

// ---------------------------------------------------------------------------
// probe.h
// ---------------------------------------------------------------------------

bool ProbeChooseMenuItem(HWND window, UINT commandId) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->menuBar || !record->menu) return false;
  QAction* action = FindQtAction(record->menuBar->actions(), commandId);
  if (!action) return false;
  // An action that was explicitly disabled ignores trigger(), yet the result is still true: it
  // says the item was found.
  action->trigger();
  return true;
}

void ProbeKey(HWND window, bool press, int qtKey, unsigned modifiers, unsigned nativeScanCode,
              bool autoRepeat) {
  QWidget* target = ClientOf(window);
  if (!target) return;
  // A release is matched to its press by scan code, so both calls should pass the same one. Scan
  // code 0x1E posts lParam 0x001E0001 for a first press and 0x401E0001 for a repeat; a release
  // marked as repeat is dropped.
  QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey,
                  Qt::KeyboardModifiers(modifiers), nativeScanCode, 0, 0, QString(), autoRepeat);
  QCoreApplication::sendEvent(target, &event);
}

void ProbeUseEvdevCodes(int use) { EvdevCodesOverride = ForcingOf(use); }

void ProbeMousePress(HWND window, int button, int x, int y, bool doubleClick) {
  QWidget* target = ClientOf(window);
  if (!target) return;
  // 2 is the right button, any other value the left.
  Qt::MouseButton which = button == 2 ? Qt::RightButton : Qt::LeftButton;
  QPointF at(x, y);
  // The button is passed twice, as the one that changed and as the set now down, which is where
  // MouseKeyFlags gets its bits. No release follows.
  QMouseEvent event(doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at,
                    target->mapToGlobal(at), which, which, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

bool ProbeClickDialogButton(HWND dialog, int controlId) {
  WindowRecord* record = FindWindowRecord(dialog);
  // Only template dialogs have a dialogProc; ordinary windows are turned away.
  if (!record || !record->frame || !record->dialogProc) return false;
  for (QPushButton* button : record->frame->findChildren<QPushButton*>())
    if (button->property("controlId").toInt() == controlId) {
      button->click();
      // Leaves at once, because the click may have closed the dialog whose buttons are being
      // walked.
      return true;
    }
  return false;
}

bool ProbeDropUrls(HWND window, const std::vector<std::string>& paths) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->frame) return false;
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  data.setUrls(urls);
  QPoint at(10, 10);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(record->frame, &enter);
  // A drag refused on entry never gets to drop, so the drop event is not sent.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(record->frame, &drop);
  return drop.isAccepted();
}

void ProbeCloseBox(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->frame) return;
  // For a FrameWidget this only posts WM_CLOSE: closeEvent ignores the event, and the window is
  // still there on return.
  record->frame->close();
}

void ProbeFocusOut(HWND window) {
  QWidget* target = ClientOf(window);
  if (!target) return;
  QFocusEvent event(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  // Runs the client's focusOutEvent, which releases the held keys; Qt's real focus does not move.
  QCoreApplication::sendEvent(target, &event);
}

void ProbeUserMove(HWND window, int x, int y) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->frame) return;
  // Ends the settling time. Otherwise NoteGeometry, seeing an unchanged size, would learn the move
  // as the window system's offset: a window expected at 0,0 and moved to 50,40 would keep its
  // outer corner at 0,0 and start no user move.
  record->settleUntil = GetTickCount();
  // NoteGeometry takes the offset off again: with an offset of 2, x = 100 puts the widget at 102.
  record->frame->setGeometry(QRect(QPoint(x, y) + record->offset, record->frame->size()));
  QCoreApplication::processEvents();
}

void ProbeUserSetGeometry(HWND window, int x, int y, int width, int height) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->frame) return;
  // Matters when the size stays the same; a new size counts as the user's even while settling.
  record->settleUntil = GetTickCount();
  record->frame->setGeometry(QRect(QPoint(x, y) + record->offset, QSize(width, height)));
  QCoreApplication::processEvents();
}

void ProbeHoldPointerButton(int held) { PointerButtonOverride = ForcingOf(held); }

void ProbeProcessQtEvents() { QCoreApplication::processEvents(); }

// The responder is kept and answers again after a call with false.
void ProbeShowModalsForReal(bool real) { ModalAnswerHook = real ? nullptr : AnswerByResponder; }

bool ProbePressShownBox(int button, std::u16string* text, std::u16string* title, int* width,
                        int* titleWidth) {
  // A shown box blocks its caller, so this has to run from inside the box's event loop, for
  // instance from a timer.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (!box || !box->isVisible()) continue;
    if (text) *text = ToU16(box->text());
    if (title) *title = ToU16(box->windowTitle());
    if (width) *width = box->width();
    if (titleWidth) *titleWidth = QFontMetrics(box->font()).horizontalAdvance(box->windowTitle());
    // Any value but IDCANCEL means OK. The outputs are already filled if the box lacks that button
    // and the result is false.
    QAbstractButton* target =
        box->button(button == IDCANCEL ? QMessageBox::Cancel : QMessageBox::Ok);
    if (!target) return false;
    // Queued, so the press arrives from Qt's event processing as a user's does.
    QMetaObject::invokeMethod(target, "click", Qt::QueuedConnection);
    return true;
  }
  return false;
}

namespace {

QWidget* MinimizeTarget(HWND window) {
  // A null window stands for the first visible message box; an unknown handle gives null, not a
  // box.
  if (window) {
    WindowRecord* record = FindWindowRecord(window);
    return record ? record->frame.data() : nullptr;
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box && box->isVisible()) return box;
  }
  return nullptr;
}

}  // namespace

void ProbeMinimize(HWND window) {
  if (QWidget* widget = MinimizeTarget(window))
    widget->setWindowState(widget->windowState() | Qt::WindowMinimized);
}

bool ProbeIsMinimized(HWND window) {
  QWidget* widget = MinimizeTarget(window);
  return widget && widget->isMinimized();
}

bool ProbeFinishShownFileDialog(const std::u16string& name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    if (!dialog || !dialog->isVisible()) continue;
    if (name.empty()) {
      // An empty name cancels. Queued, like the accept below, so the dialog closes from its own
      // event loop after this call has returned.
      QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    } else {
      // Typed into the name field, as a user would; selectFile waits for
      // the directory model.
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!edit) return false;
      edit->setText(QString::fromStdU16String(name));
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }
    return true;
  }
  return false;
}

int ProbeShownFileDialogAsksOverwrite() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    // The Qt option is the negative one: set means no question, so 0. -1 means no dialog is shown.
    if (dialog && dialog->isVisible()) return dialog->testOption(QFileDialog::DontConfirmOverwrite) ? 0 : 1;
  }
  return -1;
}

namespace {

QTimer* BoxRefuser = nullptr;
std::u16string RefusedBoxText;

void RefuseShownBoxes() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (!box || !box->isVisible()) continue;
    RefusedBoxText = ToU16(box->text());
    // Prefers No, then Cancel; a box with neither is rejected. With several boxes the text of the
    // last one handled is kept.
    QAbstractButton* target = box->button(QMessageBox::No);
    if (!target) target = box->button(QMessageBox::Cancel);
    if (target) {
      target->click();
    } else {
      box->reject();
    }
  }
}

}  // namespace

void ProbeRefuseEveryBox(bool on) {
  // Cleared when switching off too, so read ProbeRefusedBoxText before that.
  RefusedBoxText.clear();
  delete BoxRefuser;
  BoxRefuser = nullptr;
  if (!on) return;
  BoxRefuser = new QTimer;
  QObject::connect(BoxRefuser, &QTimer::timeout, RefuseShownBoxes);
  // Also fires inside a modal box's own event loop, which is how a box gets closed while its
  // caller is blocked.
  BoxRefuser->start(20);
}

std::u16string ProbeRefusedBoxText() { return RefusedBoxText; }

int ProbeMenuBarHeight() { return MenuBarHeight(); }

bool ProbeHasMaximiseBox(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  // Reads the flag asked of Qt, not what a window manager draws.
  return record && record->frame &&
         (record->frame->windowFlags() & Qt::WindowMaximizeButtonHint) != 0;
}

bool ProbeAcceptsDrops(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record && record->frame && record->frame->acceptDrops();
}

COLORREF ProbeIconPixel(HICON icon, int side, int x, int y) {
  // x and y are checked against the image actually returned, which need not match side.
  QImage image = IconImage(icon, side);
  if (image.isNull() || x < 0 || y < 0 || x >= image.width() || y >= image.height())
    return CLR_INVALID;
  QRgb pixel = image.pixel(x, y);
  return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}
