#pragma once
// Participants: the table of the ten slots and the walk that fills it from a round section.

#include <array>
#include <cstdint>

#include "parse/catalogue.h"
#include "parse/text.h"

namespace zindral {

// 1 selects the first round of the battle, 6 the last; no other value is used.
using RoundCode = int32_t;
inline constexpr RoundCode FirstRound = 1;
inline constexpr RoundCode LastRound = 6;

struct TKBMember {
  Text Name;
  Text Role;  // "Angreifer" or "Verteidiger"; empty in a slot no participant filled
  Text Coords;
  Text Percent1;
  Text Percent2;
  Text Percent3;
  bool DestroyedAtStart = false;
  bool DestroyedAtEnd = false;
  // The blocks are views into the section they were cut from, which for a run is the report
  // the run holds (report.h): a block can be nearly the whole report.
  TextView StartBlock;
  std::array<Text, kUnitKinds> StartCounts;
  TextView EndBlock;
  std::array<Text, kUnitKinds> EndCounts;
};

inline constexpr int kMemberSlots = 10;

// The participants of a run (ReportRun::members): attackers first, then defenders, in the order
// the section names them.
using MemberTable = std::array<TKBMember, kMemberSlots>;

// Fills the slots of members for one round from its section, whose unit tables part their
// columns by separator (TReportData::Separator). The slots' blocks are views into section.
void ParseFleets(TextView section, RoundCode round, TextView separator, MemberTable& members);
// Reads the member's block of that round into its fields.
void ParseMember(TKBMember& member, RoundCode round, TextView separator);
// Pairs the labels of a "Typ" row with the counts of its "Anz." row and stores the member's
// counts of that round.
void ParseUnitColumns(TextView labels, TextView counts, TKBMember& member, RoundCode round, TextView separator);

}  // namespace zindral
