// The 三追い searcher as it was before its failures were known to hold at
// every limit and the block's replies were cut like a threat's: kept as
// the reference of the tests, which compare every answer, proof and
// partner's answer of the searcher with this one.
#include "previous_vct.h"

#include <cstring>

#include "engine/hashing.h"
#include "engine/judge_step.h"
#include "engine/windows.h"
#include "engine/zeroed_pages.h"

#include <new>
namespace previous_vct_internal {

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
// of Black, 3 of White, each with none of the other's.
struct KindTable {
  std::uint8_t bits[WindowLength + 1][WindowLength + 1];
};

constexpr KindTable MakeKindTable() {
  KindTable t{};
  for (int b = 0; b <= WindowLength; ++b) {
    for (int w = 0; w <= WindowLength; ++w) {
      t.bits[b][w] = static_cast<std::uint8_t>((b == 4 && w == 0 ? 1 : 0) | (w == 4 && b == 0 ? 2 : 0) |
                                               (b >= 3 && w == 0 ? 4 : 0) | (w >= 3 && b == 0 ? 8 : 0));
    }
  }
  return t;
}

constexpr KindTable Kinds = MakeKindTable();

inline std::uint8_t Clamp8(std::int32_t v) { return static_cast<std::uint8_t>(v > 254 ? 254 : v); }

}  // namespace previous_vct_internal

using namespace previous_vct_internal;

// ---------------------------------------------------------------------------
// The searcher's state
// ---------------------------------------------------------------------------

struct PreviousVctSearcher::Impl {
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
  // The windows of four kinds, each kept as a list in no order (with each
  // window's place in it): bit k of FourBits | HotBits << 2 is kind k, so
  // kinds 0 and 1 are the windows holding four stones of Black, of White,
  // and none of the other's (without one a colour has no five point); 2 and
  // 3 those holding three or more (without one a colour has no four to
  // play, so no VCF). The searches read only these windows.
  std::int16_t kindList[4][MaxWindows];
  std::int16_t kindSlot[4][MaxWindows];
  std::int32_t kindCount[4] = {0, 0, 0, 0};
  static int FourKind(std::int32_t colour) { return colour - 1; }
  static int HotKind(std::int32_t colour) { return colour + 1; }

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

  void Put(std::int32_t point, std::int32_t colour) {
    const int cell = windows.pointCell[point];
    board.cells[cell] = colour;
    Count(cell, colour, 1);
    key.bucket ^= Keys.stone[0][colour][cell];
    key.check ^= Keys.stone[1][colour][cell];
  }

  void Lift(std::int32_t point) {
    const int cell = windows.pointCell[point];
    const std::int32_t colour = board.cells[cell];
    board.cells[cell] = Empty;
    Count(cell, colour, -1);
    key.bucket ^= Keys.stone[0][colour][cell];
    key.check ^= Keys.stone[1][colour][cell];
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
    for (auto& pair : refuters) pair[0] = pair[1] = -1;
    stats = {};
  }

  // --- the table -------------------------------------------------------------

  TableEntry* Find(bool create) {
    const std::uint64_t bucketKey = key.bucket ^ salt.bucket;
    const std::uint64_t check = key.check ^ salt.check;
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

  // The five points of colour in row-major order (at most capacity; the count
  // is exact up to it).
  std::int32_t FivePoints(std::int32_t colour, std::int32_t* out, std::int32_t capacity) {
    const int kind = FourKind(colour);
    if (kindCount[kind] == 0) return 0;
    // The empty cells of the windows with four stones of colour, marked,
    // then kept smallest first.
    std::int32_t found[MaxWindows];
    std::int32_t candidates = 0;
    for (int i = 0; i < kindCount[kind]; ++i) {
      const int w = kindList[kind][i];
      for (int j = 0; j < WindowLength; ++j) {
        const std::int32_t p = windows.cellPoint[windows.windowCells[w][j]];
        if (At(p) == Empty && !fiveMarks[p]) {
          fiveMarks[p] = 1;
          found[candidates++] = p;
        }
      }
    }
    std::int32_t n = 0;
    std::int32_t best[2] = {-1, -1};
    for (std::int32_t i = 0; i < candidates; ++i) {
      const std::int32_t p = found[i];
      fiveMarks[p] = 0;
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
    std::int32_t pending = n == 1 ? fives[0] : -1;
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
      Put(a, attacker);
      Put(b, defender);
      placed += 2;
      std::int32_t blockFirst = b;
      std::int32_t blockSecond = -1;
      const JudgeVerdict g =
          JudgeStep(board, defender, RowOf(b), ColOf(b), &blockFirst, &blockSecond);
      if (g >= WinningShape) break;
      pending = g == CorrectFour ? blockFirst : -1;
    }
    for (std::int32_t i = placed - 1; i >= 0; --i) Lift(line.move[i]);
    return works;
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
    const int kind = HotKind(attacker);
    std::int32_t candidates[BoardCells];
    std::int32_t count = 0;
    for (int i = 0; i < kindCount[kind]; ++i) {
      const int w = kindList[kind][i];
      for (int j = 0; j < WindowLength; ++j) {
        const std::int32_t p = windows.cellPoint[windows.windowCells[w][j]];
        if (At(p) == Empty && !fiveMarks[p]) {
          fiveMarks[p] = 1;
          candidates[count++] = p;
        }
      }
    }
    std::int32_t best = -1;
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t p = candidates[i];
      fiveMarks[p] = 0;
      if (best != -1 && p > best) continue;
      if (WinningShapeAt(p)) best = p;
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
    ++stats.vcfSearches;
    board.lastColor = defender;
    const std::int32_t* answer =
        vcf.Search(board, limit, keepDeadEnds ? DeadEndTable::Kept : DeadEndTable::Fresh);
    keepDeadEnds = true;
    if (answer == nullptr) {
      if (vcf.IsStopRequested()) {
        // The stones of the path so far are on the board: take them off.
        const std::int32_t* path = vcf.Path();
        for (std::int32_t i = 1; i < SolverStackSize && path[i] != -1; ++i) {
          if (At(path[i]) != Empty) board.cells[windows.pointCell[path[i]]] = Empty;
        }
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
    for (std::int32_t i = 0; i + 1 < n; ++i) board.cells[windows.pointCell[answer[i]]] = Empty;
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

  void CollectSpecial(std::int32_t* out, std::int32_t* count) {
    *count = 0;
    for (std::int32_t p = 0; p < points; ++p) {
      if (At(p) != Empty) continue;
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
    Put(m, attacker);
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
    Lift(m);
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
  struct ReplyFilter {
    const Line* threat;  // the move's line, or null (the block of rule 2)
    bool everyReply;     // every legal point is replayed against the line
    std::uint8_t marks[BoardCells];
  };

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
    if (threat == nullptr) return ReplyKind::Scan;
    // Marks: 1, the reply may break the winning move itself (replayed); 2,
    // it may only make a four of the defender's (then the line fails on the
    // block that the four asks for).
    std::uint8_t* marks = filter->marks;
    std::memset(marks, 0, sizeof(std::uint8_t) * static_cast<std::size_t>(points));
    bool everyReply = threat->count != 1;
    const std::int32_t w = threat->move[0];
    if (!everyReply) {
      std::int32_t first = -1;
      std::int32_t second = -1;
      Judge(attacker, w, -1, &first, &second);
      if (attacker == Black) {
        // An open four: only its two ends and the move's own point break it,
        // unless a White stone could make the point a double three.
        everyReply = MayDoubleThree(w);
        marks[first] = marks[second] = 1;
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
        everyReply = MayDoubleThree(first);
      }
      marks[w] = 1;
      const int hot = HotKind(defender);
      for (int i = 0; i < kindCount[hot] && !everyReply; ++i) {
        const int win = kindList[hot][i];
        for (int j = 0; j < WindowLength; ++j) {
          std::uint8_t& mark = marks[windows.cellPoint[windows.windowCells[win][j]]];
          if (mark == 0) mark = 2;
        }
      }
    }
    filter->everyReply = everyReply;
    return ReplyKind::Scan;
  }

  // 1 when the empty or occupied point p is a reply of a Scan that does not
  // lose at once.
  bool IsReply(const ReplyFilter& filter, std::int32_t p) {
    if (At(p) != Empty) return false;
    if (filter.threat != nullptr) {
      const bool marked = !filter.everyReply;
      if (marked && !filter.marks[p]) {
        ++stats.cutReplies;
        return false;
      }
      Put(p, defender);
      std::int32_t none[1];
      const bool works =
          marked && filter.marks[p] == 2 ? FivePoints(defender, none, 1) == 0 : LineWorks(*filter.threat);
      Lift(p);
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
    const std::int32_t w = Win(limit);
    Lift(reply);
    return w;
  }

  // The last two replies found to refute a move at each limit, the latest
  // first.
  std::int32_t refuters[VctMaxLimit + 1][2];

  // The reply that refuted the move last time, by the position after the
  // move (the defender to move), so that the next limit of the deepening,
  // and a transposition, try it first. Only an order: a stale or colliding
  // hint is tested like any other point.
  HintEntry& Hint() { return hints[Mix(key.bucket ^ salt.bucket) >> (64 - HintBits)]; }
  std::uint32_t HintCheck() const { return static_cast<std::uint32_t>((key.check ^ salt.check) >> 32); }

  // 1 when every reply after the attacker's move (on the board) that does not
  // lose at once leaves a win within limit, 0 not, -1 stopped; threat as for
  // Replies. Only the verdict is asked for, and it is the same in any order of
  // the replies (any refutation decides it; a win needs all), so the likely
  // refutations go first: the last two that refuted a move at this limit,
  // then the one this move met last time (Hint); then the rest in row-major
  // order, each tested as it comes. (Measured on the suite: this order
  // enters fewer nodes than the hint first or either alone.)
  std::int32_t EveryReplyWins(const Line* threat, std::int32_t limit) {
    ReplyFilter filter;
    std::int32_t point = -1;
    switch (PrepareReplies(threat, &filter, &point)) {
      case ReplyKind::DefenderFive:
        return 0;
      case ReplyKind::None:
        return 1;
      case ReplyKind::One:
        return ReplyWins(point, limit);
      case ReplyKind::Scan:
        break;
    }
    HintEntry& hint = Hint();
    const std::uint32_t check = HintCheck();
    std::int32_t early[3] = {refuters[limit][0], refuters[limit][1], -1};
    if (hint.generation == generation && hint.check == check) early[2] = hint.point;
    std::int32_t refutation = -1;
    std::int32_t w = 1;
    for (int i = 0; i < 3 && w == 1; ++i) {
      const std::int32_t p = early[i];
      if (p < 0 || p >= points || (i >= 1 && p == early[0]) || (i == 2 && p == early[1])) continue;
      if (!IsReply(filter, p)) continue;
      w = ReplyWins(p, limit);
      refutation = p;
    }
    for (std::int32_t p = 0; p < points && w == 1; ++p) {
      if (p == early[0] || p == early[1] || p == early[2] || !IsReply(filter, p)) continue;
      w = ReplyWins(p, limit);
      refutation = p;
    }
    if (w == 0) {
      hint = {check, generation, static_cast<std::int16_t>(refutation)};
      if (refuters[limit][0] != refutation) {
        refuters[limit][1] = refuters[limit][0];
        refuters[limit][0] = refutation;
      }
    }
    return w;
  }

  // --- the search -----------------------------------------------------------

  // Whether the attacker to move wins within limit: 1, 0, -1 stopped.
  std::int32_t Win(std::int32_t limit) {
    if (limit < 1) return 0;
    if (Cancelled()) return -1;
    ++stats.nodes;
    if (limit == 1) {
      // A win in one move is found faster than the table is read: limit 1
      // is neither looked up nor stored.
      bool always = false;
      return Decide(1, &always, nullptr);
    }
    if (TableEntry* e = Find(false)) {
      if ((e->winMin != Unknown && limit >= e->winMin) || e->failMax == Always ||
          limit <= e->failMax) {
        ++stats.tableHits;
        return e->winMin != Unknown && limit >= e->winMin ? 1 : 0;
      }
    }
    const std::uint64_t nodesBefore = stats.nodes;
    bool always = false;
    const std::int32_t result = Decide(limit, &always, nullptr);
    if (result < 0) return result;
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
  // limit. move: when not null, the attacker's move by the rules (-1 when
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
        r = EveryReplyWins(nullptr, limit - 1);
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
    for (std::int32_t m = 0; m < points; ++m) {
      if (At(m) != Empty) continue;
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
      }
      const std::int32_t r = EveryReplyWins(&line, limit - 1);
      Lift(m);
      if (r < 0) return r;
      if (r == 1) {
        if (choice) *choice = {m, VctByThreat, line, true};
        return 1;
      }
    }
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
  VctMoveAnswer Answer(std::int32_t move, std::int32_t limit, bool withReply = true);
};
// The 三追い search: iterative deepening over the searcher's Win (in
// vct_searcher.h), with a new generation of its tables at every call.



// ---------------------------------------------------------------------------
// PreviousVctSearcher
// ---------------------------------------------------------------------------

PreviousVctSearcher::PreviousVctSearcher(const std::atomic<std::int32_t>* cancel) : impl(new Impl(cancel)) {
  impl->table = static_cast<TableBucket*>(AllocateZeroedPages(sizeof(TableBucket) * Impl::TableBuckets));
  impl->hints = static_cast<HintEntry*>(AllocateZeroedPages(sizeof(HintEntry) * Impl::HintCount));
  if (impl->table == nullptr || impl->hints == nullptr) {
    FreeTables();
    delete impl;
    throw std::bad_alloc();
  }
}

PreviousVctSearcher::~PreviousVctSearcher() {
  FreeTables();
  delete impl;
}

void PreviousVctSearcher::FreeTables() {
  FreeZeroedPages(impl->table, sizeof(TableBucket) * Impl::TableBuckets);
  FreeZeroedPages(impl->hints, sizeof(HintEntry) * Impl::HintCount);
}

std::int32_t PreviousVctSearcher::Solve(const RenjuBoard& board, std::int32_t maxLimit,
                                std::int32_t threatDepth) {
  impl->Start(board, threatDepth);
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

std::int32_t PreviousVctSearcher::WinsWithin(const RenjuBoard& board, std::int32_t limit,
                                     std::int32_t threatDepth) {
  impl->Start(board, threatDepth);
  if (limit > VctMaxLimit) limit = VctMaxLimit;
  const std::int32_t w = impl->Win(limit);
  return w < 0 ? VctStopped : w;
}

std::int32_t PreviousVctSearcher::SearchDepth() const { return impl->depth.load(); }

const VctCounters& PreviousVctSearcher::Stats() const { return impl->stats; }

// The proof of a 三追い win: every defence the attacker must meet, as a tree
// of nodes, built after the search has found the smallest limit.

std::int32_t PreviousVctSearcher::Impl::NewNode(std::int32_t point, std::int32_t limit, std::int8_t rule) {
  if (proof->nodeCount >= VctProofCapacity) {
    proof->complete = 0;
    return -1;
  }
  const std::int32_t i = proof->nodeCount++;
  proof->nodes[i] = {static_cast<std::int16_t>(point), static_cast<std::int8_t>(limit), rule, -1, -1};
  return i;
}

std::int32_t PreviousVctSearcher::Impl::BuildAttacker(std::int32_t parent, std::int32_t limit) {
  if (Cancelled()) return -1;
  bool always = false;
  Choice choice{};
  const std::int32_t d = Decide(limit, &always, &choice);
  if (d <= 0) return -1;  // stopped (a proven position always decides)
  const std::int32_t node = NewNode(choice.move, limit, choice.rule);
  if (node < 0) return 1;
  proof->nodes[parent].firstChild = node;
  if (choice.rule == VctByFive) return 1;
  Put(choice.move, attacker);
  std::int32_t replies[BoardCells];
  std::int32_t needs[BoardCells];
  std::int32_t refute = -1;
  const std::int32_t n = Replies(choice.hasLine ? &choice.line : nullptr, replies, &refute);
  for (std::int32_t i = 0; i < n; ++i) {
    Put(replies[i], defender);
    needs[i] = Needs(limit - 1);
    Lift(replies[i]);
    if (needs[i] < 0) {
      Lift(choice.move);
      return -1;
    }
  }
  // The order the replies are written in: the main reply first, then the
  // others by the limit they need, largest first, then row-major. The main
  // reply needs the largest limit; among equals a defence (a stone on a
  // point of the threat's own line, or a four) goes before one that is not,
  // so that once every reply loses equally the main line still blocks.
  // The threat the replies meet: the move's own line, or for the block of
  // rule 2 the attacker's VCF were the defender to pass.
  Line own;
  const Line* threat = choice.hasLine ? &choice.line : nullptr;
  if (threat == nullptr && n > 1) {
    const std::int32_t t = FullThreat(limit > 1 ? limit - 1 : 1, &own);
    if (t < 0) {
      Lift(choice.move);
      return -1;
    }
    if (t == 1) threat = &own;
  }
  std::int32_t order[BoardCells];
  bool defence[BoardCells];
  std::int32_t main = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    defence[i] = IsDefence(threat, replies[i]);
    if (main == -1 || needs[i] > needs[main] || (needs[i] == needs[main] && defence[i] && !defence[main])) {
      main = i;
    }
  }
  std::int32_t count = 0;
  if (main >= 0) order[count++] = main;
  for (std::int32_t need = limit - 1; need >= 0; --need) {
    for (std::int32_t i = 0; i < n; ++i) {
      if (i != main && needs[i] == need) order[count++] = i;
    }
  }
  // A reply is written only when no answer written below an earlier reply
  // also wins against it within the limit it needs: such a reply teaches
  // nothing new, and is counted instead.
  std::int32_t answers[BoardCells];
  std::int32_t answerCount = 0;
  std::int32_t previous = -1;
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t i = order[k];
    Put(replies[i], defender);
    std::int32_t beaten = 0;
    for (std::int32_t a = 0; a < answerCount && beaten == 0; ++a) {
      beaten = AnswerWins(answers[a], needs[i]);
    }
    if (beaten != 0) {
      Lift(replies[i]);
      if (beaten < 0) {
        Lift(choice.move);
        return -1;
      }
      ++proof->sameAnswer;
      continue;
    }
    const std::int32_t reply = NewNode(replies[i], needs[i], -1);
    if (reply < 0) {
      Lift(replies[i]);
      break;
    }
    if (previous == -1) {
      proof->nodes[node].firstChild = reply;
    } else {
      proof->nodes[previous].nextSibling = reply;
    }
    previous = reply;
    const std::int32_t b = BuildAttacker(reply, needs[i]);
    Lift(replies[i]);
    if (b < 0) {
      Lift(choice.move);
      return -1;
    }
    const std::int32_t answer = proof->nodes[reply].firstChild;
    if (answer >= 0) answers[answerCount++] = proof->nodes[answer].point;
  }
  Lift(choice.move);
  return 1;
}

bool PreviousVctSearcher::Impl::IsDefence(const Line* threat, std::int32_t reply) {
  if (threat != nullptr) {
    for (std::int32_t k = 0; k < threat->count; ++k) {
      if (threat->move[k] == reply) return true;
    }
  }
  std::int32_t first = -1;
  std::int32_t second = -1;
  const JudgeVerdict v = Judge(defender, reply, -1, &first, &second);
  return v == CorrectFour || v == WinningShape;
}

std::int32_t PreviousVctSearcher::Impl::AnswerWins(std::int32_t move, std::int32_t limit) {
  if (At(move) != Empty) return 0;
  const VctMoveAnswer a = Answer(move, limit, false);
  return a.wins;
}

std::int32_t PreviousVctSearcher::SolveWithProof(const RenjuBoard& board, std::int32_t maxLimit,
                                         std::int32_t threatDepth, VctProof* proof) {
  proof->nodeCount = 0;
  proof->complete = 0;
  proof->limit = 0;
  proof->threatDepth = threatDepth;
  proof->sameAnswer = 0;
  const std::int32_t limit = Solve(board, maxLimit, threatDepth);
  if (limit <= 0) return limit;
  impl->proof = proof;
  proof->nodeCount = 0;
  proof->complete = 1;
  proof->sameAnswer = 0;
  proof->limit = limit;
  proof->threatDepth = impl->threatDepth;
  impl->NewNode(-1, limit, -1);
  if (impl->BuildAttacker(0, limit) < 0) {
    proof->nodeCount = 0;
    proof->complete = 0;
    impl->proof = nullptr;
    return VctStopped;
  }
  impl->proof = nullptr;
  return limit;
}

// The partner's answer (受け手): what one attacker move is, whether it wins
// within the limit, and the defender's reply.

VctMoveAnswer PreviousVctSearcher::Impl::Answer(std::int32_t move, std::int32_t limit, bool withReply) {
  VctMoveAnswer a{VctMoveNeither, 0, -1, 0};
  if (move < 0 || move >= points || At(move) != Empty) return a;
  if (MakesFive(attacker, move)) return {VctMoveWinningShape, 1, -1, 0};
  std::int32_t theirs[2];
  const std::int32_t defenderFives = FivePoints(defender, theirs, 2);
  if (defenderFives >= 1 && move != theirs[0] && (defenderFives == 1 || move != theirs[1])) {
    return {VctMoveNotStopped, 0, theirs[0], 0};
  }
  if (attacker == Black && IsForbidden(board, RowOf(move), ColOf(move))) {
    return {VctMoveForbidden, 0, -1, 0};
  }
  std::int32_t first = -1;
  std::int32_t second = -1;
  const std::int32_t pending = defenderFives == 1 ? theirs[0] : -1;
  const JudgeVerdict v = Judge(attacker, move, pending, &first, &second);
  Line line;
  bool hasLine = false;
  bool tooDeep = false;  // a threat only beyond the moves left: it cannot win within them
  if (v == WinningShape) {
    a.kind = VctMoveWinningShape;
  } else if (v == CorrectFour) {
    a.kind = VctMoveFour;
  } else if (pending != -1) {
    a.kind = VctMoveThreat;  // the forced block
  } else {
    // What the move is does not depend on the moves left: a three is a
    // three also as the last move allowed. It can win only through a
    // threat of at most limit - 1 moves.
    const std::int32_t depthLimit = limit >= 2 && threatDepth > limit - 1 ? limit - 1 : threatDepth;
    Put(move, attacker);
    std::int32_t t = FullThreat(depthLimit, &line);
    if (t == 1) {
      a.kind = VctMoveThreat;
      hasLine = true;
    } else if (t == 0 && depthLimit < threatDepth) {
      Line deeper;
      t = FullThreat(threatDepth, &deeper);
      if (t == 1) {
        a.kind = VctMoveThreat;
        tooDeep = true;
      }
    }
    Lift(move);
    if (t < 0) return {VctMoveNeither, -1, -1, 0};
  }
  Put(move, attacker);
  std::int32_t replies[BoardCells];
  std::int32_t refute = -1;
  if (defenderFives >= 2) {
    // The move blocked one five point; the other is the defender's win.
    Lift(move);
    return {a.kind, 0, move == theirs[0] ? theirs[1] : theirs[0], 0};
  }
  const bool counts =
      (a.kind == VctMoveWinningShape || a.kind == VctMoveFour || a.kind == VctMoveThreat) && !tooDeep;
  const std::int32_t n = Replies(hasLine ? &line : nullptr, replies, &refute);
  std::int32_t verdict = 0;
  if (n < 0) {
    a.reply = refute;
  } else if (!counts || (limit < 2 && n > 0)) {
    // No win: the first reply after which the attacker does not win within
    // what is left, when there is one.
    for (std::int32_t i = 0; i < n && a.reply == -1; ++i) {
      Put(replies[i], defender);
      const std::int32_t w = Win(limit - 1);
      Lift(replies[i]);
      if (w < 0) {
        Lift(move);
        return {a.kind, -1, -1, 0};
      }
      if (w == 0) a.reply = replies[i];
    }
    if (a.kind == VctMoveFour && a.reply == -1) a.reply = first;
  } else {
    verdict = n == 0 ? 1 : AllWin(replies, n, limit - 1, &refute);
    if (verdict < 0) {
      Lift(move);
      return {a.kind, -1, -1, 0};
    }
    if (verdict == 0) {
      a.reply = refute;
    } else if (withReply) {
      for (std::int32_t i = 0; i < n; ++i) {
        Put(replies[i], defender);
        const std::int32_t needs = Needs(limit - 1);
        Lift(replies[i]);
        if (needs < 0) {
          Lift(move);
          return {a.kind, -1, -1, 0};
        }
        if (a.reply == -1 || needs > a.replyNeeds) {
          a.reply = replies[i];
          a.replyNeeds = needs;
        }
      }
      if (a.reply == -1 && a.kind == VctMoveWinningShape && first != -1 && LegalReply(first)) {
        a.reply = first;
        a.replyNeeds = 1;
      }
    }
  }
  Lift(move);
  a.wins = verdict;
  return a;
}

VctMoveAnswer PreviousVctSearcher::AnswerMove(const RenjuBoard& board, std::int32_t move,
                                      std::int32_t limit, std::int32_t threatDepth) {
  impl->Start(board, threatDepth);
  if (limit > VctMaxLimit) limit = VctMaxLimit;
  return impl->Answer(move, limit);
}

VctMoveAnswer PreviousVctSearcher::AnswerMoveWithin(const RenjuBoard& board, std::int32_t move, std::int32_t limit,
                                            std::int32_t widest, std::int32_t threatDepth,
                                            std::int32_t* winsAt) {
  impl->Start(board, threatDepth);
  if (limit > VctMaxLimit) limit = VctMaxLimit;
  if (widest > VctMaxLimit) widest = VctMaxLimit;
  *winsAt = 0;
  VctMoveAnswer a = impl->Answer(move, limit);
  if (a.wins == 1) *winsAt = limit;
  const bool mayWin = a.kind == VctMoveThreat || a.kind == VctMoveFour || a.kind == VctMoveWinningShape;
  if (a.wins != 0 || !mayWin) return a;
  // Wider only after the limit failed: the smallest limit that wins, tested
  // without the longest reply, then answered in full.
  for (std::int32_t wider = limit + 1; wider <= widest; ++wider) {
    const VctMoveAnswer w = impl->Answer(move, wider, false);
    if (w.wins < 0) return w;
    if (w.wins == 1) {
      *winsAt = wider;
      return impl->Answer(move, wider);
    }
    a = w;  // no win: the refutation within widest, as the searcher gives it
  }
  return a;
}

