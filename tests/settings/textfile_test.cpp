/*
 * Tests how text files are read, decoded, normalised and saved, and how files are written
 * atomically. Read tests check encoding detection on shared data files, complete byte reads, and
 * German error messages built from the absolute path plus the system's reason. Save tests check
 * the exact bytes for each encoding and the UTF-8 fallback. The atomic-write tests check that a
 * write keeps the mode, follows links and leaves no temporary behind. CurrentDirectory makes
 * relative paths resolve inside the scratch folder, and ErrorOf turns a thrown FileError into a
 * string that the expectations compare.
 */
#include "parse/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "file_helpers.h"

namespace zindral {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Converts to UTF-8 so that gtest failure output shows readable characters instead of char32_t
// codes.
std::string U8(TextView text) { return EncodeUtf8(text); }

// Resolves names under the settings folder of the data root named by ZINDRAL_TEST_DATA.
fs::path DataPath(const std::string& name) { return fs::path(ZINDRAL_TEST_DATA) / "settings" / name; }

// Makes a folder the current directory for one test.
class CurrentDirectory {
 public:
  // The old path is saved before changing folders, and the destructor restores it even when an
  // assertion ends the test early.
  explicit CurrentDirectory(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  ~CurrentDirectory() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// Gives the FileError's message, or "no error" when the call returns normally; any other exception
// propagates and fails the test.
template <typename Call>
std::string ErrorOf(Call call) {
  try {
    call();
  } catch (const FileError& e) {
    return e.what();
  }
  return "no error";
}

TEST(ReadTextFile, DetectsTheEncodingAndNormalisesLineBreaks) {
  // All three files must decode to this same text, so the CR-only line in each file has to come
  // out as CR LF too.
  const std::string expected = "Grüße §Datum§ €\r\nzweite Zeile\r\nCR-Zeile\r\nEnde";
  const std::pair<const char*, Encoding> cases[] = {
      {"windows1252.tpl", Encoding::Windows1252},
      {"utf8.tpl", Encoding::Utf8},
      {"utf8bom.tpl", Encoding::Utf8Bom},
  };
  for (const auto& [name, encoding] : cases) {
    const LoadedText loaded = ReadTextFile(DataPath(name));
    EXPECT_EQ(U8(loaded.text), expected) << name;
    EXPECT_EQ(loaded.encoding, encoding) << name;
  }
}

TEST(ReadTextFile, ByteOrderMarkBeforeNonUtf8StaysAsCharacters) {
  // A BOM only counts when the rest is valid UTF-8; otherwise its three bytes decode as U+00EF
  // U+00BB U+00BF.
  const LoadedText loaded = ReadTextFile(DataPath("bom_then_windows1252.tpl"));
  EXPECT_EQ(loaded.encoding, Encoding::Windows1252);
  EXPECT_EQ(U8(loaded.text), "\u00EF\u00BB\u00BFGrüße\r\n");
}

TEST(NormaliseLineBreaks, EveryLoneBreakBecomesCrLf) {
  // Only CR directly followed by LF is one break, so "\n\r" yields two breaks; in "\r\r\n" the
  // first CR is lone and the CR LF after it is kept.
  const std::pair<const char32_t*, const char32_t*> cases[] = {
      {U"", U""},
      {U"abc", U"abc"},
      {U"a\r\nb", U"a\r\nb"},
      {U"a\rb", U"a\r\nb"},
      {U"a\nb", U"a\r\nb"},
      {U"\n\r", U"\r\n\r\n"},
      {U"\r\r\n", U"\r\n\r\n"},
      {U"\r\n\n", U"\r\n\r\n"},
      {U"\n\n", U"\r\n\r\n"},
      {U"end\r", U"end\r\n"},
      {U"\r\n\r\n", U"\r\n\r\n"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(U8(NormaliseLineBreaks(in)), U8(out)) << U8(in);
}

TEST(ReadFileBytes, ReadsEveryByteOfALargeFile) {
  TempDir dir;
  std::string bytes;
  // Since 7 is odd, i * 7 % 256 cycles through all 256 byte values, so every byte value appears in
  // the file.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 256);  // NULs included
  WriteBytes(dir / "big.bin", bytes);
  EXPECT_EQ(ReadFileBytes(dir / "big.bin"), bytes);
  WriteBytes(dir / "empty", "");
  EXPECT_EQ(ReadFileBytes(dir / "empty"), "");
}

TEST(ReadFileBytes, ErrorsNameTheFullPathAndTheReason) {
  TempDir dir;
  fs::create_directory(dir / "folder.tpl");
  // Relative names resolve here, so each message carries base; ".." is folded even through a
  // missing "sub", and the empty path yields base plus "/".
  CurrentDirectory inside(dir.path());
  const std::string base = dir.path().string();
  EXPECT_EQ(ErrorOf([] { ReadFileBytes("default.tpl"); }),
            "Datei " + base + "/default.tpl kann nicht geöffnet werden. No such file or directory");
  EXPECT_EQ(ErrorOf([] { ReadFileBytes("sub/../x.tpl"); }),
            "Datei " + base + "/x.tpl kann nicht geöffnet werden. No such file or directory");
  EXPECT_EQ(ErrorOf([] { ReadFileBytes("folder.tpl"); }),
            "Datei " + base + "/folder.tpl kann nicht geöffnet werden. Is a directory");
  EXPECT_EQ(ErrorOf([] { ReadFileBytes(""); }),
            "Datei " + base + "/ kann nicht geöffnet werden. No such file or directory");
  EXPECT_EQ(ErrorOf([] { ReadTextFile("default.tpl"); }),
            "Datei " + base + "/default.tpl kann nicht geöffnet werden. No such file or directory");
}

TEST(SystemErrorText, DropsTrailingBlanksAndFullStops) {
  EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
  // Checks every errno from 1 to 133: each text must be non-empty with no trailing full stop or
  // blank.
  for (int err = 1; err < 134; ++err) {
    const std::string text = SystemErrorText(err);
    ASSERT_FALSE(text.empty()) << err;
    EXPECT_NE(text.back(), '.') << err;
    EXPECT_NE(text.back(), ' ') << err;
  }
}

TEST(SaveTextFile, RoundTripsInEachEncoding) {
  // U+0081 and U+009D are expected as the single bytes 0x81 and 0x9D in Windows-1252, and they
  // must read back unchanged.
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
    // SaveTextFile returns the encoding it actually wrote.
    EXPECT_EQ(SaveTextFile(file, text, encoding), encoding);
    EXPECT_EQ(ReadBytes(file), bytes);
    const LoadedText loaded = ReadTextFile(file);
    EXPECT_EQ(loaded.text, text);
    EXPECT_EQ(loaded.encoding, encoding);
  }
}

TEST(SaveTextFile, FallsBackToUtf8WhenACharacterDoesNotFit) {
  TempDir dir;
  const auto file = dir / "post.tpl";
  // U+65E5 has no Windows-1252 byte, so the whole file, ä included, becomes UTF-8 without a BOM.
  EXPECT_EQ(SaveTextFile(file, U"ä\u65E5", Encoding::Windows1252), Encoding::Utf8);
  EXPECT_EQ(ReadBytes(file), "\xC3\xA4\xE6\x97\xA5");
}

TEST(WriteFileAtomically, ReplacesTheContentAndKeepsTheMode) {
  TempDir dir;
  const auto file = dir / "a.tpl";
  // The longer old content shows that no leftover bytes survive the replacement, and Entries shows
  // that no temporary remains.
  WriteBytes(file, "old content that is longer");
  fs::permissions(file, fs::perms(0640));
  WriteFileAtomically(file, "new");
  EXPECT_EQ(ReadBytes(file), "new");
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.tpl"});
}

TEST(WriteFileAtomically, NewFileTakesTheUmask) {
  TempDir dir;
  // With a creation mode of 0666, mask 027 gives 0666 & ~027 = 0640; the old mask is restored
  // right after so later tests keep it.
  const mode_t mask = ::umask(027);
  WriteFileAtomically(dir / "new.tpl", "x");
  ::umask(mask);
  EXPECT_EQ(fs::status(dir / "new.tpl").permissions(), fs::perms(0640));
}

TEST(WriteFileAtomically, WritesThroughALink) {
  TempDir dir;
  fs::create_directory(dir / "real");
  WriteBytes(dir / "real" / "a.tpl", "old");
  // The link is relative, and afterwards it must still be a link, with only its target replaced
  // and no temporary beside it.
  fs::create_symlink("real/a.tpl", dir / "link.tpl");
  WriteFileAtomically(dir / "link.tpl", "new");
  EXPECT_TRUE(fs::is_symlink(dir / "link.tpl"));
  EXPECT_EQ(ReadBytes(dir / "real" / "a.tpl"), "new");
  EXPECT_EQ(test::Entries(dir / "real"), std::vector<std::string>{"a.tpl"});
}

TEST(WriteFileAtomically, FailuresNameTheFullPathAndLeaveNoTemporary) {
  TempDir dir;
  fs::create_directory(dir / "folder.tpl");
  CurrentDirectory inside(dir.path());
  const std::string base = dir.path().string();
  // Write errors quote the path, whereas read errors do not.
  EXPECT_EQ(ErrorOf([] { WriteFileAtomically("folder.tpl", "x"); }),
            "Datei \"" + base + "/folder.tpl\" kann nicht erstellt werden. Is a directory");
  EXPECT_EQ(ErrorOf([] { SaveTextFile("missing/a.tpl", U"x", Encoding::Windows1252); }),
            "Datei \"" + base + "/missing/a.tpl\" kann nicht erstellt werden. No such file or directory");
  EXPECT_TRUE(fs::is_empty(dir / "folder.tpl"));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"folder.tpl"});
}

// Permissions do not stop root, so this runs as "nobody" when the tests run as root.
TEST(WriteFileAtomically, ReadOnlyFolder) {
  TempDir dir;
  const auto folder = dir / "ro";
  fs::create_directory(folder);
  WriteBytes(folder / "locked.tpl", "locked");
  WriteBytes(folder / "open.tpl", "open");
  fs::permissions(folder / "locked.tpl", fs::perms(0444));
  fs::permissions(folder / "open.tpl", fs::perms(0666));
  // Mode 0555 on the folder stops every new entry, so no temporary can be made there.
  fs::permissions(folder, fs::perms(0555));

  // All three calls run in one unprivileged process, and their results are joined by "|" into the
  // single string it can return.
  const auto outcome = test::RunUnprivileged([&]() -> std::string {
    std::string result = ErrorOf([&] { WriteFileAtomically(folder / "locked.tpl", "new"); }) + "|";
    result += ErrorOf([&] { WriteFileAtomically(folder / "fresh.tpl", "new"); }) + "|";
    return result + ErrorOf([&] { WriteFileAtomically(folder / "open.tpl", "new"); });
  });
  // An empty outcome means root could not be given up.
  if (!outcome) GTEST_SKIP() << "cannot drop root privileges here";
  const std::string base = folder.string();
  EXPECT_EQ(*outcome, "Datei \"" + base + "/locked.tpl\" kann nicht erstellt werden. Permission denied|"
                      "Datei \"" + base + "/fresh.tpl\" kann nicht erstellt werden. Permission denied|"
                      "no error");
  EXPECT_EQ(ReadBytes(folder / "locked.tpl"), "locked");
  EXPECT_EQ(ReadBytes(folder / "open.tpl"), "new");  // overwritten in place
  // Neither the failed writes nor the in-place one left an entry behind.
  EXPECT_EQ(test::Entries(folder), (std::vector<std::string>{"locked.tpl", "open.tpl"}));
}

}  // namespace
}  // namespace zindral
