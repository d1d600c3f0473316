// Pasting into the report: "Einfügen", the keys, and texts too long for the field.
import { shownLimit } from "./bigtext.js";
import { callHanding } from "./calls.js";
import { changed } from "./convert.js";
import { $, byTouch } from "./dom.js";
import { reportText, showReport } from "./fields.js";
import { state } from "./state.js";
import { say, sayError } from "./status.js";

const report = $("report");

// A report limit of the core's, checked before the text reaches a field: size in UTF-8 bytes.
const reportLimit = () => (state.shipped ? state.shipped.fileLimits.report : 64 * 1048576);
const tooBig = (name, limit) => name + " ist größer als " + Math.round(limit / 1048576) + " MiB.";
function utf8Size(text, past) {
  // At least one byte a code unit, at most three: most texts need no counting.
  if (text.length > past || text.length * 3 <= past) return text.length;
  const buffer = new Uint8Array(1 << 20);
  const encoder = new TextEncoder();
  let size = 0;
  for (let i = 0; i < text.length; i += 1 << 18) size += encoder.encodeInto(text.slice(i, i + (1 << 18)), buffer).written;
  return size;
}

// Text pasted into the report: refused past the limit, and a text too long for the field
// kept whole in the worker, as a report file is, out of the browser's own paste, which would
// lay out all of it. source: the text, or the clipboard's as a Blob, read in the worker.
// False for a text the browser may paste itself.
function pasteReport(source, size) {
  const limit = reportLimit();
  if (size > limit) {
    say("Fehler: " + tooBig("Der eingefügte Text", limit));
    return true;
  }
  // At least one byte of UTF-8 a character: a size within the field's limit is a text within it.
  if (!reportText.cut() && report.value.length + size <= shownLimit) return false;
  // Into a shown part a paste replaces the whole; else it goes where the selection is.
  const cut = reportText.cut();
  const before = cut ? "" : report.value.slice(0, report.selectionStart);
  const after = cut ? "" : report.value.slice(report.selectionEnd);
  // The text crosses as UTF-8 bytes, handed over rather than copied.
  const bytes = typeof source === "string" ? new TextEncoder().encode(source) : source;
  openReport(callHanding(bytes instanceof Uint8Array ? [bytes.buffer] : [], "openPaste", before, bytes, after, shownLimit))
    .catch(sayError);
  return true;
}
// A report the worker opened into the field.
async function openReport(opening) {
  showReport(await opening);
  changed(true);
}

// The clipboard's text as a Blob, which the browser reads off the page's thread; null when
// it holds no text. Throws where the browser does not allow it.
async function clipboardBlob() {
  for (const item of await navigator.clipboard.read()) {
    if (item.types.includes("text/plain")) return item.getType("text/plain");
  }
  return null;
}
// The clipboard's text at the caret: a short one as typed (it can be undone), a long one as
// above.
async function pasteBlob(blob) {
  if (blob === null || pasteReport(blob, blob.size)) return;
  const text = await blob.text();
  report.focus();
  if (!document.execCommand("insertText", false, text)) {
    report.setRangeText(text, report.selectionStart, report.selectionEnd, "end");
    changed();
  }
}

// The browser's paste reads the whole clipboard on the page's thread, half a second for 8 MB.
// Where the page may read the clipboard itself (the browser asked the user once, for
// "Einfügen"), a paste with the keys is read as the button reads it. Only then: a paste by
// the mouse's middle button brings the selection, not the clipboard.
if (navigator.permissions && navigator.clipboard && navigator.clipboard.read) {
  navigator.permissions.query({ name: "clipboard-read" }).then((status) => {
    const follow = () => { state.readAllowed = status.state === "granted"; };
    follow();
    status.addEventListener("change", follow);
  }).catch(() => { /* a browser that does not say */ });
}
report.addEventListener("keydown", (event) => {
  const key = event.key.toLowerCase();
  if ((event.ctrlKey || event.metaKey) && key === "v" || event.shiftKey && key === "insert") state.pasteKeys = performance.now();
});
report.addEventListener("paste", (event) => {
  if (event.isTrusted && state.readAllowed && performance.now() - state.pasteKeys < 1000) {
    event.preventDefault();
    clipboardBlob().then(pasteBlob).catch(sayError);
    return;
  }
  const text = event.clipboardData && event.clipboardData.getData("text/plain");
  if (text && pasteReport(text, utf8Size(text, reportLimit()))) event.preventDefault();
});

$("paste").addEventListener("click", async () => {
  try {
    if (navigator.clipboard.read) {
      await pasteBlob(await clipboardBlob());
      return;
    }
    const text = await navigator.clipboard.readText();
    report.focus();
    if (pasteReport(text, utf8Size(text, reportLimit()))) return;
    report.setRangeText(text, report.selectionStart, report.selectionEnd, "end");
    changed();
  } catch {
    report.focus();
    say("Der Browser erlaubt das Einfügen per Knopf nicht: " +
        byTouch("bitte mit Strg+V einfügen.", "bitte ins Feld lange tippen → Einfügen."));
  }
});
