/*
 * Turns the global record into text from three sources: the board cells, the parent links up from
 * the current node and the child links down from the root. It only reads, so descriptions taken
 * before and after an operation can be compared as strings.
 */
#include "record_text.h"

std::string BoardPicture(char rowEnd) {
  std::string out;
  for (int r = 0; r < BoardSize; ++r) {
    for (int c = 0; c < BoardSize; ++c) out += ".XO?"[CellAt(r, c) & 3];
    out += rowEnd;
  }
  return out;
}

std::string CurrentPath() {
  std::string out;
  // The walk goes upwards, so each move is put in front of the text gathered so far; the root,
  // which has no parent, is left out.
  for (const MoveNode* n = GetCurrentNode(); n->parent != nullptr; n = n->parent) {
    out = std::to_string(n->row) + "," + std::to_string(n->col) + " " + out;
  }
  return "current: " + out + "\n";
}

int NodesInUse() {
  int n = 0;
  for (int i = 1; i < NodePoolSize; ++i) n += NodePool[i].flags != 0;
  return n;
}

std::string DescribeNode(const MoveNode* node, int depth, LabelFilter keepLabel) {
  std::string out = std::to_string(depth) + ":" + std::to_string(node->flags & 3u) + " " +
                    std::to_string(node->row) + "," + std::to_string(node->col);
  const WCHAR label = LabelOf(node);
  if (label != 0 && (keepLabel == nullptr || keepLabel(node))) {
    out += " [" + std::to_string(static_cast<int>(label)) + "]";
  }
  out += " #" + std::to_string(node->moveNumber);
  if (node == GetCurrentNode()) out += " *";
  out += "\n";
  // The first null ends the list of children, so they have to fill the array from the front.
  for (int i = 0; i < MaxChildren && node->children[i] != nullptr; ++i) {
    out += DescribeNode(node->children[i], depth + 1, keepLabel);
  }
  return out;
}

std::string DescribeRecord(LabelFilter keepLabel) {
  // The setup stones: the board less the stones of the moves on the path.
  std::string setup = BoardPicture();
  for (const MoveNode* n = GetCurrentNode(); n->parent != nullptr; n = n->parent) {
    // The stride is BoardSize + 1 because each picture row ends in a line break: with 15 points,
    // row 2, col 3 is character 2 * 16 + 3 = 35. A pass has negative coordinates and no stone to
    // take off.
    if (n->row >= 0 && n->col >= 0) setup[static_cast<std::size_t>(n->row * (BoardSize + 1) + n->col)] = '.';
  }
  return BoardPicture() + "setup\n" + setup + "last " + std::to_string(GetLastColor()) + " next " +
         std::to_string(GetNextMoveNumber()) + "\n" + DescribeNode(RootNode(), 0, keepLabel);
}
