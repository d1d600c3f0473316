#pragma once
// The languages a battle report comes in: one table each, with the words the report is read by
// and the words the post shows. A report is known by its header line; everything else about a
// language is in its table, so adding one is adding a table (language.cpp) and its tests.

#include <array>
#include <string_view>

#include "parse/catalogue.h"
#include "parse/text.h"

namespace zindral {

// In a pattern, '#' stands for a number as the report writes it ("1.225.000"), and a comma in
// front of a blank may be missing: today's servers write "60.225 Metall 40.105 Kristall".
inline constexpr char32_t kNumberMark = U'#';
// In a header line, where the date and the time stand.
inline constexpr TextView kDateTimeMark = U"MM-DD HH:MM:SS";

struct ReportLanguage {
  std::string_view code;  // "de", "en", …
  TextView name;          // in German, for the program's messages: "Englisch"
  // The template shipped for reports of the language, which the window and the page take for
  // them until the user chooses another; and the language's adjective as the note names it
  // ("Vorlage english.tpl für den englischen Bericht").
  TextView shippedTemplate;
  TextView adjective;

  // Reading. Lines are matched from their first non-blank character on.
  std::array<TextView, 2> headers;  // the attacker's and the defender's copy; they may be equal
  TextView attacker;                // slot line "SIDE NAME ([g:s:p])"; also the listing's word
  TextView defender;
  TextView typeRow;        // row labels, each followed by a TAB and the cells
  TextView countRow;
  TextView destroyed;      // begins the line that stands instead of a destroyed slot's table;
                           // also the listing's word
  TextView attackerFires;  // beginnings of the two round lines
  TextView defenderFires;
  TextView attackerWon;    // beginnings of the result line
  TextView defenderWon;
  TextView draw;
  TextView loot;           // metal, crystal, deuterium; anywhere in a line
  TextView attackerLosses;
  TextView defenderLosses;
  TextView debris;               // metal, crystal
  TextView moonChance;           // the chance in per cent
  TextView moonFormed;           // beginning of the line
  TextView repaired;             // in the repair line, the last of a report
  // The recyclers' harvest report, one line: recyclers, their cargo room, metal and crystal on
  // the debris field, metal and crystal harvested.
  TextView harvest;
  std::array<std::array<TextView, 2>, kUnitKinds> columnLabels;  // the second may be empty

  // Writing.
  std::array<TextView, kUnitKinds> unitNames;  // in a listing, behind the count: begin with a space
  TextView attackerWins;  // §Sieger_der§
  TextView defenderWins;
  TextView nobodyWins;
  TextView lastJoint;     // between the last two names of a side: " und "
  // A battle's short line in a series (§Kurzberichte§): "Beute", "Verluste", "TF".
  TextView shortLoot;
  TextView shortLosses;
  TextView shortDebris;
};

extern const ReportLanguage German;
extern const ReportLanguage English;
extern const ReportLanguage French;
extern const ReportLanguage Italian;
extern const ReportLanguage Russian;
extern const ReportLanguage Spanish;

// Every language a report is recognised in, in the order headers are tried: the one list that
// tests, benchmarks, fuzz seeds and the docs take the languages from.
inline constexpr std::array ReportLanguages{&German, &English, &French, &Italian, &Russian, &Spanish};

// What the program says after a run about the report's language: "Bericht auf Englisch
// erkannt."; empty for German and for a text with no known header, which read as always.
Text LanguageNote(const ReportLanguage* language);

// The unit kind whose column label in the language equals label, or -1.
int UnitKindOfLabel(const ReportLanguage& language, TextView label);

}  // namespace zindral
