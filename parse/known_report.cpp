#include "parse/known_report.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "parse/fleets.h"
#include "parse/report.h"

namespace zindral {

namespace {

constexpr size_t kNone = TextView::npos;

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Whether what stands behind c begins a word: c is a blank or a sign, not a letter, a digit or
// the full stop or comma that groups a number.
bool BeginsWord(char32_t c) {
  if (c == U'\u00A0' || c == U'\u202F') return true;
  if (c >= 0x80) return false;
  return !IsDigit(c) && c != U'.' && c != U',' && !(c >= U'A' && c <= U'Z') && !(c >= U'a' && c <= U'z');
}

// A header line split at its date and time: the words in front, and the rest of the line
// behind. The colons that end some headers are left out: what ends a line is what copies least
// surely.
struct HeaderWords {
  const ReportLanguage* language;
  TextView before;
  TextView after;
};

std::vector<HeaderWords> SplitHeaders() {
  std::vector<HeaderWords> headers;
  for (const ReportLanguage* language : ReportLanguages) {
    for (const TextView pattern : language->headers) {
      const size_t mark = pattern.find(kDateTimeMark);
      if (mark == kNone) continue;
      TextView after = pattern.substr(mark + kDateTimeMark.size());
      while (!after.empty() && after.back() == U':') after.remove_suffix(1);
      headers.push_back({language, pattern.substr(0, mark), after});
    }
  }
  return headers;
}

enum class LineKind { Other, AttackerSlot, DefenderSlot, AttackerFires, DefenderFires, Result };

// "SIDE NAME ([g:s:p])": the side word, a blank, and coordinates in parentheses at the end. The
// parentheses tell it from other lines that begin with the same word.
bool IsSlotLine(TextView trimmed, TextView side) {
  return trimmed.size() > side.size() + 1 && trimmed.starts_with(side) && trimmed[side.size()] == U' ' &&
         trimmed.back() == U')' && trimmed.find(U'(', side.size()) != kNone;
}

LineKind Classify(TextView line, const ReportLanguage& l) {
  const TextView t = TrimView(line);
  if (t.empty()) return LineKind::Other;
  if (t.starts_with(l.attackerFires)) return LineKind::AttackerFires;
  if (t.starts_with(l.defenderFires)) return LineKind::DefenderFires;
  if (t.starts_with(l.attackerWon) || t.starts_with(l.defenderWon) || t.starts_with(l.draw)) {
    return LineKind::Result;
  }
  if (IsSlotLine(t, l.attacker)) return LineKind::AttackerSlot;
  if (IsSlotLine(t, l.defender)) return LineKind::DefenderSlot;
  return LineKind::Other;
}

TextView Between(TextView text, size_t from, size_t to) {
  if (from == kNone || from >= to) return {};
  return text.substr(from, to - from);
}

bool IsGap(char32_t c) { return c == U' ' || c == U'\t'; }

// The cells of a table row "LABEL<TAB>cell<TAB>cell", or nothing when line is not that row. Some
// copies have one or two blanks where the TABs belong, in the whole row or behind its first TAB.
struct Row {
  TextView cells;
  bool tabs;  // the cells are parted by TABs, else by blanks
};
std::optional<Row> RowCells(TextView trimmed, TextView label) {
  if (!trimmed.starts_with(label)) return std::nullopt;
  TextView rest = trimmed.substr(label.size());
  size_t blanks = 0;
  while (blanks < rest.size() && rest[blanks] == U' ') ++blanks;
  if (blanks == rest.size()) return Row{TextView(), true};
  if (rest[blanks] == U'\t') ++blanks;
  else if (blanks == 0) return std::nullopt;
  const TextView cells = rest.substr(blanks);
  return Row{cells, cells.find(U'\t') != kNone};
}

// Takes the next cell of a row off its front, trimmed. With TABs the TAB alone ends a cell.
// With blanks, a unit's label (which may hold blanks itself: "Sol. Sat", "Incrociatore da
// Battaglia") is the longest label of the language that stands there whole; any other cell, a
// count among them, ends at the next blank.
TextView NextCell(TextView& cells, bool tabs, const ReportLanguage* labels = nullptr) {
  size_t end = 0;
  if (tabs) {
    end = cells.find(U'\t');
  } else {
    if (labels != nullptr) {
      for (const auto& kind : labels->columnLabels) {
        for (const TextView label : kind) {
          if (label.size() > end && cells.starts_with(label) &&
              (cells.size() == label.size() || IsGap(cells[label.size()]))) {
            end = label.size();
          }
        }
      }
    }
    if (end == 0) end = cells.find_first_of(U" \t");
  }
  const TextView cell = cells.substr(0, end);
  cells = end >= cells.size() ? TextView() : cells.substr(end + 1);
  if (!tabs) {
    while (!cells.empty() && IsGap(cells[0])) cells.remove_prefix(1);
  }
  return TrimView(cell);
}

// One participant's block: its slot line, then (opening block only) the tech line, then the
// table or the destroyed word.
void ReadSlot(TKBMember& m, TextView block, bool attacker, RoundCode round, const ReportLanguage& l,
              TReportData& d) {
  const bool first = round == FirstRound;
  (first ? m.StartBlock : m.EndBlock) = block;
  TextLines lines(block);
  lines.Next();
  if (first) {
    const TextView side = attacker ? l.attacker : l.defender;
    const TextView slotLine = TrimView(lines.line()).substr(side.size() + 1);
    const size_t open = slotLine.rfind(U'(');
    // Roles and the winner keep German's words in every language: the blocks, the listings and
    // the figures ask for them; the words shown come from the report's language.
    m.Role = attacker ? German.attacker : German.defender;
    m.Name = TextTrim(slotLine.substr(0, open));
    m.Coords = TextTrim(slotLine.substr(open + 1, slotLine.size() - open - 2));
  }

  bool destroyed = false;
  bool techRead = !first;
  bool otherRows = false;  // lines that are none of the language's: rows in another language
  std::optional<Row> types, counts;
  while (lines.Next()) {
    const TextView t = TrimView(lines.line());
    if (t.empty()) continue;
    if (!techRead && t.find(U'%') != kNone) {
      // "Waffen: 120% Schilde: 110% Hülle: 100%": each figure behind a colon, with its "%".
      TextView tech = t;
      for (Text* percent : {&m.Percent1, &m.Percent2, &m.Percent3}) {
        DeleteFront(tech, TextPos(U":", tech));
        *percent = TextTrim(CopyView(tech, 1, TextPos(U"%", tech)));
      }
      techRead = true;
    } else if (t.starts_with(l.destroyed)) {
      destroyed = true;
    } else if (const auto cells = RowCells(t, l.typeRow); cells && !types) {
      types = cells;
      // The column separator as the marker words find it, behind the first "Typ" row.
      if (d.Separator.empty()) d.Separator = TextCopy(t, Length(l.typeRow) + 1, 1);
    } else if (const auto cells = RowCells(t, l.countRow); cells && !counts) {
      counts = cells;
    } else {
      otherRows = true;
    }
  }
  if (destroyed) {
    (first ? m.DestroyedAtStart : m.DestroyedAtEnd) = true;
    return;
  }
  // The rows of the other three labels are "other" too; without a type row, they are a table
  // this language cannot read. A slot with nothing on the planet has no rows at all.
  if (!types) {
    if (first && otherRows) ++d.UnknownUnits;
    return;
  }
  std::array<Text, kUnitKinds>& stored = first ? m.StartCounts : m.EndCounts;
  TextView labels = types->cells;
  TextView amounts = counts ? counts->cells : TextView();
  const bool amountTabs = !counts || counts->tabs;
  bool unknown = false;
  while (!labels.empty()) {
    const TextView label = NextCell(labels, types->tabs, &l);
    const TextView amount = NextCell(amounts, amountTabs);
    const int kind = UnitKindOfLabel(l, label);
    if (kind >= 0) stored[static_cast<size_t>(kind)] = amount;
    unknown = unknown || (kind < 0 && !label.empty());
  }
  if (first && unknown) ++d.UnknownUnits;
}

// The slots of a round section: attackers first, then defenders, in the order the section names
// them, ten at most. Each block runs from its slot line to the next slot line of either side.
void ReadSlots(TextView section, RoundCode round, const ReportLanguage& l, TReportData& d, MemberTable& members) {
  size_t slot = 0;
  for (const bool attackers : {true, false}) {
    size_t open = kNone;
    auto close = [&](size_t end) {
      if (open == kNone) return;
      ReadSlot(members[slot++], Between(section, open, end), attackers, round, l, d);
      open = kNone;
    };
    TextLines lines(section);
    while (slot < members.size() && lines.Next()) {
      const LineKind kind = Classify(lines.line(), l);
      if (kind != LineKind::AttackerSlot && kind != LineKind::DefenderSlot) continue;
      close(lines.begin());
      if (slot < members.size() && (kind == LineKind::AttackerSlot) == attackers) open = lines.begin();
    }
    close(section.size());
  }
}

// Whether value is a number as MatchPattern reads one: digits, grouped by ".".
bool IsReportNumber(TextView value) {
  return !value.empty() && IsDigit(value.front()) && IsDigit(value.back()) &&
         std::all_of(value.begin(), value.end(), [](char32_t c) { return IsDigit(c) || c == U'.'; });
}

// A literal piece of a pattern found in line from at on: where it begins and how long it is
// there; a comma in front of a blank may be missing, as MatchPattern allows.
struct PieceFound {
  size_t at = kNone;
  size_t length = 0;
};
PieceFound FindPiece(TextView line, TextView piece, size_t at) {
  if (const size_t found = line.find(piece, at); found != kNone) return {found, piece.size()};
  if (piece.find(U", ") == kNone) return {};
  Text bare(piece);
  for (size_t comma = bare.find(U", "); comma != kNone; comma = bare.find(U", ", comma)) bare.erase(comma, 1);
  return {line.find(bare, at), bare.size()};
}

// The blank-free run of line that ends at end, or begins at begin.
TextView WordBefore(TextView line, size_t end) {
  const TextView before = TrimView(line.substr(0, end));
  const size_t blank = before.find_last_of(U" \t");
  return blank == kNone ? before : before.substr(blank + 1);
}
TextView WordAfter(TextView line, size_t begin) {
  const TextView after = TrimView(line.substr(begin));
  return after.substr(0, after.find_first_of(U" \t"));
}

// The pattern's words in line with whatever stands where its numbers should: nothing when the
// line does not hold every word of the pattern in order. A number in front of the first word,
// or behind the last, is the blank-free run there.
std::optional<PatternNumbers> PatternWords(TextView pattern, TextView line) {
  std::vector<TextView> pieces;
  for (TextView rest = pattern;;) {
    const size_t mark = rest.find(kNumberMark);
    pieces.push_back(rest.substr(0, mark));
    if (mark == kNone || pieces.size() > kPatternNumbers) break;
    rest = rest.substr(mark + 1);
  }
  PatternNumbers fields;
  size_t behind = kNone;  // where the last piece found ends; none before the first
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (pieces[k].empty()) {
      // Only the first and the last piece may be empty.
      if (k > 0 && behind != kNone) fields[k - 1] = WordAfter(line, behind);
      continue;
    }
    const PieceFound found = FindPiece(line, pieces[k], behind == kNone ? 0 : behind);
    if (found.at == kNone) return std::nullopt;
    if (k > 0) {
      fields[k - 1] = behind == kNone ? WordBefore(line, found.at)
                                      : TrimView(line.substr(behind, found.at - behind));
    }
    behind = found.at + found.length;
  }
  return fields;
}

void ReadResult(TextView section, const ReportLanguage& l, TReportData& d) {
  const TextView first = TrimView(section.substr(0, section.find(U'\n')));
  d.Winner = first.starts_with(l.attackerWon)   ? German.attacker
             : first.starts_with(l.defenderWon) ? German.defender
                                                : German.nobodyWins;
  // Each line of the result that holds its pattern gives the passage's numbers, the first such
  // line of each passage only.
  struct Passage {
    TextView pattern;
    std::array<Text*, 3> fields;
    bool read = false;
  } passages[] = {
      {l.loot, {&d.LootMetal, &d.LootCrystal, &d.LootDeuterium}},
      {l.attackerLosses, {&d.LossesAttacker}},
      {l.defenderLosses, {&d.LossesDefender}},
      {l.debris, {&d.DebrisMetal, &d.DebrisCrystal}},
      {l.moonChance, {&d.MoonChance}},
  };
  // A line that holds a passage's words but not its numbers (a damaged paste, "6O.225"): the
  // first one of each passage, read only when no line holds the passage whole.
  std::array<std::optional<PatternNumbers>, std::size(passages)> damaged;
  TextLines lines(section);
  while (lines.Next()) {
    const TextView line = lines.line();
    for (size_t p = 0; p < std::size(passages); ++p) {
      Passage& passage = passages[p];
      if (passage.read) continue;
      if (const auto numbers = MatchPattern(passage.pattern, line)) {
        for (size_t k = 0; k < 3; ++k) {
          if (passage.fields[k] != nullptr) *passage.fields[k] = (*numbers)[k];
        }
        passage.read = true;
        break;
      }
      if (!damaged[p] && passage.fields[0] != &d.MoonChance) damaged[p] = PatternWords(passage.pattern, line);
    }
    if (d.MoonText.empty() && TrimView(line).starts_with(l.moonFormed)) d.MoonText = l.moonFormed;
  }
  // The damaged line's readable numbers are kept; the others stay empty and are named.
  unsigned bit = 0;
  for (size_t p = 0; p < std::size(passages); ++p) {
    Passage& passage = passages[p];
    for (size_t k = 0; k < 3 && passage.fields[k] != nullptr; ++k, ++bit) {
      if (passage.read || !damaged[p]) continue;
      const TextView value = (*damaged[p])[k];
      if (IsReportNumber(value)) {
        *passage.fields[k] = value;
      } else {
        d.Unreadable |= static_cast<uint8_t>(1U << bit);
      }
    }
    if (damaged[p]) passage.read = true;
  }
  d.LossesFound = passages[1].read && passages[2].read;
  d.DebrisFound = passages[3].read;
  // "12 %" in every language, though the French report writes no "%".
  d.MoonChance = d.MoonChance.empty() ? U"0 %" : d.MoonChance + U" %";
}

}  // namespace

bool IsDateTime(TextView s) {
  if (s.size() < kDateTimeMark.size()) return false;
  for (size_t i = 0; i < kDateTimeMark.size(); ++i) {
    const char32_t mark = kDateTimeMark[i];
    if (mark >= U'A' && mark <= U'Z' ? !IsDigit(s[i]) : s[i] != mark) return false;
  }
  return true;
}

// Every header holds a date and time, and the text holds few of them: so one pass looks for the
// dash of "MM-DD" and tries the headers only around a date and time, whatever the text is.
std::optional<ReportHeader> FindReportHeader(TextView text) {
  static const std::vector<HeaderWords> headers = SplitHeaders();
  for (size_t dash = FindChar(text, U'-', 2); dash != kNone; dash = FindChar(text, U'-', dash + 1)) {
    const size_t at = dash - 2;
    if (!IsDateTime(text.substr(at))) continue;
    for (const HeaderWords& h : headers) {
      if (at >= h.before.size() && text.substr(at - h.before.size(), h.before.size()) == h.before &&
          text.substr(at + kDateTimeMark.size()).starts_with(h.after)) {
        return ReportHeader{h.language, at - h.before.size(), text.substr(at, 5), text.substr(at + 6, 8)};
      }
    }
  }
  return std::nullopt;
}

std::optional<PatternNumbers> MatchPattern(TextView pattern, TextView line) {
  // The literal pieces between the numbers.
  std::array<TextView, kPatternNumbers + 1> pieces;
  size_t numbers = 0;
  for (TextView rest = pattern;; ++numbers) {
    const size_t mark = rest.find(kNumberMark);
    pieces[numbers] = rest.substr(0, mark);
    if (mark == kNone || numbers == kPatternNumbers) break;
    rest = rest.substr(mark + 1);
  }

  // A number as the report writes it: digits, grouped by "."; a full stop behind it is not its own.
  auto numberAt = [&](size_t at) -> size_t {
    if (at >= line.size() || !IsDigit(line[at])) return 0;
    size_t end = at;
    while (end < line.size() && (IsDigit(line[end]) || line[end] == U'.')) ++end;
    while (line[end - 1] == U'.') --end;
    return end - at;
  };
  // A literal piece at line[at]; a comma in front of a blank may be missing. Returns its length
  // in line, or kNone.
  auto pieceAt = [&](TextView piece, size_t at) -> size_t {
    size_t i = at;
    for (size_t k = 0; k < piece.size(); ++k) {
      if (i < line.size() && line[i] == piece[k]) {
        ++i;
      } else if (piece[k] == U',' && k + 1 < piece.size() && piece[k + 1] == U' ') {
        continue;
      } else {
        return kNone;
      }
    }
    return i - at;
  };
  auto matchFrom = [&](size_t at) -> std::optional<PatternNumbers> {
    PatternNumbers found;
    size_t i = at;
    for (size_t k = 0;; ++k) {
      const size_t length = pieceAt(pieces[k], i);
      if (length == kNone) return std::nullopt;
      i += length;
      if (k == numbers) return found;
      const size_t digits = numberAt(i);
      if (digits == 0) return std::nullopt;
      found[k] = line.substr(i, digits);
      i += digits;
    }
  };

  if (!pieces[0].empty()) {
    for (size_t at = line.find(pieces[0]); at != kNone; at = line.find(pieces[0], at + 1)) {
      if (auto found = matchFrom(at)) return found;
    }
    return std::nullopt;
  }
  // The pattern begins with a number: try each number of the line, from its first digit.
  for (size_t at = 0; at < line.size(); ++at) {
    // A number begins a word: "350" of a damaged "412O350" is not one.
    if (!IsDigit(line[at]) || (at > 0 && !BeginsWord(line[at - 1]))) continue;
    if (auto found = matchFrom(at)) return found;
  }
  return std::nullopt;
}

uint64_t ReadKnownReport(TextView report, const ReportHeader& header, TReportData& d, MemberTable& members) {
  const ReportLanguage& l = *header.language;
  d.Language = &l;
  d.LineBreak = U"\r\n";
  d.Date = header.date;
  d.Time = header.time;

  // One walk over the lines notes where the parts begin: the opening block at the first slot
  // line, the rounds at the first round line, the last round at the first slot line behind the
  // last round line, the result at the winner's or the draw's line.
  size_t opening = kNone, firstRound = kNone, lastRound = kNone, result = kNone;
  bool fired = false;
  uint64_t rounds = 0;
  TextLines lines(report);
  lines.Next();  // the header
  while (result == kNone && lines.Next()) {
    const LineKind kind = Classify(lines.line(), l);
    switch (kind) {
      case LineKind::AttackerSlot:
      case LineKind::DefenderSlot:
        if (opening == kNone) opening = lines.begin();
        if (fired) lastRound = lines.begin();
        fired = false;
        break;
      case LineKind::AttackerFires:
      case LineKind::DefenderFires:
        if (opening == kNone) break;  // not a battle yet
        if (kind == LineKind::AttackerFires) ++rounds;
        if (firstRound == kNone) firstRound = lines.begin();
        if (!fired) lastRound = kNone;
        fired = true;
        break;
      case LineKind::Result:
        result = lines.begin();
        break;
      case LineKind::Other:
        break;
    }
  }
  const size_t end = result == kNone ? report.size() : result;
  const size_t openingEnd = firstRound == kNone ? end : firstRound;
  d.HeaderText = report.substr(0, opening == kNone ? end : opening);
  d.FirstRoundText = Between(report, opening, openingEnd);
  // A battle without rounds (a farm raid) ends as it began.
  d.LastRoundText = firstRound == kNone ? d.FirstRoundText : Between(report, lastRound, end);
  d.ResultText = Between(report, result, report.size());
  d.ResultFound = result != kNone;

  ReadSlots(d.FirstRoundText, FirstRound, l, d, members);
  ReadSlots(d.LastRoundText, LastRound, l, d, members);
  ReadResult(d.ResultText, l, d);
  return rounds;
}

}  // namespace zindral
