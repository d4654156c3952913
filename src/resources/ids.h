// The numbers of the program's resources, each named once: the menu
// commands (WM_COMMAND), the menus, the dialog, the strings and the icons.
// The resource tables, the window, the command handlers and the version
// text read them from here. A new menu command is an entry of CommandId,
// an item in the menus of src/resources/resources.cpp and a row of the
// command table in src/shell/window.cpp.
#pragma once

#include "platform/win.h"

// Menu command ids, grouped by hundreds as the menus are: 10xx help,
// 11xx game, 12xx record files, 13xx the puzzle's commands.
enum CommandId : UINT {
  CommandHelp = 1001,
  CommandVersion = 1011,
  CommandEditMode = 1101,
  CommandBlackAttacks = 1111,  // "黒先": the puzzle with Black to play the fours
  CommandWhiteAttacks = 1112,  // "白先"
  // Items of the English twins of the menus only, which are never attached:
  // they have no handler.
  CommandUnboundGame = 1121,
  CommandUnboundCpuGame = 1131,
  CommandForbiddenPoints = 1141,  // "禁点表示", a checked item
  CommandPartner = 1151,          // "受け手を担当", a checked item: the program defends
  CommandOpen = 1201,
  // The five saves in the order of the format indices (files/formats.h):
  // format = id - CommandSaveNative.
  CommandSaveNative = 1211,
  CommandSaveRdfa = 1212,
  CommandSaveHangame = 1213,
  CommandSaveSgf = 1214,
  CommandSaveDiagram = 1215,
  // "画像で保存": the board's picture in the order of the picture formats
  // (platform/picture.h): format = id - CommandPictureSvg.
  CommandPictureSvg = 1221,
  CommandPicturePng = 1222,
  CommandPicturePdf = 1223,
  CommandPictureFromCurrent = 1231,  // "現局面から番号", a checked item
  // The library window (ライブラリ), and 棋譜 → ライブラリを開く… of the main window.
  CommandLibraryOpen = 1241,
  CommandLibrarySave = 1242,
  CommandLibrarySaveAs = 1243,
  CommandLibraryAdd = 1244,      // "ライブラリを追加…": merge another library in
  CommandLibraryClose = 1245,
  CommandLibraryMark = 1246,
  CommandLibraryDelete = 1247,   // the subtree of the current move
  CommandLibraryPass = 1248,
  CommandLibraryFind = 1249,     // "同一局面を検索"
  CommandLibraryToRecord = 1250, // "棋譜へ"
  CommandLibraryBlackPuzzle = 1251,  // "ここから詰連珠" "黒先"
  CommandLibraryWhitePuzzle = 1252,  // "白先"
  // "文字コード": 自動, CP932, GBK, CP1252, UTF-8; encoding = id - CommandLibraryAutomatic
  // (library/library.h's LibEncoding).
  CommandLibraryAutomatic = 1253,
  CommandLibraryCp932 = 1254,
  CommandLibraryGbk = 1255,
  CommandLibraryCp1252 = 1256,
  CommandLibraryUtf8 = 1257,
  CommandJudge = 1301,
  CommandAutoAnswer = 1311,
  CommandCompositionCheck = 1321,  // "余詰検討"
  CommandVctJudge = 1331,          // "三追い" "判定"
  CommandVctAutoAnswer = 1341,     // "三追い" "自動解答"
  // 14xx: "検討", the engine's analysis (edit mode).
  CommandChooseEngine = 1401,      // "エンジンを選ぶ…"
  CommandAnalyse = 1411,           // "検討開始", a checked item: on while the engine analyses (F5)
  CommandLines1 = 1421,            // "候補手の数" 1, 3, 5: lines = 1 + 2 * (id - CommandLines1)
  CommandLines3 = 1422,
  CommandLines5 = 1423,
  CommandTakeLine = 1431,          // "読み筋を棋譜へ": the selected line into the record
  CommandPlayBlack = 1441,         // "エンジンと対局" "黒を持つ": the engine plays White
  CommandPlayWhite = 1442,         // "白を持つ": the engine plays Black
  CommandStopGame = 1443,          // "対局をやめる"
  CommandEngineInfo = 1451,        // "エンジン情報"
};

// Menu bars: the two of the modes, and English twins loaded but never shown.
enum MenuId : UINT {
  MenuEdit = 111,
  MenuPuzzle = 112,
  MenuEnglishEdit = 121,
  MenuEnglishPuzzle = 122,
  MenuLibrary = 131,  // the library window's
};

// Dialog templates.
enum DialogId : UINT {
  DialogWait = 105,  // "しばらくおまちください" with its Stop button
};

// The string table.
enum StringId : UINT {
  StringProduct = 201,       // "GRIDLET", the first part of AppTag
  StringTitle = 202,         // the caption, AppTitle
  StringCopyright = 211,     // the last line of VersionText
  StringVersionMajor = 221,  // the version's digits, one character each
  StringVersionMinor = 222,
  StringVersionPatch = 223,
};

// Icon groups.
enum IconId : UINT {
  IconClass = 101,  // the window class's icon, 16 and 32 pixels
  IconSmall = 102,  // its small icon, 16 pixels
};
