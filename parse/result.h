#pragma once
// The battle result: winner, loot, losses, debris and moon, read from the result section.

#include "parse/text.h"

namespace zindral {

// Fills the result fields of ReportData (winner, loot, losses, debris, moon) from the result
// section; reads ReportData.LineBreak.
void ParseResult(TextView section);

}  // namespace zindral
