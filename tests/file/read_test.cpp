// Reading files: only regular files, never a hang, each kind within its size limit, and errors
// that keep their cause.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "file/readfile.h"
#include "support/file_helpers.h"

namespace zindral {
namespace {

namespace fs = std::filesystem;
using test::CurrentDirectory;
using test::TempDir;
using test::WriteBytes;

// Creates a Unix socket node by binding a fresh socket to the path; the node stays on disk after
// the descriptor is closed, which is all the refusal case needs.
void MakeSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At most sizeof sun_path - 1 bytes are copied, so the last byte of the zeroed address stays a
  // terminator; a longer path would be cut short.
  path.string().copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

// A file of size bytes that takes no room on the disk.
void MakeSparse(const fs::path& path, size_t size) {
  // resize_file pads the empty file with zero bytes, so reading it yields only NULs, which the
  // test at the limit relies on.
  WriteBytes(path, "");
  fs::resize_file(path, size);
}

// One refusal: name tags failures, make builds the path inside a fresh folder, kind picks the size
// limit, error is the expected errno and reason is the text after the fixed "cannot be opened"
// part of the message.
struct Refusal {
  const char* name;
  std::function<fs::path(const TempDir&)> make;
  FileKind kind;
  int error;
  std::string reason;
};

// Every kind of file that is not read: refused at once with its cause, the FIFO included
// (which a blocking open would wait on for ever; ctest's timeout would show that).
TEST(ReadFileBytes, RefusesWhatIsNotARegularFileOrTooLarge) {
  // Shared reasons: a FIFO reached directly or through a link gives the same text, and so do both
  // devices.
  const std::string fifo = "Keine gewöhnliche Datei, sondern eine benannte Pipe";
  const std::string device = "Keine gewöhnliche Datei, sondern ein Gerät";
  const Refusal cases[] = {
      {"missing", [](const TempDir& d) { return d / "none.tpl"; }, FileKind::Template, ENOENT,
       "Datei oder Verzeichnis nicht gefunden"},
      {"folder",
       [](const TempDir& d) {
         fs::create_directory(d / "f.tpl");
         return d / "f.tpl";
       },
       FileKind::Template, EISDIR, "Ist ein Verzeichnis"},
      {"fifo",
       [](const TempDir& d) {
         ::mkfifo((d / "p.tpl").c_str(), 0644);
         return d / "p.tpl";
       },
       FileKind::Template, EINVAL, fifo},
      {"link to a fifo",
       [](const TempDir& d) {
         ::mkfifo((d / "p").c_str(), 0644);
         fs::create_symlink("p", d / "l.tpl");
         return d / "l.tpl";
       },
       FileKind::Template, EINVAL, fifo},
      {"socket",
       [](const TempDir& d) {
         MakeSocket(d / "s");
         return d / "s";
       },
       FileKind::Report, EINVAL, "Keine gewöhnliche Datei, sondern ein Socket"},
      {"/dev/zero", [](const TempDir&) { return fs::path("/dev/zero"); }, FileKind::Report, EINVAL, device},
      {"/dev/null", [](const TempDir&) { return fs::path("/dev/null"); }, FileKind::Settings, EINVAL, device},
      {"report past 64 MiB",
       [](const TempDir& d) {
         // (64u << 20) + 1 = 67108865, one byte past the limit; each size case exceeds its kind's
         // limit by exactly one byte.
         MakeSparse(d / "r", (64u << 20) + 1);
         return d / "r";
       },
       FileKind::Report, EFBIG, "Größer als 64 MiB"},
      {"template past 16 MiB",
       [](const TempDir& d) {
         MakeSparse(d / "t", (16u << 20) + 1);
         return d / "t";
       },
       FileKind::Template, EFBIG, "Größer als 16 MiB"},
      {"settings past 1 MiB",
       [](const TempDir& d) {
         MakeSparse(d / "i", (1u << 20) + 1);
         return d / "i";
       },
       FileKind::Settings, EFBIG, "Größer als 1 MiB"},
  };
  // A new TempDir per case keeps names such as p.tpl from meeting an earlier case's leftovers.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = c.make(dir);
    try {
      ReadFileBytes(path, c.kind);
      // Reached only if ReadFileBytes returned, meaning a refused file was read.
      ADD_FAILURE() << "read";
    } catch (const FileError& e) {
      EXPECT_EQ(e.operation(), FileOperation::Open);
      // The error keeps the path exactly as passed, so a link is reported under its own name, not
      // its target's.
      EXPECT_EQ(e.path(), path);
      EXPECT_EQ(e.error(), c.error);
      EXPECT_EQ(std::string(e.what()), "Datei " + path.string() + " kann nicht geöffnet werden. " + c.reason);
    }
  }
}

TEST(ReadFileBytes, ReadsEveryByteUpToTheLimit) {
  TempDir dir;
  std::string bytes;
  // Since 7 and 256 share no factor, i * 7 % 256 runs through all 256 byte values, so NULs and
  // high bytes are both checked.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 256);  // NULs included
  WriteBytes(dir / "big.bin", bytes);
  EXPECT_EQ(ReadFileBytes(dir / "big.bin", FileKind::Report), bytes);
  WriteBytes(dir / "empty", "");
  EXPECT_EQ(ReadFileBytes(dir / "empty", FileKind::Template), "");
  // A file of exactly MaxFileSize bytes is still read; compared with 1 MiB of NULs, this pins the
  // Settings limit as inclusive.
  MakeSparse(dir / "limit", MaxFileSize(FileKind::Settings));
  EXPECT_EQ(ReadFileBytes(dir / "limit", FileKind::Settings), std::string(1u << 20, '\0'));
}

TEST(ReadFileBytes, MessagesNameTheFullPath) {
  TempDir dir;
  // The names below are relative, so they resolve inside dir, and each message must show the
  // absolute form.
  CurrentDirectory inside(dir.path());
  const std::string base = dir.path().string();
  // The shown path is normalized by name alone: "sub/../x.tpl" becomes base/x.tpl although sub
  // does not exist, and the empty name becomes base followed by "/".
  const std::pair<const char*, std::string> cases[] = {
      {"default.tpl", base + "/default.tpl"},
      {"sub/../x.tpl", base + "/x.tpl"},
      {"", base + "/"},
  };
  for (const auto& [name, shown] : cases) {
    try {
      ReadFileBytes(name, FileKind::Template);
      ADD_FAILURE() << name;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Datei " + shown + " kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden");
    }
  }
}

// Permissions do not stop root, so this runs as "nobody" when the tests run as root.
TEST(ReadFileBytes, UnreadableFile) {
  TempDir dir;
  WriteBytes(dir / "secret.tpl", "x");
  // Mode 0200 lets the owner write but not read, so opening for reading fails with EACCES.
  fs::permissions(dir / "secret.tpl", fs::perms(0200));
  const auto outcome = test::RunUnprivileged([&]() -> std::string {
    try {
      ReadFileBytes(dir / "secret.tpl", FileKind::Template);
    } catch (const FileError& e) {
      return std::to_string(e.error()) + " " + e.what();
    }
    return "read";
  });
  // An empty outcome means privileges could not be dropped, so nothing was tested.
  if (!outcome) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(*outcome, std::to_string(EACCES) + " Datei " + (dir / "secret.tpl").string() +
                          " kann nicht geöffnet werden. Keine Berechtigung");
}

TEST(ReadInputBytes, ReadsAPipeAndStopsAtTheLimit) {
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  // Closing the write end after nine bytes gives the reader end-of-file; the CR LF must come back
  // unchanged.
  ASSERT_EQ(::write(channel[1], "Bericht\r\n", 9), 9);
  ::close(channel[1]);
  EXPECT_EQ(ReadInputBytes(channel[0], FileKind::Report), "Bericht\r\n");
  ::close(channel[0]);

  // An endless input (standard input from /dev/zero) ends at the limit, not when memory does.
  const int zero = ::open("/dev/zero", O_RDONLY);
  try {
    // /dev/zero never ends, so this only returns by throwing once more than the Settings limit has
    // been read; the message names standard input instead of a path.
    ReadInputBytes(zero, FileKind::Settings);
    ADD_FAILURE() << "read";
  } catch (const FileError& e) {
    EXPECT_EQ(e.operation(), FileOperation::ReadInput);
    EXPECT_EQ(e.error(), EFBIG);
    EXPECT_EQ(std::string(e.what()), "Die Standardeingabe kann nicht gelesen werden. Größer als 1 MiB");
  }
  ::close(zero);
}

}  // namespace
}  // namespace zindral
