#pragma once
// What went wrong with a file: the operation, the path and the errno are kept for the caller,
// and the German message the user sees is built here and nowhere else.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace zindral {

enum class FileOperation {
  Open,         // Datei <path> kann nicht geöffnet werden. <reason>
  Create,       // Datei "<path>" kann nicht erstellt werden. <reason>
  Write,        // In <path> kann nicht geschrieben werden. <reason>  (the settings file)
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
  // The reason the message ends with: the one given, else SystemErrorText(error()).
  const std::string& reason() const { return reason_; }

 private:
  FileOperation operation_;
  std::filesystem::path path_;
  std::string reason_;
  std::string message_;
};

// Shown when a command runs out of memory, in the window and by zindral-cli.
inline constexpr const char* kOutOfMemoryMessage = "Nicht genug Arbeitsspeicher für diesen Schritt";

// The path as messages show it: absolute against the current directory, "." and ".." resolved,
// made readable as ReadableText does.
std::string FullPathText(const std::filesystem::path& path);

// The reason for errno code err in German, without a full stop, as glibc's German translation
// words it ("Auf dem Gerät ist kein Speicherplatz mehr verfügbar"), whatever the locale: the
// program's own table, never strerror, so a message is German and valid UTF-8 under any locale
// (strerror under a German LC_MESSAGES and a non-UTF-8 LC_CTYPE gives "Ger?t"). A code without
// a German text gives "Unbekannter Fehler <n>".
std::string SystemErrorText(int err);

// text as valid UTF-8 on one line: every byte that is not part of a well-formed UTF-8 sequence
// (a file name in another encoding) and every control character (a line break or an escape
// sequence in a file name) becomes U+FFFD.
std::string ReadableText(std::string_view text);

}  // namespace zindral
