// Held keys by physical key, for GetKeyState, and the virtual key of a Qt
// key event; TranslateMessage's characters.
#include <QGuiApplication>
#include <QKeyEvent>

#include <cstring>

#include "platform/qt/internal.h"

namespace {

// ---------------------------------------------------------------------------
// Held keys, by physical key
// ---------------------------------------------------------------------------

bool HeldKeys[256];

// Native key codes of a held key and the virtual key given at its press, so
// the release clears the same key whatever Shift did to its character.
struct PressedKey {
  quint32 nativeCode;
  int virtualKey;
};
constexpr int MaxPressedKeys = 32;
PressedKey PressedKeys[MaxPressedKeys];
int PressedCount = 0;

// Virtual key of a key on the main keyboard from its evdev key code (xcb
// reports it as the native scan code): the digit row and the letters.
int VirtualKeyFromEvdev(quint32 code) {
  static const char Letters[][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const quint32 LetterRowStart[] = {24, 38, 52};
  if (code >= 10 && code <= 18) return '1' + static_cast<int>(code - 10);
  if (code == 19) return '0';
  for (int row = 0; row < 3; ++row) {
    quint32 length = static_cast<quint32>(std::strlen(Letters[row]));
    if (code >= LetterRowStart[row] && code < LetterRowStart[row] + length)
      return Letters[row][code - LetterRowStart[row]] - 'a' + 'A';
  }
  return 0;
}

// Virtual key from Qt's key, for keys without a usable native code. Shifted
// digits of the US layout map back to their digit key.
int VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers) {
  static const struct {
    int key;
    int virtualKey;
  } Table[] = {
      {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},
      {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},
      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, 0x12},          {Qt::Key_Pause, 0x13},
      {Qt::Key_CapsLock, 0x14},      {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, 0x20},
      {Qt::Key_PageUp, 0x21},        {Qt::Key_PageDown, 0x22},     {Qt::Key_End, 0x23},
      {Qt::Key_Home, 0x24},          {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},
      {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},      {Qt::Key_Insert, 0x2D},
      {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Exclam, '1'},        {Qt::Key_At, '2'},
      {Qt::Key_NumberSign, '3'},     {Qt::Key_Dollar, '4'},        {Qt::Key_Percent, '5'},
      {Qt::Key_AsciiCircum, '6'},    {Qt::Key_Ampersand, '7'},     {Qt::Key_Asterisk, '8'},
      {Qt::Key_ParenLeft, '9'},      {Qt::Key_ParenRight, '0'},
  };
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    if (modifiers & Qt::KeypadModifier) return 0x60 + (key - Qt::Key_0);  // numeric pad
    return '0' + (key - Qt::Key_0);
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  for (const auto& entry : Table)
    if (entry.key == key) {
      if ((modifiers & Qt::KeypadModifier) && entry.virtualKey == '8') return 0x6A;
      return entry.virtualKey;
    }
  return 0;
}


}  // namespace

ProbeForcing EvdevCodesOverride = AskThePlatform;

namespace {

bool UsesEvdevCodes() {
  if (EvdevCodesOverride != AskThePlatform) return EvdevCodesOverride == ForcedYes;
  static int answer = -1;
  if (answer < 0) answer = QGuiApplication::platformName() == QLatin1String("xcb") ? 1 : 0;
  return answer == 1;
}

}  // namespace

int VirtualKeyOf(const QKeyEvent* event) {
  if (UsesEvdevCodes() && !(event->modifiers() & Qt::KeypadModifier)) {
    int fromCode = VirtualKeyFromEvdev(event->nativeScanCode());
    if (fromCode) return fromCode;
  }
  return VirtualKeyFromQtKey(event->key(), event->modifiers());
}

void RememberPressed(quint32 nativeCode, int virtualKey) {
  if (nativeCode == 0) return;
  for (int i = 0; i < PressedCount; ++i)
    if (PressedKeys[i].nativeCode == nativeCode) {
      PressedKeys[i].virtualKey = virtualKey;
      return;
    }
  if (PressedCount < MaxPressedKeys) PressedKeys[PressedCount++] = {nativeCode, virtualKey};
}

int ForgetPressed(quint32 nativeCode) {
  for (int i = 0; i < PressedCount; ++i)
    if (PressedKeys[i].nativeCode == nativeCode) {
      int virtualKey = PressedKeys[i].virtualKey;
      PressedKeys[i] = PressedKeys[--PressedCount];
      return virtualKey;
    }
  return 0;
}

// Modifier keys as a mouse event reports them: a press of Ctrl or Shift may
// have gone to another window before the pointer came here.
void SyncModifiers(Qt::KeyboardModifiers modifiers) {
  HeldKeys[VK_CONTROL] = (modifiers & Qt::ControlModifier) != 0;
  HeldKeys[VK_SHIFT] = (modifiers & Qt::ShiftModifier) != 0;
}

// ===========================================================================
// Keys
// ===========================================================================

short GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return HeldKeys[virtualKey] ? static_cast<short>(0x8000) : 0;
}

void RecordKeyHeld(int virtualKey, bool held) {
  if (virtualKey > 0 && virtualKey < 256) HeldKeys[virtualKey] = held;
}

void ReleaseHeldKeys() {
  for (bool& held : HeldKeys) held = false;
  PressedCount = 0;
}

// Makes WM_CHAR for keys with a character, from the virtual key and Shift.
BOOL TranslateMessage(const MSG* message) {
  if (!message || message->message != WM_KEYDOWN) return FALSE;
  WPARAM key = message->wParam;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  WCHAR ch = 0;
  if (key >= 'A' && key <= 'Z') ch = static_cast<WCHAR>(shift ? key : key - 'A' + 'a');
  else if (key >= '0' && key <= '9' && !shift) ch = static_cast<WCHAR>(key);
  else if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == 0x20)
    ch = static_cast<WCHAR>(key);
  if (!ch) return FALSE;
  PostMessageW(message->hwnd, WM_CHAR, ch, message->lParam);
  return TRUE;
}
