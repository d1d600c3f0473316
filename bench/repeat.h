#pragma once
// Large inputs for the benchmarks: a piece of text repeated to a given size.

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

}  // namespace zindral
