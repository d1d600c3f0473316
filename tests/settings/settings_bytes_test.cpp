// Reading and writing zindral.ini as bytes, for the web page that has no file path.
#include <gtest/gtest.h>

#include <string>

#include "support/file_helpers.h"
#include "support/text_helpers.h"
#include "parse/codec.h"
#include "settings/settings.h"

namespace zindral {
namespace {

using test::DataFile;

std::string ShippedColours() { return test::ReadBytes(std::filesystem::path(ZINDRAL_EXAMPLES) / "zindral.ini"); }

TEST(LoadSettingsFromBytes, GivesWhatLoadingTheFileGives) {
  inirec settings;
  for (const std::string& bytes :
       {DataFile("example.ini"), ShippedColours(), std::string(), DataFile("utf16le.ini"), DataFile("utf16be.ini")}) {
    test::TempDir dir;
    test::WriteBytes(dir / "zindral.ini", bytes);
    settings = LoadSettings(PortablePlaces(dir.path())).settings;
    const inirec fromFile = settings;

    settings = LoadSettingsFromBytes(bytes);
    for (int k = 0; k < kColourSlots; ++k) EXPECT_EQ(settings.Styles[k].Color, fromFile.Styles[k].Color) << k;
    EXPECT_EQ(settings.Template, fromFile.Template);
    EXPECT_EQ(settings.Show, fromFile.Show);
  }
}

TEST(SaveColoursToBytes, UnchangedColoursGiveTheSameBytes) {
  inirec settings;
  // Comments, blank lines, other keys, the Windows-1252 "ü" of the shipped file, a section
  // spelt in capitals and UTF-16 without a mark all come back as they were.
  for (const std::string& bytes : {DataFile("example.ini"), ShippedColours(), std::string(),
                                   std::string("\xEF\xBB\xBF[SPIO]\r\nx=1\r\ncolor = '#1'\r\n"),
                                   DataFile("utf16le.ini"), DataFile("utf16be.ini")}) {
    settings = LoadSettingsFromBytes(bytes);
    EXPECT_EQ(SaveColoursToBytes(bytes, settings), bytes);
  }
}

TEST(SaveColoursToBytes, ChangedColoursAreWrittenAndReadBack) {
  inirec settings;
  const std::string before =
      "; Farben f\xFCr das Forum\r\n"
      "[kl Trans]\r\ncolor=#00C000\r\nnote=keep\r\n\r\n"
      "[Options]\r\nTemplate=angriff.tpl\r\nShow=0\r\n";
  struct Case {
    int slot;
    Text colour;
    std::string after;  // what the file becomes
  };
  const Case cases[] = {
      {0, U"#FF0000",
       "; Farben f\xFCr das Forum\r\n[kl Trans]\r\ncolor=#FF0000\r\nnote=keep\r\n\r\n"
       "[Options]\r\nTemplate=angriff.tpl\r\nShow=0\r\n"},
      {0, U"", "; Farben f\xFCr das Forum\r\n[kl Trans]\r\ncolor=\r\nnote=keep\r\n\r\n"
               "[Options]\r\nTemplate=angriff.tpl\r\nShow=0\r\n"},
      // A slot without a section gets one at the end.
      {SlotMond, U"silver", before + "[Mond]\r\ncolor=silver\r\n"},
      // Blanks and quotes at the ends would be lost on reading unless quoted.
      {SlotMond, U" red ", before + "[Mond]\r\ncolor=\" red \"\r\n"},
      {SlotMond, U"'x'", before + "[Mond]\r\ncolor=\"'x'\"\r\n"},
      {SlotMond, U"\"", before + "[Mond]\r\ncolor=\"\r\n"},
      // A line break would make a line of its own, a key or a section the user never wrote.
      {SlotMond, U"#FFF\r\n[Options]\nShow=1", before + "[Mond]\r\ncolor=#FFF[Options]Show=1\r\n"},
      // A character Windows-1252 lacks turns the whole file into UTF-8, comment included.
      {SlotMond, U"\u2764", EncodeUtf8(DecodeWindows1252(before)) + "[Mond]\r\ncolor=\u2764\r\n"},
  };
  for (const Case& c : cases) {
    settings = LoadSettingsFromBytes(before);
    settings.Styles[c.slot].Color = c.colour;
    const std::string after = SaveColoursToBytes(before, settings);
    EXPECT_EQ(after, c.after) << EncodeUtf8(c.colour);

    Text expected;
    for (const char32_t ch : c.colour) {
      if (ch != U'\r' && ch != U'\n') expected += ch;
    }
    settings = LoadSettingsFromBytes(after);
    EXPECT_EQ(settings.Styles[c.slot].Color, expected);
    EXPECT_EQ(settings.Template, U"angriff.tpl");
  }
}

// The web page's save takes the coordinate switch along, by the same rule as SaveSettings.
TEST(SaveColoursToBytes, CoordinateSwitchIsWrittenOnceItDiffersFromTheFile) {
  inirec settings;
  const std::string before = DataFile("example.ini");
  settings = LoadSettingsFromBytes(before);
  EXPECT_FALSE(settings.HideCoords);
  settings.HideCoords = true;
  const std::string on = SaveColoursToBytes(before, settings);
  std::string expected = before;
  expected.insert(expected.find("Show=0\r\n") + 8, "OhneKoordinaten=1\r\n");
  EXPECT_EQ(on, expected);

  settings = LoadSettingsFromBytes(on);
  EXPECT_TRUE(settings.HideCoords);
  EXPECT_EQ(SaveColoursToBytes(on, settings), on);
  settings.HideCoords = false;
  std::string off = on;
  off.replace(off.find("OhneKoordinaten=1"), 17, "OhneKoordinaten=0");
  EXPECT_EQ(SaveColoursToBytes(on, settings), off);
}

}  // namespace
}  // namespace zindral
