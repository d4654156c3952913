/*
 * Makes a folder refuse new entries while a guard object lives: the constructor clears the write
 * bits, adds the immutable attribute when running as root, and the destructor undoes both.
 */
#include "read_only_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

int Chattr(const char* flag, const std::filesystem::path& folder) {
  const std::string command = std::string("chattr ") + flag + " '" + folder.string() + "' 2>/dev/null";
  return std::system(command.c_str());
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const std::filesystem::path& folder) : folder_(folder) {
  ::chmod(folder_.c_str(), 0555);
  if (::geteuid() != 0) {
    ok_ = true;
    return;
  }
  immutable_ = Chattr("+i", folder_) == 0;
  ok_ = immutable_;
  if (!ok_) ::chmod(folder_.c_str(), 0755);
}

ReadOnlyFolder::~ReadOnlyFolder() {
  // The attribute has to go first: the mode of an immutable folder cannot be changed.
  if (immutable_) Chattr("-i", folder_);
  ::chmod(folder_.c_str(), 0755);
}
