#pragma once
// The figures players work out from a battle report: total loot and debris, recyclers needed,
// each side's profit, the total damage, the rounds, the players' names and the post's title.
// They are placeholders tried after all the others, plain text without colour tags.
//
// A figure is computed only from fields that are numbers as the report writes them and never
// shows a wrong number: when an input is no number, or a result does not fit in 64 bits, the
// figure is empty.

#include <cstdint>
#include <optional>

#include "parse/report.h"
#include "parse/text.h"

namespace zindral {

enum class Figure {
  Rounds,          // "Runden§"
  LootTotal,       // "Beute_Gesamt§"
  DebrisTotal,     // "TF_Gesamt§"
  Recyclers,       // "Recycler§"
  ProfitAttacker,  // "Gewinn_Angreifer§"
  ProfitDefender,  // "Gewinn_Verteidiger§"
  AttackerNames,   // "Angreifer_Namen§"
  DefenderNames,   // "Verteidiger_Namen§"
  Title,           // "Titel§": "A, B vs. C", empty unless both sides have a name
  DamageTotal,     // "Schaden_Gesamt§": both sides' losses
};
inline constexpr int kFigures = 10;

// The figure a placeholder token names, if any.
std::optional<Figure> FigureOfToken(TextView token);

// The figure's value from the run.
Text FigureValue(Figure figure, const ReportRun& run);

// A field as a number: after trimming blanks and line breaks, "0" or digits without a leading
// zero, plain ("15388") or grouped by "." in threes ("1.225.000"); nothing past 64 bits.
std::optional<uint64_t> ReportNumber(TextView field);

// A number as the report writes it: thousands grouped by ".", a leading "-" when negative.
Text ReportNumberText(uint64_t magnitude, bool negative = false);

}  // namespace zindral
