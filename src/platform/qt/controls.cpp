// Child controls (platform/controls.h) as Qt widgets inside the parent's
// client widget. Their signals post WM_COMMAND to the parent, so the window
// procedure sees them in queue order like any input.
#include <QKeyEvent>
#include <QWindow>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <set>

#include "platform/controls.h"
#include "platform/qt/internal.h"

namespace {

// Creates text boxes and list boxes whose HWND is the address of a ControlRecord. Creation goes
// through NewControl, which enters the record in Controls and ties its life to the widget's. The
// calls that later take a control handle look it up with FindControl, so a handle whose widget has
// gone does nothing. User input travels from a widget signal through Notify to the parent's
// message queue, while the program's own changes to text or lists set quiet around the widget call
// to keep that path silent.
struct ControlRecord {
  HWND parent;
  UINT id;
  QPointer<QWidget> widget;
  QPointer<QPlainTextEdit> text;  // multi-line text box
  QPointer<QLineEdit> line;       // one-line text box
  QPointer<QListWidget> list;
  bool quiet;                     // the program is changing it: no notification
};

// Handles are checked against this set by address alone, before anything is read through them,
// because the record may already be deleted.
std::set<ControlRecord*> Controls;

ControlRecord* FindControl(HWND control) {
  auto* record = reinterpret_cast<ControlRecord*>(control);
  if (!Controls.count(record) || !record->widget) return nullptr;
  return record;
}

// The message carries the id in the low half of wParam, the code in the high half and the
// control's handle in lParam. Nothing is posted once the parent has no window record.
void Notify(ControlRecord* record, UINT code) {
  if (record->quiet || !FindWindowRecord(record->parent)) return;
  PostMessageW(record->parent, WM_COMMAND, MAKEWPARAM(record->id, code), reinterpret_cast<LPARAM>(record));
}

// The typed pointers start null; the creating function sets the one that fits, and later calls
// tell the kind of control by which one is set.
ControlRecord* NewControl(HWND parent, UINT id, QWidget* widget, int x, int y, int width, int height) {
  auto* record = new ControlRecord{parent, id, widget, nullptr, nullptr, nullptr, false};
  Controls.insert(record);
  // The widget goes with its parent window; the record with the widget.
  QObject::connect(widget, &QObject::destroyed, [record]() {
    Controls.erase(record);
    delete record;
  });
  widget->setGeometry(x, y, width, height);
  // A child added to a parent that is already visible stays hidden until it is shown.
  widget->show();
  return record;
}

// Enter in a list activates the item, as a double click does.
class ListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;
  // Null until CreateListBox sets it; until then Enter takes the base class's path.
  ControlRecord* record = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && record) {
      Notify(record, LBN_DBLCLK);
      // The base class is skipped because it would emit itemActivated for the same key, and the
      // parent would get LBN_DBLCLK twice.
      return;
    }
    QListWidget::keyPressEvent(event);
  }
};

}  // namespace

HWND CreateTextBox(HWND parent, UINT id, int x, int y, int width, int height, DWORD style) {
  WindowRecord* owner = FindWindowRecord(parent);
  if (!owner || !owner->client) return nullptr;
  ControlRecord* record = nullptr;
  if (style & TEXTBOX_MULTILINE) {
    auto* edit = new QPlainTextEdit(owner->client);
    edit->setReadOnly((style & TEXTBOX_READONLY) != 0);
    // Tab moves on to the next control instead of entering a tab character.
    edit->setTabChangesFocus(true);
    record = NewControl(parent, id, edit, x, y, width, height);
    record->text = edit;
    QObject::connect(edit, &QPlainTextEdit::textChanged, [record]() { Notify(record, EN_CHANGE); });
  } else {
    auto* edit = new QLineEdit(owner->client);
    edit->setReadOnly((style & TEXTBOX_READONLY) != 0);
    record = NewControl(parent, id, edit, x, y, width, height);
    record->line = edit;
    // textEdited reports only the user's typing, whereas textChanged above also fires for
    // setPlainText and so relies on quiet.
    QObject::connect(edit, &QLineEdit::textEdited, [record]() { Notify(record, EN_CHANGE); });
  }
  return reinterpret_cast<HWND>(record);
}

HWND CreateListBox(HWND parent, UINT id, int x, int y, int width, int height) {
  WindowRecord* owner = FindWindowRecord(parent);
  if (!owner || !owner->client) return nullptr;
  auto* list = new ListWidget(owner->client);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  ControlRecord* record = NewControl(parent, id, list, x, y, width, height);
  record->list = list;
  list->record = record;
  QObject::connect(list, &QListWidget::currentRowChanged, [record](int) { Notify(record, LBN_SELCHANGE); });
  QObject::connect(list, &QListWidget::itemActivated, [record](QListWidgetItem*) { Notify(record, LBN_DBLCLK); });
  return reinterpret_cast<HWND>(record);
}

BOOL MoveControl(HWND control, int x, int y, int width, int height) {
  ControlRecord* record = FindControl(control);
  if (!record) return FALSE;
  record->widget->setGeometry(x, y, width, height);
  return TRUE;
}

void FocusControl(HWND control) {
  if (ControlRecord* record = FindControl(control)) record->widget->setFocus();
}

void FocusWindowClient(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  if (record && record->client) record->client->setFocus();
}

BOOL SetControlText(HWND control, LPCWSTR text) {
  ControlRecord* record = FindControl(control);
  if (!record) return FALSE;
  const QString value = ToQString(text != nullptr ? text : u"");
  // The widget emits its change signal inside the call, so the flag need only cover the call
  // itself.
  record->quiet = true;
  if (record->text) {
    // setPlainText resets the cursor and the undo history, so equal text is left alone.
    if (record->text->toPlainText() != value) record->text->setPlainText(value);
  } else if (record->line) {
    record->line->setText(value);
  }
  record->quiet = false;
  return TRUE;
}

// Returns the full length in UTF-16 units even when the copy is cut: "hello" with capacity 4
// stores "hel" and a terminator and returns 5. A null buffer or a capacity of 0 just asks for the
// length.
int GetControlText(HWND control, LPWSTR buffer, int capacity) {
  ControlRecord* record = FindControl(control);
  if (!record) return 0;
  QString value;
  if (record->text) value = record->text->toPlainText();
  if (record->line) value = record->line->text();
  const std::u16string text = ToU16(value);
  const int length = static_cast<int>(text.size());
  if (capacity <= 0 || buffer == nullptr) return length;
  const int n = length < capacity - 1 ? length : capacity - 1;
  for (int i = 0; i < n; ++i) buffer[i] = text[static_cast<std::size_t>(i)];
  buffer[n] = 0;
  return length;
}

void ClearListItems(HWND list) {
  ControlRecord* record = FindControl(list);
  if (!record || !record->list) return;
  // Clearing can change the current row, which would otherwise post LBN_SELCHANGE.
  record->quiet = true;
  record->list->clear();
  record->quiet = false;
}

int AddListItem(HWND list, LPCWSTR text) {
  ControlRecord* record = FindControl(list);
  if (!record || !record->list) return -1;
  record->quiet = true;
  record->list->addItem(ToQString(text));
  record->quiet = false;
  // addItem appends, so the last index is the new item's.
  return record->list->count() - 1;
}

int GetListSelection(HWND list) {
  ControlRecord* record = FindControl(list);
  if (!record || !record->list) return -1;
  return record->list->currentRow();
}

void SetListSelection(HWND list, int index) {
  ControlRecord* record = FindControl(list);
  if (!record || !record->list) return;
  record->quiet = true;
  record->list->setCurrentRow(index);
  record->quiet = false;
}

int GetListCount(HWND list) {
  ControlRecord* record = FindControl(list);
  return record && record->list ? record->list->count() : 0;
}

void MakeTransientFor(HWND window, HWND owner) {
  WindowRecord* record = FindWindowRecord(window);
  WindowRecord* ownerRecord = FindWindowRecord(owner);
  if (!record || !ownerRecord || !record->frame || !ownerRecord->frame) return;
  // Both windows shown: asking for a native handle earlier (winId) would
  // make every child widget a native window of its own.
  if (record->frame->windowHandle() && ownerRecord->frame->windowHandle()) {
    record->frame->windowHandle()->setTransientParent(ownerRecord->frame->windowHandle());
  }
}

// An unknown window, or one being destroyed, counts as not enabled.
BOOL IsWindowEnabled(HWND window) {
  WindowRecord* record = FindWindowRecord(window);
  return record && !record->destroying && record->disabled == 0 ? TRUE : FALSE;
}
