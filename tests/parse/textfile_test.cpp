#include "parse/textfile.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <iterator>
#include <string>

#include "support/file_helpers.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using test::U8;

TEST(ReadTextFile, DetectsTheEncodingAndNormalisesLineBreaks) {
  const std::string expected = "Grüße §Datum§ €\r\nzweite Zeile\r\nCR-Zeile\r\nEnde";
  const std::pair<const char*, Encoding> cases[] = {
      {"windows1252.tpl", Encoding::Windows1252},
      {"utf8.tpl", Encoding::Utf8},
      {"utf8bom.tpl", Encoding::Utf8Bom},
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
