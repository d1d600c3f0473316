#include "render/series.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "file/bigmemory.h"
#include "render/figures.h"
#include "render/render.h"

namespace zindral {

namespace {

// "MM-DD" and "HH:MM:SS" as numbers; what is no digit counts as 0 (a report read by the German
// marker words may have anything there).
uint32_t Digits(TextView s) {
  uint32_t n = 0;
  for (const char32_t c : s) {
    if (c >= U'0' && c <= U'9') n = n * 10 + static_cast<uint32_t>(c - U'0');
  }
  return n;
}

uint32_t Month(TextView date) { return Digits(date.substr(0, 2)); }

// A sum of the reports' numbers, empty as soon as a summand is no number or the sum outgrows
// 64 bits; an empty field counts 0 where the caller says so (no loot in a draw).
class Sum {
 public:
  void Add(TextView field, bool emptyIsZero) {
    if (!total_) return;
    if (emptyIsZero && TrimView(field).empty()) return;
    const std::optional<uint64_t> n = ReportNumber(field);
    if (!n || __builtin_add_overflow(*total_, *n, &*total_)) total_.reset();
  }
  std::optional<uint64_t> total() const { return total_; }

 private:
  std::optional<uint64_t> total_ = 0;
};

Text Written(std::optional<uint64_t> n) { return n ? ReportNumberText(*n) : Text(); }

// The battles of the series; without one, main alone.
template <class Visit>
void ForEachBattle(const Series* series, const ReportRun& main, Visit visit) {
  if (series == nullptr) {
    visit(main);
    return;
  }
  for (const ReportRun& run : series->battles) visit(run);
}

std::optional<uint64_t> Harvested(const Series* series, bool metal, bool crystal) {
  if (series == nullptr || series->harvests.empty()) return std::nullopt;
  Sum sum;
  for (const HarvestReport& h : series->harvests) {
    if (metal) sum.Add(h.metal, false);
    if (crystal) sum.Add(h.crystal, false);
  }
  return sum.total();
}

// The total of a value over the battles: a field, where empty counts 0, or a figure, where
// empty is no number.
template <class Value>
std::optional<uint64_t> OverBattles(const Series* series, const ReportRun& main, Value value, bool emptyIsZero) {
  Sum sum;
  ForEachBattle(series, main, [&](const ReportRun& run) { sum.Add(value(run), emptyIsZero); });
  return sum.total();
}

// "MM-DD HH:MM:SS · TITLE · WINNER · Beute N · Verluste N / N · TF N", in the main battle's words.
Text ShortLine(const ReportRun& run, const ReportLanguage& words) {
  const TReportData& d = run.data;
  constexpr TextView kDot = U" · ";
  Text line = d.Date + U" " + d.Time;
  line += kDot;
  line += FigureValue(Figure::Title, run);
  line += kDot;
  line += WinnerWords(words, d.Winner);
  line += kDot;
  (line += words.shortLoot) += U" ";
  line += FigureValue(Figure::LootTotal, run);
  line += kDot;
  (line += words.shortLosses) += U" ";
  line += d.LossesAttacker + U" / " + d.LossesDefender;
  line += kDot;
  (line += words.shortDebris) += U" ";
  line += FigureValue(Figure::DebrisTotal, run);
  return line;
}

}  // namespace

Series ReadSeries(Text text) {
  Messages found = FindMessages(text);
  Series series;
  if (found.battles.size() <= 1 && found.harvests.empty()) {
    series.battles.push_back(ParseReport(std::move(text)));
    series.text = series.battles.front().text;
    return series;
  }
  const char32_t* before = text.data();
  series.text = std::make_shared<const Text>(std::move(text));
  if (series.text->data() != before) found = FindMessages(*series.text);  // a short text moves its characters
  series.harvests = std::move(found.harvests);

  // Time order, by the header lines. No year is written: when December and January both occur,
  // the first half of the year is the next one's.
  std::vector<BattleMessage>& battles = found.battles;
  bool december = false, january = false;
  for (const BattleMessage& battle : battles) {
    december = december || Month(battle.header.date) == 12;
    january = january || Month(battle.header.date) == 1;
  }
  const auto key = [&](const BattleMessage& battle) {
    uint64_t m = Month(battle.header.date);
    if (december && january && m <= 6) m += 12;
    return (m * 100 + Digits(battle.header.date.substr(3))) * 1'000'000 + Digits(battle.header.time);
  };
  std::stable_sort(battles.begin(), battles.end(),
                   [&](const BattleMessage& a, const BattleMessage& b) { return key(a) < key(b); });
  // A report pasted twice is one battle: the same text stands next to itself once sorted.
  battles.erase(std::unique(battles.begin(), battles.end(),
                            [](const BattleMessage& a, const BattleMessage& b) { return a.text == b.text; }),
                battles.end());
  // Each run read in its place: a run holds some kilobytes of fields, which a move would copy.
  // Thousands of them are megabytes of fresh memory, a page fault each 4 KiB without the advice.
  series.battles.reserve(battles.size());
  AdviseHugePages(series.battles.data(), battles.size() * sizeof(ReportRun));
  series.battles.resize(battles.size());
  for (size_t i = 0; i < battles.size(); ++i) ParseReport(Text(battles[i].text), series.battles[i]);
  series.main = MainBattle(series);
  return series;
}

size_t MainBattle(const Series& series, std::optional<size_t> nth) {
  if (nth && *nth >= 1 && *nth <= series.battles.size()) return *nth - 1;
  size_t main = 0;
  uint64_t most = 0;
  for (size_t i = 0; i < series.battles.size(); ++i) {
    const TReportData& d = series.battles[i].data;
    uint64_t damage = 0;
    if (__builtin_add_overflow(ReportNumber(d.LossesAttacker).value_or(0), ReportNumber(d.LossesDefender).value_or(0),
                               &damage)) {
      damage = UINT64_MAX;
    }
    if (i == 0 || damage > most) {
      main = i;
      most = damage;
    }
  }
  return main;
}

std::vector<Text> SeriesWarnings(const Series& series) {
  if (series.battles.empty()) return {U"Warnung: Kein Kampfbericht erkannt, nur Recyclerberichte."};
  if (series.battles.size() == 1) return ReportWarnings(series.battles.front());
  constexpr TextView kWarning = U"Warnung: ";
  std::vector<Text> warnings;
  for (const ReportRun& run : series.battles) {
    for (Text& warning : ReportWarnings(run)) {
      warning.insert(kWarning.size(), U"Kampf vom " + run.data.Date + U" " + run.data.Time + U": ");
      warnings.push_back(std::move(warning));
    }
  }
  return warnings;
}

Text SeriesNote(const Series& series) {
  const auto counted = [](size_t n, TextView one, TextView many) {
    return ReportNumberText(n) + U" " + Text(n == 1 ? one : many);
  };
  Text note;
  if (!series.battles.empty()) note = counted(series.battles.size(), U"Kampfbericht", U"Kampfberichte");
  if (!series.harvests.empty()) {
    if (!note.empty()) note += U" und ";
    note += counted(series.harvests.size(), U"Recyclerbericht", U"Recyclerberichte");
  }
  note += U" erkannt";
  if (!series.battles.empty()) {
    const TReportData& main = series.battles[series.main].data;
    note += U", Hauptkampf " + main.Date + U" " + main.Time;
  }
  return note;
}

bool IsSeries(const Series* series) {
  return series != nullptr && (series->battles.size() > 1 || !series->harvests.empty());
}

std::optional<Text> SeriesValue(TextView token, const Series* series, const ReportRun& main,
                                std::optional<uint64_t> fuel) {
  // An empty loot field is no loot (a draw); an empty loss field is a report without its loss
  // line, whose sum is unknown.
  const auto field = [&](Text TReportData::*member, bool emptyIsZero) {
    return OverBattles(series, main, [&](const ReportRun& run) -> TextView { return run.data.*member; }, emptyIsZero);
  };
  const auto loot = [&](Text TReportData::*member) { return field(member, true); };
  const auto losses = [&](Text TReportData::*member) { return field(member, false); };
  const auto figure = [&](Figure f) {
    return OverBattles(series, main, [&](const ReportRun& run) { return FigureValue(f, run); }, false);
  };
  if (token == U"Kaempfe§") return ReportNumberText(series == nullptr ? 1 : series->battles.size());
  if (token == U"Recyclerberichte§") return ReportNumberText(series == nullptr ? 0 : series->harvests.size());
  if (token == U"Abgebaut_Metall§") return Written(Harvested(series, true, false));
  if (token == U"Abgebaut_Kristall§") return Written(Harvested(series, false, true));
  if (token == U"Abgebaut_Gesamt§") return Written(Harvested(series, true, true));
  if (token == U"Serie_Beute_Metall§") return Written(loot(&TReportData::LootMetal));
  if (token == U"Serie_Beute_Kristall§") return Written(loot(&TReportData::LootCrystal));
  if (token == U"Serie_Beute_Deuterium§") return Written(loot(&TReportData::LootDeuterium));
  if (token == U"Serie_Beute_Gesamt§") return Written(figure(Figure::LootTotal));
  if (token == U"Serie_Verluste_Angreifer§") return Written(losses(&TReportData::LossesAttacker));
  if (token == U"Serie_Verluste_Verteidiger§") return Written(losses(&TReportData::LossesDefender));
  if (token == U"Serie_Schaden_Gesamt§") return Written(figure(Figure::DamageTotal));
  if (token == U"Serie_TF_Gesamt§") return Written(figure(Figure::DebrisTotal));
  if (token == U"Treibstoff§") return Written(fuel);
  if (token == U"Serie_Gewinn_Angreifer§") {
    // What was carried home and harvested (the whole field when no harvest report says what
    // was), less the attacker's losses and the fuel.
    const bool harvests = series != nullptr && !series->harvests.empty();
    const std::optional<uint64_t> gain = figure(Figure::LootTotal);
    const std::optional<uint64_t> field = harvests ? Harvested(series, true, true) : figure(Figure::DebrisTotal);
    const std::optional<uint64_t> lost = losses(&TReportData::LossesAttacker);
    if (!gain || !field || !lost) return Text();
    uint64_t plus = 0, minus = 0;
    if (__builtin_add_overflow(*gain, *field, &plus) || __builtin_add_overflow(*lost, fuel.value_or(0), &minus)) {
      return Text();
    }
    return plus >= minus ? ReportNumberText(plus - minus) : ReportNumberText(minus - plus, true);
  }
  if (token == U"Kurzberichte§") {
    Text lines;
    if (series == nullptr) return lines;
    const ReportLanguage& words = ReportWords(main);
    for (size_t i = 0; i < series->battles.size(); ++i) {
      if (i == series->main) continue;
      if (!lines.empty()) lines += U"\r\n";
      lines += ShortLine(series->battles[i], words);
    }
    return lines;
  }
  return std::nullopt;
}

}  // namespace zindral
