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

// The markup state along a line, to tell a safe place to cut: Markdown's markers (a backslash
// escapes the next character), links, and the ANSI look.
class MarkupScan {
 public:
  // Reads line[i] (and what belongs to it), returns the index of the next character to read.
  size_t Step(TextView line, size_t i) {
    const char32_t c = line[i];
    if (c == U'\\') return std::min(i + 2, line.size());
    if (c == kEsc) {
      size_t j = i + 1;
      while (j < line.size() && !(line[j] >= 0x40 && line[j] <= 0x7E && j > i + 1)) ++j;
      const size_t end = std::min(j + 1, line.size());
      const TextView sgr = line.substr(i, end - i);
      coloured_ = sgr != U"\x1B[0m" && sgr != U"\x1B[m";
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
  bool Spoiler() const { return spoiler_; }
  bool Coloured() const { return coloured_; }
  TextView LastSgr() const { return lastSgr_; }

 private:
  bool bold_ = false, italic_ = false, underline_ = false, strike_ = false, spoiler_ = false;
  int links_ = 0;
  bool coloured_ = false;
  TextView lastSgr_;
};

// Whether the Markdown line opens or closes a spoiler more often than not: an odd number of
// "||" outside escapes.
bool TogglesSpoiler(TextView line) {
  MarkupScan scan;
  for (size_t i = 0; i < line.size();) i = scan.Step(line, i);
  return scan.Spoiler();
}

class PartWriter {
 public:
  explicit PartWriter(size_t limit) : limit_(limit) {}

  void Line(TextView line) {
    TextView rest = line;
    const TextView prefix = rest.starts_with(U"> ") ? rest.substr(0, 2) : TextView();
    rest.remove_prefix(prefix.size());
    if (inCode_ && rest.starts_with(kFence)) {
      if (line.size() <= Room(false)) {
        Put(line);
      } else {  // the block ends with the part
        Flush(true);
        cur_.clear();
        header_ = 0;
      }
      inCode_ = false;
      return;
    }
    if (!inCode_ && rest.starts_with(kFence) && rest.find(kFence, 3) == TextView::npos) {
      reopen_ = Text(line);
      close_ = Text(prefix) + Text(kFence);
      Add(line, true);
      inCode_ = true;
      codeContent_ = false;
      fenceStart_ = lastLineStart_;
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
  // Room for one more line in the part, keeping space for closing a block open behind it, and
  // a spoiler's "||" to close and to open again.
  size_t Room(bool codeAfter) const {
    const size_t used = cur_.size() + (cur_.empty() ? 0 : 1) + (codeAfter ? 1 + close_.size() : 0) +
                        (spoiler_ || reopenSpoiler_ ? 4 : 0);
    return used >= limit_ ? 0 : limit_ - used;
  }

  void Put(TextView line) {
    if (!cur_.empty()) cur_ += U'\n';
    lastLineStart_ = cur_.size();
    if (inCode_) {
      cur_ += line;
      return;
    }
    const TextView prefix = line.starts_with(U"> ") ? line.substr(0, 2) : TextView();
    if (reopenSpoiler_ && !line.substr(prefix.size()).starts_with(kFence) && line.size() > prefix.size()) {
      cur_ += prefix;  // the spoiler the last part closed goes on here
      cur_ += U"||";
      cur_ += line.substr(prefix.size());
      reopenSpoiler_ = false;
    } else {
      cur_ += line;
    }
    spoiler_ ^= TogglesSpoiler(line);
  }

  bool HasContent() const { return cur_.size() > header_; }

  void Add(TextView line, bool codeAfter) {
    const bool closerNeeded = codeAfter;  // the room must hold the block's closing fence too
    if (line.size() <= Room(closerNeeded)) {
      Put(line);
      return;
    }
    if (HasContent()) {
      Flush(true);
      if (line.size() <= Room(closerNeeded)) {
        Put(line);
        return;
      }
    }
    // Cut in pieces; each but the first starts with the line's "> " and the colour in force.
    const TextView prefix = line.starts_with(U"> ") ? line.substr(0, 2) : TextView();
    Text head, window;
    size_t pos = 0;  // what of the line is in parts already
    while (head.size() + line.size() - pos > Room(closerNeeded)) {
      const size_t room = Room(closerNeeded);
      window = head;
      window += pos == 0 ? line.substr(0, room + 1) : line.substr(pos, room + 1);
      const size_t minCut = std::max(head.size(), prefix.size());  // a piece holds some of the line
      MarkupScan scan;
      size_t blank = 0, balancedBlank = 0, hard = 0;
      TextView sgrAtBlank, sgrAtHard;
      size_t i = prefix.size();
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
      size_t cut = hard, skip = 0;
      TextView carry = sgrAtHard;
      if (balancedBlank > 0) {
        cut = balancedBlank;
        skip = 1;
        carry = {};
      } else if (blank > 0) {
        cut = blank;
        skip = 1;
        carry = sgrAtBlank;
      }
      if (cut <= minCut) {  // nothing better: hard at the room
        cut = room;
        skip = 0;
        carry = {};
      }
      Put(TextView(window).substr(0, cut));
      if (inCode_ || codeAfter) codeContent_ = true;
      Flush(true);
      pos += cut + skip - head.size();
      Text nextHead(prefix);
      nextHead += carry;  // views window: copied before window changes
      head = std::move(nextHead);
    }
    Text last = head;
    last += line.substr(pos);
    Put(last);
  }

  // Ends the part: a block it leaves open is closed and opened again in the next.
  void Flush(bool more) {
    if (inCode_ && !codeContent_) cur_.resize(fenceStart_ == Text::npos ? 0 : fenceStart_);  // fence to the next part
    while (!cur_.empty() && cur_.back() == U'\n') cur_.pop_back();
    if (inCode_ && codeContent_) {
      cur_ += U'\n';
      cur_ += close_;
    }
    // A spoiler over several lines is closed with the part and opened again in the next.
    if (spoiler_ && !inCode_ && !cur_.empty()) {
      cur_ += U"||";
      reopenSpoiler_ = more;
    }
    if (!cur_.empty()) parts_.push_back(std::move(cur_));
    cur_.clear();
    header_ = 0;
    fenceStart_ = Text::npos;
    if (more && inCode_) {
      cur_ = reopen_;
      header_ = cur_.size();
      codeContent_ = false;
    }
  }

  size_t limit_;
  std::vector<Text> parts_;
  Text cur_;
  size_t header_ = 0;  // the reopening fence at the start of cur_
  bool inCode_ = false;
  bool codeContent_ = false;      // a line of the block is in the part
  size_t lastLineStart_ = 0;         // where the last line put begins in cur_
  size_t fenceStart_ = Text::npos;  // where the fence that opened the block begins, in this part
  Text reopen_, close_;             // the block's fence lines
  bool spoiler_ = false;            // a spoiler is open behind the Markdown put so far
  bool reopenSpoiler_ = false;      // the next line opens it again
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
