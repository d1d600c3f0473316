#include "settings/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <optional>
#include <string>

#include "file_helpers.h"
#include "parse/codec.h"
#include "settings/inifile.h"

namespace zindral {
namespace {

using test::DataFile;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

std::string U8(TextView text) { return EncodeUtf8(text); }

constexpr int kSpio = 8;  // the colour slot of the espionage probes

// Loads settings from bytes (or from no file at all) and returns the ini path used.
void LoadFrom(const TempDir& dir, const std::optional<std::string>& bytes) {
  const auto ini = dir / "zindral.ini";
  if (bytes) WriteBytes(ini, *bytes);
  Settings = inirec{};
  LoadSettings(ini);
}

TEST(LoadSettings, MissingFileGivesEveryDefault) {
  TempDir dir;
  LoadFrom(dir, std::nullopt);
  for (int k = 0; k < kColourSlots; ++k) EXPECT_EQ(U8(Settings.Styles[k].Color), "#000000") << k;
  EXPECT_EQ(U8(Settings.Template), "default.tpl");
  EXPECT_EQ(Settings.Show, 1);
}

TEST(LoadSettings, FolderInPlaceOfTheFileGivesEveryDefault) {
  TempDir dir;
  std::filesystem::create_directory(dir / "zindral.ini");
  Settings = inirec{};
  LoadSettings(dir / "zindral.ini");
  EXPECT_EQ(U8(Settings.Styles[0].Color), "#000000");
  EXPECT_EQ(U8(Settings.Template), "default.tpl");
  EXPECT_EQ(Settings.Show, 1);
}

TEST(LoadSettings, ExampleFileFillsTheNamedSlotsAndLeavesTheRestAtDefault) {
  TempDir dir;
  LoadFrom(dir, DataFile("example.ini"));
  for (int k = 0; k < kColourSlots; ++k) {
    const char* expected = k == 0 ? "#00C000" : k == SlotVernichtet ? "#FF0000" : k == SlotBeuteMetall ? "" : "#000000";
    EXPECT_EQ(U8(Settings.Styles[k].Color), expected) << U8(ColourSlotNames[k]);
  }
  EXPECT_EQ(U8(Settings.Template), "angriff.tpl");
  EXPECT_EQ(Settings.Show, 0);
}

TEST(LoadSettings, EverySlotReadsTheSectionOfItsOwnName) {
  // Each slot gets a colour made from its index, so a slot reading another's section shows.
  std::string file;
  for (int k = kColourSlots - 1; k >= 0; --k) {
    file += "[" + U8(ColourSlotNames[k]) + "]\r\nother=x\r\ncolor=#" + std::to_string(k) + "\r\n";
  }
  TempDir dir;
  LoadFrom(dir, file);
  for (int k = 0; k < kColourSlots; ++k) EXPECT_EQ(U8(Settings.Styles[k].Color), "#" + std::to_string(k));
}

TEST(LoadSettings, SlotColourRules) {
  TempDir dir;
  LoadFrom(dir,
           "[KL TRANS]\r\ncolor=\r\n"              // other case; empty value is not the default
           "[ gr Trans ]\r\n  COLOR\t= #123 \r\n"   // blanks around name, key and value
           "[Spio]\r\ncolor='#ABC'\r\n"
           "[Sol]\r\n[Mond]\r\ncolor=#FFF\r\n");     // Sol has no key, Mond follows
  EXPECT_EQ(U8(Settings.Styles[0].Color), "");
  EXPECT_EQ(U8(Settings.Styles[1].Color), "#123");
  EXPECT_EQ(U8(Settings.Styles[8].Color), "#ABC");
  EXPECT_EQ(U8(Settings.Styles[10].Color), "#000000");
  EXPECT_EQ(U8(Settings.Styles[SlotMond].Color), "#FFF");
}

struct ReadCase {
  const char* name;
  std::string file;
  std::string templ;  // UTF-8
  int32_t show;
};

TEST(LoadSettings, ReadingRules) {
  const std::string long3000(3000, 'v');
  const std::string long2047(2047, 'v');
  const ReadCase cases[] = {
      {"plain", "[Options]\r\nTemplate=a.tpl\r\nShow=0\r\n", "a.tpl", 0},
      {"letter case of names", "[oPTIONS]\r\nTEMPLATE=a.tpl\r\nshow=0", "a.tpl", 0},
      {"empty value is empty text", "[Options]\r\nTemplate=\r\nShow=\r\n", "", 1},
      {"blanks around key and value", "[Options]\r\n \tTemplate \t= \t a b.tpl \t\r\n", "a b.tpl", 1},
      {"header blanks and trailing text", "  [ Options ] junk ]\r\nTemplate=a\r\n", "a", 1},
      {"double quotes", "[Options]\r\nTemplate=\"a.tpl\"\r\n", "a.tpl", 1},
      {"single quotes", "[Options]\r\nTemplate='a.tpl'\r\n", "a.tpl", 1},
      {"quotes after trimming keep inner blanks", "[Options]\r\nTemplate= \" a \" \r\n", " a ", 1},
      {"unmatched quotes stay", "[Options]\r\nTemplate=\"a.tpl'\r\n", "\"a.tpl'", 1},
      {"one quote alone stays", "[Options]\r\nTemplate=\"\r\n", "\"", 1},
      {"empty quotes", "[Options]\r\nTemplate=\"\"\r\n", "", 1},
      {"cut to 2047", "[Options]\r\nTemplate=" + long3000 + "\r\n", long2047, 1},
      {"quotes stripped before the cut", "[Options]\r\nTemplate=\"" + long2047 + "\"\r\n", long2047, 1},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF[Options]\r\nTemplate=\xC3\xA4.tpl\r\n", "ä.tpl", 1},
      {"byte-order mark before Windows-1252", "\xEF\xBB\xBF[Options]\r\nTemplate=\xE4.tpl\r\n", "ä.tpl", 1},
      {"Windows-1252 value", "[Options]\r\nTemplate=Gr\xFC\xDF\x80.tpl\r\n", "Grüß€.tpl", 1},
      {"CR-only lines", "[Options]\rTemplate=a\rShow=0\r", "a", 0},
      {"LF-only lines", "[Options]\nTemplate=a\nShow=0", "a", 0},
      {"only the first of two sections", "[Options]\r\nShow=0\r\n[OPTIONS]\r\nTemplate=b\r\nShow=1\r\n", "default.tpl", 0},
      {"first of two keys", "[Options]\r\nTemplate=a\r\ntemplate=b\r\n", "a", 1},
      {"comment lines", "[Options]\r\n;Template=c\r\n \t; Template=d\r\nTemplate=a ;no comment\r\n", "a ;no comment", 1},
      {"keys before the first header", "Template=x\r\nShow=0\r\n[Options]\r\n", "default.tpl", 1},
      {"key of another section", "[Other]\r\nTemplate=x\r\n[Options]\r\nShow=0\r\n", "default.tpl", 0},
      {"line without = is no key", "[Options]\r\nTemplate\r\nShow 0\r\nTemplate=a\r\n", "a", 1},
      {"key ends at the first =", "[Options]\r\nTemplate==a=b\r\n", "=a=b", 1},
      {"header without ] starts no section", "[Options\r\nTemplate=a\r\n", "default.tpl", 1},
      {"quoted Show", "[Options]\r\nShow=\"0\"\r\n", "default.tpl", 0},
  };
  for (const auto& c : cases) {
    TempDir dir;
    LoadFrom(dir, c.file);
    EXPECT_EQ(U8(Settings.Template), c.templ) << c.name;
    EXPECT_EQ(Settings.Show, c.show) << c.name;
  }
}

TEST(LoadSettings, ShowValues) {
  const std::pair<const char*, int32_t> cases[] = {
      {"1", 1},  {"01", 1}, {"+1", 1}, {"0x1", 1}, {"$1", 1}, {"0", 0},    {"2", 2},
      {"-1", -1}, {"", 1},   {"ja", 1}, {"1.0", 1}, {"1a", 1}, {" 0 ", 0}, {"$FFFFFFFF", -1},
  };
  for (const auto& [value, expected] : cases) {
    TempDir dir;
    LoadFrom(dir, std::string("[Options]\r\nShow=") + value + "\r\n");
    EXPECT_EQ(Settings.Show, expected) << "Show=" << value;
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

TEST(SettingsFilePath, LiesBesideTheRunningProgramWhateverTheCurrentDirectory) {
  TempDir dir;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const auto folder = ExecutableDirectory();
  const auto ini = SettingsFilePath();
  std::filesystem::current_path(old);
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_TRUE(std::filesystem::exists(folder / "settings_tests")) << folder;
  EXPECT_EQ(ini, folder / "zindral.ini");
}

TEST(SettingsFilePath, UsedByTheOverloadsWithoutAPath) {
  const auto ini = SettingsFilePath();
  if (std::filesystem::exists(ini)) GTEST_SKIP() << ini << " exists already; left alone";
  WriteBytes(ini, "[Options]\r\nTemplate=beside.tpl\r\nShow=0\r\n");
  Settings = inirec{};
  LoadSettings();
  const Text loaded = Settings.Template;
  const int32_t show = Settings.Show;
  Settings.Template = U"saved.tpl";
  SaveSettings(WideWindowWidth);
  const std::string saved = ReadBytes(ini);
  std::filesystem::remove(ini);
  EXPECT_EQ(U8(loaded), "beside.tpl");
  EXPECT_EQ(show, 0);
  EXPECT_EQ(saved, "[Options]\r\nTemplate=saved.tpl\r\nShow=1\r\n");
}

struct SaveCase {
  const char* name;
  std::optional<std::string> before;  // no file when empty
  std::u32string templ;
  int32_t width;
  std::string after;
};

TEST(SaveSettings, FileBeforeAndAfter) {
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
    const auto ini = dir / "zindral.ini";
    if (c.before) WriteBytes(ini, *c.before);
    Settings = inirec{};
    Settings.Template = c.templ;
    ASSERT_NO_THROW(SaveSettings(c.width, ini)) << c.name;
    EXPECT_EQ(ReadBytes(ini), c.after) << c.name;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"zindral.ini"}) << c.name;

    // What was saved is what the next start reads.
    Settings = inirec{};
    LoadSettings(ini);
    EXPECT_EQ(Settings.Template, c.templ) << c.name;
    EXPECT_EQ(Settings.Show, c.width == WideWindowWidth ? 1 : 0) << c.name;
  }
}

TEST(SaveSettings, LoadThenSaveKeepsTheColours) {
  TempDir dir;
  const auto ini = dir / "zindral.ini";
  WriteBytes(ini, DataFile("example.ini"));
  LoadSettings(ini);
  Settings.Template = U"verteidigung.tpl";
  SaveSettings(WideWindowWidth, ini);
  std::string expected = DataFile("example.ini");
  expected.replace(expected.find("angriff.tpl"), 11, "verteidigung.tpl");
  expected.replace(expected.find("Show=0"), 6, "Show=1");
  EXPECT_EQ(ReadBytes(ini), expected);
}

TEST(SaveSettings, FolderInPlaceOfTheFileThrowsAndStaysAFolder) {
  TempDir dir;
  const auto ini = dir / "zindral.ini";
  std::filesystem::create_directory(ini);
  WriteBytes(ini / "inside", "x");
  try {
    SaveSettings(WideWindowWidth, ini);
    FAIL() << "no error";
  } catch (const SettingsWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "In " + ini.string() + " kann nicht geschrieben werden");
  }
  EXPECT_TRUE(std::filesystem::is_directory(ini));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"zindral.ini"});
}

TEST(SaveSettings, MissingFolderThrowsWithTheFullPath) {
  TempDir dir;
  const auto ini = dir / "missing" / ".." / "missing" / "zindral.ini";
  try {
    SaveSettings(WideWindowWidth, ini);
    FAIL() << "no error";
  } catch (const SettingsWriteError& e) {
    EXPECT_EQ(std::string(e.what()),
              "In " + (dir / "missing" / "zindral.ini").string() + " kann nicht geschrieben werden");
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

// Permissions do not stop root, so these run as "nobody" when the tests run as root.
TEST(SaveSettings, ReadOnlyFolderAndFileThrowsAndLeavesTheFile) {
  TempDir dir;
  const auto folder = dir / "app";
  const auto ini = folder / "zindral.ini";
  std::filesystem::create_directory(folder);
  const std::string before = "[Spio]\r\ncolor=#123\r\n[Options]\r\nTemplate=a\r\nShow=1\r\n";
  WriteBytes(ini, before);
  std::filesystem::permissions(ini, std::filesystem::perms(0444));
  std::filesystem::permissions(folder, std::filesystem::perms(0555));

  const auto message = test::SaveSettingsUnprivileged(ini, [] { Settings.Template = U"b"; });
  if (!message) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(*message, "In " + ini.string() + " kann nicht geschrieben werden");
  EXPECT_EQ(ReadBytes(ini), before);
  EXPECT_EQ(test::Entries(folder), std::vector<std::string>{"zindral.ini"});
}

// Writing in place could leave the file cut short by a full disk or a kill, losing colours.
TEST(SaveSettings, ReadOnlyFolderWithWritableFileIsNotWrittenInPlace) {
  TempDir dir;
  const auto folder = dir / "app";
  const auto ini = folder / "zindral.ini";
  std::filesystem::create_directory(folder);
  const std::string before = "[Options]\r\nTemplate=a\r\nShow=1\r\n";
  WriteBytes(ini, before);
  std::filesystem::permissions(ini, std::filesystem::perms(0666));
  std::filesystem::permissions(folder, std::filesystem::perms(0555));

  const auto outcome = test::SaveSettingsUnprivileged(ini, [] { Settings.Template = U"b"; });
  if (!outcome) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(*outcome, "In " + ini.string() + " kann nicht geschrieben werden");
  EXPECT_EQ(ReadBytes(ini), before);
  EXPECT_EQ(test::Entries(folder), std::vector<std::string>{"zindral.ini"});
}

TEST(SaveSettings, UnreadableFileIsNotReplaced) {
  // Starting afresh would drop every colour of a file that exists but cannot be read.
  TempDir dir;
  const auto folder = dir / "app";
  const auto ini = folder / "zindral.ini";
  std::filesystem::create_directory(folder);
  const std::string before = "[Spio]\r\ncolor=#123\r\n";
  WriteBytes(ini, before);
  std::filesystem::permissions(ini, std::filesystem::perms(0000));
  std::filesystem::permissions(folder, std::filesystem::perms(0777));

  const auto message = test::SaveSettingsUnprivileged(ini);
  if (!message) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(*message, "In " + ini.string() + " kann nicht geschrieben werden");
  std::filesystem::permissions(ini, std::filesystem::perms(0600));  // so that a user can check it
  EXPECT_EQ(ReadBytes(ini), before);
}

// A template name with a line break would add lines of its own (here a section whose colour the
// next start would use); such a name is not written, and the file keeps the name it had.
TEST(SaveSettings, TemplateNameThatWouldBreakTheLineIsNotWritten) {
  const std::u32string names[] = {U"x.tpl\r\n[Mond]\r\ncolor=#BAD000", U"x.tpl\n[Mond]\ncolor=#BAD000",
                                  U"x.tpl\r[Mond]", std::u32string(U"x\0.tpl", 6)};
  for (const auto& name : names) {
    SCOPED_TRACE(U8(name));
    TempDir dir;
    const auto ini = dir / "zindral.ini";
    WriteBytes(ini, "[Options]\r\nTemplate=alt.tpl\r\nShow=1\r\n");
    Settings = inirec{};
    Settings.Template = name;
    EXPECT_FALSE(StorableInSettings(name));
    SaveSettings(445, ini);
    EXPECT_EQ(ReadBytes(ini), "[Options]\r\nTemplate=alt.tpl\r\nShow=0\r\n");
    LoadSettings(ini);
    EXPECT_EQ(U8(Settings.Styles[SlotMond].Color), "#000000");
    EXPECT_EQ(U8(Settings.Template), "alt.tpl");
  }
  EXPECT_TRUE(StorableInSettings(U"Gr\u00FC\u00DFe \u65E5 [x]=y.tpl"));

  IniFile file;
  EXPECT_THROW(file.Write(U"Options", U"Template", U"a\nb"), std::invalid_argument);
  EXPECT_EQ(file.text(), U"");
}

// "ï»¿" at the start is a byte-order mark only in a file read as Windows-1252 (its three bytes
// are the mark's); in UTF-8 text they are characters, and the line they begin is no section.
TEST(LoadSettings, ByteOrderMarkCharactersAreSkippedOnlyInWindows1252) {
  const std::pair<std::string, std::string> cases[] = {
      // UTF-8 without a mark: the characters, then the section name on the same line.
      {"\xC3\xAF\xC2\xBB\xC2\xBF[Beute Metall]\r\ncolor=#111111\r\n", "#000000"},
      // UTF-8 with a mark, then the characters: the same.
      {"\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBF[Beute Metall]\r\ncolor=#111111\r\n", "#000000"},
      // Windows-1252 (the \xFC is no UTF-8): the three bytes are a mark before the section.
      {"\xEF\xBB\xBF[Beute Metall]\r\ncolor=#111111\r\n; f\xFCr\r\n", "#111111"},
      // A real mark before UTF-8 text.
      {"\xEF\xBB\xBF[Beute Metall]\r\ncolor=#111111\r\n; f\xC3\xBCr\r\n", "#111111"},
  };
  for (const auto& [bytes, colour] : cases) {
    TempDir dir;
    LoadFrom(dir, bytes);
    EXPECT_EQ(U8(Settings.Styles[SlotBeuteMetall].Color), colour) << bytes;
  }
}

// A zindral.ini that is not a regular file or past its size limit: the start takes every
// default at once (never waits on a FIFO or reads for ever), and "Beenden" refuses to save
// without touching it. Read-only stops root as well.
TEST(SaveSettings, FileThatIsNoOrdinaryFileIsNeitherReadNorReplaced) {
  const std::pair<const char*, std::function<void(const std::filesystem::path&)>> cases[] = {
      {"fifo", [](const std::filesystem::path& ini) { ::mkfifo(ini.c_str(), 0644); }},
      {"link to a fifo",
       [](const std::filesystem::path& ini) {
         ::mkfifo((ini.parent_path() / "pipe").c_str(), 0644);
         std::filesystem::create_symlink("pipe", ini);
       }},
      {"dangling link", [](const std::filesystem::path& ini) { std::filesystem::create_symlink("nowhere", ini); }},
      {"past 1 MiB",
       [](const std::filesystem::path& ini) {
         WriteBytes(ini, "[Spio]\r\ncolor=#123456\r\n" + std::string(1u << 20, '\n'));
       }},
      {"read-only",
       [](const std::filesystem::path& ini) {
         WriteBytes(ini, "[Spio]\r\ncolor=#123456\r\n[Options]\r\nShow=0\r\n");
         std::filesystem::permissions(ini, std::filesystem::perms(0444));
       }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    const auto ini = dir / "zindral.ini";
    make(ini);
    const std::string before = test::Look(ini);
    const auto entries = dir.Entries();
    Settings = inirec{};
    LoadSettings(ini);
    if (std::string(name) != "read-only") {
      EXPECT_EQ(U8(Settings.Styles[kSpio].Color), "#000000");
      EXPECT_EQ(Settings.Show, 1);
    }
    try {
      SaveSettings(445, ini);
      ADD_FAILURE() << "saved";
    } catch (const SettingsWriteError& e) {
      EXPECT_EQ(std::string(e.what()), "In " + ini.string() + " kann nicht geschrieben werden");
    }
    EXPECT_EQ(test::Look(ini), before);
    EXPECT_EQ(dir.Entries(), entries);
  }
}

}  // namespace
}  // namespace zindral
