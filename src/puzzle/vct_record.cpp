// The proof of a VCT search into the record: the main line, then whole
// replies while they fit the tree's limits.
#include "puzzle/vct_record.h"

#include "record/record.h"

namespace {

// Free nodes of the pool (element 0 is the root).
std::int32_t FreeNodes() {
  std::int32_t n = 0;
  for (std::int32_t i = 1; i < NodePoolSize; ++i) n += NodePool[i].flags == 0 ? 1 : 0;
  return n;
}

// Nodes of the subtree at node, and whether every node in it has at most
// MaxChildren children; defender: nodes that are replies (every other level,
// from defenderLevel).
struct SubtreeSize {
  std::int32_t nodes;
  std::int32_t replies;
  bool fitsChildren;
};

void Measure(const VctProof& proof, std::int32_t node, bool isReply, SubtreeSize* size) {
  ++size->nodes;
  if (isReply) ++size->replies;
  std::int32_t children = 0;
  for (std::int32_t c = proof.nodes[node].firstChild; c >= 0; c = proof.nodes[c].nextSibling) {
    ++children;
    Measure(proof, c, !isReply, size);
  }
  if (children > MaxChildren) size->fitsChildren = false;
}

// Plays the subtree at node from CurrentNode and comes back; the counts of
// what was added go to report. Stops adding where the record refuses.
void PlaySubtree(const VctProof& proof, std::int32_t node, bool isReply, ProofRecordReport* report) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  SplitPointIndex(&row, &col, proof.nodes[node].point);
  if (!PlayMove(row, col)) return;
  ++report->nodesAdded;
  for (std::int32_t c = proof.nodes[node].firstChild; c >= 0; c = proof.nodes[c].nextSibling) {
    PlaySubtree(proof, c, !isReply, report);
  }
  StepBack();
}

}  // namespace

std::int32_t PlayProofIntoRecord(const VctProof& proof, ProofRecordReport* report) {
  *report = {0, 0, 0};
  if (proof.nodeCount <= 1) return 0;
  MoveNode* const start = GetCurrentNode();
  const std::int32_t defender = GetLastColor();
  SubtreeSize whole = {0, 0, true};
  Measure(proof, proof.nodes[0].firstChild, false, &whole);

  // The main line, remembering its record nodes.
  MoveNode* mainNodes[2 * VctMaxLimit + 2];
  std::int32_t mainProof[2 * VctMaxLimit + 2];
  std::int32_t length = 0;
  std::int32_t repliesAdded = 0;
  for (std::int32_t i = proof.nodes[0].firstChild; i >= 0 && length < 2 * VctMaxLimit + 2;
       i = proof.nodes[i].firstChild) {
    std::int32_t row = 0;
    std::int32_t col = 0;
    SplitPointIndex(&row, &col, proof.nodes[i].point);
    if (!PlayMove(row, col)) break;
    mainNodes[length] = GetCurrentNode();
    mainProof[length] = i;
    if (length % 2 == 1) ++repliesAdded;
    ++length;
  }
  report->nodesAdded = length;
  report->mainLineMoves = length;

  // The other replies of each attacker node of the main line, in order.
  for (std::int32_t k = 0; k < length; k += 2) {
    const std::int32_t attackerNode = mainProof[k];
    const std::int32_t mainReply = proof.nodes[attackerNode].firstChild;
    if (mainReply < 0) continue;
    for (std::int32_t r = proof.nodes[mainReply].nextSibling; r >= 0; r = proof.nodes[r].nextSibling) {
      SubtreeSize size = {0, 0, true};
      Measure(proof, r, true, &size);
      if (!size.fitsChildren || size.nodes > FreeNodes() ||
          ChildCountOf(mainNodes[k]) >= MaxChildren) {
        continue;
      }
      JumpToNode(mainNodes[k]);
      const std::int32_t before = report->nodesAdded;
      PlaySubtree(proof, r, true, report);
      if (report->nodesAdded - before == size.nodes) repliesAdded += size.replies;
    }
  }
  JumpToNode(start);
  SetLastColor(defender);
  report->repliesLeftOut = whole.replies - repliesAdded;
  return report->nodesAdded > 0 ? 1 : 0;
}
