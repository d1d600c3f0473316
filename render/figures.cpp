#include "render/figures.h"

#include <array>
#include <string_view>
#include <vector>

#include "parse/fleets.h"
#include "parse/report.h"

namespace zindral {

namespace {

constexpr std::array<std::u32string_view, kFigures> kTokens = {
    U"Runden§",           U"Beute_Gesamt§",       U"TF_Gesamt§",       U"Recycler§",
    U"Gewinn_Angreifer§", U"Gewinn_Verteidiger§", U"Angreifer_Namen§", U"Verteidiger_Namen§",
    U"Titel§",            U"Schaden_Gesamt§",
};

constexpr uint64_t kRecyclerCapacity = 20000;

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// A signed amount held as sign and magnitude, so that every 64-bit magnitude fits.
struct Amount {
  uint64_t magnitude = 0;
  bool negative = false;
};

std::optional<uint64_t> Add(std::optional<uint64_t> a, std::optional<uint64_t> b) {
  uint64_t total = 0;
  if (!a || !b || __builtin_add_overflow(*a, *b, &total)) return std::nullopt;
  return total;
}

// The sum of fields that are all numbers, or 0 when all are empty; nothing otherwise.
// trusted says whether the passage the fields were cut from had the shape the cuts expect: a
// cut from another shape can leave a piece of a neighbouring number that looks like a number.
std::optional<uint64_t> FieldTotal(std::initializer_list<const Text*> fields, bool trusted) {
  bool allEmpty = true;
  for (const Text* field : fields) allEmpty = allEmpty && field->empty();
  if (allEmpty) return 0;
  if (!trusted) return std::nullopt;
  std::optional<uint64_t> total = 0;
  for (const Text* field : fields) total = Add(total, ReportNumber(*field));
  return total;
}

// Whether the fields were read whole: a report in a known language is read line by line, so
// its fields are numbers or empty; one read by the German marker words only when its result
// holds the line the fields were cut from, in the shape the cuts expect.
bool Read(const TReportData& d, TextView line) {
  return d.Language != nullptr || d.ResultText.find(line) != TextView::npos;
}

// "12.345 Metall, 6.789 Kristall und 1.234 Deuterium": without the comma the German marker
// words cut the crystal from inside the metal figure.
std::optional<uint64_t> LootTotal(const TReportData& d) {
  const Text line = d.LootMetal + U" Metall, " + d.LootCrystal + U" Kristall und " + d.LootDeuterium + U" Deuterium";
  return FieldTotal({&d.LootMetal, &d.LootCrystal, &d.LootDeuterium}, Read(d, line));
}

// "nun 1.200 Metall und 900 Kristall."
std::optional<uint64_t> DebrisTotal(const TReportData& d) {
  const Text line = U"nun " + d.DebrisMetal + U" Metall und " + d.DebrisCrystal + U" Kristall.";
  return FieldTotal({&d.DebrisMetal, &d.DebrisCrystal}, Read(d, line));
}

std::optional<Amount> Profit(std::optional<uint64_t> gain, TextView lossField) {
  const std::optional<uint64_t> loss = ReportNumber(lossField);
  if (!gain || !loss) return std::nullopt;
  if (*gain >= *loss) return Amount{*gain - *loss, false};
  return Amount{*loss - *gain, true};
}

// Each player of the side once, in slot order.
std::vector<TextView> SideNames(const MemberTable& members, TextView role) {
  std::vector<TextView> names;
  for (const TKBMember& member : members) {
    if (member.Role != role || member.Name.empty()) continue;
    bool seen = false;
    for (TextView name : names) seen = seen || name == member.Name;
    if (!seen) names.push_back(member.Name);
  }
  return names;
}

// "A", "A und B", "A, B und C" (the last joint in the report's language).
Text Names(const ReportRun& run, TextView role) {
  const std::vector<TextView> names = SideNames(run.members, role);
  Text joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += i + 1 == names.size() ? ReportWords(run).lastJoint : U", ";
    joined += names[i];
  }
  return joined;
}

// "A, B vs. C" in every language, as boards write it. A side without a name would leave a title
// that looks cut off ("A vs. "), so then there is none.
Text Title(const MemberTable& members) {
  const std::vector<TextView> attackers = SideNames(members, U"Angreifer");
  const std::vector<TextView> defenders = SideNames(members, U"Verteidiger");
  if (attackers.empty() || defenders.empty()) return {};
  Text title;
  for (const std::vector<TextView>* side : {&attackers, &defenders}) {
    if (side == &defenders) title += U" vs. ";
    for (size_t i = 0; i < side->size(); ++i) {
      if (i > 0) title += U", ";
      title += (*side)[i];
    }
  }
  return title;
}

Text Written(std::optional<uint64_t> n) { return n ? ReportNumberText(*n) : Text(); }
Text Written(std::optional<Amount> a) { return a ? ReportNumberText(a->magnitude, a->negative) : Text(); }

}  // namespace

std::optional<Figure> FigureOfToken(TextView token) {
  for (size_t i = 0; i < kTokens.size(); ++i) {
    if (token == kTokens[i]) return static_cast<Figure>(i);
  }
  return std::nullopt;
}

std::optional<uint64_t> ReportNumber(TextView field) {
  const TextView s = TrimView(field);
  if (s.empty()) return std::nullopt;
  if (s == U"0") return 0;
  if (s[0] == U'0') return std::nullopt;
  // Plain digits, or one to three digits and then groups of "." and three digits.
  const size_t dot = s.find(U'.');
  if (dot != TextView::npos && (dot == 0 || dot > 3)) return std::nullopt;
  uint64_t value = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (dot != TextView::npos && i >= dot && (i - dot) % 4 == 0) {
      if (s[i] != U'.') return std::nullopt;
      continue;
    }
    if (!IsDigit(s[i])) return std::nullopt;
    if (__builtin_mul_overflow(value, uint64_t{10}, &value) ||
        __builtin_add_overflow(value, static_cast<uint64_t>(s[i] - U'0'), &value)) {
      return std::nullopt;
    }
  }
  if (dot != TextView::npos && (s.size() - dot) % 4 != 0) return std::nullopt;  // a short last group
  return value;
}

Text ReportNumberText(uint64_t magnitude, bool negative) {
  const std::string digits = std::to_string(magnitude);
  Text out;
  if (negative && magnitude != 0) out += U'-';
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += U'.';
    out += static_cast<char32_t>(digits[i]);
  }
  return out;
}

Text FigureValue(Figure figure, const ReportRun& run) {
  const TReportData& d = run.data;
  switch (figure) {
    case Figure::Rounds:
      return ReportNumberText(ReportRounds(run));
    case Figure::LootTotal:
      return Written(LootTotal(d));
    case Figure::DebrisTotal:
      return Written(DebrisTotal(d));
    case Figure::Recyclers: {
      const std::optional<uint64_t> debris = DebrisTotal(d);
      if (!debris) return {};
      return ReportNumberText(*debris / kRecyclerCapacity + (*debris % kRecyclerCapacity != 0 ? 1 : 0));
    }
    case Figure::ProfitAttacker:
      return Written(Profit(Add(LootTotal(d), DebrisTotal(d)), d.LossesAttacker));
    case Figure::ProfitDefender:
      return Written(Profit(DebrisTotal(d), d.LossesDefender));
    case Figure::AttackerNames:
      return Names(run, U"Angreifer");
    case Figure::DefenderNames:
      return Names(run, U"Verteidiger");
    case Figure::Title:
      return Title(run.members);
    case Figure::DamageTotal:
      return Written(Add(ReportNumber(d.LossesAttacker), ReportNumber(d.LossesDefender)));
  }
  return {};
}

}  // namespace zindral
