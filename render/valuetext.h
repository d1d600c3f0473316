#pragma once
// A value taken from the report, made text in every output the post becomes: a name can be
// anything a crafted report holds, and must neither open a BBCode tag on the board, nor ping,
// link or turn around text in Discord, the HTML page or the preview.

#include "parse/text.h"

namespace zindral {

// Appends value to out, defused:
// - "[" not followed by a digit (coordinates "[4:87:9]" stay as they are) gets a zero-width
//   space behind it, so that no board reads a tag there and every board shows the bracket;
// - "@everyone" and "@here" get a word joiner behind the "@", "://" and "www." one behind
//   their first character, so that nothing pings and nothing becomes a link;
// - the bidirectional controls (U+202A to U+202E, U+2066 to U+2069) are dropped.
// A value with none of these (every real one) is appended as it is.
void AppendValue(Text& out, TextView value);

}  // namespace zindral
