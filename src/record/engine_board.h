// The record's position as an engine board: what the judge, the worker, the
// painter and the tool search on.
#pragma once

#include "engine/rules.h"

// board := BoardGrid over the used square, setup stones included, every
// other cell Empty; lastColor := LastColor.
void CopyGridToBoard(RenjuBoard& board);
inline void CopyGridToWorkBoard() { CopyGridToBoard(WorkBoard); }
