#include "render/bbcode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "parse/codec.h"

namespace zindral {

namespace {

// Two passes over a list of tokens. The first pairs every opener with its closer; an opener
// that stays unpaired is text, so the second pass, which writes the HTML, never opens an
// element it cannot close. Both passes keep a stack of at most kMaxBBCodeDepth entries, which
// bounds the work per token and keeps the whole linear.

enum class Kind : uint8_t { B, I, U, S, Size, Color, Center, Left, Right, Quote, Spoiler, Code, Url, List, Item };
constexpr size_t kKinds = static_cast<size_t>(Kind::Item) + 1;

enum class Arg : uint8_t { None, Optional, Required };

struct TagInfo {
  std::u32string_view name;
  Kind kind;
  Arg arg;
};

constexpr std::array<TagInfo, kKinds> kTags = {{
    {U"b", Kind::B, Arg::None},
    {U"i", Kind::I, Arg::None},
    {U"u", Kind::U, Arg::None},
    {U"s", Kind::S, Arg::None},
    {U"size", Kind::Size, Arg::Required},
    {U"color", Kind::Color, Arg::Required},
    {U"center", Kind::Center, Arg::None},
    {U"left", Kind::Left, Arg::None},
    {U"right", Kind::Right, Arg::None},
    {U"quote", Kind::Quote, Arg::Optional},
    {U"spoiler", Kind::Spoiler, Arg::Optional},
    {U"code", Kind::Code, Arg::None},
    {U"url", Kind::Url, Arg::Optional},
    {U"list", Kind::List, Arg::None},
    {U"*", Kind::Item, Arg::None},
}};
constexpr size_t kLongestName = 7;  // "spoiler"

// The CSS colour names, sorted for a binary search.
constexpr std::array<std::u32string_view, 148> kColourNames = {
    U"aliceblue", U"antiquewhite", U"aqua", U"aquamarine", U"azure", U"beige", U"bisque", U"black",
    U"blanchedalmond", U"blue", U"blueviolet", U"brown", U"burlywood", U"cadetblue", U"chartreuse",
    U"chocolate", U"coral", U"cornflowerblue", U"cornsilk", U"crimson", U"cyan", U"darkblue",
    U"darkcyan", U"darkgoldenrod", U"darkgray", U"darkgreen", U"darkgrey", U"darkkhaki",
    U"darkmagenta", U"darkolivegreen", U"darkorange", U"darkorchid", U"darkred", U"darksalmon",
    U"darkseagreen", U"darkslateblue", U"darkslategray", U"darkslategrey", U"darkturquoise",
    U"darkviolet", U"deeppink", U"deepskyblue", U"dimgray", U"dimgrey", U"dodgerblue", U"firebrick",
    U"floralwhite", U"forestgreen", U"fuchsia", U"gainsboro", U"ghostwhite", U"gold", U"goldenrod",
    U"gray", U"green", U"greenyellow", U"grey", U"honeydew", U"hotpink", U"indianred", U"indigo",
    U"ivory", U"khaki", U"lavender", U"lavenderblush", U"lawngreen", U"lemonchiffon", U"lightblue",
    U"lightcoral", U"lightcyan", U"lightgoldenrodyellow", U"lightgray", U"lightgreen", U"lightgrey",
    U"lightpink", U"lightsalmon", U"lightseagreen", U"lightskyblue", U"lightslategray",
    U"lightslategrey", U"lightsteelblue", U"lightyellow", U"lime", U"limegreen", U"linen",
    U"magenta", U"maroon", U"mediumaquamarine", U"mediumblue", U"mediumorchid", U"mediumpurple",
    U"mediumseagreen", U"mediumslateblue", U"mediumspringgreen", U"mediumturquoise",
    U"mediumvioletred", U"midnightblue", U"mintcream", U"mistyrose", U"moccasin", U"navajowhite",
    U"navy", U"oldlace", U"olive", U"olivedrab", U"orange", U"orangered", U"orchid",
    U"palegoldenrod", U"palegreen", U"paleturquoise", U"palevioletred", U"papayawhip", U"peachpuff",
    U"peru", U"pink", U"plum", U"powderblue", U"purple", U"rebeccapurple", U"red", U"rosybrown",
    U"royalblue", U"saddlebrown", U"salmon", U"sandybrown", U"seagreen", U"seashell", U"sienna",
    U"silver", U"skyblue", U"slateblue", U"slategray", U"slategrey", U"snow", U"springgreen",
    U"steelblue", U"tan", U"teal", U"thistle", U"tomato", U"turquoise", U"violet", U"wheat",
    U"white", U"whitesmoke", U"yellow", U"yellowgreen",
};
static_assert(std::is_sorted(kColourNames.begin(), kColourNames.end()));

constexpr int kMinPoints = 8;
constexpr int kMaxPoints = 32;

char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }
bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsHex(char32_t c) { return IsDigit(c) || (Lower(c) >= U'a' && Lower(c) <= U'f'); }

Text Lowered(TextView s) {
  Text out(s);
  for (char32_t& c : out) c = Lower(c);
  return out;
}

bool StartsWithNoCase(TextView s, TextView prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(s[i]) != prefix[i]) return false;
  }
  return true;
}

// "#rrggbb", "#rgb" or a CSS colour name, in lower case; nothing else.
std::optional<Text> CssColour(TextView value) {
  if (!value.empty() && value[0] == U'#') {
    if (value.size() != 7 && value.size() != 4) return std::nullopt;
    if (!std::all_of(value.begin() + 1, value.end(), IsHex)) return std::nullopt;
    return Lowered(value);
  }
  if (value.empty() || value.size() > 20 || !std::all_of(value.begin(), value.end(), IsLetter)) return std::nullopt;
  Text name = Lowered(value);
  if (!std::binary_search(kColourNames.begin(), kColourNames.end(), TextView(name))) return std::nullopt;
  return name;
}

// Forum point sizes: one to three digits, held to a size that stays readable.
std::optional<int> PointSize(TextView value) {
  if (value.empty() || value.size() > 3 || !std::all_of(value.begin(), value.end(), IsDigit)) return std::nullopt;
  int points = 0;
  for (char32_t c : value) points = points * 10 + static_cast<int>(c - U'0');
  return std::clamp(points, kMinPoints, kMaxPoints);
}

// An http or https address ready for an attribute: characters outside ASCII are
// percent-encoded as UTF-8 and "&" is escaped. Blanks, controls, quotes, angle brackets and
// the like make it no address at all.
std::optional<Text> SafeUrl(TextView value) {
  size_t host = 0;
  if (StartsWithNoCase(value, U"http://")) host = 7;
  else if (StartsWithNoCase(value, U"https://")) host = 8;
  else return std::nullopt;
  if (value.size() == host || value[host] == U'/') return std::nullopt;
  constexpr std::u32string_view kRefused = U"\"'<>`\\^{|}[]";
  Text out;
  for (char32_t c : value) {
    if (c <= 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || kRefused.find(c) != kRefused.npos) return std::nullopt;
    if (c >= 0xD800 && (c <= 0xDFFF || c > 0x10FFFF)) return std::nullopt;
    if (c == U'&') {
      out += U"&amp;";
    } else if (c < 0x80) {
      out += c;
    } else {
      // UTF-8 bytes of c, each as %XX.
      constexpr std::u32string_view kHexDigits = U"0123456789ABCDEF";
      for (const char byte : EncodeUtf8(TextView(&c, 1))) {
        const auto b = static_cast<uint8_t>(byte);
        out += U'%';
        out += kHexDigits[b >> 4];
        out += kHexDigits[b & 0xF];
      }
    }
  }
  return out;
}

// Text for HTML: markup characters as entities, line breaks as "\n", and characters that no
// HTML or XML document may hold as U+FFFD.
void AppendEscaped(Text& out, TextView s) {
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
        if ((c < 0x20 && c != U'\t' && c != U'\n') || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ||
            c == 0xFFFE || c == 0xFFFF) {
          out += U'\uFFFD';
        } else {
          out += c;
        }
    }
  }
}

enum class Tok : uint8_t { Text, Break, Open, Close, Item, Code, Link };

// Kept small: a post of short tags has a token every few characters. Positions are 32-bit;
// BBCodeToHtml shows a post too long for them as plain text.
struct Token {
  uint32_t begin = 0, end = 0;            // the token's own text in the post
  uint32_t valueBegin = 0, valueEnd = 0;  // the tag's value, or the content of [code] and [url]
  uint32_t opener = 0;                    // a paired Close: the index of its opener
  Tok type = Tok::Text;
  Kind kind = Kind::B;
  bool paired = false;  // Open and Close: part of a pair, so markup
  bool hasValue = false;
};

// The first case-insensitive occurrence of a closer such as "[/code]" at or after a position.
// Asked with rising positions, it remembers its last answer, so the post is searched through
// once however many openers ask.
class CloserSearch {
 public:
  explicit CloserSearch(std::u32string_view closer) : closer_(closer) {}
  size_t Find(TextView s, size_t from) {
    if (searched_ && from >= from_ && (found_ == TextView::npos || found_ >= from)) return found_;
    searched_ = true;
    from_ = from;
    found_ = TextView::npos;
    for (size_t i = from; i + closer_.size() <= s.size(); ++i) {
      if (StartsWithNoCase(s.substr(i), closer_)) {
        found_ = i;
        break;
      }
    }
    return found_;
  }

 private:
  std::u32string_view closer_;
  bool searched_ = false;
  size_t from_ = 0;
  size_t found_ = TextView::npos;
};

class Scanner {
 public:
  explicit Scanner(TextView post) : s_(post) {}

  std::vector<Token> Tokens() {
    size_t i = 0;
    while (i < s_.size()) {
      const char32_t c = s_[i];
      if (c == U'\r' || c == U'\n') {
        FlushText(i);
        size_t end = i + 1;
        if (c == U'\r' && end < s_.size() && s_[end] == U'\n') ++end;
        tokens_.push_back({.begin = Pos(i), .end = Pos(end), .type = Tok::Break});
        i = textBegin_ = end;
      } else if (c == U'[') {
        if (std::optional<Token> tag = ReadTag(i)) {
          FlushText(i);
          tokens_.push_back(*tag);
          i = textBegin_ = tag->end;
        } else {
          ++i;
        }
      } else {
        ++i;
      }
    }
    FlushText(s_.size());
    return std::move(tokens_);
  }

 private:
  void FlushText(size_t end) {
    if (end > textBegin_) tokens_.push_back({.begin = Pos(textBegin_), .end = Pos(end), .type = Tok::Text});
  }

  static uint32_t Pos(size_t i) { return static_cast<uint32_t>(i); }

  // A tag's syntax, "[name]", "[name=value]" or "[/name]", for a known name. The value stops
  // at "]" and may hold no "[" and no line break, so each character is read by at most one
  // such attempt.
  std::optional<Token> ReadTag(size_t at) {
    size_t j = at + 1;
    const bool closing = j < s_.size() && s_[j] == U'/';
    if (closing) ++j;
    const size_t nameBegin = j;
    while (j < s_.size() && j - nameBegin <= kLongestName && (IsLetter(s_[j]) || s_[j] == U'*')) ++j;
    const TextView name = s_.substr(nameBegin, j - nameBegin);
    const auto info = std::find_if(kTags.begin(), kTags.end(), [&](const TagInfo& t) {
      return t.name.size() == name.size() && StartsWithNoCase(name, t.name);
    });
    if (info == kTags.end() || j >= s_.size()) return std::nullopt;

    Token tag{.begin = Pos(at), .type = closing ? Tok::Close : Tok::Open, .kind = info->kind};
    if (s_[j] == U'=') {
      if (closing || info->arg == Arg::None) return std::nullopt;
      size_t k = j + 1;
      while (k < s_.size() && s_[k] != U']' && s_[k] != U'[' && s_[k] != U'\r' && s_[k] != U'\n') ++k;
      if (k >= s_.size() || s_[k] != U']') return std::nullopt;
      tag.hasValue = true;
      tag.valueBegin = Pos(j + 1);
      tag.valueEnd = Pos(k);
      tag.end = Pos(k + 1);
    } else if (s_[j] == U']') {
      if (!closing && info->arg == Arg::Required) return std::nullopt;
      tag.end = Pos(j + 1);
    } else {
      return std::nullopt;
    }
    if (closing) return info->kind == Kind::Item ? std::nullopt : std::optional<Token>(tag);

    const TextView value = s_.substr(tag.valueBegin, tag.valueEnd - tag.valueBegin);
    switch (info->kind) {
      case Kind::Item:
        tag.type = Tok::Item;
        break;
      case Kind::Size:
        if (!PointSize(value)) return std::nullopt;
        break;
      case Kind::Color:
        if (!CssColour(value)) return std::nullopt;
        break;
      case Kind::Url:
        if (tag.hasValue) {
          if (!SafeUrl(value)) return std::nullopt;
        } else if (!Raw(tag, urlCloser_, 6) || !SafeUrl(Value(tag))) {
          return std::nullopt;
        }
        break;
      case Kind::Code:
        if (!Raw(tag, codeCloser_, 7)) return std::nullopt;
        break;
      default:
        break;
    }
    return tag;
  }

  // [code] and [url] hold text, not tags, up to their closer: the token takes in all of it.
  bool Raw(Token& tag, CloserSearch& closer, size_t closerLength) {
    const size_t at = closer.Find(s_, tag.end);
    if (at == TextView::npos) return false;
    tag.type = tag.kind == Kind::Code ? Tok::Code : Tok::Link;
    tag.valueBegin = tag.end;
    tag.valueEnd = Pos(at);
    tag.end = Pos(at + closerLength);
    return true;
  }

  TextView Value(const Token& t) const { return s_.substr(t.valueBegin, t.valueEnd - t.valueBegin); }

  TextView s_;
  std::vector<Token> tokens_;
  size_t textBegin_ = 0;
  CloserSearch codeCloser_{U"[/code]"};
  CloserSearch urlCloser_{U"[/url]"};
};

// Pairs closers with openers: a closer takes the innermost open tag of its kind, wherever it
// stands; what is left unpaired stays text. No link is opened inside a link.
void Pair(std::vector<Token>& tokens) {
  std::vector<size_t> open;
  std::array<int, kKinds> openCount{};
  for (size_t t = 0; t < tokens.size(); ++t) {
    Token& token = tokens[t];
    const size_t kind = static_cast<size_t>(token.kind);
    if (token.type == Tok::Open) {
      if (open.size() >= static_cast<size_t>(kMaxBBCodeDepth)) continue;
      if (token.kind == Kind::Url && openCount[kind] > 0) continue;
      open.push_back(t);
      ++openCount[kind];
    } else if (token.type == Tok::Close && openCount[kind] > 0) {
      auto it = open.end();
      while (tokens[*--it].kind != token.kind) {}
      tokens[*it].paired = token.paired = true;
      token.opener = static_cast<uint32_t>(*it);
      open.erase(it);
      --openCount[kind];
    }
  }
}

class Writer {
 public:
  Writer(TextView post, const std::vector<Token>& tokens) : s_(post), tokens_(tokens) {}

  Text Html() {
    out_.reserve(s_.size() + s_.size() / 4);
    for (size_t t = 0; t < tokens_.size(); ++t) {
      const Token& token = tokens_[t];
      switch (token.type) {
        case Tok::Text:
          Escaped(token.begin, token.end);
          break;
        case Tok::Break:
          if (!BreakDropped(t)) out_ += U"<br>\n";
          break;
        case Tok::Open:
          if (!token.paired) {
            Escaped(token.begin, token.end);
            break;
          }
          stack_.push_back(&token);
          ++count_[static_cast<size_t>(token.kind)];
          OpenTag(token);
          break;
        case Tok::Close:
          if (token.paired) Close(tokens_[token.opener]);
          else Escaped(token.begin, token.end);
          break;
        case Tok::Item:
          Item(token);
          break;
        case Tok::Code:
          out_ += U"<pre class=\"bb-code\">";
          Escaped(token.valueBegin, token.valueEnd);
          out_ += U"</pre>";
          break;
        case Tok::Link:
          if (count_[static_cast<size_t>(Kind::Url)] > 0) {  // no link inside a link
            Escaped(token.valueBegin, token.valueEnd);
            break;
          }
          OpenTag(token);
          Escaped(token.valueBegin, token.valueEnd);
          out_ += U"</a>";
          break;
      }
    }
    while (!stack_.empty()) Pop();
    return std::move(out_);
  }

 private:
  TextView Value(const Token& t) const { return s_.substr(t.valueBegin, t.valueEnd - t.valueBegin); }
  void Escaped(size_t begin, size_t end) { AppendEscaped(out_, s_.substr(begin, end - begin)); }

  bool InList() const { return count_[static_cast<size_t>(Kind::List)] > 0; }

  // Line breaks between a list's items are the list's layout, not the post's.
  bool BreakDropped(size_t t) const {
    if (!stack_.empty() && stack_.back()->kind == Kind::List) return true;
    if (!InList() || t + 1 >= tokens_.size()) return false;
    const Token& next = tokens_[t + 1];
    return next.type == Tok::Item || (next.type == Tok::Close && next.paired && next.kind == Kind::List);
  }

  void OpenTag(const Token& t) {
    const TextView value = Value(t);
    switch (t.kind) {
      case Kind::B: out_ += U"<b>"; break;
      case Kind::I: out_ += U"<i>"; break;
      case Kind::U: out_ += U"<u>"; break;
      case Kind::S: out_ += U"<s>"; break;
      case Kind::Size:
        out_ += U"<span style=\"font-size:";
        AppendNumber(*PointSize(value));
        out_ += U"pt\">";
        break;
      case Kind::Color: {
        // The custom property lets a page's style sheet keep the colour readable on its
        // background; it has a span of its own, as renderers that do not know custom
        // properties (Qt's) drop a whole style that holds one.
        const Text colour = *CssColour(value);
        out_ += U"<span style=\"--bb-c:" + colour + U"\"><span class=\"bb-color\" style=\"color:" + colour + U"\">";
        break;
      }
      case Kind::Center: out_ += U"<div style=\"text-align:center\">"; break;
      case Kind::Left: out_ += U"<div style=\"text-align:left\">"; break;
      case Kind::Right: out_ += U"<div style=\"text-align:right\">"; break;
      case Kind::Quote:
        out_ += U"<blockquote class=\"bb-quote\"><div class=\"bb-quote-by\">";
        if (const TextView name = QuoteName(t); !name.empty()) {
          AppendEscaped(out_, name);
          out_ += U" schrieb:";
        } else {
          out_ += U"Zitat:";
        }
        out_ += U"</div>";
        break;
      case Kind::Spoiler:
        out_ += U"<details class=\"bb-spoiler\"><summary>";
        if (t.hasValue && !TrimView(value).empty()) AppendEscaped(out_, TrimView(value));
        else out_ += U"Spoiler";
        out_ += U"</summary>";
        break;
      case Kind::Code: break;  // written whole by its own token
      case Kind::Url:
        out_ += U"<a href=\"" + *SafeUrl(value) + U"\" rel=\"nofollow noopener noreferrer\">";
        break;
      case Kind::List: out_ += U"<ul>"; break;
      case Kind::Item: out_ += U"<li>"; break;
    }
  }

  void CloseTag(Kind kind) {
    switch (kind) {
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

  // [quote=Name] and [quote="Name"] alike.
  TextView QuoteName(const Token& t) const {
    if (!t.hasValue) return {};
    TextView name = TrimView(Value(t));
    if (name.size() >= 2 && name.front() == U'"' && name.back() == U'"') name = TrimView(name.substr(1, name.size() - 2));
    return name;
  }

  void AppendNumber(int n) {
    const std::string digits = std::to_string(n);
    out_.append(digits.begin(), digits.end());
  }

  void Pop() {
    const Token* top = stack_.back();
    stack_.pop_back();
    --count_[static_cast<size_t>(top->kind)];
    CloseTag(top->kind);
  }

  void Push(const Token* t) {
    stack_.push_back(t);
    ++count_[static_cast<size_t>(t->kind)];
    OpenTag(*t);
  }

  // Closes the element the closer belongs to; the elements inside it are closed first and
  // opened again behind it. An element that a list item has ended already needs nothing.
  void Close(const Token& opener) {
    if (std::find(stack_.begin(), stack_.end(), &opener) == stack_.end()) return;
    inside_.clear();
    while (stack_.back() != &opener) {
      inside_.push_back(stack_.back());
      Pop();
    }
    Pop();
    Reopen();
  }

  // Opens again, outermost first, what was closed; an item only where its list still stands.
  void Reopen() {
    for (auto it = inside_.rbegin(); it != inside_.rend(); ++it) {
      if ((*it)->kind == Kind::Item && (stack_.empty() || stack_.back()->kind != Kind::List)) continue;
      Push(*it);
    }
  }

  // A new item of the innermost list ends whatever was open in the last one. (Opening it all
  // again in every item would let a post of items under deep nesting cost the depth per item.)
  void Item(const Token& token) {
    if (!InList()) {
      Escaped(token.begin, token.end);
      return;
    }
    while (stack_.back()->kind != Kind::List) Pop();
    Push(&token);
  }

  TextView s_;
  const std::vector<Token>& tokens_;
  Text out_;
  std::vector<const Token*> stack_;
  std::vector<const Token*> inside_;  // what a closer or an item closes and opens again
  std::array<int, kKinds> count_{};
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
    AppendEscaped(text, post);
    return text;
  }
  std::vector<Token> tokens = Scanner(post).Tokens();
  Pair(tokens);
  return Writer(post, tokens).Html();
}

Text BBCodePage(TextView post) {
  Text page(kPageHead);
  page += BBCodeToHtml(post);
  page += kPageTail;
  return page;
}

}  // namespace zindral
