// Inside the Qt backend of the window part: the records behind the handles
// and the few functions the backend's files share. Nothing outside
// platform/qt/ includes this header.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QMargins>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/win.h"

// ---------------------------------------------------------------------------
// Windows
// ---------------------------------------------------------------------------

struct WindowRecord;

// A yes-or-no answer of the window system that a probe of the test seam may
// force (probe.h).
enum ProbeForcing { AskThePlatform, ForcedNo, ForcedYes };

// The client area: shows the window's picture and turns Qt input into
// posted messages. It never calls a window procedure itself.
class ClientWidget : public QWidget {
 public:
  ClientWidget(WindowRecord* owner, QWidget* parent);
  WindowRecord* record;

 protected:
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// The top-level widget of an overlapped window: the menu bar above the
// client widget, the close box, drops and the geometry the user changes.
class FrameWidget : public QWidget {
 public:
  FrameWidget(WindowRecord* owner, Qt::WindowFlags flags);
  WindowRecord* record;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// One window or template dialog. A dialog has dialogProc set and its
// widget is the frame; it has no picture of its own (Qt paints its buttons).
struct WindowRecord {
  int classIndex;
  WNDPROC proc;
  DLGPROC dialogProc;
  DWORD style;
  DWORD exStyle;
  HWND owner;
  QPointer<QWidget> frame;
  QPointer<ClientWidget> client;  // null for dialogs
  QPointer<QMenuBar> menuBar;
  HMENU menu;
  QImage picture;                 // client picture, Format_RGB32
  QRect outer;                    // frame position and size, the manager's frame included
  QMargins extents;               // the window manager's frame counted in outer (none: 0)
  QRect expected;                 // the last geometry the program asked for
  QPoint offset;                  // Qt's position minus the layer's, learnt while settling
  DWORD settleUntil;              // geometry reports before this tick are not the user's
  QTimer* sizeMoveTimer;
  bool buttonWasHeld;             // the sizing's end waited for a pointer button
  bool shown;
  bool invalid;
  bool erase;
  bool destroying;
  int disabled;                   // nesting count of modal loops owning it
};

WindowRecord* FindWindowRecord(HWND window);
HWND HandleOf(WindowRecord* record);
int MenuBarHeight();
bool CanRaise();  // the offscreen platform has no stacking order
QColor BackgroundOf(const WindowRecord* record);
void EnableWindowInput(HWND window, bool enable);
bool IsInputMessage(UINT message);
void ResizePicture(WindowRecord* record);
void PostDroppedFiles(HWND window, const std::vector<std::u16string>& names);
HWND NewDialogWindow(QWidget* widget, HWND owner, DLGPROC procedure);
// The first invalid window that is shown, in creation order, or null.
HWND WindowToPaint();
// A geometry report from Qt, and the user's move or resize it may be.
void NoteGeometry(WindowRecord* record);
void NoteUserSizeMove(WindowRecord* record);

// The title a window shows for its caption. Where the program gives none
// (null or empty), the window system would show the executable's name: the
// caption of the owner's top-level window is shown instead, else that of
// the program's first window with one (the main window's is the
// application title).
QString ShownTitle(const WCHAR* caption, HWND owner);

// The window whose frame has the native id, or null.
HWND TopLevelOfNative(WId id);
// The program's close request for a window (not a dialog): WM_CLOSE posted.
void AskToClose(HWND window);

// X11 (x11.cpp): a pointer button held now; the Motif hints of a dialog that
// has a title bar, a border and, when asked, a close box and nothing else.
bool PointerButtonHeld();
// The window manager's close requests for a window that a modal box has
// disabled reach the program (Qt drops them for a window it sees blocked).
void InstallCloseRequestFilter();
extern ProbeForcing PointerButtonOverride;
void SetDialogFrameHints(QWidget* widget, bool closeBox);

// ---------------------------------------------------------------------------
// Queue and timers (queue.cpp)
// ---------------------------------------------------------------------------

// The window's procedure, or for a template dialog its DLGPROC with the
// dialog class's default after it.
LRESULT DispatchToWindow(WindowRecord* record, HWND window, UINT message, WPARAM wParam,
                         LPARAM lParam);

// Fetches the next message as GetMessageW orders them. With wait false it
// returns FetchNone when nothing is there; with allowQuit false a pending
// quit is left for the outer loop; a set *stop ends the wait with FetchNone.
enum FetchResult { FetchNone = 0, FetchMessage = 1, FetchQuit = 2 };
int FetchNextMessage(MSG* message, bool wait, bool allowQuit, const bool* stop = nullptr);
void DropInputFor(const MSG& message);
void KillTimersOf(HWND window);

// ---------------------------------------------------------------------------
// Keys (keys.cpp)
// ---------------------------------------------------------------------------

// Whether xcb's evdev key codes are read: the platform's answer unless a
// probe forces one.
extern ProbeForcing EvdevCodesOverride;
// The virtual key of a key event, by physical key where the platform tells it.
int VirtualKeyOf(const QKeyEvent* event);
// The virtual key given at a key's press, found again at its release.
void RememberPressed(quint32 nativeCode, int virtualKey);
int ForgetPressed(quint32 nativeCode);
// Ctrl and Shift as a mouse event reports them.
void SyncModifiers(Qt::KeyboardModifiers modifiers);
void RecordKeyHeld(int virtualKey, bool held);
void ReleaseHeldKeys();

// ---------------------------------------------------------------------------
// Menus, GDI and brushes shared by the files
// ---------------------------------------------------------------------------

struct MenuEntry;
struct MenuRecord {
  std::vector<MenuEntry> entries;
  HWND attachedTo;
};
struct MenuEntry {
  bool popup;
  std::u16string text;
  UINT commandId;
  MenuRecord* sub;  // popup only, owned by this entry
  bool checked;     // items only: the check mark shown beside it
};
MenuRecord* FindMenuRecord(HMENU menu);
// The item with the command id in the menu and its popups, or null.
MenuEntry* FindEntry(MenuRecord* menu, UINT id);
// The action of the item with the command id among actions and their
// submenus, or null.
QAction* FindQtAction(const QList<QAction*>& actions, UINT id);
void BuildMenuBar(QMenuBar* bar, const MenuRecord* menu, HWND window);

bool IconImages(HICON icon, QIcon* out);
QImage IconImage(HICON icon, int side);
bool BrushColour(HBRUSH brush, QColor* colour);
HDC CreateWindowDc(HWND window);
void ForgetWindowDcs(HWND window);
QImage* DcTarget(HDC dc);
// A context that draws its shapes and text on the painter, in the painter's
// coordinates (the picture contexts of picture.cpp); DeleteDC ends it, the
// painter stays its owner's.
HDC CreatePainterDc(QPainter* painter);

QString ToQString(const WCHAR* text);
QString ToQString(const WCHAR* text, int length);
std::u16string ToU16(const QString& text);
// A path from a Qt dialog or drop as the program's file name: the bytes of
// the file it names, through FileNameToWide.
std::u16string ProgramFileName(const QString& path);

// ---------------------------------------------------------------------------
// Hooks of the test seam (platform/testing.h)
// ---------------------------------------------------------------------------

// Set only by the seam (testing.cpp), which only tests link: while the
// answer hook is null, message boxes and file dialogs are shown for real;
// set, it answers them in their place from what they would show. The turn
// hook is called once per turn of a template dialog's modal loop.
extern TestModalAnswer (*ModalAnswerHook)(const TestModalShown& shown);
extern void (*DialogTurnHook)(HWND dialog);
