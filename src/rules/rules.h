// The Renju rules engine: line analysis on WorkBoard, a private copy of the
// board that the analysis may change at will. Hypotheses are tested in
// place (a stone is put down, the test runs, the cell is restored), so every
// operation here leaves WorkBoard as it found it. The judge and the solver
// play whole lines on WorkBoard; BoardGrid and the move tree are never
// touched. Black wins only with exactly five, White with five or more; a
// Black move that makes an overline, a double four or a double three is
// forbidden.
//
// Threads: used by the user-interface thread (puzzle entry, judge) and by the
// worker (VCF search), never by both at once: the worker runs only while the
// user-interface thread sits in the modal wait dialog.
#pragma once

#include <cstdint>

#include "record/record.h"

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
// State
// ---------------------------------------------------------------------------

// 19 x 19 StoneColor cells, row stride 19 like BoardGrid; only the BoardSize
// square is ever written, and no result depends on the cells outside it.
// Valid from a CopyGridToWorkBoard to the end of the analysis that follows it.
extern std::int32_t WorkBoard[MaxBoardSize * MaxBoardSize];

// ---------------------------------------------------------------------------
// Work board and line measures
// ---------------------------------------------------------------------------

// WorkBoard := BoardGrid over the used square, setup stones included.
void CopyGridToWorkBoard();

// The run of colour through (row, col) in direction d, counting the point
// itself as one stone whatever it holds and at most four cells per side:
// 1..9. For an empty point on a board without a five, the length of the line
// a stone there would make.
std::int32_t LineLength(std::int32_t d, std::int32_t colour, std::int32_t row, std::int32_t col);

// The longest LineLength over the directions 0..3, except that a direction
// with exactly five stops the walk and returns the best of the directions
// before it (0 when it is direction 0). IsForbidden reads 6 or more as an
// overline.
std::int32_t LongestLine(std::int32_t colour, std::int32_t row, std::int32_t col);

// 1 when a line of five or more stones of either colour is on WorkBoard.
std::int32_t LineOfFiveOnBoard();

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

// The fours of the stone at (row, col) in direction d, adding their
// completion points to the pair as it stands: 0, 1 or 2. An open four whose
// ends land five steps apart in the pair counts once.
std::int32_t FourPointsInDirection(std::int32_t colour, std::int32_t row, std::int32_t col,
                                   std::int32_t d, std::int32_t* firstPoint,
                                   std::int32_t* secondPoint);

// The fours through the stone over the four directions, with one pair
// (cleared first) shared by all of them: 0..8. After 1 or more, firstPoint is
// the first completion point found and secondPoint the last further one, or
// -1 when there was one only.
std::int32_t CountFours(std::int32_t colour, std::int32_t row, std::int32_t col,
                        std::int32_t* firstPoint, std::int32_t* secondPoint);

// The directions (0..4) in which the stone has a three: a point next to its
// run, within three cells, that would make an open four and, for Black, is
// not itself forbidden.
std::int32_t CountThrees(std::int32_t colour, std::int32_t row, std::int32_t col);

// 1 when a Black stone at (row, col) would be forbidden: overline, then
// double four, then double three. The cell may be empty or already hold the
// Black stone being judged; it is restored either way.
std::int32_t IsForbidden(std::int32_t row, std::int32_t col);

// The forbidden points a player is shown: 1 when Black may not play at the
// empty point, by IsForbidden, except where the stone makes exactly five,
// which wins (read alone, the five's two empty ends count as a double four;
// the judge and the solver never ask there, since a five ends the line).
std::int32_t IsForbiddenPoint(std::int32_t row, std::int32_t col);

// The fours of colour on the whole board: 0 none, 1 one, 2 two or more
// different ones. The pair is that of the last four counted (for an open
// four both ends), or (-1, -1).
std::int32_t CountFoursOnBoard(std::int32_t colour, std::int32_t* firstPoint,
                               std::int32_t* secondPoint);
