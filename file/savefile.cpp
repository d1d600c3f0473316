#include "file/savefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "file/descriptor.h"
#include "file/readfile.h"

namespace zindral {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const fs::path& path, int err, std::string reason = {}) {
  throw FileError(FileOperation::Create, path, err, std::move(reason));
}

constexpr int kMaxLinks = 40;  // as the kernel's limit of links in one path

int OpenAt(int folder, const char* name, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::openat(folder, name, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// A folder reached on the way to the file: a descriptor that names it without opening it
// for reading (O_PATH), and what it was when it was reached.
struct Folder {
  Descriptor fd;
  struct stat info {};
};

struct Target {
  Folder folder;     // the folder that holds the file, links followed
  std::string name;  // the file's name in it
  bool exists = false;
  struct stat info {};
};

// The folder at name inside folder (AT_FDCWD for the working folder), "/" for the root.
Folder EnterFolder(const fs::path& path, int from, const char* name) {
  Folder folder;
  folder.fd = Descriptor(OpenAt(from, name, O_PATH | O_DIRECTORY | O_NOFOLLOW));
  if (folder.fd.get() < 0) Refuse(path, errno);
  if (::fstat(folder.fd.get(), &folder.info) != 0) Refuse(path, errno);
  return folder;
}

// The kernel's rule for links in shared folders (fs.protected_symlinks), kept whether or not
// the kernel keeps it: a link in a folder that is sticky and that everybody may write is
// followed only when it belongs to the user or to the folder's owner. Anybody may plant a
// link in /tmp; followed, it would make the save replace whatever file it names.
bool MayFollow(const struct stat& folder, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return true;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return link.st_uid == folder.st_uid;
}

constexpr const char* kForeignLinkReason =
    "Der Link liegt in einem Ordner, in den alle schreiben dürfen (Sticky-Bit), und gehört "
    "einem anderen Benutzer: ihm wird nicht gefolgt";

// An unnamed pipe, reached through its link in /proc (/dev/stdout of "zindral-cli -o /dev/stdout |").
constexpr const char* kPipeReason = "Keine gewöhnliche Datei, sondern eine Pipe";

// Whether the link name in folder leads (through any links) to an unnamed pipe, as /dev/stdout
// does in "zindral-cli -o /dev/stdout | less": the system names such a pipe "pipe:[…]". Looked at
// through an O_PATH descriptor, which opens nothing for reading or writing.
bool IsUnnamedPipe(int folder, const std::string& name) {
  const Descriptor fd(OpenAt(folder, name.c_str(), O_PATH));
  if (fd.get() < 0) return false;
  char text[8];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd.get())).c_str(), text, sizeof text);
  return n >= 5 && std::string_view(text, static_cast<size_t>(n)).starts_with("pipe:");
}

// Pushes the parts of a path onto parts, so that the first part is taken first (parts is
// worked from the back); a trailing "/" stands for the folder itself.
void PushParts(std::string_view text, std::vector<std::string>& parts) {
  if (!text.empty() && text.back() == '/') parts.emplace_back(".");
  size_t end = text.size();
  while (end > 0) {
    const size_t slash = text.rfind('/', end - 1);
    const size_t begin = slash == std::string_view::npos ? 0 : slash + 1;
    if (end > begin) parts.emplace_back(text.substr(begin, end - begin));
    if (slash == std::string_view::npos) break;
    end = slash;
  }
}

// Walks path part by part, each one looked up in the folder descriptor of the one before it
// (the working folder's own for a relative path: no absolute path is built, so a relative path
// works however deep the working folder is). A link is followed only where MayFollow allows it.
// Refuses whatever is not a regular file or a name for a new one.
Target ResolveTarget(const fs::path& path) {
  const std::string& text = path.native();
  Folder folder = EnterFolder(path, AT_FDCWD, text.starts_with('/') ? "/" : ".");
  std::vector<std::string> parts;
  PushParts(text, parts);
  if (parts.empty()) Refuse(path, EISDIR);  // "/"
  int links = 0;
  bool linked = false;  // the last part came from a link
  while (true) {
    const std::string part = std::move(parts.back());
    parts.pop_back();
    const bool last = parts.empty();
    if (part == "." || part == "..") {
      if (last) Refuse(path, EISDIR);
      if (part == "..") folder = EnterFolder(path, folder.fd.get(), "..");
      continue;
    }
    struct stat info {};
    if (::fstatat(folder.fd.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      const int err = errno;
      if (err == ENOENT && last && linked) Refuse(path, ENOENT, "Der Link zeigt auf keine vorhandene Datei");
      if (err == ENOENT && last) return Target{std::move(folder), part, false, {}};  // a new file
      Refuse(path, err);
    }
    if (S_ISLNK(info.st_mode)) {
      if (++links > kMaxLinks) Refuse(path, ELOOP);
      if (!MayFollow(folder.info, info)) Refuse(path, EACCES, kForeignLinkReason);
      std::string next(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
      ssize_t length;
      while ((length = ::readlinkat(folder.fd.get(), part.c_str(), next.data(), next.size())) >= 0 &&
             static_cast<size_t>(length) == next.size()) {
        next.resize(next.size() * 2);  // the link changed meanwhile
      }
      if (length < 0) Refuse(path, errno);
      next.resize(static_cast<size_t>(length));
      if (last) {
        // What the system finds behind the link: a pipe or a device (/dev/stdout, a link into
        // /proc that names no path) is refused for what it is.
        struct stat behind {};
        if (::fstatat(folder.fd.get(), part.c_str(), &behind, 0) == 0 && !S_ISREG(behind.st_mode)) {
          if (S_ISDIR(behind.st_mode)) Refuse(path, EISDIR);
          if (S_ISFIFO(behind.st_mode) && IsUnnamedPipe(folder.fd.get(), part)) Refuse(path, EINVAL, kPipeReason);
          Refuse(path, EINVAL, NotRegularReason(behind.st_mode));
        }
      }
      if (next.empty()) Refuse(path, ENOENT, "Der Link zeigt auf keine vorhandene Datei");
      // Left for the walk to resolve: ".." after a linked folder leads out of the folder the
      // link points to, which folding the path as text would get wrong.
      if (next.starts_with('/')) folder = EnterFolder(path, AT_FDCWD, "/");
      PushParts(next, parts);
      if (last) linked = true;
      continue;
    }
    if (last) {
      if (S_ISDIR(info.st_mode)) Refuse(path, EISDIR);
      if (!S_ISREG(info.st_mode)) Refuse(path, EINVAL, NotRegularReason(info.st_mode));
      return Target{std::move(folder), part, true, info};
    }
    if (!S_ISDIR(info.st_mode)) Refuse(path, ENOTDIR);
    folder = EnterFolder(path, folder.fd.get(), part.c_str());
  }
}

// The existing file opened for writing (never written through: only the system's own check
// that this user may write it, and the descriptor its attributes are copied from). No write
// bit at all counts as read-only even for root, as the read-only attribute did.
Descriptor OpenWritable(const fs::path& path, const Target& target) {
  if ((target.info.st_mode & 0222) == 0) Refuse(path, EACCES);
  Descriptor old(OpenAt(target.folder.fd.get(), target.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
  if (old.get() < 0) {
    // ELOOP: a link put in the file's place meanwhile.
    if (errno == ELOOP) Refuse(path, EINVAL, NotRegularReason(S_IFLNK));
    Refuse(path, errno);
  }
  struct stat info {};
  if (::fstat(old.get(), &info) != 0) Refuse(path, errno);
  if (!S_ISREG(info.st_mode)) Refuse(path, EINVAL, NotRegularReason(info.st_mode));
  return old;
}

// Flushes the file to the disk; the errno of a failure, else 0.
int Sync(int fd) {
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

// Every temporary's name holds this mark after the file's name, then the process id and a
// random part: ".post.txt.zindral-tmp-4711-0123456789abcdef". No file a user names by hand
// looks like that, and only names of exactly that form are ever removed.
constexpr std::string_view kTemporaryMark = ".zindral-tmp-";
constexpr size_t kRandomDigits = 16;

std::string TemporaryPrefix(const std::string& name) {
  // The rest must not push the name past NAME_MAX (255).
  return "." + name.substr(0, 200) + std::string(kTemporaryMark);
}

uint64_t RandomNumber() {
  uint64_t random = 0;
  if (::getentropy(&random, sizeof random) == 0) return random;
  // No entropy to be had: the clock, the process and a counter still differ from one call to
  // the next, and O_EXCL catches the rest.
  static uint64_t counter = 0;
  const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return (now * 0x9E3779B97F4A7C15u) ^ (static_cast<uint64_t>(::getpid()) << 32) ^ ++counter;
}

std::string TemporaryName(const std::string& name) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string random(kRandomDigits, '0');
  uint64_t bits = RandomNumber();
  for (char& digit : random) {
    digit = kDigits[bits & 15];
    bits >>= 4;
  }
  return TemporaryPrefix(name) + std::to_string(::getpid()) + "-" + random;
}

// The process id of a temporary's name for the file called name; 0 when entry is no such name.
pid_t TemporaryOwner(std::string_view entry, const std::string& prefix) {
  if (!entry.starts_with(prefix)) return 0;
  const std::string_view rest = entry.substr(prefix.size());
  const size_t digits = rest.find_first_not_of("0123456789");
  if (digits == 0 || digits == std::string_view::npos || digits > 9 || rest[digits] != '-') return 0;
  const std::string_view random = rest.substr(digits + 1);
  if (random.size() != kRandomDigits || random.find_first_not_of("0123456789abcdef") != std::string_view::npos) return 0;
  pid_t pid = 0;
  for (size_t i = 0; i < digits; ++i) pid = pid * 10 + (rest[i] - '0');
  return pid;
}

// Removes the temporaries for the file that a process left when it was killed between
// writing and renaming: names of exactly the temporaries' form, regular files of this user,
// of a process that no longer exists.
void RemoveStaleTemporaries(const Target& target) {
  const std::string prefix = TemporaryPrefix(target.name);
  const int fd = OpenAt(target.folder.fd.get(), ".", O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = TemporaryOwner(entry->d_name, prefix);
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

// The old file's extended attributes on the new one: its access control list
// (system.posix_acl_access), the user's own attributes (user.*) and, where the user may set
// them, the others. Done after the content is written, which would clear some of them (a
// file's capabilities). An attribute that cannot be set is left out: the content matters more.
void KeepAttributes(int from, int to) {
#ifdef __linux__
  if (from < 0) return;
  std::vector<char> names;
  for (int tries = 0; tries < 4; ++tries) {
    const ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0) return;
    names.resize(static_cast<size_t>(size));
    const ssize_t got = ::flistxattr(from, names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<size_t>(got));
      break;
    }
    if (errno != ERANGE) return;
    names.clear();
  }
  std::vector<char> value;
  for (size_t at = 0; at < names.size();) {
    const char* name = names.data() + at;
    const size_t length = std::char_traits<char>::length(name);
    at += length + 1;
    const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
    if (size < 0) continue;
    value.resize(static_cast<size_t>(size));
    const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
    if (got < 0) continue;
    ::fsetxattr(to, name, value.data(), static_cast<size_t>(got), 0);
  }
#else
  (void)from;
  (void)to;
#endif
}

// Writes the content into the new file and gives it the old one's mode, owner and attributes;
// the errno of the first failure, else 0.
int Fill(int fd, const Target& target, int old, std::string_view bytes) {
  KeepModeAndOwner(fd, target);
  if (const int err = WriteAll(fd, bytes); err != 0) return err;
  KeepAttributes(old, fd);
  return Sync(fd);
}

// Gives the unnamed file of fd the name to in folder: through /proc, or directly where that
// is allowed.
int LinkUnnamed(int fd, int folder, const std::string& to) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), folder, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int err = errno;
  if (err == EEXIST) return err;
  if (::linkat(fd, "", folder, to.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return err;
}

// Moves the finished temporary over the target; removes it again when that fails.
int Replace(const Target& target, const std::string& temporary) {
  const int folder = target.folder.fd.get();
  if (::renameat(folder, temporary.c_str(), folder, target.name.c_str()) == 0) return 0;
  const int err = errno;
  ::unlinkat(folder, temporary.c_str(), 0);
  return err;
}

void SyncFolder(const Target& target) {
  // Makes the rename itself durable; a folder that cannot be synced is no failure of the save.
  const int dir = OpenAt(target.folder.fd.get(), ".", O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

mode_t NewMode(const Target& target) { return target.exists ? (target.info.st_mode & 0777) : 0666; }

// O_TMPFILE: nothing has a name until the content is complete. Returns false when the file
// system cannot do it, so the named way is taken.
bool SaveUnnamed(const fs::path& path, const Target& target, int old, std::string_view bytes) {
  const int fd = OpenAt(target.folder.fd.get(), ".", O_TMPFILE | O_WRONLY, NewMode(target));
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    Refuse(path, errno);
  }
  Descriptor file(fd);
  if (const int err = Fill(fd, target, old, bytes); err != 0) Refuse(path, err);

  if (!target.exists) {
    // A new file gets its name in one step. Any failure (no /proc, no right to link directly,
    // a file of that name made meanwhile) sends the save the named way, which replaces such a
    // file as it would any existing one, and reports a real fault of the folder itself.
    return LinkUnnamed(fd, target.folder.fd.get(), target.name) == 0;
  }
  const std::string temporary = TemporaryName(target.name);
  if (LinkUnnamed(fd, target.folder.fd.get(), temporary) != 0) return false;
  if (const int err = file.Close(); err != 0) {
    ::unlinkat(target.folder.fd.get(), temporary.c_str(), 0);
    Refuse(path, err);
  }
  if (const int err = Replace(target, temporary); err != 0) Refuse(path, err);
  return true;
}

void SaveNamed(const fs::path& path, const Target& target, int old, std::string_view bytes) {
  std::string temporary;
  int fd;
  int attempts = 0;
  do {
    temporary = TemporaryName(target.name);
    fd = OpenAt(target.folder.fd.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, NewMode(target));
  } while (fd < 0 && errno == EEXIST && ++attempts < 100);
  if (fd < 0) Refuse(path, errno);
  Descriptor file(fd);
  int err = Fill(fd, target, old, bytes);
  if (const int closed = file.Close(); err == 0) err = closed;
  if (err != 0) {
    ::unlinkat(target.folder.fd.get(), temporary.c_str(), 0);
    Refuse(path, err);
  }
  if (const int failed = Replace(target, temporary); failed != 0) Refuse(path, failed);
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (CallAgain(fd, POLLOUT)) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::string TemporaryNameFor(std::string_view fileName) { return TemporaryName(std::string(fileName)); }

bool IsTemporaryName(std::string_view entry, std::string_view fileName) {
  return TemporaryOwner(entry, TemporaryPrefix(std::string(fileName))) > 0;
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, bool unnamed) {
  if (path.empty()) Refuse(path, ENOENT);
  const Target target = ResolveTarget(path);
  Descriptor old;
  if (target.exists) old = OpenWritable(path, target);
  RemoveStaleTemporaries(target);
  if (!unnamed || !SaveUnnamed(path, target, old.get(), bytes)) SaveNamed(path, target, old.get(), bytes);
  SyncFolder(target);
}

}  // namespace zindral
