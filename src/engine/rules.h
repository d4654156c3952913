// The Renju rules engine: line analysis on a RenjuBoard, a private copy of
// the board that the analysis may change at will. Hypotheses are tested in
// place (a stone is put down, the test runs, the cell is restored), so every
// operation here leaves its board as it found it. Every operation takes the
// board it works on; WorkBoard is the one instance of the judge and the
// worker, and the operations without a board are one-line calls on it. The
// judge and the solver play whole lines on their board; BoardGrid and the
// move tree are never touched. Black wins only with exactly five, White with
// five or more; a Black move that makes an overline, a double four or a
// double three is forbidden, unless it makes exactly five.
//
// Threads: a board belongs to one thread at a time. WorkBoard is used by the
// user-interface thread (puzzle entry, judge) and by the worker (VCF search),
// never by both at once: the worker runs only while the user-interface thread
// sits in the modal wait dialog. The painter and the tool use boards of their
// own.
#pragma once

#include <cstdint>

#include "engine/board.h"

// ---------------------------------------------------------------------------
// Directions
// ---------------------------------------------------------------------------

// Direction d steps from (row, col) to (row + DirRow[d], col + DirCol[d]):
// 0 down a column, 1 along a row, 2 down and right, 3 down and left. Every
// loop visits the directions 0..3 in this order and, on a line, the negative
// side (row - DirRow[d], col - DirCol[d]) before the positive one; the
// open-four test and which completion point is taken as the block rely on it.
constexpr std::int32_t DirectionCount = 4;
constexpr std::int32_t DirRow[DirectionCount] = {1, 0, 1, 1};
constexpr std::int32_t DirCol[DirectionCount] = {0, 1, 1, -1};

// ---------------------------------------------------------------------------
// The board
// ---------------------------------------------------------------------------

constexpr std::int32_t BoardCells = MaxBoardSize * MaxBoardSize;

// Five-cell windows: every run of five cells of the used square in one of the
// four directions. The fast search numbers them (its own tables say which
// cells each holds) and keeps their stone counts on the board it searches.
constexpr std::int32_t WindowLength = 5;
constexpr std::int32_t MaxWindows =
    2 * MaxBoardSize * (MaxBoardSize - WindowLength + 1) +
    2 * (MaxBoardSize - WindowLength + 1) * (MaxBoardSize - WindowLength + 1);
constexpr std::int32_t PlayableWords = (BoardCells + 63) / 64;

// The lines of the board, direction by direction: every column, row,
// diagonal and anti-diagonal of the largest board (the fast search's tables
// say which cells each holds). A line's cells are the bits of a mask, from
// the end a step of -DirRow/-DirCol leaves.
constexpr std::int32_t MaxLines = 2 * MaxBoardSize + 2 * (2 * MaxBoardSize - 1);

// The words of a set of lines, one bit a line.
constexpr std::int32_t HotLineWords = (MaxLines + 63) / 64;

// Two independent 64-bit Zobrist keys of a position: the first picks the
// bucket of a search table, the second is stored there as the check.
struct PositionKey {
  std::uint64_t bucket;
  std::uint64_t check;
};

// A position for the rules and the searches, in fixed arrays (about 4 KiB,
// no pointers: a board is copied by assignment).
// - cells: StoneColor of cell (row, col) at row * 19 + col (row stride
//   MaxBoardSize, like BoardGrid). Only the BoardSize square is ever written;
//   the cells outside it are Empty (CopyGridToBoard clears them), and no
//   result depends on them.
// - lastColor: the colour that moved last, the defender of a search.
// - The rest is the fast search's incremental state, kept as it puts stones
//   down and lifts them: valid only from the set-up of a search on this board
//   to its end, stale after any other write to cells. lineStones[colour][l]
//   holds the stones of colour on line l as bits, lineHot[colour][l] a bit
//   for each hot window of the line (at least three stones of colour and
//   none of the other), at its first cell (colour 0 unused); bit l of
//   hotLineSet[colour] is set when line l has a hot window of colour; key
//   is the Zobrist key of the stones.
// The rules read cells only. The board reads as its cell array: board[cell]
// and a range loop over the cells.
struct RenjuBoard {
  std::int32_t cells[BoardCells];
  std::int32_t lastColor;
  std::uint32_t lineStones[3][MaxLines];
  std::uint32_t lineHot[3][MaxLines];
  std::uint64_t hotLineSet[3][HotLineWords];
  PositionKey key;

  std::int32_t& operator[](std::int32_t cell) { return cells[cell]; }
  const std::int32_t& operator[](std::int32_t cell) const { return cells[cell]; }
  std::int32_t* begin() { return cells; }
  std::int32_t* end() { return cells + BoardCells; }
  const std::int32_t* begin() const { return cells; }
  const std::int32_t* end() const { return cells + BoardCells; }
};

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

// The judge's and the worker's board. Valid from a CopyGridToWorkBoard
// (record/engine_board.h) to the end of the analysis that follows it.
extern RenjuBoard WorkBoard;

// ---------------------------------------------------------------------------
// Boards and line measures
// ---------------------------------------------------------------------------

// The run of colour through (row, col) in direction d, counting the point
// itself as one stone whatever it holds and at most four cells per side:
// 1..9. For an empty point on a board without a five, the length of the line
// a stone there would make.
std::int32_t LineLength(const RenjuBoard& board, std::int32_t d, std::int32_t colour,
                        std::int32_t row, std::int32_t col);
inline std::int32_t LineLength(std::int32_t d, std::int32_t colour, std::int32_t row,
                               std::int32_t col) {
  return LineLength(WorkBoard, d, colour, row, col);
}

// The longest LineLength over the directions 0..3, except that a direction
// with exactly five stops the walk and returns the best of the directions
// before it (0 when it is direction 0). IsForbidden reads 6 or more as an
// overline.
std::int32_t LongestLine(const RenjuBoard& board, std::int32_t colour, std::int32_t row,
                         std::int32_t col);
inline std::int32_t LongestLine(std::int32_t colour, std::int32_t row, std::int32_t col) {
  return LongestLine(WorkBoard, colour, row, col);
}

// 1 when a line of five or more stones of either colour is on the board.
std::int32_t LineOfFiveOnBoard(const RenjuBoard& board);
inline std::int32_t LineOfFiveOnBoard() { return LineOfFiveOnBoard(WorkBoard); }

// ---------------------------------------------------------------------------
// Fours, threes and forbidden moves
// ---------------------------------------------------------------------------
// Points are PointIndex values (row * BoardSize + col), -1 for none. The
// pair firstPoint/secondPoint collects completion points: a point goes to
// firstPoint when it is -1, else to secondPoint, overwriting it. The pair is
// read as an open four when secondPoint - firstPoint is five index steps of
// the direction (DirRow[d] * BoardSize + DirCol[d]).
//
// FourPointsInDirection, CountFours and CountThrees treat (row, col) as a
// stone of colour: call them on such a stone, or where one was just put.
// Whatever the cell holds, they answer for a stone of colour there
// (CountThrees puts it there for the call and restores the cell).
// Each operation without a board is the same on WorkBoard.

// The fours of the stone at (row, col) in direction d, adding their
// completion points to the pair as it stands: 0, 1 or 2. An open four whose
// ends land five steps apart in the pair counts once.
std::int32_t FourPointsInDirection(const RenjuBoard& board, std::int32_t colour, std::int32_t row,
                                   std::int32_t col, std::int32_t d, std::int32_t* firstPoint,
                                   std::int32_t* secondPoint);
inline std::int32_t FourPointsInDirection(std::int32_t colour, std::int32_t row, std::int32_t col,
                                          std::int32_t d, std::int32_t* firstPoint,
                                          std::int32_t* secondPoint) {
  return FourPointsInDirection(WorkBoard, colour, row, col, d, firstPoint, secondPoint);
}

// The fours through the stone over the four directions, with one pair
// (cleared first) shared by all of them: 0..8. After 1 or more, firstPoint is
// the first completion point found and secondPoint the last further one, or
// -1 when there was one only.
std::int32_t CountFours(const RenjuBoard& board, std::int32_t colour, std::int32_t row,
                        std::int32_t col, std::int32_t* firstPoint, std::int32_t* secondPoint);
inline std::int32_t CountFours(std::int32_t colour, std::int32_t row, std::int32_t col,
                               std::int32_t* firstPoint, std::int32_t* secondPoint) {
  return CountFours(WorkBoard, colour, row, col, firstPoint, secondPoint);
}

// The directions (0..4) in which the stone has a three: a point next to its
// run, within three cells, that would make an open four and, for Black, is
// not itself forbidden.
std::int32_t CountThrees(RenjuBoard& board, std::int32_t colour, std::int32_t row,
                         std::int32_t col);
inline std::int32_t CountThrees(std::int32_t colour, std::int32_t row, std::int32_t col) {
  return CountThrees(WorkBoard, colour, row, col);
}

// 1 when a Black stone at (row, col) would be forbidden: overline, then
// double four, then double three; but never where the stone makes exactly
// five, which wins. That holds at every level: a three whose key point makes
// exactly five is a true three. The cell may be empty or already hold the
// Black stone being judged; it is restored either way.
std::int32_t IsForbidden(RenjuBoard& board, std::int32_t row, std::int32_t col);
inline std::int32_t IsForbidden(std::int32_t row, std::int32_t col) {
  return IsForbidden(WorkBoard, row, col);
}

// The forbidden points a player is shown: IsForbidden at the empty point,
// the same test as the judge's and the search's.
std::int32_t IsForbiddenPoint(RenjuBoard& board, std::int32_t row, std::int32_t col);
inline std::int32_t IsForbiddenPoint(std::int32_t row, std::int32_t col) {
  return IsForbiddenPoint(WorkBoard, row, col);
}

// The fours of colour on the whole board: 0 none, 1 one, 2 two or more
// different ones. The pair is that of the last four counted (for an open
// four both ends), or (-1, -1).
std::int32_t CountFoursOnBoard(const RenjuBoard& board, std::int32_t colour,
                               std::int32_t* firstPoint, std::int32_t* secondPoint);
inline std::int32_t CountFoursOnBoard(std::int32_t colour, std::int32_t* firstPoint,
                                      std::int32_t* secondPoint) {
  return CountFoursOnBoard(WorkBoard, colour, firstPoint, secondPoint);
}
