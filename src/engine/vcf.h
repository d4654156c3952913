// The VCF solver: a depth-first search over the attacker's fours on a
// RenjuBoard, each candidate judged as JudgeStep judges it. At each level the
// attacker tries the empty points in row-major order, or only the point that
// blocks the defender's four when the defender's last stone made one; the
// defender's reply is forced. The first winning line met in this order is
// the answer. The automatic answer sets no depth limit: the user ends a long
// search with "Stop" (the cancellation flag of the background job). A search
// may be given a limit on the attacker's moves, counted as a line is counted
// (the last is the move that makes the winning shape): it then gives the
// first line in that order of at most so many moves. The shortest search
// gives the smallest such number and the first line of that length.
//
// The search gives exactly that answer, but walks less: a level whose scan
// runs out is remembered as a dead end (its result depends only on the
// stones, the pending block point, the attacker and the moves left), points
// through which no
// five-cell window can make a four are passed over unjudged, and the cheap
// test (does the point make a four) comes before the forbidden test.
//
// A search is a VcfSearcher: it owns its dead-end table and its path, and
// works on the board it is given, so that one search can run another on a
// board of its own. The worker's searcher on WorkBoard is puzzle mode's
// (puzzle/vcf_job.h).
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/board.h"
#include "engine/rules.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

constexpr std::int32_t SolverStackSize = MaxBoardSize * MaxBoardSize;

// The limit of a search without one. Any limit of at least the number of
// empty points is none in effect.
constexpr std::int32_t NoMoveLimit = 0x7fffffff;

// Whether a search starts a new dead-end table or goes on with the one the
// searcher's last search left. Dead ends depend only on the stones, the
// pending block point, the attacker and the moves left (the latter stored
// with each), so a searcher may keep them from one search to the next, on
// any position of the same board size; a search on another size starts a
// new table anyway.
enum class DeadEndTable { Fresh, Kept };

// What a search did, for the benchmarks: levels entered (the start
// included), candidates judged (points whose fours were counted), dead ends
// found in the memory instead of searched, and dead ends stored in it.
struct SolverCounters {
  std::uint64_t nodes;
  std::uint64_t candidates;
  std::uint64_t memoHits;
  std::uint64_t memoStores;
};

// ---------------------------------------------------------------------------
// The searcher
// ---------------------------------------------------------------------------

// One VCF search engine. Its tables (the dead-end memory of 4 MiB, the window
// lists of the board size, the levels of the path) are allocated once, by the
// constructor; a search allocates nothing (but when the dead ends outgrow
// the memory, as below). The dead-end memory is pages the system gives
// zeroed: making a searcher costs nothing until its searches store dead
// ends. Dead ends stored by one search are
// read by the next only when it asks for them (DeadEndTable::Kept); else it
// takes a new generation of the table. A dead end proven with r moves left
// answers for r or fewer; one proven where the limit never cut a line short
// answers for any.
//
// The path, PointIndex values or -1: entry 0 is the completion point of the
// defender's four at the start (-1 when none); entry 2L + 1 the attacker's
// move at level L; entry 2L + 2 the defender's forced reply, which opens
// level L + 1; every entry above the path is -1. After a success the answer
// starts at entry 1 and ends before the first -1.
//
// Threads: one searcher, and the board it searches, belong to one thread for
// the length of a search. The cancellation flag is the only value read that
// another thread may write.
class VcfSearcher {
 public:
  // cancel: polled after the setup and after every step down and back; the
  // search stops (no answer) once it reads non-zero. Null: never stopped.
  explicit VcfSearcher(const std::atomic<std::int32_t>* cancel);
  ~VcfSearcher();
  VcfSearcher(const VcfSearcher&) = delete;
  VcfSearcher& operator=(const VcfSearcher&) = delete;

  // Searches board with board.lastColor as the defender. The answer (entry 1
  // of Path()), or null: no VCF, or stopped. On a success the board holds
  // the answer's stones but the winning one, after a stop the path so far;
  // after no VCF it is as it was. The incremental part of the board is
  // rebuilt from its cells first.
  const std::int32_t* Search(RenjuBoard& board);

  // The same within limit attacker moves (NoMoveLimit: none; 0 or less: no
  // line fits): the first line in row-major order of at most limit moves.
  const std::int32_t* Search(RenjuBoard& board, std::int32_t limit,
                             DeadEndTable table = DeadEndTable::Fresh);

  // Search within limit on a board whose incremental part is in step with
  // its cells, so that the set-up that rebuilds it is left out: a board
  // that a search of this searcher has ended on (every search leaves it in
  // step with the stones it leaves), changed since only by PutStone and
  // LiftStone. The caller that moves stones between its searches keeps the
  // board in step with these two instead of paying for the set-up.
  const std::int32_t* SearchInStep(RenjuBoard& board, std::int32_t limit, DeadEndTable table);

  // A stone of colour onto the empty board cell (row * MaxBoardSize + col),
  // or the stone there off it, with the board's incremental part kept in
  // step.
  void PutStone(RenjuBoard& board, std::int32_t cell, std::int32_t colour);
  void LiftStone(RenjuBoard& board, std::int32_t cell);

  // Whether the attacker has a VCF of at most limit moves (NoMoveLimit:
  // any), and a line of one when there is: the first winning line met when
  // each level tries its fours in order of promise (two completion points
  // first, then those that join the attacker's lines and break the
  // defender's) instead of row-major order, stopping there. Any line, not
  // the first in row-major order nor the shortest, but null exactly when
  // Search finds none within the limit: the order changes only where the
  // search stops. Left on the board and in Path() as Search leaves its
  // answer. For the questions that need only yes or no.
  const std::int32_t* SearchAny(RenjuBoard& board, std::int32_t limit = NoMoveLimit,
                                DeadEndTable table = DeadEndTable::Fresh);

  // The shortest VCF: the smallest number of attacker moves k with a line,
  // and the first line of k moves in row-major order, left as Search leaves
  // its answer (null: no VCF, or stopped). Deepens the limit one move at a
  // time on one dead-end table, after a search without a limit has bounded
  // k; table says whether that first search starts a new one.
  const std::int32_t* SearchShortest(RenjuBoard& board,
                                     DeadEndTable table = DeadEndTable::Fresh);

  // 1 when the last Search without an answer passed over a line because of
  // its limit: without it, it might have found one. 0 after a search without
  // a limit, or when no line was cut short.
  std::int32_t LimitReached() const;

  // The path of the last search, SolverStackSize entries.
  const std::int32_t* Path() const;

  // What the last search did.
  const SolverCounters& Stats() const;

  // 1 when the cancellation flag is raised, for work around the searches.
  std::int32_t IsStopRequested() const;

 private:
  struct Tables;
  Tables* tables;
};

// The attacker's moves of an answer list (entries up to its -1): its first,
// third, ... entry; 0 for null.
std::int32_t AttackerMoves(const std::int32_t* line);
