#pragma once
// The encodings the program's files come in, and the rule that tells them apart.

#include <optional>
#include <string>
#include <string_view>

#include "parse/text.h"

namespace zindral {

enum class Encoding {
  Windows1252,   // one byte per character; every byte sequence round-trips
  Utf8,
  Utf8Bom,       // UTF-8 that began with a byte-order mark, written back with one
  Utf16Le,       // UTF-16 little-endian after its byte-order mark FF FE, written back with one
  Utf16Be,       // UTF-16 big-endian after its byte-order mark FE FF, written back with one
  Utf16LeNoBom,  // UTF-16 little-endian without a mark (BareUtf16), written back without one
  Utf16BeNoBom,  // UTF-16 big-endian without a mark, written back without one
};

// Whether the encoding is UTF-16 of either byte order, with or without its mark.
bool IsUtf16(Encoding encoding);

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

// The byte order of bytes that are plainly UTF-16 although they start with no byte-order mark,
// as some editors save it. The first 512 bytes (all of them in a shorter file) are taken as
// pairs; a pair of a NUL and another byte is little-endian when the NUL comes second (an
// ASCII or Latin-1 character), big-endian when it comes first. One byte order wins when at
// least four pairs, and at least a quarter of all, are its own, and at least four times as
// many as the other's. Latin and Cyrillic text in UTF-16 is so, with its Latin letters, digits,
// blanks and line breaks. Windows-1252 or UTF-8 text would need a NUL in every other byte for a
// quarter of its start, and hardly one in between. Utf16LeNoBom, Utf16BeNoBom, or nothing (for
// bytes that start with any byte-order mark too).
std::optional<Encoding> BareUtf16(std::string_view bytes);

// The offset of the first byte of bytes (UTF-16 without a mark) that is not part of
// well-formed UTF-16: a lone surrogate, or the last byte of an odd number of them. Nothing
// when every unit is well-formed.
std::optional<size_t> FirstUtf16Fault(std::string_view bytes, bool bigEndian);

// Bytes to be written and the encoding they ended up in.
struct EncodedBytes {
  std::string bytes;
  Encoding encoding = Encoding::Windows1252;
};

// UTF-16 when the bytes start with a UTF-16 byte-order mark (FF FE little-endian, FE FF
// big-endian, as Windows editors save "Unicode"); UTF-8 when they start with a UTF-8
// byte-order mark and are valid UTF-8 after it; UTF-16 without a mark when BareUtf16 says so;
// UTF-8 when they are valid UTF-8 holding at least one multi-byte sequence; otherwise
// Windows-1252.
Encoding DetectEncoding(std::string_view bytes);
// The text of bytes in the encoding DetectEncoding gives, its mark dropped. UTF-16 without a
// mark that is not well-formed (FirstUtf16Fault) decodes as the marked one does, what is
// broken becoming U+FFFD: a file reader refuses such a file before (ReadDecodableBytes).
// spare: room for that many more characters, so that a caller who lengthens the text (as the
// line-break repair does) needs no second buffer.
EncodedText DecodeBytes(std::string_view bytes, size_t spare = 0);
// The same for bytes whose encoding DetectEncoding has already told.
EncodedText DecodeBytes(std::string_view bytes, Encoding detected, size_t spare = 0);
// text in the given encoding, with the encoding's byte-order mark where it has one, so that
// DecodeBytes reads back the same text. Windows-1252 falls back to UTF-8 when a character does
// not fit, or when its bytes would be read back as UTF-8 or UTF-16 (and so as another text);
// UTF-8 whose bytes would be read as UTF-16 without a mark (a text of NULs between letters)
// takes the UTF-8 mark; UTF-16 without a mark takes the mark of its byte order when the text
// would no longer be told for UTF-16 without one (one that now starts with a paragraph of
// Chinese).
EncodedBytes EncodeBytes(TextView text, Encoding encoding);

}  // namespace zindral
