#pragma once
// The processing run: a pasted battle report in, the condensed report out, and everything found
// on the way kept in a ReportRun for the template expansion that follows.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "parse/fleets.h"
#include "parse/language.h"
#include "parse/text.h"

namespace zindral {

// Every value is the text cut from the report, unchanged; empty means not present. The four
// sections are views into the report that the run holds (ReportRun::text): they can each be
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
  // Bit k: the k-th value of kResultValueNames stands in the report but is no number there (a
  // damaged paste, "6O.225 Metall"); the value is then empty, or as cut by the marker words.
  uint8_t Unreadable = 0;
};

// The result's values that are numbers, in the report's order, as the warnings name them.
inline constexpr std::array<TextView, 7> kResultValueNames = {
    U"Beute Metall",       U"Beute Kristall",       U"Beute Deuterium",      U"Verluste Angreifer",
    U"Verluste Verteidiger", U"Trümmerfeld Metall", U"Trümmerfeld Kristall"};
// The names of the values the report holds but not as numbers (TReportData::Unreadable).
std::vector<TextView> UnreadableValues(const TReportData& data);
// What is said of them: "Keine Zahl im Bericht bei Beute Metall: ist er vollständig?"; empty
// when every value is a number or missing. ReportWarnings says it behind "Warnung: ".
Text UnreadableSentence(const TReportData& data);

// One report read: the report's text and everything read from it. The text is held once,
// behind a pointer, so that the sections and the participants' blocks, which are views into it,
// stay valid when the run is moved or copied; copies share it. Runs are independent of each
// other: two reports read are two runs, both usable side by side.
struct ReportRun {
  std::shared_ptr<const Text> text;       // the report; empty before the first run
  std::shared_ptr<const Text> condensed;  // built by ProcessReport only, from the views
  TReportData data;
  MemberTable members;
  // The rounds of a report in a known language, counted as it is read; a report read by the
  // German marker words has its rounds counted only when asked (ReportRounds).
  std::optional<uint64_t> knownRounds;
};

// The words of the run's report: its language's, German when it had no known header.
inline const ReportLanguage& ReportWords(const ReportRun& run) {
  return run.data.Language ? *run.data.Language : German;
}

// Not a text of the report but counted in it: the rounds fought, that is the attacking fleet's
// volleys ("Die angreifende Flotte schießt") in front of the result.
uint64_t ReportRounds(const ReportRun& run);

// Reads report into run, afresh, and returns the condensed report, which run keeps.
//
// The run holds one copy of the report, and the sections and participant blocks are views into
// it; it holds the condensed report likewise. A run used again keeps the memory of both buffers
// when no copy of it shares them (the report's unless the next run takes a text over), so
// running large reports again and again through one run maps no fresh memory. report may be a
// view into the run's own text.
const Text& ProcessReport(TextView report, ReportRun& run);
// The same, taking the report over instead of copying it.
const Text& ProcessReport(Text&& report, ReportRun& run);
inline const Text& ProcessReport(const char32_t* report, ReportRun& run) {
  return ProcessReport(TextView(report), run);
}

// ProcessReport without building the condensed report, for a caller that writes it out piece
// by piece (CondensedPieces) or not at all.
ReportRun ParseReport(Text&& report);
// The same into run, afresh, for a caller that keeps many runs in place: a run holds some
// kilobytes of fields, which a move copies.
void ParseReport(Text&& report, ReportRun& run);
// The same from a copy of report, made into the run's own buffer, which a run used again keeps:
// for a caller that reads many reports one after the other through one run.
void ParseReport(TextView report, ReportRun& run);

// What is missing from the run's report, one German sentence each, every one beginning with
// "Warnung:"; none for a whole report. The post is made all the same: these say why it may be
// wrong or empty.
std::vector<Text> ReportWarnings(const ReportRun& run);

// What the condensed report puts between the first round and the last.
inline constexpr TextView kCondensedBanner = U"=== Knall Bumm Peng ===\r\n\r\n";

// The condensed report of the run as its pieces, in order: header, first round, banner with its
// two line breaks, last round, result. Views into the run's text, valid while a run holds it.
std::array<TextView, 5> CondensedPieces(const ReportRun& run);

}  // namespace zindral
