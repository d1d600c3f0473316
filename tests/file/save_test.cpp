// Saving files: all of the old content or all of the new, whatever the target is and whatever
// happens meanwhile; no temporary left behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "file/readfile.h"
#include "file/savefile.h"
#include "support/file_helpers.h"

namespace zindral {
namespace {

namespace fs = std::filesystem;
using test::Look;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The save's outcome: "saved", or the errno and message of the refusal. unnamed false takes
// the way of file systems without O_TMPFILE.
std::string Save(const fs::path& path, const std::string& bytes, bool unnamed = true) {
  try {
    WriteFileAtomically(path, bytes, unnamed);
  } catch (const FileError& e) {
    if (e.operation() != FileOperation::Create || e.path() != path) return "wrong error";
    return std::to_string(e.error()) + " " + e.what();
  }
  return "saved";
}

std::string Refused(const fs::path& path, int err, const std::string& reason) {
  return std::to_string(err) + " Datei \"" + path.string() + "\" kann nicht erstellt werden. " + reason;
}

// What Save gives for a case's outcome: "saved", or the case's "<errno> <reason>" as refused.
std::string Expected(const fs::path& path, const std::string& outcome) {
  if (outcome == "saved") return outcome;
  const size_t blank = outcome.find(' ');
  return Refused(path, std::stoi(outcome.substr(0, blank)), outcome.substr(blank + 1));
}

struct SaveCase {
  const char* name;
  std::function<void(const TempDir&)> make;                // makes "target" (and what it needs) in the folder
  std::string outcome;                                     // "saved", or the errno and reason of the refusal
  std::vector<std::pair<std::string, std::string>> after;  // entry -> Look, "" for "as before"
};

// Each kind of target: a regular file (or a link to one) is replaced, everything else is
// refused and left exactly as it was; the folder holds nothing new either way.
TEST(WriteFileAtomically, EachKindOfTarget) {
  const std::string fifo = "Keine gewöhnliche Datei, sondern eine benannte Pipe";
  const SaveCase cases[] = {
      {"new file",
       [](const TempDir&) {},
       "saved",
       {{"target", "file 420 uid " + std::to_string(::geteuid()) + ": new"}}},
      {"regular file keeps its mode",
       [](const TempDir& d) {
         WriteBytes(d / "target", "old content, longer");
         fs::permissions(d / "target", fs::perms(0640));
       },
       "saved",
       {{"target", "file 416 uid " + std::to_string(::geteuid()) + ": new"}}},
      {"link stays a link",
       [](const TempDir& d) {
         fs::create_directory(d / "real");
         WriteBytes(d / "real" / "a.tpl", "old");
         fs::create_symlink("real/a.tpl", d / "target");
       },
       "saved",
       {{"target", "link to real/a.tpl"},
        {"real/a.tpl", "file 420 uid " + std::to_string(::geteuid()) + ": new"}}},
      {"chain of links",
       [](const TempDir& d) {
         WriteBytes(d / "a", "old");
         fs::create_symlink("a", d / "b");
         fs::create_symlink("b", d / "target");
       },
       "saved",
       {{"target", ""}, {"b", ""}, {"a", "file 420 uid " + std::to_string(::geteuid()) + ": new"}}},
      // "cfg" is a link to a folder: the ".." in the inner link leaves the folder it points to,
      // not "cfg"'s own parent, so the file is real/shared/zindral.ini, as reading finds it.
      {"link with .. inside a linked folder",
       [](const TempDir& d) {
         fs::create_directories(d / "real" / "cfg");
         fs::create_directories(d / "real" / "shared");
         WriteBytes(d / "real" / "shared" / "zindral.ini", "old");
         fs::create_symlink("../shared/zindral.ini", d / "real" / "cfg" / "zindral.ini");
         fs::create_symlink("real/cfg", d / "cfg");
         fs::create_symlink("cfg/zindral.ini", d / "target");
       },
       "saved",
       {{"target", ""},
        {"real/cfg/zindral.ini", ""},
        {"real/shared/zindral.ini", "file 420 uid " + std::to_string(::geteuid()) + ": new"}}},
      {"dangling link",
       [](const TempDir& d) { fs::create_symlink("nowhere", d / "target"); },
       std::to_string(ENOENT) + " Der Link zeigt auf keine vorhandene Datei",
       {{"target", ""}, {"nowhere", "missing"}}},
      {"loop of links",
       [](const TempDir& d) {
         fs::create_symlink("loop", d / "target");
         fs::create_symlink("target", d / "loop");
       },
       std::to_string(ELOOP) + " Zu viele Ebenen aus symbolischen Links",
       {{"target", ""}, {"loop", ""}}},
      {"fifo",
       [](const TempDir& d) { ::mkfifo((d / "target").c_str(), 0644); },
       std::to_string(EINVAL) + " " + fifo,
       {{"target", "fifo"}}},
      // As a zindral.ini linked to /dev/null would be: nothing is put beside the device.
      {"link to a fifo",
       [](const TempDir& d) {
         fs::create_directory(d / "dev");
         ::mkfifo((d / "dev" / "null").c_str(), 0666);
         fs::create_symlink("dev/null", d / "target");
       },
       std::to_string(EINVAL) + " " + fifo,
       {{"target", ""}, {"dev/null", "fifo"}}},
      {"folder",
       [](const TempDir& d) { fs::create_directory(d / "target"); },
       std::to_string(EISDIR) + " Ist ein Verzeichnis",
       {{"target", "folder"}}},
      // Read-only for everybody: refused even for root, as the read-only attribute was.
      {"read-only file",
       [](const TempDir& d) {
         WriteBytes(d / "target", "old");
         fs::permissions(d / "target", fs::perms(0444));
       },
       std::to_string(EACCES) + " Keine Berechtigung",
       {{"target", ""}}},
  };
  for (const bool unnamed : {true, false}) {
    for (const SaveCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (unnamed ? ", O_TMPFILE" : ", named temporary"));
      TempDir dir;
      c.make(dir);
      const fs::path target = dir / "target";
      std::vector<std::string> looksBefore;
      for (const auto& [entry, look] : c.after) looksBefore.push_back(Look(dir / entry));
      const std::vector<std::string> entries = dir.Entries();

      const bool existed = fs::exists(fs::symlink_status(target));
      EXPECT_EQ(Save(target, "new", unnamed), Expected(target, c.outcome));
      for (size_t i = 0; i < c.after.size(); ++i) {
        const auto& [entry, look] = c.after[i];
        EXPECT_EQ(Look(dir / entry), look.empty() ? looksBefore[i] : look) << entry;
      }
      // Only a new file adds an entry: its own.
      std::vector<std::string> expected = entries;
      if (!existed && c.outcome == "saved") expected = {"target"};
      EXPECT_EQ(dir.Entries(), expected);
    }
  }
}

TEST(WriteFileAtomically, MissingFolder) {
  TempDir dir;
  EXPECT_EQ(Save(dir / "none" / "a.tpl", "new"),
            Refused(dir / "none" / "a.tpl", ENOENT, "Datei oder Verzeichnis nicht gefunden"));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

TEST(WriteFileAtomically, NewFileTakesTheUmask) {
  TempDir dir;
  const mode_t mask = ::umask(027);
  const std::string outcome = Save(dir / "new.tpl", "x");
  ::umask(mask);
  EXPECT_EQ(outcome, "saved");
  EXPECT_EQ(fs::status(dir / "new.tpl").permissions(), fs::perms(0640));
}

// What another user may not do, tried as "nobody" when the tests run as root. owned: whether
// the target is the unprivileged user's own file (else root's; only root can set that up).
struct UnprivilegedCase {
  const char* name;
  fs::perms folder;
  fs::perms file;
  bool owned;
  std::string outcome;  // "saved" or the errno and reason
};

TEST(WriteFileAtomically, PermissionsOfFolderAndFile) {
  const std::string denied = std::to_string(EACCES) + " Keine Berechtigung";
  const UnprivilegedCase cases[] = {
      // Nothing is written in place: without a new file beside it, a full disk or a kill could
      // cut the file short.
      {"writable file in a read-only folder", fs::perms(0555), fs::perms(0666), true, denied},
      {"read-only file in a read-only folder", fs::perms(0555), fs::perms(0444), true, denied},
      {"new file in a read-only folder", fs::perms(0555), fs::perms::none, false, denied},
      {"another user's file in a shared folder", fs::perms(0777), fs::perms(0644), false, denied},
      {"own read-only file", fs::perms(0777), fs::perms(0444), true, denied},
      {"own file in a sticky folder", fs::perms(01777), fs::perms(0644), true, "saved"},
      {"new file in a sticky folder", fs::perms(01777), fs::perms::none, true, "saved"},
      // A sticky folder lets only the owner replace a file, and writing in place could cut
      // it short: refused before anything is written.
      {"another user's writable file in a sticky folder", fs::perms(01777), fs::perms(0666), false,
       std::to_string(EPERM) + " Die Operation ist nicht erlaubt"},
  };
  const uid_t user = ::geteuid() == 0 ? 65534 : ::geteuid();
  for (const bool unnamed : {true, false}) {
    for (const UnprivilegedCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (unnamed ? ", O_TMPFILE" : ", named temporary"));
      if (!c.owned && c.file != fs::perms::none && ::geteuid() != 0) continue;  // needs a second user
      TempDir dir;
      const fs::path folder = dir / "shared";
      const fs::path target = folder / "a.tpl";
      fs::create_directory(folder);
      if (c.file != fs::perms::none) {
        WriteBytes(target, "old");
        fs::permissions(target, c.file);
        if (c.owned && ::geteuid() == 0) {
          ASSERT_EQ(::chown(target.c_str(), user, user), 0);
        }
      }
      fs::permissions(folder, c.folder);
      const std::string before = Look(target);

      const auto outcome = test::RunUnprivileged([&] { return Save(target, "new", unnamed); });
      if (!outcome) GTEST_SKIP() << "cannot drop root privileges here";
      EXPECT_EQ(*outcome, Expected(target, c.outcome));
      if (c.outcome == "saved") {
        EXPECT_EQ(ReadBytes(target), "new");
        if (c.file != fs::perms::none) {
          EXPECT_EQ(Look(target), "file " + std::to_string(static_cast<int>(c.file)) + " uid " +
                                      std::to_string(user) + ": new");
        }
      } else {
        EXPECT_EQ(Look(target), before);
      }
      EXPECT_EQ(test::Entries(folder), c.file == fs::perms::none && c.outcome != "saved"
                                           ? std::vector<std::string>{}
                                           : std::vector<std::string>{"a.tpl"});
    }
  }
}

// A full disk (here: the file-size limit) part-way through leaves the old file whole.
TEST(WriteFileAtomically, WriteFailureLeavesTheOldFile) {
  TempDir dir;
  const fs::path target = dir / "zindral.ini";
  WriteBytes(target, "[Options]\r\nShow=1\r\n");
  for (const bool unnamed : {true, false}) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{8, 8};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::_exit(Save(target, std::string(100000, 'x'), unnamed) == Refused(target, EFBIG, "Die Datei ist zu groß")
                  ? 0
                  : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << unnamed;
    EXPECT_EQ(ReadBytes(target), "[Options]\r\nShow=1\r\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"zindral.ini"});
  }
}

// A temporary's name as a save made by process pid would give it: the mark and a random part.
std::string TemporaryOf(const std::string& file, const std::string& pid, const std::string& random = "0123456789abcdef") {
  return "." + file + ".zindral-tmp-" + pid + "-" + random;
}

// The hidden temporary of a process killed between writing and renaming is cleared by the
// next save of that file; those of living processes, other files, other users, anything that
// is not a regular file, and every name not of exactly the temporaries' form stay.
TEST(WriteFileAtomically, ClearsTemporariesOfDeadProcesses) {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string deadPid = std::to_string(dead);
  const std::string living = std::to_string(::getppid());

  TempDir dir;
  WriteBytes(dir / "a.tpl", "old");
  const std::vector<std::string> stale = {TemporaryOf("a.tpl", deadPid),
                                          TemporaryOf("a.tpl", deadPid, "fedcba9876543210")};
  const std::vector<std::string> kept = {
      TemporaryOf("a.tpl", living),
      TemporaryOf("b.tpl", deadPid),
      TemporaryOf("a.tpl", "x"),
      TemporaryOf("a.tpl", deadPid, "0123456789ABCDEF"),   // not the program's digits
      TemporaryOf("a.tpl", deadPid, "0123456789abcde"),    // one digit short
      TemporaryOf("a.tpl", deadPid) + ".backup",           // something of the user's own
      TemporaryOf("a.tpl", deadPid).substr(1),             // not hidden
      // The names of the old scheme, which a user's file may have by accident (issue 20).
      ".a.tpl.tmp" + deadPid + ".0",
      ".a.tpl.tmp4000000.backup",
  };
  for (const auto& name : stale) WriteBytes(dir / name, "whole old content");
  for (const auto& name : kept) WriteBytes(dir / name, "x");
  const std::string folder = TemporaryOf("a.tpl", deadPid, "aaaaaaaaaaaaaaaa");
  fs::create_directory(dir / folder);  // not a file: not ours to remove
  const std::string link = TemporaryOf("a.tpl", deadPid, "bbbbbbbbbbbbbbbb");
  fs::create_symlink("a.tpl", dir / link);  // nor is a link

  for (const auto& name : stale) EXPECT_TRUE(IsTemporaryName(name, "a.tpl")) << name;
  for (const auto& name : kept) {
    if (name != kept[0]) {
      EXPECT_FALSE(IsTemporaryName(name, "a.tpl")) << name;
    }
  }

  EXPECT_EQ(Save(dir / "a.tpl", "new"), "saved");
  EXPECT_EQ(ReadBytes(dir / "a.tpl"), "new");
  std::vector<std::string> expected = kept;
  expected.push_back("a.tpl");
  expected.push_back(folder);
  expected.push_back(link);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Entries(), expected);
}

// Another user's temporary of the same form, even of a dead process, is not removed.
TEST(WriteFileAtomically, KeepsOtherUsersTemporaries) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user here";
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  TempDir dir;
  const std::string other = TemporaryOf("a.tpl", std::to_string(dead));
  WriteBytes(dir / other, "x");
  ASSERT_EQ(::chown((dir / other).c_str(), 65534, 65534), 0);
  EXPECT_EQ(Save(dir / "a.tpl", "new"), "saved");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{other, "a.tpl"}));
}

// Every temporary's name has the mark, the process id and a random part: names of one process
// never repeat, and each is of exactly the form the clean-up looks for.
TEST(WriteFileAtomically, TemporaryNamesCarryTheMarkAndARandomPart) {
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) names.push_back(TemporaryNameFor("post.txt"));
  for (const std::string& name : names) {
    ASSERT_TRUE(name.starts_with(".post.txt.zindral-tmp-" + std::to_string(::getpid()) + "-")) << name;
    ASSERT_TRUE(IsTemporaryName(name, "post.txt")) << name;
    ASSERT_FALSE(IsTemporaryName(name, "post.tx")) << name;
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
  // A long name is cut so that the temporary's stays within NAME_MAX.
  const std::string longName(255, 'x');
  EXPECT_LE(TemporaryNameFor(longName).size(), 255u);
  EXPECT_TRUE(IsTemporaryName(TemporaryNameFor(longName), longName));
}

// A link in a folder that is sticky and that everybody may write (/tmp) is followed only where
// the kernel's fs.protected_symlinks would follow it: when it belongs to the user who saves or
// to the folder's owner. Tried as root and as an ordinary user ("nobody"), with the link planted
// by yet another user; a refusal touches nothing. Needs root to plant links of other users.
struct LinkCase {
  const char* name;
  fs::perms shared;       // the folder the link lies in
  bool sharedOwnedByPlanter;
  const char* plantedBy;  // "saver" or "other"
  bool viaFolder;         // the link names a folder on the way, not the file itself
  bool followed;
};

TEST(WriteFileAtomically, LinksInSharedStickyFolders) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root";
  const LinkCase cases[] = {
      {"another user's link in a sticky folder", fs::perms(01777), false, "other", false, false},
      {"another user's link to a folder on the way", fs::perms(01777), false, "other", true, false},
      {"the user's own link in a sticky folder", fs::perms(01777), false, "saver", false, true},
      {"a link of the sticky folder's owner", fs::perms(01777), true, "other", false, true},
      {"another user's link in a folder that is not sticky", fs::perms(0777), false, "other", false, true},
      {"another user's link in a sticky folder only the group may write", fs::perms(01775), false, "other", false,
       true},
  };
  const uid_t other = 1;  // "daemon": neither the saver nor the folder's owner
  for (const bool asRoot : {true, false}) {
    const uid_t saver = asRoot ? 0 : 65534;
    for (const bool unnamed : {true, false}) {
      for (const LinkCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (asRoot ? ", saved by root" : ", saved by nobody") +
                     (unnamed ? ", O_TMPFILE" : ", named temporary"));
        TempDir dir;
        // The saver's own folder and file, which the link leads to.
        const fs::path home = dir / "home";
        fs::create_directories(home / "sub");
        WriteBytes(home / "victim.txt", "precious");
        WriteBytes(home / "sub" / "post.txt", "precious");
        for (const fs::path& p : {home, home / "sub", home / "victim.txt", home / "sub" / "post.txt"}) {
          ASSERT_EQ(::lchown(p.c_str(), saver, saver), 0);
        }
        const fs::path shared = dir / "shared";
        fs::create_directory(shared);
        fs::permissions(shared, c.shared);
        if (c.sharedOwnedByPlanter) {
          ASSERT_EQ(::chown(shared.c_str(), other, other), 0);
        }
        const fs::path link = shared / (c.viaFolder ? "folder" : "post.txt");
        fs::create_symlink(c.viaFolder ? "../home/sub" : "../home/victim.txt", link);
        const uid_t planter = std::string(c.plantedBy) == "saver" ? saver : other;
        ASSERT_EQ(::lchown(link.c_str(), planter, planter), 0);
        const fs::path target = c.viaFolder ? link / "post.txt" : link;
        const fs::path victim = c.viaFolder ? home / "sub" / "post.txt" : home / "victim.txt";
        const std::vector<std::string> sharedBefore = test::Entries(shared);
        const std::vector<std::string> homeBefore = test::Entries(victim.parent_path());

        const auto save = [&] { return Save(target, "new", unnamed); };
        const std::optional<std::string> outcome = asRoot ? save() : test::RunUnprivileged(save);
        if (!outcome) GTEST_SKIP() << "cannot drop root privileges here";
        if (c.followed) {
          EXPECT_EQ(*outcome, "saved");
          EXPECT_EQ(ReadBytes(victim), "new");
        } else {
          EXPECT_EQ(*outcome,
                    Refused(target, EACCES,
                            "Der Link liegt in einem Ordner, in den alle schreiben dürfen (Sticky-Bit), und gehört "
                            "einem anderen Benutzer: ihm wird nicht gefolgt"));
          EXPECT_EQ(ReadBytes(victim), "precious");
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(test::Entries(shared), sharedBefore);
        EXPECT_EQ(test::Entries(victim.parent_path()), homeBefore);
      }
    }
  }
}

// A relative path is walked from the working folder's descriptor: it works however deep that
// folder lies, as reading does, also past PATH_MAX for the absolute path.
TEST(WriteFileAtomically, RelativePathInAFolderDeeperThanPathMax) {
  TempDir dir;
  const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(back, 0);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const std::string name(200, 'd');
  int depth = 0;
  for (; depth < 30; ++depth) {  // 6,000 characters and more
    if (::mkdir(name.c_str(), 0755) != 0 || ::chdir(name.c_str()) != 0) break;
  }
  EXPECT_EQ(depth, 30);
  EXPECT_EQ(Save("post.txt", "first"), "saved");
  EXPECT_EQ(Save("post.txt", "second"), "saved");  // replacing it
  EXPECT_EQ(Save("../up.txt", "up", false), "saved");
  EXPECT_EQ(ReadFileBytes("post.txt", FileKind::Report), "second");
  EXPECT_EQ(ReadFileBytes("../up.txt", FileKind::Report), "up");
  ::unlink("post.txt");
  ::unlink("../up.txt");
  for (; depth > 0; --depth) {
    ASSERT_EQ(::chdir(".."), 0);
    ASSERT_EQ(::rmdir(name.c_str()), 0);
  }
  ASSERT_EQ(::fchdir(back), 0);
  ::close(back);
}

// -o /dev/stdout on a pipe, or onto a device: refused for the kind of file it is.
TEST(WriteFileAtomically, PipesAndDevicesAreRefusedForWhatTheyAre) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const fs::path pipe = "/proc/self/fd/" + std::to_string(fds[1]);
  EXPECT_EQ(Save(pipe, "x"), Refused(pipe, EINVAL, "Keine gewöhnliche Datei, sondern eine Pipe"));
  EXPECT_EQ(Save("/dev/null", "x"), Refused("/dev/null", EINVAL, "Keine gewöhnliche Datei, sondern ein Gerät"));
  // /dev/stdout itself, with standard output a pipe, as in "zindral-cli -o /dev/stdout | less".
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::_exit(Save("/dev/stdout", "x") == Refused("/dev/stdout", EINVAL, "Keine gewöhnliche Datei, sondern eine Pipe")
                ? 0
                : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(fds[0]);
  ::close(fds[1]);
}

// The replaced file keeps its access control list and its extended attributes.
TEST(WriteFileAtomically, KeepsAclAndExtendedAttributes) {
  // An access ACL as the kernel stores it: version 2, then (tag, permissions, id) entries.
  const auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &tag, 2);
    std::memcpy(bytes.data() + 2, &perm, 2);
    std::memcpy(bytes.data() + 4, &id, 4);
    return bytes;
  };
  const uint32_t version = 2;
  std::string acl(reinterpret_cast<const char*>(&version), 4);
  acl += entry(0x01, 6, ~0u);    // owner rw
  acl += entry(0x02, 6, 65534);  // nobody rw
  acl += entry(0x04, 4, ~0u);    // group r
  acl += entry(0x10, 6, ~0u);    // mask rw
  acl += entry(0x20, 0, ~0u);    // others nothing
  const auto get = [](const fs::path& path, const char* name) {
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("none") : std::string(value, static_cast<size_t>(n));
  };
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "O_TMPFILE" : "named temporary");
    TempDir dir;
    const fs::path target = dir / "a.tpl";
    WriteBytes(target, "old");
    fs::permissions(target, fs::perms(0640));
    if (::setxattr(target.c_str(), "user.zindral", "Wert", 4, 0) != 0) {
      GTEST_SKIP() << "no extended attributes here: " << std::strerror(errno);
    }
    const bool withAcl = ::setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    const std::string mode = Look(target).substr(0, Look(target).find(':'));

    EXPECT_EQ(Save(target, "new", unnamed), "saved");
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(get(target, "user.zindral"), "Wert");
    if (withAcl) {
      EXPECT_EQ(get(target, "system.posix_acl_access"), acl);
      EXPECT_EQ(Look(target).substr(0, Look(target).find(':')), mode);
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.tpl"});
  }
}

// Standard output may be a pipe that another process has made non-blocking: a full pipe is
// waited for, not reported as an error.
TEST(WriteAll, WaitsWhenANonBlockingPipeIsFull) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
  const std::string bytes(1 << 20, 'x');  // far more than the pipe holds
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
  });
  EXPECT_EQ(WriteAll(fds[1], bytes), 0);
  ::close(fds[1]);
  reader.join();
  ::close(fds[0]);
  EXPECT_EQ(received, bytes);
}

}  // namespace
}  // namespace zindral
