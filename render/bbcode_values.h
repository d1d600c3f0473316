#pragma once
// What a tag's value may be: the checks the walk makes before a tag counts, and the values the
// writers take from a checked tag. Rules shared by every form of the post.

#include <cstdint>
#include <optional>

#include "parse/text.h"

namespace zindral::bbcode {

// "#rrggbb", "#rgb" or a CSS colour name, in lower case; nothing else.
std::optional<Text> CssColour(TextView value);
// The 0xRRGGBB value of what CssColour accepts.
std::optional<uint32_t> ColourRgb(TextView value);
// Forum point sizes: one to three digits, held to a size that stays readable.
std::optional<int> PointSize(TextView value);
// An http or https address with characters outside ASCII percent-encoded as UTF-8; blanks,
// controls, quotes, angle brackets and the like make it no address at all.
std::optional<Text> CheckedUrl(TextView value);

// A character no HTML or XML document may hold (and no terminal should get raw): controls
// but tab and line feed, surrogates, non-characters U+FFFE/U+FFFF, anything past U+10FFFF.
bool Unprintable(char32_t c);

// Tag names and URL schemes are ASCII in any letter case.
inline bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
// Whether s starts with prefix (lower case) in any letter case.
bool StartsWithNoCase(TextView s, TextView prefix);

}  // namespace zindral::bbcode
