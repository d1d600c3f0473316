#include "parse/report.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "parse/known_report.h"
#include "parse/result.h"

namespace zindral {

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

void ParseDateTime(TextView header, TReportData& d) {
  d.Date = TextCopy(header, TextPos(U"um", header) + 3, 5);
  d.Time = TextCopy(header, TextPos(U":", header) - 2, 8);
}

// What a whole report holds, found by the marker words. The result section begins with its
// marker when there is one (else it is the whole body). A participant with a table ("Anz.") of
// which no count was stored has units of no known label.
void NoteMarkerGaps(TReportData& d, const MemberTable& members) {
  const TextView result = d.ResultText;
  d.ResultFound = result.starts_with(U"Der Angreifer hat die Schlacht") ||
                  result.starts_with(U"Der Verteidiger hat die Schlacht gewonnen") ||
                  result.starts_with(U"Die Schlacht endet");
  d.LossesFound = TextPos(U"Der Angreifer hat insgesamt", d.ResultText) > 0 &&
                  TextPos(U"Der Verteidiger hat insgesamt", d.ResultText) > 0;
  d.DebrisFound = TextPos(U"Auf diesen Raumkoordinaten", d.ResultText) > 0;
  // A value cut from its line that holds more than digits and group separators.
  const auto noNumber = [](const Text& value) {
    bool digit = false;
    for (const char32_t c : value) {
      if (c >= U'0' && c <= U'9') {
        digit = true;
      } else if (c != U'.' && c != U',' && c != U' ' && c != U'\u00A0' && c != U'\u202F' && c != U'\'') {
        return true;
      }
    }
    return !value.empty() && !digit;
  };
  const Text* values[] = {&d.LootMetal,      &d.LootCrystal, &d.LootDeuterium, &d.LossesAttacker,
                          &d.LossesDefender, &d.DebrisMetal, &d.DebrisCrystal};
  static_assert(std::size(values) == kResultValueNames.size());
  for (size_t k = 0; k < std::size(values); ++k) {
    if (noNumber(*values[k])) d.Unreadable |= static_cast<uint8_t>(1U << k);
  }
  for (const TKBMember& m : members) {
    if (m.Role.empty() || m.DestroyedAtStart || TextPos(U"Anz.", m.StartBlock) == 0) continue;
    if (std::all_of(m.StartCounts.begin(), m.StartCounts.end(), [](const Text& c) { return c.empty(); })) {
      ++d.UnknownUnits;
    }
  }
}


// The run's buffer to write into: its own while no copy of the run shares it, so that a run
// used again keeps its memory; a new one otherwise, leaving the copies theirs. Every buffer is
// made here as a Text that is not const; runs only see it const.
Text& OwnBuffer(std::shared_ptr<const Text>& held) {
  if (!held || held.use_count() != 1) held = std::make_shared<Text>();
  return const_cast<Text&>(*held);
}

// Reads run.text into the rest of run, which starts empty.
void ParseHeldText(ReportRun& run) {
  TextView report = *run.text;
  TReportData& d = run.data;
  d = TReportData{};
  run.members = {};
  run.knownRounds.reset();

  if (const std::optional<ReportHeader> header = FindReportHeader(report)) {
    report.remove_prefix(header->at);
    run.knownRounds = ReadKnownReport(report, *header, d, run.members);
    return;
  }

  d.Separator = DetectSeparator(report);
  d.LineBreak = U"\r\n";
  d.HeaderText = CopyView(report, 0, TextPos(U"Angreifer", report) - 1);

  TextView body = report;
  DeleteFront(body, TextPos(U"Angreifer", body) - 1);
  d.FirstRoundText = ExtractFirstRound(body);
  d.LastRoundText = ExtractLastRound(body);
  d.ResultText = ExtractResult(body);

  ParseDateTime(d.HeaderText, d);
  ParseFleets(d.FirstRoundText, FirstRound, d.Separator, run.members);
  ParseFleets(d.LastRoundText, LastRound, d.Separator, run.members);
  ParseResult(d.ResultText, d);
  NoteMarkerGaps(d, run.members);
}

// Built straight from the views into the run's buffer.
const Text& Condense(ReportRun& run) {
  const std::array<TextView, 5> pieces = CondensedPieces(run);
  size_t size = 0;
  for (const TextView piece : pieces) size += piece.size();
  Text& condensed = OwnBuffer(run.condensed);
  condensed.clear();
  condensed.reserve(size);
  for (const TextView piece : pieces) condensed += piece;
  return condensed;
}

}  // namespace

uint64_t ReportRounds(const ReportRun& run) {
  if (run.knownRounds) return *run.knownRounds;
  if (!run.text) return 0;
  // The result section runs to the end of the held report; the rounds stand in front of it.
  const TextView held = *run.text;
  const TextView fought = held.substr(0, held.size() - run.data.ResultText.size());
  constexpr TextView kVolley = U"Die angreifende Flotte schießt";
  uint64_t rounds = 0;
  for (size_t at = fought.find(kVolley); at != TextView::npos; at = fought.find(kVolley, at + kVolley.size())) {
    ++rounds;
  }
  return rounds;
}

std::vector<TextView> UnreadableValues(const TReportData& data) {
  std::vector<TextView> names;
  for (size_t k = 0; k < kResultValueNames.size(); ++k) {
    if ((data.Unreadable >> k) & 1U) names.push_back(kResultValueNames[k]);
  }
  return names;
}

Text UnreadableSentence(const TReportData& data) {
  Text list;
  for (const TextView name : UnreadableValues(data)) list += (list.empty() ? U"" : U", ") + Text(name);
  return list.empty() ? list : U"Keine Zahl im Bericht bei " + list + U": ist er vollständig?";
}

std::vector<Text> ReportWarnings(const ReportRun& run) {
  const TReportData& d = run.data;
  const Text language = d.Language != nullptr ? Text(d.Language->name) : Text(German.name);
  std::vector<Text> warnings;
  if (std::none_of(run.members.begin(), run.members.end(), [](const TKBMember& m) { return !m.Role.empty(); })) {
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
  if (const Text unreadable = UnreadableSentence(d); !unreadable.empty()) {
    warnings.push_back(U"Warnung: " + unreadable);
  }
  if (d.UnknownUnits > 0) {
    const std::string digits = std::to_string(d.UnknownUnits);
    const Text count(digits.begin(), digits.end());
    warnings.push_back(U"Warnung: Einheiten nicht erkannt bei " + count +
                       (d.UnknownUnits == 1 ? U" Teilnehmer" : U" Teilnehmern") + U": die Tabellen sind nicht auf " +
                       language + (d.Language != nullptr ? U" wie die Kopfzeile." : U"."));
  }
  return warnings;
}

std::array<TextView, 5> CondensedPieces(const ReportRun& run) {
  const TReportData& d = run.data;
  return {d.HeaderText, d.FirstRoundText, kCondensedBanner, d.LastRoundText, d.ResultText};
}

ReportRun ParseReport(Text&& report) {
  ReportRun run;
  ParseReport(std::move(report), run);
  return run;
}

void ParseReport(Text&& report, ReportRun& run) {
  run.text = std::make_shared<const Text>(std::move(report));
  run.condensed.reset();
  ParseHeldText(run);
}

void ParseReport(TextView report, ReportRun& run) {
  OwnBuffer(run.text).assign(report);
  run.condensed.reset();
  ParseHeldText(run);
}

const Text& ProcessReport(Text&& report, ReportRun& run) {
  // Taken over: the old text, if the run owned it alone, goes.
  run.text = std::make_shared<const Text>(std::move(report));
  ParseHeldText(run);
  return Condense(run);
}

// assign copies correctly even from a view into the run's own text, and keeps the buffer.
const Text& ProcessReport(TextView report, ReportRun& run) {
  OwnBuffer(run.text).assign(report);
  ParseHeldText(run);
  return Condense(run);
}

}  // namespace zindral
