// The program's resources as constant tables: what a resource script of the
// program would hold. The window part of the platform layer reads them for
// LoadStringW, LoadMenuW, DialogBoxParamW and LoadImageW. Data only.
#include "platform/resource.h"
#include "resources/ids.h"

namespace {

// ---------------------------------------------------------------------------
// String table
// ---------------------------------------------------------------------------

// The copyright line is loaded with a capacity of 16 characters, so it may
// hold 15 at most. VersionText (31 characters) is the title, "Ver.", the
// version "1.10", CR LF and this line: checked below.
constexpr const char16_t* Title = u"グリドレット";
constexpr const char16_t* CopyrightLine = u"(C)2026 Gridlet";

// The product word and the version digits make AppTag "GRIDLET1.10"; each
// version digit is loaded into a two-character buffer, so only its first
// character counts.
constexpr ResourceString Strings[] = {
    {StringProduct, u"GRIDLET"},
    {StringTitle, Title},
    {StringCopyright, CopyrightLine},
    {StringVersionMajor, u"1"},
    {StringVersionMinor, u"1"},
    {StringVersionPatch, u"0"},
};

constexpr int Length(const char16_t* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}
static_assert(Length(CopyrightLine) <= 15, "the copyright line is loaded into 16 characters");
static_assert(Length(Title) <= 15, "the title is loaded into 16 characters");
static_assert(Length(Title) + 4 + 4 + 2 + Length(CopyrightLine) <= 31, "VersionText holds 31 characters");

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

#define POPUP(text) {MenuPopup, text, 0}
#define ITEM(text, id) {MenuItem, text, id}
#define END {MenuEnd, nullptr, 0}

// MenuEdit: the menu bar of EditMode.
constexpr ResourceMenuEntry EditMenuEntries[] = {
    POPUP(u"ゲーム"),
      ITEM(u"編集", CommandEditMode),
      POPUP(u"詰連珠"),
        ITEM(u"黒先", CommandBlackAttacks),
        ITEM(u"白先", CommandWhiteAttacks),
      END,
      ITEM(u"禁点表示", CommandForbiddenPoints),
    END,
    POPUP(u"棋譜"),
      ITEM(u"開く", CommandOpen),
      ITEM(u"ライブラリを開く…", CommandLibraryOpen),
      POPUP(u"保存"),
        ITEM(u"独自形式", CommandSaveNative),
        ITEM(u"RDFA形式", CommandSaveRdfa),
        ITEM(u"ハンゲーム形式", CommandSaveHangame),
        ITEM(u"SGF形式", CommandSaveSgf),
        ITEM(u"局面図", CommandSaveDiagram),
      END,
      POPUP(u"画像で保存"),
        ITEM(u"SVG", CommandPictureSvg),
        ITEM(u"PNG", CommandPicturePng),
        ITEM(u"PDF", CommandPicturePdf),
        ITEM(u"現局面から番号", CommandPictureFromCurrent),
      END,
    END,
    POPUP(u"検討"),
      ITEM(u"エンジンを選ぶ…", CommandChooseEngine),
      ITEM(u"検討開始\tF5", CommandAnalyse),
      POPUP(u"候補手の数"),
        ITEM(u"1", CommandLines1),
        ITEM(u"3", CommandLines3),
        ITEM(u"5", CommandLines5),
      END,
      ITEM(u"読み筋を棋譜へ", CommandTakeLine),
      POPUP(u"エンジンと対局"),
        ITEM(u"黒を持つ", CommandPlayBlack),
        ITEM(u"白を持つ", CommandPlayWhite),
        ITEM(u"対局をやめる", CommandStopGame),
      END,
      ITEM(u"エンジン情報", CommandEngineInfo),
    END,
    POPUP(u"ヘルプ"),
      ITEM(u"ヘルプ", CommandHelp),
      ITEM(u"バージョン情報", CommandVersion),
    END,
};

// MenuPuzzle: the menu bar of PuzzleMode.
constexpr ResourceMenuEntry PuzzleMenuEntries[] = {
    POPUP(u"ゲーム"),
      ITEM(u"編集", CommandEditMode),
      ITEM(u"禁点表示", CommandForbiddenPoints),
      ITEM(u"受け手を担当", CommandPartner),
    END,
    POPUP(u"四追い"),
      ITEM(u"判定", CommandJudge),
      ITEM(u"自動解答", CommandAutoAnswer),
      ITEM(u"余詰検討", CommandCompositionCheck),
    END,
    POPUP(u"三追い"),
      ITEM(u"判定", CommandVctJudge),
      ITEM(u"自動解答", CommandVctAutoAnswer),
    END,
    POPUP(u"棋譜"),
      POPUP(u"画像で保存"),
        ITEM(u"SVG", CommandPictureSvg),
        ITEM(u"PNG", CommandPicturePng),
        ITEM(u"PDF", CommandPicturePdf),
        ITEM(u"現局面から番号", CommandPictureFromCurrent),
      END,
    END,
    POPUP(u"ヘルプ"),
      ITEM(u"ヘルプ", CommandHelp),
      ITEM(u"バージョン情報", CommandVersion),
    END,
};

// "検討" (edit mode only) runs a Gomocup engine beside the board: its
// candidate lines on the board and in the analysis window, a game against
// it, and Gridlet's exact VCF and 三追い answers beside them.

// "禁点表示" shows Black's forbidden points while checked (unchecked at
// start-up); "余詰検討" is the composer's check of the puzzle; "受け手を担当"
// lets the program defend while checked (unchecked at start-up); "三追い"
// holds the judge and the automatic answer by threes. "画像で保存" saves the
// board's picture, in both modes; "現局面から番号" (unchecked at start-up)
// numbers the moves after the current node from 1 while checked.

// MenuLibrary: the menu bar of the library window.
constexpr ResourceMenuEntry LibraryMenuEntries[] = {
    POPUP(u"ライブラリ"),
      ITEM(u"保存", CommandLibrarySave),
      ITEM(u"名前を付けて保存…", CommandLibrarySaveAs),
      ITEM(u"ライブラリを追加…", CommandLibraryAdd),
      ITEM(u"閉じる", CommandLibraryClose),
    END,
    POPUP(u"編集"),
      ITEM(u"パス", CommandLibraryPass),
      ITEM(u"印を付ける／外す", CommandLibraryMark),
      ITEM(u"この手以降を削除…", CommandLibraryDelete),
      ITEM(u"同一局面を検索", CommandLibraryFind),
      ITEM(u"棋譜へ", CommandLibraryToRecord),
      POPUP(u"ここから詰連珠"),
        ITEM(u"黒先", CommandLibraryBlackPuzzle),
        ITEM(u"白先", CommandLibraryWhitePuzzle),
      END,
    END,
    POPUP(u"文字コード"),
      ITEM(u"自動", CommandLibraryAutomatic),
      ITEM(u"CP932", CommandLibraryCp932),
      ITEM(u"GBK", CommandLibraryGbk),
      ITEM(u"CP1252", CommandLibraryCp1252),
      ITEM(u"UTF-8", CommandLibraryUtf8),
    END,
};

// MenuEnglishEdit and MenuEnglishPuzzle: English twins of the two. They are
// loaded at start-up but never attached; the two unbound items have no handler.
constexpr ResourceMenuEntry EnglishEditMenuEntries[] = {
    POPUP(u"Game"),
      ITEM(u"Edit", CommandEditMode),
      POPUP(u"XXXX"),
        ITEM(u"Black_Win", CommandBlackAttacks),
        ITEM(u"White_Win", CommandWhiteAttacks),
      END,
      ITEM(u"XXXX", CommandUnboundGame),
      ITEM(u"XXXX（CPU）", CommandUnboundCpuGame),
      ITEM(u"Forbidden points", CommandForbiddenPoints),
    END,
    POPUP(u"Kifu"),
      ITEM(u"Load", CommandOpen),
      POPUP(u"Save"),
        ITEM(u"Origina", CommandSaveNative),
        ITEM(u"RDFA", CommandSaveRdfa),
        ITEM(u"Hangame", CommandSaveHangame),
        ITEM(u"SGF", CommandSaveSgf),
        ITEM(u"Text", CommandSaveDiagram),
      END,
      POPUP(u"Picture"),
        ITEM(u"SVG", CommandPictureSvg),
        ITEM(u"PNG", CommandPicturePng),
        ITEM(u"PDF", CommandPicturePdf),
        ITEM(u"Numbers from here", CommandPictureFromCurrent),
      END,
    END,
    POPUP(u"Help"),
      ITEM(u"Help", CommandHelp),
      ITEM(u"Version", CommandVersion),
    END,
};

constexpr ResourceMenuEntry EnglishPuzzleMenuEntries[] = {
    POPUP(u"Game"),
      ITEM(u"Edit", CommandEditMode),
      ITEM(u"Forbidden points", CommandForbiddenPoints),
      ITEM(u"Computer defends", CommandPartner),
    END,
    POPUP(u"VCF"),
      ITEM(u"Judge", CommandJudge),
      ITEM(u"Answer", CommandAutoAnswer),
      ITEM(u"Check", CommandCompositionCheck),
    END,
    POPUP(u"VCT"),
      ITEM(u"Judge", CommandVctJudge),
      ITEM(u"Answer", CommandVctAutoAnswer),
    END,
    POPUP(u"Kifu"),
      POPUP(u"Picture"),
        ITEM(u"SVG", CommandPictureSvg),
        ITEM(u"PNG", CommandPicturePng),
        ITEM(u"PDF", CommandPicturePdf),
        ITEM(u"Numbers from here", CommandPictureFromCurrent),
      END,
    END,
    POPUP(u"Help"),
      ITEM(u"Help", CommandHelp),
      ITEM(u"Version", CommandVersion),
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
    {MenuEdit, EditMenuEntries, CountOf(EditMenuEntries)},
    {MenuPuzzle, PuzzleMenuEntries, CountOf(PuzzleMenuEntries)},
    {MenuEnglishEdit, EnglishEditMenuEntries, CountOf(EnglishEditMenuEntries)},
    {MenuEnglishPuzzle, EnglishPuzzleMenuEntries, CountOf(EnglishPuzzleMenuEntries)},
    {MenuLibrary, LibraryMenuEntries, CountOf(LibraryMenuEntries)},
};

// ---------------------------------------------------------------------------
// DialogWait: the wait box of the automatic answer
// ---------------------------------------------------------------------------

// Wide enough for its longest title, "しばらくおまちください（15手）", beside
// a window manager's title-bar buttons.
constexpr ResourceControl WaitControls[] = {
    {2, u"BUTTON", u"Stop", 95, 17, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

constexpr ResourceDialog Dialogs[] = {
    {DialogWait, 50, 85, 240, 50, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
     u"しばらくおまちください", 9, u"ＭＳ ゴシック", WaitControls, 1},
};

// ---------------------------------------------------------------------------
// Icons: the class icon (16 and 32) and the small icon (16)
// ---------------------------------------------------------------------------

constexpr COLORREF IconCentre = RGB(224, 255, 255);  // near-white cyan
constexpr COLORREF IconEdge = RGB(0, 0, 128);        // deep blue

constexpr ResourceIcon Icons[] = {
    {IconClass, {16, 32}, 2, IconCentre, IconEdge},
    {IconSmall, {16, 0}, 1, IconCentre, IconEdge},
};

}  // namespace

extern const ResourceTable ProgramResources = {
    Strings, sizeof Strings / sizeof Strings[0], Menus, sizeof Menus / sizeof Menus[0],
    Dialogs, sizeof Dialogs / sizeof Dialogs[0], Icons, sizeof Icons / sizeof Icons[0],
};
