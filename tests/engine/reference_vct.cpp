// The definition of a 三追い win, transcribed.
#include "reference_vct.h"

#include <cstdio>
#include <cstring>

#include "engine/rules.h"
#include "puzzle/judge.h"
#include "reference_solver.h"

// Decides by plain recursion whether the attacker to move wins within a number of moves, and
// builds the tree that proves it. Decide picks the attacker's move, AllReplies tries the
// defender's answers, and each answer goes back through Win to Decide with one move fewer. The
// recursion shares WorkBoard and the file-level variables below, so a function that puts a stone
// down must take it off before the position is used again. Once GaveUp is set, a false result no
// longer means that there is no win; ReferenceVctSolve checks the flag before it reports anything.
std::uint64_t ReferenceVctSteps = 0;

namespace {

struct Line {
  // Moves alternate from the attacker's: in a line of 5, indices 0, 2 and 4 are the attacker's and
  // 1 and 3 the defender's blocks.
  std::int32_t move[2 * VctMaxLimit + 2];
  std::int32_t count;
};

std::int32_t Attacker = Black;
std::int32_t Defender = White;
std::int32_t ThreatDepth = 1;
std::uint64_t Budget = 0;
bool GaveUp = false;
VctProof* Proof = nullptr;

// Points number the BoardSize square row by row, while the cells are stored with a stride of
// MaxBoardSize, so a point must not index the cells directly.
std::int32_t& CellOf(std::int32_t point) {
  return WorkBoard[(point / BoardSize) * MaxBoardSize + point % BoardSize];
}

bool MakesFive(std::int32_t colour, std::int32_t point) {
  for (std::int32_t d = 0; d < DirectionCount; ++d) {
    const std::int32_t n = LineLength(d, colour, point / BoardSize, point % BoardSize);
    // Exactly five wins for both colours, a longer row for White only: a move that makes six is a
    // five point for White and not for Black.
    if (n == 5 || (colour == White && n > 5)) return true;
  }
  return false;
}

// Counts the points where colour would make five at once. The lowest such point goes to first,
// which is left untouched when there is none, so callers preset it to -1.
std::int32_t FivePoints(std::int32_t colour, std::int32_t* first) {
  std::int32_t n = 0;
  for (std::int32_t p = 0; p < BoardSize * BoardSize; ++p) {
    if (CellOf(p) != Empty || !MakesFive(colour, p)) continue;
    if (n++ == 0 && first != nullptr) *first = p;
  }
  return n;
}

// An empty point, and for Black not forbidden (a five never is).
bool Legal(std::int32_t colour, std::int32_t point) {
  if (CellOf(point) != Empty) return false;
  return colour != Black || !IsForbiddenPoint(point / BoardSize, point % BoardSize);
}

// The VCF of at most limit moves, the attacker's five point first.
bool Vcf(std::int32_t limit, Line* line) {
  if (limit < 1) return false;
  std::int32_t five = -1;
  if (FivePoints(Attacker, &five) != 0) {
    line->move[0] = five;
    line->count = 1;
    return true;
  }
  // One block cannot stop two five points, and the attacker has no five of its own here.
  if (FivePoints(Defender, nullptr) >= 2) return false;
  static std::int32_t saved[MaxBoardSize * MaxBoardSize];
  // The search runs on WorkBoard itself, so the cells and the last colour are put back afterwards,
  // whatever the result. One static buffer is enough because Vcf never calls itself.
  std::memcpy(saved, WorkBoard.cells, sizeof saved);
  const std::int32_t colour = GetLastColor();
  SetLastColor(Defender);
  const std::int32_t found = ReferenceVcfSearch(200000, limit);
  SetLastColor(colour);
  std::memcpy(WorkBoard.cells, saved, sizeof saved);
  // A search cut short proves neither a win nor its absence, so the whole solve is given up rather
  // than this taken as a no.
  if (found == ReferenceTooLong) GaveUp = true;
  if (found != ReferenceFound) return false;
  line->count = 0;
  // The moves start at index 1 of the stack and end before the -1.
  for (std::int32_t i = 1; ReferenceStack[i] != -1; ++i) line->move[line->count++] = ReferenceStack[i];
  return true;
}

// Leaves the stone on the board for the caller to remove. The result is in verdict, as the return
// value is true in every case; first carries the five point to be met on the way in and the
// blocking point on the way out.
bool Judged(std::int32_t colour, std::int32_t point, std::int32_t* first, std::int32_t* second,
            JudgeVerdict* verdict) {
  CellOf(point) = colour;
  *verdict = JudgeStep(colour, point / BoardSize, point % BoardSize, first, second);
  return true;
}

// The line replayed from the position: the same fours, the same blocks, the
// winning shape at its end; or one five point that still is one.
bool LineWorks(const Line& line) {
  if (line.count == 1 && CellOf(line.move[0]) == Empty && MakesFive(Attacker, line.move[0])) return true;
  std::int32_t pending = -1;
  const std::int32_t fives = FivePoints(Defender, &pending);
  if (fives >= 2) return false;
  if (fives == 0) pending = -1;
  std::int32_t placed[2 * VctMaxLimit + 2];
  std::int32_t n = 0;
  bool works = false;
  for (std::int32_t i = 0; i < line.count; i += 2) {
    const std::int32_t a = line.move[i];
    // The line breaks if the reply took this point, or if the defender threatens five somewhere
    // other than where the line plays.
    if (CellOf(a) != Empty || (pending != -1 && a != pending)) break;
    std::int32_t first = pending;
    std::int32_t second = -1;
    JudgeVerdict v = 0;
    Judged(Attacker, a, &first, &second, &v);
    placed[n++] = a;
    if (i + 1 >= line.count) {
      works = v == WinningShape;
      break;
    }
    const std::int32_t b = line.move[i + 1];
    // The block must still be forced and at the same point, or the defender need not follow the
    // line.
    if (v != CorrectFour || first != b) break;
    std::int32_t blockFirst = b;
    std::int32_t blockSecond = -1;
    JudgeVerdict g = 0;
    Judged(Defender, b, &blockFirst, &blockSecond, &g);
    placed[n++] = b;
    if (g >= WinningShape) break;
    // A block that itself makes a four dictates where the attacker's next move must go.
    pending = g == CorrectFour ? blockFirst : -1;
  }
  while (n > 0) CellOf(placed[--n]) = Empty;
  return works;
}

bool Win(std::int32_t limit);

// The replies after the attacker's move (on the board) that do not lose at
// once, in row-major order; -1 when the defender makes five.
std::int32_t Replies(const Line* threat, std::int32_t* out) {
  if (FivePoints(Defender, nullptr) != 0) return -1;
  std::int32_t n = 0;
  for (std::int32_t r = 0; r < BoardSize * BoardSize; ++r) {
    if (!Legal(Defender, r)) continue;
    CellOf(r) = Defender;
    // The reply stays on the board during both tests, so a reply on the line or one that makes a
    // four can break the threat.
    const bool atOnce = FivePoints(Attacker, nullptr) != 0 || (threat != nullptr && LineWorks(*threat));
    CellOf(r) = Empty;
    if (!atOnce) out[n++] = r;
  }
  return n;
}

// Every legal reply leaves a win within limit.
bool AllReplies(const Line* threat, std::int32_t limit) {
  // No attacker moves are left, so a single legal reply refutes the win; it holds only if the
  // defender cannot move at all.
  if (limit < 1) {
    for (std::int32_t r = 0; r < BoardSize * BoardSize; ++r) {
      if (Legal(Defender, r)) return false;
    }
    return true;
  }
  static std::int32_t lists[2 * VctMaxLimit + 2][MaxBoardSize * MaxBoardSize];
  // Each nested call has a smaller limit, so a row per limit keeps an outer call's list intact
  // while the inner ones run.
  std::int32_t* replies = lists[limit];
  const std::int32_t n = Replies(threat, replies);
  if (n < 0) return false;
  // With an empty list the loop is skipped and the attacker wins, since every legal reply lost at
  // once.
  for (std::int32_t i = 0; i < n; ++i) {
    CellOf(replies[i]) = Defender;
    const bool w = Win(limit);
    CellOf(replies[i]) = Empty;
    if (!w) return false;
  }
  return true;
}

// The rules in order; the attacker's move and its rule when it wins.
bool Decide(std::int32_t limit, std::int32_t* move, std::int8_t* rule, Line* threat, bool* hasLine) {
  *hasLine = false;
  if (limit < 1) return false;
  // The count is raised before the test, so a budget of 0 is not matched by the first node and
  // sets no bound. With a budget of 100, the 100th node gives up.
  if (++ReferenceVctSteps == Budget) GaveUp = true;
  if (GaveUp) return false;
  std::int32_t five = -1;
  if (FivePoints(Attacker, &five) != 0) {
    *move = five;
    *rule = VctByFive;
    return true;
  }
  std::int32_t f = -1;
  const std::int32_t theirs = FivePoints(Defender, &f);
  if (theirs >= 2) return false;
  Line line;
  if (Vcf(limit, &line)) {
    *move = line.move[0];
    *rule = VctByVcf;
    return true;
  }
  if (theirs == 1) {
    // Black may be forbidden to play the only blocking point, and then the defender's five cannot
    // be stopped.
    if (!Legal(Attacker, f)) return false;
    CellOf(f) = Attacker;
    const bool w = AllReplies(nullptr, limit - 1);
    CellOf(f) = Empty;
    *move = f;
    *rule = VctByBlock;
    return w;
  }
  // The threatened VCF must fit in the moves left after this one: with ThreatDepth 3 and limit 3
  // the depth is 2. At limit 1 it is 0, for which Vcf fails, so no quiet move wins.
  const std::int32_t depth = ThreatDepth < limit - 1 ? ThreatDepth : limit - 1;
  for (std::int32_t m = 0; m < BoardSize * BoardSize && !GaveUp; ++m) {
    if (!Legal(Attacker, m)) continue;
    CellOf(m) = Attacker;
    Line own;
    bool w = Vcf(depth, &own);
    if (w) w = AllReplies(&own, limit - 1);
    CellOf(m) = Empty;
    if (w) {
      *move = m;
      *rule = VctByThreat;
      *threat = own;
      *hasLine = true;
      return true;
    }
  }
  return false;
}

bool Win(std::int32_t limit) {
  std::int32_t move = -1;
  std::int8_t rule = -1;
  Line threat;
  bool hasLine = false;
  return Decide(limit, &move, &rule, &threat, &hasLine);
}

// Smallest limit up to most at which the attacker to move wins, or 0 if there is none. Trying
// limits upwards makes the first success the smallest.
std::int32_t Needs(std::int32_t most) {
  for (std::int32_t l = 1; l <= most; ++l) {
    if (Win(l)) return l;
  }
  return 0;
}

std::int32_t NewNode(std::int32_t point, std::int32_t limit, std::int8_t rule) {
  if (Proof->nodeCount >= VctProofCapacity) {
    // A full proof is only marked incomplete; the nodes already stored remain, and callers must
    // stop at -1.
    Proof->complete = 0;
    return -1;
  }
  const std::int32_t i = Proof->nodeCount++;
  Proof->nodes[i] = {static_cast<std::int16_t>(point), static_cast<std::int8_t>(limit), rule, -1, -1};
  return i;
}

// The attacker's move a (to move now, a empty) wins within limit, by the
// definition: a five; the only move against one defender five point, and
// every reply then wins within limit - 1; or a threat and every reply not
// lost at once wins within limit - 1. With one move left only a five or the
// winning shape wins.
bool MoveWins(std::int32_t a, std::int32_t limit) {
  if (!Legal(Attacker, a)) return false;
  if (MakesFive(Attacker, a)) return true;
  std::int32_t f = -1;
  const std::int32_t theirs = FivePoints(Defender, &f);
  if (theirs >= 2 || (theirs == 1 && a != f)) return false;
  bool w = false;
  // AllReplies with limit 0 would count even replies that lose at once as refutations, so the last
  // move is judged by its shape instead.
  if (limit <= 1) {
    std::int32_t first = theirs == 1 ? f : -1;
    std::int32_t second = -1;
    JudgeVerdict v = 0;
    Judged(Attacker, a, &first, &second, &v);
    w = v == WinningShape;
  } else if (theirs == 1) {
    CellOf(a) = Attacker;
    w = AllReplies(nullptr, limit - 1);
  } else {
    CellOf(a) = Attacker;
    Line own;
    w = Vcf(ThreatDepth < limit - 1 ? ThreatDepth : limit - 1, &own) && AllReplies(&own, limit - 1);
  }
  CellOf(a) = Empty;
  return w;
}

// A stone on a point of the threat's line, or a four of the defender's.
bool IsDefence(const Line* threat, std::int32_t r) {
  for (std::int32_t k = 0; threat != nullptr && k < threat->count; ++k) {
    if (threat->move[k] == r) return true;
  }
  std::int32_t first = -1;
  std::int32_t second = -1;
  JudgeVerdict v = 0;
  // Judged puts the stone down, so r must be empty on entry, and it is cleared again below.
  Judged(Defender, r, &first, &second, &v);
  CellOf(r) = Empty;
  return v == CorrectFour || v == WinningShape;
}

// Adds the attacker's winning move under parent, then the defender's replies as siblings below it,
// and recurses under each. The reply of parent must already be on the board; nothing is added if
// Decide finds no win.
void Build(std::int32_t parent, std::int32_t limit) {
  std::int32_t move = -1;
  std::int8_t rule = -1;
  Line threat;
  bool hasLine = false;
  if (!Decide(limit, &move, &rule, &threat, &hasLine)) return;
  const std::int32_t node = NewNode(move, limit, rule);
  if (node < 0) return;
  Proof->nodes[parent].firstChild = node;
  if (rule == VctByFive) return;
  CellOf(move) = Attacker;
  std::int32_t replies[MaxBoardSize * MaxBoardSize];
  std::int32_t needs[MaxBoardSize * MaxBoardSize];
  const std::int32_t n = Replies(hasLine ? &threat : nullptr, replies);
  // The block of rule 2 meets the attacker's VCF were the defender to pass.
  Line own;
  const Line* meets = hasLine ? &threat : nullptr;
  if (meets == nullptr && n > 1 && Vcf(limit > 1 ? limit - 1 : 1, &own)) meets = &own;
  // The main reply: the largest need, a defence first among equals, then
  // row-major; the rest by need, largest first, then row-major.
  std::int32_t main = -1;
  bool mainDefends = false;
  for (std::int32_t i = 0; i < n; ++i) {
    CellOf(replies[i]) = Defender;
    needs[i] = Needs(limit - 1);
    CellOf(replies[i]) = Empty;
    const bool defends = IsDefence(meets, replies[i]);
    // With limit 4, needs 2, 3, 3, 1 and only the third reply a defence, main moves from 0 to 1 to
    // 2, and the order below becomes 2, 1, 0, 3.
    if (main == -1 || needs[i] > needs[main] || (needs[i] == needs[main] && defends && !mainDefends)) {
      main = i;
      mainDefends = defends;
    }
  }
  std::int32_t order[MaxBoardSize * MaxBoardSize];
  std::int32_t count = 0;
  if (main >= 0) order[count++] = main;
  for (std::int32_t need = limit - 1; need >= 0; --need) {
    for (std::int32_t i = 0; i < n; ++i) {
      if (i != main && needs[i] == need) order[count++] = i;
    }
  }
  std::int32_t answers[MaxBoardSize * MaxBoardSize];
  std::int32_t answerCount = 0;
  std::int32_t previous = -1;
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t i = order[k];
    CellOf(replies[i]) = Defender;
    bool beaten = false;
    // A reply already beaten by an answer given to an earlier sibling, within this reply's own
    // need, gets no node and is only counted. The order of replies therefore decides which nodes
    // exist.
    for (std::int32_t a = 0; a < answerCount && !beaten; ++a) beaten = MoveWins(answers[a], needs[i]);
    if (beaten) {
      CellOf(replies[i]) = Empty;
      ++Proof->sameAnswer;
      continue;
    }
    const std::int32_t reply = NewNode(replies[i], needs[i], -1);
    if (reply < 0) {
      CellOf(replies[i]) = Empty;
      break;
    }
    if (previous == -1) {
      Proof->nodes[node].firstChild = reply;
    } else {
      Proof->nodes[previous].nextSibling = reply;
    }
    previous = reply;
    Build(reply, needs[i]);
    CellOf(replies[i]) = Empty;
    // The child is missing when the proof filled up before the answer could be stored.
    const std::int32_t answer = Proof->nodes[reply].firstChild;
    if (answer >= 0) answers[answerCount++] = Proof->nodes[answer].point;
  }
  CellOf(move) = Empty;
}

}  // namespace

std::int32_t ReferenceVctSolve(std::int32_t maxLimit, std::int32_t threatDepth,
                               std::uint64_t stepBudget, VctProof* proof) {
  Defender = GetLastColor();
  // Switches colour, which relies on the values of Black and White giving 3 when xored.
  Attacker = Defender ^ 3;
  ThreatDepth = threatDepth < 1 ? 1 : threatDepth;
  Budget = stepBudget;
  GaveUp = false;
  ReferenceVctSteps = 0;
  if (proof != nullptr) {
    proof->nodeCount = 0;
    proof->complete = 0;
    proof->limit = 0;
    proof->threatDepth = ThreatDepth;
    proof->sameAnswer = 0;
  }
  std::int32_t found = VctNone;
  for (std::int32_t limit = 1; limit <= maxLimit; ++limit) {
    if (Win(limit)) {
      found = limit;
      break;
    }
    if (GaveUp) return ReferenceVctGaveUp;
  }
  // A win can be found even though some search inside it was cut short; it is not reported either.
  if (GaveUp) return ReferenceVctGaveUp;
  if (found != VctNone && proof != nullptr) {
    Proof = proof;
    proof->complete = 1;
    proof->limit = found;
    // The root must be node 0, as Build is told to hang the first move there. It holds no move,
    // hence point and rule -1.
    NewNode(-1, found, -1);
    Build(0, found);
    Proof = nullptr;
    // Building the proof runs Decide again and draws on the same step budget, so it can still give
    // up after the limit was found.
    if (GaveUp) return ReferenceVctGaveUp;
  }
  return found;
}

std::int32_t CompareVctWithReference(VctSearcher& searcher, std::int32_t maxLimit,
                                     std::int32_t threatDepth, std::uint64_t stepBudget,
                                     const char** report) {
  static char text[256];
  static VctProof expected;
  static VctProof actual;
  *report = "";
  // The searcher is handed the board alone, so the defender's colour has to be stored in it first.
  WorkBoard.lastColor = GetLastColor();
  const std::int32_t want = ReferenceVctSolve(maxLimit, threatDepth, stepBudget, &expected);
  if (want == ReferenceVctGaveUp) return ReferenceGaveUp;
  const std::int32_t got = searcher.SolveWithProof(WorkBoard, maxLimit, threatDepth, &actual);
  if (got != want) {
    std::snprintf(text, sizeof text, "smallest limit %d, reference %d", static_cast<int>(got),
                  static_cast<int>(want));
    *report = text;
    return SearchesDiffer;
  }
  // Without a win there is no proof to compare.
  if (want <= 0) return SearchesAgree;
  if (actual.nodeCount != expected.nodeCount || actual.complete != expected.complete) {
    std::snprintf(text, sizeof text, "proof of %d nodes (complete %d), reference %d (complete %d)",
                  static_cast<int>(actual.nodeCount), static_cast<int>(actual.complete),
                  static_cast<int>(expected.nodeCount), static_cast<int>(expected.complete));
    *report = text;
    return SearchesDiffer;
  }
  // The node counts are equal by now, so one index serves both proofs. Child and sibling indices
  // are compared too, so the same tree stored in another order counts as a difference.
  for (std::int32_t i = 0; i < expected.nodeCount; ++i) {
    const ProofNode& a = actual.nodes[i];
    const ProofNode& e = expected.nodes[i];
    if (a.point != e.point || a.limit != e.limit || a.rule != e.rule || a.firstChild != e.firstChild ||
        a.nextSibling != e.nextSibling) {
      std::snprintf(text, sizeof text,
                    "proof node %d: point %d limit %d rule %d child %d sibling %d, reference point %d "
                    "limit %d rule %d child %d sibling %d",
                    static_cast<int>(i), a.point, a.limit, a.rule, static_cast<int>(a.firstChild),
                    static_cast<int>(a.nextSibling), e.point, e.limit, e.rule,
                    static_cast<int>(e.firstChild), static_cast<int>(e.nextSibling));
      *report = text;
      return SearchesDiffer;
    }
  }
  return SearchesAgree;
}
