#pragma once
// Whole-file reading and atomic saving of templates, reports and the settings file.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "parse/codec.h"
#include "parse/text.h"

namespace zindral {

// A file error with the German message shown to the user (UTF-8).
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The path as messages show it: absolute against the current directory, "." and ".." resolved.
std::string FullPathText(const std::filesystem::path& path);

// The system's description of errno code err, trailing blanks and full stops removed.
std::string SystemErrorText(int err);

// The whole file as bytes. Throws FileError "Datei <path> kann nicht geöffnet werden. <reason>",
// path made absolute against the current directory.
std::string ReadFileBytes(const std::filesystem::path& path);

struct LoadedText {
  Text text;
  Encoding encoding = Encoding::Windows1252;
};

// A template or report file: decoded by DecodeBytes, then every CR or LF that is not part of a
// CR LF pair becomes CR LF. Throws FileError as ReadFileBytes.
LoadedText ReadTextFile(const std::filesystem::path& path);

// Every lone CR and lone LF becomes CR LF.
Text NormaliseLineBreaks(TextView text);

// Replaces the file's content with bytes: written to a new file beside it and renamed over it,
// so a failure leaves the old file whole. Where the folder cannot take a new file but the file
// itself is writable, the file is overwritten in place. Throws FileError
// "Datei "<path>" kann nicht erstellt werden. <reason>".
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Saves text in the given encoding (Windows-1252 falls back to UTF-8 as EncodeBytes says), as
// WriteFileAtomically. Returns the encoding written.
Encoding SaveTextFile(const std::filesystem::path& path, TextView text, Encoding encoding);

}  // namespace zindral
