#pragma once
// From the parsed report to the forum post: colour tags, fleet listings, placeholders and the
// template expansion with its conditional blocks. Reads the run and the settings it is given,
// nothing else.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "parse/fleets.h"
#include "parse/report.h"
#include "parse/text.h"
#include "settings/settings.h"

namespace zindral {

// "[color=" colour "]" and "[/color]"; both empty when the colour is empty.
Text ColorOpen(TextView colour);
Text ColorClose(TextView colour);

// Every participant of the run with the role, with its units in the round (1 or 6); its header
// line shows its coordinates unless settings.HideCoords.
Text FleetListing(TextView role, RoundCode round, const ReportRun& run, const inirec& settings);

// text with every coordinate "[g:s:p]" written "[x:x:x]": the condensed report for a user who
// hides the coordinates.
Text WithoutCoordinates(TextView text);

// The value of a placeholder token: its name with the closing "§", e.g. "Zeit§".
Text ResolvePlaceholder(TextView token, const ReportRun& run, const inirec& settings);

// The longest post ExpandTemplate makes; a real one has a few thousand characters, but a
// template can repeat a long pasted value as often as it likes.
inline constexpr size_t kMaxPostLength = 64'000'000;

// "Der Beitrag würde länger als 64 Millionen Zeichen" (UTF-8).
class PostTooLarge : public std::length_error {
 public:
  PostTooLarge();
};

// The template with its placeholders and conditional blocks expanded from the run's values in
// the settings' colours: the post. Throws PostTooLarge as soon as the post grows past
// kMaxPostLength characters.
Text ExpandTemplate(TextView templ, const ReportRun& run, const inirec& settings);

struct Series;
// The same for a post of several messages: the report's own placeholders, the blocks and the
// figures from the series' main battle, the series' placeholders (render/series.h) from all its
// messages and fuel. For a series of one battle and no harvest report, the post ExpandTemplate
// makes of that battle alone.
Text ExpandTemplate(TextView templ, const Series& series, const inirec& settings,
                    std::optional<uint64_t> fuel = std::nullopt);

// "Der Angreifer", "The attacker", "Nobody", …: a winner role in words.
Text WinnerWords(const ReportLanguage& words, TextView winner);

// The output of one conditional block.
Text EvaluateBlock(TextView condition, TextView body, const ReportRun& run, const inirec& settings);

}  // namespace zindral
