#pragma once
// Which folders a file dialog may open in. The kernel's virtual file systems (/proc, /sys and
// their kind) hold files that look ordinary but block when read; a dialog that lists such a
// folder can hang the program.

#include <QString>
#include <filesystem>

namespace zindral {

// A folder on one of those virtual file systems.
bool VirtualFolder(const std::filesystem::path& folder);
// An existing directory on an ordinary file system.
bool OrdinaryFolder(const std::filesystem::path& folder);

// The folder a dialog starts in: folder, or the home folder when folder is a virtual one.
QString DialogStartFolder(const std::filesystem::path& folder);

// The last choice as the dialog's suggested file name when its folder is still an ordinary
// one; otherwise empty, so the dialog opens in its start folder.
QString OfferedFileName(const QString& lastChoice);

}  // namespace zindral
