// The round trip of a record through the native format: any text read with
// the reader dispatch, written native, read back and written again gives
// the same bytes twice, and the same record both times: the tree node for
// node (slot order, points, colours, passes, the labels the writer keeps,
// move numbers), the setup stones and the current node. Shared by the
// round-trip test and its libFuzzer target, so no test framework here.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "files/formats.h"
#include "platform/kernel/names.h"
#include "record/record.h"

namespace round_trip {

// A label is one byte of a native file, printable ASCII; the root's label
// has no token to go with.
inline bool LabelKept(const MoveNode* node) {
  WCHAR label = LabelOf(node);
  return node->parent != nullptr && label >= 0x20 && label <= 0x7E;
}

inline void DescribeTree(const MoveNode* node, std::string* out) {
  *out += std::to_string(node->flags & 3u) + ":" + std::to_string(node->row) + "," +
          std::to_string(node->col) + "#" + std::to_string(node->moveNumber);
  if (LabelKept(node)) *out += "[" + std::to_string(static_cast<int>(LabelOf(node))) + "]";
  if (node == GetCurrentNode()) *out += "*";
  *out += "(";
  for (int i = 0; i < MaxChildren && node->children[i] != nullptr; ++i) DescribeTree(node->children[i], out);
  *out += ")";
}

inline std::string Board() {
  std::string out;
  for (int r = 0; r < BoardSize; ++r) {
    for (int c = 0; c < BoardSize; ++c) out += ".XO?"[CellAt(r, c) & 3];
    out += '/';
  }
  return out;
}

// The whole record: the tree with the current node marked, the board as it
// stands, and the setup stones (the board at the root).
inline std::string Snapshot() {
  std::string out;
  DescribeTree(RootNode(), &out);
  out += " board " + Board();
  MoveNode* current = GetCurrentNode();
  RewindToRoot();
  out += " setup " + Board();
  JumpToNode(current);
  return out;
}

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool SaveNative(const std::string& path, std::string* bytes) {
  WCHAR name[4096];
  if (FileNameToWide(path.c_str(), name, 4096) == nullptr) return false;
  if (SaveRecordFile(name, NativeFormat) != 1) return false;
  *bytes = Slurp(path);
  return true;
}

// "" when the property holds for the text, else what differs. folder takes
// the two native files.
inline std::string Fault(const WCHAR* text, const std::string& folder) {
  LoadRecordText(text);
  std::string first = Snapshot();
  std::string path = folder + "/round-trip.txt";
  std::string bytes1;
  std::string bytes2;
  if (!SaveNative(path, &bytes1)) return "first save failed";
  if (Snapshot() != first) return "the save changed the record";
  WCHAR name[4096];
  FileNameToWide(path.c_str(), name, 4096);
  if (LoadRecordFile(name) != 1) return "the native file did not load: " + bytes1;
  std::string second = Snapshot();
  if (!SaveNative(path, &bytes2)) return "second save failed";
  std::remove(path.c_str());
  if (bytes1 != bytes2) return "native bytes differ:\n  " + bytes1 + "\n  " + bytes2;
  if (first != second) return "records differ after " + bytes1 + ":\n  " + first + "\n  " + second;
  return "";
}

}  // namespace round_trip
