// What the status line says of the post on screen (state.shown): its warnings, what the
// clipboard holds of it, what was found; and its copy, which a warning refuses.
import { copyRefused, copyText } from "./clipboard.js";
import { $ } from "./dom.js";
import { postText } from "./fields.js";
import { copyPart, variantChoice } from "./formats.js";
import { state } from "./state.js";
import { copyByHand, markWarning, say, sayWarning, statusText, takeLeads } from "./status.js";

// What the window warns of after a run, here said before anything is copied: with any of
// these the post is not worth pasting, and the clipboard keeps what it holds.
export function warningsOf(result, templ) {
  const list = [];
  if (templ.trim() === "") list.push("Die Vorlage ist leer.");
  else if (!templ.includes("§")) list.push("Kein „§“ in der Vorlage: der Beitrag wäre die Vorlage selbst.");
  else if (result.post.trim() === "") list.push("Der Beitrag ist leer.");
  if (result.badFuel) list.push("Keine Zahl bei Treibstoff: bitte wie 15000 oder 15.000 schreiben.");
  if (!result.battle) {
    // Harvest reports alone: the core says so.
    list.push(result.series && result.battles.length === 0 ? result.warnings.join(" ")
      : "Kein Kampfbericht erkannt (kein Teilnehmer).");
  } else if (result.unreadable !== "") {
    list.push(result.unreadable);
  }
  return list;
}
// The core's warnings but the one of values that are no numbers in the main battle, which
// warningsOf says already, as one that copies nothing.
export function gapsOf(result) {
  if (result.unreadable === "") return result.warnings;
  const main = result.series ? "Kampf vom " + result.battles[result.main] + ": " : "";
  return result.warnings.filter((warning) => warning !== "Warnung: " + main + result.unreadable);
}
const nothingCopied = "Nichts kopiert.";
export const busySaid = "Wird bearbeitet …";
const joined = (...texts) => texts.filter((text) => text !== "").join(" ");

// What the clipboard holds of the post on screen, in words; "" for nothing of it.
function clipboardSays() {
  const { shown, inClipboard, parts } = state;
  if (shown === null || inClipboard === null || inClipboard === "") return "";
  if (variantChoice() === "bbcode") {
    return inClipboard === postText.get() ? "Der Beitrag ist in der Zwischenablage." : "";
  }
  const i = parts.indexOf(inClipboard);
  if (i < 0) return "";
  return parts.length === 1 ? "Der Beitrag für Discord ist in der Zwischenablage."
    : "Teil " + (i + 1) + " von " + parts.length + " kopiert.";
}

// The status line for the post on screen, made and not copied: its warning, or what the
// clipboard holds of it; then what was found, after what the command that changed it said.
export function describe(lead = takeLeads()) {
  const first = lead.map(([text]) => text).join(" ");
  const warned = lead.some(([, warning]) => warning);
  if (state.shown === null) {
    if (first !== "") (warned ? sayWarning : say)(first);
    else if (statusText() === state.described || statusText() === busySaid) say("");
    state.described = null;
    return;
  }
  const { warnings, note, gaps, language, template: took } = state.shown;
  const also = joined(note, gaps, language, took);
  if (warnings.length > 0) {
    sayWarning(joined(first, warnings.join(" "), also));
  } else {
    say(joined(first, clipboardSays(), also));
    if (gaps !== "" || warned) markWarning();
  }
  state.described = statusText();
}

// Copies the post on screen, or one of its parts for Discord: target "main" (the command:
// the post, or the first part), "post" or a part's number. With a warning nothing is copied,
// whichever command asks.
export async function copyShownNow(target) {
  state.leads = [];
  const { warnings, note, gaps, language, template: took } = state.shown;
  const also = joined(note, gaps, language, took);
  if (warnings.length > 0) {
    sayWarning(joined(warnings.join(" "), nothingCopied, note, language, took));
  } else {
    const refused = target === "main"
      ? "Der Beitrag ist fertig, der Browser hat das Kopieren nicht erlaubt: er ist markiert, " + copyByHand() + "."
      : copyRefused();
    const part = target === "main" ? (variantChoice() === "bbcode" ? 0 : 1) : target === "post" ? 0 : target;
    if (part === 0) await copyPost(refused, also);
    else if (part <= state.parts.length) await copyPart(part, refused, also);
    else say(joined("Der Beitrag ist leer: für Discord gibt es nichts zu kopieren.", also));
    if (gaps !== "") markWarning();
  }
  state.described = statusText();
}

function copyPost(refused, also) {
  return copyText(postText.get(), $("post"), "Der Beitrag ist in der Zwischenablage.", refused, also);
}
