// The record file commands (open, save, a dropped file) and the mode and
// puzzle commands, through the menu commands and messages a user gives.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "engine/check.h"
#include "files/access.h"
#include "puzzle/job.h"
#include "puzzle/judge.h"
#include "puzzle/wait_dialog.h"

namespace {

// Widens byte by byte without decoding UTF-8, so it is right only for ASCII text, which the paths
// built in these tests are.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A file that cannot be opened gives an empty string: the failed stream's iterator equals the end
// iterator at once. Binary mode keeps the bytes as they were saved.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fresh folders under the temporary directory, removed after each test.
std::vector<std::string> MadeFolders;

// mkdtemp replaces the X's in name in place, so name holds the real path afterwards. The path is
// also added to MadeFolders, from which TearDown removes it and where a test can find the latest
// folder with back().
std::string MakeFolder() {
  char name[] = "/tmp/gridlet-shell-XXXXXX";
  const char* made = mkdtemp(name);
  EXPECT_NE(made, nullptr);
  // mkdtemp makes the folder with mode 0700. Opening it to others lets the user that AsOtherUser
  // switches to reach the files inside.
  chmod(name, 0755);
  MadeFolders.push_back(name);
  return name;
}

void RemoveMadeFolders() {
  for (const std::string& folder : MadeFolders) {
    // A test that returned early from an ASSERT or a skip can leave its folder at 0555, and a user
    // other than root could then not delete the entries in it.
    chmod(folder.c_str(), 0755);
    // With an error_code, remove_all does not throw for a failed removal, which would otherwise
    // end in an exception out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  MadeFolders.clear();
}

// Puts down a setup stone as a user does, by a click with Ctrl held for black or Shift for white.
// SendMessageW returns only after the click is handled, so the keys can be released right after it
// and do not change a later plain click.
void SetupStone(int colour, int row, int col) {
  TestReleaseAllKeys();
  TestSetKeyHeld(colour == Black ? VK_CONTROL : VK_SHIFT, true);
  // The low word is x and the high word is y, so the column comes first here although the
  // parameters are row, col.
  SendMessageW(MainWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(PointCentre(col), PointCentre(row)));
  TestReleaseAllKeys();
}

// Choose, Cancel and Button build the entries of ModalAnswers. The tests list them in the order in
// which the dialogs and boxes come up, for example Button(IDOK) for a question and then
// Choose(path) for the save dialog behind it.
TestModalAnswer Choose(const std::string& path) { return TestModalAnswer{TRUE, Wide(path)}; }
TestModalAnswer Cancel() { return TestModalAnswer{FALSE, u""}; }
TestModalAnswer Button(int id) { return TestModalAnswer{id, u""}; }

// A test queues its answers in ModalAnswers, sends a menu command and then reads ShownModals,
// where file dialogs and message boxes are counted together. The box that follows a file dialog
// therefore has index 1.
class CommandTest : public AppTest {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    RemoveMadeFolders();
  }
  void ExpectBox(std::size_t index, const std::u16string& text, UINT flags) {
    // A failed ASSERT leaves only this helper, not the calling test. It keeps the lines below from
    // indexing past the end, so the tests check the size of ShownModals themselves first.
    ASSERT_LT(index, ShownModals.size());
    EXPECT_EQ(ShownModals[index].kind, TestMessageBox);
    EXPECT_EQ(ShownModals[index].text, text);
    EXPECT_EQ(ShownModals[index].caption, u"");
    EXPECT_EQ(ShownModals[index].flags, flags);
    EXPECT_EQ(ShownModals[index].owner, MainWindow());
  }
  static constexpr UINT Info = MB_OK | MB_ICONINFORMATION;
  static constexpr UINT Warning = MB_OK | MB_ICONWARNING;
  static constexpr UINT Question = MB_OKCANCEL | MB_ICONQUESTION;

  // Plays three moves and saves them in the native format at path.
  void SaveThreeMoves(const std::string& path) {
    Play(7, 7);
    Play(7, 8);
    Play(8, 8);
    ModalAnswers = {Choose(path)};
    Command(1211);
    // Drops the save dialog and its result box, so that the caller's indexes start at 0 for what
    // it does next.
    ShownModals.clear();
  }
};

// --- Open, save and drop -----------------------------------------------------

TEST_F(CommandTest, CancelledOpenRepaintsWithoutAMessage) {
  // Pump returns the number of messages dispatched. Emptying the queue first means that the count
  // at the end comes from the command alone.
  Pump();
  ModalAnswers = {Cancel()};
  Command(1201);
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_EQ(ShownModals[0].kind, TestOpenFileDialog);
  EXPECT_EQ(ShownModals[0].owner, MainWindow());
  EXPECT_GT(Pump(), 0);
}

TEST_F(CommandTest, UnreadableFileWarns) {
  const std::string folder = MakeFolder();
  Pump();
  ModalAnswers = {Choose(folder + "/missing.txt")};
  Command(1201);
  ASSERT_EQ(ShownModals.size(), 2u);
  ExpectBox(1, u"読み込みに失敗しました。", Warning);
  EXPECT_GT(Pump(), 0);
}

TEST_F(CommandTest, SavedRecordOpensAgainAndInforms) {
  const std::string path = MakeFolder() + "/game.txt";
  Play(7, 7);
  Play(7, 8);
  Play(8, 8);
  ModalAnswers = {Choose(path)};
  Command(1211);
  ASSERT_EQ(ShownModals.size(), 2u);
  EXPECT_EQ(ShownModals[0].kind, TestSaveFileDialog);
  ExpectBox(1, u"棋譜を保存しました。", Info);
  EXPECT_EQ(Pump(), 0) << "saving does not repaint";
  EXPECT_FALSE(ReadWhole(path).empty());

  // Delete empties the board, which the next line confirms, so the stones found after opening can
  // only have come from the file.
  Key(VK_DELETE);
  ASSERT_EQ(CellAt(7, 7), Empty);
  ShownModals.clear();
  ModalAnswers = {Choose(path)};
  Command(1201);
  ASSERT_EQ(ShownModals.size(), 2u);
  ExpectBox(1, u"棋譜を開きました。", Info);
  EXPECT_GT(Pump(), 0);
  // The checks need the whole line on the board, wherever in the record opening has left the
  // current node.
  ForwardToEnd();
  EXPECT_EQ(CellAt(7, 7), Black);
  EXPECT_EQ(CellAt(7, 8), White);
  EXPECT_EQ(CellAt(8, 8), Black);
}

TEST_F(CommandTest, CancelledSaveShowsNothingAndDoesNotRepaint) {
  Play(7, 7);
  Pump();
  // One modal for each of the five save commands means that a cancelled dialog is followed by no
  // result box.
  for (int id = 1211; id <= 1215; ++id) {
    ShownModals.clear();
    ModalAnswers = {Cancel()};
    Command(id);
    ASSERT_EQ(ShownModals.size(), 1u) << id;
    EXPECT_EQ(ShownModals[0].kind, TestSaveFileDialog);
  }
  EXPECT_EQ(Pump(), 0);
}

TEST_F(CommandTest, HangameAsksBeforeItLeavesSetupStonesOut) {
  const std::string path = MakeFolder() + "/list.txt";
  Play(7, 7);
  // Without setup stones the save goes straight to the dialog.
  ModalAnswers = {Choose(path)};
  Command(1213);
  ASSERT_EQ(ShownModals.size(), 2u);
  EXPECT_EQ(ShownModals[0].kind, TestSaveFileDialog);
  ExpectBox(1, u"棋譜を保存しました。", Info);

  SetupStone(White, 0, 0);
  // The earlier save has already written this path. Its content is kept so that the cancelled
  // question can be shown to leave the file as it was.
  const std::string before = ReadWhole(path);
  ShownModals.clear();
  ModalAnswers = {Button(IDCANCEL)};
  Command(1213);
  ASSERT_EQ(ShownModals.size(), 1u) << "cancelled: no dialog, no save";
  ExpectBox(0, u"この形式では置石が保存されません。保存しますか？", Question);
  EXPECT_EQ(ReadWhole(path), before);

  ShownModals.clear();
  ModalAnswers = {Button(IDOK), Choose(path)};
  Command(1213);
  ASSERT_EQ(ShownModals.size(), 3u);
  ExpectBox(0, u"この形式では置石が保存されません。保存しますか？", Question);
  EXPECT_EQ(ShownModals[1].kind, TestSaveFileDialog);
  ExpectBox(2, u"棋譜を保存しました。", Info);

  // The formats that keep setup stones do not ask.
  for (int id : {1211, 1212, 1214, 1215}) {
    ShownModals.clear();
    ModalAnswers = {Cancel()};
    Command(id);
    ASSERT_EQ(ShownModals.size(), 1u) << id;
    EXPECT_EQ(ShownModals[0].kind, TestSaveFileDialog) << id;
  }
}

// Root passes the permission checks, so the write is made as another user.
class AsOtherUser {
 public:
  AsOtherUser() {
    // Only the effective user changes. The real and saved user stay root, which is what allows the
    // destructor to switch back. Run by an ordinary user, the class does nothing and dropped stays
    // false.
    if (geteuid() == 0) dropped = seteuid(65534) == 0;
  }
  ~AsOtherUser() {
    if (dropped) (void)seteuid(0);
  }
  bool dropped = false;
};

TEST_F(CommandTest, FailedSaveInAReadOnlyFolderWarnsAndKeepsTheOldFile) {
  const std::string folder = MakeFolder();
  const std::string path = folder + "/old.txt";
  {
    std::ofstream old(path, std::ios::binary);
    // The inner scope closes the stream, so the content is on disk before the command tries to
    // replace it.
    old << "old content";
  }
  // The file itself is writable by all, but the folder at 0555 allows no entry to be created,
  // renamed or removed. The save is thus expected to fail at the folder, and a save that wrote
  // straight over the old file would succeed and break this test.
  chmod(path.c_str(), 0666);
  chmod(folder.c_str(), 0555);
  Play(7, 7);
  ModalAnswers = {Choose(path)};
  {
    AsOtherUser user;
    // The skip returns from the test, but user is still destroyed on the way out and TearDown
    // restores the folder's mode.
    if (geteuid() == 0) GTEST_SKIP() << "cannot leave the root user";
    Command(1211);
  }
  ASSERT_EQ(ShownModals.size(), 2u);
  ExpectBox(1, u"書き込みに失敗しました。", Warning);
  EXPECT_EQ(ReadWhole(path), "old content");
  chmod(folder.c_str(), 0755);
}

// --- A record named at the start ---------------------------------------------

struct CommandLineCase {
  // A null line and an empty one are separate cases that must give the same result: a count of 0
  // and an empty first name.
  const char16_t* line;  // null: no command line at all
  int count;
  std::u16string first;
};

// Needs neither window nor record, hence no fixture. Each case gives the line, the number of
// arguments it splits into and the first argument with its quotes and escapes resolved.
TEST(CommandLine, SplitsAsThePlatformsProgramsDo) {
  // Held in a variable because the table keeps only the pointer from c_str(), which must stay
  // valid through the loop.
  const std::u16string longName(5000, u'x');
  const CommandLineCase cases[] = {
      {nullptr, 0, u""},
      {u"", 0, u""},
      {u" \t  ", 0, u""},
      {u"game.txt", 1, u"game.txt"},
      {u"  /home/me/game.txt\t", 1, u"/home/me/game.txt"},
      {u"\"my game.txt\"", 1, u"my game.txt"},
      {u"a.txt b.txt", 2, u"a.txt"},
      {u"\"a b\" \"c d\"", 2, u"a b"},
      {u"\"\"", 1, u""},
      {u"dir\\x.txt", 1, u"dir\\x.txt"},              // no quote after them: as they are
      {u"\"say \\\"hi\\\".txt\"", 1, u"say \"hi\".txt"},  // \" is a quote of the name
      {u"\"dir\\\\\"", 1, u"dir\\"},                 // \\ before the closing quote is one
      {u"\"dir\\\\\\\"x\"", 1, u"dir\\\"x"},            // \\\" is \ and a quote
      {u"a\"b c\"d", 1, u"ab cd"},
      {longName.c_str(), 1, u""},                     // too long for any file name
  };
  for (const CommandLineCase& c : cases) {
    // The leading '?' shows that the function writes the terminator itself: an untouched buffer
    // would compare as "?" where an empty name is expected.
    WCHAR first[FileNameSize] = {u'?'};
    // Building a u16string from a null pointer is undefined, so that case gets a text of its own.
    // The cut at 40 keeps the 5000-character name out of the trace.
    const std::u16string shown = c.line ? std::u16string(c.line).substr(0, 40) : u"(null)";
    SCOPED_TRACE(std::string(shown.begin(), shown.end()));
    EXPECT_EQ(CommandLineArguments(c.line, first, FileNameSize), c.count);
    EXPECT_EQ(std::u16string(first), c.first);
  }
  // The terminator counts: three characters fit in four, four do not.
  WCHAR small[4];
  EXPECT_EQ(CommandLineArguments(u"abc", small, 4), 1);
  EXPECT_EQ(std::u16string(small), u"abc");
  // A name that does not fit still counts as an argument but comes back empty instead of cut
  // short, since a shortened name could belong to another file.
  EXPECT_EQ(CommandLineArguments(u"abcd", small, 4), 1);
  EXPECT_EQ(std::u16string(small), u"");
}

TEST_F(CommandTest, NoFileNamedAtTheStartChangesNothing) {
  Play(7, 7);
  Pump();
  // The cast gives the list one element type: a bare nullptr would be deduced as nullptr_t and
  // clash with the string literals, which decay to const char16_t*.
  for (const char16_t* line : {static_cast<const char16_t*>(nullptr), u"", u"  "}) {
    OpenStartRecord(line);
    EXPECT_TRUE(ShownModals.empty());
    EXPECT_EQ(Pump(), 0) << "not even a repaint";
    EXPECT_EQ(CellAt(7, 7), Black);
  }
}

TEST_F(CommandTest, ARecordNamedAtTheStartOpensWithoutABox) {
  const std::string path = MakeFolder() + "/my \"first\" game.txt";
  SaveThreeMoves(path);
  Key(VK_DELETE);
  Pump();
  // Quoted as the platform layer hands the program's arguments on.
  const std::u16string line = u"\"" + Wide(MadeFolders.back()) + u"/my \\\"first\\\" game.txt\"";
  OpenStartRecord(line.c_str());
  EXPECT_TRUE(ShownModals.empty());
  EXPECT_GT(Pump(), 0);
  ForwardToEnd();
  EXPECT_EQ(CellAt(7, 7), Black);
  EXPECT_EQ(CellAt(7, 8), White);
  EXPECT_EQ(CellAt(8, 8), Black);
}

TEST_F(CommandTest, ARecordNamedAtTheStartThatCannotBeReadWarnsAsTheOpenCommandDoes) {
  const std::string folder = MakeFolder();
  {
    std::ofstream other(folder + "/notes.txt", std::ios::binary);
    // This file can be read but holds no known format, so it covers a refusal by content, while
    // the other cases fail by their name or kind.
    other << "no record format begins like this";
  }
  const std::u16string cases[] = {
      Wide(folder + "/missing.txt"),
      Wide(folder + "/notes.txt"),
      Wide(folder),                             // a folder
      u"/" + std::u16string(5000, u'x'),        // longer than any name
  };
  for (const std::u16string& line : cases) {
    ShownModals.clear();
    Pump();
    OpenStartRecord(line.c_str());
    ASSERT_EQ(ShownModals.size(), 1u) << std::string(line.begin(), line.begin() + 30);
    ExpectBox(0, u"読み込みに失敗しました。", Warning);
    EXPECT_GT(Pump(), 0);
  }
  // Two names are none: as with two dropped files, nothing happens.
  ShownModals.clear();
  // The unquoted space makes two arguments, as the made names contain none. Neither names a
  // readable record, so an attempt to open one would show itself by the warning box.
  OpenStartRecord((Wide(folder + "/missing.txt") + u" " + Wide(folder + "/notes.txt")).c_str());
  EXPECT_TRUE(ShownModals.empty());
  EXPECT_EQ(Pump(), 0);
}

TEST_F(CommandTest, DroppingTwoFilesDoesNothing) {
  const std::string path = MakeFolder() + "/game.txt";
  SaveThreeMoves(path);
  Key(VK_DELETE);
  Pump();
  // The path is a valid record, given twice, so it is the number of files and not their content
  // that stops the drop.
  TestDropFiles(MainWindow(), {Wide(path), Wide(path)});
  Pump();
  EXPECT_TRUE(ShownModals.empty());
  EXPECT_EQ(CellAt(7, 7), Empty);
}

TEST_F(CommandTest, DroppingInPuzzleModeWarns) {
  const std::string path = MakeFolder() + "/game.txt";
  SaveThreeMoves(path);
  Key(VK_DELETE);
  Command(1111);
  ASSERT_EQ(CurrentMode, PuzzleMode);
  Pump();
  TestDropFiles(MainWindow(), {Wide(path)});
  const int dispatched = Pump();
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, u"編集モードで開いてください。", Warning);
  EXPECT_EQ(dispatched, 1) << "the drop itself, and no repaint";
  EXPECT_EQ(CellAt(7, 7), Empty);
}

TEST_F(CommandTest, DroppingOneFileAsksAndOpensWithoutTheDialog) {
  const std::string path = MakeFolder() + "/game.txt";
  SaveThreeMoves(path);
  Key(VK_DELETE);
  // The only answer needed is for the question. A dropped file brings its own name, so no file
  // dialog comes up and the result box is at index 1.
  ModalAnswers = {Button(IDOK)};
  TestDropFiles(MainWindow(), {Wide(path)});
  Pump();
  ASSERT_EQ(ShownModals.size(), 2u);
  ExpectBox(0, u"棋譜を再生しますか？", Question);
  ExpectBox(1, u"棋譜を開きました。", Info);
  ForwardToEnd();
  EXPECT_EQ(CellAt(8, 8), Black);
}

TEST_F(CommandTest, DeclinedDropOpensNothing) {
  const std::string path = MakeFolder() + "/game.txt";
  SaveThreeMoves(path);
  Key(VK_DELETE);
  ModalAnswers = {Button(IDCANCEL)};
  TestDropFiles(MainWindow(), {Wide(path)});
  Pump();
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_EQ(CellAt(7, 7), Empty);
}

TEST_F(CommandTest, ALongDroppedNameOpensThatFileAndNoOther) {
  // Two records: one named by the first 255 characters of the dropped name,
  // and the dropped one itself; only the latter may open.
  const std::string folder = MakeFolder();
  // The 255 characters include the folder: 25 for the folder and 1 for the slash leave 229
  // letters. With ".txt" the file name has 233 characters, still within the 255 that Linux file
  // systems usually allow for one name, while the whole path has 259.
  std::string shortName = folder + "/";
  while (shortName.size() < 255) shortName += "g";
  SaveThreeMoves(shortName);
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // drop. Its record has Black on (0,0) and the shorter-named one has Black on (7,7), so the
  // stones tell which file was opened.
  std::ofstream(shortName + ".txt", std::ios::binary) << "GRIDLET1.10->AA";
  Key(VK_DELETE);
  ModalAnswers = {Button(IDOK)};
  TestDropFiles(MainWindow(), {Wide(shortName + ".txt")});
  Pump();
  ASSERT_EQ(ShownModals.size(), 2u);
  ExpectBox(1, u"棋譜を開きました。", Info);
  ForwardToEnd();
  EXPECT_EQ(CellAt(0, 0), Black);
  EXPECT_EQ(CellAt(7, 7), Empty);
}

TEST_F(CommandTest, ADroppedNameTooLongForAnyFileIsAFailedRead) {
  // Made of one-letter folders, so that no single part is too long and the length of the whole
  // path alone is tested. The failure comes at once, without the question that a usable name
  // brings.
  std::string name = MakeFolder() + "/";
  while (name.size() < 5000) name += "g/";
  TestDropFiles(MainWindow(), {Wide(name + "game.txt")});
  Pump();
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, u"読み込みに失敗しました。", Warning);
}

// --- Mode switch -----------------------------------------------------------

TEST_F(CommandTest, EditWhileInEditModeDoesNothing) {
  Play(7, 7);
  Pump();
  Command(1101);
  Command(1101);
  EXPECT_EQ(Pump(), 0);
  EXPECT_TRUE(ShownModals.empty());
  EXPECT_EQ(TestGetMenu(MainWindow()), EditMenu);
}

TEST_F(CommandTest, PuzzleAndBackSwapsMenusFlagsAndKeepsTheMoves) {
  Play(7, 7);
  // After two moves plain alternation would give Black the next one. The start command overrides
  // that: the first click in puzzle mode puts down White.
  Play(0, 0);
  Pump();
  Command(1112);  // "白先": White attacks
  EXPECT_EQ(CurrentMode, PuzzleMode);
  // Here the value is the defender's colour, Black, while the attacker's stone at (3,3) comes out
  // white.
  EXPECT_EQ(PuzzleStartColor, Black);
  EXPECT_EQ(TestGetMenu(MainWindow()), PuzzleMenu);
  EXPECT_EQ(ShowMoveNumbers, 0);
  EXPECT_EQ(ShowNextMarks, 0);
  EXPECT_GT(Pump(), 0);
  LeftClick(3, 3);
  EXPECT_EQ(CellAt(3, 3), White);

  Command(1101);
  EXPECT_EQ(CurrentMode, EditMode);
  EXPECT_EQ(TestGetMenu(MainWindow()), EditMenu);
  EXPECT_EQ(ShowMoveNumbers, 1);
  EXPECT_EQ(ShowNextMarks, 1);
  EXPECT_GT(Pump(), 0);
  EXPECT_EQ(CellAt(3, 3), White);
  // Two moves before the start and one in puzzle mode make three, so the next is 4: the change of
  // turn added no pass to the line.
  EXPECT_EQ(GetNextMoveNumber(), 4);
  EXPECT_TRUE(ShownModals.empty());
}

TEST_F(CommandTest, RefusedStartTakesBackAPassAndWarnsWithoutRepaint) {
  // Black already has a four (7,3)-(7,6) blocked at (7,2): no puzzle for Black.
  SetupStone(White, 7, 2);
  // Columns 3 to 6 with White on column 2 leave (7,7) as the one point that completes five. A four
  // with a single completion is enough to refuse the start.
  for (int col = 3; col <= 6; ++col) SetupStone(Black, 7, col);
  Play(0, 0);
  AddPass();
  ASSERT_TRUE(IsPassNode());
  Pump();
  Command(1111);
  EXPECT_EQ(CurrentMode, EditMode);
  // The pass is removed, not just stepped over: the current node is the move before it, and that
  // node has no child left.
  EXPECT_EQ(Current(), "0,0");
  EXPECT_EQ(Children(), "");
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, u"詰連珠モードを開始できません。\r\n攻め方にすでに四があります。", Warning);
  EXPECT_EQ(Pump(), 0);
  EXPECT_EQ(TestGetMenu(MainWindow()), EditMenu);
}

TEST_F(CommandTest, ARefusedStartSaysWhy) {
  // The build steps are lambdas without captures, which convert to plain function pointers. They
  // run only in the loop, each on a fresh record.
  struct Case {
    const char* name;
    void (*build)();
    UINT command;
    const char16_t* reason;
  };
  const Case cases[] = {
      {"moves after the position", [] {
         Play(7, 7);
         Play(7, 8);
         // Stepping back leaves (7,8) in the tree as a child of the current node, which is the
         // later move that the refusal speaks of.
         StepBack();
       }, 1111, u"この局面の後に手があります（Ctrl＋Deleteで消せます）。"},
      {"a five on the board", [] {
         for (int col = 3; col <= 7; ++col) SetupStone(Black, 7, col);
       }, 1112, u"盤上に五連があります。"},
      {"the attacker has a four", [] {
         for (int col = 3; col <= 6; ++col) SetupStone(White, 7, col);
       }, 1112, u"攻め方にすでに四があります。"},
      {"the defender's open four", [] {
         // The same stones as in the case above, but command 1111 makes White the defender. Both
         // (7,2) and (7,7) complete the five, so one black move cannot stop it.
         for (int col = 3; col <= 6; ++col) SetupStone(White, 7, col);
       }, 1111, u"受け方の四を一手で止められません。"},
  };
  for (const Case& c : cases) {
    // A refused start leaves the mode at edit, so clearing the record is enough to make the cases
    // independent of each other.
    NewRecord();
    c.build();
    ShownModals.clear();
    Command(c.command);
    EXPECT_EQ(CurrentMode, EditMode) << c.name;
    ASSERT_EQ(ShownModals.size(), 1u) << c.name;
    ExpectBox(0, std::u16string(u"詰連珠モードを開始できません。\r\n") + c.reason, Warning);
  }
}

// --- Judge and automatic answer --------------------------------------------

// Three black threes, each closed at its top end by a white stone: every
// black move at the open end is a four with one completion point.
void ThreeClosedThrees() {
  // For example, Black at (7,6) makes four on columns 3 to 6, and since White holds (7,2) the only
  // completion is (7,7). In the same way (6,10) is answered at (7,10) and (6,12) at (7,12).
  SetupStone(White, 7, 2);
  SetupStone(White, 2, 10);
  SetupStone(White, 2, 12);
  for (int i = 3; i <= 5; ++i) {
    SetupStone(Black, 7, i);
    SetupStone(Black, i, 10);
    SetupStone(Black, i, 12);
  }
}

struct JudgeCase {
  const char* name;
  std::vector<std::pair<int, int>> moves;  // the puzzle moves, attacker first
  std::u16string report;
};

class JudgeTest : public CommandTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(JudgeTest, ReportsTheMoveAndTheVerdict) {
  ThreeClosedThrees();
  Command(1111);
  ASSERT_EQ(CurrentMode, PuzzleMode);
  // The clicks alternate colours from the attacker on, so the even positions in the list are
  // Black's and the odd ones White's replies.
  for (const auto& move : GetParam().moves) LeftClick(move.first, move.second);
  Pump();
  Command(1301);
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, GetParam().report, Info);
  EXPECT_GT(Pump(), 0);
}

// The number in the report counts the attacker's moves. Five clicks are three black fours with two
// white replies, so the verdict is given for move 3, and the last four needs no reply to be
// correct. In the last case White's (0,14) misses the completion at (7,7), which is reported under
// move 1, the four it failed to stop.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, JudgeTest,
    ::testing::Values(
        JudgeCase{"ThreeCorrectFours", {{7, 6}, {7, 7}, {6, 10}, {7, 10}, {6, 12}},
                  u"[3手目]\r\n正しい四追いです。"},
        JudgeCase{"NoFour", {{0, 14}}, u"[1手目]\r\n四を打っていません。"},
        JudgeCase{"FourNotStopped", {{7, 6}, {0, 14}}, u"[1手目]\r\n四を止めていません。"}),
    [](const ::testing::TestParamInfo<JudgeCase>& info) { return std::string(info.param.name); });

TEST_F(CommandTest, DeclinedAutomaticAnswerDoesNothing) {
  Command(1111);
  ASSERT_EQ(CurrentMode, PuzzleMode);
  Pump();
  ModalAnswers = {Button(IDCANCEL)};
  Command(1311);
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, u"四追い勝ちの正解手順を表示します。\r\nよろしいですか？", Question);
  EXPECT_EQ(Pump(), 0);
}

TEST_F(CommandTest, AutomaticAnswerWithoutVcfInforms) {
  Command(1111);
  ASSERT_EQ(CurrentMode, PuzzleMode);
  // No answer is queued for the question, and the test expects the command to go on and search all
  // the same: the question is box 0 and the result box 1.
  Command(1311);
  ASSERT_EQ(ShownModals.size(), 2u);
  ExpectBox(1, u"四追い勝ちが見つかりません。", Info);
  EXPECT_GT(Pump(), 0);
}

TEST_F(CommandTest, FoundAnswerShowsTwoBoxesAndPlaysTheLine) {
  // An open three: the open four is a VCF of one move.
  for (int col = 5; col <= 7; ++col) SetupStone(Black, 7, col);
  Command(1111);
  ASSERT_EQ(CurrentMode, PuzzleMode);
  Command(1311);
  ASSERT_EQ(ShownModals.size(), 3u);
  ExpectBox(0, u"四追い勝ちの正解手順を表示します。\r\nよろしいですか？", Question);
  ExpectBox(1, u"四追い勝ちが見つかりました。", Info);
  // The rest of the text is the measured time, which differs from run to run, so only the five
  // characters in front of it are compared.
  EXPECT_EQ(ShownModals[2].text.substr(0, 5), u"経過時間=");
  // 0xF0 is the mask of the icon bits. The button type of this box is left open.
  EXPECT_EQ(ShownModals[2].flags & 0xF0u, MB_ICONINFORMATION);
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + 1);
  // Both ends of the open three make an open four, so the test accepts either answer.
  EXPECT_TRUE(CellAt(7, 4) == Black || CellAt(7, 8) == Black);
  EXPECT_GT(Pump(), 0);
}

// --- The composer's check ----------------------------------------------------

struct CompositionCase {
  const char* name;
  std::vector<std::pair<int, int>> black;
  std::vector<std::pair<int, int>> white;
  std::u16string report;
  // Counts the moves of both sides: a line of n attacker moves has 2n - 1, so a report of 2手 goes
  // with 3 here.
  int answerMoves;  // moves played into the record; 0: none
};

class CompositionTest : public CommandTest,
                        public ::testing::WithParamInterface<CompositionCase> {};

TEST_P(CompositionTest, RunsBehindTheWaitDialogPlaysTheAnswerAndReports) {
  const CompositionCase& c = GetParam();
  for (const auto& p : c.black) SetupStone(Black, p.first, p.second);
  for (const auto& p : c.white) SetupStone(White, p.first, p.second);
  Command(1111);
  ASSERT_EQ(CurrentMode, PuzzleMode);
  LeftClick(0, 14);  // a move of the user's after the start stays in the record
  // The parent of the user's move is the node at which the puzzle started, and the answer must
  // branch off there, not after (0,14).
  const MoveNode* start = GetCurrentNode()->parent;
  int turns = 0;
  // The hook captures turns by reference and is called while the command below is still running,
  // so the counter has to outlive that command.
  TestSetDialogHook([&](HWND) { ++turns; });
  Command(1321);
  EXPECT_GT(turns, 0) << "the wait dialog ran";
  ASSERT_EQ(ShownModals.size(), 1u) << "one box, no question and no time";
  ExpectBox(0, c.report, Info);
  // With no answer the expected number is PuzzleStartNumber itself: the current node is then back
  // at the start, before the user's move.
  EXPECT_EQ(GetNextMoveNumber(), PuzzleStartNumber + c.answerMoves);
  // The user's move is one child of the start and a played answer adds a second. Without an answer
  // the user's move remains the only one.
  EXPECT_EQ(ChildCountOf(start), c.answerMoves > 0 ? 2 : 1);
  EXPECT_EQ(WorkerThread, nullptr);
  EXPECT_GT(Pump(), 0);
}

// Points are named by column letter and row + 1, so (7,8) is I8. In "Unique" White on (7,3) leaves
// (7,8) as the one move that makes an open four; without that stone (7,4) works too and I8 is
// reported. In the second-move case Black (7,9) makes a four down column 9, White must stop it at
// (8,9), and the three on row 7 then extends at either end, one being K8, or (7,10).
INSTANTIATE_TEST_SUITE_P(
    Puzzles, CompositionTest,
    ::testing::Values(
        CompositionCase{"Unique", {{7, 5}, {7, 6}, {7, 7}}, {{7, 3}}, u"余詰はありません。\r\n最短手順：1手", 1},
        CompositionCase{"AlternativeAtTheFirstMove", {{7, 5}, {7, 6}, {7, 7}}, {},
                        u"余詰があります。\r\n最短手順：1手\r\n[1手目] I8", 1},
        CompositionCase{"AlternativeAtTheSecondMove",
                        {{4, 9}, {5, 9}, {6, 9}, {7, 7}, {7, 8}},
                        {{3, 9}},
                        u"余詰があります。\r\n最短手順：2手\r\n[2手目] K8",
                        3},
        // The first line in row-major order, J7 J8 E8, takes two moves; the
        // check plays the shortest, E8, and finds I8 beside it.
        CompositionCase{"TheShortestLineIsPlayed",
                        {{7, 5}, {7, 6}, {7, 7}, {3, 9}, {4, 9}, {5, 9}},
                        {{6, 8}, {8, 5}, {2, 9}},
                        u"余詰があります。\r\n最短手順：1手\r\n[1手目] I8",
                        1},
        CompositionCase{"NoVcf", {{7, 7}}, {}, u"四追い勝ちが見つかりません。", 0}),
    [](const ::testing::TestParamInfo<CompositionCase>& info) {
      // GoogleTest builds the test's name from this text, so the case names must be unique and
      // free of spaces and punctuation.
      return std::string(info.param.name);
    });

// The endless search of the puzzle tests: thirteen closed threes, no VCF,
// and a search of seconds.
void SetUpLongSearch() {
  const char* rows[] = {"OXXX..OOOXXX..O", ".......X.......", ".......X.......",
                        "OXXX..OXOXXX..O", "...............", "...............",
                        "OXXX..OOOXXX..O", "...............", "...............",
                        "OX.XX...OXXX..O", "...............", "...............",
                        "OX.XX...OXXX..O", "...............", "OXXX..O.O..XXXO"};
  // Each string is one row of 15 points: X becomes a black setup stone, O a white one, and dots
  // stay empty.
  for (int row = 0; row < 15; ++row)
    for (int col = 0; col < 15; ++col) {
      if (rows[row][col] == 'X') SetupStone(Black, row, col);
      if (rows[row][col] == 'O') SetupStone(White, row, col);
    }
}

TEST_F(CommandTest, StopEndsTheCompositionCheckWithoutAnAnswer) {
  SetUpLongSearch();
  Command(1141);  // forbidden points shown while the worker runs
  Command(1111);
  ASSERT_EQ(CurrentMode, PuzzleMode);
  const MoveNode* start = GetCurrentNode();
  int turns = 0;
  TestSetDialogHook([&](HWND dialog) {
    Pump();  // the main window repaints while the dialog is up
    // Stops on the third turn, so the dialog has been running for a while by then. Comparing with
    // == sends the command once even if the hook is called again.
    if (++turns == 3) SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Command(1321);
  EXPECT_GE(turns, 3);
  ASSERT_EQ(ShownModals.size(), 1u);
  ExpectBox(0, u"余詰検討を中止しました。", Info);
  // The same node without children shows that a stopped check puts no part of a line into the
  // record.
  EXPECT_EQ(GetCurrentNode(), start);
  EXPECT_EQ(ChildCountOf(start), 0);
  // By the time the command returns, the worker is gone and the dialog no longer polls, so nothing
  // of the stopped search is left to touch a later one.
  EXPECT_EQ(WorkerThread, nullptr);
  EXPECT_EQ(CurrentWaitDialogState().pollActive, 0);
}

// Stop is no verdict: the box says that the search was stopped, not that
// there is no VCF, and no time box follows.
TEST_F(CommandTest, StopEndsTheAutomaticAnswerAndSaysSo) {
  SetUpLongSearch();
  Command(1111);
  ASSERT_EQ(CurrentMode, PuzzleMode);
  const MoveNode* start = GetCurrentNode();
  int turns = 0;
  TestSetDialogHook([&](HWND dialog) {
    if (++turns == 3) SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  Command(1311);
  EXPECT_GE(turns, 3);
  // Box 0 is the question and box 1 the stop message. The composition check asks nothing, which is
  // why its test counts one box less.
  ASSERT_EQ(ShownModals.size(), 2u);
  ExpectBox(1, u"自動解答を中止しました。", Info);
  EXPECT_EQ(GetCurrentNode(), start);
  EXPECT_EQ(ChildCountOf(start), 0);
  EXPECT_EQ(WorkerThread, nullptr);
  EXPECT_EQ(CurrentWaitDialogState().pollActive, 0);
  EXPECT_GT(Pump(), 0);
}

TEST_F(CommandTest, ForbiddenPointsItemChecksInEveryMenu) {
  // The item has to change in the menus that are not on the window as well, or a later switch of
  // mode or language would bring up a menu with an outdated check mark.
  for (HMENU menu : {EditMenu, PuzzleMenu, EnglishEditMenu, EnglishPuzzleMenu})
    EXPECT_EQ(TestMenuItemChecked(menu, 1141), FALSE);
  Command(1141);
  for (HMENU menu : {EditMenu, PuzzleMenu, EnglishEditMenu, EnglishPuzzleMenu})
    EXPECT_EQ(TestMenuItemChecked(menu, 1141), TRUE);
  // The bar is checked apart from the menu itself, since it is what the user sees on the window.
  EXPECT_EQ(TestMenuBarShowsCheck(MainWindow(), 1141), TRUE);
  EXPECT_GT(Pump(), 0);
  EXPECT_TRUE(ShownModals.empty());
  Command(1141);
  EXPECT_EQ(TestMenuItemChecked(PuzzleMenu, 1141), FALSE);
  EXPECT_EQ(TestMenuBarShowsCheck(MainWindow(), 1141), FALSE);
}

}  // namespace
