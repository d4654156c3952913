// The link to a Gomocup engine (the pbrain-* programs), without any I/O:
// the engine's output goes in line by line, the session says what to send
// and what the engine has said. The app's engine process and the tool's
// loop move the bytes; the session keeps the state of one engine's run:
// what was asked, its candidate lines, its name and messages, and what went
// wrong. Times are the caller's milliseconds (GetTickCount), so that tests
// drive the clock.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Sizes
// ---------------------------------------------------------------------------

constexpr std::int32_t MaxCandidateLines = 10;  // YXNBEST asks for 1 ... 10
constexpr std::int32_t MaxLineMoves = 40;       // moves of a line kept; the rest is dropped
constexpr std::int32_t MaxEngineLine = 16384;   // bytes of one output line; longer is a fault
constexpr std::int32_t AboutTextSize = 512;
constexpr std::int32_t MessageCount = 32;       // the engine's last messages kept
constexpr std::int32_t MessageTextSize = 256;
constexpr std::int32_t OutgoingSize = 8192;     // commands not yet written to the engine
constexpr std::int32_t EngineBoardSize = 15;
constexpr std::int32_t EngineCells = EngineBoardSize * EngineBoardSize;

// Waits, in milliseconds.
constexpr std::uint32_t StartAnswerWait = 5000;  // START to OK
constexpr std::uint32_t StopAnswerWait = 3000;   // YXSTOP to the best move
constexpr std::uint32_t AboutAnswerWait = 2000;  // ABOUT to its line (then without one)

// ---------------------------------------------------------------------------
// One output line, parsed
// ---------------------------------------------------------------------------

enum class EngineLineKind {
  Empty,
  Ok,          // "OK"
  Error,       // "ERROR text"
  Unknown,     // "UNKNOWN text"
  Message,     // "MESSAGE text" (but REALTIME)
  Realtime,    // "MESSAGE REALTIME ...": progress notes, not kept
  Debug,       // "DEBUG text"
  Suggest,     // "SUGGEST x,y"
  Move,        // "x,y": the answer to BOARD, YXNBEST, TURN ...
  Forbid,      // "FORBID yyxx...." (the answer to YXSHOWFORBID)
  Info,        // "INFO KEY value" of a candidate block (see EngineInfoKey)
  Other,       // anything else (ABOUT's answer among them)
};

enum class EngineInfoKey {
  None,
  PvStart,     // INFO PV i
  PvDone,      // INFO PV DONE
  NumPv,
  Depth,
  SelDepth,
  Nodes,
  TotalNodes,
  TotalTime,
  Speed,
  Eval,
  Winrate,
  BestLine,
  OtherKey,    // any other INFO the engine sends (MAX_THREAD_NUM ...)
};

// What a candidate's evaluation is: a score for the side to move, or a
// forced win (+M n) or loss (-M n) in n moves.
enum class EvalKind : std::int32_t { None = 0, Score = 1, Win = 2, Loss = 3 };

struct ParsedEngineLine {
  EngineLineKind kind;
  EngineInfoKey key;
  std::int64_t number;        // the integer of INFO keys, the PV index, the score
  double fraction;            // WINRATE
  EvalKind eval;              // EVAL
  std::int32_t point;         // Move, Suggest: row * 15 + col; -1 when off the board
  std::int32_t pointCount;    // BestLine, Forbid
  std::int32_t points[EngineCells];  // BestLine (at most MaxLineMoves), Forbid
  const char* text;           // Error, Unknown, Message, Debug, Other: the rest of the line
};

// Parses one line (without its end of line; a trailing CR is ignored).
// Coordinates are "x,y" with x the column and y the row from 0 at the top
// left; a point off the 15-line board is -1.
void ParseEngineLine(const char* line, ParsedEngineLine* out);

// ---------------------------------------------------------------------------
// A candidate line
// ---------------------------------------------------------------------------

// One block "INFO PV i" ... "INFO PV DONE". moves[0] is the candidate move
// itself (row * 15 + col); winrate is -1 when the engine gave none.
struct CandidateLine {
  std::int32_t rank;          // 1 for the best (PV 0)
  std::int32_t depth;
  std::int32_t selDepth;
  std::int64_t nodes;
  std::int64_t speed;         // nodes per second
  EvalKind eval;
  std::int32_t evalValue;     // the score, or the n of +M n / -M n
  double winrate;             // 0 ... 1 for the side to move
  std::int32_t moveCount;
  std::int32_t moves[MaxLineMoves];
};

// ---------------------------------------------------------------------------
// The session
// ---------------------------------------------------------------------------

enum class EngineState {
  Off,        // not started, or ended
  Starting,   // START sent, no OK yet
  Ready,      // answered START; nothing asked
  Thinking,   // a search runs (analysis or a game move)
  Failed,     // gave up on the engine: see EngineFault
};

enum class EngineFault {
  None,
  NoStart,         // did not answer START within StartAnswerWait
  StartRefused,    // answered START with ERROR (or anything else)
  NoStop,          // did not answer YXSTOP within StopAnswerWait
  LineTooLong,     // sent a line of MaxEngineLine bytes or more
  Garbage,         // sent too many lines that mean nothing
  Ended,           // its output ended (it crashed or quit)
  WriteFailed,     // stopped reading its input
  Flooded,         // did not read its input (OutgoingSize full)
};

// What the engine is told at the start. 0 leaves the engine's own default
// (nothing is sent).
struct EngineOptions {
  std::int32_t maxMemory;     // bytes, INFO max_memory
  std::int32_t threads;       // INFO thread_num
  std::int32_t turnTime;      // ms for a game move, INFO timeout_turn (0: 5000)
  std::int64_t maxNodes;      // INFO max_node for the analysis (0: none)
  std::int32_t analysisTime;  // ms the analysis may think (0: until stopped)
};

// A position as the engine gets it: the stones in the order sent, each a
// point and a colour (1 Black, 2 White), and the colour to move.
struct EnginePosition {
  std::int32_t count;
  std::int32_t points[EngineCells];
  std::int32_t colours[EngineCells];
  std::int32_t toMove;
};

// What the session asks of the engine.
enum class SearchKind { None, Analysis, GameMove };

struct EngineSession {
  EngineState state;
  EngineFault fault;
  EngineOptions options;
  bool extensions;            // YXBOARD / YXNBEST / YXSTOP understood (until UNKNOWN or ERROR)
  bool aboutAsked;
  bool aboutKnown;
  std::uint32_t startSince;   // START sent
  std::uint32_t aboutSince;   // ABOUT sent
  std::uint32_t stopSince;    // YXSTOP sent
  std::int64_t timeSent;      // the last INFO timeout_turn sent, -1 none

  // The engine ignores commands while it thinks, so a search is sent only
  // when none is open: a newer request waits (the open search is stopped)
  // and goes out when the open one has answered.
  bool searchOpen;            // sent, its best move not yet come
  bool stopSent;              // YXSTOP sent for the open search
  bool requestWaiting;
  SearchKind waitingKind;
  std::int32_t waitingLines;
  EnginePosition waitingPosition;
  bool waitingForbidAsked;
  std::int32_t waitingForbidCount;
  std::int32_t waitingForbid[EngineCells];

  SearchKind kind;            // of the last search asked for
  std::int32_t wanted;        // lines asked of the last analysis
  std::uint32_t generation;   // +1 for every search asked for
  EnginePosition position;    // of the last search asked for

  // The candidate lines of the last analysis: lines[i] is PV i's last block.
  std::int32_t lineCount;
  CandidateLine lines[MaxCandidateLines];
  CandidateLine pending;      // the block being read
  bool inBlock;
  std::int32_t bestMove;      // the answer of the last search, -1 until it came
  bool searchDone;            // the last search asked for has answered

  // Gridlet's check of the engine's board: -1 unknown, 1 the forbidden
  // points the engine reported are Gridlet's, 0 they differ.
  std::int32_t forbidAgrees;
  bool forbidOpen;            // YXSHOWFORBID sent, not yet answered
  std::int32_t forbidCount;   // Gridlet's points to compare with
  std::int32_t forbidPoints[EngineCells];

  std::int32_t garbage;       // lines that meant nothing since the last that did
  char about[AboutTextSize];
  char messages[MessageCount][MessageTextSize];  // ring; messageTotal counts all
  std::int32_t messageTotal;

  char outgoing[OutgoingSize];
  std::int32_t outgoingLength;
};

// Lines in a row that mean nothing before the session gives up.
constexpr std::int32_t GarbageLimit = 200;

// A session with nothing sent, state Off.
void ResetSession(EngineSession* session, const EngineOptions& options);

// START 15; state Starting.
void BeginSession(EngineSession* session, std::uint32_t now);

// One complete line of the engine's output. Returns true when something the
// user sees may have changed (lines, the state, messages).
bool FeedEngineLine(EngineSession* session, const char* line, std::uint32_t now);

// The wait limits: Failed when START or YXSTOP went unanswered too long;
// ABOUT's line is given up. Returns true when the state changed.
bool CheckSessionTime(EngineSession* session, std::uint32_t now);

// Sends the position and asks for lines candidates (YXBOARD ... YXNBEST, or
// BOARD without the extensions), stopping the open search first (YXSTOP).
// The old lines are cleared at once. Nothing is sent but in Ready or
// Thinking.
void AnalysePosition(EngineSession* session, const EnginePosition& position, std::int32_t lines,
                     std::uint32_t now);

// The same for one move of a game: BOARD with the turn time; the answer
// comes as bestMove with searchDone.
void AskGameMove(EngineSession* session, const EnginePosition& position, std::uint32_t now);

// Stops the open search (YXSTOP), keeping its lines.
void StopSearch(EngineSession* session, std::uint32_t now);

// With the next analysis, asks for the forbidden points (YXSHOWFORBID) of
// its position; the answer is compared with gridletPoints (row * 15 + col,
// any order): forbidAgrees. Call just before AnalysePosition.
void CheckForbiddenPoints(EngineSession* session, const std::int32_t* gridletPoints,
                          std::int32_t count);

// END (the caller then waits a second and ends the process).
void EndSession(EngineSession* session);

// Marks the session Failed with fault unless it failed already.
void FailSession(EngineSession* session, EngineFault fault);

// The bytes waiting to be written, and that n of them were written.
inline const char* OutgoingBytes(const EngineSession* s) { return s->outgoing; }
inline std::int32_t OutgoingLength(const EngineSession* s) { return s->outgoingLength; }
void ConsumeOutgoing(EngineSession* session, std::int32_t n);

// The i-th newest message (0 newest), or null.
const char* SessionMessage(const EngineSession* session, std::int32_t i);

// ---------------------------------------------------------------------------
// Splitting the output into lines
// ---------------------------------------------------------------------------

// Gathers bytes into lines; a line of MaxEngineLine bytes or more is a
// fault. Holds one partial line.
struct LineSplitter {
  char buffer[MaxEngineLine + 1];
  std::int32_t length;
  bool overflow;
};

void ResetSplitter(LineSplitter* splitter);

// Feeds bytes; every complete line goes to the session. Returns true when
// something the user sees may have changed. A too long line fails the session.
bool FeedEngineBytes(LineSplitter* splitter, EngineSession* session, const char* bytes,
                     std::int32_t count, std::uint32_t now);

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

// A sentence saying what went wrong, for the box (UTF-16, Japanese).
const char16_t* EngineFaultText(EngineFault fault);
