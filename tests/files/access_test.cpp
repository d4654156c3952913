// The open and save commands' file half through the test seam: what the
// dialogs are shown, the three-way results, and the default save name.
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <vector>

#include "app_fixture.h"
#include "files/access.h"
#include "files_fixture.h"
#include "platform/kernel/names.h"
#include "read_only_folder.h"

// The window system's libraries keep caches for the whole process, which the
// leak checker of the address sanitizer build would report at exit.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// Truncates each UTF-16 unit to one byte. It undoes Wide, which makes one unit of each byte, but a
// unit above 0xFF would lose its high half.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Adds a running application and a remembered working folder to the scratch folder of FilesTest,
// because some tests change into folders below dir.
class AccessTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp());
    NewRecord();
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    startDir = cwd;
  }

  void TearDown() override {
    // The working folder belongs to the whole process, so it is restored before
    // FilesTest::TearDown deletes dir; the next test would otherwise start in a deleted folder.
    // ADD_FAILURE does not return, so the clean-up below still runs.
    if (::chdir(startDir.c_str()) != 0) ADD_FAILURE() << "cannot return to " << startDir;
    EndApp();
    FilesTest::TearDown();
  }

  std::string startDir;
};

// Wide turns bytes into units one by one, so this suits ASCII paths; other names need
// FileNameToWide.
TestModalAnswer Choose(const fs::path& path) { return TestModalAnswer{TRUE, Wide(path.string())}; }

TEST_F(AccessTest, CancelledOpenLeavesTheRecordAndShowsTheFilter) {
  BuildExample();
  std::string before = DescribeRecord();
  // The terminator at index 0 makes the buffer empty, so AppendText writes from its start. The
  // stale text is what lets the test see the buffer being cleared.
  FileNameBuffer[0] = 0;
  AppendText(FileNameBuffer, FileNameSize, u"left over from before");
  ModalAnswers = {TestModalAnswer{FALSE, u""}};
  // A cancelled dialog gives -1, distinct from 0 for a file that could not be loaded and 1 for
  // success.
  EXPECT_EQ(OpenRecord(MainWindow(), nullptr), -1);
  EXPECT_EQ(DescribeRecord(), before);
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_EQ(ShownModals[0].kind, TestOpenFileDialog);
  EXPECT_EQ(ShownModals[0].owner, MainWindow());
  EXPECT_EQ(ShownModals[0].fileName, u"");  // the buffer is cleared before the dialog
  EXPECT_EQ(ShownModals[0].filter, u"すべてのファイル(*.*)|*.*|");
}

TEST_F(AccessTest, OpenThroughTheDialog) {
  WriteBytes(dir / "plain.txt", "no record here");
  WriteBytes(dir / "record.txt", "GRIDLET1.10->AaoOHHhiIIZZ02giZA");
  // The number counts rows from 1 and the letter columns from A, so "8 - H" is (7, 7) and "8 - I"
  // is (7, 8). The "0 - H" of the next file would be row -1, which is no point.
  WriteBytes(dir / "unix.txt", "1 : \x8d\x95  8 - H\n2 : \x94\x92  8 - I\n");
  WriteBytes(dir / "nomove.txt", "1 : \x8d\x95  0 - H\n");
  // Opening a pipe for reading normally blocks until a writer comes, and this one has none.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::int32_t result;
    const char* mainLine;
  };
  const Case cases[] = {
      {"missing.txt", 0, "B7,7"},  // cannot be opened: the record stays
      {"plain.txt", 0, "B7,7"},    // no reader: the record stays
      {"pipe", 0, "B7,7"},                // no regular file: refused at once
      {"unix.txt", 1, "B7,7 W7,8"},       // Hangame with LF line ends
      {"nomove.txt", 0, "B7,7"},          // Hangame of which no move reads
      {"record.txt", 1, "B7,7 W7,8 B8,8"},
  };
  ::alarm(20);  // an open that waits for the pipe's writer ends the test
  for (const Case& c : cases) {
    // With one move played first, a kept record reads "B7,7", while an emptied one would give an
    // empty main line.
    NewRecord();
    PlayMove(7, 7);
    ShownModals.clear();
    ModalAnswers = {Choose(dir / c.name)};
    EXPECT_EQ(OpenRecord(MainWindow(), nullptr), c.result) << c.name;
    EXPECT_EQ(MainLine(), c.mainLine) << c.name;
    // The chosen path stays in the buffer after a failed open too.
    EXPECT_EQ(Narrow(FileNameBuffer), (dir / c.name).string());
    // OpenRecord reports a failure by its result alone; the message box appears when the window's
    // command runs it, as the next test shows.
    ASSERT_EQ(ShownModals.size(), 1u);
  }
  ::alarm(0);
  // This looks at the last case, record.txt: after a load the current node is the end of the main
  // line.
  EXPECT_EQ(CurrentPath(), "current: 7,7 7,8 8,8 \n");
}

// Every pixel of the main window's client picture.
std::vector<COLORREF> WindowPicture() {
  // A client rectangle starts at (0, 0), so right and bottom are its width and height.
  RECT client;
  GetClientRect(MainWindow(), &client);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) pixels.push_back(TestGetWindowPixel(MainWindow(), x, y));
  }
  return pixels;
}

TEST_F(AccessTest, AFailedOpenByTheDialogOrADropKeepsTheRecordAndTheWindow) {
  WriteBytes(dir / "record.txt", "GRIDLET1.10->AaoOHHhiIIjjZZ02giZA");
  BuildExample();
  WriteBytes(dir / "board.txt", Saved(DiagramFormat));  // a 局面図 picture, also a .txt
  // Emptied so that the four moves checked below can only come from record.txt.
  NewRecord();
  ModalAnswers = {Choose(dir / "record.txt")};
  SendMessageW(MainWindow(), WM_COMMAND, 1201, 0);
  TestPumpMessages();
  ASSERT_EQ(MainLine(), "B7,7 W7,8 B8,8 W9,9");
  // Rewinding to 3 leaves two moves on the path. Standing inside the line matters: a failed open
  // that reset the current node would otherwise go unnoticed.
  RewindToMoveNumber(3);  // a node inside the record
  // Repaints before the capture, so that the picture shows the rewound position.
  InvalidateRect(MainWindow(), nullptr, FALSE);
  TestPumpMessages();
  const std::string record = DescribeRecord();
  const std::vector<COLORREF> picture = WindowPicture();
  ASSERT_EQ(CurrentPath(), "current: 7,7 7,8 \n");

  ShownModals.clear();
  ModalAnswers = {Choose(dir / "board.txt")};
  SendMessageW(MainWindow(), WM_COMMAND, 1201, 0);
  TestPumpMessages();
  ASSERT_EQ(ShownModals.size(), 2u);
  EXPECT_EQ(ShownModals[1].text, u"読み込みに失敗しました。");
  EXPECT_EQ(DescribeRecord(), record);
  EXPECT_TRUE(WindowPicture() == picture);

  ShownModals.clear();
  // Answers the question that a drop asks first; the failure message is the second modal.
  ModalAnswers = {TestModalAnswer{IDOK, u""}};
  TestDropFiles(MainWindow(), {Wide((dir / "board.txt").string())});
  TestPumpMessages();
  ASSERT_EQ(ShownModals.size(), 2u);
  EXPECT_EQ(ShownModals[0].text, u"棋譜を再生しますか？");
  EXPECT_EQ(ShownModals[1].text, u"読み込みに失敗しました。");
  EXPECT_EQ(DescribeRecord(), record);
  EXPECT_TRUE(WindowPicture() == picture);
}

TEST_F(AccessTest, AnyNameTheFolderAllowsSavesAndOpensThroughTheDialogs) {
  // A path longer than 256 characters with a name of 255 bytes, and a name
  // that is no UTF-8, as the dialogs give them.
  fs::path deep = dir / std::string(200, 'd');
  // With the 25 characters of dir, the first path has 25 + 1 + 200 + 1 + 255 = 482.
  fs::create_directory(deep);
  for (const fs::path& path : {deep / std::string(255, 'n'), dir / "bad\xff\xfe.txt"}) {
    WCHAR name[FileNameSize];
    ASSERT_NE(FileNameToWide(path.c_str(), name, FileNameSize), nullptr);
    BuildExample();
    std::string before = DescribeRecord();
    // Taken before the save through the dialog, as the bytes that it must write.
    std::string bytes = Saved(NativeFormat);
    ModalAnswers = {TestModalAnswer{TRUE, name}};
    EXPECT_EQ(SaveRecord(MainWindow(), NativeFormat), 1) << path.string().size();
    EXPECT_EQ(ReadBytes(path), bytes);
    NewRecord();
    ModalAnswers = {TestModalAnswer{TRUE, name}};
    EXPECT_EQ(OpenRecord(MainWindow(), nullptr), 1) << path.string().size();
    EXPECT_EQ(DescribeRecord(), before);
  }
}

TEST_F(AccessTest, OpenByNameShowsNoDialogAndKeepsTheBuffer) {
  WriteBytes(dir / "record.txt", "GRIDLET1.10->HHhi");
  // A marker of 13 characters: a name passed to OpenRecord must bypass the buffer, which the
  // prefix check below confirms.
  FileNameBuffer[0] = 0;
  AppendText(FileNameBuffer, FileNameSize, u"chosen before");
  EXPECT_EQ(OpenRecord(MainWindow(), Wide((dir / "record.txt").string()).c_str()), 1);
  EXPECT_TRUE(ShownModals.empty());
  EXPECT_EQ(std::u16string(FileNameBuffer).substr(0, 13), u"chosen before");
  EXPECT_EQ(MainLine(), "B7,7 W7,8");
}

TEST_F(AccessTest, SaveStartsFromTheDefaultNameAndWritesExactBytes) {
  // The default name is built from the working folder, which the pattern below expects to be dir.
  ASSERT_EQ(::chdir(dir.c_str()), 0);
  BuildExample();
  ModalAnswers = {Choose(dir / "saved.txt")};
  EXPECT_EQ(SaveRecord(MainWindow(), NativeFormat), 1);
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_EQ(ShownModals[0].kind, TestSaveFileDialog);
  EXPECT_EQ(ShownModals[0].owner, MainWindow());
  EXPECT_EQ(ShownModals[0].filter, u"すべてのファイル(*.*)|*.*|");
  EXPECT_TRUE(std::regex_match(Narrow(ShownModals[0].fileName),
                               std::regex(dir.string() + "/20[0-9]{2}[01][0-9][0-3][0-9][0-2][0-9][0-5][0-9][0-5][0-9]\\.txt")))
      << Narrow(ShownModals[0].fileName);
  // Letters count from A as 0, row first, with a capital first for Black: Aa is the black setup
  // stone at (0, 0), oO the white one at (14, 14), and HH, hi, II are the moves.
  EXPECT_EQ(ReadBytes(dir / "saved.txt"), "GRIDLET1.10->AaoOHHhiIIZZ02giZA");

  ModalAnswers = {TestModalAnswer{FALSE, u""}};
  EXPECT_EQ(SaveRecord(MainWindow(), SgfFormat), -1);
  // Still the native text, so the cancelled SGF save wrote nothing here.
  EXPECT_EQ(ReadBytes(dir / "saved.txt"), "GRIDLET1.10->AaoOHHhiIIZZ02giZA");
}

TEST_F(AccessTest, SaveIntoAFolderThatCannotBeWrittenFailsAndKeepsTheOldFile) {
  fs::path sub = dir / "locked";
  fs::create_directory(sub);
  WriteBytes(sub / "keep.txt", "old record");
  // Declared outside the block so that the checks run after the folder guard is gone.
  std::int32_t result = 0;
  {
    ReadOnlyFolder locked(sub);
    if (!locked.ok()) GTEST_SKIP() << "running as root without chattr: no folder is read-only";
    BuildExample();
    ModalAnswers = {Choose(sub / "keep.txt")};
    result = SaveRecord(MainWindow(), RdfaFormat);
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(sub / "keep.txt"), "old record");
}

// A folder whose absolute path has exactly `length` characters.
fs::path FolderOfLength(const fs::path& base, std::size_t length) {
  fs::path p = base;
  while (p.string().size() + 1 + 50 < length) p /= std::string(50, 'd');
  // The loop adds 51 characters at a time and leaves at most 50 for this last name. From a base of
  // 27 to 224: 78, 129, 180, then a slash and 43 letters. The base must be at least two characters
  // shorter than length, or the name is empty or the subtraction wraps.
  p /= std::string(length - p.string().size() - 1, 'e');
  fs::create_directories(p);
  return p;
}

TEST_F(AccessTest, DefaultNameAllowsA224CharacterFolderAndRefuses225) {
  fs::path allowed = FolderOfLength(dir / "a", 224);
  ASSERT_EQ(allowed.string().size(), 224u);
  ASSERT_EQ(::chdir(allowed.c_str()), 0);
  WCHAR name[FileNameSize];
  ASSERT_EQ(DefaultSaveName(name), 1);
  // 224 for the folder, 1 for the slash, 14 digits of date and time and 4 for ".txt" make 243.
  EXPECT_EQ(TextLength(name), 243);
  EXPECT_EQ(Narrow(name).substr(0, 225), allowed.string() + "/");
  ModalAnswers = {TestModalAnswer{FALSE, u""}};
  EXPECT_EQ(SaveRecord(MainWindow(), NativeFormat), -1);
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_EQ(TextLength(ShownModals[0].fileName.c_str()), 243);

  fs::path refused = FolderOfLength(dir / "b", 225);
  ASSERT_EQ(refused.string().size(), 225u);
  ASSERT_EQ(::chdir(refused.c_str()), 0);
  ShownModals.clear();
  EXPECT_EQ(DefaultSaveName(name), 0);
  // A refused default name gives the same -1 as a cancelled dialog, so the empty modal list is
  // what tells the two apart.
  EXPECT_EQ(SaveRecord(MainWindow(), NativeFormat), -1);
  EXPECT_TRUE(ShownModals.empty());  // no dialog, no message

  // Well past the limit, to check that a much longer folder is refused like one that is a single
  // character over.
  fs::path longer = FolderOfLength(dir / "c", 300);
  ASSERT_EQ(::chdir(longer.c_str()), 0);
  EXPECT_EQ(DefaultSaveName(name), 0);
}

}  // namespace
