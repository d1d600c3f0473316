#pragma once
// What went wrong with a file: the operation, the path and the errno are kept for the caller,
// and the German message the user sees is built here and nowhere else.

#include <filesystem>
#include <string>
#include <system_error>

namespace zindral {

enum class FileOperation {
  Open,         // Datei <path> kann nicht geöffnet werden. <reason>
  Create,       // Datei "<path>" kann nicht erstellt werden. <reason>
  Write,        // In <path> kann nicht geschrieben werden          (the settings file)
  ReadInput,    // Die Standardeingabe kann nicht gelesen werden. <reason>
  WriteOutput,  // In die Standardausgabe kann nicht geschrieben werden. <reason>
};

class FileError : public std::system_error {
 public:
  // reason stands in for the system's description of err where that would not say what is
  // wrong (a FIFO, a file above its size limit).
  FileError(FileOperation operation, std::filesystem::path path, int err, std::string reason = {});

  const char* what() const noexcept override { return message_.c_str(); }
  FileOperation operation() const { return operation_; }
  const std::filesystem::path& path() const { return path_; }
  int error() const { return code().value(); }

 private:
  FileOperation operation_;
  std::filesystem::path path_;
  std::string message_;
};

// Shown when a command runs out of memory, in the window and by zindral-cli.
inline constexpr const char* kOutOfMemoryMessage = "Nicht genug Arbeitsspeicher für diesen Schritt";

// The path as messages show it: absolute against the current directory, "." and ".." resolved.
std::string FullPathText(const std::filesystem::path& path);

// The system's description of errno code err, trailing blanks and full stops removed.
std::string SystemErrorText(int err);

}  // namespace zindral
