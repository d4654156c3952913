// The version number from the string table.
#include "resources/version.h"

#include "platform/resource.h"
#include "resources/ids.h"

// Joins separately loaded strings into the version text; the table lookup below has the loader's
// signature, so it can serve as load.
void BuildVersionString(StringLoader load, WCHAR* buffer) {
  WCHAR major[2], minor[2], patch[2];
  load(StringVersionMajor, major, 2);
  load(StringVersionMinor, minor, 2);
  load(StringVersionPatch, patch, 2);
  // Minor and patch adjoin with no separator: "1", "1", "0" give "1.10".
  const WCHAR* parts[] = {major, u".", minor, patch};
  std::int32_t length = 0;
  for (const WCHAR* part : parts) {
    for (const WCHAR* c = part; *c != 0 && length + 1 < VersionStringSize; ++c) buffer[length++] = *c;
  }
  buffer[length] = 0;
}

int LoadProgramString(UINT id, LPWSTR buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  // An unknown id thus leaves an empty string, which BuildVersionString needs because it ignores
  // the returned length.
  buffer[0] = 0;
  for (int i = 0; i < ProgramResources.stringCount; ++i) {
    const ResourceString& string = ProgramResources.strings[i];
    if (string.id != id || string.text == nullptr) continue;
    int length = 0;
    // With capacity 2 one character is copied and index 1 is left for the terminator.
    while (string.text[length] != 0 && length < capacity - 1) {
      buffer[length] = string.text[length];
      ++length;
    }
    buffer[length] = 0;
    return length;
  }
  return 0;
}
