#pragma once
// Several messages, one post: the battle reports of one text (a paste, or several files read as
// one) in time order, the recyclers' harvest reports beside them, and the main battle, the one
// the post's single-report placeholders speak of.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "parse/messages.h"
#include "parse/report.h"
#include "parse/text.h"

namespace zindral {

// What a series keeps of each battle: the figures it adds up and the short lines show, its
// warnings and its condensed report. Its participants are read again only for the main battle
// (Series::mainRun): a whole run holds some kilobytes of participants' fields, too much to keep
// for each of thousands of battles.
struct SeriesBattle {
  TextView text;     // the battle's message, a view into Series::text
  TReportData data;  // as read; its sections are views into Series::text
  Text title;        // the figures the short line shows, as the run gives them
  Text lootTotal;
  Text damageTotal;
  Text debrisTotal;
  std::vector<Text> warnings;  // ReportWarnings of the battle
};

struct Series {
  std::shared_ptr<const Text> text;     // the whole text: battles and harvests are views into it
  std::vector<SeriesBattle> battles;    // in time order
  std::vector<HarvestReport> harvests;  // in the order they stand in the text
  size_t main = 0;                      // battles[main] is the main battle, when there is one
  ReportRun mainRun;                    // the main battle read whole, for the post
};

// Every message of text. A text with no more than one battle report and no harvest report is
// read as one report always was: mainRun is what ParseReport gives of the whole text, also when
// it holds no report at all, and battles holds that one run.
Series ReadSeries(Text text);

// The main battle: the nth in time order (counted from 1) when nth is given and there is such a
// battle; else the one with the most damage (both sides' losses added), the earliest of equals.
size_t MainBattle(const Series& series, std::optional<size_t> nth = std::nullopt);

// Makes that battle (MainBattle's choice) the main one, reading it whole into mainRun.
void ChooseMainBattle(Series& series, std::optional<size_t> nth);

// The condensed text of the series as pieces to write one after the other: each battle's
// condensed report and each harvest sentence in time order (a harvest whose time was not copied
// along comes last), one line break between two messages. Of a single report, its condensed
// report. Views into the series' text and into constants.
std::vector<TextView> SeriesCondensed(const Series& series);

// The value of a placeholder of the series ("Kaempfe§", "Serie_Beute_Gesamt§", "Kurzberichte§",
// …), or nothing for a token of another kind. series may be null: then main is the one battle
// and there is no harvest report. fuel is the deuterium the player spent on the flights, when
// given. Sums are empty when a summand is no number.
std::optional<Text> SeriesValue(TextView token, const Series* series, const ReportRun& main,
                                std::optional<uint64_t> fuel);

// Whether "§Wenn Serie§" holds its text: more than one battle, or a harvest report.
bool IsSeries(const Series* series);

// What the series lacks, one German sentence each beginning with "Warnung:": of one battle, what
// ReportWarnings says; of several, the same for each, named by its date and time; without a
// battle, that there is none.
std::vector<Text> SeriesWarnings(const Series& series);

// What was found: "3 Kampfberichte und 2 Recyclerberichte erkannt, Hauptkampf 09-27 03:33:03".
Text SeriesNote(const Series& series);

}  // namespace zindral
