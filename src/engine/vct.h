// The 三追い (VCT) search: a win by fours and threes, exactly as defined
// below, on a RenjuBoard, beside the VCF search that it uses for threats and
// for wins by fours alone.
//
// Definition. Moves are counted as the VCF search counts its line: the
// attacker's moves, the last being the one that makes the winning shape (a
// five, or a four that cannot be stopped), every forced block included. From
// a position where the defender moved last, the attacker wins within L when
// L >= 1 and one of these holds, tried in this order:
//   0. the attacker can make a five now;
//   1. the attacker has a VCF of at most L moves (VcfSearcher::Search with
//      the limit L);
//   2. the defender has exactly one five point f: the attacker's only move is
//      f; if it is forbidden for a Black attacker the attacker does not win;
//      otherwise every legal reply of the defender after f must leave a
//      position the attacker wins within L - 1. With two or more defender
//      five points the attacker does not win (rule 0 aside);
//   3. some legal attacker move m is a threat (were the defender to pass
//      after m, the attacker would have a VCF of at most min(T, L - 1)
//      moves) and every legal reply after m leaves a position the attacker
//      wins within L - 1.
// A reply is any empty point; for a Black defender a forbidden point is none,
// but a point where the defender makes five is never forbidden, and it wins
// for the defender. A "VCF of at most k moves" where the attacker already
// has a five point is that five (one move); the VCF search itself never
// meets such a position, since it blocks as it goes.
//
// A reply "loses at once", and is neither searched nor part of the proof,
// when after it the attacker can make a five, or (below a threat) the
// threat's own VCF line, the one that made m a threat, still works: replayed
// move by move it still makes the same fours with the same blocks and ends in
// the winning shape. Either way the attacker wins at once by rule 0 or 1, so
// the cut changes no answer.
//
// The attacker's move at a node: the first five point in row-major order
// (rule 0); else the first move of the first VCF in row-major order within
// the node's limit (rule 1); else the block (rule 2); else the first threat
// in row-major order that wins within the limit (rule 3). The limit of the
// start is the smallest that wins; the limit of the position after a
// defender reply is the smallest at which the attacker wins there (the reply
// "needs" it). The main line takes, at each defender node, the reply that
// needs the largest limit, the first in row-major order among equals.
// Everything is deterministic: the same position, limit and threat depth
// give the same answer, line and proof on every run.
//
// Threads: a VctSearcher, and the boards it copies, belong to one thread for
// the length of a call (the worker's, or the tool's). The cancellation flag
// and SearchDepth are the only values shared with another thread: the flag
// is written by the other thread, SearchDepth read by it, both atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/rules.h"
#include "engine/vcf.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

constexpr std::int32_t VctDefaultLimit = 7;     // the tool's default limit
constexpr std::int32_t VctDefaultThreatDepth = 1;
constexpr std::int32_t VctMaxLimit = 30;        // limits above are taken as this

// What Solve and the other searches return besides a limit.
constexpr std::int32_t VctNone = 0;      // no win within the limit
constexpr std::int32_t VctStopped = -1;  // the cancellation flag was raised: nothing found out

// How the attacker's move of a proof node was chosen (rules 0..3 above).
constexpr std::int8_t VctByFive = 0;
constexpr std::int8_t VctByVcf = 1;
constexpr std::int8_t VctByBlock = 2;
constexpr std::int8_t VctByThreat = 3;

// The proof's capacity in nodes (1 MiB). A proof that outgrows it keeps its
// main line whole (built first) and says that it is incomplete.
constexpr std::int32_t VctProofCapacity = 1 << 16;

// ---------------------------------------------------------------------------
// The proof
// ---------------------------------------------------------------------------

// One node of the proof tree, a flat array of nodes linked by index (-1:
// none). Node 0 is the start position (point -1); its one child is the
// attacker's first move. The children of an attacker node are the defender's
// replies that do not lose at once and teach something new: the main reply
// (the one that needs the largest limit; among equals a defence, a stone on
// a point of the threat's own line or a four, before one that is not, then
// the first in row-major order) first, then the others by the limit they
// need, largest first, then row-major. A reply is left out (and counted in
// sameAnswer) when the answer below an earlier written reply also wins
// against it within the limit it needs. A defender node has one child, the attacker's
// answer. An attacker node without children ends its line: every reply
// loses at once (a five, an open four, a four that cannot be blocked).
// - limit: at an attacker node, the limit its position was won within (the
//   smallest); at a defender node, the limit the position after it needs.
// - rule: at an attacker node, VctByFive..VctByThreat; -1 elsewhere.
struct ProofNode {
  std::int16_t point;   // PointIndex of the move; -1 at node 0
  std::int8_t limit;
  std::int8_t rule;
  std::int32_t firstChild;
  std::int32_t nextSibling;
};
static_assert(sizeof(ProofNode) == 12, "three words a node");

struct VctProof {
  std::int32_t nodeCount;   // nodes in use, node 0 included; 0: no proof
  std::int32_t complete;    // 1 when every node of the proof fits
  std::int32_t limit;       // the start's limit (the smallest that wins)
  std::int32_t threatDepth;
  // Replies left out because the answer written below an earlier reply of
  // the same move also wins against them within the limit they need.
  std::int32_t sameAnswer;
  ProofNode nodes[VctProofCapacity];
};

// The main line of a proof: attacker's move, defender's reply, ..., the
// winning move, then -1; line needs room for 2 * limit entries and the -1.
// Returns the attacker's moves of the line (0 when there is no proof).
std::int32_t ProofMainLine(const VctProof& proof, std::int32_t* line, std::int32_t capacity);

// ---------------------------------------------------------------------------
// The partner's view of one attacker move
// ---------------------------------------------------------------------------

// What an attacker's move is, as the partner (受け手) and the judge see it.
typedef std::int32_t VctMoveKind;
constexpr VctMoveKind VctMoveNotStopped = -2;  // the defender had a five point; the move is elsewhere
constexpr VctMoveKind VctMoveForbidden = -1;   // a forbidden Black move
constexpr VctMoveKind VctMoveNeither = 0;      // neither a four nor a threat (nor the forced block)
constexpr VctMoveKind VctMoveThreat = 1;       // a threat (a three, or more) or the forced block
constexpr VctMoveKind VctMoveFour = 2;         // a four: the defender's block is forced
constexpr VctMoveKind VctMoveWinningShape = 3; // a five, or a four that cannot be stopped

struct VctMoveAnswer {
  VctMoveKind kind;
  // 1 when the move wins within the limit (every reply that does not lose at
  // once leaves a position won within limit - 1), 0 when it does not, -1
  // when the search was stopped (reply is then -1).
  std::int32_t wins;
  // When wins is 1: the reply that resists longest (needs the largest limit,
  // the first in row-major order among equals), or -1 when every reply loses
  // at once (a winning shape). When wins is 0: the first reply in row-major
  // order that refutes the move (the defender's five, a reply after which the
  // attacker does not win within limit - 1), or -1 when the move is refused
  // without one (forbidden, neither a four nor a threat, or no limit left).
  // For a four the forced block is the reply either way, when it is legal.
  std::int32_t reply;
  std::int32_t replyNeeds;  // the limit the position after reply needs (0: none, or not won)
};

// ---------------------------------------------------------------------------
// The judge of a line by threes
// ---------------------------------------------------------------------------

typedef std::int32_t VctVerdict;
constexpr VctVerdict VctNotAThreat = 0;       // neither a four nor a threat
constexpr VctVerdict VctCannotWin = 1;        // a threat, but a reply refutes it within the limit
constexpr VctVerdict VctFourNotStopped = 2;   // the defender's four was not blocked
constexpr VctVerdict VctForbiddenMove = 3;    // a forbidden Black move (either side's)
constexpr VctVerdict VctCorrectSoFar = 4;     // every move right, the line has not ended
constexpr VctVerdict VctWinningShape = 5;     // the attacker made a five or a winning shape
constexpr VctVerdict VctWinsLonger = 6;       // the move still wins, in more moves than the limit
constexpr VctVerdict VctJudgeStopped = -1;    // the search was stopped

// ---------------------------------------------------------------------------
// What a search did
// ---------------------------------------------------------------------------

struct VctCounters {
  std::uint64_t nodes;         // attacker nodes entered (positions asked "wins within L?")
  std::uint64_t tableHits;     // of them, answered by the table
  std::uint64_t tableStores;
  std::uint64_t vcfSearches;   // VCF searches run (rule 1 and threats of depth 2 or more)
  std::uint64_t vcfCacheHits;  // rule 1 answered by the table's VCF bounds
  std::uint64_t threatTests;   // attacker moves tested for a threat
  std::uint64_t replies;       // defender replies searched (not cut)
  std::uint64_t cutReplies;    // replies that lose at once
};

// ---------------------------------------------------------------------------
// The searcher
// ---------------------------------------------------------------------------

// One VCT search engine. It owns a VcfSearcher (polling the same flag) and
// one transposition table of 16 MiB (1,048,576 entries of 16 bytes, four to
// a cache line), allocated once by the constructor; no call allocates. The
// table and the hints are pages the system gives zeroed: making a searcher
// costs nothing until its searches fill them, so a caller may make one for
// a single question. An
// entry holds, for one set of stones with the searcher's attacker to move,
// the largest limit known to lose, the smallest known to win, and the same
// two bounds for the VCF of rule 1, so that a VCF is searched once per
// position and limit bound, and iterative deepening re-uses every bound.
// Beside it, 512 KiB of hints (65,536 entries of 8 bytes) keep, for the
// position after a refuted move, the reply that refuted it, tried first at
// the next limit: an order only, never an answer. The table and the hints
// keep their entries through one Solve, BuildProof or Answer call and the
// calls it makes, and are forgotten (a new generation) at the next: a
// searcher used for many positions answers each exactly as a new one would,
// with the same counts.
//
// Every call takes a board whose lastColor is the defender (the side that
// moved last) and copies it; the caller's board is never changed. BoardSize
// is read. The flag is polled at every node and before every reply, as often
// as the VCF search polls it; a stopped call returns VctStopped.
class VctSearcher {
 public:
  explicit VctSearcher(const std::atomic<std::int32_t>* cancel);
  ~VctSearcher();
  VctSearcher(const VctSearcher&) = delete;
  VctSearcher& operator=(const VctSearcher&) = delete;

  // Iterative deepening: the smallest L in 1..maxLimit at which the attacker
  // (board.lastColor ^ 3) wins with threat depth threatDepth (>= 1), VctNone
  // when none does, VctStopped. While it runs, SearchDepth() is the L being
  // searched; 0 before and after.
  std::int32_t Solve(const RenjuBoard& board, std::int32_t maxLimit, std::int32_t threatDepth);

  // 1 when the attacker wins within exactly this limit, 0 not, VctStopped.
  std::int32_t WinsWithin(const RenjuBoard& board, std::int32_t limit, std::int32_t threatDepth);

  // Solve, then the whole proof of the smallest L into proof (nodeCount 0
  // when there is none). Returns what Solve returns; a stop during the proof
  // returns VctStopped and leaves nodeCount 0.
  std::int32_t SolveWithProof(const RenjuBoard& board, std::int32_t maxLimit,
                              std::int32_t threatDepth, VctProof* proof);

  // Deepening by both measures: at each L in 1..maxLimit, threat depth 1,
  // then 2, ..., up to maxThreatDepth (>= 1), each asked "wins within L?";
  // the first pair that wins. Returns its L, VctNone or VctStopped, and sets
  // *threatDepth to its depth (0 when none). A win within L at depth T is
  // one at every larger depth, so L is also the smallest limit at
  // maxThreatDepth, and the depth the smallest that wins within L.
  // SearchDepth() is the L being searched, as for Solve.
  std::int32_t SolveByDepths(const RenjuBoard& board, std::int32_t maxLimit, std::int32_t maxThreatDepth,
                             std::int32_t* threatDepth);

  // SolveByDepths, then the proof of its L at its depth, as SolveWithProof
  // gives it for that depth; proof->threatDepth says the depth.
  std::int32_t SolveWithProofByDepths(const RenjuBoard& board, std::int32_t maxLimit,
                                      std::int32_t maxThreatDepth, VctProof* proof);

  // The partner: board is the position before the attacker's move (lastColor
  // the defender), move the attacker's point (empty on board), limit the
  // attacker's moves left counting this one. See VctMoveAnswer.
  VctMoveAnswer AnswerMove(const RenjuBoard& board, std::int32_t move, std::int32_t limit,
                           std::int32_t threatDepth);

  // AnswerMove within limit; when the move does not win there, the answer
  // at the smallest limit up to widest at which it does (the search stays
  // quick when the move wins within limit). *winsAt: the limit the answer
  // won within, 0 when none up to widest (the answer is then widest's, its
  // reply a refutation within widest).
  VctMoveAnswer AnswerMoveWithin(const RenjuBoard& board, std::int32_t move, std::int32_t limit,
                                 std::int32_t widest, std::int32_t threatDepth, std::int32_t* winsAt);

  // The judge: line holds count moves from the position on board (lastColor
  // the defender): attacker, defender, attacker, ... The attacker's move n
  // (from 1) is judged with limit - n + 1 moves left. Stops at the first
  // move that is not right, or at the winning shape; *moveNumber is then the
  // number of that attacker move (a defender's move shares the number of the
  // attacker's move before it), or the number of the last attacker move when
  // the line ended with every move right (0 with no move at all, verdict
  // VctNotAThreat). A defender's forbidden move gives VctForbiddenMove, and
  // one that is not a legal point at all (occupied) the same.
  // With widest above 0, a move that fails within its moves left but wins
  // within widest - n + 1 gives VctWinsLonger, and *longer (when not null)
  // the attacker's moves of the win with it, counted from the start.
  VctVerdict JudgeLine(const RenjuBoard& board, const std::int32_t* line, std::int32_t count,
                       std::int32_t limit, std::int32_t threatDepth, std::int32_t* moveNumber,
                       std::int32_t widest = 0, std::int32_t* longer = nullptr);

  // The limit being searched by Solve (atomic; any thread may read it).
  std::int32_t SearchDepth() const;

  // What the last call did.
  const VctCounters& Stats() const;

 private:
  struct Impl;
  Impl* impl;
  void FreeTables();
};
