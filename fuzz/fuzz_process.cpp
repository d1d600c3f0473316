// The processing run followed by the template expansion, as one click of the window does it,
// and the same text read as several messages.
// The input is the report, a NUL byte, then the template; without a NUL it is all report and
// the template is the example one.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "parse/codec.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/render.h"
#include "render/series.h"
#include "settings/settings.h"

using namespace zindral;

namespace {

Text ExampleTemplate() { return ReadTextFile(ZINDRAL_EXAMPLES "/default.tpl", FileKind::Template).text; }

// Real colours, so every colour tag and the empty-colour case both take part.
inirec ExampleSettings() {
  inirec settings = LoadSettings(PortablePlaces(ZINDRAL_EXAMPLES)).settings;
  settings.Styles[SlotMond].Color.clear();
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Text example = ExampleTemplate();
  static const inirec settings = ExampleSettings();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  // Decoded as the window and zindral-cli decode a file.
  const Text report = DecodeTextFile(input.substr(0, split)).text;
  const Text templ = split == std::string_view::npos ? example : DecodeTextFile(input.substr(split + 1)).text;

  ReportRun run;
  const Text condensed = ProcessReport(report, run);
  // The condensed report is the header and three cuts of the rest (which may overlap) and the
  // banner; anything longer would mean text made up or repeated.
  if (condensed.size() > 3 * report.size() + 27) __builtin_trap();
  try {
    const Text post = ExpandTemplate(templ, run, settings);
    if (post.size() > kMaxPostLength + report.size() + templ.size()) __builtin_trap();
  } catch (const PostTooLarge&) {
    // A long name repeated often enough: refused, as it should be.
  }

  // A second run on the condensed report, through the same value, must not trip over anything
  // the first one left.
  ProcessReport(condensed, run);

  // The same text read as a series of messages: each battle a run of its own, in time order.
  const Series series = ReadSeries(Text(report));
  if (series.main >= series.battles.size() && !series.battles.empty()) __builtin_trap();
  size_t read = 0;
  for (const SeriesBattle& battle : series.battles) read += battle.text.size();
  if (series.battles.size() > 1 && read > report.size()) __builtin_trap();  // the battles do not overlap
  try {
    const Text post = ExpandTemplate(templ, series, settings, 1000);
    if (post.size() > kMaxPostLength + report.size() + templ.size()) __builtin_trap();
  } catch (const PostTooLarge&) {
  }
  return 0;
}
