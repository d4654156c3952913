// Threads of the kernel layer: the exit code tells a running thread from an
// ended one, and reading it after the end publishes what the thread wrote.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win.h"

namespace {

std::atomic<int> gate{0};
int result = 0;  // plain: published by the thread's end

DWORD Worker(void* parameter) {
  while (gate.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  result = 42;
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}

DWORD WaitForEnd(HANDLE h) {
  DWORD code = STILL_ACTIVE;
  for (int i = 0; i < 5000 && code == STILL_ACTIVE; ++i) {
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    if (code == STILL_ACTIVE) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return code;
}

TEST(Threads, StillActiveWhileRunningThenTheReturnValue) {
  gate = 0;
  result = 0;
  HANDLE h = CreateThread(nullptr, 0, Worker, reinterpret_cast<void*>(7), 0, nullptr);
  ASSERT_NE(h, nullptr);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  gate = 1;
  EXPECT_EQ(WaitForEnd(h), 7u);
  EXPECT_EQ(result, 42);  // no race: ordered by the exit code
  EXPECT_TRUE(CloseHandle(h));
}

std::atomic<int> detachedGate{0};
std::atomic<int> detachedDone{0};
DWORD DetachedWorker(void*) {
  while (detachedGate.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  detachedDone = 1;
  return 0;
}

TEST(Threads, ClosingTheHandleOfARunningThreadLetsItFinish) {
  HANDLE h = CreateThread(nullptr, 0, DetachedWorker, nullptr, 0, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(CloseHandle(h));
  detachedGate = 1;
  for (int i = 0; i < 5000 && detachedDone.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(detachedDone.load(), 1);
}

TEST(Threads, RefusesANullProcedureAndForeignHandles) {
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeThread(nullptr, &code));
  EXPECT_FALSE(GetExitCodeThread(INVALID_HANDLE_VALUE, &code));
}

}  // namespace
