// The settings file read, saved and read again, as a start and "Beenden" do it: every colour
// reads back the same, the two written values read back as written, and every hand-written
// line other than the two written keys stays as it was, in its place and with its line break.
// Some inputs save a hostile template name (line breaks, NUL, blanks or quotes at its ends) as
// "Laden" could have set it: it reads back as it was set, or is refused and the file keeps its
// own. Some are padded past the size limit and must be refused without the file being touched;
// some start with a UTF-16 byte-order mark and are read and written as UTF-16.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "file/readfile.h"
#include "parse/codec.h"
#include "settings/settings.h"

using namespace zindral;
namespace fs = std::filesystem;

namespace {

Places g_places;  // zindral.ini in a scratch folder
fs::path g_file;

// Lines as the settings reader splits them: each with its CR LF, CR or LF, if any.
std::vector<TextView> Lines(TextView text) {
  std::vector<TextView> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(U"\r\n", pos);
    if (end == TextView::npos) {
      end = text.size();
    } else if (text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n') {
      end += 2;
    } else {
      end += 1;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return lines;
}

TextView Content(TextView line) {
  while (!line.empty() && (line.back() == U'\r' || line.back() == U'\n')) line.remove_suffix(1);
  return line;
}

TextView Blankless(TextView s) {
  while (!s.empty() && (s.front() == U' ' || s.front() == U'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == U' ' || s.back() == U'\t')) s.remove_suffix(1);
  return s;
}

bool SameIgnoringCase(TextView a, TextView b) {
  auto fold = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// A line that sets Template or Show (in any section: the checker does not track sections, so
// it allows a little more than the writer does).
bool IsWrittenKey(TextView line) {
  const TextView content = Content(line);
  const size_t eq = content.find(U'=');
  if (eq == TextView::npos) return false;
  const TextView name = Blankless(content.substr(0, eq));
  return SameIgnoringCase(name, U"Template") || SameIgnoringCase(name, U"Show");
}

bool IsAddedLine(TextView line) {
  return IsWrittenKey(line) || Content(line) == U"[Options]";
}

std::string FileBytes() {
  std::ifstream in(g_file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/zindral-fuzz-settings-XXXXXX";
  if (::mkdtemp(folder) == nullptr) std::abort();
  g_places = PortablePlaces(folder);
  g_file = g_places.settingsFile;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(g_file.parent_path(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string before(reinterpret_cast<const char*>(data), size);
  // Every seventh input is padded past the size limit, which the fuzzer would take long to
  // reach by itself (and whose reading would be slow).
  if (size % 7 == 3) before.resize(MaxFileSize(FileKind::Settings) + 1, '\n');
  {
    std::ofstream out(g_file, std::ios::binary | std::ios::trunc);
    out << before;
  }
  if (before.size() > MaxFileSize(FileKind::Settings)) {
    // Read as no file at all, and never replaced: its colours would be lost.
    const inirec settings = LoadSettings(g_places).settings;
    if (settings.Show != 1 || settings.Template != U"default.tpl") __builtin_trap();
    try {
      SaveSettings(settings, WideWindowWidth, g_places);
      __builtin_trap();
    } catch (const FileError&) {
    }
    if (FileBytes() != before) __builtin_trap();
    return 0;
  }
  const inirec loaded = LoadSettings(g_places).settings;
  inirec settings = loaded;
  // Every third input also loads a template whose name is the input's last bytes: names with
  // CR, LF or NUL must never reach the file as such, and blanks and quotes at their ends must
  // come back.
  Text name = loaded.Template;
  if (size % 3 == 1) {
    name = DecodeBytes(before.substr(before.size() > 40 ? before.size() - 40 : 0)).text;
    settings.Template = name;
  }
  const int32_t width = size % 2 ? WideWindowWidth : 445;
  try {
    SaveSettings(settings, width, g_places);
    if (!StorableInSettings(name)) __builtin_trap();
  } catch (const NotStorable&) {
    if (StorableInSettings(name)) __builtin_trap();
  } catch (const FileError& e) {
    // Only a file the save would push past the read limit, or one that cannot be read (UTF-16
    // without a mark that is broken), is refused, and left as it was.
    if ((e.error() != EFBIG && e.error() != EILSEQ) || FileBytes() != before) __builtin_trap();
    return 0;
  }

  const std::string after = FileBytes();
  const inirec reread = LoadSettings(g_places).settings;
  for (int k = 0; k < kColourSlots; ++k)
    if (reread.Styles[k].Color != loaded.Styles[k].Color) __builtin_trap();
  // A name that cannot be stored leaves the file's own (and so what it read) as it was.
  if (reread.Template != (StorableInSettings(name) ? name : loaded.Template)) __builtin_trap();
  if (reread.Show != (width == WideWindowWidth ? 1 : 0)) __builtin_trap();

  if (after.size() > MaxFileSize(FileKind::Settings)) __builtin_trap();
  const auto [textBefore, encBefore] = DecodeBytes(before);
  const auto [textAfter, encAfter] = DecodeBytes(after);
  // The encoding may change (a file that loses its only non-ASCII character is plain ASCII
  // afterwards), the text may not. Windows-1252 becomes UTF-8 with its mark only where a
  // leading "ï»¿" before plain ASCII comes back as the mark it once was, or where the bytes
  // without a mark would look like UTF-16.
  TextView oldText = textBefore;
  if (encAfter == Encoding::Utf8Bom && encBefore == Encoding::Windows1252) {
    if (oldText.starts_with(U"\u00EF\u00BB\u00BF")) {
      oldText.remove_prefix(3);
    } else if (!BareUtf16(std::string_view(after).substr(3))) {
      __builtin_trap();
    }
  }

  const std::vector<TextView> old = Lines(oldText);
  const std::vector<TextView> now = Lines(textAfter);
  size_t j = 0;
  for (size_t i = 0; i < old.size(); ++i) {
    const bool last = i + 1 == old.size();
    for (;;) {
      if (j == now.size()) __builtin_trap();  // a hand-written line is gone
      const TextView line = now[j];
      // The last line may gain the line break a following new line needs.
      const bool same = line == old[i] || (last && Content(old[i]) == old[i] && Content(line) == old[i]);
      if (same) break;
      if (IsWrittenKey(old[i]) && IsWrittenKey(line)) break;  // the value replaced in its line
      if (!IsAddedLine(line)) __builtin_trap();               // a hand-written line changed
      ++j;
    }
    ++j;
  }
  for (; j < now.size(); ++j)
    if (!IsAddedLine(now[j])) __builtin_trap();
  return 0;
}
