// The VCF search. The path lives in SolverStack and the position on
// WorkBoard: a move is tried by putting its stone down and taking it off.
//
// The search visits the same tree as the plain one (every empty point of a
// level judged in row-major order, or only the pending block point) and so
// finds the same first winning line, but it skips what cannot change the
// outcome:
// - Dead ends. The search below a level depends only on the stones on the
//   board, the level's pending block point P and the attacker: each level's
//   scan starts from (0, 0) on its first visit. A level whose scan runs out
//   has no win below it, for good; it is stored in DeadEnds under a Zobrist
//   key of (stones, P, attacker), and a four whose child is found there is
//   passed over as its search would have been. A success ends the search, so
//   only failures are ever stored.
// - Points that cannot make a four. A four of colour c through a point E
//   needs a five-cell window through E holding three stones of c and none of
//   the other colour (the cells from E to the completion point and beyond lie
//   in one run of c). The windows' stone counts are kept as stones are put
//   down and lifted; a point without such a window is passed over unjudged.
//   The same counts skip the judgement of a block that cannot make a four.
// - Cheapest test first. A candidate is a four before it is judged for
//   Black's forbidden moves: a point that is no four, or a forbidden one, is
//   passed over alike.
// A four whose block makes a four the attacker cannot stop, and one whose
// child is a known dead end, are passed over within the scan without
// stepping into them; the cancellation flag is read after every real step
// down and back, and a scan between two reads judges at most every point of
// the board once.
#include "puzzle/solver.h"

#include "puzzle/job.h"
#include "rules/rules.h"

static_assert(SolverStackSize >= 1 + 2 * ((15 * 15 + 1) / 2),
              "a path on the 15-line board fills at most 227 entries");

std::int32_t SolverStack[SolverStackSize];
std::int32_t* SolverResult = nullptr;
SolverCounters SolverStats = {0, 0, 0, 0};

namespace {

constexpr std::int32_t CellCount = MaxBoardSize * MaxBoardSize;

// ---------------------------------------------------------------------------
// Zobrist keys
// ---------------------------------------------------------------------------
// Two independent 64-bit keys of the position: the first picks the bucket of
// the dead-end memory, the second is stored there as the check. Stone keys
// are indexed [key][colour][WorkBoard cell] (colour 0 unused); pending keys
// [key][P + 1], so that P = -1 has one too; the attacker key is added when
// White attacks. Fixed numbers from SplitMix64, made at compile time.

constexpr std::uint64_t SplitMix64Step(std::uint64_t* state) {
  std::uint64_t z = (*state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The SplitMix64 finalizer alone: Zobrist keys combine by XOR, so their raw
// bits collide in structured ways; the bucket is taken from mixed bits.
inline std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

struct ZobristTables {
  std::uint64_t stone[2][3][CellCount];
  std::uint64_t pending[2][CellCount + 1];
  std::uint64_t whiteAttacks[2];
};

constexpr ZobristTables MakeZobristTables() {
  ZobristTables t{};
  std::uint64_t state = 0x4752494444c45431ull;
  for (int k = 0; k < 2; ++k) {
    for (int colour = 1; colour <= 2; ++colour) {
      for (int cell = 0; cell < CellCount; ++cell) t.stone[k][colour][cell] = SplitMix64Step(&state);
    }
    for (int p = 0; p <= CellCount; ++p) t.pending[k][p] = SplitMix64Step(&state);
    t.whiteAttacks[k] = SplitMix64Step(&state);
  }
  return t;
}

constexpr ZobristTables Zobrist = MakeZobristTables();

struct Key {
  std::uint64_t bucket;
  std::uint64_t check;
};

// ---------------------------------------------------------------------------
// Dead-end memory
// ---------------------------------------------------------------------------
// A fixed table of 2^DeadEndBucketBits buckets of four entries, one cache
// line each: 4 MiB, 262,144 dead ends. That is a hundred times the largest
// search of the benchmark suite (about 2,200 dead ends) and still fits in
// the processor's last-level cache; a search that outgrows it stays exact
// and only finds some dead ends again. It is never cleared: every search
// takes a new generation and an entry of an older one counts as empty. When
// a bucket is full, the entry that cost least to find is replaced.

constexpr int DeadEndBucketBits = 16;
constexpr int DeadEndWays = 4;

struct DeadEnd {
  std::uint64_t check;      // second key of the level; meaningful only in this generation
  std::uint32_t generation; // search that stored it; 0: never used
  std::uint32_t work;       // levels entered below it, capped
};

struct alignas(64) DeadEndBucket {
  DeadEnd way[DeadEndWays];
};
static_assert(sizeof(DeadEndBucket) == 64, "one bucket is one cache line");

DeadEndBucket DeadEnds[std::size_t{1} << DeadEndBucketBits];
std::uint32_t Generation = 0;

inline DeadEndBucket& BucketOf(const Key& key) {
  return DeadEnds[Mix(key.bucket) >> (64 - DeadEndBucketBits)];
}

inline bool IsDeadEnd(const Key& key) {
  const DeadEndBucket& bucket = BucketOf(key);
  for (const DeadEnd& e : bucket.way) {
    if (e.check == key.check && e.generation == Generation) return true;
  }
  return false;
}

void StoreDeadEnd(const Key& key, std::uint64_t work) {
  DeadEndBucket& bucket = BucketOf(key);
  DeadEnd* target = &bucket.way[0];
  for (DeadEnd& e : bucket.way) {
    if (e.generation != Generation) {
      target = &e;
      break;
    }
    if (e.work < target->work) target = &e;
  }
  target->check = key.check;
  target->generation = Generation;
  target->work = work > 0xffffffffu ? 0xffffffffu : static_cast<std::uint32_t>(work);
  ++SolverStats.memoStores;
}

void NewGeneration() {
  if (++Generation == 0) {
    // After 2^32 searches the tags come round again: forget everything once.
    for (DeadEndBucket& bucket : DeadEnds) {
      for (DeadEnd& e : bucket.way) e.generation = 0;
    }
    Generation = 1;
  }
}

// ---------------------------------------------------------------------------
// Five-cell windows
// ---------------------------------------------------------------------------
// Every run of five cells on the board in one of the four directions is a
// window. WindowStones[w][colour] counts the stones of each colour in window
// w (index 0 unused); HotWindows[colour][cell].line[d] counts the windows of
// direction d through the cell that hold at least three stones of colour and
// none of the other: a four of that colour through the cell lies in a line
// where it is not 0, and a cell where all four are 0 cannot make one.

constexpr int WindowLength = 5;
constexpr int MaxWindows = 2 * MaxBoardSize * (MaxBoardSize - WindowLength + 1) +
                           2 * (MaxBoardSize - WindowLength + 1) * (MaxBoardSize - WindowLength + 1);
constexpr int MaxWindowsPerCell = DirectionCount * WindowLength;

std::int16_t WindowCells[MaxWindows][WindowLength];
std::int16_t CellWindows[CellCount][MaxWindowsPerCell];
std::uint8_t CellWindowCount[CellCount];
std::int32_t WindowsBuiltFor = 0;  // the BoardSize of the lists above, 0: none yet

std::uint8_t WindowStones[MaxWindows][3];
union HotLines {
  std::uint8_t line[DirectionCount];
  std::uint32_t any;  // not 0 when some line is hot
};
static_assert(sizeof(HotLines) == DirectionCount, "four counts read as one word");
HotLines HotWindows[3][CellCount];
std::int8_t WindowDirection[MaxWindows];

// The points a colour's stone could make a four on: bit p of Playable[colour]
// (p a PointIndex) is set when cell p is empty and HotWindows is not 0.
constexpr int PlayableWords = (CellCount + 63) / 64;
std::uint64_t Playable[3][PlayableWords];

// PointIndex to WorkBoard cell, row and column, and back (-1 off the board).
std::int16_t PointCell[CellCount];
std::int8_t PointRow[CellCount];
std::int8_t PointCol[CellCount];
std::int16_t CellPoint[CellCount];

// Bit 0: the window is hot for Black, bit 1: for White, by its stone counts.
struct HotTable {
  std::uint8_t bits[WindowLength + 1][WindowLength + 1];
};
constexpr HotTable MakeHotTable() {
  HotTable t{};
  for (int black = 0; black <= WindowLength; ++black) {
    for (int white = 0; white <= WindowLength; ++white) {
      t.bits[black][white] = static_cast<std::uint8_t>((black >= 3 && white == 0 ? 1 : 0) |
                                                       (white >= 3 && black == 0 ? 2 : 0));
    }
  }
  return t;
}
constexpr HotTable HotBits = MakeHotTable();

inline void SetPlayable(std::int32_t colour, int point, bool on) {
  const std::uint64_t bit = std::uint64_t{1} << (point & 63);
  if (on) {
    Playable[colour][point >> 6] |= bit;
  } else {
    Playable[colour][point >> 6] &= ~bit;
  }
}

void BuildWindows(std::int32_t size) {
  for (std::uint8_t& n : CellWindowCount) n = 0;
  for (std::int16_t& p : CellPoint) p = -1;
  for (std::int32_t row = 0; row < size; ++row) {
    for (std::int32_t col = 0; col < size; ++col) {
      const std::int32_t point = row * size + col;
      PointCell[point] = static_cast<std::int16_t>(row * MaxBoardSize + col);
      PointRow[point] = static_cast<std::int8_t>(row);
      PointCol[point] = static_cast<std::int8_t>(col);
      CellPoint[row * MaxBoardSize + col] = static_cast<std::int16_t>(point);
    }
  }
  int w = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    for (std::int32_t row = 0; row < size; ++row) {
      for (std::int32_t col = 0; col < size; ++col) {
        const std::int32_t lastRow = row + (WindowLength - 1) * DirRow[d];
        const std::int32_t lastCol = col + (WindowLength - 1) * DirCol[d];
        if (lastRow < 0 || lastRow >= size || lastCol < 0 || lastCol >= size) continue;
        for (int k = 0; k < WindowLength; ++k) {
          const int cell = (row + k * DirRow[d]) * MaxBoardSize + col + k * DirCol[d];
          WindowCells[w][k] = static_cast<std::int16_t>(cell);
          WindowDirection[w] = static_cast<std::int8_t>(d);
          CellWindows[cell][CellWindowCount[cell]++] = static_cast<std::int16_t>(w);
        }
        ++w;
      }
    }
  }
  WindowsBuiltFor = size;
}

inline void MarkWindow(int w, std::int32_t colour, int change) {
  const int d = WindowDirection[w];
  for (int k = 0; k < WindowLength; ++k) {
    const int cell = WindowCells[w][k];
    HotLines& hot = HotWindows[colour][cell];
    hot.line[d] = static_cast<std::uint8_t>(hot.line[d] + change);
    if (WorkBoard[cell] == Empty) SetPlayable(colour, CellPoint[cell], hot.any != 0);
  }
}

// Counts a stone of colour in (add 1) or out (add -1) of every window
// through the cell, after WorkBoard has been written.
void CountStone(int cell, std::int32_t colour, int change) {
  for (int k = 0; k < CellWindowCount[cell]; ++k) {
    const int w = CellWindows[cell][k];
    std::uint8_t* stones = WindowStones[w];
    const int before = HotBits.bits[stones[Black]][stones[White]];
    stones[colour] = static_cast<std::uint8_t>(stones[colour] + change);
    const int flipped = before ^ HotBits.bits[stones[Black]][stones[White]];
    if (flipped == 0) continue;
    if (flipped & 1) MarkWindow(w, Black, (before & 1) ? -1 : 1);
    if (flipped & 2) MarkWindow(w, White, (before & 2) ? -1 : 1);
  }
}

// ---------------------------------------------------------------------------
// Search state
// ---------------------------------------------------------------------------

std::int32_t Attacker = Black;
std::int32_t Defender = White;
Key Position;  // the stones on WorkBoard

Key LevelKey(const Key& stones, std::int32_t pending) {
  Key key = stones;
  key.bucket ^= Zobrist.pending[0][pending + 1];
  key.check ^= Zobrist.pending[1][pending + 1];
  if (Attacker == White) {
    key.bucket ^= Zobrist.whiteAttacks[0];
    key.check ^= Zobrist.whiteAttacks[1];
  }
  return key;
}

inline void ToggleKey(Key* key, int cell, std::int32_t colour) {
  key->bucket ^= Zobrist.stone[0][colour][cell];
  key->check ^= Zobrist.stone[1][colour][cell];
}

void Put(int cell, std::int32_t colour) {
  WorkBoard[cell] = colour;
  SetPlayable(Black, CellPoint[cell], false);
  SetPlayable(White, CellPoint[cell], false);
  CountStone(cell, colour, 1);
  ToggleKey(&Position, cell, colour);
}

void Lift(int cell) {
  const std::int32_t colour = WorkBoard[cell];
  WorkBoard[cell] = Empty;
  CountStone(cell, colour, -1);
  SetPlayable(Black, CellPoint[cell], HotWindows[Black][cell].any != 0);
  SetPlayable(White, CellPoint[cell], HotWindows[White][cell].any != 0);
  ToggleKey(&Position, cell, colour);
}

void SetUpSearch(std::int32_t size) {
  if (WindowsBuiltFor != size) BuildWindows(size);
  for (auto& stones : WindowStones) stones[0] = stones[1] = stones[2] = 0;
  for (auto& counts : HotWindows) {
    for (HotLines& hot : counts) hot.any = 0;
  }
  for (auto& words : Playable) {
    for (std::uint64_t& word : words) word = 0;
  }
  Position = {0, 0};
  for (std::int32_t row = 0; row < size; ++row) {
    for (std::int32_t col = 0; col < size; ++col) {
      const int cell = row * MaxBoardSize + col;
      const std::int32_t colour = WorkBoard[cell];
      if (colour == Empty) continue;
      CountStone(cell, colour, 1);
      ToggleKey(&Position, cell, colour);
    }
  }
  NewGeneration();
}

// One level of the path: what is needed to store it as a dead end and to
// take it up again when the search comes back to it.
struct Level {
  Key key;                  // stones, pending point and attacker on entry
  std::int32_t pending;     // P, or -1
  std::uint64_t nodesBefore;  // SolverStats.nodes on entry
};

// Level L's reply sits in entry 2L; a full 19 x 19 board reaches L = 180.
constexpr int MaxLevels = SolverStackSize / 2 + 1;
Level Levels[MaxLevels];

// The outcome of one candidate.
constexpr int PassOver = 0;  // no four, forbidden, refuted, or a known dead end
constexpr int StepDown = 1;  // a four whose line is to be searched
constexpr int Win = 2;       // a four that cannot be blocked

struct Step {
  std::int32_t block;    // the four's completion point, the defender's reply
  std::int32_t pending;  // the completion point of the block's own four, or -1
  Key key;               // the level the reply opens
};

inline void SplitCell(std::int32_t point, std::int32_t* row, std::int32_t* col) {
  *row = PointRow[point];
  *col = PointCol[point];
}

// CountFours of the stone at (row, col), leaving out the lines that had no
// hot window for colour before the stone came: they hold no completion
// point, so they would add nothing and leave the pair alone.
std::int32_t FoursInHotLines(std::int32_t colour, std::int32_t row, std::int32_t col, int cell,
                             std::int32_t* firstPoint, std::int32_t* secondPoint) {
  *firstPoint = -1;
  *secondPoint = -1;
  const HotLines& hot = HotWindows[colour][cell];
  std::int32_t total = 0;
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    if (hot.line[d] != 0) total += FourPointsInDirection(colour, row, col, d, firstPoint, secondPoint);
  }
  return total;
}

// Judges the attacker's stone at point as JudgeStep does, and a four's block
// as the search would on stepping down; leaves WorkBoard as it found it.
int TryCandidate(std::int32_t point, Step* step) {
  ++SolverStats.candidates;
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitCell(point, &row, &col);
  const int cell = row * MaxBoardSize + col;
  const std::int32_t attacker = Attacker;
  const std::int32_t defender = Defender;
  WorkBoard[cell] = attacker;
  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  int outcome = PassOver;
  if (FoursInHotLines(attacker, row, col, cell, &firstPoint, &secondPoint) == 0 ||
      (attacker == Black && IsForbidden(row, col))) {
    outcome = PassOver;
  } else if (secondPoint != -1) {
    outcome = Win;  // two completion points: one block cannot stop them
  } else {
    std::int32_t blockRow = 0;
    std::int32_t blockCol = 0;
    SplitCell(firstPoint, &blockRow, &blockCol);
    const int blockCell = blockRow * MaxBoardSize + blockCol;
    if (attacker == White && IsForbidden(blockRow, blockCol)) {
      outcome = Win;  // Black may not block there
    } else {
      // The block. For a Black defender it is never forbidden here: the
      // attacker's four would have been a win. It makes a four only where a
      // window through it was hot for the defender before the attacker's
      // stone came (that stone can only cool windows).
      outcome = StepDown;
      Key child = Position;
      ToggleKey(&child, cell, attacker);
      ToggleKey(&child, blockCell, defender);
      // Most blocks make no four: fetch that child's bucket while the block
      // is judged.
      __builtin_prefetch(&BucketOf(LevelKey(child, -1)));
      std::int32_t pending = -1;
      if (HotWindows[defender][blockCell].any != 0) {
        WorkBoard[blockCell] = defender;
        std::int32_t blockFirst = -1;
        std::int32_t blockSecond = -1;
        if (FoursInHotLines(defender, blockRow, blockCol, blockCell, &blockFirst, &blockSecond) !=
            0) {
          if (blockSecond != -1) {
            outcome = PassOver;  // the block made a four the attacker cannot stop
          } else if (defender == White) {
            std::int32_t r = 0;
            std::int32_t c = 0;
            SplitCell(blockFirst, &r, &c);
            if (IsForbidden(r, c)) outcome = PassOver;  // nor block it on a forbidden point
          }
          pending = blockFirst;
        }
        WorkBoard[blockCell] = Empty;
      }
      if (outcome == StepDown) {
        step->key = LevelKey(child, pending);
        step->block = firstPoint;
        step->pending = pending;
        if (IsDeadEnd(step->key)) {
          ++SolverStats.memoHits;
          outcome = PassOver;
        }
      }
    }
  }
  WorkBoard[cell] = Empty;
  return outcome;
}

inline int CellOf(std::int32_t point) { return PointCell[point]; }

// The first point from on (in row-major order) where the attacker's stone
// could make a four, or -1.
inline std::int32_t NextPlayable(std::int32_t from, std::int32_t points) {
  if (from >= points) return -1;
  const std::uint64_t* words = Playable[Attacker];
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

}  // namespace

std::int32_t* RunVcfSearch() {
  const std::int32_t size = BoardSize;
  const std::int32_t points = size * size;
  Attacker = GetLastColor() ^ 3;
  Defender = Attacker ^ 3;
  for (std::int32_t& entry : SolverStack) entry = -1;
  SolverStats = {0, 0, 0, 0};

  std::int32_t firstPoint = -1;
  std::int32_t secondPoint = -1;
  // The entry test has made sure the defender has at most one four, with a
  // single completion point.
  if (CountFoursOnBoard(Defender, &firstPoint, &secondPoint) != 0) SolverStack[0] = firstPoint;
  SetUpSearch(size);
  if (IsCancelRequested()) return nullptr;

  std::int32_t level = 0;
  std::int32_t resume = 0;  // PointIndex from which this level's scan goes on
  std::int32_t pending = SolverStack[0];
  Levels[0] = {LevelKey(Position, pending), pending, 0};
  SolverStats.nodes = 1;
  for (;;) {
    // Find the attacker's next move at this level.
    int outcome = PassOver;
    std::int32_t point = 0;
    Step step{};
    if (pending != -1) {
      // The block is the only candidate, and only on the first visit.
      if (resume == 0) {
        point = pending;
        outcome = TryCandidate(point, &step);
      }
    } else {
      for (point = NextPlayable(resume, points); point != -1;
           point = NextPlayable(point + 1, points)) {
        outcome = TryCandidate(point, &step);
        if (outcome != PassOver) break;
      }
    }

    if (outcome == Win) {
      // The winning stone is not left on WorkBoard.
      SolverStack[2 * level + 1] = point;
      return &SolverStack[1];
    }

    if (outcome == StepDown) {
      SolverStack[2 * level + 1] = point;
      SolverStack[2 * level + 2] = step.block;
      Put(CellOf(point), Attacker);
      Put(CellOf(step.block), Defender);
      ++level;
      ++SolverStats.nodes;
      Levels[level] = {step.key, step.pending, SolverStats.nodes};
      pending = step.pending;
      resume = 0;
      if (IsCancelRequested()) return nullptr;
      continue;
    }

    // The scan ran out: this level is a dead end for good.
    if (level == 0) return nullptr;  // no VCF
    StoreDeadEnd(Levels[level].key, SolverStats.nodes - Levels[level].nodesBefore);
    const std::int32_t move = SolverStack[2 * level - 1];
    Lift(CellOf(SolverStack[2 * level]));
    Lift(CellOf(move));
    // Past the last column the scan goes on with the next row.
    resume = move + 1;
    --level;
    pending = Levels[level].pending;
    SolverStack[2 * level + 1] = -1;
    SolverStack[2 * level + 2] = -1;
    if (IsCancelRequested()) return nullptr;
  }
}

DWORD SolverThreadProc(void* parameter) {
  SolverResult = RunVcfSearch();
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}
