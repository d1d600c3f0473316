// Placeholder tokens and their values, the battle listings included.

#include "render/render.h"
#include "render_fixture.h"

namespace zindral::rendertest {
namespace {

using PlaceholderTest = RenderTest;

// With every colour the same, the expected strings show which tokens get wrapped. The loot value
// is wrapped, while the name lists, the winner wording and the moon chance are not, and
// "Mondchance§" gains a trailing full stop. Names come out in slot order, each followed by ", ",
// so attackers in slots 0 and 2 give "Alpha, Gamma, ".
TEST_F(PlaceholderTest, WorkedExample) {
  SetAllColours(U"#000000");
  SetMember(0, U"Angreifer", U"Alpha", U"1:1:1");
  SetMember(1, U"Verteidiger", U"Beta", U"2:2:2");
  SetMember(2, U"Angreifer", U"Gamma", U"3:3:3");
  run.data.Winner = U"Angreifer";
  run.data.LootMetal = U"10.000";
  run.data.MoonChance = U"0 %";
  EXPECT_TEXT_EQ(U"Alpha, Gamma, ", ResolvePlaceholder(U"Angreifer§", run, settings));
  EXPECT_TEXT_EQ(U"Beta, ", ResolvePlaceholder(U"Verteidiger§", run, settings));
  EXPECT_TEXT_EQ(U"Der Angreifer", ResolvePlaceholder(U"Sieger_der§", run, settings));
  EXPECT_TEXT_EQ(U"[color=#000000]10.000[/color]", ResolvePlaceholder(U"Beute_Metall§", run, settings));
  EXPECT_TEXT_EQ(U"0 %.", ResolvePlaceholder(U"Mondchance§", run, settings));
  // "Sieger§" is not a token on its own; only the "Sieger_der§" form resolves, so this yields the
  // empty text.
  EXPECT_TEXT_EQ(U"", ResolvePlaceholder(U"Sieger§", run, settings));
}

// Every row under one state; each slot has its own colour so a row shows which slot it wraps in.
TEST_F(PlaceholderTest, EveryToken) {
  SetDistinctColours();
  // Unit counts are set on chosen indices only, so each listing line below shows which slot colour
  // wraps it.
  TKBMember& alpha = SetMember(0, U"Angreifer", U"Alpha", U"1:1:1");
  alpha.StartCounts[0] = U"5";
  alpha.EndCounts[0] = U"2";
  TKBMember& beta = SetMember(1, U"Verteidiger", U"Beta", U"2:2:2");
  beta.StartCounts[14] = U"10";
  // Beta ends destroyed, so the end listing shows "Vernichtet" in place of its units, while its
  // start listing still shows its ten units.
  beta.DestroyedAtEnd = true;
  TKBMember& gamma = SetMember(2, U"Angreifer", U"Gamma", U"3:3:3");
  // Gamma has start units but no end counts, so in the end listing its header is followed by line
  // breaks only.
  gamma.StartCounts[21] = U"1";
  run.data.Date = U"01.02";
  run.data.Time = U"12:34:56";
  run.data.Winner = U"Verteidiger";
  run.data.LootMetal = U"1.001";
  run.data.LootCrystal = U"1.002";
  run.data.LootDeuterium = U"1.003";
  run.data.LossesAttacker = U"2.001";
  run.data.LossesDefender = U"2.002";
  run.data.DebrisMetal = U"3.001";
  run.data.DebrisCrystal = U"3.002";
  run.data.MoonChance = U"7 %";
  run.data.MoonText = U"x";

  // Each participant block in these listings ends in a blank line; the combined "Startrunde§" row
  // below keeps those between blocks and drops only the final pair of line breaks.
  const Text attackersStart =
      U"Angreifer Alpha (1:1:1)\r\n[color=c0]5 kleine Transporter[/color]\r\n\r\n"
      U"Angreifer Gamma (3:3:3)\r\n[color=c21]1 große Schildkuppel[/color]\r\n\r\n";
  const Text defendersStart = U"Verteidiger Beta (2:2:2)\r\n[color=c14]10 Raketenwerfer[/color]\r\n\r\n";

  // The value is owned text so a row can hold a copy of the longer listings built above.
  struct Row {
    TextView token;
    Text value;
  };
  // The rows fall into two groups: recognised tokens with their exact value under the state above,
  // then near-miss spellings that must all resolve to the empty text.
  const Row rows[] = {
      {U"Zeit§", U"12:34:56"},
      {U"Datum§", U"01.02"},
      {U"Angreifer§", U"Alpha, Gamma, "},
      {U"Angreifer§x", U"Alpha, Gamma, "},  // rows 3 and 4 only ask how the token begins
      {U"Verteidiger§", U"Beta, "},
      {U"Sieger_der§", U"Der Verteidiger"},
      {U"Beute_Metall§", U"[color=c28]1.001[/color]"},
      {U"Beute_Kristall§", U"[color=c29]1.002[/color]"},
      {U"Beute_Deuterium§", U"[color=c30]1.003[/color]"},
      {U"Verluste_Angreifer§", U"[color=c24]2.001[/color]"},
      {U"Verluste_Verteidiger§", U"[color=c25]2.002[/color]"},
      {U"Mondchance§", U"7 %."},
      {U"Angreifer_Flotten_Start§", attackersStart},
      {U"Verteidiger_Flotten_Start§", defendersStart},
      {U"TF_Metall§", U"[color=c26]3.001[/color]"},
      {U"TF_Kristall§", U"[color=c27]3.002[/color]"},
      {U"Startrunde§",
       U"Angreifer Alpha (1:1:1)\r\n[color=c0]5 kleine Transporter[/color]\r\n\r\n"
       U"Angreifer Gamma (3:3:3)\r\n[color=c21]1 große Schildkuppel[/color]\r\n\r\n"
       U"Verteidiger Beta (2:2:2)\r\n[color=c14]10 Raketenwerfer[/color]"},
      {U"Endrunde§",
       U"Angreifer Alpha (1:1:1)\r\n[color=c0]2 kleine Transporter[/color]\r\n\r\n"
       U"Angreifer Gamma (3:3:3)\r\n\r\n\r\n"
       U"Verteidiger Beta (2:2:2)\r\n[color=c23]Vernichtet[/color]"},
      // Names are exact: case, blanks, the closing "§" and the underscores all count.
      {U"zeit§", U""},
      {U" Zeit§", U""},
      {U"Zeit", U""},
      {U"Zeit§ ", U""},
      {U"Sieger§", U""},
      {U"Sieger der§", U""},
      {U"Angreifer", U""},
      {U"xAngreifer§", U""},
      {U"Mondentstehung§", U""},
      {U"§", U""},
      {U"", U""},
  };
  for (const Row& row : rows) {
    // SCOPED_TRACE labels any failure with the token, encoded as UTF-8 because the token is wide
    // text.
    SCOPED_TRACE(EncodeUtf8(row.token));
    EXPECT_TEXT_EQ(row.value, ResolvePlaceholder(row.token, run, settings));
  }
}

// Only the exact winner "Niemand" is left bare. Every other value, including lower-case "niemand"
// and the empty text, gets "Der " put in front, so the check is case-sensitive.
TEST_F(PlaceholderTest, WinnerWording) {
  const std::pair<TextView, TextView> cases[] = {
      {U"Niemand", U"Niemand"},
      {U"Angreifer", U"Der Angreifer"},
      {U"Verteidiger", U"Der Verteidiger"},
      {U"niemand", U"Der niemand"},
      {U"", U"Der "},
  };
  for (const auto& [winner, value] : cases) {
    SCOPED_TRACE(EncodeUtf8(winner));
    run.data.Winner = Text(winner);
    EXPECT_TEXT_EQ(value, ResolvePlaceholder(U"Sieger_der§", run, settings));
  }
}

// Empty loot and debris values are still wrapped in the slot colour, and the moon chance still
// gets its full stop. Wrapping is skipped only when the slot's colour is empty, and then the raw
// value comes through unchanged, even when it is empty.
TEST_F(PlaceholderTest, MissingValuesAreStillWrappedAndDotted) {
  SetAllColours(U"#000000");
  EXPECT_TEXT_EQ(U"[color=#000000][/color]", ResolvePlaceholder(U"Beute_Metall§", run, settings));
  EXPECT_TEXT_EQ(U"[color=#000000][/color]", ResolvePlaceholder(U"TF_Kristall§", run, settings));
  EXPECT_TEXT_EQ(U".", ResolvePlaceholder(U"Mondchance§", run, settings));
  settings.Styles[SlotBeuteMetall].Color.clear();
  EXPECT_TEXT_EQ(U"", ResolvePlaceholder(U"Beute_Metall§", run, settings));
  run.data.LootMetal = U"5";
  EXPECT_TEXT_EQ(U"5", ResolvePlaceholder(U"Beute_Metall§", run, settings));
}

TEST_F(PlaceholderTest, NameListsWithoutParticipants) {
  // Slots 4 and 6 show that names are gathered from any slot, not only the first ones; with no
  // attacker set, the attacker list is empty with no separator.
  SetMember(4, U"Verteidiger", U"Solo", U"1");
  EXPECT_TEXT_EQ(U"", ResolvePlaceholder(U"Angreifer§", run, settings));
  EXPECT_TEXT_EQ(U"Solo, ", ResolvePlaceholder(U"Verteidiger§", run, settings));
  SetMember(6, U"Verteidiger", U"", U"");  // an empty name still gets its ", "
  EXPECT_TEXT_EQ(U"Solo, , ", ResolvePlaceholder(U"Verteidiger§", run, settings));
}

TEST_F(PlaceholderTest, BattleListingDropsOnlyTheFinalBlankLines) {
  SetAllColours(U"#000000");
  // With no participants both listings are empty, with no stray line breaks.
  EXPECT_TEXT_EQ(U"", ResolvePlaceholder(U"Startrunde§", run, settings));  // no participants at all
  EXPECT_TEXT_EQ(U"", ResolvePlaceholder(U"Endrunde§", run, settings));

  TKBMember& a = SetMember(0, U"Angreifer", U"A", U"1");
  // Only end counts are set, so "Endrunde§" lists the unit while "Startrunde§" shows the header
  // alone.
  a.EndCounts[7] = U"8";
  // Defenders' listing empty: the attackers' listing without its final pair of line breaks.
  EXPECT_TEXT_EQ(U"Angreifer A (1)\r\n[color=#000000]8 Recycler[/color]",
                 ResolvePlaceholder(U"Endrunde§", run, settings));
  // A participant without units ends in three line breaks; only the last two go.
  EXPECT_TEXT_EQ(U"Angreifer A (1)\r\n", ResolvePlaceholder(U"Startrunde§", run, settings));

  // The last defender destroyed in the first round: the value ends with the closing tag.
  TKBMember& d = SetMember(1, U"Verteidiger", U"D", U"2");
  // DestroyedAtStart makes the start listing show the "Vernichtet" line in the SlotVernichtet
  // colour instead of units.
  d.DestroyedAtStart = true;
  EXPECT_TEXT_EQ(U"Angreifer A (1)\r\n\r\n\r\nVerteidiger D (2)\r\n[color=#000000]Vernichtet[/color]",
                 ResolvePlaceholder(U"Startrunde§", run, settings));
  // With the colour empty it ends with the bare word.
  settings.Styles[SlotVernichtet].Color.clear();
  EXPECT_TEXT_EQ(U"Angreifer A (1)\r\n\r\n\r\nVerteidiger D (2)\r\nVernichtet",
                 ResolvePlaceholder(U"Startrunde§", run, settings));
}

// The battle listing joins attackers then defenders whatever order their slots stand in.
TEST_F(PlaceholderTest, BattleListingPutsAttackersFirst) {
  // Slot 0 holds the defender, yet the listing begins with the attacker. Neither has units, so the
  // attacker block keeps its three line breaks and only the defender's trailing pair is dropped.
  SetMember(0, U"Verteidiger", U"D", U"2");
  SetMember(1, U"Angreifer", U"A", U"1");
  EXPECT_TEXT_EQ(U"Angreifer A (1)\r\n\r\n\r\nVerteidiger D (2)\r\n",
                 ResolvePlaceholder(U"Startrunde§", run, settings));
}

}  // namespace
}  // namespace zindral::rendertest
