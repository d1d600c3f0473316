#include "parse/textfile.h"

#include <string>
#include <utility>

namespace zindral {

namespace fs = std::filesystem;

namespace {

// The CRs and LFs of text that are not part of a CR LF pair. Works on decoded text and on the
// bytes alike: Windows-1252 and UTF-8 write CR and LF as single bytes that no other character
// uses (UTF-16 does not: its text is counted after decoding).
template <typename Chars>
size_t CountLoneLineBreaks(const Chars& text) {
  size_t lone = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      } else {
        ++lone;
      }
    } else if (text[i] == '\n') {
      ++lone;
    }
  }
  return lone;
}

// Makes each of the lone line breaks of text CR LF in place, from the back, so that every
// character moves once and no second copy is made; lone is CountLoneLineBreaks(text). A CR
// pairs with the LF right behind it and an LF with the CR right in front of it, nothing else.
void MendLineBreaks(Text& text, size_t lone) {
  if (lone == 0) return;
  size_t from = text.size();
  text.resize(text.size() + lone);
  size_t to = text.size();
  while (from > 0) {
    const char32_t c = text[--from];
    if (c == U'\n' && from > 0 && text[from - 1] == U'\r') {
      text[--to] = U'\n';
      text[--to] = U'\r';
      --from;
    } else if (c == U'\r' || c == U'\n') {
      text[--to] = U'\n';
      text[--to] = U'\r';
    } else {
      text[--to] = c;
    }
  }
}

}  // namespace

Text NormaliseLineBreaks(TextView text) {
  const size_t lone = CountLoneLineBreaks(text);
  Text out;
  out.reserve(text.size() + lone);
  out = text;
  MendLineBreaks(out, lone);
  return out;
}

Text DecodeEditorText(std::string_view utf8) {
  const size_t lone = CountLoneLineBreaks(utf8);
  Text text = DecodeUtf8(utf8, lone);
  MendLineBreaks(text, lone);
  return text;
}

EncodedText DecodeTextFile(std::string_view bytes) {
  // The lone line breaks are counted on the bytes, so the decoded text is made with room for
  // their repair: a report of LF lines costs no second copy of four bytes per character.
  // UTF-16 writes CR and LF in two bytes each: there they are counted on the decoded text.
  const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
  const size_t lone = utf16 ? 0 : CountLoneLineBreaks(bytes);
  EncodedText decoded = DecodeBytes(bytes, lone);
  MendLineBreaks(decoded.text, utf16 ? CountLoneLineBreaks(decoded.text) : lone);
  return decoded;
}

EncodedText ReadTextFile(const fs::path& path, FileKind kind) { return DecodeTextFile(ReadFileBytes(path, kind)); }

Encoding SaveTextFile(const fs::path& path, TextView text, Encoding encoding) {
  const EncodedBytes encoded = EncodeBytes(text, encoding);
  WriteFileAtomically(path, encoded.bytes);
  return encoded.encoding;
}

}  // namespace zindral
