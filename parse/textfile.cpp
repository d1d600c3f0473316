#include "parse/textfile.h"

#include <cerrno>
#include <optional>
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
  const Encoding encoding = DetectEncoding(bytes);
  const bool utf16 = IsUtf16(encoding);
  const size_t lone = utf16 ? 0 : CountLoneLineBreaks(bytes);
  EncodedText decoded = DecodeBytes(bytes, encoding, lone);
  MendLineBreaks(decoded.text, utf16 ? CountLoneLineBreaks(decoded.text) : lone);
  return decoded;
}

std::string UndecodableReason(std::string_view bytes) {
  const std::optional<Encoding> bare = BareUtf16(bytes);
  if (!bare) return {};
  const bool bigEndian = *bare == Encoding::Utf16BeNoBom;
  const std::optional<size_t> fault = FirstUtf16Fault(bytes, bigEndian);
  if (!fault) return {};
  const std::string what = "Beschädigtes UTF-16 ohne Byte-Order-Mark: ";
  if (*fault + 1 == bytes.size() && bytes.size() % 2 != 0) return what + "ungerade Anzahl von Bytes";
  // The line as an editor that reads the file as UTF-16 counts it.
  const size_t low = bigEndian ? 1 : 0;
  size_t line = 1;
  for (size_t i = 0; i < *fault; i += 2) {
    if (bytes[i + low] == '\n' && bytes[i + 1 - low] == '\0') ++line;
  }
  return what + "einzelnes Surrogat in Zeile " + std::to_string(line);
}

void RefuseUndecodable(std::string_view bytes, FileOperation operation, const fs::path& path) {
  if (std::string reason = UndecodableReason(bytes); !reason.empty()) {
    throw FileError(operation, path, EILSEQ, std::move(reason));
  }
}

std::string ReadDecodableBytes(const fs::path& path, FileKind kind) {
  std::string bytes = ReadFileBytes(path, kind);
  RefuseUndecodable(bytes, FileOperation::Open, path);
  return bytes;
}

EncodedText ReadTextFile(const fs::path& path, FileKind kind) { return DecodeTextFile(ReadDecodableBytes(path, kind)); }

Encoding SaveTextFile(const fs::path& path, TextView text, Encoding encoding) {
  const EncodedBytes encoded = EncodeBytes(text, encoding);
  WriteFileAtomically(path, encoded.bytes);
  return encoded.encoding;
}

}  // namespace zindral
