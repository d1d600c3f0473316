#pragma once
// Large inputs for the benchmarks: a piece of text repeated to a given size, and the sizes the
// cases run at.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "parse/text.h"

namespace zindral {

// unit repeated up to size characters, whole units only.
inline Text Repeat(TextView unit, int64_t size) {
  Text text;
  const size_t times = static_cast<size_t>(size) / unit.size();
  text.reserve(times * unit.size());
  for (size_t i = 0; i < times; ++i) text += unit;
  return text;
}

// unit repeated until the text has at least size characters, whole units only.
inline Text RepeatAtLeast(TextView unit, int64_t size) {
  Text text;
  text.reserve(static_cast<size_t>(size) + unit.size());
  while (text.size() < static_cast<size_t>(size)) text += unit;
  return text;
}

// Sizes from 10 KB to top, each four times the last, so that a flat rate shows linear cost.
template <int64_t top>
void SizesUpTo(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(4)->Range(10 << 10, top)->Unit(benchmark::kMillisecond);
}

}  // namespace zindral
