#include "settings/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "support/file_helpers.h"
#include "support/text_helpers.h"
#include "parse/codec.h"

namespace zindral {
namespace {

using test::DataFile;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using test::U8;

constexpr int kSpio = 8;  // the colour slot of the espionage probes

// The settings loaded from bytes (or from no file at all) in dir's zindral.ini.
inirec LoadFrom(const TempDir& dir, const std::optional<std::string>& bytes) {
  const Places places = PortablePlaces(dir.path());
  if (bytes) WriteBytes(places.settingsFile, *bytes);
  return LoadSettings(places).settings;
}

TEST(LoadSettings, MissingFileGivesEveryDefault) {
  inirec settings;
  TempDir dir;
  settings = LoadFrom(dir, std::nullopt);
  for (int k = 0; k < kColourSlots; ++k) EXPECT_EQ(U8(settings.Styles[k].Color), "#000000") << k;
  EXPECT_EQ(U8(settings.Template), "default.tpl");
  EXPECT_EQ(settings.Show, 1);
}

TEST(LoadSettings, FolderInPlaceOfTheFileGivesEveryDefault) {
  inirec settings;
  TempDir dir;
  std::filesystem::create_directory(dir / "zindral.ini");
  settings = LoadSettings(PortablePlaces(dir.path())).settings;
  EXPECT_EQ(U8(settings.Styles[0].Color), "#000000");
  EXPECT_EQ(U8(settings.Template), "default.tpl");
  EXPECT_EQ(settings.Show, 1);
}

TEST(LoadSettings, ExampleFileFillsTheNamedSlotsAndLeavesTheRestAtDefault) {
  inirec settings;
  TempDir dir;
  settings = LoadFrom(dir, DataFile("example.ini"));
  for (int k = 0; k < kColourSlots; ++k) {
    const char* expected = k == 0 ? "#00C000" : k == SlotVernichtet ? "#FF0000" : k == SlotBeuteMetall ? "" : "#000000";
    EXPECT_EQ(U8(settings.Styles[k].Color), expected) << U8(ColourSlotNames[k]);
  }
  EXPECT_EQ(U8(settings.Template), "angriff.tpl");
  EXPECT_EQ(settings.Show, 0);
}

TEST(LoadSettings, EverySlotReadsTheSectionOfItsOwnName) {
  inirec settings;
  // Each slot gets a colour made from its index, so a slot reading another's section shows.
  std::string file;
  for (int k = kColourSlots - 1; k >= 0; --k) {
    file += "[" + U8(ColourSlotNames[k]) + "]\r\nother=x\r\ncolor=#" + std::to_string(k) + "\r\n";
  }
  TempDir dir;
  settings = LoadFrom(dir, file);
  for (int k = 0; k < kColourSlots; ++k) EXPECT_EQ(U8(settings.Styles[k].Color), "#" + std::to_string(k));
}

TEST(LoadSettings, SlotColourRules) {
  inirec settings;
  TempDir dir;
  settings = LoadFrom(dir,
           "[KL TRANS]\r\ncolor=\r\n"              // other case; empty value is not the default
           "[ gr Trans ]\r\n  COLOR\t= #123 \r\n"   // blanks around name, key and value
           "[Spio]\r\ncolor='#ABC'\r\n"
           "[Sol]\r\n[Mond]\r\ncolor=#FFF\r\n");     // Sol has no key, Mond follows
  EXPECT_EQ(U8(settings.Styles[0].Color), "");
  EXPECT_EQ(U8(settings.Styles[1].Color), "#123");
  EXPECT_EQ(U8(settings.Styles[kSpio].Color), "#ABC");
  EXPECT_EQ(U8(settings.Styles[10].Color), "#000000");
  EXPECT_EQ(U8(settings.Styles[SlotMond].Color), "#FFF");
}

TEST(LoadSettings, ShowValues) {
  inirec settings;
  const std::pair<const char*, int32_t> cases[] = {
      {"1", 1},  {"01", 1}, {"+1", 1}, {"0x1", 1}, {"$1", 1}, {"0", 0},    {"2", 2},
      {"-1", -1}, {"", 1},   {"ja", 1}, {"1.0", 1}, {"1a", 1}, {" 0 ", 0}, {"$FFFFFFFF", -1},
  };
  for (const auto& [value, expected] : cases) {
    TempDir dir;
    settings = LoadFrom(dir, std::string("[Options]\r\nShow=") + value + "\r\n");
    EXPECT_EQ(settings.Show, expected) << "Show=" << value;
  }
}

// Only a value that reads as 1 hides the coordinates; no key, or anything else, shows them.
TEST(LoadSettings, OhneKoordinatenValues) {
  inirec settings;
  const std::pair<const char*, bool> cases[] = {
      {"[Options]\r\nOhneKoordinaten=1\r\n", true},   {"[Options]\r\nohnekoordinaten = 01 \r\n", true},
      {"[OPTIONS]\r\nOhneKoordinaten='$1'\r\n", true}, {"[Options]\r\nOhneKoordinaten=0\r\n", false},
      {"[Options]\r\nOhneKoordinaten=2\r\n", false},   {"[Options]\r\nOhneKoordinaten=ja\r\n", false},
      {"[Options]\r\nOhneKoordinaten=\r\n", false},    {"[Options]\r\nShow=1\r\n", false},
      {"[Vorschau]\r\nOhneKoordinaten=1\r\n", false},
  };
  for (const auto& [file, hidden] : cases) {
    TempDir dir;
    settings = LoadFrom(dir, file);
    EXPECT_EQ(settings.HideCoords, hidden) << file;
  }
}

// The window's Discord colour switch is read by the same rule, and each switch by its own key.
TEST(LoadSettings, DiscordFarbigValues) {
  inirec settings;
  const struct {
    const char* file;
    bool coloured;
    bool hidden;
  } cases[] = {
      {"[Options]\r\nDiscordFarbig=1\r\n", true, false},
      {"[options]\r\n discordfarbig = '01' \r\n", true, false},
      {"[Options]\r\nDiscordFarbig=ja\r\n", false, false},
      {"[Options]\r\nDiscordFarbig=0\r\nOhneKoordinaten=1\r\n", false, true},
      {"[Discord]\r\nDiscordFarbig=1\r\n", false, false},
      {"[Options]\r\nShow=1\r\n", false, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    settings = LoadFrom(dir, c.file);
    EXPECT_EQ(settings.DiscordColoured, c.coloured) << c.file;
    EXPECT_EQ(settings.HideCoords, c.hidden) << c.file;
  }
}

TEST(StrToIntDef, Conversions) {
  const std::pair<const char32_t*, int32_t> cases[] = {
      {U"0", 0},
      {U"-0", 0},
      {U"2147483647", INT32_MAX},
      {U"-2147483648", INT32_MIN},
      {U"000002147483647", INT32_MAX},
      {U"   42", 42},
      {U"+7", 7},
      {U"$FFFFFFFF", -1},
      {U"$7fffffff", INT32_MAX},
      {U"$80000000", INT32_MIN},
      {U"-$1", -1},
      {U"-0x80000000", INT32_MIN},
      {U"-$FFFFFFFF", 1},
      {U"x1F", 31},
      {U"X1f", 31},
      {U"0X10", 16},
      {U"0x000000001", 1},
      {U"$0000000000FFFFFFFF", -1},
      {U" -$a", -10},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StrToIntDef(text, 99), expected) << U8(text);
}

TEST(StrToIntDef, FailuresGiveTheFallback) {
  const char32_t* cases[] = {
      U"",          U" ",          U"+",          U"-",           U"0x",         U"$",
      U"x",         U"-$",         U"2147483648", U"-2147483649", U"4294967296", U"99999999999999999999",
      U"$100000000", U"0x123456789", U"$g",        U"0x-1",        U"+-1",        U"1 ",
      U"1\t",       U"\t1",        U"1.0",        U"1a",          U"ja",         U"1e3",
      U"$ 1",       U"0x 1",       U"\uFF11",     U"１",
  };
  for (const char32_t* text : cases) EXPECT_EQ(StrToIntDef(text, 7), 7) << U8(text);
}

struct SaveCase {
  const char* name;
  std::optional<std::string> before;  // no file when empty
  std::u32string templ;
  int32_t width;
  std::string after;
};

TEST(SaveSettings, FileBeforeAndAfter) {
  inirec settings;
  const SaveCase cases[] = {
      {"new file", std::nullopt, U"default.tpl", 815, "[Options]\r\nTemplate=default.tpl\r\nShow=1\r\n"},
      {"narrow width writes 0", std::nullopt, U"a.tpl", 445, "[Options]\r\nTemplate=a.tpl\r\nShow=0\r\n"},
      {"any width but 815 is narrow", std::nullopt, U"a.tpl", 816, "[Options]\r\nTemplate=a.tpl\r\nShow=0\r\n"},
      {"empty file", "", U"t", 815, "[Options]\r\nTemplate=t\r\nShow=1\r\n"},
      {"missing section appended", "[Spio]\r\ncolor=#123456\r\n", U"t", 445,
       "[Spio]\r\ncolor=#123456\r\n[Options]\r\nTemplate=t\r\nShow=0\r\n"},
      {"no final line break", "[Spio]\r\ncolor=#123456", U"t", 445,
       "[Spio]\r\ncolor=#123456\r\n[Options]\r\nTemplate=t\r\nShow=0\r\n"},
      {"LF file ends with a break already", "[Spio]\ncolor=x\n", U"t", 445,
       "[Spio]\ncolor=x\n[Options]\r\nTemplate=t\r\nShow=0\r\n"},
      {"existing keys replaced, line breaks kept", "[Options]\nTemplate=old.tpl\nShow=1\n", U"t", 445,
       "[Options]\nTemplate=t\nShow=0\n"},
      {"key spelling kept, blanks dropped", "[OPTIONS]\r\n  template \t=  old \r\nSHOW = 1\r\n", U"t", 445,
       "[OPTIONS]\r\ntemplate=t\r\nSHOW=0\r\n"},
      {"missing key after the last key, before comments and blanks",
       "[Options]\r\nTemplate=a\r\n; end\r\n\r\n[Spio]\r\ncolor=x\r\n", U"t", 445,
       "[Options]\r\nTemplate=t\r\nShow=0\r\n; end\r\n\r\n[Spio]\r\ncolor=x\r\n"},
      {"missing key after a key that follows a comment",
       "[Options]\r\n; c\r\nShow=1\r\nno key line\r\n\r\n", U"t", 445,
       "[Options]\r\n; c\r\nShow=0\r\nTemplate=t\r\nno key line\r\n\r\n"},
      {"section without keys", "[Options]\r\n\r\n[Spio]\r\n", U"t", 445,
       "[Options]\r\nTemplate=t\r\nShow=0\r\n\r\n[Spio]\r\n"},
      {"header ends the file", "[Options]", U"t", 445, "[Options]\r\nTemplate=t\r\nShow=0\r\n"},
      {"last key ends the file", "[Options]\r\nShow=1", U"t", 445, "[Options]\r\nShow=0\r\nTemplate=t\r\n"},
      {"first of two sections", "[Options]\r\nShow=1\r\n[Options]\r\nTemplate=a\r\n", U"t", 445,
       "[Options]\r\nShow=0\r\nTemplate=t\r\n[Options]\r\nTemplate=a\r\n"},
      {"first of two keys", "[Options]\r\nShow=1\r\nShow=1\r\nTemplate=a\r\n", U"t", 445,
       "[Options]\r\nShow=0\r\nShow=1\r\nTemplate=t\r\n"},
      {"keys before the first header do not count", "Template=z\r\nShow=1\r\n", U"t", 445,
       "Template=z\r\nShow=1\r\n[Options]\r\nTemplate=t\r\nShow=0\r\n"},
      {"hand-written Windows-1252 lines kept byte for byte",
       "; Farben f\xFCr \x80\r\n[kl Trans]\r\n  color = #00C000 ; gr\xFCn\r\n\x81\x8D\x8F\x90\x9D\n\r"
       "[Options]\r\n\tTemplate=x\r\nShow=1\r\n; Ende",
       U"\u00E4.tpl", 445,
       "; Farben f\xFCr \x80\r\n[kl Trans]\r\n  color = #00C000 ; gr\xFCn\r\n\x81\x8D\x8F\x90\x9D\n\r"
       "[Options]\r\nTemplate=\xE4.tpl\r\nShow=0\r\n; Ende"},
      {"UTF-8 file with BOM keeps its BOM and encoding", "\xEF\xBB\xBF; Gr\xC3\xBCn\r\n[Options]\r\nTemplate=a\r\n",
       U"\u00E4.tpl", 445, "\xEF\xBB\xBF; Gr\xC3\xBCn\r\n[Options]\r\nTemplate=\xC3\xA4.tpl\r\nShow=0\r\n"},
      {"UTF-8 file without BOM stays UTF-8", "; Gr\xC3\xBCn\r\n", U"\u00E4", 445,
       "; Gr\xC3\xBCn\r\n[Options]\r\nTemplate=\xC3\xA4\r\nShow=0\r\n"},
      {"byte-order mark before Windows-1252 kept", "\xEF\xBB\xBF[Options]\r\nTemplate=\xE4\r\n", U"t", 445,
       "\xEF\xBB\xBF[Options]\r\nTemplate=t\r\nShow=0\r\n"},
      {"name outside Windows-1252 turns the file into UTF-8", "; f\xFCr\r\n", U"\u65E5.tpl", 445,
       "; f\xC3\xBCr\r\n[Options]\r\nTemplate=\xE6\x97\xA5.tpl\r\nShow=0\r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    const auto& ini = places.settingsFile;
    if (c.before) WriteBytes(ini, *c.before);
    settings = inirec{};
    settings.Template = c.templ;
    ASSERT_NO_THROW(SaveSettings(settings, c.width, places)) << c.name;
    EXPECT_EQ(ReadBytes(ini), c.after) << c.name;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"zindral.ini"}) << c.name;

    // What was saved is what the next start reads.
    settings = LoadSettings(places).settings;
    EXPECT_EQ(settings.Template, c.templ) << c.name;
    EXPECT_EQ(settings.Show, c.width == WideWindowWidth ? 1 : 0) << c.name;
  }
}

TEST(SaveSettings, LoadThenSaveKeepsTheColours) {
  inirec settings;
  TempDir dir;
  const Places places = PortablePlaces(dir.path());
  const auto& ini = places.settingsFile;
  WriteBytes(ini, DataFile("example.ini"));
  settings = LoadSettings(places).settings;
  settings.Template = U"verteidigung.tpl";
  SaveSettings(settings, WideWindowWidth, places);
  std::string expected = DataFile("example.ini");
  expected.replace(expected.find("angriff.tpl"), 11, "verteidigung.tpl");
  expected.replace(expected.find("Show=0"), 6, "Show=1");
  EXPECT_EQ(ReadBytes(ini), expected);
}

TEST(SaveSettings, FolderInPlaceOfTheFileThrowsAndStaysAFolder) {
  inirec settings;
  TempDir dir;
  const Places places = PortablePlaces(dir.path());
  const auto& ini = places.settingsFile;
  std::filesystem::create_directory(ini);
  WriteBytes(ini / "inside", "x");
  try {
    SaveSettings(settings, WideWindowWidth, places);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "In " + ini.string() + " kann nicht geschrieben werden. Ist ein Verzeichnis");
  }
  EXPECT_TRUE(std::filesystem::is_directory(ini));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"zindral.ini"});
}

TEST(SaveSettings, MissingFolderThrowsWithTheFullPath) {
  inirec settings;
  TempDir dir;
  const Places places = PortablePlaces(dir / "missing" / ".." / "missing");
  try {
    SaveSettings(settings, WideWindowWidth, places);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "In " + (dir / "missing" / "zindral.ini").string() +
                  " kann nicht geschrieben werden. Datei oder Verzeichnis nicht gefunden");
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

// Permissions do not stop root, so these run as "nobody" when the tests run as root.
TEST(SaveSettings, ReadOnlyFolderThrowsAndLeavesTheFile) {
  inirec settings;
  const struct {
    const char* name;
    std::filesystem::perms fileMode;
    std::string before;
  } cases[] = {
      {"read-only file", std::filesystem::perms(0444),
       "[Spio]\r\ncolor=#123\r\n[Options]\r\nTemplate=a\r\nShow=1\r\n"},
      // Writing in place could leave the file cut short by a full disk or a kill, losing colours.
      {"writable file is not written in place", std::filesystem::perms(0666),
       "[Options]\r\nTemplate=a\r\nShow=1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto folder = dir / "app";
    const Places places = PortablePlaces(folder);
    const auto& ini = places.settingsFile;
    std::filesystem::create_directory(folder);
    WriteBytes(ini, c.before);
    std::filesystem::permissions(ini, c.fileMode);
    std::filesystem::permissions(folder, std::filesystem::perms(0555));

    const auto message = test::SaveSettingsUnprivileged(folder, [] {
      inirec settings;
      settings.Template = U"b";
      return settings;
    });
    if (!message) GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(*message, "In " + ini.string() + " kann nicht geschrieben werden. Keine Berechtigung");
    EXPECT_EQ(ReadBytes(ini), c.before);
    EXPECT_EQ(test::Entries(folder), std::vector<std::string>{"zindral.ini"});
  }
}

TEST(SaveSettings, UnreadableFileIsNotReplaced) {
  // Starting afresh would drop every colour of a file that exists but cannot be read.
  TempDir dir;
  const auto folder = dir / "app";
  const Places places = PortablePlaces(folder);
  const auto& ini = places.settingsFile;
  std::filesystem::create_directory(folder);
  const std::string before = "[Spio]\r\ncolor=#123\r\n";
  WriteBytes(ini, before);
  std::filesystem::permissions(ini, std::filesystem::perms(0000));
  std::filesystem::permissions(folder, std::filesystem::perms(0777));

  const auto message = test::SaveSettingsUnprivileged(folder);
  if (!message) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(*message, "In " + ini.string() + " kann nicht geschrieben werden. Keine Berechtigung");
  std::filesystem::permissions(ini, std::filesystem::perms(0600));  // so that a user can check it
  EXPECT_EQ(ReadBytes(ini), before);
}

// The switch reaches the file only once it differs from what the file says, so a file never
// switched keeps no such key, and a value the user wrote that means the same stays as written.
TEST(SaveSettings, OhneKoordinatenIsWrittenOnlyWhenItChanges) {
  inirec settings;
  const struct {
    const char* name;
    std::string before;
    bool hidden;
    std::string after;
  } cases[] = {
      {"never switched", "[Options]\r\nTemplate=t\r\nShow=1\r\n; Ende\r\n", false,
       "[Options]\r\nTemplate=t\r\nShow=0\r\n; Ende\r\n"},
      {"switched on: added after the last key", "[Options]\r\nTemplate=t\r\nShow=1\r\n; Ende\r\n[Mond]\r\ncolor=x\r\n",
       true, "[Options]\r\nTemplate=t\r\nShow=0\r\nOhneKoordinaten=1\r\n; Ende\r\n[Mond]\r\ncolor=x\r\n"},
      {"switched off again", "[Options]\nOhneKoordinaten=1\nTemplate=t\nShow=1\n", false,
       "[Options]\nOhneKoordinaten=0\nTemplate=t\nShow=0\n"},
      {"on as written", "[Options]\r\n ohnekoordinaten = 01 \r\nTemplate=t\r\nShow=0\r\n", true,
       "[Options]\r\n ohnekoordinaten = 01 \r\nTemplate=t\r\nShow=0\r\n"},
      {"off as written", "[Options]\r\nOhneKoordinaten=ja\r\nTemplate=t\r\nShow=0\r\n", false,
       "[Options]\r\nOhneKoordinaten=ja\r\nTemplate=t\r\nShow=0\r\n"},
      {"on over a value that means off", "[Options]\r\nOhneKoordinaten=ja\r\n", true,
       "[Options]\r\nOhneKoordinaten=1\r\nTemplate=t\r\nShow=0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    WriteBytes(places.settingsFile, c.before);
    settings = inirec{};
    settings.Template = U"t";
    settings.HideCoords = c.hidden;
    SaveSettings(settings, NarrowWindowWidth, places);
    EXPECT_EQ(ReadBytes(places.settingsFile), c.after);

    settings = LoadSettings(places).settings;
    EXPECT_EQ(settings.HideCoords, c.hidden);
  }
}

// The switches alone, written as they are set: each key only when it differs from the file,
// Template and Show never, and a file in which nothing differs is neither made nor replaced.
TEST(SaveSwitches, WriteOnlyTheSwitchesThatDiffer) {
  inirec settings;
  const struct {
    const char* name;
    std::optional<std::string> before;  // no file when empty
    bool hidden;
    bool coloured;
    std::optional<std::string> after;
  } cases[] = {
      {"nothing switched, no file", std::nullopt, false, false, std::nullopt},
      {"nothing switched", "; Farben\r\n[Options]\r\nTemplate=alt.tpl\r\nShow=1\r\n", false, false,
       "; Farben\r\n[Options]\r\nTemplate=alt.tpl\r\nShow=1\r\n"},
      {"coloured, no file", std::nullopt, false, true, "[Options]\r\nDiscordFarbig=1\r\n"},
      {"coloured: after the last key, the rest as it was",
       "[Options]\r\nTemplate=alt.tpl\r\nShow=1\r\n; Ende\r\n[Mond]\r\ncolor=x\r\n", false, true,
       "[Options]\r\nTemplate=alt.tpl\r\nShow=1\r\nDiscordFarbig=1\r\n; Ende\r\n[Mond]\r\ncolor=x\r\n"},
      {"both", "[Mond]\ncolor=x\n", true, true,
       "[Mond]\ncolor=x\n[Options]\r\nOhneKoordinaten=1\r\nDiscordFarbig=1\r\n"},
      {"coloured off again", "[Options]\nDiscordFarbig=1\nShow=0\n", false, false,
       "[Options]\nDiscordFarbig=0\nShow=0\n"},
      {"hidden, coloured as written", "[Options]\r\ndiscordfarbig = 01\r\n", true, true,
       "[Options]\r\ndiscordfarbig = 01\r\nOhneKoordinaten=1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    if (c.before) WriteBytes(places.settingsFile, *c.before);
    struct stat was {};
    if (c.before) {
      ASSERT_EQ(::stat(places.settingsFile.c_str(), &was), 0);
    }
    settings = inirec{};
    settings.Template = U"neu.tpl";
    settings.HideCoords = c.hidden;
    settings.DiscordColoured = c.coloured;
    SaveSwitches(settings, places);
    if (!c.after) {
      EXPECT_TRUE(dir.Entries().empty());
      continue;
    }
    EXPECT_EQ(ReadBytes(places.settingsFile), *c.after);
    if (c.before == c.after) {
      struct stat is {};
      ASSERT_EQ(::stat(places.settingsFile.c_str(), &is), 0);
      EXPECT_EQ(is.st_ino, was.st_ino);  // not replaced by a copy
    }

    settings = LoadSettings(places).settings;
    EXPECT_EQ(settings.HideCoords, c.hidden);
    EXPECT_EQ(settings.DiscordColoured, c.coloured);
  }
}

// "Beenden" takes the colour switch along by the same rule.
TEST(SaveSettings, DiscordFarbigIsWrittenOnlyWhenItChanges) {
  inirec settings;
  for (const bool coloured : {false, true}) {
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    WriteBytes(places.settingsFile, "[Options]\r\nTemplate=t\r\nShow=1\r\n");
    settings = inirec{};
    settings.Template = U"t";
    settings.DiscordColoured = coloured;
    SaveSettings(settings, NarrowWindowWidth, places);
    EXPECT_EQ(ReadBytes(places.settingsFile),
              coloured ? "[Options]\r\nTemplate=t\r\nShow=0\r\nDiscordFarbig=1\r\n"
                       : "[Options]\r\nTemplate=t\r\nShow=0\r\n");
  }
}

// A template name with a line break would add lines of its own (here a section whose colour the
// next start would use); such a name is not written, the file keeps the name it had, the rest is
// saved, and the save says so.
TEST(SaveSettings, TemplateNameThatWouldBreakTheLineIsNotWritten) {
  inirec settings;
  const std::u32string names[] = {U"x.tpl\r\n[Mond]\r\ncolor=#BAD000", U"x.tpl\n[Mond]\ncolor=#BAD000",
                                  U"x.tpl\r[Mond]", std::u32string(U"x\0.tpl", 6)};
  for (const auto& name : names) {
    SCOPED_TRACE(U8(name));
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    const auto& ini = places.settingsFile;
    WriteBytes(ini, "[Options]\r\nTemplate=alt.tpl\r\nShow=1\r\n");
    settings = inirec{};
    settings.Template = name;
    EXPECT_FALSE(StorableInSettings(name));
    try {
      SaveSettings(settings, 445, places);
      ADD_FAILURE() << "no error";
    } catch (const NotStorable& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Der Name der Vorlage ") +
                    (name.find(U'\0') != std::u32string::npos && name.find_first_of(U"\r\n") == std::u32string::npos
                         ? "enthält ein Nullzeichen"
                         : "enthält einen Zeilenumbruch") +
                    " und kann nicht gemerkt werden; zindral.ini behält den vorigen");
    }
    EXPECT_EQ(ReadBytes(ini), "[Options]\r\nTemplate=alt.tpl\r\nShow=0\r\n");
    settings = LoadSettings(places).settings;
    EXPECT_EQ(U8(settings.Styles[SlotMond].Color), "#000000");
    EXPECT_EQ(U8(settings.Template), "alt.tpl");
  }
  EXPECT_TRUE(StorableInSettings(U"Gr\u00FC\u00DFe \u65E5 [x]=y.tpl"));
}

// A zindral.ini that is not a regular file or past its size limit: the start takes every
// default at once (never waits on a FIFO or reads for ever), and "Beenden" refuses to save
// without touching it. Read-only stops root as well.
TEST(SaveSettings, FileThatIsNoOrdinaryFileIsNeitherReadNorReplaced) {
  inirec settings;
  // What the start reads: every default, except from the read-only file, which is read as usual.
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* spioColour;
    int32_t show;
    const char* reason;  // why the save is refused
  } cases[] = {
      {"fifo", [](const std::filesystem::path& ini) { ::mkfifo(ini.c_str(), 0644); }, "#000000", 1,
       "Keine gewöhnliche Datei, sondern eine benannte Pipe"},
      {"link to a fifo",
       [](const std::filesystem::path& ini) {
         ::mkfifo((ini.parent_path() / "pipe").c_str(), 0644);
         std::filesystem::create_symlink("pipe", ini);
       },
       "#000000", 1, "Keine gewöhnliche Datei, sondern eine benannte Pipe"},
      {"dangling link", [](const std::filesystem::path& ini) { std::filesystem::create_symlink("nowhere", ini); },
       "#000000", 1, "Der Link zeigt auf keine vorhandene Datei"},
      {"past 1 MiB",
       [](const std::filesystem::path& ini) {
         WriteBytes(ini, "[Spio]\r\ncolor=#123456\r\n" + std::string(1u << 20, '\n'));
       },
       "#000000", 1, "Größer als 1 MiB"},
      {"read-only",
       [](const std::filesystem::path& ini) {
         WriteBytes(ini, "[Spio]\r\ncolor=#123456\r\n[Options]\r\nShow=0\r\n");
         std::filesystem::permissions(ini, std::filesystem::perms(0444));
       },
       "#123456", 0, "Keine Berechtigung"},
  };
  for (const auto& [name, make, spioColour, show, reason] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    const auto& ini = places.settingsFile;
    make(ini);
    const std::string before = test::Look(ini);
    const auto entries = dir.Entries();
    settings = LoadSettings(places).settings;
    EXPECT_EQ(U8(settings.Styles[kSpio].Color), spioColour);
    EXPECT_EQ(settings.Show, show);
    try {
      SaveSettings(settings, 445, places);
      ADD_FAILURE() << "saved";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "In " + ini.string() + " kann nicht geschrieben werden. " + reason);
    }
    EXPECT_EQ(test::Look(ini), before);
    EXPECT_EQ(dir.Entries(), entries);
  }
}

// Found by fuzzing the settings file: a Windows-1252 file whose one byte that is not UTF-8 sits
// in a value that saving replaces. Written back byte for byte, the rest formed valid UTF-8 and
// the next start read the colour "#Ã¤" as "#ä". Such a text is now written as UTF-8.
TEST(SaveSettings, WindowsTextThatWouldReadBackAsUtf8IsWrittenAsUtf8) {
  inirec settings;
  TempDir dir;
  const Places places = PortablePlaces(dir.path());
  const auto& ini = places.settingsFile;
  WriteBytes(ini, "[Options]\r\nShow=\xCF\r\n[Spio]\r\ncolor=#\xC3\xA4\r\n");
  settings = LoadSettings(places).settings;
  ASSERT_EQ(settings.Styles[kSpio].Color, U"#\u00C3\u00A4");
  SaveSettings(settings, 445, places);
  EXPECT_EQ(ReadBytes(ini), "[Options]\r\nShow=0\r\nTemplate=default.tpl\r\n[Spio]\r\ncolor=#\xC3\x83\xC2\xA4\r\n");
  settings = LoadSettings(places).settings;
  EXPECT_EQ(settings.Styles[kSpio].Color, U"#\u00C3\u00A4");
}

// Every template name and colour the writer stores reads back the same at the next start,
// whatever the file's encoding: blanks at the ends and quotes around it are kept by quoting
// (issue 20: "zz.tpl " came back as "zz.tpl", "'zq.tpl'" as "zq.tpl"). What no line can hold
// is refused, never written as something else.
TEST(SaveSettings, HostileValuesReadBackTheSame) {
  inirec settings;
  const std::u32string values[] = {
      U"zz.tpl ", U" zz.tpl", U"\tzz.tpl\t", U"'zq.tpl'", U"\"zq.tpl\"", U"\"", U"'", U"''", U"\"\"", U"\"a'",
      U"' '", U"\"x\" ", U"a=b.tpl", U"[Mond].tpl", U";x.tpl", U"#x.tpl", U"Gr\u00FC\u00DFe.tpl", U"\u65E5\u672C.tpl",
      U"\U0001F600.tpl", U"\uFFFD", U"\u00EF\u00BB\u00BFx.tpl", U"  ", U"", std::u32string(2047, U'x'),
      U"\"" + std::u32string(2045, U'x') + U"\"", U" " + std::u32string(2045, U'x') + U" ",
  };
  const std::pair<const char*, std::string> files[] = {
      {"none", ""},
      {"Windows-1252", "; f\xFCr\r\n[Options]\r\nTemplate=alt.tpl\r\n"},
      {"UTF-8", "; f\xC3\xBCr\r\n[Options]\r\nTemplate=alt.tpl\r\n"},
      {"UTF-16LE", std::string("\xFF\xFE[\0O\0p\0t\0i\0o\0n\0s\0]\0\r\0\n\0", 24)},
      {"UTF-16BE without a mark", std::string("\0[\0O\0p\0t\0i\0o\0n\0s\0]\0\r\0\n", 22)},
  };
  for (const auto& [encoding, bytes] : files) {
    for (const std::u32string& value : values) {
      SCOPED_TRACE(std::string(encoding) + ": " + U8(value));
      TempDir dir;
      const Places places = PortablePlaces(dir.path());
      if (!bytes.empty()) WriteBytes(places.settingsFile, bytes);
      settings = LoadSettings(places).settings;
      settings.Template = value;
      settings.Styles[kSpio].Color = value;
      ASSERT_NO_THROW(SaveSettings(settings, 445, places));
      const std::string saved = ReadBytes(places.settingsFile);
      WriteBytes(places.settingsFile, SaveColoursToBytes(saved, settings));
      settings = inirec{};
      EXPECT_EQ(test::LoadSettingsInto(settings, places), "");
      EXPECT_TRUE(settings.Template == value) << U8(settings.Template);
      EXPECT_TRUE(settings.Styles[kSpio].Color == value) << U8(settings.Styles[kSpio].Color);
      EXPECT_EQ(settings.Show, 0);
    }
  }
  // What cannot be stored so: refused, the file keeping its own value.
  const std::pair<std::u32string, const char*> refused[] = {
      {std::u32string(2048, U'x'), "ist länger als 2047 Zeichen"},
      {U"\"" + std::u32string(2047, U'x') + U"\"", "ist länger als 2047 Zeichen"},
      {std::u32string(U"a\xD800.tpl"), "enthält ein Zeichen, das keine Textdatei halten kann"},
      {std::u32string(U"a\x110000.tpl"), "enthält ein Zeichen, das keine Textdatei halten kann"},
  };
  for (const auto& [value, reason] : refused) {
    SCOPED_TRACE(reason);
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    WriteBytes(places.settingsFile, "[Options]\r\nTemplate=alt.tpl\r\n");
    settings = LoadSettings(places).settings;
    EXPECT_FALSE(StorableInSettings(value));
    settings.Template = value;
    try {
      SaveSettings(settings, 445, places);
      ADD_FAILURE() << "no error";
    } catch (const NotStorable& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Der Name der Vorlage ") + reason + " und kann nicht gemerkt werden; zindral.ini behält den vorigen");
    }
    EXPECT_EQ(ReadBytes(places.settingsFile), "[Options]\r\nTemplate=alt.tpl\r\nShow=0\r\n");
    settings.Styles[kSpio].Color = value;
    try {
      SaveColoursToBytes(ReadBytes(places.settingsFile), settings);
      ADD_FAILURE() << "no error";
    } catch (const NotStorable& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Die Farbe für „Spio“ ") + reason + " und kann nicht gespeichert werden");
    }
  }
}

// A zindral.ini that is there but cannot be read gives the defaults and says so; a missing one
// is the normal first start and says nothing.
TEST(LoadSettings, UnreadableFileGivesTheDefaultsWithAWarning) {
  inirec settings;
  TempDir dir;
  const Places places = PortablePlaces(dir.path());
  EXPECT_EQ(test::LoadSettingsInto(settings, places), "");
  std::filesystem::create_directory(places.settingsFile);
  settings.Template = U"x.tpl";
  EXPECT_EQ(test::LoadSettingsInto(settings, places), "Datei " + places.settingsFile.string() +
                                      " kann nicht geöffnet werden. Ist ein Verzeichnis. Es gelten die Voreinstellungen");
  EXPECT_EQ(settings.Template, U"default.tpl");
  std::filesystem::remove(places.settingsFile);
  WriteBytes(places.settingsFile, "[Options]\r\nTemplate=meins.tpl\r\n");
  std::filesystem::permissions(places.settingsFile, std::filesystem::perms(0200));
  const auto warning = test::RunUnprivileged([&] {
    const std::string said = test::LoadSettingsInto(settings, places);
    return said + "|" + U8(settings.Template);
  });
  if (!warning) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(*warning, "Datei " + places.settingsFile.string() +
                          " kann nicht geöffnet werden. Keine Berechtigung. Es gelten die Voreinstellungen|default.tpl");
}

// A zindral.ini saved by a Windows editor as "Unicode" (UTF-16 with a byte-order mark) is read
// and written back as such.
TEST(SaveSettings, Utf16FileIsReadAndWrittenAsUtf16) {
  inirec settings;
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "UTF-16BE" : "UTF-16LE");
    const Encoding encoding = bigEndian ? Encoding::Utf16Be : Encoding::Utf16Le;
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    WriteBytes(places.settingsFile,
               EncodeBytes(U"[Spio]\r\ncolor=#12\u20AC456\r\n[Options]\r\nTemplate=m\u00FC.tpl\r\nShow=1\r\n", encoding).bytes);
    EXPECT_EQ(test::LoadSettingsInto(settings, places), "");
    EXPECT_EQ(settings.Styles[kSpio].Color, U"#12\u20AC456");
    EXPECT_EQ(settings.Template, U"m\u00FC.tpl");
    settings.Template = U"\U0001F600.tpl";
    SaveSettings(settings, 445, places);
    EXPECT_EQ(ReadBytes(places.settingsFile),
              EncodeBytes(U"[Spio]\r\ncolor=#12\u20AC456\r\n[Options]\r\nTemplate=\U0001F600.tpl\r\nShow=0\r\n", encoding).bytes);
  }
}

// A zindral.ini saved as UTF-16 without a byte-order mark, as some editors do, was read as
// Windows-1252: every colour and the template fell back to the defaults without a word, and
// the next save wrote single bytes into it. It is read as UTF-16 of its byte order, and a save
// keeps it so, without a mark, every untouched line byte for byte.
TEST(SaveSettings, Utf16FileWithoutAMarkIsReadAndWrittenAsSuch) {
  inirec settings;
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "UTF-16BE" : "UTF-16LE");
    const auto utf16 = [&](TextView text) { return EncodeUtf16(text, bigEndian); };
    const std::string before = DataFile(bigEndian ? "utf16be.ini" : "utf16le.ini");
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    WriteBytes(places.settingsFile, before);
    EXPECT_EQ(test::LoadSettingsInto(settings, places), "");
    EXPECT_EQ(settings.Styles[0].Color, U"#00C000");
    EXPECT_EQ(settings.Styles[kSpio].Color, U"#12\u20AC456");
    EXPECT_EQ(settings.Styles[SlotVernichtet].Color, U"rot \U0001F525");
    EXPECT_EQ(settings.Template, U"sch\u00F6n.tpl");
    EXPECT_EQ(settings.Show, 0);

    settings.Template = U"neu.tpl";
    SaveSettings(settings, WideWindowWidth, places);
    std::string expected = before;
    expected.replace(expected.find(utf16(U"Template=sch\u00F6n.tpl")), utf16(U"Template=sch\u00F6n.tpl").size(),
                     utf16(U"Template=neu.tpl"));
    expected.replace(expected.find(utf16(U"Show=0")), utf16(U"Show=0").size(), utf16(U"Show=1"));
    EXPECT_EQ(ReadBytes(places.settingsFile), expected);

    settings.HideCoords = true;
    SaveSwitches(settings, places);
    expected += utf16(U"OhneKoordinaten=1\r\n");
    const std::string after = ReadBytes(places.settingsFile);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(FirstUtf16Fault(after, bigEndian), std::nullopt);  // UTF-16 from end to end

    settings = inirec{};
    EXPECT_EQ(test::LoadSettingsInto(settings, places), "");
    EXPECT_EQ(settings.Styles[SlotVernichtet].Color, U"rot \U0001F525");
    EXPECT_EQ(settings.Template, U"neu.tpl");
    EXPECT_TRUE(settings.HideCoords);
  }
}

// One that cannot be decoded as UTF-16 is not read as Windows-1252 either: the start takes the
// defaults and says why, and a save refuses rather than write into it in another encoding.
TEST(SaveSettings, BrokenUtf16FileWithoutAMarkIsNeitherReadNorReplaced) {
  inirec settings;
  std::string loneSurrogate = DataFile("utf16le.ini");
  const std::string fire = EncodeUtf16(U"\U0001F525", false);
  loneSurrogate.replace(loneSurrogate.find(fire) + 2, 2, "x\0", 2);  // the flame's low half gone
  const std::pair<std::string, std::string> cases[] = {
      {DataFile("utf16be.ini") + "\n", "ungerade Anzahl von Bytes"},
      {loneSurrogate, "einzelnes Surrogat in Zeile 9"},
  };
  for (const auto& [bytes, reason] : cases) {
    SCOPED_TRACE(reason);
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    const std::string ini = places.settingsFile.string();
    WriteBytes(places.settingsFile, bytes);
    settings.Template = U"x.tpl";
    EXPECT_EQ(test::LoadSettingsInto(settings, places),
              "Datei " + ini + " kann nicht geöffnet werden. Beschädigtes UTF-16 ohne Byte-Order-Mark: " + reason +
                  ". Es gelten die Voreinstellungen");
    EXPECT_EQ(settings.Template, U"default.tpl");
    EXPECT_EQ(settings.Styles[kSpio].Color, U"#000000");

    settings.HideCoords = true;
    for (const std::function<void()>& save : std::initializer_list<std::function<void()>>{
             [&] { SaveSettings(settings, 445, places); }, [&] { SaveSwitches(settings, places); }}) {
      try {
        save();
        ADD_FAILURE() << "saved";
      } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "In " + ini + " kann nicht geschrieben werden. " +
                                             "Beschädigtes UTF-16 ohne Byte-Order-Mark: " + reason);
      }
      EXPECT_EQ(ReadBytes(places.settingsFile), bytes);
    }
  }
}

// A Windows-1252 file may hold a stray NUL; it stays Windows-1252, untouched lines byte for byte.
TEST(SaveSettings, Windows1252FileWithAStrayNulStaysWindows1252) {
  inirec settings;
  const std::string before =
      std::string("; f\xFCr") + '\0' + " alte Foren\r\n[Spio]\r\ncolor=#12\xA7\r\n[Options]\r\nShow=0\r\n";
  TempDir dir;
  const Places places = PortablePlaces(dir.path());
  WriteBytes(places.settingsFile, before);
  EXPECT_EQ(test::LoadSettingsInto(settings, places), "");
  EXPECT_EQ(settings.Styles[kSpio].Color, U"#12\u00A7");
  SaveSettings(settings, 445, places);
  EXPECT_EQ(ReadBytes(places.settingsFile), before + "Template=default.tpl\r\n");
}

}  // namespace
}  // namespace zindral
