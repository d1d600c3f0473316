// The German messages of file errors: built in one place from the operation, the path and the
// system's own description.

#include "file/fileerror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace zindral {
namespace {

TEST(FileError, EachOperationHasItsSentence) {
  const struct {
    FileOperation operation;
    std::string reason;
    std::string message;
  } cases[] = {
      {FileOperation::Open, "", "Datei /a/b.tpl kann nicht geöffnet werden. No such file or directory"},
      {FileOperation::Create, "", "Datei \"/a/b.tpl\" kann nicht erstellt werden. No such file or directory"},
      {FileOperation::Write, "", "In /a/b.tpl kann nicht geschrieben werden"},
      {FileOperation::ReadInput, "Größer als 1 MiB", "Die Standardeingabe kann nicht gelesen werden. Größer als 1 MiB"},
      {FileOperation::WriteOutput, "", "In die Standardausgabe kann nicht geschrieben werden. No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const FileError e(c.operation, "/a/x/../b.tpl", ENOENT, c.reason);
    EXPECT_EQ(std::string(e.what()), c.message);
    EXPECT_EQ(e.operation(), c.operation);
    EXPECT_EQ(e.error(), ENOENT);
    EXPECT_EQ(e.path(), "/a/x/../b.tpl");  // kept as given; only the message resolves it
  }
}

TEST(SystemErrorText, DropsTrailingBlanksAndFullStops) {
  EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
  for (int err = 1; err < 134; ++err) {
    const std::string text = SystemErrorText(err);
    ASSERT_FALSE(text.empty()) << err;
    EXPECT_NE(text.back(), '.') << err;
    EXPECT_NE(text.back(), ' ') << err;
  }
}

}  // namespace
}  // namespace zindral
