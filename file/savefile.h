#pragma once
// Saving a whole file so that nothing is lost: afterwards the file holds all of its old
// content or all of the new, whatever happens meanwhile (a kill, a crash, a full disk).

#include <filesystem>
#include <string_view>

#include "file/fileerror.h"

namespace zindral {

// Replaces the file's content with bytes, or creates it. The bytes go to a new file in the
// target's folder (unnamed through O_TMPFILE where the file system has it, otherwise a hidden
// ".<name>.tmp<pid>.<n>"), are flushed to the disk and then take the target's place by rename;
// hidden temporaries of processes that have died are removed on the way. A link is followed:
// the file it names is replaced and the link stays a link. The new file keeps the old one's
// mode and, where allowed, its owner.
//
// Refused with FileError (Create), the target left as it was: a target that is not a regular
// file (folder, FIFO, device, socket, a link to nothing or a loop of links), one the user may
// not write (or that nobody may write: read-only stops root as well), a folder that takes no
// new file (the file is never written in place), and another user's file in a sticky folder.
// unnamed false takes the way of file systems without O_TMPFILE even where it exists.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, bool unnamed = true);

// Writes all of bytes to fd, waiting as a blocking write would where the descriptor is shared
// with a non-blocking owner (a pipe on standard output); the errno of the first failure, else 0.
int WriteAll(int fd, std::string_view bytes);

}  // namespace zindral
