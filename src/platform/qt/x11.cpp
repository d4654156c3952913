// What the window part asks of X11 itself, where Qt has no call for it: the
// pointer's button state (a window manager that moves or resizes a window
// holds the pointer, so Qt sees no button events then) and the Motif hints
// that tell a window manager which title-bar buttons a dialog has. Off X11
// the answers are "no button held" and "nothing to tell".
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/controls.h"
#include "platform/qt/internal.h"

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  if (screens.rem <= 0) return XCB_WINDOW_NONE;
  return screens.data->root;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return XCB_ATOM_NONE;
  xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// The Motif hints record: flags, functions, decorations, input mode, status.
constexpr std::uint32_t MwmHintsFunctions = 1u << 0;
constexpr std::uint32_t MwmHintsDecorations = 1u << 1;
constexpr std::uint32_t MwmFuncMove = 1u << 2;
constexpr std::uint32_t MwmFuncClose = 1u << 5;
constexpr std::uint32_t MwmDecorBorder = 1u << 1;
constexpr std::uint32_t MwmDecorTitle = 1u << 3;
constexpr std::uint32_t MwmDecorMenu = 1u << 4;

}  // namespace

// Whether a pointer button is held: asks X11 unless the layer's own tests force it.
ProbeForcing PointerButtonOverride = AskThePlatform;

bool PointerButtonHeld() {
  if (PointerButtonOverride != AskThePlatform) return PointerButtonOverride == ForcedYes;
  xcb_connection_t* connection = Connection();
  if (!connection) return false;
  xcb_window_t root = RootWindow(connection);
  if (root == XCB_WINDOW_NONE) return false;
  xcb_query_pointer_reply_t* reply =
      xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
  if (!reply) return false;
  constexpr std::uint16_t Buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 |
                                    XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
  bool held = (reply->mask & Buttons) != 0;
  std::free(reply);
  return held;
}

// A fixed-size dialog that can only be moved: a title bar and a border, the
// close box only when asked. Written just after the window is shown, over
// Qt's own hints (which cannot leave out the close function of a dialog).
void SetDialogFrameHints(QWidget* widget, bool closeBox) {
  xcb_connection_t* connection = Connection();
  if (!connection || !widget) return;
  xcb_window_t window = static_cast<xcb_window_t>(widget->winId());
  xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
  if (atom == XCB_ATOM_NONE) return;
  std::uint32_t hints[5] = {MwmHintsFunctions | MwmHintsDecorations,
                            MwmFuncMove | (closeBox ? MwmFuncClose : 0u),
                            MwmDecorBorder | MwmDecorTitle | (closeBox ? MwmDecorMenu : 0u), 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, atom, 32, 5, hints);
  xcb_flush(connection);
}

namespace {

// WM_PROTOCOLS with WM_DELETE_WINDOW, the close box of a title bar. Qt
// delivers it as a close event, but not to a window that a window-modal box
// blocks; for such a window it is passed on here. Qt sees the event too.
class CloseRequestFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
    xcb_connection_t* connection = Connection();
    if (!connection || client->format != 32) return false;
    if (protocols == XCB_ATOM_NONE) {
      protocols = Atom(connection, "WM_PROTOCOLS");
      deleteWindow = Atom(connection, "WM_DELETE_WINDOW");
    }
    if (client->type != protocols || client->data.data32[0] != deleteWindow) return false;
    const HWND window = TopLevelOfNative(static_cast<WId>(client->window));
    if (window != nullptr && !IsWindowEnabled(window)) AskToClose(window);
    return false;
  }

 private:
  xcb_atom_t protocols = XCB_ATOM_NONE;
  xcb_atom_t deleteWindow = XCB_ATOM_NONE;
};

}  // namespace

void InstallCloseRequestFilter() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  static CloseRequestFilter filter;
  QCoreApplication::instance()->installNativeEventFilter(&filter);
}
