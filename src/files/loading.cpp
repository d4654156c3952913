// The reader and writer tables, the reader dispatch, and the file half of
// the open and save commands.
#include <cstddef>
#include <cstring>

#include "files/formats.h"
#include "text/text.h"

const RecordReader RecordReaders[RecordReaderCount] = {ReadNative, ReadRdfa, ReadHangame, ReadSgf,
                                                       ReadGeneralSgf};

namespace {

// Larger files are refused: the converted text must stay within the
// character count the conversion takes as a signed 32-bit value.
constexpr std::size_t MaxRecordFileBytes = 0x7FFF0000u;
// Zero bytes behind the file's bytes in both buffers.
constexpr std::size_t ReadSlack = 4096;

}  // namespace

void InstallRecordFiles() {
  RecordWriters[NativeFormat] = WriteNative;
  RecordWriters[RdfaFormat] = WriteRdfa;
  RecordWriters[HangameFormat] = WriteHangame;
  RecordWriters[SgfFormat] = WriteSgf;
  RecordWriters[DiagramFormat] = WriteDiagram;
}

namespace {

// The own readers from the last to the first; the result of the last called.
std::int32_t OfferToOwnReaders(const WCHAR* text) {
  std::int32_t result = 0;
  for (std::int32_t i = OwnReaderCount - 1; i >= 0; --i) {
    result = RecordReaders[i](text);
    if (result != 0) return result;
  }
  return result;
}

// The readers of other programs' files, in table order.
std::int32_t OfferToOtherReaders(const WCHAR* text) {
  std::int32_t result = 0;
  for (std::int32_t i = OwnReaderCount; i < RecordReaderCount; ++i) {
    result = RecordReaders[i](text);
    if (result != 0) return result;
  }
  return result;
}

std::int32_t HasNonAsciiByte(const char* bytes) {
  for (const char* p = bytes; *p != 0; ++p)
    if (static_cast<unsigned char>(*p) >= 0x80) return 1;
  return 0;
}

}  // namespace

std::int32_t LoadRecordText(const WCHAR* text) {
  NewRecord();
  std::int32_t result = OfferToOwnReaders(text);
  if (result != 0) return result;
  return OfferToOtherReaders(text);
}

std::int32_t LoadRecordFile(const WCHAR* name) {
  HANDLE file = CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  if (high != 0 || low == 0xFFFFFFFFu || low > MaxRecordFileBytes) {
    CloseHandle(file);
    return 0;
  }
  std::size_t size = low;
  // Both zero-filled: the converted text is followed by more than 2,000
  // zero characters.
  char* bytes = static_cast<char*>(VirtualAlloc(nullptr, size + ReadSlack, MEM_COMMIT | MEM_RESERVE,
                                                PAGE_READWRITE));
  WCHAR* text = static_cast<WCHAR*>(VirtualAlloc(nullptr, 2 * size + ReadSlack,
                                                 MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (bytes == nullptr || text == nullptr) {
    if (bytes != nullptr) VirtualFree(bytes, 0, MEM_RELEASE);
    if (text != nullptr) VirtualFree(text, 0, MEM_RELEASE);
    CloseHandle(file);
    return 0;
  }
  std::int32_t result = 0;
  DWORD read = 0;
  if (ReadFile(file, bytes, static_cast<DWORD>(size), &read, nullptr) && read == size) {
    int capacity = static_cast<int>((2 * size + ReadSlack) / sizeof(WCHAR));
    if (AnsiToWide(bytes, text, capacity) != nullptr) {
      NewRecord();
      result = OfferToOwnReaders(text);
      if (result == 0) {
        // Other programs write their files in UTF-8 as often as in code
        // page 932, and read as code page 932 a UTF-8 character can take the
        // "]" or "\" after it as its second byte. A file that is UTF-8
        // throughout goes to their readers as UTF-8 (without its byte-order
        // mark); any other file as code page 932.
        const char* utf8 = bytes;
        if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) utf8 += 3;
        if (HasNonAsciiByte(bytes) && Utf8ToWide(utf8, text, capacity) == nullptr)
          AnsiToWide(bytes, text, capacity);
        result = OfferToOtherReaders(text);
      }
      result = result != 0 ? 1 : 0;
    }
  }
  CloseHandle(file);
  VirtualFree(bytes, 0, MEM_RELEASE);
  VirtualFree(text, 0, MEM_RELEASE);
  return result;
}

std::int32_t SaveRecordFile(const WCHAR* name, std::int32_t format) {
  if (format < 0 || format >= RecordFormatCount) return 0;
  RecordWriter writer = RecordWriters[format];
  if (writer == nullptr) return 0;
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  std::int32_t result = writer(file);
  // The close commits the new bytes under the name only when every write
  // succeeded; otherwise the old file stays and the save has failed.
  if (!CloseHandle(file)) return 0;
  return result;
}
