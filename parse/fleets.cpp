#include "parse/fleets.h"

#include <optional>

#include "parse/language.h"

namespace zindral {

namespace {

// One walk over the participant markers of a section, from the slot given on. Each pass cuts
// the participant's block (cutBlock gets the text from the marker on and the same without its
// first character, and may cut nothing), then moves on behind the marker's first space. The
// working texts only lose characters at the front, so each marker search carries on from where
// the last one got to and a marker the rest lacks is not searched for again. Returns the next
// free slot.
//
// The walk stops at ten participants, the size of the table: the ones beyond it are not stored.
// When no space follows a marker the cut would remove nothing and the walk would find the same
// marker again, so it ends after that pass.
template <typename CutBlock>
int WalkMarkers(TextView section, TextView marker, int slot, RoundCode round, TextView separator, MemberTable& members,
                CutBlock cutBlock) {
  TextView work = section;
  FrontSearch markerInWork(marker);
  while (slot < kMemberSlots && markerInWork.Pos(work) > 0) {
    DeleteFront(work, markerInWork.Pos(work) - 1);
    TextView rest = work;
    DeleteFront(rest, 1);
    if (const std::optional<TextView> block = cutBlock(work, rest)) {
      (round == FirstRound ? members[slot].StartBlock : members[slot].EndBlock) = *block;
    }
    const int32_t space = TextPos(U" ", work);
    DeleteFront(work, space);
    ParseMember(members[slot], round, separator);
    ++slot;
    if (space == 0) break;
  }
  return slot;
}

}  // namespace

// A block runs from its participant's marker to the next participant's marker; attackers take
// the slots first, so after ten attackers no defender gets one.
void ParseFleets(TextView section, RoundCode round, TextView separator, MemberTable& members) {
  using Block = std::optional<TextView>;

  FrontSearch attackerInRest(U"Angreifer"), defenderInRest(U"Verteidiger");
  FrontSearch defenderInWork(U"Verteidiger");
  auto cutAttacker = [&](TextView work, TextView rest) -> Block {
    const int32_t nextAttacker = attackerInRest.Pos(rest);
    const int32_t nextDefender = defenderInRest.Pos(rest);
    if (nextAttacker > 0 && nextDefender > 0 && nextAttacker < nextDefender) {
      return CopyView(work, 1, nextAttacker);
    }
    if (defenderInWork.Pos(work) > 0) return CopyView(work, 1, defenderInWork.Pos(work) - 1);
    return std::nullopt;  // no defender behind it: the slot is used but stays empty
  };
  const int slot = WalkMarkers(section, U"Angreifer", 0, round, separator, members, cutAttacker);

  FrontSearch nextDefenderInRest(U"Verteidiger");
  WalkMarkers(section, U"Verteidiger", slot, round, separator, members, [&](TextView work, TextView rest) -> Block {
    const int32_t nextDefender = nextDefenderInRest.Pos(rest);
    return nextDefender > 0 ? CopyView(work, 1, nextDefender) : work;  // the last runs to the end
  });
}

void ParseMember(TKBMember& m, RoundCode round, TextView separator) {
  const bool first = round == FirstRound;
  TextView t = first ? m.StartBlock : m.EndBlock;

  if (first) {
    m.Role = TextCopy(t, 1, TextPos(U" ", t) - 1);
    DeleteFront(t, TextPos(U" ", t));
    m.Name = TextTrim(CopyView(t, 1, TextPos(U"(", t) - 1));
    DeleteFront(t, TextPos(U"(", t));
    m.Coords = TextTrim(CopyView(t, 1, TextPos(U")", t) - 1));
    DeleteFront(t, TextPos(U")", t));
    for (Text* percent : {&m.Percent1, &m.Percent2, &m.Percent3}) {
      DeleteFront(t, TextPos(U":", t));
      *percent = TextTrim(CopyView(t, 1, TextPos(U"%", t)));  // the "%" stays for the next pass
    }
  }

  DeleteFront(t, TextPos(U"Typ", t) + 3);
  if (TextPos(U"Vernichtet", t) > 0) {
    (first ? m.DestroyedAtStart : m.DestroyedAtEnd) = true;
    return;
  }
  const int32_t a = TextPos(U"Anz.", t);
  const int32_t b = TextPos(U"Bewaff", t);
  ParseUnitColumns(CopyView(t, 1, a), CopyView(t, a + 5, b - a - 5), m, round, separator);
}

void ParseUnitColumns(TextView labels, TextView counts, TKBMember& member, RoundCode round, TextView separator) {
  if (separator == U" ") {
    DeleteFront(labels, 1);
    DeleteFront(counts, 1);
  }
  auto& stored = round == FirstRound ? member.StartCounts : member.EndCounts;
  FrontSearch inLabels(separator), inCounts(separator);
  while (!labels.empty()) {
    TextView label, count;
    const int32_t p = inLabels.Pos(labels);
    if (p > 0) {
      const int32_t q = inCounts.Pos(counts);
      label = CopyView(labels, 1, p - 1);
      count = CopyView(counts, 1, q - 1);
      DeleteFront(labels, p);
      DeleteFront(counts, q);
    } else {  // the last column; an empty separator makes the whole row one column
      label = CopyView(labels, 1, TextPos(U"\r", labels) - 1);
      count = CopyView(counts, 1, TextPos(U"\r", counts) - 1);
      labels = {};
      counts = {};
    }
    if (TextPos(U"\r", label) > 0) DeleteFront(label, 2);
    if (TextPos(U"\r", count) > 0) DeleteFront(count, 2);
    const int kind = UnitKindOfLabel(German, label);
    if (kind >= 0) stored[kind] = count;
  }
}

}  // namespace zindral
