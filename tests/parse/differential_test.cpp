// The processing run against its step-by-step model on many generated reports: marker soups
// that hit every missing-marker and overlap path, and real reports cut and spliced at random.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "literal_model.h"
#include "parse/codec.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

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

void ExpectSameAsModel(const Text& report) {
  const literal::Outcome expected = literal::ProcessReport(report);
  const Text condensed = ProcessReport(report);
  ASSERT_EQ(condensed, expected.condensed);
  const TReportData& a = ReportData;
  const TReportData& b = expected.data;
  const Text TReportData::*fields[] = {
      &TReportData::Separator,      &TReportData::LineBreak,      &TReportData::Date,
      &TReportData::Time,           &TReportData::Winner,         &TReportData::LootMetal,
      &TReportData::LootCrystal,    &TReportData::LootDeuterium,  &TReportData::LossesAttacker,
      &TReportData::LossesDefender, &TReportData::DebrisMetal,    &TReportData::DebrisCrystal,
      &TReportData::MoonChance,
  };
  for (auto field : fields) ASSERT_EQ(a.*field, b.*field);
  const TextView TReportData::*sections[] = {
      &TReportData::HeaderText, &TReportData::FirstRoundText, &TReportData::LastRoundText,
      &TReportData::ResultText,
  };
  for (auto section : sections) ASSERT_EQ(a.*section, b.*section);
  ASSERT_EQ(a.MoonText.empty(), b.MoonText.empty());
  for (int i = 0; i < kMemberSlots; ++i) {
    const TKBMember& m = Members[i];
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

TEST(ProcessReportModel, AgreesOnMarkerSoups) {
  std::mt19937 rng(20261216);
  for (int i = 0; i < 20000; ++i) {
    const Text report = Soup(rng);
    SCOPED_TRACE("soup " + std::to_string(i));
    ExpectSameAsModel(report);
    if (HasFatalFailure()) return;
  }
}

TEST(ProcessReportModel, AgreesOnMutatedReports) {
  const Text raid = test::DataText("reports/raid.txt");
  ASSERT_FALSE(raid.empty());
  std::mt19937 rng(4711);
  ExpectSameAsModel(raid);
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE("mutation " + std::to_string(i));
    ExpectSameAsModel(Mutated(raid, rng));
    if (HasFatalFailure()) return;
  }
}

TEST(ProcessReportModel, AgreesOnManyParticipants) {
  // More markers than slots, with and without spaces behind them.
  for (const Text& marker : {Text(U"Angreifer "), Text(U"Angreifer"), Text(U"Verteidiger "), Text(U"Verteidiger")}) {
    Text section = U"Angreifer X Typ\tKreuzer\r\nAnz.\t1\r\nBewaff ";
    for (int i = 0; i < 15; ++i) section += marker + U"P (1:1:1) Typ\tRak.\r\nAnz.\t2\r\nBewaff ";
    ExpectSameAsModel(section + U"Die angreifende Flotte " + section + U"Der Angreifer hat die Schlacht gewonnen");
  }
}

}  // namespace
}  // namespace zindral
