#pragma once
// Shared state set-up for the rendering tests: every test starts from empty parsed state and an
// empty settings record, and sets only what it needs.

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
  void SetUp() override {
    ReportData = {};
    Members = {};
    Settings = {};
  }

  static void SetAllColours(TextView colour) {
    for (style& s : Settings.Styles) s.Color = Text(colour);
  }

  // Slot k gets the colour "c<k>", so an output shows which slot's colour it used.
  static void SetDistinctColours() {
    for (int k = 0; k < kColourSlots; ++k) {
      Text colour = U"c";
      for (char c : std::to_string(k)) colour += static_cast<char32_t>(c);
      Settings.Styles[static_cast<size_t>(k)].Color = colour;
    }
  }

  static TKBMember& SetMember(int slot, TextView role, TextView name, TextView coords) {
    TKBMember& m = Members[static_cast<size_t>(slot)];
    m.Role = Text(role);
    m.Name = Text(name);
    m.Coords = Text(coords);
    return m;
  }
};

}  // namespace zindral::rendertest
