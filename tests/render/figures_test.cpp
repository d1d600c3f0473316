// The computed placeholders: the number rule, the figures on real reports in both loot-line
// shapes, and the edge cases where a figure must stay empty rather than be wrong.

#include "render/figures.h"

#include "parse/textfile.h"
#include "render/render.h"
#include "render_fixture.h"

namespace zindral::rendertest {
namespace {

// The table fixes the number rule: plain digits, or thousands grouped by dots with a first group
// of one to three digits and every later group of exactly three. So "1.22", "1.2345" and
// "1234.567" fail. Blanks, tabs and CR LF around the field are trimmed, but a blank inside it ("1
// 000") is not.
TEST(ReportNumber, WhatCountsAsANumber) {
  const struct {
    TextView field;
    // nullopt means the field must be refused outright and never read as 0. A lone "0" is the only
    // accepted value that starts with a zero, as "00", "012" and "0.225" show.
    std::optional<uint64_t> value;
  } cases[] = {
      {U"0", 0},
      {U"15388", 15388},
      {U"1.225.000", 1225000},
      {U"999", 999},
      {U" 12.345\r\n", 12345},
      {U"\t7 ", 7},
      {U"18.446.744.073.709.551.615", UINT64_MAX},
      {U"18446744073709551615", UINT64_MAX},
      {U"18446744073709551616", std::nullopt},  // past 64 bits
      {U"18.446.744.073.709.551.616", std::nullopt},
      {U"100000000000000000000000", std::nullopt},
      {U"", std::nullopt},
      {U"  ", std::nullopt},
      {U"beutet", std::nullopt},
      {U".225.000", std::nullopt},
      {U"0.225", std::nullopt},
      {U"00", std::nullopt},
      {U"012", std::nullopt},
      {U"1.22", std::nullopt},
      {U"1.2345", std::nullopt},
      {U"1234.567", std::nullopt},
      {U"1..234", std::nullopt},
      {U"12.345.", std::nullopt},
      {U"-5", std::nullopt},
      {U"+5", std::nullopt},
      {U"1 000", std::nullopt},
      {U"1,5", std::nullopt},
      {U"١٢", std::nullopt},  // digits of another script
  };
  // Each value must come out exact. 18.446.744.073.709.551.615 is UINT64_MAX and passes; one more
  // fails instead of wrapping around to 0, and so does any longer run of digits, grouped or not.
  for (const auto& c : cases) {
    // The field goes into the failure message as UTF-8, so a failing row can be found in the
    // table.
    EXPECT_EQ(ReportNumber(c.field), c.value) << EncodeUtf8(c.field);
  }
}

// The writing side is the inverse of the number rule: a dot before every three digits counted from
// the right. So 1225000 becomes "1.225.000", 1000 becomes "1.000" and 999 stays ungrouped.
TEST(ReportNumber, WrittenLikeTheReport) {
  EXPECT_TEXT_EQ(U"0", ReportNumberText(0));
  EXPECT_TEXT_EQ(U"999", ReportNumberText(999));
  EXPECT_TEXT_EQ(U"1.000", ReportNumberText(1000));
  EXPECT_TEXT_EQ(U"1.225.000", ReportNumberText(1225000));
  // The second argument puts a minus in front, and the grouping is unchanged. A negative zero
  // still comes out as plain "0", as the last check shows.
  EXPECT_TEXT_EQ(U"-900", ReportNumberText(900, true));
  // The largest magnitude still groups fully after the minus: twenty digits give a first group of
  // two and six groups of three.
  EXPECT_TEXT_EQ(U"-18.446.744.073.709.551.615", ReportNumberText(UINT64_MAX, true));
  EXPECT_TEXT_EQ(U"0", ReportNumberText(0, true));
}

// One field per computed placeholder compared by the report tests; an empty Text is how a figure
// that cannot be computed shows up.
struct Figures {
  Text rounds, loot, debris, recyclers, profitAttacker, profitDefender, attackers, defenders;
};

// Tokens are given without the opening § but with the closing one, the form ResolvePlaceholder
// takes here; all eight resolve against the same run and settings.
Figures Resolve(const ReportRun& run, const inirec& settings) {
  auto resolve = [&](TextView token) { return ResolvePlaceholder(token, run, settings); };
  return {resolve(U"Runden§"),           resolve(U"Beute_Gesamt§"),
          resolve(U"TF_Gesamt§"),        resolve(U"Recycler§"),
          resolve(U"Gewinn_Angreifer§"), resolve(U"Gewinn_Verteidiger§"),
          resolve(U"Angreifer_Namen§"),  resolve(U"Verteidiger_Namen§")};
}

// Compares field by field rather than in one comparison, so a failure names the figure that
// differs.
void ExpectFigures(const Figures& expected, const ReportRun& run, const inirec& settings) {
  const Figures got = Resolve(run, settings);
  EXPECT_TEXT_EQ(expected.rounds, got.rounds);
  EXPECT_TEXT_EQ(expected.loot, got.loot);
  EXPECT_TEXT_EQ(expected.debris, got.debris);
  EXPECT_TEXT_EQ(expected.recyclers, got.recyclers);
  EXPECT_TEXT_EQ(expected.profitAttacker, got.profitAttacker);
  EXPECT_TEXT_EQ(expected.profitDefender, got.profitDefender);
  EXPECT_TEXT_EQ(expected.attackers, got.attackers);
  EXPECT_TEXT_EQ(expected.defenders, got.defenders);
}

using FiguresTest = RenderTest;

TEST_F(FiguresTest, RealReportWithCommasInTheLootLine) {
  SetAllColours(U"#000000");  // figures carry no colour tags whatever the colours
  // From these figures, the attacker's profit is loot plus debris minus its loss: 20.368 + 2.100 -
  // 12.000 = 10.468. The defender's is debris minus its loss: 2.100 - 3.000 = -900. 2.100 of
  // debris needs one recycler.
  ProcessReport(ReadTextFile(ZINDRAL_TEST_DATA "/reports/raid.txt", FileKind::Report).text, run);
  // 12.345 + 6.789 + 1.234 loot, 1.200 + 900 debris, losses 12.000 and 3.000.
  ExpectFigures({U"2", U"20.368", U"2.100", U"1", U"10.468", U"-900", U"Tarvok und Miral", U"Keldor"}, run, settings);
}

// "12.345 Metall 6.789 Kristall": the cut leaves "2.345" for the crystal, which looks like a
// number but is a piece of the metal figure. Everything built on the loot stays empty.
TEST_F(FiguresTest, RealReportWithoutCommasInTheLootLine) {
  // ZINDRAL_TEST_DATA is joined to the path by string-literal concatenation; this fixture has the
  // loot line without commas that the comment above describes.
  ProcessReport(ReadTextFile(ZINDRAL_TEST_DATA "/reports/raid-ohne-komma.txt", FileKind::Report).text, run);
  // The crystal field holds "2.345", which passes the number rule on its own. Yet loot and the
  // attacker's profit must stay empty, while rounds, debris, recyclers and the defender's -900 are
  // unaffected.
  EXPECT_TEXT_EQ(U"2.345", run.data.LootCrystal);
  ExpectFigures({U"2", U"", U"2.100", U"1", U"", U"-900", U"Tarvok und Miral", U"Keldor"}, run, settings);
}

// A report of one round, ending with the lines given.
Text Result(TextView lines) {
  // A one-round report: a header, one attacker slot, one defender slot and one volley line, each
  // ending in CR LF, so every case supplies only its result lines.
  Text report = U"Kampf um 11-25 14:39:26\r\nAngreifer Alpha (1:2:3)\r\nTyp\tKl.Trans\r\nAnz.\t10\r\nBewaff.\t5\r\n"
                U"Verteidiger Beta (4:5:6)\r\nTyp\tRak.\r\nAnz.\t3\r\nBewaff.\t80\r\n"
                U"Die angreifende Flotte schießt auf den Verteidiger.\r\n";
  // The case lines are appended as given, so a case without a result marker leaves the volley line
  // inside the result section.
  report += lines;
  return report;
}

// Each case names what it proves; the Figures braces list rounds, loot, debris, recyclers, the two
// profits and the two name lists, in that order.
TEST_F(FiguresTest, EdgeCasesOfTheResult) {
  const struct {
    const char* what;
    TextView lines;
    // In the overflow case the loot sum UINT64_MAX + 0 + 1 does not fit, so loot and the
    // attacker's profit are empty. Debris 20.000 + 1 = 20.001 needs two recyclers where 20.000
    // needs one, and the defender's profit is 20.001 - 0. The next case, UINT64_MAX - 1 + 1 + 0,
    // fits exactly.
    Figures expected;
  } cases[] = {
      {"no loot: its total is 0",
       U"Der Verteidiger hat die Schlacht gewonnen!\r\nDer Angreifer hat insgesamt 4.000 Units verloren.\r\n"
       U"Der Verteidiger hat insgesamt 0 Units verloren.\r\n"
       U"Auf diesen Raumkoordinaten liegen nun 0 Metall und 0 Kristall.\r\n",
       {U"1", U"0", U"0", U"0", U"-4.000", U"0", U"Alpha", U"Beta"}},
      {"no debris line: its total is 0, and the losses, cut up to its 'Kristall.', are empty",
       U"Der Verteidiger hat die Schlacht gewonnen!\r\nDer Angreifer hat insgesamt 4.000 Units verloren.\r\n",
       {U"1", U"0", U"0", U"0", U"", U"", U"Alpha", U"Beta"}},
      {"a loot line without commas whose crystal cut is no number",
       U"Der Angreifer hat die Schlacht gewonnen! Er erbeutet\r\n10.225.000 Metall 512.000 Kristall und 3 Deuterium.\r\n"
       U"Der Angreifer hat insgesamt 1 Units verloren.\r\nDer Verteidiger hat insgesamt 2 Units verloren.\r\n"
       U"Auf diesen Raumkoordinaten liegen nun 0 Metall und 0 Kristall.\r\n",
       {U"1", U"", U"0", U"0", U"", U"-2", U"Alpha", U"Beta"}},
      {"the one-line loot passage gives 'beutet' for the metal",
       U"Der Angreifer hat die Schlacht gewonnen! Er erbeutet 1 Metall, 2 Kristall und 3 Deuterium.\r\n"
       U"Der Angreifer hat insgesamt 0 Units verloren.\r\nDer Verteidiger hat insgesamt 0 Units verloren.\r\n"
       U"Auf diesen Raumkoordinaten liegen nun 0 Metall und 0 Kristall.\r\n",
       {U"1", U"", U"0", U"0", U"", U"0", U"Alpha", U"Beta"}},
      {"a debris line without 'und': the crystal cut is a piece of the metal",
       U"Der Angreifer hat die Schlacht gewonnen!\r\n"
       U"Der Angreifer hat insgesamt 0 Units verloren.\r\nDer Verteidiger hat insgesamt 0 Units verloren.\r\n"
       U"Auf diesen Raumkoordinaten liegen nun 1.200 Metall, 900 Kristall.\r\n",
       {U"1", U"0", U"", U"", U"", U"", U"Alpha", U"Beta"}},
      {"debris rounded up to whole recyclers, and past 64 bits",
       U"Die angreifende Flotte schießt.\r\nDer Angreifer hat die Schlacht gewonnen! Er erbeutet\r\n"
       U"18.446.744.073.709.551.615 Metall, 0 Kristall und 1 Deuterium.\r\n"
       U"Der Angreifer hat insgesamt 0 Units verloren.\r\nDer Verteidiger hat insgesamt 0 Units verloren.\r\n"
       U"Auf diesen Raumkoordinaten liegen nun 20.000 Metall und 1 Kristall.\r\n",
       {U"2", U"", U"20.001", U"2", U"", U"20.001", U"Alpha", U"Beta"}},
      {"the largest loot that fits, and losses that are no number",
       U"Der Angreifer hat die Schlacht gewonnen! Er erbeutet\r\n"
       U"18.446.744.073.709.551.614 Metall, 1 Kristall und 0 Deuterium.\r\n"
       U"Der Angreifer hat insgesamt viele Units verloren.\r\nDer Verteidiger hat insgesamt 0 Units verloren.\r\n"
       U"Auf diesen Raumkoordinaten liegen nun 20.000 Metall und 0 Kristall.\r\n",
       {U"1", U"18.446.744.073.709.551.615", U"20.000", U"1", U"", U"20.000", U"Alpha", U"Beta"}},
      {"volleys behind the result section are not rounds",
       U"Die angreifende Flotte schießt.\r\nDie angreifende Flotte schießt.\r\nDie Schlacht endet unentschieden.\r\n"
       U"Die angreifende Flotte schießt.\r\n",
       {U"3", U"0", U"0", U"0", U"", U"", U"Alpha", U"Beta"}},
      {"no result marker: the whole body is the result section, no rounds in front of it",
       U"Die angreifende Flotte schießt.\r\n",
       {U"0", U"0", U"0", U"0", U"", U"", U"Alpha", U"Beta"}},
  };
  // Rounds count volley lines in front of the result marker. The volley in Result plus two more
  // give 3 in the draw case, and the volley after the marker is not counted. Without any marker
  // none count, so rounds is 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // run is reused across cases, so each expectation also checks that nothing from the previous
    // case carries over.
    ProcessReport(Result(c.lines), run);
    ExpectFigures(c.expected, run, settings);
  }
}

// Each player is named once, in the slot order of first appearance, with the last two joined by "
// und " and earlier ones by ", ". A later repeat is dropped, so A, B, A, C gives "A, B und C".
// Names are taken as they stand, "<X>" included, and a slot with an empty role or an empty name
// counts for neither side.
TEST_F(FiguresTest, NamesOncePerPlayerInSlotOrder) {
  const struct {
    std::vector<std::pair<TextView, TextView>> slots;  // role, name
    TextView attackers;
    TextView defenders;
  } cases[] = {
      {{}, U"", U""},
      {{{U"Angreifer", U"A"}}, U"A", U""},
      {{{U"Angreifer", U"A"}, {U"Angreifer", U"B"}, {U"Verteidiger", U"X"}}, U"A und B", U"X"},
      {{{U"Angreifer", U"A"}, {U"Angreifer", U"B"}, {U"Angreifer", U"A"}, {U"Angreifer", U"C"}}, U"A, B und C", U""},
      {{{U"Verteidiger", U"<X>"}, {U"Verteidiger", U"Y"}, {U"Verteidiger", U"X"}, {U"Verteidiger", U"Y"}},
       U"",
       U"<X>, Y und X"},
      {{{U"Angreifer", U""}, {U"", U"Z"}, {U"Angreifer", U"B"}}, U"B", U""},  // no name, no role
  };
  for (const auto& c : cases) {
    // Cleared so that slots set by the previous case are gone; SetMember then fills slot i with
    // role and name, passing an empty last argument.
    run.members = {};
    for (size_t i = 0; i < c.slots.size(); ++i) SetMember(static_cast<int>(i), c.slots[i].first, c.slots[i].second, U"");
    EXPECT_TEXT_EQ(c.attackers, ResolvePlaceholder(U"Angreifer_Namen§", run, settings));
    EXPECT_TEXT_EQ(c.defenders, ResolvePlaceholder(U"Verteidiger_Namen§", run, settings));
  }
}

// Each side's players once, joined by ", " whatever the report's language; no title unless both
// sides have a name, since "A vs. " would look cut off.
TEST_F(FiguresTest, TitleNamesBothSidesOrNothing) {
  const struct {
    std::vector<std::pair<TextView, TextView>> slots;  // role, name
    TextView title;
  } cases[] = {
      {{{U"Angreifer", U"A"}, {U"Verteidiger", U"X"}}, U"A vs. X"},
      {{{U"Verteidiger", U"X"}, {U"Angreifer", U"A"}, {U"Angreifer", U"B"}, {U"Angreifer", U"A"},
        {U"Verteidiger", U"Y Z"}, {U"Angreifer", U"C"}},
       U"A, B, C vs. X, Y Z"},
      {{}, U""},
      {{{U"Angreifer", U"A"}}, U""},
      {{{U"Verteidiger", U"X"}}, U""},
      {{{U"Angreifer", U"A"}, {U"Verteidiger", U""}}, U""},  // a slot without a name is no name
      {{{U"Angreifer", U"A"}, {U"", U"X"}}, U""},            // nor is a name without a side
  };
  // Unlike the name lists, the title joins each side with ", " only and puts " vs. " between them.
  // Attackers always come first, even when a defender holds slot 0, as in "A, B, C vs. X, Y Z".
  for (const auto& c : cases) {
    run.members = {};
    for (size_t i = 0; i < c.slots.size(); ++i) SetMember(static_cast<int>(i), c.slots[i].first, c.slots[i].second, U"");
    // The slot count goes into the failure message to tell the cases apart.
    EXPECT_TEXT_EQ(c.title, ResolvePlaceholder(U"Titel§", run, settings)) << c.slots.size();
  }
}

// Both losses added up, written as the report writes numbers; empty unless both are numbers and
// the sum fits.
TEST_F(FiguresTest, DamageTotal) {
  // 999 + 1 giving "1.000" shows the sum is regrouped rather than the two texts being joined.
  // UINT64_MAX + 1 must give nothing, not a wrapped 0.
  const struct {
    TextView attacker, defender, total;
  } cases[] = {
      {U"12.000", U"3.000", U"15.000"},
      {U"0", U"0", U"0"},
      {U"999", U"1", U"1.000"},
      {U"18.446.744.073.709.551.614", U"1", U"18.446.744.073.709.551.615"},
      {U"18.446.744.073.709.551.615", U"1", U""},  // past 64 bits
      {U"", U"3.000", U""},
      {U"12.000", U"", U""},
      {U"viele", U"3.000", U""},
      {U"12.000", U"3.00", U""},
      {U"-12", U"3", U""},
  };
  for (const auto& c : cases) {
    // The loss fields are set directly, without a report, so only the sum and the number rule are
    // under test. "3.00" fails the grouping and "-12" fails the rule against signs.
    run.data.LossesAttacker = Text(c.attacker);
    run.data.LossesDefender = Text(c.defender);
    EXPECT_TEXT_EQ(c.total, ResolvePlaceholder(U"Schaden_Gesamt§", run, settings))
        << EncodeUtf8(c.attacker) << " + " << EncodeUtf8(c.defender);
  }
}

// The figures come after the report's own placeholders and leave them as they were.
TEST_F(FiguresTest, InATemplateBesideTheOldPlaceholders) {
  // Colours are set so that Beute_Metall's colour tag is predictable. The report's own placeholder
  // keeps its tag, while Beute_Gesamt beside it has none.
  SetAllColours(U"#000000");
  ProcessReport(ReadTextFile(ZINDRAL_TEST_DATA "/reports/raid.txt", FileKind::Report).text, run);
  // Tokens are matched exactly: "§beute_gesamt§" in lower case and "§ Runden§" with a blank both
  // expand to nothing, leaving "//" before the line break. Angreifer§ keeps its ", " after each
  // name, while Angreifer_Namen§ joins the names with " und ".
  EXPECT_TEXT_EQ(U"Tarvok, Miral, /Tarvok und Miral/[color=#000000]12.345[/color]/20.368//\r\n2.100",
                 ExpandTemplate(U"§Angreifer§/§Angreifer_Namen§/§Beute_Metall§/§Beute_Gesamt§/§beute_gesamt§/§ "
                                U"Runden§\r\n§TF_Gesamt§", run, settings));
}

TEST_F(FiguresTest, TitleAndDamageOfARealReport) {
  SetAllColours(U"#000000");
  // Schaden_Gesamt is 12.000 + 3.000 = 15.000, and both uses of Titel§ must give the same text.
  ProcessReport(ReadTextFile(ZINDRAL_TEST_DATA "/reports/raid.txt", FileKind::Report).text, run);
  // Losses 12.000 and 3.000; the same title twice, as the second use copies the first.
  EXPECT_TEXT_EQ(U"Tarvok, Miral vs. Keldor: 15.000 / Tarvok, Miral vs. Keldor",
                 ExpandTemplate(U"§Titel§: §Schaden_Gesamt§ / §Titel§", run, settings));
}

}  // namespace
}  // namespace zindral::rendertest
