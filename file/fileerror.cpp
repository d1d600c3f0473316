#include "file/fileerror.h"

#include <cstring>
#include <utility>

namespace zindral {

namespace fs = std::filesystem;

namespace {

std::string Message(FileOperation operation, const fs::path& path, const std::string& reason) {
  switch (operation) {
    case FileOperation::Open:
      return "Datei " + FullPathText(path) + " kann nicht geöffnet werden. " + reason;
    case FileOperation::Create:
      return "Datei \"" + FullPathText(path) + "\" kann nicht erstellt werden. " + reason;
    case FileOperation::Write:
      return "In " + FullPathText(path) + " kann nicht geschrieben werden";
    case FileOperation::ReadInput:
      return "Die Standardeingabe kann nicht gelesen werden. " + reason;
    case FileOperation::WriteOutput:
      return "In die Standardausgabe kann nicht geschrieben werden. " + reason;
  }
  return reason;
}

}  // namespace

FileError::FileError(FileOperation operation, fs::path path, int err, std::string reason)
    : std::system_error(err, std::generic_category()),
      operation_(operation),
      path_(std::move(path)),
      message_(Message(operation_, path_, reason.empty() ? SystemErrorText(err) : reason)) {}

// An empty name stands for the current directory itself.
std::string FullPathText(const fs::path& path) {
  std::error_code ec;
  if (path.empty()) {
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string() : (cwd / "").string();
  }
  fs::path full = fs::absolute(path, ec);
  if (ec) return path.string();
  return full.lexically_normal().string();
}

std::string SystemErrorText(int err) {
  std::string text = std::strerror(err);
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  return text;
}

}  // namespace zindral
