// Resources of the window part: strings, menus and icons, read from the
// ProgramResources table the program (or a layer test) links.
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/qt/internal.h"
#include "platform/resource.h"

namespace {

// Turns the linked resource tables into strings, menu trees and icon records, and hands menus and
// icons out as handles that are the addresses of those records. LiveMenus holds each menu record,
// popups included, from its creation until FreeMenu, so FindMenuRecord can test a handle against
// it before anything is read through it. The records hold the true check marks: the Qt actions are
// built from them, and are set from them again after a click or a CheckMenuItem call. Nothing here
// takes a lock.
std::unordered_set<MenuRecord*> LiveMenus;

// Icons are shared (LR_SHARED): one record per icon id for the process.
struct IconRecord {
  UINT id;
  QIcon icon;
};
// Icon records are not freed, so a slot is never reused: once 16 different ids are loaded,
// LoadImageW returns null for a further id.
constexpr int MaxIcons = 16;
// The first IconCount slots are filled. The address of a record is the HICON itself, so records
// must not move or be deleted while a handle is in use.
IconRecord* Icons[MaxIcons];
int IconCount = 0;

// The arrow cursor: the only cursor the layer knows.
struct CursorRecord {
  int shape;
};
CursorRecord ArrowCursor = {Qt::ArrowCursor};

// Children go first, since each popup entry owns its sub-menu. No window may still hold the menu:
// DestroyMenu detaches it beforehand, and LoadMenuW calls this only on a tree it has not yet
// returned.
void FreeMenu(MenuRecord* menu) {
  for (MenuEntry& entry : menu->entries)
    if (entry.sub) FreeMenu(entry.sub);
  LiveMenus.erase(menu);
  delete menu;
}

// Reads one level of a menu table from entries[*at] up to the end entry
// that closes it (or the end of the list for the menu bar itself).
bool ParseMenuLevel(const ResourceMenu& table, int* at, MenuRecord* into, bool topLevel) {
  while (*at < table.count) {
    const ResourceMenuEntry& entry = table.entries[*at];
    // The index is shared by all levels and moves on before the switch. For popup, item, end,
    // item, the outer level takes entry 0, the nested call takes 1 and 2, and the outer level
    // resumes at 3.
    ++*at;
    switch (entry.kind) {
      case MenuEnd:
        // An end entry closes a popup; at the top level there is nothing to close, so the whole
        // table is refused.
        return !topLevel;
      case MenuItem:
        into->entries.push_back(
            MenuEntry{false, entry.text ? std::u16string(entry.text) : u"", entry.commandId, nullptr,
                      false});
        break;
      case MenuPopup: {
        auto* sub = new MenuRecord{};
        // The popup is registered and linked to its parent before its children are read, so
        // FreeMenu on the root also reclaims a half-read tree.
        LiveMenus.insert(sub);
        into->entries.push_back(
            MenuEntry{true, entry.text ? std::u16string(entry.text) : u"", 0, sub, false});
        if (!ParseMenuLevel(table, at, sub, false)) return false;
        break;
      }
      default:
        return false;
    }
  }
  return topLevel;  // a popup left open is a broken table
}

void FillQtMenu(QMenu* target, const MenuRecord* menu, HWND window);


// An item shows a check mark only while it is checked, as on the platform:
// an unchecked item looks like any other.
void ShowCheck(QAction* action, bool checked) {
  // Checkable comes first because a check mark only takes effect on a checkable action.
  action->setCheckable(checked);
  action->setChecked(checked);
}

// The action carries its command id as data, which is how FindQtAction finds it later. The handler
// captures the window handle and not the record, so a window destroyed in the meantime is noticed
// by the lookup at click time.
QAction* CommandAction(QWidget* parentWidget, const MenuEntry& entry, HWND window) {
  auto* action = new QAction(ToQString(entry.text.c_str()), parentWidget);
  action->setData(entry.commandId);
  ShowCheck(action, entry.checked);
  UINT id = entry.commandId;
  QObject::connect(action, &QAction::triggered, [window, id, action]() {
    WindowRecord* record = FindWindowRecord(window);
    // Choosing an item never changes its mark by itself; the program does.
    MenuRecord* menu = record ? FindMenuRecord(record->menu) : nullptr;
    // Qt has already flipped a checkable action when this runs. A checked item that is clicked
    // arrives unchecked, and the menu entry, still checked, restores the mark. If the window or
    // its menu is gone, the mark is cleared.
    MenuEntry* shown = menu ? FindEntry(menu, id) : nullptr;
    ShowCheck(action, shown != nullptr && shown->checked);
    // The command is posted, not sent, so the window procedure runs later from the message loop
    // and not inside Qt's menu handling.
    if (record && !record->destroying && record->disabled == 0)
      PostMessageW(window, WM_COMMAND, id, 0);
  });
  return action;
}

void FillQtMenu(QMenu* target, const MenuRecord* menu, HWND window) {
  for (const MenuEntry& entry : menu->entries) {
    if (entry.popup) {
      QMenu* sub = target->addMenu(ToQString(entry.text.c_str()));
      FillQtMenu(sub, entry.sub, window);
    } else {
      target->addAction(CommandAction(target, entry, window));
    }
  }
}

// Colours run outwards from the middle by distance. Pixels are sampled at their centres: for side
// 16, pixel (0, 0) lies 7.5 off on both axes, so t is 0.9375, and a channel going from 0 to 160
// becomes 150 there.
QImage GradientSquare(int side, COLORREF centre, COLORREF edge) {
  QImage image(side, side, QImage::Format_RGB32);
  double half = side / 2.0;
  double reach = half * std::sqrt(2.0);  // the corners take the edge colour
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      double dx = x + 0.5 - half, dy = y + 0.5 - half;
      double t = std::min(1.0, std::sqrt(dx * dx + dy * dy) / reach);
      auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
      image.setPixel(x, y, qRgb(mix(GetRValue(centre), GetRValue(edge)),
                                mix(GetGValue(centre), GetGValue(edge)),
                                mix(GetBValue(centre), GetBValue(edge))));
    }
  return image;
}

}  // namespace

// Searches depth first in table order, and the first match wins when an id occurs twice. Popups
// are searched but never match themselves. The pointer leads into the entries vector, so it holds
// only while the menu lives and its entries stay put.
MenuEntry* FindEntry(MenuRecord* menu, UINT id) {
  for (MenuEntry& entry : menu->entries) {
    if (entry.popup) {
      if (MenuEntry* found = FindEntry(entry.sub, id)) return found;
    } else if (entry.commandId == id) {
      return &entry;
    }
  }
  return nullptr;
}

// Walks in the same order as FindEntry, so a repeated id leads to the same item in both. The
// isValid test matters because an action without data would read as 0 and match id 0.
QAction* FindQtAction(const QList<QAction*>& actions, UINT id) {
  for (QAction* action : actions) {
    if (action->menu()) {
      if (QAction* found = FindQtAction(action->menu()->actions(), id)) return found;
    } else if (action->data().isValid() && action->data().toUInt() == id) {
      return action;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Text helpers shared by the backend
// ---------------------------------------------------------------------------

QString ToQString(const WCHAR* text) {
  if (!text) return QString();
  return QString::fromUtf16(text);
}

QString ToQString(const WCHAR* text, int length) {
  // The length counts UTF-16 units, so the text needs no terminator.
  if (!text || length <= 0) return QString();
  return QString::fromUtf16(text, length);
}

std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<size_t>(text.size()));
}

// ---------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  // An id that is not found thus leaves an empty string rather than old buffer contents.
  buffer[0] = 0;
  for (int i = 0; i < ProgramResources.stringCount; ++i) {
    const ResourceString& string = ProgramResources.strings[i];
    if (string.id != id || !string.text) continue;
    int length = 0;
    // One unit is kept back for the terminator: "Hello" with capacity 4 is stored as "Hel", and 3
    // is returned.
    while (string.text[length] && length < capacity - 1) {
      buffer[length] = string.text[length];
      ++length;
    }
    buffer[length] = 0;
    return length;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(name));
  for (int i = 0; i < ProgramResources.menuCount; ++i) {
    const ResourceMenu& table = ProgramResources.menus[i];
    if (table.id != id) continue;
    auto* menu = new MenuRecord{};
    LiveMenus.insert(menu);
    int at = 0;
    // A broken table yields no menu at all, and the part already read is freed.
    if (!table.entries || !ParseMenuLevel(table, &at, menu, true)) {
      FreeMenu(menu);
      return nullptr;
    }
    return reinterpret_cast<HMENU>(menu);
  }
  return nullptr;
}

// A menu still attached to a window is taken off it first, so the window
// never shows a menu that no longer exists.
BOOL DestroyMenu(HMENU handle) {
  MenuRecord* menu = FindMenuRecord(handle);
  if (!menu) return FALSE;
  WindowRecord* holder = menu->attachedTo ? FindWindowRecord(menu->attachedTo) : nullptr;
  // This must come before FreeMenu. The holder's own menu field is compared too, because the
  // window may have been given another menu since.
  if (holder && holder->menu == handle) SetMenu(menu->attachedTo, nullptr);
  FreeMenu(menu);
  return TRUE;
}

MenuRecord* FindMenuRecord(HMENU handle) {
  auto* menu = reinterpret_cast<MenuRecord*>(handle);
  // The set lookup compares addresses without reading through the pointer, so the handle of a
  // destroyed menu is refused here. Popups are in the set as well and pass.
  if (!menu || !LiveMenus.count(menu)) return nullptr;
  return menu;
}

void BuildMenuBar(QMenuBar* bar, const MenuRecord* menu, HWND window) {
  // Emptied first, so building again replaces the items instead of adding to them.
  bar->clear();
  for (const MenuEntry& entry : menu->entries) {
    if (entry.popup) {
      QMenu* popup = bar->addMenu(ToQString(entry.text.c_str()));
      FillQtMenu(popup, entry.sub, window);
    } else {
      bar->addAction(CommandAction(bar, entry, window));
    }
  }
}

DWORD CheckMenuItem(HMENU handle, UINT commandId, UINT flags) {
  MenuRecord* menu = FindMenuRecord(handle);
  MenuEntry* entry = menu ? FindEntry(menu, commandId) : nullptr;
  if (!entry) return 0xFFFFFFFFu;
  const DWORD previous = entry->checked ? MF_CHECKED : MF_UNCHECKED;
  // Only the MF_CHECKED bit is looked at; flags without it clear the mark.
  entry->checked = (flags & MF_CHECKED) != 0;
  // A menu bar on show follows at once.
  WindowRecord* holder = menu->attachedTo ? FindWindowRecord(menu->attachedTo) : nullptr;
  if (holder && holder->menu == handle && holder->menuBar) {
    if (QAction* action = FindQtAction(holder->menuBar->actions(), commandId))
      ShowCheck(action, entry->checked);
  }
  return previous;
}

// ---------------------------------------------------------------------------
// Icons and the cursor
// ---------------------------------------------------------------------------

HANDLE LoadImageW(HINSTANCE, LPCWSTR name, UINT type, int, int, UINT) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(name));
  if (type == IMAGE_CURSOR) return id == 32512 ? &ArrowCursor : nullptr;
  if (type != IMAGE_ICON) return nullptr;
  // A second load of the same id returns the first record, whatever size was asked for. This comes
  // before the limit test, so loaded icons stay available when the table is full.
  for (int i = 0; i < IconCount; ++i)
    if (Icons[i]->id == id) return Icons[i];
  for (int i = 0; i < ProgramResources.iconCount; ++i) {
    const ResourceIcon& description = ProgramResources.icons[i];
    if (description.id != id) continue;
    if (IconCount >= MaxIcons) return nullptr;
    auto* record = new IconRecord{id, QIcon()};
    // At most two sides are drawn, and sides of zero or less are skipped.
    for (int s = 0; s < description.sideCount && s < 2; ++s)
      if (description.sides[s] > 0)
        record->icon.addPixmap(QPixmap::fromImage(
            GradientSquare(description.sides[s], description.centre, description.edge)));
    Icons[IconCount++] = record;
    return record;
  }
  return nullptr;
}

bool IconImages(HICON handle, QIcon* out) {
  for (int i = 0; i < IconCount; ++i)
    if (reinterpret_cast<HICON>(Icons[i]) == handle) {
      for (const QSize& size : Icons[i]->icon.availableSizes())
        out->addPixmap(Icons[i]->icon.pixmap(size));
      return true;
    }
  return false;
}

// The image of an icon at the given side, for tests: null when unknown.
QImage IconImage(HICON handle, int side) {
  // Only an exact side counts. An icon with sides 16 and 32 gives a null image for 24, so no
  // scaled picture is taken for a real one.
  for (int i = 0; i < IconCount; ++i)
    if (reinterpret_cast<HICON>(Icons[i]) == handle) {
      for (const QSize& size : Icons[i]->icon.availableSizes())
        if (size.width() == side) return Icons[i]->icon.pixmap(size).toImage();
    }
  return QImage();
}
