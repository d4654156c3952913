// Child processes on POSIX: posix_spawn with two pipes whose descriptors are
// close-on-exec (only the duplicates on 0 and 1 reach the child), poll for
// reading with a wait, non-blocking writes, waitpid and SIGKILL; the
// environment and mkdir for the settings folder.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/names.h"
#include "platform/process.h"

extern char** environ;

namespace {

constexpr int KindChild = 0x43484C44;

// toChild: our end of the child's standard input (non-blocking), -1 once
// closed. fromChild: our end of its standard output. exitCode: STILL_ACTIVE
// until waitpid has reaped the child.
struct ChildObject {
  int kind;
  pid_t pid;
  int toChild;
  int fromChild;
  DWORD exitCode;
};

ChildObject* AsChild(HANDLE h) {
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return nullptr;
  ChildObject* object = static_cast<ChildObject*>(h);
  return object->kind == KindChild ? object : nullptr;
}

// A name of the program (UTF-16, as FileNameToWide makes them) as bytes.
bool ToBytes(LPCWSTR text, std::string* out) {
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  std::vector<char> buffer(length * 3 + 1);
  if (WideToFileName(text, buffer.data(), static_cast<int>(buffer.size())) < 0) return false;
  *out = buffer.data();
  return true;
}

DWORD ErrorOf(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case ENOEXEC:
      return ERROR_BAD_EXE_FORMAT;
    case ENOMEM:
    case E2BIG:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_GEN_FAILURE;
  }
}

void IgnoreBrokenPipes() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
  });
}

// Reaps the child when it has ended (or waits for it with block).
bool Reap(ChildObject* child, bool block) {
  if (child->exitCode != STILL_ACTIVE) return true;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child->pid, &status, block ? 0 : WNOHANG);
    if (done == child->pid) break;
    if (done == 0) return false;
    if (errno == EINTR) continue;
    // Reaped elsewhere, or no child of ours: it is gone either way.
    child->exitCode = 255;
    return true;
  }
  if (WIFEXITED(status)) {
    child->exitCode = static_cast<DWORD>(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    child->exitCode = 128u + static_cast<DWORD>(WTERMSIG(status));
  } else {
    child->exitCode = 255;
  }
  return true;
}

void CloseFd(int* fd) {
  if (*fd >= 0) ::close(*fd);
  *fd = -1;
}

}  // namespace

HANDLE StartChildProcess(LPCWSTR program, const LPCWSTR* arguments, int count, DWORD* error) {
  if (error) *error = 0;
  auto fail = [error](DWORD code) -> HANDLE {
    if (error) *error = code;
    return nullptr;
  };
  if (program == nullptr || program[0] == 0 || count < 0) return fail(ERROR_FILE_NOT_FOUND);
  std::vector<std::string> argv(static_cast<std::size_t>(count) + 1);
  if (!ToBytes(program, &argv[0])) return fail(ERROR_FILE_NOT_FOUND);
  for (int i = 0; i < count; ++i) {
    if (!ToBytes(arguments[i], &argv[static_cast<std::size_t>(i) + 1])) return fail(ERROR_GEN_FAILURE);
  }
  // A folder or a file without the right to run it: say so before trying,
  // since posix_spawn of a folder reports only EACCES.
  struct stat st;
  if (::stat(argv[0].c_str(), &st) != 0) return fail(ErrorOf(errno));
  if (!S_ISREG(st.st_mode)) return fail(ERROR_ACCESS_DENIED);

  IgnoreBrokenPipes();
  int input[2];
  int output[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return fail(ERROR_GEN_FAILURE);
  if (::pipe2(output, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(input[1]);
    return fail(ERROR_GEN_FAILURE);
  }
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the copies 0 and 1 only.
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child starts with the default action for SIGPIPE, not our SIG_IGN.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int result = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(input[0]);
  ::close(output[1]);
  if (result != 0) {
    ::close(input[1]);
    ::close(output[0]);
    return fail(ErrorOf(result));
  }
  ::fcntl(input[1], F_SETFL, ::fcntl(input[1], F_GETFL) | O_NONBLOCK);
  return new ChildObject{KindChild, pid, input[1], output[0], STILL_ACTIVE};
}

BOOL WriteChildInput(HANDLE h, const void* bytes, DWORD count, DWORD* written) {
  if (written) *written = 0;
  ChildObject* child = AsChild(h);
  if (child == nullptr || child->toChild < 0) return FALSE;
  const char* p = static_cast<const char*>(bytes);
  DWORD total = 0;
  while (total < count) {
    const ssize_t n = ::write(child->toChild, p + total, count - total);
    if (n > 0) {
      total += static_cast<DWORD>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (written) *written = total;
    return FALSE;  // EPIPE: the child no longer reads
  }
  if (written) *written = total;
  return TRUE;
}

BOOL ReadChildOutput(HANDLE h, void* buffer, DWORD capacity, DWORD* read, DWORD milliseconds) {
  if (read) *read = 0;
  ChildObject* child = AsChild(h);
  if (child == nullptr || child->fromChild < 0) return FALSE;
  struct pollfd wait = {child->fromChild, POLLIN, 0};
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    int left = 0;
    if (milliseconds != 0) {
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start).count();
      left = milliseconds == INFINITE ? -1 : static_cast<int>(milliseconds > spent ? milliseconds - spent : 0);
    }
    const int ready = ::poll(&wait, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ready == 0 ? TRUE : FALSE;
    break;
  }
  for (;;) {
    const ssize_t n = ::read(child->fromChild, buffer, capacity);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return FALSE;  // the end of the output (or a broken pipe)
    if (read) *read = static_cast<DWORD>(n);
    return TRUE;
  }
}

DWORD WaitForChildProcess(HANDLE h, DWORD milliseconds) {
  ChildObject* child = AsChild(h);
  if (child == nullptr) return WAIT_FAILED;
  if (milliseconds == INFINITE) {
    Reap(child, true);
    return WAIT_OBJECT_0;
  }
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (Reap(child, false)) return WAIT_OBJECT_0;
    if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(milliseconds)) return WAIT_TIMEOUT;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

BOOL TerminateChildProcess(HANDLE h) {
  ChildObject* child = AsChild(h);
  if (child == nullptr) return FALSE;
  if (Reap(child, false)) return TRUE;
  return ::kill(child->pid, SIGKILL) == 0 || errno == ESRCH ? TRUE : FALSE;
}

BOOL GetExitCodeChildProcess(HANDLE h, DWORD* exitCode) {
  ChildObject* child = AsChild(h);
  if (child == nullptr || exitCode == nullptr) return FALSE;
  Reap(child, false);
  *exitCode = child->exitCode;
  return TRUE;
}

DWORD ChildProcessId(HANDLE h) {
  ChildObject* child = AsChild(h);
  return child == nullptr ? 0 : static_cast<DWORD>(child->pid);
}

BOOL CloseChildProcess(HANDLE h) {
  ChildObject* child = AsChild(h);
  if (child == nullptr) return FALSE;
  CloseFd(&child->toChild);
  CloseFd(&child->fromChild);
  if (!Reap(child, false)) {
    ::kill(child->pid, SIGKILL);
    Reap(child, true);
  }
  child->kind = 0;
  delete child;
  return TRUE;
}

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD capacity) {
  std::string key;
  if (name == nullptr || !ToBytes(name, &key)) return 0;
  const char* value = std::getenv(key.c_str());
  if (value == nullptr || value[0] == 0) return 0;
  const std::size_t bytes = std::strlen(value);
  std::vector<WCHAR> wide(bytes + 1);
  if (FileNameToWide(value, wide.data(), static_cast<int>(wide.size())) == nullptr) return 0;
  DWORD length = 0;
  while (wide[length] != 0) ++length;
  if (buffer == nullptr || length + 1 > capacity) return length + 1;
  std::memcpy(buffer, wide.data(), (length + 1) * sizeof(WCHAR));
  return length;
}

BOOL CreateDirectoryW(LPCWSTR path, void*) {
  std::string bytes;
  if (path == nullptr || path[0] == 0 || !ToBytes(path, &bytes)) return FALSE;
  if (::mkdir(bytes.c_str(), 0700) == 0) return TRUE;
  struct stat st;
  return errno == EEXIST && ::stat(bytes.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? TRUE : FALSE;
}
