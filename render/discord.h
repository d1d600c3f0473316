#pragma once
// The post for Discord: as Markdown, as a coloured ```ansi block, and cut into messages.
//
// Both renderers read the BBCode with the same rules as the HTML one (render/bbcode.h): a tag
// that is unknown, has a bad value, never closes or closes nothing stays text; tags closed
// across each other are closed and opened again; the nesting limit is the same. Lines end in
// "\n". The cost is linear in the post.
//
// Markdown:
//   [b] **  [i] *  [u] __  [s] ~~  [spoiler] ||…||, a title before it as text ("Title ||…||")
//   [quote] "> " before every line; [quote=Name] starts with the line "> **Name:**". Discord
//     does not nest quotes: a quote inside a quote keeps the one "> ".
//   [code] a ``` block on lines of its own; a run of three backticks in it is broken up with a
//     zero-width space, so nothing in it ends the block.
//   [url=x]t[/url] [t](x) ("(" and ")" of x percent-encoded); [url]x[/url] the address as it
//     is (Discord links it). Only http and https, as in the HTML.
//   [list] with [*] "- " lines, nested lists indented by two blanks a level, an item's further
//     lines indented to its text; empty items are left out.
//   [size] [color] [center] [left] [right] are dropped, their content stays.
//   Text: \ * _ ~ | > ` [ ] get a backslash, and # and - at the start of a line, so that a name
//     like **x** shows as written. Control characters become U+FFFD.
//   Per line: every ** * __ ~~ || and [t](x) open at a line end is closed there and opened again
//     where the next line's text starts, as "> " holds for one line and a marker left open
//     would run into the next. So each line stands on its own — but for a spoiler outside
//     every other marker: that is one ||…|| over all its lines, from its first character to
//     behind its last, so that a whole battle hides behind one spoiler. Markup opens at the first visible
//     character and closes after the last ("[b] x [/b]" gives " **x** "), empty markup is left
//     out, and where a closer meets an opener of the same character ("**a***b*") a zero-width
//     space goes between them.
//   A block (quote, list, item, code) starts on a line of its own; one that ends takes the
//   post's line break right behind it as its own.
//
// ANSI: the whole post in one ```ansi block, lines laid out as above (quotes "> ", a named one
// starting with "> Name:" in bold, items "- ", [url=x]t[/url] as "t (x)", spoilers shown with
// their title before them). The text of a [color] tag gets the nearest of Discord's eight
// foreground colours (AnsiColourCode), bold text ESC[1m; each line starts plain and ends with
// ESC[0m when it has set anything, so no colour leaks past its tag or its line. A run of
// three backticks is broken up as in Markdown code; control characters (ESC among them)
// become U+FFFD.

#include <cstddef>
#include <optional>
#include <vector>

#include "parse/text.h"

namespace zindral {

// Characters (code points) in one Discord message.
inline constexpr size_t kDiscordLimit = 2000;

Text BBCodeToMarkdown(TextView post);

// Empty for a post with nothing in it.
Text BBCodeToAnsi(TextView post);

// The SGR foreground code (30 … 37) for a [color] value the HTML renderer accepts (#RRGGBB,
// #RGB, a CSS name); nothing for any other value. Nearest by the "redmean" distance
//   (512 + r̄)·ΔR² + 1024·ΔG² + (767 − r̄)·ΔB²,  r̄ the mean of the two reds (0 … 255),
// to the colours Discord shows on its dark theme:
//   30 #4F545C  31 #DC322F  32 #859900  33 #B58900  34 #268BD2  35 #D33682  36 #2AA198  37 #FFFFFF
// Ties go to the lower code.
std::optional<int> AnsiColourCode(TextView colour);

// A message cut into parts that Discord takes, each at most limit characters (code points).
// Empty lines at the message's ends are dropped; what is left is one part when it fits, no
// part when it is empty.
// Otherwise whole lines go into each part while they fit. A part that ends inside a ``` block
// (a line starting with ```, after a "> ", a list's indentation and a "- " if any) closes it
// and the next part opens it again with the same info string, e.g. ```ansi; fences indented
// so deep that two would take half a part keep only the "> ". A part that ends inside
// Markdown markup (a spoiler over several lines, or a ** * __ ~~ || of a line that is cut)
// closes it there, behind the block's fence if any, and the next part opens it again where
// its first line's text starts (a spoiler right before a fence, so that the block stays
// hidden), with a zero-width space between where the markers would run into those of the
// text. The room for all these is kept: no part is longer than limit. Without them, the "> "
// and colour a cut line repeats and the blanks and empty lines at the cuts, the parts joined
// give the message. A line longer than a part is cut at its last blank that lies outside
// ** * __ ~~ || [ ] and ANSI colour, else at its last blank, else hard at the limit, but never
// inside a backslash escape, a run of markers or an ANSI escape sequence, nor right behind a
// marker that opens a span or before one that closes it; the rest keeps a "> " the line had
// and the ANSI colour set at the cut. Markers count outside code and a link's "](address)";
// in an address written bare they count too, though Discord may read them as the address's.
// No part starts or ends with an empty line. limit is taken as at least 64.
std::vector<Text> DiscordParts(TextView message, size_t limit = kDiscordLimit);

enum class DiscordForm { Markdown, Ansi };

// The post as the messages to send: BBCodeToMarkdown or BBCodeToAnsi, cut by DiscordParts.
std::vector<Text> DiscordMessages(TextView post, DiscordForm form, size_t limit = kDiscordLimit);

}  // namespace zindral
