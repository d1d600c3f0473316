#include "file/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "file/bigmemory.h"
#include "file/descriptor.h"

namespace zindral {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::string TooLargeReason(FileKind kind) {
  return "Größer als " + std::to_string(MaxFileSize(kind) / kMiB) + " MiB";
}

// Appends up to limit + 1 bytes from fd to bytes, so that a source past the limit is seen as
// such without reading it all. Returns the errno of a failed read, else 0.
int ReadUpTo(int fd, std::size_t limit, std::string& bytes) {
  char buffer[65536];
  while (bytes.size() <= limit) {
    const std::size_t want = std::min(sizeof buffer, limit + 1 - bytes.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (CallAgain(fd, POLLIN)) continue;
      return errno;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

std::size_t MaxFileSize(FileKind kind) {
  switch (kind) {
    case FileKind::Report:
      return 64 * kMiB;
    case FileKind::Template:
      return 16 * kMiB;
    case FileKind::Settings:
      return 1 * kMiB;
  }
  return 0;
}

std::string NotRegularReason(unsigned mode) {
  if (S_ISFIFO(mode)) return "Keine gewöhnliche Datei, sondern eine benannte Pipe";
  if (S_ISSOCK(mode)) return "Keine gewöhnliche Datei, sondern ein Socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "Keine gewöhnliche Datei, sondern ein Gerät";
  return "Keine gewöhnliche Datei";
}

std::string ReadFileBytes(const fs::path& path, FileKind kind) {
  const auto fail = [&](int err, std::string reason = {}) {
    throw FileError(FileOperation::Open, path, err, std::move(reason));
  };
  if (path.empty()) fail(ENOENT);

  // Looked at before opening, so that opening a device has no effect on it.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) fail(errno);
  if (S_ISDIR(info.st_mode)) fail(EISDIR);
  if (!S_ISREG(info.st_mode)) fail(EINVAL, NotRegularReason(info.st_mode));

  // Without blocking: a FIFO put in its place meanwhile would otherwise wait for a writer.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) fail(errno);
  Descriptor file(fd);
  if (::fstat(fd, &info) != 0) fail(errno);
  if (S_ISDIR(info.st_mode)) fail(EISDIR);
  if (!S_ISREG(info.st_mode)) fail(EINVAL, NotRegularReason(info.st_mode));

  const std::size_t limit = MaxFileSize(kind);
  if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > limit)
    fail(EFBIG, TooLargeReason(kind));
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  AdviseHugePages(bytes.data(), bytes.capacity());
  if (const int err = ReadUpTo(fd, limit, bytes); err != 0) fail(err);
  if (bytes.size() > limit) fail(EFBIG, TooLargeReason(kind));  // it grew while being read
  return bytes;
}

std::string ReadInputBytes(int fd, FileKind kind) {
  const std::size_t limit = MaxFileSize(kind);
  std::string bytes;
  if (const int err = ReadUpTo(fd, limit, bytes); err != 0) {
    throw FileError(FileOperation::ReadInput, {}, err);
  }
  if (bytes.size() > limit) throw FileError(FileOperation::ReadInput, {}, EFBIG, TooLargeReason(kind));
  return bytes;
}

}  // namespace zindral
