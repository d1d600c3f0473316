#include "parse/codec.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "file/bigmemory.h"
#include "file/utf8.h"

namespace zindral {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined keep their own value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Writes cp as UTF-8 at out and returns the end; a surrogate or a value past U+10FFFF is U+FFFD.
char* PutUtf8(char32_t cp, char* out) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// An empty text with room for size characters. A decoded text is four bytes a character, and
// a report of megabytes makes it tens of megabytes of fresh memory: huge pages spare most of the
// page faults, which cost more than the decoding itself.
Text TextWithRoom(size_t size) {
  Text text;
  text.reserve(size);
  AdviseHugePages(text.data(), text.capacity() * sizeof(char32_t));
  return text;
}

// Decoders write a piece at a time into this and append it: resize() would first zero the whole
// text, one more pass over all of its memory.
constexpr size_t kPiece = 1024;

}  // namespace

Text DecodeWindows1252(std::string_view bytes, size_t spare) {
  Text text = TextWithRoom(bytes.size() + spare);
  char32_t piece[kPiece];
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < bytes.size(); i += kPiece) {
    const size_t n = std::min(kPiece, bytes.size() - i);
    // Widened as they are, which the compiler does many bytes at once; 0x80-0x9F, rare in a
    // report, are looked up afterwards.
    const unsigned char* from = in + i;
    unsigned char high = 0;
    for (size_t k = 0; k < n; ++k) {
      const unsigned char c = from[k];
      piece[k] = c;
      high |= static_cast<unsigned char>(c - 0x80) < 0x20;
    }
    if (high != 0) {
      for (size_t k = 0; k < n; ++k) {
        if (from[k] >= 0x80 && from[k] < 0xA0) piece[k] = kHighControls[from[k] - 0x80];
      }
    }
    text.append(piece, n);
  }
  return text;
}

bool EncodeWindows1252(TextView text, std::string& out) {
  out.reserve(out.size() + text.size());
  for (char32_t cp : text) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    size_t k = 0;
    while (k < kHighControls.size() && kHighControls[k] != cp) ++k;
    if (k == kHighControls.size()) return false;
    out += static_cast<char>(0x80 + k);
  }
  return true;
}

// Written through a piece on the stack, not a character at a time with the capacity checked on
// every one: that was most of the time of decoding a report of megabytes.
Text DecodeUtf8(std::string_view bytes, size_t spare) {
  Text text = TextWithRoom(bytes.size() + spare);  // at most a character per byte
  char32_t piece[kPiece];
  size_t n = 0;
  for (size_t i = 0; i < bytes.size();) {
    if (n == kPiece) {
      text.append(piece, n);
      n = 0;
    }
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      piece[n++] = c;
      ++i;
      continue;
    }
    char32_t cp;
    const size_t len = Utf8Sequence(bytes, i, cp);
    piece[n++] = len == 0 ? U'\uFFFD' : cp;
    i += len == 0 ? 1 : len;
  }
  text.append(piece, n);
  return text;
}

// The same in pieces, through a buffer on the stack: the length in UTF-8 is not known ahead.
std::string EncodeUtf8(TextView text) {
  std::string out;
  out.reserve(text.size());
  char buffer[4096];
  char* end = buffer;
  for (char32_t cp : text) {
    if (end > buffer + sizeof buffer - 4) {
      out.append(buffer, end);
      end = buffer;
    }
    end = PutUtf8(cp, end);
  }
  out.append(buffer, end);
  return out;
}

Text DecodeUtf16(std::string_view bytes, bool bigEndian, size_t spare) {
  const auto unit = [&](size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (char32_t{first} << 8 | second) : (char32_t{second} << 8 | first);
  };
  Text text = TextWithRoom(bytes.size() / 2 + 1 + spare);
  const size_t end = bytes.size() & ~size_t{1};
  for (size_t i = 0; i < end; i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 2 < end) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        text += 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
        continue;
      }
    }
    text += (u >= 0xD800 && u <= 0xDFFF) ? U'\uFFFD' : u;
  }
  if (end != bytes.size()) text += U'\uFFFD';
  return text;
}

std::string EncodeUtf16(TextView text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 2);
  const auto put = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  for (char32_t cp : text) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x10000) {
      put(cp);
    } else {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp;
    const size_t len = Utf8Sequence(bytes, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

bool IsUtf16(Encoding encoding) {
  return encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be || encoding == Encoding::Utf16LeNoBom ||
         encoding == Encoding::Utf16BeNoBom;
}

namespace {

bool BigEndian(Encoding encoding) { return encoding == Encoding::Utf16Be || encoding == Encoding::Utf16BeNoBom; }

// How much of a file's start BareUtf16 looks at, and how many of its pairs must be a letter
// beside a NUL at the least: "a\0b\0" is too short to tell and stays what it always was.
constexpr size_t kBareUtf16Window = 512;
constexpr size_t kBareUtf16MinPairs = 4;

}  // namespace

std::optional<Encoding> BareUtf16(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom) || bytes.starts_with(kBom)) {
    return std::nullopt;
  }
  const size_t pairs = std::min(bytes.size(), kBareUtf16Window) / 2;
  size_t little = 0;  // a letter, then NUL
  size_t big = 0;     // NUL, then a letter
  for (size_t i = 0; i < pairs; ++i) {
    const bool firstNul = bytes[2 * i] == '\0';
    const bool secondNul = bytes[2 * i + 1] == '\0';
    little += !firstNul && secondNul;
    big += firstNul && !secondNul;
  }
  // A quarter, not a half: Cyrillic text has no NUL in most of its pairs, only its digits,
  // blanks and line breaks do. The other way round is rare in UTF-16 but not absent: U+0100,
  // U+2500 (a line of box drawing), the low half of U+1F600 (an emoji).
  const auto plain = [&](size_t count, size_t other) {
    return count >= kBareUtf16MinPairs && count * 4 >= pairs && count >= other * 4;
  };
  if (plain(little, big)) return Encoding::Utf16LeNoBom;
  if (plain(big, little)) return Encoding::Utf16BeNoBom;
  return std::nullopt;
}

std::optional<size_t> FirstUtf16Fault(std::string_view bytes, bool bigEndian) {
  const auto unit = [&](size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (char32_t{first} << 8 | second) : (char32_t{second} << 8 | first);
  };
  const size_t end = bytes.size() & ~size_t{1};
  for (size_t i = 0; i < end; i += 2) {
    const char32_t u = unit(i);
    if (u < 0xD800 || u > 0xDFFF) continue;
    if (u <= 0xDBFF && i + 2 < end) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;
        continue;
      }
    }
    return i;
  }
  if (end != bytes.size()) return end;
  return std::nullopt;
}

Encoding DetectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LeBom)) return Encoding::Utf16Le;
  if (bytes.starts_with(kUtf16BeBom)) return Encoding::Utf16Be;
  if (bytes.starts_with(kBom) && IsValidUtf8(bytes.substr(kBom.size()))) return Encoding::Utf8Bom;
  if (const std::optional<Encoding> bare = BareUtf16(bytes)) return *bare;
  bool multiByte = false;
  size_t i = 0;
  while (i < bytes.size()) {
    char32_t cp;
    const size_t len = Utf8Sequence(bytes, i, cp);
    if (len == 0) return Encoding::Windows1252;
    multiByte = multiByte || len > 1;
    i += len;
  }
  return multiByte ? Encoding::Utf8 : Encoding::Windows1252;
}

EncodedText DecodeBytes(std::string_view bytes, size_t spare) {
  return DecodeBytes(bytes, DetectEncoding(bytes), spare);
}

EncodedText DecodeBytes(std::string_view bytes, Encoding detected, size_t spare) {
  switch (detected) {
    case Encoding::Windows1252:
      return {DecodeWindows1252(bytes, spare), detected};
    case Encoding::Utf8:
      return {DecodeUtf8(bytes, spare), detected};
    case Encoding::Utf8Bom:
      return {DecodeUtf8(bytes.substr(kBom.size()), spare), detected};
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
      return {DecodeUtf16(bytes.substr(2), BigEndian(detected), spare), detected};
    case Encoding::Utf16LeNoBom:
    case Encoding::Utf16BeNoBom:
      return {DecodeUtf16(bytes, BigEndian(detected), spare), detected};
  }
  return {DecodeWindows1252(bytes, spare), Encoding::Windows1252};
}

EncodedBytes EncodeBytes(TextView text, Encoding encoding) {
  EncodedBytes out{{}, encoding};
  if (IsUtf16(encoding)) {
    const bool bigEndian = BigEndian(encoding);
    if (encoding == Encoding::Utf16LeNoBom || encoding == Encoding::Utf16BeNoBom) {
      out.bytes = EncodeUtf16(text, bigEndian);
      if (BareUtf16(out.bytes) == encoding) return out;
      // Without its mark this text would be read as Windows-1252 next time; with it, the file
      // stays UTF-16 of the same byte order.
      out.encoding = bigEndian ? Encoding::Utf16Be : Encoding::Utf16Le;
    }
    std::string marked(bigEndian ? kUtf16BeBom : kUtf16LeBom);
    marked += EncodeUtf16(text, bigEndian);
    out.bytes = std::move(marked);
    return out;
  }
  if (encoding == Encoding::Windows1252) {
    // Bytes that happen to form UTF-8 (say "Ã¤" once the one byte that was not UTF-8 is gone)
    // or look like UTF-16 would be read back as another text; UTF-8 keeps the text as it is.
    // Only a leading "ï»¿" before plain ASCII may come back as the byte-order mark it once was.
    const auto readsBack = [](const std::string& bytes) {
      const Encoding detected = DetectEncoding(bytes);
      return detected == Encoding::Windows1252 ||
             (detected == Encoding::Utf8Bom &&
              std::all_of(bytes.begin() + kBom.size(), bytes.end(), [](char c) { return (c & 0x80) == 0; }));
    };
    if (EncodeWindows1252(text, out.bytes) && readsBack(out.bytes)) return out;
    out.bytes.clear();
    out.encoding = Encoding::Utf8;
  }
  if (out.encoding == Encoding::Utf8Bom) out.bytes = kBom;
  out.bytes += EncodeUtf8(text);
  // A NUL beside most letters looks like UTF-16 without a mark; the mark of UTF-8 says what the
  // bytes are.
  if (out.encoding == Encoding::Utf8 && BareUtf16(out.bytes)) {
    out.bytes.insert(0, kBom);
    out.encoding = Encoding::Utf8Bom;
  }
  return out;
}

}  // namespace zindral
