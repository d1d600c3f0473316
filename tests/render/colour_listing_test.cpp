// Colour tags and the per-side fleet listing.

#include "render/render.h"
#include "render_fixture.h"
#include "support/text_helpers.h"

namespace zindral::rendertest {
namespace {

using ColourListingTest = RenderTest;

// ColorOpen and ColorClose take the colour text exactly as given, blanks included, so " Red "
// stays padded inside the tag. Only an empty colour drops both tags.
TEST_F(ColourListingTest, ColourTagsUseTheColourUnchangedOrNothing) {
  EXPECT_TEXT_EQ(U"[color=#000000]", ColorOpen(U"#000000"));
  EXPECT_TEXT_EQ(U"[/color]", ColorClose(U"#000000"));
  EXPECT_TEXT_EQ(U"[color= Red ]", ColorOpen(U" Red "));
  // Even a colour of one blank counts as non-empty, so it still gets a closing tag.
  EXPECT_TEXT_EQ(U"[/color]", ColorClose(U" "));
  EXPECT_TEXT_EQ(U"", ColorOpen(U""));
  EXPECT_TEXT_EQ(U"", ColorClose(U""));
}

TEST_F(ColourListingTest, WorkedExample) {
  SetAllColours(U"#000000");
  // Alpha sits in slot 0 with the role Angreifer. StartCounts index 2 is leichte Jäger and index 4
  // is Kreuzer. Kinds without a count are skipped, and the listed kinds are joined by ", " after
  // the header line.
  TKBMember& alpha = SetMember(0, U"Angreifer", U"Alpha", U"1:234:5");
  alpha.StartCounts[2] = U"150";
  alpha.StartCounts[4] = U"20";
  EXPECT_TEXT_EQ(
      U"Angreifer Alpha (1:234:5)\r\n[color=#000000]150 leichte Jäger[/color], "
      U"[color=#000000]20 Kreuzer[/color]\r\n\r\n",
      FleetListing(U"Angreifer", FirstRound, run, settings));

  // Clearing only slot 4's colour leaves Kreuzer bare while leichte Jäger keeps its tags. Each
  // kind takes the colour of the style slot with its own index.
  settings.Styles[4].Color.clear();
  EXPECT_TEXT_EQ(
      U"Angreifer Alpha (1:234:5)\r\n[color=#000000]150 leichte Jäger[/color], 20 Kreuzer\r\n\r\n",
      FleetListing(U"Angreifer", FirstRound, run, settings));
}

// Every kind in catalogue order with its own slot's colour and its output label; only the very
// last ", " goes.
TEST_F(ColourListingTest, EveryKindUsesItsOwnSlotAndLabel) {
  // The expected text assumes that slot k carries the colour "c" followed by k, for example c15
  // for slot 15.
  SetDistinctColours();
  TKBMember& m = SetMember(0, U"Verteidiger", U"Beta", U"2:345:6");
  for (int k = 0; k < kUnitKinds; ++k) m.EndCounts[static_cast<size_t>(k)] = U"1";
  Text expected = U"Verteidiger Beta (2:345:6)\r\n";
  const char32_t* labels[kUnitKinds] = {
      U" kleine Transporter", U" große Transporter", U" leichte Jäger", U" schwere Jäger",
      U" Kreuzer", U" Schlachtschiffe", U" Kolonialisierungsschiffe", U" Recycler",
      U" Spionagesonden", U" Bomber", U" Solarsatelliten", U" Zerstörer", U" RIPs",
      U" Schlachtkreuzer", U" Raketenwerfer", U" leichte Laser", U" schwere Laser",
      U" Gaußkanonen", U" Ionenwerfer", U" Plasmawerfer", U" kleine Schildkuppel",
      U" große Schildkuppel"};
  for (int k = 0; k < kUnitKinds; ++k) {
    // The separator goes before every kind except the first, so the line never ends in ", ".
    if (k > 0) expected += U", ";
    Text colour = U"c";
    // std::to_string gives ASCII digits, widened one by one to char32_t. For example, k = 21 gives
    // "c21".
    for (char c : std::to_string(k)) colour += static_cast<char32_t>(c);
    expected += U"[color=" + colour + U"]1" + labels[k] + U"[/color]";
  }
  expected += U"\r\n\r\n";
  EXPECT_TEXT_EQ(expected, FleetListing(U"Verteidiger", LastRound, run, settings));
}

// FirstRound lists StartCounts and LastRound lists EndCounts. Kind 0 is set only at the start and
// kind 1 only at the end, so each round shows a different unit.
TEST_F(ColourListingTest, RoundSelectsCountsAndDestroyedFlag) {
  SetAllColours(U"#000000");
  TKBMember& a = SetMember(0, U"Angreifer", U"Alpha", U"1:1:1");
  a.StartCounts[0] = U"10";
  a.EndCounts[1] = U"3";
  a.DestroyedAtStart = false;
  a.DestroyedAtEnd = false;
  EXPECT_TEXT_EQ(U"Angreifer Alpha (1:1:1)\r\n[color=#000000]10 kleine Transporter[/color]\r\n\r\n",
                 FleetListing(U"Angreifer", FirstRound, run, settings));
  EXPECT_TEXT_EQ(U"Angreifer Alpha (1:1:1)\r\n[color=#000000]3 große Transporter[/color]\r\n\r\n",
                 FleetListing(U"Angreifer", LastRound, run, settings));

  // Destroyed at the end only: the start keeps its units, the end lists none of its counts.
  a.DestroyedAtEnd = true;
  EXPECT_TEXT_EQ(U"Angreifer Alpha (1:1:1)\r\n[color=#000000]10 kleine Transporter[/color]\r\n\r\n",
                 FleetListing(U"Angreifer", FirstRound, run, settings));
  // Once destroyed, the participant's unit line is replaced by the word Vernichtet in its slot
  // colour.
  EXPECT_TEXT_EQ(U"Angreifer Alpha (1:1:1)\r\n[color=#000000]Vernichtet[/color]\r\n\r\n",
                 FleetListing(U"Angreifer", LastRound, run, settings));
}

TEST_F(ColourListingTest, DestroyedParticipantBeforeAnotherInBothRounds) {
  SetAllColours(U"#000000");
  TKBMember& beta = SetMember(0, U"Verteidiger", U"Beta", U"2:345:6");
  beta.DestroyedAtStart = true;
  beta.DestroyedAtEnd = true;
  beta.StartCounts[14] = U"99";  // stored counts of a destroyed participant are never listed
  beta.EndCounts[14] = U"99";
  // Gamma sits in slot 1, so it follows Beta from slot 0.
  TKBMember& gamma = SetMember(1, U"Verteidiger", U"Gamma", U"3:456:7");
  gamma.StartCounts[15] = U"4";
  gamma.EndCounts[15] = U"4";
  const Text expected =
      U"Verteidiger Beta (2:345:6)\r\n[color=#000000]Vernichtet[/color]\r\n\r\n"
      U"Verteidiger Gamma (3:456:7)\r\n[color=#000000]4 leichte Laser[/color]\r\n\r\n";
  // Both destroyed flags are set on Beta, and Gamma's counts are equal in both rounds, so one
  // expected text serves both rounds.
  EXPECT_TEXT_EQ(expected, FleetListing(U"Verteidiger", FirstRound, run, settings));
  EXPECT_TEXT_EQ(expected, FleetListing(U"Verteidiger", LastRound, run, settings));

  // The destroyed word takes the colour of slot "Vernichtet", bare when that colour is empty.
  SetDistinctColours();
  settings.Styles[SlotVernichtet].Color.clear();
  // Vernichtet appears without tags, while Gamma's leichte Laser (kind 15) keeps colour c15.
  EXPECT_TEXT_EQ(U"Verteidiger Beta (2:345:6)\r\nVernichtet\r\n\r\n"
                 U"Verteidiger Gamma (3:456:7)\r\n[color=c15]4 leichte Laser[/color]\r\n\r\n",
                 FleetListing(U"Verteidiger", FirstRound, run, settings));
}

TEST_F(ColourListingTest, ParticipantWithoutUnitsKeepsItsLineBreaks) {
  SetAllColours(U"#000000");
  // Leer has no counts. Its empty unit line plus the closing blank line give three "\r\n" after
  // the header.
  SetMember(0, U"Angreifer", U"Leer", U"4:4:4");
  TKBMember& b = SetMember(1, U"Angreifer", U"", U"");
  b.StartCounts[21] = U"2";
  // An empty name and empty coordinates still leave both blanks and the "()" in the header;
  // nothing is dropped.
  EXPECT_TEXT_EQ(
      U"Angreifer Leer (4:4:4)\r\n\r\n\r\n"
      U"Angreifer  ()\r\n[color=#000000]2 große Schildkuppel[/color]\r\n\r\n",
      FleetListing(U"Angreifer", FirstRound, run, settings));
}

// The role must match exactly: "angreifer", "Angreifer " and the empty role are left out. The
// matching slots are listed by ascending index, 1 before 9.
TEST_F(ColourListingTest, OnlyExactRoleInSlotOrderIsListed) {
  SetMember(1, U"Angreifer", U"Eins", U"1");
  SetMember(3, U"angreifer", U"Klein", U"2");   // case matters
  SetMember(4, U"Angreifer ", U"Blank", U"3");  // no trimming
  SetMember(5, U"Verteidiger", U"Def", U"4");
  SetMember(7, U"", U"Leer", U"5");
  SetMember(9, U"Angreifer", U"Neun", U"6");
  EXPECT_TEXT_EQ(U"Angreifer Eins (1)\r\n\r\n\r\nAngreifer Neun (6)\r\n\r\n\r\n",
                 FleetListing(U"Angreifer", FirstRound, run, settings));
}

// Hiding the coordinates takes " (" coords ")" off each header line and nothing else: a
// participant without units keeps its line breaks, and the side word follows the report.
TEST_F(ColourListingTest, HiddenCoordinatesLeaveOnlyTheHeaderLinesChanged) {
  SetAllColours(U"#000000");
  // The coordinates already carry brackets, so the shown header reads "([1:234:5])".
  TKBMember& alpha = SetMember(0, U"Angreifer", U"Alpha", U"[1:234:5]");
  alpha.StartCounts[2] = U"150";
  alpha.EndCounts[2] = U"104";
  alpha.DestroyedAtEnd = true;
  // The name "Leer (2)" keeps its own parentheses when coordinates are hidden. Only the appended "
  // (" coords ")" is removed.
  SetMember(1, U"Angreifer", U"Leer (2)", U"[4:4:4]");
  TKBMember& beta = SetMember(2, U"Verteidiger", U"Beta", U"[2:345:6]");
  beta.StartCounts[14] = U"3";
  const struct {
    TextView role;
    RoundCode round;
    TextView shown;
    TextView hidden;
  } cases[] = {
      {U"Angreifer", FirstRound,
       U"Angreifer Alpha ([1:234:5])\r\n[color=#000000]150 leichte Jäger[/color]\r\n\r\nAngreifer Leer (2) ([4:4:4])\r\n\r\n\r\n",
       U"Angreifer Alpha\r\n[color=#000000]150 leichte Jäger[/color]\r\n\r\nAngreifer Leer (2)\r\n\r\n\r\n"},
      {U"Angreifer", LastRound,
       U"Angreifer Alpha ([1:234:5])\r\n[color=#000000]Vernichtet[/color]\r\n\r\nAngreifer Leer (2) ([4:4:4])\r\n\r\n\r\n",
       U"Angreifer Alpha\r\n[color=#000000]Vernichtet[/color]\r\n\r\nAngreifer Leer (2)\r\n\r\n\r\n"},
      {U"Verteidiger", FirstRound, U"Verteidiger Beta ([2:345:6])\r\n[color=#000000]3 Raketenwerfer[/color]\r\n\r\n",
       U"Verteidiger Beta\r\n[color=#000000]3 Raketenwerfer[/color]\r\n\r\n"},
  };
  for (const auto& c : cases) {
    // Failures are labelled with the role and the numeric round.
    SCOPED_TRACE(EncodeUtf8(c.role) + " " + std::to_string(c.round));
    // HideCoords is set on every pass because settings carries over from one case to the next.
    settings.HideCoords = false;
    EXPECT_TEXT_EQ(c.shown, FleetListing(c.role, c.round, run, settings));
    settings.HideCoords = true;
    EXPECT_TEXT_EQ(c.hidden, FleetListing(c.role, c.round, run, settings));
  }
}

// In a post: the battle's listings lose their coordinates, every other value stays.
TEST_F(ColourListingTest, HiddenCoordinatesInAPostOfAnotherLanguage) {
  // The template joins the title, both rounds and the attacker's start fleet. The expected text is
  // the shown post with each coordinate string removed wherever it appears.
  ProcessReport(test::DataText("reports/languages/en-raid.txt"), run);
  const TextView templ = U"§Titel§\r\n§Startrunde§|§Endrunde§|§Angreifer_Flotten_Start§";
  const Text shown = ExpandTemplate(templ, run, settings);
  settings.HideCoords = true;
  const Text hidden = ExpandTemplate(templ, run, settings);
  Text expected = shown;
  for (const TextView coords : {U" ([4:87:9])", U" ([4:91:12])"}) {
    // The search restarts from the beginning after each erase, so every occurrence is removed, not
    // just the first.
    for (size_t at = expected.find(coords); at != Text::npos; at = expected.find(coords)) expected.erase(at, coords.size());
  }
  // This check proves the coordinates appeared in the shown post at all, so the equality below is
  // not trivially true.
  EXPECT_NE(shown, expected);
  EXPECT_TEXT_EQ(expected, hidden);
}

TEST_F(ColourListingTest, EmptyListings) {
  TKBMember& a = SetMember(0, U"Angreifer", U"Alpha", U"1:1:1");
  a.StartCounts[0] = U"1";
  a.EndCounts[0] = U"1";
  // No slot holds the role Verteidiger, so the listing is empty.
  EXPECT_TEXT_EQ(U"", FleetListing(U"Verteidiger", FirstRound, run, settings));  // no slot with that role
  // Each of these round codes yields an empty listing, even though Alpha has units in both its
  // start and end counts.
  for (RoundCode round : {0, 2, 5, 7, -1}) {
    SCOPED_TRACE(round);
    EXPECT_TEXT_EQ(U"", FleetListing(U"Angreifer", round, run, settings));
  }
}

}  // namespace
}  // namespace zindral::rendertest
