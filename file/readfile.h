#pragma once
// Reading a whole file as bytes. Only regular files are read: a FIFO, a device, a socket or a
// folder is refused at once (the file is opened without blocking and checked with fstat), and
// each kind of file has a size limit far above real use, past which it is refused unread.

#include <cstddef>
#include <filesystem>
#include <string>

#include "file/fileerror.h"

namespace zindral {

enum class FileKind {
  Report,    // 64 MiB: a real report is some 10 KB, a long battle a few 100 KB
  Template,  // 16 MiB: a real template is a few KB
  Settings,  // 1 MiB: a real zindral.ini is about 1 KB
};

std::size_t MaxFileSize(FileKind kind);

// The whole file. Throws FileError (Open) naming the full path and the reason.
std::string ReadFileBytes(const std::filesystem::path& path, FileKind kind);

// Everything from the descriptor (standard input: a pipe or a file) up to the limit of kind.
// Throws FileError (ReadInput) on a read error or past the limit.
std::string ReadInputBytes(int fd, FileKind kind);

// Why a file of this st_mode is not read or replaced, in German ("Keine gewöhnliche Datei, …").
std::string NotRegularReason(unsigned mode);

}  // namespace zindral
