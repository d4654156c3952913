// The .lib file: a 20-byte header (or none, for the oldest files, which
// start with their first move at H8), then the nodes in pre-order, two bytes
// each with what their flags promise after them: the extension bytes, the
// old 7-bit comment, the comment, the board text, in that order.
#include <cstring>

#include "library/library.h"

namespace {

// Turns the bytes of a library file into a Library tree and back, and supplies the messages for
// failed reads. ReadLibrary checks the start of the data, then loops: ReadNode decodes one node at
// the Reader's position and Attach hangs it in the tree or merges it with a sibling. Texts are
// kept as spans of the shared textBytes, terminators included, so WriteLibrary can copy them out
// as they are. The leaf, sibling and comment flags are not kept in the nodes; the writer derives
// them from links and texts.
const std::uint8_t Magic[8] = {0xFF, 'R', 'e', 'n', 'L', 'i', 'b', 0xFF};

// The flag bits a node keeps; the others follow from the tree and its texts.
constexpr std::uint8_t KeptFlags = LibMark | LibStart | LibNotMove | LibExtension;

struct Reader {
  const unsigned char* bytes;
  std::size_t size;
  std::size_t pos;
  LibReadResult result;
};

// Returns 0 so that a reading function can record the error and fail in one statement; callers
// pass that 0 up without touching the result again.
std::int32_t Fail(Reader* r, std::int32_t error, std::size_t offset) {
  r->result.error = error;
  r->result.offset = offset;
  return 0;
}

// Appends the bytes and returns the index of their new span. A span holds an offset, not a
// pointer, so it stays valid when textBytes grows. The bytes must not lie in textBytes itself,
// since the insert may move that storage.
std::int32_t StoreSpan(Library* library, const unsigned char* bytes, std::size_t size) {
  LibTextSpan span;
  span.start = static_cast<std::uint32_t>(library->textBytes.size());
  span.size = static_cast<std::uint32_t>(size);
  library->textBytes.insert(library->textBytes.end(), bytes, bytes + size);
  library->spans.push_back(span);
  return static_cast<std::int32_t>(library->spans.size() - 1);
}

// A comment or board text: pairs of bytes up to the pair that holds a NUL.
std::int32_t ReadPaddedText(Reader* r, Library* library, std::int32_t* span) {
  const std::size_t start = r->pos;
  for (;;) {
    // The error gives the offset where the text began, not the place where the data ran out.
    if (r->pos + 2 > r->size) return Fail(r, LibTextNotEnded, start);
    const unsigned char a = r->bytes[r->pos];
    const unsigned char b = r->bytes[r->pos + 1];
    r->pos += 2;
    // A NUL in either byte ends the text, and the whole pair belongs to the span: "abc" takes 4
    // bytes with one NUL, "ab" takes 4 with two. The position therefore moves by an even number of
    // bytes.
    if (a == 0 || b == 0) break;
  }
  *span = StoreSpan(library, r->bytes + start, r->pos - start);
  return 1;
}

// The old comment: 7-bit bytes up to the first with bit 7 set.
std::int32_t ReadOldText(Reader* r, Library* library, std::int32_t* span) {
  const std::size_t start = r->pos;
  for (;;) {
    if (r->pos >= r->size) return Fail(r, LibTextNotEnded, start);
    // The byte with bit 7 set is the last character as well as the end mark, so it is consumed and
    // stored with the rest.
    if (r->bytes[r->pos++] & 0x80) break;
  }
  *span = StoreSpan(library, r->bytes + start, r->pos - start);
  return 1;
}

// A padded text block of raw bytes (no NUL inside).
std::int32_t StorePadded(Library* library, const std::string& text) {
  std::string block = text;
  // One NUL ends the text and a second is added only to make the size even: "abc" gives 4 bytes,
  // "ab" gives 3 and then 4. ReadPaddedText relies on this pairing.
  block.push_back('\0');
  if (block.size() % 2 != 0) block.push_back('\0');
  return StoreSpan(library, reinterpret_cast<const unsigned char*>(block.data()), block.size());
}

// Joins two texts of the same kind on lines of their own.
void JoinText(Library* library, std::int32_t* into, std::int32_t from, std::int32_t old) {
  // With a text on one side only, no bytes are copied: the result is that side's span index.
  // Joining two writes a third span and leaves the earlier ones in textBytes.
  if (from == NoLibText) return;
  if (*into == NoLibText) {
    *into = from;
    return;
  }
  std::string joined = LibTextBytes(*library, *into) + "\r\n" + LibTextBytes(*library, from);
  if (old) {
    // 7-bit: only the last byte has bit 7 set.
    for (char& c : joined) c = static_cast<char>(c & 0x7F);
    // The first text brought its own end mark into the middle, so the loop clears bit 7 everywhere
    // and only the end gets it back: C1 and C2 become 41 0D 0A C2. The line break keeps joined
    // from being empty here.
    joined.back() = static_cast<char>(joined.back() | 0x80);
    *into = StoreSpan(library, reinterpret_cast<const unsigned char*>(joined.data()), joined.size());
  } else {
    *into = StorePadded(library, joined);
  }
}

// Reads one node's bytes into node (its tree links left alone).
std::int32_t ReadNode(Reader* r, Library* library, LibNode* node, std::uint8_t* fileFlags) {
  const std::size_t start = r->pos;
  if (r->pos + 2 > r->size) return Fail(r, LibTruncated, start);
  const std::uint8_t point = r->bytes[r->pos];
  const std::uint8_t flags = r->bytes[r->pos + 1];
  r->pos += 2;
  std::int32_t row = 0;
  std::int32_t col = 0;
  if (point != LibNoPoint && !LibPointRowCol(point, &row, &col)) return Fail(r, LibPointOffBoard, start);
  node->point = point;
  // The file's leaf, sibling and text flags are dropped from the node, but the caller still needs
  // them to follow the tree, so the full byte goes out through fileFlags.
  node->flags = flags & KeptFlags;
  node->extension[0] = 0;
  node->extension[1] = 0;
  node->comment = NoLibText;
  node->oldComment = NoLibText;
  node->boardText = NoLibText;
  if (flags & LibExtension) {
    if (r->pos + 2 > r->size) return Fail(r, LibTruncated, r->pos);
    node->extension[0] = r->bytes[r->pos];
    node->extension[1] = r->bytes[r->pos + 1];
    r->pos += 2;
  }
  // These three reads must stay in file order, because each starts where the one before it
  // stopped. The board text needs both the extension flag and its bit in the second extension
  // byte.
  if ((flags & LibOldComment) && !ReadOldText(r, library, &node->oldComment)) return 0;
  if ((flags & LibComment) && !ReadPaddedText(r, library, &node->comment)) return 0;
  if ((flags & LibExtension) && (node->extension[1] & LibExtBoardText) &&
      !ReadPaddedText(r, library, &node->boardText)) {
    return 0;
  }
  *fileFlags = flags;
  return 1;
}

// Puts a node read from the file under parent, merging it into a sibling
// with the same point. The node's index.
std::int32_t Attach(Library* library, std::int32_t parent, const LibNode& read, std::int64_t* merged) {
  // Moves and nodes flagged LibNotMove are looked up separately, so the flag is part of what makes
  // two siblings the same.
  const std::int32_t same = FindLibChild(*library, parent, read.point, (read.flags & LibNotMove) != 0);
  if (same == NoLibNode) {
    const std::int32_t index = static_cast<std::int32_t>(library->nodes.size());
    LibNode node = read;
    node.parent = parent;
    node.firstChild = NoLibNode;
    node.nextSibling = NoLibNode;
    node.spare = 0;
    library->nodes.push_back(node);
    // Taken after the push_back, which may move the nodes; a link fetched earlier could point into
    // freed storage.
    std::int32_t* link = &library->nodes[parent].firstChild;
    // The new node goes last; its elder siblings were read before it.
    while (*link != NoLibNode) link = &library->nodes[*link].nextSibling;
    *link = index;
    return index;
  }
  ++*merged;
  LibNode& node = library->nodes[same];
  // Marks from both copies are united. LibExtension is left out here because it may only be set
  // together with the extension bytes, which is settled below.
  node.flags |= read.flags & (LibMark | LibStart);
  std::int32_t comment = node.comment;
  std::int32_t oldComment = node.oldComment;
  JoinText(library, &comment, read.comment, 0);
  JoinText(library, &oldComment, read.oldComment, 1);
  LibNode& again = library->nodes[same];
  again.comment = comment;
  again.oldComment = oldComment;
  // The board text read first wins. A node that already has extension bytes keeps its own when it
  // takes over a board text; WriteLibrary sets the board text bit in them anyway.
  if (again.boardText == NoLibText && read.boardText != NoLibText) {
    again.boardText = read.boardText;
    if (!(again.flags & LibExtension)) {
      again.extension[0] = read.extension[0];
      again.extension[1] = read.extension[1];
    }
    again.flags |= LibExtension;
  }
  return same;
}

}  // namespace

LibReadResult ReadLibrary(const unsigned char* bytes, std::size_t size, Library* library) {
  Reader r = {bytes, size, 0, {LibReadOk, 0, 0, LibFileOther}};
  // The tree is built in a local Library and moved out only at the very end, so a failed read
  // leaves the caller's library as it was.
  Library lib;
  NewLibrary(&lib);
  std::int32_t rooted = 0;
  if (size == 0) {
    Fail(&r, LibTooShort, 0);
    return r.result;
  }
  if (bytes[0] == LibCentre) {
    rooted = 0;
  } else {
    // Comparing no more than the file holds tells a cut-off header from a foreign file: 5 bytes
    // that match the start of Magic give LibTooShort, 5 others LibBadHeader.
    const std::size_t compared = size < sizeof Magic ? size : sizeof Magic;
    if (std::memcmp(bytes, Magic, compared) != 0) {
      Fail(&r, LibBadHeader, 0);
      return r.result;
    }
    if (size < LibHeaderSize) {
      Fail(&r, LibTooShort, size);
      return r.result;
    }
    if (bytes[8] != LibMajorVersion || bytes[9] > LibNewestMinor) {
      Fail(&r, LibBadVersion, 8);
      return r.result;
    }
    std::memcpy(lib.header, bytes, LibHeaderSize);
    // With minor version 0 the file has no root node, so its first node is already a child of
    // nodes[0], just as in a file without a header.
    rooted = bytes[9] != 0;
    r.pos = LibHeaderSize;
    if (r.pos >= size) {
      Fail(&r, LibTooShort, r.pos);
      return r.result;
    }
  }
  lib.hadRoot = rooted;

  std::vector<std::int32_t> waiting;  // nodes whose sibling is still to come
  std::int32_t parent = 0;
  std::int32_t done = 0;
  LibNode read;
  std::uint8_t flags = 0;
  if (rooted) {
    const std::size_t start = r.pos;
    if (!ReadNode(&r, &lib, &read, &flags)) return r.result;
    if (read.point != LibNoPoint || (flags & LibSibling)) {
      Fail(&r, LibRootWithPoint, start);
      return r.result;
    }
    LibNode& root = lib.nodes[0];
    root.flags = read.flags;
    root.extension[0] = read.extension[0];
    root.extension[1] = read.extension[1];
    root.comment = read.comment;
    root.oldComment = read.oldComment;
    root.boardText = read.boardText;
    done = (flags & LibLeaf) ? 1 : 0;
  }
  while (!done) {
    if (!ReadNode(&r, &lib, &read, &flags)) return r.result;
    const std::int32_t node = Attach(&lib, parent, read, &r.result.merged);
    // A merged node is pushed under the index of the node it joined. That has the same parent,
    // which is what the pop below uses.
    if (flags & LibSibling) waiting.push_back(node);
    if (flags & LibLeaf) {
      if (waiting.empty()) {
        done = 1;
      } else {
        // The next node in the file is a sibling of the last one waiting. Example: A (sibling
        // flag), its child B (leaf), then C (leaf): B pops A, C goes under A's parent, and with
        // nothing waiting C ends the tree.
        parent = lib.nodes[waiting.back()].parent;
        waiting.pop_back();
      }
    } else {
      parent = node;
    }
  }
  // The flags alone decide where the tree ends, so bytes left over mean the data does not fit them
  // and the whole file is refused.
  if (r.pos != size) {
    Fail(&r, LibTrailingBytes, r.pos);
    return r.result;
  }
  *library = std::move(lib);
  return r.result;
}

void WriteLibrary(const Library& library, std::vector<unsigned char>* out) {
  out->clear();
  out->insert(out->end(), library.header, library.header + LibHeaderSize);
  if ((*out)[9] == 0) (*out)[9] = LibNewestMinor;  // a root needs 3.1 or later
  std::vector<std::int32_t> order;
  LibPreorder(library, &order);
  out->reserve(out->size() + order.size() * 2 + library.textBytes.size());
  auto putSpan = [&](std::int32_t span) {
    const LibTextSpan& s = library.spans[span];
    const unsigned char* p = reinterpret_cast<const unsigned char*>(library.textBytes.data()) + s.start;
    out->insert(out->end(), p, p + s.size);
  };
  for (std::int32_t index : order) {
    const LibNode& n = library.nodes[index];
    std::uint8_t flags = n.flags & KeptFlags;
    std::uint8_t extension[2] = {n.extension[0], n.extension[1]};
    if (n.boardText != NoLibText) {
      flags |= LibExtension;
      extension[1] |= LibExtBoardText;
    } else {
      // Without a board text the bit must go, or ReadNode would take the following node's bytes
      // for one.
      extension[1] &= static_cast<std::uint8_t>(~LibExtBoardText);
    }
    if (n.oldComment != NoLibText) flags |= LibOldComment;
    if (n.comment != NoLibText) flags |= LibComment;
    if (n.firstChild == NoLibNode) flags |= LibLeaf;
    // The root never gets the sibling flag, as ReadLibrary refuses a root that has it.
    if (index != 0 && n.nextSibling != NoLibNode) flags |= LibSibling;
    out->push_back(n.point);
    out->push_back(flags);
    if (flags & LibExtension) {
      out->push_back(extension[0]);
      out->push_back(extension[1]);
    }
    // Same order as in ReadNode; the spans carry their own terminators, so nothing is added
    // between them.
    if (n.oldComment != NoLibText) putSpan(n.oldComment);
    if (n.comment != NoLibText) putSpan(n.comment);
    if (n.boardText != NoLibText) putSpan(n.boardText);
  }
}

// Stops at the first NUL or at the span's end, which drops the padding. An old comment comes back
// with bit 7 still set on its last byte.
std::string LibTextBytes(const Library& library, std::int32_t span) {
  if (span == NoLibText) return std::string();
  const LibTextSpan& s = library.spans[span];
  const char* p = library.textBytes.data() + s.start;
  std::size_t n = 0;
  while (n < s.size && p[n] != 0) ++n;
  return std::string(p, n);
}

// Used by the text setters and merging: a new padded block for raw bytes.
std::int32_t StoreLibText(Library* library, const std::string& bytes) { return StorePadded(library, bytes); }

namespace {

struct ErrorText {
  std::int32_t error;
  const WCHAR* japanese;
  const char* english;
};

// Searched by error value, so the order of the rows is free; a new error code needs a row here to
// have a message.
const ErrorText ErrorTexts[] = {
    {LibReadOk, u"", "no error"},
    {LibTooShort, u"ファイルが短すぎます", "the file ends before the first node"},
    {LibBadHeader, u"ライブラリのファイルではありません", "not a RenLib library"},
    {LibBadVersion, u"対応していない版です（3.0～3.4 のみ）", "unsupported version (3.0 to 3.4 only)"},
    {LibTruncated, u"ファイルが途中で終わっています", "the file ends inside the tree"},
    {LibTextNotEnded, u"コメントが終わらないまま終わっています", "a comment or board text is not ended"},
    {LibPointOffBoard, u"盤外の点があります", "a point off the board"},
    {LibRootWithPoint, u"根のノードが正しくありません", "the root node holds a point or a sibling"},
    {LibTrailingBytes, u"木の終わりの後にデータがあります", "data after the end of the tree"},
    {LibNotInLibrary, u"ライブラリにできる棋譜ではありません", "no game tree a library can hold"},
};

}  // namespace

// The pointer is to a literal and needs no freeing; a code without a row gives an empty text, not
// null.
const WCHAR* LibReadErrorText(std::int32_t error) {
  for (const ErrorText& e : ErrorTexts) {
    if (e.error == error) return e.japanese;
  }
  return u"";
}

const char* LibReadErrorEnglish(std::int32_t error) {
  for (const ErrorText& e : ErrorTexts) {
    if (e.error == error) return e.english;
  }
  return "";
}
