#include "render/series.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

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

// A key that sorts "MM-DD" and "HH:MM:SS" in time order. No year is written: when December and
// January both occur, the first half of the year is the next one's.
class TimeOrder {
 public:
  void See(TextView date) {
    december_ = december_ || Month(date) == 12;
    january_ = january_ || Month(date) == 1;
  }
  uint64_t Key(TextView date, TextView time) const {
    uint64_t m = Month(date);
    if (december_ && january_ && m <= 6) m += 12;
    return (m * 100 + Digits(date.substr(3))) * 1'000'000 + Digits(time);
  }

 private:
  bool december_ = false, january_ = false;
};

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

// The battle's figures and warnings from its run, its sections moved from the run's text to the
// same characters in text (the run may have read a copy of them); with no text, none.
SeriesBattle Summary(const ReportRun& run, TextView text) {
  SeriesBattle battle{text, run.data, FigureValue(Figure::Title, run), FigureValue(Figure::LootTotal, run),
                      FigureValue(Figure::DamageTotal, run), FigureValue(Figure::DebrisTotal, run),
                      ReportWarnings(run)};
  const TextView held = run.text ? TextView(*run.text) : TextView();
  const auto rebase = [&](TextView& section) {
    // text holds the same characters as the run's text, or none (a summary for its figures).
    const size_t at = (reinterpret_cast<uintptr_t>(section.data()) - reinterpret_cast<uintptr_t>(held.data())) /
                      sizeof(char32_t);
    if (section.empty() || text.size() != held.size() || at > held.size() || section.size() > held.size() - at) {
      section = {};
      return;
    }
    section = text.substr(at, section.size());
  };
  TReportData& d = battle.data;
  for (TextView* section : {&d.HeaderText, &d.FirstRoundText, &d.LastRoundText, &d.ResultText}) rebase(*section);
  return battle;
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

// The total of a value over the battles, where an empty one counts 0 or is no number.
template <class Value>
std::optional<uint64_t> OverBattles(std::span<const SeriesBattle> battles, Value value, bool emptyIsZero) {
  Sum sum;
  for (const SeriesBattle& battle : battles) sum.Add(value(battle), emptyIsZero);
  return sum.total();
}

// "MM-DD HH:MM:SS · TITLE · WINNER · Beute N · Verluste N / N · TF N", in the main battle's words.
Text ShortLine(const SeriesBattle& battle, const ReportLanguage& words) {
  const TReportData& d = battle.data;
  constexpr TextView kDot = U" · ";
  Text line = d.Date + U" " + d.Time;
  line += kDot;
  line += battle.title;
  line += kDot;
  line += WinnerWords(words, d.Winner);
  line += kDot;
  (line += words.shortLoot) += U" ";
  line += battle.lootTotal;
  line += kDot;
  (line += words.shortLosses) += U" ";
  line += d.LossesAttacker + U" / " + d.LossesDefender;
  line += kDot;
  (line += words.shortDebris) += U" ";
  line += battle.debrisTotal;
  return line;
}

}  // namespace

Series ReadSeries(Text text) {
  Messages found = FindMessages(text);
  Series series;
  if (found.battles.size() <= 1 && found.harvests.empty()) {
    ParseReport(std::move(text), series.mainRun);
    series.text = series.mainRun.text;
    series.battles.push_back(Summary(series.mainRun, *series.text));
    return series;
  }
  const char32_t* before = text.data();
  series.text = std::make_shared<const Text>(std::move(text));
  if (series.text->data() != before) found = FindMessages(*series.text);  // a short text moves its characters
  series.harvests = std::move(found.harvests);

  std::vector<BattleMessage>& battles = found.battles;
  TimeOrder order;
  for (const BattleMessage& battle : battles) order.See(battle.header.date);
  for (const HarvestReport& harvest : series.harvests) order.See(harvest.date);
  const auto key = [&](const BattleMessage& battle) { return order.Key(battle.header.date, battle.header.time); };
  std::stable_sort(battles.begin(), battles.end(),
                   [&](const BattleMessage& a, const BattleMessage& b) { return key(a) < key(b); });
  // A report pasted twice is one battle: the same text stands next to itself once sorted.
  battles.erase(std::unique(battles.begin(), battles.end(),
                            [](const BattleMessage& a, const BattleMessage& b) { return a.text == b.text; }),
                battles.end());
  // One run reads them all, one after the other, so that its buffers are made once.
  ReportRun run;
  series.battles.reserve(battles.size());
  for (const BattleMessage& battle : battles) {
    ParseReport(battle.text, run);
    series.battles.push_back(Summary(run, battle.text));
  }
  ChooseMainBattle(series, std::nullopt);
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

void ChooseMainBattle(Series& series, std::optional<size_t> nth) {
  const size_t main = MainBattle(series, nth);
  // A single report's run is the whole text's, read as ever; it stays.
  if (series.battles.size() <= 1 && series.harvests.empty()) return;
  series.main = main;
  ParseReport(series.battles.empty() ? TextView() : series.battles[main].text, series.mainRun);
}

std::vector<TextView> SeriesCondensed(const Series& series) {
  std::vector<TextView> pieces;
  if (series.battles.size() <= 1 && series.harvests.empty()) {
    const std::array<TextView, 5> condensed = CondensedPieces(series.mainRun);
    return {condensed.begin(), condensed.end()};
  }
  TimeOrder order;
  for (const SeriesBattle& battle : series.battles) order.See(battle.data.Date);
  for (const HarvestReport& harvest : series.harvests) order.See(harvest.date);
  // The harvests in time order, those without a time last, each put in after the battles
  // before it.
  std::vector<std::pair<uint64_t, TextView>> harvests;
  for (const HarvestReport& harvest : series.harvests) {
    harvests.emplace_back(harvest.date.empty() ? UINT64_MAX : order.Key(harvest.date, harvest.time), harvest.sentence);
  }
  std::stable_sort(harvests.begin(), harvests.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto message = [&](auto&& condensed) {
    if (!pieces.empty()) pieces.push_back(U"\r\n");
    pieces.insert(pieces.end(), condensed.begin(), condensed.end());
  };
  auto harvest = harvests.begin();
  for (const SeriesBattle& battle : series.battles) {
    const uint64_t key = order.Key(battle.data.Date, battle.data.Time);
    for (; harvest != harvests.end() && harvest->first < key; ++harvest) message(std::array{harvest->second});
    const TReportData& d = battle.data;
    message(std::array{d.HeaderText, d.FirstRoundText, kCondensedBanner, d.LastRoundText, d.ResultText});
  }
  for (; harvest != harvests.end(); ++harvest) message(std::array{harvest->second});
  return pieces;
}

std::vector<Text> SeriesWarnings(const Series& series) {
  if (series.battles.empty()) return {U"Warnung: Kein Kampfbericht erkannt, nur Recyclerberichte."};
  if (series.battles.size() == 1) return series.battles.front().warnings;
  constexpr TextView kWarning = U"Warnung: ";
  std::vector<Text> warnings;
  for (const SeriesBattle& battle : series.battles) {
    for (Text warning : battle.warnings) {
      warning.insert(kWarning.size(), U"Kampf vom " + battle.data.Date + U" " + battle.data.Time + U": ");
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
  // Without a series, main is the one battle, summed up only when a token asks for it.
  std::optional<SeriesBattle> lone;
  const auto battles = [&]() -> std::span<const SeriesBattle> {
    if (series != nullptr) return series->battles;
    if (!lone) lone = Summary(main, TextView());
    return {&*lone, 1};
  };
  // An empty loot field is no loot (a draw); an empty loss field is a report without its loss
  // line, whose sum is unknown.
  const auto field = [&](Text TReportData::*member, bool emptyIsZero) {
    return OverBattles(battles(), [&](const SeriesBattle& b) -> TextView { return b.data.*member; }, emptyIsZero);
  };
  const auto loot = [&](Text TReportData::*member) { return field(member, true); };
  const auto losses = [&](Text TReportData::*member) { return field(member, false); };
  const auto figure = [&](Text SeriesBattle::*member) {
    return OverBattles(battles(), [&](const SeriesBattle& b) -> TextView { return b.*member; }, false);
  };
  if (token == U"Kaempfe§") return ReportNumberText(series == nullptr ? 1 : series->battles.size());
  if (token == U"Recyclerberichte§") return ReportNumberText(series == nullptr ? 0 : series->harvests.size());
  if (token == U"Abgebaut_Metall§") return Written(Harvested(series, true, false));
  if (token == U"Abgebaut_Kristall§") return Written(Harvested(series, false, true));
  if (token == U"Abgebaut_Gesamt§") return Written(Harvested(series, true, true));
  if (token == U"Serie_Beute_Metall§") return Written(loot(&TReportData::LootMetal));
  if (token == U"Serie_Beute_Kristall§") return Written(loot(&TReportData::LootCrystal));
  if (token == U"Serie_Beute_Deuterium§") return Written(loot(&TReportData::LootDeuterium));
  if (token == U"Serie_Beute_Gesamt§") return Written(figure(&SeriesBattle::lootTotal));
  if (token == U"Serie_Verluste_Angreifer§") return Written(losses(&TReportData::LossesAttacker));
  if (token == U"Serie_Verluste_Verteidiger§") return Written(losses(&TReportData::LossesDefender));
  if (token == U"Serie_Schaden_Gesamt§") return Written(figure(&SeriesBattle::damageTotal));
  if (token == U"Serie_TF_Gesamt§") return Written(figure(&SeriesBattle::debrisTotal));
  if (token == U"Treibstoff§") return Written(fuel);
  if (token == U"Serie_Gewinn_Angreifer§") {
    // What was carried home and harvested (the whole field when no harvest report says what
    // was), less the attacker's losses and the fuel.
    const bool harvests = series != nullptr && !series->harvests.empty();
    const std::optional<uint64_t> gain = figure(&SeriesBattle::lootTotal);
    const std::optional<uint64_t> field = harvests ? Harvested(series, true, true) : figure(&SeriesBattle::debrisTotal);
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
