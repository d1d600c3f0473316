#include "parse/textfile.h"

#include <string>
#include <utility>

namespace zindral {

namespace fs = std::filesystem;

Text NormaliseLineBreaks(TextView text) {
  Text out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r') {
      out += U"\r\n";
      if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
    } else if (c == U'\n') {
      out += U"\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

LoadedText DecodeTextFile(std::string_view bytes) {
  LoadedText loaded;
  Text decoded = DecodeBytes(bytes, &loaded.encoding);
  // Most files already have CR LF throughout: then the decoded text is kept instead of copied,
  // which for a large report saves a copy of four bytes per character.
  bool lone = false;
  for (size_t i = 0; i < decoded.size() && !lone; ++i) {
    if (decoded[i] == U'\r') {
      lone = i + 1 == decoded.size() || decoded[i + 1] != U'\n';
      ++i;
    } else {
      lone = decoded[i] == U'\n';
    }
  }
  loaded.text = lone ? NormaliseLineBreaks(decoded) : std::move(decoded);
  return loaded;
}

LoadedText ReadTextFile(const fs::path& path, FileKind kind) { return DecodeTextFile(ReadFileBytes(path, kind)); }

Encoding SaveTextFile(const fs::path& path, TextView text, Encoding encoding) {
  Encoding used = encoding;
  const std::string bytes = EncodeBytes(text, encoding, &used);
  WriteFileAtomically(path, bytes);
  return used;
}

}  // namespace zindral
