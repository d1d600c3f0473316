#include "parse/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace zindral {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowOpenError(const fs::path& path, int err) {
  throw FileError("Datei " + FullPathText(path) + " kann nicht geöffnet werden. " +
                  SystemErrorText(err));
}

[[noreturn]] void ThrowCreateError(const fs::path& path, int err) {
  throw FileError("Datei \"" + FullPathText(path) + "\" kann nicht erstellt werden. " +
                  SystemErrorText(err));
}

// Closes the descriptor on every way out unless released.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now so that a late write error (reported by close on some file systems) is seen.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Writes all bytes, or returns the errno of the failure (0 on success).
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// Writes, flushes to the disk and closes; returns the errno of the first failure (0 on success).
int WriteSyncClose(FileHandle& file, std::string_view bytes) {
  if (const int err = WriteAll(file.get(), bytes); err != 0) return err;
  if (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS) return errno;
  if (file.Close() != 0 && errno != EINTR) return errno;
  return 0;
}

// A name beside the target that nobody else is using: the target's name, the process id and a
// counter, hidden so that it does not show up in file dialogs while it exists.
fs::path TemporaryName(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  const auto tick = static_cast<unsigned long long>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  std::string base = target.filename().string();
  if (base.size() > 200) base.resize(200);  // the suffix must not push the name past NAME_MAX
  std::string name = "." + base + ".tmp" + std::to_string(::getpid()) + "." +
                     std::to_string(counter++) + "." + std::to_string(tick % 1000000);
  return target.parent_path() / name;
}

// Overwrites the existing file in place; for folders that take no new file.
int OverwriteInPlace(const fs::path& target, std::string_view bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return errno;
  FileHandle file(fd);
  return WriteSyncClose(file, bytes);
}

}  // namespace

// An empty name stands for the current directory itself.
std::string FullPathText(const fs::path& path) {
  std::error_code ec;
  if (path.empty()) {
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string() : (cwd / "").string();
  }
  fs::path full = fs::absolute(path, ec);
  if (ec) return path.string();
  return full.lexically_normal().string();
}

std::string SystemErrorText(int err) {
  std::string text = std::strerror(err);
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  return text;
}

std::string ReadFileBytes(const fs::path& path) {
  if (path.empty()) ThrowOpenError(path, ENOENT);
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowOpenError(path, errno);
  FileHandle file(fd);

  // A folder opens fine on Linux; it must not pass for an empty file.
  struct stat info {};
  if (::fstat(fd, &info) != 0) ThrowOpenError(path, errno);
  if (S_ISDIR(info.st_mode)) ThrowOpenError(path, EISDIR);

  std::string bytes;
  if (S_ISREG(info.st_mode) && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowOpenError(path, errno);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

Text NormaliseLineBreaks(TextView text) {
  Text out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r') {
      out += U"\r\n";
      if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
    } else if (c == U'\n') {
      out += U"\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

LoadedText ReadTextFile(const fs::path& path) {
  const std::string bytes = ReadFileBytes(path);
  LoadedText loaded;
  Text decoded = DecodeBytes(bytes, &loaded.encoding);
  // Most files already have CR LF throughout: then the decoded text is kept instead of copied,
  // which for a large report saves a copy of four bytes per character.
  bool lone = false;
  for (size_t i = 0; i < decoded.size() && !lone; ++i) {
    if (decoded[i] == U'\r') {
      lone = i + 1 == decoded.size() || decoded[i + 1] != U'\n';
      ++i;
    } else {
      lone = decoded[i] == U'\n';
    }
  }
  loaded.text = lone ? NormaliseLineBreaks(decoded) : std::move(decoded);
  return loaded;
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  if (path.empty()) ThrowCreateError(path, ENOENT);
  std::error_code ec;
  fs::path target = fs::absolute(path, ec);
  if (ec) target = path;

  // A link is followed, so the link stays a link and the file it names gets the new content.
  struct stat info {};
  bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists) {
    fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }

  const mode_t mode = exists ? (info.st_mode & 07777) : 0666;
  fs::path temporary;
  int fd;
  int attempts = 0;
  do {
    temporary = TemporaryName(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  } while (fd < 0 && (errno == EINTR || errno == EEXIST) && ++attempts < 100);
  if (fd < 0) {
    const int err = errno;
    if ((err == EACCES || err == EROFS || err == EPERM) && exists && S_ISREG(info.st_mode) &&
        ::access(target.c_str(), W_OK) == 0) {
      if (const int inPlace = OverwriteInPlace(target, bytes); inPlace != 0) {
        ThrowCreateError(path, inPlace);
      }
      return;
    }
    ThrowCreateError(path, err);
  }

  FileHandle file(fd);
  int err = 0;
  if (exists) {
    // The umask may have taken bits away; the new file keeps the old one's mode and, where
    // allowed, its owner.
    if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
      // Only the owner's group or root may hand a file over; keeping ours is fine.
    }
    if (::fchmod(fd, mode) != 0) {
      // The file stays with the umask's mode; the content matters more.
    }
  }
  err = WriteSyncClose(file, bytes);
  if (err == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temporary.c_str());
    ThrowCreateError(path, err);
  }

  // Make the rename itself durable; a folder that cannot be synced is no failure of the save.
  const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

Encoding SaveTextFile(const fs::path& path, TextView text, Encoding encoding) {
  Encoding used = encoding;
  const std::string bytes = EncodeBytes(text, encoding, &used);
  WriteFileAtomically(path, bytes);
  return used;
}

}  // namespace zindral
