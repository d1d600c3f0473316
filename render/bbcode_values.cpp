/*
 * Checks and normalises the values of BBCode tags before the HTML writer puts them into
 * attributes; a nullopt means the value is refused. Colours are a hex form or a CSS name, both
 * returned lowered, and names are found by binary search in a sorted table. Sizes are decimal
 * points clamped to a range. Addresses must be http or https, and their non-ASCII characters are
 * percent-encoded. Unprintable names the characters that the escaper replaces.
 */
#include "render/bbcode_values.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "parse/codec.h"

namespace zindral::bbcode {

namespace {

// One CSS colour name and its value as 0xRRGGBB, the layout ColourRgb returns.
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
// Orders by name alone. The static_assert fails the build if a name is added out of order, which
// would break the lower_bound search.
constexpr bool ByName(const NamedColour& a, const NamedColour& b) { return a.name < b.name; }
static_assert(std::is_sorted(kColourNames.begin(), kColourNames.end(), ByName));

// The range [size=N] is held to: PointSize("100") gives 32, while "5" and "0" give 8.
constexpr int kMinPoints = 8;
constexpr int kMaxPoints = 32;

// Lowers ASCII capitals only, so a value with non-ASCII capitals never matches a lowercase name.
char32_t Lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsHex(char32_t c) { return IsDigit(c) || (Lower(c) >= U'a' && Lower(c) <= U'f'); }
uint32_t HexValue(char32_t c) { return IsDigit(c) ? c - U'0' : Lower(c) - U'a' + 10; }

Text Lowered(TextView s) {
  Text out(s);
  for (char32_t& c : out) c = Lower(c);
  return out;
}

// The argument must already be lowered, because the comparison is exact. The key's rgb is ignored
// by ByName. A name that falls between two entries lands on the later one, so the equality test is
// what rejects it.
const NamedColour* FindColourName(TextView lowered) {
  const NamedColour key{lowered, 0};
  const auto it = std::lower_bound(kColourNames.begin(), kColourNames.end(), key, ByName);
  return it != kColourNames.end() && it->name == lowered ? &*it : nullptr;
}

}  // namespace

// Only s is lowered, so prefix must be passed in lowercase.
bool StartsWithNoCase(TextView s, TextView prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(s[i]) != prefix[i]) return false;
  }
  return true;
}

// The length counts the '#': 7 for #RRGGBB and 4 for #RGB; any other length is refused. The
// 20-letter cap equals the longest name in the table, lightgoldenrodyellow. Both forms come back
// lowered, for example "#1A2B3C" as "#1a2b3c".
std::optional<Text> CssColour(TextView value) {
  if (!value.empty() && value[0] == U'#') {
    if (value.size() != 7 && value.size() != 4) return std::nullopt;
    if (!std::all_of(value.begin() + 1, value.end(), IsHex)) return std::nullopt;
    return Lowered(value);
  }
  if (value.empty() || value.size() > 20 || !std::all_of(value.begin(), value.end(), IsAsciiLetter)) return std::nullopt;
  Text name = Lowered(value);
  if (!FindColourName(name)) return std::nullopt;
  return name;
}

// A name that passes CssColour is known to be in the table, so the lookup cannot fail. Six digits
// are shifted in four bits at a time. With three digits, each digit is multiplied by 0x11, so
// "#abc" gives 0xAABBCC.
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

// With at most three digits the int cannot overflow: "999", the largest, clamps to 32. A sign, a
// unit or a blank makes the value refused.
std::optional<int> PointSize(TextView value) {
  if (value.empty() || value.size() > 3 || !std::all_of(value.begin(), value.end(), IsDigit)) return std::nullopt;
  int points = 0;
  for (char32_t c : value) points = points * 10 + static_cast<int>(c - U'0');
  return std::clamp(points, kMinPoints, kMaxPoints);
}

// host is the index just after the scheme. An address that ends there, or that continues with a
// third slash, has no host and is refused. Every character, including those of the scheme, is
// checked: blanks, control characters and the listed characters refuse the whole address.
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
    // Surrogates and values beyond Unicode have no UTF-8 form, so they are refused before
    // encoding.
    if (c >= 0xD800 && (c <= 0xDFFF || c > 0x10FFFF)) return std::nullopt;
    if (c < 0x80) {
      out += c;
    } else {
      // UTF-8 bytes of c, each as %XX.
      constexpr std::u32string_view kHexDigits = U"0123456789ABCDEF";
      // For example, U+00E9 is the two bytes C3 A9 and becomes %C3%A9.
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

// Covers C0 controls other than tab and LF, DEL, surrogates, values beyond U+10FFFF, and U+FFFE
// and U+FFFF. CR counts as unprintable here, but AppendHtmlEscaped turns it into a line feed
// before this check is reached.
bool Unprintable(char32_t c) {
  return (c < 0x20 && c != U'\t' && c != U'\n') || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ||
         c == 0xFFFE || c == 0xFFFF;
}

}  // namespace zindral::bbcode
