#pragma once
// Where settings and templates live. Run from its own folder (one that holds zindral.ini or
// that the user may write), the program keeps everything beside the executable. Installed, that
// folder (/usr/bin) takes no file, so the settings go to the XDG config folder, the file dialogs
// start in the XDG data folder and the templates shipped in share/zindral are the last resort.

#include <cstdint>
#include <filesystem>
#include <functional>

#include "parse/text.h"
#include "settings/settings.h"

namespace zindral {

struct Places {
  bool installed = false;
  std::filesystem::path settingsFile;     // read at start-up, written by "Beenden"
  std::filesystem::path shippedSettings;  // installed: read instead while settingsFile is missing
  std::filesystem::path dialogFolder;     // where the file dialogs start
  std::filesystem::path shippedFolder;    // installed: the shipped templates and zindral.ini
};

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

// LoadSettings from places.settingsFile, or from the shipped file while that does not exist.
void LoadSettings(const Places& places);

// SaveSettings into places.settingsFile. Installed, its folder is created first and a new file
// starts as a copy of the shipped one, so the shipped colours stay in force after the first save.
void SaveSettings(int32_t windowWidth, const Places& places);

// SaveWindowPlace into places.settingsFile, its folder and a new file made as SaveSettings does.
void SaveWindowPlace(const WindowPlace& place, TextView section, const Places& places);

// The folder a file dialog starts in. Installed, it is created when missing and given a link
// "Beispiele" to the shipped templates, so they can be reached from there. Never throws.
std::filesystem::path PrepareDialogFolder(const Places& places);

// The file to load for a remembered template name. A name with a folder, or any name when not
// installed, is used unchanged. Installed, a bare name missing from the current directory is
// looked up in the dialog folder, then in the shipped folder; found nowhere, it stays as it is,
// so the error names the current-directory path.
std::filesystem::path FindTemplate(const Places& places, TextView name);

}  // namespace zindral
