#pragma once
// What zindral-cli writes to a terminal. A report is only text, and a crafted one can hold
// control characters that a terminal would obey (retitle it, clear the screen, ring the bell):
// there they are shown instead. Into a file or a pipe the bytes stay exactly as they are.

#include <string>
#include <string_view>

namespace zindral {

// Whether the file descriptor is a terminal.
bool IsTerminal(int fd) noexcept;

// utf8 with every control character but TAB, CR and LF made visible: C0 and DEL in caret
// notation ("^[" for ESC, "^G" for BEL, "^?" for DEL), C1 (U+0080 to U+009F) as U+FFFD.
std::string VisibleControls(std::string_view utf8);

}  // namespace zindral
