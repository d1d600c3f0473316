#include "parse/messages.h"

#include <algorithm>
#include <optional>

namespace zindral {

namespace {

constexpr size_t kNone = TextView::npos;

// What a line must hold to be a language's harvest sentence: its length at the least, and its
// longest literal piece. Most lines of a report are shorter, the rest lack the piece: the
// pattern itself is matched on few lines.
struct HarvestShape {
  const ReportLanguage* language;
  size_t least;
  TextView piece;
};

std::vector<HarvestShape> HarvestShapes() {
  std::vector<HarvestShape> shapes;
  for (const ReportLanguage* language : ReportLanguages) {
    HarvestShape shape{language, 0, {}};
    TextView rest = language->harvest;
    for (size_t mark = rest.find(kNumberMark);; mark = rest.find(kNumberMark)) {
      const TextView piece = rest.substr(0, mark);
      shape.least += piece.size() + (mark == kNone ? 0 : 1);  // a number has a digit at least
      if (piece.size() > shape.piece.size()) shape.piece = piece;
      if (mark == kNone) break;
      rest.remove_prefix(mark + 1);
    }
    shapes.push_back(shape);
  }
  return shapes;
}

bool IsWinnerLine(TextView trimmed, const ReportLanguage& l) {
  return trimmed.starts_with(l.attackerWon) || trimmed.starts_with(l.defenderWon) || trimmed.starts_with(l.draw);
}

// A line of the result behind the winner's: loot, losses, debris, moon, repairs.
bool IsResultLine(TextView trimmed, const ReportLanguage& l) {
  if (trimmed.starts_with(l.moonFormed) || trimmed.find(l.repaired) != kNone) return true;
  for (const TextView pattern : {l.loot, l.attackerLosses, l.defenderLosses, l.debris, l.moonChance}) {
    if (MatchPattern(pattern, trimmed)) return true;
  }
  return false;
}

// The end of the battle report that begins at its header line: behind its last result line, or
// the end of span when it has no winner's line.
size_t BattleEnd(TextView span, const ReportLanguage& l) {
  size_t end = span.size();
  bool result = false;
  for (TextLines lines(span); lines.Next();) {
    const TextView t = TrimView(lines.line());
    if (result ? IsResultLine(t, l) : IsWinnerLine(t, l)) {
      result = true;
      end = lines.next();
    }
  }
  return end;
}

}  // namespace

Messages FindMessages(TextView text) {
  Messages found;
  // The headers one after another: each search begins behind the last header's line.
  for (size_t from = 0; from < text.size();) {
    std::optional<ReportHeader> header = FindReportHeader(text.substr(from));
    if (!header) break;
    header->at += from;
    found.battles.push_back({*header, {}});
    const size_t lineEnd = text.find(U'\n', header->at);
    from = lineEnd == kNone ? text.size() : lineEnd + 1;
  }

  // The harvest sentences, each with the row of the message list above it when there is one;
  // where a message begins, for the battle in front of it to end there at the latest.
  static const std::vector<HarvestShape> shapes = HarvestShapes();
  std::vector<size_t> begins;
  for (const BattleMessage& battle : found.battles) begins.push_back(battle.header.at);
  size_t rowBegin = kNone;
  TextView row;
  for (TextLines lines(text); lines.Next();) {
    const TextView t = TrimView(lines.line());
    if (t.empty()) continue;
    const HarvestShape* harvest = nullptr;
    std::optional<PatternNumbers> n;
    for (const HarvestShape& shape : shapes) {
      if (t.size() < shape.least || t.find(shape.piece) == kNone) continue;
      n = MatchPattern(shape.language->harvest, t);
      if (n) {
        harvest = &shape;
        break;
      }
    }
    if (harvest == nullptr) {
      rowBegin = lines.begin();
      row = t;
      continue;
    }
    const bool dated = rowBegin != kNone && IsDateTime(row);
    found.harvests.push_back({harvest->language, t, dated ? row.substr(0, 5) : TextView(),
                              dated ? row.substr(6, 8) : TextView(), (*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4],
                              (*n)[5]});
    begins.push_back(dated ? rowBegin : lines.begin());
  }
  std::sort(begins.begin(), begins.end());

  for (BattleMessage& battle : found.battles) {
    const auto next = std::upper_bound(begins.begin(), begins.end(), battle.header.at);
    const TextView span = text.substr(battle.header.at, (next == begins.end() ? text.size() : *next) - battle.header.at);
    battle.text = span.substr(0, BattleEnd(span, *battle.header.language));
  }
  return found;
}

}  // namespace zindral
