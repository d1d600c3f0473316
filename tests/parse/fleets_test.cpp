// Participants: the walks that cut the blocks, the particulars and the unit columns.

#include <gtest/gtest.h>

#include "parse/fleets.h"
#include "parse/report.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

using test::Lines;

class Fleets : public ::testing::Test {
 protected:
  // What the walks fill, and the separator of the sections they read (a run's
  // TReportData::Separator).
  MemberTable members;
  Text separator = U"\t";
};

TEST_F(Fleets, ReadsTheWorkedParticipant) {
  ParseFleets(Lines({U"Angreifer Alpha (1:234:5)", U"W: 100% S: 90% H: 80%", U"Typ\tKl.Trans\tL.Jäger",
                     U"Anz.\t10\t150", U"Bewaff.\t5\t50", U"Verteidiger Beta (2:3:4)"}),
              FirstRound, separator, members);
  const TKBMember& m = members[0];
  EXPECT_EQ(m.Role, U"Angreifer");
  EXPECT_EQ(m.Name, U"Alpha");
  EXPECT_EQ(m.Coords, U"1:234:5");
  EXPECT_EQ(m.Percent1, U"100%");
  EXPECT_EQ(m.Percent2, U"90%");
  EXPECT_EQ(m.Percent3, U"80%");
  for (int k = 0; k < kUnitKinds; ++k) {
    EXPECT_EQ(m.StartCounts[k], k == 0 ? U"10" : k == 2 ? U"150" : U"") << k;
  }
  EXPECT_EQ(members[1].Role, U"Verteidiger");
  EXPECT_EQ(members[1].Name, U"Beta");
}

TEST_F(Fleets, SlotsGoToAttackersThenDefenders) {
  ParseFleets(U"Verteidiger D1 (1:1:1) Angreifer A1 (2:2:2) Angreifer A2 (3:3:3) Verteidiger D2 (4:4:4)",
              FirstRound, separator, members);
  EXPECT_EQ(members[0].Name, U"A1");
  EXPECT_EQ(members[1].Name, U"A2");
  EXPECT_EQ(members[1].StartBlock, U"Angreifer A2 (3:3:3) ");
  EXPECT_EQ(members[2].Name, U"D1");
  EXPECT_EQ(members[3].Name, U"D2");
  EXPECT_EQ(members[3].StartBlock, U"Verteidiger D2 (4:4:4)");  // the last runs to the end
}

TEST_F(Fleets, AttackersWithoutAnyDefenderGetNoBlock) {
  ParseFleets(U"Angreifer A1 (1:1:1) Angreifer A2 (2:2:2)", FirstRound, separator, members);
  EXPECT_EQ(members[0].Role, U"");
  EXPECT_EQ(members[1].Role, U"");
  EXPECT_EQ(members[0].StartBlock, U"");
}

TEST_F(Fleets, TheWalksStopAtTenParticipants) {
  Text section;
  for (int i = 0; i < 12; ++i) section += U"Angreifer A" + Text(1, U'a' + i) + U" (1:1:1)\r\n";
  section += U"Verteidiger D (2:2:2)";
  ParseFleets(section, FirstRound, separator, members);
  EXPECT_EQ(members[0].Name, U"Aa");
  EXPECT_EQ(members[9].Name, U"Aj");
  for (const TKBMember& m : members) EXPECT_EQ(m.Role, U"Angreifer");
}

TEST_F(Fleets, AMarkerNoSpaceFollowsEndsItsWalk) {
  ParseFleets(U"Verteidiger X Angreifer", FirstRound, separator, members);
  EXPECT_EQ(members[0].StartBlock, U"");  // no defender behind the attacker
  EXPECT_EQ(members[1].StartBlock, U"Verteidiger X Angreifer");
  EXPECT_EQ(members[2].StartBlock, U"");
  ParseFleets(U"Verteidiger", LastRound, separator, members);
  EXPECT_EQ(members[0].EndBlock, U"Verteidiger");
  EXPECT_EQ(members[1].EndBlock, U"");
}

TEST_F(Fleets, DestroyedParticipantsStoreNoCounts) {
  ParseFleets(Lines({U"Verteidiger Beta (2:3:4)", U"Typ\tRak.", U"Anz.\t3", U"Bewaff.\t1", U"Vernichtet"}),
              LastRound, separator, members);
  EXPECT_TRUE(members[0].DestroyedAtEnd);
  EXPECT_FALSE(members[0].DestroyedAtStart);
  EXPECT_EQ(members[0].EndCounts[14], U"");
  EXPECT_EQ(members[0].Role, U"");  // particulars come from the first round only
}

TEST_F(Fleets, ColumnsPairAsTheSeparatorSays) {
  struct Case { Text separator, labels, counts; std::initializer_list<std::pair<int, Text>> stored; };
  const Case cases[] = {
      // Fewer counts than labels: the middle label gets the empty count.
      {U"\t", U"Kl.Trans\tGr.Trans\tKreuzer\r\nA", U"1\t2\r\n", {{0, U"1"}, {1, U""}, {4, U"2"}}},
      // More counts than labels: the last label takes the rest.
      {U"\t", U"Kl.Trans\tGr.Trans\r\nA", U"1\t2\t3\r\n", {{0, U"1"}, {1, U"2\t3"}}},
      // A label of no kind is skipped with its count.
      {U"\t", U"Xyz\tKreuzer\r\nA", U"7\t8\r\n", {{4, U"8"}}},
      // A single-space separator drops each line's first character first.
      {U" ", U"Kl.Trans L.Jäger\r\nA", U"10 150\r\n", {{2, U"150"}}},
      {U" ", U"xKl.Trans  L.Jäger\r\nA", U"x10  150\r\n", {{0, U"10"}, {2, U"150"}}},
      // An empty separator makes the whole row one column.
      {U"", U"Kreuzer\r\nA", U"9\r\n", {{4, U"9"}}},
      {U"", U"Kreuzer\tRak.\r\nA", U"9\t1\r\n", {}},
      // Both spellings of the solar satellite; the later column wins.
      {U"\t", U"Sol. Sat\tSol.Sat\r\nA", U"1\t2\r\n", {{10, U"2"}}},
      // A counts row without any separator gives every separated label the empty count.
      {U"\t", U"Kl.Trans\tKreuzer\r\nA", U"5\r\n", {{0, U""}, {4, U"5"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("separator '" + EncodeUtf8(c.separator) + "', labels '" + EncodeUtf8(c.labels) + "', counts '" +
                 EncodeUtf8(c.counts) + "'");
    members = {};
    separator = c.separator;
    ParseUnitColumns(c.labels, c.counts, members[0], FirstRound, separator);
    std::array<Text, kUnitKinds> expected;
    for (const auto& [kind, count] : c.stored) expected[kind] = count;
    EXPECT_EQ(members[0].StartCounts, expected);
  }
}

TEST_F(Fleets, LabelsLineEndsAtTheAOfAnz) {
  // No "Bewaff": empty counts for every recognised label. No "Anz.": nothing stored.
  ParseFleets(U"Verteidiger D (1:1:1) Typ\tKreuzer\tRak.\r\nAnz.\t1\t2\r\n", FirstRound, separator, members);
  EXPECT_EQ(members[0].StartCounts[4], U"");
  EXPECT_EQ(members[0].StartCounts[14], U"");
  members = {};
  ParseFleets(U"Verteidiger D (1:1:1) Typ\tKreuzer\r\nZahl\t1\r\nBewaff.\t1\r\n", FirstRound, separator, members);
  EXPECT_EQ(members[0].StartCounts, decltype(members[0].StartCounts){});
}

}  // namespace
}  // namespace zindral
