#include "render/render.h"

#include <array>
#include <optional>

#include "parse/catalogue.h"
#include "parse/report.h"
#include "render/figures.h"
#include "render/series.h"
#include "render/valuetext.h"
#include "settings/settings.h"

namespace zindral {

namespace {

constexpr TextView kSection = U"§";
constexpr TextView kBlockEnd = U"§Wenn Ende§";
// Roles and the winner are German's words in every language (parse/known_report.cpp).
const TextView kAttacker = German.attacker;
const TextView kDefender = German.defender;
constexpr TextView kBlankLines = U"\r\n\r\n";

// What an expansion reads: the run's values, in the settings' colours; for a post of several
// messages, the series the run is the main battle of, and the fuel the player gave.
struct Source {
  Source(const ReportRun& run, const inirec& settings, const Series* series = nullptr,
         std::optional<uint64_t> fuel = std::nullopt)
      : run(run), settings(settings), series(series), fuel(fuel) {}
  const ReportRun& run;
  const inirec& settings;
  const Series* series;
  std::optional<uint64_t> fuel;
};

TextView SlotColour(const inirec& settings, int slot) { return settings.Styles[static_cast<size_t>(slot)].Color; }

// A value of the report in its slot's colour.
void AppendWrapped(Text& out, TextView value, const inirec& settings, int slot) {
  const TextView colour = SlotColour(settings, slot);
  out += ColorOpen(colour);
  AppendValue(out, value);
  out += ColorClose(colour);
}

void AppendListing(Text& out, TextView role, RoundCode round, const Source& source);

// A side's word in the report's language: "Attacker" for "Angreifer".
TextView SideWord(const ReportRun& run, TextView role) {
  const ReportLanguage& words = ReportWords(run);
  return role == kAttacker ? words.attacker : role == kDefender ? words.defender : role;
}

void AppendNames(Text& out, const MemberTable& members, TextView role) {
  for (const TKBMember& member : members) {
    if (member.Role != role) continue;
    AppendValue(out, member.Name);
    out += U", ";
  }
}

// The values of one expansion that do not depend on where their placeholder stands. They are
// built straight into the post, never as texts of their own; the run cannot change while a
// template is expanded, so each is built at most once, and a later placeholder that asks
// for it again copies it from where it stands in the post.
// Thrown by a build that grows past kMeasureFirst characters: such a post is measured first.
struct LargePost {};
constexpr size_t kMeasureFirst = size_t{1} << 22;

class PlaceholderValues {
 public:
  // measuring: nothing is kept; every value is built afresh, counted and dropped, so that a post
  // of any size is measured in the memory of its largest single value. limit: the size past
  // which a build stops, kMaxPostLength or kMeasureFirst.
  PlaceholderValues(Text& out, const Source& source, bool measuring = false, size_t limit = kMaxPostLength)
      : out_(out), source_(source), measuring_(measuring), limit_(limit) {}

  const Source& source() const { return source_; }

  // After each step of the expansion: measuring, what the step wrote is counted and dropped.
  // Throws PostTooLarge past kMaxPostLength, LargePost past a lower limit.
  void Settle() {
    if (measuring_) {
      counted_ += out_.size();
      out_.clear();
    }
    if (Size() > limit_) {
      if (limit_ >= kMaxPostLength) throw PostTooLarge();
      throw LargePost{};
    }
  }
  // The post's size so far.
  size_t Size() const { return counted_ + out_.size(); }

  void Names(TextView role) {
    Emit(names_[Side(role)], [&] { AppendNames(out_, source_.run.members, role); });
  }
  void Listing(TextView role, RoundCode round) {
    Emit(listings_[Side(role)][RoundIndex(round)], [&] { AppendListing(out_, role, round, source_); });
  }
  void Battle(RoundCode round) {
    Emit(battles_[RoundIndex(round)], [&] { AppendBattle(round); });
  }
  void Computed(Figure figure) {
    Emit(figures_[static_cast<size_t>(figure)], [&] { AppendValue(out_, FigureValue(figure, source_.run)); });
  }

 private:
  struct Span {
    size_t from;
    size_t size;
  };

  static size_t Side(TextView role) { return role == kAttacker ? 0 : 1; }
  static size_t RoundIndex(RoundCode round) { return round == FirstRound ? 0 : 1; }

  // The post only grows, so a span once built keeps its text (AppendBattle sees to the one cut).
  template <typename Build>
  void Emit(std::optional<Span>& span, Build build) {
    if (span && !measuring_) {
      out_.append(out_, span->from, span->size);
      return;
    }
    const size_t from = out_.size();
    build();
    span = Span{from, out_.size() - from};
  }

  // Both sides of a round; the blank lines behind the last participant go, those between stay.
  void AppendBattle(RoundCode round) {
    const size_t from = out_.size();
    Listing(kAttacker, round);
    Listing(kDefender, round);
    if (out_.size() - from >= kBlankLines.size() && TextView(out_).ends_with(kBlankLines)) {
      out_.resize(out_.size() - kBlankLines.size());
      // A listing built just now that reached into the cut no longer stands whole in the post.
      for (auto& side : listings_) {
        std::optional<Span>& listing = side[RoundIndex(round)];
        if (listing && listing->from + listing->size > out_.size()) listing.reset();
      }
    }
  }

  Text& out_;
  const Source& source_;
  bool measuring_;
  size_t limit_;
  size_t counted_ = 0;
  std::array<std::optional<Span>, 2> names_;
  std::array<std::array<std::optional<Span>, 2>, 2> listings_;
  std::array<std::optional<Span>, 2> battles_;
  std::array<std::optional<Span>, kFigures> figures_;
};

void AppendPlaceholder(Text& out, TextView token, PlaceholderValues& values) {
  const TReportData& d = values.source().run.data;
  const inirec& settings = values.source().settings;
  if (token == U"Zeit§") {
    AppendValue(out, d.Time);
  } else if (token == U"Datum§") {
    AppendValue(out, d.Date);
  } else if (TextPos(U"Angreifer§", token) == 1) {
    values.Names(kAttacker);
  } else if (TextPos(U"Verteidiger§", token) == 1) {
    values.Names(kDefender);
  } else if (token == U"Sieger_der§") {
    AppendValue(out, WinnerWords(ReportWords(values.source().run), d.Winner));
  } else if (token == U"Beute_Metall§") {
    AppendWrapped(out, d.LootMetal, settings, SlotBeuteMetall);
  } else if (token == U"Beute_Kristall§") {
    AppendWrapped(out, d.LootCrystal, settings, SlotBeuteKristall);
  } else if (token == U"Beute_Deuterium§") {
    AppendWrapped(out, d.LootDeuterium, settings, SlotBeuteDeuterium);
  } else if (token == U"Verluste_Angreifer§") {
    AppendWrapped(out, d.LossesAttacker, settings, SlotVerlustAngreifer);
  } else if (token == U"Verluste_Verteidiger§") {
    AppendWrapped(out, d.LossesDefender, settings, SlotVerlustVerteidiger);
  } else if (token == U"Mondchance§") {
    AppendValue(out, d.MoonChance);
    out += U".";
  } else if (token == U"Angreifer_Flotten_Start§") {
    values.Listing(kAttacker, FirstRound);
  } else if (token == U"Verteidiger_Flotten_Start§") {
    values.Listing(kDefender, FirstRound);
  } else if (token == U"TF_Metall§") {
    AppendWrapped(out, d.DebrisMetal, settings, SlotTFMetall);
  } else if (token == U"TF_Kristall§") {
    AppendWrapped(out, d.DebrisCrystal, settings, SlotTFKristall);
  } else if (token == U"Startrunde§") {
    values.Battle(FirstRound);
  } else if (token == U"Endrunde§") {
    values.Battle(LastRound);
  } else if (const std::optional<Figure> figure = FigureOfToken(token)) {
    values.Computed(*figure);  // the figures come after the report's own values
  } else if (const std::optional<Text> value =
                 SeriesValue(token, values.source().series, values.source().run, values.source().fuel)) {
    AppendValue(out, *value);
  }
  // Any other token vanishes.
}

void Expand(TextView templ, Text& out, PlaceholderValues& values);

// TextPos(U"§", s), through wmemchr (FindChar): it looks at many characters at once, where a
// search for a text compares one character at a time.
int32_t SectionPos(TextView s) {
  const size_t at = FindChar(s, kSection[0]);
  return at == TextView::npos ? 0 : static_cast<int32_t>(at) + 1;
}

// FrontSearch of kBlockEnd, its search made of SectionPos: the first opener without an end marker
// looks through the whole rest of the template ahead of the scan, which then reads it again. Done
// a character at a time, that look took a quarter of the work of a template of such openers, and
// once the template outgrew the cache, a second slow stream from memory.
class BlockEndSearch {
 public:
  // s must end where every earlier s ended and start no earlier than the last one.
  int32_t Pos(TextView s) {
    const char32_t* start = s.data();
    if (from_ == nullptr || start < from_ || (found_ != nullptr && found_ < start)) {
      from_ = start;
      found_ = Find(s);
    }
    return found_ == nullptr ? 0 : static_cast<int32_t>(found_ - start) + 1;
  }

 private:
  static const char32_t* Find(TextView s) {
    for (int32_t p = SectionPos(s); p > 0; p = SectionPos(s)) {
      if (s.substr(static_cast<size_t>(p) - 1).starts_with(kBlockEnd)) return s.data() + p - 1;
      DeleteFront(s, p);
    }
    return nullptr;
  }

  const char32_t* from_ = nullptr;   // start of the text last searched
  const char32_t* found_ = nullptr;  // where the marker was found from there; null if absent
};

void AppendBlock(Text& out, TextView condition, TextView body, PlaceholderValues& values) {
  const TextView name = TrimView(condition);
  const TReportData& d = values.source().run.data;
  if (name == U"Mondentstehung") {
    // The body goes out as it stands: markup inside a moon block is not expanded.
    if (!d.MoonText.empty()) {
      const TextView colour = SlotColour(values.source().settings, SlotMond);
      out += ColorOpen(colour);
      out += body;
      out += ColorClose(colour);
    }
  } else if (name == U"Sieger Angreifer") {
    if (d.Winner == kAttacker) Expand(body, out, values);
  } else if (name == U"Serie") {
    if (IsSeries(values.source().series)) Expand(body, out, values);
  }
}

// One left-to-right pass that consumes the template from its front. rest is a view that only
// ever loses characters at its front, so every cut is free; the end-marker search remembers its
// answer, so a template full of openers without an end marker is searched through once.
//
// A "Sieger Angreifer" body is expanded by a nested call; the body ends before the first end
// marker, so every opener inside it has no end marker and an empty body, and the nesting stops
// one level down. Each character is therefore scanned at most twice.
void Expand(TextView templ, Text& out, PlaceholderValues& values) {
  TextView rest = templ;
  BlockEndSearch blockEnd;
  for (int32_t p = SectionPos(rest); p > 0; p = SectionPos(rest)) {
    // Literal text up to the "§", which goes with it.
    out += CopyView(rest, 1, p - 1);
    DeleteFront(rest, p);

    // The token runs through the next "§"; with none left it is empty and nothing is cut.
    const int32_t q = SectionPos(rest);
    const TextView token = CopyView(rest, 1, q);
    DeleteFront(rest, q);

    if (TextPos(U"Wenn ", token) > 0) {
      // The condition runs from the token's first space to its closing "§".
      const int32_t s = TextPos(U" ", token);
      const TextView condition = CopyView(token, s, Length(token) - s);
      // Without an end marker, m is 0: the body is empty and ten characters still go.
      const int32_t m = blockEnd.Pos(rest);
      const TextView body = CopyView(rest, 1, m - 1);
      DeleteFront(rest, m + 10);
      AppendBlock(out, condition, body, values);
    } else {
      AppendPlaceholder(out, token, values);
    }
    values.Settle();
  }
  if (values.Size() + rest.size() > kMaxPostLength) throw PostTooLarge();
  out += rest;
  values.Settle();
}

}  // namespace

PostTooLarge::PostTooLarge() : std::length_error("Der Beitrag würde länger als 64 Millionen Zeichen") {}

Text ColorOpen(TextView colour) {
  if (colour.empty()) return {};
  Text tag = U"[color=";
  tag += colour;
  tag += U"]";
  return tag;
}

Text ColorClose(TextView colour) { return colour.empty() ? Text() : Text(U"[/color]"); }

namespace {

// Appends to out so that a listing inside a post is built once, in place.
void AppendListing(Text& result, TextView role, RoundCode round, const Source& source) {
  if (round != FirstRound && round != LastRound) return;
  const size_t from = result.size();
  const bool start = round == FirstRound;
  const ReportLanguage& words = ReportWords(source.run);
  for (const TKBMember& member : source.run.members) {
    if (member.Role != role) continue;
    result += SideWord(source.run, role);
    result += U" ";
    AppendValue(result, member.Name);
    if (!source.settings.HideCoords) {
      result += U" (";
      AppendValue(result, member.Coords);
      result += U")";
    }
    result += U"\r\n";
    if (start ? member.DestroyedAtStart : member.DestroyedAtEnd) {
      AppendWrapped(result, words.destroyed, source.settings, SlotVernichtet);
    } else {
      const std::array<Text, kUnitKinds>& counts = start ? member.StartCounts : member.EndCounts;
      for (int k = 0; k < kUnitKinds; ++k) {
        const Text& count = counts[static_cast<size_t>(k)];
        if (count.empty()) continue;
        const TextView colour = SlotColour(source.settings, k);
        result += ColorOpen(colour);
        AppendValue(result, count);
        result += words.unitNames[static_cast<size_t>(k)];
        result += ColorClose(colour);
        result += U", ";
      }
      // Looks at the whole listing so far: a participant without entries ends in its header's
      // line break and keeps it.
      const TextView listing = TextView(result).substr(from);
      if (CopyView(listing, Length(listing) - 1, 2) == U", ") result.resize(result.size() - 2);
    }
    result += kBlankLines;
  }
}

// The template expanded from source.
Text ExpandFrom(TextView templ, const Source& source) {
  Text out;
  out.reserve(templ.size());
  try {
    PlaceholderValues values(out, source, false, kMeasureFirst);
    Expand(templ, out, values);
    return out;
  } catch (const LargePost&) {
  }
  // A post of millions of characters is measured before it is built: past the limit it is
  // refused without ever being held, and within it it is built in one buffer of its exact size
  // instead of one that doubles (and holds the old half while it does).
  Text().swap(out);
  size_t size = 0;
  {
    Text scratch;
    PlaceholderValues measure(scratch, source, true);
    Expand(templ, scratch, measure);
    size = measure.Size();
  }
  out.reserve(size);
  PlaceholderValues values(out, source);
  Expand(templ, out, values);
  return out;
}

}  // namespace

// "Der Angreifer", "The attacker", …; a winner word that is no side's comes from a text that
// was no report, and is written behind "Der " as it stands.
Text WinnerWords(const ReportLanguage& words, TextView winner) {
  if (winner == kAttacker) return Text(words.attackerWins);
  if (winner == kDefender) return Text(words.defenderWins);
  if (winner == German.nobodyWins) return Text(words.nobodyWins);
  return U"Der " + Text(winner);
}

Text FleetListing(TextView role, RoundCode round, const ReportRun& run, const inirec& settings) {
  Text result;
  AppendListing(result, role, round, Source{run, settings});
  return result;
}

Text WithoutCoordinates(TextView text) {
  const auto digits = [&](size_t& i) {
    const size_t from = i;
    while (i < text.size() && text[i] >= U'0' && text[i] <= U'9') ++i;
    return i > from;
  };
  Text out;
  out.reserve(text.size());
  size_t kept = 0;
  for (size_t at = text.find(U'['); at != TextView::npos; at = text.find(U'[', at + 1)) {
    size_t i = at + 1;
    if (!digits(i) || i >= text.size() || text[i++] != U':' || !digits(i) || i >= text.size() ||
        text[i++] != U':' || !digits(i) || i >= text.size() || text[i] != U']') {
      continue;
    }
    out += text.substr(kept, at - kept);
    out += U"[x:x:x]";
    kept = i + 1;
    at = i;
  }
  out += text.substr(kept);
  return out;
}

Text ResolvePlaceholder(TextView token, const ReportRun& run, const inirec& settings) {
  Text out;
  const Source source{run, settings};
  PlaceholderValues values(out, source);
  AppendPlaceholder(out, token, values);
  return out;
}

Text ExpandTemplate(TextView templ, const ReportRun& run, const inirec& settings) {
  return ExpandFrom(templ, Source{run, settings});
}

Text ExpandTemplate(TextView templ, const Series& series, const inirec& settings, std::optional<uint64_t> fuel) {
  // Without a battle (a harvest report alone) the main run is that of an empty text.
  return ExpandFrom(templ, Source{series.mainRun, settings, &series, fuel});
}

Text EvaluateBlock(TextView condition, TextView body, const ReportRun& run, const inirec& settings) {
  Text out;
  const Source source{run, settings};
  PlaceholderValues values(out, source);
  AppendBlock(out, condition, body, values);
  return out;
}

}  // namespace zindral
