#include "render/bbcode.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "parse/codec.h"
#include "render/bbcode_walk.h"

namespace zindral {

namespace {

using bbcode::Kind;
using bbcode::Tag;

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

class HtmlWriter final : public bbcode::Visitor {
 public:
  explicit HtmlWriter(size_t postSize) { out_.reserve(postSize + postSize / 4); }
  // Hands the HTML to write as UTF-8 in pieces of about kPiece characters instead of keeping it.
  explicit HtmlWriter(const std::function<void(std::string_view)>& write) : write_(&write) {}

  Text Html() { return std::move(out_); }
  // Hands over what is left.
  void Finish() {
    if (write_ != nullptr && !out_.empty()) (*write_)(EncodeUtf8(out_));
    out_.clear();
  }

  void Plain(TextView text) override {
    words_.Write(text, [&](TextView piece) { Escaped(piece); });
  }
  void Break() override {
    words_.Break();
    Flush();
    out_ += U"<br>\n";
  }

  void Code(TextView content) override {
    Flush();
    out_ += U"<pre class=\"bb-code\">";
    words_.Break();
    words_.Write(content, [&](TextView piece) { Escaped(piece); });
    words_.Break();
    out_ += U"</pre>";
  }

  void Link(TextView address) override {
    Flush();
    out_ += U"<a href=\"" + HtmlUrl(address) + U"\" rel=\"nofollow noopener noreferrer\">";
    Escaped(address);
    out_ += U"</a>";
  }

  void Open(const Tag& t, bool) override {
    Flush();
    switch (t.kind) {
      case Kind::B: out_ += U"<b>"; break;
      case Kind::I: out_ += U"<i>"; break;
      case Kind::U: out_ += U"<u>"; break;
      case Kind::S: out_ += U"<s>"; break;
      case Kind::Size:
        out_ += U"<span style=\"font-size:";
        AppendNumber(*bbcode::PointSize(t.value));
        out_ += U"pt\">";
        break;
      case Kind::Color: {
        // The custom property lets a page's style sheet keep the colour readable on its
        // background; it has a span of its own, as renderers that do not know custom
        // properties (Qt's) drop a whole style that holds one.
        const Text colour = *bbcode::CssColour(t.value);
        out_ += U"<span style=\"--bb-c:" + colour + U"\"><span class=\"bb-color\" style=\"color:" + colour + U"\">";
        break;
      }
      case Kind::Center: out_ += U"<div style=\"text-align:center\">"; break;
      case Kind::Left: out_ += U"<div style=\"text-align:left\">"; break;
      case Kind::Right: out_ += U"<div style=\"text-align:right\">"; break;
      case Kind::Quote:
        out_ += U"<blockquote class=\"bb-quote\"><div class=\"bb-quote-by\">";
        if (const TextView name = bbcode::QuoteName(t); !name.empty()) {
          bbcode::AppendHtmlEscaped(out_, name);
          out_ += U" schrieb:";
        } else {
          out_ += U"Zitat:";
        }
        out_ += U"</div>";
        break;
      case Kind::Spoiler:
        out_ += U"<details class=\"bb-spoiler\"><summary>";
        if (const TextView title = bbcode::SpoilerTitle(t); !title.empty()) bbcode::AppendHtmlEscaped(out_, title);
        else out_ += U"Spoiler";
        out_ += U"</summary>";
        break;
      case Kind::Code: break;  // comes whole, as Code
      case Kind::Url:
        out_ += U"<a href=\"" + HtmlUrl(t.value) + U"\" rel=\"nofollow noopener noreferrer\">";
        break;
      case Kind::List: out_ += U"<ul>"; break;
      case Kind::Item: out_ += U"<li>"; break;
    }
  }

  void Close(const Tag& t, bool) override {
    Flush();
    switch (t.kind) {
      case Kind::B: out_ += U"</b>"; break;
      case Kind::I: out_ += U"</i>"; break;
      case Kind::U: out_ += U"</u>"; break;
      case Kind::S: out_ += U"</s>"; break;
      case Kind::Size: out_ += U"</span>"; break;
      case Kind::Color: out_ += U"</span></span>"; break;
      case Kind::Center:
      case Kind::Left:
      case Kind::Right: out_ += U"</div>"; break;
      case Kind::Quote: out_ += U"</blockquote>"; break;
      case Kind::Spoiler: out_ += U"</details>"; break;
      case Kind::Code: break;
      case Kind::Url: out_ += U"</a>"; break;
      case Kind::List: out_ += U"</ul>"; break;
      case Kind::Item: out_ += U"</li>"; break;
    }
  }

 private:
  static constexpr size_t kPiece = size_t{1} << 16;

  void AppendNumber(int n) {
    const std::string digits = std::to_string(n);
    out_.append(digits.begin(), digits.end());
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
      bbcode::AppendHtmlEscaped(out_, s.substr(0, n));
      s.remove_prefix(n);
      Flush();
    }
  }

  Text out_;
  const std::function<void(std::string_view)>* write_ = nullptr;
  bbcode::LongWords words_;
};

constexpr std::u32string_view kPageHead =
    U"<!DOCTYPE html>\n"
    U"<html lang=\"de\">\n"
    U"<head>\n"
    U"<meta charset=\"utf-8\">\n"
    U"<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
    U"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    U"<meta name=\"color-scheme\" content=\"light dark\">\n"
    U"<title>Zindral - Vorschau</title>\n"
    U"<style>\n"
    U"body { margin: 0; padding: 1.5rem; background: #e9ebee; color: #1d2129;\n"
    U"  font: 15px/1.5 \"Liberation Sans\", Arial, Helvetica, sans-serif; }\n"
    U".post { max-width: 60rem; margin: 0 auto; padding: 1rem 1.25rem; background: #ffffff;\n"
    U"  border: 1px solid #ccd0d5; border-radius: 4px; overflow-wrap: anywhere; }\n"
    U"a { color: #1a5fb4; }\n"
    U".bb-quote { margin: .5em 0 .5em 1em; padding: .5em .75em; background: #f3f4f6;\n"
    U"  border-left: 3px solid #9aa0a6; }\n"
    U".bb-quote-by { font-weight: bold; font-size: .9em; margin-bottom: .25em; }\n"
    U".bb-spoiler { margin: .5em 0; padding: .25em .75em; border: 1px dashed #9aa0a6; }\n"
    U".bb-spoiler > summary { cursor: pointer; font-weight: bold; }\n"
    U".bb-code { margin: .5em 0; padding: .5em .75em; background: #f3f4f6; border: 1px solid #d0d4d9;\n"
    U"  white-space: pre-wrap; font: 13px/1.4 \"Liberation Mono\", \"DejaVu Sans Mono\", monospace; }\n"
    U"ul { margin: .25em 0; }\n"
    // A forum's colour may be too light for a light page or too dark for a dark one: its
    // perceived lightness is held to a readable range, hue and chroma kept.
    U"@supports (color: oklch(from red l c h)) {\n"
    U"  .bb-color { color: oklch(from var(--bb-c) min(l, 0.75) c h) !important; }\n"
    U"}\n"
    U"@media (prefers-color-scheme: dark) {\n"
    U"  body { background: #18191a; color: #e4e6eb; }\n"
    U"  .post { background: #242526; border-color: #3e4042; }\n"
    U"  a { color: #8ab4f8; }\n"
    U"  .bb-quote, .bb-code { background: #2f3031; border-color: #55585c; }\n"
    U"  @supports (color: oklch(from red l c h)) {\n"
    U"    .bb-color { color: oklch(from var(--bb-c) max(l, 0.7) c h) !important; }\n"
    U"  }\n"
    U"}\n"
    U"</style>\n"
    U"</head>\n"
    U"<body>\n"
    U"<div class=\"post\">\n";

constexpr std::u32string_view kPageTail = U"\n</div>\n</body>\n</html>\n";

}  // namespace

Text BBCodeToHtml(TextView post) {
  if (post.size() >= UINT32_MAX) {
    Text text;
    bbcode::AppendHtmlEscaped(text, post);
    return text;
  }
  HtmlWriter writer(post.size());
  bbcode::Walk(post, writer);
  return writer.Html();
}
void WriteBBCodePage(TextView post, const std::function<void(std::string_view)>& write) {
  write(EncodeUtf8(kPageHead));
  HtmlWriter writer(write);
  if (post.size() >= UINT32_MAX) {
    writer.Plain(post);
  } else {
    bbcode::Walk(post, writer);
  }
  writer.Finish();
  write(EncodeUtf8(kPageTail));
}

Text BBCodePage(TextView post) {
  Text page(kPageHead);
  page += BBCodeToHtml(post);
  page += kPageTail;
  return page;
}

}  // namespace zindral
