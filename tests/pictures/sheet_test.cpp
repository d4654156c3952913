// A sheet of the benchmark's puzzles with answers: the pages and diagrams it
// should have, the captions read back from the PDF, and every answer
// replayed on a board of its own to the attacker's win.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/rules.h"
#include "engine/vcf.h"
#include "engine/vct.h"
#include "files/formats.h"
#include "picture_files.h"
#include "pictures/picture.h"
#include "platform/kernel/names.h"
#include "platform/testing.h"
#include "record/engine_board.h"
#include "record/record.h"

namespace {

// One row of a benchmark answer table: the file, its attacker and the line
// the searches give (VCF: the first in row-major order; 三追い: the main line).
struct BenchPuzzle {
  std::string path;
  std::string name;
  std::int32_t attacker;
  std::string vcfLine;  // empty: none known
  std::string vctLine;
  int vctLimit;         // the smallest limit of the 三追い win
};

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, by)) fields.push_back(field);
  return fields;
}

// The puzzles with an answer: vcfNN of answers.tsv, vctNN of vct/answers.tsv.
std::vector<BenchPuzzle> ReadBench() {
  std::vector<BenchPuzzle> puzzles;
  const std::string root = GRIDLET_BENCH_POSITIONS;
  for (const std::string& folder : {root, root + "/vct"}) {
    std::ifstream table(folder + "/answers.tsv");
    std::string line;
    while (std::getline(table, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> f = Split(line, '\t');
      if (f.size() < 4 || f[0].rfind("vc", 0) != 0) continue;  // novcf, novct: no answer
      BenchPuzzle p{folder + "/" + f[0], f[0], f[1] == "black" ? Black : White, "", "", 0};
      if (folder == root) {
        p.vcfLine = f[2];
      } else {
        p.vctLine = f[3];
        p.vctLimit = std::stoi(f[2]);
      }
      puzzles.push_back(p);
    }
  }
  return puzzles;
}

std::vector<BenchPuzzle> Puzzles;
std::vector<std::u16string> Captions;

std::int32_t LoadBench(std::int32_t k, const WCHAR** caption, std::int32_t* attacker) {
  WCHAR wide[4096];
  if (FileNameToWide(Puzzles[k].path.c_str(), wide, 4096) == nullptr || !LoadRecordFile(wide)) return 0;
  *caption = Captions[k].c_str();
  *attacker = Puzzles[k].attacker;
  return 1;
}

std::string LineText(const std::int32_t* line) {
  std::string text;
  for (int i = 0; line[i] >= 0; ++i) {
    WCHAR name[PointNameSize];
    FormatPointName(line[i], name);
    if (!text.empty()) text += " ";
    for (const WCHAR* c = name; *c != 0; ++c) text += static_cast<char>(*c);
  }
  return text;
}

// Five through (row, col) for colour: exactly five for Black.
bool MakesFive(const RenjuBoard& board, std::int32_t colour, std::int32_t row, std::int32_t col) {
  for (std::int32_t d = 0; d < 4; ++d) {
    const std::int32_t length = LineLength(board, d, colour, row, col);
    if (colour == Black ? length == 5 : length >= 5) return true;
  }
  return false;
}

bool HasFivePoint(const RenjuBoard& board, std::int32_t colour) {
  for (std::int32_t r = 0; r < BoardSize; ++r)
    for (std::int32_t c = 0; c < BoardSize; ++c)
      if (board[r * MaxBoardSize + c] == Empty && MakesFive(board, colour, r, c)) return true;
  return false;
}

// Replays the answer on the puzzle's position: every point empty, no Black
// attacker move forbidden, and the last one makes five (exactly five for
// Black), or leaves the attacker a VCF against every reply. Empty when it
// does, else what went wrong.
std::string ReplayToWin(const BenchPuzzle& puzzle, const SheetAnswer& answer) {
  WCHAR wide[4096];
  FileNameToWide(puzzle.path.c_str(), wide, 4096);
  if (!LoadRecordFile(wide)) return "cannot load";
  static RenjuBoard board;
  CopyGridToBoard(board);
  std::int32_t colour = answer.attacker;
  std::int32_t last = -1;
  for (int i = 0; answer.line[i] >= 0; ++i, colour ^= 3) {
    std::int32_t row = 0, col = 0;
    SplitPointIndex(&row, &col, answer.line[i]);
    const std::int32_t cell = row * MaxBoardSize + col;
    if (board[cell] != Empty) return "move " + std::to_string(i + 1) + " on a stone";
    if (colour == Black && colour == answer.attacker && IsForbidden(board, row, col)) {
      return "move " + std::to_string(i + 1) + " forbidden";
    }
    board[cell] = colour;
    last = i;
  }
  if (last < 0 || colour == answer.attacker) return "the attacker does not move last";
  std::int32_t row = 0, col = 0;
  SplitPointIndex(&row, &col, answer.line[last]);
  if (MakesFive(board, answer.attacker, row, col)) return "";
  // A line may end on a threat the defender cannot meet (a four it cannot
  // block, a four-three): whatever the defender replies, the attacker then
  // has a VCF, and the defender has no five of its own to make.
  const std::int32_t defender = answer.attacker ^ 3;
  static VcfSearcher vcf(nullptr);
  static RenjuBoard after;
  for (std::int32_t r = 0; r < BoardSize; ++r) {
    for (std::int32_t c = 0; c < BoardSize; ++c) {
      const std::int32_t cell = r * MaxBoardSize + c;
      if (board[cell] != Empty) continue;
      if (MakesFive(board, defender, r, c)) return "the defender makes five at " + std::to_string(r) + "," + std::to_string(c);
      if (defender == Black && IsForbidden(board, r, c)) continue;
      after = board;
      after[cell] = defender;
      after.lastColor = defender;
      if (!HasFivePoint(after, answer.attacker) && vcf.Search(after) == nullptr) {
        return "the defender escapes at " + std::to_string(r) + "," + std::to_string(c);
      }
    }
  }
  return "";
}

class SheetTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    TestPlatformStart();
    ASSERT_EQ(PreparePictureDrawing(), 1);
    char folder[] = "/tmp/gridlet-sheet-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    dir = folder;
    Puzzles = ReadBench();
    Captions.clear();
    for (const BenchPuzzle& p : Puzzles) {
      WCHAR wide[4096];
      FileNameToWide(p.name.c_str(), wide, 4096);
      Captions.emplace_back(wide);
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

TEST_F(SheetTest, BenchPuzzlesWithAnswersReplayToWins) {
  ASSERT_GE(Puzzles.size(), 15u) << "the benchmark's puzzles were not found";
  const int count = static_cast<int>(Puzzles.size());
  const fs::path pdf = dir / "sheet.pdf";
  WCHAR name[4096];
  FileNameToWide(pdf.c_str(), name, 4096);
  static SheetReport report;
  ASSERT_EQ(SaveSheet(name, count, LoadBench, DefaultSheetPerPage, true, &report), 1);

  const int pagesOfDiagrams = (count + DefaultSheetPerPage - 1) / DefaultSheetPerPage;
  EXPECT_EQ(report.pages, 2 * pagesOfDiagrams);
  EXPECT_EQ(PdfPages(pdf), 2 * pagesOfDiagrams);
  EXPECT_EQ(report.diagrams, 2 * count);
  EXPECT_EQ(PdfPageSize(pdf), "595 x 842");

  const std::string text = PdfText(pdf);
  for (int k = 0; k < count; ++k) {
    const std::string number = std::to_string(k + 1) + ". ";
    EXPECT_NE(text.find(number + Puzzles[k].name), std::string::npos) << "the puzzle's caption " << k + 1;
    const SheetAnswer& answer = report.answers[k];
    SCOPED_TRACE(Puzzles[k].name + ": " + LineText(answer.line));
    EXPECT_EQ(answer.attacker, Puzzles[k].attacker);
    if (Puzzles[k].vctLimit > VctDefaultLimit) {
      // Beyond the sheet's search: said so, not guessed.
      EXPECT_EQ(answer.kind, AnswerNone);
      EXPECT_NE(text.find(number + (answer.attacker == Black ? "黒先" : "白先") + " 解なし（三追い7手まで）"),
                std::string::npos);
      continue;
    }
    ASSERT_NE(answer.kind, AnswerNone);
    EXPECT_EQ(ReplayToWin(Puzzles[k], answer), "");
    // The searches' own lines: the VCF when there is one, else the 三追い main line.
    if (!Puzzles[k].vcfLine.empty()) {
      EXPECT_EQ(answer.kind, AnswerVcf);
      EXPECT_EQ(LineText(answer.line), Puzzles[k].vcfLine);
    } else if (answer.kind == AnswerVct) {
      EXPECT_EQ(LineText(answer.line), Puzzles[k].vctLine);
    }
    int points = 0;
    while (answer.line[points] >= 0) ++points;
    const std::string caption = number + (answer.attacker == Black ? "黒先 " : "白先 ") +
                                (answer.kind == AnswerVcf ? "四追い " : "三追い ") + std::to_string(points) + "手";
    EXPECT_NE(text.find(caption), std::string::npos) << caption;
  }
}

// The answer pages draw the answers' moves numbered from 1: on the first
// answer page, the first puzzle's answer has ink of the contrasting colour
// on each of its stones and none on the stones of the position.
TEST_F(SheetTest, AnswerDiagramsNumberTheAnswerFromOne) {
  Puzzles.resize(1);  // vcf01: Black wins at J1 in one move
  ASSERT_EQ(Puzzles[0].vcfLine, "J1");
  const fs::path pdf = dir / "one.pdf";
  WCHAR name[4096];
  FileNameToWide(pdf.c_str(), name, 4096);
  static SheetReport report;
  ASSERT_EQ(SaveSheet(name, 1, LoadBench, 1, true, &report), 1);
  ASSERT_EQ(PdfPages(pdf), 2);
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("1. 黒先 四追い 1手"), std::string::npos);
  // Page 1 shows the puzzle without J1, page 2 with it.
  const Raster puzzle = RasterOfPdfPage(pdf, 1);
  const Raster answer = RasterOfPdfPage(pdf, 2);
  ASSERT_GT(puzzle.width, 0);
  ASSERT_EQ(puzzle.width, answer.width);
  int differing = 0;
  for (int y = 0; y < puzzle.height; ++y)
    for (int x = 0; x < puzzle.width; ++x)
      if (std::abs(puzzle.At(x, y).Sum() - answer.At(x, y).Sum()) > 200) ++differing;
  EXPECT_GT(differing, 50) << "the answer's stone";
  EXPECT_LT(differing, 5000) << "nothing but the answer's stone and the caption";
}

// A position that cannot be loaded fails the sheet and leaves no file.
TEST_F(SheetTest, AnUnreadablePositionWritesNoSheet) {
  Puzzles.resize(2);
  Puzzles[1].path = (dir / "missing.txt").string();
  const fs::path pdf = dir / "sheet.pdf";
  WCHAR name[4096];
  FileNameToWide(pdf.c_str(), name, 4096);
  static SheetReport report;
  EXPECT_EQ(SaveSheet(name, 2, LoadBench, 6, true, &report), 0);
  EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
