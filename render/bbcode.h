#pragma once
// The post as a forum shows it: BBCode to HTML.
//
// Tags, in any letter case: [b] [i] [u] [s], [size=N] (points, clamped to 8 … 32),
// [color=#RRGGBB|#RGB|css-name], [center] [left] [right], [quote] [quote=Name],
// [spoiler] [spoiler=Title], [code] (nothing inside is a tag), [url]…[/url] and [url=…]…[/url]
// (http and https only), [list] with [*]. Line breaks become <br>.
//
// A tag that is unknown, has a bad value, never closes or closes nothing is shown as the text
// it is. Tags closed across each other are closed and reopened, and a list item ends what was
// open in the item before it, so the HTML is always well-formed; nesting deeper than
// kMaxBBCodeDepth shows the deeper tags as text. Every character of the post is escaped and no
// value reaches an attribute unchecked. The cost is linear in the post. The HTML itself is
// render/bbcode_html.h's, the one writer the window's preview uses too.

#include <functional>
#include <string_view>

#include "parse/text.h"
#include "render/bbcode_depth.h"

namespace zindral {

// The post as an HTML fragment (no <html>, no style sheet; inline styles only).
Text BBCodeToHtml(TextView post);

// The post as a standalone UTF-8 page with a forum-like style, light or dark as the reader's
// system prefers; the colours stay readable on both.
Text BBCodePage(TextView post);
// The same page as UTF-8, handed to write in pieces of some 64 K characters as it is made, so
// that the page (up to six characters of HTML for one of the post) is never held whole.
void WriteBBCodePage(TextView post, const std::function<void(std::string_view)>& write);

}  // namespace zindral
