// The German messages of file errors: built in one place from the operation, the path and the
// system's own description.

#include "file/fileerror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <string>

namespace zindral {
namespace {

TEST(FileError, EachOperationHasItsSentence) {
  const struct {
    FileOperation operation;
    std::string reason;
    std::string message;
  } cases[] = {
      {FileOperation::Open, "", "Datei /a/b.tpl kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden"},
      {FileOperation::Create, "", "Datei \"/a/b.tpl\" kann nicht erstellt werden. Datei oder Verzeichnis nicht gefunden"},
      {FileOperation::Write, "", "In /a/b.tpl kann nicht geschrieben werden. Datei oder Verzeichnis nicht gefunden"},
      {FileOperation::ReadInput, "Größer als 1 MiB", "Die Standardeingabe kann nicht gelesen werden. Größer als 1 MiB"},
      {FileOperation::WriteOutput, "", "In die Standardausgabe kann nicht geschrieben werden. Datei oder Verzeichnis nicht gefunden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const FileError e(c.operation, "/a/x/../b.tpl", ENOENT, c.reason);
    EXPECT_EQ(std::string(e.what()), c.message);
    EXPECT_EQ(e.operation(), c.operation);
    EXPECT_EQ(e.error(), ENOENT);
    EXPECT_EQ(e.path(), "/a/x/../b.tpl");  // kept as given; only the message resolves it
    EXPECT_EQ(e.reason(), c.reason.empty() ? "Datei oder Verzeichnis nicht gefunden" : c.reason);
  }
}

// The reasons are the program's own German texts, whatever the locale: strerror under a German
// LC_MESSAGES and an ASCII LC_CTYPE gives "Ger?t".
TEST(SystemErrorText, GermanWithoutTrailingBlanksOrFullStops) {
  EXPECT_EQ(SystemErrorText(ENOENT), "Datei oder Verzeichnis nicht gefunden");
  EXPECT_EQ(SystemErrorText(ENOSPC), "Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
  EXPECT_EQ(SystemErrorText(EACCES), "Keine Berechtigung");
  EXPECT_EQ(SystemErrorText(EFBIG), "Die Datei ist zu groß");
  EXPECT_EQ(SystemErrorText(-5), "Unbekannter Fehler -5");
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) == nullptr) continue;
    EXPECT_EQ(SystemErrorText(ENOSPC), "Auf dem Gerät ist kein Speicherplatz mehr verfügbar") << name;
  }
  std::setlocale(LC_ALL, locale.c_str());
  for (int err = 1; err < 134; ++err) {
    const std::string text = SystemErrorText(err);
    ASSERT_FALSE(text.empty()) << err;
    EXPECT_NE(text.back(), '.') << err;
    EXPECT_NE(text.back(), ' ') << err;
    EXPECT_EQ(ReadableText(text), text) << err;  // valid UTF-8, one line
    // Every code Linux has, bar the two it leaves unused, has its German text.
    if (err != 41 && err != 58) {
      EXPECT_FALSE(text.starts_with("Unbekannter Fehler")) << err;
    }
  }
}

// Bytes that are not UTF-8 and control characters (a file name in Latin-1, a line break or an
// escape sequence in a name) become U+FFFD, so that every message is valid UTF-8 on one line.
TEST(ReadableText, MakesAnyBytesValidUtf8OnOneLine) {
  EXPECT_EQ(ReadableText("Größe.tpl"), "Größe.tpl");
  EXPECT_EQ(ReadableText("Gr\xF6\xDF" "e.tpl"), "Gr\uFFFD\uFFFDe.tpl");
  EXPECT_EQ(ReadableText("a\nb\x1B[31mc\x7F"), "a\uFFFDb\uFFFD[31mc\uFFFD");
  EXPECT_EQ(ReadableText("\xC2\x85"), "\uFFFD");  // NEL, a C1 control
  EXPECT_EQ(ReadableText("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // a surrogate
  EXPECT_EQ(ReadableText("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(ReadableText("\xE2\x82"), "\uFFFD\uFFFD");
  const FileError e(FileOperation::Open, "/tmp/b\xF6se\n.tpl", ENOENT);
  EXPECT_EQ(std::string(e.what()), "Datei /tmp/b\uFFFDse\uFFFD.tpl kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden");
}

}  // namespace
}  // namespace zindral
