#pragma once
// Saving a whole file so that nothing is lost: afterwards the file holds all of its old
// content or all of the new, whatever happens meanwhile (a kill, a crash, a full disk).

#include <filesystem>
#include <string>
#include <string_view>

#include "file/fileerror.h"

namespace zindral {

// Replaces the file's content with bytes, or creates it. The bytes go to a new file in the
// target's folder (unnamed through O_TMPFILE where the file system has it, otherwise a hidden
// temporary named as IsTemporaryName says), are flushed to the disk and then take the target's
// place by rename; temporaries that a killed save of the same file left are removed on the way.
// A link is followed: the file it names is replaced and the link stays a link. The path is
// walked part by part from the working folder's descriptor (or the root's), so a relative path
// works however deep the working folder lies, and a link in a folder that is sticky and that
// everybody may write (/tmp) is followed only when it belongs to the user or to the folder's
// owner, as the kernel's fs.protected_symlinks has it, whether or not the kernel is set so. The
// new file keeps the old one's mode, where allowed its owner, and its extended attributes (the
// access control list among them).
//
// Refused with FileError (Create), the target left as it was and nothing made or removed: a
// target that is not a regular file (folder, FIFO, pipe, device, socket, a link to nothing or a
// loop of links), a link another user planted in a shared sticky folder, one the user may not
// write (or that nobody may write: read-only stops root as well), a folder that takes no new
// file (the file is never written in place), and another user's file in a sticky folder.
// unnamed false takes the way of file systems without O_TMPFILE even where it exists.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, bool unnamed = true);

// Whether entry is the name of a temporary of a save of the file called fileName in the same
// folder: "." fileName (its first 200 bytes) ".zindral-tmp-" process id "-" 16 hexadecimal
// digits. Only such names are ever removed as stale temporaries, and only when they are regular
// files of the user whose process is gone.
bool IsTemporaryName(std::string_view entry, std::string_view fileName);
// A fresh name of that form for this process.
std::string TemporaryNameFor(std::string_view fileName);

// Writes all of bytes to fd, waiting as a blocking write would where the descriptor is shared
// with a non-blocking owner (a pipe on standard output); the errno of the first failure, else 0.
int WriteAll(int fd, std::string_view bytes);

}  // namespace zindral
