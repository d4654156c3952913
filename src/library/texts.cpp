// The comments and board texts: their encodings, the guess of the writer's
// code page, and changing them.
#include <cstring>

#include "library/library.h"
#include "text/text.h"

namespace {

// Turns the stored bytes of comments and board texts into UTF-16 and back, and picks an encoding
// when the caller asks for LibAutomatic. Reading goes from a node's span through Resolve and
// Decode; writing goes through Resolve and Encode to StoreLibText, and the node's span is changed
// only once encoding has succeeded. The guess tries UTF-8 first, then lets three scorers compete
// over the texts of the tree. Comments have a stored form of their own, which LibCommentOf and
// SetLibComment translate from and to plain lines.
struct EncodingRow {
  std::int32_t encoding;
  const char* name;
  std::int32_t textEncoding;  // text/ decoding.cpp's number
};

// Indexed directly by the library's encoding number, so the rows must stay in the order of those
// numbers. LibAutomatic has no text encoding and must be resolved before Decode or Encode.
const EncodingRow EncodingRows[LibEncodingCount] = {
    {LibAutomatic, "auto", NoEncoding},
    {LibCp932, "cp932", CodePage932},
    {LibGbk, "gbk", Gb18030Encoding},
    {LibCp1252, "cp1252", Cp1252Encoding},
    {LibUtf8, "utf-8", Utf8Encoding},
};

std::int32_t TextEncodingOf(std::int32_t encoding) {
  if (encoding < 0 || encoding >= LibEncodingCount) return NoEncoding;
  return EncodingRows[encoding].textEncoding;
}

// Gives an empty string when the bytes cannot be decoded. The result is read up to its first NUL.
std::u16string Decode(const std::string& bytes, std::int32_t encoding) {
  std::vector<WCHAR> buffer(2 * bytes.size() + 2);
  if (DecodeBytes(bytes.data(), bytes.size(), TextEncodingOf(encoding), buffer.data(), buffer.size()) ==
      nullptr) {
    return std::u16string();
  }
  return std::u16string(buffer.data());
}

// Raw bytes of text in encoding; 0 when a character has no code there.
std::int32_t Encode(const std::u16string& text, std::int32_t encoding, std::string* bytes) {
  std::vector<char> buffer(4 * text.size() + 4);
  const std::int32_t n = EncodeText(text.c_str(), TextEncodingOf(encoding), buffer.data(), buffer.size());
  if (n < 0) return 0;
  bytes->assign(buffer.data(), static_cast<std::size_t>(n));
  // Output with a NUL byte in it counts as a failure. *bytes has been overwritten by then, so
  // callers must look at the result before using it.
  return bytes->find('\0') == std::string::npos ? 1 : 0;
}

// --- How plausible bytes are as the text of a code page ---------------------
// Each scorer walks one text and adds points for characters that ordinary
// text of that language is made of and takes points for bytes that begin no
// character or for characters that text hardly uses.

constexpr std::int32_t Impossible = -5;

std::int32_t InRange(unsigned b, unsigned low, unsigned high) { return b >= low && b <= high ? 1 : 0; }

// Hiragana and katakana weigh most because Japanese text can hardly do without them. The bytes 82
// A0 82 A2, two hiragana, score 3 + 3 = 6.
std::int32_t ScoreCp932(const unsigned char* p, std::size_t n) {
  std::int32_t score = 0;
  for (std::size_t i = 0; i < n;) {
    const unsigned b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    if (InRange(b, 0xA1, 0xDF)) {  // half-width katakana
      score -= 1;
      ++i;
      continue;
    }
    const std::int32_t lead = InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xFC);
    // 0 lies in neither trail range, so a lead byte at the very end of the text counts as
    // impossible.
    const unsigned t = i + 1 < n ? p[i + 1] : 0;
    if (!lead || !(InRange(t, 0x40, 0x7E) || InRange(t, 0x80, 0xFC))) {
      score += Impossible;
      // Only one byte is skipped after a failure: the next may itself begin a character.
      ++i;
      continue;
    }
    if ((b == 0x82 && InRange(t, 0x9F, 0xF1)) || (b == 0x83 && InRange(t, 0x40, 0x96))) {
      score += 3;  // hiragana, katakana
    } else if (b == 0x81 || (b == 0x82 && InRange(t, 0x4F, 0x9A)) || InRange(b, 0x88, 0x9F)) {
      score += 1;  // punctuation, full-width letters, level-1 kanji
    }
    i += 2;
  }
  return score;
}

// The bytes C4 E3 BA C3 are two hanzi and score 4. ScoreCp932 gives them -2: C4 and C3 are
// half-width katakana at -1 each, and E3 BA is a valid pair worth nothing.
std::int32_t ScoreGbk(const unsigned char* p, std::size_t n) {
  std::int32_t score = 0;
  for (std::size_t i = 0; i < n;) {
    const unsigned b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    const unsigned t = i + 1 < n ? p[i + 1] : 0;
    if (!InRange(b, 0x81, 0xFE) || !(InRange(t, 0x40, 0x7E) || InRange(t, 0x80, 0xFE))) {
      score += Impossible;
      ++i;
      continue;
    }
    if (InRange(b, 0xB0, 0xF7) && InRange(t, 0xA1, 0xFE)) {
      score += 2;  // GB2312 hanzi
    } else if (InRange(b, 0xA1, 0xA3) && InRange(t, 0xA1, 0xFE)) {
      score += 1;  // punctuation, full-width letters
    }
    // Valid pairs outside both ranges score nothing, but are still stepped over whole so that the
    // trail byte is not read as a lead.
    i += 2;
  }
  return score;
}

std::int32_t IsCp1252Letter(unsigned b) {
  return (InRange(b, 0xC0, 0xFF) && b != 0xD7 && b != 0xF7) || b == 0x8A || b == 0x8C || b == 0x8E ||
         b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F;
}

// An E9 at the end of "caf" stands alone and is a letter, so it scores 2, while both double-byte
// scorers take 5 off for a lead byte without a trail.
std::int32_t ScoreCp1252(const unsigned char* p, std::size_t n) {
  std::int32_t score = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned b = p[i];
    if (b < 0x80) continue;
    // These five byte values have no character in code page 1252.
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
      score += Impossible;
      continue;
    }
    // Accented letters and typographic marks stand among plain letters;
    // runs of high bytes are another encoding's characters.
    const std::int32_t alone = (i == 0 || p[i - 1] < 0x80) && (i + 1 >= n || p[i + 1] < 0x80);
    if (!alone) {
      score -= 1;
    } else {
      score += IsCp1252Letter(b) ? 2 : 1;
    }
  }
  return score;
}

// The texts that tell the encoding: comments and board texts of the tree.
void CollectTexts(const Library& library, std::vector<std::string>* texts) {
  std::vector<std::int32_t> order;
  // Walking the tree keeps texts of deleted subtrees out of the guess. oldComment is left out as
  // well: being 7-bit, it says nothing about the code page.
  LibPreorder(library, &order);
  for (std::int32_t index : order) {
    const LibNode& n = library.nodes[index];
    if (n.comment != NoLibText) texts->push_back(LibTextBytes(library, n.comment));
    if (n.boardText != NoLibText) texts->push_back(LibTextBytes(library, n.boardText));
  }
}

std::int32_t Resolve(const Library& library, std::int32_t encoding) {
  return encoding == LibAutomatic ? GuessLibEncoding(library) : encoding;
}

}  // namespace

// The match is exact, case included, and "auto" is a valid name. An unknown name gives -1.
std::int32_t LibEncodingNamed(const char* name) {
  for (const EncodingRow& row : EncodingRows) {
    if (std::strcmp(row.name, name) == 0) return row.encoding;
  }
  return -1;
}

const char* LibEncodingName(std::int32_t encoding) {
  if (encoding < 0 || encoding >= LibEncodingCount) return "";
  return EncodingRows[encoding].name;
}

std::int32_t GuessLibEncoding(const Library& library) {
  std::vector<std::string> texts;
  CollectTexts(library, &texts);
  // Stays 1 when there are no texts or only ASCII ones, so an empty library is taken as UTF-8.
  std::int32_t allUtf8 = 1;
  for (const std::string& t : texts) {
    if (!IsUtf8Text(t.data(), t.size())) allUtf8 = 0;
  }
  if (allUtf8) return LibUtf8;
  // Scores are summed over all texts, so long texts weigh more than short ones and a single odd
  // comment does not decide.
  std::int64_t cp932 = 0;
  std::int64_t gbk = 0;
  std::int64_t cp1252 = 0;
  for (const std::string& t : texts) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(t.data());
    cp932 += ScoreCp932(p, t.size());
    gbk += ScoreGbk(p, t.size());
    cp1252 += ScoreCp1252(p, t.size());
  }
  // Ties go to the program's own code page.
  if (cp932 >= gbk && cp932 >= cp1252) return LibCp932;
  return gbk >= cp1252 ? LibGbk : LibCp1252;
}

std::u16string DecodeLibText(const Library& library, std::int32_t span, std::int32_t encoding) {
  if (span == NoLibText) return std::u16string();
  // With LibAutomatic every call guesses afresh over the whole tree; a caller that reads many
  // texts should resolve the encoding first.
  return Decode(LibTextBytes(library, span), Resolve(library, encoding));
}

// Joins the old comment and the newer one, in that order, with a newline between. Carriage returns
// are dropped and LibCommentSplit becomes a newline, so callers see plain lines ended by "\n".
std::u16string LibCommentOf(const Library& library, std::int32_t node, std::int32_t encoding) {
  const LibNode& n = library.nodes[node];
  std::u16string text;
  if (n.oldComment != NoLibText) {
    // 7-bit text; the last byte carries bit 7 and is itself a character.
    for (char c : LibTextBytes(library, n.oldComment)) {
      if ((c & 0x7F) != '\r') text.push_back(static_cast<char16_t>(c & 0x7F));
    }
  }
  if (n.comment != NoLibText) {
    if (!text.empty()) text.push_back(u'\n');
    for (char16_t c : DecodeLibText(library, n.comment, encoding)) {
      if (c == LibCommentSplit) {
        text.push_back(u'\n');
      } else if (c != u'\r') {
        text.push_back(c);
      }
    }
  }
  return text;
}

std::u16string LibBoardTextOf(const Library& library, std::int32_t node, std::int32_t encoding) {
  return DecodeLibText(library, library.nodes[node].boardText, encoding);
}

// Takes plain lines as LibCommentOf gives them. Trailing newlines are lost, and empty text removes
// both comments. Returns 0 with the node unchanged when the text cannot be encoded.
std::int32_t SetLibComment(Library* library, std::int32_t node, const std::u16string& text,
                           std::int32_t encoding) {
  encoding = Resolve(*library, encoding);
  std::u16string plain;
  for (char16_t c : text) {
    if (c != u'\r') plain.push_back(c);
  }
  while (!plain.empty() && plain.back() == u'\n') plain.pop_back();
  LibNode& n = library->nodes[node];
  if (plain.empty()) {
    n.comment = NoLibText;
    n.oldComment = NoLibText;
    return 1;
  }
  // The first line is the one-line part; the rest, lines ended by CR LF.
  std::u16string stored;
  const std::size_t newline = plain.find(u'\n');
  if (newline == std::u16string::npos) {
    stored = plain;
  } else {
    stored = plain.substr(0, newline);
    stored.push_back(static_cast<char16_t>(LibCommentSplit));
    for (std::size_t i = newline + 1; i < plain.size(); ++i) {
      // Only the first newline becomes LibCommentSplit. "a\nb\nc" is stored as a, the split, b, CR
      // LF, c.
      if (plain[i] == u'\n') stored.push_back(u'\r');
      stored.push_back(plain[i]);
    }
  }
  std::string bytes;
  if (!Encode(stored, encoding, &bytes)) return 0;
  const std::int32_t span = StoreLibText(library, bytes);
  library->nodes[node].comment = span;
  // The new text replaces both fields; an oldComment left in place would show up again in front of
  // it.
  library->nodes[node].oldComment = NoLibText;
  return 1;
}

std::int32_t SetLibBoardText(Library* library, std::int32_t node, const std::u16string& text,
                             std::int32_t encoding) {
  encoding = Resolve(*library, encoding);
  if (text.empty()) {
    library->nodes[node].boardText = NoLibText;
    return 1;
  }
  std::string bytes;
  if (!Encode(text, encoding, &bytes)) return 0;
  const std::int32_t span = StoreLibText(library, bytes);
  library->nodes[node].boardText = span;
  return 1;
}

// All or nothing: the work is done on a copy, so one text that has no form in the target encoding
// returns 0 and leaves the library as it was. oldComment needs no change, since it is read without
// a code page.
std::int32_t RecodeLibrary(Library* library, std::int32_t from, std::int32_t to) {
  // Both ends are resolved before any text changes, as a guess over half-converted texts would
  // mean nothing.
  from = Resolve(*library, from);
  to = Resolve(*library, to);
  if (from == to) return 1;
  std::vector<std::int32_t> order;
  LibPreorder(*library, &order);
  Library copy = *library;
  for (std::int32_t index : order) {
    std::int32_t* fields[2] = {&copy.nodes[index].comment, &copy.nodes[index].boardText};
    for (std::int32_t* field : fields) {
      if (*field == NoLibText) continue;
      std::string bytes;
      if (!Encode(Decode(LibTextBytes(copy, *field), from), to, &bytes)) return 0;
      *field = StoreLibText(&copy, bytes);
    }
  }
  *library = std::move(copy);
  return 1;
}
