#include "parse/fleets.h"

#include "parse/report.h"

namespace zindral {

std::array<TKBMember, kMemberSlots> Members;

namespace {

void StoreBlock(int slot, RoundCode round, TextView block) {
  (round == FirstRound ? Members[slot].StartBlock : Members[slot].EndBlock) = block;
}

// Cuts work through its first space so the next pass moves on to the next marker. Returns false
// when no space follows: the walk would find the same marker again, so it ends after this pass.
bool SkipMarker(TextView& work) {
  const int32_t space = TextPos(U" ", work);
  DeleteFront(work, space);
  return space > 0;
}

}  // namespace

// A block runs from its participant's marker to the next participant's marker. The walks stop at
// ten participants, the size of the table: the ones beyond it are not stored, and after ten
// attackers no defender gets a slot.
void ParseFleets(TextView section, RoundCode round) {
  int slot = 0;

  // The working texts only lose characters at the front, so each marker search carries on from
  // where the last one got to; a marker the rest lacks is not searched for again.
  TextView work = section;
  FrontSearch attackerInWork(U"Angreifer"), defenderInWork(U"Verteidiger");
  FrontSearch attackerInRest(U"Angreifer"), defenderInRest(U"Verteidiger");
  while (slot < kMemberSlots && attackerInWork.Pos(work) > 0) {
    DeleteFront(work, attackerInWork.Pos(work) - 1);
    TextView rest = work;
    DeleteFront(rest, 1);
    const int32_t nextAttacker = attackerInRest.Pos(rest);
    const int32_t nextDefender = defenderInRest.Pos(rest);
    if (nextAttacker > 0 && nextDefender > 0 && nextAttacker < nextDefender) {
      StoreBlock(slot, round, CopyView(work, 1, nextAttacker));
    } else if (defenderInWork.Pos(work) > 0) {
      StoreBlock(slot, round, CopyView(work, 1, defenderInWork.Pos(work) - 1));
    }
    const bool moved = SkipMarker(work);
    ParseMember(slot, round);
    ++slot;
    if (!moved) break;
  }

  work = section;
  FrontSearch defenderInWork2(U"Verteidiger"), defenderInRest2(U"Verteidiger");
  while (slot < kMemberSlots && defenderInWork2.Pos(work) > 0) {
    DeleteFront(work, defenderInWork2.Pos(work) - 1);
    TextView rest = work;
    DeleteFront(rest, 1);
    const int32_t nextDefender = defenderInRest2.Pos(rest);
    StoreBlock(slot, round, nextDefender > 0 ? CopyView(work, 1, nextDefender) : work);
    const bool moved = SkipMarker(work);
    ParseMember(slot, round);
    ++slot;
    if (!moved) break;
  }
}

void ParseMember(int slot, RoundCode round) {
  TKBMember& m = Members[slot];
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
  ParseUnitColumns(CopyView(t, 1, a), CopyView(t, a + 5, b - a - 5), slot, round);
}

void ParseUnitColumns(TextView labels, TextView counts, int slot, RoundCode round) {
  const TextView separator = ReportData.Separator;
  if (separator == U" ") {
    DeleteFront(labels, 1);
    DeleteFront(counts, 1);
  }
  auto& stored = round == FirstRound ? Members[slot].StartCounts : Members[slot].EndCounts;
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
    const int kind = UnitKindOfLabel(label);
    if (kind >= 0) stored[kind] = count;
  }
}

}  // namespace zindral
