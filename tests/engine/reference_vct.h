// The plain VCT search, kept beside the tuned one as the reference it must
// agree with: the definition of engine/vct.h transcribed directly, every
// empty point tried for both sides in row-major order, the VCFs by the plain
// depth-limited VCF reference, no table and no shortcut but the exact cut of
// the definition (a reply after which the attacker makes five, or the
// threat's own line still works, loses at once). Works on WorkBoard with
// LastColor as the defender, and leaves WorkBoard as it found it.
#pragma once

#include <cstdint>

#include "engine/vct.h"

constexpr std::int32_t ReferenceVctGaveUp = -2;  // the step budget ran out

// The smallest limit in 1..maxLimit (VctNone: none), or ReferenceVctGaveUp
// after stepBudget attacker nodes (0: no budget); with proof not null, the
// whole proof in the tuned search's layout.
std::int32_t ReferenceVctSolve(std::int32_t maxLimit, std::int32_t threatDepth,
                               std::uint64_t stepBudget, VctProof* proof);

// Attacker nodes entered by the last ReferenceVctSolve.
extern std::uint64_t ReferenceVctSteps;

// The tuned search (a VctSearcher of its own) against the reference on the
// position on WorkBoard with LastColor as the defender: the smallest limit
// and the whole proof, node by node. SearchesAgree, SearchesDiffer (report
// says what differs, a static buffer) or ReferenceGaveUp.
std::int32_t CompareVctWithReference(VctSearcher& searcher, std::int32_t maxLimit,
                                     std::int32_t threatDepth, std::uint64_t stepBudget,
                                     const char** report);
