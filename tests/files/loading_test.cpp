// Whole-file loading and saving: what the record is after each outcome, the
// code page, and saves that fail leaving the old file as it was.
#include "files_fixture.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {

using LoadingTest = FilesTest;

std::string Base36(int n) {
  const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return std::string(1, digits[n / 36]) + digits[n % 36];
}

std::string Point(int index, bool black) {
  char base = black ? 'A' : 'a';
  return std::string(1, static_cast<char>(base + index / 15)) + static_cast<char>(base + index % 15);
}

TEST_F(LoadingTest, MissingFileFailsAndLeavesTheRecord) {
  BuildExample();
  std::string before = DescribeRecord();
  EXPECT_EQ(LoadRecordFile(Wide((dir / "missing.txt").string()).c_str()), 0);
  EXPECT_EQ(LoadRecordFile(Wide(dir.string()).c_str()), 0);  // a folder
  EXPECT_EQ(DescribeRecord(), before);
}

TEST_F(LoadingTest, AFailedOpenKeepsTheRecordAndItsCurrentNode) {
  // A record read from a file, stepped back to a node inside it.
  ASSERT_EQ(LoadBytes("GRIDLET1.10->AaoOHHhiIIjjZZ02giZA03KK"), 1);
  RewindToMoveNumber(3);
  ASSERT_EQ(CurrentPath(), "current: 7,7 7,8 \n");
  const std::string before = DescribeRecord();
  const std::string text = Saved(NativeFormat);
  const std::string diagram = Saved(DiagramFormat);
  const std::string failing[] = {
      std::string(),                                   // empty
      "just some text\r\n",                            // no format
      diagram,                                         // a position diagram, also a .txt
      "(;GM[1]FF[4]SZ[19];B[pd];W[dp];B[pp];)",        // another game
      "(;GM[4]FF[4]SZ[15]C[no move])",                 // nothing to load
      "1 : \x8d\x95  0 - H\r\n",                       // a Hangame list of which no move reads
  };
  for (const std::string& bytes : failing) {
    EXPECT_EQ(LoadBytes(bytes), 0) << bytes;
    EXPECT_EQ(DescribeRecord(), before) << bytes;
    EXPECT_EQ(Saved(NativeFormat), text) << bytes;
  }
  // The text dispatch itself still starts from an empty record.
  EXPECT_EQ(LoadRecordText(u"just some text"), 0);
  EXPECT_EQ(NodesInUse(), 0);
}

TEST_F(LoadingTest, ASideToMoveSetApartFromTheCurrentNodeIsKeptToo) {
  PlayMove(7, 7);
  SetLastColor(White);  // as the puzzle mode sets it
  EXPECT_EQ(LoadBytes("no record"), 0);
  EXPECT_EQ(GetLastColor(), White);
  EXPECT_EQ(MainLine(), "B7,7");
  EXPECT_EQ(CellAt(7, 7), Black);
}

TEST_F(LoadingTest, FilesOverTheCapAreRefusedBeforeAnythingIsRead) {
  // Sparse files: their size costs no disk, but reading one would fill
  // memory with it.
  auto sparse = [&](const char* name, off_t size, const std::string& head) {
    fs::path p = dir / name;
    WriteBytes(p, head);
    EXPECT_EQ(::truncate(p.c_str(), size), 0);
    return Wide(p.string());
  };
  const std::string record = "GRIDLET1.10->HHhi";
  const std::u16string huge = sparse("huge.txt", off_t{1} << 30, record);
  const std::u16string over = sparse("over.txt", static_cast<off_t>(MaxRecordFileBytes) + 1, record);
  const std::u16string atCap = sparse("cap.txt", static_cast<off_t>(MaxRecordFileBytes), record);
  PlayMove(0, 0);
  struct rusage usage;
  ASSERT_EQ(::getrusage(RUSAGE_SELF, &usage), 0);
  const long peakBefore = usage.ru_maxrss;  // KiB
  EXPECT_EQ(LoadRecordFile(huge.c_str()), 0);
  EXPECT_EQ(LoadRecordFile(over.c_str()), 0);
  ASSERT_EQ(::getrusage(RUSAGE_SELF, &usage), 0);
  EXPECT_LT(usage.ru_maxrss - peakBefore, 32L * 1024);  // far less than either file
  EXPECT_EQ(MainLine(), "B0,0");
  // A file of exactly the cap loads.
  EXPECT_EQ(LoadRecordFile(atCap.c_str()), 1);
  EXPECT_EQ(MainLine(), "B7,7 W7,8");
}

TEST_F(LoadingTest, HangameFileInCodePage932Loads) {
  for (const char* bytes : {"1 : \x8d\x95  8 - H\r\n2 : \x94\x92  8 - I\r\n",
                            "1 : \x8d\x95  8 - H\n2 : \x94\x92  8 - I"}) {
    NewRecord();
    EXPECT_EQ(LoadBytes(bytes), 1) << bytes;
    EXPECT_EQ(MainLine(), "B7,7 W7,8") << bytes;
  }
}

TEST_F(LoadingTest, ForeignSgfInUtf8KeepsTheMoveAfterAComment) {
  // "あ" is E3 81 82 in UTF-8; read as code page 932 its last byte and the
  // "]" after it make one character, and the comment would run on over W[ii].
  const std::string game = "(;FF[4]CA[UTF-8]SZ[15];B[hh]C[\xE3\x81\x82];W[ii];B[hi])";
  struct Case {
    std::string bytes;
    const char* line;
  } cases[] = {
      {game, "B7,7 W8,8 B8,7"},
      {"\xEF\xBB\xBF" + game, "B7,7 W8,8 B8,7"},  // with a byte-order mark
      // Code page 932 (not UTF-8): "対局" as Shift-JIS stays what it was.
      {"(;FF[4]SZ[15]C[\x91\xce\x8b\xc7];B[hh];W[ii])", "B7,7 W8,8"},
  };
  for (const Case& c : cases) {
    NewRecord();
    EXPECT_EQ(LoadBytes(c.bytes), 1) << c.bytes;
    EXPECT_EQ(MainLine(), c.line) << c.bytes;
  }
}

TEST_F(LoadingTest, ForeignSgfIsReadInTheEncodingItNames) {
  // Each comment ends in a byte that code page 932 takes for the first of
  // two, with the "]" after it: read as code page 932 the comment would run
  // on over the next move.
  struct Case {
    std::string bytes;
    const char* line;
  } cases[] = {
      // 黑方禁 in GBK.
      {"(;GM[4]FF[4]SZ[15]CA[GB2312];B[hh]C[\xBA\xDA\xB7\xBD\xBD\xFB];W[ih];B[ii];W[jj])",
       "B7,7 W7,8 B8,8 W9,9"},
      {"(;GM[4]CA[gbk];B[hh]C[\xBD\xFB];W[ih])", "B7,7 W7,8"},
      {"(;GM[4]CA[GB18030];B[hh]C[\xBD\xFB];W[ih])", "B7,7 W7,8"},
      // 黒 in EUC-JP, café in ISO-8859-1.
      {"(;CA[EUC-JP];B[hh]C[\xB9\xF5];W[ii])", "B7,7 W8,8"},
      {"(;CA[ISO-8859-1]SZ[15];B[hh]C[caf\xE9];W[ii])", "B7,7 W8,8"},
      // UTF-8 that is not UTF-8 throughout: the bad byte is replaced.
      {"(;CA[UTF-8];B[hh]C[\xE3\x81\x82\xE9];W[ii])", "B7,7 W8,8"},
      // A name not known: today's choice, here UTF-8.
      {"(;FF[4]CA[KOI8-R];B[hh]C[\xE3\x81\x82];W[ii])", "B7,7 W8,8"},
      // Shift-JIS named, its second bytes "\" in the comment (ソ表).
      {"(;CA[Shift_JIS];B[hh]C[\x83\x5C\x95\x5C];W[ii])", "B7,7 W8,8"},
      {"(;GM[4]FF[4]SZ[15]CA[Shift_JIS];B[hh];W[ii])", "B7,7 W8,8"},
      // Shift-JIS without a name: 対局.
      {"(;FF[4]SZ[15]C[\x91\xce\x8b\xc7];B[hh];W[ii])", "B7,7 W8,8"},
  };
  // Other programs put a UTF-8 byte-order mark before files in any of them.
  for (const char* mark : {"", "\xEF\xBB\xBF"}) {
    for (const Case& c : cases) {
      NewRecord();
      const std::string bytes = mark + c.bytes;
      EXPECT_EQ(LoadBytes(bytes), 1) << bytes;
      EXPECT_EQ(MainLine(), c.line) << bytes;
    }
  }
}

// The whole literal, the NUL bytes inside it included.
template <std::size_t N>
std::string WithNul(const char (&text)[N]) {
  return std::string(text, N - 1);
}

TEST_F(LoadingTest, NulByteEndsTheText) {
  struct Case {
    std::string bytes;
    std::int32_t result;
    const char* line;
  } cases[] = {
      // Inside a comment: the tree is cut off before its first move's end.
      {WithNul("(;GM[4]FF[4]SZ[15];B[hh]C[ab\0cd];W[ii])"), 0, ""},
      {WithNul("(;GM[4]FF[4]SZ[15];B[hh];W[ii])\0(;B[aa])"), 1, "B7,7 W8,8"},
      {WithNul("GRIDLET1.10->HHhi\0II"), 1, "B7,7 W7,8"},
  };
  for (const Case& c : cases) {
    NewRecord();
    EXPECT_EQ(LoadBytes(c.bytes), c.result) << c.bytes;
    EXPECT_EQ(MainLine(), c.line) << c.bytes;
  }
}

TEST_F(LoadingTest, InvalidShiftJisIsReadAsFarAsItMeansSomething) {
  // A lone lead byte becomes a character of no format: the reading ends there.
  EXPECT_EQ(LoadBytes("GRIDLET1.10->HHhi\x81II"), 1);
  EXPECT_EQ(MainLine(), "B7,7 W7,8");
}

TEST_F(LoadingTest, FullPoolRoundTripsAndExtraTokensAreDropped) {
  // Main line: 225 black moves with White's passes between, then two
  // variations at every depth from the deepest up (each prefix steps back
  // along the current path only); far more nodes than the pool holds.
  std::string text = "GRIDLET1.10->";
  for (int i = 0; i < 225; ++i) text += Point(i, true) + (i < 224 ? "Z0" : "");
  for (int depth = 350; depth >= 2; --depth) {  // prefixes below 360 begin with a digit
    text += Base36(depth) + Point(224, true) + Base36(depth) + Point(223, true);
  }
  text += "ZZ";
  ASSERT_EQ(LoadBytes(text), 1);
  EXPECT_EQ(NodesInUse(), NodePoolSize - 1);
  std::string loaded = DescribeRecord();
  std::string bytes = Saved(NativeFormat);
  NewRecord();
  ASSERT_EQ(LoadBytes(bytes), 1);
  EXPECT_EQ(DescribeRecord(), loaded);
}

TEST_F(LoadingTest, ThousandsOfVariationsAtOneNode) {
  std::string text = "GRIDLET1.10->HH";
  for (int i = 0; i < 2000; ++i) text += "02" + Point(i % 225, false);
  ASSERT_EQ(LoadBytes(text), 1);
  EXPECT_EQ(ChildCountOf(RootNode()->children[0]), MaxChildren);
  EXPECT_EQ(NodesInUse(), 1 + MaxChildren);
}

TEST_F(LoadingTest, HugeFilesLoadWhatFitsThePool) {
  // 4 MB of native passes (a pass at a pass changes nothing) after two moves.
  std::string native = "GRIDLET1.10->HHhi";
  native.reserve(4u << 20);
  while (native.size() < (4u << 20)) native += "Z0";
  native += "ZZ";
  ASSERT_EQ(LoadBytes(native), 1);
  EXPECT_EQ(MainLine(), "B7,7 W7,8 P");
  EXPECT_FALSE(IsAtRoot());

  // 100,000 Hangame lines: the moves of the board, then refusals; the pool
  // never overflows.
  std::string hangame;
  for (int i = 0; i < 100000; ++i) {
    hangame += std::to_string(i + 1) + " : " + (i % 2 == 0 ? "\x8d\x95" : "\x94\x92") + "  " +
               std::to_string(i / 15 % 15 + 1) + " - " + static_cast<char>('A' + i % 15) + "\r\n";
  }
  ASSERT_EQ(LoadBytes(hangame), 1);
  EXPECT_EQ(NodesInUse(), 225);
}

TEST_F(LoadingTest, SavingTwiceShorterLeavesExactlyTheSecondBytes) {
  for (std::int32_t format = 0; format < RecordFormatCount; ++format) {
    fs::path p = dir / ("twice." + std::to_string(format));
    BuildExample();
    ASSERT_EQ(SaveRecordFile(Wide(p.string()).c_str(), format), 1);
    std::string first = ReadBytes(p);
    NewRecord();
    PlayMove(0, 0);
    std::string expected = Saved(format);
    ASSERT_EQ(SaveRecordFile(Wide(p.string()).c_str(), format), 1);
    std::string second = ReadBytes(p);
    if (format == RdfaFormat) {
      // The trailer's clock may have moved on between the two saves.
      expected = expected.substr(0, expected.find('\r'));
      second = second.substr(0, second.find('\r'));
    }
    EXPECT_EQ(second, expected) << format;
    if (format != DiagramFormat) {
      EXPECT_LT(second.size(), first.size()) << format;
    }
  }
}

TEST_F(LoadingTest, SaveIntoAFolderThatCannotBeWrittenFailsAndKeepsTheOldFile) {
  fs::path sub = dir / "locked";
  fs::create_directory(sub);
  fs::path p = sub / "keep.txt";
  WriteBytes(p, "old record");
  ::chmod(sub.c_str(), 0555);
  bool immutable = false;
  if (::geteuid() == 0) {
    // Root writes into any folder whatever its mode; the immutable attribute
    // stops root as well.
    immutable = std::system(("chattr +i '" + sub.string() + "' 2>/dev/null").c_str()) == 0;
    if (!immutable) {
      ::chmod(sub.c_str(), 0755);
      GTEST_SKIP() << "running as root without chattr: no folder is read-only";
    }
  }
  BuildExample();
  std::string before = DescribeRecord();
  std::int32_t result = SaveRecordFile(Wide(p.string()).c_str(), NativeFormat);
  if (immutable) std::system(("chattr -i '" + sub.string() + "'").c_str());
  ::chmod(sub.c_str(), 0755);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(p), "old record");
  EXPECT_EQ(DescribeRecord(), before);
}

TEST_F(LoadingTest, AWriteThatFailsMidwayFailsTheSaveAndKeepsTheOldFile) {
  // A file size limit makes the writes past the first bytes fail, as a full
  // disk would.
  fs::path p = dir / "keep.txt";
  WriteBytes(p, "old record");
  BuildExample();
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::int32_t results[RecordFormatCount];
  for (std::int32_t format = 0; format < RecordFormatCount; ++format) {
    results[format] = SaveRecordFile(Wide(p.string()).c_str(), format);
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  for (std::int32_t format = 0; format < RecordFormatCount; ++format) {
    EXPECT_EQ(results[format], 0) << format;
  }
  EXPECT_EQ(ReadBytes(p), "old record");
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename() != "keep.txt";
  EXPECT_EQ(entries, 0);  // no temporary file left behind
}

TEST_F(LoadingTest, SaveFailsForMissingFoldersAndUnknownFormats) {
  EXPECT_EQ(SaveRecordFile(Wide((dir / "no" / "such.txt").string()).c_str(), NativeFormat), 0);
  fs::path p = dir / "x.txt";
  EXPECT_EQ(SaveRecordFile(Wide(p.string()).c_str(), -1), 0);
  EXPECT_EQ(SaveRecordFile(Wide(p.string()).c_str(), RecordFormatCount), 0);
  EXPECT_FALSE(fs::exists(p));
}

TEST_F(LoadingTest, WritersTableIsInMenuOrder) {
  EXPECT_EQ(RecordWriters[0], WriteNative);
  EXPECT_EQ(RecordWriters[1], WriteRdfa);
  EXPECT_EQ(RecordWriters[2], WriteHangame);
  EXPECT_EQ(RecordWriters[3], WriteSgf);
  EXPECT_EQ(RecordWriters[4], WriteDiagram);
  EXPECT_EQ(RecordReaders[0], ReadNative);
  EXPECT_EQ(RecordReaders[1], ReadRdfa);
  EXPECT_EQ(RecordReaders[2], ReadHangame);
  EXPECT_EQ(RecordReaders[3], ReadSgf);
}

}  // namespace
