#pragma once
// Small text helpers and the files under tests/data, shared by the core's tests.

#include <filesystem>
#include <initializer_list>
#include <string>

#include "parse/codec.h"
#include "parse/text.h"
#include "support/file_helpers.h"

namespace zindral::test {

// Lines joined with CR LF, each line ended by one.
inline Text Lines(std::initializer_list<TextView> lines) {
  Text t;
  for (TextView line : lines) (t += line) += U"\r\n";
  return t;
}

// text with every from replaced by to.
inline Text Replaced(Text text, TextView from, TextView to) {
  for (size_t at = text.find(from); at != Text::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A file under tests/data, e.g. "reports/raid.txt".
inline std::filesystem::path DataPath(const std::string& name) {
  return std::filesystem::path(ZINDRAL_TEST_DATA) / name;
}

inline std::string DataBytes(const std::string& name) { return ReadBytes(DataPath(name)); }

// The bytes of a settings file under tests/data/settings.
inline std::string DataFile(const std::string& name) { return DataBytes("settings/" + name); }

// A file under tests/data decoded as the program decodes it.
inline Text DataText(const std::string& name) { return DecodeBytes(DataBytes(name)).text; }

}  // namespace zindral::test
