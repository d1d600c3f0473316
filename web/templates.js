// The template: the list of shipped and stored ones, the user's own text, kept in the browser.
import { call, ready } from "./calls.js";
import { changed } from "./convert.js";
import { $, download } from "./dom.js";
import { rememberChoice } from "./language.js";
import { state } from "./state.js";
import { keep, keys, storageGet, storageSet } from "./storage.js";
import { say, sayWarning } from "./status.js";

const template = $("template");
export const choice = $("template-choice");
const templateName = $("template-name");

// Without a prototype, so that any name is a template's, "__proto__" and "constructor" too.
function storedTemplates() {
  const templates = Object.create(null);
  try {
    const parsed = JSON.parse(storageGet(keys.templates) || "{}");
    if (parsed && typeof parsed === "object") Object.assign(templates, parsed);
  } catch { /* a damaged entry: none */ }
  return templates;
}

// The list: the shipped templates, then the user's own; values "shipped:NAME", "stored:NAME".
export function fillChoice(selected) {
  choice.replaceChildren();
  const groups = [
    ["Mitgeliefert", "shipped", state.shipped.templates.map(([name]) => name)],
    ["Im Browser gespeichert", "stored", Object.keys(storedTemplates()).sort()],
  ];
  for (const [label, kind, names] of groups) {
    if (names.length === 0) continue;
    const group = document.createElement("optgroup");
    group.label = label;
    for (const name of names) group.append(new Option(name, kind + ":" + name));
    choice.append(group);
  }
  const own = document.createElement("optgroup");
  own.label = "Eigene";
  own.append(new Option("(eigener Text)", "own:"));
  choice.append(own);
  choice.value = selected;
  if (choice.selectedIndex < 0) choice.value = "shipped:default.tpl";
}

export function templateText(value) {
  const colon = value.indexOf(":");
  const kind = value.slice(0, colon);
  const name = value.slice(colon + 1);
  if (kind === "shipped") {
    const found = state.shipped.templates.find(([n]) => n === name);
    return found ? found[1] : null;
  }
  if (kind === "stored") {
    const text = storedTemplates()[name];
    return typeof text === "string" ? text : null;
  }
  return null;
}

state.ownFrom = storageGet(keys.ownFrom) || "";
// The entry the own text was made from, kept for the next visit ("" for none).
function setOwnFrom(value) {
  state.ownFrom = value;
  storageSet(keys.ownFrom, value || null);
}

// An entry of the list into the field, without making the post anew.
export function takeTemplate(value) {
  keepOwnNow();
  state.templateEncoding = "";
  const text = value === "own:" ? storageGet(keys.own) : templateText(value);
  if (text !== null) template.value = text;
  if (value.startsWith("stored:")) templateName.value = value.slice(7);
  choice.value = value;
  if (value !== "own:") setOwnFrom(value);
  keep(keys.chosen, value, "die Wahl der Vorlage gilt");
}
export function choose(value) {
  takeTemplate(value);
  changed();
}
choice.addEventListener("change", () => {
  state.templateNote = "";
  rememberChoice(choice.value);
  choose(choice.value);
});

// A changed text is one's own: the list says so, and the next visit brings it back.
export function markOwn() {
  choice.value = "own:";
  state.templateNote = "";
  if (storageGet(keys.chosen) !== "own:") keep(keys.chosen, "own:", "die Wahl der Vorlage gilt");
  clearTimeout(state.keepOwn);
  state.ownText = template.value;
  state.keepOwn = setTimeout(keepOwnNow, 300);
}
// What still waits to be kept, kept now.
function keepOwnNow() {
  if (!state.keepOwn) return;
  clearTimeout(state.keepOwn);
  state.keepOwn = 0;
  keep(keys.own, state.ownText, "der Text der Vorlage bleibt");
}
template.addEventListener("input", () => {
  if (document.body.dataset.ready !== "1") state.typedEarly = true;
  markOwn();
});
// A reload or a closed tab right after typing: what still waits is kept now.
addEventListener("pagehide", keepOwnNow);

// A template file read into the field.
export function loadedTemplate(name, encoding) {
  markOwn();
  setOwnFrom("");
  state.templateEncoding = encoding;
  templateName.value = name.replace(/\.tpl$/i, "");
}

$("template-store").addEventListener("click", () => {
  const name = templateName.value.trim();
  if (!name) {
    templateName.focus();
    say("Bitte einen Namen für die Vorlage angeben.");
    return;
  }
  const templates = storedTemplates();
  templates[name] = template.value;
  const failure = storageSet(keys.templates, JSON.stringify(templates));
  if (failure) {
    sayWarning(failure === "full"
      ? "Der Speicher des Browsers für diese Seite ist voll: die Vorlage „" + name + "“ ist nicht gespeichert."
      : "Der Browser erlaubt hier kein Speichern.");
    return;
  }
  fillChoice("stored:" + name);
  keepOwnNow();
  setOwnFrom("stored:" + name);
  rememberChoice("stored:" + name);
  say("Vorlage „" + name + "“ ist im Browser gespeichert.");
  keep(keys.chosen, "stored:" + name, "die Wahl der Vorlage gilt");
});

$("template-forget").addEventListener("click", () => {
  if (!choice.value.startsWith("stored:")) {
    say("Nur im Browser gespeicherte Vorlagen lassen sich entfernen.");
    return;
  }
  const name = choice.value.slice(7);
  const templates = storedTemplates();
  delete templates[name];
  storageSet(keys.templates, JSON.stringify(templates));
  fillChoice("own:");
  markOwn();
  say("Vorlage „" + name + "“ ist aus dem Browser entfernt.");
});

$("template-clear").addEventListener("click", () => {
  template.value = "";
  setOwnFrom("");
  markOwn();
  template.focus();
  changed();
});

// Saved as the window saves a template file: CR LF lines, in the encoding of the file it came
// from, Windows-1252 for a new one (UTF-8 where a character does not fit).
$("template-save-as").addEventListener("click", async () => {
  await ready;
  const base = templateName.value.trim() ||
    (choice.value.startsWith("shipped:") ? choice.value.slice(8).replace(/\.tpl$/, "") : "vorlage");
  const name = /\.tpl$/i.test(base) ? base : base + ".tpl";
  download(await call("encodeTemplate", template.value, state.templateEncoding), name, "application/octet-stream");
});
