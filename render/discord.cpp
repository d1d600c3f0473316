#include "render/discord.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "render/bbcode_walk.h"

namespace zindral {

namespace {

using bbcode::Kind;
using bbcode::Tag;

constexpr char32_t kEsc = U'\x1B';
constexpr char32_t kZeroWidthSpace = U'\u200B';
constexpr TextView kFence = U"```";

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }
bool IsBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

// The lines both outputs are laid out in: a quote's "> ", a list item's "- " and indentation,
// blocks on lines of their own. What a line holds inside is the subclass's.
class LineWriter : public bbcode::Visitor {
 public:
  Text Result() {
    if (lineStarted_) LineEnding();  // the last line closes what it opened, without a line break
    return std::move(out_);
  }

  void Break() override {
    if (afterBlock_) {
      afterBlock_ = false;
      return;
    }
    if (bullet_ && !lineStarted_) return;  // an item's text starts on the bullet's line
    if (quoteDepth_ > 0) BeginLine();      // an empty line inside a quote stays in it
    EndLine();
  }

  void Open(const Tag& tag, bool reopened) override {
    switch (tag.kind) {
      case Kind::Quote:
        if (reopened) {
          ++quoteDepth_;
          break;
        }
        BlockStart();
        // Two quotes one after the other would read as one.
        if (quoteDepth_ == 0 && lastLineQuoted_) out_ += U'\n';
        ++quoteDepth_;
        if (const TextView name = bbcode::QuoteName(tag); !name.empty()) {
          BeginLine();
          QuoteNameLine(name);
          EndLine();
        }
        break;
      case Kind::List:
        if (!reopened) BlockStart();
        ++listDepth_;
        break;
      case Kind::Item:
        if (reopened) break;
        BlockStart();
        bullet_ = true;
        break;
      default:
        OpenInline(tag, reopened);
    }
  }

  void Close(const Tag& tag, bool reopening) override {
    switch (tag.kind) {
      case Kind::Quote:
        if (!reopening) BlockEnd();
        --quoteDepth_;
        break;
      case Kind::List:
        if (!reopening) BlockEnd();
        --listDepth_;
        bullet_ = false;
        break;
      case Kind::Item:
        break;
      default:
        CloseInline(tag, reopening);
    }
  }

  void Code(TextView content) override {
    if (std::all_of(content.begin(), content.end(), IsBreak)) return;
    BlockStart();
    CodeStart();
    size_t line = 0;
    for (size_t i = 0; i <= content.size(); ++i) {
      if (i < content.size() && !IsBreak(content[i])) continue;
      BeginLine();
      CodeLine(content.substr(line, i - line));
      EndLine();
      if (i + 1 < content.size() && content[i] == U'\r' && content[i + 1] == U'\n') ++i;
      line = i + 1;
    }
    CodeEnd();
    BlockEnd();
  }

 protected:
  virtual void OpenInline(const Tag& tag, bool reopened) = 0;
  virtual void CloseInline(const Tag& tag, bool reopening) = 0;
  virtual void QuoteNameLine(TextView name) = 0;
  virtual void LineEnding() = 0;  // before a line's "\n": close what the line opened
  virtual void CodeStart() = 0;
  virtual void CodeLine(TextView line) = 0;
  virtual void CodeEnd() = 0;

  // The line's prefix, once, before its first character.
  void BeginLine() {
    if (lineStarted_) return;
    lineStarted_ = true;
    afterBlock_ = false;
    lineHasText_ = false;
    backticks_ = 0;
    lineQuoted_ = quoteDepth_ > 0;
    if (lineQuoted_) out_ += U"> ";
    if (listDepth_ > 0) {
      for (int level = 1; level < listDepth_; ++level) out_ += U"  ";
      out_ += bullet_ ? U"- " : U"  ";
      bullet_ = false;
    }
    lineBody_ = out_.size();
  }

  void EndLine() {
    LineEnding();
    out_ += U'\n';
    lastLineQuoted_ = lineStarted_ && lineQuoted_;
    lineStarted_ = false;
  }

  void BlockStart() {
    if (lineStarted_) EndLine();
    afterBlock_ = false;
  }

  void BlockEnd() {
    if (lineStarted_) EndLine();
    afterBlock_ = true;
  }

  // A character for inside a ``` block: a third backtick in a row gets a zero-width space
  // before it, as three would end the block.
  void CodeChar(char32_t c) {
    if (c == U'`') {
      if (++backticks_ == 3) {
        out_ += kZeroWidthSpace;
        backticks_ = 1;
      }
    } else {
      backticks_ = 0;
    }
    out_ += bbcode::Unprintable(c) ? U'\uFFFD' : c;
  }

  Text out_;
  int quoteDepth_ = 0;
  int listDepth_ = 0;
  bool lineStarted_ = false;     // the line's prefix is written
  bool lineHasText_ = false;     // a character of the post is on the line
  bool lineQuoted_ = false;      // the line has "> "
  bool lastLineQuoted_ = false;  // the line before had "> "
  bool afterBlock_ = false;      // a block ended the line: the post's next line break is that one
  bool bullet_ = false;          // the next line starts a list item
  int backticks_ = 0;            // backticks in a row just written
  size_t lineBody_ = 0;          // where the line's text begins, behind its prefix
};

// ---------------------------------------------------------------------------------------------
// Markdown

struct Marker {
  Kind kind = Kind::B;
  Text url;  // a link's address, ready for "(…)"
  bool operator==(const Marker&) const = default;
};

bool IsInline(Kind k) {
  return k == Kind::B || k == Kind::I || k == Kind::U || k == Kind::S || k == Kind::Spoiler || k == Kind::Url;
}

TextView Opener(Kind k) {
  switch (k) {
    case Kind::B: return U"**";
    case Kind::I: return U"*";
    case Kind::U: return U"__";
    case Kind::S: return U"~~";
    case Kind::Spoiler: return U"||";
    default: return U"[";
  }
}

bool NeedsEscape(char32_t c) {
  constexpr TextView kMarkdown = U"\\*_~|>`[]";
  return kMarkdown.find(c) != TextView::npos;
}

class MarkdownWriter final : public LineWriter {
 public:
  void Plain(TextView text) override {
    for (const char32_t c : text) {
      if (IsBlank(c)) {
        blanks_ += c;
        continue;
      }
      StartText();
      if (NeedsEscape(c) || (!lineHasText_ && (c == U'#' || c == U'-'))) out_ += U'\\';
      out_ += bbcode::Unprintable(c) ? U'\uFFFD' : c;
      lineHasText_ = true;
    }
  }

  void Link(TextView address) override {
    StartText();
    out_ += address;
    lineHasText_ = true;
  }

 protected:
  void OpenInline(const Tag& tag, bool reopened) override {
    if (!IsInline(tag.kind)) return;
    if (tag.kind == Kind::Spoiler && !reopened) {
      if (const TextView title = bbcode::SpoilerTitle(tag); !title.empty()) {
        Plain(title);
        blanks_ += U' ';
      }
    }
    if (count_[Index(tag.kind)]++ > 0) return;  // already in force: once is enough
    if (tag.kind == Kind::Spoiler && (spoilerSpans_ || (want_.empty() && !reopened))) {
      spoilerSpans_ = true;  // outside every other marker: one spoiler over all its lines
      return;
    }
    want_.push_back({tag.kind, tag.kind == Kind::Url ? LinkAddress(tag.value) : Text()});
    dirty_ = true;
  }

  void CloseInline(const Tag& tag, bool reopening) override {
    if (!IsInline(tag.kind) || --count_[Index(tag.kind)] > 0) return;
    if (tag.kind == Kind::Spoiler && spoilerSpans_) {
      if (!reopening) CloseSpanningSpoiler();
      return;
    }
    // The walk closes innermost first, so the last marker of a kind is the last wanted.
    want_.pop_back();
    dirty_ = true;
  }

  void QuoteNameLine(TextView name) override {
    out_ += U"**";
    for (const char32_t c : name) {
      if (NeedsEscape(c)) out_ += U'\\';
      out_ += bbcode::Unprintable(c) ? U'\uFFFD' : c;
    }
    out_ += U":**";
  }

  void LineEnding() override {
    for (size_t i = shown_.size(); i-- > 0;) WriteCloser(shown_[i]);
    shown_.clear();
    blanks_.clear();
    dirty_ = !want_.empty();
    lastMarker_ = 0;
    if (lineStarted_ && lineHasText_) lastTextLineEnd_ = out_.size();
  }

  void CodeStart() override {
    BeginLine();
    out_ += kFence;
    EndLine();
  }
  void CodeLine(TextView line) override {
    for (const char32_t c : line) CodeChar(c);
  }
  void CodeEnd() override {
    BeginLine();
    out_ += kFence;
  }

 private:
  static size_t Index(Kind k) { return static_cast<size_t>(k); }

  // The address for "(…)": parentheses would end it early.
  static Text LinkAddress(TextView value) {
    Text out;
    const std::optional<Text> url = bbcode::CheckedUrl(value);
    for (const char32_t c : *url) {
      if (c == U'(') out += U"%28";
      else if (c == U')') out += U"%29";
      else out += c;
    }
    return out;
  }

  // Before a visible character: the line's prefix, then the markers brought in line with the
  // tags in force, closers before the pending blanks and openers after them.
  void StartText() {
    BeginLine();
    if (!dirty_ && blanks_.empty() && (!spoilerSpans_ || spoilerShown_)) {
      lastMarker_ = 0;
      return;
    }
    size_t same = 0;
    while (same < shown_.size() && same < want_.size() && shown_[same] == want_[same]) ++same;
    for (size_t i = shown_.size(); i-- > same;) WriteCloser(shown_[i]);
    shown_.resize(same);
    if (!blanks_.empty()) {
      out_ += blanks_;
      blanks_.clear();
      lastMarker_ = 0;
    }
    if (spoilerSpans_ && !spoilerShown_) {  // outermost: before every other opener
      if (lastMarker_ == U'|') out_ += kZeroWidthSpace;
      out_ += U"||";
      spoilerShown_ = true;
      lastMarker_ = 0;
    }
    for (size_t i = same; i < want_.size(); ++i) {
      const TextView opener = Opener(want_[i].kind);
      if (opener.front() == lastMarker_) out_ += kZeroWidthSpace;
      out_ += opener;
      lastMarker_ = 0;  // openers in a row make one run, as in ***
      shown_.push_back(want_[i]);
    }
    lastMarker_ = 0;
    dirty_ = false;
  }

  // The spoiler over several lines ends behind the last character it showed, on that line.
  void CloseSpanningSpoiler() {
    spoilerSpans_ = false;
    if (!spoilerShown_) return;
    spoilerShown_ = false;
    if (lineStarted_ && lineHasText_) {
      for (size_t i = shown_.size(); i-- > 0;) WriteCloser(shown_[i]);
      shown_.clear();
      dirty_ = !want_.empty();
      out_ += U"||";
      lastMarker_ = U'|';
    } else {
      out_.insert(lastTextLineEnd_, U"||");  // only line breaks and a prefix follow it
    }
  }

  void WriteCloser(const Marker& m) {
    if (m.kind == Kind::Url) {
      out_ += U"](";
      out_ += m.url;
      out_ += U')';
      lastMarker_ = U')';
    } else {
      const TextView closer = Opener(m.kind);
      out_ += closer;
      lastMarker_ = closer.front();
    }
  }

  std::vector<Marker> want_;   // the markers the tags in force ask for, outermost first
  std::vector<Marker> shown_;  // the markers open in the output
  std::array<int, bbcode::kKinds> count_{};
  Text blanks_;                // blanks waiting for the next visible character
  bool dirty_ = false;         // want_ may differ from shown_
  bool spoilerSpans_ = false;  // a spoiler outside every other marker, open over its lines
  bool spoilerShown_ = false;  // its "||" is written
  size_t lastTextLineEnd_ = 0;  // where the last line with text ends, in out_
  char32_t lastMarker_ = 0;    // the character of a closer just written
};

// ---------------------------------------------------------------------------------------------
// ANSI

struct AnsiColour {
  int code;
  uint32_t rgb;
};

constexpr std::array<AnsiColour, 8> kAnsiColours = {{
    {30, 0x4F545C},
    {31, 0xDC322F},
    {32, 0x859900},
    {33, 0xB58900},
    {34, 0x268BD2},
    {35, 0xD33682},
    {36, 0x2AA198},
    {37, 0xFFFFFF},
}};

// The "redmean" distance: squared RGB differences weighted by how the eye tells them apart,
// red and blue by the mean red of the two colours. (Plain RGB distance finds CSS green nearest
// to grey.)
int NearestAnsi(uint32_t rgb) {
  const auto distance = [rgb](uint32_t other) {
    const auto channel = [](uint32_t c, int shift) { return static_cast<int64_t>((c >> shift) & 0xFF); };
    const int64_t meanRed = (channel(rgb, 16) + channel(other, 16)) / 2;
    const int64_t dr = channel(rgb, 16) - channel(other, 16);
    const int64_t dg = channel(rgb, 8) - channel(other, 8);
    const int64_t db = channel(rgb, 0) - channel(other, 0);
    return (512 + meanRed) * dr * dr + 1024 * dg * dg + (767 - meanRed) * db * db;
  };
  const AnsiColour* best = &kAnsiColours[0];
  for (const AnsiColour& c : kAnsiColours) {
    if (distance(c.rgb) < distance(best->rgb)) best = &c;
  }
  return best->code;
}

class AnsiWriter final : public LineWriter {
 public:
  void Plain(TextView text) override {
    if (text.empty()) return;
    StartText();
    for (const char32_t c : text) CodeChar(c);
  }

  void Link(TextView address) override { Plain(address); }

 protected:
  void OpenInline(const Tag& tag, bool reopened) override {
    switch (tag.kind) {
      case Kind::B: ++bold_; break;
      case Kind::Color: colours_.push_back(*AnsiColourCode(tag.value)); break;
      case Kind::Spoiler:
        if (reopened) break;
        if (const TextView title = bbcode::SpoilerTitle(tag); !title.empty()) {
          Plain(title);
          Plain(U" ");
        }
        break;
      default: break;
    }
  }

  void CloseInline(const Tag& tag, bool reopening) override {
    switch (tag.kind) {
      case Kind::B: --bold_; break;
      case Kind::Color: colours_.pop_back(); break;
      case Kind::Url:
        if (reopening) break;
        Plain(U" (");
        Plain(tag.value);
        Plain(U")");
        break;
      default: break;
    }
  }

  void QuoteNameLine(TextView name) override {
    out_ += U"\x1B[0;1m";
    for (const char32_t c : name) CodeChar(c);
    out_ += U":\x1B[0m";
  }

  void LineEnding() override {
    while (out_.size() > lineBody_ && IsBlank(out_.back())) out_.pop_back();
    if (shownBold_ || shownColour_ != 0) out_ += U"\x1B[0m";
    shownBold_ = false;
    shownColour_ = 0;
  }

  void CodeStart() override {}
  void CodeLine(TextView line) override { Plain(line); }
  void CodeEnd() override {}

 private:
  // The line's prefix, then one SGR sequence when the text's look changes.
  void StartText() {
    BeginLine();
    const bool bold = bold_ > 0;
    const int colour = colours_.empty() ? 0 : colours_.back();
    if (bold == shownBold_ && colour == shownColour_) return;
    out_ += U"\x1B[0";
    if (bold) out_ += U";1";
    if (colour != 0) {
      out_ += U';';
      out_ += static_cast<char32_t>(U'0' + colour / 10);
      out_ += static_cast<char32_t>(U'0' + colour % 10);
    }
    out_ += U'm';
    shownBold_ = bold;
    shownColour_ = colour;
  }

  int bold_ = 0;
  std::vector<int> colours_;  // the codes of the [color] tags in force, innermost last
  bool shownBold_ = false;
  int shownColour_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Parts

// The end of the escape sequence at line[i] (an ESC): up to its final byte.
size_t SequenceEnd(TextView line, size_t i) {
  size_t j = i + 1;
  while (j < line.size() && !(line[j] >= 0x40 && line[j] <= 0x7E && j > i + 1)) ++j;
  return std::min(j + 1, line.size());
}

bool IsReset(TextView sgr) { return sgr == U"\x1B[0m" || sgr == U"\x1B[m"; }

// The markup state along a line as the cut weighs its places: Markdown's markers (a backslash
// escapes the next character), links, and the ANSI look. It picks the place a cut prefers;
// whether the part can end there is OpenSpans' and the sequences' to say.
class MarkupScan {
 public:
  // Reads line[i] (and what belongs to it), returns the index of the next character to read.
  size_t Step(TextView line, size_t i) {
    const char32_t c = line[i];
    if (c == U'\\') return std::min(i + 2, line.size());
    if (c == kEsc) {
      const size_t end = SequenceEnd(line, i);
      const TextView sgr = line.substr(i, end - i);
      coloured_ = !IsReset(sgr);
      lastSgr_ = sgr;
      return end;
    }
    if (c == U'*' || c == U'_' || c == U'~' || c == U'|') {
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

  bool Balanced() const { return !bold_ && !italic_ && !underline_ && !strike_ && !spoiler_ && links_ == 0 && !coloured_; }
  bool Coloured() const { return coloured_; }
  TextView LastSgr() const { return lastSgr_; }

 private:
  bool bold_ = false, italic_ = false, underline_ = false, strike_ = false, spoiler_ = false;
  int links_ = 0;
  bool coloured_ = false;
  TextView lastSgr_;
};

// The Markdown spans a part closes at its end when they are open there, and the next part
// opens again.
enum class Span : uint8_t { Spoiler, Bold, Italic, Underline, Strike };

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
  size_t Step(TextView text, size_t i, bool& opened, bool& closed) {
    opened = closed = false;
    const char32_t c = text[i];
    if (c == U'\\') return std::min(i + 2, text.size());
    if (c == U']' && i + 1 < text.size() && text[i + 1] == U'(') {  // a link's address: no markup in it
      const size_t close = text.find(U')', i + 2);
      if (close != TextView::npos) return close + 1;
    }
    if (c != U'*' && c != U'_' && c != U'~' && c != U'|') return i + 1;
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
    if (j + 1 < text.size() && text[j] == kZeroWidthSpace) {
      const char32_t after = text[j + 1];
      if (after == U'*' || after == U'_' || after == U'~' || after == U'|') return j + 1;
    }
    return j;
  }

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
  void Toggle(Span s, bool& opened, bool& closed) {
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

  std::array<Span, 5> spans_{};
  size_t count_ = 0;
};

TextView QuotePrefix(TextView line) { return line.starts_with(U"> ") ? line.substr(0, 2) : TextView(); }

// Where a fence line's ``` starts: behind a "> ", a list's indentation and an item's "- ". npos
// for any other line (text escapes its backticks, code breaks up three in a row).
size_t FenceAt(TextView line) {
  size_t i = QuotePrefix(line).size();
  while (i < line.size() && line[i] == U' ') ++i;
  if (line.substr(i).starts_with(U"- ")) i += 2;
  return line.substr(i).starts_with(kFence) ? i : TextView::npos;
}

// Whether markers written right behind before, or text after that starts with markers, run
// into each other and read otherwise than apart, as "**" and "**" read as "****": then a
// zero-width space goes between them, as the Markdown writer puts one.
bool RunsInto(TextView before, TextView after) {
  if (before.empty() || after.empty() || before.back() != after.front()) return false;
  const char32_t c = after.front();
  if (c != U'*' && c != U'_' && c != U'~' && c != U'|') return false;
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

class PartWriter {
 public:
  explicit PartWriter(size_t limit) : limit_(limit) {}

  void Line(TextView line) {
    const size_t fence = FenceAt(line);
    if (inCode_ && fence != TextView::npos) {
      if (Fits(line, false)) {
        Put(line);
      } else {  // the block ends with the part
        Flush(true, false);
      }
      inCode_ = false;
      return;
    }
    if (!inCode_ && fence != TextView::npos && line.find(kFence, fence + 3) == TextView::npos) {
      OpenBlock(line, fence);
      return;
    }
    if (line.empty() && (!HasContent() || (inCode_ && !codeContent_))) return;
    Add(line, inCode_);
    if (inCode_) codeContent_ = true;
  }

  std::vector<Text> Finish() {
    Flush(false);
    return std::move(parts_);
  }

 private:
  // A piece of a line that is cut: it ends before line[at], a blank after it is skipped, and
  // the next piece starts with the colour in force.
  struct Cut {
    size_t at = 0;      // in the window
    size_t skip = 0;
    TextView carry;
    size_t resume = 0;  // in the line: where the next piece starts
  };

  // A token without markup longer than a part, a link's address or a run of markers that
  // switches nothing, is cut, and its pieces would be read as markup: the markers in it get a
  // backslash, so that they show as they did. line[escapeFrom_, escapeTo_) is that token, read
  // character by character.
  bool InEscapedToken(size_t j) const { return j >= escapeFrom_ && j < escapeTo_; }
  bool Escaped(TextView line, size_t j) const {
    return InEscapedToken(j) && (line[j] == U'*' || line[j] == U'_' || line[j] == U'~' || line[j] == U'|');
  }
  // line from pos on, with those backslashes, until out holds size characters.
  void AppendLine(Text& out, TextView line, size_t pos, size_t size) const {
    for (size_t j = pos; j < line.size() && out.size() < size; ++j) {
      if (Escaped(line, j)) out += U'\\';
      out += line[j];
    }
  }

  // A ``` block starts. A part that ends inside it closes it with close_ and the next part
  // opens it again with reopen_, the opening fence with an item's "- " as blanks. Where a list
  // indents the fences so deep that two would take half a part, all of them keep only the
  // "> " (the opening fence its "- " too).
  void OpenBlock(TextView line, size_t fence) {
    Text opening(line);
    if (fence >= 2 && line.substr(fence - 2, 2) == U"- ") opening[fence - 2] = U' ';
    if (2 * (opening.size() + 1 + fence + kFence.size() + 1) > limit_) {
      const TextView quote = QuotePrefix(line);
      const bool bullet = fence >= 2 && line.substr(fence - 2, 2) == U"- ";
      opening = Text(quote) + Text(line.substr(fence));
      reopen_ = opening;
      close_ = Text(quote) + Text(kFence);
      if (bullet) opening.insert(quote.size(), U"- ");
    } else {
      reopen_ = opening;
      close_ = opening.substr(0, fence) + Text(kFence);
      opening = Text(line);
    }
    Add(opening, true);
    inCode_ = true;
    codeContent_ = false;
    fenceStart_ = lastLineStart_;
  }

  size_t Used(bool codeAfter) const {
    return cur_.size() + (cur_.empty() ? 0 : 1) + (codeAfter ? 1 + close_.size() : 0);
  }

  // Room for one more line in the part, keeping space for closing a block open behind it, and
  // a spoiler's "||" to close and to open again. The first measure of what fits; Size is the
  // exact one.
  size_t Room(bool codeAfter) const {
    const size_t used = Used(codeAfter) + (spans_.Has(Span::Spoiler) ? 4 : 0);
    return used >= limit_ ? 0 : limit_ - used;
  }

  // What Put writes before a line's text to open again the spans the last part closed: the
  // markers behind the "> ", or right before the ``` of a fence (a spoiler only; the others
  // wait for the text behind the block). Nothing before a line without text.
  Text Reopeners(TextView line) const {
    Text out;
    if (inCode_ || shown_ == spans_.size()) return out;
    if (FenceAt(line) != TextView::npos) {
      if (spans_.Has(Span::Spoiler, shown_)) out = MarkerOf(Span::Spoiler);
      return out;
    }
    const TextView text = line.substr(QuotePrefix(line).size());
    if (text.empty()) return out;
    spans_.AppendOpeners(out, shown_);
    if (RunsInto(out, text)) out += kZeroWidthSpace;
    return out;
  }

  // What Flush writes behind text to close the spans open there.
  static Text Closers(TextView text, const OpenSpans& spans, size_t count) {
    Text out;
    spans.AppendClosers(out, count);
    if (RunsInto(text, out)) out.insert(out.begin(), kZeroWidthSpace);
    return out;
  }

  // The part's length with line put whole, if the part ended behind it.
  size_t Size(TextView line, bool codeAfter) const {
    OpenSpans after = spans_;
    if (!inCode_ && FenceAt(line) == TextView::npos) after.Read(line);
    return Used(codeAfter) + Reopeners(line).size() + line.size() + Closers(line, after, after.size()).size();
  }

  // Whether line goes into the part whole. An empty line always does: a part drops the empty
  // lines at its end.
  bool Fits(TextView line, bool codeAfter) const {
    return line.empty() || (line.size() <= Room(codeAfter) && Size(line, codeAfter) <= limit_);
  }

  void Put(TextView line) {
    if (!cur_.empty()) cur_ += U'\n';
    lastLineStart_ = cur_.size();
    if (inCode_) {
      cur_ += line;
      return;
    }
    const size_t fence = FenceAt(line);
    const Text reopeners = Reopeners(line);
    if (!reopeners.empty()) {
      const size_t at = fence != TextView::npos ? fence : QuotePrefix(line).size();
      cur_ += line.substr(0, at);
      if (reopenedAt_ == Text::npos) reopenedAt_ = cur_.size();
      cur_ += reopeners;
      if (fence != TextView::npos) {
        spans_.MoveTo(Span::Spoiler, shown_);
        ++shown_;
      } else {
        shown_ = spans_.size();
      }
      cur_ += line.substr(at);
    } else {
      cur_ += line;
    }
    if (fence == TextView::npos && shown_ == spans_.size()) {
      spans_.Read(line);
      shown_ = spans_.size();
    }
  }

  bool HasContent() const { return cur_.size() > header_; }

  void Add(TextView line, bool codeAfter) {
    if (Fits(line, codeAfter)) {
      Put(line);
      return;
    }
    if (HasContent()) {
      Flush(true);
      if (Fits(line, codeAfter)) {
        Put(line);
        return;
      }
    }
    CutLine(line, codeAfter);
  }

  // A line longer than a part, in pieces; each but the first starts with the line's "> " and
  // the colour in force.
  void CutLine(TextView line, bool codeAfter) {
    const TextView prefix = QuotePrefix(line);
    const bool code = inCode_ || FenceAt(line) != TextView::npos;
    OpenSpans atEnd = spans_;
    if (!code) atEnd.Read(line);
    escapeFrom_ = escapeTo_ = 0;
    Text head, window;
    size_t pos = 0;  // what of the line is in parts already
    while (true) {
      size_t rest = head.size() + line.size() - pos;
      if (rest <= Room(codeAfter)) {
        for (size_t j = std::max(pos, escapeFrom_); j < escapeTo_; ++j) rest += Escaped(line, j);
      }
      if (rest <= Room(codeAfter)) {
        Text last = head;
        AppendLine(last, line, pos, rest);
        if (Used(codeAfter) + Reopeners(last).size() + rest + Closers(last, atEnd, atEnd.size()).size() <= limit_) {
          break;
        }
      }
      const size_t room = Room(codeAfter);
      const size_t minCut = std::max(head.size(), prefix.size());  // a piece holds some of the line
      Cut cut;
      for (bool escaping = false;;) {
        window = head;
        AppendLine(window, line, pos, head.size() + room + 1);
        cut = Choose(line, pos, window, head.size(), room, minCut, code, codeAfter);
        if (cut.at > 0 || escaping) break;
        escaping = true;  // a token longer than a part: cut it, escaped (Choose set the range)
      }
      Put(TextView(window).substr(0, cut.at));
      if (inCode_ || codeAfter) codeContent_ = true;
      Flush(true);
      pos = cut.resume;
      Text nextHead(prefix);
      nextHead += cut.carry;  // views window or line: copied before window changes
      head = std::move(nextHead);
    }
    Text last = head;
    AppendLine(last, line, pos, Text::npos);
    Put(last);
  }

  // Where the piece in window (head, then line from pos) ends. The place the cut has always
  // chosen: the last blank outside markup, else the last blank, else hard at the room. Taken
  // when the part can end there: the piece and the markers that close it fit, it ends neither
  // right behind a marker that opens a span nor right before one that closes a span (either
  // would leave an empty span, which Discord shows as text), and nothing is split, an escape,
  // a run of markers or an ANSI sequence. Else the last such place, in the same order. Where
  // there is none, a token without markup too long for a part is to be cut: at = 0 and the
  // range set.
  Cut Choose(TextView line, size_t pos, TextView window, size_t headSize, size_t room, size_t minCut, bool code,
             bool codeAfter) {
    const Cut first = FirstChoice(window, room, minCut);
    const size_t used = Used(codeAfter);
    const size_t budget = used >= limit_ ? 0 : limit_ - used;
    const TextView prefix = QuotePrefix(line);
    OpenSpans spans = spans_;
    const OpenSpans start = spans_;
    // The colour the head carries (a piece's head is the "> " and that).
    TextView sgr = headSize > prefix.size() ? window.substr(prefix.size(), headSize - prefix.size()) : TextView();
    const size_t reopen = Reopeners(window).size();
    bool lastOpened = false, lastRun = false;
    Cut blank, balancedBlank, hard;
    bool firstSound = false;
    size_t firstResume = 0;
    size_t tokenClose = 0, tokenFrom = 0, tokenTo = 0;  // the last token read: its closers, its place
    size_t plain = Text::npos, plainEnd = 0;  // a token without markup the piece can end in

    for (size_t j = pos, q = headSize; q <= room;) {  // j in line, q in window
      // Closers after a run of markers may need a zero-width space between.
      const size_t close = lastRun && !spans.empty() ? Closers(window.substr(0, q), spans, spans.size()).size()
                                                     : spans.MarkerLength();
      // Nor between a run and the zero-width space that keeps the next one apart.
      const bool afterGlue = lastRun && window[q - 1] == kZeroWidthSpace;
      if (q > minCut && !lastOpened && !afterGlue && reopen + q + close <= budget) {
        const TextView carry = code && !sgr.empty() && !IsReset(sgr) ? sgr : TextView();
        const bool plain = code || InEscapedToken(j);  // no markers here
        // A blank is skipped: the next piece starts behind it.
        const bool atBlank = j < line.size() && IsBlank(line[j]) &&
                             !(!plain && j + 1 < line.size() && spans.WouldClose(line, j + 1));
        if (atBlank) {
          blank = {q, 1, carry, j + 1};
          if (spans == start && carry.empty()) balancedBlank = blank;
        }
        const bool closes = !plain && j < line.size() && spans.WouldClose(line, j);
        if (!closes) hard = {q, 0, carry, j};
        // A carried colour that the next piece sets anew right away does no harm.
        const size_t resume = j + first.skip;
        const bool carryKept = first.carry == carry || (code && resume < line.size() && line[resume] == kEsc);
        if (q == first.at && carryKept && (first.skip == 1 ? atBlank : !closes)) {
          firstSound = true;
          firstResume = j + first.skip;
        }
      }
      if (j >= line.size()) break;
      size_t next = j + 1;
      tokenClose = spans.MarkerLength();
      tokenFrom = q;
      lastOpened = false;
      lastRun = false;
      if (code) {
        if (line[j] == kEsc) {
          next = SequenceEnd(line, j);
          sgr = line.substr(j, next - j);
        }
      } else if (!InEscapedToken(j)) {
        bool closed = false;
        next = spans.Step(line, j, lastOpened, closed);
        lastRun = line[j] == U'*' || line[j] == U'_' || line[j] == U'~' || line[j] == U'|';
        // A token without markup (a link's address, a run that switches nothing) the piece can
        // end inside.
        const bool plainToken = line[j] == U']' ? next > j + 1 : lastRun && OpenSpans::TextRun(line[j], next - j);
        const size_t from = std::max(q, minCut) + 1, to = std::min(q + next - j - 1, room);
        if (plainToken && from <= to && reopen + from + tokenClose <= budget) {
          plain = j;
          plainEnd = line[j] == U']' ? next - 1 : next;  // a link's ")" stays
        }
      }
      q += next - j + Escaped(line, j);
      tokenTo = q;
      j = next;
    }
    if (firstSound) return {first.at, first.skip, first.carry, firstResume};
    if (balancedBlank.at > 0) return balancedBlank;
    if (blank.at > 0) return blank;
    if (hard.at > 0) return hard;
    // Nothing fits but a piece of a token. One without markup is cut, escaped (the range is
    // set, at = 0); anything else where the room ends, with room for what closes the part.
    if (plain != Text::npos) {
      escapeFrom_ = plain;
      escapeTo_ = plainEnd;
      return {};
    }
    const size_t closing = reopen + tokenClose + 1;  // a zero-width space may go before the closers
    size_t inside = std::min({room, tokenTo - 1, budget > closing ? budget - closing : 0});
    size_t slashes = 0;  // not between a backslash and what it escapes
    while (slashes < inside && window[inside - 1 - slashes] == U'\\') ++slashes;
    inside -= slashes % 2;
    if (inside <= std::max(minCut, tokenFrom)) {  // before the token, else where the cut always went
      inside = tokenFrom > minCut ? tokenFrom : std::min(first.at, window.size());
    }
    size_t j = pos;
    for (size_t q = headSize; q < inside; ++j) q += 1 + Escaped(line, j);
    return {inside, 0, {}, j};
  }

  // The place the cut has always chosen.
  static Cut FirstChoice(TextView window, size_t room, size_t minCut) {
    MarkupScan scan;
    size_t blank = 0, balancedBlank = 0, hard = 0;
    TextView sgrAtBlank, sgrAtHard;
    size_t i = QuotePrefix(window).size();
    while (i < window.size() && i <= room) {
      if (IsBlank(window[i]) && i > minCut) {
        blank = i;
        sgrAtBlank = scan.Coloured() ? scan.LastSgr() : TextView();
        if (scan.Balanced()) balancedBlank = i;
      }
      const size_t next = scan.Step(window, i);
      if (next > room) break;  // the piece would end inside an escape or a sequence
      i = hard = next;
      sgrAtHard = scan.Coloured() ? scan.LastSgr() : TextView();
    }
    if (balancedBlank > 0) return {balancedBlank, 1, {}};
    if (blank > 0) return {blank, 1, sgrAtBlank};
    if (hard > minCut) return {hard, 0, sgrAtHard};
    return {room, 0, {}};  // nothing better: hard at the room
  }

  // Ends the part: what it leaves open, a ``` block and the spans, is closed and opened again
  // in the next part (the block only when more follows it).
  void Flush(bool more, bool reopenBlock = true) {
    if (inCode_ && !codeContent_) cur_.resize(fenceStart_ == Text::npos ? 0 : fenceStart_);  // fence to the next part
    while (!cur_.empty() && cur_.back() == U'\n') cur_.pop_back();
    if (reopenedAt_ != Text::npos && cur_.size() <= reopenedAt_) shown_ = 0;  // the markers went with the fence
    if (inCode_ && codeContent_) {
      cur_ += U'\n';
      cur_ += close_;
    }
    if (!cur_.empty()) {
      cur_ += Closers(cur_, spans_, shown_);
      shown_ = 0;
      parts_.push_back(std::move(cur_));
    }
    cur_.clear();
    header_ = 0;
    fenceStart_ = Text::npos;
    reopenedAt_ = Text::npos;
    if (more && inCode_ && reopenBlock) {
      cur_ = reopen_;
      if (spans_.Has(Span::Spoiler, shown_)) {  // the spoiler hides the rest of the block too
        reopenedAt_ = FenceAt(cur_);
        cur_.insert(reopenedAt_, MarkerOf(Span::Spoiler));
        spans_.MoveTo(Span::Spoiler, shown_);
        ++shown_;
      }
      header_ = cur_.size();
      codeContent_ = false;
    }
  }

  size_t limit_;
  std::vector<Text> parts_;
  Text cur_;
  size_t header_ = 0;  // the reopening fence at the start of cur_
  bool inCode_ = false;
  bool codeContent_ = false;        // a line of the block is in the part
  size_t lastLineStart_ = 0;        // where the last line put begins in cur_
  size_t fenceStart_ = Text::npos;  // where the fence that opened the block begins, in this part
  Text reopen_, close_;             // the block's fence lines
  OpenSpans spans_;                 // the spans open behind the Markdown put so far
  size_t shown_ = 0;                // how many of them, from the first, are open in this part;
                                    // the next text opens the others again
  size_t reopenedAt_ = Text::npos;  // where the first of them was opened again in cur_
  size_t escapeFrom_ = 0, escapeTo_ = 0;  // the token of the line being cut that is escaped
};

}  // namespace

Text BBCodeToMarkdown(TextView post) {
  MarkdownWriter writer;
  bbcode::Walk(post, writer);
  return writer.Result();
}

Text BBCodeToAnsi(TextView post) {
  AnsiWriter writer;
  bbcode::Walk(post, writer);
  Text body = writer.Result();
  while (!body.empty() && body.back() == U'\n') body.pop_back();
  if (body.empty()) return {};
  Text out = U"```ansi\n";
  out += body;
  out += U"\n```";
  return out;
}

std::optional<int> AnsiColourCode(TextView colour) {
  const std::optional<uint32_t> rgb = bbcode::ColourRgb(colour);
  if (!rgb) return std::nullopt;
  return NearestAnsi(*rgb);
}

std::vector<Text> DiscordMessages(TextView post, DiscordForm form, size_t limit) {
  return DiscordParts(form == DiscordForm::Ansi ? BBCodeToAnsi(post) : BBCodeToMarkdown(post), limit);
}

std::vector<Text> DiscordParts(TextView message, size_t limit) {
  limit = std::max<size_t>(limit, 64);
  while (!message.empty() && IsBreak(message.front())) message.remove_prefix(1);
  while (!message.empty() && IsBreak(message.back())) message.remove_suffix(1);
  if (message.empty()) return {};
  if (message.size() <= limit) return {Text(message)};
  PartWriter parts(limit);
  size_t line = 0;
  for (size_t i = 0; i <= message.size(); ++i) {
    if (i < message.size() && message[i] != U'\n') continue;
    parts.Line(message.substr(line, i - line));
    line = i + 1;
  }
  return parts.Finish();
}

}  // namespace zindral
