#pragma once
// The messages of one text. A paste (or several files) may hold any number of battle reports and
// of the recyclers' harvest reports, in any order, with the message list's rows, subject lines
// and blank lines around and between them. Each message is found by its own header line or
// sentence; whatever else stands in the text belongs to no message.

#include <vector>

#include "parse/known_report.h"
#include "parse/language.h"
#include "parse/text.h"

namespace zindral {

// A harvest report: the numbers of its sentence as the message writes them.
struct HarvestReport {
  const ReportLanguage* language;
  TextView sentence;  // the sentence's line, trimmed
  TextView date;      // "MM-DD" and "HH:MM:SS" of the message list's row above the sentence,
  TextView time;      // when that was copied along; else empty
  TextView recyclers;
  TextView capacity;  // the recyclers' cargo room
  TextView fieldMetal;
  TextView fieldCrystal;
  TextView metal;  // harvested
  TextView crystal;
};

// A battle report: from its header line to the end of its last result line (the repair line, as
// a rule). A report cut short before its result runs up to the next message.
struct BattleMessage {
  ReportHeader header;  // at: where it begins in the text
  TextView text;
};

struct Messages {
  std::vector<BattleMessage> battles;  // in the order they stand in the text
  std::vector<HarvestReport> harvests;
};

// The messages of text; views into it. One pass over the text, whatever it holds.
Messages FindMessages(TextView text);

}  // namespace zindral
