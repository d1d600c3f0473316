// BBCode to HTML on large and hostile posts. Every case reports the post's characters per
// second, so a rate that stays flat from 10 KB to 4 MB shows that the cost grows linearly.

#include <benchmark/benchmark.h>

#include "bench/repeat.h"
#include "render/bbcode.h"

namespace zindral {
namespace {

void RunRendering(benchmark::State& state, const Text& post) {
  for (auto _ : state) {
    Text html = BBCodeToHtml(post);
    benchmark::DoNotOptimize(html.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(post.size()));
}

void RenderRepeated(benchmark::State& state, TextView unit) { RunRendering(state, Repeat(unit, state.range(0))); }

// A post as the templates make them, repeated.
void BM_BBCodeTypicalPost(benchmark::State& state) {
  RenderRepeated(state,
                 U"[b]Kampf am 11-25 um 14:39:26[/b]\r\n[size=14]Alpha gegen Beta[/size]\r\n"
                 U"Angreifer Alpha (1:234:5)\r\n[color=#3A9AD9]150 kleine Transporter[/color], "
                 U"[color=#C49A1C]20 Kreuzer[/color]\r\n[quote=Alpha]Beute: [color=red]12.345[/color] Metall"
                 U"[/quote]\r\n[list][*]eins[*]zwei[/list]\r\n");
}

// Openers that never close: each is paired against the whole rest and stays text.
void BM_BBCodeUnclosed(benchmark::State& state) { RenderRepeated(state, U"[b]"); }

// Nesting as deep as it goes, then past it.
void BM_BBCodeDeepNesting(benchmark::State& state) {
  const Text half = Repeat(U"[quote]", state.range(0) / 2);
  Text post = half;
  post += Repeat(U"[/quote]", state.range(0) / 2);
  RunRendering(state, post);
}

// List items under a stack of open tags as deep as it goes: each item closes and reopens all.
void BM_BBCodeItemsUnderDeepNesting(benchmark::State& state) {
  const Text open = Repeat(U"[i]", 3 * (kMaxBBCodeDepth - 2));
  const Text close = Repeat(U"[/i]", 4 * (kMaxBBCodeDepth - 2));
  Text post = U"[list][*]" + open;
  post += Repeat(U"[*]x", state.range(0));
  post += close + U"[/list]";
  RunRendering(state, post);
}

// [code] and [url] openers without their closer: each would search the whole rest.
void BM_BBCodeRawWithoutCloser(benchmark::State& state) { RenderRepeated(state, U"[code][url]"); }

// Items in a list as long as the post.
void BM_BBCodeLongList(benchmark::State& state) {
  Text post = U"[list]";
  post += Repeat(U"[*][b]x[*]y\r\n", state.range(0));
  post += U"[/list]";
  RunRendering(state, post);
}

BENCHMARK(BM_BBCodeTypicalPost)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_BBCodeUnclosed)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_BBCodeDeepNesting)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_BBCodeItemsUnderDeepNesting)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_BBCodeRawWithoutCloser)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_BBCodeLongList)->Apply(SizesUpTo<4 << 20>);

}  // namespace
}  // namespace zindral
