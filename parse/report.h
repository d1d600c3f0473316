#pragma once
// The processing run: a pasted battle report in, the condensed report out, and everything found
// on the way left in ReportData and Members for the template expansion that follows.

#include <array>
#include <vector>

#include "parse/fleets.h"
#include "parse/language.h"
#include "parse/text.h"

namespace zindral {

// Every value is the text cut from the report, unchanged; empty means not present. The four
// sections are views into the report that the run holds (see ProcessReport): they can each be
// nearly the whole report, and copying them would cost that much again.
struct TReportData {
  Text Separator;       // column separator of the unit tables, at most one character
  Text LineBreak;       // CR LF
  Text Date;            // five characters of the header
  Text Time;            // eight characters of the header
  Text Winner;          // the winner word, or "Niemand"
  Text LootMetal;
  Text LootCrystal;
  Text LootDeuterium;
  Text LossesAttacker;
  Text LossesDefender;
  Text DebrisMetal;
  Text DebrisCrystal;
  Text MoonChance;      // with its "%", or "0 %"
  Text MoonText;        // non-empty exactly when a moon has formed
  TextView HeaderText;  // the report in front of its first "Angreifer"; in a known language,
                        // from the header line to the first slot line
  TextView FirstRoundText;
  TextView LastRoundText;
  TextView ResultText;
  // The language of the report's header line; none when no header was recognised and the
  // report was read by its German marker words, as before there were languages.
  const ReportLanguage* Language = nullptr;
  // How whole the report is, for the warnings after the run (ReportWarnings): what a whole
  // report always holds, and the participants whose units none of the language's labels name.
  bool ResultFound = false;  // the winner's or the draw's line
  bool LossesFound = false;  // both loss lines
  bool DebrisFound = false;  // the debris line
  size_t UnknownUnits = 0;
};

extern TReportData ReportData;

// The words of the last run's report: its language's, German when it had no known header.
inline const ReportLanguage& ReportWords() { return ReportData.Language ? *ReportData.Language : German; }

// Not a text of the report but counted in the report of the last run: the rounds fought, that
// is the attacking fleet's volleys ("Die angreifende Flotte schießt") in front of the result.
uint64_t ReportRounds();

// Empties ReportData and Members, parses report into them and returns the condensed report.
//
// The run holds the report until the next run, and the sections and participant blocks are
// views into that one copy; it holds the condensed report it returns likewise. Both buffers keep
// their memory from run to run (the report's unless the next run takes a text over), so running
// large reports again and again maps no fresh memory. The returned reference, like the views,
// is valid until the next run.
const Text& ProcessReport(TextView report);
// The same, taking the report over instead of copying it.
const Text& ProcessReport(Text&& report);
inline const Text& ProcessReport(const char32_t* report) { return ProcessReport(TextView(report)); }

// ProcessReport without building the condensed report, for a caller that writes it out piece
// by piece (CondensedPieces) or not at all.
void ParseReport(Text&& report);

// What is missing from the last run's report, one German sentence each, every one beginning
// with "Warnung:"; none for a whole report. The post is made all the same: these say why it may
// be wrong or empty.
std::vector<Text> ReportWarnings();

// The condensed report of the last run as its pieces, in order: header, first round, banner
// with its two line breaks, last round, result. Valid until the next run.
std::array<TextView, 5> CondensedPieces();

}  // namespace zindral
