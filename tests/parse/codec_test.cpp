#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

// text as UTF-16 without a byte-order mark, written out by hand.
std::string BareUtf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (const char16_t u : text) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// UTF-16 as some editors save it, without a mark: told by its NULs, in either byte order, for
// every report of every language (Cyrillic has NUL in far fewer of its pairs than Latin text).
TEST(Codec, Utf16WithoutAMarkIsToldByItsNuls) {
  std::vector<std::filesystem::path> reports;
  for (const auto& entry : std::filesystem::directory_iterator(test::DataPath("reports/languages"))) {
    reports.push_back(entry.path());
  }
  ASSERT_GE(reports.size(), 30u);
  for (const auto& path : reports) {
    const Text text = DecodeBytes(test::ReadBytes(path)).text;
    for (const bool bigEndian : {false, true}) {
      SCOPED_TRACE(path.filename().string() + (bigEndian ? " BE" : " LE"));
      const EncodedText decoded = DecodeBytes(EncodeUtf16(text, bigEndian));
      EXPECT_EQ(decoded.encoding, bigEndian ? Encoding::Utf16BeNoBom : Encoding::Utf16LeNoBom);
      EXPECT_EQ(decoded.text, text);
    }
  }
  const std::pair<std::u16string, Text> small[] = {
      {u"[Spio]\r\ncolor=#12\u20AC456\r\n", U"[Spio]\r\ncolor=#12\u20AC456\r\n"},
      {u"\u00A7Datum\u00A7 \U0001F600", U"\u00A7Datum\u00A7 \U0001F600"},  // a surrogate pair
      {u"abcd", U"abcd"},                                                  // four letters: enough
      // The low half of U+1F600 has its NUL on the other side.
      {u"\U0001F600 Kampfbericht", U"\U0001F600 Kampfbericht"},
  };
  for (const auto& [utf16, text] : small) {
    EXPECT_EQ(DecodeBytes(BareUtf16Bytes(utf16, false)).encoding, Encoding::Utf16LeNoBom);
    EXPECT_EQ(DecodeBytes(BareUtf16Bytes(utf16, false)).text, text);
    EXPECT_EQ(DecodeBytes(BareUtf16Bytes(utf16, true)).encoding, Encoding::Utf16BeNoBom);
    EXPECT_EQ(DecodeBytes(BareUtf16Bytes(utf16, true)).text, text);
  }
}

// Windows-1252 and UTF-8 with NULs in them stay what they always were, byte for byte: a NUL
// here and there, a block of them, NULs in every other byte too short to tell or too few, or
// with one on the other side, or only past the first 512 bytes.
TEST(Codec, FilesWithStrayNulsAreNoUtf16) {
  const auto nulEveryOther = [](size_t letters) {
    std::string bytes;
    for (size_t i = 0; i < letters; ++i) (bytes += 'a') += '\0';
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    Encoding encoding;
  };
  const Case cases[] = {
      {"one NUL", std::string("Gau\xDF\0", 5), Encoding::Windows1252},
      {"a NUL in a line", std::string("[Options]\r\nShow=\0\r\n", 19), Encoding::Windows1252},
      {"UTF-8 and a NUL", std::string("Gr\xC3\xBC\xC3\x9F" "e\0\r\n", 10), Encoding::Utf8},
      {"a block of NULs", "[Options]\r\nShow=1\r\n" + std::string(600, '\0'), Encoding::Windows1252},
      {"only NULs", std::string(64, '\0'), Encoding::Windows1252},
      {"three letters", nulEveryOther(3), Encoding::Windows1252},
      {"NUL on both sides", nulEveryOther(8) + std::string("\0b\0c\0d", 6), Encoding::Windows1252},
      {"past the first 512 bytes", std::string(512, 'x') + nulEveryOther(200), Encoding::Windows1252},
      {"63 of 256 pairs", nulEveryOther(63) + std::string(386, 'x'), Encoding::Windows1252},
      {"64 of 256 pairs", nulEveryOther(64) + std::string(384, 'x'), Encoding::Utf16LeNoBom},
      {"every byte", AllBytes(), Encoding::Windows1252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EncodedText decoded = DecodeBytes(c.bytes);
    EXPECT_EQ(decoded.encoding, c.encoding);
    if (c.encoding == Encoding::Utf16LeNoBom) continue;
    EXPECT_EQ(decoded.text, c.encoding == Encoding::Utf8 ? DecodeUtf8(c.bytes) : DecodeWindows1252(c.bytes));
    EXPECT_EQ(EncodeBytes(decoded.text, decoded.encoding).bytes, c.bytes);
  }
}

// Whatever the text, it is written so that it reads back the same: UTF-16 without a mark keeps
// having none while it is told for such, Windows-1252 and UTF-8 never read back as UTF-16.
TEST(EncodeBytes, WhatIsWrittenReadsBackInTheEncodingWritten) {
  struct Case {
    Text text;
    Encoding encoding;
    Encoding written;
  };
  const Case cases[] = {
      {U"[Spio]\r\ncolor=#1\r\n", Encoding::Utf16LeNoBom, Encoding::Utf16LeNoBom},
      {U"[Spio]\r\ncolor=#1\r\n", Encoding::Utf16BeNoBom, Encoding::Utf16BeNoBom},
      // Chinese alone has no NUL in its pairs: without a mark it would read as Windows-1252.
      {U"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8", Encoding::Utf16LeNoBom, Encoding::Utf16Le},
      {U"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8", Encoding::Utf16BeNoBom, Encoding::Utf16Be},
      // A NUL after every letter: as Windows-1252 or UTF-8 bytes these are UTF-16's.
      {Text(U"a\0b\0c\0d\0e\0", 10), Encoding::Windows1252, Encoding::Utf8Bom},
      {Text(U"a\0b\0c\0d\0e\0", 10), Encoding::Utf8, Encoding::Utf8Bom},
      {Text(U"a\0b\0", 4), Encoding::Windows1252, Encoding::Windows1252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EncodeUtf8(c.text));
    const EncodedBytes written = EncodeBytes(c.text, c.encoding);
    EXPECT_EQ(written.encoding, c.written);
    const EncodedText read = DecodeBytes(written.bytes);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.encoding, c.written);
  }
  EXPECT_EQ(EncodeBytes(U"[Spio]", Encoding::Utf16BeNoBom).bytes, BareUtf16Bytes(u"[Spio]", true));
}

}  // namespace
}  // namespace zindral
