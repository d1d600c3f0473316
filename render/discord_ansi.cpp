// The post in a coloured ```ansi block: see render/discord.h for the rules.

#include "render/discord.h"

#include <array>
#include <cstdint>
#include <vector>

#include "render/discord_lines.h"

namespace zindral {

namespace {

using namespace discord;

// An SGR foreground code paired with the RGB that NearestAnsi measures it as.
struct AnsiColour {
  int code;
  uint32_t rgb;
};

// The standard SGR foreground codes 30 to 37, the only colours a post's [color] can become.
constexpr std::array<AnsiColour, 8> kAnsiColours = {{
    {30, 0x4F545C},
    {31, 0xDC322F},
    {32, 0x859900},
    {33, 0xB58900},
    {34, 0x268BD2},
    {35, 0xD33682},
    {36, 0x2AA198},
    {37, 0xFFFFFF},
}};

// The "redmean" distance: squared RGB differences weighted by how the eye tells them apart,
// red and blue by the mean red of the two colours. (Plain RGB distance finds CSS green nearest
// to grey.)
int NearestAnsi(uint32_t rgb) {
  // The red and blue weights move with the mean red. For reds 200 and 100, meanRed is 150, so red
  // weighs 662 and blue 617, while green always weighs 1024.
  const auto distance = [rgb](uint32_t other) {
    const auto channel = [](uint32_t c, int shift) { return static_cast<int64_t>((c >> shift) & 0xFF); };
    const int64_t meanRed = (channel(rgb, 16) + channel(other, 16)) / 2;
    const int64_t dr = channel(rgb, 16) - channel(other, 16);
    const int64_t dg = channel(rgb, 8) - channel(other, 8);
    const int64_t db = channel(rgb, 0) - channel(other, 0);
    return (512 + meanRed) * dr * dr + 1024 * dg * dg + (767 - meanRed) * db * db;
  };
  // The strict comparison keeps the earlier entry on a tie, so equal distances resolve to the
  // lower code.
  const AnsiColour* best = &kAnsiColours[0];
  for (const AnsiColour& c : kAnsiColours) {
    if (distance(c.rgb) < distance(best->rgb)) best = &c;
  }
  return best->code;
}

class AnsiWriter final : public LineWriter {
 public:
  // Empty text writes nothing, not even an SGR change. Every character goes through CodeChar, so
  // backticks in the post cannot end the block.
  void Plain(TextView text) override {
    if (text.empty()) return;
    StartText();
    for (const char32_t c : text) CodeChar(c);
  }

  // Link text is written as plain characters.
  void Link(TextView address) override { Plain(address); }

 protected:
  // Nested [b] tags are counted, and colours are stacked so that the innermost shows. A spoiler
  // has no look in ANSI: only its title is written, and not again when the walk reopens it.
  void OpenInline(const Tag& tag, bool reopened) override {
    switch (tag.kind) {
      case Kind::B: ++bold_; break;
      case Kind::Color: colours_.push_back(*AnsiColourCode(tag.value)); break;
      case Kind::Spoiler:
        if (reopened) break;
        if (const TextView title = bbcode::SpoilerTitle(tag); !title.empty()) {
          Plain(title);
          Plain(U" ");
        }
        break;
      default: break;
    }
  }

  // A link's address follows its text in parentheses, once, at the real close.
  void CloseInline(const Tag& tag, bool reopening) override {
    switch (tag.kind) {
      case Kind::B: --bold_; break;
      case Kind::Color: colours_.pop_back(); break;
      case Kind::Url:
        if (reopening) break;
        Plain(U" (");
        Plain(tag.value);
        Plain(U")");
        break;
      default: break;
    }
  }

  // The name line resets and ends reset, so shownBold_ and shownColour_ stay true to the output.
  void QuoteNameLine(TextView name) override {
    out_ += U"\x1B[0;1m";
    for (const char32_t c : name) CodeChar(c);
    out_ += U":\x1B[0m";
  }

  // Trailing blanks are trimmed only behind the prefix. The look is reset at each line end, so the
  // next line sets it again.
  void LineEnding() override {
    while (out_.size() > lineBody_ && IsBlank(out_.back())) out_.pop_back();
    if (shownBold_ || shownColour_ != 0) out_ += U"\x1B[0m";
    shownBold_ = false;
    shownColour_ = 0;
  }

  void CodeStart() override {}
  void CodeLine(TextView line) override { Plain(line); }
  void CodeEnd() override {}

 private:
  // The line's prefix, then one SGR sequence when the text's look changes.
  void StartText() {
    BeginLine();
    const bool bold = bold_ > 0;
    const int colour = colours_.empty() ? 0 : colours_.back();
    if (bold == shownBold_ && colour == shownColour_) return;
    // The sequence always starts from reset. Bold with colour 31 gives ESC[0;1;31m.
    out_ += U"\x1B[0";
    if (bold) out_ += U";1";
    if (colour != 0) {
      out_ += U';';
      out_ += static_cast<char32_t>(U'0' + colour / 10);
      out_ += static_cast<char32_t>(U'0' + colour % 10);
    }
    out_ += U'm';
    shownBold_ = bold;
    shownColour_ = colour;
  }

  int bold_ = 0;
  std::vector<int> colours_;  // the codes of the [color] tags in force, innermost last
  bool shownBold_ = false;
  int shownColour_ = 0;
};

}  // namespace

// Trailing line breaks are dropped, and an empty post gives empty text rather than an empty block.
Text BBCodeToAnsi(TextView post) {
  AnsiWriter writer;
  bbcode::Walk(post, writer);
  Text body = writer.Result();
  while (!body.empty() && body.back() == U'\n') body.pop_back();
  if (body.empty()) return {};
  Text out = U"```ansi\n";
  out += body;
  out += U"\n```";
  return out;
}

// Returns nullopt when ColourRgb cannot read the value.
std::optional<int> AnsiColourCode(TextView colour) {
  const std::optional<uint32_t> rgb = bbcode::ColourRgb(colour);
  if (!rgb) return std::nullopt;
  return NearestAnsi(*rgb);
}

}  // namespace zindral
