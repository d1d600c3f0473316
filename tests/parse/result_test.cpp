// The battle result read from the result section.

#include <gtest/gtest.h>

#include "parse/report.h"
#include "parse/result.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

using test::Lines;

TEST(ParseResult, WorkedAndOddSections) {
  ReportRun run;
  struct Case {
    Text section;
    Text winner, lootMetal, lootCrystal, lootDeuterium, lossesAttacker, lossesDefender, debrisMetal, debrisCrystal,
        moonChance;
    bool moon;
  };
  const Case cases[] = {
      {Lines({U"Der Angreifer hat die Schlacht gewonnen! Er erbeutet",
              U"12.345 Metall, 6.789 Kristall und 1.234 Deuterium.",
              U"Der Angreifer hat insgesamt 12.000 Units verloren.",
              U"Der Verteidiger hat insgesamt 3.000 Units verloren.",
              U"Auf diesen Raumkoordinaten liegen nun 1.200 Metall und 900 Kristall.",
              U"Die Chance einer Mondentstehung beträgt 12 %"}),
       U"Angreifer", U"12.345", U"6.789", U"1.234", U"12.000", U"3.000", U"1.200", U"900", U"12 %", false},
      // The odd sections give the cuts' results.
      {U"", U"Niemand", U"", U"", U"", U"", U"", U"", U"", U"0 %", false},
      // No line break in the loot passage: only its first character goes.
      {U"Er erbeutet 12.345 Metall, 6.789 Kristall und 1.234 Deuterium.", U"Niemand", U"beutet", U"6.789",
       U"1.234", U"", U"", U"", U"", U"0 %", false},
      // "Deuterium" in front of "erbeutet": the loot cut is empty.
      {U"Deuterium Er erbeutet 1 Metall", U"Niemand", U"", U"", U"", U"", U"", U"", U"", U"0 %", false},
      // The first "hat" right behind the first space: empty winner.
      {U"Der hat die Schlacht gewonnen", U"", U"", U"", U"", U"", U"", U"", U"", U"0 %", false},
      // No "Kristall.": losses and debris empty though the debris marker is there.
      {U"insgesamt 5 Units Auf diesen Raumkoordinaten liegen nun 1 Metall und 2 Kristall",
       U"Niemand", U"", U"", U"", U"", U"", U"", U"", U"0 %", false},
      // Moon chance: "%" in front of "beträgt " gives empty; without "beträgt " it starts at 8.
      {U"5 % Mondentstehung beträgt 7 %", U"Niemand", U"", U"", U"", U"", U"", U"", U"", U"", false},
      {U"Mondentstehung: 20 %", U"Niemand", U"", U"", U"", U"", U"", U"", U"", U"stehung: 20 %", false},
      {U"Die enormen Mengen", U"Niemand", U"", U"", U"", U"", U"", U"", U"", U"0 %", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EncodeUtf8(c.section));
    run.data = {};
    run.data.LineBreak = U"\r\n";
    ParseResult(c.section, run.data);
    EXPECT_EQ(run.data.Winner, c.winner);
    EXPECT_EQ(run.data.LootMetal, c.lootMetal);
    EXPECT_EQ(run.data.LootCrystal, c.lootCrystal);
    EXPECT_EQ(run.data.LootDeuterium, c.lootDeuterium);
    EXPECT_EQ(run.data.LossesAttacker, c.lossesAttacker);
    EXPECT_EQ(run.data.LossesDefender, c.lossesDefender);
    EXPECT_EQ(run.data.DebrisMetal, c.debrisMetal);
    EXPECT_EQ(run.data.DebrisCrystal, c.debrisCrystal);
    EXPECT_EQ(run.data.MoonChance, c.moonChance);
    EXPECT_EQ(!run.data.MoonText.empty(), c.moon);
  }
}

}  // namespace
}  // namespace zindral
