// The main command, "bearbeiten & kopieren", and the live post: made anew in the worker a
// moment after every change of the report, the template or the colours.
import { count } from "./bigtext.js";
import { call, ready } from "./calls.js";
import { $ } from "./dom.js";
import { condensedText, postText, reportText } from "./fields.js";
import { showVariant } from "./formats.js";
import { templateForLanguage } from "./language.js";
import { busySaid, copyShownNow, describe, gapsOf, warningsOf } from "./post-status.js";
import { fuel, mainBattle, showSeries } from "./series.js";
import { state } from "./state.js";
import { say, sayError, sayFirst, takeLeads } from "./status.js";

const report = $("report");
const template = $("template");
const preview = $("preview");
const convertButton = $("convert");

// The preview of a post of megabytes would take the browser longer to lay out than all else.
const previewLimit = 500000;

// The copy commands beside the main one: the post on screen when it is the fields' own, else
// made anew first, as the main command makes it.
export function copyShown(target) {
  if (state.busy || state.shown === null || state.edits !== state.shownEdits) return convert(target);
  return copyShownNow(target);
}

// Nothing to show, nothing to warn of: no report.
function showNothing() {
  condensedText.set("");
  postText.set("");
  preview.replaceChildren();
  state.lastPost = null;
  state.shown = null;
  state.languageSeen = null;
  state.templateNote = "";
  state.shownEdits = state.edits;
  showSeries(null);
  describe();
  ready.then(showVariant).catch(() => {});
}

// copy: what to put on the clipboard (see copyShownNow), or false for the post only made anew
// (after a switch that changes it, remade saying so). live: made anew after an edit.
export async function convert(copy = "main", remade = "", live = false) {
  if (state.busy) {
    if (copy) state.copyAfter = copy;
    else if (state.again === null || !state.again.remade) state.again = { remade, live };
    return;
  }
  // A live run after the command made the same post would only repeat it.
  if (live && state.edits === state.shownEdits) return;
  if (!copy && !reportText.cut() && report.value === "") {
    showNothing();
    return;
  }
  const made = state.edits;
  state.busy = true;
  convertButton.setAttribute("aria-busy", "true");
  performance.mark("zindral-bearbeiten-start");
  // Large reports take a moment; say so rather than look stuck.
  const slow = setTimeout(() => say(busySaid), 150);
  try {
    await ready;
    const templ = template.value;
    // A report kept in the worker is taken there (null).
    const result = await call("convert", reportText.kept() ? null : reportText.get(), templ,
                              { main: Number(mainBattle.value), fuel: fuel.value.trim() });
    performance.measure("zindral-bearbeiten", "zindral-bearbeiten-start");
    // Made with a choice for other messages, or with the template of another language than
    // the report's: made again.
    if (showSeries(result) || templateForLanguage(result)) {
      clearTimeout(slow);
      if (copy) state.copyAfter = copy;
      else state.again = { remade, live };
      return;
    }
    fuel.setAttribute("aria-invalid", String(result.badFuel));
    condensedText.set(result.condensed);
    postText.set(result.post);
    state.lastPost = result.post;
    state.shownEdits = made;
    if (result.post.length <= previewLimit) {
      preview.innerHTML = result.preview;
    } else {
      preview.textContent = "Die Vorschau zeigt Beiträge bis " + count(previewLimit) +
        " Zeichen; dieser hat " + count(result.post.length) + ".";
    }
    state.shown = {
      warnings: warningsOf(result, templ),
      // What several messages were found as, and a report in another language than German:
      // which one, so a wrong guess is noticed.
      note: result.note && result.note + ".",
      // What a recognised report lacks (cut short, rows in another language): the post is
      // made and copied all the same, and the status line says so as a warning.
      gaps: result.battle ? gapsOf(result).join(" ") : "",
      language: result.language,
      template: state.templateNote,
    };
    await showVariant();
    clearTimeout(slow);
    if (copy) await copyShownNow(copy);
    else describe(remade === "" ? takeLeads() : [[remade, false], ...takeLeads()]);
  } catch (error) {
    clearTimeout(slow);
    sayError(error);
  } finally {
    state.busy = false;
    convertButton.removeAttribute("aria-busy");
    if (state.copyAfter) {
      const target = state.copyAfter;
      state.copyAfter = false;
      state.again = null;
      convert(target);
    } else if (state.again !== null) {
      const remake = state.again;
      state.again = null;
      convert(false, remake.remade, remake.live);
    }
  }
}
convertButton.addEventListener("click", () => convert());

// Live: the post follows every change, made a moment after the typing stops.
const liveDelay = 150;
// at once: a whole new text (a file, a long paste), no typing to wait for; still a task of
// its own, so the browser shows the text first. said: what the change is said as, before
// the post's own words.
export function changed(atOnce = false, said = "") {
  ++state.edits;
  if (said !== "") sayFirst(said);
  clearTimeout(state.liveTimer);
  state.liveTimer = setTimeout(live, atOnce ? 0 : liveDelay);
}
function live() {
  ready.then(() => convert(false, "", true)).catch(() => { /* said in the notice */ });
}
report.addEventListener("input", () => changed());
template.addEventListener("input", () => changed());
for (const field of [report, template]) {
  field.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      convert();
    }
  });
}

$("post-copy").addEventListener("click", () => copyShown("post"));

$("report-clear").addEventListener("click", () => {
  if (reportText.kept()) call("forgetReport");
  reportText.set("");
  report.focus();
  changed();
});
