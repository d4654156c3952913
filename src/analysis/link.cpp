// The engine process behind a session.
#include "analysis/link.h"

#include <cstring>

#include "platform/process.h"

namespace {

// Sends the session's buffered bytes to the child until none are left or the pipe takes no more.
// It works after END too, since it looks only at the buffer and never at the session's state.
void Flush(EngineLink* link) {
  EngineSession* s = &link->session;
  while (OutgoingLength(s) > 0) {
    DWORD written = 0;
    if (!WriteChildInput(link->process, OutgoingBytes(s), static_cast<DWORD>(OutgoingLength(s)), &written)) {
      // The unsent bytes are dropped first, so a later Flush finds an empty buffer and does not
      // write to the broken pipe again.
      ConsumeOutgoing(s, OutgoingLength(s));
      FailSession(s, EngineFault::WriteFailed);
      return;
    }
    ConsumeOutgoing(s, static_cast<std::int32_t>(written));
    if (written == 0) return;  // the pipe is full: the rest goes at the next pump
  }
}

}  // namespace

// Use it on a link that holds no process: the handle is overwritten here, not closed.
void ResetEngineLink(EngineLink* link) {
  link->process = nullptr;
  link->startError = 0;
  ResetSession(&link->session, EngineOptions{});
  ResetSplitter(&link->splitter);
}

bool StartEngine(EngineLink* link, const WCHAR* program, const EngineOptions& options, std::uint32_t now) {
  if (link->process != nullptr) KillEngine(link);
  ResetSession(&link->session, options);
  ResetSplitter(&link->splitter);
  link->startError = 0;
  link->process = StartChildProcess(program, nullptr, 0, &link->startError);
  if (link->process == nullptr) return false;
  BeginSession(&link->session, now);
  Flush(link);
  return true;
}

bool PumpEngine(EngineLink* link, DWORD waitMs, std::uint32_t now) {
  if (link->process == nullptr) return false;
  EngineSession* s = &link->session;
  bool changed = false;
  Flush(link);
  // Static, so 64 KB stay off the stack; calls share it, so pumps must not run on two threads at
  // once.
  static char buffer[65536];
  std::int32_t total = 0;
  DWORD wait = waitMs;
  // The limit is tested before a read, so the last read may pass it by up to one buffer less a
  // byte.
  while (total < PumpReadLimit && s->state != EngineState::Failed) {
    DWORD got = 0;
    if (!ReadChildOutput(link->process, buffer, sizeof buffer, &got, wait)) {
      if (s->state != EngineState::Off) FailSession(s, EngineFault::Ended);
      changed = true;
      break;
    }
    if (got == 0) break;
    total += static_cast<std::int32_t>(got);
    if (FeedEngineBytes(&link->splitter, s, buffer, static_cast<std::int32_t>(got), now)) changed = true;
    Flush(link);  // what the lines asked for (the next search) goes at once
    // Only the first read may wait; the later ones just collect what is already there.
    wait = 0;
  }
  if (CheckSessionTime(s, now)) changed = true;
  return changed;
}

void StopEngine(EngineLink* link) {
  if (link->process == nullptr) return;
  EndSession(&link->session);
  Flush(link);
  // END has to be flushed before this wait, or the engine would have no reason to exit.
  if (WaitForChildProcess(link->process, EndWait) != WAIT_OBJECT_0) TerminateChildProcess(link->process);
  CloseChildProcess(link->process);
  link->process = nullptr;
}

void KillEngine(EngineLink* link) {
  if (link->process == nullptr) return;
  TerminateChildProcess(link->process);
  CloseChildProcess(link->process);
  link->process = nullptr;
}
