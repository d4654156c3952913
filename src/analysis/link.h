// An engine process and its session: starting it, moving the bytes both
// ways without ever waiting longer than asked, and ending it (END, then a
// kill after a second). Core (the kernel's process calls): the tool drives
// it in a loop, the window from a timer.
#pragma once

#include <cstdint>

#include "analysis/protocol.h"
#include "platform/win.h"

struct EngineLink {
  HANDLE process;         // null while no engine runs
  DWORD startError;       // why the last start failed (platform/process.h codes)
  EngineSession session;
  LineSplitter splitter;
};

// Bytes read from the engine in one pump at most, so that a flood cannot
// hold the caller.
constexpr std::int32_t PumpReadLimit = 1 << 18;

// How long END has to end the engine before it is killed.
constexpr DWORD EndWait = 1000;

// Resets link (no process).
void ResetEngineLink(EngineLink* link);

// Starts the program (the path as it is, no arguments, no shell) and sends
// START. False when it cannot run, with link->startError set.
bool StartEngine(EngineLink* link, const WCHAR* program, const EngineOptions& options, std::uint32_t now);

// Writes what the session has to send, reads what the engine has written
// (waiting up to waitMs for the first byte), and checks the session's
// waits. An engine whose output ends fails the session (Ended). Returns true
// when something the user sees may have changed.
bool PumpEngine(EngineLink* link, DWORD waitMs, std::uint32_t now);

// Sends END, gives the engine EndWait to end, kills it if it has not and
// reaps it. Safe with no process.
void StopEngine(EngineLink* link);

// Kills the engine at once and reaps it (after a fault).
void KillEngine(EngineLink* link);

// 1 while a process runs.
inline std::int32_t EngineRunning(const EngineLink* link) { return link->process != nullptr ? 1 : 0; }
