// Kernel part of the platform layer, continued: child processes whose
// standard input and output are pipes to the program, waiting and ending
// them, and the environment and folders the settings file needs. No window
// system; the core library may use it. Served by platform/kernel/process.cpp.
#pragma once

#include "platform/win.h"

// ---------------------------------------------------------------------------
// Error codes (as the platform numbers them)
// ---------------------------------------------------------------------------

#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_BAD_EXE_FORMAT 193u
#define ERROR_GEN_FAILURE 31u

// ---------------------------------------------------------------------------
// Child processes
// ---------------------------------------------------------------------------

// Starts program (a path, run as it is: no shell and no search of PATH)
// with arguments[0 .. count - 1] after its own name, standard input and
// output on pipes to this process and standard error inherited. No other
// descriptor of this process reaches the child. Returns the child's handle,
// or null with *error (when not null) one of the codes above: no such file,
// no permission to run it, not a program.
//
// Writing to a child that has gone never raises a signal in this process.
HANDLE StartChildProcess(LPCWSTR program, const LPCWSTR* arguments, int count, DWORD* error);

// Writes what fits into the child's input pipe without waiting: TRUE with
// *written the bytes taken (maybe fewer than count, maybe 0 when the pipe is
// full); FALSE when the child no longer reads (it closed its input or ended).
BOOL WriteChildInput(HANDLE child, const void* bytes, DWORD count, DWORD* written);

// Reads what the child has written, waiting up to milliseconds (0: not at
// all) for the first byte: TRUE with *read the bytes read (0 when none came
// in time); FALSE once the output has ended (the child closed it or ended)
// and nothing is left to read.
BOOL ReadChildOutput(HANDLE child, void* buffer, DWORD capacity, DWORD* read, DWORD milliseconds);

// Waits up to milliseconds (INFINITE: no limit) for the child to end:
// WAIT_OBJECT_0 once it has ended (it is then reaped: no zombie stays),
// WAIT_TIMEOUT while it runs, WAIT_FAILED for a handle that is no child.
DWORD WaitForChildProcess(HANDLE child, DWORD milliseconds);

// Ends the child at once (SIGKILL). TRUE when the signal went, or the child
// had already ended.
BOOL TerminateChildProcess(HANDLE child);

// STILL_ACTIVE while the child runs, else its exit status, or 128 plus the
// signal's number when a signal ended it.
BOOL GetExitCodeChildProcess(HANDLE child, DWORD* exitCode);

// The child's process id (for tests and messages), 0 for no child.
DWORD ChildProcessId(HANDLE child);

// Closes the pipes and releases the handle. A child still running is ended
// (SIGKILL) and reaped first, so that nothing is left behind.
BOOL CloseChildProcess(HANDLE child);

// Sleeps the calling thread.
void Sleep(DWORD milliseconds);

// ---------------------------------------------------------------------------
// Environment and folders
// ---------------------------------------------------------------------------

// The value of an environment variable as UTF-16 (bytes that are no UTF-8
// kept as FileNameToWide keeps them): the length without the terminator, the
// needed size when capacity is too small, 0 when it is not set or empty.
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD capacity);

// Makes one folder (mode 0700 before the umask). Nonzero on success, also
// when it exists already as a folder.
BOOL CreateDirectoryW(LPCWSTR path, void* security);
