// The program's entry on Linux: the Qt application around the program's
// wWinMain. The command line is handed on empty: the program takes none.
#include <QApplication>

#include "platform/win.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  static WCHAR commandLine[1] = {0};
  return wWinMain(reinterpret_cast<HINSTANCE>(&application), nullptr, commandLine,
                  SW_SHOWDEFAULT);
}
