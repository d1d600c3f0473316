// File decoding: bytes -> text -> bytes in the encoding detected gives the same bytes whenever
// nothing had to fall back to UTF-8 (and, for UTF-16 with a byte-order mark, the input was
// well-formed UTF-16), and the text read back is the text written in any case.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "parse/codec.h"
#include "parse/textfile.h"

using namespace zindral;

namespace {

// Whether bytes (after the mark) are whole UTF-16 units with every surrogate in a pair.
bool WellFormedUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return false;
  const auto unit = [&](size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (size_t i = 0; i < bytes.size(); i += 2) {
    const int u = unit(i);
    if (u >= 0xDC00 && u <= 0xDFFF) return false;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 2 >= bytes.size()) return false;
      const int low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      i += 2;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const auto [text, detected] = DecodeBytes(bytes);
  const EncodedBytes written = EncodeBytes(text, detected);
  const bool marked = detected == Encoding::Utf16Le || detected == Encoding::Utf16Be;
  const bool bare = detected == Encoding::Utf16LeNoBom || detected == Encoding::Utf16BeNoBom;
  // A byte-order mark of UTF-16 makes UTF-16 with a mark; its text is the units after it. Without
  // a mark, UTF-16 is what BareUtf16 says, and nothing else.
  if (marked != (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) __builtin_trap();
  if (!marked && bare != (BareUtf16(bytes) == detected)) __builtin_trap();
  const size_t skip = marked ? 2 : 0;
  const bool big = detected == Encoding::Utf16Be || detected == Encoding::Utf16BeNoBom;
  if ((marked || bare) && DecodeUtf16(bytes.substr(skip), big) != text) __builtin_trap();
  if (marked && written.encoding != detected) __builtin_trap();
  const bool exact = !(marked || bare) || WellFormedUtf16(bytes.substr(skip), big);
  if (written.encoding == detected && exact && written.bytes != bytes) __builtin_trap();  // a byte was lost or changed
  if (DecodeBytes(written.bytes).text != text) __builtin_trap();

  // Windows-1252 reads every byte as one character, so nothing may be lost there either.
  const Text latin = DecodeWindows1252(bytes);
  std::string back;
  if (latin.size() != size || !EncodeWindows1252(latin, back) || back != bytes) __builtin_trap();

  // UTF-8 and UTF-16 out and in again are lossless for any decoded text.
  if (DecodeUtf8(EncodeUtf8(text)) != text) __builtin_trap();
  if (DecodeUtf16(EncodeUtf16(text, false), false) != text || DecodeUtf16(EncodeUtf16(text, true), true) != text)
    __builtin_trap();

  // Line-break normalising: only CR LF pairs remain, and a second pass changes nothing; a
  // file's text is the decoded text so normalised.
  const Text normal = NormaliseLineBreaks(text);
  if (DecodeTextFile(bytes).text != normal) __builtin_trap();
  for (size_t i = 0; i < normal.size(); ++i) {
    if (normal[i] == U'\r' && (i + 1 == normal.size() || normal[i + 1] != U'\n')) __builtin_trap();
    if (normal[i] == U'\n' && (i == 0 || normal[i - 1] != U'\r')) __builtin_trap();
  }
  if (NormaliseLineBreaks(normal) != normal) __builtin_trap();
  // A field's UTF-8 is mended in place to the same text.
  if (IsValidUtf8(bytes) && DecodeEditorText(bytes) != NormaliseLineBreaks(DecodeUtf8(bytes))) __builtin_trap();
  return 0;
}
