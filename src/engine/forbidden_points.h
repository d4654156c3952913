// Black's forbidden points of a position, found once for the painter's marks
// and for gridlet-tool forbidden.
#pragma once

#include <cstdint>

#include "engine/rules.h"

// Puts the PointIndex of every empty point of board where a Black stone
// would be forbidden into points (room for BoardSize squared), in row-major
// order; returns how many. A point where Black makes exactly five is a win
// and never forbidden. The board is left as it was.
std::int32_t FindForbiddenPoints(RenjuBoard& board, std::int32_t* points);
