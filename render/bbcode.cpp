/*
 * Builds the standalone preview page by placing the post's fragment from PostHtml or
 * WritePostHtml, always under the default HtmlPolicy, between a fixed head and tail. The head
 * holds the style sheet whose classes (bb-quote, bb-spoiler, bb-code, bb-color) are the ones the
 * writer emits when the policy has no tables, and opens the post's div that the tail closes.
 * BBCodePage builds the page as one Text, while WriteBBCodePage streams it as UTF-8.
 */
#include "render/bbcode.h"

#include <cstdint>
#include <functional>
#include <string_view>

#include "parse/codec.h"
#include "render/bbcode_html.h"

namespace zindral {

namespace {

// The page's: a browser with the style sheet below.
const HtmlPolicy kPagePolicy{};

// The content security policy allows inline styles only and loads nothing else, so the page runs
// no script and fetches no resource.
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

// A post of UINT32_MAX characters or more is not walked: it is escaped whole, so every tag in it
// shows as text.
Text BBCodeToHtml(TextView post) {
  if (post.size() >= UINT32_MAX) {  // too long for the walk: as text
    Text text;
    AppendHtmlEscaped(text, post);
    return text;
  }
  return PostHtml(post, kPagePolicy);
}

// Head, body and tail go to write in this order; WritePostHtml applies the same length limit to
// the body.
void WriteBBCodePage(TextView post, const std::function<void(std::string_view)>& write) {
  write(EncodeUtf8(kPageHead));
  WritePostHtml(post, kPagePolicy, write);
  write(EncodeUtf8(kPageTail));
}

Text BBCodePage(TextView post) {
  Text page(kPageHead);
  page += BBCodeToHtml(post);
  page += kPageTail;
  return page;
}

}  // namespace zindral
