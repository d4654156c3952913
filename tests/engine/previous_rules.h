// The rules engine before its lines were read into code words, kept as a
// reference for the tests: the same operations as engine/rules.h, on a bare
// cell array of a board of size lines.
#pragma once

#include <cstdint>

#include "engine/rules.h"

namespace previous {

std::int32_t LineLength(const std::int32_t* cells, std::int32_t size, std::int32_t d,
                        std::int32_t colour, std::int32_t row, std::int32_t col);
std::int32_t LongestLine(const std::int32_t* cells, std::int32_t size, std::int32_t colour,
                         std::int32_t row, std::int32_t col);
std::int32_t LineOfFiveOnBoard(const std::int32_t* cells, std::int32_t size);
std::int32_t FourPointsInDirection(const std::int32_t* cells, std::int32_t size,
                                   std::int32_t colour, std::int32_t row, std::int32_t col,
                                   std::int32_t d, std::int32_t* firstPoint,
                                   std::int32_t* secondPoint);
std::int32_t CountFours(const std::int32_t* cells, std::int32_t size, std::int32_t colour,
                        std::int32_t row, std::int32_t col, std::int32_t* firstPoint,
                        std::int32_t* secondPoint);
std::int32_t CountThrees(std::int32_t* cells, std::int32_t size, std::int32_t colour,
                         std::int32_t row, std::int32_t col);
std::int32_t IsForbidden(std::int32_t* cells, std::int32_t size, std::int32_t row,
                         std::int32_t col);
std::int32_t CountFoursOnBoard(const std::int32_t* cells, std::int32_t size, std::int32_t colour,
                               std::int32_t* firstPoint, std::int32_t* secondPoint);

}  // namespace previous
