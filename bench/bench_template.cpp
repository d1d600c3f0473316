// Template expansion on large and hostile templates. Every case reports the template's
// characters per second (one byte each in the templates' own encoding), so a rate that stays
// flat from 10 KB to 4 MB shows that the cost grows linearly with the template.

#include <benchmark/benchmark.h>

#include "bench/repeat.h"
#include "parse/fleets.h"
#include "parse/report.h"
#include "render/render.h"
#include "settings/settings.h"

namespace zindral {
namespace {

// A battle of one attacker and one defender, set by hand, and every colour set.
struct Battle {
  ReportRun run;
  inirec settings;
};

Battle SetUpState() {
  Battle b;
  for (style& s : b.settings.Styles) s.Color = U"#000000";
  TReportData& d = b.run.data;
  d.Time = U"12:34:56";
  d.Date = U"01.02";
  d.Winner = U"Angreifer";
  d.LootMetal = U"10.000";
  d.MoonChance = U"20 %";
  d.MoonText = U"Mond";
  const char32_t* roles[] = {U"Angreifer", U"Verteidiger"};
  for (int slot = 0; slot < 2; ++slot) {
    TKBMember& m = b.run.members[static_cast<size_t>(slot)];
    m.Role = roles[slot];
    m.Name = U"Spieler";
    m.Coords = U"1:234:5";
    for (size_t k : {4, 14}) {
      m.StartCounts[k] = U"1.500";
      m.EndCounts[k] = U"700";
    }
  }
  return b;
}

void RunExpansion(benchmark::State& state, const Text& templ) {
  const Battle b = SetUpState();
  size_t postSize = 0;
  for (auto _ : state) {
    Text post = ExpandTemplate(templ, b.run, b.settings);
    benchmark::DoNotOptimize(post.data());
    postSize = post.size();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(templ.size()));
  // Characters out per character in: a large post costs its allocation on top of the scan.
  state.counters["post/template"] = static_cast<double>(postSize) / static_cast<double>(templ.size());
}

void ExpandRepeated(benchmark::State& state, TextView unit) { RunExpansion(state, Repeat(unit, state.range(0))); }

// Openers that no end marker follows: each would search the whole rest again without the
// remembered answer. An opener without an end marker takes the ten characters behind it along
// (the length of the missing end marker), here the next unit's "§Wenn Rege": only the first
// opener is one, the rest is literal text and empty placeholders ("§§").
void BM_OpenersWithoutEnd(benchmark::State& state) { ExpandRepeated(state, U"§Wenn Regen§"); }

// A template of unclosed blocks, every one of them an opener: the ten characters each takes
// along are its own.
void BM_UnclosedBlocks(benchmark::State& state) { ExpandRepeated(state, U"§Wenn Regen§0123456789"); }

// Hundreds of thousands of short placeholders.
void BM_Placeholders(benchmark::State& state) { ExpandRepeated(state, U"§Zeit§"); }

// Placeholders whose values are whole fleet listings: the output is many times the template.
void BM_BattleListings(benchmark::State& state) { ExpandRepeated(state, U"§Startrunde§\r\n§Endrunde§\r\n"); }

// End markers that close nothing: each opens a block that swallows the next one.
void BM_StrayEndMarkers(benchmark::State& state) { ExpandRepeated(state, U"§Wenn Ende§"); }

// Lone and doubled "§" between literal text.
void BM_StraySections(benchmark::State& state) { ExpandRepeated(state, U"ab§c§§d"); }

// One winners' block whose body is the whole template, full of openers that are never closed:
// the body is expanded once more on its own.
void BM_WinnersBlockBody(benchmark::State& state) {
  Text templ = U"§Wenn Sieger Angreifer§";
  templ += Repeat(U"§Wenn Sieger Angreifer§x§Zeit§", state.range(0));
  templ += U"§Wenn Ende§";
  RunExpansion(state, templ);
}

// A single "§" in front of a long literal tail.
void BM_OneSectionThenText(benchmark::State& state) {
  Text templ = U"§";
  templ += Repeat(U"Lorem ipsum dolor sit amet\r\n", state.range(0));
  RunExpansion(state, templ);
}

// A post template as people write them, repeated.
void BM_TypicalTemplate(benchmark::State& state) {
  ExpandRepeated(state,
                 U"[b]Kampf am §Datum§ um §Zeit§[/b]\r\n§Angreifer§ gegen §Verteidiger§\r\n"
                 U"§Sieger_der§ hat die Schlacht gewonnen.\r\n"
                 U"§Wenn Sieger Angreifer§Beute: §Beute_Metall§ Metall, §Beute_Kristall§ Kristall, "
                 U"§Beute_Deuterium§ Deuterium\r\n§Wenn Ende§"
                 U"Verluste: §Verluste_Angreifer§ / §Verluste_Verteidiger§\r\n"
                 U"Trümmerfeld: §TF_Metall§ Metall, §TF_Kristall§ Kristall\r\n"
                 U"Mondchance: §Mondchance§\r\n§Wenn Mondentstehung§Ein Mond ist entstanden!§Wenn Ende§\r\n");
}

BENCHMARK(BM_OpenersWithoutEnd)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_UnclosedBlocks)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_Placeholders)->Apply(SizesUpTo<4 << 20>);
// About twenty output characters per template character: 1 MB is enough to show the trend.
BENCHMARK(BM_BattleListings)->Apply(SizesUpTo<1 << 20>);
BENCHMARK(BM_StrayEndMarkers)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_StraySections)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_WinnersBlockBody)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_OneSectionThenText)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_TypicalTemplate)->Apply(SizesUpTo<4 << 20>);

}  // namespace
}  // namespace zindral
