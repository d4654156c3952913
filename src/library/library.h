// A RenLib library: a tree of moves with comments, board texts and marks,
// of any size, held in growable arrays of its own (not the record's pool).
// The .lib reader and writer, the text encodings of its comments, the search
// for equal positions under the 8 symmetries of the board, merging, and the
// SGF export and import. Core: no window system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win.h"

// ---------------------------------------------------------------------------
// The file's bytes
// ---------------------------------------------------------------------------

// Header: FF "RenLib" FF, major, minor, ten bytes FF.
constexpr std::size_t LibHeaderSize = 20;
constexpr std::uint8_t LibMajorVersion = 3;
constexpr std::uint8_t LibNewestMinor = 4;

// A node's point byte: 16 * row (0 at the top) + column (1..15 for A..O);
// 0 is no point (the root, a pass, a text without a point).
constexpr std::uint8_t LibNoPoint = 0;
constexpr std::uint8_t LibCentre = 0x78;  // H8

// A node's flag byte.
constexpr std::uint8_t LibSibling = 0x80;     // a sibling follows this node's subtree
constexpr std::uint8_t LibLeaf = 0x40;        // no children
constexpr std::uint8_t LibOldComment = 0x20;  // 7-bit text, its last byte has bit 7 set
constexpr std::uint8_t LibMark = 0x10;
constexpr std::uint8_t LibComment = 0x08;
constexpr std::uint8_t LibStart = 0x04;       // the position shown when the file opens
constexpr std::uint8_t LibNotMove = 0x02;     // a board text on an empty point, no stone
constexpr std::uint8_t LibExtension = 0x01;   // two bytes follow; bit 0 of the second: a board text
constexpr std::uint8_t LibExtBoardText = 0x01;

// The separator of a comment's one-line part and its multi-line part.
constexpr char LibCommentSplit = 0x08;

// ---------------------------------------------------------------------------
// The tree
// ---------------------------------------------------------------------------

constexpr std::int32_t NoLibNode = -1;
constexpr std::int32_t NoLibText = -1;

// One node, 32 bytes. Node 0 is the root (no point, no move). Children are
// a list through firstChild / nextSibling in the order of the file, the
// first child being the main line. flags keeps LibMark, LibStart, LibNotMove
// and LibExtension (extension bytes were read and are written back); the
// other bits are worked out when writing. A node cut off the tree stays in
// the arrays, unreachable.
struct LibNode {
  std::int32_t parent;       // NoLibNode for the root
  std::int32_t firstChild;   // NoLibNode when none
  std::int32_t nextSibling;  // NoLibNode when last
  std::int32_t comment;      // index into Library::spans, or NoLibText
  std::int32_t oldComment;   // the 7-bit comment of older files, or NoLibText
  std::int32_t boardText;    // or NoLibText
  std::uint8_t point;        // the file's point byte
  std::uint8_t flags;
  std::uint8_t extension[2]; // the extension bytes as read (bit 0 of [1] recomputed)
  std::int32_t spare;        // keeps the size a power of two
};
static_assert(sizeof(LibNode) == 32, "a node takes 32 bytes");

// A text as it is in the file, its terminator and padding included: a
// comment or a board text ends with the pair of bytes that holds its first
// NUL; an old comment with its byte that has bit 7 set.
struct LibTextSpan {
  std::uint32_t start;  // into Library::textBytes
  std::uint32_t size;
};

struct Library {
  std::vector<LibNode> nodes;
  std::vector<LibTextSpan> spans;
  std::vector<char> textBytes;
  std::uint8_t header[LibHeaderSize];
  std::int32_t hadRoot;   // the file had a root node (3.1 and later)
};

// An empty library: the root alone, a 3.4 header.
void NewLibrary(Library* library);

// Text encodings of the comments and board texts (a file names none).
enum LibEncoding : std::int32_t {
  LibAutomatic = 0,
  LibCp932 = 1,
  LibGbk = 2,
  LibCp1252 = 3,
  LibUtf8 = 4,
};
constexpr std::int32_t LibEncodingCount = 5;

// "auto", "cp932", "gbk", "cp1252", "utf-8" (the tool's names); -1 when unknown.
std::int32_t LibEncodingNamed(const char* name);
const char* LibEncodingName(std::int32_t encoding);

// ---------------------------------------------------------------------------
// Reading and writing .lib files
// ---------------------------------------------------------------------------

enum LibReadError : std::int32_t {
  LibReadOk = 0,
  LibTooShort,          // the file ends before the first node
  LibBadHeader,         // neither a RenLib header nor a first move at H8
  LibBadVersion,        // a version other than 3.0 to 3.4
  LibTruncated,         // the file ends inside a node or before the tree ends
  LibTextNotEnded,      // a comment or board text without its terminator
  LibPointOffBoard,
  LibRootWithPoint,     // the root of a 3.1+ file holds a point or a sibling
  LibTrailingBytes,     // bytes after the end of the tree
  LibNotInLibrary,      // (SGF) the file is no game tree that a library can hold
};

struct LibReadResult {
  std::int32_t error;      // LibReadError
  std::size_t offset;      // the byte where reading stopped, or where the bad item starts
  std::int64_t merged;     // nodes of the file merged into a sibling with the same point
  std::int32_t kind;       // LoadLibraryBytes: what the file looked like (LibFileKind)
};

// What a file looks like from its first bytes.
enum LibFileKind : std::int32_t {
  LibFileOther = 0,
  LibFileLib = 1,  // a RenLib header, or a first move at H8
  LibFileSgf = 2,  // a text that starts with "("
};

// Reads a whole file's bytes into *library, which is replaced only when the
// file reads to its end without error. Same-point children merge.
LibReadResult ReadLibrary(const unsigned char* bytes, std::size_t size, Library* library);

// The reason as the box shows it (Japanese) and as the tool prints it.
const WCHAR* LibReadErrorText(std::int32_t error);
const char* LibReadErrorEnglish(std::int32_t error);

// The file's bytes: a 3.x layout with a root. A library read from a 3.1+
// file and left unchanged gives its very bytes back.
void WriteLibrary(const Library& library, std::vector<unsigned char>* out);

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

inline std::int32_t LibIsMove(const LibNode& node) { return (node.flags & LibNotMove) == 0 ? 1 : 0; }
inline std::int32_t LibIsPass(const LibNode& node) { return node.point == LibNoPoint && LibIsMove(node); }
// Row and column (0-based) of a point byte; 0 when it is no board point.
std::int32_t LibPointRowCol(std::uint8_t point, std::int32_t* row, std::int32_t* col);
inline std::uint8_t LibPointOf(std::int32_t row, std::int32_t col) {
  return static_cast<std::uint8_t>(16 * row + col + 1);
}

std::int32_t LibChildCount(const Library& library, std::int32_t node);
// The child of parent with this point and kind (move or not), or NoLibNode.
std::int32_t FindLibChild(const Library& library, std::int32_t parent, std::uint8_t point,
                          std::int32_t notMove);
// The number of moves (passes included) from the root to node: its move
// number. Black plays the odd numbers.
std::int32_t LibMoveNumber(const Library& library, std::int32_t node);

struct LibSummary {
  std::int64_t nodes;      // every node but the root
  std::int64_t moves;      // moves and passes
  std::int64_t leaves;     // nodes without children (the root not counted)
  std::int64_t comments;   // nodes with a comment or an old comment, the root included
  std::int64_t boardTexts; // the root included
  std::int64_t marks;      // the root included
};
LibSummary SummariseLibrary(const Library& library);

// The nodes of the tree in pre-order, the root first.
void LibPreorder(const Library& library, std::vector<std::int32_t>* order);

// The raw bytes of a text, up to its terminator (without it).
std::string LibTextBytes(const Library& library, std::int32_t span);

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

// The encoding the comments read best in (never LibAutomatic): UTF-8 when
// every text is UTF-8 and some is not ASCII, else the code page under which
// the texts are most plausible.
std::int32_t GuessLibEncoding(const Library& library);

// Stores raw bytes (no NUL) as a new comment or board text block, padded
// as the file wants it. The span's index.
std::int32_t StoreLibText(Library* library, const std::string& bytes);

// Decodes a text of the library (span or NoLibText) in encoding; empty for
// NoLibText.
std::u16string DecodeLibText(const Library& library, std::int32_t span, std::int32_t encoding);
// A node's comment as shown: the old comment and the comment, the one-line
// part and the multi-line part on lines of their own (LF between lines).
std::u16string LibCommentOf(const Library& library, std::int32_t node, std::int32_t encoding);
std::u16string LibBoardTextOf(const Library& library, std::int32_t node, std::int32_t encoding);

// Sets a node's comment (LF or CR LF line ends; the first line becomes the
// one-line part) or board text, encoded in encoding; an empty text removes
// it. 0 when a character has no code in the encoding (nothing changes).
std::int32_t SetLibComment(Library* library, std::int32_t node, const std::u16string& text,
                           std::int32_t encoding);
std::int32_t SetLibBoardText(Library* library, std::int32_t node, const std::u16string& text,
                             std::int32_t encoding);
// Re-encodes every text from one encoding to another (saving a library
// read as UTF-8 for RenLib in a code page, or merging libraries of two
// encodings). 0 when a text cannot be written in `to` (nothing changes).
std::int32_t RecodeLibrary(Library* library, std::int32_t from, std::int32_t to);

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

// The child of parent at this point (a move, or a pass for LibNoPoint), made
// when it is not there yet (as the last child). The child's index.
std::int32_t AddLibMove(Library* library, std::int32_t parent, std::uint8_t point);
// The not-a-move child that holds a board text at point, made if need be.
std::int32_t AddLibTextPoint(Library* library, std::int32_t parent, std::uint8_t point);
// Cuts node and its subtree off the tree (not the root). 1 when done.
std::int32_t DeleteLibSubtree(Library* library, std::int32_t node);
void ToggleLibMark(Library* library, std::int32_t node);

// Merges other into library: the same moves merge, comments of both are
// kept (the other's after this one's, on a line of its own), marks and
// board texts added where this one has none. Texts are re-encoded from
// otherEncoding to encoding; 0 when that fails (nothing changes).
std::int32_t MergeLibrary(Library* library, std::int32_t encoding, const Library& other,
                          std::int32_t otherEncoding);

// ---------------------------------------------------------------------------
// Positions
// ---------------------------------------------------------------------------

// The stones after node: 225 cells row by row (0 empty, 1 black, 2 white).
void LibPositionOf(const Library& library, std::int32_t node, std::uint8_t cells[225]);

// Every node whose position (the stones and the side to move) equals the
// given one under one of the 8 symmetries of the board, in pre-order.
void FindLibPosition(const Library& library, const std::uint8_t cells[225], std::int32_t blackToMove,
                     std::vector<std::int32_t>* found);
// The same for the position after node.
void FindLibPositionOf(const Library& library, std::int32_t node, std::vector<std::int32_t>* found);

// The moves from the root to node as board names ("H8 I9 pass J10"); empty
// for the root.
std::string LibPathText(const Library& library, std::int32_t node);

// ---------------------------------------------------------------------------
// SGF
// ---------------------------------------------------------------------------

// The whole tree as SGF (FF[4] GM[4] SZ[15] CA[UTF-8]), every variation,
// comments as C[], board texts as LB[], marks as MA[], in UTF-8.
std::string LibraryToSgf(const Library& library, std::int32_t encoding);

// An SGF game tree of any size (the first one of the text; its own CA or
// else UTF-8 or code page 932) as a library whose texts are UTF-8.
LibReadResult ReadSgfLibrary(const unsigned char* bytes, std::size_t size, Library* library);

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

// Reads a .lib file, or an SGF file (a text that starts with "(" after
// blanks) as a library, into *library; replaced only on success. Files
// larger than MaxLibraryFileBytes are refused (LibTooLarge).
constexpr std::size_t MaxLibraryFileBytes = std::size_t{256} << 20;
constexpr std::int32_t LibCannotOpen = 100;  // the file cannot be read
constexpr std::int32_t LibTooLarge = 101;
LibReadResult LoadLibraryBytes(const unsigned char* bytes, std::size_t size, Library* library);
LibReadResult LoadLibraryFile(const WCHAR* name, Library* library);

// 1 when the bytes begin as a RenLib library does (the header, or a first
// move at H8).
std::int32_t LooksLikeLibrary(const unsigned char* bytes, std::size_t size);

// Writes bytes under name: the old file is replaced only when every byte
// was written. 1 when done.
std::int32_t SaveBytesFile(const WCHAR* name, const std::vector<unsigned char>& bytes);
std::int32_t SaveLibraryFile(const WCHAR* name, const Library& library);

// ---------------------------------------------------------------------------
// Into the record (to_record.cpp)
// ---------------------------------------------------------------------------

// A new record holding the moves from the root to node and, with
// withSubtree, node's subtree below them, the children in their order,
// within the record's limits (15 continuations a move, 1023 moves); the
// record's current node is node's. The number of moves that did not fit.
std::int64_t LibraryLineToRecord(const Library& library, std::int32_t node, std::int32_t withSubtree);
