// Switches of the kernel that only its own tests turn, and what it counts
// for them; the program leaves the switches as they start.
#pragma once

#include <atomic>

// true (the start): a save begins as an unnamed file in the target's folder
// where the file system offers one. false: every save takes the way of a
// file system that has none (vfat on a memory stick, some network ones):
// a short temporary name beside the target from the start.
extern bool UnnamedSaveFiles;

// The write() calls that files being saved have made since the start.
extern std::atomic<unsigned long> FileWriteCalls;

// Called, when set, by the close of a file being saved once its new file has
// its temporary name and right before the rename: a test's child process
// ends there to leave what a save killed at that moment leaves.
extern void (*BeforeSaveRename)();
