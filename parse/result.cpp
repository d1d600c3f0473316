/*
 * Reads the winner, loot, losses, debris and moon of a report's result section into data by its
 * German marker words. Every value is cut with the 1-based primitives, so an absent marker gives a
 * position of 0 and an empty or shifted cut, never an error.
 */
#include "parse/result.h"

namespace zindral {

// Each passage reads the section afresh; none depends on another.
void ParseResult(TextView section, TReportData& data) {
  const TextView R = section;

  // With no "hat die Schlacht gewonnen" the battle is taken as a draw.
  if (TextPos(U"hat die Schlacht gewonnen", R) == 0) {
    data.Winner = U"Niemand";
  } else {
    // The word between the first blank and "hat": in "Der Angreifer hat …" the blank is at 4 and
    // "hat" at 15, so 9 characters from 5 give "Angreifer".
    data.Winner = TextCopy(R, TextPos(U" ", R) + 1, TextPos(U"hat", R) - TextPos(U" ", R) - 2);
  }

  if (TextPos(U"Er erbeutet", R) >= 1) {
    TextView t = CopyView(R, TextPos(U"erbeutet", R) + 1,
                          TextPos(U"Deuterium", R) - TextPos(U"erbeutet", R) + 1);
    DeleteFront(t, TextPos(data.LineBreak, t) + 1);
    // Each loot value runs from the front of t up to its first blank.
    data.LootMetal = TextCopy(t, 1, TextPos(U" ", t) - 1);
    DeleteFront(t, TextPos(U", ", t) + 1);
    data.LootCrystal = TextCopy(t, 1, TextPos(U" ", t) - 1);
    DeleteFront(t, TextPos(U"und ", t) + 3);
    data.LootDeuterium = TextCopy(t, 1, TextPos(U" ", t) - 1);
  }

  TextView u = CopyView(R, TextPos(U"insgesamt", R) + 3,
                        TextPos(U"Kristall.", R) - TextPos(U"insgesamt", R) - 3);
  DeleteFront(u, TextPos(U" ", u));
  data.LossesAttacker = TextCopy(u, 1, TextPos(U" Units", u) - 1);
  // The second "insgesamt" starts the defender's losses.
  DeleteFront(u, TextPos(U"insgesamt", u) + 2);
  DeleteFront(u, TextPos(U" ", u));
  data.LossesDefender = TextCopy(u, 1, TextPos(U" Units", u) - 1);

  const int32_t debris = TextPos(U"Auf diesen Raumkoordinaten", R);
  if (debris >= 1) {
    // Adding 9, the length of "Kristall.", makes the cut end just behind it.
    TextView d = CopyView(R, debris, TextPos(U"Kristall.", R) - debris + 9);
    DeleteFront(d, TextPos(U"nun ", d) + 3);
    data.DebrisMetal = TextCopy(d, 1, TextPos(U" ", d) - 1);
    DeleteFront(d, TextPos(U"und ", d) + 3);
    data.DebrisCrystal = TextCopy(d, 1, TextPos(U" ", d) - 1);
  }

  if (TextPos(U"Mondentstehung", R) == 0) {
    data.MoonChance = U"0 %";
  } else {
    // "beträgt " is 8 characters long; the count keeps the "%": "beträgt 20 %" from position 1
    // gives "20 %".
    data.MoonChance = TextCopy(R, TextPos(U"beträgt ", R) + 8, TextPos(U"%", R) - TextPos(U"beträgt ", R) - 7);
  }

  // Only whether it is empty is ever read.
  data.MoonText = TextPos(U"Die enormen Mengen", R) >= 1 ? Text(U"Die enormen Mengen") : Text();
}

}  // namespace zindral
