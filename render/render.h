#pragma once
// From the parsed report to the forum post: colour tags, fleet listings, placeholders and the
// template expansion with its conditional blocks. Reads ReportData, Members and Settings only.

#include "parse/fleets.h"
#include "parse/text.h"

namespace zindral {

// "[color=" colour "]" and "[/color]"; both empty when the colour is empty.
Text ColorOpen(TextView colour);
Text ColorClose(TextView colour);

// Every participant of the role with its units in the round (1 or 6).
Text FleetListing(TextView role, RoundCode round);

// The value of a placeholder token: its name with the closing "§", e.g. "Zeit§".
Text ResolvePlaceholder(TextView token);

// The template with its placeholders and conditional blocks expanded: the post.
Text ExpandTemplate(TextView templ);

// The output of one conditional block.
Text EvaluateBlock(TextView condition, TextView body);

}  // namespace zindral
