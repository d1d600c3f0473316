// The processing run: sections, the condensed report and the reset between runs.

#include <gtest/gtest.h>

#include "parse/report.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

using test::Lines;

// A battle of two rounds. A header line comes first, then the first round's attacker and defender
// blocks of tab-separated rows and the line after which the fleets fire. The last round follows,
// in which the defender only shows "Vernichtet", and then the winner's line.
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

// The cuts are traced on kWorkedReport. The header ends at the first "Angreifer" and the first
// round runs up to the "Die angreifende Flotte" line. The last round starts at the last
// "Angreifer" and ends in front of "Der ". The condensed report is header, first round, banner,
// last round and result, in that order.
TEST(ProcessReport, CutsTheWorkedReportIntoItsSections) {
  ReportRun run;
  const Text condensed = ProcessReport(kWorkedReport, run);
  // The separator is the character right after "Typ", here the tab.
  EXPECT_EQ(run.data.Separator, U"\t");
  EXPECT_EQ(run.data.HeaderText, Lines({U"Kampf um 11-25 14:39:26"}));
  EXPECT_EQ(run.data.Date, U"11-25");
  EXPECT_EQ(run.data.Time, U"14:39:26");
  const Text firstRound = Lines({U"Angreifer Alpha (1:2:3)", U"Typ\tKl.Trans", U"Anz.\t10", U"Bewaff.\t5",
                                 U"Verteidiger Beta (4:5:6)", U"Typ\tRak.", U"Anz.\t3", U"Bewaff.\t80"});
  const Text lastRound = Lines({U"Angreifer Alpha (1:2:3)", U"Typ\tKl.Trans", U"Anz.\t10", U"Bewaff.\t5",
                                U"Verteidiger Beta (4:5:6)", U"Vernichtet"});
  EXPECT_EQ(run.data.FirstRoundText, firstRound);
  EXPECT_EQ(run.data.LastRoundText, lastRound);
  EXPECT_EQ(run.data.ResultText, Lines({U"Der Angreifer hat die Schlacht gewonnen!"}));
  EXPECT_EQ(condensed, Lines({U"Kampf um 11-25 14:39:26"}) + firstRound + U"=== Knall Bumm Peng ===\r\n\r\n" +
                           lastRound + Lines({U"Der Angreifer hat die Schlacht gewonnen!"}));

  // Members fill the slots in the order they appear. The counts are indexed by ship type:
  // "Kl.Trans" lands at 0 and "Rak." at 14.
  EXPECT_EQ(run.members[0].Role, U"Angreifer");
  EXPECT_EQ(run.members[0].Name, U"Alpha");
  EXPECT_EQ(run.members[0].StartCounts[0], U"10");
  EXPECT_EQ(run.members[0].EndCounts[0], U"10");
  EXPECT_EQ(run.members[1].Role, U"Verteidiger");
  EXPECT_EQ(run.members[1].Coords, U"4:5:6");
  EXPECT_EQ(run.members[1].StartCounts[14], U"3");
  EXPECT_FALSE(run.members[1].DestroyedAtStart);
  // DestroyedAtEnd comes from the "Vernichtet" in the last round, while the first round still
  // lists the defender's ships.
  EXPECT_TRUE(run.members[1].DestroyedAtEnd);
  // A slot with an empty Role is unused.
  EXPECT_EQ(run.members[2].Role, U"");
  EXPECT_EQ(run.data.Winner, U"Angreifer");
}

// With no input every cut is empty and the condensed report is the banner alone; Winner and
// MoonChance keep their defaults.
TEST(ProcessReport, EmptyReportGivesTheBannerAlone) {
  ReportRun run;
  EXPECT_EQ(ProcessReport(U"", run), U"=== Knall Bumm Peng ===\r\n\r\n");
  EXPECT_EQ(run.data.Separator, U"");
  EXPECT_EQ(run.data.Date, U"");
  EXPECT_EQ(run.data.Time, U"");
  EXPECT_EQ(run.data.ResultText, U"");
  EXPECT_EQ(run.data.Winner, U"Niemand");
  EXPECT_EQ(run.data.MoonChance, U"0 %");
}

TEST(ProcessReport, MissingMarkersDegradeAsTheCutsSay) {
  ReportRun run;
  // No "Angreifer": empty header, the whole report is the body and, with no result text, the
  // result section too; no "Typ": the separator is the third character.
  const Text report = U"xyZ um 11-25 12:34:56 Rest";
  EXPECT_EQ(ProcessReport(report, run), U"=== Knall Bumm Peng ===\r\n\r\n" + report);
  EXPECT_EQ(run.data.HeaderText, U"");
  EXPECT_EQ(run.data.Separator, U"Z");
  EXPECT_EQ(run.data.FirstRoundText, U"");
  EXPECT_EQ(run.data.LastRoundText, U"");  // no "Der " to end it
  EXPECT_EQ(run.data.ResultText, report);

  ProcessReport(U"Datum 11-25 um 12:34:56 Angreifer ", run);
  EXPECT_EQ(run.data.Date, U"11-25");  // the "um" inside "Datum" counts
  EXPECT_EQ(run.data.Time, U"12:34:56");
  EXPECT_EQ(run.data.Separator, U"t");

  ProcessReport(U"Typ", run);  // "Typ" at the very end: no separator
  EXPECT_EQ(run.data.Separator, U"");
  // Too short to have a third character, so the separator is empty.
  ProcessReport(U"ab", run);
  EXPECT_EQ(run.data.Separator, U"");
}

TEST(ProcessReport, LastRoundAndResultMayOverlap) {
  ReportRun run;
  // The result marker stands in front of the "Der " that ends the last round, so that stretch
  // appears twice in the condensed report.
  const Text report = U"Angreifer A Die angreifende Flotte Angreifer B Die Schlacht endet. Der Rest";
  const Text condensed = ProcessReport(report, run);
  EXPECT_EQ(run.data.LastRoundText, U"Angreifer B Die Schlacht endet. ");
  EXPECT_EQ(run.data.ResultText, U"Die Schlacht endet. Der Rest");
  // The header is empty because the report opens with "Angreifer". The first round, "Angreifer A
  // ", stops in front of "Die angreifende Flotte".
  EXPECT_EQ(condensed, U"Angreifer A === Knall Bumm Peng ===\r\n\r\nAngreifer B Die Schlacht endet. "
                       U"Die Schlacht endet. Der Rest");
}

// The attacker's win line is chosen although a defender's win line stands first; ResultText starts
// at it.
TEST(ProcessReport, AttackerWinTakesPrecedenceWhereverItStands) {
  ReportRun run;
  ProcessReport(U"Angreifer x Der Verteidiger hat die Schlacht gewonnen. Der Angreifer hat die Schlacht gewonnen.",
                run);
  EXPECT_EQ(run.data.ResultText, U"Der Angreifer hat die Schlacht gewonnen.");
  EXPECT_EQ(run.data.Winner, U"Angreifer");
}

// The first run fills loot, debris and moon text. The second run has no result section and only
// one member, and must find all of these cleared rather than left over.
TEST(ProcessReport, ASecondRunKeepsNothingOfTheFirst) {
  ReportRun run;
  ProcessReport(kWorkedReport + Lines({U"Er erbeutet", U"1 Metall, 2 Kristall und 3 Deuterium.",
                                       U"Auf diesen Raumkoordinaten liegen nun 4 Metall und 5 Kristall.",
                                       U"Die enormen Mengen"}), run);
  ASSERT_EQ(run.data.LootMetal, U"1");
  ASSERT_EQ(run.data.DebrisCrystal, U"5");
  ASSERT_FALSE(run.data.MoonText.empty());
  ProcessReport(U"Verteidiger Solo (9:9:9) Die angreifende Flotte", run);
  EXPECT_EQ(run.data.LootMetal, U"");
  EXPECT_EQ(run.data.DebrisCrystal, U"");
  EXPECT_TRUE(run.data.MoonText.empty());
  EXPECT_EQ(run.members[0].Role, U"Verteidiger");
  // The solo defender has no "Typ" rows, so its first count is empty, and slot 1 is an unused slot
  // again with DestroyedAtEnd false.
  EXPECT_EQ(run.members[0].StartCounts[0], U"");
  EXPECT_FALSE(run.members[1].DestroyedAtEnd);
  EXPECT_EQ(run.members[1].Role, U"");
}

}  // namespace
}  // namespace zindral
