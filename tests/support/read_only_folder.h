// A folder that refuses new entries while the guard lives: mode 0555, and
// for root, who writes anywhere whatever the mode, the immutable attribute
// as well. The destructor makes it writable again.
#pragma once

#include <filesystem>

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::filesystem::path& folder);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // False when the folder could not be made read-only (root without
  // chattr); it is then as writable as before, and the test should skip.
  bool ok() const { return ok_; }

 private:
  std::filesystem::path folder_;
  bool immutable_ = false;
  bool ok_ = false;
};
