// Zeroed pages from the system's anonymous mappings. A table of 2 MiB or
// more starts on a 2 MiB boundary, where the system may back it with huge
// pages: a search that touches hundreds of its lines then takes a few page
// faults instead of hundreds.
#include "engine/zeroed_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

}  // namespace

void* AllocateZeroedPages(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  const std::size_t extra = bytes >= HugePage ? HugePage : 0;
  void* mapped = ::mmap(nullptr, bytes + extra, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  if (extra == 0) return mapped;
  // Keep the aligned part and give the rest back.
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + HugePage - 1) & ~(std::uintptr_t{HugePage} - 1);
  if (aligned > start) ::munmap(mapped, aligned - start);
  const std::uintptr_t end = start + bytes + extra;
  if (end > aligned + bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
  void* pages = reinterpret_cast<void*>(aligned);
  ::madvise(pages, bytes, MADV_HUGEPAGE);
  return pages;
}

void FreeZeroedPages(void* pages, std::size_t bytes) {
  if (pages != nullptr) ::munmap(pages, bytes);
}
