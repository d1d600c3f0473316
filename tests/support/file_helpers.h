#pragma once
// Scratch folders, raw file access and an unprivileged child process, shared by the tests of
// the core.

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "parse/codec.h"
#include "settings/settings.h"

namespace zindral::test {

namespace fs = std::filesystem;

// Text as UTF-8, for messages and comparisons that show readable text.
inline std::string U8(TextView text) { return EncodeUtf8(text); }

// A fresh folder that everybody may enter, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("zindral-test-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(random()));
    fs::create_directories(path_);
    fs::permissions(path_, fs::perms(0755));
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    // Folders made read-only by a test must be opened up again before they can be emptied.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

  std::vector<std::string> Entries() const;

 private:
  fs::path path_;
};

// Names of everything directly inside folder, sorted.
inline std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline std::vector<std::string> TempDir::Entries() const { return test::Entries(path_); }

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes a folder the current directory while it lives.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;
  ~CurrentDirectory() { fs::current_path(old_); }

 private:
  fs::path old_;
};

// How an entry looks from outside: its kind, and a regular file's content and mode.
inline std::string Look(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  switch (status.type()) {
    case fs::file_type::not_found:
      return "missing";
    case fs::file_type::symlink:
      return "link to " + fs::read_symlink(path).string();
    case fs::file_type::regular: {
      struct stat info {};
      ::stat(path.c_str(), &info);
      return "file " + std::to_string(info.st_mode & 07777) + " uid " + std::to_string(info.st_uid) + ": " +
             ReadBytes(path);
    }
    case fs::file_type::fifo:
      return "fifo";
    case fs::file_type::directory:
      return "folder";
    default:
      return "other";
  }
}

// Runs work where folder and file permissions bind: directly for an ordinary user, and in a
// child process that has given up root as user "nobody" otherwise. Returns work's result, or
// nothing when root cannot be given up here.
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& work) {
  if (::geteuid() != 0) return work();
  int channel[2];
  if (::pipe(channel) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(channel[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    std::string result;
    try {
      result = work();
    } catch (...) {
      result = "unexpected exception";
    }
    size_t written = 0;
    while (written < result.size()) {
      const ssize_t n = ::write(channel[1], result.data() + written, result.size() - written);
      if (n <= 0) ::_exit(3);
      written += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return std::nullopt;  // still root
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child process failed";
  return result;
}

// LoadSettings of places into settings: its warning, "" for none.
inline std::string LoadSettingsInto(inirec& settings, const Places& places) {
  LoadedSettings loaded = LoadSettings(places);
  settings = std::move(loaded.settings);
  return loaded.warning;
}

// SaveSettings(445) of the record prepare gives (an empty one without it) into folder's
// zindral.ini, run unprivileged as above: the write error's message, or "saved"; nothing when
// root cannot be given up here.
inline std::optional<std::string> SaveSettingsUnprivileged(const std::filesystem::path& folder,
                                                           const std::function<inirec()>& prepare = {}) {
  return RunUnprivileged([&]() -> std::string {
    const inirec settings = prepare ? prepare() : inirec{};
    try {
      SaveSettings(settings, 445, PortablePlaces(folder));
    } catch (const FileError& e) {
      return e.what();
    }
    return "saved";
  });
}

}  // namespace zindral::test
