/*
 * A literal model of report processing: ProcessReport cuts a German report into header, first
 * round, last round and result by searching for fixed German words, and keeps each piece in
 * Run::kept. ParseFleets splits each round into one block per participant, and ParseMember and
 * ParseUnitColumns turn a block into a TKBMember. ParseResult reads the winner, loot, losses,
 * debris and moon from the result. Data and members hold views into kept, so the Outcome must
 * carry that list along.
 */
#include "literal_model.h"

#include "parse/language.h"

namespace zindral::literal {

namespace {

int32_t Len(const Text& s) { return static_cast<int32_t>(s.size()); }

// kept is a std::list because adding a text never moves the earlier ones, so every view that Keep
// handed out stays valid.
struct Run {
  TReportData d;
  std::array<TKBMember, kMemberSlots> m;
  std::list<Text> kept;

  TextView Keep(Text t) { return kept.emplace_back(std::move(t)); }

  // Labels and counts are peeled off in step, one separator at a time; the last column ends at the
  // carriage return. A column's count is stored under the first unit kind whose German label
  // matches; a column with an unknown label is dropped.
  void ParseUnitColumns(Text labels, Text counts, int slot, RoundCode round) {
    if (d.Separator == U" ") {
      TextDelete(labels, 1, 1);
      TextDelete(counts, 1, 1);
    }
    while (!labels.empty()) {
      Text label, count;
      if (TextPos(d.Separator, labels) > 0) {
        label = TextCopy(labels, 1, TextPos(d.Separator, labels) - 1);
        count = TextCopy(counts, 1, TextPos(d.Separator, counts) - 1);
        TextDelete(labels, 1, TextPos(d.Separator, labels));
        TextDelete(counts, 1, TextPos(d.Separator, counts));
      } else {
        label = TextCopy(labels, 1, TextPos(U"\r", labels) - 1);
        count = TextCopy(counts, 1, TextPos(U"\r", counts) - 1);
        labels.clear();
        counts.clear();
      }
      if (TextPos(U"\r", label) > 0) TextDelete(label, 1, 2);
      if (TextPos(U"\r", count) > 0) TextDelete(count, 1, 2);
      for (int k = 0; k < kUnitKinds; ++k) {
        const auto& labels2 = German.columnLabels[static_cast<size_t>(k)];
        // A kind matches by its first spelling or, when it has one, its second.
        if (label == labels2[0] || (!labels2[1].empty() && label == labels2[1])) {
          (round == 1 ? m[slot].StartCounts : m[slot].EndCounts)[k] = count;
          break;
        }
      }
    }
  }

  // Only round 1 reads the slot line. For "Angreifer Bob ([1:2:3])" the role is "Angreifer", the
  // name "Bob" and the coordinates "[1:2:3]". Each percentage is copied up to and including its
  // "%".
  void ParseMember(int slot, RoundCode round) {
    TKBMember& p = m[slot];
    Text t(round == 1 ? p.StartBlock : p.EndBlock);
    if (round == 1) {
      p.Role = TextCopy(t, 1, TextPos(U" ", t) - 1);
      TextDelete(t, 1, TextPos(U" ", t));
      p.Name = TextTrim(TextCopy(t, 1, TextPos(U"(", t) - 1));
      TextDelete(t, 1, TextPos(U"(", t));
      p.Coords = TextTrim(TextCopy(t, 1, TextPos(U")", t) - 1));
      TextDelete(t, 1, TextPos(U")", t));
      TextDelete(t, 1, TextPos(U":", t));
      p.Percent1 = TextTrim(TextCopy(t, 1, TextPos(U"%", t)));
      TextDelete(t, 1, TextPos(U":", t));
      p.Percent2 = TextTrim(TextCopy(t, 1, TextPos(U"%", t)));
      TextDelete(t, 1, TextPos(U":", t));
      p.Percent3 = TextTrim(TextCopy(t, 1, TextPos(U"%", t)));
    }
    TextDelete(t, 1, TextPos(U"Typ", t) + 3);
    // A destroyed fleet has no unit table, so only the flag for its round is set.
    if (TextPos(U"Vernichtet", t) > 0) {
      if (round == 1) p.DestroyedAtStart = true;
      if (round == 6) p.DestroyedAtEnd = true;
      return;
    }
    const int32_t a = TextPos(U"Anz.", t);
    const int32_t b = TextPos(U"Bewaff", t);
    // The labels stand before "Anz." and the counts between "Anz." plus its separator and
    // "Bewaff"; both still end in a line break, which closes the last column.
    ParseUnitColumns(TextCopy(t, 1, a), TextCopy(t, a + 5, b - a - 5), slot, round);
  }

  void Store(int slot, RoundCode round, const Text& block) {
    (round == 1 ? m[slot].StartBlock : m[slot].EndBlock) = Keep(block);
  }

  // The walks end at ten participants, and after a pass whose cut through the first space
  // removed nothing.
  void ParseFleets(const Text& section, RoundCode round) {
    Text work = section;
    int slot = 0;
    while (slot < kMemberSlots && TextPos(U"Angreifer", work) > 0) {
      TextDelete(work, 1, TextPos(U"Angreifer", work) - 1);
      Text rest = work;
      TextDelete(rest, 1, 1);
      // rest lacks its first character, so a search in it finds the next "Angreifer" and not the
      // current one. If that one stands at 41 in work, it stands at 40 in rest, and copying 40
      // characters of work stops right before it.
      if (TextPos(U"Angreifer", rest) > 0 && TextPos(U"Verteidiger", rest) > 0 &&
          TextPos(U"Angreifer", rest) < TextPos(U"Verteidiger", rest)) {
        Store(slot, round, TextCopy(work, 1, TextPos(U"Angreifer", rest)));
      } else if (TextPos(U"Verteidiger", work) > 0) {
        Store(slot, round, TextCopy(work, 1, TextPos(U"Verteidiger", work) - 1));
      }
      const Text before = work;
      TextDelete(work, 1, TextPos(U" ", work));
      ParseMember(slot, round);
      slot = slot + 1;
      if (work == before) break;
    }
    work = section;
    // Defenders take the slots after the attackers; each one's block runs to the next
    // "Verteidiger" or to the end of the section.
    while (slot < kMemberSlots && TextPos(U"Verteidiger", work) > 0) {
      TextDelete(work, 1, TextPos(U"Verteidiger", work) - 1);
      Text rest = work;
      TextDelete(rest, 1, 1);
      if (TextPos(U"Verteidiger", rest) > 0) {
        Store(slot, round, TextCopy(work, 1, TextPos(U"Verteidiger", rest)));
      } else {
        Store(slot, round, work);
      }
      const Text before = work;
      TextDelete(work, 1, TextPos(U" ", work));
      ParseMember(slot, round);
      slot = slot + 1;
      if (work == before) break;
    }
  }

  void ParseResult(const Text& R) {
    if (TextPos(U"hat die Schlacht gewonnen", R) == 0) {
      d.Winner = U"Niemand";
    } else {
      // In "Der Angreifer hat" the blank is at 4 and "hat" at 15, so the copy starts at 5 with
      // length 15-4-2=9, which gives "Angreifer".
      d.Winner = TextCopy(R, TextPos(U" ", R) + 1, TextPos(U"hat", R) - TextPos(U" ", R) - 2);
    }
    if (TextPos(U"Er erbeutet", R) >= 1) {
      Text t = TextCopy(R, TextPos(U"erbeutet", R) + 1, TextPos(U"Deuterium", R) - TextPos(U"erbeutet", R) + 1);
      // The loot numbers stand on the line after "Er erbeutet", so everything up to and including
      // the line break is cut.
      TextDelete(t, 1, TextPos(d.LineBreak, t) + 1);
      d.LootMetal = TextCopy(t, 1, TextPos(U" ", t) - 1);
      TextDelete(t, 1, TextPos(U", ", t) + 1);
      d.LootCrystal = TextCopy(t, 1, TextPos(U" ", t) - 1);
      TextDelete(t, 1, TextPos(U"und ", t) + 3);
      d.LootDeuterium = TextCopy(t, 1, TextPos(U" ", t) - 1);
    }
    Text u = TextCopy(R, TextPos(U"insgesamt", R) + 3, TextPos(U"Kristall.", R) - TextPos(U"insgesamt", R) - 3);
    TextDelete(u, 1, TextPos(U" ", u));
    d.LossesAttacker = TextCopy(u, 1, TextPos(U" Units", u) - 1);
    TextDelete(u, 1, TextPos(U"insgesamt", u) + 2);
    TextDelete(u, 1, TextPos(U" ", u));
    d.LossesDefender = TextCopy(u, 1, TextPos(U" Units", u) - 1);
    if (TextPos(U"Auf diesen Raumkoordinaten", R) >= 1) {
      Text t = TextCopy(R, TextPos(U"Auf diesen Raumkoordinaten", R),
                        TextPos(U"Kristall.", R) - TextPos(U"Auf diesen Raumkoordinaten", R) + 9);
      TextDelete(t, 1, TextPos(U"nun ", t) + 3);
      d.DebrisMetal = TextCopy(t, 1, TextPos(U" ", t) - 1);
      TextDelete(t, 1, TextPos(U"und ", t) + 3);
      d.DebrisCrystal = TextCopy(t, 1, TextPos(U" ", t) - 1);
    }
    if (TextPos(U"Mondentstehung", R) == 0) {
      d.MoonChance = U"0 %";
    } else {
      // In "beträgt 20 %" the copy starts 8 past "beträgt " and ends at the "%", which gives "20
      // %".
      d.MoonChance = TextCopy(R, TextPos(U"beträgt ", R) + 8, TextPos(U"%", R) - TextPos(U"beträgt ", R) - 7);
    }
    d.MoonText = TextPos(U"Die enormen Mengen", R) >= 1 ? U"x" : U"";
  }
};

}  // namespace

Outcome ProcessReport(const Text& report) {
  Run run;
  TReportData& d = run.d;

  Text s = report;
  // Deleting up to and including the "p" of "Typ" leaves the column separator as the first
  // character.
  TextDelete(s, 1, TextPos(U"Typ", s) + 2);
  d.Separator = TextCopy(s, 1, 1);
  d.LineBreak = U"\r\n";
  d.HeaderText = run.Keep(TextCopy(report, 0, TextPos(U"Angreifer", report) - 1));

  Text body = report;
  TextDelete(body, 1, TextPos(U"Angreifer", body) - 1);

  d.FirstRoundText = run.Keep(TextCopy(body, 0, TextPos(U"Die angreifende Flotte", body) - 1));

  Text t = body;
  while (TextPos(U"Die angreifende", t) >= 1) TextDelete(t, 1, TextPos(U"Die angreifende", t) + 5);
  TextDelete(t, 1, TextPos(U"Angreifer ", t) - 1);
  d.LastRoundText = run.Keep(TextCopy(t, 0, TextPos(U"Der ", t) - 1));

  Text marker = U"Die Schlacht endet";
  if (TextPos(U"Der Angreifer hat die Schlacht gewonnen", body) > 0) {
    marker = U"Der Angreifer hat die Schlacht";
  } else if (TextPos(U"Der Verteidiger hat die Schlacht gewonnen", body) > 0) {
    marker = U"Der Verteidiger hat die Schlacht gewonnen";
  }
  const int32_t p = TextPos(marker, body);
  d.ResultText = run.Keep(TextCopy(body, p, Len(body) - p + 1));

  // The date is the five characters that follow "um" and a blank; the time is the eight characters
  // that start two before the first ":", as in "14:39:26".
  d.Date = TextCopy(d.HeaderText, TextPos(U"um", d.HeaderText) + 3, 5);
  d.Time = TextCopy(d.HeaderText, TextPos(U":", d.HeaderText) - 2, 8);

  run.ParseFleets(Text(d.FirstRoundText), 1);
  run.ParseFleets(Text(d.LastRoundText), 6);
  run.ParseResult(Text(d.ResultText));

  Outcome out;
  out.condensed = Text(d.HeaderText) + Text(d.FirstRoundText) + U"=== Knall Bumm Peng ===" + U"\r\n\r\n" +
                  Text(d.LastRoundText) + Text(d.ResultText);
  out.data = d;
  out.members = run.m;
  // kept is moved last; moving a std::list keeps its nodes in place, so the views already copied
  // into data and members still point at them.
  out.kept = std::move(run.kept);
  return out;
}

}  // namespace zindral::literal
