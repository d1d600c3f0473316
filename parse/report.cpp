#include "parse/report.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "parse/known_report.h"
#include "parse/result.h"

namespace zindral {

TReportData ReportData;

namespace {

TextView DetectSeparator(TextView report) {
  TextView s = report;
  DeleteFront(s, TextPos(U"Typ", s) + 2);  // without a "Typ" the first two characters go
  return CopyView(s, 1, 1);
}

TextView ExtractFirstRound(TextView body) {
  return CopyView(body, 0, TextPos(U"Die angreifende Flotte", body) - 1);
}

TextView ExtractLastRound(TextView body) {
  TextView t = body;
  // Each pass cuts through "Die an" of the first remaining occurrence; the search starts where
  // the last one ended, so the loop reads the body once.
  for (int32_t p = TextPos(U"Die angreifende", t); p >= 1; p = TextPos(U"Die angreifende", t)) {
    DeleteFront(t, p + 5);
  }
  DeleteFront(t, TextPos(U"Angreifer ", t) - 1);
  return CopyView(t, 0, TextPos(U"Der ", t) - 1);
}

TextView ExtractResult(TextView body) {
  TextView marker = U"Die Schlacht endet";
  if (TextPos(U"Der Angreifer hat die Schlacht gewonnen", body) > 0) {
    marker = U"Der Angreifer hat die Schlacht";
  } else if (TextPos(U"Der Verteidiger hat die Schlacht gewonnen", body) > 0) {
    marker = U"Der Verteidiger hat die Schlacht gewonnen";
  }
  const int32_t p = TextPos(marker, body);
  return CopyView(body, p, Length(body) - p + 1);
}

void ParseDateTime(TextView header) {
  ReportData.Date = TextCopy(header, TextPos(U"um", header) + 3, 5);
  ReportData.Time = TextCopy(header, TextPos(U":", header) - 2, 8);
}

// What a whole report holds, found by the marker words. The result section begins with its
// marker when there is one (else it is the whole body). A participant with a table ("Anz.") of
// which no count was stored has units of no known label.
void NoteMarkerGaps() {
  TReportData& d = ReportData;
  const TextView result = d.ResultText;
  d.ResultFound = result.starts_with(U"Der Angreifer hat die Schlacht") ||
                  result.starts_with(U"Der Verteidiger hat die Schlacht gewonnen") ||
                  result.starts_with(U"Die Schlacht endet");
  d.LossesFound = TextPos(U"Der Angreifer hat insgesamt", d.ResultText) > 0 &&
                  TextPos(U"Der Verteidiger hat insgesamt", d.ResultText) > 0;
  d.DebrisFound = TextPos(U"Auf diesen Raumkoordinaten", d.ResultText) > 0;
  for (const TKBMember& m : Members) {
    if (m.Role.empty() || m.DestroyedAtStart || TextPos(U"Anz.", m.StartBlock) == 0) continue;
    if (std::all_of(m.StartCounts.begin(), m.StartCounts.end(), [](const Text& c) { return c.empty(); })) {
      ++d.UnknownUnits;
    }
  }
}

Text heldReport;     // the report of the last run: the sections and blocks are views into it
Text heldCondensed;  // the condensed report of the last run

constexpr TextView kBanner = U"=== Knall Bumm Peng ===\r\n\r\n";

// The rounds of a report in a known language, counted as it is read; a report read by the
// German marker words has its rounds counted only when asked.
std::optional<uint64_t> knownRounds;

void ParseHeldReport() {
  TextView report = heldReport;
  ReportData = TReportData{};
  Members = {};
  knownRounds.reset();

  if (const std::optional<ReportHeader> header = FindReportHeader(report)) {
    report.remove_prefix(header->at);
    knownRounds = ReadKnownReport(report, *header);
    return;
  }

  ReportData.Separator = DetectSeparator(report);
  ReportData.LineBreak = U"\r\n";
  ReportData.HeaderText = CopyView(report, 0, TextPos(U"Angreifer", report) - 1);

  TextView body = report;
  DeleteFront(body, TextPos(U"Angreifer", body) - 1);
  ReportData.FirstRoundText = ExtractFirstRound(body);
  ReportData.LastRoundText = ExtractLastRound(body);
  ReportData.ResultText = ExtractResult(body);

  ParseDateTime(ReportData.HeaderText);
  ParseFleets(ReportData.FirstRoundText, FirstRound);
  ParseFleets(ReportData.LastRoundText, LastRound);
  ParseResult(ReportData.ResultText);
  NoteMarkerGaps();
}

// Built straight from the views into a buffer that keeps its memory from run to run.
const Text& Condense() {
  const std::array<TextView, 5> pieces = CondensedPieces();
  size_t size = 0;
  for (const TextView piece : pieces) size += piece.size();
  heldCondensed.clear();
  heldCondensed.reserve(size);
  for (const TextView piece : pieces) heldCondensed += piece;
  return heldCondensed;
}

}  // namespace

uint64_t ReportRounds() {
  if (knownRounds) return *knownRounds;
  // The result section runs to the end of the held report; the rounds stand in front of it.
  const TextView fought = TextView(heldReport).substr(0, heldReport.size() - ReportData.ResultText.size());
  constexpr TextView kVolley = U"Die angreifende Flotte schießt";
  uint64_t rounds = 0;
  for (size_t at = fought.find(kVolley); at != TextView::npos; at = fought.find(kVolley, at + kVolley.size())) {
    ++rounds;
  }
  return rounds;
}

std::vector<Text> ReportWarnings() {
  const TReportData& d = ReportData;
  const Text language = d.Language != nullptr ? Text(d.Language->name) : Text(German.name);
  std::vector<Text> warnings;
  if (std::none_of(Members.begin(), Members.end(), [](const TKBMember& m) { return !m.Role.empty(); })) {
    warnings.push_back(d.Language == nullptr ? Text(U"Warnung: Kein Kampfbericht erkannt (kein Teilnehmer).")
                                             : U"Warnung: Kein Teilnehmer erkannt: die Zeilen unter der Kopfzeile "
                                               U"sind nicht auf " + language + U".");
    return warnings;
  }
  const TextView missing = !d.ResultFound                  ? U"das Ergebnis fehlt"
                           : !d.LossesFound && !d.DebrisFound ? U"die Verluste und das Trümmerfeld fehlen"
                           : !d.LossesFound                 ? U"die Verluste fehlen"
                           : !d.DebrisFound                 ? U"das Trümmerfeld fehlt"
                                                            : U"";
  if (!missing.empty()) warnings.push_back(U"Warnung: Der Bericht ist unvollständig: " + Text(missing) + U".");
  if (d.UnknownUnits > 0) {
    const std::string digits = std::to_string(d.UnknownUnits);
    const Text count(digits.begin(), digits.end());
    warnings.push_back(U"Warnung: Einheiten nicht erkannt bei " + count +
                       (d.UnknownUnits == 1 ? U" Teilnehmer" : U" Teilnehmern") + U": die Tabellen sind nicht auf " +
                       language + (d.Language != nullptr ? U" wie die Kopfzeile." : U"."));
  }
  return warnings;
}

std::array<TextView, 5> CondensedPieces() {
  return {ReportData.HeaderText, ReportData.FirstRoundText, kBanner, ReportData.LastRoundText,
          ReportData.ResultText};
}

void ParseReport(Text&& report) {
  heldReport = std::move(report);
  ParseHeldReport();
}

const Text& ProcessReport(Text&& report) {
  ParseReport(std::move(report));
  return Condense();
}

// assign copies correctly even from a view into the held report itself, and keeps the buffer.
const Text& ProcessReport(TextView report) {
  heldReport.assign(report);
  ParseHeldReport();
  return Condense();
}

}  // namespace zindral
