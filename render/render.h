#pragma once
// From the parsed report to the forum post: colour tags, fleet listings, placeholders and the
// template expansion with its conditional blocks. Reads ReportData, Members and Settings only.

#include <cstddef>
#include <stdexcept>

#include "parse/fleets.h"
#include "parse/text.h"

namespace zindral {

// "[color=" colour "]" and "[/color]"; both empty when the colour is empty.
Text ColorOpen(TextView colour);
Text ColorClose(TextView colour);

// Every participant of the role with its units in the round (1 or 6); its header line shows its
// coordinates unless Settings.HideCoords.
Text FleetListing(TextView role, RoundCode round);

// The value of a placeholder token: its name with the closing "§", e.g. "Zeit§".
Text ResolvePlaceholder(TextView token);

// The longest post ExpandTemplate makes; a real one has a few thousand characters, but a
// template can repeat a long pasted value as often as it likes.
inline constexpr size_t kMaxPostLength = 64'000'000;

// "Der Beitrag würde länger als 64 Millionen Zeichen" (UTF-8).
class PostTooLarge : public std::length_error {
 public:
  PostTooLarge();
};

// The template with its placeholders and conditional blocks expanded: the post. Throws
// PostTooLarge as soon as the post grows past kMaxPostLength characters.
Text ExpandTemplate(TextView templ);

// The output of one conditional block.
Text EvaluateBlock(TextView condition, TextView body);

}  // namespace zindral
