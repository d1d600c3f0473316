// The processing run followed by the template expansion, as one click of the window does it.
// The input is the report, a NUL byte, then the template; without a NUL it is all report and
// the template is the example one.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "parse/codec.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/render.h"
#include "settings/settings.h"

using namespace zindral;

namespace {

Text ExampleTemplate() { return ReadTextFile(ZINDRAL_EXAMPLES "/default.tpl", FileKind::Template).text; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Real colours, so every colour tag and the empty-colour case both take part.
  LoadSettings(ZINDRAL_EXAMPLES "/zindral.ini");
  Settings.Styles[SlotMond].Color.clear();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Text example = ExampleTemplate();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const Text report = NormaliseLineBreaks(DecodeBytes(input.substr(0, split)));
  const Text templ = split == std::string_view::npos ? example
                                                     : NormaliseLineBreaks(DecodeBytes(input.substr(split + 1)));

  const Text condensed = ProcessReport(report);
  // The condensed report is the header and three cuts of the rest (which may overlap) and the
  // banner; anything longer would mean text made up or repeated.
  if (condensed.size() > 3 * report.size() + 27) __builtin_trap();
  const Text post = ExpandTemplate(templ);
  (void)post;

  // A second run on the condensed report must not trip over anything the first one left.
  ProcessReport(condensed);
  return 0;
}
