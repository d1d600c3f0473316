// The post as Discord Markdown: see render/discord.h for the rules.

#include "render/discord.h"

#include <array>
#include <vector>

#include "render/discord_lines.h"

namespace zindral {

namespace {

using namespace discord;

struct Marker {
  Kind kind = Kind::B;
  Text url;  // a link's address, ready for "(…)"
  bool operator==(const Marker&) const = default;
};

bool IsInline(Kind k) { return k == Kind::Url || SpanOf(k).has_value(); }

// A marker of the tags' spans as MarkerOf has it; a link opens with "[".
TextView Opener(Kind k) { return k == Kind::Url ? TextView(U"[") : MarkerOf(*SpanOf(k)); }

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

}  // namespace

Text BBCodeToMarkdown(TextView post) {
  MarkdownWriter writer;
  bbcode::Walk(post, writer);
  return writer.Result();
}

}  // namespace zindral
