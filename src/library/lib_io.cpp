// Library files on disk, through the kernel part of the platform layer.
#include <cstring>

#include "library/library.h"

// Either of two openings is enough: the first eight bytes of the header, or a first byte equal to
// LibCentre, as in a file that starts straight with a move.
std::int32_t LooksLikeLibrary(const unsigned char* bytes, std::size_t size) {
  static const std::uint8_t Magic[8] = {0xFF, 'R', 'e', 'n', 'L', 'i', 'b', 0xFF};
  // One byte decides here, so a buffer holding just 0x78 gives 1. The size test keeps an empty
  // buffer from being read.
  if (size >= 1 && bytes[0] == LibCentre) return 1;
  return size >= sizeof Magic && std::memcmp(bytes, Magic, sizeof Magic) == 0 ? 1 : 0;
}

LibReadResult LoadLibraryBytes(const unsigned char* bytes, std::size_t size, Library* library) {
  // i serves the test for "(" alone; both readers get the buffer from offset 0, blanks and mark
  // included.
  std::size_t i = 0;
  while (i < size && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  // UTF-8's byte-order mark before an SGF text.
  if (i + 3 <= size && std::memcmp(bytes + i, "\xEF\xBB\xBF", 3) == 0) i += 3;
  LibReadResult result;
  if (!LooksLikeLibrary(bytes, size) && i < size && bytes[i] == '(') {
    result = ReadSgfLibrary(bytes, size, library);
    result.kind = LibFileSgf;
  } else {
    // Bytes of neither kind go here too, so that ReadLibrary supplies the error.
    result = ReadLibrary(bytes, size, library);
    result.kind = LooksLikeLibrary(bytes, size) ? LibFileLib : LibFileOther;
  }
  return result;
}

LibReadResult LoadLibraryFile(const WCHAR* name, Library* library) {
  LibReadResult result = {LibCannotOpen, 0, 0, LibFileOther};
  HANDLE file = CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return result;
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  // A nonzero high half means 4 GiB or more, and 0xFFFFFFFF is also GetFileSize's failure value.
  // Testing before the vector is made bounds the allocation.
  if (high != 0 || low == 0xFFFFFFFFu || low > MaxLibraryFileBytes) {
    CloseHandle(file);
    result.error = LibTooLarge;
    return result;
  }
  std::vector<unsigned char> bytes(low);
  DWORD read = 0;
  // An empty file skips the read and goes on with size 0.
  const BOOL ok = low == 0 || ReadFile(file, bytes.data(), low, &read, nullptr);
  CloseHandle(file);
  // A short read keeps the LibCannotOpen set at the top.
  if (!ok || read != low) return result;
  return LoadLibraryBytes(bytes.data(), bytes.size(), library);
}

std::int32_t SaveBytesFile(const WCHAR* name, const std::vector<unsigned char>& bytes) {
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  std::int32_t result = 1;
  std::size_t done = 0;
  while (done < bytes.size() && result) {
    // WriteFile counts in a DWORD, so large data goes in pieces of at most 1 GiB: 2.5 GiB takes
    // three calls.
    const std::size_t chunk = bytes.size() - done < (1u << 30) ? bytes.size() - done : (1u << 30);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr) || written != chunk) {
      result = 0;
    }
    done += chunk;
  }
  // The close puts the new bytes under the name only when every write
  // succeeded.
  if (!CloseHandle(file)) return 0;
  return result;
}

std::int32_t SaveLibraryFile(const WCHAR* name, const Library& library) {
  std::vector<unsigned char> bytes;
  WriteLibrary(library, &bytes);
  return SaveBytesFile(name, bytes);
}
