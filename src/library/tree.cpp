// The library's tree: making, walking, counting and editing it.
#include <cstring>

#include "library/library.h"

namespace {

// Keeps the tree as one vector of nodes linked by index: each node names its parent, its first
// child and its next sibling, and node 0 is the root. Children are added at the end of their
// parent's list, and only when no child of the same point and kind exists, so the first child
// stays first. Deleting only unlinks a subtree; its nodes stay in the vector and other indexes
// keep their meaning. Walks follow the links without recursion, so unlinked nodes are not met.
LibNode BlankNode(std::int32_t parent, std::uint8_t point, std::uint8_t flags) {
  LibNode node;
  node.parent = parent;
  node.firstChild = NoLibNode;
  node.nextSibling = NoLibNode;
  node.comment = NoLibText;
  node.oldComment = NoLibText;
  node.boardText = NoLibText;
  node.point = point;
  node.flags = flags;
  node.extension[0] = 0;
  node.extension[1] = 0;
  node.spare = 0;
  return node;
}

// Appends a new child (last in the list).
std::int32_t AppendChild(Library* library, std::int32_t parent, std::uint8_t point, std::uint8_t flags) {
  const std::int32_t index = static_cast<std::int32_t>(library->nodes.size());
  library->nodes.push_back(BlankNode(parent, point, flags));
  // Taken after the push_back, which may move the nodes and would leave an earlier pointer
  // dangling.
  std::int32_t* link = &library->nodes[parent].firstChild;
  while (*link != NoLibNode) link = &library->nodes[*link].nextSibling;
  *link = index;
  return index;
}

}  // namespace

void NewLibrary(Library* library) {
  library->nodes.clear();
  library->spans.clear();
  library->textBytes.clear();
  // The root must be the first node pushed, because the walks start at index 0 and the climbs to a
  // parent stop there.
  library->nodes.push_back(BlankNode(NoLibNode, LibNoPoint, 0));
  static const std::uint8_t Header[LibHeaderSize] = {0xFF, 'R', 'e', 'n', 'L', 'i', 'b', 0xFF,
                                                     LibMajorVersion, LibNewestMinor, 0xFF, 0xFF,
                                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::memcpy(library->header, Header, LibHeaderSize);
  library->hadRoot = 1;
}

std::int32_t LibPointRowCol(std::uint8_t point, std::int32_t* row, std::int32_t* col) {
  // The high four bits hold the row, the low four the column plus one: 0x78 is row 7, column 7. A
  // low half of 0 is therefore no column. When the result is 0, *row and *col are not written.
  const std::int32_t r = point >> 4;
  const std::int32_t c = (point & 15) - 1;
  if (point == LibNoPoint || r > 14 || c < 0) return 0;
  *row = r;
  *col = c;
  return 1;
}

std::int32_t LibChildCount(const Library& library, std::int32_t node) {
  std::int32_t count = 0;
  for (std::int32_t c = library.nodes[node].firstChild; c != NoLibNode; c = library.nodes[c].nextSibling) {
    ++count;
  }
  return count;
}

std::int32_t FindLibChild(const Library& library, std::int32_t parent, std::uint8_t point,
                          std::int32_t notMove) {
  for (std::int32_t c = library.nodes[parent].firstChild; c != NoLibNode; c = library.nodes[c].nextSibling) {
    const LibNode& child = library.nodes[c];
    // A move and a text point may stand on the same point under one parent, so the kind must match
    // as well. Any nonzero notMove asks for the text point.
    if (child.point == point && (LibIsMove(child) ? 0 : 1) == (notMove ? 1 : 0)) return c;
  }
  return NoLibNode;
}

std::int32_t LibMoveNumber(const Library& library, std::int32_t node) {
  std::int32_t number = 0;
  for (std::int32_t n = node; n > 0; n = library.nodes[n].parent) {
    if (LibIsMove(library.nodes[n])) ++number;
  }
  return number;
}

// Gives each parent before its children and siblings in list order.
void LibPreorder(const Library& library, std::vector<std::int32_t>* order) {
  order->clear();
  // Iterative: a line may be a million moves deep.
  std::int32_t node = 0;
  while (node != NoLibNode) {
    order->push_back(node);
    const LibNode& n = library.nodes[node];
    if (n.firstChild != NoLibNode) {
      node = n.firstChild;
      continue;
    }
    // At the end of a line, climbs to the nearest ancestor with a next sibling. With 1 and 3 under
    // the root and 2 under 1, the climb from 2 stops at 1 and goes on to 3; from 3 it reaches the
    // root, which ends the walk.
    while (node != NoLibNode && node != 0 && library.nodes[node].nextSibling == NoLibNode) {
      node = library.nodes[node].parent;
    }
    node = (node == NoLibNode || node == 0) ? NoLibNode : library.nodes[node].nextSibling;
  }
}

LibSummary SummariseLibrary(const Library& library) {
  LibSummary s = {0, 0, 0, 0, 0, 0};
  std::vector<std::int32_t> order;
  LibPreorder(library, &order);
  for (std::int32_t index : order) {
    const LibNode& n = library.nodes[index];
    // The root is no node of the tree's own, but its texts count.
    if (index != 0) {
      ++s.nodes;
      if (LibIsMove(n)) ++s.moves;
      // A child that is not a move counts as a leaf too when nothing follows it.
      if (n.firstChild == NoLibNode) ++s.leaves;
    }
    if (n.comment != NoLibText || n.oldComment != NoLibText) ++s.comments;
    if (n.boardText != NoLibText) ++s.boardTexts;
    if (n.flags & LibMark) ++s.marks;
  }
  return s;
}

// Returns the existing child when the move is already there, so the result need not be a new or
// blank node. Adding may move the nodes: hold indexes across this call, not references.
std::int32_t AddLibMove(Library* library, std::int32_t parent, std::uint8_t point) {
  const std::int32_t found = FindLibChild(*library, parent, point, 0);
  if (found != NoLibNode) return found;
  return AppendChild(library, parent, point, 0);
}

std::int32_t AddLibTextPoint(Library* library, std::int32_t parent, std::uint8_t point) {
  const std::int32_t found = FindLibChild(*library, parent, point, 1);
  if (found != NoLibNode) return found;
  return AppendChild(library, parent, point, LibNotMove);
}

// Refuses the root and indexes out of range with 0.
std::int32_t DeleteLibSubtree(Library* library, std::int32_t node) {
  if (node <= 0 || node >= static_cast<std::int32_t>(library->nodes.size())) return 0;
  const std::int32_t parent = library->nodes[node].parent;
  if (parent == NoLibNode) return 0;  // already cut off
  std::int32_t* link = &library->nodes[parent].firstChild;
  while (*link != NoLibNode && *link != node) link = &library->nodes[*link].nextSibling;
  if (*link != node) return 0;
  *link = library->nodes[node].nextSibling;
  // Without its sibling link the cut node no longer leads back into the living tree, and NoLibNode
  // as parent marks it as cut. Nodes below it keep their links.
  library->nodes[node].nextSibling = NoLibNode;
  library->nodes[node].parent = NoLibNode;
  return 1;
}

void ToggleLibMark(Library* library, std::int32_t node) { library->nodes[node].flags ^= LibMark; }
