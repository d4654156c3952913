// The layout of the program's resources: strings, menus, dialog templates and
// icon descriptions, as plain constant tables. src/resources/ defines the one
// table of the program (ProgramResources); the window part of the platform
// layer reads it for LoadStringW, LoadMenuW, DialogBoxParamW and LoadImageW.
#pragma once

#include "platform/win.h"

struct ResourceString {
  UINT id;
  LPCWSTR text;
};

// Menus are written as in a resource script: a popup opens a level, an end
// entry closes it, an item is a command. entries[0] opens the first popup of
// the menu bar; the list closes every level it opens.
enum ResourceMenuKind { MenuPopup = 0, MenuItem = 1, MenuEnd = 2 };
struct ResourceMenuEntry {
  int kind;       // ResourceMenuKind
  LPCWSTR text;   // popup or item text; null for MenuEnd
  UINT commandId; // MenuItem only
};
struct ResourceMenu {
  UINT id;
  const ResourceMenuEntry* entries;
  int count;
};

// Dialog templates in dialog units, as the platform's DIALOG statement.
struct ResourceControl {
  int id;
  LPCWSTR className;  // u"BUTTON"
  LPCWSTR text;
  int x, y, cx, cy;
  DWORD style;
};
struct ResourceDialog {
  UINT id;
  int x, y, cx, cy;
  DWORD style;
  LPCWSTR caption;
  int pointSize;
  LPCWSTR fontFace;
  const ResourceControl* controls;
  int controlCount;
};

// An icon group: square images of the given sides, each filled with a radial
// gradient from the centre colour to the edge colour (24-bit, no palette).
struct ResourceIcon {
  UINT id;
  int sides[2];
  int sideCount;
  COLORREF centre;
  COLORREF edge;
};

struct ResourceTable {
  const ResourceString* strings;
  int stringCount;
  const ResourceMenu* menus;
  int menuCount;
  const ResourceDialog* dialogs;
  int dialogCount;
  const ResourceIcon* icons;
  int iconCount;
};

// Defined by the program (src/resources/).
extern const ResourceTable ProgramResources;
