// Modal loops of the window part: message boxes, template dialogs and the
// file dialogs. Each shows its Qt dialog window-modal to the owner without
// exec() and runs the queue itself, so the owner keeps painting and timers
// keep ticking while the owner's input is refused.
#include <dirent.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "platform/kernel/names.h"
#include "platform/qt/internal.h"
#include "platform/resource.h"

TestModalAnswer (*ModalAnswerHook)(const TestModalShown& shown) = nullptr;
void (*DialogTurnHook)(HWND dialog) = nullptr;

namespace {

// ---------------------------------------------------------------------------
// Loop
// ---------------------------------------------------------------------------

// Template dialogs that are running, innermost last.
struct DialogRun {
  HWND dialog;
  bool ended;
  INT_PTR result;
};
std::vector<DialogRun*> RunningDialogs;

// Messages a test-answered box handles before its answer, at most: a window
// procedure that never validates must not hang the test.
constexpr int MaxTurnMessages = 10000;

bool RefusedInput(const MSG& message) {
  if (!IsInputMessage(message.message)) return false;
  WindowRecord* record = FindWindowRecord(message.hwnd);
  return record && record->disabled > 0;
}

void HandleModalMessage(const MSG& message) {
  if (RefusedInput(message)) {
    DropInputFor(message);
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

// Runs until *ended, waiting for messages; dialog (if any) gets the test
// hook once per turn.
void RunModalLoop(HWND dialog, const bool* ended) {
  while (!*ended) {
    if (dialog) {
      if (DialogTurnHook) DialogTurnHook(dialog);
      if (*ended || !FindWindowRecord(dialog)) break;
    }
    MSG message;
    if (FetchNextMessage(&message, true, false, ended) != FetchMessage) continue;
    HandleModalMessage(message);
    if (dialog && !FindWindowRecord(dialog)) break;
  }
}

// What is already queued when a test-answered box opens is handled with the
// box up, as the user would see it before pressing a button.
void RunAnsweredTurn() {
  MSG message;
  for (int i = 0; i < MaxTurnMessages; ++i) {
    if (FetchNextMessage(&message, false, false) != FetchMessage) return;
    HandleModalMessage(message);
  }
}

QWidget* OwnerWidget(HWND owner) {
  WindowRecord* record = FindWindowRecord(owner);
  return record ? record->frame.data() : nullptr;
}

void Disable(HWND owner) {
  if (owner) EnableWindowInput(owner, false);
}

void Enable(HWND owner) {
  if (!owner) return;
  EnableWindowInput(owner, true);
  if (QWidget* widget = OwnerWidget(owner)) {
    widget->activateWindow();
    WindowRecord* record = FindWindowRecord(owner);
    if (record && record->client) record->client->setFocus();
  }
}

// Room in a title bar beside its title: the icon, three buttons, margins.
constexpr int TitleBarRoom = 110;

constexpr int FocusRetryMs = 100;
constexpr int FocusRetries = 20;

// A shown modal window takes the keyboard focus: raised and activated (the
// window manager's part, or the layer's own X11 focus request without one),
// with the focus on the given control.
// A request can lose to the activation of the owner that a modal loop just
// ended gave back (the window manager hands the focus over in its own
// time), so it is repeated until the window has been active once, for a
// short while at most.
void TakeFocus(QWidget* window, QWidget* control) {
  if (CanRaise()) window->raise();
  window->activateWindow();
  if (control) control->setFocus();
  if (!CanRaise()) return;
  auto* retry = new QTimer(window);
  retry->setInterval(FocusRetryMs);
  QPointer<QWidget> target = control;
  QObject::connect(retry, &QTimer::timeout, [window, target, retry]() {
    int tries = retry->property("tries").toInt() + 1;
    retry->setProperty("tries", tries);
    if (window->isActiveWindow() || tries > FocusRetries) {
      retry->stop();
      retry->deleteLater();
      return;
    }
    window->activateWindow();
    if (target) target->setFocus();
  });
  retry->start();
}

// A modal window is a dialog transient for its owner (Qt marks a dialog with
// a parent so), yet some window managers offer to minimise it all the same:
// openbox gives every dialog a minimise button whatever its type and hints
// say, and minimises the owner with it, which leaves nothing of the program
// on the screen while it waits for an answer. The owner takes no input then,
// as a disabled window cannot be minimised by its user either. So while the
// modal window is shown, a minimise of it or of its owner is undone at once:
// both come back and the modal window takes the focus again.
class KeepModalShown : public QObject {
 public:
  KeepModalShown(QWidget* modal, QWidget* owner) : QObject(modal), modal_(modal), owner_(owner) {
    modal->installEventFilter(this);
    if (owner) owner->installEventFilter(this);
  }
  ~KeepModalShown() override {
    if (owner_) owner_->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && !pending_) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isMinimized() && modal_ && modal_->isVisible()) {
        // After the window system has finished the change.
        pending_ = true;
        QTimer::singleShot(0, this, [this]() {
          pending_ = false;
          Restore();
        });
      }
    }
    return false;
  }

 private:
  void Restore() {
    if (!modal_ || !modal_->isVisible()) return;
    if (owner_ && owner_->isMinimized()) owner_->showNormal();
    if (modal_->isMinimized()) modal_->showNormal();
    TakeFocus(modal_, modal_->focusWidget());
  }

  QPointer<QWidget> modal_;
  QPointer<QWidget> owner_;
  bool pending_ = false;
};

// ---------------------------------------------------------------------------
// Template dialogs
// ---------------------------------------------------------------------------

// Esc, the close box and the buttons post WM_COMMAND to the dialog window;
// only EndDialog closes it.
class TemplateDialog : public QDialog {
 public:
  TemplateDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}
  HWND window = nullptr;
  void reject() override {
    if (window) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    reject();
  }
};

const ResourceDialog* FindTemplate(LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(name));
  for (int i = 0; i < ProgramResources.dialogCount; ++i)
    if (ProgramResources.dialogs[i].id == id) return &ProgramResources.dialogs[i];
  return nullptr;
}

QFont TemplateFont(const ResourceDialog& dialog) {
  QFont font;
  QStringList families;
  if (dialog.fontFace && dialog.fontFace[0]) families << ToQString(dialog.fontFace);
  // The template's face is a Windows face; a Japanese face stands in.
  families << QStringLiteral("IPAGothic") << QStringLiteral("IPA Gothic")
           << QStringLiteral("monospace");
  font.setFamilies(families);
  if (dialog.pointSize > 0) font.setPointSize(dialog.pointSize);
  return font;
}

// Dialog units to pixels with the font's base units: x in quarters of the
// average character width, y in eighths of the character height.
struct BaseUnits {
  int x;
  int y;
};

BaseUnits BaseUnitsOf(const QFont& font) {
  QFontMetrics metrics(font);
  int width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return BaseUnits{std::max(1, (width / 26 + 1) / 2), std::max(1, metrics.height())};
}

QRect DialogRect(const BaseUnits& units, int x, int y, int cx, int cy) {
  return QRect(MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(cx, units.x, 4),
               MulDiv(cy, units.y, 8));
}

// ---------------------------------------------------------------------------
// File dialogs
// ---------------------------------------------------------------------------

struct FilterPair {
  QString text;
  QString pattern;
};

std::vector<FilterPair> ParseFilter(LPCWSTR filter, std::u16string* shown) {
  std::vector<FilterPair> pairs;
  if (!filter) return pairs;
  const WCHAR* at = filter;
  while (*at) {
    std::u16string text(at);
    at += text.size() + 1;
    std::u16string pattern(at);
    at += pattern.size() + 1;
    *shown += text + u"|" + pattern + u"|";
    pairs.push_back(FilterPair{ToQString(text.c_str()), ToQString(pattern.c_str())});
    if (pattern.empty()) break;
  }
  return pairs;
}

// "*.*" means every file on the platform the filters were written for;
// here it would need a dot, so it becomes "*".
QString QtFilter(const FilterPair& pair) {
  QStringList patterns;
  for (QString pattern : pair.pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    pattern = pattern.trimmed();
    patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
  }
  return pair.text + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void StoreFileName(OPENFILENAMEW* record, const std::u16string& name) {
  if (!record->lpstrFile || record->nMaxFile == 0) return;
  size_t length = std::min<size_t>(name.size(), record->nMaxFile - 1);
  std::copy(name.begin(), name.begin() + length, record->lpstrFile);
  record->lpstrFile[length] = 0;
  size_t slash = name.find_last_of(u'/');
  size_t offset = slash == std::u16string::npos ? 0 : slash + 1;
  size_t dot = name.find_last_of(u'.');
  record->nFileOffset = static_cast<WORD>(std::min<size_t>(offset, length));
  record->nFileExtension =
      dot != std::u16string::npos && dot >= offset ? static_cast<WORD>(std::min(dot + 1, length)) : 0;
}

// The program's name (FileNameToWide) as the dialog shows it.
QString NameForDialog(const std::u16string& name) {
  std::vector<char> bytes(3 * name.size() + 1);
  if (WideToFileName(name.c_str(), bytes.data(), static_cast<int>(bytes.size())) < 0)
    return ToQString(name.c_str());
  return QFile::decodeName(bytes.data());
}

BOOL RunFileDialog(OPENFILENAMEW* record, bool save) {
  if (!record || !record->lpstrFile || record->nMaxFile == 0) return FALSE;
  HWND owner = record->hwndOwner;
  std::u16string startName(record->lpstrFile);
  std::u16string filterShown;
  std::vector<FilterPair> filters = ParseFilter(record->lpstrFilter, &filterShown);

  if (ModalAnswerHook) {
    TestModalShown shown{save ? TestSaveFileDialog : TestOpenFileDialog, owner, u"", u"", 0,
                         startName, filterShown};
    Disable(owner);
    RunAnsweredTurn();
    TestModalAnswer answer = ModalAnswerHook(shown);
    Enable(owner);
    if (!answer.result) return FALSE;
    StoreFileName(record, answer.fileName);
    return TRUE;
  }

  auto* dialog = new QFileDialog(OwnerWidget(owner));
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Flags 0: no test that the file exists (a name Qt cannot decode would
  // fail it); the open reports a missing file. Nor the question Qt asks of
  // its own before a save names an existing file.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite, (record->Flags & OFN_OVERWRITEPROMPT) == 0);
  if (record->lpstrTitle) dialog->setWindowTitle(ToQString(record->lpstrTitle));
  QStringList nameFilters;
  for (const FilterPair& pair : filters) nameFilters << QtFilter(pair);
  if (!nameFilters.isEmpty()) {
    dialog->setNameFilters(nameFilters);
    int index = record->nFilterIndex > 0 ? static_cast<int>(record->nFilterIndex) - 1 : 0;
    if (index < nameFilters.size()) dialog->selectNameFilter(nameFilters.at(index));
  }
  QString start = NameForDialog(startName);
  QString directory = record->lpstrInitialDir ? ToQString(record->lpstrInitialDir)
                                              : QDir::currentPath();
  QFileInfo startInfo(start);
  if (!start.isEmpty() && startInfo.isAbsolute()) {
    dialog->setDirectory(startInfo.absolutePath());
    dialog->selectFile(startInfo.fileName());
  } else {
    dialog->setDirectory(directory);
    if (!start.isEmpty()) dialog->selectFile(start);
  }
  if (record->lpstrDefExt) dialog->setDefaultSuffix(ToQString(record->lpstrDefExt));
  dialog->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);

  bool ended = false;
  int result = QDialog::Rejected;
  QObject::connect(dialog, &QDialog::finished, [&ended, &result](int code) {
    ended = true;
    result = code;
  });
  Disable(owner);
  new KeepModalShown(dialog, OwnerWidget(owner));
  dialog->show();
  RunModalLoop(nullptr, &ended);
  QStringList chosen = dialog->selectedFiles();
  dialog->hide();
  delete dialog;
  Enable(owner);
  if (result != QDialog::Accepted || chosen.isEmpty()) return FALSE;
  StoreFileName(record, ProgramFileName(chosen.first()));
  return TRUE;
}

}  // namespace

// Qt decodes the bytes of a name that are no UTF-8 as U+FFFD, which names
// no file: such a part of the path is looked up among the entries of its
// folder, and the entry's own bytes are kept.
std::u16string ProgramFileName(const QString& path) {
  QByteArray bytes;
  const QStringList parts = path.split(QLatin1Char('/'));
  for (int i = 0; i < parts.size(); ++i) {
    if (i > 0) bytes += '/';
    QByteArray part = QFile::encodeName(parts[i]);
    if (parts[i].contains(QChar::ReplacementCharacter)) {
      if (DIR* folder = ::opendir(bytes.isEmpty() ? "." : bytes.constData())) {
        while (const dirent* entry = ::readdir(folder)) {
          if (QFile::decodeName(entry->d_name) == parts[i]) {
            part = entry->d_name;
            break;
          }
        }
        ::closedir(folder);
      }
    }
    bytes += part;
  }
  std::vector<WCHAR> wide(static_cast<size_t>(bytes.size()) + 1);
  if (!FileNameToWide(bytes.constData(), wide.data(), static_cast<int>(wide.size()))) return ToU16(path);
  return std::u16string(wide.data());
}

// ===========================================================================
// Message boxes
// ===========================================================================

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags) {
  if (owner && !FindWindowRecord(owner)) owner = nullptr;
  bool okCancel = (flags & 0x0F) == MB_OKCANCEL;
  if (ModalAnswerHook) {
    TestModalShown shown{TestMessageBox, owner, text ? text : u"", caption ? caption : u"",
                         flags, u"", u""};
    Disable(owner);
    RunAnsweredTurn();
    TestModalAnswer answer = ModalAnswerHook(shown);
    Enable(owner);
    if (answer.result == IDCANCEL && okCancel) return IDCANCEL;
    return IDOK;
  }
  if (!QApplication::instance()) return 0;

  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (flags & 0xF0) {
    case 0x10: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  if (okCancel) buttons |= QMessageBox::Cancel;
  // A box has a title bar with a close box and nothing else.
  const QString title = ShownTitle(caption, owner);
  auto* box = new QMessageBox(icon, title, ToQString(text), buttons, OwnerWidget(owner),
                              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowCloseButtonHint);
  box->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
  // A window manager shortens a title that is wider than its title bar: a
  // box with a short text is made wide enough for its title beside the
  // frame's icon and buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    const int titleWidth = QFontMetrics(box->font()).horizontalAdvance(title) * 3 / 2 + TitleBarRoom;
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  auto* defaultButton = qobject_cast<QPushButton*>(box->button(QMessageBox::Ok));
  box->setDefaultButton(defaultButton);
  if (okCancel) box->setEscapeButton(QMessageBox::Cancel);
  bool ended = false;
  QObject::connect(box, &QDialog::finished, [&ended](int) { ended = true; });
  Disable(owner);
  new KeepModalShown(box, OwnerWidget(owner));
  box->show();
  SetDialogFrameHints(box, true);
  // The box takes the keyboard, with or without a window manager to hand
  // it over, so that Return answers it.
  TakeFocus(box, defaultButton);
  RunModalLoop(nullptr, &ended);
  int result = box->clickedButton() == box->button(QMessageBox::Cancel) ? IDCANCEL : IDOK;
  box->hide();
  delete box;
  Enable(owner);
  return result;
}

// ===========================================================================
// Template dialogs
// ===========================================================================

INT_PTR DialogBoxParamW(HINSTANCE, LPCWSTR templateName, HWND owner, DLGPROC procedure,
                        LPARAM parameter) {
  const ResourceDialog* layout = FindTemplate(templateName);
  if (!layout || !procedure || !QApplication::instance()) return -1;
  if (owner && !FindWindowRecord(owner)) return -1;

  // A modal frame without a system menu is a title bar and nothing else.
  bool closeBox = (layout->style & WS_SYSMENU) != 0;
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  QPointer<TemplateDialog> widget = new TemplateDialog(OwnerWidget(owner), flags);
  widget->setWindowTitle(ShownTitle(layout->caption, owner));
  QFont font = TemplateFont(*layout);
  widget->setFont(font);
  BaseUnits units = BaseUnitsOf(font);
  QRect frame = DialogRect(units, layout->x, layout->y, layout->cx, layout->cy);
  widget->setFixedSize(frame.size());
  if (WindowRecord* ownerRecord = FindWindowRecord(owner)) {
    // Placed from the owner's client origin, as the template asks.
    QPoint origin = ownerRecord->client ? ownerRecord->client->mapToGlobal(QPoint(0, 0))
                                        : ownerRecord->outer.topLeft();
    widget->move(origin + frame.topLeft());
  }
  HWND dialog = NewDialogWindow(widget, owner, procedure);
  widget->window = dialog;

  QWidget* firstControl = nullptr;
  for (int i = 0; i < layout->controlCount; ++i) {
    const ResourceControl& control = layout->controls[i];
    QRect place = DialogRect(units, control.x, control.y, control.cx, control.cy);
    QWidget* made = nullptr;
    QString className = ToQString(control.className).toUpper();
    if (className == QLatin1String("BUTTON")) {
      auto* button = new QPushButton(ToQString(control.text), widget);
      bool isDefault = (control.style & 0x0F) == BS_DEFPUSHBUTTON;
      button->setAutoDefault(isDefault);
      button->setDefault(isDefault);
      int id = control.id;
      button->setProperty("controlId", id);
      QObject::connect(button, &QPushButton::clicked, [dialog, id]() {
        if (FindWindowRecord(dialog))
          PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)), 0);
      });
      made = button;
    } else {
      made = new QLabel(ToQString(control.text), widget);
    }
    made->setGeometry(place);
    made->setFocusPolicy((control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    made->setVisible((control.style & WS_VISIBLE) != 0);
    if (!firstControl && (control.style & WS_TABSTOP)) firstControl = made;
  }

  DialogRun run{dialog, false, 0};
  RunningDialogs.push_back(&run);
  Disable(owner);
  INT_PTR focusFirst = SendMessageW(dialog, WM_INITDIALOG, 0, parameter);
  if (!run.ended && FindWindowRecord(dialog) && widget) {
    widget->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    new KeepModalShown(widget, OwnerWidget(owner));
    widget->show();
    SetDialogFrameHints(widget, closeBox);
    TakeFocus(widget, focusFirst ? firstControl : nullptr);
    RunModalLoop(dialog, &run.ended);
  }
  RunningDialogs.erase(std::find(RunningDialogs.begin(), RunningDialogs.end(), &run));
  // Destroyed as any window is (WM_DESTROY, then its timers and contexts);
  // the widget goes at once rather than at the next deferred delete.
  if (FindWindowRecord(dialog)) DestroyWindow(dialog);
  delete widget.data();
  Enable(owner);
  return run.result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  for (DialogRun* run : RunningDialogs)
    if (run->dialog == dialog && !run->ended) {
      run->ended = true;
      run->result = result;
      return TRUE;
    }
  return FALSE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record || !record->frame) return FALSE;
  record->frame->setWindowTitle(ShownTitle(text, record->owner));
  return TRUE;
}

// ===========================================================================
// File dialogs
// ===========================================================================

BOOL GetOpenFileNameW(OPENFILENAMEW* record) { return RunFileDialog(record, false); }

BOOL GetSaveFileNameW(OPENFILENAMEW* record) { return RunFileDialog(record, true); }
