// Seeded random mutations of the examples, offered to each reader and to the
// dispatch. Each text is placed so that its terminator is the last character
// before an inaccessible page: a reader that looks past the terminator
// crashes the test even without the address sanitizer. After every text the
// record must still be a sound tree with the board in step.
#include <sys/mman.h>
#include <unistd.h>

#include <random>

#include "files_fixture.h"
#include "fuzz_seeds.h"
#include "round_trip.h"

namespace {

// Holds one text right before a guard page.
class GuardedText {
 public:
  explicit GuardedText(const std::u16string& text) {
    long page = ::sysconf(_SC_PAGESIZE);
    std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    std::size_t pages = (bytes + page - 1) / page;
    size_ = (pages + 1) * page;
    void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = static_cast<char*>(p);
    ::mprotect(base_ + pages * page, page, PROT_NONE);
    text_ = reinterpret_cast<char16_t*>(base_ + pages * page - bytes);
    std::copy(text.begin(), text.end(), text_);
    text_[text.size()] = 0;
  }
  ~GuardedText() {
    if (base_ != nullptr) ::munmap(base_, size_);
  }
  GuardedText(const GuardedText&) = delete;
  GuardedText& operator=(const GuardedText&) = delete;
  const char16_t* text() const { return text_; }

 private:
  char* base_ = nullptr;
  std::size_t size_ = 0;
  char16_t* text_ = nullptr;
};

// Characters the formats give meaning to, and some they do not, a lone
// surrogate among them.
const std::u16string& Alphabet() {
  static const std::u16string alphabet =
      std::u16string(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                     u"!-@[];():* \r\n\t黒白あＡ\u0663\u4E00\uFFFF\u00AA") +
      static_cast<char16_t>(0xD800);
  return alphabet;
}

std::u16string Mutate(std::u16string text, std::mt19937& random,
                      const std::vector<std::u16string>& seeds) {
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
  int steps = 1 + static_cast<int>(random() % 4);
  for (int s = 0; s < steps; ++s) {
    char16_t ch = Alphabet()[pick(Alphabet().size())];
    switch (random() % 7) {
      case 0:  // replace
        if (!text.empty()) text[pick(text.size())] = ch;
        break;
      case 1:  // insert
        text.insert(text.begin() + static_cast<long>(pick(text.size() + 1)), ch);
        break;
      case 2:  // delete
        if (!text.empty()) text.erase(pick(text.size()), 1 + pick(4));
        break;
      case 3:  // truncate
        text.resize(pick(text.size() + 1));
        break;
      case 4: {  // repeat a slice
        std::size_t from = pick(text.size() + 1);
        std::u16string slice = text.substr(from, 1 + pick(12));
        for (int k = static_cast<int>(random() % 40); k > 0; --k) text.insert(from, slice);
        break;
      }
      case 5: {  // splice another seed in
        const std::u16string& other = seeds[pick(seeds.size())];
        std::size_t from = pick(other.size() + 1);
        text.insert(pick(text.size() + 1), other.substr(from, pick(16)));
        break;
      }
      default:  // swap two characters
        if (text.size() > 1) std::swap(text[pick(text.size())], text[pick(text.size())]);
        break;
    }
  }
  return text;
}

// The record is a sound tree in the pool and BoardGrid shows the path to
// the current node. Returns a description of the first fault, or "".
std::string RecordFault() {
  int inUse = 0;
  for (int i = 0; i < NodePoolSize; ++i) {
    const MoveNode& node = NodePool[i];
    if (i != 0 && node.flags == 0) continue;
    if (i != 0) ++inUse;
    std::uint32_t colour = node.flags & 3u;
    if (colour != 1 && colour != 2) return "colour of node " + std::to_string(i);
    if (i != 0 && (node.parent == nullptr)) return "parent of node " + std::to_string(i);
    bool ended = false;
    for (int k = 0; k < MaxChildren; ++k) {
      const MoveNode* child = node.children[k];
      if (child == nullptr) {
        ended = true;
        continue;
      }
      if (ended) return "children not packed at node " + std::to_string(i);
      if (child->parent != &node) return "child's parent at node " + std::to_string(i);
      if (child->moveNumber != node.moveNumber + 1) return "move number under " + std::to_string(i);
      bool pass = child->row == -1 && child->col == -1;
      if (!pass && IsOffBoard(child->row, child->col)) return "point off the board";
    }
  }
  if (inUse > NodePoolSize - 1) return "pool overflow";
  const MoveNode* node = GetCurrentNode();
  if (node < &NodePool[0] || node >= &NodePool[NodePoolSize]) return "current node outside the pool";
  if (GetNextMoveNumber() != node->moveNumber + 1) return "next move number";
  for (; node->parent != nullptr; node = node->parent) {
    if (node->row == -1 && node->col == -1) continue;
    if (CellAt(node->row, node->col) != static_cast<std::int32_t>(node->flags & 3u)) {
      return "board not in step with the path";
    }
  }
  if (node != RootNode()) return "current node not under the root";
  return "";
}

std::string Printable(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\u" + std::to_string(static_cast<int>(c));
    }
  }
  return out;
}

class ReaderFuzzTest : public FilesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReaderFuzzTest, MutatedTextsLeaveASoundRecord) {
  const int reader = GetParam();
  const RecordReader read = RecordReaders[reader];
  const std::vector<std::u16string>& seeds = ReaderSeeds(reader);
  std::mt19937 random(20261222u + static_cast<unsigned>(reader));
  int accepted = 0;
  for (int i = 0; i < 3000; ++i) {
    std::u16string text = Mutate(seeds[i % seeds.size()], random, seeds);
    GuardedText guarded(text);
    ASSERT_NE(guarded.text(), nullptr);

    NewRecord();
    std::int32_t result = read(guarded.text());
    ASSERT_TRUE(result == 0 || result == 1);
    if (result == 0) {
      ASSERT_EQ(NodesInUse(), 0) << Printable(text);
    }
    accepted += result;
    ASSERT_EQ(RecordFault(), "") << Printable(text);
    std::string first = DescribeRecord();

    // The dispatch gives the same record, whatever reader takes it, unless
    // the own SGF reader, tried before the general one, takes the text.
    bool ownFirst = false;
    if (reader >= OwnReaderCount) {
      NewRecord();
      ownFirst = ReadSgf(guarded.text()) == 1;
    }
    BuildExample();
    std::int32_t dispatched = LoadRecordText(guarded.text());
    ASSERT_EQ(RecordFault(), "") << Printable(text);
    if (result == 1 && !ownFirst) {
      ASSERT_EQ(dispatched, 1) << Printable(text);
      ASSERT_EQ(DescribeRecord(), first) << Printable(text);
    }
    // A native save reads back to the same record and the same bytes.
    if (i % 10 == 0) {
      ASSERT_EQ(round_trip::Fault(guarded.text(), dir.string()), "") << Printable(text);
    }
    // And the record saves in every format.
    if (i % 50 == 0) {
      for (std::int32_t format = 0; format < RecordFormatCount; ++format) Saved(format);
      ASSERT_EQ(RecordFault(), "") << Printable(text);
    }
  }
  // The mutations must not all be refusals, or the readers' bodies went
  // untested. The own SGF reader takes the writer's exact shape only, which
  // most mutations break.
  EXPECT_GT(accepted, reader == 3 ? 60 : 300);
}

std::string ReaderName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"Native", "Rdfa", "Hangame", "Sgf", "GeneralSgf"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderFuzzTest, ::testing::Values(0, 1, 2, 3, 4),
                         ReaderName);

TEST_F(FilesTest, RandomFilesLoadSafely) {
  // Raw bytes, invalid Shift-JIS and NUL bytes included, through the whole
  // file path: conversion and dispatch.
  std::mt19937 random(7u);
  for (int i = 0; i < 300; ++i) {
    std::string bytes;
    const std::vector<std::u16string>& seeds = ReaderSeeds(i % RecordReaderCount);
    for (char16_t c : seeds[i % seeds.size()]) bytes += c < 0x80 ? static_cast<char>(c) : '\x8d';
    int flips = static_cast<int>(random() % 6);
    for (int k = 0; k < flips && !bytes.empty(); ++k) {
      bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
    }
    LoadBytes(bytes);
    ASSERT_EQ(RecordFault(), "");
  }
}

TEST_F(FilesTest, MutatedFilesDecodeSafelyAndAFailureKeepsTheRecord) {
  // Whole files with charsets named and bytes of several encodings, with
  // random bytes changed, put in or cut off.
  const std::vector<std::string>& seeds = ByteSeeds();
  std::mt19937 random(18u);
  int loaded = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string bytes = seeds[i % seeds.size()];
    for (int k = static_cast<int>(random() % 5); k > 0 && !bytes.empty(); --k) {
      const std::size_t at = random() % bytes.size();
      switch (random() % 3) {
        case 0:
          bytes[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          bytes.insert(at, 1, static_cast<char>(0x80 + random() % 128));
          break;
        default:
          bytes.resize(at);
          break;
      }
    }
    NewRecord();
    PlayMove(0, 0);
    const std::string before = DescribeRecord();
    const std::int32_t result = LoadRecordBytes(bytes.data(), bytes.size());
    ASSERT_EQ(RecordFault(), "") << bytes;
    if (result == 0) {
      ASSERT_EQ(DescribeRecord(), before) << bytes;
    }
    loaded += result;
  }
  EXPECT_GT(loaded, 1000);
}

}  // namespace
