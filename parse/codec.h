#pragma once
// The two encodings the program's files come in, and the rule that tells them apart.

#include <string>
#include <string_view>

#include "parse/text.h"

namespace zindral {

enum class Encoding {
  Windows1252,  // one byte per character; every byte sequence round-trips
  Utf8,
  Utf8Bom,      // UTF-8 that began with a byte-order mark, written back with one
};

// Every byte becomes one character. 0x80-0x9F follow the Windows-1252 table; the five bytes it
// leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) become U+0081 … U+009D.
Text DecodeWindows1252(std::string_view bytes, size_t spare = 0);
// Appends the Windows-1252 bytes of text to out; false (out unspecified) when a character has
// no byte there.
bool EncodeWindows1252(TextView text, std::string& out);

// Decodes well-formed UTF-8; an ill-formed sequence becomes U+FFFD.
Text DecodeUtf8(std::string_view bytes, size_t spare = 0);
std::string EncodeUtf8(TextView text);
// True when bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// A file's text and the encoding its bytes are in: what reading gives, and what writing keeps.
struct EncodedText {
  Text text;
  Encoding encoding = Encoding::Windows1252;
};

// Bytes to be written and the encoding they ended up in.
struct EncodedBytes {
  std::string bytes;
  Encoding encoding = Encoding::Windows1252;
};

// UTF-8 when the bytes start with a UTF-8 byte-order mark (which is dropped) or are valid
// UTF-8 holding at least one multi-byte sequence; otherwise Windows-1252.
// spare: room for that many more characters, so that a caller who lengthens the text (as the
// line-break repair does) needs no second buffer.
EncodedText DecodeBytes(std::string_view bytes, size_t spare = 0);
// text in the given encoding; Windows-1252 falls back to UTF-8 when a character does not fit,
// or when its bytes would be read back as UTF-8 (and so as another text).
EncodedBytes EncodeBytes(TextView text, Encoding encoding);

}  // namespace zindral
