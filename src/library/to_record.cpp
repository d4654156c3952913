// A line of the library into the record, within the record's limits.
#include "library/library.h"
#include "record/record.h"

namespace {

// Plays the library node's move at the record's current node: 1 done.
std::int32_t PlayLibMove(const LibNode& node) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  if (!LibPointRowCol(node.point, &row, &col)) return AddPass() != nullptr ? 1 : 0;
  return PlayMove(row, col);
}

std::int64_t MovesIn(const Library& library, std::int32_t top) {
  std::int64_t count = 0;
  std::vector<std::int32_t> stack{top};
  while (!stack.empty()) {
    const std::int32_t n = stack.back();
    stack.pop_back();
    if (!LibIsMove(library.nodes[n])) continue;
    ++count;
    for (std::int32_t c = library.nodes[n].firstChild; c != NoLibNode; c = library.nodes[c].nextSibling) {
      stack.push_back(c);
    }
  }
  return count;
}

}  // namespace

std::int64_t LibraryLineToRecord(const Library& library, std::int32_t node, std::int32_t withSubtree) {
  NewRecord();
  std::vector<std::int32_t> path;
  for (std::int32_t n = node; n > 0; n = library.nodes[n].parent) {
    if (LibIsMove(library.nodes[n])) path.push_back(n);
  }
  std::int64_t leftOut = 0;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (!PlayLibMove(library.nodes[*it])) {
      // The rest of the line cannot follow (a taken point, a full pool).
      leftOut = MovesIn(library, *it);
      return leftOut;
    }
  }
  if (!withSubtree) return 0;
  MoveNode* end = GetCurrentNode();
  // Depth-first: each library node with the record node it became.
  struct Item {
    std::int32_t node;
    MoveNode* at;
  };
  std::vector<Item> stack{{node, end}};
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    std::vector<std::int32_t> children;
    for (std::int32_t c = library.nodes[item.node].firstChild; c != NoLibNode; c = library.nodes[c].nextSibling) {
      if (LibIsMove(library.nodes[c])) children.push_back(c);
    }
    // Children in their order (the first the main line); deeper lines after.
    std::vector<Item> next;
    for (std::int32_t c : children) {
      JumpToNode(item.at);
      if (PlayLibMove(library.nodes[c])) {
        next.push_back({c, GetCurrentNode()});
      } else {
        leftOut += MovesIn(library, c);
      }
    }
    for (auto it = next.rbegin(); it != next.rend(); ++it) stack.push_back(*it);
  }
  JumpToNode(end);
  return leftOut;
}
