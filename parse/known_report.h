#pragma once
// A report in a known language: recognised by its header line, wherever that stands, and read
// line by line with its language's table. Text above the header (a message's subject line, or
// whatever else was selected along) takes no part in it.

#include <array>
#include <cstdint>
#include <optional>

#include "parse/fleets.h"
#include "parse/language.h"
#include "parse/report.h"
#include "parse/text.h"

namespace zindral {

struct ReportHeader {
  const ReportLanguage* language;
  size_t at;      // where the header line's text begins
  TextView date;  // "MM-DD"
  TextView time;  // "HH:MM:SS"
};

// Whether s begins with a date and time "MM-DD HH:MM:SS", digits where the letters stand.
bool IsDateTime(TextView s);

// The first header line of any known language in text, or nothing.
std::optional<ReportHeader> FindReportHeader(TextView text);

// Reads report, which begins at its header line, into the emptied data and members; the sections
// and blocks are views into report. Returns the number of rounds fought.
uint64_t ReadKnownReport(TextView report, const ReportHeader& header, TReportData& data, MemberTable& members);

// A pattern of a language table matched anywhere in line: its numbers, in order (up to six,
// the rest empty), or nothing when the line does not hold it.
inline constexpr size_t kPatternNumbers = 6;
using PatternNumbers = std::array<TextView, kPatternNumbers>;
std::optional<PatternNumbers> MatchPattern(TextView pattern, TextView line);

}  // namespace zindral
