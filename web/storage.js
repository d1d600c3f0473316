// What the browser keeps between visits, in its local storage.
import { sayFirst } from "./status.js";

export const keys = {
  templates: "zindral.vorlagen",  // { name: text } of the user's own templates
  chosen: "zindral.vorlage",      // the entry of the template list chosen last
  settings: "zindral.ini",        // the zindral.ini in use, as base64 of its bytes
  own: "zindral.eigene",          // the template field's text while it is nobody's entry
  ownFrom: "zindral.eigene-aus",  // the list's entry that text was made from
  variant: "zindral.format",      // the post shown: "bbcode", "markdown" or "ansi" (Discord)
  board: "zindral.vorschau",      // "hell" for the preview on a light board, else dark
  byLanguage: "zindral.vorlage-nach-sprache",  // "aus" when the report's language picks no template
  // + a language's code ("en"): the template list's entry a report of that language takes
  languageTemplate: "zindral.sprachvorlage.",
  // + a colour slot's number or "OhneKoordinaten": that setting's last change, one key each,
  // so that two tabs changing different settings keep both (the whole file is kept too)
  setting: "zindral.ini.",
};

export function storageGet(key) {
  try { return localStorage.getItem(key); } catch { return null; }
}
// Null when kept; else why not: "full" (the browser's quota for the page is used up) or "off"
// (private mode, switched off).
export function storageSet(key, value) {
  try {
    if (value === null) localStorage.removeItem(key); else localStorage.setItem(key, value);
    return null;
  } catch (error) {
    return error && (error.name === "QuotaExceededError" || error.code === 22) ? "full" : "off";
  }
}
export const notKept = (failure, what) => (failure === "full"
  ? "Der Speicher des Browsers für diese Seite ist voll: " : "Der Browser erlaubt hier kein Speichern: ") +
  what + " nur bis zum Schließen.";
// A setting kept for the next visit; where the browser will not, the status line says so,
// what naming the setting with its verb ("die Wahl des Formats gilt"). True when kept.
export function keep(key, value, what) {
  const failure = storageSet(key, value);
  if (failure) sayFirst(notKept(failure, what), true);
  return !failure;
}
