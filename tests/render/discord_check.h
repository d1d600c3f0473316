#pragma once
// What Discord needs of the parts a message is cut into, read without DiscordParts' own code:
// each part within the limit and its markup balanced on its own, and all parts together showing
// the message's characters, each once, each with the look it had. The unit tests and
// fuzz/fuzz_discord.cpp check the same.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "parse/codec.h"
#include "parse/text.h"

namespace zindral::test {

// One character as Discord shows it: the spans around it and, in a code block, its ANSI look.
struct VisibleChar {
  char32_t c = 0;
  uint8_t marks = 0;
  TextView sgr;  // views the text read
  bool operator==(const VisibleChar&) const = default;
};

enum : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrike = 8, kSpoiler = 16, kCode = 32, kQuoted = 64 };

struct MarkdownReading {
  std::vector<VisibleChar> shown;  // every character but blanks and markup, in order
  bool openAtEnd = false;        // a span or a code block is still open behind the text
  std::string fault;             // a marker run Discord would read otherwise
};

inline bool IsMarker(char32_t c) { return c == U'*' || c == U'_' || c == U'~' || c == U'|'; }

// Reads Markdown as Discord does, as far as the parts go: "> " starts a quoted line; a line
// whose text (behind "> ", indentation, a "- " and an optional "||") starts with ``` opens or
// closes a code block, an opening fence's line is all fence; outside code a backslash makes the
// next character plain, a run of up to three * switches bold from two on and italic when odd,
// "__", "~~" and "||" switch theirs, any other run is text, as is a link's "](address)" (without
// its ")" on the line it is none), and a zero-width space between two runs shows nothing;
// ESC [ … m sets the ANSI look.
inline MarkdownReading ReadMarkdown(TextView text) {
  MarkdownReading r;
  r.shown.reserve(text.size());
  bool code = false;
  uint8_t spans = 0;
  TextView sgr;
  size_t start = 0;
  for (size_t end = 0; end <= text.size(); ++end) {
    if (end < text.size() && text[end] != U'\n') continue;
    const TextView line = text.substr(start, end - start);
    start = end + 1;
    const bool quoted = line.starts_with(U"> ");
    size_t i = quoted ? 2 : 0;
    size_t fence = i;
    while (fence < line.size() && line[fence] == U' ') ++fence;
    if (line.substr(fence).starts_with(U"- ")) fence += 2;
    const bool spoilerBefore = line.substr(fence).starts_with(U"||```");
    if (spoilerBefore) fence += 2;
    if (line.substr(fence).starts_with(U"```")) {
      if (spoilerBefore) spans ^= kSpoiler;
      if (!code) {
        code = true;
        continue;
      }
      code = false;
      i = fence + 3;
    }
    while (i < line.size()) {
      const char32_t c = line[i];
      if (c == U' ' || c == U'\t') {
        ++i;
        continue;
      }
      if (c == U'\x1B') {
        size_t j = i + 1;
        while (j < line.size() && !(j > i + 1 && line[j] >= 0x40 && line[j] <= 0x7E)) ++j;
        const TextView sequence = line.substr(i, std::min(j + 1, line.size()) - i);
        sgr = sequence == U"\x1B[0m" || sequence == U"\x1B[m" ? TextView() : sequence;
        i = j + 1;
        continue;
      }
      // In code only a spoiler around the block shows.
      const uint8_t marks =
          static_cast<uint8_t>((code ? (spans & kSpoiler) | kCode : spans) | (quoted ? kQuoted : 0));
      if (!code && c == U'\\' && i + 1 < line.size()) {
        r.shown.push_back({line[i + 1], marks, sgr});
        i += 2;
        continue;
      }
      const size_t address = !code && c == U']' && i + 1 < line.size() && line[i + 1] == U'(' ? line.find(U')', i + 2)
                                                                                                 : TextView::npos;
      if (address != TextView::npos) {  // a link's address
        const size_t end = address + 1;
        for (; i < end; ++i) r.shown.push_back({line[i], marks, sgr});
        continue;
      }
      if (!code && IsMarker(c)) {
        size_t j = i;
        while (j < line.size() && line[j] == c) ++j;
        const size_t run = j - i;
        if (c == U'*' && run <= 3) {
          if (run >= 2) spans ^= kBold;
          if (run % 2 == 1) spans ^= kItalic;
        } else if (run == 2) {
          spans ^= c == U'_' ? kUnderline : c == U'~' ? kStrike : kSpoiler;
        } else {  // switches nothing: text, as addresses hold it (never of |)
          if (c == U'|' && r.fault.empty()) r.fault = "a run of " + std::to_string(run) + " '|'";
          for (size_t k = i; k < j; ++k) r.shown.push_back({c, marks, sgr});
        }
        i = j;
        // A zero-width space between two runs only keeps them apart.
        if (i + 1 < line.size() && line[i] == U'\u200B' && IsMarker(line[i + 1])) ++i;
        continue;
      }
      r.shown.push_back({c, marks, sgr});
      ++i;
    }
  }
  r.openAtEnd = code || spans != 0;
  return r;
}

// The first thing wrong with parts cut from message for at most limit characters (64 or
// more), or an empty text when nothing is.
inline std::string DiscordPartsFault(TextView message, const std::vector<Text>& parts, size_t limit) {
  limit = std::max<size_t>(limit, 64);
  while (!message.empty() && (message.front() == U'\n' || message.front() == U'\r')) message.remove_prefix(1);
  while (!message.empty() && (message.back() == U'\n' || message.back() == U'\r')) message.remove_suffix(1);
  if (message.size() <= limit) {
    const bool whole = message.empty() ? parts.empty() : parts.size() == 1 && parts[0] == message;
    return whole ? std::string() : "a message within the limit is not one part as it is";
  }
  // A message whose own markup is not balanced (an address written as it is may hold ** or __)
  // cannot be cut into balanced parts, and the markers a part adds may run into its own: for
  // it the parts keep the limit and show its characters, each once.
  MarkdownReading whole = ReadMarkdown(message);
  const bool balanced = !whole.openAtEnd && whole.fault.empty();
  std::vector<VisibleChar> shown;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Text& part = parts[i];
    const std::string where = "part " + std::to_string(i + 1) + " of " + std::to_string(parts.size());
    if (part.size() > limit) return where + " has " + std::to_string(part.size()) + " characters";
    if (part.empty() || part.front() == U'\n' || part.back() == U'\n') {
      return where + " starts or ends with an empty line";
    }
    const MarkdownReading reading = ReadMarkdown(part);
    if (balanced && !reading.fault.empty()) return where + " holds " + reading.fault;
    if (balanced && reading.openAtEnd) return where + " leaves markup or a code block open";
    shown.insert(shown.end(), reading.shown.begin(), reading.shown.end());
  }
  if (!balanced) {
    for (VisibleChar& c : shown) c = {c.c, 0, {}};
    for (VisibleChar& c : whole.shown) c = {c.c, 0, {}};
  }
  if (shown == whole.shown) return {};
  size_t at = 0;
  while (at < shown.size() && at < whole.shown.size() && shown[at] == whole.shown[at]) ++at;
  const auto around = [at](const std::vector<VisibleChar>& chars) {
    std::string out;
    for (size_t i = at < 8 ? 0 : at - 8; i < std::min(chars.size(), at + 8); ++i) {
      out += (i == at ? "|" : " ") + EncodeUtf8(Text(1, chars[i].c)) + std::to_string(chars[i].marks);
      if (!chars[i].sgr.empty()) out += "+" + EncodeUtf8(Text(chars[i].sgr.substr(1)));
    }
    return out;
  };
  return "the parts show the message otherwise from its visible character " + std::to_string(at) + " on (" +
         std::to_string(shown.size()) + " shown, " + std::to_string(whole.shown.size()) + " in the message):" +
         around(shown) + " instead of" + around(whole.shown);
}

}  // namespace zindral::test
