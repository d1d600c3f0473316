// Reports in a known language: how the header is found, how a result line's numbers are matched,
// and the shapes a copied report takes besides the usual one. Every language's reports end to end
// are in tests/render/languages_test.cpp.

#include "parse/known_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "parse/codec.h"
#include "parse/report.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

using test::Lines;
using test::Replaced;

TEST(MatchPattern, NumbersByTheirWords) {
  const struct {
    TextView pattern;
    TextView line;
    std::optional<std::array<Text, 3>> numbers;
  } cases[] = {
      {U"# Metall, # Kristall und # Deuterium", U"60.225 Metall 40.105 Kristall und 15.388 Deuterium",
       std::array<Text, 3>{U"60.225", U"40.105", U"15.388"}},
      {U"# Metall, # Kristall und # Deuterium", U"12.345 Metall, 6.789 Kristall und 1.234 Deuterium.",
       std::array<Text, 3>{U"12.345", U"6.789", U"1.234"}},
      {U"# Metall, # Kristall und # Deuterium", U"Er erbeutet 0 Metall 0 Kristall und 0 Deuterium",
       std::array<Text, 3>{U"0", U"0", U"0"}},
      // A number begins a word: no piece of a bigger number, nor the digits of a damaged one.
      {U"# Metall, # Kristall und # Deuterium", U"(1.000.000 Metall 2 Kristall und 3 Deuterium",
       std::array<Text, 3>{U"1.000.000", U"2", U"3"}},
      {U"# Metall, # Kristall und # Deuterium", U"x1.000.000 Metall 2 Kristall und 3 Deuterium", std::nullopt},
      {U"# Metall, # Kristall und # Deuterium", U"412O350 Metall 2 Kristall und 3 Deuterium", std::nullopt},
      {U"# metal, # crystal, and # deuterium", U"5 metal 6 crystal, and 7 deuterium",
       std::array<Text, 3>{U"5", U"6", U"7"}},
      {U"# metal, # crystal, and # deuterium", U"5 metal; 6 crystal, and 7 deuterium", std::nullopt},
      // A full stop behind a number ends the sentence, not the number.
      {U"La probabilité pour qu'une lune soit créée est de #", U"La probabilité pour qu'une lune soit créée est de 20.",
       std::array<Text, 3>{U"20", U"", U""}},
      {U"Der Angreifer hat insgesamt # Units verloren", U"Der Angreifer hat insgesamt Units verloren.", std::nullopt},
      {U"# métal et # cristal flottent désormais à ces coordonnées",
       U"1 2 3 métal 4 métal et 9.900 cristal flottent désormais à ces coordonnées.",
       std::array<Text, 3>{U"4", U"9.900", U""}},
      {U"# Metall, # Kristall und # Deuterium", U"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EncodeUtf8(c.line));
    const auto found = MatchPattern(c.pattern, c.line);
    ASSERT_EQ(found.has_value(), c.numbers.has_value());
    if (!found) continue;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Text((*found)[i]), (*c.numbers)[i]);
  }
}

TEST(FindReportHeader, TheFirstKnownHeaderWhereverItStands) {
  const struct {
    TextView text;
    std::string_view language;  // empty: none
    size_t at;
    TextView date, time;
  } cases[] = {
      {U"Folgende Flotten stehen sich um 11-25 14:39:26 gegenüber:\r\n", "de", 0, U"11-25", U"14:39:26"},
      {U"Folgende Flotten standen sich am 01-02 03:04:05 gegenüber:", "de", 0, U"01-02", U"03:04:05"},
      {U"Kampfbericht [2:150:4] (V:46.500,A:0)\r\n\r\nFolgende Flotten stehen sich um 11-25 14:39:26 gegenüber:",
       "de", 41, U"11-25", U"14:39:26"},
      {U"On 12-31 23:59:59 the following fleets met in battle::", "en", 0, U"12-31", U"23:59:59"},
      {U"x At 12-31 23:59:59 the following fleets met in battle:", "en", 2, U"12-31", U"23:59:59"},
      {U"A 12-31 23:59:59 les flottes suivantes étaient présentes::", "fr", 0, U"12-31", U"23:59:59"},
      {U"Le seguenti flotte sono una di fronte all`altra il: 06-30 05:55:05:", "it", 0, U"06-30", U"05:55:05"},
      {U"Дата/Время: 11-07 07:07:07 . Произошёл бой между следующими флотами:", "ru", 0, U"11-07", U"07:07:07"},
      // The earliest of several, whatever their languages.
      {U"A 01-01 00:00:00 les flottes suivantes étaient présentes:: At 02-02 00:00:00 the following fleets met in battle::",
       "fr", 0, U"01-01", U"00:00:00"},
      // Not a header: no date, a wrong date, the rest of the line another.
      {U"A A A 11-25 14:39:26 gegenüber", "", 0, U"", U""},
      {U"At 1-25 14:39:26 the following fleets met in battle::", "", 0, U"", U""},
      {U"At 11-25 14:39:26 the fleets met", "", 0, U"", U""},
      {U"Zu folgender Zeit um 11-25 14:39:26 trafen die folgenden Flotten aufeinander:", "", 0, U"", U""},
      {U"", "", 0, U"", U""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EncodeUtf8(c.text));
    const std::optional<ReportHeader> header = FindReportHeader(c.text);
    ASSERT_EQ(header.has_value(), !c.language.empty());
    if (!header) continue;
    EXPECT_EQ(header->language->code, c.language);
    EXPECT_EQ(header->at, c.at);
    EXPECT_EQ(header->date, c.date);
    EXPECT_EQ(header->time, c.time);
  }
}

// Every header of every language's table is found as that language's, a subject line above it
// or not: no language's header hides another's.
TEST(FindReportHeader, EveryHeaderOfTheTable) {
  for (const ReportLanguage* language : ReportLanguages) {
    for (const TextView pattern : language->headers) {
      if (pattern.empty()) continue;
      SCOPED_TRACE(EncodeUtf8(pattern));
      Text header(pattern);
      header.replace(header.find(kDateTimeMark), kDateTimeMark.size(), U"12-31 23:59:58");
      for (const Text& text : {header, U"Betreff\r\n\r\n" + header + U"\r\n"}) {
        const std::optional<ReportHeader> found = FindReportHeader(text);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->language, language);
        EXPECT_EQ(found->date, U"12-31");
        EXPECT_EQ(found->time, U"23:59:58");
      }
    }
  }
}

// A small English raid; the shapes below change one thing each.
const Text kRaid = Lines({
    U"At 11-25 14:39:26 the following fleets met in battle::",
    U"", U"", U"",
    U"Attacker Bob (the 2nd) ([1:2:3])",
    U"Weapons: 100% Shields: 90% Armour: 80%",
    U"Type\tS.Cargo\tBattleship",
    U"Total\t10\t1.500",
    U"Weapons\t5\t1.000",
    U"Shields\t10\t200",
    U"Armour\t400\t60.000",
    U"", U"",
    U"Defender Alice ([4:5:6])",
    U"Weapons: 0% Shields: 0% Armour: 0%",
    U"Type\tR.Launcher",
    U"Total\t3",
    U"Weapons\t80",
    U"Shields\t20",
    U"Armour\t200",
    U"", U"",
    U"The attacking fleet fires 1.510 times with a total firepower of 1.500.050 at the defender. The defending shields absorb 60 damage",
    U"In total, the defending fleet fires 3 times with a total firepower of 240 at the attacker. The attackers shields absorb 240 damage",
    U"", U"",
    U"Attacker Bob (the 2nd) ([1:2:3])",
    U"Type\tS.Cargo\tBattleship",
    U"Total\t10\t1.500",
    U"Weapons\t5\t1.000",
    U"Shields\t10\t200",
    U"Armour\t400\t60.000",
    U"", U"",
    U"Defender Alice ([4:5:6])",
    U"destroyed",
    U"",
    U"The attacker has won the battle!",
    U"He captured",
    U"100 metal 50 crystal, and 25 deuterium",
    U"", U"", U"",
    U"The attacker lost a total of 0 units.",
    U"The defender lost a total of 6.000 units.",
    U"At these space coordinates now float 0 metal and 0 crystal.",
});

struct Values {
  Text name, coords, startCargo, endCargo, loot, losses, winner;
  bool destroyed;
  uint64_t rounds;
};

Values Read(const Text& report, ReportRun& run) {
  ProcessReport(report, run);
  const TKBMember& a = run.members[0];
  return {a.Name,
          a.Coords,
          a.StartCounts[0],
          a.EndCounts[5],
          run.data.LootMetal + U"/" + run.data.LootCrystal + U"/" + run.data.LootDeuterium,
          run.data.LossesAttacker + U"/" + run.data.LossesDefender,
          run.data.Winner,
          run.members[1].DestroyedAtEnd,
          ReportRounds(run)};
}

Values Read(const Text& report) {
  ReportRun run;
  return Read(report, run);
}

void ExpectSame(const Values& a, const Values& b) {
  EXPECT_EQ(EncodeUtf8(a.name), EncodeUtf8(b.name));
  EXPECT_EQ(a.coords, b.coords);
  EXPECT_EQ(a.startCargo, b.startCargo);
  EXPECT_EQ(a.endCargo, b.endCargo);
  EXPECT_EQ(EncodeUtf8(a.loot), EncodeUtf8(b.loot));
  EXPECT_EQ(EncodeUtf8(a.losses), EncodeUtf8(b.losses));
  EXPECT_EQ(a.winner, b.winner);
  EXPECT_EQ(a.destroyed, b.destroyed);
  EXPECT_EQ(a.rounds, b.rounds);
}

TEST(KnownReport, ReadsTheSmallRaid) {
  ReportRun run;
  const Values v = Read(kRaid, run);
  EXPECT_EQ(run.data.Language, &English);
  ExpectSame(v, {U"Bob (the 2nd)", U"[1:2:3]", U"10", U"1.500", U"100/50/25", U"0/6.000", U"Angreifer", true, 1});
}

TEST(KnownReport, ReadsTheShapesACopyTakes) {
  const Values usual = Read(kRaid);
  const struct {
    const char* shape;
    Text report;
  } shapes[] = {
      {"line feeds alone", Replaced(kRaid, U"\r\n", U"\n")},
      {"blanks around lines and cells", Replaced(Replaced(kRaid, U"\t", U" \t "), U"\r\n", U" \r\n  ")},
      {"the loot on the winner's line", Replaced(kRaid, U"battle!\r\nHe captured\r\n", U"battle! He captured ")},
      {"tech lines in every round", Replaced(kRaid, U"([1:2:3])\r\nType", U"([1:2:3])\r\nWeapons: 1% Shields: 1% Armour: 1%\r\nType")},
      {"a subject line", U"Combat Report [4:5:6] (D:6.000,A:0)\r\n\r\n" + kRaid},
  };
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.shape);
    ExpectSame(Read(s.report), usual);
  }
}

TEST(KnownReport, TenParticipantsAtMost) {
  ReportRun run;
  Text slots;
  for (int i = 0; i < 12; ++i) slots += U"Attacker A" + Text(1, U'a' + i) + U" ([1:1:1])\r\nType\tS.Cargo\r\nTotal\t1\r\n\r\n";
  ProcessReport(U"At 11-25 14:39:26 the following fleets met in battle::\r\n" + slots +
                U"Defender D ([2:2:2])\r\nType\tR.Launcher\r\nTotal\t5\r\n\r\nThe defender has won the battle!", run);
  EXPECT_EQ(run.members[9].Name, U"Aj");
  EXPECT_EQ(run.members[9].EndBlock, run.members[9].StartBlock);  // no rounds: the last round is the first
  EXPECT_EQ(run.data.Winner, U"Verteidiger");
  EXPECT_EQ(ReportRounds(run), 0u);
}

TEST(KnownReport, ATruncatedReportGivesWhatItHolds) {
  ReportRun run;
  const Text cut = kRaid.substr(0, kRaid.find(U"The attacker has won"));
  const Text& condensed = ProcessReport(cut, run);
  EXPECT_EQ(run.members[0].Name, U"Bob (the 2nd)");
  EXPECT_TRUE(run.members[1].DestroyedAtEnd);
  EXPECT_EQ(run.data.Winner, U"Niemand");
  EXPECT_TRUE(run.data.LootMetal.empty());
  EXPECT_TRUE(run.data.ResultText.empty());
  EXPECT_TRUE(TextView(condensed).ends_with(U"destroyed\r\n\r\n"));
  // Only a header: nothing but it.
  ProcessReport(U"At 11-25 14:39:26 the following fleets met in battle::", run);
  EXPECT_EQ(run.data.Time, U"14:39:26");
  EXPECT_TRUE(run.members[0].Role.empty());
}

// Cells parted by one or two blanks instead of TABs, as some browsers copy them: the same values
// as with TABs. Labels that hold a blank ("Sol. Sat", "Col. Ship") are known by the table.
TEST(KnownReport, BlanksForTabs) {
  ReportRun run;
  const Text labelsWithBlanks = Replaced(Replaced(kRaid, U"\tS.Cargo", U"\tCol. Ship\tS.Cargo"), U"Total\t10",
                                         U"Total\t2\t10");
  for (const TextView gap : {TextView(U" "), TextView(U"  ")}) {
    SCOPED_TRACE(EncodeUtf8(gap).size());
    ExpectSame(Read(Replaced(kRaid, U"\t", gap)), Read(kRaid));
    ProcessReport(Replaced(labelsWithBlanks, U"\t", gap), run);
    EXPECT_EQ(run.members[0].StartCounts[6], U"2");
    EXPECT_EQ(run.members[0].StartCounts[0], U"10");
    EXPECT_EQ(run.members[0].StartCounts[5], U"1.500");
  }
  // One blank here, two there, blanks and TABs in one line.
  ProcessReport(Replaced(Replaced(kRaid, U"Type\tS.Cargo\tBattleship", U"Type  S.Cargo Battleship"),
                         U"Total\t10\t1.500", U"Total \t10  1.500"), run);
  EXPECT_EQ(run.members[0].StartCounts[0], U"10");
  EXPECT_EQ(run.members[0].StartCounts[5], U"1.500");
  // A label of no kind ends at its blank, and the columns behind it stay paired.
  ProcessReport(Replaced(Replaced(kRaid, U"Type\tS.Cargo\tBattleship", U"Type Xyz S.Cargo Battleship"),
                         U"Total\t10\t1.500", U"Total 7 10 1.500"), run);
  EXPECT_EQ(run.members[0].StartCounts[0], U"10");
  EXPECT_EQ(run.members[0].StartCounts[5], U"1.500");
}

// What a report lacks is said, one sentence each; a whole report says nothing.
TEST(ReportWarnings, NameWhatIsMissing) {
  ReportRun run;
  const Text german = test::DataText("reports/raid.txt");  // read by the marker words
  const struct {
    const char* shape;
    Text report;
    std::vector<Text> warnings;
  } cases[] = {
      {"whole", kRaid, {}},
      {"whole, marker words", german, {}},
      {"cut before the result", kRaid.substr(0, kRaid.find(U"The attacker has won")),
       {U"Warnung: Der Bericht ist unvollständig: das Ergebnis fehlt."}},
      {"cut before the result, marker words", german.substr(0, german.find(U"Der Angreifer hat die Schlacht")),
       {U"Warnung: Der Bericht ist unvollständig: das Ergebnis fehlt."}},
      {"cut before the losses", kRaid.substr(0, kRaid.find(U"The attacker lost")),
       {U"Warnung: Der Bericht ist unvollständig: die Verluste und das Trümmerfeld fehlen."}},
      {"cut before the debris", kRaid.substr(0, kRaid.find(U"At these space")),
       {U"Warnung: Der Bericht ist unvollständig: das Trümmerfeld fehlt."}},
      {"cut before the debris, marker words", german.substr(0, german.find(U"Auf diesen Raumkoordinaten")),
       {U"Warnung: Der Bericht ist unvollständig: das Trümmerfeld fehlt."}},
      {"German rows under an English header", Replaced(Replaced(kRaid, U"Type\t", U"Typ\t"), U"Total\t", U"Anz.\t"),
       {U"Warnung: Einheiten nicht erkannt bei 2 Teilnehmern: die Tabellen sind nicht auf Englisch wie die "
        U"Kopfzeile."}},
      {"one French label", Replaced(kRaid, U"\tS.Cargo", U"\tP.Cargo"),
       {U"Warnung: Einheiten nicht erkannt bei 1 Teilnehmer: die Tabellen sind nicht auf Englisch wie die "
        U"Kopfzeile."}},
      {"German slot lines under an English header",
       Replaced(Replaced(kRaid, U"Attacker ", U"Angreifer "), U"Defender ", U"Verteidiger "),
       {U"Warnung: Kein Teilnehmer erkannt: die Zeilen unter der Kopfzeile sind nicht auf Englisch."}},
      {"no report", U"Hallo Welt", {U"Warnung: Kein Kampfbericht erkannt (kein Teilnehmer)."}},
      {"nothing", U"", {U"Warnung: Kein Kampfbericht erkannt (kein Teilnehmer)."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    ProcessReport(c.report, run);
    const std::vector<Text> warnings = ReportWarnings(run);
    ASSERT_EQ(warnings.size(), c.warnings.size());
    for (size_t i = 0; i < warnings.size(); ++i) EXPECT_EQ(EncodeUtf8(warnings[i]), EncodeUtf8(c.warnings[i]));
  }
}

// A result line whose words are there but a number is not (a letter O for a zero, a comma for
// a full stop) leaves that value empty, keeps the line's other numbers, and is named; the line
// is not taken as missing. In every language, at a line's first number and inside it.
TEST(ReportWarnings, NameDamagedNumbers) {
  ReportRun run;
  for (const ReportLanguage* language : ReportLanguages) {
    const Text whole = test::DataText("reports/languages/" + std::string(language->code) + "-raid.txt");
    ProcessReport(whole, run);
    ASSERT_TRUE(ReportWarnings(run).empty());
    const TReportData good = run.data;
    const struct {
      const char* what;
      TextView value;  // as the whole report gives it
      Text TReportData::*field;
      Text TReportData::*kept;  // another number of the same line
    } cases[] = {
        {"loot", good.LootMetal, &TReportData::LootMetal, &TReportData::LootCrystal},
        {"losses", good.LossesAttacker, &TReportData::LossesAttacker, &TReportData::LossesDefender},
        {"debris", good.DebrisCrystal, &TReportData::DebrisCrystal, &TReportData::DebrisMetal},
    };
    for (const auto& c : cases) {
      for (const auto& [damage, by] : {std::pair<char32_t, char32_t>{U'0', U'O'}, {U'.', U','}}) {
        SCOPED_TRACE(std::string(language->code) + " " + c.what + " " + static_cast<char>(by));
        Text value(c.value);
        const size_t at = value.find(damage);
        if (at == Text::npos) continue;
        value[at] = by;
        // The number where it stands in its line: behind a blank, before one.
        Text damaged = Replaced(whole, U" " + Text(c.value) + U" ", U" " + value + U" ");
        if (damaged == whole) damaged = Replaced(whole, U"\n" + Text(c.value) + U" ", U"\n" + value + U" ");
        ASSERT_NE(damaged, whole);
        ProcessReport(damaged, run);
        EXPECT_EQ(run.data.*c.field, U"");
        EXPECT_EQ(run.data.*c.kept, good.*c.kept);
        const std::vector<Text> warnings = ReportWarnings(run);
        ASSERT_EQ(warnings.size(), 1U);
        EXPECT_TRUE(warnings[0].starts_with(U"Warnung: Keine Zahl im Bericht bei ")) << EncodeUtf8(warnings[0]);
      }
    }
  }
  // By the marker words, a value cut from its line that is no number.
  const Text german = test::DataText("reports/raid.txt");
  ProcessReport(Replaced(german, U"12.345 Metall", U"12.3A5 Metall"), run);
  const std::vector<Text> warnings = ReportWarnings(run);
  ASSERT_EQ(warnings.size(), 1U);
  EXPECT_EQ(EncodeUtf8(warnings[0]), "Warnung: Keine Zahl im Bericht bei Beute Metall: ist er vollständig?");
}

}  // namespace
}  // namespace zindral
