#include "settings/inifile.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "support/file_helpers.h"

namespace zindral {
namespace {

using test::U8;

std::optional<std::string> ReadU8(const IniFile& ini, TextView section, TextView key) {
  const std::optional<Text> value = ini.Read(section, key);
  return value ? std::optional<std::string>(U8(*value)) : std::nullopt;
}

struct ReadCase {
  const char* name;
  std::string file;
  std::optional<std::string> templ;  // Options/Template, UTF-8; none when it is not there
  std::optional<std::string> show;   // Options/Show
};

TEST(IniFile, ReadingRules) {
  const std::string long3000(3000, 'v');
  const std::string long2047(2047, 'v');
  const auto none = std::nullopt;
  const ReadCase cases[] = {
      {"plain", "[Options]\r\nTemplate=a.tpl\r\nShow=0\r\n", "a.tpl", "0"},
      {"letter case of names", "[oPTIONS]\r\nTEMPLATE=a.tpl\r\nshow=0", "a.tpl", "0"},
      {"empty value is empty text", "[Options]\r\nTemplate=\r\nShow=\r\n", "", ""},
      {"blanks around key and value", "[Options]\r\n \tTemplate \t= \t a b.tpl \t\r\n", "a b.tpl", none},
      {"header blanks and trailing text", "  [ Options ] junk ]\r\nTemplate=a\r\n", "a", none},
      {"double quotes", "[Options]\r\nTemplate=\"a.tpl\"\r\n", "a.tpl", none},
      {"single quotes", "[Options]\r\nTemplate='a.tpl'\r\n", "a.tpl", none},
      {"quotes after trimming keep inner blanks", "[Options]\r\nTemplate= \" a \" \r\n", " a ", none},
      {"unmatched quotes stay", "[Options]\r\nTemplate=\"a.tpl'\r\n", "\"a.tpl'", none},
      {"one quote alone stays", "[Options]\r\nTemplate=\"\r\n", "\"", none},
      {"empty quotes", "[Options]\r\nTemplate=\"\"\r\n", "", none},
      {"cut to 2047", "[Options]\r\nTemplate=" + long3000 + "\r\n", long2047, none},
      {"quotes stripped before the cut", "[Options]\r\nTemplate=\"" + long2047 + "\"\r\n", long2047, none},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF[Options]\r\nTemplate=\xC3\xA4.tpl\r\n", "ä.tpl", none},
      {"byte-order mark before Windows-1252", "\xEF\xBB\xBF[Options]\r\nTemplate=\xE4.tpl\r\n", "ä.tpl", none},
      {"Windows-1252 value", "[Options]\r\nTemplate=Gr\xFC\xDF\x80.tpl\r\n", "Grüß€.tpl", none},
      {"CR-only lines", "[Options]\rTemplate=a\rShow=0\r", "a", "0"},
      {"LF-only lines", "[Options]\nTemplate=a\nShow=0", "a", "0"},
      {"only the first of two sections", "[Options]\r\nShow=0\r\n[OPTIONS]\r\nTemplate=b\r\nShow=1\r\n", none, "0"},
      {"first of two keys", "[Options]\r\nTemplate=a\r\ntemplate=b\r\n", "a", none},
      {"comment lines", "[Options]\r\n;Template=c\r\n \t; Template=d\r\nTemplate=a ;no comment\r\n", "a ;no comment",
       none},
      {"keys before the first header", "Template=x\r\nShow=0\r\n[Options]\r\n", none, none},
      {"key of another section", "[Other]\r\nTemplate=x\r\n[Options]\r\nShow=0\r\n", none, "0"},
      {"line without = is no key", "[Options]\r\nTemplate\r\nShow 0\r\nTemplate=a\r\n", "a", none},
      {"key ends at the first =", "[Options]\r\nTemplate==a=b\r\n", "=a=b", none},
      {"header without ] starts no section", "[Options\r\nTemplate=a\r\n", none, none},
      {"quoted Show", "[Options]\r\nShow=\"0\"\r\n", none, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const IniFile ini = IniFile::FromBytes(c.file);
    EXPECT_EQ(ReadU8(ini, U"Options", U"Template"), c.templ);
    EXPECT_EQ(ReadU8(ini, U"Options", U"Show"), c.show);
  }
}

// "ï»¿" at the start is a byte-order mark only in a file read as Windows-1252 (its three bytes
// are the mark's); in UTF-8 text they are characters, and the line they begin is no section.
TEST(IniFile, ByteOrderMarkCharactersAreSkippedOnlyInWindows1252) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      // UTF-8 without a mark: the characters, then the section name on the same line.
      {"\xC3\xAF\xC2\xBB\xC2\xBF[Beute Metall]\r\ncolor=#111111\r\n", std::nullopt},
      // UTF-8 with a mark, then the characters: the same.
      {"\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBF[Beute Metall]\r\ncolor=#111111\r\n", std::nullopt},
      // Windows-1252 (the \xFC is no UTF-8): the three bytes are a mark before the section.
      {"\xEF\xBB\xBF[Beute Metall]\r\ncolor=#111111\r\n; f\xFCr\r\n", "#111111"},
      // A real mark before UTF-8 text.
      {"\xEF\xBB\xBF[Beute Metall]\r\ncolor=#111111\r\n; f\xC3\xBCr\r\n", "#111111"},
  };
  for (const auto& [bytes, colour] : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(ReadU8(IniFile::FromBytes(bytes), U"Beute Metall", U"color"), colour);
  }
}

// A line break in a value would add lines of its own to the file.
TEST(IniFile, WriteRefusesLineBreaksAndNul) {
  IniFile file;
  for (const TextView bad : {TextView(U"a\nb"), TextView(U"a\rb"), TextView(U"a\0b", 3)}) {
    EXPECT_THROW(file.Write(U"Options", U"Template", bad), NotStorable) << U8(bad);
    EXPECT_THROW(file.Write(bad, U"Template", U"x"), NotStorable) << U8(bad);
    EXPECT_THROW(file.Write(U"Options", bad, U"x"), NotStorable) << U8(bad);
  }
  EXPECT_EQ(file.text(), U"");
}

// The refusal is a sentence for the user, as every error of the program, and leaves the file
// as it was: also where the line would be written but read as another (a key holding "=").
TEST(IniFile, WriteRefusalSaysWhyInGerman) {
  IniFile file = IniFile::FromBytes("[Options]\r\nShow=1\r\n");
  const Text before = file.text();
  const auto message = [&](TextView section, TextView key, TextView value) -> std::string {
    try {
      file.Write(section, key, value);
    } catch (const NotStorable& e) {
      return e.what();
    }
    return "(geschrieben)";
  };
  EXPECT_EQ(message(U"Options", U"Template", U"a\nb"),
            "Der Wert von „Template“ enthält einen Zeilenumbruch und kann nicht gespeichert werden");
  EXPECT_EQ(message(U"Options", U"a=b", U"x"),
            "Der Wert von „a=b“ in „Options“ würde nicht so gelesen, wie er geschrieben wurde, und kann "
            "nicht gespeichert werden");
  EXPECT_EQ(file.text(), before);
}

}  // namespace
}  // namespace zindral
