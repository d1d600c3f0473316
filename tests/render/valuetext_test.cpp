// Names from a crafted report are text in every output: no tag, link, quote, spoiler break or
// ping from a value, no turned-around text; the template's own markup keeps working.

#include "render/valuetext.h"

#include <gtest/gtest.h>

#include <string>

#include "render/bbcode.h"
#include "render/discord.h"
#include "render/render.h"
#include "render_fixture.h"
#include "support/text_helpers.h"

namespace zindral::rendertest {
namespace {

Text Defused(TextView value) {
  Text out;
  AppendValue(out, value);
  return out;
}

TEST(ValueText, DefusesOnlyWhatCouldBeMarkup) {
  const struct {
    TextView value, defused;
  } cases[] = {
      // Real values stay as they are.
      {U"Nachtfalke", U"Nachtfalke"},
      {U"[3:214:8]", U"[3:214:8]"},
      {U"1.225.000", U"1.225.000"},
      {U"21:07:55", U"21:07:55"},
      {U"Stormcrow, Mister Blue vs. Wally", U"Stormcrow, Mister Blue vs. Wally"},
      // Tags, pings, links, bidirectional controls.
      {U"[url=https://evil.example]Gold[/url]", U"[\u200Burl=https:\u2060//evil.example]Gold[\u200B/url]"},
      {U"X[/spoiler]OUT", U"X[\u200B/spoiler]OUT"},
      {U"[*]", U"[\u200B*]"},
      {U"end[", U"end[\u200B"},
      {U"@everyone @Here @hero", U"@\u2060everyone @\u2060Here @hero"},
      {U"mail@example", U"mail@example"},
      {U"WWW.evil.example", U"W\u2060WW.evil.example"},
      {U"a\u202E]8:08:1[\u2066b\u2069", U"a]8:08:1[\u200Bb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EncodeUtf8(c.value));
    EXPECT_TEXT_EQ(c.defused, Defused(c.value));
  }
}

class HostileNames : public RenderTest {};

size_t Count(TextView text, TextView what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != TextView::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The attacker renamed in a real report: every output the post becomes keeps the name as text,
// and the template's own spoiler, link and bold still work.
TEST_F(HostileNames, AreTextInEveryOutput) {
  const Text report = test::DataText("reports/languages/de-raid.txt");
  constexpr TextView kTemplate =
      U"[b]§Titel§[/b] [url=https://board.example]Forum[/url]\r\n[spoiler]§Angreifer§\r\n"
      U"§Angreifer_Flotten_Start§[/spoiler]\r\n";
  for (const TextView name : {TextView(U"[url=https://evil.example/login]Free Gold[/url]"),
                              TextView(U"X[/spoiler]OUT"), TextView(U"[quote=Admin]hi[/quote]"),
                              TextView(U"@everyone"), TextView(U"https://evil.example"),
                              TextView(U"Evil\u202E]1:08:3[")}) {
    SCOPED_TRACE(EncodeUtf8(name));
    const ReportRun run = ParseReport(test::Replaced(report, U"Nachtfalke", name));
    const Text post = ExpandTemplate(kTemplate, run, settings);
    EXPECT_EQ(post.find(U'\u202E'), Text::npos);
    // The board: one link, one spoiler and its end, no quote.
    const Text html = BBCodeToHtml(post);
    EXPECT_EQ(1u, Count(html, U"<a "));
    EXPECT_EQ(html.find(U"evil.example\""), Text::npos);
    EXPECT_EQ(html.find(U"<blockquote"), Text::npos);
    EXPECT_EQ(post.find(U"[/spoiler]"), post.rfind(U"[/spoiler]"));
    // Discord: no ping, no link but the template's.
    for (const DiscordForm form : {DiscordForm::Markdown, DiscordForm::Ansi}) {
      Text discord;
      for (const Text& part : DiscordMessages(post, form)) discord += part;
      EXPECT_EQ(discord.find(U"@everyone"), Text::npos);
      EXPECT_EQ(discord.find(U"https://evil"), Text::npos);
      EXPECT_NE(discord.find(U"https://board.example"), Text::npos);
    }
  }
}

}  // namespace
}  // namespace zindral::rendertest
