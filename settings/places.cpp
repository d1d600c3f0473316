#include "settings/places.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <system_error>

namespace zindral {

namespace fs = std::filesystem;

namespace {

// The link in the user's template folder that leads to the shipped templates.
constexpr const char* kShippedLinkName = "Beispiele";

fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* entry = ::getpwuid(::geteuid());
  return entry && entry->pw_dir && *entry->pw_dir ? fs::path(entry->pw_dir) : fs::path();
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), otherwise the fallback below home.
fs::path XdgFolder(const char* variable, const fs::path& home, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && *value && fs::path(value).is_absolute()) return value;
  return home.empty() ? fs::path() : home / fallback;
}

bool Missing(const fs::path& path) {
  std::error_code ec;
  return fs::status(path, ec).type() == fs::file_type::not_found;
}

}  // namespace

fs::path ExecutableDirectory() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  const fs::path cwd = fs::current_path(ec);
  return ec ? fs::path() : cwd;
}

Places PortablePlaces(const fs::path& executableDir) {
  Places places;
  places.settingsFile = executableDir / kSettingsFileName;
  places.dialogFolder = executableDir;
  return places;
}

fs::path ShippedFolder(const fs::path& executableDir) {
  return (executableDir / ZINDRAL_SHIPPED_DATA).lexically_normal();
}

bool ExecutableFolderWritable(const fs::path& executableDir) {
  if (::geteuid() == 0) {
    std::error_code ec;
    return !fs::is_directory(ShippedFolder(executableDir), ec);
  }
  return ::access(executableDir.c_str(), W_OK) == 0;
}

Places FindPlaces(const fs::path& executableDir, const std::function<bool(const fs::path&)>& writable) {
  if (!Missing(executableDir / kSettingsFileName) || writable(executableDir)) {
    return PortablePlaces(executableDir);
  }
  const fs::path home = HomeFolder();
  const fs::path config = XdgFolder("XDG_CONFIG_HOME", home, ".config");
  const fs::path data = XdgFolder("XDG_DATA_HOME", home, ".local/share");
  // Without any home there is no better place than the program's own folder.
  if (config.empty() || data.empty()) return PortablePlaces(executableDir);

  Places places;
  places.installed = true;
  places.settingsFile = config / "zindral" / kSettingsFileName;
  places.dialogFolder = data / "zindral" / "templates";
  places.shippedFolder = ShippedFolder(executableDir);
  places.shippedSettings = places.shippedFolder / kSettingsFileName;
  return places;
}

fs::path PrepareDialogFolder(const Places& places) {
  if (!places.installed) return places.dialogFolder;
  std::error_code ec;
  fs::create_directories(places.dialogFolder, ec);
  if (ec || !fs::is_directory(places.shippedFolder, ec)) return places.dialogFolder;

  const fs::path link = places.dialogFolder / kShippedLinkName;
  const fs::file_status status = fs::symlink_status(link, ec);
  if (fs::is_symlink(status) && Missing(link)) {
    // A link left dangling by an installation that moved is pointed here again; anything else
    // under that name is the user's and stays.
    fs::remove(link, ec);
  } else if (status.type() != fs::file_type::not_found) {
    return places.dialogFolder;
  }
  fs::create_directory_symlink(places.shippedFolder, link, ec);
  return places.dialogFolder;
}

fs::path FindTemplate(const Places& places, TextView name) {
  const fs::path given{Text(name)};
  if (!places.installed || name.empty() || given.has_parent_path() || !Missing(given)) return given;
  for (const fs::path& folder : {places.dialogFolder, places.shippedFolder}) {
    const fs::path candidate = folder / given;
    if (!folder.empty() && !Missing(candidate)) return candidate;
  }
  return given;
}

Text TemplateFileName(TextView name) {
  const size_t cut = name.find_last_of(U"\\:/");
  return Text(cut == TextView::npos ? name : name.substr(cut + 1));
}

}  // namespace zindral
