/*
 * Maps tags to Markdown spans and reads Markdown lines back: where a fence sits, and whether two
 * runs of markers merge into a run that reads differently.
 */
#include "render/discord_markup.h"

namespace zindral::discord {

std::optional<Span> SpanOf(Kind k) {
  switch (k) {
    case Kind::B: return Span::Bold;
    case Kind::I: return Span::Italic;
    case Kind::U: return Span::Underline;
    case Kind::S: return Span::Strike;
    case Kind::Spoiler: return Span::Spoiler;
    default: return std::nullopt;
  }
}

TextView QuotePrefix(TextView line) { return line.starts_with(U"> ") ? line.substr(0, 2) : TextView(); }

// Skips one "> ", the indentation and an item's "- ". "> - ```" gives 4.
size_t FenceAt(TextView line) {
  size_t i = QuotePrefix(line).size();
  while (i < line.size() && line[i] == U' ') ++i;
  if (line.substr(i).starts_with(U"- ")) i += 2;
  return line.substr(i).starts_with(kFence) ? i : TextView::npos;
}

bool RunsInto(TextView before, TextView after) {
  if (before.empty() || after.empty() || before.back() != after.front()) return false;
  const char32_t c = after.front();
  if (!IsMarkerChar(c)) return false;
  size_t n = 0, m = 0, slashes = 0;
  while (n < before.size() && before[before.size() - 1 - n] == c) ++n;
  while (slashes < before.size() - n && before[before.size() - 1 - n - slashes] == U'\\') ++slashes;
  n -= slashes % 2;  // the first of them is escaped
  while (m < after.size() && after[m] == c) ++m;
  if (n == 0) return false;
  // A run that switches nothing is text: where one of the three is, the others must be too.
  const bool text = OpenSpans::TextRun(c, n), textToo = OpenSpans::TextRun(c, m);
  const bool merged = OpenSpans::TextRun(c, n + m);
  if (text || textToo || merged) return !(text && textToo && merged);
  const auto switches = [c](size_t k) { return c == U'*' ? int{k >= 2} | int{k % 2 == 1} << 1 : 1; };
  // For a star, bit 0 is bold and bit 1 is italic. "*" then "*" switch italic twice (0), but "**"
  // switches bold (1), so they run into each other.
  return (switches(n) ^ switches(m)) != switches(n + m);
}

}  // namespace zindral::discord
