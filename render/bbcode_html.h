#pragma once
// The one writer of the post as HTML, for the --html page (render/bbcode.h) and the window's
// preview (app/previewhtml.h). Both show the same elements with the same value and address
// rules; an HtmlPolicy says what a renderer can show, the defaults being a browser's with the
// page's style sheet. Every character of the post is escaped, words longer than a board shows
// (200 characters) are cut, and no value reaches an attribute unchecked.

#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include "parse/text.h"

namespace zindral {

struct HtmlPolicy {
  struct TableColours {
    Text background;
    Text border;
    Text title;  // the title row of a quote or spoiler
    Text text;   // a spoiler's title, which is a link
  };
  // For Qt's rich text, which knows no <details>, no CSS boxes and lets text run on after a
  // closing <div>: quotes, spoilers and code as one-column tables in these colours with their
  // title in a row of its own, and [center] [left] [right] as a table's cell. Without:
  // <blockquote>, <details>, <pre> and <div> with the classes of the page's style sheet.
  std::optional<TableColours> tables;
  // A colour also as the custom property --bb-c, which lets a page's style sheet keep it
  // readable on its background. It has a span of its own, as renderers that do not know custom
  // properties (Qt's) drop a whole style that holds one.
  bool colourProperty = true;
  // rel="nofollow noopener noreferrer" on links.
  bool linkRel = true;
  // A line break as "<br>" held back until something follows: a break just before the end of a
  // block, or of the post, shows no empty line in a browser, where Qt would show one. Without:
  // "<br>\n" at once.
  bool holdBreaks = false;
  // Spoilers that fold (with tables): the title links to spoilerLink + ":N", N counting the
  // post's spoilers from 0 in the order they open (a spoiler closed and opened again across
  // another tag keeps its number), and shows its content only when N is in *openSpoilers.
  // Null: every spoiler a <details>.
  const std::set<int>* openSpoilers = nullptr;
  Text spoilerLink;
};

// Text for HTML, appended to out: markup characters as entities, CR LF and lone CRs as "\n",
// and characters no document may hold (bbcode::Unprintable) as U+FFFD.
void AppendHtmlEscaped(Text& out, TextView s);

// The post as an HTML fragment; the cost is linear in the post.
Text PostHtml(TextView post, const HtmlPolicy& policy);

// The same handed to write as UTF-8 in pieces of some 64 K characters as it is made, so that
// the HTML (up to six characters for one of the post) is never held whole.
void WritePostHtml(TextView post, const HtmlPolicy& policy, const std::function<void(std::string_view)>& write);

}  // namespace zindral
