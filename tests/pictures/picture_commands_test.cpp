// 棋譜 → 画像で保存 in the window: the save dialog, the file in the format of
// the item, the box that follows, and "現局面から番号".
#include <gtest/gtest.h>

#include <unistd.h>

#include "app_fixture.h"
#include "files/formats.h"
#include "picture_files.h"
#include "platform/kernel/names.h"
#include "resources/ids.h"

namespace {

// The tests queue answers in ModalAnswers, send a menu command, then check the dialogs recorded in
// ShownModals and what reached the temporary directory. A save that goes ahead shows two modals,
// so index 0 is the save dialog and index 1 the message box. The fixture gives each test a fresh
// directory and resets the numbering option, which would otherwise carry over between tests in one
// process.
constexpr UINT Info = MB_OK | MB_ICONINFORMATION;
constexpr UINT Warning = MB_OK | MB_ICONWARNING;

class PictureCommandTest : public AppTest {
 protected:
  fs::path dir;
  void SetUp() override {
    // A fatal failure in the base SetUp only returns from that function; the macro makes this one
    // stop too.
    ASSERT_NO_FATAL_FAILURE(AppTest::SetUp());
    PictureNumbersFromCurrent = 0;  // the menus are loaded unchecked
    // mkdtemp overwrites the X's in place, so this must be a writable array.
    char folder[] = "/tmp/gridlet-picture-commands-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    dir = folder;
  }
  void TearDown() override {
    AppTest::TearDown();
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static TestModalAnswer Choose(const fs::path& path) {
    WCHAR wide[4096];
    FileNameToWide(path.c_str(), wide, 4096);
    return {TRUE, wide};
  }
};

struct ItemCase {
  UINT id;
  const char16_t* extension;  // of the name the dialog starts from
  const char* magic;
};

// The fixture already derives from the gtest base, so only the parameter interface is added.
class PictureItemTest : public PictureCommandTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(PictureItemTest, SavesTheFormatOfTheItemUnderTheChosenName) {
  const ItemCase& c = GetParam();
  Play(7, 7);
  Play(7, 8);
  // The name has no extension and is read back exactly so: nothing may be appended to the user's
  // choice.
  const fs::path path = dir / "picture";
  ModalAnswers = {Choose(path)};
  Command(c.id);
  ASSERT_EQ(ShownModals.size(), 2u);
  EXPECT_EQ(ShownModals[0].kind, TestSaveFileDialog);
  const std::u16string start = ShownModals[0].fileName;
  // Each extension is four characters with its dot, as in ".svg".
  EXPECT_EQ(start.substr(start.size() - 4), c.extension) << "the default name has the picture's extension";
  EXPECT_EQ(ShownModals[1].text, u"画像を保存しました。");
  EXPECT_EQ(ShownModals[1].flags, Info);
  EXPECT_EQ(ReadBytes(path).substr(0, std::string(c.magic).size()), c.magic);
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureItemTest,
                         ::testing::Values(ItemCase{CommandPictureSvg, u".svg", "<?xml"},
                                           ItemCase{CommandPicturePng, u".png", "\x89PNG"},
                                           ItemCase{CommandPicturePdf, u".pdf", "%PDF"}));

TEST_F(PictureCommandTest, CancelledDialogWritesNothingAndSaysNothing) {
  ModalAnswers = {{FALSE, u""}};
  Command(CommandPicturePng);
  // Only the save dialog: a cancel brings no message box.
  ASSERT_EQ(ShownModals.size(), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
}

TEST_F(PictureCommandTest, FailedWriteWarns) {
  // The folder "missing" is never created, so the file cannot be opened.
  ModalAnswers = {Choose(dir / "missing" / "x.png")};
  Command(CommandPicturePng);
  ASSERT_EQ(ShownModals.size(), 2u);
  EXPECT_EQ(ShownModals[1].text, u"書き込みに失敗しました。");
  EXPECT_EQ(ShownModals[1].flags, Warning);
}

// Checked, the picture numbers the moves after the current node from 1,
// on the main line's end; the window's record stays at its node.
TEST_F(PictureCommandTest, NumbersFromCurrentIsACheckedItemOfEveryMenu) {
  Play(7, 7);
  Play(7, 8);
  Play(8, 8);
  Key(VK_LEFT);
  Key(VK_LEFT);  // at move 1
  Command(CommandPictureFromCurrent);
  for (HMENU menu : {EditMenu, PuzzleMenu, EnglishEditMenu, EnglishPuzzleMenu})
    EXPECT_EQ(TestMenuItemChecked(menu, CommandPictureFromCurrent), TRUE);
  const fs::path path = dir / "answer.svg";
  ModalAnswers = {Choose(path)};
  Command(CommandPictureSvg);
  EXPECT_EQ(Current(), "7,7");
  const SvgBoard board = ReadSvgBoard(path);
  // Only one stone stands at the current node; three show that the picture runs on to the line's
  // end. Move 1 stays unnumbered, and moves 2 and 3 become "1" and "2".
  EXPECT_EQ(board.black + board.white, 3);
  EXPECT_EQ(board.numbers, (std::map<std::pair<int, int>, std::string>{{{7, 8}, "1"}, {{8, 8}, "2"}}));
  // The same command toggles the option off again.
  Command(CommandPictureFromCurrent);
  EXPECT_EQ(TestMenuItemChecked(PuzzleMenu, CommandPictureFromCurrent), FALSE);
}

// In puzzle mode too, from the puzzle's own menu bar.
TEST_F(PictureCommandTest, PuzzleModeSavesThePicture) {
  WCHAR name[4096];
  FileNameToWide(GRIDLET_BENCH_POSITIONS "/vcf01-black-1moves.txt", name, 4096);
  ASSERT_EQ(LoadRecordFile(name), 1);
  Command(CommandBlackAttacks);
  ASSERT_EQ(CurrentMode, PuzzleMode);
  ASSERT_EQ(TestGetMenu(MainWindow()), PuzzleMenu);
  // Drops modals from loading and the mode change, so the count below covers the save alone.
  ShownModals.clear();
  const fs::path path = dir / "puzzle.pdf";
  ModalAnswers = {Choose(path)};
  Command(CommandPicturePdf);
  ASSERT_EQ(ShownModals.size(), 2u);
  EXPECT_EQ(ShownModals[1].text, u"画像を保存しました。");
  EXPECT_EQ(PdfPages(path), 1);
}

}  // namespace
