#pragma once
// The processing run: a pasted battle report in, the condensed report out, and everything found
// on the way left in ReportData and Members for the template expansion that follows.

#include "parse/fleets.h"
#include "parse/text.h"

namespace zindral {

// Every value is the text cut from the report, unchanged; empty means not present.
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
  Text HeaderText;      // the report in front of its first "Angreifer"
  Text FirstRoundText;
  Text LastRoundText;
  Text ResultText;
};

extern TReportData ReportData;

// Not a text of the report but counted by the run beside it: the rounds fought, that is the
// attacking fleet's volleys ("Die angreifende Flotte schießt") in front of the result section.
extern uint64_t ReportRounds;

// Empties ReportData and Members, parses report into them and returns the condensed report.
Text ProcessReport(TextView report);

TextView DetectSeparator(TextView report);
TextView ExtractFirstRound(TextView body);
TextView ExtractLastRound(TextView body);
TextView ExtractResult(TextView body);
void ParseDateTime(TextView header);

// Fills the result fields of ReportData (winner, loot, losses, debris, moon) from the result
// section; reads ReportData.LineBreak.
void ParseResult(TextView section);

}  // namespace zindral
