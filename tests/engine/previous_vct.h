// The 三追い searcher before its failures were known to hold at every limit
// and the block's replies were cut like a threat's, kept as the reference
// of the tests: the calls of VctSearcher (engine/vct.h) that give answers,
// with the same meaning.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/vct.h"

class PreviousVctSearcher {
 public:
  explicit PreviousVctSearcher(const std::atomic<std::int32_t>* cancel);
  ~PreviousVctSearcher();
  PreviousVctSearcher(const PreviousVctSearcher&) = delete;
  PreviousVctSearcher& operator=(const PreviousVctSearcher&) = delete;

  std::int32_t Solve(const RenjuBoard& board, std::int32_t maxLimit, std::int32_t threatDepth);
  std::int32_t WinsWithin(const RenjuBoard& board, std::int32_t limit, std::int32_t threatDepth);
  std::int32_t SolveWithProof(const RenjuBoard& board, std::int32_t maxLimit, std::int32_t threatDepth,
                              VctProof* proof);
  VctMoveAnswer AnswerMove(const RenjuBoard& board, std::int32_t move, std::int32_t limit,
                           std::int32_t threatDepth);
  VctMoveAnswer AnswerMoveWithin(const RenjuBoard& board, std::int32_t move, std::int32_t limit,
                                 std::int32_t widest, std::int32_t threatDepth, std::int32_t* winsAt);
  std::int32_t SearchDepth() const;
  const VctCounters& Stats() const;

 private:
  struct Impl;
  Impl* impl;
  void FreeTables();
};
