// The reader of reports with a known header. The first byte picks a language, whose header is
// put in front of the rest (decoded as a file is), so that every input is read line by line
// with that language's table; random text almost never holds a header of its own. Besides the
// run: the header search must find the first header of any language in the text, and every
// result pattern of every language must match each line exactly where a plain matcher of the
// pattern's own (below, a table over the line rather than a search) does, with the same numbers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parse/codec.h"
#include "parse/known_report.h"
#include "parse/language.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/render.h"
#include "settings/settings.h"

using namespace zindral;

namespace {

// pattern's header at text[at]: its words, digits where the date and time stand, then the rest
// of its words short of the colons that end it.
bool HeaderAt(TextView text, size_t at, TextView pattern) {
  const size_t mark = pattern.find(kDateTimeMark);
  TextView suffix = pattern.substr(mark + kDateTimeMark.size());
  while (!suffix.empty() && suffix.back() == U':') suffix.remove_suffix(1);
  TextView rest = text.substr(at);
  if (!rest.starts_with(pattern.substr(0, mark))) return false;
  rest.remove_prefix(mark);
  if (rest.size() < kDateTimeMark.size()) return false;
  for (size_t i = 0; i < kDateTimeMark.size(); ++i) {
    const bool digit = rest[i] >= U'0' && rest[i] <= U'9';
    if (kDateTimeMark[i] >= U'A' && kDateTimeMark[i] <= U'Z' ? !digit : rest[i] != kDateTimeMark[i]) return false;
  }
  return rest.substr(kDateTimeMark.size()).starts_with(suffix);
}

// The header found must be the first place where any header holds.
void CheckHeader(TextView text) {
  const std::optional<ReportHeader> found = FindReportHeader(text);
  const size_t limit = found ? found->at + 1 : text.size();
  for (size_t at = 0; at < limit; ++at) {
    for (const ReportLanguage* language : ReportLanguages) {
      for (const TextView pattern : language->headers) {
        // Every header begins with a word: the first letter sorts out nearly every place cheaply.
        if (pattern.empty() || text[at] != pattern[0] || !HeaderAt(text, at, pattern)) continue;
        if (!found || at < found->at) __builtin_trap();  // missed, or a later one taken
        if (language == found->language) {
          if (found->date != text.substr(at + pattern.find(kDateTimeMark), 5)) __builtin_trap();
          if (found->time != text.substr(at + pattern.find(kDateTimeMark) + 6, 8)) __builtin_trap();
          return;
        }
      }
    }
  }
  if (found) __builtin_trap();  // nothing holds where it says
}

// What a pattern matches, the rules of the reader's patterns written down once more, as a
// regular expression would read them: '#' a number (digits and full stops, first and last a
// digit), ", " a blank with or without its comma, anything else itself. A pattern that begins
// with a number matches only where no digit or full stop stands in front of it. The match is
// the leftmost one; of its numbers, each is the longest that lets the rest of the pattern
// match, earlier numbers first, and a comma is taken where it can be. Every step reads a
// table of the line, so a line of any length is checked in time linear in it.
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool InNumber(char32_t c) { return IsDigit(c) || c == U'.'; }
// A number the pattern begins with begins a word: not behind a letter, a digit or the full stop
// or comma that groups a number; behind a blank (a no-break one too) or a sign it may.
bool BeginsWord(char32_t c) {
  if (c == U'\u00A0' || c == U'\u202F') return true;
  if (c >= 0x80 || InNumber(c) || c == U',') return false;
  return !((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'));
}

struct Match {
  PatternNumbers numbers;
};

class PlainPattern {
 public:
  explicit PlainPattern(TextView pattern) : pattern_(pattern) {
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == kNumberMark) {
        steps_.push_back({Number, 0});
      } else if (pattern[i] == U',' && i + 1 < pattern.size() && pattern[i + 1] == U' ') {
        steps_.push_back({MaybeComma, 0});
      } else {
        steps_.push_back({Literal, pattern[i]});
      }
    }
    for (size_t k = 0; k < steps_.size();) {
      Text literal;
      for (; k < steps_.size() && steps_[k].kind == Literal; ++k) literal += steps_[k].c;
      if (!literal.empty()) literals_.push_back(literal);
      if (k < steps_.size() && steps_[k].kind == Number) numbers_ = true;
      if (k < steps_.size() && steps_[k].kind != Literal) ++k;
    }
  }

  TextView pattern() const { return pattern_; }

  std::optional<Match> In(TextView line) const {
    // A match holds every run of the pattern's literal characters as it stands, and a digit
    // where there is a number: most lines lack one of them, and need no table.
    for (const Text& literal : literals_) {
      if (line.find(literal) == TextView::npos) return std::nullopt;
    }
    if (numbers_ && std::none_of(line.begin(), line.end(), IsDigit)) return std::nullopt;
    const size_t n = line.size();
    // fits[k * (n + 1) + p]: steps k… match from line[p] on (the match need not reach the
    // line's end); filled from the last step back.
    std::vector<char> fits((steps_.size() + 1) * (n + 1), 0);
    const auto fit = [&](size_t k, size_t p) -> char& { return fits[k * (n + 1) + p]; };
    for (size_t p = 0; p <= n; ++p) fit(steps_.size(), p) = 1;
    for (size_t k = steps_.size(); k-- > 0;) {
      // A number from a digit at p ends behind a digit of the run of digits and full stops that
      // p is in. Walking back through a run, the first end after which the rest fits is the
      // run's last: the longest number for every start in front of it.
      size_t best = 0;
      for (size_t p = n + 1; p-- > 0;) {
        if (steps_[k].kind == Literal) {
          fit(k, p) = p < n && line[p] == steps_[k].c && fit(k + 1, p + 1);
        } else if (steps_[k].kind == MaybeComma) {
          fit(k, p) = (p < n && line[p] == U',' && fit(k + 1, p + 1)) || fit(k + 1, p);
        } else if (p == n || !InNumber(line[p])) {
          best = 0;  // between runs
        } else if (IsDigit(line[p])) {
          if (best == 0 && fit(k + 1, p + 1)) best = p + 1;
          fit(k, p) = best != 0;
        }
      }
    }
    // The leftmost start; with a number first, only one that begins a word.
    const bool numberFirst = !steps_.empty() && steps_[0].kind == Number;
    size_t p = 0;
    while (p <= n && !(fit(0, p) && (!numberFirst || p == 0 || BeginsWord(line[p - 1])))) ++p;
    if (p > n) return std::nullopt;
    // The way through that the table says fits, the longest number and the comma first.
    Match match;
    size_t number = 0;
    for (size_t k = 0; k < steps_.size(); ++k) {
      if (steps_[k].kind == Literal) {
        ++p;
      } else if (steps_[k].kind == MaybeComma) {
        if (p < n && line[p] == U',' && fit(k + 1, p + 1)) ++p;
      } else {
        size_t end = p;
        while (end < n && InNumber(line[end])) ++end;
        while (!(IsDigit(line[end - 1]) && fit(k + 1, end))) --end;
        if (number < match.numbers.size()) match.numbers[number++] = line.substr(p, end - p);
        p = end;
      }
    }
    return match;
  }

 private:
  enum Kind { Number, MaybeComma, Literal };
  struct Step {
    Kind kind;
    char32_t c;
  };
  TextView pattern_;
  std::vector<Step> steps_;
  std::vector<Text> literals_;
  bool numbers_ = false;
};

std::vector<PlainPattern> AllPatterns() {
  std::vector<PlainPattern> all;
  for (const ReportLanguage* l : ReportLanguages) {
    for (const TextView p : {l->loot, l->attackerLosses, l->defenderLosses, l->debris, l->moonChance, l->harvest}) {
      if (!p.empty()) all.emplace_back(p);
    }
  }
  return all;
}

void CheckLine(TextView line, const std::vector<PlainPattern>& patterns) {
  for (const PlainPattern& pattern : patterns) {
    const auto found = MatchPattern(pattern.pattern(), line);
    const std::optional<Match> expected = pattern.In(line);
    if (found.has_value() != expected.has_value()) __builtin_trap();
    if (!found) continue;
    for (size_t k = 0; k < kPatternNumbers; ++k) {
      const TextView n = (*found)[k];
      if (!n.empty() && (n.data() < line.data() || n.data() + n.size() > line.data() + line.size())) {
        __builtin_trap();  // a number that is not in the line
      }
      if (n != expected->numbers[k]) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const inirec settings = LoadSettings(PortablePlaces(ZINDRAL_EXAMPLES)).settings;
  static const std::vector<PlainPattern> patterns = AllPatterns();
  static const Text example = ReadTextFile(ZINDRAL_EXAMPLES "/default.tpl", FileKind::Template).text;
  if (size == 0) return 0;
  const ReportLanguage& language = *ReportLanguages[data[0] % ReportLanguages.size()];
  const Text text = DecodeTextFile(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)).text;

  Text header(language.headers[0]);
  header.replace(header.find(kDateTimeMark), kDateTimeMark.size(), U"11-02 06:45:10");
  const Text report = header + U"\r\n" + text;
  ReportRun run;
  const Text condensed = ProcessReport(report, run);
  if (condensed.size() > 3 * report.size() + 27) __builtin_trap();
  try {
    ExpandTemplate(example, run, settings);
  } catch (const PostTooLarge&) {
  }

  CheckHeader(text);
  for (size_t begin = 0; begin <= text.size();) {
    const size_t end = std::min(text.find(U'\n', begin), text.size());
    TextView line = TextView(text).substr(begin, end - begin);
    if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
    CheckLine(line, patterns);
    begin = end + 1;
  }
  return 0;
}
