// The plain VCF search, kept beside the tuned one as the reference it must
// agree with: every empty point of a level judged by JudgeStep in row-major
// order, no memory of positions, a step budget so that heavy positions can
// be capped. Works on WorkBoard and LastColor like RunVcfSearch, and leaves
// its path in ReferenceStack with the same layout as SolverStack.
#pragma once

#include <cstdint>

#include "record/record.h"

// Entry 0: the defender's completion point at the start; 2L + 1 / 2L + 2:
// the attacker's move and the defender's reply at level L; -1 above the path.
extern std::int32_t ReferenceStack[MaxBoardSize * MaxBoardSize];

// Steps down and back taken by the last ReferenceVcfSearch.
extern std::uint64_t ReferenceSteps;

constexpr std::int32_t ReferenceFound = 1;     // the answer starts at ReferenceStack[1]
constexpr std::int32_t ReferenceNone = 0;      // no VCF
constexpr std::int32_t ReferenceTooLong = -1;  // the budget ran out first

// The search as RunVcfSearch is defined; gives up after stepBudget steps
// down and back (0: no limit). With a limit on the attacker's moves, the
// same search that steps into a four only when a move is left after it: the
// first line in row-major order of at most limit moves.
std::int32_t ReferenceVcfSearch(std::uint64_t stepBudget, std::int32_t limit = 0x7fffffff);

// The shortest line by its definition: the search without a limit, then with
// the limits 1, 2, ... up to that line's length, the first that finds one.
// The budget holds for each search.
std::int32_t ReferenceShortestVcfSearch(std::uint64_t stepBudget);

// The tuned search against the reference on the position on WorkBoard (with
// LastColor as the defender), each started from the same position.
constexpr std::int32_t SearchesAgree = 1;
constexpr std::int32_t SearchesDiffer = 0;
constexpr std::int32_t ReferenceGaveUp = -1;  // the reference ran out of budget

// Compares the answers (null or not), the whole stacks entry for entry, and
// the boards the two leave behind. On a difference, what differs is written
// to report (a static buffer). WorkBoard is left as the tuned search left it.
std::int32_t CompareWithReference(std::uint64_t stepBudget, const char** report);

// The same for a search within limit attacker moves (by the worker's
// searcher, with a new table), and for the shortest search.
std::int32_t CompareLimitedWithReference(std::uint64_t stepBudget, std::int32_t limit,
                                         const char** report);
std::int32_t CompareShortestWithReference(std::uint64_t stepBudget, const char** report);
