// The reader of reports with a known header. The first byte picks a language, whose header is
// put in front of the rest (decoded as a file is), so that every input is read line by line
// with that language's table; random text almost never holds a header of its own. Besides the
// run: the header search must find the first header of any language in the text, and every
// result pattern of every language must match each line exactly where a regular expression
// made from the pattern does, with the same numbers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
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

// Lines longer than this are matched but not checked: the regular expression library recurses
// once per character of a number.
constexpr size_t kCheckedLine = 256;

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

// The pattern as an ECMAScript expression: '#' a number (digits and full stops, first and last a
// digit; one that begins a pattern is not the tail of another number), ", " a blank with or
// without its comma.
std::wregex PatternExpression(TextView pattern) {
  std::wstring e;
  if (!pattern.empty() && pattern[0] == kNumberMark) e += L"(?:^|[^0-9.])";
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char32_t c = pattern[i];
    if (c == kNumberMark) {
      e += L"([0-9](?:[0-9.]*[0-9])?)";
    } else if (c == U',' && i + 1 < pattern.size() && pattern[i + 1] == U' ') {
      e += L",?";
    } else {
      if (std::wstring_view(L"\\^$.|?*+()[]{}/").find(static_cast<wchar_t>(c)) != std::wstring_view::npos) e += L'\\';
      e += static_cast<wchar_t>(c);
    }
  }
  return std::wregex(e, std::regex::ECMAScript | std::regex::optimize);
}

struct CheckedPattern {
  TextView pattern;
  std::wregex expression;
};

std::vector<CheckedPattern> AllPatterns() {
  std::vector<CheckedPattern> all;
  for (const ReportLanguage* l : ReportLanguages) {
    for (const TextView p : {l->loot, l->attackerLosses, l->defenderLosses, l->debris, l->moonChance}) {
      all.push_back({p, PatternExpression(p)});
    }
  }
  return all;
}

void CheckLine(TextView line, const std::vector<CheckedPattern>& patterns) {
  const std::wstring wide(line.begin(), line.end());
  const bool hasDigit = std::any_of(line.begin(), line.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
  for (const CheckedPattern& p : patterns) {
    const auto found = MatchPattern(p.pattern, line);
    if (found) {
      for (const TextView n : *found) {
        if (!n.empty() && (n.data() < line.data() || n.data() + n.size() > line.data() + line.size())) {
          __builtin_trap();  // a number that is not in the line
        }
      }
    }
    // Every pattern holds a number: no digit, no match, and no need to ask the expression.
    if (!hasDigit) {
      if (found) __builtin_trap();
      continue;
    }
    if (line.size() > kCheckedLine) continue;
    std::wsmatch m;
    const bool expected = std::regex_search(wide, m, p.expression);
    if (expected != found.has_value()) __builtin_trap();
    if (!expected) continue;
    for (size_t k = 0; k < 3; ++k) {
      const std::wstring want = k + 1 < m.size() ? m[k + 1].str() : std::wstring();
      if (want != std::wstring((*found)[k].begin(), (*found)[k].end())) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const inirec settings = LoadSettings(PortablePlaces(ZINDRAL_EXAMPLES)).settings;
  static const std::vector<CheckedPattern> patterns = AllPatterns();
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
