#pragma once
// The processing run written out step by step as plain copies and deletions on whole texts,
// exactly as the cuts are defined. Slow on some inputs, but obviously right: the real run,
// which works on views and remembers searches, is checked against it.

#include <array>

#include "parse/fleets.h"
#include "parse/report.h"

namespace zindral::literal {

struct Outcome {
  Text condensed;
  TReportData data;
  std::array<TKBMember, kMemberSlots> members;
};

Outcome ProcessReport(const Text& report);

}  // namespace zindral::literal
