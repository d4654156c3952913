// The position sent to the engine, from BoardGrid and the path to CurrentNode.
#include "analysis/position.h"

#include "engine/forbidden_points.h"
#include "record/engine_board.h"
#include "record/record.h"

namespace {

void Append(EnginePosition* out, std::int32_t point, std::int32_t colour) {
  out->points[out->count] = point;
  out->colours[out->count] = colour;
  ++out->count;
}

// Moves entry from to the end (to = count - 1) or the front (to = 0).
void MoveEntry(EnginePosition* out, std::int32_t from, std::int32_t to) {
  // The entry is held here because the shift below overwrites its slot. The others keep their
  // order: with A B C D, moving 1 to 3 gives A C D B, and moving 2 to 0 gives C A B D.
  const std::int32_t point = out->points[from];
  const std::int32_t colour = out->colours[from];
  if (from < to) {
    for (std::int32_t i = from; i < to; ++i) {
      out->points[i] = out->points[i + 1];
      out->colours[i] = out->colours[i + 1];
    }
  } else {
    for (std::int32_t i = from; i > to; --i) {
      out->points[i] = out->points[i - 1];
      out->colours[i] = out->colours[i - 1];
    }
  }
  out->points[to] = point;
  out->colours[to] = colour;
}

}  // namespace

void CurrentEnginePosition(EnginePosition* out) {
  out->count = 0;
  // The exclusive or with 3 swaps the two colours: 1 becomes 2 and 2 becomes 1.
  out->toMove = GetLastColor() ^ 3;
  // The path from the root, its moves in the order played (passes have no point).
  MoveNode* path[NodePoolSize];
  std::int32_t length = 0;
  // The walk goes from the current node up, so path[0] is the latest move and the sending loop
  // below must run backwards.
  for (MoveNode* node = GetCurrentNode(); node != nullptr && !IsRootNode(node); node = node->parent) {
    path[length++] = node;
  }
  bool onPath[EngineCells] = {};
  for (std::int32_t i = 0; i < length; ++i) {
    const MoveNode* node = path[i];
    // The test keeps a pass, or a point off the engine's board, from indexing outside onPath.
    if (node->row >= 0 && node->row < EngineBoardSize && node->col >= 0 && node->col < EngineBoardSize) {
      onPath[node->row * EngineBoardSize + node->col] = true;
    }
  }
  // Setup stones: every stone of the board that no move of the path put there.
  std::int32_t setup[3][EngineCells];
  std::int32_t setupCount[3] = {0, 0, 0};
  for (std::int32_t row = 0; row < BoardSize && row < EngineBoardSize; ++row) {
    for (std::int32_t col = 0; col < BoardSize && col < EngineBoardSize; ++col) {
      const std::int32_t colour = CellAt(row, col);
      const std::int32_t point = row * EngineBoardSize + col;
      // A point used by a path move is left out here whatever its colour, so that stone is sent
      // once, as a move.
      if ((colour == Black || colour == White) && !onPath[point]) setup[colour][setupCount[colour]++] = point;
    }
  }
  // When one colour runs out the other goes on alone: three Black and one White stones give B W B
  // B.
  for (std::int32_t i = 0; i < setupCount[Black] || i < setupCount[White]; ++i) {
    if (i < setupCount[Black]) Append(out, setup[Black][i], Black);
    if (i < setupCount[White]) Append(out, setup[White][i], White);
  }
  for (std::int32_t i = length - 1; i >= 0; --i) {
    const MoveNode* node = path[i];
    if (node->row < 0 || node->col < 0) continue;  // a pass
    Append(out, node->row * EngineBoardSize + node->col, static_cast<std::int32_t>(node->flags & 3));
  }
  // The two steps below read the first and the last entry, so there must be at least one.
  if (out->count == 0) return;
  // With Black to move and colours B W B, the White stone goes to the end: B B W. If no stone of
  // the other side exists, the list stays as it is.
  if (out->colours[out->count - 1] == out->toMove) {
    for (std::int32_t i = out->count - 2; i >= 0; --i) {
      if (out->colours[i] != out->toMove) {
        MoveEntry(out, i, out->count - 1);
        break;
      }
    }
  }
  // The loop stops short of the last entry, so the stone that fixes the side to move is not taken
  // away from the end: W B W becomes B W W.
  if (out->colours[0] != Black) {
    for (std::int32_t i = 1; i < out->count - 1; ++i) {
      if (out->colours[i] == Black) {
        MoveEntry(out, i, 0);
        break;
      }
    }
  }
}

std::int32_t ExpectedForbiddenPoints(std::int32_t* points) {
  // With White to move the caller's array is left untouched and the count is 0.
  if ((GetLastColor() ^ 3) != Black) return 0;
  static RenjuBoard board;  // large; user-interface thread and the tool only
  std::int32_t found[MaxBoardSize * MaxBoardSize];
  CopyGridToBoard(board);
  const std::int32_t count = FindForbiddenPoints(board, found);
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t row = 0;
    std::int32_t col = 0;
    // The finder's indices use the board's own layout, so each is split and rebuilt in the
    // engine's 15-wide numbering before it can be compared.
    SplitPointIndex(&row, &col, found[i]);
    points[kept++] = row * EngineBoardSize + col;
  }
  return kept;
}
