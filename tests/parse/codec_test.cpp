#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "parse/codec.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(Codec, EveryWindows1252ByteRoundTripsAsOneCharacter) {
  const std::string bytes = AllBytes();
  const Text text = DecodeWindows1252(bytes);
  ASSERT_EQ(text.size(), 256u);
  EXPECT_EQ(text[0xA7], U'§');
  EXPECT_EQ(text[0xE4], U'ä');
  EXPECT_EQ(text[0xDF], U'ß');
  EXPECT_EQ(text[0x80], U'€');
  EXPECT_EQ(text[0x9F], U'Ÿ');
  for (char32_t undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(text[undefined], undefined);
  std::string back;
  ASSERT_TRUE(EncodeWindows1252(text, back));
  EXPECT_EQ(back, bytes);
}

// The decoders work in pieces of a thousand characters or so: a text of several pieces, every
// byte in each (and UTF-8 sequences across the pieces' borders), decodes as its bytes do one at
// a time.
TEST(Codec, LongTextsDecodeAsTheirBytesDoOneByOne) {
  std::string bytes;
  for (int i = 0; i < 13; ++i) bytes += AllBytes();  // 3,328 bytes, 256 a cycle
  Text expected;
  for (const char byte : bytes) expected += DecodeWindows1252(std::string(1, byte));
  EXPECT_EQ(DecodeWindows1252(bytes, 7), expected);

  const Text letters = U"a€ä𝄞Я";  // one to four bytes each
  Text text;
  for (size_t i = 0; i < 3000; ++i) text += letters[i % letters.size()];
  Text decoded = DecodeUtf8(EncodeUtf8(text), 5);
  EXPECT_EQ(decoded, text);
  EXPECT_GE(decoded.capacity(), text.size() + 5);  // the spare room the line-break repair uses
}

TEST(Codec, Windows1252RefusesCharactersItHasNoByteFor) {
  std::string out;
  EXPECT_FALSE(EncodeWindows1252(U"a\u0080", out));  // 0x80 means the euro sign
  out.clear();
  EXPECT_FALSE(EncodeWindows1252(U"Привет", out));
  const EncodedBytes fallback = EncodeBytes(U"Ü€Я", Encoding::Windows1252);
  EXPECT_EQ(fallback.bytes, "\xC3\x9C\xE2\x82\xAC\xD0\xAF");
  EXPECT_EQ(fallback.encoding, Encoding::Utf8);
  const EncodedBytes fits = EncodeBytes(U"€Ü", Encoding::Windows1252);
  EXPECT_EQ(fits.bytes, "\x80\xDC");
  EXPECT_EQ(fits.encoding, Encoding::Windows1252);
  EXPECT_EQ(EncodeBytes(U"a", Encoding::Utf8Bom).bytes, "\xEF\xBB\xBF" "a");
}

TEST(Codec, Utf8RoundTripsEveryPlane) {
  const Text text = U"aä€𝄞\U0010FFFF";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
  EXPECT_TRUE(IsValidUtf8(EncodeUtf8(text)));
}

TEST(Codec, DetectionPicksUtf8OnlyWhenItIsClearlyUtf8) {
  struct Case { std::string bytes; Encoding encoding; Text text; };
  const Case cases[] = {
      {"", Encoding::Windows1252, U""},
      {"plain ascii", Encoding::Windows1252, U"plain ascii"},
      {"Gau\xDF", Encoding::Windows1252, U"Gauß"},
      {"Gau\xC3\x9F", Encoding::Utf8, U"Gauß"},
      {"\xEF\xBB\xBFTyp", Encoding::Utf8Bom, U"Typ"},
      {"\xEF\xBB\xBF", Encoding::Utf8Bom, U""},
      // Invalid UTF-8 falls back to Windows-1252 and keeps every byte, the mark included.
      {"\xEF\xBB\xBF\xFF", Encoding::Windows1252, U"ï»¿ÿ"},
      {"\xC3\x9F \xDF", Encoding::Windows1252, U"ÃŸ ß"},
      {"\xC0\x80", Encoding::Windows1252, U"À€"},              // overlong
      {"\xED\xA0\x80", Encoding::Windows1252, U"í\u00A0€"},    // surrogate
      {"\xC3", Encoding::Windows1252, U"Ã"},                   // cut short
  };
  for (const Case& c : cases) {
    const EncodedText decoded = DecodeBytes(c.bytes);
    EXPECT_EQ(decoded.text, c.text) << c.bytes;
    EXPECT_EQ(decoded.encoding, c.encoding) << c.bytes;
  }
}

TEST(Codec, TheSameReportInBothEncodingsDecodesAlike) {
  auto [windows, a] = DecodeBytes(test::DataBytes("reports/raid.txt"));
  auto [utf8, b] = DecodeBytes(test::DataBytes("reports/raid-utf8.txt"));
  EXPECT_EQ(a, Encoding::Windows1252);
  EXPECT_EQ(b, Encoding::Utf8);
  std::erase(windows, U'\r');
  EXPECT_EQ(windows, utf8);
}

TEST(EncodeBytes, WindowsTextFallsBackWhenItsBytesWouldReadAsUtf8) {
  const std::pair<std::u32string, Encoding> cases[] = {
      {U"abc \u00E4\u00DF \u20AC", Encoding::Windows1252},   // bytes that are not UTF-8
      {U"\u00C3\u00A4", Encoding::Utf8},                      // C3 A4 would read as "ä"
      {U"\u00DC\u20AC", Encoding::Utf8},                      // DC 80 would read as U+0700
      {U"\u00EF\u00BB\u00BF\u00FC", Encoding::Windows1252},  // a byte-order mark, then no UTF-8
      {U"\u00EF\u00BB\u00BF\u00C3\u00A4", Encoding::Utf8},  // a byte-order mark, then "ä"
  };
  for (const auto& [text, expected] : cases) {
    const EncodedBytes written = EncodeBytes(text, Encoding::Windows1252);
    EXPECT_EQ(written.encoding, expected) << EncodeUtf8(text);
    const EncodedText read = DecodeBytes(written.bytes);
    EXPECT_EQ(read.text, text) << EncodeUtf8(text);
    EXPECT_EQ(read.encoding, written.encoding) << EncodeUtf8(text);
  }
  // A leading byte-order mark read as three characters goes back as the mark it was.
  const EncodedBytes mark = EncodeBytes(U"\u00EF\u00BB\u00BF[Options]", Encoding::Windows1252);
  EXPECT_EQ(mark.bytes, "\xEF\xBB\xBF[Options]");
  EXPECT_EQ(mark.encoding, Encoding::Windows1252);
}

}  // namespace
}  // namespace zindral
