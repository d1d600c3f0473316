#pragma once
// Small text helpers the core's tests share.

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "parse/codec.h"
#include "parse/text.h"

namespace zindral::test {

// Lines joined with CR LF, each line ended by one.
inline Text Lines(std::initializer_list<TextView> lines) {
  Text t;
  for (TextView line : lines) (t += line) += U"\r\n";
  return t;
}

// The bytes of a file under tests/data, e.g. "reports/raid.txt".
inline std::string DataBytes(const std::string& name) {
  std::ifstream in(std::string(ZINDRAL_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A file under tests/data decoded as the program decodes it.
inline Text DataText(const std::string& name) { return DecodeBytes(DataBytes(name)).text; }

}  // namespace zindral::test
