// Template expansion and conditional blocks.

#include <filesystem>
#include <string>
#include <utility>

#include "parse/textfile.h"
#include "render/render.h"
#include "render_fixture.h"
#include "support/text_helpers.h"

namespace zindral::rendertest {
namespace {

using ExpandTest = RenderTest;

constexpr TextView kWorkedTemplate =
    U"§Sieger_der§ hat die Schlacht gewonnen.\r\n§Wenn Sieger Angreifer§Beute: §Beute_Metall§ Metall\r\n"
    U"§Wenn Ende§§Wenn Mondentstehung§Ein Mond ist entstanden!§Wenn Ende§\r\nEnde";

TEST_F(ExpandTest, WorkedExampleAttackersWinWithMoon) {
  settings.Styles[SlotBeuteMetall].Color = U"#000000";
  settings.Styles[SlotMond].Color = U"#000000";
  run.data.Winner = U"Angreifer";
  run.data.LootMetal = U"10.000";
  run.data.MoonText = U"Die enormen Mengen an freier Metall- und Kristallteilchen";
  EXPECT_TEXT_EQ(
      U"Der Angreifer hat die Schlacht gewonnen.\r\nBeute: [color=#000000]10.000[/color] Metall\r\n"
      U"[color=#000000]Ein Mond ist entstanden![/color]\r\nEnde",
      ExpandTemplate(kWorkedTemplate, run, settings));
}

TEST_F(ExpandTest, WorkedExampleDefendersWinWithoutMoon) {
  settings.Styles[SlotBeuteMetall].Color = U"#000000";
  settings.Styles[SlotMond].Color = U"#000000";
  run.data.Winner = U"Verteidiger";
  run.data.LootMetal = U"10.000";
  EXPECT_TEXT_EQ(U"Der Verteidiger hat die Schlacht gewonnen.\r\n\r\nEnde",
                 ExpandTemplate(kWorkedTemplate, run, settings));
}

// Template → post under a small state: Alpha attacks, the slot "Mond" has the given colour.
TEST_F(ExpandTest, ScanningRules) {
  struct Row {
    TextView templ;
    bool moon;
    TextView winner;
    TextView moonColour;
    TextView post;
  };
  constexpr TextView kNested = U"§Wenn Sieger Angreifer§A §Wenn Mondentstehung§M§Wenn Ende§ B§Wenn Ende§";
  const Row rows[] = {
      {U"", false, U"Angreifer", U"#000000", U""},
      {U"Kein Markup\r\nzweite Zeile ", false, U"Angreifer", U"#000000", U"Kein Markup\r\nzweite Zeile "},
      {U"Zeit: §Zeit§ Uhr\r\n", false, U"Angreifer", U"#000000", U"Zeit: 12:00:00 Uhr\r\n"},
      // A moon block's body is not expanded, and the body may be empty.
      {U"§Wenn Mondentstehung§Chance: §Mondchance§§Wenn Ende§", true, U"Angreifer", U"#000000",
       U"[color=#000000]Chance: §Mondchance§[/color]"},
      {U"§Wenn Mondentstehung§§Wenn Regen§§Wenn Ende§", true, U"Angreifer", U"#000000",
       U"[color=#000000]§Wenn Regen§[/color]"},
      {U"§Wenn Mondentstehung§§Wenn Ende§", true, U"Angreifer", U"#000000", U"[color=#000000][/color]"},
      {U"§Wenn Mondentstehung§§Wenn Ende§", true, U"Angreifer", U"", U""},
      {U"§Wenn Mondentstehung§x§Wenn Ende§", true, U"Angreifer", U"", U"x"},
      {U"a§Wenn Mondentstehung§x§Wenn Ende§b", false, U"Angreifer", U"#000000", U"ab"},
      // A winners' block is expanded in full, and only when the attackers won.
      {U"§Wenn Sieger Angreifer§§Angreifer§§Wenn Ende§", false, U"Angreifer", U"#000000", U"Alpha, "},
      {U"§Wenn Sieger Angreifer§§Angreifer§§Wenn Ende§", false, U"Verteidiger", U"#000000", U""},
      {U"§Wenn Sieger Angreifer§§Angreifer§§Wenn Ende§", false, U"Niemand", U"#000000", U""},
      {U"§Wenn Sieger Angreifer§§Wenn Mondentstehung§§Wenn Ende§", true, U"Angreifer", U"#000000",
       U"[color=#000000][/color]"},
      // Unknown conditions and placeholders vanish.
      {U"§Wenn Regen§x§Wenn Ende§y", false, U"Angreifer", U"#000000", U"y"},
      {U"a§Sieger§b§zeit§c", false, U"Angreifer", U"#000000", U"abc"},
      // Stray "§": the empty token or the token "§" resolves to nothing.
      {U"a§b", false, U"Angreifer", U"#000000", U"ab"},
      {U"a§§b", false, U"Angreifer", U"#000000", U"ab"},
      {U"abc§", false, U"Angreifer", U"#000000", U"abc"},
      {U"§", false, U"Angreifer", U"#000000", U""},
      // Blocks do not nest: the first end marker closes, the second opens a block "Ende".
      {kNested, false, U"Angreifer", U"#000000", U"A  B"},
      {kNested, true, U"Angreifer", U"#000000", U"A [color=#000000][/color] B"},
      {kNested, true, U"Verteidiger", U"#000000", U" B"},
      {U"§Wenn Sieger Angreifer§§Wenn Sieger Angreifer§x§Wenn Ende§y", false, U"Angreifer", U"#000000", U"y"},
      // An end marker that closes nothing swallows up to the next one, or ten characters.
      {U"a§Wenn Ende§b§Wenn Ende§c", false, U"Angreifer", U"#000000", U"ac"},
      {U"a§Wenn Ende§0123456789xyz", false, U"Angreifer", U"#000000", U"axyz"},
      // A forgotten end marker: an empty body and the next ten characters go.
      {U"§Wenn Regen§abcdefghijklmn", false, U"Angreifer", U"#000000", U"klmn"},
      {U"§Wenn Regen§abc", false, U"Angreifer", U"#000000", U""},
      {U"§Wenn Mondentstehung§abcdefghijk§Zeit§", true, U"Angreifer", U"#000000",
       U"[color=#000000][/color]k12:00:00"},
      // "Wenn " anywhere in the token opens a block; the condition starts at its first space.
      {U"§Wenn  Mondentstehung §x§Wenn Ende§", true, U"Angreifer", U"#000000", U"[color=#000000]x[/color]"},
      {U"§xWenn Mondentstehung§x§Wenn Ende§", true, U"Angreifer", U"#000000", U"[color=#000000]x[/color]"},
      {U"§a Mondentstehung Wenn §x§Wenn Ende§", true, U"Angreifer", U"#000000", U""},
      {U"§Wenn Sieger  Angreifer§x§Wenn Ende§", false, U"Angreifer", U"#000000", U""},
      {U"§wenn Mondentstehung§x§Wenn Ende§", true, U"Angreifer", U"#000000", U"x"},
      // The condition is trimmed of every control character, not only spaces.
      {U"§Wenn \r\nMondentstehung\t§x§Wenn Ende§", true, U"Angreifer", U"#000000", U"[color=#000000]x[/color]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(EncodeUtf8(row.templ));
    run.data = {};
    run.data.Time = U"12:00:00";
    run.data.MoonText = row.moon ? U"Mond" : U"";
    run.data.Winner = Text(row.winner);
    run.members = {};
    SetMember(0, U"Angreifer", U"Alpha", U"1:1:1");
    settings = {};
    settings.Styles[SlotMond].Color = Text(row.moonColour);
    EXPECT_TEXT_EQ(row.post, ExpandTemplate(row.templ, run, settings));
  }
}

TEST_F(ExpandTest, EvaluateBlockConditions) {
  settings.Styles[SlotMond].Color = U"#0f0";
  run.data.Time = U"T";
  run.data.MoonText = U"Mond";
  run.data.Winner = U"Angreifer";
  const std::pair<TextView, TextView> cases[] = {
      {U" Mondentstehung", U"[color=#0f0]§Zeit§[/color]"},
      {U"Mondentstehung", U"[color=#0f0]§Zeit§[/color]"},
      {U"\t Mondentstehung \r\n", U"[color=#0f0]§Zeit§[/color]"},
      {U" Sieger Angreifer", U"T"},
      {U" mondentstehung", U""},
      {U" Mond entstehung", U""},
      {U" Ende", U""},
      {U"", U""},
  };
  for (const auto& [condition, output] : cases) {
    SCOPED_TRACE(EncodeUtf8(condition));
    EXPECT_TEXT_EQ(output, EvaluateBlock(condition, U"§Zeit§", run, settings));
  }
  run.data.MoonText.clear();
  run.data.Winner = U"Angreifer ";
  EXPECT_TEXT_EQ(U"", EvaluateBlock(U" Mondentstehung", U"§Zeit§", run, settings));
  EXPECT_TEXT_EQ(U"", EvaluateBlock(U" Sieger Angreifer", U"§Zeit§", run, settings));
}

// Within one expansion every placeholder, asked once or again, has the value it has on its own.
TEST_F(ExpandTest, PlaceholdersInOneTemplateKeepTheirOwnValues) {
  SetDistinctColours();
  TKBMember& a = SetMember(0, U"Angreifer", U"Alpha", U"1:1:1");
  a.StartCounts[3] = U"4";
  a.EndCounts[5] = U"2";
  TKBMember& d = SetMember(1, U"Verteidiger", U"Beta", U"2:2:2");
  d.StartCounts[16] = U"9";
  d.DestroyedAtEnd = true;
  run.data.Winner = U"Angreifer";
  run.data.LootCrystal = U"77";
  const TextView tokens[] = {U"Endrunde§", U"Startrunde§", U"Verteidiger_Flotten_Start§",
                             U"Angreifer_Flotten_Start§", U"Verteidiger§", U"Angreifer§",
                             U"Beute_Kristall§", U"Startrunde§", U"Endrunde§"};
  Text templ;
  Text expected;
  for (TextView token : tokens) {
    templ += U"|§";
    templ += token;
    expected += U"|";
    expected += ResolvePlaceholder(token, run, settings);
  }
  EXPECT_TEXT_EQ(expected, ExpandTemplate(templ, run, settings));
  EXPECT_TEXT_EQ(expected, ExpandTemplate(U"§Wenn Sieger Angreifer§" + templ + U"§Wenn Ende§", run, settings));
}

// With no defenders the blank lines a battle listing drops are the attackers' own: the
// attackers' listing asked for afterwards still ends with them.
TEST_F(ExpandTest, ABattleListingLeavesTheSideListingItCutWhole) {
  SetMember(0, U"Angreifer", U"Alpha", U"1:1:1").StartCounts[3] = U"4";
  const Text battle = ResolvePlaceholder(U"Startrunde§", run, settings);
  const Text listing = ResolvePlaceholder(U"Angreifer_Flotten_Start§", run, settings);
  ASSERT_TRUE(TextView(listing).ends_with(U"\r\n\r\n"));
  EXPECT_TEXT_EQ(battle + U"|" + listing + U"|" + battle,
                 ExpandTemplate(U"§Startrunde§|§Angreifer_Flotten_Start§|§Startrunde§", run, settings));
}

// Literal text, placeholders and blocks may hold any character, "ß" and the euro sign included.
TEST_F(ExpandTest, LiteralTextPassesThroughUnchanged) {
  const Text templ = U"Größe €\u00a0\u0081\x01 §Zeit§ Spaß\r\n";
  run.data.Time = U"Ä";
  EXPECT_TEXT_EQ(U"Größe €\u00a0\u0081\x01 Ä Spaß\r\n", ExpandTemplate(templ, run, settings));
}

// Two reports read, both runs kept: each expands to the post zindral-cli makes of its report
// alone. Copies share a run's text and moves carry it along, so their views stay valid; a run
// read afresh while a copy holds its text leaves the copy as it was.
TEST(TwoRuns, SideBySideEachExpandsToItsOwnPost) {
  const std::filesystem::path examples = std::filesystem::path(ZINDRAL_TEST_DATA) / "../../examples";
  const inirec settings = LoadSettingsFromBytes(test::ReadBytes(examples / "zindral.ini"));
  auto readFile = [](const std::filesystem::path& path, FileKind kind) { return ReadTextFile(path, kind).text; };
  const Text germanTemplate = readFile(examples / "default.tpl", FileKind::Template);
  const Text englishTemplate = readFile(examples / "english.tpl", FileKind::Template);
  const std::string germanPost = test::DataBytes("expected/raid-default.post");
  const std::string englishPost = test::DataBytes("expected/en-raid-english.post");

  const Text germanReport = readFile(test::DataPath("reports/raid.txt"), FileKind::Report);
  ReportRun german;
  ProcessReport(germanReport, german);
  ReportRun english = ParseReport(readFile(test::DataPath("reports/languages/en-raid.txt"), FileKind::Report));
  EXPECT_EQ(german.data.Language, nullptr);
  EXPECT_EQ(english.data.Language, &English);
  EXPECT_EQ(EncodeUtf8(ExpandTemplate(germanTemplate, german, settings)), germanPost);
  EXPECT_EQ(EncodeUtf8(ExpandTemplate(englishTemplate, english, settings)), englishPost);
  // In the other's template, each still speaks its own language.
  EXPECT_NE(EncodeUtf8(ExpandTemplate(englishTemplate, german, settings)), englishPost);
  EXPECT_NE(EncodeUtf8(ExpandTemplate(germanTemplate, english, settings)), germanPost);

  auto condensed = [](const ReportRun& run) {
    Text joined;
    for (const TextView piece : CondensedPieces(run)) joined += piece;
    return joined;
  };
  const Text englishCondensed = condensed(english);
  const ReportRun englishCopy = english;
  const ReportRun germanMoved = std::move(german);
  // english reads the German report in place of its text, which the copy still holds; then a
  // report cut short in place of that.
  ProcessReport(germanReport, english);
  EXPECT_EQ(EncodeUtf8(ExpandTemplate(germanTemplate, english, settings)), germanPost);
  EXPECT_EQ(EncodeUtf8(ExpandTemplate(englishTemplate, englishCopy, settings)), englishPost);
  EXPECT_EQ(EncodeUtf8(condensed(englishCopy)), EncodeUtf8(englishCondensed));
  EXPECT_EQ(EncodeUtf8(ExpandTemplate(germanTemplate, germanMoved, settings)), germanPost);
  ProcessReport(TextView(*english.text).substr(0, 40), english);
  EXPECT_FALSE(ReportWarnings(english).empty());
  EXPECT_TRUE(ReportWarnings(germanMoved).empty());
  EXPECT_TRUE(ReportWarnings(englishCopy).empty());
}

}  // namespace
}  // namespace zindral::rendertest
