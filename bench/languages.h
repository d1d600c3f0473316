#pragma once
// The report languages' fixtures for the benchmarks, found through ReportLanguages: a language
// added to the table is measured as soon as tests/data/reports/languages/<code>-*.txt are there.

#include <filesystem>
#include <string>

#include "bench/repeat.h"
#include "parse/language.h"
#include "support/text_helpers.h"

namespace zindral {

// tests/data/reports/languages/<code>-<shape>.txt, e.g. "reports/languages/ru-raid.txt".
inline std::string LanguageFixture(const ReportLanguage& language, const std::string& shape) {
  return "reports/languages/" + std::string(language.code) + "-" + shape + ".txt";
}

inline bool HasFixture(const std::string& name) { return std::filesystem::is_regular_file(test::DataPath(name)); }

// The rounds of a report in the language: from the attacker's first shot to the slot line of
// the last round.
inline TextView BattleRounds(const ReportLanguage& l, TextView raid) {
  const size_t firstShot = raid.find(l.attackerFires);
  const size_t lastRound = raid.rfind(Text(l.attacker) + U" ", raid.find(l.attackerWon));
  return raid.substr(firstShot, lastRound - firstShot);
}

// A long battle in the language: the rounds of its raid repeated between the header and the
// last round until they are at least chars long, as BM_ProcessReport_Realistic makes the German
// one from raid.txt.
inline Text LongBattle(const ReportLanguage& l, TextView raid, size_t chars) {
  const TextView rounds = BattleRounds(l, raid);
  const size_t end = static_cast<size_t>(rounds.data() + rounds.size() - raid.data());
  Text t(raid.substr(0, static_cast<size_t>(rounds.data() - raid.data())));
  t += RepeatAtLeast(rounds, static_cast<int64_t>(chars));
  t += raid.substr(end);
  return t;
}

}  // namespace zindral
