// A paste of many battle reports, a raid series, read and posted with the example template: the
// messages found, each battle read, put in time order, and the post with a short line for every
// battle but the main one. BM_SeriesFind is the scan for the messages alone, BM_SeriesRead the
// series without the post. The time per battle (items per second) is the figure to watch from
// 1,250 to 10,000 battles: docs/performance.md has it.

#include <benchmark/benchmark.h>

#include <optional>
#include <utility>
#include <vector>

#include "bench/languages.h"
#include "parse/known_report.h"
#include "parse/language.h"
#include "parse/messages.h"
#include "parse/textfile.h"
#include "render/render.h"
#include "render/series.h"
#include "settings/settings.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

// Every language's raid in turn, each with a time of its own (the i-th second of a day), so
// that no two of them are the same battle.
Text ManyBattles(int64_t battles) {
  std::vector<Text> raids;
  for (const ReportLanguage* l : ReportLanguages) {
    if (HasFixture(LanguageFixture(*l, "raid"))) raids.push_back(test::DataText(LanguageFixture(*l, "raid")));
  }
  Text text;
  for (int64_t i = 0; i < battles; ++i) {
    Text raid = raids[static_cast<size_t>(i) % raids.size()];
    const std::optional<ReportHeader> header = FindReportHeader(raid);
    const size_t at = static_cast<size_t>(header->date.data() - raid.data());
    const auto two = [](int64_t n) { return Text{static_cast<char32_t>(U'0' + n / 10), static_cast<char32_t>(U'0' + n % 10)}; };
    const int64_t second = i % 86400;
    raid.replace(at, kDateTimeMark.size(),
                 U"06-15 " + two(second / 3600) + U":" + two(second / 60 % 60) + U":" + two(second % 60));
    text += raid;
    text += U"\r\n";
  }
  return text;
}

void BM_Series(benchmark::State& state) {
  const Text text = ManyBattles(state.range(0));
  const inirec settings = LoadSettings(PortablePlaces(ZINDRAL_EXAMPLES)).settings;
  const Text templ = ReadTextFile(std::string(ZINDRAL_EXAMPLES) + "/default.tpl", FileKind::Template).text;
  for (auto _ : state) {
    state.PauseTiming();
    Text copy = text;  // the caller's text, not the reading: fresh memory at every size
    state.ResumeTiming();
    const Series series = ReadSeries(std::move(copy));
    if (series.battles.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("battles lost");
    benchmark::DoNotOptimize(ExpandTemplate(templ, series, settings));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Series)->Arg(1250)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SeriesRead(benchmark::State& state) {
  const Text text = ManyBattles(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Text copy = text;
    state.ResumeTiming();
    benchmark::DoNotOptimize(ReadSeries(std::move(copy)));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SeriesRead)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SeriesFind(benchmark::State& state) {
  const Text text = ManyBattles(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(FindMessages(text));
}
BENCHMARK(BM_SeriesFind)->Arg(1250)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zindral
