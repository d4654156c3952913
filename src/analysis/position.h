// The record's position as an engine gets it, and Gridlet's own view of it
// that the engine's answers are checked against. Core: reads the record.
#pragma once

#include <cstdint>

#include "analysis/protocol.h"

// The stones at the record's current node (setup stones and the moves of
// the path) with the colour to move (LastColor ^ 3). The engine takes the
// first stone as Black's and the side after the last stone as the one to
// move, putting passes wherever one side has two stones in a row: so the
// setup stones go first, Black's and White's in turn from Black's, then the
// moves in the order they were played; and when the last stone is of the
// side to move, the other side's last stone is moved to the end.
void CurrentEnginePosition(EnginePosition* out);

// Black's forbidden points at the current node when Black is to move (none
// when White is, as the engine reports them), row * 15 + col; the count.
std::int32_t ExpectedForbiddenPoints(std::int32_t* points);
