#pragma once
// The BBCode of a post as a walk of tag events, for the renderers (HTML, Discord Markdown,
// ANSI): what is a tag, which tags pair up, and where elements close and open again, decided
// once here so that every output follows the same rules. See render/bbcode.h for the rules;
// render/bbcode_values.h has what a tag's value may be, render/bbcode_depth.h how deep tags nest.

#include <cstddef>
#include <cstdint>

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
  // [url]address[/url] outside any link; the address has passed CheckedUrl (bbcode_values.h).
  virtual void Link(TextView address) = 0;
};

// Walks the post; the cost is linear in it. A post too long for 32-bit positions is all text.
void Walk(TextView post, Visitor& visitor);

// [quote=Name] and [quote="Name"] alike; empty without a name.
TextView QuoteName(const Tag& tag);
// [spoiler=Title] trimmed; empty without a title.
TextView SpoilerTitle(const Tag& tag);

}  // namespace zindral::bbcode
