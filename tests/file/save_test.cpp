// Saving files: all of the old content or all of the new, whatever the target is and whatever
// happens meanwhile; no temporary left behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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
       std::to_string(ELOOP) + " Too many levels of symbolic links",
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
       std::to_string(EISDIR) + " Is a directory",
       {{"target", "folder"}}},
      // Read-only for everybody: refused even for root, as the read-only attribute was.
      {"read-only file",
       [](const TempDir& d) {
         WriteBytes(d / "target", "old");
         fs::permissions(d / "target", fs::perms(0444));
       },
       std::to_string(EACCES) + " Permission denied",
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
            Refused(dir / "none" / "a.tpl", ENOENT, "No such file or directory"));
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
  const std::string denied = std::to_string(EACCES) + " Permission denied";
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
       std::to_string(EPERM) + " Operation not permitted"},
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
      ::_exit(Save(target, std::string(100000, 'x'), unnamed) == Refused(target, EFBIG, "File too large")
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

// The hidden temporary of a process killed between writing and renaming is cleared by the
// next save of that file; those of living processes, other files and other users stay.
TEST(WriteFileAtomically, ClearsTemporariesOfDeadProcesses) {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string deadPid = std::to_string(dead);
  const std::string living = std::to_string(::getppid());

  TempDir dir;
  WriteBytes(dir / "a.tpl", "old");
  const std::vector<std::string> stale = {".a.tpl.tmp" + deadPid + ".0",
                                          ".a.tpl.tmp" + deadPid + ".3.123456"};
  const std::vector<std::string> kept = {".a.tpl.tmp" + living + ".0", ".b.tpl.tmp" + deadPid + ".0",
                                         ".a.tpl.tmpx.0", "a.tpl.tmp" + deadPid + ".0"};
  for (const auto& name : stale) WriteBytes(dir / name, "whole old content");
  for (const auto& name : kept) WriteBytes(dir / name, "x");
  fs::create_directory(dir / (".a.tpl.tmp" + deadPid + ".9"));  // not a file: not ours to remove

  EXPECT_EQ(Save(dir / "a.tpl", "new"), "saved");
  EXPECT_EQ(ReadBytes(dir / "a.tpl"), "new");
  std::vector<std::string> expected = kept;
  expected.push_back("a.tpl");
  expected.push_back(".a.tpl.tmp" + deadPid + ".9");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Entries(), expected);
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
