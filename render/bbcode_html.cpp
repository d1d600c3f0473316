#include "render/bbcode_html.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "parse/codec.h"
#include "render/bbcode_values.h"
#include "render/bbcode_walk.h"

namespace zindral {

namespace {

using bbcode::Kind;
using bbcode::Tag;

// Words of more than kLongestWord characters cut to that many and "…", in the HTML: a
// board never shows such a word whole, and a browser takes seconds to lay one out (a crafted
// name can be megabytes). A word runs on across the calls (tags within it do not end it) until
// a blank, a line break or Break.
class LongWords {
 public:
  static constexpr size_t kLongestWord = 200;

  // Hands text to append in the pieces that stay, "…" where a word is cut.
  template <class Append>
  void Write(TextView text, Append append) {
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const char32_t c = text[i];
      if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\u00A0') {
        if (run_ > kLongestWord) kept = i;  // the rest of a cut word ends here
        run_ = 0;
        continue;
      }
      if (++run_ <= kLongestWord) continue;
      if (run_ == kLongestWord + 1) {
        if (i > kept) append(text.substr(kept, i - kept));
        append(TextView(U"…"));
      }
      kept = i + 1;
    }
    if (text.size() > kept) append(text.substr(kept));
  }
  void Break() { run_ = 0; }

 private:
  size_t run_ = 0;
};

// An http or https address ready for an attribute.
Text HtmlUrl(TextView value) {
  const std::optional<Text> url = bbcode::CheckedUrl(value);
  Text out;
  for (const char32_t c : *url) {
    if (c == U'&') out += U"&amp;";
    else out += c;
  }
  return out;
}

Text Number(int n) {
  const std::string digits = std::to_string(n);
  return Text(digits.begin(), digits.end());
}

// The elements that are the same in every policy.
TextView SimpleTag(Kind k, bool closing) {
  switch (k) {
    case Kind::B: return closing ? U"</b>" : U"<b>";
    case Kind::I: return closing ? U"</i>" : U"<i>";
    case Kind::U: return closing ? U"</u>" : U"<u>";
    case Kind::S: return closing ? U"</s>" : U"<s>";
    case Kind::List: return closing ? U"</ul>" : U"<ul>";
    case Kind::Item: return closing ? U"</li>" : U"<li>";
    default: return {};
  }
}

bool IsBlock(Kind k) {
  switch (k) {
    case Kind::Center:
    case Kind::Left:
    case Kind::Right:
    case Kind::Quote:
    case Kind::Spoiler:
    case Kind::List:
    case Kind::Item: return true;
    default: return false;
  }
}

constexpr TextView kTableEnd = U"</td></tr></table>";

class HtmlWriter final : public bbcode::Visitor {
 public:
  HtmlWriter(const HtmlPolicy& policy, size_t postSize) : p_(policy) {
    out_.reserve(postSize + postSize / 4);
    if (p_.tables) {
      // A box: one column, its rows parted by a line.
      boxOpen_ = U"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"6\" border=\"1\" "
                 U"style=\"border-collapse:collapse; border-style:solid; border-color:" +
                 p_.tables->border + U"; background-color:" + p_.tables->background +
                 U"; margin-top:4px; margin-bottom:4px\">";
      titleCell_ = U"<tr><td style=\"font-weight:bold; background-color:" + p_.tables->title + U"\">";
    }
  }
  // Hands the HTML to write as UTF-8 in pieces of about kPiece characters instead of keeping it.
  HtmlWriter(const HtmlPolicy& policy, const std::function<void(std::string_view)>& write)
      : HtmlWriter(policy, 0) {
    write_ = &write;
  }

  Text Html() {
    pendingBreak_ = false;  // a break at the very end shows no line of its own
    return std::move(out_);
  }
  // Hands over what is left.
  void Finish() {
    if (write_ != nullptr && !out_.empty()) (*write_)(EncodeUtf8(out_));
    out_.clear();
  }

  void Plain(TextView text) override {
    if (Hidden()) return;
    FlushBreak();
    words_.Write(text, [&](TextView piece) { Escaped(piece); });
  }

  void Break() override {
    if (Hidden()) return;
    words_.Break();
    FlushBreak();
    Flush();
    if (p_.holdBreaks) pendingBreak_ = true;
    else out_ += U"<br>\n";
  }

  void Code(TextView content) override {
    if (Hidden()) return;
    FlushBreak();
    Flush();
    if (p_.tables) out_ += boxOpen_ + U"<tr><td><pre style=\"margin:0\">";
    else out_ += U"<pre class=\"bb-code\">";
    words_.Break();
    words_.Write(content, [&](TextView piece) { Escaped(piece); });
    words_.Break();
    out_ += U"</pre>";
    if (p_.tables) out_ += kTableEnd;
  }

  void Link(TextView address) override {
    if (Hidden()) return;
    FlushBreak();
    Flush();
    LinkOpen(address);
    Escaped(address);
    out_ += U"</a>";
  }

  void Open(const Tag& t, bool reopened) override {
    if (t.kind == Kind::Spoiler && p_.openSpoilers != nullptr) {
      FoldingSpoiler(t, reopened);
      return;
    }
    if (Hidden()) return;
    FlushBreak();
    Flush();
    if (const TextView simple = SimpleTag(t.kind, false); !simple.empty()) {
      out_ += simple;
      return;
    }
    switch (t.kind) {
      case Kind::Size:
        out_ += U"<span style=\"font-size:" + Number(*bbcode::PointSize(t.value)) + U"pt\">";
        break;
      case Kind::Color: {
        const Text colour = *bbcode::CssColour(t.value);
        if (p_.colourProperty) {
          out_ += U"<span style=\"--bb-c:" + colour + U"\"><span class=\"bb-color\" style=\"color:" + colour + U"\">";
        } else {
          out_ += U"<span style=\"color:" + colour + U"\">";
        }
        break;
      }
      case Kind::Center: Aligned(U"center"); break;
      case Kind::Left: Aligned(U"left"); break;
      case Kind::Right: Aligned(U"right"); break;
      case Kind::Quote:
        out_ += p_.tables ? boxOpen_ + titleCell_ : Text(U"<blockquote class=\"bb-quote\"><div class=\"bb-quote-by\">");
        if (const TextView name = bbcode::QuoteName(t); !name.empty()) {
          AppendHtmlEscaped(out_, name);
          out_ += U" schrieb:";
        } else {
          out_ += U"Zitat:";
        }
        out_ += p_.tables ? U"</td></tr><tr><td>" : U"</div>";
        break;
      case Kind::Spoiler:
        out_ += U"<details class=\"bb-spoiler\"><summary>";
        SpoilerTitle(t);
        out_ += U"</summary>";
        break;
      case Kind::Url: LinkOpen(t.value); break;
      default: break;  // Code comes whole, as Code
    }
  }

  void Close(const Tag& t, bool reopening) override {
    if (t.kind == Kind::Spoiler && p_.openSpoilers != nullptr) {
      FoldingSpoilerEnd(reopening);
      return;
    }
    if (Hidden()) return;
    // A break held back before a block's end shows no line.
    if (IsBlock(t.kind)) pendingBreak_ = false;
    else FlushBreak();
    Flush();
    if (const TextView simple = SimpleTag(t.kind, true); !simple.empty()) {
      out_ += simple;
      return;
    }
    switch (t.kind) {
      case Kind::Size: out_ += U"</span>"; break;
      case Kind::Color: out_ += p_.colourProperty ? U"</span></span>" : U"</span>"; break;
      case Kind::Center:
      case Kind::Left:
      case Kind::Right: out_ += p_.tables ? kTableEnd : U"</div>"; break;
      case Kind::Quote: out_ += p_.tables ? kTableEnd : U"</blockquote>"; break;
      case Kind::Spoiler: out_ += U"</details>"; break;
      case Kind::Url: out_ += U"</a>"; break;
      default: break;
    }
  }

 private:
  static constexpr size_t kPiece = size_t{1} << 16;
  static constexpr size_t kNone = SIZE_MAX;

  bool Hidden() const { return hiddenFrom_ != kNone; }

  void FlushBreak() {
    if (!pendingBreak_) return;
    out_ += U"<br>";
    pendingBreak_ = false;
  }

  // Written out, a piece is handed over once it is large enough.
  void Flush() {
    if (write_ != nullptr && out_.size() >= kPiece) Finish();
  }

  // A long text escaped piece by piece, so that its HTML (up to six characters for one) is never
  // held whole when it is written out; a CR LF pair stays in one piece.
  void Escaped(TextView s) {
    while (!s.empty()) {
      size_t n = std::min(s.size(), kPiece);
      if (n < s.size() && s[n - 1] == U'\r') ++n;
      AppendHtmlEscaped(out_, s.substr(0, n));
      s.remove_prefix(n);
      Flush();
    }
  }

  void LinkOpen(TextView address) {
    out_ += U"<a href=\"" + HtmlUrl(address) + U"\"";
    if (p_.linkRel) out_ += U" rel=\"nofollow noopener noreferrer\"";
    out_ += U">";
  }

  // Text after a closing <div> would run on in the same block in Qt; a table's cell ends it.
  void Aligned(TextView align) {
    if (p_.tables) out_ += U"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr><td align=\"" + Text(align) + U"\">";
    else out_ += U"<div style=\"text-align:" + Text(align) + U"\">";
  }

  void SpoilerTitle(const Tag& t) {
    if (const TextView title = bbcode::SpoilerTitle(t); !title.empty()) AppendHtmlEscaped(out_, title);
    else out_ += U"Spoiler";
  }

  // A spoiler that folds: its title alone, a link that opens it, until it is opened.
  void FoldingSpoiler(const Tag& t, bool reopened) {
    int number = next_;
    if (reopened && !reopening_.empty()) {
      number = reopening_.back();
      reopening_.pop_back();
    } else {
      ++next_;
    }
    spoilers_.push_back(number);
    if (Hidden()) return;
    FlushBreak();
    const bool shown = p_.openSpoilers->count(number) > 0;
    out_ += boxOpen_ + titleCell_;
    out_ += U"<a href=\"" + p_.spoilerLink + U":" + Number(number) + U"\" style=\"color:" + p_.tables->text +
            U"; text-decoration:none\">";
    out_ += shown ? U"\u25BE " : U"\u25B8 ";
    SpoilerTitle(t);
    out_ += U"</a></td></tr>";
    if (shown) {
      out_ += U"<tr><td>";
    } else {
      out_ += U"</table>";
      hiddenFrom_ = spoilers_.size();
    }
  }

  void FoldingSpoilerEnd(bool reopening) {
    const bool wasHidden = Hidden();
    const bool hiding = wasHidden && spoilers_.size() == hiddenFrom_;
    if (reopening) reopening_.push_back(spoilers_.back());
    spoilers_.pop_back();
    if (hiding) hiddenFrom_ = kNone;
    if (wasHidden) return;  // a closed spoiler's box ended with its title
    pendingBreak_ = false;
    out_ += kTableEnd;
  }

  const HtmlPolicy& p_;
  Text out_;
  const std::function<void(std::string_view)>* write_ = nullptr;
  LongWords words_;
  Text boxOpen_;
  Text titleCell_;
  bool pendingBreak_ = false;
  int next_ = 0;                 // the number of the next new spoiler
  std::vector<int> spoilers_;    // the numbers of the spoilers open in the walk, outermost first
  std::vector<int> reopening_;   // spoilers closed across another tag, to be opened again
  size_t hiddenFrom_ = kNone;    // the depth of the folded spoiler whose content is left out
};

}  // namespace

void AppendHtmlEscaped(Text& out, TextView s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const char32_t c = s[i];
    switch (c) {
      case U'&': out += U"&amp;"; break;
      case U'<': out += U"&lt;"; break;
      case U'>': out += U"&gt;"; break;
      case U'"': out += U"&quot;"; break;
      case U'\'': out += U"&#39;"; break;
      case U'\r':
        out += U'\n';
        if (i + 1 < s.size() && s[i + 1] == U'\n') ++i;
        break;
      default:
        out += bbcode::Unprintable(c) ? U'\uFFFD' : c;
    }
  }
}

Text PostHtml(TextView post, const HtmlPolicy& policy) {
  HtmlWriter writer(policy, post.size());
  bbcode::Walk(post, writer);
  return writer.Html();
}

void WritePostHtml(TextView post, const HtmlPolicy& policy, const std::function<void(std::string_view)>& write) {
  HtmlWriter writer(policy, write);
  if (post.size() >= UINT32_MAX) {
    writer.Plain(post);
  } else {
    bbcode::Walk(post, writer);
  }
  writer.Finish();
}

}  // namespace zindral
