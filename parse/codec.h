#pragma once
// The encodings the program's files come in, and the rule that tells them apart.

#include <string>
#include <string_view>

#include "parse/text.h"

namespace zindral {

enum class Encoding {
  Windows1252,  // one byte per character; every byte sequence round-trips
  Utf8,
  Utf8Bom,      // UTF-8 that began with a byte-order mark, written back with one
  Utf16Le,      // UTF-16 little-endian after its byte-order mark FF FE, written back with one
  Utf16Be,      // UTF-16 big-endian after its byte-order mark FE FF, written back with one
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

// Decodes UTF-16 without its byte-order mark; a lone surrogate and an odd last byte become
// U+FFFD.
Text DecodeUtf16(std::string_view bytes, bool bigEndian, size_t spare = 0);
// text as UTF-16 without a byte-order mark; what UTF-16 cannot hold (a surrogate, a value past
// U+10FFFF) becomes U+FFFD, as in EncodeUtf8.
std::string EncodeUtf16(TextView text, bool bigEndian);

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

// UTF-16 when the bytes start with a UTF-16 byte-order mark (FF FE little-endian, FE FF
// big-endian, as Windows editors save "Unicode"); UTF-8 when they start with a UTF-8
// byte-order mark or are valid UTF-8 holding at least one multi-byte sequence; otherwise
// Windows-1252. Every mark is dropped from the text.
// spare: room for that many more characters, so that a caller who lengthens the text (as the
// line-break repair does) needs no second buffer.
EncodedText DecodeBytes(std::string_view bytes, size_t spare = 0);
// text in the given encoding, with the encoding's byte-order mark where it has one;
// Windows-1252 falls back to UTF-8 when a character does not fit, or when its bytes would be
// read back as UTF-8 (and so as another text).
EncodedBytes EncodeBytes(TextView text, Encoding encoding);

}  // namespace zindral
