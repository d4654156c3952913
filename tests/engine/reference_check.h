// The composer's check written directly on the plain search: the shortest
// line by the plain search within limits, then at each attacker move n of
// its K moves with nothing pending every other empty point judged by
// JudgeStep, its block judged as the plain search judges it, and the plain
// search within K - n moves after it. Kept beside CheckComposition as the
// definition that it must agree with. Works on WorkBoard and LastColor and
// leaves WorkBoard as it found it.
#pragma once

#include <cstdint>

#include "engine/check.h"

// CheckOutcome of the definition, or ReferenceCheckGaveUp when one of its
// searches ran out of its step budget (0: none).
constexpr std::int32_t ReferenceCheckGaveUp = -2;
std::int32_t ReferenceCheck(std::uint64_t stepBudget, CheckFindings* findings);

// CheckComposition (on a new searcher) against ReferenceCheck on the
// position on WorkBoard with LastColor as the defender: the outcome, the
// line, every alternative and the count of moves with alternatives. 1 when
// they agree, 0 when not (what differs then in report, a static buffer),
// -1 when the reference gave up.
std::int32_t CompareCheckWithReference(std::uint64_t stepBudget, const char** report);
