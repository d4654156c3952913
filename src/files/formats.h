// Record files: the five formats, the reader and writer tables, and the file
// half of the open and save commands (whole-file reading, decoding, the
// reader dispatch, opening a file for a writer). Core:
// no window system; the dialogs live in files/access.h.
//
// Texts given to the readers are NUL-terminated UTF-16. No reader looks at
// any character after the terminator, so a caller needs no padding behind
// the text; LoadRecordBytes still decodes into a zero-filled buffer with
// more than 2,000 characters to spare.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win.h"
#include "record/record.h"

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------

// Format indices: entries of RecordWriters, and the save command's
// id less CommandSaveNative (resources/ids.h).
constexpr std::int32_t NativeFormat = 0;
constexpr std::int32_t RdfaFormat = 1;
constexpr std::int32_t HangameFormat = 2;
constexpr std::int32_t SgfFormat = 3;
constexpr std::int32_t DiagramFormat = 4;
constexpr std::int32_t RecordFormatCount = 5;
constexpr std::int32_t RecordReaderCount = 5;
// Entries 0 ... 3 read the program's own formats and are tried from the last
// to the first; the entries after them are tried afterwards, in table order.
constexpr std::int32_t OwnReaderCount = 4;

// Characters of one Hangame line examined by the reader: 31 and the
// terminator. Longer lines are cut to their first 31 characters.
constexpr std::int32_t HangameLineSize = 32;

// Bytes of a position diagram of the 15-line board: 15 lines of 15 two-byte
// characters and CR LF.
constexpr std::int32_t DiagramBytes15 = 15 * (15 * 2 + 2);

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

// A reader: takes the whole text; 0 when the text does not begin the way the
// format requires (nothing changed), 1 when it has loaded what it could.
typedef std::int32_t (*RecordReader)(const WCHAR* text);

// ReadNative, ReadRdfa, ReadHangame, ReadSgf, then ReadGeneralSgf.
// LoadRecordText calls the first four from the last to the first, then the
// general SGF reader.
extern const RecordReader RecordReaders[RecordReaderCount];

// A save writer: writes the record to the open file, returns 1.
typedef std::int32_t (*RecordWriter)(HANDLE file);

// The writers in menu order: WriteNative, WriteRdfa, WriteHangame, WriteSgf,
// WriteDiagram.
extern const RecordWriter RecordWriters[RecordFormatCount];

// Every reader gives a move the colour its file states (the case of a
// native move's letters or of an RDFA unit's tens, B or W, 黒 or 白), also
// where one side moves twice in a row: the colour is set for that move and
// no pass is put in. A file whose moves alternate reads as they alternate.

// ---------------------------------------------------------------------------
// State shared by the native and RDFA formats during one read or write
// ---------------------------------------------------------------------------

// Writing: the node that was current when the save began. Reading: the node
// to make current at the end (starts as the root, follows the marks).
extern MoveNode* MarkedNode;
// The file being written, for the visit functions of WalkPreorder; null
// outside a write.
extern HANDLE OutputFile;

// ---------------------------------------------------------------------------
// Native record format: "GRIDLET1.10->", setup pairs, one token per node
// ---------------------------------------------------------------------------

std::int32_t ReadNative(const WCHAR* text);
std::int32_t WriteNative(HANDLE file);
void WriteNativeSetup();
std::int32_t WriteNativeNode();

// ---------------------------------------------------------------------------
// RDFA: ":RDFA8128:", four-character units, date trailer
// ---------------------------------------------------------------------------

std::int32_t ReadRdfa(const WCHAR* text);
std::int32_t WriteRdfa(HANDLE file);
void WriteRdfaSetup();
std::int32_t WriteRdfaNode();
void WriteRdfaTrailer();
// The trailer for a time: CR LF "RDFA-year-month-day-seconds" CR LF, the
// seconds counted from midnight. buffer holds at least 40 characters.
WCHAR* FormatRdfaTrailer(const SYSTEMTIME* time, WCHAR* buffer);

// ---------------------------------------------------------------------------
// Hangame move list: "1 : 黒  8 - H" CR LF per main-line move
// ---------------------------------------------------------------------------

// The list has no place for setup stones or passes: the save command asks
// before it leaves setup stones out (RecordHasSetupStones).

std::int32_t ReadHangame(const WCHAR* text);
std::int32_t WriteHangame(HANDLE file);

// ---------------------------------------------------------------------------
// SGF file format 4, main line only
// ---------------------------------------------------------------------------

// The root holds the setup stones as AB and AW; each main-line node is
// ";B[..]" or ";W[..]" in its own colour, a pass the empty value "[]".
// ReadSgf takes only texts of the shape WriteSgf writes (any application
// value), with or without one line break after them, and a record of setup
// stones alone; every other SGF text is left to ReadGeneralSgf.
std::int32_t ReadSgf(const WCHAR* text);
std::int32_t WriteSgf(HANDLE file);

// SGF files of other programs (general_sgf.cpp), tried after every reader of
// the program's own formats: the first game tree of a file of format 1 to 4,
// game 4 or none with size 15 or none, or game 1 or 5 with size 15, with its
// variations (the first is the main line), setup stones at the root and
// passes, each move and pass in the colour the file gives it.
// Properties it does not know are skipped with their values, also those
// whose name is not letters only. The last move of the main line is current.
// 0 when the text is no such game tree or holds nothing to load.
std::int32_t ReadGeneralSgf(const WCHAR* text);

// The CA value (the charset) of the root node of the text's first game
// tree, into name (capacity characters, terminator included): 1, or 0 when
// the text begins with no game tree, or its root has no CA or a longer one.
std::int32_t ReadSgfCharset(const WCHAR* text, WCHAR* name, std::int32_t capacity);

// ---------------------------------------------------------------------------
// Position diagram: Shift-JIS picture of the end of the main line (save only)
// ---------------------------------------------------------------------------

// The picture is the position at the end of the main line: the setup stones
// and the main line's moves.
std::int32_t WriteDiagram(HANDLE file);

// ---------------------------------------------------------------------------
// Loading and saving
// ---------------------------------------------------------------------------

// 1 when the record has setup stones (stones on the board that no move of
// the current path put there).
std::int32_t RecordHasSetupStones();

// NewRecord, then the readers of the program's own formats from the last
// table entry to the first (SGF, Hangame, RDFA, native), then the general
// SGF reader; the result of the last one called: 1 loaded, 0 none accepted
// (the record is then empty).
std::int32_t LoadRecordText(const WCHAR* text);

// Files larger than this are refused before anything is read: a record
// holds at most 1023 nodes, and the largest files of other programs (game
// libraries of tens of thousands of nodes) take a few megabytes.
constexpr std::size_t MaxRecordFileBytes = std::size_t{64} << 20;

// Decodes the bytes of a record file (up to size bytes or the first NUL)
// and offers the text to the readers: first as code page 932 to the
// program's own readers, then to the readers of other programs' files in
// the encoding their SGF root names (CA), or else as UTF-8 when the bytes
// are UTF-8 throughout (a byte-order mark left out) and as code page 932
// when not. 1 loaded; 0 when the bytes are more than MaxRecordFileBytes,
// cannot be decoded or no reader accepts them, and the record, its current
// node and the side to move are then exactly as before.
std::int32_t LoadRecordBytes(const char* bytes, std::size_t size);

// Reads the whole file and loads it with LoadRecordBytes. 0 when the file
// cannot be opened or read in full, is larger than MaxRecordFileBytes, or
// does not load; the record is then as it was. 1 loaded.
std::int32_t LoadRecordFile(const WCHAR* name);

// Writes the record in format 0 ... 4 to the named file. The new bytes
// replace the file only when every write and the close succeed: 0 when the
// file cannot be opened or the close reports a failed write (the old file is
// then as it was), 1 saved.
std::int32_t SaveRecordFile(const WCHAR* name, std::int32_t format);

// Writes the record in format 0 ... 4 to a file open for writing (the
// caller closes it, which tells whether every write succeeded): 1, or 0 for
// no such format.
std::int32_t WriteRecordTo(HANDLE file, std::int32_t format);
