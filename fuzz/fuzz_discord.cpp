// The post for Discord, cut into messages: for any post and any limit from 64 on, every message
// holds at most limit characters (code points, as Discord counts), its markup is balanced on its
// own (|| ** __ ~~ outside code, ``` fences in pairs), and the messages show the post's
// characters, each once and with the look it had (tests/render/discord_check.h says how that
// is read). Both forms, Markdown and the coloured ```ansi block.
// The first two bytes give the limit, 64 + (their value modulo 2048). The rest is the post in
// BBCode; when it holds a NUL it is a report, the NUL, then a template, and the post is that
// template expanded from the report, as fuzz_process makes it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "parse/codec.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/discord.h"
#include "render/discord_check.h"
#include "render/render.h"
#include "settings/settings.h"

using namespace zindral;

namespace {

inirec ExampleSettings() { return LoadSettings(PortablePlaces(ZINDRAL_EXAMPLES)).settings; }

// Larger posts take the same paths as these; the cap keeps an input within libFuzzer's second.
constexpr size_t kLongestPost = 256 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const inirec settings = ExampleSettings();
  if (size < 2) return 0;
  const size_t limit = 64 + ((size_t{data[0]} << 8 | data[1]) % 2048);
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const size_t split = input.find('\0');
  Text post;
  if (split == std::string_view::npos) {
    post = DecodeTextFile(input).text;
  } else {
    ReportRun run;
    ProcessReport(DecodeTextFile(input.substr(0, split)).text, run);
    try {
      post = ExpandTemplate(DecodeTextFile(input.substr(split + 1)).text, run, settings);
    } catch (const PostTooLarge&) {
      return 0;
    }
  }
  if (post.size() > kLongestPost) return 0;

  for (const Text& message : {BBCodeToMarkdown(post), BBCodeToAnsi(post)}) {
    const std::string fault = test::DiscordPartsFault(message, DiscordParts(message, limit), limit);
    if (!fault.empty()) {
      std::fprintf(stderr, "limit %zu: %s\n", limit, fault.c_str());
      __builtin_trap();
    }
  }
  return 0;
}
