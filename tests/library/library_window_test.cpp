// The library window driven as the user drives it: opening from the menu,
// the keys and clicks, editing and saving, bad files, the encodings, equal
// positions, and the way into the record and into a puzzle.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app_fixture.h"
#include "lib_fixture.h"
#include "library/library_window.h"
#include "platform/controls.h"
#include "resources/ids.h"

namespace {

namespace fs = std::filesystem;

// Root: H8 I9 J10, then K11 L12 or A1; and B2.
const char* const SmallTree = "(;(;B[hh];W[ii];B[jj](;W[kk];B[ll])(;W[aa]))(;B[bb]))";

class LibraryWindowTest : public AppTest {
 protected:
  fs::path dir;

  void SetUp() override {
    AppTest::SetUp();
    char templ[] = "/tmp/gridlet-library-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    dir = templ;
  }
  void TearDown() override {
    // Changes are not asked about when the test ends.
    ModalAnswers.assign(4, TestModalAnswer{IDOK, u""});
    AppTest::TearDown();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::u16string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    const std::string narrow = path.string();
    return std::u16string(narrow.begin(), narrow.end());
  }

  // Opens through 棋譜 → ライブラリを開く… with the name chosen in the dialog.
  void OpenByMenu(const std::u16string& name) {
    ModalAnswers.push_back({TRUE, name});
    Command(CommandLibraryOpen);
    Pump();
  }

  static void LibraryCommand(UINT id) {
    SendMessageW(LibraryWindow(), WM_COMMAND, id, 0);
    Pump();
  }
  static void LibraryKey(int key) {
    SendMessageW(LibraryWindow(), WM_KEYDOWN, key, 0);
    Pump();
  }
  static std::u16string Title() { return TestWindowTitle(LibraryWindow()); }
  static std::string Path() { return LibPathText(ShownLibrary(), ShownLibraryNode()); }
  static std::u16string PaneText(std::int32_t pane) {
    WCHAR text[4096];
    GetControlText(LibraryPane(pane), text, 4096);
    return text;
  }
  // What the user types into a pane.
  static void Type(std::int32_t pane, const std::u16string& text) {
    HWND box = LibraryPane(pane);
    SetControlText(box, text.c_str());
    SendMessageW(LibraryWindow(), WM_COMMAND, MAKEWPARAM(pane, EN_CHANGE), reinterpret_cast<LPARAM>(box));
  }
};

TEST_F(LibraryWindowTest, TheRealLibraryOpensBesideTheMainWindow) {
  const std::vector<unsigned char> bytes = FixtureFile("VCF.lib");
  const std::u16string name = Write("VCF.lib", std::string(bytes.begin(), bytes.end()));
  OpenByMenu(name);
  ASSERT_NE(LibraryWindow(), nullptr);
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_EQ(ShownModals[0].kind, TestOpenFileDialog);
  EXPECT_EQ(Title(), u"ライブラリ - VCF.lib (0手)");
  // Beside the main window, never over its board.
  RECT main;
  RECT library;
  GetWindowRect(MainWindow(), &main);
  GetWindowRect(LibraryWindow(), &library);
  EXPECT_GE(library.left, main.right);
  // The next move H8 is listed with its comment; Right goes there.
  EXPECT_EQ(GetListCount(LibraryPane(LibraryPaneNext)), 1);
  LibraryKey(VK_RIGHT);
  EXPECT_EQ(Title(), u"ライブラリ - VCF.lib (1手)");
  EXPECT_EQ(PaneText(LibraryPaneComment).substr(0, 17), u"31 VCF positions\n");
  // The record is left alone.
  EXPECT_EQ(ChildCountOf(RootNode()), 0);
}

TEST_F(LibraryWindowTest, KeysOfTheEditMode) {
  OpenByMenu(Write("small.sgf", SmallTree));
  ASSERT_NE(LibraryWindow(), nullptr);
  const struct {
    int key;
    const char* path;
  } steps[] = {
      {VK_RIGHT, "H8"},          {VK_UP, "H8 I9 J10"},       // forward to the branch point
      {VK_UP, "H8 I9 J10 K11 L12"}, {VK_UP, "H8 I9 J10 K11 L12"},  // the line's end
      {VK_DOWN, "H8 I9 J10"},    {VK_LEFT, "H8 I9"},         {VK_DOWN, ""},  // back to the root
      {VK_RIGHT, "H8"},          {VK_HOME, ""},              {VK_LEFT, ""},
  };
  for (const auto& step : steps) {
    LibraryKey(step.key);
    EXPECT_EQ(Path(), step.path) << "key " << step.key;
  }
}

TEST_F(LibraryWindowTest, ClicksFollowOrAddMovesAndAChangedLibraryAsksBeforeClosing) {
  OpenByMenu(Write("small.lib", std::string()));  // empty: refused
  ASSERT_EQ(LibraryWindow(), nullptr);
  ShownModals.clear();
  Library library;
  NewLibrary(&library);
  AddLibMove(&library, 0, LibCentre);
  OpenByMenu(Write("small.lib", Written(library)));
  ASSERT_NE(LibraryWindow(), nullptr);
  // The board is at the window's top left, cells of 25 pixels as at start-up.
  auto click = [](int row, int col) {
    SendMessageW(LibraryWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(25 * col + 37, 25 * row + 37));
    Pump();
  };
  click(7, 7);  // H8, the next move
  EXPECT_EQ(Path(), "H8");
  EXPECT_EQ(Title(), u"ライブラリ - small.lib (1手)");
  click(7, 7);  // a stone: nothing
  EXPECT_EQ(Path(), "H8");
  click(8, 8);  // an empty point: a new move
  EXPECT_EQ(Path(), "H8 I9");
  EXPECT_EQ(Title(), u"ライブラリ - small.lib (2手) *");
  SendMessageW(LibraryWindow(), WM_RBUTTONDOWN, 0, MAKELPARAM(100, 100));
  Pump();
  EXPECT_EQ(Path(), "H8");
  // Ctrl + click: letters on empty points, A then B; again: off.
  TestSetKeyHeld(VK_CONTROL, true);
  click(9, 9);
  click(10, 10);
  click(7, 7);  // a stone: nothing
  EXPECT_EQ(TreeText(ShownLibrary()), "-[H8[I9 J10#<A> K11#<B>]]");
  click(9, 9);
  TestReleaseAllKeys();
  EXPECT_EQ(TreeText(ShownLibrary()), "-[H8[I9 K11#<B>]]");

  ShownModals.clear();
  ModalAnswers.push_back({IDCANCEL, u""});
  SendMessageW(LibraryWindow(), WM_CLOSE, 0, 0);
  Pump();
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_EQ(ShownModals[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_NE(LibraryWindow(), nullptr);  // kept
  ModalAnswers.push_back({IDOK, u""});
  SendMessageW(LibraryWindow(), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_EQ(LibraryWindow(), nullptr);
}

TEST_F(LibraryWindowTest, ClosingTheMainWindowAsksAboutAChangedLibrary) {
  OpenByMenu(Write("small.sgf", SmallTree));
  LibraryCommand(CommandLibraryPass);
  ShownModals.clear();
  ModalAnswers.push_back({IDCANCEL, u""});
  Send(WM_CLOSE, 0, 0);
  Pump();
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_NE(MainWindow(), nullptr);
  EXPECT_NE(LibraryWindow(), nullptr);
  EXPECT_FALSE(TestQuitPosted(nullptr));
}

TEST_F(LibraryWindowTest, EditedCommentsBoardTextsAndMarksAreSaved) {
  Library library;
  NewLibrary(&library);
  AddLibMove(&library, AddLibMove(&library, 0, LibCentre), LibPointOf(8, 8));
  const std::u16string name = Write("edit.lib", Written(library));
  OpenByMenu(name);
  ASSERT_NE(LibraryWindow(), nullptr);
  LibraryKey(VK_RIGHT);
  Type(LibraryPaneComment, u"Black's best\nline two");
  Type(LibraryPaneBoardText, u"A");
  LibraryCommand(CommandLibraryMark);
  LibraryKey(VK_RIGHT);  // the texts go in before moving on
  LibraryCommand(CommandLibraryPass);
  EXPECT_EQ(Path(), "H8 I9 pass");
  ShownModals.clear();
  LibraryCommand(CommandLibrarySave);
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_EQ(ShownModals[0].text, u"ライブラリを保存しました。");
  EXPECT_EQ(Title(), u"ライブラリ - edit.lib (3手)");

  const std::string narrow(name.begin(), name.end());
  std::ifstream in(narrow, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Library read;
  ASSERT_EQ(ReadBytes(saved, &read).error, LibReadOk);
  EXPECT_EQ(TreeText(read), "-[H8*{Black's best\x08line two}<A>[I9[-]]]");
}

TEST_F(LibraryWindowTest, DeletingAsksFirst) {
  OpenByMenu(Write("small.sgf", SmallTree));
  LibraryKey(VK_RIGHT);
  LibraryKey(VK_UP);  // J10
  LibraryKey(VK_RIGHT);  // K11
  ModalAnswers.push_back({IDCANCEL, u""});
  LibraryKey(VK_DELETE);
  EXPECT_EQ(Path(), "H8 I9 J10 K11");
  ModalAnswers.push_back({IDOK, u""});
  LibraryKey(VK_DELETE);
  EXPECT_EQ(Path(), "H8 I9 J10");
  EXPECT_EQ(TreeText(ShownLibrary()), "-[H8[I9[J10[A1]]] B2]");
}

TEST_F(LibraryWindowTest, BadFilesSayWhereAndWhyAndOpenNothing) {
  const std::string cut = LibHeader(4) + std::string("\x00\x00\x78\x08" "abc", 7);
  OpenByMenu(Write("cut.lib", cut));
  EXPECT_EQ(LibraryWindow(), nullptr);
  ASSERT_EQ(ShownModals.size(), 2u);
  EXPECT_EQ(ShownModals[1].text, u"ライブラリを読み込めません：24 バイト目、コメントが終わらないまま終わっています。");
  EXPECT_EQ(ShownModals[1].flags, MB_OK | MB_ICONWARNING);
  // Through 開く too: the library's reason, not the record's.
  ShownModals.clear();
  ModalAnswers.push_back({TRUE, Write("cut2.lib", cut)});
  Command(CommandOpen);
  Pump();
  ASSERT_EQ(ShownModals.size(), 2u);
  EXPECT_EQ(ShownModals[1].text.substr(0, 14), u"ライブラリを読み込めません：");
}

TEST_F(LibraryWindowTest, OpenGivesLibrariesAndLargeSgfTreesToTheLibraryWindow) {
  const std::vector<unsigned char> bytes = FixtureFile("VCF.lib");
  ModalAnswers.push_back({TRUE, Write("VCF.lib", std::string(bytes.begin(), bytes.end()))});
  Command(CommandOpen);
  Pump();
  ASSERT_NE(LibraryWindow(), nullptr);
  EXPECT_EQ(ChildCountOf(RootNode()), 0);
  // A small SGF tree is a record; one with 16 continuations is not.
  ModalAnswers.push_back({TRUE, Write("small.sgf", SmallTree)});
  Command(CommandOpen);
  Pump();
  EXPECT_EQ(ChildCountOf(RootNode()), 2);
  EXPECT_EQ(Title(), u"ライブラリ - VCF.lib (0手)");
  std::string wide = "(;";
  for (int col = 0; col < 15; ++col) wide += std::string("(;B[") + static_cast<char>('a' + col) + "a])";
  wide += "(;B[ab]))";
  ModalAnswers.push_back({TRUE, Write("wide.sgf", wide)});
  Command(CommandOpen);
  Pump();
  EXPECT_EQ(Title(), u"ライブラリ - wide.sgf (0手)");
  EXPECT_EQ(GetListCount(LibraryPane(LibraryPaneNext)), 16);
}

TEST_F(LibraryWindowTest, TheEncodingCanBeSwitchedWhileOpen) {
  Library library;
  NewLibrary(&library);
  SetLibComment(&library, AddLibMove(&library, 0, LibCentre), u"Très bien", LibCp1252);
  OpenByMenu(Write("fr.lib", Written(library)));
  LibraryKey(VK_RIGHT);
  EXPECT_EQ(PaneText(LibraryPaneComment), u"Très bien");
  HMENU menu = TestGetMenu(LibraryWindow());
  EXPECT_TRUE(TestMenuItemChecked(menu, CommandLibraryAutomatic));
  LibraryCommand(CommandLibraryUtf8);
  EXPECT_EQ(PaneText(LibraryPaneComment), u"Tr\uFFFDs bien");
  EXPECT_TRUE(TestMenuItemChecked(menu, CommandLibraryUtf8));
  EXPECT_FALSE(TestMenuItemChecked(menu, CommandLibraryAutomatic));
  LibraryCommand(CommandLibraryCp1252);
  EXPECT_EQ(PaneText(LibraryPaneComment), u"Très bien");
}

TEST_F(LibraryWindowTest, EqualPositionsAreListedAndChosen) {
  OpenByMenu(Write("t.sgf", "(;(;B[hh];W[ii];B[jj])(;B[jj];W[ii];B[hh])(;B[hh];W[gi];B[fj]))"));
  LibraryKey(VK_RIGHT);
  LibraryKey(VK_UP);
  ASSERT_EQ(Path(), "H8 I9 J10");
  LibraryCommand(CommandLibraryFind);
  HWND found = LibraryPane(LibraryPaneFound);
  ASSERT_EQ(GetListCount(found), 3);
  SetListSelection(found, 2);
  SendMessageW(LibraryWindow(), WM_COMMAND, MAKEWPARAM(LibraryPaneFound, LBN_SELCHANGE), reinterpret_cast<LPARAM>(found));
  Pump();
  EXPECT_EQ(Path(), "J10 I9 H8");
}

TEST_F(LibraryWindowTest, TheLineGoesIntoTheRecordAndStartsAPuzzle) {
  OpenByMenu(Write("small.sgf", SmallTree));
  LibraryKey(VK_RIGHT);
  LibraryKey(VK_UP);  // J10, with K11 L12 and A1 below
  Play(0, 14);        // the record has a move: asked first
  ShownModals.clear();
  ModalAnswers.push_back({IDCANCEL, u""});
  LibraryCommand(CommandLibraryToRecord);
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_EQ(Children(), "");
  EXPECT_EQ(Current(), "0,14");
  LibraryCommand(CommandLibraryToRecord);
  EXPECT_EQ(Current(), "9,9");
  EXPECT_EQ(Children(), "10,10 0,0");
  EXPECT_EQ(CurrentMode, EditMode);

  // ここから詰連珠: the line alone, then the puzzle from there.
  LibraryKey(VK_HOME);
  LibraryKey(VK_RIGHT);
  LibraryKey(VK_UP);
  ASSERT_EQ(Path(), "H8 I9 J10");
  ModalAnswers.push_back({IDOK, u""});
  LibraryCommand(CommandLibraryWhitePuzzle);
  EXPECT_EQ(Current(), "9,9");
  EXPECT_EQ(Children(), "");
  EXPECT_EQ(CurrentMode, PuzzleMode);
}

}  // namespace
