/*
 * Tests how the program decides where settings, user templates and shipped files live, and how
 * loading, saving, dialog-folder setup and template lookup use those places. The Installed fixture
 * builds a scratch tree with a program folder and a shipped folder, points the XDG variables into
 * the tree and makes the work folder current. Environment and TearDown put the variables and
 * current directory back, so each test starts from the same state. Most tests call Find, so the
 * bin folder counts as read-only and, lacking a zindral.ini, as installed.
 */
#include "settings/places.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "support/file_helpers.h"
#include "parse/codec.h"
#include "settings/settings.h"

namespace zindral {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using test::U8;

// Sets environment variables for one test and puts the old values back afterwards.
class Environment {
 public:
  // Only the value from before the first change is saved. Later calls for the same name keep it,
  // so the destructor restores the original and not an in-between value.
  void Set(const std::string& name, const std::optional<std::string>& value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  // Variables that did not exist before are unset again rather than left empty.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Writability probes handed to FindPlaces in place of a real check of the folder.
bool Never(const fs::path&) { return false; }
bool Always(const fs::path&) { return true; }

// An installed tree in a scratch folder: prefix/bin holds the program, prefix/share/zindral the
// shipped files; home/config and home/data stand for the XDG folders.
class Installed : public ::testing::Test {
 protected:
  TempDir root;
  Environment env;
  // Members are initialised in declaration order, so root already exists when these paths are
  // built from it.
  fs::path bin = root / "prefix/bin";
  fs::path shipped = root / "prefix/share/zindral";
  fs::path config = root / "home/config";
  fs::path data = root / "home/data";
  fs::path work = root / "work";
  // Taken when the fixture is constructed, before SetUp moves into the work folder.
  fs::path oldCwd = fs::current_path();

  void SetUp() override {
    fs::create_directories(bin);
    fs::create_directories(shipped);
    fs::create_directories(work);
    // Only two colour slots are given, one of them empty, and a comment line leads. Later tests
    // check that empty and missing colours differ and that the comment survives the first save.
    WriteBytes(shipped / "zindral.ini", "; Farben\r\n[kl Trans]\r\ncolor=#3A9AD9\r\n\r\n[Beute Metall]\r\ncolor=\r\n");
    WriteBytes(shipped / "default.tpl", "shipped default");
    env.Set("XDG_CONFIG_HOME", config.string());
    env.Set("XDG_DATA_HOME", data.string());
    // Relative template names in TemplateLookup resolve against this folder.
    fs::current_path(work);
  }
  void TearDown() override { fs::current_path(oldCwd); }

  Places Find() { return FindPlaces(bin, Never); }
};

TEST_F(Installed, OnlyAFolderWithoutSettingsThatCannotBeWrittenCountsAsInstalled) {
  struct Case {
    const char* name;
    bool iniBeside;
    bool writable;
    bool installed;
  };
  // Only the last row is installed: a zindral.ini beside the program or a writable folder makes it
  // portable.
  for (const Case& c : {Case{"unpacked or build folder", false, true, false},
                        Case{"read-only with zindral.ini", true, false, false},
                        Case{"writable with zindral.ini", true, true, false},
                        Case{"read-only without zindral.ini", false, false, true}}) {
    SCOPED_TRACE(c.name);
    // Clears the previous iteration's file; fs::remove does not throw when the file is absent.
    fs::remove(bin / "zindral.ini");
    if (c.iniBeside) WriteBytes(bin / "zindral.ini", "");
    const Places p = FindPlaces(bin, c.writable ? Always : Never);
    EXPECT_EQ(p.installed, c.installed);
    if (c.installed) {
      EXPECT_EQ(p.settingsFile, config / "zindral/zindral.ini");
      EXPECT_EQ(p.dialogFolder, data / "zindral/templates");
      EXPECT_EQ(p.shippedFolder, shipped);
      EXPECT_EQ(p.shippedSettings, shipped / "zindral.ini");
    } else {
      EXPECT_EQ(p.settingsFile, bin / "zindral.ini");
      EXPECT_EQ(p.dialogFolder, bin);
      EXPECT_TRUE(p.shippedFolder.empty());
      EXPECT_TRUE(p.shippedSettings.empty());
    }
  }
}

TEST_F(Installed, XdgVariablesAndTheirFallbacks) {
  inirec settings;
  const std::string home = (root / "home").string();
  struct Case {
    const char* name;
    std::optional<std::string> configHome, dataHome;
    fs::path settings, dialogs;
  };
  // An unset, empty or relative variable falls back to HOME/.config and HOME/.local/share.
  for (const Case& c : {
           Case{"both set", config.string(), data.string(), config / "zindral/zindral.ini",
                data / "zindral/templates"},
           Case{"unset", std::nullopt, std::nullopt, root / "home/.config/zindral/zindral.ini",
                root / "home/.local/share/zindral/templates"},
           Case{"empty", "", "", root / "home/.config/zindral/zindral.ini",
                root / "home/.local/share/zindral/templates"},
           Case{"relative ones are ignored", "conf", "dat", root / "home/.config/zindral/zindral.ini",
                root / "home/.local/share/zindral/templates"},
       }) {
    SCOPED_TRACE(c.name);
    // Set again on each pass, but Environment keeps only the first saved value.
    env.Set("HOME", home);
    env.Set("XDG_CONFIG_HOME", c.configHome);
    env.Set("XDG_DATA_HOME", c.dataHome);
    const Places p = Find();
    EXPECT_TRUE(p.installed);
    EXPECT_EQ(p.settingsFile, c.settings);
    EXPECT_EQ(p.dialogFolder, c.dialogs);
  }
}

TEST_F(Installed, ColoursComeFromTheShippedFileUntilTheUserHasOne) {
  inirec settings;
  settings = LoadSettings(Find()).settings;
  // Slot 0 takes the shipped colour. The shipped empty colour stays empty, and slot 1, absent from
  // the shipped file, gets #000000.
  EXPECT_EQ(U8(settings.Styles[0].Color), "#3A9AD9");
  EXPECT_EQ(U8(settings.Styles[SlotBeuteMetall].Color), "");
  EXPECT_EQ(U8(settings.Styles[1].Color), "#000000");
  EXPECT_EQ(U8(settings.Template), "default.tpl");

  fs::create_directories(config / "zindral");
  WriteBytes(config / "zindral/zindral.ini", "[Options]\r\nTemplate=meins.tpl\r\nShow=0\r\n");
  settings = LoadSettings(Find()).settings;
  // With a user file present, the shipped colours are ignored entirely.
  EXPECT_EQ(U8(settings.Styles[0].Color), "#000000");  // the user's file alone counts now
  EXPECT_EQ(U8(settings.Template), "meins.tpl");
  EXPECT_EQ(settings.Show, 0);
}

TEST_F(Installed, FirstSaveCreatesTheFolderAndKeepsTheShippedColours) {
  inirec settings;
  const Places p = Find();
  settings = LoadSettings(p).settings;
  settings.Template = U"kurz.tpl";
  // The first save copies the shipped file's bytes and appends the Options section.
  // WideWindowWidth yields Show=1 here, while width 445 below yields Show=0.
  SaveSettings(settings, WideWindowWidth, p);
  EXPECT_EQ(ReadBytes(p.settingsFile),
            "; Farben\r\n[kl Trans]\r\ncolor=#3A9AD9\r\n\r\n[Beute Metall]\r\ncolor=\r\n"
            "[Options]\r\nTemplate=kurz.tpl\r\nShow=1\r\n");
  // The shipped file is left unchanged.
  EXPECT_EQ(ReadBytes(shipped / "zindral.ini").find("Options"), std::string::npos);

  // From then on the user's file is the one read and written.
  WriteBytes(shipped / "zindral.ini", "[kl Trans]\r\ncolor=#111111\r\n");
  settings.Template = U"lang.tpl";
  SaveSettings(settings, 445, p);
  // #3A9AD9 survives although the shipped file now says #111111, so the second save started from
  // the user's file.
  EXPECT_EQ(ReadBytes(p.settingsFile),
            "; Farben\r\n[kl Trans]\r\ncolor=#3A9AD9\r\n\r\n[Beute Metall]\r\ncolor=\r\n"
            "[Options]\r\nTemplate=lang.tpl\r\nShow=0\r\n");
}

TEST_F(Installed, FirstSaveWithoutAShippedFileWritesTheOptionsAlone) {
  inirec settings;
  fs::remove(shipped / "zindral.ini");
  settings.Template = U"default.tpl";
  SaveSettings(settings, WideWindowWidth, Find());
  // With nothing to copy, the new file holds the Options section alone, and its folder is created.
  EXPECT_EQ(ReadBytes(config / "zindral/zindral.ini"), "[Options]\r\nTemplate=default.tpl\r\nShow=1\r\n");
}

TEST_F(Installed, ConfigFolderThatCannotBeMadeThrowsTheSettingsMessage) {
  inirec settings;
  fs::create_directories(root / "home");
  WriteBytes(root / "home/file", "x");  // a regular file stops the folder even for root
  // The config folder would have to be made under a regular file, so creating it fails.
  env.Set("XDG_CONFIG_HOME", (root / "home/file").string());
  const Places p = Find();
  try {
    SaveSettings(settings, WideWindowWidth, p);
    FAIL() << "no error";
  } catch (const FileError& e) {
    // The message names the settings file and ends with the system's reason, and the file in the
    // way is not touched.
    EXPECT_EQ(std::string(e.what()), "In " + p.settingsFile.string() + " kann nicht geschrieben werden. Ist kein Verzeichnis");
  }
  EXPECT_EQ(ReadBytes(root / "home/file"), "x");
}

TEST_F(Installed, DialogFolderIsMadeWithALinkToTheShippedTemplates) {
  const Places p = Find();
  EXPECT_EQ(PrepareDialogFolder(p), data / "zindral/templates");
  EXPECT_TRUE(fs::is_directory(p.dialogFolder));
  // The link points at the shipped folder itself, so its templates read through it.
  EXPECT_EQ(fs::read_symlink(p.dialogFolder / "Beispiele"), shipped);
  EXPECT_EQ(ReadBytes(p.dialogFolder / "Beispiele/default.tpl"), "shipped default");
  // A second call finds the folder and link in place and adds nothing else.
  EXPECT_EQ(PrepareDialogFolder(p), p.dialogFolder);  // a second time changes nothing
  EXPECT_EQ(test::Entries(p.dialogFolder), std::vector<std::string>{"Beispiele"});
}

TEST_F(Installed, DialogFolderLinkLeavesTheUsersOwnEntryAndMendsADanglingOne) {
  const Places p = Find();
  fs::create_directories(p.dialogFolder / "Beispiele");
  WriteBytes(p.dialogFolder / "Beispiele/eigene.tpl", "meins");
  PrepareDialogFolder(p);
  // A real folder of the user's under that name is kept, not replaced by a link.
  EXPECT_FALSE(fs::is_symlink(p.dialogFolder / "Beispiele"));
  EXPECT_EQ(ReadBytes(p.dialogFolder / "Beispiele/eigene.tpl"), "meins");

  fs::remove_all(p.dialogFolder / "Beispiele");
  fs::create_directory_symlink(root / "moved/away", p.dialogFolder / "Beispiele");
  PrepareDialogFolder(p);
  // A link whose target no longer exists is replaced by one to the shipped folder.
  EXPECT_EQ(fs::read_symlink(p.dialogFolder / "Beispiele"), shipped);
}

TEST_F(Installed, PortableDialogFolderIsTheExecutablesAndNothingIsMade) {
  const Places p = FindPlaces(bin, Always);
  EXPECT_EQ(PrepareDialogFolder(p), bin);
  // The portable case returns the program folder and creates no data folder.
  EXPECT_FALSE(fs::exists(data));
}

TEST_F(Installed, TemplateLookup) {
  const fs::path user = data / "zindral/templates";
  fs::create_directories(user);
  WriteBytes(work / "hier.tpl", "");
  WriteBytes(user / "hier.tpl", "");
  WriteBytes(shipped / "hier.tpl", "");
  WriteBytes(user / "eigen.tpl", "");
  WriteBytes(shipped / "eigen.tpl", "");
  WriteBytes(root / "anderswo.tpl", "");
  struct Case {
    const char* name;
    bool installed;
    std::string templateName;
    fs::path found;
  };
  for (const Case& c : {
           // The search order is current directory, then the user's template folder, then the
           // shipped folder. A hit in the current directory stays the relative name. A miss
           // returns the name unchanged, and names with any folder part are not searched.
           Case{"current directory first", true, "hier.tpl", "hier.tpl"},
           Case{"then the user's folder", true, "eigen.tpl", user / "eigen.tpl"},
           Case{"then the shipped ones", true, "default.tpl", shipped / "default.tpl"},
           Case{"nowhere: the bare name", true, "fehlt.tpl", "fehlt.tpl"},
           Case{"empty name", true, "", ""},
           Case{"a folder in the name", true, (root / "default.tpl").string(), root / "default.tpl"},
           Case{"relative folder", true, "sub/default.tpl", "sub/default.tpl"},
           Case{"portable: the name alone", false, "default.tpl", "default.tpl"},
       }) {
    SCOPED_TRACE(c.name);
    const Places p = c.installed ? Find() : FindPlaces(bin, Always);
    // DecodeUtf8 turns the test's UTF-8 string into the program's text type.
    EXPECT_EQ(FindTemplate(p, DecodeUtf8(c.templateName)), c.found);
  }
}

TEST(PortablePlaces, LieBesideTheRunningProgramWhateverTheCurrentDirectory) {
  TempDir dir;
  fs::path folder;
  {
    test::CurrentDirectory inside(dir.path());
    // Read while another folder is current, to show the result does not depend on it.
    folder = ExecutableDirectory();
  }
  EXPECT_TRUE(folder.is_absolute());
  // The test program itself is named settings_tests, so its own file must lie in that folder.
  EXPECT_TRUE(fs::exists(folder / "settings_tests")) << folder;
  const Places p = PortablePlaces(folder);
  EXPECT_FALSE(p.installed);
  EXPECT_EQ(p.settingsFile, folder / "zindral.ini");
  EXPECT_EQ(p.dialogFolder, folder);
}

TEST(ExecutableFolderWritable, RootCountsAnInstalledTreeAsReadOnly) {
  // Only root can write every folder, so only root sees the share/zindral rule below.
  if (::geteuid() != 0) GTEST_SKIP() << "only root writes every folder";
  TempDir root;
  fs::create_directories(root / "bin");
  EXPECT_TRUE(ExecutableFolderWritable(root / "bin"));
  fs::create_directories(root / "share/zindral");
  // For root the same folder turns read-only once share/zindral exists beside it, which marks an
  // installed tree.
  EXPECT_FALSE(ExecutableFolderWritable(root / "bin"));
}

TEST(ExecutableFolderWritable, AnOrdinaryUserAsksTheFolder) {
  TempDir root;
  fs::create_directories(root / "open");
  fs::create_directories(root / "closed");
  fs::create_directories(root / "share/zindral");  // makes no difference for a user
  // Set explicitly so the result does not depend on the umask.
  fs::permissions(root / "open", fs::perms(0777));
  fs::permissions(root / "closed", fs::perms(0555));
  // The check runs without root privileges; an empty result means they could not be dropped, and
  // the test is skipped.
  const auto result = test::RunUnprivileged([&]() -> std::string {
    return std::string(ExecutableFolderWritable(root / "open") ? "w" : "-") +
           (ExecutableFolderWritable(root / "closed") ? "w" : "-");
  });
  if (!result) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(*result, "w-");
}

}  // namespace
}  // namespace zindral
