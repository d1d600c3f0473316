#include <gtest/gtest.h>

#include <initializer_list>

#include "parse/report.h"

namespace zindral {
namespace {

// Lines joined with CR LF, each line ended by one.
Text Lines(std::initializer_list<TextView> lines) {
  Text t;
  for (TextView line : lines) (t += line) += U"\r\n";
  return t;
}

const Text kWorkedReport = Lines({
    U"Kampf um 11-25 14:39:26",
    U"Angreifer Alpha (1:2:3)",
    U"Typ\tKl.Trans",
    U"Anz.\t10",
    U"Bewaff.\t5",
    U"Verteidiger Beta (4:5:6)",
    U"Typ\tRak.",
    U"Anz.\t3",
    U"Bewaff.\t80",
    U"Die angreifende Flotte schießt auf den Verteidiger.",
    U"Angreifer Alpha (1:2:3)",
    U"Typ\tKl.Trans",
    U"Anz.\t10",
    U"Bewaff.\t5",
    U"Verteidiger Beta (4:5:6)",
    U"Vernichtet",
    U"Der Angreifer hat die Schlacht gewonnen!",
});

TEST(ProcessReport, CutsTheWorkedReportIntoItsSections) {
  const Text condensed = ProcessReport(kWorkedReport);
  EXPECT_EQ(ReportData.Separator, U"\t");
  EXPECT_EQ(ReportData.HeaderText, Lines({U"Kampf um 11-25 14:39:26"}));
  EXPECT_EQ(ReportData.Date, U"11-25");
  EXPECT_EQ(ReportData.Time, U"14:39:26");
  const Text firstRound = Lines({U"Angreifer Alpha (1:2:3)", U"Typ\tKl.Trans", U"Anz.\t10", U"Bewaff.\t5",
                                 U"Verteidiger Beta (4:5:6)", U"Typ\tRak.", U"Anz.\t3", U"Bewaff.\t80"});
  const Text lastRound = Lines({U"Angreifer Alpha (1:2:3)", U"Typ\tKl.Trans", U"Anz.\t10", U"Bewaff.\t5",
                                U"Verteidiger Beta (4:5:6)", U"Vernichtet"});
  EXPECT_EQ(ReportData.FirstRoundText, firstRound);
  EXPECT_EQ(ReportData.LastRoundText, lastRound);
  EXPECT_EQ(ReportData.ResultText, Lines({U"Der Angreifer hat die Schlacht gewonnen!"}));
  EXPECT_EQ(condensed, Lines({U"Kampf um 11-25 14:39:26"}) + firstRound + U"=== Knall Bumm Peng ===\r\n\r\n" +
                           lastRound + Lines({U"Der Angreifer hat die Schlacht gewonnen!"}));

  EXPECT_EQ(Members[0].Role, U"Angreifer");
  EXPECT_EQ(Members[0].Name, U"Alpha");
  EXPECT_EQ(Members[0].StartCounts[0], U"10");
  EXPECT_EQ(Members[0].EndCounts[0], U"10");
  EXPECT_EQ(Members[1].Role, U"Verteidiger");
  EXPECT_EQ(Members[1].Coords, U"4:5:6");
  EXPECT_EQ(Members[1].StartCounts[14], U"3");
  EXPECT_FALSE(Members[1].DestroyedAtStart);
  EXPECT_TRUE(Members[1].DestroyedAtEnd);
  EXPECT_EQ(Members[2].Role, U"");
  EXPECT_EQ(ReportData.Winner, U"Angreifer");
}

TEST(ProcessReport, EmptyReportGivesTheBannerAlone) {
  EXPECT_EQ(ProcessReport(U""), U"=== Knall Bumm Peng ===\r\n\r\n");
  EXPECT_EQ(ReportData.Separator, U"");
  EXPECT_EQ(ReportData.Date, U"");
  EXPECT_EQ(ReportData.Time, U"");
  EXPECT_EQ(ReportData.ResultText, U"");
  EXPECT_EQ(ReportData.Winner, U"Niemand");
  EXPECT_EQ(ReportData.MoonChance, U"0 %");
}

TEST(ProcessReport, MissingMarkersDegradeAsTheCutsSay) {
  // No "Angreifer": empty header, the whole report is the body and, with no result text, the
  // result section too; no "Typ": the separator is the third character.
  const Text report = U"xyZ um 11-25 12:34:56 Rest";
  EXPECT_EQ(ProcessReport(report), U"=== Knall Bumm Peng ===\r\n\r\n" + report);
  EXPECT_EQ(ReportData.HeaderText, U"");
  EXPECT_EQ(ReportData.Separator, U"Z");
  EXPECT_EQ(ReportData.FirstRoundText, U"");
  EXPECT_EQ(ReportData.LastRoundText, U"");  // no "Der " to end it
  EXPECT_EQ(ReportData.ResultText, report);

  ProcessReport(U"Datum 11-25 um 12:34:56 Angreifer ");
  EXPECT_EQ(ReportData.Date, U"11-25");  // the "um" inside "Datum" counts
  EXPECT_EQ(ReportData.Time, U"12:34:56");
  EXPECT_EQ(ReportData.Separator, U"t");

  ProcessReport(U"Typ");  // "Typ" at the very end: no separator
  EXPECT_EQ(ReportData.Separator, U"");
  ProcessReport(U"ab");
  EXPECT_EQ(ReportData.Separator, U"");
}

TEST(ProcessReport, LastRoundAndResultMayOverlap) {
  // The result marker stands in front of the "Der " that ends the last round, so that stretch
  // appears twice in the condensed report.
  const Text report = U"Angreifer A Die angreifende Flotte Angreifer B Die Schlacht endet. Der Rest";
  const Text condensed = ProcessReport(report);
  EXPECT_EQ(ReportData.LastRoundText, U"Angreifer B Die Schlacht endet. ");
  EXPECT_EQ(ReportData.ResultText, U"Die Schlacht endet. Der Rest");
  EXPECT_EQ(condensed, U"Angreifer A === Knall Bumm Peng ===\r\n\r\nAngreifer B Die Schlacht endet. "
                       U"Die Schlacht endet. Der Rest");
}

TEST(ProcessReport, AttackerWinTakesPrecedenceWhereverItStands) {
  ProcessReport(U"Angreifer x Der Verteidiger hat die Schlacht gewonnen. Der Angreifer hat die Schlacht gewonnen.");
  EXPECT_EQ(ReportData.ResultText, U"Der Angreifer hat die Schlacht gewonnen.");
  EXPECT_EQ(ReportData.Winner, U"Angreifer");
}

TEST(ProcessReport, ASecondRunKeepsNothingOfTheFirst) {
  ProcessReport(kWorkedReport + Lines({U"Er erbeutet", U"1 Metall, 2 Kristall und 3 Deuterium.",
                                       U"Auf diesen Raumkoordinaten liegen nun 4 Metall und 5 Kristall.",
                                       U"Die enormen Mengen"}));
  ASSERT_EQ(ReportData.LootMetal, U"1");
  ASSERT_EQ(ReportData.DebrisCrystal, U"5");
  ASSERT_FALSE(ReportData.MoonText.empty());
  ProcessReport(U"Verteidiger Solo (9:9:9) Die angreifende Flotte");
  EXPECT_EQ(ReportData.LootMetal, U"");
  EXPECT_EQ(ReportData.DebrisCrystal, U"");
  EXPECT_TRUE(ReportData.MoonText.empty());
  EXPECT_EQ(Members[0].Role, U"Verteidiger");
  EXPECT_EQ(Members[0].StartCounts[0], U"");
  EXPECT_FALSE(Members[1].DestroyedAtEnd);
  EXPECT_EQ(Members[1].Role, U"");
}

TEST(ParseResult, ReadsTheWorkedSection) {
  ReportData = {};
  ReportData.LineBreak = U"\r\n";
  ParseResult(Lines({U"Der Angreifer hat die Schlacht gewonnen! Er erbeutet",
                     U"12.345 Metall, 6.789 Kristall und 1.234 Deuterium.",
                     U"Der Angreifer hat insgesamt 12.000 Units verloren.",
                     U"Der Verteidiger hat insgesamt 3.000 Units verloren.",
                     U"Auf diesen Raumkoordinaten liegen nun 1.200 Metall und 900 Kristall.",
                     U"Die Chance einer Mondentstehung beträgt 12 %"}));
  EXPECT_EQ(ReportData.Winner, U"Angreifer");
  EXPECT_EQ(ReportData.LootMetal, U"12.345");
  EXPECT_EQ(ReportData.LootCrystal, U"6.789");
  EXPECT_EQ(ReportData.LootDeuterium, U"1.234");
  EXPECT_EQ(ReportData.LossesAttacker, U"12.000");
  EXPECT_EQ(ReportData.LossesDefender, U"3.000");
  EXPECT_EQ(ReportData.DebrisMetal, U"1.200");
  EXPECT_EQ(ReportData.DebrisCrystal, U"900");
  EXPECT_EQ(ReportData.MoonChance, U"12 %");
  EXPECT_TRUE(ReportData.MoonText.empty());
}

TEST(ParseResult, OddSectionsGiveTheCutsResults) {
  struct Case {
    Text section;
    Text winner, lootMetal, lootCrystal, lootDeuterium, lossesAttacker, debrisMetal, moonChance;
    bool moon;
  };
  const Case cases[] = {
      {U"", U"Niemand", U"", U"", U"", U"", U"", U"0 %", false},
      // No line break in the loot passage: only its first character goes.
      {U"Er erbeutet 12.345 Metall, 6.789 Kristall und 1.234 Deuterium.", U"Niemand", U"beutet", U"6.789",
       U"1.234", U"", U"", U"0 %", false},
      // "Deuterium" in front of "erbeutet": the loot cut is empty.
      {U"Deuterium Er erbeutet 1 Metall", U"Niemand", U"", U"", U"", U"", U"", U"0 %", false},
      // The first "hat" right behind the first space: empty winner.
      {U"Der hat die Schlacht gewonnen", U"", U"", U"", U"", U"", U"", U"0 %", false},
      // No "Kristall.": losses and debris empty though the debris marker is there.
      {U"insgesamt 5 Units Auf diesen Raumkoordinaten liegen nun 1 Metall und 2 Kristall",
       U"Niemand", U"", U"", U"", U"", U"", U"0 %", false},
      // Moon chance: "%" in front of "beträgt " gives empty; without "beträgt " it starts at 8.
      {U"5 % Mondentstehung beträgt 7 %", U"Niemand", U"", U"", U"", U"", U"", U"", false},
      {U"Mondentstehung: 20 %", U"Niemand", U"", U"", U"", U"", U"", U"stehung: 20 %", false},
      {U"Die enormen Mengen", U"Niemand", U"", U"", U"", U"", U"", U"0 %", true},
  };
  for (const Case& c : cases) {
    ReportData = {};
    ReportData.LineBreak = U"\r\n";
    ParseResult(c.section);
    EXPECT_EQ(ReportData.Winner, c.winner);
    EXPECT_EQ(ReportData.LootMetal, c.lootMetal);
    EXPECT_EQ(ReportData.LootCrystal, c.lootCrystal);
    EXPECT_EQ(ReportData.LootDeuterium, c.lootDeuterium);
    EXPECT_EQ(ReportData.LossesAttacker, c.lossesAttacker);
    EXPECT_EQ(ReportData.DebrisMetal, c.debrisMetal);
    EXPECT_EQ(ReportData.MoonChance, c.moonChance);
    EXPECT_EQ(!ReportData.MoonText.empty(), c.moon);
  }
}

class Fleets : public ::testing::Test {
 protected:
  void SetUp() override {
    ReportData = {};
    Members = {};
    ReportData.Separator = U"\t";
  }
};

TEST_F(Fleets, ReadsTheWorkedParticipant) {
  ParseFleets(Lines({U"Angreifer Alpha (1:234:5)", U"W: 100% S: 90% H: 80%", U"Typ\tKl.Trans\tL.Jäger",
                     U"Anz.\t10\t150", U"Bewaff.\t5\t50", U"Verteidiger Beta (2:3:4)"}),
              FirstRound);
  const TKBMember& m = Members[0];
  EXPECT_EQ(m.Role, U"Angreifer");
  EXPECT_EQ(m.Name, U"Alpha");
  EXPECT_EQ(m.Coords, U"1:234:5");
  EXPECT_EQ(m.Percent1, U"100%");
  EXPECT_EQ(m.Percent2, U"90%");
  EXPECT_EQ(m.Percent3, U"80%");
  for (int k = 0; k < kUnitKinds; ++k) {
    EXPECT_EQ(m.StartCounts[k], k == 0 ? U"10" : k == 2 ? U"150" : U"") << k;
  }
  EXPECT_EQ(Members[1].Role, U"Verteidiger");
  EXPECT_EQ(Members[1].Name, U"Beta");
}

TEST_F(Fleets, SlotsGoToAttackersThenDefenders) {
  ParseFleets(U"Verteidiger D1 (1:1:1) Angreifer A1 (2:2:2) Angreifer A2 (3:3:3) Verteidiger D2 (4:4:4)",
              FirstRound);
  EXPECT_EQ(Members[0].Name, U"A1");
  EXPECT_EQ(Members[1].Name, U"A2");
  EXPECT_EQ(Members[1].StartBlock, U"Angreifer A2 (3:3:3) ");
  EXPECT_EQ(Members[2].Name, U"D1");
  EXPECT_EQ(Members[3].Name, U"D2");
  EXPECT_EQ(Members[3].StartBlock, U"Verteidiger D2 (4:4:4)");  // the last runs to the end
}

TEST_F(Fleets, AttackersWithoutAnyDefenderGetNoBlock) {
  ParseFleets(U"Angreifer A1 (1:1:1) Angreifer A2 (2:2:2)", FirstRound);
  EXPECT_EQ(Members[0].Role, U"");
  EXPECT_EQ(Members[1].Role, U"");
  EXPECT_EQ(Members[0].StartBlock, U"");
}

TEST_F(Fleets, TheWalksStopAtTenParticipants) {
  Text section;
  for (int i = 0; i < 12; ++i) section += U"Angreifer A" + Text(1, U'a' + i) + U" (1:1:1)\r\n";
  section += U"Verteidiger D (2:2:2)";
  ParseFleets(section, FirstRound);
  EXPECT_EQ(Members[0].Name, U"Aa");
  EXPECT_EQ(Members[9].Name, U"Aj");
  for (const TKBMember& m : Members) EXPECT_EQ(m.Role, U"Angreifer");
}

TEST_F(Fleets, AMarkerNoSpaceFollowsEndsItsWalk) {
  ParseFleets(U"Verteidiger X Angreifer", FirstRound);
  EXPECT_EQ(Members[0].StartBlock, U"");  // no defender behind the attacker
  EXPECT_EQ(Members[1].StartBlock, U"Verteidiger X Angreifer");
  EXPECT_EQ(Members[2].StartBlock, U"");
  ParseFleets(U"Verteidiger", LastRound);
  EXPECT_EQ(Members[0].EndBlock, U"Verteidiger");
  EXPECT_EQ(Members[1].EndBlock, U"");
}

TEST_F(Fleets, DestroyedParticipantsStoreNoCounts) {
  ParseFleets(Lines({U"Verteidiger Beta (2:3:4)", U"Typ\tRak.", U"Anz.\t3", U"Bewaff.\t1", U"Vernichtet"}),
              LastRound);
  EXPECT_TRUE(Members[0].DestroyedAtEnd);
  EXPECT_FALSE(Members[0].DestroyedAtStart);
  EXPECT_EQ(Members[0].EndCounts[14], U"");
  EXPECT_EQ(Members[0].Role, U"");  // particulars come from the first round only
}

TEST_F(Fleets, ColumnsPairAsTheSeparatorSays) {
  struct Case { Text separator, labels, counts; std::initializer_list<std::pair<int, Text>> stored; };
  const Case cases[] = {
      // Fewer counts than labels: the middle label gets the empty count.
      {U"\t", U"Kl.Trans\tGr.Trans\tKreuzer\r\nA", U"1\t2\r\n", {{0, U"1"}, {1, U""}, {4, U"2"}}},
      // More counts than labels: the last label takes the rest.
      {U"\t", U"Kl.Trans\tGr.Trans\r\nA", U"1\t2\t3\r\n", {{0, U"1"}, {1, U"2\t3"}}},
      // A label of no kind is skipped with its count.
      {U"\t", U"Xyz\tKreuzer\r\nA", U"7\t8\r\n", {{4, U"8"}}},
      // A single-space separator drops each line's first character first.
      {U" ", U"Kl.Trans L.Jäger\r\nA", U"10 150\r\n", {{2, U"150"}}},
      {U" ", U"xKl.Trans  L.Jäger\r\nA", U"x10  150\r\n", {{0, U"10"}, {2, U"150"}}},
      // An empty separator makes the whole row one column.
      {U"", U"Kreuzer\r\nA", U"9\r\n", {{4, U"9"}}},
      {U"", U"Kreuzer\tRak.\r\nA", U"9\t1\r\n", {}},
      // Both spellings of the solar satellite; the later column wins.
      {U"\t", U"Sol. Sat\tSol.Sat\r\nA", U"1\t2\r\n", {{10, U"2"}}},
      // A counts row without any separator gives every separated label the empty count.
      {U"\t", U"Kl.Trans\tKreuzer\r\nA", U"5\r\n", {{0, U""}, {4, U"5"}}},
  };
  for (const Case& c : cases) {
    Members = {};
    ReportData.Separator = c.separator;
    ParseUnitColumns(c.labels, c.counts, 0, FirstRound);
    std::array<Text, kUnitKinds> expected;
    for (const auto& [kind, count] : c.stored) expected[kind] = count;
    EXPECT_EQ(Members[0].StartCounts, expected) << "labels " << c.labels.size();
  }
}

TEST_F(Fleets, LabelsLineEndsAtTheAOfAnz) {
  // No "Bewaff": empty counts for every recognised label. No "Anz.": nothing stored.
  ParseFleets(U"Verteidiger D (1:1:1) Typ\tKreuzer\tRak.\r\nAnz.\t1\t2\r\n", FirstRound);
  EXPECT_EQ(Members[0].StartCounts[4], U"");
  EXPECT_EQ(Members[0].StartCounts[14], U"");
  Members = {};
  ParseFleets(U"Verteidiger D (1:1:1) Typ\tKreuzer\r\nZahl\t1\r\nBewaff.\t1\r\n", FirstRound);
  EXPECT_EQ(Members[0].StartCounts, decltype(Members[0].StartCounts){});
}

}  // namespace
}  // namespace zindral
