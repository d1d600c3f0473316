// The status line under the command, and the notice at the page's top.
import { $, byTouch } from "./dom.js";
import { state } from "./state.js";

const statusLine = $("status");
const notice = $("notice");

export const statusText = () => statusLine.textContent;
export function say(text) {
  statusLine.textContent = text;
  statusLine.classList.remove("warning");
}
// A warning: the same line, marked.
export function sayWarning(text) {
  say(text);
  statusLine.classList.add("warning");
}
// Marks what the line says now as a warning.
export const markWarning = () => statusLine.classList.add("warning");

// Said now, and again before the words of the post the command changes (state.leads).
export function sayFirst(text, warning = false) {
  (warning ? sayWarning : say)(text);
  state.leads.push([text, warning, performance.now()]);
}
export const takeLeads = () => state.leads.splice(0).filter(([, , when]) => performance.now() - when < 10000);

export const copyByHand = () => byTouch("bitte mit Strg+C kopieren", "bitte lange tippen → Kopieren");
export const sayError = (error) => say("Fehler: " + error.message);

export function warn(text) {
  notice.textContent = text;
  notice.hidden = false;
}

// An error stands in the status line only until the next command: one that succeeds without
// a word of its own must not leave it there.
const clearError = (event) => {
  const target = event.target instanceof Element ? event.target : null;
  if (statusLine.textContent.startsWith("Fehler:") && (event.type === "drop" || target &&
      target.closest("button, input, select, label"))) say("");
};
for (const type of ["click", "change", "drop"]) document.addEventListener(type, clearError, true);
