#pragma once
// Where settings and templates live. Run from its own folder (one that holds zindral.ini or
// that the user may write), the program keeps everything beside the executable. Installed, that
// folder (/usr/bin) takes no file, so the settings go to the XDG config folder, the file dialogs
// start in the XDG data folder and the templates shipped in share/zindral are the last resort.

#include <filesystem>
#include <functional>

#include "parse/text.h"

namespace zindral {

// The settings file's name, beside the program or in the user's config folder.
inline constexpr const char* kSettingsFileName = "zindral.ini";

struct Places {
  bool installed = false;
  std::filesystem::path settingsFile;     // read at start-up, written by "Beenden"
  std::filesystem::path shippedSettings;  // installed: read instead while settingsFile is missing
  std::filesystem::path dialogFolder;     // where the file dialogs start
  std::filesystem::path shippedFolder;    // installed: the shipped templates and zindral.ini
};

// The folder of the running executable; the current directory when that cannot be told.
std::filesystem::path ExecutableDirectory();

// Everything beside the executable, as when run from the build folder or an unpacked folder.
Places PortablePlaces(const std::filesystem::path& executableDir);

// Whether the user may create files in the executable's folder: access(W_OK). Root may write
// anywhere, so for root a folder with an installed share/zindral beside it counts as read-only.
bool ExecutableFolderWritable(const std::filesystem::path& executableDir);

// The places for an executable in executableDir: portable when that folder holds zindral.ini or
// writable says it can be written, otherwise the XDG folders of the environment
// ($XDG_CONFIG_HOME, $XDG_DATA_HOME, $HOME) and the shipped folder ../share/zindral.
Places FindPlaces(const std::filesystem::path& executableDir,
                  const std::function<bool(const std::filesystem::path&)>& writable = ExecutableFolderWritable);

// The shipped data folder of an executable in executableDir: ../share/zindral from bin/.
std::filesystem::path ShippedFolder(const std::filesystem::path& executableDir);

// The folder a file dialog starts in. Installed, it is created when missing and given a link
// "Beispiele" to the shipped templates, so they can be reached from there. Never throws.
std::filesystem::path PrepareDialogFolder(const Places& places);

// The file to load for a remembered template name. A name with a folder, or any name when not
// installed, is used unchanged. Installed, a bare name missing from the current directory is
// looked up in the dialog folder, then in the shipped folder; found nowhere, it stays as it is,
// so the error names the current-directory path.
std::filesystem::path FindTemplate(const Places& places, TextView name);

// The file-name part of a template name: after its last "\\", ":" or "/".
Text TemplateFileName(TextView name);

}  // namespace zindral
