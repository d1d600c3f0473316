// The template for the report's language: each report language takes the entry chosen for it
// last, at first the shipped template of that language; the switch "Vorlage nach Sprache"
// turns this off. An edited text is never replaced for it.
import { changed } from "./convert.js";
import { $ } from "./dom.js";
import { state } from "./state.js";
import { keep, keys, storageGet } from "./storage.js";
import { choice, takeTemplate, templateText } from "./templates.js";

const template = $("template");
const byLanguage = $("template-by-language");
byLanguage.checked = storageGet(keys.byLanguage) !== "aus";
byLanguage.addEventListener("change", () => {
  keep(keys.byLanguage, byLanguage.checked ? null : "aus", "der Schalter „Vorlage nach Sprache“ gilt");
  // Switched on, the report on screen gets its template now.
  state.languageSeen = null;
  if (byLanguage.checked && state.shown !== null) changed(true);
});

const entryName = (value) => (value.startsWith("shipped:") ? value.slice(8) : "„" + value.slice(7) + "“");
// A report language by its code, as the core knows it: { code, template, adjective }.
const languageOf = (code) => state.shipped.languages.find((language) => language.code === code);
// The language a list entry is made for: the shipped templates' own; null for any other.
function madeFor(value) {
  const found = value.startsWith("shipped:") && state.shipped.languages.find((l) => l.template === value.slice(8));
  return found ? found.code : null;
}

// The entry for reports of the language code: the one chosen for it last, else the shipped
// one; null when neither is there.
function fittingTemplate(code) {
  const remembered = storageGet(keys.languageTemplate + code);
  if (remembered && templateText(remembered) !== null) return remembered;
  const value = "shipped:" + languageOf(code).template;
  return templateText(value) !== null ? value : null;
}

// An entry chosen from the list is the one for the report on screen's language, or the last
// report's; before any report, for German ones, unless it is made for another language.
export function rememberChoice(value) {
  if (value === "own:") return;
  let code = state.languageSeen ?? state.lastLanguage;
  if (code === null) {
    if (madeFor(value) !== null && madeFor(value) !== "de") return;
    code = "de";
  }
  keep(keys.languageTemplate + code, value, "die Wahl der Vorlage für diese Sprache gilt");
}

// For a result whose report is of another language than the one the template was settled
// for: true when the fitting template is taken now, and the post is to be made again.
// Otherwise the template stays, and the status line says which one would fit: for an edited
// text made from another one, and, switched off, for a German report and a template made
// for another language.
export function templateForLanguage(result) {
  const code = result.battle ? result.languageCode : "";
  if (!languageOf(code) || code === state.languageSeen) return false;
  state.languageSeen = code;
  state.lastLanguage = code;
  state.templateNote = "";
  const fitting = fittingTemplate(code);
  const current = choice.value;
  if (fitting === null || fitting === current) return false;
  const { adjective } = languageOf(code);
  const edited = current === "own:" && template.value.trim() !== "";
  if (byLanguage.checked && !edited) {
    takeTemplate(fitting);
    ++state.edits;
    state.templateNote = "Vorlage " + entryName(fitting) + " für den " + adjective + " Bericht.";
    return true;
  }
  // Switched off, only a German report is told of a template made for another language.
  const from = madeFor(edited ? state.ownFrom : current);
  if (byLanguage.checked ? state.ownFrom !== fitting : code === "de" && from !== null && from !== "de") {
    state.templateNote = "Vorlage " + entryName(fitting) + " würde zum " + adjective + " Bericht passen.";
  }
  return false;
}
