// The Gomocup engine link without I/O: parsing the engine's lines, and the
// session that decides what to send and keeps what came back.
#include "analysis/protocol.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Stops at the terminating zero as well, which does not count as a blank.
const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// The word at p equals word (case-insensitive) and ends there; returns the
// text after it and its blanks, or null.
const char* AfterWord(const char* p, const char* word) {
  // Only the engine's letters are raised to capitals, so word itself must be given in capitals. A
  // line shorter than word differs at its terminating zero, so nothing past its end is read.
  std::size_t n = std::strlen(word);
  for (std::size_t i = 0; i < n; ++i) {
    char c = p[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return nullptr;
  }
  // Without this test a longer word such as DEPTHS would pass for DEPTH.
  if (p[n] != 0 && !IsBlank(p[n])) return nullptr;
  return SkipBlanks(p + n);
}

// A decimal integer with an optional sign; *end after it. False when none.
bool ReadInteger(const char* p, std::int64_t* value, const char** end) {
  const char* start = p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  std::int64_t v = 0;
  while (*p >= '0' && *p <= '9') {
    // Digits past the bound are skipped but still consumed, so v cannot overflow and *end lands
    // after the whole number.
    if (v < 100000000000000000LL) v = v * 10 + (*p - '0');  // larger numbers stay large
    ++p;
  }
  *value = negative ? -v : v;
  *end = p;
  return p != start;
}

// "x,y" (blanks allowed around the comma): the point row * 15 + col, -1 off
// the board. False when the text is no such pair.
bool ReadPoint(const char* p, std::int32_t* point, const char** end) {
  // A well-formed pair off the board still returns true, with -1, so callers can tell it from
  // unreadable text. "7,8" gives 8 * 15 + 7 = 127. On false neither output is written.
  std::int64_t x = 0;
  std::int64_t y = 0;
  const char* q = nullptr;
  if (!ReadInteger(p, &x, &q)) return false;
  q = SkipBlanks(q);
  if (*q != ',') return false;
  q = SkipBlanks(q + 1);
  if (!ReadInteger(q, &y, &q)) return false;
  *end = q;
  *point = (x >= 0 && x < EngineBoardSize && y >= 0 && y < EngineBoardSize)
               ? static_cast<std::int32_t>(y * EngineBoardSize + x)
               : -1;
  return true;
}

struct InfoName {
  const char* name;
  EngineInfoKey key;
};

// The names are in capitals because AfterWord compares them with the raised letters of the line.
constexpr InfoName InfoNames[] = {
    {"PV", EngineInfoKey::PvStart},         {"NUMPV", EngineInfoKey::NumPv},
    {"DEPTH", EngineInfoKey::Depth},        {"SELDEPTH", EngineInfoKey::SelDepth},
    {"NODES", EngineInfoKey::Nodes},        {"TOTALNODES", EngineInfoKey::TotalNodes},
    {"TOTALTIME", EngineInfoKey::TotalTime}, {"SPEED", EngineInfoKey::Speed},
    {"EVAL", EngineInfoKey::Eval},          {"WINRATE", EngineInfoKey::Winrate},
    {"BESTLINE", EngineInfoKey::BestLine},
};

// The kind is Info even when the key is unknown or its value unreadable. Such a line becomes
// OtherKey, which OnInfo ignores, and it does not count as garbage.
void ParseInfo(const char* rest, ParsedEngineLine* out) {
  out->kind = EngineLineKind::Info;
  out->key = EngineInfoKey::OtherKey;
  const char* value = nullptr;
  for (const InfoName& info : InfoNames) {
    if ((value = AfterWord(rest, info.name)) != nullptr) {
      out->key = info.key;
      break;
    }
  }
  if (out->key == EngineInfoKey::OtherKey) return;
  const char* end = nullptr;
  switch (out->key) {
    case EngineInfoKey::PvStart:
      // The same word opens and closes a block: "PV 0" starts the first line's block and "PV DONE"
      // ends it. DONE is tried first because it is no number.
      if (AfterWord(value, "DONE") != nullptr) {
        out->key = EngineInfoKey::PvDone;
      } else if (!ReadInteger(value, &out->number, &end) || out->number < 0 || out->number > 1000) {
        out->key = EngineInfoKey::OtherKey;  // no such line index
      }
      return;
    // A mate is told from a score by an M after the optional sign: "+M5" and "M5" are a Win with
    // 5, "-M5" a Loss with 5, and "-120" a Score of -120.
    case EngineInfoKey::Eval: {
      const char* p = value;
      bool negative = false;
      if (*p == '+' || *p == '-') negative = *p == '-';
      const char* m = (*p == '+' || *p == '-') ? p + 1 : p;
      if (*m == 'M' || *m == 'm') {
        if (!ReadInteger(SkipBlanks(m + 1), &out->number, &end)) {
          out->key = EngineInfoKey::OtherKey;
          return;
        }
        out->eval = negative ? EvalKind::Loss : EvalKind::Win;
        // The sign before the M has already chosen the kind, so the number is kept as a plain
        // distance.
        if (out->number < 0) out->number = -out->number;
        return;
      }
      if (!ReadInteger(p, &out->number, &end)) {
        out->key = EngineInfoKey::OtherKey;
        return;
      }
      out->eval = EvalKind::Score;
      return;
    }
    case EngineInfoKey::Winrate: {
      char* stop = nullptr;
      const double v = std::strtod(value, &stop);
      // Written as a negated range so that a NaN, for which both comparisons are false, is
      // rejected too.
      if (stop == value || !(v >= 0.0 && v <= 1.0)) {
        out->key = EngineInfoKey::OtherKey;
        return;
      }
      out->fraction = v;
      return;
    }
    case EngineInfoKey::BestLine: {
      const char* p = value;
      // Reading ends at the first text that is not a pair, and the points before it are kept.
      // Moves past MaxLineMoves are read but not stored. An off-board pair is stored as -1, where
      // OnInfo later cuts the line.
      while (*p != 0) {
        std::int32_t point = -1;
        if (!ReadPoint(p, &point, &end)) break;
        if (out->pointCount < MaxLineMoves) out->points[out->pointCount++] = point;
        p = SkipBlanks(end);
      }
      return;
    }
    default:
      if (!ReadInteger(value, &out->number, &end)) out->key = EngineInfoKey::OtherKey;
      return;
  }
}

// "FORBID xxyyxxyy....": two digits of the column, two of the row, for each
// point, up to the full stop.
bool ParseForbid(const char* rest, ParsedEngineLine* out) {
  // "0714." gives column 7, row 14, so 14 * 15 + 7 = 217. A lone full stop is a valid empty list,
  // while a list without the stop is refused.
  const char* p = rest;
  while (*p >= '0' && *p <= '9') {
    for (int i = 0; i < 4; ++i) {
      // The check goes digit by digit and leaves at the first other character, so a group cut
      // short by the end of the line is not read past it.
      if (p[i] < '0' || p[i] > '9') return false;
    }
    const int x = (p[0] - '0') * 10 + (p[1] - '0');
    const int y = (p[2] - '0') * 10 + (p[3] - '0');
    if (x >= EngineBoardSize || y >= EngineBoardSize) return false;
    if (out->pointCount < EngineCells) out->points[out->pointCount++] = y * EngineBoardSize + x;
    p += 4;
  }
  return *p == '.';
}

// ---------------------------------------------------------------------------
// The session's sending
// ---------------------------------------------------------------------------

void Send(EngineSession* s, const char* format, ...) {
  // Nothing is queued after a failure. EndSession has to change the state for a moment to get its
  // END through.
  if (s->state == EngineState::Failed) return;
  va_list args;
  va_start(args, format);
  const int room = OutgoingSize - s->outgoingLength;
  const int n = std::vsnprintf(s->outgoing + s->outgoingLength, static_cast<std::size_t>(room), format, args);
  va_end(args);
  // vsnprintf returns the length the whole text needs, without its zero, so n equal to room is
  // already one too many. The zero is put back at the old end, which leaves no half command in the
  // buffer.
  if (n < 0 || n >= room) {
    s->outgoing[s->outgoingLength] = 0;
    FailSession(s, EngineFault::Flooded);
    return;
  }
  s->outgoingLength += n;
}

void KeepMessage(EngineSession* s, const char* prefix, const char* text) {
  // The slots form a ring: messageTotal counts on without wrapping, and its remainder picks the
  // slot, so the oldest message is overwritten. Text too long for a slot is cut.
  char* slot = s->messages[s->messageTotal % MessageCount];
  std::snprintf(slot, MessageTextSize, "%s%s", prefix, text);
  ++s->messageTotal;
}

void SendStones(EngineSession* s, const EnginePosition& position) {
  // Column comes before row, and the last field is relative: 1 for stones of the side to move, 2
  // for the other side's. With Black to move, a Black stone at point 127 goes out as "7,8,1".
  for (std::int32_t i = 0; i < position.count; ++i) {
    const std::int32_t point = position.points[i];
    Send(s, "%d,%d,%d\n", point % EngineBoardSize, point / EngineBoardSize,
         position.colours[i] == position.toMove ? 1 : 2);
  }
  Send(s, "DONE\n");
}

void SendTurnTime(EngineSession* s, std::int64_t ms) {
  // timeSent is -1 until a time has been sent, so the first call sends both lines and later ones
  // only a changed turn time.
  if (s->timeSent == ms) return;
  Send(s, "INFO timeout_turn %lld\n", static_cast<long long>(ms));
  // Without a match time the turn time alone governs (0 and 0: no limit).
  if (s->timeSent < 0) Send(s, "INFO timeout_match 0\n");
  s->timeSent = ms;
}

// A turn time of zero or less means 5000 ms here, so a game move is not sent without a limit.
std::int32_t GameTurnTime(const EngineSession* s) {
  return s->options.turnTime > 0 ? s->options.turnTime : 5000;
}

// Sends a search now (none is open).
void SendSearch(EngineSession* s, SearchKind kind, const EnginePosition& position, std::int32_t lines,
                bool askForbid) {
  // Only this branch passes an analysis time of 0 on, as no limit. BOARD falls back to the game's
  // turn time instead, which matters because StopSearch sends nothing to an engine without the
  // extensions.
  if (kind == SearchKind::Analysis && s->extensions) {
    SendTurnTime(s, s->options.analysisTime);
    Send(s, "YXBOARD\n");
    SendStones(s, position);
    // Asked before the search: the engine ignores commands while it thinks.
    if (askForbid) {
      Send(s, "YXSHOWFORBID\n");
      // Marks that a FORBID line is awaited; FeedEngineLine ignores one that comes while this is
      // false.
      s->forbidOpen = true;
    }
    Send(s, "YXNBEST %d\n", lines);
  } else {
    // BOARD thinks at once for one best move within the turn time.
    SendTurnTime(s, kind == SearchKind::Analysis && s->options.analysisTime > 0 ? s->options.analysisTime
                                                                              : GameTurnTime(s));
    Send(s, "BOARD\n");
    SendStones(s, position);
  }
  s->searchOpen = true;
  s->stopSent = false;
  // One of the sends above may have failed the session, and that state must not be replaced by
  // Thinking.
  if (s->state != EngineState::Failed) s->state = EngineState::Thinking;
}

// A new request: the old lines go at once; it is sent now or after the
// open search has answered.
void Request(EngineSession* s, SearchKind kind, const EnginePosition& position, std::int32_t lines,
             std::uint32_t now) {
  // Before the engine has answered START, or after a fault, the request is dropped and not queued,
  // so the caller has to ask again.
  if (s->state != EngineState::Ready && s->state != EngineState::Thinking) return;
  if (lines < 1) lines = 1;
  if (lines > MaxCandidateLines) lines = MaxCandidateLines;
  s->kind = kind;
  s->wanted = lines;
  s->position = position;
  // Counts the accepted requests. FeedEngineLine uses the value 1 to recognise the first one,
  // where the extensions are still on trial.
  ++s->generation;
  s->lineCount = 0;
  s->inBlock = false;
  s->bestMove = -1;
  s->searchDone = false;
  s->forbidAgrees = -1;
  const bool askForbid = s->waitingForbidAsked;
  s->waitingForbidAsked = false;
  // The points move from the waiting copy to the one that the FORBID answer is compared with.
  if (askForbid) {
    s->forbidCount = s->waitingForbidCount;
    std::memcpy(s->forbidPoints, s->waitingForbid, sizeof s->forbidPoints);
  }
  if (!s->searchOpen) {
    SendSearch(s, kind, position, lines, askForbid);
    return;
  }
  // There is one waiting place, so a newer request overwrites an older one that has not gone out:
  // of three quick requests, the first is stopped, the second is dropped and the third is sent.
  s->requestWaiting = true;
  s->waitingKind = kind;
  s->waitingLines = lines;
  s->waitingPosition = position;
  // A FORBID line still on its way belongs to the old position and must not be compared with the
  // new points.
  s->forbidOpen = false;
  if (askForbid) s->waitingForbidAsked = true;  // kept for when it goes out
  // Without the extensions this sends nothing, and the waiting request goes out when the open
  // search ends by itself.
  StopSearch(s, now);
}

bool SamePoints(const std::int32_t* a, std::int32_t na, const std::int32_t* b, std::int32_t nb) {
  // The order does not matter: 3 9 equals 9 3. The loops only show that b's points occur in a, so
  // the counts must agree first, and neither list should repeat a point.
  if (na != nb) return false;
  bool seen[EngineCells] = {};
  for (std::int32_t i = 0; i < na; ++i) {
    if (a[i] >= 0 && a[i] < EngineCells) seen[a[i]] = true;
  }
  for (std::int32_t i = 0; i < nb; ++i) {
    if (b[i] < 0 || b[i] >= EngineCells || !seen[b[i]]) return false;
  }
  return true;
}

// The open search has answered with move.
bool SearchAnswered(EngineSession* s, std::int32_t move) {
  s->searchOpen = false;
  s->stopSent = false;
  s->inBlock = false;
  if (s->state == EngineState::Thinking) s->state = EngineState::Ready;
  // The move answers the search that was stopped, so it is thrown away and the waiting request
  // takes its turn. False means that there is no result to show.
  if (s->requestWaiting) {
    s->requestWaiting = false;
    const bool askForbid = s->waitingForbidAsked;
    s->waitingForbidAsked = false;
    SendSearch(s, s->waitingKind, s->waitingPosition, s->waitingLines, askForbid);
    return false;
  }
  s->bestMove = move;
  s->searchDone = true;
  // An engine without the extensions gives its one move as the only line.
  if (s->kind == SearchKind::Analysis && !s->extensions && move >= 0) {
    CandidateLine& line = s->lines[0];
    std::memset(&line, 0, sizeof line);
    line.rank = 1;
    line.eval = EvalKind::None;
    // -1 stands for an unknown win rate, since 0 would be a real one.
    line.winrate = -1;
    line.moveCount = 1;
    line.moves[0] = move;
    s->lineCount = 1;
  }
  return true;
}

// A finished block replaces its rank's line. The ranks below it may still
// hold lines of the last depth; one of them with the same move is stale (the
// move has moved up) and goes, the ranks after it moving up one.
void StoreLine(EngineSession* s, const CandidateLine& c) {
  // OnInfo has checked that the rank lies between 1 and the lines wanted, which Request holds to
  // MaxCandidateLines, so the index fits.
  const std::int32_t at = c.rank - 1;
  s->lines[at] = c;
  if (c.rank > s->lineCount) s->lineCount = c.rank;
  for (std::int32_t j = 0; j < s->lineCount; ++j) {
    if (j == at || s->lines[j].moveCount == 0 || s->lines[j].moves[0] != c.moves[0]) continue;
    // This covers the ranks above: one at the same or a greater depth is kept even though it has
    // the same first move.
    if (j < at && s->lines[j].depth >= c.depth) continue;  // the newer of the two stays
    // Say ranks 1 to 3 hold moves A B C at depth 10 and rank 1 comes in as B at depth 11. The list
    // is then B B C, the second B is dropped, and B C remains with a count of 2.
    for (std::int32_t k = j; k + 1 < s->lineCount; ++k) {
      s->lines[k] = s->lines[k + 1];
      s->lines[k].rank = k + 1;
    }
    --s->lineCount;
    // The freed slot is marked empty so that the duplicate test above skips it if a higher rank
    // brings it back into the list.
    s->lines[s->lineCount].moveCount = 0;
    break;
  }
}

bool OnInfo(EngineSession* s, const ParsedEngineLine& p) {
  // Lines of a search that a newer request has stopped are not shown.
  if (!s->searchOpen || s->requestWaiting || s->kind != SearchKind::Analysis) return false;
  // A block is gathered in pending and reaches the shown lines only at its end, so the user never
  // sees a half-filled line.
  CandidateLine& c = s->pending;
  switch (p.key) {
    case EngineInfoKey::PvStart:
      std::memset(&c, 0, sizeof c);
      // The engine counts lines from 0, ranks count from 1.
      c.rank = static_cast<std::int32_t>(p.number) + 1;
      c.winrate = -1;
      s->inBlock = true;
      return false;
    case EngineInfoKey::PvDone:
      if (!s->inBlock) return false;
      s->inBlock = false;
      // A block with a rank beyond the request, or without any move, is dropped and the shown line
      // stays.
      if (c.rank < 1 || c.rank > s->wanted || c.moveCount == 0) return false;
      StoreLine(s, c);
      return true;
    case EngineInfoKey::Depth: c.depth = static_cast<std::int32_t>(p.number); break;
    case EngineInfoKey::SelDepth: c.selDepth = static_cast<std::int32_t>(p.number); break;
    case EngineInfoKey::Nodes: c.nodes = p.number; break;
    case EngineInfoKey::Speed: c.speed = p.number; break;
    case EngineInfoKey::Eval:
      c.eval = p.eval;
      c.evalValue = static_cast<std::int32_t>(p.number);
      break;
    case EngineInfoKey::Winrate: c.winrate = p.fraction; break;
    case EngineInfoKey::BestLine:
      c.moveCount = 0;
      // Stops at the first off-board point, because the moves after it would no longer follow from
      // the ones before.
      for (std::int32_t i = 0; i < p.pointCount && p.points[i] >= 0; ++i) c.moves[c.moveCount++] = p.points[i];
      break;
    case EngineInfoKey::NumPv:
      // Fewer lines than asked (few moves left): the higher ranks go.
      if (p.number >= 1 && p.number < s->lineCount) s->lineCount = static_cast<std::int32_t>(p.number);
      break;
    default:
      break;
  }
  return false;
}

}  // namespace

// Sets each field except the points array, of which only the first pointCount entries mean
// anything. text points into line, so it must be used or copied before that buffer changes.
void ParseEngineLine(const char* line, ParsedEngineLine* out) {
  out->kind = EngineLineKind::Empty;
  out->key = EngineInfoKey::None;
  out->number = 0;
  out->fraction = 0;
  out->eval = EvalKind::None;
  out->point = -1;
  out->pointCount = 0;
  out->text = "";
  const char* p = SkipBlanks(line);
  if (*p == 0) return;
  const char* rest = nullptr;
  out->text = p;
  // OK has to stand alone; with more text after it the line falls through to Other.
  if (AfterWord(p, "OK") != nullptr && *SkipBlanks(p + 2) == 0) {
    out->kind = EngineLineKind::Ok;
  } else if ((rest = AfterWord(p, "ERROR")) != nullptr) {
    out->kind = EngineLineKind::Error;
    out->text = rest;
  } else if ((rest = AfterWord(p, "UNKNOWN")) != nullptr) {
    out->kind = EngineLineKind::Unknown;
    out->text = rest;
  } else if ((rest = AfterWord(p, "MESSAGE")) != nullptr) {
    // REALTIME lines get a kind of their own so that they are not stored among the messages and do
    // not push them out of the ring.
    out->kind = AfterWord(rest, "REALTIME") != nullptr ? EngineLineKind::Realtime : EngineLineKind::Message;
    out->text = rest;
  } else if ((rest = AfterWord(p, "DEBUG")) != nullptr) {
    out->kind = EngineLineKind::Debug;
    out->text = rest;
  } else if ((rest = AfterWord(p, "SUGGEST")) != nullptr) {
    const char* end = nullptr;
    out->kind = ReadPoint(rest, &out->point, &end) ? EngineLineKind::Suggest : EngineLineKind::Other;
  } else if ((rest = AfterWord(p, "FORBID")) != nullptr) {
    out->kind = ParseForbid(rest, out) ? EngineLineKind::Forbid : EngineLineKind::Other;
  } else if ((rest = AfterWord(p, "INFO")) != nullptr) {
    ParseInfo(rest, out);
  } else {
    const char* end = nullptr;
    // Nothing may follow the pair: "7,8" is a move, "7,8 x" is Other. A pair off the board is
    // still a move, with point -1.
    if (ReadPoint(p, &out->point, &end) && *SkipBlanks(end) == 0) {
      out->kind = EngineLineKind::Move;
    } else {
      out->kind = EngineLineKind::Other;
    }
  }
}

void ResetSession(EngineSession* s, const EngineOptions& options) {
  std::memset(s, 0, sizeof *s);
  s->state = EngineState::Off;
  s->fault = EngineFault::None;
  s->options = options;
  // The extensions are assumed until an error to the first analysis shows otherwise.
  s->extensions = true;
  // These three need -1 because the zero left by memset has a meaning: no time limit, the corner
  // point, and a list of forbidden points that disagrees.
  s->timeSent = -1;
  s->bestMove = -1;
  s->forbidAgrees = -1;
}

// Works only on a session that is Off, so ResetSession has to come first. The time kept here is
// what CheckSessionTime measures the wait for OK from.
void BeginSession(EngineSession* s, std::uint32_t now) {
  if (s->state != EngineState::Off) return;
  Send(s, "START %d\n", EngineBoardSize);
  s->state = EngineState::Starting;
  s->startSince = now;
}

// Takes one line without its line end and returns true when something shown may have changed. It
// may queue new commands, which the caller then has to write out.
bool FeedEngineLine(EngineSession* s, const char* line, std::uint32_t now) {
  if (s->state == EngineState::Failed || s->state == EngineState::Off) return false;
  ParsedEngineLine p;
  ParseEngineLine(line, &p);
  bool meaningful = true;
  bool changed = false;
  switch (p.kind) {
    case EngineLineKind::Empty:
      return false;
    case EngineLineKind::Ok:
      // A later OK is accepted but changes nothing, so the settings go out once per session.
      if (s->state == EngineState::Starting) {
        s->state = EngineState::Ready;
        Send(s, "INFO rule 4\n");
        // An option of zero or less is not sent, which leaves that setting to the engine.
        if (s->options.maxMemory > 0) Send(s, "INFO max_memory %d\n", s->options.maxMemory);
        if (s->options.threads > 0) Send(s, "INFO thread_num %d\n", s->options.threads);
        if (s->options.maxNodes > 0) Send(s, "INFO max_node %lld\n", static_cast<long long>(s->options.maxNodes));
        Send(s, "INFO show_detail 3\n");
        Send(s, "ABOUT\n");
        // The reply to ABOUT has no keyword and arrives as Other, so this flag is what tells it
        // from garbage.
        s->aboutAsked = true;
        s->aboutSince = now;
        changed = true;
      }
      break;
    case EngineLineKind::Error:
    case EngineLineKind::Unknown:
      // Before OK an ERROR ends the session, while an UNKNOWN is only kept as a message.
      if (s->state == EngineState::Starting && p.kind == EngineLineKind::Error) {
        KeepMessage(s, "ERROR ", p.text);
        FailSession(s, EngineFault::StartRefused);
        return true;
      }
      KeepMessage(s, p.kind == EngineLineKind::Error ? "ERROR " : "UNKNOWN ", p.text);
      // The first search with the extensions refused: the engine has none.
      // It thinks on nothing, so the request goes again as BOARD.
      if (s->searchOpen && s->extensions && s->kind == SearchKind::Analysis && !s->requestWaiting &&
          s->lineCount == 0 && !s->inBlock && s->generation == 1) {
        s->extensions = false;
        s->searchOpen = false;
        s->forbidOpen = false;
        // Forgetting the sent time makes SendTurnTime send both time lines again ahead of BOARD.
        s->timeSent = -1;
        SendSearch(s, SearchKind::Analysis, s->position, s->wanted, false);
      }
      changed = true;
      break;
    case EngineLineKind::Message:
    case EngineLineKind::Debug:
      KeepMessage(s, p.kind == EngineLineKind::Debug ? "DEBUG " : "", p.text);
      changed = true;
      break;
    case EngineLineKind::Realtime:
    case EngineLineKind::Suggest:
      break;
    case EngineLineKind::Move:
      if (s->searchOpen) {
        SearchAnswered(s, p.point);
        changed = true;
      } else {
        // A move that no search asked for counts towards the garbage limit.
        meaningful = false;
      }
      break;
    case EngineLineKind::Forbid:
      if (s->forbidOpen) {
        s->forbidOpen = false;
        s->forbidAgrees = SamePoints(s->forbidPoints, s->forbidCount, p.points, p.pointCount) ? 1 : 0;
        changed = true;
      }
      break;
    case EngineLineKind::Info:
      changed = OnInfo(s, p);
      break;
    case EngineLineKind::Other:
      // Only the first such line is taken as the engine's description; later ones count as
      // garbage.
      if (s->aboutAsked && !s->aboutKnown && s->state != EngineState::Starting) {
        std::snprintf(s->about, AboutTextSize, "%s", p.text);
        s->aboutKnown = true;
        changed = true;
      } else {
        meaningful = false;
      }
      break;
  }
  if (meaningful) {
    // One understood line clears the count, so only an unbroken run reaches GarbageLimit. Empty
    // lines return earlier and neither add to the run nor break it.
    s->garbage = 0;
  } else if (++s->garbage >= GarbageLimit) {
    FailSession(s, EngineFault::Garbage);
    return true;
  }
  return changed;
}

bool CheckSessionTime(EngineSession* s, std::uint32_t now) {
  // The unsigned difference stays right when the clock wraps: a start 5 ms before the wrap and a
  // now 5 ms after it give 10.
  if (s->state == EngineState::Starting && now - s->startSince >= StartAnswerWait) {
    FailSession(s, EngineFault::NoStart);
    return true;
  }
  if (s->state == EngineState::Thinking && s->stopSent && s->extensions && now - s->stopSince >= StopAnswerWait) {
    FailSession(s, EngineFault::NoStop);
    return true;
  }
  if (s->aboutAsked && !s->aboutKnown && now - s->aboutSince >= AboutAnswerWait) {
    // Giving up on ABOUT is no fault. The description stays empty, and an unrecognised line from
    // here on is garbage.
    s->aboutKnown = true;
    return true;
  }
  return false;
}

// To have the forbidden points compared, call CheckForbiddenPoints first: this request takes the
// stored points with it.
void AnalysePosition(EngineSession* s, const EnginePosition& position, std::int32_t lines, std::uint32_t now) {
  Request(s, SearchKind::Analysis, position, lines, now);
}

void AskGameMove(EngineSession* s, const EnginePosition& position, std::uint32_t now) {
  // BOARD asks for no forbidden points, so a check stored for an analysis is dropped here.
  s->waitingForbidAsked = false;
  Request(s, SearchKind::GameMove, position, 1, now);
}

void StopSearch(EngineSession* s, std::uint32_t now) {
  // A second call does not move stopSince, so repeated stops cannot stretch the wait. The search
  // stays open until its move arrives, because the engine answers a stop with one.
  if (!s->searchOpen || s->stopSent || !s->extensions) return;
  Send(s, "YXSTOP\n");
  s->stopSent = true;
  s->stopSince = now;
}

// Only stores a copy of the points; nothing is sent until the next analysis request. The count is
// held to the size of the array before the copy.
void CheckForbiddenPoints(EngineSession* s, const std::int32_t* points, std::int32_t count) {
  if (count < 0) count = 0;
  if (count > EngineCells) count = EngineCells;
  s->waitingForbidAsked = true;
  s->waitingForbidCount = count;
  std::memcpy(s->waitingForbid, points, static_cast<std::size_t>(count) * sizeof *points);
}

void EndSession(EngineSession* s) {
  if (s->state == EngineState::Off) return;
  // Remembered because the state is changed below, and a failed session must still read as failed
  // afterwards.
  const bool failed = s->state == EngineState::Failed;
  s->state = EngineState::Ready;  // so that END still goes out after a fault
  Send(s, "END\n");
  s->state = failed ? EngineState::Failed : EngineState::Off;
  s->searchOpen = false;
  s->requestWaiting = false;
}

void FailSession(EngineSession* s, EngineFault fault) {
  // The first fault is the one kept, so an ended process noticed after a garbage fault does not
  // hide the cause. Bytes already queued stay in the buffer.
  if (s->state == EngineState::Failed) return;
  s->state = EngineState::Failed;
  s->fault = fault;
  s->searchOpen = false;
  s->requestWaiting = false;
}

void ConsumeOutgoing(EngineSession* s, std::int32_t n) {
  if (n <= 0) return;
  // Taking everything, or more than there is, just empties the buffer.
  if (n >= s->outgoingLength) {
    s->outgoingLength = 0;
    return;
  }
  // The two ranges overlap after a short write, so memmove is needed: with 10 bytes queued and 4
  // written, the last 6 move to the front.
  std::memmove(s->outgoing, s->outgoing + n, static_cast<std::size_t>(s->outgoingLength - n));
  s->outgoingLength -= n;
}

const char* SessionMessage(const EngineSession* s, std::int32_t i) {
  // i counts back from the newest message, which is 0. With 3 messages stored, i = 0 reads the one
  // numbered 2 and i = 3 gives null; messages already overwritten in the ring cannot be reached.
  if (i < 0 || i >= MessageCount || i >= s->messageTotal) return nullptr;
  return s->messages[(s->messageTotal - 1 - i) % MessageCount];
}

void ResetSplitter(LineSplitter* splitter) {
  splitter->length = 0;
  splitter->overflow = false;
}

// Bytes may be split anywhere: an unfinished line stays in the splitter until a later call brings
// its newline. So one splitter must serve one engine and be reset with its session.
bool FeedEngineBytes(LineSplitter* sp, EngineSession* s, const char* bytes, std::int32_t count, std::uint32_t now) {
  bool changed = false;
  for (std::int32_t i = 0; i < count; ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      if (sp->length > 0 && sp->buffer[sp->length - 1] == '\r') --sp->length;
      sp->buffer[sp->length] = 0;
      // Only the length is cleared; the text stays in the buffer for FeedEngineLine, which is done
      // with it before the next byte is stored.
      sp->length = 0;
      if (FeedEngineLine(s, sp->buffer, now)) changed = true;
      // Once the session has failed, the remaining bytes of this read are dropped.
      if (s->state == EngineState::Failed) return true;
      continue;
    }
    // The last place in the buffer is kept for the zero that ends the line.
    if (sp->length >= MaxEngineLine - 1) {
      sp->overflow = true;
      FailSession(s, EngineFault::LineTooLong);
      return true;
    }
    // A NUL in the middle would cut the line short: it counts as garbage.
    sp->buffer[sp->length++] = c == 0 ? '?' : c;
  }
  return changed;
}

// Returns a fixed text, never null; None, or a value outside the list, gives an empty one.
const char16_t* EngineFaultText(EngineFault fault) {
  switch (fault) {
    case EngineFault::None: return u"";
    case EngineFault::NoStart: return u"エンジンが5秒以内に開始の指示（START）に答えませんでした。";
    case EngineFault::StartRefused: return u"エンジンが開始の指示（START）を断りました。";
    case EngineFault::NoStop: return u"エンジンが停止の指示（YXSTOP）に答えません。";
    case EngineFault::LineTooLong: return u"エンジンが長すぎる行を送りました。";
    case EngineFault::Garbage: return u"エンジンの出力が読めません。";
    case EngineFault::Ended: return u"エンジンが途中で終了しました。";
    case EngineFault::WriteFailed: return u"エンジンが指示を受け付けなくなりました。";
    case EngineFault::Flooded: return u"エンジンが指示を読み取りません。";
  }
  return u"";
}
