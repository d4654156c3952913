// What the library tests share: files as byte strings, and a tree written
// out as one line of text so that whole trees compare at once.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "library/library.h"

#ifndef GRIDLET_LIBRARY_DATA
#define GRIDLET_LIBRARY_DATA "tests/library/data"
#endif

inline std::vector<unsigned char> Bytes(const std::string& text) {
  return std::vector<unsigned char>(text.begin(), text.end());
}

inline std::vector<unsigned char> FixtureFile(const std::string& name) {
  std::ifstream in(std::string(GRIDLET_LIBRARY_DATA) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return Bytes(s.str());
}

// "FF RenLib FF 3 minor FF x 10", as a string to prepend to node bytes.
inline std::string LibHeader(int minor = 4, int major = 3) {
  std::string h = "\xFFRenLib\xFF";
  h.push_back(static_cast<char>(major));
  h.push_back(static_cast<char>(minor));
  h += std::string(10, '\xFF');
  return h;
}

inline std::string PointText(std::uint8_t point) {
  std::int32_t row = 0;
  std::int32_t col = 0;
  if (!LibPointRowCol(point, &row, &col)) return "-";
  return std::string(1, static_cast<char>('A' + col)) + std::to_string(row + 1);
}

// A node: its point ("-" for none), then "*" marked, "^" start, "#" a text
// point, {comment} as raw bytes, <board text>, 'old comment'; children in
// brackets after it, siblings one after another: "-[H8{c}[I9 J10]]".
inline std::string TreeText(const Library& library, std::int32_t node = 0) {
  std::string out;
  // Iterative, like the code under test: lines may be deep.
  struct Item {
    std::int32_t node;
    int close;  // 1: write "]"
  };
  std::vector<Item> stack{{node, 0}};
  while (!stack.empty()) {
    Item item = stack.back();
    stack.pop_back();
    if (item.close) {
      out += "]";
      continue;
    }
    const LibNode& n = library.nodes[item.node];
    if (!out.empty() && out.back() != '[') out += " ";
    out += PointText(n.point);
    if (n.flags & LibMark) out += "*";
    if (n.flags & LibStart) out += "^";
    if (n.flags & LibNotMove) out += "#";
    if (n.comment != NoLibText) out += "{" + LibTextBytes(library, n.comment) + "}";
    if (n.boardText != NoLibText) out += "<" + LibTextBytes(library, n.boardText) + ">";
    if (n.oldComment != NoLibText) out += "'" + LibTextBytes(library, n.oldComment) + "'";
    if (n.firstChild != NoLibNode) {
      out += "[";
      stack.push_back({0, 1});
      std::vector<std::int32_t> children;
      for (std::int32_t c = n.firstChild; c != NoLibNode; c = library.nodes[c].nextSibling) children.push_back(c);
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, 0});
    }
  }
  return out;
}

inline LibReadResult ReadBytes(const std::string& bytes, Library* library) {
  return ReadLibrary(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), library);
}

inline std::string Written(const Library& library) {
  std::vector<unsigned char> out;
  WriteLibrary(library, &out);
  return std::string(out.begin(), out.end());
}
