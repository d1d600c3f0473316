// File decoding: bytes -> text -> bytes in the encoding detected gives the same bytes whenever
// nothing had to fall back to UTF-8, and the text read back is the text written in any case.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "parse/codec.h"
#include "parse/textfile.h"

using namespace zindral;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const auto [text, detected] = DecodeBytes(bytes);
  const EncodedBytes written = EncodeBytes(text, detected);
  if (written.encoding == detected && written.bytes != bytes) __builtin_trap();  // a byte was lost or changed
  if (DecodeBytes(written.bytes).text != text) __builtin_trap();

  // Windows-1252 reads every byte as one character, so nothing may be lost there either.
  const Text latin = DecodeWindows1252(bytes);
  std::string back;
  if (latin.size() != size || !EncodeWindows1252(latin, back) || back != bytes) __builtin_trap();

  // UTF-8 out and in again is lossless for any decoded text.
  if (DecodeUtf8(EncodeUtf8(text)) != text) __builtin_trap();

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
