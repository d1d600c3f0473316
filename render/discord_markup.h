#pragma once
// Discord's Markdown as the cutting reads it back, and what the writers share: the one table of
// span markers, the characters with a meaning of their own, and a line's quote and fence.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "parse/text.h"
#include "render/bbcode_walk.h"

namespace zindral::discord {

using bbcode::Kind;
using bbcode::Tag;

inline constexpr char32_t kEsc = U'\x1B';
inline constexpr char32_t kZeroWidthSpace = U'\u200B';
inline constexpr TextView kFence = U"```";

inline bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }
inline bool IsBreak(char32_t c) { return c == U'\r' || c == U'\n'; }
inline bool IsMarkerChar(char32_t c) { return c == U'*' || c == U'_' || c == U'~' || c == U'|'; }

// The Markdown spans: the writer opens them for the tags, and a part closes at its end those
// open there and the next part opens them again.
enum class Span : uint8_t { Spoiler, Bold, Italic, Underline, Strike };

// A span's marker, the same to open and to close it.
inline TextView MarkerOf(Span s) {
  switch (s) {
    case Span::Spoiler: return U"||";
    case Span::Bold: return U"**";
    case Span::Italic: return U"*";
    case Span::Underline: return U"__";
    case Span::Strike: return U"~~";
  }
  return {};
}
// The span a tag asks for; nothing for the tags Markdown has no marker of.
std::optional<Span> SpanOf(bbcode::Kind k);

// The end of the escape sequence at line[i] (an ESC): up to its final byte.
inline size_t SequenceEnd(TextView line, size_t i) {
  size_t j = i + 1;
  while (j < line.size() && !(line[j] >= 0x40 && line[j] <= 0x7E && j > i + 1)) ++j;
  return std::min(j + 1, line.size());
}
inline bool IsReset(TextView sgr) { return sgr == U"\x1B[0m" || sgr == U"\x1B[m"; }

// A line's "> ", or nothing.
TextView QuotePrefix(TextView line);
// Where a fence line's ``` starts: behind a "> ", a list's indentation and an item's "- ". npos
// for any other line (text escapes its backticks, code breaks up three in a row).
size_t FenceAt(TextView line);

// The markup state along a line as the cut weighs its places: Markdown's markers (a backslash
// escapes the next character), links, and the ANSI look. It picks the place a cut prefers;
// whether the part can end there is OpenSpans' and the sequences' to say.
class MarkupScan {
 public:
  // Reads line[i] (and what belongs to it), returns the index of the next character to read.
  size_t Step(TextView line, size_t i);

  bool Balanced() const { return !bold_ && !italic_ && !underline_ && !strike_ && !spoiler_ && links_ == 0 && !coloured_; }
  bool Coloured() const { return coloured_; }
  TextView LastSgr() const { return lastSgr_; }

 private:
  bool bold_ = false, italic_ = false, underline_ = false, strike_ = false, spoiler_ = false;
  int links_ = 0;
  bool coloured_ = false;
  TextView lastSgr_;
};

// The spans open at a place of the Markdown outside code, in the order they opened, read as
// Discord reads markers: a backslash makes the next character plain, a run of up to three * is
// ** and * (bold from two on, italic when odd), a run of exactly two _ ~ | is __ ~~ ||, any
// other run is text; a link's "](address)" holds none (a piece of one without its ")" is no
// address). An address outside a link is written as it is, and read so too.
class OpenSpans {
 public:
  bool empty() const { return count_ == 0; }
  size_t size() const { return count_; }
  // Whether s is open, at from or behind it in the order.
  bool Has(Span s, size_t from = 0) const {
    return std::find(spans_.data() + from, spans_.data() + count_, s) != spans_.data() + count_;
  }
  bool operator==(const OpenSpans& o) const {
    return count_ == o.count_ && std::equal(spans_.data(), spans_.data() + count_, o.spans_.data());
  }

  // What opening them again from from on, or closing them all, writes.
  size_t MarkerLength(size_t from = 0) const {
    size_t n = 0;
    for (size_t i = from; i < count_; ++i) n += MarkerOf(spans_[i]).size();
    return n;
  }
  void AppendOpeners(Text& out, size_t from) const {
    for (size_t i = from; i < count_; ++i) out += MarkerOf(spans_[i]);
  }
  // Closes the first count, the last opened first.
  void AppendClosers(Text& out, size_t count) const {
    for (size_t i = count; i-- > 0;) out += MarkerOf(spans_[i]);
  }
  // Moves s, open at to or behind it, to the place to: it opens again before the others.
  void MoveTo(Span s, size_t to) {
    Span* const at = std::find(spans_.data() + to, spans_.data() + count_, s);
    std::rotate(spans_.data() + to, at, at + 1);
  }

  // Reads the token at text[i] (an escape, a run of markers, a character) and returns where the
  // next one starts; opened tells whether it opened a span, closed whether it closed one.
  size_t Step(TextView text, size_t i, bool& opened, bool& closed);

  // Whether a run of n markers c switches nothing: text, which only an address holds.
  static bool TextRun(char32_t c, size_t n) { return c == U'*' ? n > 3 : n != 2; }

  // Whether the token at text[i] would close a span.
  bool WouldClose(TextView text, size_t i) const {
    OpenSpans after = *this;
    bool opened = false, closed = false;
    after.Step(text, i, opened, closed);
    return closed;
  }

  void Read(TextView text) {
    bool opened = false, closed = false;
    for (size_t i = 0; i < text.size();) i = Step(text, i, opened, closed);
  }

 private:
  void Toggle(Span s, bool& opened, bool& closed);

  std::array<Span, 5> spans_{};
  size_t count_ = 0;
};

// Read per character where a part is cut: inline, as the cutting is most of the time.
inline size_t MarkupScan::Step(TextView line, size_t i) {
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

inline size_t OpenSpans::Step(TextView text, size_t i, bool& opened, bool& closed) {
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

inline void OpenSpans::Toggle(Span s, bool& opened, bool& closed) {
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

// Whether markers written right behind before, or text after that starts with markers, run
// into each other and read otherwise than apart, as "**" and "**" read as "****": then a
// zero-width space goes between them, as the Markdown writer puts one.
bool RunsInto(TextView before, TextView after);

}  // namespace zindral::discord
