// The 三追い search: iterative deepening over the searcher's Win (in
// vct_searcher.h), with a new generation of its tables at every call.
#include "engine/vct_searcher.h"

#include <new>

#include "engine/zeroed_pages.h"

// ---------------------------------------------------------------------------
// VctSearcher
// ---------------------------------------------------------------------------

VctSearcher::VctSearcher(const std::atomic<std::int32_t>* cancel) : impl(new Impl(cancel)) {
  impl->table = static_cast<TableBucket*>(AllocateZeroedPages(sizeof(TableBucket) * Impl::TableBuckets));
  impl->hints = static_cast<HintEntry*>(AllocateZeroedPages(sizeof(HintEntry) * Impl::HintCount));
  if (impl->table == nullptr || impl->hints == nullptr) {
    // A constructor that throws gets no destructor call, so whatever was obtained is released
    // here, tables first because FreeTables reads them through impl.
    FreeTables();
    delete impl;
    throw std::bad_alloc();
  }
}

VctSearcher::~VctSearcher() {
  FreeTables();
  delete impl;
}

void VctSearcher::FreeTables() {
  // The sizes must stay the same expressions as in the constructor's allocations.
  FreeZeroedPages(impl->table, sizeof(TableBucket) * Impl::TableBuckets);
  FreeZeroedPages(impl->hints, sizeof(HintEntry) * Impl::HintCount);
}

// Returns the smallest winning limit, since limits are tried upwards, or VctNone or VctStopped.
// Start runs once, so bounds and hints stored at one limit serve the next.
std::int32_t VctSearcher::Solve(const RenjuBoard& board, std::int32_t maxLimit,
                                std::int32_t threatDepth) {
  impl->Start(board, threatDepth);
  // Win indexes winners by limit, and that array ends at VctMaxLimit.
  if (maxLimit > VctMaxLimit) maxLimit = VctMaxLimit;
  std::int32_t result = VctNone;
  for (std::int32_t limit = 1; limit <= maxLimit; ++limit) {
    impl->depth.store(limit);
    const std::int32_t w = impl->Win(limit);
    if (w != 0) {
      result = w < 0 ? VctStopped : limit;
      break;
    }
  }
  impl->depth.store(0);
  return result;
}

std::int32_t VctSearcher::SolveByDepths(const RenjuBoard& board, std::int32_t maxLimit,
                                        std::int32_t maxThreatDepth, std::int32_t* threatDepth) {
  impl->Start(board, 1);
  *threatDepth = 0;
  if (maxLimit > VctMaxLimit) maxLimit = VctMaxLimit;
  if (maxThreatDepth < 1) maxThreatDepth = 1;
  if (maxThreatDepth > VctMaxLimit) maxThreatDepth = VctMaxLimit;
  std::int32_t result = VctNone;
  for (std::int32_t limit = 1; limit <= maxLimit && result == VctNone; ++limit) {
    impl->depth.store(limit);
    // Below limit T + 1 a threat of depth T is one of depth limit - 1: the
    // deeper searches would ask the same question again.
    const std::int32_t deepest = maxThreatDepth < limit - 1 ? maxThreatDepth : (limit > 1 ? limit - 1 : 1);
    // With maxThreatDepth 3, limits 1 and 2 try depth 1 alone, limit 3 tries 1 and 2, and limit 4
    // onwards tries 1 to 3.
    for (std::int32_t depth = 1; depth <= deepest; ++depth) {
      // Passing maxThreatDepth rather than deepest lets Win reuse failures stored by deeper
      // searches at earlier limits.
      impl->SetThreatDepth(depth, maxThreatDepth);
      const std::int32_t w = impl->Win(limit);
      if (w != 0) {
        result = w < 0 ? VctStopped : limit;
        // A stopped search leaves *threatDepth at 0, as does finding no win.
        if (w > 0) *threatDepth = depth;
        break;
      }
    }
  }
  impl->depth.store(0);
  return result;
}

// Asks one limit directly, so 1 means a win within limit, not that limit is the smallest.
std::int32_t VctSearcher::WinsWithin(const RenjuBoard& board, std::int32_t limit,
                                     std::int32_t threatDepth) {
  impl->Start(board, threatDepth);
  if (limit > VctMaxLimit) limit = VctMaxLimit;
  const std::int32_t w = impl->Win(limit);
  return w < 0 ? VctStopped : w;
}

std::int32_t VctSearcher::SearchDepth() const { return impl->depth.load(); }

// The reference is to live counters, which Start clears: copy them before the next search.
const VctCounters& VctSearcher::Stats() const { return impl->stats; }

