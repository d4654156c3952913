// The reader and writer tables, the reader dispatch, and the file half of
// the open and save commands.
#include <cstddef>
#include <cstring>

#include "files/formats.h"
#include "text/text.h"

const RecordReader RecordReaders[RecordReaderCount] = {ReadNative, ReadRdfa, ReadHangame, ReadSgf,
                                                       ReadGeneralSgf};
const RecordWriter RecordWriters[RecordFormatCount] = {WriteNative, WriteRdfa, WriteHangame, WriteSgf,
                                                       WriteDiagram};

namespace {

// Zero bytes behind the file's bytes in both buffers.
constexpr std::size_t ReadSlack = 4096;

// The record as it was before an open, put back when the open fails.
RecordSnapshot KeptRecord;

}  // namespace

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

std::int32_t HasNonAsciiByte(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size && bytes[i] != 0; ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return 1;
  return 0;
}

// The text for the readers of other programs' files, in text (capacity
// characters), which holds the bytes as code page 932 already. 0 when the
// encoding the file names cannot be decoded.
std::int32_t DecodeForOtherReaders(const char* bytes, std::size_t size, WCHAR* text,
                                   std::size_t capacity) {
  // Other programs write their files in UTF-8 as often as in code page 932,
  // and read as code page 932 a UTF-8 character can take the "]" or ""
  // after it as its second byte. A file that is UTF-8 throughout is read as
  // UTF-8 (without its byte-order mark); any other as code page 932.
  // A UTF-8 byte-order mark is no part of the text in any encoding: other
  // programs put it before files in code page 932 or another named one too.
  std::int32_t encoding = CodePage932;
  if (HasNonAsciiByte(bytes, size) && IsUtf8Text(bytes, size)) {
    encoding = Utf8Encoding;
  }
  const std::size_t bom = (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) ? 3 : 0;
  if ((encoding == Utf8Encoding || bom != 0) &&
      DecodeBytes(bytes + bom, size - bom, encoding, text, capacity) == nullptr) {
    return 0;
  }
  // An SGF root that names its encoding (CA) is read in it. The name comes
  // before any text of another script in every file seen, so the text as
  // decoded so far finds it.
  WCHAR name[32];
  if (!ReadSgfCharset(text, name, 32)) return 1;
  const std::int32_t named = EncodingNamed(name);
  if (named == NoEncoding || named == encoding) return 1;
  return DecodeBytes(bytes + bom, size - bom, named, text, capacity) != nullptr ? 1 : 0;
}

}  // namespace

std::int32_t LoadRecordText(const WCHAR* text) {
  NewRecord();
  std::int32_t result = OfferToOwnReaders(text);
  if (result != 0) return result;
  return OfferToOtherReaders(text);
}

std::int32_t LoadRecordBytes(const char* bytes, std::size_t size) {
  if (size > MaxRecordFileBytes) return 0;
  // Every byte gives at most one UTF-16 unit, four bytes at most two; the
  // buffer starts zero-filled, so the text is followed by more than 2,000
  // zero characters.
  const std::size_t capacity = size + ReadSlack / sizeof(WCHAR);
  WCHAR* text = static_cast<WCHAR*>(VirtualAlloc(nullptr, capacity * sizeof(WCHAR),
                                                 MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (text == nullptr) return 0;
  std::int32_t result = 0;
  if (DecodeBytes(bytes, size, CodePage932, text, capacity) != nullptr) {
    TakeRecordSnapshot(&KeptRecord);
    NewRecord();
    result = OfferToOwnReaders(text);
    if (result == 0 && DecodeForOtherReaders(bytes, size, text, capacity)) {
      result = OfferToOtherReaders(text);
    }
    result = result != 0 ? 1 : 0;
    // A file that loads nothing leaves the record as it was.
    if (result == 0) RestoreRecordSnapshot(&KeptRecord);
  }
  VirtualFree(text, 0, MEM_RELEASE);
  return result;
}

std::int32_t LoadRecordFile(const WCHAR* name) {
  HANDLE file = CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  // A file larger than the cap is refused before any buffer is taken.
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  if (high != 0 || low == 0xFFFFFFFFu || low > MaxRecordFileBytes) {
    CloseHandle(file);
    return 0;
  }
  std::size_t size = low;
  char* bytes = static_cast<char*>(VirtualAlloc(nullptr, size + ReadSlack, MEM_COMMIT | MEM_RESERVE,
                                                PAGE_READWRITE));
  if (bytes == nullptr) {
    CloseHandle(file);
    return 0;
  }
  std::int32_t result = 0;
  DWORD read = 0;
  if (ReadFile(file, bytes, static_cast<DWORD>(size), &read, nullptr) && read == size) {
    result = LoadRecordBytes(bytes, size);
  }
  CloseHandle(file);
  VirtualFree(bytes, 0, MEM_RELEASE);
  return result;
}

std::int32_t WriteRecordTo(HANDLE file, std::int32_t format) {
  RecordWriter writer = format >= 0 && format < RecordFormatCount ? RecordWriters[format] : nullptr;
  return writer != nullptr ? writer(file) : 0;
}

std::int32_t SaveRecordFile(const WCHAR* name, std::int32_t format) {
  if (format < 0 || format >= RecordFormatCount || RecordWriters[format] == nullptr) return 0;
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  std::int32_t result = WriteRecordTo(file, format);
  // The close commits the new bytes under the name only when every write
  // succeeded; otherwise the old file stays and the save has failed.
  if (!CloseHandle(file)) return 0;
  return result;
}
