// The program's entry on Linux: the Qt application around the program's
// wWinMain. The command line is handed on empty: the program takes none.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/win.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The program speaks Japanese whatever the desktop's language, so the
  // system's own dialogs (file dialogs, message-box buttons) do too when
  // Qt's Japanese translation is installed.
  QTranslator translator;
  if (translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    application.installTranslator(&translator);
  }
  static WCHAR commandLine[1] = {0};
  return wWinMain(reinterpret_cast<HINSTANCE>(&application), nullptr, commandLine,
                  SW_SHOWDEFAULT);
}
