// Runs the core off the page's thread, so that a report of megabytes does not freeze the page.
// Messages: { id, op, args } in, { id, result } or { id, error } out; { ready } once at start.
"use strict";

importScripts("zindral-core.js", "engine.js");

// A short made-up report with every part the core reads: two sides, two rounds, the result.
const warmUpReport = [
  "Kampf um 01-01 12:00:00",
  "Angreifer Anton (1:1:1)", "Typ\tL.Jäger\tKreuzer", "Anz.\t20\t5", "Bewaff.\t50\t400",
  "Verteidiger Berta (2:2:2)", "Typ\tRak.\tL.Laser", "Anz.\t10\t4", "Bewaff.\t80\t100",
  "Die angreifende Flotte schießt auf den Verteidiger.",
  "Angreifer Anton (1:1:1)", "Typ\tL.Jäger\tKreuzer", "Anz.\t18\t5", "Bewaff.\t50\t400",
  "Verteidiger Berta (2:2:2)", "Vernichtet",
  "Der Angreifer hat die Schlacht gewonnen! Er erbeutet",
  "1.000 Metall, 500 Kristall und 250 Deuterium.",
  "Der Angreifer hat insgesamt 8.000 Units verloren.",
  "Der Verteidiger hat insgesamt 26.000 Units verloren.",
  "Auf diesen Raumkoordinaten liegen nun 2.400 Metall und 1.200 Kristall.",
  "Die Chance einer Mondentstehung beträgt 2 %",
].join("\n");

// A failure anywhere here, in loading the core or in reading what it ships, is said to the
// page, which would otherwise wait for its ready message.
const started = createZindralEngine(ZindralCore)
  .then((engine) => {
    const shipped = {
      slotNames: engine.slotNames,
      languages: engine.languages,
      fileLimits: engine.fileLimits,
      settings: engine.shippedSettings(),
      templates: engine.shippedTemplates(),
    };
    self.postMessage({ ready: shipped });
    // The first conversion compiles the core's code for reading a report and filling a template;
    // done here, while the page sets itself up, the user's first one is as quick as the next.
    // Should it fail, the user's own will say why.
    // The browser compiles a function's optimised code only after it has run a while, and a long
    // call stays in the quick first code throughout: so the warm-up is a file of some 40 KB,
    // decoded (Windows-1252, as most report files are) and converted.
    try {
      const file = Uint8Array.from(warmUpReport.repeat(64), (c) => c.charCodeAt(0));
      engine.convert(engine.decodeFile(file)[0], shipped.templates[0][1]);
    } catch { /* see above */ }
    return engine;
  })
  .catch((error) => {
    self.postMessage({ failed: String(error) });
    throw error;
  });

// Texts for the page's fields come with the fields' LF line ends, made here: on a report of
// megabytes that is work the page's own thread would be stuck in. Split and join take half the
// time a regular expression does.
function asField(text) {
  if (!text.includes("\r")) return text;
  const lines = text.split("\r\n").join("\n");
  return lines.includes("\r") ? lines.replace(/\r/g, "\n") : lines;
}
const forFields = {
  decodeFile: ([text, encoding]) => [asField(text), encoding],
  convert: (result) => ({ ...result, condensed: asField(result.condensed), post: asField(result.post) }),
};

// A report file too long for its field stays here whole: the page gets only the start its field
// shows and never holds megabytes on its own thread. convert takes it for a report of null. It is kept
// as decoded, with CR LF lines, which the core reads as it reads the field's LF ones: the field's
// version of megabytes takes a tenth of a second to make, so it is made only for the text's start
// and when the page asks for the whole text. limit: the characters a field shows at most, which
// the page sends along (bigtext.js, where the page also cuts the start to the part it shows).
let keptReport = null;
const kept = {
  // The bytes of one or more report files: { text }, or { start, length } with the text kept.
  // Several are one text, as zindral-cli reads them: each decoded on its own, a line break
  // between two.
  openReport(files, limit) {
    return keep(files.map((bytes) => engineNow.decodeFile(bytes)[0]).join("\r\n"), limit);
  },
  // A text pasted into the report, as UTF-8 bytes or a Blob of them (the clipboard's, which the
  // page never reads itself), between the field's text before and after the caret: as
  // openReport. The clipboard's text is Unicode, no file of an encoding to detect.
  async openPaste(before, source, after, limit) {
    const pasted = source instanceof Blob ? await source.text() : new TextDecoder().decode(source);
    return keep(before + pasted + after, limit);
  },
  keptReport: () => keptReport === null ? null : asField(keptReport),
  forgetReport() { keptReport = null; },
};

// A report's whole text: { text } for one its field shows whole, else { start, length }, the
// text kept here and start the field's version of its first 2 × limit characters.
function keep(text, limit) {
  // The field's text has one character less for each CR LF.
  let length = text.length;
  for (let i = text.indexOf("\r\n"); i !== -1; i = text.indexOf("\r\n", i + 2)) --length;
  if (length <= limit) {
    keptReport = null;
    return { text: asField(text) };
  }
  keptReport = text;
  // Enough of the start for the part, not cut inside a CR LF.
  let start = text.slice(0, 2 * limit + 2);
  if (start.endsWith("\r")) start = start.slice(0, -1);
  return { start: asField(start), length };
}

const forCore = {
  convert: ([report, ...rest]) => [report ?? keptReport ?? "", ...rest],
};
let engineNow = null;

self.onmessage = async (event) => {
  const { id, op, args } = event.data;
  try {
    const engine = await started;
    engineNow = engine;
    if (Object.hasOwn(kept, op)) {
      self.postMessage({ id, result: await kept[op](...args) });
      return;
    }
    if (typeof engine[op] !== "function") throw new Error("unbekannter Aufruf " + op);
    const result = engine[op](...(forCore[op] ? forCore[op](args) : args));
    self.postMessage({ id, result: forFields[op] ? forFields[op](result) : result });
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message || error) });
  }
};
