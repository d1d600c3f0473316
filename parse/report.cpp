#include "parse/report.h"

namespace zindral {

TReportData ReportData;
uint64_t ReportRounds = 0;

namespace {

int32_t Length(TextView s) { return static_cast<int32_t>(s.size()); }

uint64_t CountRounds(TextView text) {
  constexpr TextView kVolley = U"Die angreifende Flotte schießt";
  uint64_t rounds = 0;
  for (size_t at = text.find(kVolley); at != TextView::npos; at = text.find(kVolley, at + kVolley.size())) ++rounds;
  return rounds;
}

}  // namespace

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

Text ProcessReport(TextView report) {
  ReportData = TReportData{};
  Members = {};

  ReportData.Separator = DetectSeparator(report);
  ReportData.LineBreak = U"\r\n";
  ReportData.HeaderText = TextCopy(report, 0, TextPos(U"Angreifer", report) - 1);

  TextView body = report;
  DeleteFront(body, TextPos(U"Angreifer", body) - 1);
  ReportData.FirstRoundText = ExtractFirstRound(body);
  ReportData.LastRoundText = ExtractLastRound(body);
  ReportData.ResultText = ExtractResult(body);
  ReportRounds = CountRounds(report.substr(0, report.size() - ReportData.ResultText.size()));

  ParseDateTime(ReportData.HeaderText);
  ParseFleets(ReportData.FirstRoundText, FirstRound);
  ParseFleets(ReportData.LastRoundText, LastRound);
  ParseResult(ReportData.ResultText);

  const TextView banner = U"=== Knall Bumm Peng ===\r\n\r\n";
  Text condensed;
  condensed.reserve(ReportData.HeaderText.size() + ReportData.FirstRoundText.size() + banner.size() +
                    ReportData.LastRoundText.size() + ReportData.ResultText.size());
  condensed += ReportData.HeaderText;
  condensed += ReportData.FirstRoundText;
  condensed += banner;
  condensed += ReportData.LastRoundText;
  condensed += ReportData.ResultText;
  return condensed;
}

}  // namespace zindral
