#pragma once
// The rendering tests' fixture: every test starts from an empty run and an empty settings
// record, and sets only what it needs.

#include <gtest/gtest.h>

#include <string>

#include "parse/catalogue.h"
#include "parse/codec.h"
#include "parse/fleets.h"
#include "parse/report.h"
#include "parse/text.h"
#include "settings/settings.h"

namespace zindral::rendertest {

// Compared as UTF-8 so that a failure prints readable text.
#define EXPECT_TEXT_EQ(expected, actual) \
  EXPECT_EQ(::zindral::EncodeUtf8(expected), ::zindral::EncodeUtf8(actual))

class RenderTest : public ::testing::Test {
 protected:
  void SetAllColours(TextView colour) {
    for (style& s : settings.Styles) s.Color = Text(colour);
  }

  // Slot k gets the colour "c<k>", so an output shows which slot's colour it used.
  void SetDistinctColours() {
    for (int k = 0; k < kColourSlots; ++k) {
      Text colour = U"c";
      for (char c : std::to_string(k)) colour += static_cast<char32_t>(c);
      settings.Styles[static_cast<size_t>(k)].Color = colour;
    }
  }

  TKBMember& SetMember(int slot, TextView role, TextView name, TextView coords) {
    TKBMember& m = run.members[static_cast<size_t>(slot)];
    m.Role = Text(role);
    m.Name = Text(name);
    m.Coords = Text(coords);
    return m;
  }

  // Every test starts from an empty run and an empty settings record, and sets only what it
  // needs; the expansions read these two.
  ReportRun run;
  inirec settings;
};

}  // namespace zindral::rendertest
