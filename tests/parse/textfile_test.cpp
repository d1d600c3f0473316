#include "parse/textfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

#include "support/file_helpers.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using test::U8;

// text as UTF-16 with its byte-order mark (or without one), written out by hand.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian, bool mark = true) {
  std::string bytes = !mark ? "" : bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t u : text) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

TEST(ReadTextFile, DetectsTheEncodingAndNormalisesLineBreaks) {
  const std::string expected = "Grüße §Datum§ €\r\nzweite Zeile\r\nCR-Zeile\r\nEnde";
  const std::pair<const char*, Encoding> cases[] = {
      {"windows1252.tpl", Encoding::Windows1252},
      {"utf8.tpl", Encoding::Utf8},
      {"utf8bom.tpl", Encoding::Utf8Bom},
      {"utf16le.tpl", Encoding::Utf16LeNoBom},  // without a byte-order mark
      {"utf16be.tpl", Encoding::Utf16BeNoBom},
  };
  for (const auto& [name, encoding] : cases) {
    const EncodedText loaded = ReadTextFile(test::DataPath(std::string("settings/") + name), FileKind::Template);
    EXPECT_EQ(U8(loaded.text), expected) << name;
    EXPECT_EQ(loaded.encoding, encoding) << name;
  }
}

TEST(ReadTextFile, ByteOrderMarkBeforeNonUtf8StaysAsCharacters) {
  const EncodedText loaded = ReadTextFile(test::DataPath("settings/bom_then_windows1252.tpl"), FileKind::Template);
  EXPECT_EQ(loaded.encoding, Encoding::Windows1252);
  EXPECT_EQ(U8(loaded.text), "\u00EF\u00BB\u00BFGrüße\r\n");
}

TEST(SaveTextFile, RoundTripsInEachEncoding) {
  const Text text = U"Grüße §Datum§ €\r\n\u0081\u009D";
  const std::pair<Encoding, std::string> cases[] = {
      {Encoding::Windows1252, "Gr\xFC\xDF" "e \xA7" "Datum\xA7 \x80\r\n\x81\x9D"},
      {Encoding::Utf8, "Gr\xC3\xBC\xC3\x9F" "e \xC2\xA7" "Datum\xC2\xA7 \xE2\x82\xAC\r\n\xC2\x81\xC2\x9D"},
      {Encoding::Utf8Bom,
       "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e \xC2\xA7" "Datum\xC2\xA7 \xE2\x82\xAC\r\n\xC2\x81\xC2\x9D"},
      {Encoding::Utf16Le, Utf16Bytes(u"Grüße §Datum§ €\r\n\u0081\u009D", false)},
      {Encoding::Utf16Be, Utf16Bytes(u"Grüße §Datum§ €\r\n\u0081\u009D", true)},
      {Encoding::Utf16LeNoBom, Utf16Bytes(u"Grüße §Datum§ €\r\n\u0081\u009D", false, false)},
      {Encoding::Utf16BeNoBom, Utf16Bytes(u"Grüße §Datum§ €\r\n\u0081\u009D", true, false)},
  };
  for (const auto& [encoding, bytes] : cases) {
    TempDir dir;
    const auto file = dir / "post.tpl";
    EXPECT_EQ(SaveTextFile(file, text, encoding), encoding);
    EXPECT_EQ(ReadBytes(file), bytes);
    const EncodedText loaded = ReadTextFile(file, FileKind::Template);
    EXPECT_EQ(loaded.text, text);
    EXPECT_EQ(loaded.encoding, encoding);
  }
}

// UTF-16 with a byte-order mark, as Windows editors save "Unicode": read as UTF-16 (LE and BE),
// line breaks mended like in the other encodings, and written back as it came. A lone surrogate
// or an odd last byte becomes U+FFFD; without a mark, too short to tell stays Windows-1252.
TEST(ReadTextFile, Utf16WithAByteOrderMark) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "BE" : "LE");
    const Encoding encoding = bigEndian ? Encoding::Utf16Be : Encoding::Utf16Le;
    const std::pair<std::u16string, Text> cases[] = {
        {u"Gr\u00FC\u00DFe \u00A7Datum\u00A7 \u20AC\r\nzweite\nCR\rEnde", U"Gr\u00FC\u00DFe \u00A7Datum\u00A7 \u20AC\r\nzweite\r\nCR\r\nEnde"},
        {u"\U0001F600 \u65E5", U"\U0001F600 \u65E5"},
        {std::u16string{u'a', char16_t{0xD800}, u'b', char16_t{0xDC00}, u'c', char16_t{0xD800}},
         U"a\uFFFDb\uFFFDc\uFFFD"},  // lone surrogates
        {u"", U""},
        // Characters whose bytes are CR or LF in UTF-16 are no line breaks.
        {u"\u0D0A\u0A0D", U"\u0D0A\u0A0D"},
    };
    for (const auto& [utf16, text] : cases) {
      const EncodedText decoded = DecodeTextFile(Utf16Bytes(utf16, bigEndian));
      EXPECT_EQ(decoded.text, text);
      EXPECT_EQ(decoded.encoding, encoding);
    }
    EXPECT_EQ(DecodeTextFile(Utf16Bytes(u"ab", bigEndian) + "c").text, U"ab\uFFFD");  // an odd last byte

    TempDir dir;
    const auto file = dir / "post.tpl";
    WriteBytes(file, Utf16Bytes(u"Vorlage \u00A7Zeit\u00A7\r\n", bigEndian));
    EncodedText loaded = ReadTextFile(file, FileKind::Template);
    EXPECT_EQ(loaded.text, U"Vorlage \u00A7Zeit\u00A7\r\n");
    EXPECT_EQ(SaveTextFile(file, loaded.text + U"\U0001F600", loaded.encoding), encoding);
    EXPECT_EQ(ReadBytes(file), Utf16Bytes(u"Vorlage \u00A7Zeit\u00A7\r\n\U0001F600", bigEndian));
  }
  // Without a mark, bytes that happen to look like UTF-16 stay what they were.
  EXPECT_EQ(DecodeTextFile(std::string("a\0b\0", 4)).encoding, Encoding::Windows1252);
}

// A report saved as UTF-16 without a mark reads as the same report in Windows-1252 or UTF-8
// does, a Cyrillic one as well, its LF lines mended.
TEST(ReadTextFile, ReportInUtf16WithoutAMark) {
  TempDir dir;
  for (const char* name : {"reports/raid.txt", "reports/languages/ru-raid.txt"}) {
    const EncodedText original = ReadTextFile(test::DataPath(name), FileKind::Report);
    Text lfLines = original.text;
    std::erase(lfLines, U'\r');
    for (const bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::string(name) + (bigEndian ? " BE" : " LE"));
      const auto file = dir / "bericht.txt";
      WriteBytes(file, EncodeUtf16(lfLines, bigEndian));
      const EncodedText loaded = ReadTextFile(file, FileKind::Report);
      EXPECT_EQ(loaded.encoding, bigEndian ? Encoding::Utf16BeNoBom : Encoding::Utf16LeNoBom);
      EXPECT_TRUE(loaded.text == original.text);
    }
  }
}

// UTF-16 without a mark that is not well-formed is refused, never read as Windows-1252: the
// message names the file and what is wrong, in which line.
TEST(ReadTextFile, BrokenUtf16WithoutAMarkIsRefused) {
  const std::u16string lines = u"[Options]\r\nTemplate=a.tpl\r\n";
  struct Case {
    const char* what;
    std::u16string utf16;
    std::string odd;  // appended after the units
    std::string reason;
  };
  const Case cases[] = {
      {"odd length", lines, "x", "ungerade Anzahl von Bytes"},
      {"high surrogate alone", lines + char16_t{0xD83D} + u"x\r\n", "", "einzelnes Surrogat in Zeile 3"},
      {"low surrogate alone", u"ab\r\ncd" + std::u16string(1, char16_t{0xDE01}) + lines, "",
       "einzelnes Surrogat in Zeile 2"},
      {"high surrogate last", lines + char16_t{0xD83D}, "", "einzelnes Surrogat in Zeile 3"},
      {"lone surrogate and odd length", lines + char16_t{0xDC05}, "x", "einzelnes Surrogat in Zeile 3"},
  };
  TempDir dir;
  const auto file = dir / "vorlage.tpl";
  for (const Case& c : cases) {
    for (const bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (bigEndian ? " BE" : " LE"));
      const std::string bytes = Utf16Bytes(c.utf16, bigEndian, false) + c.odd;
      ASSERT_TRUE(BareUtf16(bytes));
      WriteBytes(file, bytes);
      try {
        ReadTextFile(file, FileKind::Template);
        ADD_FAILURE() << "read";
      } catch (const FileError& e) {
        EXPECT_EQ(e.error(), EILSEQ);
        EXPECT_EQ(std::string(e.what()), "Datei " + file.string() + " kann nicht geöffnet werden. " +
                                             "Beschädigtes UTF-16 ohne Byte-Order-Mark: " + c.reason);
      }
      // Decoded without a file, what is broken is U+FFFD, and the text stays UTF-16.
      EXPECT_TRUE(IsUtf16(DecodeTextFile(bytes).encoding));
      EXPECT_NE(DecodeTextFile(bytes).text.find(U'\uFFFD'), Text::npos);
    }
  }
  // The same units with a mark read as they always did.
  WriteBytes(file, Utf16Bytes(lines + char16_t{0xD83D}, false));
  EXPECT_EQ(ReadTextFile(file, FileKind::Template).text, U"[Options]\r\nTemplate=a.tpl\r\n\uFFFD");
}

TEST(SaveTextFile, FallsBackToUtf8WhenACharacterDoesNotFit) {
  TempDir dir;
  const auto file = dir / "post.tpl";
  EXPECT_EQ(SaveTextFile(file, U"ä\u65E5", Encoding::Windows1252), Encoding::Utf8);
  EXPECT_EQ(ReadBytes(file), "\xC3\xA4\xE6\x97\xA5");
}

// Every lone CR or LF becomes CR LF and every pair stays, wherever the text comes from: a text
// already decoded, a field's UTF-8, bytes decoded (the repair is sized from the bytes before decoding, so either
// encoding gives the same result) and a file read, with a lone break at the end or after a pair.
TEST(NormaliseLineBreaks, EveryLoneBreakBecomesCrLfInTextsBytesAndFiles) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"a\r\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"a\nb", "a\r\nb"},
      {"\n\r", "\r\n\r\n"},
      {"\r\r\n", "\r\n\r\n"},
      {"\r\n\n", "\r\n\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"end\r", "end\r\n"},
      {"\r\n\r\n", "\r\n\r\n"},
      {"x\n\ny\r", "x\r\n\r\ny\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\r\nb\r", "a\r\nb\r\n"},
      {"a\r\nb\n", "a\r\nb\r\n"},
      {"a\r\n\nb", "a\r\n\r\nb"},
      {"a\r\r\nb", "a\r\n\r\nb"},
      {"\r", "\r\n"},
      {"\n", "\r\n"},
      {"\n\r\n", "\r\n\r\n"},
  };
  TempDir dir;
  for (const auto& [in, out] : cases) {
    std::string shown;
    for (char c : in) shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    SCOPED_TRACE("\"" + shown + "\"");
    const Text expected(out.begin(), out.end());

    EXPECT_EQ(NormaliseLineBreaks(Text(in.begin(), in.end())), expected);
    EXPECT_EQ(DecodeEditorText("\xC3\xA4" + in), U"ä" + expected);

    const EncodedText plain = DecodeTextFile("\xE4" + in + "\xDF");
    EXPECT_EQ(plain.encoding, Encoding::Windows1252);
    EXPECT_EQ(plain.text, U"ä" + expected + U"ß");
    const EncodedText utf8 = DecodeTextFile("\xC3\xA4" + in + "\xC3\x9F");
    EXPECT_EQ(utf8.encoding, Encoding::Utf8);
    EXPECT_EQ(utf8.text, plain.text);

    WriteBytes(dir / "t.txt", in);
    EXPECT_EQ(EncodeUtf8(ReadTextFile(dir / "t.txt", FileKind::Report).text), out);
  }
}

}  // namespace
}  // namespace zindral
