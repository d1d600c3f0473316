#include "render/bbcode_walk.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "render/bbcode_depth.h"
#include "render/bbcode_values.h"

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
    while (j < s_.size() && j - nameBegin <= kLongestName && (IsAsciiLetter(s_[j]) || s_[j] == U'*')) ++j;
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

TextView QuoteName(const Tag& tag) {
  if (!tag.hasValue) return {};
  TextView name = TrimView(tag.value);
  if (name.size() >= 2 && name.front() == U'"' && name.back() == U'"') name = TrimView(name.substr(1, name.size() - 2));
  return name;
}

TextView SpoilerTitle(const Tag& tag) { return tag.hasValue ? TrimView(tag.value) : TextView(); }

}  // namespace zindral::bbcode
