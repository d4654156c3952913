// Files of the kernel layer: reading existing files only, and saving by
// writing beside the old file and replacing it only after every write
// succeeded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <random>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/names.h"
#include "platform/kernel/save_errors.h"
#include "platform/kernel/testing.h"
#include "platform/win.h"
#include "read_only_folder.h"

namespace fs = std::filesystem;

namespace {

std::u16string Wide(const fs::path& p) {
  std::u8string u8 = p.u8string();
  std::u16string out;
  for (std::size_t i = 0; i < u8.size();) {
    unsigned char c = static_cast<unsigned char>(u8[i]);
    std::uint32_t cp;
    int n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else {
      cp = c & 0x07;
      n = 4;
    }
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(u8[i + k]) & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Lowers the file size limit so that writes past it fail the way a full disk
// makes them fail; the old limit and SIGXFSZ handler come back when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = {bytes, old_.rlim_max};
    lowered_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, handler_);
  }
  bool lowered() const { return lowered_; }

 private:
  struct rlimit old_;
  void (*handler_)(int);
  bool lowered_;
};

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/gridlet-files-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir = templ;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Names in the folder other than the given ones (temporary files left over).
  int OtherEntries(std::initializer_list<std::string> expected) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
      bool known = false;
      for (const std::string& name : expected) known |= e.path().filename() == name;
      n += !known;
    }
    return n;
  }

  HANDLE OpenForWrite(const fs::path& p) {
    return CreateFileW(Wide(p).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  HANDLE OpenForRead(const fs::path& p) {
    return CreateFileW(Wide(p).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  static bool Write(HANDLE h, const std::string& bytes) {
    DWORD written = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return ok && written == bytes.size();
  }

  fs::path dir;
};

TEST_F(FilesTest, ReadsAnExistingFileWholeWithItsSize) {
  fs::path p = dir / "record.txt";
  Spit(p, std::string("GRIDLET1.10->HH\0hi", 18));
  HANDLE h = OpenForRead(p);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(h, nullptr), 18u);
  char buffer[32] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(h, buffer, 18, &read, nullptr));
  EXPECT_EQ(read, 18u);
  EXPECT_EQ(std::string(buffer, 18), std::string("GRIDLET1.10->HH\0hi", 18));
  EXPECT_TRUE(ReadFile(h, buffer, 4, &read, nullptr));
  EXPECT_EQ(read, 0u);  // at the end
  EXPECT_TRUE(CloseHandle(h));
}

TEST_F(FilesTest, ReadingRefusesMissingFilesAndFolders) {
  EXPECT_EQ(OpenForRead(dir / "missing.txt"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenForRead(dir), INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileW(u"", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(FilesTest, PipesAndDevicesAreRefusedWithoutWaiting) {
  fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // An open that waits for a writer would hang: the alarm ends the test.
  ::alarm(10);
  EXPECT_EQ(OpenForRead(fifo), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenForRead("/dev/null"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenForWrite(fifo), INVALID_HANDLE_VALUE);
  ::alarm(0);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(FilesTest, NamesUpToTheLongestTheFolderAllowsAreSaved) {
  for (std::size_t length : {237u, 250u, 255u}) {
    fs::path p = dir / std::string(length, 'n');
    for (const std::string& bytes : {std::string("first"), std::string("second")}) {
      HANDLE h = OpenForWrite(p);
      ASSERT_NE(h, INVALID_HANDLE_VALUE) << length;
      ASSERT_TRUE(Write(h, bytes));
      EXPECT_TRUE(CloseHandle(h)) << length;
      EXPECT_EQ(Slurp(p), bytes) << length;
    }
    EXPECT_EQ(OtherEntries({p.filename().string()}), 0);
    fs::remove(p);
  }
}

// Where the file system has no unnamed files (vfat on a memory stick), a
// save writes to a short name beside the target and renames it over the
// target at the close; a failed save removes it again.
TEST_F(FilesTest, WithoutUnnamedFilesASaveGoesThroughAShortNameBesideTheTarget) {
  struct Restore {
    ~Restore() { UnnamedSaveFiles = true; }
  } restore;
  UnnamedSaveFiles = false;
  fs::path p = dir / std::string(255, 'v');
  const std::string name = p.filename().string();
  Spit(p, "the old record");
  ::chmod(p.c_str(), 0640);

  HANDLE h = OpenForWrite(p);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(h, "the new record"));
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != name) beside.push_back(e.path().filename().string());
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_EQ(beside[0].size(), 15u);
  EXPECT_EQ(beside[0].rfind(".gridlet-", 0), 0u);
  EXPECT_EQ(Slurp(p), "the old record");
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(Slurp(p), "the new record");
  struct stat st;
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(OtherEntries({name}), 0);

  // A full stick: the gathered bytes fail at the close.
  bool opened;
  BOOL closed;
  {
    FileSizeLimit limit(8);
    ASSERT_TRUE(limit.lowered());
    h = OpenForWrite(p);
    opened = h != INVALID_HANDLE_VALUE;
    if (opened) Write(h, "a record too long for the limit");
    closed = opened && CloseHandle(h);
  }
  EXPECT_TRUE(opened);
  EXPECT_FALSE(closed);
  EXPECT_EQ(Slurp(p), "the new record");
  EXPECT_EQ(OtherEntries({name}), 0);
}

TEST_F(FilesTest, FileNameBytesMapToUtf16AndBack) {
  struct Case {
    const char* bytes;
    std::u16string wide;
  };
  const Case cases[] = {
      {"bad\xff\xfe.txt", u"bad\xDCFF\xDCFE.txt"},
      {"\xe6\xa3\x8b\xe8\xad\x9c", u"\u68CB\u8B5C"},         // valid UTF-8
      {"\xf0\x9f\x80\x84", u"\xD83C\xDC04"},                   // beyond the BMP
      {"\xed\xb2\x80", u"\xDCED\xDCB2\xDC80"},                  // an encoded surrogate
      {"\xc0\xaf", u"\xDCC0\xDCAF"},                             // overlong
      {"\xf4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},       // beyond U+10FFFF
      {"a\xe6\xa3", u"a\xDCE6\xDCA3"},                           // cut short
  };
  for (const Case& c : cases) {
    WCHAR wide[32];
    ASSERT_NE(FileNameToWide(c.bytes, wide, 32), nullptr) << c.bytes;
    EXPECT_EQ(std::u16string(wide), c.wide) << c.bytes;
    char back[32];
    ASSERT_EQ(WideToFileName(wide, back, 32), static_cast<int>(std::strlen(c.bytes))) << c.bytes;
    EXPECT_EQ(std::string(back), c.bytes);
  }
  // Surrogates that stand for no byte name nothing.
  char out[8];
  EXPECT_EQ(WideToFileName(u"\xDC41", out, 8), -1);
  EXPECT_EQ(WideToFileName(u"\xD800x", out, 8), -1);
}

TEST_F(FilesTest, ANameThatIsNoUtf8OpensAndSaves) {
  std::string name = "bad\xff\xfe.txt";
  fs::path p = dir / name;
  WCHAR wide[512];
  ASSERT_NE(FileNameToWide(p.c_str(), wide, 512), nullptr);
  HANDLE h = CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(h, "saved"));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(Slurp(p), "saved");
  EXPECT_EQ(OtherEntries({name}), 0);
  h = CreateFileW(wide, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(h, nullptr), 5u);
  CloseHandle(h);
  // The current directory comes back by the same mapping.
  fs::path sub = dir / "folder\xff";
  fs::create_directory(sub);
  fs::path old = fs::current_path();
  fs::current_path(sub);
  WCHAR current[512];
  DWORD length = GetCurrentDirectoryW(512, current);
  fs::current_path(old);
  ASSERT_GT(length, 0u);
  char bytes[512];
  ASSERT_GT(WideToFileName(current, bytes, 512), 0);
  EXPECT_EQ(fs::path(bytes), fs::canonical(sub));
}

TEST_F(FilesTest, AKilledSaveLeavesTheWholeOldOrTheWholeNewFile) {
  // A child saves two records in turn, each in many pieces; it is killed at
  // random moments. The file is always one of them, whole, and what a killed
  // save left beside it is gone after the next save.
  struct Restore {
    ~Restore() { UnnamedSaveFiles = true; }
  } restore;
  for (bool unnamed : {true, false}) {
  UnnamedSaveFiles = unnamed;
  SCOPED_TRACE(unnamed ? "unnamed files" : "short names");
  fs::path p = dir / "record.txt";
  const std::string a(20000, 'a');
  const std::string b(30000, 'b');
  Spit(p, a);
  std::mt19937 random(42);
  int whole[2] = {0, 0};
  for (int round = 0; round < 100; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        HANDLE h = OpenForWrite(p);
        if (h == INVALID_HANDLE_VALUE) ::_exit(3);
        const std::string& text = i % 2 == 0 ? b : a;
        for (std::size_t at = 0; at < text.size(); at += 1000) Write(h, text.substr(at, 1000));
        CloseHandle(h);
      }
    }
    ::usleep(200 + random() % 10000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << round;
    std::string now = Slurp(p);
    ASSERT_TRUE(now == a || now == b) << round << ": " << now.size() << " bytes";
    ++whole[now == b ? 1 : 0];
  }
  // The saves were under way: both records were seen.
  EXPECT_GT(whole[0], 0);
  EXPECT_GT(whole[1], 0);
  HANDLE h = OpenForWrite(p);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(h, "last"));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(Slurp(p), "last");
  EXPECT_EQ(OtherEntries({"record.txt"}), 0);
  }
}

TEST_F(FilesTest, JapaneseFileNamesArePassedAsUtf8) {
  fs::path p = dir / fs::path(u8"棋譜\u3000一.txt");
  Spit(p, "abc");
  HANDLE h = OpenForRead(p);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(h, nullptr), 3u);
  CloseHandle(h);
  // A lone surrogate cannot name a file.
  EXPECT_EQ(CreateFileW(u"/tmp/\xD800x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
}

TEST_F(FilesTest, ANewFileAppearsOnlyWhenClosedWithExactlyTheBytesWritten) {
  fs::path p = dir / "new.txt";
  HANDLE h = OpenForWrite(p);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(h, "GRIDLET1.10->"));
  ASSERT_TRUE(Write(h, "HH"));
  EXPECT_FALSE(fs::exists(p));  // the bytes go beside the name until the close
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(Slurp(p), "GRIDLET1.10->HH");
  EXPECT_EQ(OtherEntries({"new.txt"}), 0);
}

TEST_F(FilesTest, ReplacingALongerFileLeavesOnlyTheNewBytesAndKeepsItsMode) {
  fs::path p = dir / "old.txt";
  Spit(p, "a much longer old record text");
  ::chmod(p.c_str(), 0640);
  HANDLE h = OpenForWrite(p);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(h, "short"));
  EXPECT_EQ(Slurp(p), "a much longer old record text");
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(Slurp(p), "short");
  struct stat st;
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FilesTest, AFailedWriteReportsFailureAtTheCloseAndKeepsTheOldFile) {
  // Small pieces are gathered and fail when they go out at the close; a piece
  // larger than what is gathered goes out at once and fails there, and
  // nothing more is written after it.
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<bool> written;
  };
  const Case cases[] = {
      {"gathered", {"12345", "6789012345", "x"}, {true, true, true}},
      {"at once", {"12345", std::string(100000, 'y'), "x"}, {true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path p = dir / "keep.txt";
    Spit(p, "the user's record");
    std::vector<bool> written;
    BOOL closed;
    {
      FileSizeLimit limit(8);  // a full disk
      ASSERT_TRUE(limit.lowered());
      HANDLE h = OpenForWrite(p);
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      for (const std::string& piece : c.pieces) written.push_back(Write(h, piece));
      closed = CloseHandle(h);
    }
    EXPECT_EQ(written, c.written);
    EXPECT_FALSE(closed);
    EXPECT_EQ(Slurp(p), "the user's record");
    EXPECT_EQ(OtherEntries({"keep.txt"}), 0);
  }
}

TEST_F(FilesTest, SmallWritesAreGatheredIntoFewSystemWrites) {
  // A record goes out a pair of letters at a time: 2 KB in 1024 pieces, with
  // one piece larger than what is gathered in the middle, kept in order.
  fs::path p = dir / "pieces.txt";
  std::string expected;
  const unsigned long before = FileWriteCalls.load();
  HANDLE h = OpenForWrite(p);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  for (int i = 0; i < 1024; ++i) {
    const std::string piece{static_cast<char>('A' + i % 26), static_cast<char>('a' + i % 26)};
    ASSERT_TRUE(Write(h, piece));
    expected += piece;
  }
  EXPECT_EQ(FileWriteCalls.load() - before, 0u) << "nothing goes out before the close";
  const std::string large(40000, '#');
  ASSERT_TRUE(Write(h, large));
  ASSERT_TRUE(Write(h, "end"));
  expected += large + "end";
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(Slurp(p), expected);
  EXPECT_LE(FileWriteCalls.load() - before, 3u);

  // The whole 2 KB record alone: one write.
  const unsigned long start = FileWriteCalls.load();
  h = OpenForWrite(p);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(Write(h, "HH"));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(FileWriteCalls.load() - start, 1u);
  EXPECT_EQ(Slurp(p), std::string(2048, 'H'));
}

// A process that holds an exclusive flock on a file until it is killed, as
// a save still under way in another program does.
class LockHolder {
 public:
  explicit LockHolder(const fs::path& p) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      int fd = ::open(p.c_str(), O_RDWR);
      char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
      (void)!::write(ready[1], &ok, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    held_ = child_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 'y';
    ::close(ready[0]);
  }
  ~LockHolder() { Release(); }
  bool held() const { return held_; }
  void Release() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  pid_t child_ = -1;
  bool held_ = false;
};

// Entries of the folder, by name.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A child process saves "half a record" to target and is ended as a kill
// ends it right before the rename (with unnamed files the only moment a
// named temporary file exists). Returns the name of what it left beside
// target, or "" when it left nothing new.
std::string LeaveKilledSave(const fs::path& target, bool unnamed) {
  const std::vector<std::string> before = Entries(target.parent_path());
  pid_t child = ::fork();
  if (child < 0) return "";
  if (child == 0) {
    UnnamedSaveFiles = unnamed;
    BeforeSaveRename = [] { ::_exit(0); };
    HANDLE h = CreateFileW(Wide(target).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (h == INVALID_HANDLE_VALUE || !WriteFile(h, "half a record", 13, &written, nullptr)) ::_exit(3);
    CloseHandle(h);
    ::_exit(4);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  for (const std::string& name : Entries(target.parent_path())) {
    if (std::find(before.begin(), before.end(), name) == before.end()) return name;
  }
  return "";
}

// A copy of the file with its extended attributes, as cp -a makes it.
void CopyWithAttributes(const fs::path& from, const fs::path& to) {
  Spit(to, Slurp(from));
  char names[1024];
  const ssize_t length = ::listxattr(from.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
    char value[1024];
    const ssize_t n = ::getxattr(from.c_str(), names + at, value, sizeof value);
    if (n >= 0) ::setxattr(to.c_str(), names + at, value, static_cast<std::size_t>(n), 0);
  }
}

TEST_F(FilesTest, ASaveRemovesOnlyTheTemporaryFilesOfKilledSaves) {
  struct Restore {
    ~Restore() { UnnamedSaveFiles = true; }
  } restore;
  for (bool unnamed : {true, false}) {
    UnnamedSaveFiles = unnamed;
    SCOPED_TRACE(unnamed ? "unnamed files" : "short names");
    fs::remove_all(dir);
    fs::create_directory(dir);
    const fs::path record = dir / "record.txt";

    // A killed save leaves a temporary file of the short name's shape.
    const std::string killed = LeaveKilledSave(record, unnamed);
    ASSERT_EQ(killed.size(), 15u) << "'" << killed << "'";
    ASSERT_EQ(killed.rfind(".gridlet-", 0), 0u);
    ASSERT_EQ(Slurp(dir / killed), "half a record");

    // Users' files of every name the temporary files' shape allows, each a
    // way a user comes by one.
    struct UserFile {
      std::string name;
      std::string bytes;
    };
    std::vector<UserFile> users = {
        {".gridlet-Ab12cd", "a user's file"},
        {".gridlet-zz99ZZ", ""},
        {".gridlet-000000", "digits"},
        {".gridlet-Copy01", "half a record"},  // a copy of the killed save's file, mark and all
        {".gridlet-Game01", "saved here"},     // saved under this name by a save
        {".gridlet-Moved1", "half a record"},  // a killed save's file the user renamed
        {".gridlet-Forged", "marked by hand"},  // the mark of another file
        {".gridlet-abc", "not the shape"},
        {"gridlet-Ab12cd", "not the shape"},
    };
    for (const UserFile& user : users) {
      if (user.name == ".gridlet-Copy01") {
        CopyWithAttributes(dir / killed, dir / user.name);
      } else if (user.name == ".gridlet-Game01") {
        HANDLE h = OpenForWrite(dir / user.name);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(Write(h, user.bytes));
        ASSERT_TRUE(CloseHandle(h));
      } else if (user.name == ".gridlet-Moved1") {
        // The save above removed the first killed file; another one is renamed.
        const std::string other = LeaveKilledSave(record, unnamed);
        ASSERT_FALSE(other.empty());
        fs::rename(dir / other, dir / user.name);
      } else if (user.name == ".gridlet-Forged") {
        Spit(dir / user.name, user.bytes);
        char value[1024];
        const ssize_t n = ::getxattr((dir / ".gridlet-Copy01").c_str(), "user.gridlet.save", value, sizeof value);
        if (n > 0) ::setxattr((dir / user.name).c_str(), "user.gridlet.save", value, static_cast<std::size_t>(n), 0);
      } else {
        Spit(dir / user.name, user.bytes);
      }
    }
    fs::create_directory(dir / ".gridlet-Dir123");
    fs::create_symlink(dir / "gridlet-Ab12cd", dir / ".gridlet-Lnk123");

    // A killed save's file that another process holds locked, as a save
    // still under way does; and one that a save killed inside the call that
    // created its file left, before it could mark it.
    const std::string held = LeaveKilledSave(record, unnamed);
    ASSERT_FALSE(held.empty());
    LockHolder holder(dir / held);
    ASSERT_TRUE(holder.held());
    const int fd = ::open((dir / ".gridlet-Unmark").c_str(), O_CREAT | O_EXCL | O_WRONLY, S_ISVTX | 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string stale = LeaveKilledSave(dir / "other.txt", unnamed);
    ASSERT_FALSE(stale.empty());

    // A save of this process still writing into the same folder.
    UnnamedSaveFiles = false;
    HANDLE other = OpenForWrite(dir / "other.txt");
    UnnamedSaveFiles = unnamed;
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(Write(other, "other record"));

    HANDLE h = OpenForWrite(record);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(Write(h, "record"));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(Slurp(record), "record");
    for (const UserFile& user : users) {
      EXPECT_TRUE(fs::exists(dir / user.name)) << user.name;
      EXPECT_EQ(Slurp(dir / user.name), user.bytes) << user.name;
    }
    EXPECT_TRUE(fs::is_directory(dir / ".gridlet-Dir123"));
    EXPECT_TRUE(fs::is_symlink(dir / ".gridlet-Lnk123"));
    EXPECT_FALSE(fs::exists(dir / stale)) << stale;
    EXPECT_FALSE(fs::exists(dir / ".gridlet-Unmark"));
    EXPECT_EQ(Slurp(dir / held), "half a record");
    EXPECT_TRUE(CloseHandle(other));
    EXPECT_EQ(Slurp(dir / "other.txt"), "other record");

    // Once its holder is gone, the held file is left over too; the users'
    // files stay through any number of saves.
    holder.Release();
    for (int save = 0; save < 2; ++save) {
      h = OpenForWrite(record);
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      EXPECT_TRUE(CloseHandle(h));
    }
    EXPECT_FALSE(fs::exists(dir / held));
    std::vector<std::string> expected = {"record.txt", "other.txt", ".gridlet-Dir123", ".gridlet-Lnk123"};
    for (const UserFile& user : users) expected.push_back(user.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(dir), expected);
  }
}

TEST_F(FilesTest, AFolderThatCannotBeWrittenRefusesTheOpenAndKeepsTheOldFile) {
  fs::path sub = dir / "locked";
  fs::create_directory(sub);
  fs::path p = sub / "keep.txt";
  Spit(p, "old");
  {
    ReadOnlyFolder locked(sub);
    if (!locked.ok()) GTEST_SKIP() << "running as root without chattr: no folder is read-only";
    HANDLE h = OpenForWrite(p);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  EXPECT_EQ(Slurp(p), "old");
}

TEST_F(FilesTest, AReadOnlyFileIsRefusedAndKeptThoughItsFolderIsWritable) {
  fs::path p = dir / "locked.txt";
  Spit(p, "keep me");
  ::chmod(p.c_str(), 0444);
  // Root may write any file; the test takes a plain user's rights for the open.
  ::chmod(dir.c_str(), 0777);
  bool dropped = geteuid() == 0 && seteuid(65534) == 0;
  if (geteuid() == 0) GTEST_SKIP() << "running as root and cannot take a plain user's rights";
  HANDLE h = OpenForWrite(p);
  if (dropped) (void)seteuid(0);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  EXPECT_EQ(Slurp(p), "keep me");
  EXPECT_EQ(OtherEntries({"locked.txt"}), 0);
}

TEST_F(FilesTest, ANewFileGetsTheModeTheUmaskGives) {
  mode_t old = ::umask(027);
  fs::path p = dir / "fresh.txt";
  HANDLE h = OpenForWrite(p);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(h, "x"));
  EXPECT_TRUE(CloseHandle(h));
  ::umask(old);
  struct stat st;
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FilesTest, AFailedSaveGivesTheReasonOfItsOwnCallAndItsStep) {
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir / "to-null");
  struct Case {
    fs::path name;
    int reason;
    SaveStep step;
  } cases[] = {
      {"", ENOENT, SaveStepNone},
      {dir, EISDIR, SaveStepTarget},
      {dir / "pipe", EINVAL, SaveStepTarget},
      {"/dev/null", EINVAL, SaveStepTarget},
      {dir / "to-null", EINVAL, SaveStepTarget},
      {dir / "no" / "such.txt", ENOENT, SaveStepCreate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.string());
    // A stale reason from an earlier call must not show through.
    errno = ERANGE;
    EXPECT_EQ(OpenForWrite(c.name), INVALID_HANDLE_VALUE);
    EXPECT_EQ(errno, c.reason) << std::strerror(errno);
    EXPECT_EQ(SaveFailureStep(), c.step);
  }
  for (bool unnamed : {true, false}) {
    UnnamedSaveFiles = unnamed;
    FileSizeLimit limit(8);
    ASSERT_TRUE(limit.lowered());
    HANDLE h = OpenForWrite(dir / "big.txt");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Write(h, "a record longer than the limit"));
    errno = ERANGE;
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(errno, EFBIG) << std::strerror(errno);
    EXPECT_EQ(SaveFailureStep(), SaveStepWrite);
  }
  UnnamedSaveFiles = true;
  EXPECT_FALSE(fs::exists(dir / "big.txt"));
}

TEST_F(FilesTest, SavingThroughALinkReplacesTheFileAndKeepsTheLink) {
  fs::path target = dir / "target.txt";
  fs::path link = dir / "link.txt";
  Spit(target, "old");
  fs::create_symlink(target, link);
  HANDLE h = OpenForWrite(link);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(h, "new"));
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(target), "new");
}

TEST_F(FilesTest, SavingThroughALinkToNoFileYetCreatesTheFileItNames) {
  // The link as the user made it: absolute, relative, or a link to a link.
  struct Case {
    const char* name;
    std::string target;  // the text of the link at link.txt
    fs::path created;
  };
  fs::create_directory(dir / "sub");
  const Case cases[] = {
      {"absolute", (dir / "sub" / "a.txt").string(), dir / "sub" / "a.txt"},
      {"relative", "sub/b.txt", dir / "sub" / "b.txt"},
      {"two links", "second.txt", dir / "sub" / "c.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path link = dir / "link.txt";
    fs::remove(link);
    fs::remove(dir / "second.txt");
    fs::create_symlink(c.target, link);
    if (std::string(c.name) == "two links") fs::create_symlink("sub/c.txt", dir / "second.txt");
    HANDLE h = OpenForWrite(link);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(Write(h, "new"));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link).string(), c.target);
    EXPECT_EQ(Slurp(c.created), "new");
    EXPECT_EQ(Slurp(link), "new");
  }
  // A link into a folder that does not exist cannot be saved; it stays.
  fs::path link = dir / "nowhere.txt";
  fs::create_symlink(dir / "no" / "such.txt", link);
  EXPECT_EQ(OpenForWrite(link), INVALID_HANDLE_VALUE);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(dir / "no"));
}

TEST_F(FilesTest, HandlesOfTheWrongKindAreRefused) {
  char buffer[4];
  DWORD n = 99;
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, buffer, 4, &n, nullptr));
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(WriteFile(nullptr, buffer, 4, &n, nullptr));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  fs::path p = dir / "r.txt";
  Spit(p, "x");
  HANDLE h = OpenForRead(p);
  EXPECT_FALSE(WriteFile(h, buffer, 1, &n, nullptr));  // opened for reading
  CloseHandle(h);
  EXPECT_EQ(Slurp(p), "x");
}

}  // namespace
