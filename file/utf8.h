#pragma once
// The one reading of a UTF-8 sequence, for the lowest floor (paths in messages, file/) and the
// codecs above it (parse/codec.h). Inline: decoding a report of megabytes calls it per character.

#include <cstddef>
#include <string_view>

namespace zindral {

// Length of the well-formed UTF-8 sequence at bytes[i] and its code point; 0 when ill-formed
// (an overlong form, a surrogate, a value past U+10FFFF, a sequence cut short).
inline size_t Utf8Sequence(std::string_view bytes, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t len;
  char32_t min;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, min = 0x80, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, min = 0x800, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, min = 0x10000, cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + len > bytes.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace zindral
