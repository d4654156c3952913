// The board's pictures read back as other programs read them: the SVG's
// stones, numbers and their places from its XML, and the pixels of PNG,
// PDF (through pdftoppm) and SVG (through rsvg-convert) at stone centres,
// grid points and the board between them, for a few records, styles and
// sizes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "picture_files.h"
#include "pictures/picture.h"
#include "platform/kernel/names.h"
#include "files/formats.h"
#include "platform/testing.h"
#include "record/record.h"
#include "record_text.h"
#include "view/view.h"

namespace {

class PictureTest : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    TestPlatformStart();
    ASSERT_EQ(PreparePictureDrawing(), 1);
    ASSERT_EQ(CellSize, 25);
    ASSERT_EQ(BoardPixels, 425);
    NewRecord();
    char folder[] = "/tmp/gridlet-pictures-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    dir = folder;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Saves the picture of the record as it stands; the file's path.
  fs::path Save(const std::string& name, const PictureOptions& options) {
    WCHAR wide[4096];
    const fs::path path = dir / name;
    EXPECT_NE(FileNameToWide(path.c_str(), wide, 4096), nullptr);
    EXPECT_EQ(SavePicture(wide, options), 1) << name;
    return path;
  }
};

// A setup stone, then Black, White, Black: the position of most cases.
struct Stone {
  int row, col, colour;
  bool numbered;
};
const Stone Position[] = {{3, 3, Black, false}, {7, 7, Black, true}, {7, 8, White, true}, {8, 8, Black, true}};

void SetUpPosition() {
  ASSERT_EQ(PlaceSetupOrLabel(1, 3, 3), 1);
  ASSERT_EQ(PlayMove(7, 7), 1);
  ASSERT_EQ(PlayMove(7, 8), 1);
  ASSERT_EQ(PlayMove(8, 8), 1);
}

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------

// A point of the painter's pixels (their middles) on a raster width wide.
struct Sampler {
  const Raster& raster;
  double scale;
  Rgb At(double x, double y) const {
    const int px = std::clamp(static_cast<int>(std::floor(x * scale)), 0, raster.width - 1);
    const int py = std::clamp(static_cast<int>(std::floor(y * scale)), 0, raster.height - 1);
    return raster.At(px, py);
  }
  double Centre(int k) const { return PointCentre(k) + 0.5; }
  // Inside the stone, clear of its number.
  Rgb Stone(int row, int col) const { return At(Centre(col) + 7.5, Centre(row) + 7.5); }
  // The darkest pixel of a few across the stone's top edge, off the grid
  // line, where a print outline is (a renderer may put a thin line on
  // either pixel).
  Rgb Edge(int row, int col) const { return Darkest(Centre(col) + 3, Centre(row) - 11.6, 0, 1, 0.75); }
  Rgb Grid(int row, int col) const { return At(Centre(col), Centre(row)); }
  // The darkest pixel within 1.5 of the painter's pixels across the lines
  // of a point, beside the point itself.
  Rgb GridLine(int row, int col) const {
    const Rgb across = Darkest(Centre(col) + 6, Centre(row), 0, 1);
    const Rgb down = Darkest(Centre(col), Centre(row) + 6, 1, 0);
    return across.Sum() > down.Sum() ? across : down;
  }
  Rgb Darkest(double x, double y, int dx, int dy, double reach = 1.5) const {
    Rgb best = At(x, y);
    for (double t = -reach; t <= reach; t += 0.25) {
      const Rgb c = At(x + dx * t, y + dy * t);
      if (c.Sum() < best.Sum()) best = c;
    }
    return best;
  }
  Rgb Between(int row, int col) const { return At(Centre(col) + 12.5, Centre(row) + 12.5); }
  // Pixels near the point's middle that the test accepts.
  template <typename Test>
  int CountNearCentre(int row, int col, Test test) const {
    int count = 0;
    for (double y = Centre(row) - 6; y <= Centre(row) + 6; y += 0.5 / scale)
      for (double x = Centre(col) - 5; x <= Centre(col) + 5; x += 0.5 / scale)
        if (test(At(x, y))) ++count;
    return count;
  }
};

bool Dark(Rgb c) { return c.Sum() < 200; }
bool Light(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Yellow(Rgb c) { return c.r > 190 && c.g > 190 && c.b < 100; }
bool Green(Rgb c) { return c.g > 235 && c.r > 180 && c.r < 235 && c.b > 180 && c.b < 235; }

struct RasterCase {
  const char* name;
  int format;
  int style;
  int width;
  const char* record;  // a record of the benchmark instead of Position
};

class PictureRasterTest : public PictureTest, public ::testing::WithParamInterface<RasterCase> {};

TEST_P(PictureRasterTest, StonesGridBoardAndNumbersWhereThePainterPutsThem) {
  const RasterCase& c = GetParam();
  if (c.record != nullptr) {
    WCHAR name[4096];
    const std::string path = std::string(GRIDLET_BENCH_POSITIONS) + "/" + c.record;
    ASSERT_NE(FileNameToWide(path.c_str(), name, 4096), nullptr);
    ASSERT_EQ(LoadRecordFile(name), 1);
  } else {
    SetUpPosition();
  }
  const std::string before = DescribeRecord();
  PictureOptions options = DefaultPictureOptions(c.format);
  options.style = c.style;
  options.width = c.width;
  const char* extensions[] = {"svg", "png", "pdf"};
  const fs::path path = Save(std::string("board.") + extensions[c.format], options);
  EXPECT_EQ(DescribeRecord(), before) << "the record is left as it was";

  const Raster raster = c.format == PicturePng   ? RasterOfPng(path)
                        : c.format == PicturePdf ? RasterOfPdfPage(path, 1)
                                                 : RasterOfSvg(path, c.width);
  ASSERT_GT(raster.width, 0) << "the picture could not be read back";
  EXPECT_NEAR(raster.width, c.width, 1);
  EXPECT_NEAR(raster.height, c.width, 1) << "no caption: a square";
  // A PDF page is three quarters of the width in whole points.
  const double width = c.format == PicturePdf ? MulDiv(c.width, 3, 4) * 96.0 / 72 : c.width;
  const Sampler at{raster, width / 425.0};
  const bool print = c.style == StylePrint;

  // Every stone of the board in its colour.
  int stones = 0;
  for (int row = 0; row < 15; ++row) {
    for (int col = 0; col < 15; ++col) {
      if (CellAt(row, col) == Empty) continue;
      const Rgb inside = at.Stone(row, col);
      EXPECT_TRUE(CellAt(row, col) == Black ? Dark(inside) : Light(inside)) << row << "," << col;
      // A white stone is outlined in print only (on white paper it would
      // not show otherwise).
      if (CellAt(row, col) == White && row > 0 && CellAt(row - 1, col) == Empty) {
        EXPECT_EQ(Dark(at.Edge(row, col)), print) << row << "," << col;
      }
      ++stones;
    }
  }
  EXPECT_GE(stones, 4);
  for (const Stone& s : Position) {
    if (c.record != nullptr) break;
    const Rgb inside = at.Stone(s.row, s.col);
    EXPECT_TRUE(s.colour == Black ? Dark(inside) : Light(inside)) << s.row << "," << s.col;
    // Numbers in the contrasting colour; setup stones carry none.
    // Small numbers are all edges: lighter or darker than the stone is enough.
    bool (*contrasting)(Rgb) = s.colour == Black ? +[](Rgb p) { return p.Sum() > 300; }
                                                 : +[](Rgb p) { return p.Sum() < 500; };
    const int marks = at.CountNearCentre(s.row, s.col, contrasting);
    if (s.numbered) {
      EXPECT_GT(marks, 0) << "no number on " << s.row << "," << s.col;
    } else {
      EXPECT_EQ(marks, 0) << "a number on the setup stone";
    }
  }
  // White stones are outlined in print only.
  if (c.record == nullptr) {
    EXPECT_EQ(Dark(at.Edge(7, 8)), print);
  }
  // The board between the lines, the lines at empty points, the margin.
  for (int row : {0, 5, 13}) {
    for (int col : {1, 10, 13}) {
      if (CellAt(row, col) != Empty || CellAt(row, col + 1) != Empty || CellAt(row + 1, col) != Empty ||
          CellAt(row + 1, col + 1) != Empty) {
        continue;  // stones cover the board there
      }
      const Rgb board = at.Between(row, col);
      EXPECT_TRUE(print ? Light(board) : Yellow(board)) << row << "," << col;
      const Rgb grid = at.GridLine(row, col);
      EXPECT_LT(grid.Sum(), board.Sum() - 150) << "no line at " << row << "," << col;
    }
  }
  const Rgb margin = at.At(3, 3);
  EXPECT_TRUE(print ? Light(margin) : Green(margin));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureRasterTest,
    ::testing::Values(RasterCase{"PngScreen", PicturePng, StyleScreen, 425, nullptr},
                      RasterCase{"PngScreenSmall", PicturePng, StyleScreen, 300, nullptr},
                      RasterCase{"PngPrintLarge", PicturePng, StylePrint, 1275, nullptr},
                      RasterCase{"PdfPrint", PicturePdf, StylePrint, 425, nullptr},
                      RasterCase{"PdfScreenLarge", PicturePdf, StyleScreen, 850, nullptr},
                      RasterCase{"SvgScreen", PictureSvg, StyleScreen, 425, nullptr},
                      RasterCase{"SvgPrintLarge", PictureSvg, StylePrint, 1000, nullptr},
                      RasterCase{"BenchPngSmall", PicturePng, StyleScreen, 250, "vcf05-black-11moves.txt"},
                      RasterCase{"BenchPdfPrint", PicturePdf, StylePrint, 640, "vcf06-white-15moves.txt"},
                      RasterCase{"BenchSvgScreen", PictureSvg, StyleScreen, 777, "vct/vct05-black-4moves.txt"}),
    [](const ::testing::TestParamInfo<RasterCase>& info) { return std::string(info.param.name); });

// The SVG drawn by another program agrees with the PNG at every point.
TEST_F(PictureTest, SvgRenderedBackMatchesThePng) {
  SetUpPosition();
  ASSERT_EQ(PlayMove(2, 12), 1);
  const fs::path svg = Save("board.svg", DefaultPictureOptions(PictureSvg));
  const fs::path png = Save("board.png", DefaultPictureOptions(PicturePng));
  const Raster fromSvg = RasterOfSvg(svg, 425);
  const Raster direct = RasterOfPng(png);
  ASSERT_EQ(fromSvg.width, 425);
  ASSERT_EQ(direct.width, 425);
  const Sampler a{fromSvg, 1.0};
  const Sampler b{direct, 1.0};
  int compared = 0;
  for (int row = 0; row < 15; ++row) {
    for (int col = 0; col < 15; ++col) {
      for (Rgb (Sampler::*probe)(int, int) const : {&Sampler::Stone, &Sampler::Between, &Sampler::Grid}) {
        // Texts are drawn by each program's own font engine: the middle
        // of a numbered stone is left out.
        if (probe == &Sampler::Grid && CellAt(row, col) != Empty) continue;
        const Rgb x = (a.*probe)(row, col);
        const Rgb y = (b.*probe)(row, col);
        EXPECT_LE(std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b), 90) << row << "," << col;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 3 * 225 - 5);
}

// ---------------------------------------------------------------------------
// SVG
// ---------------------------------------------------------------------------

struct NumberingCase {
  const char* name;
  int numbers;         // PictureNumbers
  int currentMoves;    // moves from the root to the current node
  int blackStones;     // on the picture
  int whiteStones;
  std::map<std::pair<int, int>, std::string> expected;
};

// Seven moves along a diagonal and a row, numbered by the option.
const int Moves[][2] = {{7, 7}, {7, 8}, {8, 8}, {6, 6}, {9, 9}, {5, 5}, {10, 10}};

class PictureNumberingTest : public PictureTest, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(PictureNumberingTest, StonesOfEachColourAndTheNumbersAtTheirPoints) {
  const NumberingCase& c = GetParam();
  ASSERT_EQ(PlaceSetupOrLabel(2, 0, 0), 1);  // a White setup stone: never numbered
  for (const auto& m : Moves) ASSERT_EQ(PlayMove(m[0], m[1]), 1);
  while (GetCurrentNode()->moveNumber > c.currentMoves) ASSERT_EQ(StepBack(), 1);
  const std::string before = DescribeRecord();
  PictureOptions options = DefaultPictureOptions(PictureSvg);
  options.numbers = c.numbers;
  options.style = StylePrint;
  const SvgBoard board = ReadSvgBoard(Save("numbers.svg", options));
  EXPECT_EQ(DescribeRecord(), before);
  EXPECT_EQ(board.black, c.blackStones);
  EXPECT_EQ(board.white, c.whiteStones);
  EXPECT_EQ(board.outlinedWhite, c.whiteStones) << "print style outlines every white stone";
  EXPECT_EQ(board.numbers, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Options, PictureNumberingTest,
    ::testing::Values(
        // Every move of the path to the current node.
        NumberingCase{"AllToTheEnd", NumbersAll, 7, 4, 4,
                      {{{7, 7}, "1"}, {{7, 8}, "2"}, {{8, 8}, "3"}, {{6, 6}, "4"}, {{9, 9}, "5"}, {{5, 5}, "6"},
                       {{10, 10}, "7"}}},
        NumberingCase{"AllToMoveThree", NumbersAll, 3, 2, 2, {{{7, 7}, "1"}, {{7, 8}, "2"}, {{8, 8}, "3"}}},
        NumberingCase{"None", NumbersNone, 7, 4, 4, {}},
        // The main line's end, the moves after move 3 numbered from 1.
        NumberingCase{"FromMoveThree", NumbersFromCurrent, 3, 4, 4,
                      {{{6, 6}, "1"}, {{9, 9}, "2"}, {{5, 5}, "3"}, {{10, 10}, "4"}}},
        NumberingCase{"FromTheRoot", NumbersFromCurrent, 0, 4, 4,
                      {{{7, 7}, "1"}, {{7, 8}, "2"}, {{8, 8}, "3"}, {{6, 6}, "4"}, {{9, 9}, "5"}, {{5, 5}, "6"},
                       {{10, 10}, "7"}}},
        NumberingCase{"FromTheEnd", NumbersFromCurrent, 7, 4, 4, {}}),
    [](const ::testing::TestParamInfo<NumberingCase>& info) { return std::string(info.param.name); });

// Two- and three-digit numbers are one number on their point.
TEST_F(PictureTest, NumbersOfSeveralDigitsStayOnTheirPoint) {
  for (int k = 0; k < 120; ++k) ASSERT_EQ(PlayMove(k / 15, k % 15), 1);
  PictureOptions options = DefaultPictureOptions(PictureSvg);
  const SvgBoard board = ReadSvgBoard(Save("many.svg", options));
  EXPECT_EQ(board.black + board.white, 120);
  ASSERT_EQ(board.numbers.size(), 120u);
  EXPECT_EQ(board.numbers.at({0, 9}), "10");
  EXPECT_EQ(board.numbers.at({7, 14}), "120");
  EXPECT_EQ(board.numbers.at({6, 10}), "101");
}

// The crosses of forbidden points on request, in the style's colour.
TEST_F(PictureTest, ForbiddenPointsAreCrossedOnlyWhenAsked) {
  // Black's double three at H8 (row 7, col 7), Black to move.
  for (auto [row, col] : {std::pair{7, 5}, {7, 6}, {5, 7}, {6, 7}}) ASSERT_EQ(PlaceSetupOrLabel(1, row, col), 1);
  ASSERT_EQ(GetLastColor(), White);
  PictureOptions options = DefaultPictureOptions(PictureSvg);
  SvgShapes plain = ParseSvg(ReadBytes(Save("plain.svg", options)));
  options.forbiddenPoints = true;
  SvgShapes crossed = ParseSvg(ReadBytes(Save("crossed.svg", options)));
  EXPECT_EQ(plain.polylinesByStroke["#ff0000"], 0);
  EXPECT_GT(crossed.polylinesByStroke["#ff0000"], 0);
  options.style = StylePrint;
  const Raster print = RasterOfPng(Save("crossed.png", [&] {
    PictureOptions png = options;
    png.format = PicturePng;
    return png;
  }()));
  const Sampler at{print, 1.0};
  // The cross is drawn over the empty point in black; its neighbours have none.
  EXPECT_GT(at.CountNearCentre(7, 7, Dark), at.CountNearCentre(9, 9, Dark));
}

// A caption under the board: the picture grows by its band, and the text is
// the caption's (read back from the PDF's text).
TEST_F(PictureTest, CaptionStandsUnderTheBoard) {
  SetUpPosition();
  PictureOptions options = DefaultPictureOptions(PicturePdf);
  options.caption = u"黒先 四追い";
  const fs::path pdf = Save("captioned.pdf", options);
  EXPECT_NE(PdfText(pdf).find("黒先 四追い"), std::string::npos);
  EXPECT_EQ(PdfPageSize(pdf), "319 x 349") << "425 x 465 pixels at 96 to the inch";
  const Raster page = RasterOfPdfPage(pdf, 1);
  ASSERT_NEAR(page.height, 465, 1);
  // Ink in the caption's band, centred; none beside it.
  int inkMiddle = 0, inkSides = 0;
  for (int y = 428; y < 462; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (!Dark(page.At(x, y))) continue;
      (x > 150 && x < 275 ? inkMiddle : inkSides) += 1;
    }
  }
  EXPECT_GT(inkMiddle, 20);
  EXPECT_EQ(inkSides, 0);
}

// A caption is text in the SVG, in its title too: it cannot add markup
// (a script) to a picture shown on a web page.
TEST_F(PictureTest, CaptionIsTextNeverMarkup) {
  PictureOptions options = DefaultPictureOptions(PictureSvg);
  options.caption = u"</title><script>alert(1)</script>&\"";
  const std::string svg = ReadBytes(Save("caption.svg", options));
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_NE(svg.find("<title>&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;</title>"),
            std::string::npos);
  const SvgShapes shapes = ParseSvg(svg);
  EXPECT_TRUE(std::any_of(shapes.texts.begin(), shapes.texts.end(),
                          [](const SvgText& t) { return t.text.find("&lt;script&gt;") != std::string::npos; }));
}

// Sizes out of range make no picture and leave the file as it was.
TEST_F(PictureTest, SizeOutOfRangeWritesNothing) {
  SetUpPosition();
  const fs::path path = dir / "old.png";
  { std::ofstream(path) << "old"; }
  WCHAR wide[4096];
  ASSERT_NE(FileNameToWide(path.c_str(), wide, 4096), nullptr);
  for (int width : {MinPictureWidth - 1, MaxPictureWidth + 1, 100000}) {
    PictureOptions options = DefaultPictureOptions(PicturePng);
    options.width = width;
    EXPECT_EQ(SavePicture(wide, options), 0) << width;
  }
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file left";
}

}  // namespace
