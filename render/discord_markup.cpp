#include "render/discord_markup.h"

namespace zindral::discord {

TextView MarkerOf(Span s) {
  switch (s) {
    case Span::Spoiler: return U"||";
    case Span::Bold: return U"**";
    case Span::Italic: return U"*";
    case Span::Underline: return U"__";
    case Span::Strike: return U"~~";
  }
  return {};
}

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

size_t SequenceEnd(TextView line, size_t i) {
  size_t j = i + 1;
  while (j < line.size() && !(line[j] >= 0x40 && line[j] <= 0x7E && j > i + 1)) ++j;
  return std::min(j + 1, line.size());
}

bool IsReset(TextView sgr) { return sgr == U"\x1B[0m" || sgr == U"\x1B[m"; }

TextView QuotePrefix(TextView line) { return line.starts_with(U"> ") ? line.substr(0, 2) : TextView(); }

size_t FenceAt(TextView line) {
  size_t i = QuotePrefix(line).size();
  while (i < line.size() && line[i] == U' ') ++i;
  if (line.substr(i).starts_with(U"- ")) i += 2;
  return line.substr(i).starts_with(kFence) ? i : TextView::npos;
}

size_t MarkupScan::Step(TextView line, size_t i) {
  const char32_t c = line[i];
  if (c == U'\\') return std::min(i + 2, line.size());
  if (c == kEsc) {
    const size_t end = SequenceEnd(line, i);
    const TextView sgr = line.substr(i, end - i);
    coloured_ = !IsReset(sgr);
    lastSgr_ = sgr;
    return end;
  }
  if (IsMarkerChar(c)) {
    size_t j = i;
    while (j < line.size() && line[j] == c) ++j;
    const size_t run = j - i;
    if (c == U'*') {
      if (run >= 2) bold_ = !bold_;
      if (run % 2 == 1) italic_ = !italic_;
    } else if (run == 2) {
      (c == U'_' ? underline_ : c == U'~' ? strike_ : spoiler_) ^= true;
    }
    return j;
  }
  if (c == U'[') ++links_;
  if (c == U']' && links_ > 0) {
    --links_;
    if (i + 1 < line.size() && line[i + 1] == U'(') {
      const size_t close = line.find(U')', i + 2);
      return close == TextView::npos ? line.size() : close + 1;
    }
  }
  return i + 1;
}

size_t OpenSpans::Step(TextView text, size_t i, bool& opened, bool& closed) {
  opened = closed = false;
  const char32_t c = text[i];
  if (c == U'\\') return std::min(i + 2, text.size());
  if (c == U']' && i + 1 < text.size() && text[i + 1] == U'(') {  // a link's address: no markup in it
    const size_t close = text.find(U')', i + 2);
    if (close != TextView::npos) return close + 1;
  }
  if (!IsMarkerChar(c)) return i + 1;
  size_t j = i;
  while (j < text.size() && text[j] == c) ++j;
  const size_t run = j - i;
  if (c == U'*' && run <= 3) {
    if (run >= 2) Toggle(Span::Bold, opened, closed);
    if (run % 2 == 1) Toggle(Span::Italic, opened, closed);
  } else if (run == 2) {
    Toggle(c == U'_' ? Span::Underline : c == U'~' ? Span::Strike : Span::Spoiler, opened, closed);
  }
  // A zero-width space that keeps the run apart from the next goes with it: no cut between.
  if (j + 1 < text.size() && text[j] == kZeroWidthSpace && IsMarkerChar(text[j + 1])) return j + 1;
  return j;
}

void OpenSpans::Toggle(Span s, bool& opened, bool& closed) {
  Span* const end = spans_.data() + count_;
  Span* const at = std::find(spans_.data(), end, s);
  if (at == end) {
    spans_[count_++] = s;
    opened = true;
  } else {
    std::copy(at + 1, end, at);
    --count_;
    closed = true;
  }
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
  return (switches(n) ^ switches(m)) != switches(n + m);
}

}  // namespace zindral::discord
