// Several messages, one post: battles in time order, the main battle, harvest reports, and the
// series' placeholders, summed from the fixtures' own numbers.

#include "render/series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "parse/language.h"
#include "render/figures.h"
#include "render/render.h"
#include "render_fixture.h"
#include "support/text_helpers.h"

namespace zindral::rendertest {
namespace {

using test::Replaced;

Text Fixture(std::string_view name) { return test::DataText("reports/languages/" + std::string(name) + ".txt"); }

// Every placeholder a single report has, and the series' own that a single report also gives.
constexpr TextView kSingle =
    U"§Datum§|§Zeit§|§Angreifer§|§Verteidiger§|§Sieger_der§|§Beute_Metall§|§Beute_Kristall§|§Beute_Deuterium§|"
    U"§Verluste_Angreifer§|§Verluste_Verteidiger§|§TF_Metall§|§TF_Kristall§|§Mondchance§|§Startrunde§|§Endrunde§|"
    U"§Runden§|§Beute_Gesamt§|§TF_Gesamt§|§Recycler§|§Gewinn_Angreifer§|§Titel§|§Schaden_Gesamt§|"
    U"§Wenn Sieger Angreifer§W§Wenn Ende§§Wenn Mondentstehung§M§Wenn Ende§";

// One report, in every language and shape: the post of the series is the post of the report.
TEST(Series, OneReportIsReadAsAlways) {
  const inirec settings;
  for (const ReportLanguage* language : ReportLanguages) {
    for (std::string_view shape : {"raid", "farm", "alliance", "draw", "defender", "subject"}) {
      const std::string name = std::string(language->code) + "-" + std::string(shape);
      SCOPED_TRACE(name);
      const Series series = ReadSeries(Fixture(name));
      ASSERT_EQ(series.battles.size(), 1u);
      const ReportRun alone = ParseReport(Fixture(name));
      EXPECT_TEXT_EQ(ExpandTemplate(kSingle, alone, settings), ExpandTemplate(kSingle, series, settings));
      // The series' sums of a run alone are its own values.
      EXPECT_TEXT_EQ(ExpandTemplate(U"§Beute_Gesamt§|§Schaden_Gesamt§|§TF_Gesamt§", alone, settings),
                     ExpandTemplate(U"§Serie_Beute_Gesamt§|§Serie_Schaden_Gesamt§|§Serie_TF_Gesamt§", alone, settings));
      EXPECT_TEXT_EQ(U"1|0||", ExpandTemplate(U"§Kaempfe§|§Recyclerberichte§|§Abgebaut_Gesamt§|§Wenn Serie§S§Wenn Ende§",
                                               series, settings));
    }
  }
  // And a text that is no report, as always: one run, nobody in it.
  const Series none = ReadSeries(U"Hallo");
  ASSERT_EQ(none.battles.size(), 1u);
  EXPECT_TRUE(none.mainRun.members[0].Role.empty());
}

// Three battles pasted newest first, in three languages, with two harvest reports and the
// message list's rows between them.
Text ThreeBattles() {
  return U"11-02 07:00:00\tFleet\tIntelligence\r\n"
         U"The 21 recyclers have a total capacity of 420.000. The debris field contains 212.100 metal and "
         U"194.700 crystal. Recycled 212.100 metal and 194.700 crystal.\r\n\r\n" +
         Fixture("en-raid") + U"\r\n" + Fixture("fr-draw") + U"\r\n03-14 22:00:00 Flotte Geheimdienst\r\n"
         U"Die Recycler 11 haben eine Gesamtnutzlast von 220.000. Das Trümmerfeld enthält 234.300 Metall und "
         U"111.900 Kristall. Extrahiert 110.000 Metall und 90.000 Kristall.\r\n" +
         Fixture("de-raid");
}

TEST(Series, BattlesInTimeOrderTheMainOneByDamage) {
  const Series series = ReadSeries(ThreeBattles());
  ASSERT_EQ(series.battles.size(), 3u);
  EXPECT_EQ(series.battles[0].data.Date, U"03-14");  // de-raid
  EXPECT_EQ(series.battles[1].data.Date, U"09-09");  // fr-draw
  EXPECT_EQ(series.battles[2].data.Date, U"11-02");  // en-raid: 8.828.500 damage, the most
  EXPECT_EQ(series.main, 2u);
  EXPECT_EQ(series.harvests.size(), 2u);
  EXPECT_EQ(MainBattle(series, 1), 0u);
  EXPECT_EQ(MainBattle(series, 3), 2u);
  EXPECT_EQ(MainBattle(series, 4), 2u);  // no fourth battle: by damage
  EXPECT_EQ(MainBattle(series, 0), 2u);

  // A report pasted twice counts once.
  EXPECT_EQ(ReadSeries(ThreeBattles() + U"\r\n" + Fixture("de-raid")).battles.size(), 3u);
  EXPECT_EQ(ReadSeries(Fixture("en-raid") + U"\r\n" + Fixture("en-raid")).battles.size(), 1u);

  // No year is written: January after December, and the first half of the year with it.
  const Text turn = Replaced(Replaced(Replaced(ThreeBattles(), U"At 11-02", U"At 01-02"), U"A 09-09", U"A 12-30"),
                             U"um 03-14", U"um 06-15");
  const Series year = ReadSeries(turn);
  ASSERT_EQ(year.battles.size(), 3u);
  EXPECT_EQ(year.battles[0].data.Date, U"12-30");
  EXPECT_EQ(year.battles[1].data.Date, U"01-02");
  EXPECT_EQ(year.battles[2].data.Date, U"06-15");
}

// The condensed text: every message in time order, the harvests between the battles they
// followed, each battle condensed as it is alone; a harvest whose row was not copied comes last.
TEST(Series, CondensedInTimeOrder) {
  const auto condensed = [](const Text& text) {
    ReportRun run;
    return ProcessReport(text, run);
  };
  const auto joined = [](const Series& series) {
    Text text;
    for (const TextView piece : SeriesCondensed(series)) text += piece;
    return text;
  };
  const Text german = U"Die Recycler 11 haben eine Gesamtnutzlast von 220.000. Das Trümmerfeld enthält 234.300 "
                      U"Metall und 111.900 Kristall. Extrahiert 110.000 Metall und 90.000 Kristall.";
  const Text english = U"The 21 recyclers have a total capacity of 420.000. The debris field contains 212.100 metal "
                       U"and 194.700 crystal. Recycled 212.100 metal and 194.700 crystal.";
  EXPECT_TEXT_EQ(condensed(Fixture("de-raid")) + U"\r\n" + german + U"\r\n" + condensed(Fixture("fr-draw")) + U"\r\n" +
                     condensed(Fixture("en-raid")) + U"\r\n" + english,
                 joined(ReadSeries(ThreeBattles())));
  EXPECT_TEXT_EQ(condensed(Fixture("en-raid")) + U"\r\n" + german,
                 joined(ReadSeries(german + U"\r\n" + Fixture("en-raid"))));
  // One report: its condensed report, whatever it is.
  for (const Text& text : {Fixture("it-farm"), Text(U"Hallo")}) {
    EXPECT_TEXT_EQ(condensed(text), joined(ReadSeries(Text(text))));
  }
}

TEST(Series, PlaceholdersAddUpTheBattlesAndHarvests) {
  const inirec settings;
  Series series = ReadSeries(ThreeBattles());
  const struct {
    TextView token;
    TextView value;
  } cases[] = {
      {U"§Kaempfe§", U"3"},
      {U"§Recyclerberichte§", U"2"},
      {U"§Abgebaut_Metall§", U"322.100"},
      {U"§Abgebaut_Kristall§", U"284.700"},
      {U"§Abgebaut_Gesamt§", U"606.800"},
      {U"§Serie_Beute_Metall§", U"1.616.850"},
      {U"§Serie_Beute_Kristall§", U"831.900"},
      {U"§Serie_Beute_Deuterium§", U"337.120"},
      {U"§Serie_Beute_Gesamt§", U"2.785.870"},
      {U"§Serie_Verluste_Angreifer§", U"5.820.000"},
      {U"§Serie_Verluste_Verteidiger§", U"17.533.500"},
      {U"§Serie_Schaden_Gesamt§", U"23.353.500"},
      {U"§Serie_TF_Gesamt§", U"1.908.900"},
      {U"§Treibstoff§", U"50.000"},
      // Loot and harvest less the attacker's losses and the fuel.
      {U"§Serie_Gewinn_Angreifer§", U"-2.477.330"},
      // The single report's placeholders speak of the main battle.
      {U"§Datum§ §Titel§ §Beute_Gesamt§", U"11-02 Stormcrow vs. Mister Blue 2.087.625"},
      {U"§Wenn Serie§S§Kaempfe§§Wenn Ende§", U"S3"},
      // The other battles, in time order, in the main battle's words.
      {U"§Kurzberichte§",
       U"03-14 21:07:55 · Nachtfalke vs. Gorbag · The attacker · Loot 698.245 · Losses 996.000 / 6.466.000 · "
       U"Debris 346.200\r\n"
       U"09-09 09:09:19 · Duguesclin vs. Carcassonne · Nobody · Loot 0 · Losses 3.853.000 / 3.210.000 · "
       U"Debris 1.155.900"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EncodeUtf8(c.token));
    EXPECT_TEXT_EQ(c.value, ExpandTemplate(c.token, series, settings, 50'000));
  }
  // Without a harvest report the whole debris field counts, and no fuel is none.
  const Text withoutHarvests =
      Fixture("en-raid") + U"\r\n" + Fixture("fr-draw") + U"\r\n" + Fixture("de-raid");
  const Series fought = ReadSeries(withoutHarvests);
  EXPECT_TEXT_EQ(U"-1.125.230||", ExpandTemplate(U"§Serie_Gewinn_Angreifer§|§Treibstoff§|§Abgebaut_Gesamt§",
                                                 fought, settings));
  // A battle without its loss lines: what the losses add up to is not known, nor the profit.
  const Text cut = Fixture("de-raid");
  const Series lossless =
      ReadSeries(cut.substr(0, cut.find(U"Der Angreifer hat insgesamt")) + U"\r\n" + Fixture("en-raid"));
  ASSERT_EQ(lossless.battles.size(), 2u);
  EXPECT_TEXT_EQ(U"||2.785.870", ExpandTemplate(U"§Serie_Verluste_Angreifer§|§Serie_Gewinn_Angreifer§|"
                                                U"§Serie_Beute_Gesamt§",
                                                lossless, settings));

  // Another main battle: its values, and the short lines in its words.
  ChooseMainBattle(series, 1);
  EXPECT_TEXT_EQ(U"03-14\r\n"
                 U"09-09 09:09:19 · Duguesclin vs. Carcassonne · Niemand · Beute 0 · Verluste 3.853.000 / 3.210.000 · "
                 U"TF 1.155.900\r\n"
                 U"11-02 06:45:10 · Stormcrow vs. Mister Blue · Der Angreifer · Beute 2.087.625 · "
                 U"Verluste 971.000 / 7.857.500 · TF 406.800",
                 ExpandTemplate(U"§Datum§\r\n§Kurzberichte§", series, settings));
}

// Held-out battles as players paste them: 2 to 6 of the fixtures, newest first or shuffled, with
// 0 to 3 harvest reports among them. The series adds up what each battle gives alone, chooses
// the battle with the most damage, and lists the others in time order.
TEST(Series, AnyPasteAddsUpItsBattles) {
  const inirec settings;
  struct Alone {
    Text text, when;  // "MM-DD HH:MM:SS"
    uint64_t month = 0, loot = 0, damage = 0, debris = 0;
    std::optional<uint64_t> lost;  // the attacker's losses; none without the loss line
  };
  std::vector<Alone> battles;
  for (const ReportLanguage* language : ReportLanguages) {
    for (std::string_view shape : {"raid", "farm", "alliance", "draw", "defender", "subject"}) {
      Alone a;
      a.text = Fixture(std::string(language->code) + "-" + std::string(shape));
      const ReportRun run = ParseReport(Text(a.text));
      a.when = ExpandTemplate(U"§Datum§ §Zeit§", run, settings);
      a.month = static_cast<uint64_t>((a.when[0] - U'0') * 10 + (a.when[1] - U'0'));
      a.loot = ReportNumber(FigureValue(Figure::LootTotal, run)).value();
      a.damage = ReportNumber(FigureValue(Figure::DamageTotal, run)).value();
      a.debris = ReportNumber(FigureValue(Figure::DebrisTotal, run)).value();
      a.lost = ReportNumber(run.data.LossesAttacker);
      battles.push_back(std::move(a));
    }
  }
  std::mt19937 random(2026);
  const auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
  for (int paste = 0; paste < 300; ++paste) {
    // Battles of different times: the same battle in two languages is two reports of one time.
    std::vector<const Alone*> chosen;
    const size_t count = 2 + below(5);
    while (chosen.size() < count) {
      const Alone* a = &battles[below(battles.size())];
      if (std::none_of(chosen.begin(), chosen.end(), [&](const Alone* b) { return b->when == a->when; })) {
        chosen.push_back(a);
      }
    }
    // Time order: when December and January both occur, January to June come after December.
    const bool turn = std::any_of(chosen.begin(), chosen.end(), [](const Alone* a) { return a->month == 12; }) &&
                      std::any_of(chosen.begin(), chosen.end(), [](const Alone* a) { return a->month == 1; });
    const auto later = [&](const Alone* a) { return Text(turn && a->month <= 6 ? U"1" : U"0") + a->when; };
    std::vector<const Alone*> inTime = chosen;
    std::sort(inTime.begin(), inTime.end(), [&](const Alone* a, const Alone* b) { return later(a) < later(b); });
    std::vector<Text> messages;
    if (below(2) == 0) {
      for (auto a = inTime.rbegin(); a != inTime.rend(); ++a) messages.push_back((*a)->text);  // newest first
    } else {
      for (const Alone* a : chosen) messages.push_back(a->text);  // in any order
    }
    const size_t harvests = below(4);
    uint64_t harvested = 0;
    for (size_t i = 0; i < harvests; ++i) {
      const uint64_t metal = 1000 * (1 + below(900)), crystal = 1000 * below(900);
      harvested += metal + crystal;
      const Text m = ReportNumberText(metal), c = ReportNumberText(crystal);
      messages.insert(messages.begin() + static_cast<std::ptrdiff_t>(below(messages.size() + 1)),
                      i % 2 == 0 ? U"The 40 recyclers have a total capacity of 800.000. The debris field contains " + m +
                                       U" metal and " + c + U" crystal. Recycled " + m + U" metal and " + c + U" crystal."
                                 : U"Die Recycler 40 haben eine Gesamtnutzlast von 800.000. Das Trümmerfeld enthält " +
                                       m + U" Metall und " + c + U" Kristall. Extrahiert " + m + U" Metall und " + c +
                                       U" Kristall.");
    }
    Text text;
    for (const Text& message : messages) text += message + U"\r\n";
    const Series series = ReadSeries(std::move(text));

    uint64_t loot = 0, damage = 0, debris = 0, lost = 0;
    bool lossesKnown = true;
    const Alone* main = inTime.front();
    for (const Alone* a : inTime) {
      loot += a->loot;
      damage += a->damage;
      debris += a->debris;
      lossesKnown = lossesKnown && a->lost.has_value();
      lost += a->lost.value_or(0);
      if (a->damage > main->damage) main = a;
    }
    Text shortTimes;
    for (const Alone* a : inTime) {
      if (a != main) shortTimes += a->when + U"|";
    }
    const uint64_t gain = loot + (harvests > 0 ? harvested : debris);
    const Text profit =
        !lossesKnown ? Text() : gain >= lost ? ReportNumberText(gain - lost) : ReportNumberText(lost - gain, true);
    const Text expected = ReportNumberText(count) + U"|" + ReportNumberText(harvests) + U"|" +
                          ReportNumberText(loot) + U"|" + ReportNumberText(damage) + U"|" +
                          ReportNumberText(debris) + U"|" + (harvests > 0 ? ReportNumberText(harvested) : Text()) +
                          U"|" + profit + U"|" + main->when;
    SCOPED_TRACE("paste " + std::to_string(paste));
    EXPECT_TEXT_EQ(expected, ExpandTemplate(U"§Kaempfe§|§Recyclerberichte§|§Serie_Beute_Gesamt§|§Serie_Schaden_Gesamt§|"
                                            U"§Serie_TF_Gesamt§|§Abgebaut_Gesamt§|§Serie_Gewinn_Angreifer§|"
                                            U"§Datum§ §Zeit§",
                                            series, settings));
    // The short lines: every battle but the main one, in time order.
    Text times;
    const Text lines = ExpandTemplate(U"§Kurzberichte§", series, settings);
    for (size_t at = 0; at < lines.size(); at = lines.find(U"\r\n", at) == Text::npos ? lines.size()
                                                                                   : lines.find(U"\r\n", at) + 2) {
      times += lines.substr(at, 14) + U"|";
    }
    EXPECT_TEXT_EQ(shortTimes, times);
  }
}

// A harvest report alone: its values, and the battle's placeholders empty.
TEST(Series, AHarvestReportAlone) {
  const inirec settings;
  const Series series = ReadSeries(
      U"The 21 recyclers have a total capacity of 420.000. The debris field contains 212.100 metal and 194.700 "
      U"crystal. Recycled 212.100 metal and 194.700 crystal.");
  EXPECT_TRUE(series.battles.empty());
  EXPECT_TEXT_EQ(U"0|1|406.800||Niemand|S",
                 ExpandTemplate(U"§Kaempfe§|§Recyclerberichte§|§Abgebaut_Gesamt§|§Datum§|§Sieger_der§|"
                                U"§Wenn Serie§S§Wenn Ende§",
                                series, settings));
}

}  // namespace
}  // namespace zindral::rendertest
