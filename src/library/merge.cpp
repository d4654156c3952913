// Merging one library into another: the same moves become one node.
#include "library/library.h"

namespace {

// Joins their text below ours, ours first: "abc" and "b" give two lines, since "b" is only part of
// a line there, while "a\r\nb" and "b" stay as they are.
void TakeText(Library* library, std::int32_t* into, const Library& other, std::int32_t from) {
  if (from == NoLibText) return;
  const std::string theirs = LibTextBytes(other, from);
  if (*into == NoLibText) {
    *into = StoreLibText(library, theirs);
    return;
  }
  const std::string ours = LibTextBytes(*library, *into);
  // A comment already there as whole lines is not added again: merging
  // the same library twice adds nothing.
  if (("\r\n" + ours + "\r\n").find("\r\n" + theirs + "\r\n") != std::string::npos) return;
  *into = StoreLibText(library, ours + "\r\n" + theirs);
}

}  // namespace

// Returns 0 with library still unchanged when the recoding fails, because the first write to it
// comes after that step.
std::int32_t MergeLibrary(Library* library, std::int32_t encoding, const Library& other,
                          std::int32_t otherEncoding) {
  if (encoding == LibAutomatic) encoding = GuessLibEncoding(*library);
  if (otherEncoding == LibAutomatic) otherEncoding = GuessLibEncoding(other);
  // The recoding works on a copy, so other keeps its bytes, and TakeText then compares texts in
  // one encoding.
  Library theirs = other;
  if (!RecodeLibrary(&theirs, otherEncoding, encoding)) return 0;

  std::vector<std::int32_t> order;
  // Pre-order puts a parent before its children, so ours[t.parent] is filled in when a child needs
  // it.
  LibPreorder(theirs, &order);
  // ours[i]: the node of library that node i of theirs merges into.
  std::vector<std::int32_t> ours(theirs.nodes.size(), NoLibNode);
  ours[0] = 0;
  for (std::int32_t index : order) {
    const LibNode& t = theirs.nodes[index];
    std::int32_t target = 0;
    if (index != 0) {
      const std::int32_t parent = ours[t.parent];
      target = LibIsMove(t) ? AddLibMove(library, parent, t.point) : AddLibTextPoint(library, parent, t.point);
      ours[index] = target;
    }
    // Marks add up: one set in either library stays set, and no other flag is carried over.
    library->nodes[target].flags |= t.flags & LibMark;
    std::int32_t comment = library->nodes[target].comment;
    TakeText(library, &comment, theirs, t.comment);
    library->nodes[target].comment = comment;
    if (library->nodes[target].oldComment == NoLibText && t.oldComment != NoLibText) {
      const LibTextSpan& s = theirs.spans[t.oldComment];
      const std::string raw(theirs.textBytes.data() + s.start, s.size);
      // The start must be read before the insert: with 500 bytes stored, a 20-byte text gets the
      // span {500, 20}.
      LibTextSpan copy = {static_cast<std::uint32_t>(library->textBytes.size()), s.size};
      library->textBytes.insert(library->textBytes.end(), raw.begin(), raw.end());
      library->spans.push_back(copy);
      library->nodes[target].oldComment = static_cast<std::int32_t>(library->spans.size() - 1);
    }
    // Board texts are not joined; the one library already has wins.
    if (library->nodes[target].boardText == NoLibText && t.boardText != NoLibText) {
      const std::int32_t span = StoreLibText(library, LibTextBytes(theirs, t.boardText));
      library->nodes[target].boardText = span;
    }
  }
  return 1;
}
