#pragma once
// The processing run written out step by step as plain copies and deletions on whole texts,
// exactly as the cuts are defined. Slow on some inputs, but obviously right: the real run,
// which works on views and remembers searches, is checked against it.

#include <array>
#include <list>

#include "parse/fleets.h"
#include "parse/report.h"

namespace zindral::literal {

// The sections and blocks in data and members are views into kept, whose texts stay where
// they are when the outcome is moved; an outcome is not to be copied.
struct Outcome {
  Text condensed;
  TReportData data;
  std::array<TKBMember, kMemberSlots> members;
  std::list<Text> kept;
};

Outcome ProcessReport(const Text& report);

}  // namespace zindral::literal
