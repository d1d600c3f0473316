// Reports the web tests and the web benchmark make from the test data.

import { readFileSync } from "node:fs";
import { join } from "node:path";

// A long battle of about a megabyte, made as scripts/measure-cli.sh makes its 8 MB one: the
// rounds of report (a Windows-1252 text read as latin1) repeated between its first round and
// its last.
export function longReport(report, size = 1 << 20) {
  const first = report.indexOf("Die angreifende Flotte");
  const result = report.indexOf("Der Angreifer hat die Schlacht");
  const last = report.lastIndexOf("Angreifer ", result - 1);
  const rounds = report.slice(first, last);
  return report.slice(0, first) + rounds.repeat(Math.ceil(size / rounds.length)) + report.slice(last);
}

// Recyclers' harvest reports, each with the row the game's message list shows above it.
export const harvestEnglish = "11-02 07:00:00\tFleet\tIntelligence\r\n" +
  "The 21 recyclers have a total capacity of 420.000. The debris field contains 212.100 metal and " +
  "194.700 crystal. Recycled 212.100 metal and 194.700 crystal.\r\n";
export const harvestGerman = "03-14 22:00:00 Flotte Geheimdienst\r\n" +
  "Die Recycler 11 haben eine Gesamtnutzlast von 220.000. Das Trümmerfeld enthält 234.300 Metall und " +
  "111.900 Kristall. Extrahiert 110.000 Metall und 90.000 Kristall.\r\n";

// A battle report of languages/ by its name ("de-raid"), its file's text.
export const battle = (languages, name) => readFileSync(join(languages, name + ".txt"), "utf8");

// Three battles and two harvests as a player copies them from the game, newest first: de-raid
// (03-14), fr-draw (09-09) and en-raid (11-02, the most damage, so the main battle), each
// harvest after its battle; one line break between two messages, as zindral-cli joins files.
export const threeBattles = (languages) =>
  [harvestEnglish, battle(languages, "en-raid"), battle(languages, "fr-draw"), harvestGerman,
   battle(languages, "de-raid")].join("\r\n");
