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
#include "record_text.h"

namespace round_trip {

// A label is one byte of a native file, printable ASCII; the root's label
// has no token to go with.
inline bool LabelKept(const MoveNode* node) {
  WCHAR label = LabelOf(node);
  return node->parent != nullptr && label >= 0x20 && label <= 0x7E;
}

// The whole record, with the labels the native format keeps.
inline std::string Snapshot() { return DescribeRecord(LabelKept); }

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
