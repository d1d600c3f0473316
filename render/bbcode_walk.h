#pragma once
// The BBCode of a post as a walk of tag events, for the renderers (HTML, Discord Markdown,
// ANSI): what is a tag, which tags pair up, and where elements close and open again, decided
// once here so that every output follows the same rules. See render/bbcode.h for the rules.

#include <cstdint>
#include <optional>

#include "parse/text.h"

namespace zindral::bbcode {

enum class Kind : uint8_t { B, I, U, S, Size, Color, Center, Left, Right, Quote, Spoiler, Code, Url, List, Item };
inline constexpr size_t kKinds = static_cast<size_t>(Kind::Item) + 1;

// An element the walk opens or closes. value views the post; its checks have passed.
struct Tag {
  Kind kind = Kind::B;
  bool hasValue = false;
  TextView value;
};

// What the walk reports, in the post's order. Elements open and close properly nested: an
// element closed across another is closed with everything inside it, and those are opened
// again (reopened/reopening say so). [code] and [url]address[/url] come whole.
class Visitor {
 public:
  virtual ~Visitor() = default;
  // Text as the post has it, tags shown as text included; never holds a line break.
  virtual void Plain(TextView text) = 0;
  // A line break of the post; those between a list's items are left out.
  virtual void Break() = 0;
  virtual void Open(const Tag& tag, bool reopened) = 0;
  virtual void Close(const Tag& tag, bool reopening) = 0;
  // The content of [code], line breaks as written.
  virtual void Code(TextView content) = 0;
  // [url]address[/url] outside any link; the address has passed CheckedUrl.
  virtual void Link(TextView address) = 0;
};

// Walks the post; the cost is linear in it. A post too long for 32-bit positions is all text.
void Walk(TextView post, Visitor& visitor);

// "#rrggbb", "#rgb" or a CSS colour name, in lower case; nothing else.
std::optional<Text> CssColour(TextView value);
// The 0xRRGGBB value of what CssColour accepts.
std::optional<uint32_t> ColourRgb(TextView value);
// Forum point sizes: one to three digits, held to a size that stays readable.
std::optional<int> PointSize(TextView value);
// An http or https address with characters outside ASCII percent-encoded as UTF-8; blanks,
// controls, quotes, angle brackets and the like make it no address at all.
std::optional<Text> CheckedUrl(TextView value);

// [quote=Name] and [quote="Name"] alike; empty without a name.
TextView QuoteName(const Tag& tag);
// [spoiler=Title] trimmed; empty without a title.
TextView SpoilerTitle(const Tag& tag);

// A character no HTML or XML document may hold (and no terminal should get raw): controls
// but tab and line feed, surrogates, non-characters U+FFFE/U+FFFF, anything past U+10FFFF.
bool Unprintable(char32_t c);

// Text for HTML, appended to out: markup characters as entities, CR LF and lone CRs as "\n",
// and Unprintable characters as U+FFFD. Both the --html page and the window's preview use it.
void AppendHtmlEscaped(Text& out, TextView s);

// Words of more than kLongestWord characters cut to that many and "…", for the HTML writers: a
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

}  // namespace zindral::bbcode
