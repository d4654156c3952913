// The record as text, for tests that compare a record before and after an
// operation: the board, the setup stones, the side to move and the whole
// tree. No test framework here: the libFuzzer targets use it too.
#pragma once

#include <string>

#include "record/record.h"

// The used square of BoardGrid, one line per row from the top ended by
// rowEnd: '.' empty, 'X' black, 'O' white.
std::string BoardPicture(char rowEnd = '\n');

// "current: r,c r,c ... \n": the points of the path from the root to the
// current node, a pass as -1,-1.
std::string CurrentPath();

// Nodes in use besides the root.
int NodesInUse();

// Whether a node's label is part of the description: every label when the
// filter is null.
typedef bool (*LabelFilter)(const MoveNode* node);

// The node and its subtree in pre-order, one "depth:colour row,col [label]
// #number" line a node, "*" after the current node.
std::string DescribeNode(const MoveNode* node, int depth, LabelFilter keepLabel = nullptr);

// Everything that makes the record: the board, the setup stones (the board
// without the stones of the current path), the side that moved last, the
// next move number and the tree. Reads only: the record stays as it is.
std::string DescribeRecord(LabelFilter keepLabel = nullptr);
