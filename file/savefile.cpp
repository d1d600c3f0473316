#include "file/savefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "file/descriptor.h"
#include "file/readfile.h"

namespace zindral {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const fs::path& path, int err, std::string reason = {}) {
  throw FileError(FileOperation::Create, path, err, std::move(reason));
}

struct Target {
  fs::path file;  // the regular file to replace, links followed
  bool exists = false;
  struct stat info {};
};

// Follows links from path to the file they name; refuses whatever is not a regular file or
// a name for a new one.
Target ResolveTarget(const fs::path& path) {
  Target target;
  std::error_code ec;
  target.file = fs::absolute(path, ec);
  if (ec) target.file = path;
  for (int hops = 0;; ++hops) {
    if (hops > 40) Refuse(path, ELOOP);
    if (::lstat(target.file.c_str(), &target.info) != 0) {
      if (errno == ENOENT && hops > 0) Refuse(path, ENOENT, "Der Link zeigt auf keine vorhandene Datei");
      if (errno == ENOENT) return target;  // a new file
      Refuse(path, errno);
    }
    if (S_ISREG(target.info.st_mode)) {
      target.exists = true;
      return target;
    }
    if (S_ISDIR(target.info.st_mode)) Refuse(path, EISDIR);
    if (!S_ISLNK(target.info.st_mode)) Refuse(path, EINVAL, NotRegularReason(target.info.st_mode));
    const fs::path next = fs::read_symlink(target.file, ec);
    if (ec) Refuse(path, ec.value());
    // Left for the system to resolve: ".." after a linked folder leads out of the folder the
    // link points to, which folding the path as text would get wrong.
    target.file = target.file.parent_path() / next;
  }
}

// Whether the user may write the existing file: the system's own check for this user, and no
// write bit at all counts as read-only even for root, as the read-only attribute did.
int CheckWritable(const Target& target) {
  if ((target.info.st_mode & 0222) == 0) return EACCES;
  const int fd = ::open(target.file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// Writes all bytes, flushes them to the disk; the errno of the first failure, else 0.
int WriteAndSync(int fd, std::string_view bytes) {
  if (const int err = WriteAll(fd, bytes); err != 0) return err;
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

// The hidden temporary's name starts with this; the process id and a counter follow.
std::string TemporaryPrefix(const fs::path& file) {
  std::string base = file.filename().string();
  if (base.size() > 200) base.resize(200);  // the suffix must not push the name past NAME_MAX
  return "." + base + ".tmp";
}

fs::path TemporaryName(const fs::path& file) {
  static unsigned counter = 0;
  return file.parent_path() /
         (TemporaryPrefix(file) + std::to_string(::getpid()) + "." + std::to_string(counter++));
}

// Removes the hidden temporaries for file that a process left when it was killed between
// writing and renaming: ours, regular, and named after a process that no longer exists.
void RemoveStaleTemporaries(const fs::path& file) {
  const std::string prefix = TemporaryPrefix(file);
  DIR* dir = ::opendir(file.parent_path().c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string_view::npos || rest[digits] != '.' || digits > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::atol(std::string(rest.substr(0, digits)).c_str()));
    if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// The new file keeps the old one's mode and, where allowed, its owner.
void KeepModeAndOwner(int fd, const Target& target) {
  if (!target.exists) return;
  if (::fchown(fd, target.info.st_uid, target.info.st_gid) != 0) {
    // Only root may hand a file to another user; the group alone may still be kept.
    if (::fchown(fd, static_cast<uid_t>(-1), target.info.st_gid) != 0) {
    }
  }
  if (::fchmod(fd, target.info.st_mode & 07777) != 0) {
    // The umask's mode stays; the content matters more.
  }
}

// Gives the unnamed file of fd the name to: through /proc, or directly where that is allowed.
int LinkUnnamed(int fd, const fs::path& to) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int err = errno;
  if (err == EEXIST) return err;
  if (::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return err;
}

// Moves the finished temporary over the target; removes it again when that fails.
int Replace(const fs::path& temporary, const fs::path& file) {
  if (::rename(temporary.c_str(), file.c_str()) == 0) return 0;
  const int err = errno;
  ::unlink(temporary.c_str());
  return err;
}

void SyncFolder(const fs::path& folder) {
  // Makes the rename itself durable; a folder that cannot be synced is no failure of the save.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// O_TMPFILE: nothing has a name until the content is complete. Returns false when the file
// system cannot do it, so the named way is taken.
bool SaveUnnamed(const fs::path& path, const Target& target, std::string_view bytes) {
  const fs::path folder = target.file.parent_path();
  const mode_t mode = target.exists ? (target.info.st_mode & 0777) : 0666;
  int fd;
  do {
    fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    Refuse(path, errno);
  }
  Descriptor file(fd);
  KeepModeAndOwner(fd, target);
  if (const int err = WriteAndSync(fd, bytes); err != 0) Refuse(path, err);

  if (!target.exists) {
    // A new file gets its name in one step. Any failure (no /proc, no right to link directly,
    // a file of that name made meanwhile) sends the save the named way, which replaces such a
    // file as it would any existing one, and reports a real fault of the folder itself.
    return LinkUnnamed(fd, target.file) == 0;
  }
  const fs::path temporary = TemporaryName(target.file);
  if (LinkUnnamed(fd, temporary) != 0) return false;
  if (const int err = file.Close(); err != 0) {
    ::unlink(temporary.c_str());
    Refuse(path, err);
  }
  if (const int err = Replace(temporary, target.file); err != 0) Refuse(path, err);
  return true;
}

void SaveNamed(const fs::path& path, const Target& target, std::string_view bytes) {
  const mode_t mode = target.exists ? (target.info.st_mode & 0777) : 0666;
  fs::path temporary;
  int fd;
  int attempts = 0;
  do {
    temporary = TemporaryName(target.file);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  } while (fd < 0 && (errno == EINTR || errno == EEXIST) && ++attempts < 100);
  if (fd < 0) Refuse(path, errno);
  Descriptor file(fd);
  KeepModeAndOwner(fd, target);
  int err = WriteAndSync(fd, bytes);
  if (const int closed = file.Close(); err == 0) err = closed;
  if (err != 0) {
    ::unlink(temporary.c_str());
    Refuse(path, err);
  }
  if (const int failed = Replace(temporary, target.file); failed != 0) Refuse(path, failed);
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A descriptor shared with a non-blocking owner: wait for room as a blocking write would.
        pollfd wait{fd, POLLOUT, 0};
        if (::poll(&wait, 1, -1) >= 0 || errno == EINTR) continue;
      }
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, bool unnamed) {
  if (path.empty()) Refuse(path, ENOENT);
  const Target target = ResolveTarget(path);
  if (target.exists) {
    if (const int err = CheckWritable(target); err != 0) Refuse(path, err);
  }
  RemoveStaleTemporaries(target.file);
  if (!unnamed || !SaveUnnamed(path, target, bytes)) SaveNamed(path, target, bytes);
  SyncFolder(target.file.parent_path());
}

}  // namespace zindral
