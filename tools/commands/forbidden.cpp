// gridlet-tool forbidden FILE: Black's forbidden points.
#include <cstdint>
#include <cstdio>

#include "../tool.h"
#include "engine/forbidden_points.h"
#include "record/engine_board.h"

namespace tool {
namespace {

int Run(const Invocation& call) {
  if (!LoadOrReport(call.operands[0])) return ExitUnreadable;
  RenjuBoard board;
  // One slot for each point of the largest board: FindForbiddenPoints is given no capacity, so the
  // array itself must have room for the most it could return.
  std::int32_t points[MaxBoardSize * MaxBoardSize];
  CopyGridToBoard(board);
  const std::int32_t count = FindForbiddenPoints(board, points);
  for (std::int32_t i = 0; i < count; ++i) PrintPoint(points[i], i == 0);
  // After printed points the empty string just ends their line; with a count of 0 the word is the
  // whole output.
  std::puts(count == 0 ? "none" : "");
  return ExitDone;
}

}  // namespace

extern const CommandSpec ForbiddenCommand = {"forbidden", {"FILE"}, {{nullptr, false}}, Run,
    "Black's forbidden points",
    "Prints Black's forbidden empty points in row-major order, or \"none\". A point\n"
    "where Black makes exactly five is never forbidden. \"-\" as FILE reads standard\n"
    "input.\n"};

}  // namespace tool
