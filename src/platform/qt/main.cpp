// The program's entry on Linux: the Qt application around the program's
// wWinMain. The arguments that Qt leaves are handed on as one command line,
// each quoted as the platform's programs expect to split it again.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/names.h"
#include "platform/qt/internal.h"
#include "platform/win.h"

namespace {

// An argument as it is written on a command line: as it is when it holds no
// blank, tab or quote; otherwise in quotes, where a quote and the
// backslashes before a quote or before the closing quote are escaped by a
// backslash each.
std::u16string Quoted(const std::u16string& argument) {
  if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string::npos) return argument;
  std::u16string out = u"\"";
  std::size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(2 * backslashes, u'\\');
  out.push_back(u'"');
  return out;
}

// The arguments after the program's name, names of files as the file calls
// take them (bytes that are no UTF-8 kept as U+DC80 ... U+DCFF).
std::u16string CommandLine(int argc, char** argv) {
  std::u16string line;
  for (int i = 1; i < argc; ++i) {
    std::vector<WCHAR> wide(std::strlen(argv[i]) + 1);
    if (!FileNameToWide(argv[i], wide.data(), static_cast<int>(wide.size()))) continue;
    if (i > 1) line.push_back(u' ');
    line += Quoted(wide.data());
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The program speaks Japanese whatever the desktop's language, so the
  // system's own dialogs (file dialogs, message-box buttons) do too when
  // Qt's Japanese translation is installed.
  QTranslator translator;
  if (translator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    application.installTranslator(&translator);
  }
  InstallCloseRequestFilter();
  // Qt has taken out the options it knows (-platform, -display, ...).
  std::u16string commandLine = CommandLine(argc, argv);
  return wWinMain(reinterpret_cast<HINSTANCE>(&application), nullptr, commandLine.data(),
                  SW_SHOWDEFAULT);
}
