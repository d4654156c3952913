// Black's forbidden points of the record's position, found once for the
// painter's marks and for gridlet-tool forbidden. Core.
#pragma once

#include <cstdint>

#include "rules/rules.h"

// Copies BoardGrid onto board and puts the PointIndex of every empty point
// where a Black stone would be forbidden into points (room for BoardSize
// squared), in row-major order; returns how many. A point where Black makes
// exactly five is a win and never forbidden.
std::int32_t FindForbiddenPoints(RenjuBoard& board, std::int32_t* points);
