// ProcessReport on reports with a known header line, read line by line with their language's
// table: the real reports of every language of ReportLanguages, long battles made from them, and
// inputs aimed at the reader's searches (the header, the slot lines, the result patterns matched
// anywhere in a line). The sized cases run from 10 KB to 8 MB; a flat rate across sizes shows
// linear cost.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/languages.h"
#include "bench/repeat.h"
#include "parse/language.h"
#include "parse/report.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

// One run used again and again: its buffers keep their memory from one call to the next.
void Run(benchmark::State& state, const Text& report) {
  ReportRun run;
  for (auto _ : state) benchmark::DoNotOptimize(ProcessReport(report, run));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(report.size()));
  state.counters["chars"] = static_cast<double>(report.size());
}

// A real report as the game writes it, a few KB. A language whose fixtures are not there (yet)
// shows as an error in the output rather than ending the run.
void BM_ProcessReport_Fixture(benchmark::State& state, const std::string& name) {
  if (!HasFixture(name)) return state.SkipWithError(("no " + name).c_str());
  Run(state, test::DataText(name));
}

void BM_ProcessReport_LongBattle(benchmark::State& state, const ReportLanguage* l) {
  const std::string raid = LanguageFixture(*l, "raid");
  if (!HasFixture(raid)) return state.SkipWithError(("no " + raid).c_str());
  Run(state, LongBattle(*l, test::DataText(raid), static_cast<size_t>(state.range(0))));
}

// The inputs below are English; every language is read by the same code.
constexpr TextView kHeader = U"At 11-02 06:45:10 the following fleets met in battle::\r\n\r\n";
constexpr TextView kOpening =
    U"Attacker A ([1:1:1])\r\nType\tS.Cargo\r\nTotal\t1\r\n\r\nDefender B ([2:2:2])\r\ndestroyed\r\n\r\n";
constexpr TextView kWon = U"The attacker has won the battle!\r\n";

// Slot lines and nothing else: every line opens a block, and all but the first ten are passed
// over by the slots' reading.
void BM_ProcessReport_KnownSlotLines(benchmark::State& state) {
  Run(state, Text(kHeader) + RepeatAtLeast(U"Attacker A ([1:1:1])\r\nDefender B ([2:2:2])\r\n", state.range(0)));
}

// One slot whose table has a column per label and a counts row without any TAB.
void BM_ProcessReport_KnownWideTypeRow(benchmark::State& state) {
  Text t = Text(kHeader) + U"Attacker A ([1:1:1])\r\nType\t";
  t += RepeatAtLeast(U"Cruiser\t", state.range(0) / 2);
  t += U"R.Launcher\r\nTotal\t";
  t += RepeatAtLeast(U"1", state.range(0) / 2);
  t += U"\r\nWeapons\t1\r\n\r\nDefender B ([2:2:2])\r\nThe attacking fleet fires";
  Run(state, t);
}

// A result section of lines that hold none of the result patterns, every line tried with all
// of them: unit repeated, as one line or as many.
void BM_ProcessReport_KnownResult(benchmark::State& state, TextView unit) {
  Run(state, Text(kHeader) + Text(kOpening) + Text(kWon) + RepeatAtLeast(unit, state.range(0)));
}

// The whole report after its header is one line: a slot line ("Attacker … )") whose name is
// all the rest.
void BM_ProcessReport_KnownEnormousLine(benchmark::State& state) {
  Run(state, Text(kHeader) + RepeatAtLeast(U"Attacker A ([1:1:1]) The attacking fleet fires ", state.range(0)) +
                 U")");
}

// No header at all, but unit begins one (or nearly all of one) over and over; the text then
// takes the German marker-word path.
void BM_ProcessReport_HeaderPrefixes(benchmark::State& state, TextView unit) {
  Run(state, RepeatAtLeast(unit, state.range(0)));
}

// The header stands at the very end, behind megabytes of near-headers.
void BM_ProcessReport_HeaderAtEnd(benchmark::State& state) {
  Run(state, RepeatAtLeast(U"At 11-02 06:45:10 the following fleets met in ", state.range(0)) + U"\r\n" +
                 test::DataText(LanguageFixture(English, "raid")));
}

// Every language of the table: BM_ProcessReport_Fixture/<code>_raid, …_alliance and
// BM_ProcessReport_LongBattle/<code>.
[[maybe_unused]] const bool kLanguagesRegistered = [] {
  for (const ReportLanguage* l : ReportLanguages) {
    const std::string code(l->code);
    for (const char* shape : {"raid", "alliance"}) {
      benchmark::RegisterBenchmark(("BM_ProcessReport_Fixture/" + code + "_" + shape).c_str(),
                                   BM_ProcessReport_Fixture, LanguageFixture(*l, shape))
          ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark(("BM_ProcessReport_LongBattle/" + code).c_str(), BM_ProcessReport_LongBattle, l)
        ->Apply(SizesUpTo<8 << 20>);
  }
  return true;
}();

BENCHMARK(BM_ProcessReport_KnownSlotLines)->Apply(SizesUpTo<8 << 20>);
BENCHMARK(BM_ProcessReport_KnownWideTypeRow)->Apply(SizesUpTo<8 << 20>);
// Long runs of digits and dots: each run is one number to every pattern that begins with one.
BENCHMARK_CAPTURE(BM_ProcessReport_KnownResult, digits_line, U"1.2.3.4.5.6.7.8.9.0.")->Apply(SizesUpTo<8 << 20>);
BENCHMARK_CAPTURE(BM_ProcessReport_KnownResult, digits_lines, U"1.234.567.890.1.234.567.890\r\n")
    ->Apply(SizesUpTo<8 << 20>);
// Near matches: a number and a word of the loot pattern, the loot pattern short of its last
// word, the losses pattern short of its last word.
BENCHMARK_CAPTURE(BM_ProcessReport_KnownResult, metal_line, U"1 metal ")->Apply(SizesUpTo<8 << 20>);
BENCHMARK_CAPTURE(BM_ProcessReport_KnownResult, loot_line, U"1.000 metal, 2.000 crystal, and 3.000 ")
    ->Apply(SizesUpTo<8 << 20>);
BENCHMARK_CAPTURE(BM_ProcessReport_KnownResult, loot_lines, U"1.000 metal, 2.000 crystal, and 3.000 deuteriu\r\n")
    ->Apply(SizesUpTo<8 << 20>);
BENCHMARK_CAPTURE(BM_ProcessReport_KnownResult, losses_line, U"The attacker lost a total of 1 ")
    ->Apply(SizesUpTo<8 << 20>);
BENCHMARK(BM_ProcessReport_KnownEnormousLine)->Apply(SizesUpTo<8 << 20>);
BENCHMARK_CAPTURE(BM_ProcessReport_HeaderPrefixes, A, U"A ")->Apply(SizesUpTo<8 << 20>);
BENCHMARK_CAPTURE(BM_ProcessReport_HeaderPrefixes, At, U"At ")->Apply(SizesUpTo<8 << 20>);
BENCHMARK_CAPTURE(BM_ProcessReport_HeaderPrefixes, near_header, U"At 11-02 06:45:10 the following fleets met in ")
    ->Apply(SizesUpTo<8 << 20>);
BENCHMARK(BM_ProcessReport_HeaderAtEnd)->Apply(SizesUpTo<8 << 20>);

}  // namespace
}  // namespace zindral
