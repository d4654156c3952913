// The program's resources as constant tables: what a resource script of the
// program would hold. The window part of the platform layer reads them for
// LoadStringW, LoadMenuW, DialogBoxParamW and LoadImageW. Data only.
#include "platform/resource.h"

namespace {

// ---------------------------------------------------------------------------
// String table
// ---------------------------------------------------------------------------

// The copyright line is loaded with a capacity of 16 characters, so it may
// hold 15 at most. VersionText (31 characters) is the title, "Ver.", the
// version "1.10", CR LF and this line: checked below.
constexpr const char16_t* Title = u"グリドレット";
constexpr const char16_t* CopyrightLine = u"(C)2026 Gridlet";

// 201 and 221-223 make AppTag "GRIDLET1.10"; each version digit is loaded
// into a two-character buffer, so only its first character counts.
constexpr ResourceString Strings[] = {
    {201, u"GRIDLET"},
    {202, Title},
    {211, CopyrightLine},
    {221, u"1"},
    {222, u"1"},
    {223, u"0"},
};

constexpr int Length(const char16_t* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}
static_assert(Length(CopyrightLine) <= 15, "string 211 is loaded into 16 characters");
static_assert(Length(Title) <= 15, "string 202 is loaded into 16 characters");
static_assert(Length(Title) + 4 + 4 + 2 + Length(CopyrightLine) <= 31, "VersionText holds 31 characters");

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

#define POPUP(text) {MenuPopup, text, 0}
#define ITEM(text, id) {MenuItem, text, id}
#define END {MenuEnd, nullptr, 0}

// 111: the menu bar of EditMode.
constexpr ResourceMenuEntry EditMenuEntries[] = {
    POPUP(u"ゲーム"),
      ITEM(u"編集", 1101),
      POPUP(u"詰連珠"),
        ITEM(u"黒先", 1111),
        ITEM(u"白先", 1112),
      END,
      ITEM(u"禁点表示", 1141),
    END,
    POPUP(u"棋譜"),
      ITEM(u"開く", 1201),
      POPUP(u"保存"),
        ITEM(u"独自形式", 1211),
        ITEM(u"RDFA形式", 1212),
        ITEM(u"ハンゲーム形式", 1213),
        ITEM(u"SGF形式", 1214),
        ITEM(u"局面図", 1215),
      END,
    END,
    POPUP(u"ヘルプ"),
      ITEM(u"ヘルプ", 1001),
      ITEM(u"バージョン情報", 1011),
    END,
};

// 112: the menu bar of PuzzleMode.
constexpr ResourceMenuEntry PuzzleMenuEntries[] = {
    POPUP(u"ゲーム"),
      ITEM(u"編集", 1101),
      ITEM(u"禁点表示", 1141),
      ITEM(u"受け手を担当", 1151),
    END,
    POPUP(u"四追い"),
      ITEM(u"判定", 1301),
      ITEM(u"自動解答", 1311),
      ITEM(u"余詰検討", 1321),
    END,
    POPUP(u"三追い"),
      ITEM(u"判定", 1331),
      ITEM(u"自動解答", 1341),
    END,
    POPUP(u"ヘルプ"),
      ITEM(u"ヘルプ", 1001),
      ITEM(u"バージョン情報", 1011),
    END,
};

// 1141 "禁点表示" shows Black's forbidden points while checked (unchecked at
// start-up); 1321 "余詰検討" is the composer's check of the puzzle; 1151
// "受け手を担当" lets the program defend while checked (unchecked at start-up);
// 1331 and 1341 are the judge and the automatic answer by threes.

// 121 and 122: English twins of 111 and 112. They are loaded at start-up but
// never attached; 1121 and 1131 have no handler.
constexpr ResourceMenuEntry EnglishEditMenuEntries[] = {
    POPUP(u"Game"),
      ITEM(u"Edit", 1101),
      POPUP(u"XXXX"),
        ITEM(u"Black_Win", 1111),
        ITEM(u"White_Win", 1112),
      END,
      ITEM(u"XXXX", 1121),
      ITEM(u"XXXX（CPU）", 1131),
      ITEM(u"Forbidden points", 1141),
    END,
    POPUP(u"Kifu"),
      ITEM(u"Load", 1201),
      POPUP(u"Save"),
        ITEM(u"Origina", 1211),
        ITEM(u"RDFA", 1212),
        ITEM(u"Hangame", 1213),
        ITEM(u"SGF", 1214),
        ITEM(u"Text", 1215),
      END,
    END,
    POPUP(u"Help"),
      ITEM(u"Help", 1001),
      ITEM(u"Version", 1011),
    END,
};

constexpr ResourceMenuEntry EnglishPuzzleMenuEntries[] = {
    POPUP(u"Game"),
      ITEM(u"Edit", 1101),
      ITEM(u"Forbidden points", 1141),
      ITEM(u"Computer defends", 1151),
    END,
    POPUP(u"VCF"),
      ITEM(u"Judge", 1301),
      ITEM(u"Answer", 1311),
      ITEM(u"Check", 1321),
    END,
    POPUP(u"VCT"),
      ITEM(u"Judge", 1331),
      ITEM(u"Answer", 1341),
    END,
    POPUP(u"Help"),
      ITEM(u"Help", 1001),
      ITEM(u"Version", 1011),
    END,
};

#undef POPUP
#undef ITEM
#undef END

template <int N>
constexpr int CountOf(const ResourceMenuEntry (&)[N]) {
  return N;
}

constexpr ResourceMenu Menus[] = {
    {111, EditMenuEntries, CountOf(EditMenuEntries)},
    {112, PuzzleMenuEntries, CountOf(PuzzleMenuEntries)},
    {121, EnglishEditMenuEntries, CountOf(EnglishEditMenuEntries)},
    {122, EnglishPuzzleMenuEntries, CountOf(EnglishPuzzleMenuEntries)},
};

// ---------------------------------------------------------------------------
// Dialog 105: the wait box of the automatic answer
// ---------------------------------------------------------------------------

constexpr ResourceControl WaitControls[] = {
    {2, u"BUTTON", u"Stop", 65, 17, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

constexpr ResourceDialog Dialogs[] = {
    {105, 50, 85, 180, 50, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
     u"しばらくおまちください", 9, u"ＭＳ ゴシック", WaitControls, 1},
};

// ---------------------------------------------------------------------------
// Icons: 101 the class icon (16 and 32), 102 the small icon (16)
// ---------------------------------------------------------------------------

constexpr COLORREF IconCentre = RGB(224, 255, 255);  // near-white cyan
constexpr COLORREF IconEdge = RGB(0, 0, 128);        // deep blue

constexpr ResourceIcon Icons[] = {
    {101, {16, 32}, 2, IconCentre, IconEdge},
    {102, {16, 0}, 1, IconCentre, IconEdge},
};

}  // namespace

extern const ResourceTable ProgramResources = {
    Strings, sizeof Strings / sizeof Strings[0], Menus, sizeof Menus / sizeof Menus[0],
    Dialogs, sizeof Dialogs / sizeof Dialogs[0], Icons, sizeof Icons / sizeof Icons[0],
};
