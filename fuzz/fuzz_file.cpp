// The file layer against every kind of target: the first byte picks what lies where the file is
// to be saved (nothing, a file, a link to one, a chain of links, a link to nothing, a loop of
// links, a FIFO, a folder, a link to a FIFO), the rest is the content. A regular file (or a
// link to one) must hold exactly the new content afterwards, the link still a link; anything
// else must be refused and left as it was. Reading must never block, and nothing may be left
// in the folder that was not there before.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "file/readfile.h"
#include "file/savefile.h"

using namespace zindral;
namespace fs = std::filesystem;

namespace {

fs::path g_folder;

enum Kind { kNothing, kFile, kLink, kChain, kDangling, kLoop, kFifo, kFolder, kLinkToFifo, kKinds };

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The folder's entries with kind and, for files, content: what must not change on a refusal.
std::string Snapshot() {
  std::string all;
  for (const auto& entry : fs::directory_iterator(g_folder)) {
    all += entry.path().filename().string() + ":";
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      all += "->" + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      all += ReadFileBytes(entry.path(), FileKind::Report);
    } else {
      all += std::to_string(static_cast<int>(status.type()));
    }
    all += "\n";
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/zindral-fuzz-file-XXXXXX";
  if (::mkdtemp(folder) == nullptr) std::abort();
  g_folder = folder;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(g_folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Kind kind = static_cast<Kind>(data[0] % kKinds);
  const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(g_folder)) fs::remove_all(entry.path(), ec);
  const fs::path target = g_folder / "a.tpl";
  const fs::path real = g_folder / "real.tpl";
  switch (kind) {
    case kNothing:
      break;
    case kFile:
      Write(target, "old");
      break;
    case kLink:
      Write(real, "old");
      fs::create_symlink("real.tpl", target);
      break;
    case kChain:
      Write(real, "old");
      fs::create_symlink("real.tpl", g_folder / "mid");
      fs::create_symlink("mid", target);
      break;
    case kDangling:
      fs::create_symlink("nowhere", target);
      break;
    case kLoop:
      fs::create_symlink("b", target);
      fs::create_symlink("a.tpl", g_folder / "b");
      break;
    case kFifo:
      ::mkfifo(target.c_str(), 0644);
      break;
    case kFolder:
      fs::create_directory(target);
      break;
    case kLinkToFifo:
      ::mkfifo((g_folder / "pipe").c_str(), 0644);
      fs::create_symlink("pipe", target);
      break;
    case kKinds:
      break;
  }

  // Reading never blocks: a regular file gives its bytes, anything else the open error.
  const bool regular = kind == kFile || kind == kLink || kind == kChain;
  try {
    if (ReadFileBytes(target, FileKind::Template) != "old") __builtin_trap();
    if (!regular) __builtin_trap();
  } catch (const FileError& e) {
    if (regular || e.operation() != FileOperation::Open) __builtin_trap();
  }

  const std::string before = Snapshot();
  try {
    WriteFileAtomically(target, content, size % 2 == 0);
    if (!regular && kind != kNothing) __builtin_trap();  // something not a file was replaced
  } catch (const FileError& e) {
    if (regular || kind == kNothing || e.operation() != FileOperation::Create) __builtin_trap();
    if (Snapshot() != before) __builtin_trap();  // a refusal changed something
    return 0;
  }
  if (ReadFileBytes(target, FileKind::Report) != content) __builtin_trap();
  const bool linked = kind == kLink || kind == kChain;
  if (linked != fs::is_symlink(fs::symlink_status(target))) __builtin_trap();
  // Nothing beside the target but what was there: no temporary.
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(g_folder)) {
    (void)entry;
    ++entries;
  }
  const size_t expected = kind == kChain ? 3 : kind == kLink ? 2 : 1;
  if (entries != expected) __builtin_trap();
  return 0;
}
