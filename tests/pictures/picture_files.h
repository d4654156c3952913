// Reading back what the pictures module writes, as other programs do: the
// SVG's shapes and texts from its XML, the pixels of any picture through the
// system's converters (ImageMagick for PNG, rsvg-convert for SVG, pdftoppm
// for PDF pages) as PPM, and a PDF's text and page count through poppler.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <map>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string ShellQuote(const std::string& text) { return "'" + text + "'"; }

// Runs a shell command; its standard output, or "" with *ok false when it failed.
inline std::string RunShell(const std::string& command, bool* ok = nullptr) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (ok) *ok = false;
    return out;
  }
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  if (ok) *ok = status == 0;
  return out;
}

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------

struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// A binary PPM (P6, maxval 255).
inline Raster ReadPpm(const fs::path& path) {
  Raster raster;
  const std::string bytes = ReadBytes(path);
  std::istringstream in(bytes);
  std::string magic;
  int maxval = 0;
  in >> magic >> raster.width >> raster.height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255) return Raster{};
  const std::size_t size = static_cast<std::size_t>(raster.width) * raster.height * 3;
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  if (bytes.size() < start + size) return Raster{};
  raster.rgb.assign(bytes.begin() + start, bytes.begin() + start + size);
  return raster;
}

// The pixels of a PNG.
inline Raster RasterOfPng(const fs::path& png) {
  const fs::path ppm = png.string() + ".ppm";
  bool ok = false;
  RunShell("convert " + ShellQuote(png.string()) + " -depth 8 " + ShellQuote("ppm:" + ppm.string()), &ok);
  return ok ? ReadPpm(ppm) : Raster{};
}

// An SVG drawn at the given width by rsvg-convert.
inline Raster RasterOfSvg(const fs::path& svg, int width) {
  const fs::path png = svg.string() + ".png";
  bool ok = false;
  RunShell("rsvg-convert -w " + std::to_string(width) + " -f png -o " + ShellQuote(png.string()) + " " +
               ShellQuote(svg.string()),
           &ok);
  return ok ? RasterOfPng(png) : Raster{};
}

// Page `page` (from 1) of a PDF at 96 dots to the inch, as pdftoppm draws it.
inline Raster RasterOfPdfPage(const fs::path& pdf, int page) {
  const fs::path prefix = pdf.string() + ".page" + std::to_string(page);
  bool ok = false;
  RunShell("pdftoppm -r 96 -f " + std::to_string(page) + " -l " + std::to_string(page) + " -singlefile " +
               ShellQuote(pdf.string()) + " " + ShellQuote(prefix.string()),
           &ok);
  return ok ? ReadPpm(prefix.string() + ".ppm") : Raster{};
}

inline std::string PdfText(const fs::path& pdf) {
  return RunShell("pdftotext -enc UTF-8 " + ShellQuote(pdf.string()) + " -");
}

inline int PdfPages(const fs::path& pdf) {
  const std::string info = RunShell("pdfinfo " + ShellQuote(pdf.string()));
  const std::size_t at = info.find("Pages:");
  int pages = -1;
  if (at == std::string::npos || std::sscanf(info.c_str() + at, "Pages: %d", &pages) != 1) return -1;
  return pages;
}

// "W x H" of the first page in points, rounded.
inline std::string PdfPageSize(const fs::path& pdf) {
  const std::string info = RunShell("pdfinfo " + ShellQuote(pdf.string()));
  const std::size_t at = info.find("Page size:");
  double width = 0, height = 0;
  if (at == std::string::npos || std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height) != 2) {
    return "";
  }
  return std::to_string(static_cast<int>(width + 0.5)) + " x " + std::to_string(static_cast<int>(height + 0.5));
}

// ---------------------------------------------------------------------------
// SVG
// ---------------------------------------------------------------------------

struct SvgCircle {
  double cx, cy, r;
  std::string fill;    // the group's fill, "none" for an outline
  std::string stroke;  // the group's stroke
};

struct SvgText {
  double x, y;
  std::string fill;
  std::string text;
};

struct SvgShapes {
  std::vector<SvgCircle> circles;
  std::vector<SvgText> texts;
  int polylines = 0;
  std::map<std::string, int> polylinesByStroke;
};

// The value of name="..." among a tag's attributes, "" when it has none.
inline std::string Attribute(const std::string& attributes, const std::string& name) {
  const std::string key = name + "=\"";
  for (std::size_t at = attributes.find(key); at != std::string::npos; at = attributes.find(key, at + 1)) {
    if (at != 0 && !std::isspace(static_cast<unsigned char>(attributes[at - 1]))) continue;
    const std::size_t start = at + key.size();
    const std::size_t end = attributes.find('"', start);
    if (end == std::string::npos) return "";
    return attributes.substr(start, end - start);
  }
  return "";
}

// The circles (with the fill and stroke of the group around them), the
// texts and the lines of an SVG written by Qt SVG: groups are not nested
// but in the outermost one.
inline SvgShapes ParseSvg(const std::string& svg) {
  SvgShapes shapes;
  std::string fill, stroke;
  for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
    std::size_t nameEnd = at + 1;
    while (nameEnd < svg.size() && std::isalpha(static_cast<unsigned char>(svg[nameEnd]))) ++nameEnd;
    const std::string name = svg.substr(at + 1, nameEnd - at - 1);
    const std::size_t close = svg.find('>', nameEnd);
    if (close == std::string::npos) break;
    const std::string attributes = svg.substr(nameEnd, close - nameEnd);
    const std::size_t next = svg.find('<', close);
    const std::string content = svg.substr(close + 1, (next == std::string::npos ? svg.size() : next) - close - 1);
    if (name == "g") {
      fill = Attribute(attributes, "fill");
      stroke = Attribute(attributes, "stroke");
    } else if (name == "circle") {
      shapes.circles.push_back({std::stod(Attribute(attributes, "cx")), std::stod(Attribute(attributes, "cy")),
                                std::stod(Attribute(attributes, "r")), fill, stroke});
    } else if (name == "text") {
      shapes.texts.push_back({std::stod(Attribute(attributes, "x")), std::stod(Attribute(attributes, "y")),
                              Attribute(attributes, "fill"), content});
    } else if (name == "polyline") {
      ++shapes.polylines;
      ++shapes.polylinesByStroke[stroke];
    }
  }
  return shapes;
}

// ---------------------------------------------------------------------------
// The board in an SVG of the start-up cell size (25 pixels)
// ---------------------------------------------------------------------------

struct SvgBoard {
  int black = 0;
  int white = 0;
  int outlinedWhite = 0;
  std::map<std::pair<int, int>, std::string> numbers;  // (row, col) -> the number drawn there
};

// The stones (circles of a stone's radius, by their fill) and the numbers
// on points (texts whose place is a board point, digits read left to right).
inline SvgBoard ReadSvgBoard(const fs::path& path) {
  SvgBoard board;
  const SvgShapes shapes = ParseSvg(ReadBytes(path));
  std::map<std::pair<double, double>, std::string> fills;
  for (const SvgCircle& c : shapes.circles) {
    if (c.r < 10) continue;  // star points
    if (c.fill == "#000000") ++board.black;
    if (c.fill == "#ffffff") ++board.white;
    if (c.fill == "none" && c.stroke == "#000000") fills[{c.cx, c.cy}] += "outline";
    if (c.fill == "#ffffff") fills[{c.cx, c.cy}] += "white";
  }
  for (const auto& [centre, what] : fills) {
    if (what.find("white") != std::string::npos && what.find("outline") != std::string::npos) ++board.outlinedWhite;
  }
  std::vector<SvgText> texts = shapes.texts;
  std::sort(texts.begin(), texts.end(), [](const SvgText& a, const SvgText& b) { return a.x < b.x; });
  for (const SvgText& t : texts) {
    const int col = static_cast<int>(std::floor(t.x / 25)) - 1;
    const int row = static_cast<int>(std::floor(t.y / 25)) - 1;
    if (row < 0 || row > 14 || col < 0 || col > 14) continue;  // coordinates and captions
    board.numbers[{row, col}] += t.text;
  }
  return board;
}

