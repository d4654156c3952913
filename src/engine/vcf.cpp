// The VCF search. The path lives in the searcher and the position on the
// board it searches: a move is tried by putting its stone down and taking it
// off.
//
// The search visits the same tree as the plain one (every empty point of a
// level judged in row-major order, or only the pending block point) and so
// finds the same first winning line, but it skips what cannot change the
// outcome:
// - Dead ends. The search below a level depends only on the stones on the
//   board, the level's pending block point P, the attacker and the moves the
//   limit leaves: each level's scan starts from (0, 0) on its first visit. A
//   level whose scan runs out has no win below it within those moves, for
//   good; it is stored in the searcher's dead-end table under a Zobrist key
//   of (stones, P, attacker) with the moves it had left, and a four whose
//   child is found there with as many moves left or more is passed over as
//   its search would have been. A level below which the limit cut no line
//   short has no win at all and is stored for any number of moves. A
//   success ends the search, so only failures are ever stored.
// - Points that cannot make a four. A four of colour c through a point E
//   needs a five-cell window through E holding three stones of c and none of
//   the other colour (the cells from E to the completion point and beyond lie
//   in one run of c). The lines' stones are kept as bit masks as stones are
//   put down and lifted, and the hot windows worked out from them; a point
//   without such a window is passed over unjudged. The same windows skip the
//   judgement of a block that cannot make a four. A candidate's fours are
//   read from the masks exactly as the rules read them from the cells.
// - Cheapest test first. A candidate is a four, its block judged and its
//   child looked up in the dead-end table, before it is judged for Black's
//   forbidden moves: a point that is no four, a refuted four, a known dead
//   end and a forbidden point are passed over alike, so only a four that
//   would win or be searched needs the forbidden test.
// A four whose block makes a four the attacker cannot stop, and one whose
// child is a known dead end, are passed over within the scan without
// stepping into them; the cancellation flag is read after every real step
// down and back, and a scan between two reads judges at most every point of
// the board once.
#include "engine/vcf.h"

#include <bit>
#include <cstring>
#include <new>

#include "engine/hashing.h"
#include "engine/windows.h"
#include "engine/zeroed_pages.h"

static_assert(SolverStackSize >= 1 + 2 * ((15 * 15 + 1) / 2),
              "a path on the 15-line board fills at most 227 entries");

namespace {

// ---------------------------------------------------------------------------
// Zobrist keys
// ---------------------------------------------------------------------------
// Two independent 64-bit keys of the position: the first picks the bucket of
// the dead-end memory, the second is stored there as the check. Stone keys
// are indexed [key][colour][board cell] (colour 0 unused); pending keys
// [key][P + 1], so that P = -1 has one too; the attacker key is added when
// White attacks. Fixed numbers from SplitMix64, made at compile time
// (engine/hashing.h).

struct ZobristTables {
  std::uint64_t stone[2][3][BoardCells];
  std::uint64_t pending[2][BoardCells + 1];
  std::uint64_t whiteAttacks[2];
};

constexpr ZobristTables MakeZobristTables() {
  ZobristTables t{};
  std::uint64_t state = 0x4752494444c45431ull;
  for (int k = 0; k < 2; ++k) {
    for (int colour = 1; colour <= 2; ++colour) {
      for (int cell = 0; cell < BoardCells; ++cell) t.stone[k][colour][cell] = SplitMix64Step(&state);
    }
    for (int p = 0; p <= BoardCells; ++p) t.pending[k][p] = SplitMix64Step(&state);
    t.whiteAttacks[k] = SplitMix64Step(&state);
  }
  return t;
}

constexpr ZobristTables Zobrist = MakeZobristTables();

inline void ToggleKey(PositionKey* key, int cell, std::int32_t colour) {
  key->bucket ^= Zobrist.stone[0][colour][cell];
  key->check ^= Zobrist.stone[1][colour][cell];
}

// ---------------------------------------------------------------------------
// Dead-end memory
// ---------------------------------------------------------------------------
// A table of buckets of four entries, one cache line each. It starts at
// 2^16 buckets (4 MiB, 262,144 dead ends: a hundred times the largest search
// of the benchmark suite, about 2,200 dead ends, and within the processor's
// last-level cache). When the dead ends of one generation fill half of it,
// it grows fourfold, up to 2^20 buckets (64 MiB, 4 million dead ends), the
// entries of the generation moved over; that happens at most twice in a
// searcher's life, the larger table is kept, and a failed allocation keeps
// the table as it is. Searches with many independent threes store millions
// of dead ends (three ways each of thirteen threes can stand: 1.6 million);
// in 4 MiB they thrash. A search that outgrows the largest table stays exact
// and only finds some dead ends again. The table is never cleared: every
// search takes a new generation and an entry of an older one counts as
// empty. When a bucket is full, the entry that cost least to find is
// replaced.

constexpr int MinDeadEndBucketBits = 16;
constexpr int MaxDeadEndBucketBits = 20;
constexpr int DeadEndGrowthBits = 2;
constexpr int DeadEndWays = 4;
constexpr std::uint32_t GenerationLimit = 1u << 24;

struct DeadEnd {
  std::uint64_t check;          // second key of the level; meaningful only in this generation
  std::uint32_t generation : 24;  // search that stored it; 0: never used
  std::uint32_t spread : 8;       // bucket bits beyond the smallest table's, for growing
  std::uint16_t work;           // levels entered below it, capped
  std::uint16_t movesLeft;      // the moves it was proven with; AnyMoves: any number
};
static_assert(sizeof(DeadEnd) == 16, "four entries a cache line");
static_assert(MaxDeadEndBucketBits - MinDeadEndBucketBits <= 8, "spread holds the bits grown by");

constexpr std::uint16_t AnyMoves = 0xffff;
// A limit of more moves than a board has empty points cuts no line short;
// the search counts moves left within this range.
constexpr std::int32_t Unlimited = 0x40000000;

// What the table says of a level.
constexpr int NotKnown = 0;
constexpr int DeadForAny = 1;    // dead end for any number of moves
constexpr int DeadWithin = 2;    // dead end for the moves asked, proven within a limit

struct alignas(64) DeadEndBucket {
  DeadEnd way[DeadEndWays];
};
static_assert(sizeof(DeadEndBucket) == 64, "one bucket is one cache line");

// ---------------------------------------------------------------------------
// Five-cell windows
// ---------------------------------------------------------------------------
// The lines of the used square as bit masks of their stones, one per
// colour (engine/windows.h). A window of five cells is hot for a colour when
// it holds at least three of its stones and none of the other's; each line
// keeps a bit per hot window, at its first cell, worked out from the two
// masks whenever a stone comes onto the line or leaves it, and the board
// keeps the set of lines with a hot window. A cell through which no hot
// window passes cannot make a four: a level's scan tries only the empty
// cells of the attacker's hot windows, found from that set on its first
// visit, and a four is read only in the directions of its hot windows, in
// the lines' masks (the rules' own half-line tables, engine/half_lines.h).

// The outcome of one candidate.
constexpr int PassOver = 0;  // no four, forbidden, refuted, or a known dead end
constexpr int StepDown = 1;  // a four whose line is to be searched
constexpr int Win = 2;       // a four that cannot be blocked

// The fours of a candidate counted ahead of its judgement.
struct Fours {
  std::int32_t point;
  std::int32_t count;
  std::int32_t first;
  std::int32_t second;
  // With a single completion point and keyed: the stones' key of the child
  // (the four and its block on the board), and the bucket index of its
  // level without a pending point in the largest table.
  bool keyed;
  PositionKey child;
  std::uint64_t childIndex;
};
constexpr int CandidateBatch = 8;

struct Step {
  std::int32_t block;    // the four's completion point, the defender's reply
  std::int32_t pending;  // the completion point of the block's own four, or -1
  PositionKey key;       // the level the reply opens
};

// One level of the path: what is needed to store it as a dead end and to
// take it up again when the search comes back to it.
struct Level {
  PositionKey key;            // stones, pending point and attacker on entry
  std::int32_t pending;       // P, or -1
  std::int32_t movesLeft;     // attacker moves the limit leaves, this one's included
  bool cut;                   // the limit has cut a line below it short
  std::uint64_t nodesBefore;  // stats.nodes on entry
  // The row-major scan's batch: candidates counted and not yet judged,
  // batch[batchNext .. batchCount). The board is the same when the search
  // comes back to the level, so their counts still hold.
  std::int32_t batchNext;
  std::int32_t batchCount;
  Fours batch[CandidateBatch];
  // The points the scan is still to try (see FindPlayable), found on the
  // first visit; the words before scanWord are empty.
  std::uint64_t playable[PlayableWords];
  std::int32_t scanWord;
};

// The level's first point still to try, taken off its set, or -1.
inline std::int32_t TakePlayable(Level& level) {
  for (int w = level.scanWord; w < PlayableWords; ++w) {
    const std::uint64_t bits = level.playable[w];
    if (bits != 0) {
      level.playable[w] = bits & (bits - 1);
      level.scanWord = w;
      return (w << 6) + __builtin_ctzll(bits);
    }
  }
  level.scanWord = PlayableWords;
  return -1;
}

// Level L's reply sits in entry 2L; a full 19 x 19 board reaches L = 180.
constexpr int MaxLevels = SolverStackSize / 2 + 1;

// The any-line search's order of the fours at each level (see SearchAny):
// the points where the attacker makes a four, most promising first, built
// on the level's first visit, and how many of them have been tried.
struct OrderedFour {
  std::int16_t point;
  std::int16_t first;   // the four's completion points, as counted
  std::int16_t second;
  std::int16_t count;
};

struct FourOrder {
  OrderedFour fours[MaxLevels][BoardCells];
  std::int16_t count[MaxLevels];
  std::int16_t next[MaxLevels];
};

}  // namespace

// ---------------------------------------------------------------------------
// The searcher's tables
// ---------------------------------------------------------------------------

struct VcfSearcher::Tables {
  DeadEndBucket* deadEnds;     // 2^bucketBits buckets
  int bucketBits;
  std::uint64_t generationEntries;  // entries of this generation in the table
  std::uint32_t generation;
  std::int32_t generationSize;  // the board size of the generation's positions

  // The windows and points of the board size searched.
  WindowTable windows;
  LineTable lines;

  // The search under way: its board, sides, path and levels.
  const std::atomic<std::int32_t>* cancel;
  RenjuBoard* board;
  std::int32_t attacker;
  std::int32_t defender;
  std::int32_t path[SolverStackSize];
  Level levels[MaxLevels];
  SolverCounters stats;
  bool limitReached;
  FourOrder* order;  // made by the first any-line search (zeroed pages)

  bool Cancelled() const { return cancel != nullptr && cancel->load() != 0; }

  // The bucket index in the largest table; the table's own index is its
  // leading bits.
  static std::uint64_t FullIndex(const PositionKey& key) {
    return Mix(key.bucket) >> (64 - MaxDeadEndBucketBits);
  }

  DeadEndBucket& BucketOf(const PositionKey& key) { return BucketAt(FullIndex(key)); }

  // The bucket of a FullIndex in the table as large as it is now.
  DeadEndBucket& BucketAt(std::uint64_t fullIndex) {
    return deadEnds[fullIndex >> (MaxDeadEndBucketBits - bucketBits)];
  }

  // 2^bits empty buckets (every entry of generation 0) from zeroed pages,
  // which cost nothing until a dead end is stored there; null when the
  // system has no room.
  static DeadEndBucket* AllocateBuckets(int bits) {
    return static_cast<DeadEndBucket*>(AllocateZeroedPages(sizeof(DeadEndBucket) << bits));
  }
  static void FreeBuckets(DeadEndBucket* buckets, int bits) {
    FreeZeroedPages(buckets, sizeof(DeadEndBucket) << bits);
  }

  // The table four times as large, with this generation's entries; kept as
  // it is when the allocation fails.
  void Grow() {
    const int bits = bucketBits + DeadEndGrowthBits;
    DeadEndBucket* grown = AllocateBuckets(bits);
    if (grown == nullptr) return;
    const std::size_t buckets = std::size_t{1} << bucketBits;
    const std::uint64_t spreadMask = (std::uint64_t{1} << (MaxDeadEndBucketBits - bucketBits)) - 1;
    for (std::size_t i = 0; i < buckets; ++i) {
      for (const DeadEnd& e : deadEnds[i].way) {
        if (e.generation != generation) continue;
        const std::uint64_t full = (std::uint64_t{i} << (MaxDeadEndBucketBits - bucketBits)) |
                                   (e.spread & spreadMask);
        DeadEndBucket& to = grown[full >> (MaxDeadEndBucketBits - bits)];
        for (DeadEnd& slot : to.way) {
          if (slot.generation == 0) {
            slot = e;
            break;
          }
        }
      }
    }
    FreeBuckets(deadEnds, bucketBits);
    deadEnds = grown;
    bucketBits = bits;
  }

  // Whether the level is a dead end with movesLeft moves left.
  int DeadEndState(const PositionKey& key, std::int32_t movesLeft) {
    return DeadEndState(key, BucketOf(key), movesLeft);
  }

  // The same in the bucket of the key, found already.
  int DeadEndState(const PositionKey& key, const DeadEndBucket& bucket, std::int32_t movesLeft) {
    for (const DeadEnd& e : bucket.way) {
      if (e.check == key.check && e.generation == generation) {
        if (e.movesLeft == AnyMoves) return DeadForAny;
        return e.movesLeft >= movesLeft ? DeadWithin : NotKnown;
      }
    }
    return NotKnown;
  }

  // Stores a dead end proven with movesLeft moves left, or for any number
  // (cut false). A level known with fewer moves is raised in place.
  void StoreDeadEnd(const PositionKey& key, std::int32_t movesLeft, bool cut,
                    std::uint64_t work) {
    DeadEndBucket& bucket = BucketOf(key);
    const std::uint16_t moves =
        !cut ? AnyMoves : static_cast<std::uint16_t>(movesLeft < AnyMoves ? movesLeft : AnyMoves - 1);
    const std::uint16_t cost = work > 0xffffu ? 0xffffu : static_cast<std::uint16_t>(work);
    DeadEnd* target = nullptr;
    for (DeadEnd& e : bucket.way) {
      if (e.check == key.check && e.generation == generation) {
        target = &e;
        break;
      }
    }
    if (target == nullptr) {
      target = &bucket.way[0];
      for (DeadEnd& e : bucket.way) {
        if (e.generation != generation) {
          target = &e;
          break;
        }
        if (e.work < target->work) target = &e;
      }
      if (target->generation != generation) ++generationEntries;
    } else if (target->movesLeft >= moves) {
      return;
    }
    target->check = key.check;
    target->generation = generation & (GenerationLimit - 1);
    target->spread = static_cast<std::uint32_t>(FullIndex(key) & 0xff);
    target->work = cost;
    target->movesLeft = moves;
    ++stats.memoStores;
    // Half full with this generation's dead ends: four times the room.
    if (bucketBits < MaxDeadEndBucketBits &&
        generationEntries > (std::uint64_t{DeadEndWays} << bucketBits) / 2) {
      Grow();
    }
  }

  void NewGeneration() {
    generationEntries = 0;
    if (++generation == GenerationLimit) {
      // After 2^24 searches the tags come round again: forget everything once.
      const std::size_t buckets = std::size_t{1} << bucketBits;
      for (std::size_t i = 0; i < buckets; ++i) {
        for (DeadEnd& e : deadEnds[i].way) e.generation = 0;
      }
      generation = 1;
    }
  }

  // Line l's hot windows for colour are to be hot, and the line in the set
  // of lines with hot windows when it has some.
  void SetHot(int l, std::int32_t colour, std::uint32_t hot) {
    RenjuBoard& b = *board;
    b.lineHot[colour][l] = hot;
    const std::uint64_t bit = std::uint64_t{1} << (l & 63);
    if (hot != 0) {
      b.hotLineSet[colour][l >> 6] |= bit;
    } else {
      b.hotLineSet[colour][l >> 6] &= ~bit;
    }
  }

  // Whether the mask has three bits or more.
  static bool ThreeOrMore(std::uint32_t bits) {
    bits &= bits - 1;
    bits &= bits - 1;
    return bits != 0;
  }

  // A stone of colour onto (add) or off (remove) the masks of the lines
  // through the cell, after the board's cell has been written. Only the
  // windows through the cell change: a stone that comes cools the other
  // colour's and may heat its own where the nine cells around it hold three
  // of them; one that leaves may cool its own and heat the other colour's.
  void CountStone(int cell, std::int32_t colour, bool add) {
    RenjuBoard& b = *board;
    const std::int32_t other = colour ^ 3;
    for (int d = 0; d < DirectionCount; ++d) {
      const int l = lines.cellLine[d][cell];
      const int at = lines.cellBit[d][cell];
      const std::uint32_t bit = 1u << at;
      const std::uint32_t through = (0x1fu << at) >> 4;   // starts of the windows through it
      const std::uint32_t near = (0x1ffu << at) >> 4;     // the cells of those windows
      if (add) {
        const std::uint32_t own = b.lineStones[colour][l] | bit;
        b.lineStones[colour][l] = own;
        if ((b.lineHot[other][l] & through) != 0) SetHot(l, other, b.lineHot[other][l] & ~through);
        if (ThreeOrMore(own & near)) {
          SetHot(l, colour, HotStarts(own, b.lineStones[other][l], lines.lineStarts[l]));
        }
      } else {
        const std::uint32_t own = b.lineStones[colour][l] & ~bit;
        b.lineStones[colour][l] = own;
        if ((b.lineHot[colour][l] & through) != 0) {
          SetHot(l, colour, HotStarts(own, b.lineStones[other][l], lines.lineStarts[l]));
        }
        const std::uint32_t theirs = b.lineStones[other][l];
        if (ThreeOrMore(theirs & near)) {
          SetHot(l, other, HotStarts(theirs, own, lines.lineStarts[l]));
        }
      }
    }
  }

  PositionKey LevelKey(const PositionKey& stones, std::int32_t pending) const {
    PositionKey key = stones;
    key.bucket ^= Zobrist.pending[0][pending + 1];
    key.check ^= Zobrist.pending[1][pending + 1];
    if (attacker == White) {
      key.bucket ^= Zobrist.whiteAttacks[0];
      key.check ^= Zobrist.whiteAttacks[1];
    }
    return key;
  }

  void Put(int cell, std::int32_t colour) {
    RenjuBoard& b = *board;
    b.cells[cell] = colour;
    CountStone(cell, colour, true);
    ToggleKey(&b.key, cell, colour);
  }

  void Lift(int cell) {
    RenjuBoard& b = *board;
    const std::int32_t colour = b.cells[cell];
    b.cells[cell] = Empty;
    CountStone(cell, colour, false);
    ToggleKey(&b.key, cell, colour);
  }

  // The board's incremental part from its cells, and a new generation unless
  // the last one is to be kept (and was of the same board size).
  // Returns whether some window holds four stones of the defender and none
  // of the attacker: without one, the defender has no four. inStep: the
  // incremental part is already in step with the cells (SearchInStep).
  bool SetUp(std::int32_t size, bool keep, bool inStep = false) {
    windows.Build(size);
    lines.Build(size);
    if (!inStep) Recount(size);
    return Generation(size, keep);
  }

  // The board's incremental part from its cells.
  void Recount(std::int32_t size) {
    RenjuBoard& b = *board;
    std::memset(b.lineStones, 0, sizeof b.lineStones);
    std::memset(b.hotLineSet, 0, sizeof b.hotLineSet);
    b.key = {0, 0};
    for (std::int32_t row = 0; row < size; ++row) {
      for (std::int32_t col = 0; col < size; ++col) {
        const int cell = row * MaxBoardSize + col;
        const std::int32_t colour = b.cells[cell];
        if (colour == Empty) continue;
        for (int d = 0; d < DirectionCount; ++d) {
          b.lineStones[colour][lines.cellLine[d][cell]] |= 1u << lines.cellBit[d][cell];
        }
        ToggleKey(&b.key, cell, colour);
      }
    }
    for (int l = 0; l < lines.lineCount; ++l) {
      for (std::int32_t colour = Black; colour <= White; ++colour) {
        SetHot(l, colour,
               HotStarts(b.lineStones[colour][l], b.lineStones[colour ^ 3][l], lines.lineStarts[l]));
      }
    }
  }

  // The defender's four test of SetUp, and the generation of the dead ends.
  bool Generation(std::int32_t size, bool keep) {
    RenjuBoard& b = *board;
    bool defenderFour = false;
    for (int l = 0; l < lines.lineCount && !defenderFour; ++l) {
      defenderFour =
          FourStarts(b.lineStones[defender][l], b.lineStones[attacker][l], lines.lineStarts[l]) != 0;
    }
    if (!keep || generationSize != size) {
      NewGeneration();
      generationSize = size;
    }
    return defenderFour;
  }

  // CountFours of a stone of colour at cell, leaving out the lines that had
  // no hot window for colour before the stone came: they hold no completion
  // point, so they would add nothing and leave the pair alone. Read from the
  // lines' masks, which do not hold the stone itself; foreign: a cell
  // holding a stone of the other colour that the masks do not hold either
  // (the attacker's four while its block is judged), or -1.
  std::int32_t FoursInHotLines(std::int32_t colour, int cell, std::int32_t* firstPoint,
                               std::int32_t* secondPoint, int foreign = -1) const {
    *firstPoint = -1;
    *secondPoint = -1;
    const std::int32_t centre = windows.cellPoint[cell];
    std::int32_t total = 0;
    for (std::int32_t d = 0; d < DirectionCount; ++d) {
      if (HotThrough(colour, cell, d)) {
        total += FourPointsFromMasks(lines, *board, colour, cell, d, foreign, centre, BoardSize,
                                     firstPoint, secondPoint);
      }
    }
    return total;
  }

  // Whether a hot window of colour in direction d passes through the cell
  // (the windows through it start at most four cells before it).
  bool HotThrough(std::int32_t colour, int cell, std::int32_t d) const {
    const int l = lines.cellLine[d][cell];
    return (((board->lineHot[colour][l] << 4) >> lines.cellBit[d][cell]) & 0x1fu) != 0;
  }

  // Whether a Black stone at cell is forbidden (IsForbidden on the board's
  // cells, with a Black stone at extraBlack and a White one at extraWhite,
  // -1 for none: the stones of a candidate and its block, which the cells
  // and masks do not hold), the rules' test run only where the masks say it
  // may be.
  bool Forbidden(int cell, int extraBlack, int extraWhite) {
    if (!MayBeForbidden(lines, *board, cell, extraBlack)) return false;
    RenjuBoard& b = *board;
    if (extraBlack >= 0) b.cells[extraBlack] = Black;
    if (extraWhite >= 0) b.cells[extraWhite] = White;
    const bool forbidden = IsForbidden(b, cell / MaxBoardSize, cell % MaxBoardSize) != 0;
    if (extraBlack >= 0) b.cells[extraBlack] = Empty;
    if (extraWhite >= 0) b.cells[extraWhite] = Empty;
    return forbidden;
  }

  // The empty points through which a hot window of the attacker passes, as
  // bits of PointIndex values: the points where a stone may make a four.
  void FindPlayable(std::uint64_t* playable) const {
    const RenjuBoard& b = *board;
    for (int w = 0; w < PlayableWords; ++w) playable[w] = 0;
    for (int word = 0; word < HotLineWords; ++word) {
      std::uint64_t set = b.hotLineSet[attacker][word];
      while (set != 0) {
        const int l = word * 64 + __builtin_ctzll(set);
        set &= set - 1;
        std::uint32_t cover = WindowCover(b.lineHot[attacker][l]) &
                              ~(b.lineStones[Black][l] | b.lineStones[White][l]);
        while (cover != 0) {
          const int point = lines.linePoints[l][__builtin_ctz(cover)];
          cover &= cover - 1;
          playable[point >> 6] |= std::uint64_t{1} << (point & 63);
        }
      }
    }
  }

  int TryCandidate(std::int32_t point, std::int32_t movesLeft, Step* step, bool* cut,
                   const Fours* counted = nullptr);
  void CountCandidate(std::int32_t point, Fours* counted);
  static std::int32_t NextPlayable(const std::uint64_t* playable, std::int32_t from,
                                   std::int32_t points);
  std::int32_t Promise(std::int32_t point, const Fours& counted) const;
  void OrderFours(std::int32_t level, std::int32_t points);
  const std::int32_t* Run(RenjuBoard& searched, std::int32_t limit, bool keep, bool any = false,
                          bool inStep = false);
};

// Judges the attacker's stone at point as JudgeStep does, and a four's block
// as the search would on stepping down, with movesLeft moves left (this one
// included); leaves the board as it found it. Sets *cut when the four is
// passed over only for want of moves (a line below it would be too long),
// or for a dead end proven within a limit.
// The fours of the attacker's stone at point, counted ahead of its
// judgement, and the dead-end bucket of its likeliest child (the block makes
// no four) fetched meanwhile; the board is left as it was.
void VcfSearcher::Tables::CountCandidate(std::int32_t point, Fours* counted) {
  RenjuBoard& b = *board;
  const std::int32_t row = windows.pointRow[point];
  const std::int32_t col = windows.pointCol[point];
  const int cell = row * MaxBoardSize + col;
  counted->point = point;
  counted->count = FoursInHotLines(attacker, cell, &counted->first, &counted->second);
  counted->keyed = counted->count != 0 && counted->second == -1;
  if (counted->keyed) {
    PositionKey child = b.key;
    ToggleKey(&child, cell, attacker);
    ToggleKey(&child, windows.pointCell[counted->first], defender);
    counted->child = child;
    counted->childIndex = FullIndex(LevelKey(child, -1));
    __builtin_prefetch(&BucketAt(counted->childIndex));
  }
}

int VcfSearcher::Tables::TryCandidate(std::int32_t point, std::int32_t movesLeft, Step* step,
                                      bool* cut, const Fours* counted) {
  ++stats.candidates;
  RenjuBoard& b = *board;
  const std::int32_t row = windows.pointRow[point];
  const std::int32_t col = windows.pointCol[point];
  const int cell = row * MaxBoardSize + col;
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  std::int32_t fours = 0;
  if (counted != nullptr) {
    fours = counted->count;
    firstPoint = counted->first;
    secondPoint = counted->second;
  } else {
    fours = FoursInHotLines(attacker, cell, &firstPoint, &secondPoint);
  }
  int outcome = PassOver;
  // A Black attacker's stone is tested for forbidden last, only where the
  // four would win or be stepped into: where it is passed over anyway (a
  // refuted four, a known dead end, no move left) the test cannot change
  // the outcome.
  if (fours == 0) {
    outcome = PassOver;
  } else if (secondPoint != -1) {
    outcome = Win;  // two completion points: one block cannot stop them
  } else {
    const std::int32_t blockRow = windows.pointRow[firstPoint];
    const std::int32_t blockCol = windows.pointCol[firstPoint];
    const int blockCell = blockRow * MaxBoardSize + blockCol;
    if (attacker == White && Forbidden(blockCell, -1, cell)) {
      outcome = Win;  // Black may not block there
    } else if (movesLeft <= 1) {
      // No move left after this one: only a win counts. Whether the block
      // would refute the four is not asked, so the limit counts as reached.
      outcome = PassOver;
      *cut = true;
    } else {
      // The block. For a Black defender it is never forbidden here: the
      // attacker's four would have been a win. It makes a four only where a
      // window through it was hot for the defender before the attacker's
      // stone came (that stone can only cool windows).
      outcome = StepDown;
      const bool keyed = counted != nullptr && counted->keyed;
      PositionKey child = b.key;
      std::uint64_t childIndex = 0;
      if (keyed) {
        // Counted ahead, its bucket fetched meanwhile.
        child = counted->child;
        childIndex = counted->childIndex;
      } else {
        ToggleKey(&child, cell, attacker);
        ToggleKey(&child, blockCell, defender);
        // Most blocks make no four: fetch that child's bucket while the
        // block is judged.
        childIndex = FullIndex(LevelKey(child, -1));
        __builtin_prefetch(&BucketAt(childIndex));
      }
      std::int32_t pending = -1;
      std::int32_t blockFirst = -1;
      std::int32_t blockSecond = -1;
      if (FoursInHotLines(defender, blockCell, &blockFirst, &blockSecond, cell) != 0) {
        if (blockSecond != -1) {
          outcome = PassOver;  // the block made a four the attacker cannot stop
        } else if (defender == White) {
          // nor block it on a forbidden point
          if (Forbidden(windows.pointCell[blockFirst], cell, blockCell)) outcome = PassOver;
        }
        pending = blockFirst;
      }
      if (outcome == StepDown) {
        step->key = LevelKey(child, pending);
        step->block = firstPoint;
        step->pending = pending;
        const int known =
            pending == -1 ? DeadEndState(step->key, BucketAt(childIndex), movesLeft - 1)
                          : DeadEndState(step->key, movesLeft - 1);
        if (known != NotKnown) {
          ++stats.memoHits;
          outcome = PassOver;
          if (known == DeadWithin) *cut = true;
        }
      }
    }
  }
  if (outcome != PassOver && attacker == Black && Forbidden(cell, -1, -1)) outcome = PassOver;
  return outcome;
}

// The first point from on (in row-major order) where the attacker's stone
// could make a four, or -1.
inline std::int32_t VcfSearcher::Tables::NextPlayable(const std::uint64_t* words,
                                                       std::int32_t from, std::int32_t points) {
  if (from >= points) return -1;
  int w = from >> 6;
  std::uint64_t bits = words[w] & (~std::uint64_t{0} << (from & 63));
  for (;;) {
    if (bits != 0) {
      const std::int32_t point = (w << 6) + __builtin_ctzll(bits);
      return point < points ? point : -1;
    }
    if (++w == PlayableWords) return -1;
    bits = words[w];
  }
}

// How promising the attacker's four at point is, by the hot windows through
// it before the stone comes (three or more stones of one colour and none of
// the other): a four with two completion points first (it wins unless it is
// forbidden); then by the attacker's hot windows it joins, four times over
// (with the stone there they hold four: the move makes more fours for the
// next moves), and the defender's it breaks (fewer counter-fours in the
// way). The counts are the board's own, kept as stones come and go, so the
// order costs next to nothing on a level that has no win.
// The number of bits of each five-bit value.
constexpr std::uint8_t FiveBitCount[32] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,
                                           1, 2, 2, 3, 2, 3, 3, 4, 2, 3, 3, 4, 3, 4, 4, 5};

std::int32_t VcfSearcher::Tables::Promise(std::int32_t point, const Fours& counted) const {
  if (counted.second != -1) return 1 << 30;
  const int cell = windows.pointCell[point];
  std::int32_t promise = 0;
  for (int d = 0; d < DirectionCount; ++d) {
    // The windows through the cell start at most four cells before it.
    // (bits at - 4 .. at of the line's hot starts, shifted to 0 .. 4).
    const int l = lines.cellLine[d][cell];
    const int at = lines.cellBit[d][cell];
    const std::uint32_t own = ((board->lineHot[attacker][l] << 4) >> at) & 0x1fu;
    const std::uint32_t theirs = ((board->lineHot[defender][l] << 4) >> at) & 0x1fu;
    promise += 4 * FiveBitCount[own] + FiveBitCount[theirs];
  }
  return promise;
}

// The fours of the attacker at this level (no block pending), most
// promising first, the earlier point first among equals.
void VcfSearcher::Tables::OrderFours(std::int32_t level, std::int32_t points) {
  OrderedFour* out = order->fours[level];
  std::int32_t promise[BoardCells];
  int n = 0;
  std::uint64_t playable[PlayableWords];
  FindPlayable(playable);
  for (std::int32_t p = NextPlayable(playable, 0, points); p != -1;
       p = NextPlayable(playable, p + 1, points)) {
    Fours counted;
    CountCandidate(p, &counted);
    if (counted.count == 0) continue;
    const std::int32_t value = Promise(p, counted);
    int i = n++;
    for (; i > 0 && promise[i - 1] < value; --i) {
      out[i] = out[i - 1];
      promise[i] = promise[i - 1];
    }
    out[i] = {static_cast<std::int16_t>(p), static_cast<std::int16_t>(counted.first),
              static_cast<std::int16_t>(counted.second), static_cast<std::int16_t>(counted.count)};
    promise[i] = value;
  }
  order->count[level] = static_cast<std::int16_t>(n);
  order->next[level] = 0;
}

const std::int32_t* VcfSearcher::Tables::Run(RenjuBoard& searched, std::int32_t limit, bool keep,
                                             bool any, bool inStep) {
  board = &searched;
  const std::int32_t size = BoardSize;
  const std::int32_t points = size * size;
  attacker = searched.lastColor ^ 3;
  defender = attacker ^ 3;
  for (std::int32_t& entry : path) entry = -1;
  stats = {0, 0, 0, 0};
  limitReached = false;
  // A limit beyond the board's empty points is none; the moves left are
  // counted below Unlimited, so that they never run out without one.
  const std::int32_t movesLeft = limit > points ? Unlimited : limit;

  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  // The entry test has made sure the defender has at most one four, with a
  // single completion point.
  if (SetUp(size, keep, inStep) && CountFoursOnBoard(searched, defender, &firstPoint, &secondPoint) != 0) {
    path[0] = firstPoint;
  }
  if (Cancelled()) return nullptr;

  std::int32_t level = 0;
  std::int32_t resume = 0;  // PointIndex from which this level's scan goes on
  std::int32_t pending = path[0];
  levels[0].key = LevelKey(searched.key, pending);
  levels[0].pending = pending;
  levels[0].movesLeft = movesLeft;
  levels[0].cut = false;
  levels[0].nodesBefore = 0;
  levels[0].batchNext = 0;
  levels[0].batchCount = 0;
  stats.nodes = 1;
  if (movesLeft <= 0) {
    limitReached = true;
    return nullptr;
  }
  if (keep) {
    const int known = DeadEndState(levels[0].key, movesLeft);
    if (known != NotKnown) {
      ++stats.memoHits;
      limitReached = known == DeadWithin;
      return nullptr;
    }
  }
  for (;;) {
    // Find the attacker's next move at this level.
    int outcome = PassOver;
    std::int32_t point = 0;
    Step step{};
    Level& current = levels[level];
    if (pending != -1) {
      // The block is the only candidate, and only on the first visit.
      if (resume == 0) {
        point = pending;
        outcome = TryCandidate(point, current.movesLeft, &step, &current.cut);
      }
    } else if (any) {
      // The level's fours in their order of promise, from where the last
      // visit left off.
      if (resume == 0) OrderFours(level, points);
      point = -1;
      while (order->next[level] < order->count[level]) {
        const OrderedFour& four = order->fours[level][order->next[level]++];
        const Fours counted{four.point, four.count, four.first, four.second, false, {0, 0}, 0};
        outcome = TryCandidate(four.point, current.movesLeft, &step, &current.cut, &counted);
        if (outcome != PassOver) {
          point = four.point;
          break;
        }
      }
    } else {
      // In batches: the fours of a few candidates are counted first, so
      // that the dead-end buckets of their children are fetched together
      // instead of one after the other; then they are judged in order. What
      // is left of a batch after a step down is judged on coming back.
      // The level's points are taken from its set as they are counted.
      Fours* const batch = current.batch;
      int i = current.batchNext;
      int n = current.batchCount;
      if (resume == 0 && n == 0) {
        FindPlayable(current.playable);
        current.scanWord = 0;
      }
      point = -1;
      while (outcome == PassOver) {
        if (i == n) {
          n = 0;
          for (std::int32_t next = TakePlayable(current); next != -1;) {
            CountCandidate(next, &batch[n]);
            if (++n == CandidateBatch) break;
            next = TakePlayable(current);
          }
          i = 0;
          if (n == 0) break;
        }
        outcome = TryCandidate(batch[i].point, current.movesLeft, &step, &current.cut, &batch[i]);
        if (outcome != PassOver) point = batch[i].point;
        ++i;
      }
      current.batchNext = i;
      current.batchCount = n;
    }

    if (outcome == Win) {
      // The winning stone is not left on the board.
      path[2 * level + 1] = point;
      return &path[1];
    }

    if (outcome == StepDown) {
      path[2 * level + 1] = point;
      path[2 * level + 2] = step.block;
      Put(windows.pointCell[point], attacker);
      Put(windows.pointCell[step.block], defender);
      ++level;
      ++stats.nodes;
      Level& entered = levels[level];
      entered.key = step.key;
      entered.pending = step.pending;
      entered.movesLeft = current.movesLeft - 1;
      entered.cut = false;
      entered.nodesBefore = stats.nodes;
      entered.batchNext = 0;
      entered.batchCount = 0;
      pending = step.pending;
      resume = 0;
      if (Cancelled()) return nullptr;
      continue;
    }

    // The scan ran out: this level is a dead end for good, within its moves
    // left or, when the limit cut nothing short below it, for any number.
    StoreDeadEnd(current.key, current.movesLeft, current.cut, stats.nodes - current.nodesBefore);
    if (level == 0) {
      limitReached = current.cut;
      return nullptr;  // no VCF
    }
    levels[level - 1].cut = levels[level - 1].cut || current.cut;
    const std::int32_t move = path[2 * level - 1];
    Lift(windows.pointCell[path[2 * level]]);
    Lift(windows.pointCell[move]);
    // Past the last column the scan goes on with the next row; the order
    // of promise goes on where it was.
    resume = any ? 1 : move + 1;
    --level;
    pending = levels[level].pending;
    path[2 * level + 1] = -1;
    path[2 * level + 2] = -1;
    if (Cancelled()) return nullptr;
  }
}

// ---------------------------------------------------------------------------
// VcfSearcher
// ---------------------------------------------------------------------------

std::int32_t AttackerMoves(const std::int32_t* line) {
  std::int32_t entries = 0;
  if (line != nullptr) {
    while (line[entries] != -1) ++entries;
  }
  return (entries + 1) / 2;
}

VcfSearcher::VcfSearcher(const std::atomic<std::int32_t>* cancel) : tables(new Tables()) {
  tables->deadEnds = Tables::AllocateBuckets(MinDeadEndBucketBits);
  if (tables->deadEnds == nullptr) {
    delete tables;
    throw std::bad_alloc();
  }
  tables->bucketBits = MinDeadEndBucketBits;
  tables->cancel = cancel;
  tables->generationSize = 0;
  tables->order = nullptr;
  for (std::int32_t& entry : tables->path) entry = -1;
}

VcfSearcher::~VcfSearcher() {
  Tables::FreeBuckets(tables->deadEnds, tables->bucketBits);
  FreeZeroedPages(tables->order, sizeof(FourOrder));
  delete tables;
}

const std::int32_t* VcfSearcher::Search(RenjuBoard& board) {
  return tables->Run(board, NoMoveLimit, false);
}

const std::int32_t* VcfSearcher::Search(RenjuBoard& board, std::int32_t limit,
                                        DeadEndTable table) {
  return tables->Run(board, limit, table == DeadEndTable::Kept);
}

const std::int32_t* VcfSearcher::SearchInStep(RenjuBoard& board, std::int32_t limit, DeadEndTable table) {
  return tables->Run(board, limit, table == DeadEndTable::Kept, false, true);
}

void VcfSearcher::PutStone(RenjuBoard& board, std::int32_t cell, std::int32_t colour) {
  tables->board = &board;
  tables->windows.Build(BoardSize);
  tables->lines.Build(BoardSize);
  tables->Put(cell, colour);
}

void VcfSearcher::LiftStone(RenjuBoard& board, std::int32_t cell) {
  tables->board = &board;
  tables->windows.Build(BoardSize);
  tables->lines.Build(BoardSize);
  tables->Lift(cell);
}

const std::int32_t* VcfSearcher::SearchAny(RenjuBoard& board, std::int32_t limit,
                                           DeadEndTable table) {
  if (tables->order == nullptr) {
    tables->order = static_cast<FourOrder*>(AllocateZeroedPages(sizeof(FourOrder)));
    if (tables->order == nullptr) throw std::bad_alloc();
  }
  return tables->Run(board, limit, table == DeadEndTable::Kept, true);
}

const std::int32_t* VcfSearcher::SearchShortest(RenjuBoard& board, DeadEndTable table) {
  std::int32_t start[BoardCells];
  std::memcpy(start, board.cells, sizeof start);
  // The line without a limit is the first of every length up to its own:
  // it bounds the shortest, and its dead ends hold for any limit.
  const std::int32_t* line = tables->Run(board, NoMoveLimit, table == DeadEndTable::Kept);
  const std::int32_t longest = AttackerMoves(line);
  for (std::int32_t limit = 1; limit < longest; ++limit) {
    std::memcpy(board.cells, start, sizeof start);
    line = tables->Run(board, limit, true);
    if (line != nullptr || tables->Cancelled()) return line;
  }
  if (longest <= 1) return line;
  // No shorter line: the first one of its length is the line itself.
  std::memcpy(board.cells, start, sizeof start);
  return tables->Run(board, longest, true);
}

std::int32_t VcfSearcher::LimitReached() const { return tables->limitReached ? 1 : 0; }

const std::int32_t* VcfSearcher::Path() const { return tables->path; }

const SolverCounters& VcfSearcher::Stats() const { return tables->stats; }

std::int32_t VcfSearcher::IsStopRequested() const { return tables->Cancelled() ? 1 : 0; }
