// The post for Discord on large posts: Markdown, ANSI and the cutting into messages. Every case
// reports the input's characters per second; a rate that stays flat from 10 KB to 4 MB shows
// linear cost.

#include <benchmark/benchmark.h>

#include "bench/repeat.h"
#include "render/discord.h"

namespace zindral {
namespace {

// A post as the templates make them, with quotes, lists, links, code and markup across lines.
constexpr TextView kTypical =
    U"[b]Kampf am 11-25 um 14:39:26[/b]\r\n[size=14]Alpha **gegen** Beta[/size]\r\n"
    U"Angreifer Alpha (1:234:5)\r\n[color=#3A9AD9]150 kleine Transporter[/color], "
    U"[color=#C49A1C]20 Kreuzer[/color]\r\n[quote=Alpha]Beute: [color=red]12.345[/color] Metall"
    U"[/quote]\r\n[list][*]eins[*]zwei[/list]\r\n[url=https://example.org/kb]Bericht[/url] "
    U"[spoiler=Runden][b]lang\r\nund fett[/b][/spoiler]\r\n[code]a```b[/code]\r\n";

template <Text (*Render)(TextView)>
void BM_Render(benchmark::State& state) {
  const Text post = Repeat(kTypical, state.range(0));
  for (auto _ : state) {
    Text out = Render(post);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(post.size()));
}

// Markup opened once and never closed within the lines: every line closes and reopens it.
void BM_MarkdownMarkupAcrossLines(benchmark::State& state) {
  Text post = U"[b][i][u][s][spoiler][url=https://example.org]";
  post += Repeat(U"Zeile mit Text\r\n", state.range(0));
  for (auto _ : state) {
    Text out = BBCodeToMarkdown(post);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(post.size()));
}

template <Text (*Render)(TextView)>
void BM_Parts(benchmark::State& state) {
  const Text message = Render(Repeat(kTypical, state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(DiscordParts(message));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(message.size()));
}

// One line as long as the message, with and without blanks: cut again and again.
void BM_PartsOneLongLine(benchmark::State& state, TextView unit) {
  const Text message = Repeat(unit, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(DiscordParts(message));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(message.size()));
}

BENCHMARK(BM_Render<BBCodeToMarkdown>)->Name("BM_DiscordMarkdown")->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_Render<BBCodeToAnsi>)->Name("BM_DiscordAnsi")->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_MarkdownMarkupAcrossLines)->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_Parts<BBCodeToMarkdown>)->Name("BM_DiscordPartsMarkdown")->Apply(SizesUpTo<4 << 20>);
BENCHMARK(BM_Parts<BBCodeToAnsi>)->Name("BM_DiscordPartsAnsi")->Apply(SizesUpTo<4 << 20>);
BENCHMARK_CAPTURE(BM_PartsOneLongLine, Blanks, U"**wort** x ")->Apply(SizesUpTo<4 << 20>);
BENCHMARK_CAPTURE(BM_PartsOneLongLine, NoBlanks, U"\\*x")->Apply(SizesUpTo<4 << 20>);

}  // namespace
}  // namespace zindral
