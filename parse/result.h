#pragma once
// The battle result: winner, loot, losses, debris and moon, read from the result section.

#include "parse/report.h"
#include "parse/text.h"

namespace zindral {

// Fills the result fields of data (winner, loot, losses, debris, moon) from the result section;
// reads data.LineBreak.
void ParseResult(TextView section, TReportData& data);

}  // namespace zindral
