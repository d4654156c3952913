// Kernel part of the platform layer on POSIX: files with replace-after-success
// saving, zero-filled memory, local time and ticks, threads over std::thread,
// MulDiv and wsprintfW, code page 932 through iconv, character classes
// through ICU. No window system.
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <unicode/uchar.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "platform/kernel/descriptors.h"
#include "platform/kernel/names.h"
#include "platform/kernel/save_errors.h"
#include "platform/kernel/testing.h"
#include "platform/win.h"

bool UnnamedSaveFiles = true;
static thread_local SaveStep LastSaveStep = SaveStepNone;
std::atomic<unsigned long> FileWriteCalls{0};
void (*BeforeSaveRename)() = nullptr;

namespace {

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

enum KernelKind { KindFile = 0x46494C45, KindThread = 0x54485244 };

struct KernelObject {
  int kind;
};

// Bytes a file being written gathers before they go to the system in one
// write: a whole record in most saves.
constexpr std::size_t WriteBufferSize = 16384;

// A file open for reading (fd only), or a new file being written: the bytes
// go to a new file in the folder of finalPath, and the close renames it over
// finalPath only when nothing failed. The new file has no name until then
// (O_TMPFILE, linked at the close) where the file system allows, so that a
// process killed while writing leaves nothing behind; elsewhere it is
// tempPath from the start. Either way it carries an exclusive flock from its
// creation until after the rename, which tells a file still being written
// from one that a killed save left behind, and whenever it has a temporary
// name it carries the save mark (SaveMark), which proves it one of ours.
// error: the errno of the first write that failed.
struct FileObject {
  KernelObject base;
  int fd;
  bool writing;
  bool failed;
  bool unnamed;
  int error = 0;
  bool stream = false;                   // writes to a descriptor it does not own
  int lastByte = -1;                     // of a stream: the last byte written, -1 none
  std::string tempPath;
  std::string finalPath;
  std::size_t buffered = 0;              // bytes of buffer not yet written
  std::unique_ptr<char[]> buffer;        // WriteBufferSize bytes while writing
};

struct ThreadState {
  std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

struct ThreadObject {
  KernelObject base;
  std::shared_ptr<ThreadState> state;
  std::thread thread;
};

FileObject* AsFile(HANDLE h) {
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return nullptr;
  KernelObject* object = static_cast<KernelObject*>(h);
  return object->kind == KindFile ? reinterpret_cast<FileObject*>(object) : nullptr;
}

ThreadObject* AsThread(HANDLE h) {
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return nullptr;
  KernelObject* object = static_cast<KernelObject*>(h);
  return object->kind == KindThread ? reinterpret_cast<ThreadObject*>(object) : nullptr;
}

// ---------------------------------------------------------------------------
// File names
// ---------------------------------------------------------------------------

// The length of the UTF-8 sequence at p (1 ... 4) with its value, or 0 when
// the bytes there are no UTF-8: a stray or missing continuation byte, an
// overlong form, a surrogate, a value beyond U+10FFFF.
int DecodeUtf8(const unsigned char* p, std::uint32_t* value) {
  unsigned char b = p[0];
  if (b < 0x80) {
    *value = b;
    return 1;
  }
  int extra = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  std::uint32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char next = p[k];
    unsigned char least = k == 1 ? low : 0x80;
    unsigned char most = k == 1 ? high : 0xBF;
    if (next < least || next > most) return 0;
    c = (c << 6) | (next & 0x3F);
  }
  *value = c;
  return extra + 1;
}

// A name of this system from a program's name, into path.
bool NameToPath(LPCWSTR name, std::string* path) {
  std::size_t units = 0;
  while (name[units] != 0) ++units;
  // At most three bytes per UTF-16 unit.
  std::unique_ptr<char[]> bytes(new char[3 * units + 1]);
  int length = WideToFileName(name, bytes.get(), static_cast<int>(3 * units + 1));
  if (length < 0) return false;
  path->assign(bytes.get(), static_cast<std::size_t>(length));
  return true;
}

bool WriteAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    FileWriteCalls.fetch_add(1, std::memory_order_relaxed);
    ssize_t n = ::write(fd, data, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Temporary files of a save
// ---------------------------------------------------------------------------

// A name beside the target of fixed short length, so that any name the
// folder allows has room for it: ".gridlet-" and six letters or digits.
std::string TempNameBeside(const std::string& target) {
  static std::atomic<std::uint64_t> counter{0};
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::uint64_t x = static_cast<std::uint64_t>(
                        std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (static_cast<std::uint64_t>(::getpid()) << 32) ^
                    (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  x *= 0xD6E8FEB86659FD93ull;
  x ^= x >> 29;
  std::string name = ".gridlet-";
  for (int i = 0; i < 6; ++i) {
    name.push_back(digits[x % 62]);
    x /= 62;
  }
  std::string::size_type slash = target.rfind('/');
  return (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + name;
}

// Takes the exclusive lock that marks a file of a save as in use. A file
// system without flock gives none, and then no save removes the file either.
// false when another holds the lock.
bool LockSaveFile(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno != EWOULDBLOCK;
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The save mark: an extended attribute that only a save writes, on its new
// file while that file has a temporary name. Its value names the file it
// was written on (device, inode) and that name, so a copy of a left-over
// file (another inode), the file renamed (another name) or a mark set by
// hand on another file proves nothing. A name alone proves nothing either:
// any name Linux allows may be a user's. A file system without extended
// attributes for users takes no mark, and its left-over files stay.
constexpr char SaveMarkAttribute[] = "user.gridlet.save";

std::string BaseName(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SaveMark(const struct stat& st, const std::string& name) {
  return "gridlet save " + std::to_string(static_cast<unsigned long long>(st.st_dev)) + " " +
         std::to_string(static_cast<unsigned long long>(st.st_ino)) + " " + name;
}

// Marks the file open at fd as the save's file of the temporary name path.
// Keeps errno.
void MarkSaveFile(int fd, const std::string& path) {
  const int saved = errno;
  struct stat st;
  if (::fstat(fd, &st) == 0) {
    const std::string mark = SaveMark(st, BaseName(path));
    ::fsetxattr(fd, SaveMarkAttribute, mark.data(), mark.size(), 0);
  }
  errno = saved;
}

// Whether the file open at fd, named name in its folder, carries the mark
// of a save's file under that very name.
bool HasSaveMark(int fd, const struct stat& st, const char* name) {
  const std::string wanted = SaveMark(st, name);
  char value[512];
  const ssize_t n = ::fgetxattr(fd, SaveMarkAttribute, value, sizeof value);
  return n == static_cast<ssize_t>(wanted.size()) && std::memcmp(value, wanted.data(), wanted.size()) == 0;
}

// Creates a new file with a temporary name beside target, marked and
// locked; its fd, or -1 with errno set. Between the creation and the lock
// another save may take the new file for a left-over one and remove it: the
// name must still be this file once the lock is held, or the next name is
// tried. The mark can only follow the creation, and a process killed inside
// the creating call (which may wait long for the disk) leaves the file
// without it: so the file is created with the sticky bit, which nothing
// else sets on a regular file, and loses it once marked. An empty file with
// that bit is what such a killed save leaves (UnmarkedLeftOver).
int CreateTempFile(const std::string& target, std::string* temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = TempNameBeside(target);
    if (*temp == target) continue;
    int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_ISVTX | 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    MarkSaveFile(fd, *temp);
    struct stat created;
    if (::fstat(fd, &created) == 0) ::fchmod(fd, created.st_mode & 0777);
    struct stat mine, named;
    if (LockSaveFile(fd) && ::fstat(fd, &mine) == 0 && ::lstat(temp->c_str(), &named) == 0 &&
        SameFile(mine, named)) {
      return fd;
    }
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// ".gridlet-" and six letters or digits, as TempNameBeside makes them: the
// only names worth opening to look for the mark.
bool IsTempName(const char* name) {
  if (std::strncmp(name, ".gridlet-", 9) != 0) return false;
  for (int i = 9; i < 15; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return name[15] == 0;
}

// What a save killed inside the call that created its file leaves: an empty
// file with the sticky bit (CreateTempFile).
bool UnmarkedLeftOver(const struct stat& st) {
  return (st.st_mode & S_ISVTX) != 0 && st.st_size == 0;
}

// Removes from folder the temporary files of saves that were killed before
// their rename: regular files of this user that carry the save mark for
// their own inode and name (or are UnmarkedLeftOver), and that no one holds
// locked. A save still
// writing holds its lock, and a file this cannot lock or look at is left
// alone. Keeps errno.
void RemoveLeftOverTempFiles(const std::string& folder) {
  const int saved = errno;
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = dirFd >= 0 ? ::fdopendir(dirFd) : nullptr;
  if (dir == nullptr) {
    if (dirFd >= 0) ::close(dirFd);
    errno = saved;
    return;
  }
  while (const struct dirent* entry = ::readdir(dir)) {
    if (!IsTempName(entry->d_name)) continue;
    const int fd = ::openat(dirFd, entry->d_name,
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    bool stale = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
                 (HasSaveMark(fd, held, entry->d_name) || UnmarkedLeftOver(held));
    while (stale && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EINTR) stale = false;
    }
    // Locked, the name can no longer change: a save renames its file only
    // while it holds the lock.
    if (stale && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, named)) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
  errno = saved;
}

// The name a save writes to: a symbolic link is followed to the file it
// names, which need not exist yet, so that the save replaces or creates that
// file and the link stays. A loop of links, or one longer than the system
// follows, leaves the last name reached.
std::string SaveTarget(const std::string& path) {
  std::string name = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(name.c_str(), target, sizeof target - 1);
    if (n <= 0) break;
    target[n] = 0;
    if (target[0] == '/') {
      name = target;
    } else {
      const std::string::size_type slash = name.rfind('/');
      name = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) + target;
    }
  }
  char resolved[PATH_MAX];
  if (::realpath(name.c_str(), resolved) != nullptr) name = resolved;
  return name;
}

// Gives the unnamed file open at fd a temporary name beside target, marked
// for that name before it has it, so that the name never stands without
// the mark. false with errno set when no name could be given.
bool LinkTempFile(int fd, const std::string& target, std::string* temp) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = TempNameBeside(target);
    if (*temp == target) continue;
    MarkSaveFile(fd, *temp);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp->c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) continue;
    // Without /proc, the call that needs no path (it may need privileges).
    if (::linkat(fd, "", AT_FDCWD, temp->c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

// ---------------------------------------------------------------------------
// iconv: code page 932 <-> UTF-16LE, with the platform's substitutions
// ---------------------------------------------------------------------------

// Converts in -> out with iconv. A byte sequence that cannot be converted is
// skipped by `skip` input bytes and replaced by `replacement`. Returns the
// number of output bytes, or -1 when the output does not fit.
long Convert(const char* from, const char* to, const char* in, std::size_t inBytes, char* out,
             std::size_t outBytes, std::size_t skip, const char* replacement,
             std::size_t replacementBytes) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  char* inPtr = const_cast<char*>(in);
  std::size_t inLeft = inBytes;
  char* outPtr = out;
  std::size_t outLeft = outBytes;
  long result = 0;
  while (inLeft > 0) {
    std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      result = -1;
      break;
    }
    // EILSEQ or EINVAL (cut sequence at the end): substitute and go on.
    if (outLeft < replacementBytes) {
      result = -1;
      break;
    }
    std::memcpy(outPtr, replacement, replacementBytes);
    outPtr += replacementBytes;
    outLeft -= replacementBytes;
    std::size_t n = skip < inLeft ? skip : inLeft;
    inPtr += n;
    inLeft -= n;
  }
  if (result == 0) {
    // Flush any shift state (none for these encodings, but keep iconv honest).
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) result = -1;
  }
  iconv_close(cd);
  if (result < 0) return -1;
  return static_cast<long>(outBytes - outLeft);
}

}  // namespace

// ===========================================================================
// File names
// ===========================================================================

WCHAR* FileNameToWide(const char* bytes, WCHAR* buffer, int capacity) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  int n = 0;
  while (*p != 0) {
    std::uint32_t c = 0;
    int length = DecodeUtf8(p, &c);
    if (length == 0) {
      c = 0xDC00 + *p;  // a byte that is no UTF-8 stands for itself
      length = 1;
    }
    int units = c >= 0x10000 ? 2 : 1;
    if (n + units >= capacity) return nullptr;
    if (units == 2) {
      buffer[n++] = static_cast<WCHAR>(0xD800 + ((c - 0x10000) >> 10));
      buffer[n++] = static_cast<WCHAR>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      buffer[n++] = static_cast<WCHAR>(c);
    }
    p += length;
  }
  if (capacity <= 0) return nullptr;
  buffer[n] = 0;
  return buffer;
}

int WideToFileName(const WCHAR* name, char* buffer, int capacity) {
  int n = 0;
  auto put = [&](std::uint32_t byte) {
    if (n + 1 >= capacity) return false;
    buffer[n++] = static_cast<char>(byte);
    return true;
  };
  for (std::size_t i = 0; name[i] != 0; ++i) {
    std::uint32_t c = name[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      std::uint32_t low = name[i + 1];
      if (low < 0xDC00 || low > 0xDFFF) return -1;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    } else if (c >= 0xDC80 && c <= 0xDCFF) {
      if (!put(c - 0xDC00)) return -1;
      continue;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return -1;
    }
    bool ok = true;
    if (c < 0x80) {
      ok = put(c);
    } else if (c < 0x800) {
      ok = put(0xC0 | (c >> 6)) && put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      ok = put(0xE0 | (c >> 12)) && put(0x80 | ((c >> 6) & 0x3F)) && put(0x80 | (c & 0x3F));
    } else {
      ok = put(0xF0 | (c >> 18)) && put(0x80 | ((c >> 12) & 0x3F)) && put(0x80 | ((c >> 6) & 0x3F)) &&
           put(0x80 | (c & 0x3F));
    }
    if (!ok) return -1;
  }
  if (capacity <= 0) return -1;
  buffer[n] = 0;
  return n;
}

// ===========================================================================
// Files
// ===========================================================================

// A failure leaves errno as the failing call left it (ENOENT for an empty
// name, EISDIR for a folder, EINVAL for another file that is no regular
// file), and SaveFailureStep says which step of a save failed.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD, void*, DWORD creation, DWORD, HANDLE) {
  LastSaveStep = SaveStepNone;
  if (name == nullptr || name[0] == 0) {
    errno = ENOENT;
    return INVALID_HANDLE_VALUE;
  }
  std::string path;
  if (!NameToPath(name, &path)) {
    errno = EILSEQ;
    return INVALID_HANDLE_VALUE;
  }

  if (access == GENERIC_READ && creation == OPEN_EXISTING) {
    // Only regular files. The kind is looked at before the open, which
    // would wait for ever for the writer of a named pipe and may have
    // effects on a device; O_NONBLOCK covers a swap between the two looks.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return INVALID_HANDLE_VALUE;
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return INVALID_HANDLE_VALUE;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      errno = EINVAL;
      return INVALID_HANDLE_VALUE;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FileObject* file = new FileObject{{KindFile}, fd, false, false, false, 0, false, -1, {}, path, 0, nullptr};
    return file;
  }

  if (access == GENERIC_WRITE && creation == CREATE_ALWAYS) {
    // What the name leads to, every link followed by the system: a device,
    // a pipe or a folder is never replaced. This also sees through links
    // that name no path, such as /proc/self/fd/1 on a pipe.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      LastSaveStep = SaveStepTarget;
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return INVALID_HANDLE_VALUE;
    }
    // Write through a link to the file it names, so that the rename replaces
    // the file and not the link.
    path = SaveTarget(path);
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
      // A file the user may not write is refused, as the rename beside it
      // would otherwise replace it all the same.
      LastSaveStep = SaveStepTarget;
      if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return INVALID_HANDLE_VALUE;
      }
      if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return INVALID_HANDLE_VALUE;
    }
    LastSaveStep = SaveStepCreate;
    std::string::size_type slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    // Created with 0666 so that the umask applies as for any new file, or
    // given the old file's mode.
    RemoveLeftOverTempFiles(folder);
    bool unnamed = true;
    std::string temp;
    int fd = UnnamedSaveFiles ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    if (fd >= 0) {
      LockSaveFile(fd);  // no one else can see it yet
    } else {
      unnamed = false;
      fd = CreateTempFile(path, &temp);
    }
    if (fd < 0) return INVALID_HANDLE_VALUE;
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    LastSaveStep = SaveStepNone;
    FileObject* file = new FileObject{{KindFile}, fd, true, false, unnamed, 0, false, -1, temp, path, 0, nullptr};
    file->buffer.reset(new char[WriteBufferSize]);
    return file;
  }
  errno = EINVAL;
  return INVALID_HANDLE_VALUE;
}

DWORD GetFileSize(HANDLE h, DWORD* sizeHigh) {
  FileObject* file = AsFile(h);
  struct stat st;
  if (file == nullptr || ::fstat(file->fd, &st) != 0) {
    if (sizeHigh) *sizeHigh = 0;
    return 0xFFFFFFFFu;
  }
  std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL ReadFile(HANDLE h, void* buffer, DWORD count, DWORD* read, void*) {
  FileObject* file = AsFile(h);
  if (read) *read = 0;
  if (file == nullptr || file->writing) return FALSE;
  char* p = static_cast<char*>(buffer);
  DWORD total = 0;
  while (total < count) {
    ssize_t n = ::read(file->fd, p + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (read) *read = total;
      return FALSE;
    }
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (read) *read = total;
  return TRUE;
}

// Writes what the buffer of a file being written holds; false when a
// write failed, and then the save has failed.
static bool FlushWriteBuffer(FileObject* file) {
  if (file->failed) return false;
  if (file->buffered > 0 && !WriteAll(file->fd, file->buffer.get(), file->buffered)) {
    file->failed = true;
    file->error = errno;
  }
  file->buffered = 0;
  return !file->failed;
}

// The bytes are gathered in the buffer; a write that fails later, when the
// buffer goes out or at the close, fails the close.
BOOL WriteFile(HANDLE h, const void* buffer, DWORD count, DWORD* written, void*) {
  FileObject* file = AsFile(h);
  if (written) *written = 0;
  if (file == nullptr || !file->writing) return FALSE;
  if (file->failed) {
    errno = file->error;
    return FALSE;
  }
  const char* bytes = static_cast<const char*>(buffer);
  if (count > 0) file->lastByte = static_cast<unsigned char>(bytes[count - 1]);
  if (count > WriteBufferSize - file->buffered) {
    if (!FlushWriteBuffer(file)) return FALSE;
    if (count >= WriteBufferSize) {
      if (!WriteAll(file->fd, bytes, count)) {
        file->failed = true;
        file->error = errno;
        return FALSE;
      }
      if (written) *written = count;
      return TRUE;
    }
  }
  std::memcpy(file->buffer.get() + file->buffered, bytes, count);
  file->buffered += count;
  if (written) *written = count;
  return TRUE;
}

// A failed save leaves errno as its first failing call left it, and
// SaveFailureStep says which step that was.
BOOL CloseHandle(HANDLE h) {
  if (FileObject* file = AsFile(h)) {
    BOOL ok = TRUE;
    if (file->stream) {
      ok = FlushWriteBuffer(file) ? TRUE : FALSE;
      errno = ok ? 0 : file->error;
    } else if (file->writing) {
      LastSaveStep = SaveStepNone;
      int error = 0;
      // The first step that fails gives the reason; the later ones are not taken.
      auto fail = [&](SaveStep step) {
        if (error == 0) {
          error = errno != 0 ? errno : EIO;
          LastSaveStep = step;
        }
        return false;
      };
      bool good = FlushWriteBuffer(file) || (errno = file->error, fail(SaveStepWrite));
      good = good && (::fsync(file->fd) == 0 || fail(SaveStepWrite));
      bool named = !file->unnamed;
      if (good && file->unnamed) {
        named = good = LinkTempFile(file->fd, file->finalPath, &file->tempPath) || fail(SaveStepCreate);
      }
      // The lock lives as long as any descriptor of the file: this one keeps
      // it over the rename, after the close has told whether all went well.
      const int held = ::dup(file->fd);
      if (::close(file->fd) != 0 && good) good = fail(SaveStepWrite);
      if (good && BeforeSaveRename != nullptr) BeforeSaveRename();
      if (good && ::rename(file->tempPath.c_str(), file->finalPath.c_str()) != 0) good = fail(SaveStepReplace);
      if (!good) {
        if (named) ::unlink(file->tempPath.c_str());
        ok = FALSE;
      } else if (held >= 0) {
        // Under its own name the file is no temporary one any more.
        ::fremovexattr(held, SaveMarkAttribute);
      }
      if (held >= 0) ::close(held);
      errno = error;
    } else if (::close(file->fd) != 0) {
      ok = FALSE;
    }
    delete file;
    return ok;
  }
  if (ThreadObject* thread = AsThread(h)) {
    // Closing the handle does not stop the thread: a thread that has ended is
    // joined, one that still runs goes on detached (its state is shared).
    if (thread->thread.joinable()) {
      if (thread->state->exitCode.load(std::memory_order_acquire) != STILL_ACTIVE) {
        thread->thread.join();
      } else {
        thread->thread.detach();
      }
    }
    delete thread;
    return TRUE;
  }
  return FALSE;
}

SaveStep SaveFailureStep() { return LastSaveStep; }

int LastByteWritten(HANDLE h) {
  FileObject* file = AsFile(h);
  return file != nullptr && file->stream ? file->lastByte : -1;
}

HANDLE OpenDescriptorForWriting(int fd) {
  if (fd < 0) {
    errno = EBADF;
    return INVALID_HANDLE_VALUE;
  }
  FileObject* file = new FileObject{{KindFile}, fd, true, false, false, 0, true, -1, {}, {}, 0, nullptr};
  file->buffer.reset(new char[WriteBufferSize]);
  return file;
}

// ===========================================================================
// Memory
// ===========================================================================

void* VirtualAlloc(void*, std::size_t size, DWORD, DWORD) {
  if (size == 0) return nullptr;
  return std::calloc(1, size);
}

BOOL VirtualFree(void* address, std::size_t, DWORD) {
  if (address == nullptr) return FALSE;
  std::free(address);
  return TRUE;
}

// ===========================================================================
// Time and directories
// ===========================================================================

void GetLocalTime(SYSTEMTIME* out) {
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  ::localtime_r(&ts.tv_sec, &t);
  out->wYear = static_cast<WORD>(t.tm_year + 1900);
  out->wMonth = static_cast<WORD>(t.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(t.tm_wday);
  out->wDay = static_cast<WORD>(t.tm_mday);
  out->wHour = static_cast<WORD>(t.tm_hour);
  out->wMinute = static_cast<WORD>(t.tm_min);
  out->wSecond = static_cast<WORD>(t.tm_sec);
  out->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

DWORD GetTickCount() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<DWORD>(static_cast<std::uint64_t>(ms) & 0xFFFFFFFFu);
}

DWORD GetCurrentDirectoryW(DWORD capacity, LPWSTR buffer) {
  std::unique_ptr<char[]> path(new char[PATH_MAX + 1]);
  if (::getcwd(path.get(), PATH_MAX + 1) == nullptr) return 0;
  // Every byte gives at most one UTF-16 unit.
  std::size_t bytes = std::strlen(path.get());
  std::unique_ptr<WCHAR[]> wide(new WCHAR[bytes + 1]);
  FileNameToWide(path.get(), wide.get(), static_cast<int>(bytes + 1));
  DWORD length = 0;
  while (wide[length] != 0) ++length;
  if (buffer == nullptr || length + 1 > capacity) return length + 1;
  std::memcpy(buffer, wide.get(), (length + 1) * sizeof(WCHAR));
  return length;
}

// ===========================================================================
// Threads
// ===========================================================================

HANDLE CreateThread(void*, std::size_t, LPTHREAD_START_ROUTINE proc, void* parameter, DWORD,
                    DWORD* threadId) {
  if (proc == nullptr) return nullptr;
  std::unique_ptr<ThreadObject> object(new ThreadObject{{KindThread}, std::make_shared<ThreadState>(), {}});
  std::shared_ptr<ThreadState> state = object->state;
  try {
    object->thread = std::thread([state, proc, parameter] {
      DWORD code = proc(parameter);
      // Release: everything the thread wrote is visible to a reader that
      // sees the code with acquire ordering.
      state->exitCode.store(code, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    return nullptr;
  }
  if (threadId) *threadId = 0;
  return object.release();
}

BOOL GetExitCodeThread(HANDLE h, DWORD* exitCode) {
  ThreadObject* thread = AsThread(h);
  if (thread == nullptr || exitCode == nullptr) return FALSE;
  *exitCode = thread->state->exitCode.load(std::memory_order_acquire);
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds) {
  ThreadObject* thread = AsThread(h);
  if (thread == nullptr) return WAIT_FAILED;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (thread->state->exitCode.load(std::memory_order_acquire) != STILL_ACTIVE) return WAIT_OBJECT_0;
    if (milliseconds != INFINITE &&
        std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(milliseconds))
      return WAIT_TIMEOUT;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// ===========================================================================
// Arithmetic and formatting
// ===========================================================================

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long product = static_cast<long long>(number) * numerator;
  long long quotient = product / denominator;
  long long remainder = product % denominator;
  // Round half away from zero.
  if (2 * (remainder < 0 ? -remainder : remainder) >= (denominator < 0 ? -static_cast<long long>(denominator) : denominator)) {
    quotient += ((product < 0) == (denominator < 0)) ? 1 : -1;
  }
  if (quotient > INT_MAX || quotient < INT_MIN) return -1;
  return static_cast<int>(quotient);
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = 0;
  for (const WCHAR* f = format; *f; ++f) {
    if (*f != u'%') {
      buffer[n++] = *f;
      continue;
    }
    ++f;
    if (*f == u'%') {
      buffer[n++] = u'%';
      continue;
    }
    bool zero = false;
    int width = 0;
    if (*f == u'0') {
      zero = true;
      ++f;
    }
    while (*f >= u'0' && *f <= u'9') {
      width = width * 10 + (*f - u'0');
      ++f;
    }
    if (*f == u'd') {
      int value = va_arg(args, int);
      char digits[16];
      int length = 0;
      unsigned long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
      do {
        digits[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
      } while (magnitude != 0);
      int total = length + (value < 0 ? 1 : 0);
      if (value < 0 && zero) buffer[n++] = u'-';
      for (int pad = total; pad < width; ++pad) buffer[n++] = zero ? u'0' : u' ';
      if (value < 0 && !zero) buffer[n++] = u'-';
      while (length > 0) buffer[n++] = static_cast<WCHAR>(digits[--length]);
    } else if (*f == u's') {
      const WCHAR* text = va_arg(args, const WCHAR*);
      if (text == nullptr) text = u"(null)";
      int length = 0;
      while (text[length]) ++length;
      for (int pad = length; pad < width; ++pad) buffer[n++] = u' ';
      for (int i = 0; i < length; ++i) buffer[n++] = text[i];
    } else if (*f == u'c') {
      buffer[n++] = static_cast<WCHAR>(va_arg(args, int));
    } else if (*f == 0) {
      break;
    }
  }
  buffer[n] = 0;
  va_end(args);
  return n;
}

// ===========================================================================
// Code page 932
// ===========================================================================

int MultiByteToWideChar(UINT, DWORD, const char* text, int length, LPWSTR out, int capacity) {
  if (text == nullptr || capacity < 0) return 0;
  std::size_t inBytes = length < 0 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
  if (inBytes == 0) return 0;
  // Every byte gives at most one UTF-16 unit in code page 932.
  std::size_t room = capacity == 0 ? inBytes : static_cast<std::size_t>(capacity);
  std::unique_ptr<char16_t[]> scratch;
  char16_t* target = out;
  if (capacity == 0) {
    scratch.reset(new char16_t[room]);
    target = scratch.get();
  } else if (out == nullptr) {
    return 0;
  }
  // An undecodable byte becomes U+30FB, as the platform maps invalid
  // double-byte characters of code page 932.
  static const char replacement[2] = {static_cast<char>(0xFB), static_cast<char>(0x30)};
  long bytes = Convert("CP932", "UTF-16LE", text, inBytes, reinterpret_cast<char*>(target),
                       room * sizeof(char16_t), 1, replacement, 2);
  if (bytes < 0) return 0;
  return static_cast<int>(bytes / 2);
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR text, int length, char* out, int capacity,
                        const char*, BOOL* usedDefault) {
  if (text == nullptr || capacity < 0) return 0;
  std::size_t units = 0;
  if (length < 0) {
    while (text[units]) ++units;
    ++units;
  } else {
    units = static_cast<std::size_t>(length);
  }
  if (units == 0) return 0;
  std::size_t room = capacity == 0 ? units * 2 : static_cast<std::size_t>(capacity);
  std::unique_ptr<char[]> scratch;
  char* target = out;
  if (capacity == 0) {
    scratch.reset(new char[room]);
    target = scratch.get();
  } else if (out == nullptr) {
    return 0;
  }
  // A character the code page lacks (or a lone surrogate) becomes '?'.
  long bytes = Convert("UTF-16LE", "CP932", reinterpret_cast<const char*>(text), units * 2, target,
                       room, 2, "?", 1);
  if (usedDefault) *usedDefault = FALSE;
  if (bytes < 0) return 0;
  return static_cast<int>(bytes);
}

// ===========================================================================
// Character classes
// ===========================================================================

BOOL IsCharAlphaW(WCHAR ch) { return u_isalpha(static_cast<UChar32>(ch)) ? TRUE : FALSE; }

BOOL IsCharAlphaNumericW(WCHAR ch) {
  UChar32 c = static_cast<UChar32>(ch);
  return (u_isalpha(c) || u_isdigit(c)) ? TRUE : FALSE;
}

BOOL IsCharUpperW(WCHAR ch) { return u_isupper(static_cast<UChar32>(ch)) ? TRUE : FALSE; }
