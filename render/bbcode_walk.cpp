#include "render/bbcode_walk.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "parse/codec.h"
#include "render/bbcode.h"

namespace zindral::bbcode {

namespace {

// Two passes over a list of tokens. The first pairs every opener with its closer; an opener
// that stays unpaired is text, so the second pass, the walk, never opens an element it cannot
// close. Both passes keep a stack of at most kMaxBBCodeDepth entries, which bounds the work per
// token and keeps the whole linear.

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

struct NamedColour {
  std::u32string_view name;
  uint32_t rgb;
};

// The CSS colour names and their values, sorted for a binary search.
constexpr std::array<NamedColour, 148> kColourNames = {{
    {U"aliceblue", 0xF0F8FF}, {U"antiquewhite", 0xFAEBD7}, {U"aqua", 0x00FFFF}, {U"aquamarine", 0x7FFFD4},
    {U"azure", 0xF0FFFF}, {U"beige", 0xF5F5DC}, {U"bisque", 0xFFE4C4}, {U"black", 0x000000},
    {U"blanchedalmond", 0xFFEBCD}, {U"blue", 0x0000FF}, {U"blueviolet", 0x8A2BE2}, {U"brown", 0xA52A2A},
    {U"burlywood", 0xDEB887}, {U"cadetblue", 0x5F9EA0}, {U"chartreuse", 0x7FFF00}, {U"chocolate", 0xD2691E},
    {U"coral", 0xFF7F50}, {U"cornflowerblue", 0x6495ED}, {U"cornsilk", 0xFFF8DC}, {U"crimson", 0xDC143C},
    {U"cyan", 0x00FFFF}, {U"darkblue", 0x00008B}, {U"darkcyan", 0x008B8B}, {U"darkgoldenrod", 0xB8860B},
    {U"darkgray", 0xA9A9A9}, {U"darkgreen", 0x006400}, {U"darkgrey", 0xA9A9A9}, {U"darkkhaki", 0xBDB76B},
    {U"darkmagenta", 0x8B008B}, {U"darkolivegreen", 0x556B2F}, {U"darkorange", 0xFF8C00}, {U"darkorchid", 0x9932CC},
    {U"darkred", 0x8B0000}, {U"darksalmon", 0xE9967A}, {U"darkseagreen", 0x8FBC8F}, {U"darkslateblue", 0x483D8B},
    {U"darkslategray", 0x2F4F4F}, {U"darkslategrey", 0x2F4F4F}, {U"darkturquoise", 0x00CED1}, {U"darkviolet", 0x9400D3},
    {U"deeppink", 0xFF1493}, {U"deepskyblue", 0x00BFFF}, {U"dimgray", 0x696969}, {U"dimgrey", 0x696969},
    {U"dodgerblue", 0x1E90FF}, {U"firebrick", 0xB22222}, {U"floralwhite", 0xFFFAF0}, {U"forestgreen", 0x228B22},
    {U"fuchsia", 0xFF00FF}, {U"gainsboro", 0xDCDCDC}, {U"ghostwhite", 0xF8F8FF}, {U"gold", 0xFFD700},
    {U"goldenrod", 0xDAA520}, {U"gray", 0x808080}, {U"green", 0x008000}, {U"greenyellow", 0xADFF2F},
    {U"grey", 0x808080}, {U"honeydew", 0xF0FFF0}, {U"hotpink", 0xFF69B4}, {U"indianred", 0xCD5C5C},
    {U"indigo", 0x4B0082}, {U"ivory", 0xFFFFF0}, {U"khaki", 0xF0E68C}, {U"lavender", 0xE6E6FA},
    {U"lavenderblush", 0xFFF0F5}, {U"lawngreen", 0x7CFC00}, {U"lemonchiffon", 0xFFFACD}, {U"lightblue", 0xADD8E6},
    {U"lightcoral", 0xF08080}, {U"lightcyan", 0xE0FFFF}, {U"lightgoldenrodyellow", 0xFAFAD2}, {U"lightgray", 0xD3D3D3},
    {U"lightgreen", 0x90EE90}, {U"lightgrey", 0xD3D3D3}, {U"lightpink", 0xFFB6C1}, {U"lightsalmon", 0xFFA07A},
    {U"lightseagreen", 0x20B2AA}, {U"lightskyblue", 0x87CEFA}, {U"lightslategray", 0x778899}, {U"lightslategrey", 0x778899},
    {U"lightsteelblue", 0xB0C4DE}, {U"lightyellow", 0xFFFFE0}, {U"lime", 0x00FF00}, {U"limegreen", 0x32CD32},
    {U"linen", 0xFAF0E6}, {U"magenta", 0xFF00FF}, {U"maroon", 0x800000}, {U"mediumaquamarine", 0x66CDAA},
    {U"mediumblue", 0x0000CD}, {U"mediumorchid", 0xBA55D3}, {U"mediumpurple", 0x9370DB}, {U"mediumseagreen", 0x3CB371},
    {U"mediumslateblue", 0x7B68EE}, {U"mediumspringgreen", 0x00FA9A}, {U"mediumturquoise", 0x48D1CC}, {U"mediumvioletred", 0xC71585},
    {U"midnightblue", 0x191970}, {U"mintcream", 0xF5FFFA}, {U"mistyrose", 0xFFE4E1}, {U"moccasin", 0xFFE4B5},
    {U"navajowhite", 0xFFDEAD}, {U"navy", 0x000080}, {U"oldlace", 0xFDF5E6}, {U"olive", 0x808000},
    {U"olivedrab", 0x6B8E23}, {U"orange", 0xFFA500}, {U"orangered", 0xFF4500}, {U"orchid", 0xDA70D6},
    {U"palegoldenrod", 0xEEE8AA}, {U"palegreen", 0x98FB98}, {U"paleturquoise", 0xAFEEEE}, {U"palevioletred", 0xDB7093},
    {U"papayawhip", 0xFFEFD5}, {U"peachpuff", 0xFFDAB9}, {U"peru", 0xCD853F}, {U"pink", 0xFFC0CB},
    {U"plum", 0xDDA0DD}, {U"powderblue", 0xB0E0E6}, {U"purple", 0x800080}, {U"rebeccapurple", 0x663399},
    {U"red", 0xFF0000}, {U"rosybrown", 0xBC8F8F}, {U"royalblue", 0x4169E1}, {U"saddlebrown", 0x8B4513},
    {U"salmon", 0xFA8072}, {U"sandybrown", 0xF4A460}, {U"seagreen", 0x2E8B57}, {U"seashell", 0xFFF5EE},
    {U"sienna", 0xA0522D}, {U"silver", 0xC0C0C0}, {U"skyblue", 0x87CEEB}, {U"slateblue", 0x6A5ACD},
    {U"slategray", 0x708090}, {U"slategrey", 0x708090}, {U"snow", 0xFFFAFA}, {U"springgreen", 0x00FF7F},
    {U"steelblue", 0x4682B4}, {U"tan", 0xD2B48C}, {U"teal", 0x008080}, {U"thistle", 0xD8BFD8},
    {U"tomato", 0xFF6347}, {U"turquoise", 0x40E0D0}, {U"violet", 0xEE82EE}, {U"wheat", 0xF5DEB3},
    {U"white", 0xFFFFFF}, {U"whitesmoke", 0xF5F5F5}, {U"yellow", 0xFFFF00}, {U"yellowgreen", 0x9ACD32},
}};
constexpr bool ByName(const NamedColour& a, const NamedColour& b) { return a.name < b.name; }
static_assert(std::is_sorted(kColourNames.begin(), kColourNames.end(), ByName));

constexpr int kMinPoints = 8;
constexpr int kMaxPoints = 32;

char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }
bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsHex(char32_t c) { return IsDigit(c) || (Lower(c) >= U'a' && Lower(c) <= U'f'); }
uint32_t HexValue(char32_t c) { return IsDigit(c) ? c - U'0' : Lower(c) - U'a' + 10; }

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

const NamedColour* FindColourName(TextView lowered) {
  const NamedColour key{lowered, 0};
  const auto it = std::lower_bound(kColourNames.begin(), kColourNames.end(), key, ByName);
  return it != kColourNames.end() && it->name == lowered ? &*it : nullptr;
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
          if (!CheckedUrl(value)) return std::nullopt;
        } else if (!Raw(tag, urlCloser_, 6) || !CheckedUrl(Value(tag))) {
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


class Walker {
 public:
  Walker(TextView post, const std::vector<Token>& tokens, Visitor& visitor)
      : s_(post), tokens_(tokens), v_(visitor) {}

  void Run() {
    for (size_t t = 0; t < tokens_.size(); ++t) {
      const Token& token = tokens_[t];
      switch (token.type) {
        case Tok::Text:
          AsText(token);
          break;
        case Tok::Break:
          if (!BreakDropped(t)) v_.Break();
          break;
        case Tok::Open:
          if (token.paired) Push(&token, false);
          else AsText(token);
          break;
        case Tok::Close:
          if (token.paired) Close(tokens_[token.opener]);
          else AsText(token);
          break;
        case Tok::Item:
          Item(token);
          break;
        case Tok::Code:
          v_.Code(Value(token));
          break;
        case Tok::Link:
          if (count_[static_cast<size_t>(Kind::Url)] > 0) v_.Plain(Value(token));  // no link inside a link
          else v_.Link(Value(token));
          break;
      }
    }
    while (!stack_.empty()) Pop(false);
  }

 private:
  TextView Value(const Token& t) const { return s_.substr(t.valueBegin, t.valueEnd - t.valueBegin); }
  Tag TagOf(const Token& t) const { return {.kind = t.kind, .hasValue = t.hasValue, .value = Value(t)}; }
  void AsText(const Token& t) { v_.Plain(s_.substr(t.begin, t.end - t.begin)); }

  bool InList() const { return count_[static_cast<size_t>(Kind::List)] > 0; }

  // Line breaks between a list's items are the list's layout, not the post's.
  bool BreakDropped(size_t t) const {
    if (!stack_.empty() && stack_.back()->kind == Kind::List) return true;
    if (!InList() || t + 1 >= tokens_.size()) return false;
    const Token& next = tokens_[t + 1];
    return next.type == Tok::Item || (next.type == Tok::Close && next.paired && next.kind == Kind::List);
  }

  void Pop(bool reopening) {
    const Token* top = stack_.back();
    stack_.pop_back();
    --count_[static_cast<size_t>(top->kind)];
    v_.Close(TagOf(*top), reopening);
  }

  void Push(const Token* t, bool reopened) {
    stack_.push_back(t);
    ++count_[static_cast<size_t>(t->kind)];
    v_.Open(TagOf(*t), reopened);
  }

  // Closes the element the closer belongs to; the elements inside it are closed first and
  // opened again behind it. An element that a list item has ended already needs nothing.
  void Close(const Token& opener) {
    if (std::find(stack_.begin(), stack_.end(), &opener) == stack_.end()) return;
    inside_.clear();
    while (stack_.back() != &opener) {
      inside_.push_back(stack_.back());
      Pop(true);
    }
    Pop(false);
    Reopen();
  }

  // Opens again, outermost first, what was closed; an item only where its list still stands.
  void Reopen() {
    for (auto it = inside_.rbegin(); it != inside_.rend(); ++it) {
      if ((*it)->kind == Kind::Item && (stack_.empty() || stack_.back()->kind != Kind::List)) continue;
      Push(*it, true);
    }
  }

  // A new item of the innermost list ends whatever was open in the last one. (Opening it all
  // again in every item would let a post of items under deep nesting cost the depth per item.)
  void Item(const Token& token) {
    if (!InList()) {
      AsText(token);
      return;
    }
    while (stack_.back()->kind != Kind::List) Pop(false);
    Push(&token, false);
  }

  TextView s_;
  const std::vector<Token>& tokens_;
  Visitor& v_;
  std::vector<const Token*> stack_;
  std::vector<const Token*> inside_;  // what a closer closes and opens again
  std::array<int, kKinds> count_{};
};

}  // namespace

void Walk(TextView post, Visitor& visitor) {
  if (post.size() >= UINT32_MAX) {
    size_t line = 0;
    for (size_t i = 0; i < post.size(); ++i) {
      if (post[i] != U'\r' && post[i] != U'\n') continue;
      if (i > line) visitor.Plain(post.substr(line, i - line));
      visitor.Break();
      if (post[i] == U'\r' && i + 1 < post.size() && post[i + 1] == U'\n') ++i;
      line = i + 1;
    }
    if (post.size() > line) visitor.Plain(post.substr(line));
    return;
  }
  std::vector<Token> tokens = Scanner(post).Tokens();
  Pair(tokens);
  Walker(post, tokens, visitor).Run();
}

std::optional<Text> CssColour(TextView value) {
  if (!value.empty() && value[0] == U'#') {
    if (value.size() != 7 && value.size() != 4) return std::nullopt;
    if (!std::all_of(value.begin() + 1, value.end(), IsHex)) return std::nullopt;
    return Lowered(value);
  }
  if (value.empty() || value.size() > 20 || !std::all_of(value.begin(), value.end(), IsLetter)) return std::nullopt;
  Text name = Lowered(value);
  if (!FindColourName(name)) return std::nullopt;
  return name;
}

std::optional<uint32_t> ColourRgb(TextView value) {
  const std::optional<Text> colour = CssColour(value);
  if (!colour) return std::nullopt;
  if ((*colour)[0] != U'#') return FindColourName(*colour)->rgb;
  uint32_t rgb = 0;
  if (colour->size() == 7) {
    for (size_t i = 1; i < 7; ++i) rgb = rgb << 4 | HexValue((*colour)[i]);
  } else {
    for (size_t i = 1; i < 4; ++i) rgb = rgb << 8 | HexValue((*colour)[i]) * 0x11;
  }
  return rgb;
}

std::optional<int> PointSize(TextView value) {
  if (value.empty() || value.size() > 3 || !std::all_of(value.begin(), value.end(), IsDigit)) return std::nullopt;
  int points = 0;
  for (char32_t c : value) points = points * 10 + static_cast<int>(c - U'0');
  return std::clamp(points, kMinPoints, kMaxPoints);
}

std::optional<Text> CheckedUrl(TextView value) {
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
    if (c < 0x80) {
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

TextView QuoteName(const Tag& tag) {
  if (!tag.hasValue) return {};
  TextView name = TrimView(tag.value);
  if (name.size() >= 2 && name.front() == U'"' && name.back() == U'"') name = TrimView(name.substr(1, name.size() - 2));
  return name;
}

TextView SpoilerTitle(const Tag& tag) { return tag.hasValue ? TrimView(tag.value) : TextView(); }

bool Unprintable(char32_t c) {
  return (c < 0x20 && c != U'\t' && c != U'\n') || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ||
         c == 0xFFFE || c == 0xFFFF;
}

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
        out += Unprintable(c) ? U'\uFFFD' : c;
    }
  }
}

}  // namespace zindral::bbcode
