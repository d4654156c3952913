// The puzzle commands as use cases: each goes back to the puzzle's start
// (ReturnToPuzzleStart), runs its search on the worker behind the wait
// dialog, and plays what it found into the record. They return what came
// of it; the shell turns that into the boxes the user is shown.
//
// - the automatic answer by fours (自動解答) and the composer's check (余詰検討);
// - the automatic answer by threes (三追い 自動解答): the whole proof into the
//   record, the cursor left at the puzzle's start;
// - the judge of a line by threes (三追い 判定);
// - the partner (受け手を担当): the defender's reply to the attacker's move
//   just played.
//
// The wait dialog is owned by the window and made from the instance the
// caller gives. User-interface thread only; the searches run on the worker,
// on boards of their own copied from the position, and publish their
// results by the worker's end.
#pragma once

#include <cstdint>

#include "engine/check.h"
#include "engine/vct.h"
#include "platform/win.h"
#include "puzzle/vct_job.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// AutoAnswer: "Stop" ended the search before it found a VCF.
constexpr std::int32_t AutoAnswerStopped = 2;

// CompositionCheck: the check could not run (the wait dialog could not be
// made).
constexpr CheckOutcome CheckNotRun = -2;

// The partner's search and the judge by threes run on the worker; the
// window waits this long for them before it shows the wait dialog.
constexpr DWORD PartnerGraceMs = 100;

// ---------------------------------------------------------------------------
// State other modules read
// ---------------------------------------------------------------------------

// 1 while "受け手を担当" is checked: the program answers the attacker's moves
// in PuzzleMode. 0 at start.
extern std::int32_t PartnerDefends;

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------

// Plays an answer list (PointIndex values up to -1) from CurrentNode with
// PlayMove, colours alternating from the side to move. A move the record
// refuses (the node has 15 children, the pool is full) does not stop the
// walk: the list is played as far as the record takes it.
void PlayLine(const std::int32_t* line);

// The automatic answer by fours: back to the start, the VCF search behind
// the wait dialog, and a found answer played as a new line from the start
// node (CurrentNode at its last move). -1 the job could not run (no
// dialog), 0 no VCF (or the job did not start), 1 found and played,
// AutoAnswerStopped "Stop" ended the search.
std::int32_t AutoAnswer(HWND owner, HINSTANCE instance);

// The composer's check from the start, behind the wait dialog; when a VCF
// was found its line is played as the automatic answer plays it. The
// outcome (CheckNotRun when the dialog could not be made); the findings are
// in WorkCheck.
CheckOutcome CompositionCheck(HWND owner, HINSTANCE instance);

// The automatic answer by threes.
// - result: VctAnswerFailed (the job could not run), VctStopped, VctNone
//   (no win within VctAnswerLimit), or the attacker moves of the main line.
// - repliesLeftOut: defender replies of the proof that did not fit the
//   record (15 children a node, 1023 nodes).
// A found proof is added below the start node, its main line first; the
// cursor stays at the start either way.
constexpr std::int32_t VctAnswerFailed = -2;
struct VctAnswerOutcome {
  std::int32_t result;
  std::int32_t repliesLeftOut;  // replies of the proof that did not fit the record
  std::int32_t sameAnswer = 0;  // replies beaten by the answer of an earlier reply, not written
  std::int32_t threatDepth = 0;  // of a win: 1 by threes and fours, 2 with a four-three threat
  std::int32_t mainLineLeftOut = 0;  // 1: the record had no room for the main line; it is as it was
};
VctAnswerOutcome VctAutoAnswer(HWND owner, HINSTANCE instance);

// The puzzle's own limit, which the judge and the partner count the moves
// left from, is the smallest number of attacker moves in which the attacker
// wins from the start (iterative deepening up to VctAnswerLimit, at each
// limit threat depth 1, then 2; none: no move wins). It is found on the
// worker the first time a start is judged or answered, and kept for that
// start with the depth it needed, at which the judge and the partner then
// search; an automatic answer finds both as well.
//
// The judge by threes of the line on the board: the moves from the start to
// CurrentNode, then the main line below it; the attacker's move n is judged
// with the puzzle's limit less n - 1 moves left. The record and the cursor
// stay as they were. Runs on the worker, behind the wait dialog when it
// takes longer than PartnerGraceMs. verdict: VctNotAThreat ... VctWinningShape, VctJudgeStopped,
// or VctJudgeFailed (the job could not run); moveNumber: the attacker move
// at which the judge stopped (a defender's move shares the number of the
// attacker's move before it), 0 with no move at all.
constexpr VctVerdict VctJudgeFailed = -2;
struct VctJudgeOutcome {
  VctVerdict verdict;
  std::int32_t moveNumber;
  std::int32_t shortest = 0;  // VctWinsLonger: the puzzle's limit
  std::int32_t longer = 0;    // VctWinsLonger: the attacker's moves of the win with the move
};
VctJudgeOutcome VctJudge(HWND owner, HINSTANCE instance);

// What the partner did after the user's move at CurrentNode.
enum class PartnerAction {
  None,     // not the attacker's move (or nothing to answer): nothing done
  Replied,  // the defender's reply was played
  Won,      // the attacker made five, or the defender cannot stop one
  Refused,  // the move does not win: it stays on the board, nothing played
  Stopped,  // "Stop" ended the search: nothing played
  Failed,   // the search could not run: nothing played
};
struct PartnerOutcome {
  PartnerAction action;
  std::int32_t moveNumber;  // the attacker's move answered, from 1
  std::int32_t reply;       // Replied: the reply; Refused: one reply that refutes the move, or -1
  VctMoveKind kind;         // what the search took the move for
};

// The partner's answer to the move just played (CurrentNode). Only a move
// of the attacker below the puzzle's start is answered; the attacker's
// moves left are the puzzle's limit less the attacker's moves before it. The search runs
// on the worker and shows the wait dialog only when it takes longer than
// PartnerGraceMs.
PartnerOutcome PartnerAnswer(HWND owner, HINSTANCE instance);
