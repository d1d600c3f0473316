// The post for Discord: Markdown and ANSI against written-out expectations, the cutting into
// messages, and the ANSI of the shipped templates' posts through a real ANSI-to-HTML converter.

#include "render/discord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "parse/codec.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/bbcode.h"
#include "render/render.h"
#include "settings/settings.h"
#include "discord_check.h"
#include "render_fixture.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

std::string Md(const std::string& post) { return EncodeUtf8(BBCodeToMarkdown(DecodeUtf8(post))); }
std::string Ansi(const std::string& post) { return EncodeUtf8(BBCodeToAnsi(DecodeUtf8(post))); }

const std::string kZw = "\u200B";  // zero-width space

struct Case {
  std::string post;
  std::string expected;
};

void ExpectAll(const std::vector<Case>& cases, std::string (*render)(const std::string&)) {
  for (const Case& c : cases) EXPECT_EQ(c.expected, render(c.post)) << "post: " << c.post;
}

TEST(DiscordMarkdown, EveryTag) {
  ExpectAll(
      {
          {"[b]fett[/b] [i]schräg[/i] [u]unter[/u] [s]durch[/s]", "**fett** *schräg* __unter__ ~~durch~~"},
          {"[B]groß[/B] [Color=Red]rot[/cOLOR]", "**groß** rot"},
          {"[size=14]a[/size][center]b[/center][left]c[/left][right]d[/right][color=#3A9AD9]e[/color]", "abcde"},
          {"[quote]Hallo\r\nWelt[/quote]", "> Hallo\n> Welt\n"},
          {"[quote=Alpha]Hallo[/quote]", "> **Alpha:**\n> Hallo\n"},
          {"[quote=\"Al pha\"]x[/quote]", "> **Al pha:**\n> x\n"},
          {"[quote=**x**]y[/quote]", "> **\\*\\*x\\*\\*:**\n> y\n"},
          {"vor[quote]x\r\n\r\ny[/quote]\r\nnach", "vor\n> x\n> \n> y\nnach"},
          {"[quote]a[/quote][quote]b[/quote]", "> a\n\n> b\n"},
          {"[quote]a[quote=B]b[/quote]c[/quote]", "> a\n> **B:**\n> b\n> c\n"},
          {"[spoiler]geheim[/spoiler]", "||geheim||"},
          {"[spoiler=Der ganze Kampf]x[/spoiler]", "Der ganze Kampf ||x||"},
          {"[code]a *b* [b]c[/b]\r\nd[/code]", "```\na *b* [b]c[/b]\nd\n```\n"},
          {"x[code]y[/code]z", "x\n```\ny\n```\nz"},
          {"[code]\r\n[/code]", ""},
          {"[url=https://example.org/a?b=1&c=2]Seite[/url]", "[Seite](https://example.org/a?b=1&c=2)"},
          {"[url=http://x.org/(a)]t[/url]", "[t](http://x.org/%28a%29)"},
          {"[url]https://example.org/a_b[/url]", "https://example.org/a_b"},
          {"[list][*]eins\r\n[*]zwei[/list]danach", "- eins\n- zwei\ndanach"},
          {"[list][*]a\r\nb[list][*]c[/list][*][*]d[/list]", "- a\n  b\n  - c\n- d\n"},
          {"[*] ohne Liste", "\\[\\*\\] ohne Liste"},
      },
      Md);
}

TEST(DiscordMarkdown, EscapesWhatMarkdownWouldRead) {
  ExpectAll(
      {
          {"**x**", "\\*\\*x\\*\\*"},
          {"||spoiler||", "\\|\\|spoiler\\|\\|"},
          {"```code``` `x`", "\\`\\`\\`code\\`\\`\\` \\`x\\`"},
          {"a_b ~~c~~ > d \\e [f](http://g)", "a\\_b \\~\\~c\\~\\~ \\> d \\\\e \\[f\\](http://g)"},
          {"# Titel\r\n-# klein\r\n- Punkt a-b #1", "\\# Titel\n\\-# klein\n\\- Punkt a-b #1"},
          {"[b]**x**[/b]", "**\\*\\*x\\*\\***"},
          {"Name\x01\x1B", "Name\uFFFD\uFFFD"},
          // In code everything is literal; three backticks in a row are broken up.
          {"[code]**x** \\ ```` ``[/code]", "```\n**x** \\ ``" + kZw + "`` ``\n```\n"},
      },
      Md);
}

TEST(DiscordMarkdown, MarkupStaysWithinALine) {
  ExpectAll(
      {
          // Closed at the line end, opened again where the next line's text starts.
          {"[b]eins\r\nzwei[/b]", "**eins**\n**zwei**"},
          {"[b]eins\r\n\r\nzwei[/b]", "**eins**\n\n**zwei**"},
          // A spoiler outside other markup is one spoiler over its lines, as Discord shows it;
          // inside other markup it is closed and opened again like it.
          {"[spoiler]a\r\nb[/spoiler]", "||a\nb||"},
          {"[spoiler=Der ganze Kampf]\r\nAngreifer A\r\n\r\n[b]1[/b] Kreuzer\r\n[/spoiler]\r\nEnde",
           "Der ganze Kampf\n||Angreifer A\n\n**1** Kreuzer||\n\nEnde"},
          {"[quote][spoiler]a\r\nb[/spoiler][/quote]", "> ||a\n> b||\n"},
          {"[b][spoiler]a\r\nb[/spoiler][/b]", "**||a||**\n**||b||**"},
          {"[spoiler][/spoiler]x", "x"},
          {"[url=https://x.org]a\r\nb[/url]", "[a](https://x.org)\n[b](https://x.org)"},
          {"[quote][b]a\r\nb[/b][/quote]", "> **a**\n> **b**\n"},
          // Blanks stay outside the markers; empty markup is left out.
          {"[b] x [/b]y", " **x** y"},
          {"[i]a [/i][b][/b]b", "*a* b"},
          {"[b][b]x[/b][/b]", "**x**"},
          // A closer meeting an opener of the same character.
          {"[b]a[/b][i]b[/i]", "**a**" + kZw + "*b*"},
          {"[b][i]a[/i][/b]", "***a***"},
          {"[u]a[/u][u]b[/u]", "__ab__"},
      },
      Md);
}

TEST(DiscordMarkdown, SameTagRulesAsTheHtml) {
  ExpectAll(
      {
          // Crossed tags are closed and opened again.
          {"[b][i]x[/b]y[/i]", "***x***" + kZw + "*y*"},
          {"[b][quote]x[/b]y[/quote]", "> **x**y\n"},
          // Unknown, unclosed, closing nothing, bad values: text.
          {"[foo]x[/foo]", "\\[foo\\]x\\[/foo\\]"},
          {"[b]offen", "\\[b\\]offen"},
          {"zu[/b]", "zu\\[/b\\]"},
          {"[color=nope]x[/color][size=x]y[/size]", "\\[color=nope\\]x\\[/color\\]\\[size=x\\]y\\[/size\\]"},
          // Only http and https make links.
          {"[url=javascript:alert(1)]t[/url]", "\\[url=javascript:alert(1)\\]t\\[/url\\]"},
          {"[url=ftp://x.org]t[/url]", "\\[url=ftp://x.org\\]t\\[/url\\]"},
          {"[url]data:text/html,x[/url]", "\\[url\\]data:text/html,x\\[/url\\]"},
          {"[url=https://a.org][url=https://b.org]t[/url][/url]", "[\\[url=https://b.org\\]t](https://a.org)\\[/url\\]"},
      },
      Md);
}

TEST(DiscordMarkdown, DeepNestingShowsTheDeeperTagsAsText) {
  std::string post;
  for (int i = 0; i < kMaxBBCodeDepth + 2; ++i) post += "[quote]";
  post += "x";
  for (int i = 0; i < kMaxBBCodeDepth + 2; ++i) post += "[/quote]";
  const std::string md = Md(post);
  EXPECT_TRUE(md.ends_with("> \\[quote\\]\\[quote\\]x\n\\[/quote\\]\\[/quote\\]")) << md;
}

const std::string kEsc = "\x1B";

TEST(DiscordAnsi, NearestColour) {
  const struct {
    const char* colour;
    std::optional<int> code;
  } cases[] = {
      {"red", 31},         {"#FF0000", 31},     {"#f00", 31},      {"#D35400", 31},   {"green", 32},
      {"lime", 32},        {"#859900", 32},     {"yellow", 33},    {"gold", 33},      {"orange", 33},
      {"#C49A1C", 33},     {"blue", 34},        {"#3A9AD9", 34},   {"cyan", 34},      {"magenta", 35},
      {"purple", 35},      {"#9B59B6", 35},     {"#48A868", 36},   {"#95A5A6", 36},   {"white", 37},
      {"Silver", 37},      {"black", 30},       {"gray", 30},      {"rebeccapurple", 30},
      {"nope", std::nullopt}, {"#12345", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, AnsiColourCode(DecodeUtf8(c.colour))) << c.colour;
}

TEST(DiscordAnsi, ColoursBoldAndLayout) {
  ExpectAll(
      {
          {"", ""},
          {"a [color=red]rot[/color] b", "```ansi\na " + kEsc + "[0;31mrot" + kEsc + "[0m b\n```"},
          {"[b]f [color=#3A9AD9]blau[/color][/b]",
           "```ansi\n" + kEsc + "[0;1mf " + kEsc + "[0;1;34mblau" + kEsc + "[0m\n```"},
          {"[color=red]a[color=blue]b[/color]c[/color]",
           "```ansi\n" + kEsc + "[0;31ma" + kEsc + "[0;34mb" + kEsc + "[0;31mc" + kEsc + "[0m\n```"},
          // Colour ends with its line and comes back on the next.
          {"[color=red]a\r\nb[/color]",
           "```ansi\n" + kEsc + "[0;31ma" + kEsc + "[0m\n" + kEsc + "[0;31mb" + kEsc + "[0m\n```"},
          {"[quote=Al][u]x[/u][/quote][list][*]y[/list]",
           "```ansi\n> " + kEsc + "[0;1mAl:" + kEsc + "[0m\n> x\n- y\n```"},
          {"[url=https://x.org]Seite[/url] [url]https://y.org[/url] [spoiler=T]s[/spoiler] [code]c[/code]",
           "```ansi\nSeite (https://x.org) https://y.org T s\nc\n```"},
          // Nothing in the text can end the block or set a colour.
          {"a```b " + kEsc + "[31mx", "```ansi\na``" + kZw + "`b \uFFFD[31mx\n```"},
          {"[color=nope]x[/color]", "```ansi\n[color=nope]x[/color]\n```"},
      },
      Ansi);
}

// ---------------------------------------------------------------------------------------------
// Parts

std::vector<std::string> Parts(const std::u32string& message, size_t limit = kDiscordLimit) {
  std::vector<std::string> out;
  for (const Text& part : DiscordParts(message, limit)) {
    EXPECT_LE(part.size(), limit) << EncodeUtf8(part);
    out.push_back(EncodeUtf8(part));
  }
  return out;
}

Text Line(char32_t c, size_t n) { return Text(n, c); }

TEST(DiscordParts, WithinTheLimitIsOnePart) {
  EXPECT_TRUE(Parts(U"").empty());
  EXPECT_TRUE(Parts(U"\n\n").empty());
  EXPECT_EQ(std::vector<std::string>{"a\n\nb"}, Parts(U"\n\na\n\nb\n\n"));
  const Text exact = Line(U'ä', 999) + U"\n" + Line(U'b', 1000);  // 2,000 code points, more bytes
  EXPECT_EQ(1u, Parts(exact).size());
}

TEST(DiscordParts, OneOverCutsAtTheLineEnd) {
  const Text a = Line(U'a', 1000), b = Line(U'b', 999);
  EXPECT_EQ((std::vector<std::string>{EncodeUtf8(a), EncodeUtf8(b + U"c")}), Parts(a + U"\n" + b + U"c"));
  // Empty lines at a cut go with neither part.
  EXPECT_EQ((std::vector<std::string>{EncodeUtf8(a), EncodeUtf8(b)}), Parts(a + U"\n\n\n" + b + U"\n\n", 1500));
}

TEST(DiscordParts, CodeBlocksAreClosedAndOpenedAgain) {
  Text message = U"Vorwort\n```ansi\n";
  for (int i = 0; i < 30; ++i) message += U"\x1B[0;31m" + Line(U'x', 90) + U"\x1B[0m\n";
  message += U"```\nNachwort";
  const std::vector<std::string> parts = Parts(message, 1000);
  ASSERT_EQ(4u, parts.size());  // nine lines of 101 characters a part
  EXPECT_TRUE(parts[0].starts_with("Vorwort\n```ansi\n")) << parts[0];
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      EXPECT_TRUE(parts[i].starts_with("```ansi\n")) << parts[i];
    }
    if (i + 1 < parts.size()) {
      EXPECT_TRUE(parts[i].ends_with("\x1B[0m\n```")) << parts[i];
    }
  }
  EXPECT_TRUE(parts[3].ends_with("\n```\nNachwort"));
  // Every line of the block is in exactly one part.
  size_t lines = 0;
  for (const std::string& p : parts) {
    for (size_t at = p.find("\x1B[0;31m"); at != std::string::npos; at = p.find("\x1B[0;31m", at + 1)) ++lines;
  }
  EXPECT_EQ(30u, lines);
}

TEST(DiscordParts, AFenceWithNothingBehindItMovesToTheNextPart) {
  const Text message = Line(U'a', 95) + U"\n> ```\n> " + Line(U'c', 60) + U"\n> ```";
  EXPECT_EQ((std::vector<std::string>{EncodeUtf8(Line(U'a', 95)), "> ```\n> " + std::string(60, 'c') + "\n> ```"}),
            Parts(message, 100));
}

TEST(DiscordParts, ALongLineWithBlanksIsCutAtABlankOutsideMarkup) {
  Text line;
  for (int i = 0; i < 300; ++i) line += U"**wort** " + Text(i % 7 == 0 ? U"**zwei wörter** " : U"");
  line.pop_back();
  const std::vector<std::string> parts = Parts(U"> " + line, 500);
  ASSERT_GT(parts.size(), 3u);
  std::string joined;
  for (const std::string& p : parts) {
    EXPECT_TRUE(p.starts_with("> **")) << p;  // the quote goes on, markup starts whole
    EXPECT_TRUE(p.ends_with("**")) << p;
    size_t stars = 0;
    for (char c : p) stars += c == '*';
    EXPECT_EQ(0u, stars % 4) << p;  // every ** closes in its part
    joined += (joined.empty() ? "" : " ") + p.substr(2);
  }
  EXPECT_EQ(EncodeUtf8(line), joined);
}

TEST(DiscordParts, ALineWithoutBlanksIsCutHardButNotInsideAnEscape) {
  const Text plain = Line(U'x', 2000) + U"y";
  EXPECT_EQ((std::vector<std::string>{std::string(2000, 'x'), "y"}), Parts(plain));

  Text escaped = U"a";
  for (int i = 0; i < 1200; ++i) escaped += U"\\*";  // 2,401 characters; 2,000 would split an escape
  const std::vector<std::string> parts = Parts(escaped);
  ASSERT_EQ(2u, parts.size());
  EXPECT_EQ(1999u, parts[0].size());
  EXPECT_TRUE(parts[1].starts_with("\\*"));

  // An ANSI sequence stays whole, and the colour set at the cut goes on in the next part.
  const Text ansi = U"```ansi\n" + Line(U'x', 95) + U"\x1B[0;31m" + Line(U'r', 50) + U"\n```";
  const std::vector<std::string> coloured = Parts(ansi, 110);
  ASSERT_EQ(2u, coloured.size());
  EXPECT_EQ("```ansi\n" + std::string(95, 'x') + "\n```", coloured[0]);
  EXPECT_EQ("```ansi\n\x1B[0;31m" + std::string(50, 'r') + "\n```", coloured[1]);
}

TEST(DiscordParts, ASpoilerOverPartsIsClosedAndOpenedAgain) {
  Text post = U"[spoiler=Der ganze Kampf]\r\n";
  for (int i = 0; i < 300; ++i) post += U"Angreifer Tarvok ([1:234:5])\r\n150 leichte Jäger, 20 Kreuzer\r\n\r\n";
  post += U"[/spoiler]\r\nEnde";
  const std::vector<Text> parts = DiscordParts(BBCodeToMarkdown(post));
  ASSERT_GT(parts.size(), 5u);
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE("part " + std::to_string(i + 1));
    const Text& part = parts[i];
    EXPECT_LE(part.size(), kDiscordLimit);
    size_t markers = 0;
    for (size_t at = part.find(U"||"); at != Text::npos; at = part.find(U"||", at + 2)) ++markers;
    EXPECT_EQ(2u, markers) << EncodeUtf8(part);  // each part shows its own spoiler
    EXPECT_TRUE(i == 0 || part.starts_with(U"||")) << EncodeUtf8(part);
    EXPECT_TRUE(i + 1 == parts.size() || part.ends_with(U"||")) << EncodeUtf8(part);
  }
  EXPECT_TRUE(parts.back().ends_with(U"Kreuzer||\n\n\nEnde")) << EncodeUtf8(parts.back());
}

TEST(DiscordParts, ALargePostInBothFormsKeepsEveryPartWhole) {
  Text post;
  for (int i = 0; i < 400; ++i) {
    post += U"[quote=Spieler **" + Text(1, U'A' + i % 26) + U"**][b]Runde[/b] [color=red]150 Kreuzer[/color] "
            U"[url=https://x.org/a]Link[/url][/quote]\r\n[code]a```b[/code][list][*][spoiler]s[/spoiler][/list]\r\n";
  }
  for (const Text& message : {BBCodeToMarkdown(post), BBCodeToAnsi(post)}) {
    const std::vector<Text> parts = DiscordParts(message);
    ASSERT_GT(parts.size(), 10u);
    size_t chars = 0;
    for (const Text& part : parts) {
      EXPECT_LE(part.size(), kDiscordLimit);
      chars += part.size();
      size_t fences = 0;
      for (size_t at = part.find(U"```"); at != Text::npos; at = part.find(U"```", at + 3)) ++fences;
      EXPECT_EQ(0u, fences % 2) << EncodeUtf8(part);
      EXPECT_NE(U'\n', part.front());
      EXPECT_NE(U'\n', part.back());
    }
    EXPECT_GE(chars, message.size() - 2 * parts.size());  // only line ends between parts are lost
  }
}

// What a part leaves open, a spoiler, a bold or underlined span, a ``` block (one in a list too),
// it closes at its end, within the limit, and the next part opens again.
TEST(DiscordParts, WhatAPartLeavesOpenIsClosedAndOpenedAgain) {
  const struct {
    std::string post;
    std::vector<std::string> parts;
  } cases[] = {
      // A line that opens a spoiler keeps room for its "||" (it took 66 characters of 64).
      {"[spoiler]Angreifer Tarvok mit 150 leichten Jägern und 20 Kreuzern gegen Keldor[/spoiler]",
       {"||Angreifer Tarvok mit 150 leichten Jägern und 20 Kreuzern||", "||gegen Keldor||"}},
      {"[u][spoiler]Angreifer [b]Tarvok mit 150 leichten[/b] Jägern und 20 Kreuzern gegen Keldor[/spoiler][/u]",
       {"__||Angreifer **Tarvok mit 150 leichten** Jägern und 20||__", "__||Kreuzern gegen Keldor||__"}},
      // A line longer than a part, cut inside ** at a blank or hard.
      {"[b]Angreifer Tarvok mit 150 leichten Jägern und 20 Kreuzern gegen Keldor[/b]",
       {"**Angreifer Tarvok mit 150 leichten Jägern und 20 Kreuzern**", "**gegen Keldor**"}},
      {"[b]" + std::string(70, 'x') + "[/b]", {"**" + std::string(60, 'x') + "**", "**" + std::string(10, 'x') + "**"}},
      // A code block in a list item: its fences are indented.
      {"[list][*]Runden[code]Runde 1: 150 Jäger\r\nRunde 2: 120 Jäger\r\nRunde 3: 90 Jäger[/code][/list]",
       {"- Runden\n  ```\n  Runde 1: 150 Jäger\n  Runde 2: 120 Jäger\n  ```", "  ```\n  Runde 3: 90 Jäger\n  ```"}},
      // A link's address longer than a part is no address once cut: its markers are escaped.
      {"[b]Bericht: [url=https://x.org/kb?id=4711&key=a__b__c&" + std::string(40, 'p') + "]ansehen[/url][/b]",
       {"**Bericht:**", "**[ansehen**", "**](https://x.org/kb?id=4711&key=a\\_\\_b\\_\\_c&" + std::string(17, 'p') + "**",
        "**" + std::string(23, 'p') + ")**"}},
      // A code block in a spoiler stays hidden in the next part.
      {"[spoiler]Runden\r\n[code]Runde 1: 150 Jäger\r\nRunde 2: 120 Jäger\r\nRunde 3: 90 Jäger[/code]Ende[/spoiler]",
       {"||Runden\n```\nRunde 1: 150 Jäger\nRunde 2: 120 Jäger\n```||", "||```\nRunde 3: 90 Jäger\n```\nEnde||"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.post);
    const Text message = BBCodeToMarkdown(DecodeUtf8(c.post));
    std::vector<std::string> parts;
    for (const Text& part : DiscordParts(message, 64)) parts.push_back(EncodeUtf8(part));
    EXPECT_EQ(c.parts, parts);
    EXPECT_EQ("", test::DiscordPartsFault(message, DiscordParts(message, 64), 64));
  }
}

// Templates made at random from tags, placeholders and words (long ones too, and characters
// Markdown must escape), expanded on the raid: in both forms and at limits from 64 to 2,000,
// the parts keep what test::DiscordPartsFault checks, as fuzz_discord does for any post.
class RandomTemplate {
 public:
  explicit RandomTemplate(uint32_t seed) : rng_(seed) {}

  Text Next() { return Node(0, 0); }
  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

 private:
  Text Word() {
    static constexpr TextView kWords[] = {U"Kreuzer", U"150", U"a*b", U"x_y", U"~~", U"||", U"`", U"\\", U"#", U"-",
                                          U"Jäger", U"[1:234:5]", U"Metall,", U"https://x.org/a__b", U"\x1B"};
    if (Below(30) == 0) return Text(1 + Below(Below(4) == 0 ? 2500 : 300), U"xyz"[Below(3)]);
    return Text(kWords[Below(std::size(kWords))]);
  }

  // Deeper than four tags only lists (up to ten) and code blocks go on, so that fences get
  // indented deep.
  Text Node(int depth, int lists) {
    static constexpr TextView kPlaceholders[] = {U"§Startrunde§", U"§Endrunde§", U"§Angreifer§", U"§Titel§",
                                                 U"§Angreifer_Flotten_Start§", U"§Beute_Metall§"};
    static constexpr TextView kTags[][2] = {
        {U"[b]", U"[/b]"}, {U"[i]", U"[/i]"}, {U"[u]", U"[/u]"}, {U"[s]", U"[/s]"}, {U"[spoiler]", U"[/spoiler]"},
        {U"[spoiler=Der Kampf]", U"[/spoiler]"}, {U"[quote]", U"[/quote]"}, {U"[quote=Name]", U"[/quote]"},
        {U"[url=https://x.org/a]", U"[/url]"}, {U"[color=red]", U"[/color]"},
        // An address longer than some parts.
        {U"[url=https://x.org/kb?id=4711&key=a__b**c~~d&"
         U"pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp]",
         U"[/url]"}};
    Text out;
    for (size_t n = 1 + Below(depth > 4 ? 3 : 5); n-- > 0;) {
      const size_t pick = Below(depth > 4 ? 6 : 16);
      if (pick < 2) {
        out += Word();
        if (Below(3) > 0) out += U' ';
      } else if (pick == 2) {
        out += U"\r\n";
      } else if (pick == 3) {
        out += kPlaceholders[Below(std::size(kPlaceholders))];
      } else if (pick == 4) {
        if (lists == 10) continue;
        out += U"[list][*]" + Node(depth + 1, lists + 1);
        if (Below(2) == 0) out += U"[*]" + Node(depth + 1, lists + 1);
        out += U"[/list]";
      } else if (pick == 5) {
        out += U"[code]" + Word() + U"\r\n" + Word() + U" " + Word() + U"[/code]";
      } else {
        const auto& tag = kTags[Below(std::size(kTags))];
        out += tag[0];
        out += Node(depth + 1, lists);
        out += tag[1];
      }
    }
    return out;
  }

  std::mt19937 rng_;
};

TEST(DiscordParts, RandomTemplatesKeepEveryPartWithinTheLimitAndBalanced) {
  const std::filesystem::path examples = std::filesystem::path(ZINDRAL_TEST_DATA) / "../../examples";
  const inirec settings = LoadSettingsFromBytes(test::ReadBytes(examples / "zindral.ini"));
  ReportRun run;
  ProcessReport(ReadTextFile(ZINDRAL_TEST_DATA "/reports/raid.txt", FileKind::Report).text, run);
  RandomTemplate templates(20240611);
  size_t cut = 0;
  for (int i = 0; i < 300; ++i) {
    const Text templ = templates.Next();
    const Text post = ExpandTemplate(templ, run, settings);
    for (const Text& message : {BBCodeToMarkdown(post), BBCodeToAnsi(post)}) {
      // Its own markup balanced, so that every part's must be.
      ASSERT_FALSE(test::ReadMarkdown(message).openAtEnd) << EncodeUtf8(templ);
      for (const size_t limit : {size_t{64}, 65 + templates.Below(400), size_t{kDiscordLimit}}) {
        const std::vector<Text> parts = DiscordParts(message, limit);
        cut += parts.size() > 1;
        const std::string fault = test::DiscordPartsFault(message, parts, limit);
        ASSERT_EQ("", fault) << "limit " << limit << ", template:\n" << EncodeUtf8(templ);
      }
    }
  }
  EXPECT_GT(cut, 1000u);  // most messages are cut: the checks are not only of messages in one part
}

// ---------------------------------------------------------------------------------------------
// The shipped templates' posts through aha, Debian's ANSI-to-HTML converter.

// aha's names for the foreground colours 30 … 37.
const std::map<std::string, int> kAhaColours = {{"dimgray", 30}, {"red", 31},    {"green", 32}, {"olive", 33},
                                                {"blue", 34},    {"purple", 35}, {"teal", 36},  {"gray", 37}};

struct ShownChar {
  char32_t c;
  int colour;  // 0: none
};

// aha's HTML as characters with the colour of the span around each.
std::vector<ShownChar> ReadAha(const std::string& html) {
  std::vector<ShownChar> out;
  std::vector<int> spans;
  const Text text = DecodeUtf8(html);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'<') {
      const size_t end = text.find(U'>', i);
      const std::string tag = EncodeUtf8(text.substr(i, end - i + 1));
      if (tag.starts_with("<span")) {
        int colour = 0;
        const size_t at = tag.find("color:");
        if (at != std::string::npos) {
          const std::string name = tag.substr(at + 6, tag.find(';', at) - at - 6);
          EXPECT_TRUE(kAhaColours.contains(name)) << name;
          colour = kAhaColours.contains(name) ? kAhaColours.at(name) : -1;
        }
        spans.push_back(colour);
      } else if (tag == "</span>") {
        spans.pop_back();
      }
      i = end;
      continue;
    }
    char32_t c = text[i];
    if (c == U'&') {
      const size_t end = text.find(U';', i);
      const std::string entity = EncodeUtf8(text.substr(i, end - i + 1));
      c = entity == "&amp;" ? U'&' : entity == "&lt;" ? U'<' : entity == "&gt;" ? U'>' : entity == "&quot;" ? U'"' : U'?';
      i = end;
    }
    int colour = 0;
    for (int s : spans) colour = s != 0 ? s : colour;
    out.push_back({c, colour});
  }
  return out;
}

std::string RunAha(const Text& ansi) {
  const test::TempDir folder;  // a folder of its own: test runs side by side must not share the file
  const std::filesystem::path input = folder.path() / "aha_input.txt";
  std::ofstream(input, std::ios::binary) << EncodeUtf8(ansi);
  std::string html;
  FILE* pipe = popen(("aha --no-header < '" + input.string() + "'").c_str(), "r");
  if (!pipe) return html;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) html.append(buffer, n);
  EXPECT_EQ(0, pclose(pipe));
  return html;
}

// The colour runs of a post: the text of each [color=…] tag (other tags taken out) and the
// code its colour maps to. Tags in the shipped posts do not nest colours.
struct ColourRun {
  Text text;
  int code;
};

std::vector<ColourRun> ColourRuns(TextView post, size_t& uncolouredVisible) {
  std::vector<ColourRun> runs;
  uncolouredVisible = 0;
  std::optional<ColourRun> run;
  for (size_t i = 0; i < post.size(); ++i) {
    if (post[i] == U'[') {
      const size_t end = post.find(U']', i);
      const Text tag(post.substr(i, end - i + 1));
      if (tag.starts_with(U"[color=")) {
        run = ColourRun{{}, *AnsiColourCode(tag.substr(7, tag.size() - 8))};
      } else if (tag == U"[/color]") {
        runs.push_back(*run);
        run.reset();
      }
      i = end;
    } else if (run) {
      if (post[i] != U'\r' && post[i] != U'\n') run->text += post[i];
    } else if (post[i] > U' ') {
      ++uncolouredVisible;
    }
  }
  return runs;
}

class DiscordAnsiInAha : public rendertest::RenderTest {};

TEST_F(DiscordAnsiInAha, TheShippedTemplatesShowTheirColours) {
  if (std::system("command -v aha > /dev/null 2>&1") != 0) GTEST_SKIP() << "aha is not installed (scripts/deps.sh test)";
  const std::filesystem::path examples = std::filesystem::path(ZINDRAL_TEST_DATA) / "../../examples";
  settings = LoadSettingsFromBytes(test::ReadBytes(examples / "zindral.ini"));
  int templates = 0, coloured = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    if (entry.path().extension() != ".tpl") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++templates;
    ProcessReport(ReadTextFile(ZINDRAL_TEST_DATA "/reports/raid.txt", FileKind::Report).text, run);
    const Text post = ExpandTemplate(ReadTextFile(entry.path(), FileKind::Template).text, run, settings);
    size_t uncoloured = 0;
    const std::vector<ColourRun> runs = ColourRuns(post, uncoloured);
    const std::vector<ShownChar> shown = ReadAha(RunAha(BBCodeToAnsi(post)));

    // Each run appears, in order, in the run's colour.
    Text shownText;
    for (const ShownChar& s : shown) shownText += s.c;
    size_t at = 0, colouredChars = 0;
    for (const ColourRun& run : runs) {
      ++coloured;
      at = shownText.find(run.text, at);
      ASSERT_NE(Text::npos, at) << "run not found: " << EncodeUtf8(run.text);
      for (size_t i = 0; i < run.text.size(); ++i) EXPECT_EQ(run.code, shown[at + i].colour) << EncodeUtf8(run.text);
      at += run.text.size();
      colouredChars += run.text.size();
    }
    // Nothing else is coloured.
    size_t shownColoured = 0;
    for (const ShownChar& s : shown) shownColoured += s.colour != 0;
    EXPECT_EQ(colouredChars, shownColoured);
    EXPECT_GT(uncoloured, 0u);
  }
  EXPECT_GE(templates, 5);
  EXPECT_GT(coloured, 10);
}

}  // namespace
}  // namespace zindral
