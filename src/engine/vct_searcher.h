// The 三追い searcher's state and its search (the definition of engine/vct.h,
// searched), shared by the files of its roles: vct_search.cpp (iterative
// deepening), vct_proof.cpp (the proof), vct_partner.cpp (the partner's
// answer to one move) and vct_judge.cpp (the judge of a line). Internal to
// the engine.
//
// Where the time goes, and what is done about it:
// - The VCF of rule 1 at every node: its bounds (the largest limit known to
//   have no VCF, the smallest known to have one) live in the node's table
//   entry, so each position is searched once per bound; a search that finds
//   nothing and was never cut short by its limit settles the position for
//   every limit. The VCF searcher keeps its dead ends from one search to the
//   next within a call (they hold for any position of the board).
// - The threat test of every attacker move (threat depth 1): after m the
//   attacker must have a one-move win, a five point or a winning shape. A
//   new one can only appear on a point of a five-cell window through m that
//   holds, with m, three attacker stones and no defender stone; or, without
//   m in its windows, where m turns the forbidden test of a point around
//   (for a Black attacker a forbidden point with two completion points, for
//   a White one a four whose completion point may become a Black double
//   three). The second kind is collected once per node ("special" points);
//   a move with neither is no threat and is passed over without a test.
// - The replies to a threat of depth 1: the threat's line is its winning
//   move w. A reply leaves w a win unless it lies on w's lines within five
//   cells (or on those of the block point whose forbidden test makes w a
//   win), or it makes a four of the defender's; where a Black double three
//   could be involved (w's own test for Black, the block's for White) every
//   reply is replayed. Only those replies are replayed against the line;
//   the others lose at once.
// - Most moves tried are refuted, and one refutation is enough: where only
//   the verdict is asked for, each reply is tested (replayed) just before it
//   is searched, the one that refuted the same move last time goes first,
//   then the defender's fours, then the replies that take most from the
//   attacker's lines and add most to the defender's. A refuted move then
//   costs about one reply's search, and the refutations chosen leave the
//   attacker few threats, so that a proof of "none" stays small as the limit
//   grows. Likewise the threats that last won at a limit are tried first.
//   The proof and the partner list the replies in row-major order as before.
// - A win within limit 1 (a five or a one-move win) is decided directly:
//   it costs less than a look-up in the table, which holds limits of 2 and
//   more only.
// Window stone counts, and lists of the windows with four and with three or
// more stones of a colour, are kept as stones are put down and lifted. Every
// shortcut gives exactly what the plain definition gives; the plain
// reference of the tests checks it.
#pragma once

#include <algorithm>
#include <cstring>

#include "engine/hashing.h"
#include "engine/judge_step.h"
#include "engine/vct.h"
#include "engine/windows.h"

namespace vct_internal {

// ---------------------------------------------------------------------------
// Zobrist keys of the stones: [key][colour][cell], colour 0 unused, and one
// per attacker colour and threat depth, so that no two searches of other
// sides or depths could read each other's entries even within a generation.
// ---------------------------------------------------------------------------

struct VctZobrist {
  std::uint64_t stone[2][3][BoardCells];
  std::uint64_t side[2][3];
  std::uint64_t depth[2][VctMaxLimit + 1];
};

constexpr VctZobrist MakeVctZobrist() {
  VctZobrist t{};
  std::uint64_t state = 0x5643545f5441424cull;
  for (int k = 0; k < 2; ++k) {
    for (int colour = 1; colour <= 2; ++colour) {
      for (int cell = 0; cell < BoardCells; ++cell) t.stone[k][colour][cell] = SplitMix64Step(&state);
      t.side[k][colour] = SplitMix64Step(&state);
    }
    for (int d = 0; d <= VctMaxLimit; ++d) t.depth[k][d] = SplitMix64Step(&state);
  }
  return t;
}

constexpr VctZobrist Keys = MakeVctZobrist();

// ---------------------------------------------------------------------------
// The transposition table: 2^18 buckets of four 16-byte entries, one cache
// line each, 16 MiB, 1,048,576 entries. The heaviest position of the
// benchmark suite enters about 10^5 nodes at limit 6, each with at most one
// entry (the node) and one for the position after each tested threat; the
// table holds ten times that, so a search runs without replacements, and one
// that outgrows it stays exact and only searches some positions again. When
// a bucket is full, the entry that cost least to find is replaced.
// ---------------------------------------------------------------------------

constexpr int TableBucketBits = 18;
constexpr int TableWays = 4;
constexpr std::uint8_t Unknown = 0;
constexpr std::uint8_t Always = 255;  // failMax / vcfNone: for every limit

// The bounds of one position (the searcher's attacker to move). winMin: the
// smallest limit known to win (Unknown: none known); failMax: the largest
// known to lose (Always: every limit); vcfMin and vcfNone the same for the
// VCF of rule 1. Monotone: a win within L is a win within any larger limit.
struct TableEntry {
  std::uint64_t check;       // second key; meaningful in its generation only
  std::uint16_t generation;  // 0: never used
  std::uint8_t winMin;
  std::uint8_t failMax;
  std::uint8_t vcfMin;
  std::uint8_t vcfNone;
  std::uint16_t work;        // nodes entered below it, capped
};
static_assert(sizeof(TableEntry) == 16, "four entries to a cache line");

struct alignas(64) TableBucket {
  TableEntry way[TableWays];
};

// The refutation hints: 2^16 entries of 8 bytes, 512 KiB, one per position
// after a refuted move (direct-mapped, the latest kept).
constexpr int HintBits = 16;

struct HintEntry {
  std::uint32_t check;       // bits of the second key
  std::uint16_t generation;  // 0: never used
  std::int16_t point;
};
static_assert(sizeof(HintEntry) == 8, "eight bytes a hint");

constexpr std::int32_t MaxLine = 2 * VctMaxLimit + 2;

// The kinds of a window (see VctSearcher::Impl::kindList) by its Black and
// White stone counts: bit 0 four of Black, 1 four of White, 2 three or more
// of Black, 3 of White, 4 two or more of Black, 5 of White, each with none
// of the other's.
struct KindTable {
  std::uint8_t bits[WindowLength + 1][WindowLength + 1];
};

constexpr KindTable MakeKindTable() {
  KindTable t{};
  for (int b = 0; b <= WindowLength; ++b) {
    for (int w = 0; w <= WindowLength; ++w) {
      t.bits[b][w] = static_cast<std::uint8_t>((b == 4 && w == 0 ? 1 : 0) | (w == 4 && b == 0 ? 2 : 0) |
                                               (b >= 3 && w == 0 ? 4 : 0) | (w >= 3 && b == 0 ? 8 : 0) |
                                               (b >= 2 && w == 0 ? 16 : 0) | (w >= 2 && b == 0 ? 32 : 0));
    }
  }
  return t;
}

constexpr KindTable Kinds = MakeKindTable();

inline std::uint8_t Clamp8(std::int32_t v) { return static_cast<std::uint8_t>(v > 254 ? 254 : v); }

}  // namespace vct_internal

using namespace vct_internal;

// ---------------------------------------------------------------------------
// The searcher's state
// ---------------------------------------------------------------------------

struct VctSearcher::Impl {
  explicit Impl(const std::atomic<std::int32_t>* flag) : cancel(flag), vcf(flag) {}

  const std::atomic<std::int32_t>* cancel;
  VcfSearcher vcf;
  std::atomic<std::int32_t> depth{0};
  VctCounters stats{};

  // From zeroed pages (every entry of generation 0, empty): nothing is
  // written before a search stores an entry. Made by the searcher.
  static constexpr std::size_t TableBuckets = std::size_t{1} << TableBucketBits;
  static constexpr std::size_t HintCount = std::size_t{1} << HintBits;
  TableBucket* table = nullptr;
  HintEntry* hints = nullptr;
  std::uint16_t generation = 0;
  bool keepDeadEnds = false;  // the VCF searcher's next search may keep its table

  // The board under search and what is kept of it as stones come and go.
  RenjuBoard board;
  std::int32_t size = 15;
  std::int32_t points = 225;
  std::int32_t attacker = Black;
  std::int32_t defender = White;
  std::int32_t threatDepth = 1;
  PositionKey key{0, 0};
  PositionKey salt{0, 0};

  // Five-cell windows and points of the used square, and the stone counts
  // of each window [w][colour].
  WindowTable windows{};
  std::uint8_t windowStones[MaxWindows][3];
  // The windows of six kinds, each kept as a list in no order (with each
  // window's place in it): bit k of Kinds is kind k, so kinds 0 and 1 are
  // the windows holding four stones of Black, of White, and none of the
  // other's (without one a colour has no five point); 2 and 3 those holding
  // three or more (without one a colour has no four to play, so no VCF); 4
  // and 5 two or more (a move in none of them makes no new three or four).
  // The searches read only these windows.
  std::int16_t kindList[6][MaxWindows];
  std::int16_t kindSlot[6][MaxWindows];
  std::int32_t kindCount[6] = {0, 0, 0, 0, 0, 0};
  static int FourKind(std::int32_t colour) { return colour - 1; }
  static int HotKind(std::int32_t colour) { return colour + 1; }
  static int TwoKind(std::int32_t colour) { return colour + 3; }

  bool Cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0; }

  // --- set-up --------------------------------------------------------------

  // A window counts as a four of colour with four of its stones and none of
  // the other's.
  static int FourBits(const std::uint8_t* stones) {
    return (stones[Black] == 4 && stones[White] == 0 ? 1 : 0) |
           (stones[White] == 4 && stones[Black] == 0 ? 2 : 0);
  }
  static int HotBits(const std::uint8_t* stones) {
    return (stones[Black] >= 3 && stones[White] == 0 ? 1 : 0) |
           (stones[White] >= 3 && stones[Black] == 0 ? 2 : 0);
  }

  void Count(int cell, std::int32_t colour, int change) {
    for (int k = 0; k < windows.cellWindowCount[cell]; ++k) {
      std::uint8_t* stones = windowStones[windows.cellWindows[cell][k]];
      const int before = Kinds.bits[stones[Black]][stones[White]];
      stones[colour] = static_cast<std::uint8_t>(stones[colour] + change);
      const int after = Kinds.bits[stones[Black]][stones[White]];
      for (int changed = before ^ after; changed != 0; changed &= changed - 1) {
        const int kind = __builtin_ctz(static_cast<unsigned>(changed));
        const std::int16_t w = windows.cellWindows[cell][k];
        if ((after >> kind & 1) != 0) {
          kindSlot[kind][w] = static_cast<std::int16_t>(kindCount[kind]);
          kindList[kind][kindCount[kind]++] = w;
        } else {
          const std::int16_t moved = kindList[kind][--kindCount[kind]];
          kindList[kind][kindSlot[kind][w]] = moved;
          kindSlot[kind][moved] = kindSlot[kind][w];
        }
      }
    }
  }

  // The VCF searcher's view of the board: after its first search of a call
  // the board's incremental part (RenjuBoard) is the VCF searcher's, in step
  // with vcfColour; the cells changed since are listed in moved, and
  // brought into step just before the next search (SyncVcfBoard), so that
  // the VCF search need not rebuild it from the whole board.
  bool vcfInStep = false;
  std::int32_t vcfColour[BoardCells];
  std::int16_t moved[BoardCells];
  std::uint8_t isMoved[BoardCells] = {};
  std::int32_t movedCount = 0;

  void NoteMoved(int cell) {
    if (!vcfInStep || isMoved[cell]) return;
    isMoved[cell] = 1;
    moved[movedCount++] = static_cast<std::int16_t>(cell);
  }

  void SyncVcfBoard() {
    for (std::int32_t i = 0; i < movedCount; ++i) {
      const int cell = moved[i];
      isMoved[cell] = 0;
      const std::int32_t now = board.cells[cell];
      const std::int32_t before = vcfColour[cell];
      if (now == before) continue;
      if (before != Empty) {
        board.cells[cell] = before;
        vcf.LiftStone(board, cell);
      }
      if (now != Empty) vcf.PutStone(board, cell, now);
      vcfColour[cell] = now;
    }
    movedCount = 0;
  }

  // After a VCF search that left stones on the board (its line, or its path
  // when stopped): they are the VCF searcher's; take them off as moved.
  void TakeOffVcfStone(std::int32_t point) {
    const int cell = windows.pointCell[point];
    if (board.cells[cell] == Empty) return;
    vcfColour[cell] = board.cells[cell];
    board.cells[cell] = Empty;
    NoteMoved(cell);
  }

  void Put(std::int32_t point, std::int32_t colour) {
    const int cell = windows.pointCell[point];
    NoteMoved(cell);
    board.cells[cell] = colour;
    Count(cell, colour, 1);
    key.bucket ^= Keys.stone[0][colour][cell];
    key.check ^= Keys.stone[1][colour][cell];
  }

  void Lift(std::int32_t point) {
    const int cell = windows.pointCell[point];
    NoteMoved(cell);
    const std::int32_t colour = board.cells[cell];
    board.cells[cell] = Empty;
    Count(cell, colour, -1);
    key.bucket ^= Keys.stone[0][colour][cell];
    key.check ^= Keys.stone[1][colour][cell];
  }

  // A stone put down and lifted again around a test that reads only the
  // cells and the windows' stone counts (MakesFive, HotThrough and the
  // rules), never the window lists, the key or the VCF searcher's board:
  // cheaper than Put and Lift, which keep all of those.
  void PutForTest(std::int32_t point, std::int32_t colour) {
    const int cell = windows.pointCell[point];
    board.cells[cell] = colour;
    for (int k = 0; k < windows.cellWindowCount[cell]; ++k) ++windowStones[windows.cellWindows[cell][k]][colour];
  }

  void LiftAfterTest(std::int32_t point, std::int32_t colour) {
    const int cell = windows.pointCell[point];
    board.cells[cell] = Empty;
    for (int k = 0; k < windows.cellWindowCount[cell]; ++k) --windowStones[windows.cellWindows[cell][k]][colour];
  }

  // Copies the board, the sides and the depth; a new table generation.
  void Start(const RenjuBoard& from, std::int32_t depthOfThreats) {
    size = BoardSize;
    points = size * size;
    windows.Build(size);
    std::memcpy(board.cells, from.cells, sizeof board.cells);
    board.lastColor = from.lastColor;
    defender = from.lastColor;
    attacker = defender ^ 3;
    threatDepth = depthOfThreats < 1 ? 1 : depthOfThreats > VctMaxLimit ? VctMaxLimit : depthOfThreats;
    acrossDepths = false;
    std::memset(windowStones, 0, sizeof windowStones);
    for (std::int32_t& n : kindCount) n = 0;
    key = {0, 0};
    for (std::int32_t p = 0; p < points; ++p) {
      const int cell = windows.pointCell[p];
      const std::int32_t colour = board.cells[cell];
      if (colour == Empty) continue;
      board.cells[cell] = Empty;
      Put(p, colour);
    }
    salt.bucket = Keys.side[0][attacker] ^ Keys.depth[0][threatDepth];
    salt.check = Keys.side[1][attacker] ^ Keys.depth[1][threatDepth];
    if (++generation == 0) {
      for (std::size_t i = 0; i < TableBuckets; ++i) {
        for (TableEntry& e : table[i].way) e.generation = 0;
      }
      for (std::size_t i = 0; i < HintCount; ++i) hints[i].generation = 0;
      generation = 1;
    }
    keepDeadEnds = false;
    // A new board: the VCF searcher's next search sets it up whole.
    vcfInStep = false;
    for (std::int32_t i = 0; i < movedCount; ++i) isMoved[moved[i]] = 0;
    movedCount = 0;
    for (auto& pair : winners) pair[0] = pair[1] = -1;
    stats = {};
  }

  // Another threat depth within the same generation: the table keeps the
  // entries of each depth apart by the salt. With deepest above 1, Win also
  // reads the entries of the depths next to it up to deepest: the threats of depth T are threats
  // of depth T + 1, so a win at depth T within L is one at T + 1, and a
  // failure at T + 1 within L one at T.
  void SetThreatDepth(std::int32_t depthOfThreats, std::int32_t deepest) {
    threatDepth = depthOfThreats < 1 ? 1 : depthOfThreats > VctMaxLimit - 1 ? VctMaxLimit - 1 : depthOfThreats;
    salt.bucket = Keys.side[0][attacker] ^ Keys.depth[0][threatDepth];
    salt.check = Keys.side[1][attacker] ^ Keys.depth[1][threatDepth];
    acrossDepths = deepest > 1;
    deepestDepth = deepest;
    shallowerSalt = {Keys.side[0][attacker] ^ Keys.depth[0][threatDepth - 1],
                     Keys.side[1][attacker] ^ Keys.depth[1][threatDepth - 1]};
    deeperSalt = {Keys.side[0][attacker] ^ Keys.depth[0][threatDepth + 1],
                  Keys.side[1][attacker] ^ Keys.depth[1][threatDepth + 1]};
  }
  bool acrossDepths = false;
  std::int32_t deepestDepth = 1;  // of the depths whose entries are read
  PositionKey shallowerSalt{0, 0};
  PositionKey deeperSalt{0, 0};

  // --- the table -------------------------------------------------------------

  TableEntry* Find(bool create) { return FindSalted(salt, create); }

  TableEntry* FindSalted(const PositionKey& with, bool create) {
    const std::uint64_t bucketKey = key.bucket ^ with.bucket;
    const std::uint64_t check = key.check ^ with.check;
    TableBucket& bucket = table[Mix(bucketKey) >> (64 - TableBucketBits)];
    for (TableEntry& e : bucket.way) {
      if (e.generation == generation && e.check == check) return &e;
    }
    if (!create) return nullptr;
    TableEntry* target = &bucket.way[0];
    for (TableEntry& e : bucket.way) {
      if (e.generation != generation) {
        target = &e;
        break;
      }
      if (e.work < target->work) target = &e;
    }
    *target = {check, generation, Unknown, Unknown, Unknown, Unknown, 0};
    ++stats.tableStores;
    return target;
  }

  // --- points ---------------------------------------------------------------

  std::int32_t RowOf(std::int32_t point) const { return point / size; }
  std::int32_t ColOf(std::int32_t point) const { return point % size; }
  std::int32_t At(std::int32_t point) const { return board.cells[windows.pointCell[point]]; }

  // 1 when a stone of colour on the empty point makes five (exactly five for
  // Black, five or more for White).
  bool MakesFive(std::int32_t colour, std::int32_t point) const {
    const int cell = windows.pointCell[point];
    const std::int32_t other = colour ^ 3;
    for (int k = 0; k < windows.cellWindowCount[cell]; ++k) {
      const std::uint8_t* stones = windowStones[windows.cellWindows[cell][k]];
      if (stones[colour] != 4 || stones[other] != 0) continue;
      for (std::int32_t d = 0; d < DirectionCount; ++d) {
        const std::int32_t n = LineLength(board, d, colour, RowOf(point), ColOf(point));
        if (n == 5 || (colour == White && n > 5)) return true;
      }
      return false;
    }
    return false;
  }

  // Whether colour has a five point in a window through point, its stone
  // (put down for a test, see PutForTest): where colour had no five point
  // before that stone, the same as asking for any five point, since a window
  // without the stone is as it was, and a stone never turns a Black overline
  // into a five.
  bool FivePointThrough(std::int32_t colour, std::int32_t point) const {
    const int cell = windows.pointCell[point];
    const std::int32_t other = colour ^ 3;
    for (int k = 0; k < windows.cellWindowCount[cell]; ++k) {
      const int w = windows.cellWindows[cell][k];
      const std::uint8_t* stones = windowStones[w];
      if (stones[colour] != 4 || stones[other] != 0) continue;
      for (int j = 0; j < WindowLength; ++j) {
        const int c = windows.windowCells[w][j];
        if (board.cells[c] == Empty && MakesFive(colour, windows.cellPoint[c])) return true;
      }
    }
    return false;
  }

  // What a defender's stone on the empty point is worth, to order the
  // replies: over the windows through it, the square of the attacker's
  // stones in each that it spoils (none of the defender's there yet), and
  // the square of the defender's in each that it adds to (none of the
  // attacker's): a reply that takes the attacker's lines and builds the
  // defender's own fours leaves the attacker the fewest threats.
  std::int32_t ReplyWorth(std::int32_t point) const {
    const int cell = windows.pointCell[point];
    std::int32_t n = 0;
    for (int k = 0; k < windows.cellWindowCount[cell]; ++k) {
      const std::uint8_t* stones = windowStones[windows.cellWindows[cell][k]];
      const std::int32_t mine = stones[defender];
      const std::int32_t theirs = stones[attacker];
      n += (mine == 0 ? theirs * theirs : 0) + (theirs == 0 ? mine * mine : 0);
    }
    return n;
  }

  // Whether a stone of colour on the empty point gives colour a five point
  // (colour has none before it).
  bool MakesFourFor(std::int32_t colour, std::int32_t point) {
    PutForTest(point, colour);
    const bool four = FivePointThrough(colour, point);
    LiftAfterTest(point, colour);
    return four;
  }

  // The empty points of the windows of a kind, each once, in the order the
  // window list meets them.
  std::int32_t EmptyPointsOf(int kind, std::int32_t* out) {
    std::int32_t count = 0;
    for (int i = 0; i < kindCount[kind]; ++i) {
      const int w = kindList[kind][i];
      for (int j = 0; j < WindowLength; ++j) {
        const std::int32_t p = windows.cellPoint[windows.windowCells[w][j]];
        if (At(p) == Empty && !fiveMarks[p]) {
          fiveMarks[p] = 1;
          out[count++] = p;
        }
      }
    }
    for (std::int32_t i = 0; i < count; ++i) fiveMarks[out[i]] = 0;
    return count;
  }

  // The empty points of colour's hot windows (three of its stones and none
  // of the other's): the only points where a stone of colour can make a four.
  std::int32_t HotPoints(std::int32_t colour, std::int32_t* out) { return EmptyPointsOf(HotKind(colour), out); }

  // The five points of colour in row-major order (at most capacity; the count
  // is exact up to it).
  std::int32_t FivePoints(std::int32_t colour, std::int32_t* out, std::int32_t capacity) {
    const int kind = FourKind(colour);
    if (kindCount[kind] == 0) return 0;
    // The empty cells of the windows with four stones of colour, kept
    // smallest first.
    std::int32_t found[BoardCells];
    const std::int32_t candidates = EmptyPointsOf(kind, found);
    std::int32_t n = 0;
    std::int32_t best[2] = {-1, -1};
    for (std::int32_t i = 0; i < candidates; ++i) {
      const std::int32_t p = found[i];
      if (!MakesFive(colour, p)) continue;
      ++n;
      // Keep the smallest points, in order.
      if (best[0] == -1 || p < best[0]) {
        best[1] = best[0];
        best[0] = p;
      } else if (best[1] == -1 || p < best[1]) {
        best[1] = p;
      }
    }
    for (std::int32_t i = 0; i < capacity && i < 2 && i < n; ++i) out[i] = best[i];
    return n;
  }

  // A legal move of the defender: empty, and for Black not forbidden (a five
  // is never forbidden).
  bool LegalReply(std::int32_t point) {
    if (At(point) != Empty) return false;
    if (defender != Black) return true;
    return IsForbiddenPoint(board, RowOf(point), ColOf(point)) == 0;
  }

  // JudgeStep of the attacker's stone on the empty point, with pending as
  // the defender's five point (-1 none); the board is left as it was.
  JudgeVerdict Judge(std::int32_t colour, std::int32_t point, std::int32_t pending,
                     std::int32_t* firstPoint, std::int32_t* secondPoint) {
    const int cell = windows.pointCell[point];
    board.cells[cell] = colour;
    *firstPoint = pending;
    *secondPoint = -1;
    const JudgeVerdict v = JudgeStep(board, colour, RowOf(point), ColOf(point), firstPoint, secondPoint);
    board.cells[cell] = Empty;
    return v;
  }

  // 1 when some line through the point has two Black stones within three
  // cells: where fewer than two lines do, a Black stone there cannot make a
  // double three, so its forbidden test reads no stone beyond five cells
  // along its own lines (the rules' own pre-test, the same count).
  bool MayDoubleThree(std::int32_t point) const {
    const std::int32_t row = RowOf(point);
    const std::int32_t col = ColOf(point);
    int lines = 0;
    for (std::int32_t d = 0; d < DirectionCount; ++d) {
      int n = 0;
      for (int side = -1; side <= 1; side += 2) {
        for (int k = 1; k <= 3; ++k) {
          const std::int32_t r = row + side * k * DirRow[d];
          const std::int32_t c = col + side * k * DirCol[d];
          if (r < 0 || r >= size || c < 0 || c >= size) break;
          n += board.cells[r * MaxBoardSize + c] == Black ? 1 : 0;
        }
      }
      if (n >= 2) ++lines;
    }
    return lines >= 2;
  }

  // Marks the empty points on the lines through point within five cells.
  void MarkLines(std::int32_t point, std::uint8_t* marks) const {
    const std::int32_t row = RowOf(point);
    const std::int32_t col = ColOf(point);
    for (std::int32_t d = 0; d < DirectionCount; ++d) {
      for (int side = -1; side <= 1; side += 2) {
        for (int k = 1; k <= 5; ++k) {
          const std::int32_t r = row + side * k * DirRow[d];
          const std::int32_t c = col + side * k * DirCol[d];
          if (r < 0 || r >= size || c < 0 || c >= size) break;
          marks[r * size + c] = 1;
        }
      }
    }
  }

  // --- lines ----------------------------------------------------------------

  // A threat's line: attacker's move, block, ..., the winning move; count
  // entries. five: the line is one five point.
  struct Line {
    std::int32_t move[MaxLine];
    std::int32_t count;
  };

  // 1 when the line, replayed from the position on the board (attacker to
  // move), still makes the same fours with the same blocks and ends in the
  // winning shape, or is one five point that is still one. Board unchanged.
  bool LineWorks(const Line& line) {
    if (line.count == 1 && At(line.move[0]) == Empty && MakesFive(attacker, line.move[0])) return true;
    std::int32_t fives[2];
    const std::int32_t n = FivePoints(defender, fives, 2);
    if (n >= 2) return false;
    return LineReplays(line, n == 1 ? fives[0] : -1);
  }

  // The line's moves replayed, with pending the defender's five point (-1
  // none): the same fours with the same blocks, ending in the winning
  // shape. The stones go onto the cells alone (JudgeStep reads nothing
  // else), and off again.
  bool LineReplays(const Line& line, std::int32_t pending) {
    std::int32_t placed = 0;
    bool works = false;
    for (std::int32_t i = 0; i < line.count; i += 2) {
      const std::int32_t a = line.move[i];
      if (At(a) != Empty || (pending != -1 && a != pending)) break;
      std::int32_t first = -1;
      std::int32_t second = -1;
      const JudgeVerdict v = Judge(attacker, a, pending, &first, &second);
      if (i + 1 >= line.count) {
        works = v == WinningShape;
        break;
      }
      const std::int32_t b = line.move[i + 1];
      if (v != CorrectFour || first != b) break;
      board.cells[windows.pointCell[a]] = attacker;
      board.cells[windows.pointCell[b]] = defender;
      placed += 2;
      std::int32_t blockFirst = b;
      std::int32_t blockSecond = -1;
      const JudgeVerdict g =
          JudgeStep(board, defender, RowOf(b), ColOf(b), &blockFirst, &blockSecond);
      if (g >= WinningShape) break;
      pending = g == CorrectFour ? blockFirst : -1;
    }
    for (std::int32_t i = placed - 1; i >= 0; --i) board.cells[windows.pointCell[line.move[i]]] = Empty;
    return works;
  }

  // 1 when a stone of colour on the empty point would make a window of four
  // of its own (so perhaps a five point).
  bool InHotWindow(std::int32_t colour, std::int32_t point) const {
    const int cell = windows.pointCell[point];
    const int bit = colour == Black ? 1 : 2;
    for (int k = 0; k < windows.cellWindowCount[cell]; ++k) {
      if ((HotBits(windowStones[windows.cellWindows[cell][k]]) & bit) != 0) return true;
    }
    return false;
  }

  // The windows through the empty point with three or more attacker stones
  // and no defender stone, and the distinct empty cells of those windows
  // besides the point (a White stone there makes five or more): *others of
  // them (0, 1 or 2: two or more), one of them in *other.
  int HotThrough(std::int32_t point, std::int32_t* other, int* others) const {
    const int cell = windows.pointCell[point];
    const int bit = attacker == Black ? 1 : 2;
    int n = 0;
    *other = -1;
    *others = 0;
    for (int k = 0; k < windows.cellWindowCount[cell]; ++k) {
      const int w = windows.cellWindows[cell][k];
      if ((HotBits(windowStones[w]) & bit) == 0) continue;
      ++n;
      for (int j = 0; j < WindowLength; ++j) {
        const int c = windows.windowCells[w][j];
        if (c == cell || board.cells[c] != Empty) continue;
        if (*other == -1) {
          *other = windows.cellPoint[c];
          *others = 1;
        } else if (windows.cellPoint[c] != *other) {
          *others = 2;
        }
      }
    }
    return n;
  }

  // 1 when the attacker's stone on the empty point p (no five point of the
  // attacker's on the board, none of the defender's) is a winning shape, as
  // JudgeStep judges it. A Black winning shape is an open four or a four and
  // a four, each needing two windows hot for Black through p; for White two
  // such windows with two different empty cells give two completion points,
  // and a single one gives a four that wins where Black may not block it.
  bool WinningShapeAt(std::int32_t p) {
    std::int32_t other = -1;
    int others = 0;
    const int hot = HotThrough(p, &other, &others);
    if (hot == 0) return false;
    if (attacker == White) {
      if (others >= 2) return true;
      if (other == -1) return false;
      board.cells[windows.pointCell[p]] = White;
      const bool forbidden = IsForbidden(board, RowOf(other), ColOf(other)) != 0;
      board.cells[windows.pointCell[p]] = Empty;
      return forbidden;
    }
    if (hot < 2) return false;
    std::int32_t first = -1;
    std::int32_t second = -1;
    return Judge(attacker, p, -1, &first, &second) == WinningShape;
  }

  // --- the VCF --------------------------------------------------------------

  // The VCF of one move: the first point in row-major order where the
  // attacker's stone is a winning shape (JudgeStep), or -1; where the
  // defender has a five point only that point is tried. The attacker has no
  // five point. Only points of windows with three attacker stones and no
  // defender stone can make a four.
  std::int32_t OneMoveWin() {
    std::int32_t theirs[2];
    const std::int32_t n = FivePoints(defender, theirs, 2);
    if (n >= 2) return -1;
    std::int32_t first = -1;
    std::int32_t second = -1;
    if (n == 1) {
      return Judge(attacker, theirs[0], theirs[0], &first, &second) == WinningShape ? theirs[0] : -1;
    }
    std::int32_t candidates[BoardCells];
    const std::int32_t count = HotPoints(attacker, candidates);
    std::int32_t best = -1;
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t p = candidates[i];
      if (best != -1 && p > best) continue;
      if (WinningShapeAt(p)) best = p;
    }
    return best;
  }

  // The VCF of at most two moves, as the VCF search finds it (no five point
  // of the attacker, at most one of the defender's): its first line in
  // row-major order. The first move is a winning shape (the line is that
  // move), or a four whose block is answered by a winning shape; where the
  // defender has a five point, or the block makes a four, only that point
  // is tried. Only the empty points of windows with three attacker stones
  // and no defender stone can make a four. *cut: some line of two moves
  // ended on a four, so that a longer limit might find a VCF (false: none
  // at any limit). The line goes to line when asked for; board unchanged.
  bool VcfOfTwo(Line* line, bool* cut) {
    *cut = false;
    std::int32_t theirs[2];
    const std::int32_t defenderFives = FivePoints(defender, theirs, 2);
    if (defenderFives >= 2) return false;
    const std::int32_t pending = defenderFives == 1 ? theirs[0] : -1;
    std::int32_t candidates[BoardCells];
    std::int32_t count = 0;
    if (pending != -1) {
      candidates[count++] = pending;
    } else {
      count = HotPoints(attacker, candidates);
      std::sort(candidates, candidates + count);
    }
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t a = candidates[i];
      std::int32_t first = -1;
      std::int32_t second = -1;
      const JudgeVerdict v = Judge(attacker, a, pending, &first, &second);
      if (v == WinningShape) {
        if (line != nullptr) {
          line->move[0] = a;
          line->count = 1;
        }
        return true;
      }
      if (v != CorrectFour) continue;
      const std::int32_t b = first;
      Put(a, attacker);
      Put(b, defender);
      std::int32_t blockFirst = b;
      std::int32_t blockSecond = -1;
      const JudgeVerdict g = JudgeStep(board, defender, RowOf(b), ColOf(b), &blockFirst, &blockSecond);
      std::int32_t w = -1;
      if (g < WinningShape) {
        if (g == CorrectFour) {
          std::int32_t f = -1;
          std::int32_t s = -1;
          const JudgeVerdict last = Judge(attacker, blockFirst, blockFirst, &f, &s);
          if (last == WinningShape) {
            w = blockFirst;
          } else {
            *cut = true;
          }
        } else {
          w = FirstWinningShape(cut);
        }
      }
      Lift(b);
      Lift(a);
      if (w != -1) {
        if (line != nullptr) {
          line->move[0] = a;
          line->move[1] = b;
          line->move[2] = w;
          line->count = 3;
        }
        return true;
      }
    }
    return false;
  }

  // The points that the search for a VCF of two moves (VcfOfTwo) reads on
  // the board as it is, where it finds none, marked 1 in reads: every point
  // it judges and every point on the lines within five cells of it (what
  // JudgeStep and the forbidden test read, but for a Black double three),
  // and the cells of the windows with two or more attacker stones and no
  // defender stone (where an attacker stone makes a new window of three,
  // and so new fours). An attacker stone elsewhere leaves every value that
  // search reads as it was, so that search still finds none after it, and
  // the move is no threat of depth 2. False, reads unset, where that does
  // not hold: a point whose forbidden test may be a Black double three (it
  // reads further), a defender's five point, or a VCF of two moves found.
  bool TwoMoveReads(std::uint8_t* reads) {
    std::memset(reads, 0, sizeof(std::uint8_t) * static_cast<std::size_t>(points));
    std::int32_t theirs[1];
    if (FivePoints(defender, theirs, 1) != 0 || FivePoints(attacker, theirs, 1) != 0) return false;
    const int two = TwoKind(attacker);
    for (int i = 0; i < kindCount[two]; ++i) {
      const int w = kindList[two][i];
      for (int j = 0; j < WindowLength; ++j) reads[windows.cellPoint[windows.windowCells[w][j]]] = 1;
    }
    bool local = true;
    // A judged point: its lines, and whether its forbidden test may read
    // further (a Black stone's, tested).
    auto read = [&](std::int32_t p, bool blackTest) {
      reads[p] = 1;
      MarkLines(p, reads);
      if (blackTest && MayDoubleThree(p)) local = false;
    };
    // The attacker's stone on p judged (its own forbidden test for Black,
    // for White the test of a single completion point).
    auto judged = [&](std::int32_t p, JudgeVerdict v, std::int32_t first, std::int32_t second) {
      read(p, attacker == Black);
      if (attacker == White && first != -1) read(first, second == -1);
      return v;
    };
    std::int32_t candidates[BoardCells];
    const std::int32_t count = HotPoints(attacker, candidates);
    bool found = false;
    for (std::int32_t i = 0; i < count && local && !found; ++i) {
      const std::int32_t a = candidates[i];
      std::int32_t first = -1;
      std::int32_t second = -1;
      const JudgeVerdict v = judged(a, Judge(attacker, a, -1, &first, &second), first, second);
      if (v == WinningShape) found = true;
      if (v != CorrectFour) continue;
      const std::int32_t b = first;
      Put(a, attacker);
      Put(b, defender);
      std::int32_t blockFirst = b;
      std::int32_t blockSecond = -1;
      const JudgeVerdict g = JudgeStep(board, defender, RowOf(b), ColOf(b), &blockFirst, &blockSecond);
      read(b, defender == Black);
      if (g == CorrectFour) {
        read(blockFirst, attacker == Black);
        std::int32_t f = -1;
        std::int32_t s = -1;
        if (judged(blockFirst, Judge(attacker, blockFirst, blockFirst, &f, &s), f, s) == WinningShape) found = true;
      } else if (g < WinningShape) {
        // Every point FirstWinningShape judges, none skipped.
        if (g != NotAFour) local = false;
        std::int32_t points2[BoardCells];
        const std::int32_t n = HotPoints(attacker, points2);
        for (std::int32_t k = 0; k < n; ++k) {
          const std::int32_t p = points2[k];
          if (found || !local) continue;
          read(p, attacker == Black);
          std::int32_t other = -1;
          int others = 0;
          if (attacker == White && HotThrough(p, &other, &others) != 0 && others == 1) read(other, true);
          if (WinningShapeAt(p)) found = true;
        }
      } else if (defender == White) {
        // A White four wins where its completion point is forbidden for
        // Black.
        if (blockFirst == b) {
          local = false;
        } else {
          read(blockFirst, blockSecond == -1);
        }
      }
      Lift(b);
      Lift(a);
    }
    return local && !found;
  }

  // The first point in row-major order where the attacker's stone is a
  // winning shape (neither side has a five point), or -1; *cut set when some
  // point makes a four that is none.
  std::int32_t FirstWinningShape(bool* cut) {
    std::int32_t candidates[BoardCells];
    const std::int32_t count = HotPoints(attacker, candidates);
    std::int32_t best = -1;
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t p = candidates[i];
      if (best != -1 && p > best) continue;
      if (WinningShapeAt(p)) {
        best = p;
      } else if (!*cut) {
        // A point of a hot window makes a four unless it is forbidden or
        // the window's other cells block it: any such point may lead on.
        *cut = true;
      }
    }
    return best;
  }

  // 1 when the attacker has a VCF of at most limit moves from the board (no
  // five point of the attacker, at most one of the defender's), 0 not, -1
  // stopped. The line is copied to line when asked for (and found).
  std::int32_t Vcf(std::int32_t limit, Line* line, bool useTable) {
    if (limit < 1) return 0;
    TableEntry* entry = useTable ? Find(false) : nullptr;
    if (entry != nullptr && line == nullptr) {
      if (entry->vcfMin != Unknown && limit >= entry->vcfMin) {
        ++stats.vcfCacheHits;
        return 1;
      }
      if (entry->vcfNone == Always || limit <= entry->vcfNone) {
        ++stats.vcfCacheHits;
        return 0;
      }
    }
    if (entry != nullptr && line != nullptr && (entry->vcfNone == Always || limit <= entry->vcfNone)) {
      ++stats.vcfCacheHits;
      return 0;
    }
    if (kindCount[HotKind(attacker)] == 0) {
      // No four anywhere: no VCF at any limit.
      if (useTable) Find(true)->vcfNone = Always;
      return 0;
    }
    if (limit == 1) {
      // One move: the first winning shape in row-major order, or the block.
      const std::int32_t w = OneMoveWin();
      if (w == -1) {
        if (useTable) {
          entry = Find(true);
          if (entry->vcfNone == Unknown) entry->vcfNone = 1;
        }
        return 0;
      }
      if (line != nullptr) {
        line->move[0] = w;
        line->count = 1;
      }
      if (useTable) Find(true)->vcfMin = 1;
      return 1;
    }
    if (limit == 2) {
      // Two moves: searched here, on the searcher's own counts, rather than
      // by the VCF searcher, whose set-up and dead ends would cost more than
      // the search (the threat test of depth 2 asks this for every move).
      bool cut = false;
      Line found;
      if (VcfOfTwo(&found, &cut)) {
        if (line != nullptr) *line = found;
        if (useTable) {
          entry = Find(true);
          const std::uint8_t moves = found.count == 1 ? 1 : 2;
          if (entry->vcfMin == Unknown || moves < entry->vcfMin) entry->vcfMin = moves;
        }
        return 1;
      }
      if (useTable) {
        entry = Find(true);
        if (!cut) {
          entry->vcfNone = Always;
        } else if (entry->vcfNone != Always && entry->vcfNone < 2) {
          entry->vcfNone = 2;
        }
      }
      return 0;
    }
    ++stats.vcfSearches;
    board.lastColor = defender;
    const DeadEndTable deadEnds = keepDeadEnds ? DeadEndTable::Kept : DeadEndTable::Fresh;
    const std::int32_t* answer = nullptr;
    if (vcfInStep) {
      SyncVcfBoard();
      answer = vcf.SearchInStep(board, limit, deadEnds);
    } else {
      answer = vcf.Search(board, limit, deadEnds);
      for (std::int32_t p = 0; p < points; ++p) vcfColour[windows.pointCell[p]] = At(p);
      vcfInStep = true;
    }
    keepDeadEnds = true;
    if (answer == nullptr) {
      if (vcf.IsStopRequested()) {
        // The stones of the path so far are on the board: take them off.
        const std::int32_t* path = vcf.Path();
        for (std::int32_t i = 1; i < SolverStackSize && path[i] != -1; ++i) TakeOffVcfStone(path[i]);
        return -1;
      }
      if (useTable) {
        entry = Find(true);
        if (!vcf.LimitReached()) {
          entry->vcfNone = Always;
        } else if (entry->vcfNone != Always && limit > entry->vcfNone) {
          entry->vcfNone = Clamp8(limit);
        }
      }
      return 0;
    }
    std::int32_t n = 0;
    while (answer[n] != -1) ++n;
    // The board holds every stone of the line but the last.
    for (std::int32_t i = 0; i + 1 < n; ++i) TakeOffVcfStone(answer[i]);
    if (line != nullptr) {
      line->count = n < MaxLine ? n : MaxLine;
      for (std::int32_t i = 0; i < line->count; ++i) line->move[i] = answer[i];
    }
    if (useTable) {
      entry = Find(true);
      const std::int32_t moves = (n + 1) / 2;
      if (entry->vcfMin == Unknown || moves < entry->vcfMin) entry->vcfMin = Clamp8(moves);
    }
    return 1;
  }

  // --- threats --------------------------------------------------------------

  // Scratch marks over the points, all 0 between uses: one set for the
  // replies and the threats, one for the five points (read while the first
  // is in use).
  std::uint8_t marks[BoardCells] = {};
  std::uint8_t fiveMarks[BoardCells] = {};

  // Only a point of a window hot for the attacker (three or more of its
  // stones, none of the defender's) can be one; they are read from the
  // window list, each once.
  void CollectSpecial(std::int32_t* out, std::int32_t* count) {
    *count = 0;
    std::int32_t candidates[BoardCells];
    const std::int32_t n = HotPoints(attacker, candidates);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t p = candidates[i];
      std::int32_t other = -1;
      int others = 0;
      const int hot = HotThrough(p, &other, &others);
      if (hot == 0) continue;
      if (attacker == White) {
        // One completion point, which may turn forbidden.
        if (others == 1 && MayDoubleThree(other)) out[(*count)++] = p;
        continue;
      }
      if (hot < 2) continue;
      std::int32_t first = -1;
      std::int32_t second = -1;
      board.cells[windows.pointCell[p]] = attacker;
      const std::int32_t fours = CountFours(board, attacker, RowOf(p), ColOf(p), &first, &second);
      board.cells[windows.pointCell[p]] = Empty;
      // Two completion points: forbidden, or it would be a win already.
      if (fours != 0 && second != -1) out[(*count)++] = p;
    }
  }

  // Threat test of depth 1 for the legal attacker move m (not on the board
  // yet): 1 when after m the attacker has a five point or a winning shape;
  // the line is the first five point in row-major order, else the first
  // winning shape. Needs the node's special points.
  bool QuickThreat(std::int32_t m, Line* line, const std::int32_t* special,
                   std::int32_t specialCount) {
    const int cell = windows.pointCell[m];
    std::int32_t candidates[BoardCells];
    std::int32_t n = 0;
    for (int k = 0; k < windows.cellWindowCount[cell]; ++k) {
      const int w = windows.cellWindows[cell][k];
      const std::uint8_t* stones = windowStones[w];
      if (stones[defender] != 0 || stones[attacker] < 2) continue;
      for (int j = 0; j < WindowLength; ++j) {
        const std::int32_t p = windows.cellPoint[windows.windowCells[w][j]];
        if (p == m || At(p) != Empty || marks[p]) continue;
        marks[p] = 1;
        candidates[n++] = p;
      }
    }
    for (std::int32_t i = 0; i < specialCount; ++i) {
      const std::int32_t p = special[i];
      if (p == m || marks[p]) continue;
      marks[p] = 1;
      candidates[n++] = p;
    }
    for (std::int32_t i = 0; i < n; ++i) marks[candidates[i]] = 0;
    if (n == 0) return false;
    ++stats.threatTests;
    PutForTest(m, attacker);
    std::int32_t bestFive = -1;
    std::int32_t bestShape = -1;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t p = candidates[i];
      if (MakesFive(attacker, p)) {
        if (bestFive == -1 || p < bestFive) bestFive = p;
        continue;
      }
      if (bestFive != -1 || (bestShape != -1 && p > bestShape)) continue;
      if (WinningShapeAt(p)) bestShape = p;
    }
    LiftAfterTest(m, attacker);
    const std::int32_t w = bestFive != -1 ? bestFive : bestShape;
    if (w == -1) return false;
    line->move[0] = w;
    line->count = 1;
    return true;
  }

  // The general threat test (any depth): m on the board, the VCF of at most
  // depth moves were the defender to pass. 1, 0, or -1 stopped.
  std::int32_t FullThreat(std::int32_t depthLimit, Line* line) {
    ++stats.threatTests;
    std::int32_t five = -1;
    if (FivePoints(attacker, &five, 1) != 0) {
      line->move[0] = five;
      line->count = 1;
      return 1;
    }
    return Vcf(depthLimit, line, true);
  }

  // --- replies --------------------------------------------------------------

  // Which empty points are replies after the attacker's move (on the board)
  // that do not lose at once. Prepared once per move by PrepareReplies, then
  // asked point by point (IsReply), so that a search that stops at the first
  // refutation tests no more points than it searches. The marks live in the
  // filter, not in the searcher: the searches between two questions use the
  // searcher's own.
  static constexpr int MaxBlackTests = 8;
  struct ReplyFilter {
    const Line* threat;  // the move's line, or null (the block of rule 2)
    bool everyReply;     // every legal point is replayed against the line
    std::uint8_t marks[BoardCells];
    // The forbidden tests of Black stones in the replay that may read past
    // the marks (a double three is in question): each point, the number of
    // the line's stones on the board when it is tested, and its answer
    // without a reply. A point outside the marks is replayed only where one
    // of them answers otherwise with its stone.
    int testCount;
    std::int16_t testPoint[MaxBlackTests];
    std::int8_t testPlaced[MaxBlackTests];
    bool testForbidden[MaxBlackTests];
  };

  // Adds a forbidden test of the replay to the filter where it may read past
  // the marks; false when there is no room for it.
  bool AddBlackTest(ReplyFilter* filter, std::int32_t point, std::int32_t placed) {
    if (!MayDoubleThree(point)) return true;
    if (filter->testCount == MaxBlackTests) return false;
    filter->testPoint[filter->testCount] = static_cast<std::int16_t>(point);
    filter->testPlaced[filter->testCount] = static_cast<std::int8_t>(placed);
    ++filter->testCount;
    return true;
  }

  // The answer of a forbidden test of the replay: the point tested with the
  // line's first placed stones on the board (the cells alone).
  bool BlackTestAnswer(const Line& line, std::int32_t point, std::int32_t placed) {
    for (std::int32_t j = 0; j < placed; ++j) board.cells[windows.pointCell[line.move[j]]] = j % 2 == 0 ? attacker : defender;
    const bool forbidden = IsForbidden(board, RowOf(point), ColOf(point)) != 0;
    for (std::int32_t j = 0; j < placed; ++j) board.cells[windows.pointCell[line.move[j]]] = Empty;
    return forbidden;
  }

  // The answers of the filter's tests without a reply.
  void AnswerBlackTests(ReplyFilter* filter) {
    for (int k = 0; k < filter->testCount; ++k) {
      filter->testForbidden[k] = BlackTestAnswer(*filter->threat, filter->testPoint[k], filter->testPlaced[k]);
    }
  }

  // 1 when the defender's stone on the empty point p changes the answer of
  // one of the filter's tests.
  bool ChangesBlackTest(const ReplyFilter& filter, std::int32_t p) {
    const int cell = windows.pointCell[p];
    board.cells[cell] = defender;
    bool changed = false;
    for (int k = 0; k < filter.testCount && !changed; ++k) {
      changed = BlackTestAnswer(*filter.threat, filter.testPoint[k], filter.testPlaced[k]) != filter.testForbidden[k];
    }
    board.cells[cell] = Empty;
    return changed;
  }

  // What the replies are: the defender makes five (*point its first five
  // point), none is left (every one leaves a five point or more), exactly
  // *point, or the points that pass IsReply.
  enum class ReplyKind { DefenderFive, None, One, Scan };

  // threat: the line of the move when it is a threat, null for the block of
  // rule 2.
  ReplyKind PrepareReplies(const Line* threat, ReplyFilter* filter, std::int32_t* point) {
    std::int32_t fives[2];
    if (FivePoints(defender, fives, 1) != 0) {
      *point = fives[0];
      return ReplyKind::DefenderFive;
    }
    std::int32_t ours[2];
    const std::int32_t attackerFives = FivePoints(attacker, ours, 2);
    if (attackerFives >= 2) return ReplyKind::None;  // every reply leaves a five
    if (attackerFives == 1) {
      if (!LegalReply(ours[0])) return ReplyKind::None;
      *point = ours[0];
      return ReplyKind::One;
    }
    filter->threat = threat;
    filter->everyReply = false;
    filter->testCount = 0;
    if (threat == nullptr) return ReplyKind::Scan;
    // Marks: 1, the reply may break the winning move itself (replayed); 2,
    // it may only make a four of the defender's (then the line fails on the
    // block that the four asks for).
    std::uint8_t* marks = filter->marks;
    std::memset(marks, 0, sizeof(std::uint8_t) * static_cast<std::size_t>(points));
    bool everyReply = threat->count != 1;
    const std::int32_t w = threat->move[0];
    if (everyReply) {
      everyReply = !MarkLongLine(*threat, filter);
    } else {
      std::int32_t first = -1;
      std::int32_t second = -1;
      Judge(attacker, w, -1, &first, &second);
      if (attacker == Black) {
        // An open four: only its two ends and the move's own point break it,
        // or a White stone that turns the point's own test (where it may be
        // a double three, that test is asked again with each reply).
        everyReply = !AddBlackTest(filter, w, 1);
        marks[first] = marks[second] = 1;
        // Asked again, the test reads the point's lines: a stone there is
        // replayed (as every reply was without the test).
        if (filter->testCount != 0) MarkLines(w, marks);
      } else if (second != -1) {
        // Two completion points or more: each one's window, through w.
        const int cell = windows.pointCell[w];
        for (int k = 0; k < windows.cellWindowCount[cell]; ++k) {
          const int win = windows.cellWindows[cell][k];
          if ((HotBits(windowStones[win]) & 2) == 0) continue;
          for (int j = 0; j < WindowLength; ++j) {
            if (board.cells[windows.windowCells[win][j]] == Empty) marks[windows.cellPoint[windows.windowCells[win][j]]] = 1;
          }
        }
      } else {
        // A four that wins because Black may not block it.
        marks[first] = 1;
        MarkLines(first, marks);
        everyReply = !AddBlackTest(filter, first, 1);
        if (filter->testCount != 0) MarkLines(w, marks);
      }
      marks[w] = 1;
    }
    const int hot = HotKind(defender);
    for (int i = 0; i < kindCount[hot] && !everyReply; ++i) {
      const int win = kindList[hot][i];
      for (int j = 0; j < WindowLength; ++j) {
        std::uint8_t& mark = marks[windows.cellPoint[windows.windowCells[win][j]]];
        if (mark == 0) mark = 2;
      }
    }
    filter->everyReply = everyReply;
    if (everyReply) {
      filter->testCount = 0;
    } else {
      AnswerBlackTests(filter);
    }
    return ReplyKind::Scan;
  }

  // The replies that may break a line of more than one move (its fours, and
  // its last move), marked 1 in marks: the empty points on the lines within
  // five cells of each of its moves, and of the points whose forbidden test
  // decides a move (a White four's completion point). A stone elsewhere
  // changes nothing that the replay reads: JudgeStep reads five cells along
  // each line, except where a Black double three is in question, whose
  // test reads further; there, as where the line does not replay on the
  // board as it is, false: every reply is to be replayed. The board is left
  // as it was.
  bool MarkLongLine(const Line& line, ReplyFilter* filter) {
    if (!LineWorks(line)) return false;
    std::uint8_t* marks = filter->marks;
    bool local = true;
    std::int32_t placed = 0;
    std::int32_t pending = -1;
    for (std::int32_t i = 0; i < line.count && local; i += 2) {
      const std::int32_t a = line.move[i];
      marks[a] = 1;
      MarkLines(a, marks);
      // A Black move's own test, with its stone on the board.
      if (attacker == Black && !AddBlackTest(filter, a, i + 1)) local = false;
      std::int32_t first = -1;
      std::int32_t second = -1;
      const JudgeVerdict v = Judge(attacker, a, pending, &first, &second);
      if (attacker == White && first != -1) {
        // A White four wins where its completion point is forbidden; the
        // block there is a Black move tested again with its stone.
        marks[first] = 1;
        MarkLines(first, marks);
        if (second == -1 && !AddBlackTest(filter, first, i + 1)) local = false;
        if (second == -1 && i + 1 < line.count && !AddBlackTest(filter, first, i + 2)) local = false;
      }
      if (i + 1 >= line.count || v != CorrectFour) break;
      const std::int32_t b = line.move[i + 1];
      marks[b] = 1;
      MarkLines(b, marks);
      Put(a, attacker);
      Put(b, defender);
      placed += 2;
      std::int32_t blockFirst = b;
      std::int32_t blockSecond = -1;
      const JudgeVerdict g = JudgeStep(board, defender, RowOf(b), ColOf(b), &blockFirst, &blockSecond);
      pending = g == CorrectFour ? blockFirst : -1;
      if (pending != -1) {
        // The block's four: its completion point, forbidden for a Black
        // attacker, would make it a win of the defender's.
        marks[pending] = 1;
        MarkLines(pending, marks);
        if (attacker == Black && !AddBlackTest(filter, pending, i + 2)) local = false;
      }
    }
    for (std::int32_t i = placed - 1; i >= 0; --i) Lift(line.move[i]);
    return local;
  }

  // 1 when the empty or occupied point p is a reply of a Scan that does not
  // lose at once.
  bool IsReply(const ReplyFilter& filter, std::int32_t p) {
    if (At(p) != Empty) return false;
    if (filter.threat != nullptr) {
      const bool marked = !filter.everyReply;
      if (marked && !filter.marks[p] && (filter.testCount == 0 || !ChangesBlackTest(filter, p))) {
        ++stats.cutReplies;
        return false;
      }
      bool works = false;
      if (!InHotWindow(defender, p)) {
        // No five point of the defender's comes (it had none), and the line
        // is no five point (that is no Scan): only the replay can fail.
        const int cell = windows.pointCell[p];
        board.cells[cell] = defender;
        works = LineReplays(*filter.threat, -1);
        board.cells[cell] = Empty;
      } else if (marked && filter.marks[p] == 2 && (filter.testCount == 0 || !ChangesBlackTest(filter, p))) {
        // A stone of a window of the defender's three and not near the
        // line's moves can only make a five point, unless it turns one of
        // the tests.
        PutForTest(p, defender);
        works = !FivePointThrough(defender, p);
        LiftAfterTest(p, defender);
      } else {
        Put(p, defender);
        works = LineWorks(*filter.threat);
        Lift(p);
      }
      if (works) {
        ++stats.cutReplies;
        return false;
      }
    }
    return LegalReply(p);
  }

  // The replies after the attacker's move (on the board) that do not lose at
  // once, in row-major order, into out. Returns their count, or -1 when the
  // defender makes five (refute: its first five point).
  std::int32_t Replies(const Line* threat, std::int32_t* out, std::int32_t* refute) {
    ReplyFilter filter;
    std::int32_t point = -1;
    switch (PrepareReplies(threat, &filter, &point)) {
      case ReplyKind::DefenderFive:
        *refute = point;
        return -1;
      case ReplyKind::None:
        return 0;
      case ReplyKind::One:
        out[0] = point;
        return 1;
      case ReplyKind::Scan:
        break;
    }
    std::int32_t n = 0;
    for (std::int32_t p = 0; p < points; ++p) {
      if (IsReply(filter, p)) out[n++] = p;
    }
    return n;
  }

  // Whether Replies would list none (the defender has no five point and
  // every empty point loses at once or is forbidden), found without
  // testing the points after the first reply.
  bool NoReplyLeft(const Line* threat) {
    ReplyFilter filter;
    std::int32_t point = -1;
    switch (PrepareReplies(threat, &filter, &point)) {
      case ReplyKind::DefenderFive:
      case ReplyKind::One:
        return false;
      case ReplyKind::None:
        return true;
      case ReplyKind::Scan:
        break;
    }
    for (std::int32_t p = 0; p < points; ++p) {
      if (IsReply(filter, p)) return false;
    }
    return true;
  }

  // 1 when every reply in the list leaves a win within limit, 0 not (refute:
  // the first that does not), -1 stopped.
  std::int32_t AllWin(const std::int32_t* replies, std::int32_t count, std::int32_t limit,
                      std::int32_t* refute) {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t w = ReplyWins(replies[i], limit);
      if (w != 1) {
        *refute = replies[i];
        return w;
      }
    }
    return 1;
  }

  // 1 when the attacker wins within limit after the defender's reply, 0
  // not, -1 stopped.
  std::int32_t ReplyWins(std::int32_t reply, std::int32_t limit) {
    if (Cancelled()) return -1;
    ++stats.replies;
    Put(reply, defender);
    ++ply;
    const std::int32_t w = Win(limit);
    --ply;
    Lift(reply);
    return w;
  }

  // Defender replies between the call's start and the node being searched.
  std::int32_t ply = 0;

  // The last two threats found to win at each limit, the latest first.
  std::int32_t winners[VctMaxLimit + 1][2];

  // The reply that refuted the move last time, by the position after the
  // move (the defender to move), so that the next limit of the deepening,
  // and a transposition, try it first. Only an order: a stale or colliding
  // hint is tested like any other point.
  // The hints of the threat depths are one: the reply that refuted a move
  // at depth 1 is the likeliest to refute it at depth 2.
  HintEntry& Hint() { return hints[Mix(key.bucket ^ Keys.side[0][attacker]) >> (64 - HintBits)]; }
  std::uint32_t HintCheck() const { return static_cast<std::uint32_t>((key.check ^ Keys.side[1][attacker]) >> 32); }

  // 1 when every reply after the attacker's move (on the board) that does not
  // lose at once leaves a win within limit, 0 not, -1 stopped; threat as for
  // Replies. Only the verdict is asked for, and it is the same in any order of
  // the replies (any refutation decides it; a win needs all), so the likely
  // refutations go first: the one this move met last time (Hint), then the
  // defender's fours, then the rest by their worth (ReplyWorth), each tested
  // as it comes. (Measured on real puzzles by threes and on generated
  // positions of twos: the replies that last refuted a move at the same
  // limit, tried before the hint, made a refutation proof that grows faster
  // with the limit, up to ten times the nodes.)
  //
  // After the block of rule 2 (threat null) the defender may play anywhere,
  // but where the attacker then has a one-move win, a reply that leaves it
  // standing loses at once, as below a threat: the win is taken as the
  // block's line, so that only the replies that may break it are searched.
  // (The proof and the partner still list every reply; see Replies.)
  //
  // always: on a refutation, whether it holds at every limit (the position
  // after it fails at every limit, or the defender makes five). A
  // refutation that holds only because the limit ran out is found again and
  // again as the deepening goes on, and where the attacker has many threes
  // to play the tree below it grows with every limit; so at the first
  // replies of a call, such a refutation is not kept while a reply that
  // settles the attacker at a small limit for good may be found instead.
  std::int32_t EveryReplyWins(const Line* threat, std::int32_t limit, bool* always) {
    ReplyFilter filter;
    std::int32_t point = -1;
    *always = false;
    switch (PrepareReplies(threat, &filter, &point)) {
      case ReplyKind::DefenderFive:
        *always = true;
        return 0;
      case ReplyKind::None:
        return 1;
      case ReplyKind::One: {
        const std::int32_t w = ReplyWins(point, limit);
        *always = w == 0 && failAlways;
        return w;
      }
      case ReplyKind::Scan:
        break;
    }
    Line blockLine;
    if (threat == nullptr) {
      const std::int32_t win = OneMoveWin();
      if (win != -1) {
        blockLine.move[0] = win;
        blockLine.count = 1;
        PrepareReplies(&blockLine, &filter, &point);
      }
    }
    HintEntry& hint = Hint();
    const std::uint32_t check = HintCheck();
    const std::int32_t hinted = hint.generation == generation && hint.check == check ? hint.point : -1;
    std::int32_t refutation = -1;
    std::int32_t w = 1;
    if (hinted >= 0 && hinted < points && IsReply(filter, hinted)) {
      w = ReplyWins(hinted, limit);
      refutation = hinted;
    }
    // Then the defender's fours, by their worth (ReplyWorth, below), most
    // first, row-major among equals: the attacker's block spends one of its
    // moves and gives the defender another, so a refutation among them
    // leaves the smaller tree. Only a point of a window hot for the
    // defender can make one. (A point is below 512: points are packed
    // beside their worth for the sort.)
    std::uint8_t fourTried[BoardCells];
    std::int32_t fours[BoardCells];
    std::int32_t fourCount = 0;
    if (w == 1) {
      fourCount = HotPoints(defender, fours);
      for (std::int32_t i = 0; i < fourCount; ++i) {
        fours[i] = (ReplyWorth(fours[i]) << 9) | (511 - fours[i]);
      }
      std::sort(fours, fours + fourCount, [](std::int32_t a, std::int32_t b) { return a > b; });
      for (std::int32_t i = 0; i < fourCount; ++i) fours[i] = 511 - (fours[i] & 511);
      if (fourCount > 0) std::memset(fourTried, 0, sizeof(std::uint8_t) * static_cast<std::size_t>(points));
    }
    for (std::int32_t i = 0; i < fourCount && w == 1; ++i) {
      const std::int32_t p = fours[i];
      if (p == hinted || !MakesFourFor(defender, p)) continue;
      fourTried[p] = 1;
      if (!IsReply(filter, p)) continue;
      w = ReplyWins(p, limit);
      refutation = p;
    }
    // Then the rest by their worth (ReplyWorth), most first, row-major
    // among equals: where every empty point is a reply, those of the
    // windows of two or more stones of either side, then the others
    // row-major.
    if (w == 1) {
      // Only the marked points can be replies, unless a forbidden test is
      // asked again with each stone (see ReplyFilter).
      const bool marked = filter.threat != nullptr && !filter.everyReply && filter.testCount == 0;
      auto skipped = [&](std::int32_t p) {
        return p == hinted || (fourCount > 0 && fourTried[p]) ||
               At(p) != Empty || (marked && !filter.marks[p]);
      };
      std::int32_t scored[BoardCells];
      std::int32_t scoredCount = 0;
      // Marked here, not in fiveMarks: the searches below use those.
      std::uint8_t listed[BoardCells];
      std::memset(listed, 0, sizeof(std::uint8_t) * static_cast<std::size_t>(points));
      if (marked) {
        // Few points are marked: each is scored.
        for (std::int32_t p = 0; p < points; ++p) {
          if (!filter.marks[p] || skipped(p)) continue;
          listed[p] = 1;
          scored[scoredCount++] = p;
        }
      } else {
        for (const int kind : {TwoKind(attacker), TwoKind(defender)}) {
          for (int i = 0; i < kindCount[kind]; ++i) {
            const int win = kindList[kind][i];
            for (int j = 0; j < WindowLength; ++j) {
              const std::int32_t p = windows.cellPoint[windows.windowCells[win][j]];
              if (listed[p] || skipped(p)) continue;
              listed[p] = 1;
              scored[scoredCount++] = p;
            }
          }
        }
      }
      for (std::int32_t i = 0; i < scoredCount; ++i) {
        const std::int32_t p = scored[i];
        scored[i] = (ReplyWorth(p) << 9) | (511 - p);
      }
      std::sort(scored, scored + scoredCount, [](std::int32_t a, std::int32_t b) { return a > b; });
      for (std::int32_t i = 0; i < scoredCount && w == 1; ++i) {
        const std::int32_t p = 511 - (scored[i] & 511);
        if (!IsReply(filter, p)) continue;
        w = ReplyWins(p, limit);
        refutation = p;
      }
      for (std::int32_t p = 0; p < points && w == 1; ++p) {
        if (listed[p] || skipped(p) || !IsReply(filter, p)) continue;
        w = ReplyWins(p, limit);
        refutation = p;
      }
    }
    if (w == 0) *always = failAlways;
    if (w == 0 && !*always && ply == 0) {
      // A refutation for good, at a small limit, among the other replies.
      for (std::int32_t p = 0; p < points; ++p) {
        if (p == refutation || !IsReply(filter, p)) continue;
        // The smallest limit at which a failure can hold for good.
        const std::int32_t small = threatDepth + 1;
        const std::int32_t probe = ReplyWins(p, limit < small ? limit : small);
        if (probe < 0) return probe;
        if (probe == 0 && failAlways) {
          refutation = p;
          *always = true;
          break;
        }
      }
    }
    if (w == 0) hint = {check, generation, static_cast<std::int16_t>(refutation)};
    return w;
  }

  // --- the search -----------------------------------------------------------

  // Set by Win as it returns 0: the attacker fails there at every limit.
  bool failAlways = false;

  // Whether the attacker to move wins within limit: 1, 0, -1 stopped.
  std::int32_t Win(std::int32_t limit) {
    failAlways = false;
    if (limit < 1) return 0;
    if (Cancelled()) return -1;
    ++stats.nodes;
    if (limit == 1) {
      // A win in one move is found faster than the table is read: limit 1
      // is neither looked up nor stored.
      bool always = false;
      const std::int32_t result = Decide(1, &always, nullptr);
      failAlways = result == 0 && always;
      return result;
    }
    if (acrossDepths && limit - 1 < threatDepth) {
      // Within limit L <= T the threats of depth T are those of depth
      // L - 1, here and below: the question is that depth's, and so is the
      // entry, read and written (every bound of depth T within such a limit
      // holds for the shallower depth, and a failure for good at depth T
      // fails for good there too). A failure for good read from it may
      // hold only at the shallower depth: it is taken for this limit alone.
      const PositionKey own = salt;
      salt = SaltOf(limit - 1);
      const std::int32_t result = TabledWin(limit, false);
      salt = own;
      return result;
    }
    return TabledWin(limit, true);
  }

  // The entry's salt of the searcher's attacker at threat depth d.
  PositionKey SaltOf(std::int32_t d) const {
    return {Keys.side[0][attacker] ^ Keys.depth[0][d], Keys.side[1][attacker] ^ Keys.depth[1][d]};
  }

  // Win at a limit of 2 or more, through the table (the entry of salt).
  // ownDepth: the entry is the searcher's depth's, so that a failure for
  // good read from it holds for good here.
  std::int32_t TabledWin(std::int32_t limit, bool ownDepth) {
    if (TableEntry* e = Find(false)) {
      if ((e->winMin != Unknown && limit >= e->winMin) || e->failMax == Always ||
          limit <= e->failMax) {
        ++stats.tableHits;
        const bool wins = e->winMin != Unknown && limit >= e->winMin;
        failAlways = !wins && e->failMax == Always && ownDepth;
        return wins ? 1 : 0;
      }
    }
    if (acrossDepths && ownDepth) {
      if (threatDepth > 1) {
        const TableEntry* e = FindSalted(shallowerSalt, false);
        if (e != nullptr && e->winMin != Unknown && limit >= e->winMin) {
          ++stats.tableHits;
          return 1;
        }
      }
      const TableEntry* e = threatDepth < deepestDepth ? FindSalted(deeperSalt, false) : nullptr;
      if (e != nullptr && (e->failMax == Always || limit <= e->failMax)) {
        ++stats.tableHits;
        failAlways = e->failMax == Always;
        return 0;
      }
    }
    const std::uint64_t nodesBefore = stats.nodes;
    bool always = false;
    const std::int32_t result = Decide(limit, &always, nullptr);
    if (result < 0) return result;
    failAlways = result == 0 && always;
    TableEntry* e = Find(true);
    if (result == 1) {
      if (e->winMin == Unknown || limit < e->winMin) e->winMin = Clamp8(limit);
    } else if (always) {
      e->failMax = Always;
    } else if (e->failMax != Always && limit > e->failMax) {
      e->failMax = Clamp8(limit);
    }
    const std::uint64_t work = stats.nodes - nodesBefore;
    e->work = static_cast<std::uint16_t>(work > 0xffff ? 0xffff : work);
    return result;
  }

  // The rules in order at the node. always: the failure holds for every
  // limit: the defender has two five points, the block is forbidden, or the
  // attacker has no VCF at any limit and, below a limit that leaves the
  // threats of the full threat depth (limit - 1 >= threatDepth, so that a
  // larger limit brings no new threat), every threat (or the block) is
  // refuted by a reply that holds at every limit. move: when not null, the attacker's move by the rules (-1 when
  // none) and its rule.
  struct Choice {
    std::int32_t move;
    std::int8_t rule;
    Line line;       // the threat's line (rule 3)
    bool hasLine;
  };

  std::int32_t Decide(std::int32_t limit, bool* always, Choice* choice) {
    std::int32_t five = -1;
    if (FivePoints(attacker, &five, 1) != 0) {
      if (choice) *choice = {five, VctByFive, {}, false};
      return 1;
    }
    std::int32_t theirs[2];
    const std::int32_t defenderFives = FivePoints(defender, theirs, 2);
    if (defenderFives >= 2) {
      *always = true;
      return 0;
    }
    Line vcfLine;
    const std::int32_t v = Vcf(limit, choice ? &vcfLine : nullptr, limit > 1);
    if (v != 0) {
      if (v == 1 && choice) *choice = {vcfLine.move[0], VctByVcf, {}, false};
      return v;
    }
    bool vcfNever = false;  // no VCF at any limit
    if (limit > 1) {
      const TableEntry* e = Find(false);
      vcfNever = e != nullptr && e->vcfNone == Always;
    }
    if (defenderFives == 1) {
      const std::int32_t f = theirs[0];
      if (attacker == Black && IsForbidden(board, RowOf(f), ColOf(f))) {
        *always = true;
        return 0;
      }
      Put(f, attacker);
      std::int32_t r = 0;
      if (limit < 2) {
        // The block was the last move: only a defender without any move is beaten.
        r = 1;
        for (std::int32_t p = 0; p < points && r == 1; ++p) r = LegalReply(p) ? 0 : 1;
      } else {
        bool refutedForGood = false;
        r = EveryReplyWins(nullptr, limit - 1, &refutedForGood);
        *always = r == 0 && vcfNever && refutedForGood;
      }
      Lift(f);
      if (r == 1 && choice) *choice = {f, VctByBlock, {}, false};
      return r;
    }
    if (limit < 2) return 0;
    const std::int32_t depthLimit = threatDepth < limit - 1 ? threatDepth : limit - 1;
    const bool quick = depthLimit == 1;
    // Points whose one-move win a move far from them may bring.
    std::int32_t special[BoardCells];
    std::int32_t specialCount = 0;
    if (quick) CollectSpecial(special, &specialCount);
    // Without special points, a threat of depth 1 lies in a window with two
    // or more attacker stones and no defender stone (QuickThreat finds no
    // candidate for any other move): only those moves are tried.
    std::uint8_t mayThreaten[BoardCells];
    bool filtered = quick && specialCount == 0;
    if (depthLimit == 2) {
      // Threats of depth 2: only a move on a point that the search for a VCF
      // of two moves reads (it finds none before the move) can change what
      // that search finds.
      filtered = TwoMoveReads(mayThreaten);
    } else if (filtered) {
      std::memset(mayThreaten, 0, sizeof(std::uint8_t) * static_cast<std::size_t>(points));
      const int kind = TwoKind(attacker);
      for (int i = 0; i < kindCount[kind]; ++i) {
        const int w = kindList[kind][i];
        for (int j = 0; j < WindowLength; ++j) mayThreaten[windows.cellPoint[windows.windowCells[w][j]]] = 1;
      }
    }
    bool allForGood = vcfNever && limit - 1 >= threatDepth;
    // Within limit 3 at depth 2, where the search of depth 1 failed: a
    // threat of depth 1 is refuted at depth 2 too (the reply that refuted
    // it leaves a position of limit 2, where both depths ask the same
    // question, and no line of two moves works after it, or the attacker
    // would win there at once), so only the threats of depth 2 alone are
    // searched. For the verdict alone: the proof takes the first threat.
    bool deeperOnly = false;
    if (choice == nullptr && acrossDepths && threatDepth == 2 && limit == 3) {
      const TableEntry* e = FindSalted(SaltOf(1), false);
      deeperOnly = e != nullptr && (e->failMax == Always || e->failMax >= 3);
    }
    // Where only the verdict is asked for, the threats that last won at this
    // limit go first: any win decides it, and a failure needs every threat
    // refuted in any order.
    std::int32_t killers[2] = {-1, -1};
    if (choice == nullptr && quick) {
      for (int k = 0; k < 2; ++k) {
        const std::int32_t m = winners[limit][k];
        if (m < 0 || m >= points || (k == 1 && m == killers[0])) continue;
        killers[k] = m;
        if (At(m) != Empty || (filtered && !mayThreaten[m])) continue;
        Line line;
        if (!QuickThreat(m, &line, special, specialCount)) continue;
        if (attacker == Black && IsForbidden(board, RowOf(m), ColOf(m))) continue;
        Put(m, attacker);
        bool refutedForGood = false;
        const std::int32_t r = EveryReplyWins(&line, limit - 1, &refutedForGood);
        Lift(m);
        if (r < 0) return r;
        if (r == 1) return 1;
        allForGood = allForGood && refutedForGood;
      }
    }
    for (std::int32_t m = 0; m < points; ++m) {
      if (At(m) != Empty || (filtered && !mayThreaten[m])) continue;
      if (m == killers[0] || m == killers[1]) continue;
      if (Cancelled()) return -1;
      Line line;
      if (quick) {
        if (!QuickThreat(m, &line, special, specialCount)) continue;
        if (attacker == Black && IsForbidden(board, RowOf(m), ColOf(m))) continue;
        Put(m, attacker);
      } else {
        if (attacker == Black && IsForbidden(board, RowOf(m), ColOf(m))) continue;
        Put(m, attacker);
        const std::int32_t t = FullThreat(depthLimit, &line);
        if (t != 1) {
          Lift(m);
          if (t < 0) return t;
          continue;
        }
        if (deeperOnly && (line.count == 1 || OneMoveWin() != -1)) {
          Lift(m);
          allForGood = false;
          continue;
        }
      }
      bool refutedForGood = false;
      const std::int32_t r = EveryReplyWins(&line, limit - 1, &refutedForGood);
      Lift(m);
      if (r < 0) return r;
      if (r == 1) {
        if (choice) *choice = {m, VctByThreat, line, true};
        if (winners[limit][0] != m) {
          winners[limit][1] = winners[limit][0];
          winners[limit][0] = m;
        }
        return 1;
      }
      allForGood = allForGood && refutedForGood;
    }
    *always = allForGood;
    return 0;
  }

  // The smallest limit in 1..most at which the attacker to move wins; 0
  // none, -1 stopped.
  std::int32_t Needs(std::int32_t most) {
    for (std::int32_t l = 1; l <= most; ++l) {
      const std::int32_t w = Win(l);
      if (w != 0) return w < 0 ? -1 : l;
    }
    return 0;
  }

  // --- the proof (vct_proof.cpp) --------------------------------------------

  VctProof* proof = nullptr;

  // A new node of the proof: its index, or -1 when the proof is full (which
  // marks it incomplete).
  std::int32_t NewNode(std::int32_t point, std::int32_t limit, std::int8_t rule);

  // The attacker's node of a position won within limit (the smallest), as
  // the child of node parent: its move, and below it the replies. 1 built,
  // -1 stopped.
  std::int32_t BuildAttacker(std::int32_t parent, std::int32_t limit);

  // The whole proof of a position just found to be won within limit (the
  // smallest) at the searcher's threat depth: what SolveWithProof returns.
  std::int32_t Prove(std::int32_t limit, VctProof* into);

  // A reply that defends: a stone on a point of the threat's line (null:
  // none), or a four of the defender's.
  bool IsDefence(const Line* threat, std::int32_t reply);

  // 1 when the attacker's move (to move now) wins within limit, 0 when not
  // or the point is taken, -1 stopped.
  std::int32_t AnswerWins(std::int32_t move, std::int32_t limit);

  // --- the partner (vct_partner.cpp) -----------------------------------------

  // The partner's view of the attacker's move on the position under search;
  // see VctMoveAnswer.
  // withReply false leaves out the reply that resists longest of a
  // winning move (reply -1), which only the partner needs.
  // anyRefutation (with withReply false): only wins is asked for, so the
  // replies go in the search's order and reply is left -1.
  VctMoveAnswer Answer(std::int32_t move, std::int32_t limit, bool withReply = true, bool anyRefutation = false);
};
