// Several messages in the report: the choice of the main battle and the fuel.
import { changed } from "./convert.js";
import { $ } from "./dom.js";
import { state } from "./state.js";

const seriesBox = $("series");
export const mainBattle = $("main-battle");
export const fuel = $("fuel");

// The choices show only for several messages. For other battles than listed (another text)
// they go back to automatic, and once hidden the fuel goes too, so that nothing chosen for
// other messages counts. True when the post was made with a choice undone here.
export function showSeries(result) {
  const listed = result !== null && result.series ? result.battles.join("\n") : null;
  seriesBox.hidden = listed === null;
  if (listed === state.listedBattles) return false;
  const undone = mainBattle.value !== "" || listed === null && fuel.value !== "";
  state.listedBattles = listed;
  const battles = listed === null ? [] : result.battles;
  mainBattle.replaceChildren(mainBattle.options[0],
    ...battles.map((time, i) => new Option("Kampf " + (i + 1) + ": " + time, String(i + 1))));
  mainBattle.value = "";
  if (listed === null) fuel.value = "";
  return undone;
}
mainBattle.addEventListener("change", () => changed(true));
fuel.addEventListener("input", () => changed());
