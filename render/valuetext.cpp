/*
 * Appends a report value to out so that it cannot become markup. Plain first scans for any
 * character that could start a tag, ping or link, or is a bidi control; a value without one is
 * appended whole. Otherwise each character is copied, bidi controls are dropped, and Defused
 * decides whether an invisible character goes behind it.
 */
#include "render/valuetext.h"

namespace zindral {

namespace {

constexpr char32_t kZeroWidthSpace = U'\u200B';
constexpr char32_t kWordJoiner = U'\u2060';

bool IsBidiControl(char32_t c) { return (c >= U'\u202A' && c <= U'\u202E') || (c >= U'\u2066' && c <= U'\u2069'); }

// Folds ASCII letters only, so the word being compared must already be lower case.
char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

// Whether s starts with word, ASCII letters compared without case.
bool StartsWithWord(TextView s, TextView word) {
  if (s.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (Lower(s[i]) != word[i]) return false;
  }
  return true;
}

// Whether the character at i is one behind which a joiner keeps the value from being markup.
bool Defused(TextView value, size_t i) {
  const TextView rest = value.substr(i);
  switch (value[i]) {
    case U'[':
      // A "[" at the very end is also defused: "[4:" stays as it is, while "[b]" gets a zero-width
      // space behind the bracket.
      return rest.size() < 2 || rest[1] < U'0' || rest[1] > U'9';
    case U'@':
      return StartsWithWord(rest.substr(1), U"everyone") || StartsWithWord(rest.substr(1), U"here");
    case U':':
      return rest.starts_with(U"://");
    case U'w':
    case U'W':
      return StartsWithWord(rest, U"www.");
    default:
      return false;
  }
}

// Checks a superset of Defused's triggers, so a false result only means "maybe"; any lone "w"
// sends the value through the slow loop.
bool Plain(TextView value) {
  for (const char32_t c : value) {
    if (c == U'[' || c == U'@' || c == U':' || c == U'w' || c == U'W' || IsBidiControl(c)) return false;
  }
  return true;
}

}  // namespace

void AppendValue(Text& out, TextView value) {
  if (Plain(value)) {
    out += value;
    return;
  }
  for (size_t i = 0; i < value.size(); ++i) {
    const char32_t c = value[i];
    if (IsBidiControl(c)) continue;
    out += c;
    if (Defused(value, i)) out += c == U'[' ? kZeroWidthSpace : kWordJoiner;
  }
}

}  // namespace zindral
