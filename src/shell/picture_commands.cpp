// "画像で保存": the board's picture as the window shows it, saved under a
// name chosen in the save dialog, and its "現局面から番号" item.
#include "files/access.h"
#include "pictures/picture.h"
#include "record/record.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "text/text.h"

std::int32_t PictureNumbersFromCurrent = 0;

static_assert(CommandPicturePng - CommandPictureSvg == PicturePng &&
              CommandPicturePdf - CommandPictureSvg == PicturePdf);

// The extensions by picture format.
static const WCHAR* const PictureExtensions[PictureFormatCount] = {u".svg", u".png", u".pdf"};

// The default save name with the picture's extension for the record's
// ".txt": 1, or 0 when there is no default name.
static std::int32_t DefaultPictureName(std::int32_t format) {
  if (!DefaultSaveName(FileNameBuffer)) return 0;
  const std::int32_t length = TextLength(FileNameBuffer);
  if (length < 4) return 0;
  const WCHAR* extension = PictureExtensions[format];
  for (std::int32_t i = 0; i < 4; ++i) FileNameBuffer[length - 4 + i] = extension[i];
  return 1;
}

// The picture as the window shows it: branch labels in EditMode, the move
// numbers and the crosses as they are shown, no next-move marks.
void SavePictureCommand(UINT commandId) {
  const std::int32_t format = static_cast<std::int32_t>(commandId - CommandPictureSvg);
  FileDialogRecord.hwndOwner = MainWindow();
  if (!DefaultPictureName(format)) return;
  if (!GetSaveFileNameW(&FileDialogRecord)) return;
  PictureOptions options = DefaultPictureOptions(format);
  options.editMarks = CurrentMode == EditMode;
  options.numbers = PictureNumbersFromCurrent != 0 ? NumbersFromCurrent
                    : ShowMoveNumbers != 0        ? NumbersAll
                                                  : NumbersNone;
  options.forbiddenPoints = ShowForbiddenPoints != 0;
  if (SavePicture(FileNameBuffer, options)) {
    ShowInfoMessage(u"画像を保存しました。");
  } else {
    ShowWarningMessage(u"書き込みに失敗しました。");
  }
}

// The check mark in every menu, so that both modes show it alike.
void PictureNumberingCommand() {
  PictureNumbersFromCurrent ^= 1;
  const UINT mark = MF_BYCOMMAND | (PictureNumbersFromCurrent != 0 ? MF_CHECKED : MF_UNCHECKED);
  const HMENU menus[] = {EditMenu, PuzzleMenu, EnglishEditMenu, EnglishPuzzleMenu};
  for (HMENU menu : menus) CheckMenuItem(menu, CommandPictureFromCurrent, mark);
  DrawMenuBar(MainWindow());
}
