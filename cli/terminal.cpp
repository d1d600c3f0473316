/*
 * Reports whether a descriptor is a terminal, and rewrites text so that control bytes show as
 * caret pairs or U+FFFD instead of acting on the terminal.
 */
#include "cli/terminal.h"

#include <unistd.h>

namespace zindral {

bool IsTerminal(int fd) noexcept { return ::isatty(fd) == 1; }

std::string VisibleControls(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
      out += '^';
      // Flipping bit 0x40 maps ESC 0x1B to '[' and DEL 0x7F to '?'.
      out += static_cast<char>(c ^ 0x40);
    } else if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace zindral
