// The 三追い proof as a composer reads it, on every win of the VCT suite:
// each written line replays as a win, the replies of a move come in the
// order of the limit they need, and no written reply is beaten by the
// answer written below an earlier reply of the same move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/rules.h"
#include "engine/vct.h"
#include "files/formats.h"
#include "puzzle/judge.h"
#include "record/engine_board.h"
#include "record/record.h"
#include "text/text.h"

namespace {

std::int32_t P(std::int32_t row, std::int32_t col) { return row * 15 + col; }

struct Walk {
  VctSearcher* searcher;
  const VctProof* proof;
  std::string file;
  int replies = 0;
};

// The attacker node at index node, on board (the defender moved last).
void CheckAttacker(Walk& w, RenjuBoard& board, std::int32_t node) {
  const VctProof& proof = *w.proof;
  const ProofNode& a = proof.nodes[node];
  // The move wins within its limit, so the line replays as a win.
  const VctMoveAnswer answer = w.searcher->AnswerMove(board, a.point, a.limit, proof.threatDepth);
  ASSERT_EQ(answer.wins, 1) << w.file << ": attacker move " << a.point << " at limit " << a.limit;
  const std::int32_t attacker = board.lastColor ^ 3;
  board[(a.point / 15) * MaxBoardSize + a.point % 15] = attacker;
  std::vector<std::int32_t> answers;
  std::int32_t previousLimit = 1 << 20;
  std::int32_t previousPoint = -1;
  bool first = true;
  for (std::int32_t r = a.firstChild; r >= 0; r = proof.nodes[r].nextSibling) {
    const ProofNode& reply = proof.nodes[r];
    ++w.replies;
    // After the main reply: by the limit needed, largest first, then row-major.
    if (!first) {
      EXPECT_TRUE(reply.limit < previousLimit || (reply.limit == previousLimit && reply.point > previousPoint))
          << w.file << ": reply " << reply.point << " after " << previousPoint;
    }
    const std::int32_t cell = (reply.point / 15) * MaxBoardSize + reply.point % 15;
    board[cell] = attacker ^ 3;
    board.lastColor = attacker ^ 3;
    for (std::int32_t earlier : answers) {
      if (earlier == reply.point) continue;
      const VctMoveAnswer beaten = w.searcher->AnswerMove(board, earlier, reply.limit, proof.threatDepth);
      EXPECT_EQ(beaten.wins, 0) << w.file << ": reply " << reply.point << " is beaten by the earlier answer "
                                << earlier << " within " << static_cast<int>(reply.limit);
    }
    ASSERT_GE(reply.firstChild, 0) << w.file;
    CheckAttacker(w, board, reply.firstChild);
    answers.push_back(proof.nodes[reply.firstChild].point);
    board[cell] = Empty;
    board.lastColor = attacker ^ 3;
    if (!first) {
      previousLimit = reply.limit;
      previousPoint = reply.point;
    } else {
      previousLimit = reply.limit;
      previousPoint = -1;
    }
    first = false;
  }
  board[(a.point / 15) * MaxBoardSize + a.point % 15] = Empty;
  board.lastColor = attacker ^ 3;
}

TEST(VctProofTest, EveryWrittenReplyTeachesSomethingAndEveryLineWins) {
  const std::string folder = std::string(GRIDLET_BENCH_POSITIONS) + "/vct";
  std::ifstream manifest(folder + "/answers.tsv");
  ASSERT_TRUE(manifest.good());
  static VctSearcher searcher(nullptr);
  static VctProof proof;
  int proofs = 0;
  int leftOut = 0;
  std::string line;
  while (std::getline(manifest, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string file, attacker, limit;
    std::getline(fields, file, '\t');
    std::getline(fields, attacker, '\t');
    std::getline(fields, limit, '\t');
    const std::int32_t smallest = std::stoi(limit);
    if (smallest == 0) continue;
    static WCHAR name[4096];
    ASSERT_NE(Utf8ToWide((folder + "/" + file).c_str(), name, 4096), nullptr);
    ASSERT_EQ(LoadRecordFile(name), 1) << file;
    RenjuBoard board;
    CopyGridToBoard(board);
    board.lastColor = attacker == "black" ? White : Black;
    ASSERT_EQ(searcher.SolveWithProof(board, smallest, VctDefaultThreatDepth, &proof), smallest) << file;
    ASSERT_EQ(proof.complete, 1) << file;
    Walk walk{&searcher, &proof, file};
    CheckAttacker(walk, board, proof.nodes[0].firstChild);
    leftOut += proof.sameAnswer;
    ++proofs;
    if (file.rfind("vct08", 0) == 0) {
      // After Black I7 the real defences J6 and K5 are written.
      const ProofNode& i7 = proof.nodes[proof.nodes[0].firstChild];
      ASSERT_EQ(i7.point, P(6, 8));
      std::vector<std::int32_t> points;
      for (std::int32_t r = i7.firstChild; r >= 0; r = proof.nodes[r].nextSibling) points.push_back(proof.nodes[r].point);
      EXPECT_NE(std::find(points.begin(), points.end(), P(5, 9)), points.end()) << "J6";
      EXPECT_NE(std::find(points.begin(), points.end(), P(4, 10)), points.end()) << "K5";
    }
  }
  EXPECT_GE(proofs, 9);
  EXPECT_GT(leftOut, 0) << "some replies are left out as beaten by an earlier answer";
}

}  // namespace

namespace {

// A native record's stones as the start of a puzzle for attacker.
RenjuBoard StartOf(const std::string& native, std::int32_t attacker) {
  static WCHAR text[256];
  for (std::size_t i = 0; i <= native.size(); ++i) text[i] = static_cast<WCHAR>(native.c_str()[i]);
  LoadRecordText(text);
  RenjuBoard board;
  CopyGridToBoard(board);
  board.lastColor = attacker ^ 3;
  return board;
}

std::int32_t Point(const char* name) { return (std::atoi(name + 1) - 1) * 15 + (name[0] - 'A'); }

// The judge and the partner never call a winning move lost: a move that
// wins only in more moves than the puzzle's limit is told apart, and one
// that makes a three is not called neither a three nor a four because no
// move is left after it.
TEST(VctVerdictTest, AMoveThatWinsInMoreMovesIsToldApart) {
  struct Case {
    const char* name;
    const char* record;
    std::int32_t attacker;
    std::vector<const char*> line;
    VctVerdict verdict;
    std::int32_t moveNumber;
    std::int32_t longer;
  };
  // nullptr: the record is the named file of the benchmark positions.
  const Case cases[] = {
      // vcf05: G5 begins a VCF of 11 moves; by threes it wins in 5.
      {"vcf05-black-11moves.txt", nullptr, Black, {"G5"}, VctWinsLonger, 1, 5},
      // slow2: after E3 Black still wins by the four-three at H8.
      {"slow2", "GRIDLET1.10->IhJhKhlHHfHgCcCdmMnNoA", Black, {"E3"}, VctWinsLonger, 1, 3},
      // vct05: an open three as move 4 of 4 is a three, and wins in 5.
      {"vct/vct05-black-4moves.txt", nullptr, Black, {"E4", "D3", "H4", "D4", "H5", "H6", "F6"}, VctWinsLonger, 4,
       5},
      // slow1: E3 is a three (no more "neither"), but White's own three
      // leaves it no win at all.
      {"slow1", "GRIDLET1.10->HfHgHhCcCdlLmMnNoA", Black, {"E3"}, VctCannotWin, 1, 0},
  };
  static VctSearcher searcher(nullptr);
  for (const Case& c : cases) {
    std::string record = c.record != nullptr ? c.record : "";
    if (c.record == nullptr) {
      std::ifstream in(std::string(GRIDLET_BENCH_POSITIONS) + "/" + c.name);
      std::getline(in, record);
    }
    const RenjuBoard start = StartOf(record, c.attacker);
    const std::int32_t limit = searcher.Solve(start, 15, VctDefaultThreatDepth);
    ASSERT_GT(limit, 0) << c.name;
    std::vector<std::int32_t> line;
    for (const char* move : c.line) line.push_back(Point(move));
    std::int32_t n = 0;
    std::int32_t longer = 0;
    const VctVerdict v = searcher.JudgeLine(start, line.data(), static_cast<std::int32_t>(line.size()), limit,
                                            VctDefaultThreatDepth, &n, 15, &longer);
    EXPECT_EQ(v, c.verdict) << c.name;
    EXPECT_EQ(n, c.moveNumber) << c.name;
    EXPECT_EQ(longer, c.longer) << c.name;
    // Within the puzzle's limit alone the move does not win.
    EXPECT_EQ(searcher.JudgeLine(start, line.data(), static_cast<std::int32_t>(line.size()), limit,
                                 VctDefaultThreatDepth, &n),
              VctCannotWin)
        << c.name;
    // The partner defends a move that wins in more moves, and names a
    // refutation only for one that does not win at all.
    RenjuBoard before = start;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      before[(line[i] / 15) * MaxBoardSize + line[i] % 15] = i % 2 == 0 ? c.attacker : c.attacker ^ 3;
    }
    std::int32_t winsAt = 0;
    const std::int32_t left = limit - c.moveNumber + 1;
    const VctMoveAnswer a = searcher.AnswerMoveWithin(before, line.back(), left, 15 - c.moveNumber + 1,
                                                      VctDefaultThreatDepth, &winsAt);
    EXPECT_TRUE(a.kind == VctMoveThreat || a.kind == VctMoveFour) << c.name << ": kind " << a.kind;
    EXPECT_EQ(a.wins, c.verdict == VctWinsLonger ? 1 : 0) << c.name;
    EXPECT_EQ(winsAt, c.longer == 0 ? 0 : c.longer - c.moveNumber + 1) << c.name;
    ASSERT_NE(a.reply, -1) << c.name;
    if (c.verdict != VctWinsLonger) {
      // The reply named refutes the move within the most moves allowed.
      RenjuBoard after = before;
      after[(line.back() / 15) * MaxBoardSize + line.back() % 15] = c.attacker;
      after[(a.reply / 15) * MaxBoardSize + a.reply % 15] = c.attacker ^ 3;
      after.lastColor = c.attacker ^ 3;
      EXPECT_EQ(searcher.WinsWithin(after, 15 - c.moveNumber, VctDefaultThreatDepth), 0) << c.name;
    }
  }
}

}  // namespace
