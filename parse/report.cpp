#include "parse/report.h"

#include <optional>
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
