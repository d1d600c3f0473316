// ProcessReport throughput on a realistic report and on inputs that make a naive cut-by-copy
// transcription quadratic. Each case runs at sizes from 10 KB to 8 MB; a flat bytes-per-second
// rate across sizes shows linear cost.

#include <benchmark/benchmark.h>

#include "bench/languages.h"
#include "bench/repeat.h"
#include "parse/codec.h"
#include "parse/language.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/bbcode.h"
#include "render/render.h"
#include "settings/settings.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

Text RealisticReport() { return test::DataText("reports/raid.txt"); }

// A long battle: the rounds of the realistic report repeated until the size is reached, with
// the header in front and the result behind, as a many-round report looks.
Text LongBattle(size_t bytes) {
  const Text raid = RealisticReport();
  const size_t firstShot = raid.find(U"Die angreifende Flotte");
  const size_t result = raid.find(U"Der Angreifer hat die Schlacht");
  const size_t lastRound = raid.rfind(U"Angreifer ", result);
  const TextView rounds = TextView(raid).substr(firstShot, lastRound - firstShot);
  Text t(raid.substr(0, firstShot));
  t += RepeatAtLeast(rounds, bytes);
  t += raid.substr(lastRound);
  return t;
}

Text ManyAttackers(size_t bytes) { return RepeatAtLeast(U"Angreifer ", bytes) + U"Verteidiger X"; }

Text WideTypeRow(size_t bytes) {
  // One participant whose "Typ" row has a column per label and whose counts row has no
  // separator at all.
  Text t = U"Angreifer A (1:1:1)\r\nTyp\t";
  t += RepeatAtLeast(U"Kreuzer\t", bytes / 2);
  t += U"Rak.\r\nAnz.\t";
  t += RepeatAtLeast(U"1", bytes / 2);
  t += U"\r\nBewaff.\r\nVerteidiger B (2:2:2)\r\nDie angreifende Flotte";
  return t;
}

// One run used again and again: its buffers keep their memory from one call to the next.
void Run(benchmark::State& state, const Text& report) {
  ReportRun run;
  for (auto _ : state) benchmark::DoNotOptimize(ProcessReport(report, run));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(report.size()));
  state.counters["chars"] = static_cast<double>(report.size());
}

void BM_ProcessReport_Realistic(benchmark::State& state) { Run(state, LongBattle(state.range(0))); }
void BM_ProcessReport_RepeatedAttackOpeners(benchmark::State& state) {
  Run(state, RepeatAtLeast(U"Die angreifende ", state.range(0)));
}
void BM_ProcessReport_ManyAttackers(benchmark::State& state) { Run(state, ManyAttackers(state.range(0))); }
void BM_ProcessReport_WideTypeRow(benchmark::State& state) { Run(state, WideTypeRow(state.range(0))); }

// What a click on the web page's "bearbeiten & kopieren" costs natively, for comparison with
// the same work in WebAssembly (bench/web.mjs): the fields' texts in as UTF-8, line breaks
// mended; the condensed report, the post and its HTML out as UTF-8.
void PageCommand(benchmark::State& state, const Text& reportText) {
  const std::string report = EncodeUtf8(reportText);
  const inirec settings = LoadSettings(PortablePlaces(ZINDRAL_EXAMPLES)).settings;
  const std::string templ =
      EncodeUtf8(ReadTextFile(std::string(ZINDRAL_EXAMPLES) + "/default.tpl", FileKind::Template).text);
  ReportRun run;
  for (auto _ : state) {
    benchmark::DoNotOptimize(EncodeUtf8(ProcessReport(DecodeEditorText(report), run)));
    const Text post = ExpandTemplate(DecodeEditorText(templ), run, settings);
    benchmark::DoNotOptimize(EncodeUtf8(post));
    benchmark::DoNotOptimize(EncodeUtf8(BBCodeToHtml(post)));
  }
}

// Argument 0: raid.txt, 1: a long battle of 1 MB.
void BM_PageCommand(benchmark::State& state) {
  PageCommand(state, state.range(0) == 0 ? RealisticReport() : LongBattle(1 << 20));
}
BENCHMARK(BM_PageCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The raid of every language of the table: BM_PageCommand/<code>-raid.txt.
[[maybe_unused]] const bool kPageLanguagesRegistered = [] {
  for (const ReportLanguage* l : ReportLanguages) {
    const std::string raid = LanguageFixture(*l, "raid");
    const std::string name = "BM_PageCommand/" + raid.substr(raid.rfind('/') + 1);
    benchmark::RegisterBenchmark(name.c_str(), [raid](benchmark::State& state) {
      if (!HasFixture(raid)) return state.SkipWithError(("no " + raid).c_str());
      PageCommand(state, test::DataText(raid));
    })->Unit(benchmark::kMillisecond);
  }
  return true;
}();

BENCHMARK(BM_ProcessReport_Realistic)->Apply(SizesUpTo<8 << 20>);
BENCHMARK(BM_ProcessReport_RepeatedAttackOpeners)->Apply(SizesUpTo<8 << 20>);
BENCHMARK(BM_ProcessReport_ManyAttackers)->Apply(SizesUpTo<8 << 20>);
BENCHMARK(BM_ProcessReport_WideTypeRow)->Apply(SizesUpTo<8 << 20>);

}  // namespace
}  // namespace zindral
