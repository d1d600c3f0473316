// The core's operations as the page uses them, shared by the page's worker and the tests under
// node. Everything that decides an output byte happens in the core; this only carries values.
"use strict";

async function createZindralEngine(coreFactory, moduleOptions) {
  const core = await coreFactory(moduleOptions || {});
  // Bytes from the core point into its memory, which the next call may reuse or move.
  const copy = (view) => new Uint8Array(view);
  // Texts of megabytes cross as UTF-8 bytes, decoded and encoded here by the browser in one go.
  // A leading U+FEFF is part of the text, as it is for zindral-cli.
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
  const encoder = new TextEncoder();
  const text = (view) => decoder.decode(view);
  const bytesOf = (value) => {
    if (typeof value === "string") return encoder.encode(value);
    if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    return new Uint8Array(value);
  };
  // Where a step fails, the core hands back an Error with its German message in place of the
  // result: thrown here, it reaches the page as any error does.
  const run = (op, ...args) => {
    const result = core[op](...args);
    if (result instanceof Error) throw result;
    return result;
  };
  const saved = (changed) => ({ bytes: copy(changed.bytes), colours: changed.colours, hideCoords: changed.hideCoords });
  const slotNames = run("slotNames");
  const fileLimits = run("fileLimits");
  const languages = run("languages");

  return {
    slotNames,
    // The report languages: [{ code, template, adjective }], the template shipped for reports of
    // each ("english.tpl") and the adjective a note names such a report by ("englischen").
    languages,
    // The largest report, template and settings file the program reads, in bytes.
    fileLimits,
    // A file's bytes as the program reads a report or template file, the encoding detected
    // and line breaks repaired: [text, encoding], the encoding "windows-1252", "utf-8",
    // "utf-8-bom", "utf-16le" or "utf-16be" (the last two from a byte-order mark).
    decodeFile: (bytes) => {
      const [utf8, encoding] = run("decodeFile", bytesOf(bytes));
      return [text(utf8), encoding];
    },
    // A template as the bytes of a .tpl file in the given encoding (Windows-1252 when none).
    encodeTemplate: (text, encoding) => copy(run("encodeTemplate", text, encoding || "")),
    // The main command, for the report area as a string or its UTF-8 bytes, which may hold
    // several battle and harvest reports; main the main battle, counted from 1 in time order (0
    // or none: the one with the most damage), fuel the deuterium of the flights as zindral-cli's
    // --treibstoff takes it ("" or none: no fuel). Gives { condensed, post, preview, language,
    // languageCode, battle, unreadable, warnings, badFuel, series, note, battles, main, harvests }:
    // the preview as HTML, language the sentence naming a report language other than German, or
    // "", languageCode the main battle's language ("de", "en", "fr", "it", "ru", "es"; "" for
    // none), unreadable the core's sentence of the main battle's values that are no numbers (or ""),
    // warnings what the reports lack, a "Warnung: …" sentence each, badFuel whether fuel is no
    // number, series whether there are several messages, note what was found then (else ""),
    // battles each battle's "MM-DD HH:MM:SS" in time order, main the main one's index in it,
    // harvests the number of harvest reports.
    convert: (report, template, { main = 0, fuel = "" } = {}) => {
      const result = run("convert", bytesOf(report), template, main, fuel);
      return {
        condensed: text(result.condensed), language: result.language,
        languageCode: result.languageCode, battle: result.battle,
        unreadable: result.unreadable, warnings: result.warnings, badFuel: result.badFuel,
        series: result.series, note: result.note, battles: result.battles, main: result.main,
        harvests: result.harvests, post: text(result.post), preview: text(result.preview),
      };
    },
    // Settings from a zindral.ini's bytes; returns what the page shows of them: { colours,
    // hideCoords }, the 31 colours and [Options] OhneKoordinaten.
    loadSettings: (bytes) => run("loadSettings", bytes),
    // The file with one colour changed, or with OhneKoordinaten set, and what it reads back
    // as: { bytes, colours, hideCoords }. The settings follow it.
    setColour: (bytes, slot, colour) => saved(run("setColour", bytes, slot, colour)),
    setHideCoords: (bytes, hide) => saved(run("setHideCoords", bytes, Boolean(hide))),
    // The post for Discord as messages of at most 2,000 characters: variant "markdown" or
    // "ansi" (the coloured block). [] for an empty post.
    discordParts: (post, variant) => run("discordParts", post, variant),
    // The post as the standalone page of zindral-cli --html, its UTF-8 bytes.
    htmlPage: (post) => copy(run("htmlPage", post)),
    shippedSettings: () => copy(run("shippedSettings")),
    // [[name, text], ...], default.tpl first.
    shippedTemplates: () => run("shippedTemplates"),
  };
}

if (typeof module === "object" && module.exports) module.exports = createZindralEngine;
