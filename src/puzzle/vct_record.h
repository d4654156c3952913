// The 三追い proof written into the record as variations.
#pragma once

#include <cstdint>

#include "engine/vct.h"

// ---------------------------------------------------------------------------
// The proof into the record
// ---------------------------------------------------------------------------

struct ProofRecordReport {
  std::int32_t nodesAdded;      // record nodes added
  std::int32_t mainLineMoves;   // moves of the main line added (all of it when it fits)
  std::int32_t repliesLeftOut;  // defender replies of the proof not in the record
};

// Adds the proof to the record below CurrentNode, whose position must be the
// proof's start with LastColor the defender (the puzzle's start): first the
// main line, as a new line from CurrentNode (PlayMove appends it, so it is
// CurrentNode's main line when CurrentNode had no child), then, walking the
// main line from the start and the replies of each attacker node in
// row-major order, every other reply with its whole subtree (answer, replies
// below it, ...) when that subtree fits: no node above 15 children and the
// pool's 1023 nodes. A reply that does not fit is left out whole and
// counted; the next ones may still fit. CurrentNode and BoardGrid are back at
// the start afterwards. Returns 1 when anything was added, 0 when not (no
// proof, or the record took nothing). User-interface thread (the record's).
std::int32_t PlayProofIntoRecord(const VctProof& proof, ProofRecordReport* report);
