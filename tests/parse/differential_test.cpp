// The processing run against its step-by-step model on many generated reports: marker soups
// that hit every missing-marker and overlap path, real reports cut and spliced at random, and
// generated German battles with a known header, which the line reader reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "parse/language.h"

#include "literal_model.h"
#include "parse/codec.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

using test::Replaced;

const std::vector<Text> kVocabulary = {
    U"Angreifer", U"Angreifer ", U"Verteidiger", U"Verteidiger ", U"Typ", U"Typ\t", U"Typ ", U"Anz.",
    U"Anz.\t", U"Bewaff", U"Bewaff.\t", U"Die angreifende Flotte", U"Die angreifende", U"Die an",
    U"Der ", U"Der Angreifer hat die Schlacht gewonnen", U"Der Verteidiger hat die Schlacht gewonnen",
    U"Die Schlacht endet", U"hat die Schlacht gewonnen", U"hat", U"Vernichtet", U"\t", U" ", U"  ",
    U"\r\n", U"\r", U"\n", U"(", U")", U":", U"%", U"um ", U"um", U"Er erbeutet", U"erbeutet",
    U"Deuterium", U", ", U"und ", U"insgesamt", U" Units", U"Kristall.", U"Kristall",
    U"Auf diesen Raumkoordinaten", U"nun ", U"Mondentstehung", U"beträgt ", U"Die enormen Mengen",
    U"Kl.Trans", U"L.Jäger", U"Sol. Sat", U"Sol.Sat", U"Rak.", U"GS.Kuppel", U"Xyz", U"12", U"3.456",
    U"1:2:3", U"11-25", U"14:39:26", U"a", U"b", U"ß", U"§", U"€",
};

Text Soup(std::mt19937& rng) {
  const int tokens = std::uniform_int_distribution<int>(0, 120)(rng);
  std::uniform_int_distribution<size_t> pick(0, kVocabulary.size() - 1);
  Text t;
  for (int i = 0; i < tokens; ++i) t += kVocabulary[pick(rng)];
  return t;
}

// A real report with a few spans deleted, duplicated or replaced by a marker.
Text Mutated(const Text& report, std::mt19937& rng) {
  Text t = report;
  const int edits = std::uniform_int_distribution<int>(1, 6)(rng);
  for (int i = 0; i < edits && !t.empty(); ++i) {
    std::uniform_int_distribution<size_t> at(0, t.size() - 1);
    const size_t from = at(rng);
    const size_t len = std::uniform_int_distribution<size_t>(0, 200)(rng);
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0: t.erase(from, len); break;
      case 1: t.insert(from, t.substr(from, len)); break;
      case 2: t.insert(from, kVocabulary[std::uniform_int_distribution<size_t>(0, kVocabulary.size() - 1)(rng)]); break;
      default: {
        const char32_t sep = U" \t;|"[std::uniform_int_distribution<int>(0, 3)(rng)];
        for (char32_t& c : t) if (c == U'\t') c = sep;
      }
    }
  }
  return t;
}

// Parts of a run that a comparison leaves out, where the two readings differ on purpose.
enum Skip : unsigned {
  kSkipNone = 0,
  kSkipHeader = 1,  // the header and with it the condensed report
  kSkipResult = 2,  // the result section and with it the condensed report
};

// The run on report against the marker-word model on modelReport (the same report unless a
// comparison says otherwise).
void ExpectSameAsModel(ReportRun& run, const Text& report, const Text& modelReport, unsigned skip = kSkipNone) {
  const literal::Outcome expected = literal::ProcessReport(modelReport);
  const Text condensed = ProcessReport(report, run);
  if (skip == kSkipNone) {
    ASSERT_EQ(condensed, expected.condensed);
  }
  const TReportData& a = run.data;
  const TReportData& b = expected.data;
  const Text TReportData::*fields[] = {
      &TReportData::Separator,      &TReportData::LineBreak,      &TReportData::Date,
      &TReportData::Time,           &TReportData::Winner,         &TReportData::LootMetal,
      &TReportData::LootCrystal,    &TReportData::LootDeuterium,  &TReportData::LossesAttacker,
      &TReportData::LossesDefender, &TReportData::DebrisMetal,    &TReportData::DebrisCrystal,
      &TReportData::MoonChance,
  };
  for (auto field : fields) ASSERT_EQ(a.*field, b.*field);
  if (!(skip & kSkipHeader)) {
    ASSERT_EQ(a.HeaderText, b.HeaderText);
  }
  ASSERT_EQ(a.FirstRoundText, b.FirstRoundText);
  ASSERT_EQ(a.LastRoundText, b.LastRoundText);
  if (!(skip & kSkipResult)) {
    ASSERT_EQ(a.ResultText, b.ResultText);
  }
  ASSERT_EQ(a.MoonText.empty(), b.MoonText.empty());
  for (int i = 0; i < kMemberSlots; ++i) {
    const TKBMember& m = run.members[i];
    const TKBMember& e = expected.members[i];
    ASSERT_EQ(m.Role, e.Role) << "slot " << i;
    ASSERT_EQ(m.Name, e.Name);
    ASSERT_EQ(m.Coords, e.Coords);
    ASSERT_EQ(m.Percent1, e.Percent1);
    ASSERT_EQ(m.Percent2, e.Percent2);
    ASSERT_EQ(m.Percent3, e.Percent3);
    ASSERT_EQ(m.DestroyedAtStart, e.DestroyedAtStart);
    ASSERT_EQ(m.DestroyedAtEnd, e.DestroyedAtEnd);
    ASSERT_EQ(m.StartBlock, e.StartBlock);
    ASSERT_EQ(m.EndBlock, e.EndBlock);
    ASSERT_EQ(m.StartCounts, e.StartCounts);
    ASSERT_EQ(m.EndCounts, e.EndCounts);
  }
}

void ExpectSameAsModel(ReportRun& run, const Text& report) { ExpectSameAsModel(run, report, report); }

TEST(ProcessReportModel, AgreesOnMarkerSoups) {
  ReportRun run;
  std::mt19937 rng(20261216);
  for (int i = 0; i < 20000; ++i) {
    const Text report = Soup(rng);
    SCOPED_TRACE("soup " + std::to_string(i));
    ExpectSameAsModel(run, report);
    if (HasFatalFailure()) return;
  }
}

TEST(ProcessReportModel, AgreesOnMutatedReports) {
  ReportRun run;
  const Text raid = test::DataText("reports/raid.txt");
  ASSERT_FALSE(raid.empty());
  std::mt19937 rng(4711);
  ExpectSameAsModel(run, raid);
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE("mutation " + std::to_string(i));
    ExpectSameAsModel(run, Mutated(raid, rng));
    if (HasFatalFailure()) return;
  }
}

TEST(ProcessReportModel, AgreesOnManyParticipants) {
  ReportRun run;
  // More markers than slots, with and without spaces behind them.
  for (const Text& marker : {Text(U"Angreifer "), Text(U"Angreifer"), Text(U"Verteidiger "), Text(U"Verteidiger")}) {
    Text section = U"Angreifer X Typ\tKreuzer\r\nAnz.\t1\r\nBewaff ";
    for (int i = 0; i < 15; ++i) section += marker + U"P (1:1:1) Typ\tRak.\r\nAnz.\t2\r\nBewaff ";
    ExpectSameAsModel(run, section + U"Die angreifende Flotte " + section + U"Der Angreifer hat die Schlacht gewonnen");
  }
}

// German reports as today's servers and the original game write them, with a known header:
// the line reader must give what the marker words give wherever those read the report right.
class GermanBattle {
 public:
  explicit GermanBattle(std::mt19937& rng) : rng_(rng) {}

  // The report with its attacker's-copy header and the original game's loot line, which the
  // marker words read right; the variants are the shapes they do not.
  struct Report {
    Text report;         // stehen sich um …, loot line with its comma
    Text commaless;      // today's loot line
    Text defenderCopy;   // standen sich am …
  };

  Report Make() {
    const int attackers = Pick(1, 3), defenders = Pick(1, 3), rounds = Pick(1, 6);
    std::vector<Text> names;
    for (int i = 0; i < attackers + defenders; ++i) names.push_back(kNames[Pick(0, kNames.size() - 1)]);
    std::vector<std::vector<int>> kinds;  // each participant's unit kinds
    for (int i = 0; i < attackers + defenders; ++i) {
      std::vector<int> k;
      const int first = i < attackers ? 0 : 14;
      for (int kind = first; kind < first + (i < attackers ? 14 : 8); ++kind) {
        if (kind != 6 && Pick(0, 2) == 0) k.push_back(kind);  // "Kol." is not a marker word's
      }
      if (k.empty()) k.push_back(first + 1);
      std::shuffle(k.begin(), k.end(), rng_);
      kinds.push_back(k);
    }
    const int winner = Pick(0, 1);  // 0 the attacker, 1 the defender

    Text body = U"\r\n\r\n\r\n";
    for (int round = 0; round <= rounds; ++round) {
      if (round > 0) {
        body += U"Die angreifende Flotte schießt insgesamt " + Number() + U" mal mit Gesamtstärke " + Number() +
                U" auf den Verteidiger. Die Schilde des Verteidigers absorbieren " + Number() +
                U" Schadenspunkte\r\n\r\nDie verteidigende Flotte schießt insgesamt " + Number() +
                U" mal mit Gesamtstärke " + Number() + U" auf den Angreifer. Die Schilde des Angreifers absorbieren " +
                Number() + U" Schadenspunkte\r\n\r\n\r\n";
      }
      for (int i = 0; i < attackers + defenders; ++i) {
        const bool attacker = i < attackers;
        body += Text(attacker ? U"Angreifer " : U"Verteidiger ") + names[static_cast<size_t>(i)] + U" ([" +
                Number(1, 9) + U":" + Number(1, 499) + U":" + Number(1, 15) + U"])\r\n";
        if (round == 0) body += U"Waffen: " + Number(0, 200) + U"% Schilde: " + Number(0, 200) + U"% Hülle: " + Number(0, 200) + U"%\r\n";
        const bool lost = round == rounds && (attacker ? winner == 1 : winner == 0) && Pick(0, 1) == 0;
        if (lost) {
          body += U"Vernichtet!\r\n";
        } else {
          Text types = U"Typ", counts = U"Anz.", rows;
          for (int kind : kinds[static_cast<size_t>(i)]) {
            types += U"\t" + Text(German.columnLabels[static_cast<size_t>(kind)][0]);
            counts += U"\t" + Number();
          }
          body += types + U"\r\n" + counts + U"\r\n";
          for (TextView row : {U"Bewaff.", U"Schilde", U"Hülle"}) {
            Text line(row);
            for (size_t k = 0; k < kinds[static_cast<size_t>(i)].size(); ++k) line += U"\t" + Number();
            body += line + U"\r\n";
          }
        }
        const bool lastOfSide = i == attackers - 1 || i == attackers + defenders - 1;
        body += lastOfSide ? U"\r\n\r\n" : U"\t\r\n\r\n";
      }
    }
    body.resize(body.size() - 2);  // one empty line before the result

    const Text metal = Number(), crystal = Number(), deuterium = Number();
    auto result = [&](TextView lootSeparator) {
      Text r = winner == 0 ? U"Der Angreifer hat die Schlacht gewonnen!\r\nEr erbeutet\r\n" + metal + U" Metall" +
                                 Text(lootSeparator) + crystal + U" Kristall und " + deuterium + U" Deuterium\r\n"
                           : Text(U"Der Verteidiger hat die Schlacht gewonnen!\r\n");
      r += U"\r\n\r\n\r\nDer Angreifer hat insgesamt " + losses_[0] + U" Units verloren.\r\n";
      r += U"Der Verteidiger hat insgesamt " + losses_[1] + U" Units verloren.\r\n";
      r += U"Auf diesen Raumkoordinaten liegen nun " + debris_[0] + U" Metall und " + debris_[1] + U" Kristall.\r\n";
      if (moon_) r += U"Die Chance einer Mondentstehung beträgt " + Number(1, 20) + U" %\r\n";
      if (moon_ && Pick(0, 1) == 0) {
        r += U"Die enormen Mengen an freiem Metall und Kristall ziehen sich an und formen einen Trabanten um den Planeten.\r\n";
      }
      r += Number(1, 99) + U" Raketenwerfer, " + Number(1, 9) + U" Plasmawerfer ließen sich reparieren.";
      return r;
    };
    losses_ = {Number(), Number()};
    debris_ = {Number(), Number()};
    moon_ = Pick(0, 1) == 0;
    const Text stamp = Number(10, 12) + U"-" + Number(10, 28) + U" " + Number(10, 23) + U":" + Number(10, 59) + U":" + Number(10, 59);
    std::mt19937 again = rng_;  // the same result lines for each variant
    Report out;
    out.report = U"Folgende Flotten stehen sich um " + stamp + U" gegenüber:" + body + result(U", ");
    rng_ = again;
    out.commaless = U"Folgende Flotten stehen sich um " + stamp + U" gegenüber:" + body + result(U" ");
    rng_ = again;
    out.defenderCopy = U"Folgende Flotten standen sich am " + stamp + U" gegenüber:" + body + result(U", ");
    return out;
  }

 private:
  int Pick(size_t from, size_t to) {
    return static_cast<int>(std::uniform_int_distribution<size_t>(from, to)(rng_));
  }
  Text Number(uint64_t from = 0, uint64_t to = 99'999'999) {
    const uint64_t n = std::uniform_int_distribution<uint64_t>(from, to)(rng_);
    Text grouped;
    const std::string digits = std::to_string(n);
    for (size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0 && to > 99'999) grouped += U'.';
      grouped += static_cast<char32_t>(digits[i]);
    }
    return grouped;
  }

  static inline const std::vector<Text> kNames = {U"Tarvok", U"Miral", U"Keldor", U"Ramses II", U"Nordlicht",
                                                  U"Bärchen87", U"xX_Pirat_Xx", U"Ömer", U"A"};
  std::mt19937& rng_;
  std::array<Text, 2> losses_, debris_;
  bool moon_ = false;
};

TEST(KnownGermanReport, AgreesWithTheMarkerWordsWhereTheyReadRight) {
  ReportRun run;
  std::mt19937 rng(17);
  GermanBattle battles(rng);
  for (int i = 0; i < 1500; ++i) {
    SCOPED_TRACE("battle " + std::to_string(i));
    const GermanBattle::Report r = battles.Make();
    ExpectSameAsModel(run, r.report);
    ASSERT_EQ(run.data.Language, &German);
    // Copied with two blanks for each TAB: the marker words read that right where no label
    // holds a blank ("Sol.Sat" is the satellite's other label).
    ExpectSameAsModel(run, Replaced(Replaced(r.report, U"Sol. Sat", U"Sol.Sat"), U"\t", U"  "));
    if (HasFatalFailure()) return;
  }
}

TEST(KnownGermanReport, MendsWhatTheMarkerWordsReadWrong) {
  ReportRun run;
  std::mt19937 rng(2026);
  GermanBattle battles(rng);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE("battle " + std::to_string(i));
    const GermanBattle::Report r = battles.Make();
    // Every value as from the original game's loot line, though the crystal stands behind no comma.
    ExpectSameAsModel(run, r.commaless, r.report, kSkipResult);
    // The defender's copy: the date, though its header has no "um".
    ExpectSameAsModel(run, r.defenderCopy, r.report, kSkipHeader);
    // A subject line and a colon above the header take part in no cut.
    ExpectSameAsModel(run, U"Kampfbericht [2:150:4] (V:46.500,A:0)\r\n\r\n" + r.report, r.report);
    // One blank for each TAB, or a label with a blank in it: the marker words lose the first
    // column or misplace the counts; every count is the one the TABs give.
    ProcessReport(r.report, run);
    const std::array<TKBMember, kMemberSlots> tabs = run.members;
    for (const TextView gap : {TextView(U" "), TextView(U"  ")}) {
      ProcessReport(Replaced(r.report, U"\t", gap), run);
      for (int k = 0; k < kMemberSlots; ++k) {
        ASSERT_EQ(run.members[k].StartCounts, tabs[k].StartCounts) << "slot " << k;
        ASSERT_EQ(run.members[k].EndCounts, tabs[k].EndCounts) << "slot " << k;
        ASSERT_EQ(run.members[k].DestroyedAtEnd, tabs[k].DestroyedAtEnd);
      }
    }
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace zindral
