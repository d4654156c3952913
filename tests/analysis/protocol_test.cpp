// The engine protocol's parsing and the session, on transcripts: what the
// session sends, and what it makes of what an engine says.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "analysis/protocol.h"

namespace {

// Feeds literal engine output to ParseEngineLine and, through a LineSplitter, to an EngineSession,
// with no process and no real clock: time is the number a test passes in. The line tests look at
// one parsed line each. The session tests go through BeginSession, the engine's OK, a position and
// the engine's answer in that order, and compare the commands left in the outgoing buffer. Reading
// that buffer also empties it, so a comparison covers only what was sent since the last read.
// Points are cell indexes, row times 15 plus column: 8,7 is 113.
std::int32_t Pt(int x, int y) { return y * 15 + x; }

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

struct LineCase {
  const char* line;
  EngineLineKind kind;
  EngineInfoKey key;
  // Compared only for INFO lines whose key carries a number; elsewhere the 0 is a filler.
  long long number;
  // Compared only for Move and Suggest, where -1 means a well-formed point off the board.
  std::int32_t point;
};

TEST(EngineLineTest, KindsOfLines) {
  // Near misses matter as much as good lines. Columns and rows run from 0 to 14, so "15,0" is
  // still a Move but has no point, while "8,7,1" is no move at all. A node count too long for the
  // type stops at eighteen nines, but a PV rank of 2147483647 turns the key into OtherKey. FORBID
  // needs its closing full stop.
  const LineCase cases[] = {
      {"OK", EngineLineKind::Ok, EngineInfoKey::None, 0, -1},
      {"ok\r", EngineLineKind::Ok, EngineInfoKey::None, 0, -1},
      {"OKAY", EngineLineKind::Other, EngineInfoKey::None, 0, -1},
      {"ERROR unsupported size", EngineLineKind::Error, EngineInfoKey::None, 0, -1},
      {"UNKNOWN YXNBEST", EngineLineKind::Unknown, EngineInfoKey::None, 0, -1},
      {"MESSAGE hello", EngineLineKind::Message, EngineInfoKey::None, 0, -1},
      {"MESSAGE REALTIME BEST 9,7", EngineLineKind::Realtime, EngineInfoKey::None, 0, -1},
      {"DEBUG x", EngineLineKind::Debug, EngineInfoKey::None, 0, -1},
      {"SUGGEST 3,4", EngineLineKind::Suggest, EngineInfoKey::None, 0, Pt(3, 4)},
      {"8,7", EngineLineKind::Move, EngineInfoKey::None, 0, Pt(8, 7)},
      {" 14 , 0 ", EngineLineKind::Move, EngineInfoKey::None, 0, Pt(14, 0)},
      {"15,0", EngineLineKind::Move, EngineInfoKey::None, 0, -1},
      {"8,7,1", EngineLineKind::Other, EngineInfoKey::None, 0, -1},
      {"8,", EngineLineKind::Other, EngineInfoKey::None, 0, -1},
      {"INFO PV 2", EngineLineKind::Info, EngineInfoKey::PvStart, 2, -1},
      {"INFO PV DONE", EngineLineKind::Info, EngineInfoKey::PvDone, 0, -1},
      {"INFO PV x", EngineLineKind::Info, EngineInfoKey::OtherKey, 0, -1},
      {"INFO PV 2147483647", EngineLineKind::Info, EngineInfoKey::OtherKey, 0, -1},
      {"INFO NODES 99999999999999999999999", EngineLineKind::Info, EngineInfoKey::Nodes, 999999999999999999LL, -1},
      {"INFO DEPTH 16", EngineLineKind::Info, EngineInfoKey::Depth, 16, -1},
      {"INFO NODES 1016000", EngineLineKind::Info, EngineInfoKey::Nodes, 1016000, -1},
      {"INFO SPEED 58000", EngineLineKind::Info, EngineInfoKey::Speed, 58000, -1},
      {"INFO NUMPV 3", EngineLineKind::Info, EngineInfoKey::NumPv, 3, -1},
      {"INFO EVAL -101", EngineLineKind::Info, EngineInfoKey::Eval, -101, -1},
      {"INFO MAX_THREAD_NUM 256", EngineLineKind::Info, EngineInfoKey::OtherKey, 0, -1},
      {"FORBID 0907.", EngineLineKind::Forbid, EngineInfoKey::None, 0, -1},
      {"FORBID 09", EngineLineKind::Other, EngineInfoKey::None, 0, -1},
      {"name=\"Rapfi\", version=\"1\"", EngineLineKind::Other, EngineInfoKey::None, 0, -1},
      {"", EngineLineKind::Empty, EngineInfoKey::None, 0, -1},
  };
  for (const LineCase& c : cases) {
    ParsedEngineLine p;
    ParseEngineLine(c.line, &p);
    EXPECT_EQ(p.kind, c.kind) << c.line;
    if (c.kind == EngineLineKind::Info) {
      EXPECT_EQ(p.key, c.key) << c.line;
      if (c.key != EngineInfoKey::OtherKey && c.key != EngineInfoKey::PvDone) {
        EXPECT_EQ(p.number, c.number) << c.line;
      }
    }
    if (c.kind == EngineLineKind::Move || c.kind == EngineLineKind::Suggest) {
      EXPECT_EQ(p.point, c.point) << c.line;
    }
  }
}

TEST(EngineLineTest, EvaluationsWinratesLinesAndForbiddenPoints) {
  // With an M the sign picks Win or Loss and the number stays positive: "-M 4" is a Loss of 4, and
  // a bare M counts as a Win. Without an M the sign belongs to the score.
  struct EvalCase {
    const char* line;
    EvalKind kind;
    long long value;
  } evals[] = {
      {"INFO EVAL 50", EvalKind::Score, 50},     {"INFO EVAL -7", EvalKind::Score, -7},
      {"INFO EVAL +M11", EvalKind::Win, 11},     {"INFO EVAL -M 4", EvalKind::Loss, 4},
      {"INFO EVAL M3", EvalKind::Win, 3},
  };
  for (const EvalCase& c : evals) {
    ParsedEngineLine p;
    ParseEngineLine(c.line, &p);
    ASSERT_EQ(p.key, EngineInfoKey::Eval) << c.line;
    EXPECT_EQ(p.eval, c.kind) << c.line;
    EXPECT_EQ(p.number, c.value) << c.line;
  }
  // One struct takes all the lines below, so a parse must overwrite what the one before left:
  // "FORBID ." has to bring the point count from 2 back to 0.
  ParsedEngineLine p;
  ParseEngineLine("INFO WINRATE 0.562177", &p);
  EXPECT_EQ(p.key, EngineInfoKey::Winrate);
  EXPECT_DOUBLE_EQ(p.fraction, 0.562177);
  // A win rate is a fraction from 0 to 1; one above that is not taken as a win rate.
  ParseEngineLine("INFO WINRATE 1.5", &p);
  EXPECT_EQ(p.key, EngineInfoKey::OtherKey);

  ParseEngineLine("INFO BESTLINE 8,6 6,8 7,8", &p);
  ASSERT_EQ(p.pointCount, 3);
  EXPECT_EQ(p.points[0], Pt(8, 6));
  EXPECT_EQ(p.points[2], Pt(7, 8));

  // Two digits of the column, then two of the row.
  ParseEngineLine("FORBID 09071403.", &p);
  ASSERT_EQ(p.kind, EngineLineKind::Forbid);
  ASSERT_EQ(p.pointCount, 2);
  EXPECT_EQ(p.points[0], Pt(9, 7));
  EXPECT_EQ(p.points[1], Pt(14, 3));
  ParseEngineLine("FORBID .", &p);
  EXPECT_EQ(p.kind, EngineLineKind::Forbid);
  EXPECT_EQ(p.pointCount, 0);
}

// ---------------------------------------------------------------------------
// The session
// ---------------------------------------------------------------------------

class SessionTest : public ::testing::Test {
 protected:
  EngineSession session;
  std::uint32_t now = 1000;

  void SetUp() override {
    EngineOptions options{};
    options.threads = 2;
    ResetSession(&session, options);
  }

  // Copies the pending bytes before consuming them, by length and not up to a terminator. Calling
  // it without using the result just clears the buffer for the next comparison.
  std::string Take() {
    std::string sent(OutgoingBytes(&session), static_cast<std::size_t>(OutgoingLength(&session)));
    ConsumeOutgoing(&session, OutgoingLength(&session));
    return sent;
  }

  // The splitter lives for one call, so an unfinished last line is lost with it. Text for the
  // session must therefore end in a newline; a line split between reads needs a splitter of its
  // own that lasts.
  bool Feed(const std::string& lines) {
    LineSplitter splitter;
    ResetSplitter(&splitter);
    return FeedEngineBytes(&splitter, &session, lines.data(), static_cast<std::int32_t>(lines.size()), now);
  }

  // Leaves the session Ready, with the about line read and nothing pending, so that the next Take
  // shows only the commands of the test itself.
  void Started() {
    BeginSession(&session, now);
    Take();
    Feed("OK\nname=\"Fake\", version=\"1\"\n");
    Take();
  }

  static EnginePosition TwoStones() {
    EnginePosition p{};
    p.count = 2;
    p.points[0] = Pt(7, 7);
    p.colours[0] = 1;
    p.points[1] = Pt(8, 8);
    p.colours[1] = 2;
    p.toMove = 1;
    return p;
  }

  // One complete candidate from its PV line to PV DONE. NUMPV is 3 whatever the test asked for,
  // and pv counts from 0.
  static std::string Block(int pv, int depth, const char* eval, const char* line) {
    return "INFO PV " + std::to_string(pv) + "\nINFO NUMPV 3\nINFO DEPTH " + std::to_string(depth) +
           "\nINFO SELDEPTH 9\nINFO NODES 100\nINFO SPEED 2000\nINFO EVAL " + eval +
           "\nINFO WINRATE 0.5\nINFO BESTLINE " + line + "\nINFO PV DONE\n";
  }
};

TEST_F(SessionTest, StartSendsTheSettingsAfterOk) {
  BeginSession(&session, now);
  EXPECT_EQ(Take(), "START 15\n");
  EXPECT_EQ(session.state, EngineState::Starting);
  // A MESSAGE before the OK is kept but does not count as the answer to START; the settings go out
  // only after the OK.
  Feed("MESSAGE warming up\nOK\n");
  EXPECT_EQ(session.state, EngineState::Ready);
  EXPECT_EQ(Take(), "INFO rule 4\nINFO thread_num 2\nINFO show_detail 3\nABOUT\n");
  Feed("name=\"Fake\", version=\"1\"\n");
  EXPECT_STREQ(session.about, "name=\"Fake\", version=\"1\"");
  EXPECT_STREQ(SessionMessage(&session, 0), "warming up");
}

TEST_F(SessionTest, AnalysisSendsThePositionForTheSideToMoveAndKeepsTheLastBlockOfEachRank) {
  Started();
  AnalysePosition(&session, TwoStones(), 3, now);
  EXPECT_EQ(Take(), "INFO timeout_turn 0\nINFO timeout_match 0\nYXBOARD\n7,7,1\n8,8,2\nDONE\nYXNBEST 3\n");
  EXPECT_EQ(session.state, EngineState::Thinking);
  // Rank 0 comes twice, at depth 2 and depth 3. The later block replaces the earlier one and rank
  // 1 keeps its depth 2 block, so there are two lines, not three.
  EXPECT_TRUE(Feed(Block(0, 2, "50", "8,6 6,8") + Block(1, 2, "48", "10,4 8,6") + Block(0, 3, "+M7", "9,7 8,7")));
  ASSERT_EQ(session.lineCount, 2);
  EXPECT_EQ(session.lines[0].moves[0], Pt(9, 7));
  EXPECT_EQ(session.lines[0].eval, EvalKind::Win);
  EXPECT_EQ(session.lines[0].evalValue, 7);
  EXPECT_EQ(session.lines[0].depth, 3);
  EXPECT_EQ(session.lines[1].moves[0], Pt(10, 4));
  EXPECT_EQ(session.lines[1].moveCount, 2);
  // The bare move ends the search; the message before it does not.
  Feed("MESSAGE Speed 1047K\n9,7\n");
  EXPECT_TRUE(session.searchDone);
  EXPECT_EQ(session.bestMove, Pt(9, 7));
  EXPECT_EQ(session.state, EngineState::Ready);
  // White to move: the colours swap.
  EnginePosition white = TwoStones();
  white.toMove = 2;
  AnalysePosition(&session, white, 1, now);
  // The third number is 1 for the side to move and 2 for the other, not a fixed colour. The
  // timeouts, already sent with the first position, are not repeated.
  EXPECT_EQ(Take(), "YXBOARD\n7,7,2\n8,8,1\nDONE\nYXNBEST 1\n");
  EXPECT_EQ(session.lineCount, 0);
}

TEST_F(SessionTest, AStaleLineWithTheMoveThatMovedUpGoes) {
  Started();
  AnalysePosition(&session, TwoStones(), 3, now);
  // The last block puts 2,2 at rank 0, where 1,1 was. The old rank 1 line also begins with 2,2 and
  // is dropped, so 3,3 moves up to index 1 but keeps rank 2: a line's index and its rank can
  // differ.
  Feed(Block(0, 9, "10", "1,1") + Block(1, 9, "8", "2,2") + Block(2, 9, "5", "3,3") + Block(0, 10, "12", "2,2"));
  ASSERT_EQ(session.lineCount, 2);
  EXPECT_EQ(session.lines[0].moves[0], Pt(2, 2));
  EXPECT_EQ(session.lines[1].moves[0], Pt(3, 3));
  EXPECT_EQ(session.lines[1].rank, 2);
}

TEST_F(SessionTest, ANewPositionWhileThinkingStopsFirstAndWaitsForTheAnswer) {
  Started();
  AnalysePosition(&session, TwoStones(), 2, now);
  Take();
  Feed(Block(0, 4, "50", "8,6"));
  ASSERT_EQ(session.lineCount, 1);
  const std::uint32_t before = session.generation;
  EnginePosition next = TwoStones();
  next.points[next.count] = Pt(8, 6);
  // The count goes up only here, after the point was stored under the same index.
  next.colours[next.count++] = 1;
  next.toMove = 2;
  AnalysePosition(&session, next, 2, now);
  // The engine ignores commands while it thinks: only YXSTOP goes now, and
  // the old lines are gone at once.
  EXPECT_EQ(Take(), "YXSTOP\n");
  EXPECT_EQ(session.lineCount, 0);
  EXPECT_GT(session.generation, before);
  // The old search's last block is not shown; its answer sends the new one.
  Feed(Block(0, 5, "55", "8,6"));
  EXPECT_EQ(session.lineCount, 0);
  // This move answers the stopped search. It releases the waiting position and must not mark the
  // new search as done.
  Feed("8,6\n");
  EXPECT_EQ(Take(), "YXBOARD\n7,7,2\n8,8,1\n8,6,2\nDONE\nYXNBEST 2\n");
  EXPECT_FALSE(session.searchDone);
  Feed(Block(0, 3, "-20", "9,9"));
  EXPECT_EQ(session.lines[0].moves[0], Pt(9, 9));
}

TEST_F(SessionTest, AnEngineWithoutTheExtensionsFallsBackToBoard) {
  Started();
  AnalysePosition(&session, TwoStones(), 3, now);
  Take();
  Feed("UNKNOWN YXBOARD\n");
  EXPECT_FALSE(session.extensions);
  EXPECT_EQ(Take(), "INFO timeout_turn 5000\nINFO timeout_match 0\nBOARD\n7,7,1\n8,8,2\nDONE\n");
  // An engine that refused YXBOARD may also complain of the rows that followed it. Such a late
  // UNKNOWN must not disturb the search started with BOARD.
  Feed("UNKNOWN 7,7,1\nMESSAGE thinking\n6,6\n");
  EXPECT_TRUE(session.searchDone);
  ASSERT_EQ(session.lineCount, 1);
  // Without candidate blocks the answer itself becomes the one line, with no evaluation.
  EXPECT_EQ(session.lines[0].moves[0], Pt(6, 6));
  EXPECT_EQ(session.lines[0].eval, EvalKind::None);
  EXPECT_EQ(session.state, EngineState::Ready);
}

TEST_F(SessionTest, GameMovesUseBoardWithTheTurnTime) {
  session.options.turnTime = 2500;
  Started();
  AskGameMove(&session, TwoStones(), now);
  EXPECT_EQ(Take(), "INFO timeout_turn 2500\nINFO timeout_match 0\nBOARD\n7,7,1\n8,8,2\nDONE\n");
  Feed("7,8\n");
  EXPECT_TRUE(session.searchDone);
  EXPECT_EQ(session.bestMove, Pt(7, 8));
  // Unlike the fallback from an analysis, a game move makes no candidate line of the answer.
  EXPECT_EQ(session.lineCount, 0);
}

TEST_F(SessionTest, ForbiddenPointsAreComparedWithGridlets) {
  Started();
  // The order differs from that in the first answer, 3,3 then 9,7, which must agree all the same.
  const std::int32_t expected[] = {Pt(9, 7), Pt(3, 3)};
  struct {
    const char* answer;
    std::int32_t agrees;
  } cases[] = {{"FORBID 03030907.\n", 1}, {"FORBID 0907.\n", 0}, {"FORBID .\n", 0}};
  for (const auto& c : cases) {
    // The check is asked before the position, because its command travels between the board and
    // YXNBEST.
    CheckForbiddenPoints(&session, expected, 2);
    AnalysePosition(&session, TwoStones(), 1, now);
    const std::string sent = Take();
    EXPECT_NE(sent.find("DONE\nYXSHOWFORBID\nYXNBEST 1\n"), std::string::npos) << sent;
    // The result is unknown again until this search's answer comes, even after an earlier case has
    // set it.
    EXPECT_EQ(session.forbidAgrees, -1);
    Feed(c.answer);
    EXPECT_EQ(session.forbidAgrees, c.agrees) << c.answer;
    // Ends the search, so that the next case's position is sent at once and not held back behind a
    // YXSTOP.
    Feed("1,1\n");
  }
}

struct FaultCase {
  const char* name;
  const char* output;   // after START
  bool started;         // OK first
  std::uint32_t later;  // ms after which the time is checked
  EngineFault fault;
};

TEST_F(SessionTest, FaultsEndTheSession) {
  // No newline follows, so the length alone must raise the fault, before the line is complete.
  const std::string megabyte(MaxEngineLine + 10, 'x');
  std::string garbage;
  for (int i = 0; i < GarbageLimit; ++i) garbage += "%$#!\n";
  const FaultCase cases[] = {
      {"silent at START", "", false, StartAnswerWait, EngineFault::NoStart},
      {"refuses START", "ERROR no\n", false, 0, EngineFault::StartRefused},
      {"too long a line", megabyte.c_str(), true, 0, EngineFault::LineTooLong},
      {"garbage", garbage.c_str(), true, 0, EngineFault::Garbage},
      {"silent after YXSTOP", "", true, StopAnswerWait, EngineFault::NoStop},
  };
  for (const FaultCase& c : cases) {
    // The fixture runs SetUp once for the whole test; a failed session has to be reset by hand for
    // the next case.
    SetUp();
    BeginSession(&session, now);
    if (c.started) {
      Feed("OK\nname=x\n");
      AnalysePosition(&session, TwoStones(), 1, now);
      StopSearch(&session, now);
    }
    Feed(c.output);
    // The wait is checked on both sides of its end: one millisecond short the session still runs,
    // at the full wait it has failed. Cases with 0 must fail from the output alone.
    if (c.later > 0) {
      CheckSessionTime(&session, now + c.later - 1);
      EXPECT_NE(session.state, EngineState::Failed) << c.name;
    }
    CheckSessionTime(&session, now + c.later);
    EXPECT_EQ(session.state, EngineState::Failed) << c.name;
    EXPECT_EQ(session.fault, c.fault) << c.name;
    EXPECT_NE(EngineFaultText(c.fault)[0], u'\0') << c.name;
  }
}

TEST_F(SessionTest, SomeGarbageBetweenGoodLinesIsForgiven) {
  Started();
  AnalysePosition(&session, TwoStones(), 1, now);
  // Every tenth line is good, so no more than nine bad ones come in a row, though their total is
  // 2.7 times GarbageLimit. Only an unbroken run may end the session.
  for (int i = 0; i < 3 * GarbageLimit; ++i) Feed(i % 10 == 0 ? "MESSAGE fine\n" : "%$#!\n");
  EXPECT_EQ(session.state, EngineState::Thinking);
}

TEST_F(SessionTest, LinesSplitAcrossReadsAndCrLf) {
  BeginSession(&session, now);
  // One splitter serves all the pieces, since it has to carry the unfinished line from one read to
  // the next.
  LineSplitter splitter;
  ResetSplitter(&splitter);
  // The first CR LF is itself split: the OK line is complete only with the third piece. The about
  // text must come out without its CR.
  const char* pieces[] = {"O", "K\r", "\nname=", "\"F\"\r\n"};
  for (const char* piece : pieces) {
    FeedEngineBytes(&splitter, &session, piece, static_cast<std::int32_t>(std::strlen(piece)), now);
  }
  EXPECT_EQ(session.state, EngineState::Ready);
  EXPECT_STREQ(session.about, "name=\"F\"");
}

}  // namespace
