// The page: the window's commands on a web page. The core runs in worker.js; this file only
// moves texts between the fields, the worker, the clipboard, files and the browser's storage.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  const report = $("report");
  const template = $("template");
  const choice = $("template-choice");
  const templateName = $("template-name");
  const post = $("post");
  const preview = $("preview");
  const condensed = $("condensed");
  const convertButton = $("convert");
  const statusLine = $("status");
  const notice = $("notice");
  const coloursBody = $("colours");
  const postLabel = $("post-label");
  const discord = $("discord");
  const discordEmpty = $("discord-empty");
  const partsList = $("discord-parts");
  const hideCoords = $("hide-coords");
  const seriesBox = $("series");
  const mainBattle = $("main-battle");
  const fuel = $("fuel");

  // What the browser keeps between visits.
  const keys = {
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

  const say = (text) => { statusLine.textContent = text; statusLine.classList.remove("warning"); };
  // A warning: the same line, marked.
  const sayWarning = (text) => { say(text); statusLine.classList.add("warning"); };
  // What a command said that the post it changes is made after: said again before the post's
  // own words, so that these do not wipe it out. [text, warning, when] each; one that no post
  // followed within seconds is old news.
  let leads = [];
  function sayFirst(text, warning = false) {
    (warning ? sayWarning : say)(text);
    leads.push([text, warning, performance.now()]);
  }
  const takeLeads = () => leads.splice(0).filter(([, , when]) => performance.now() - when < 10000);

  // Where a key's wording means nothing (a phone, a tablet), what a finger does.
  const touchOnly = matchMedia("(hover: none) and (pointer: coarse)");
  const byTouch = (keys, finger) => (touchOnly.matches ? finger : keys);
  const copyByHand = () => byTouch("bitte mit Strg+C kopieren", "bitte lange tippen → Kopieren");
  const warn = (text) => { notice.textContent = text; notice.hidden = false; };

  // An error stands in the status line only until the next command: one that succeeds without
  // a word of its own must not leave it there.
  const clearError = (event) => {
    const target = event.target instanceof Element ? event.target : null;
    if (statusLine.textContent.startsWith("Fehler:") && (event.type === "drop" || target &&
        target.closest("button, input, select, label"))) say("");
  };
  for (const type of ["click", "change", "drop"]) document.addEventListener(type, clearError, true);

  function storageGet(key) {
    try { return localStorage.getItem(key); } catch { return null; }
  }
  // Null when kept; else why not: "full" (the browser's quota for the page is used up) or "off"
  // (private mode, switched off).
  function storageSet(key, value) {
    try {
      if (value === null) localStorage.removeItem(key); else localStorage.setItem(key, value);
      return null;
    } catch (error) {
      return error && (error.name === "QuotaExceededError" || error.code === 22) ? "full" : "off";
    }
  }
  const notKept = (failure, what) => (failure === "full"
    ? "Der Speicher des Browsers für diese Seite ist voll: " : "Der Browser erlaubt hier kein Speichern: ") +
    what + " nur bis zum Schließen.";
  // A setting kept for the next visit; where the browser will not, the status line says so,
  // what naming the setting with its verb ("die Wahl des Formats gilt"). True when kept.
  function keep(key, value, what) {
    const failure = storageSet(key, value);
    if (failure) sayFirst(notKept(failure, what), true);
    return !failure;
  }

  function toBase64(bytes) {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary);
  }
  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // --- The core in its worker -------------------------------------------------------------

  if (location.protocol === "file:") {
    warn("Diese Seite muss über einen Webserver geöffnet werden, als Datei kann der Browser " +
         "ihren Programmkern nicht laden. Zum Beispiel: scripts/web.sh");
  }

  const worker = new Worker("worker.js");
  const pending = new Map();
  let nextId = 1;
  let shipped = null;  // { slotNames, languages, fileLimits, settings, templates } from the core
  let resolveReady;
  let rejectReady;
  const ready = new Promise((resolve, reject) => { resolveReady = resolve; rejectReady = reject; });
  function failed(text) {
    warn("Der Programmkern konnte nicht geladen werden" + (text ? ": " + text : "."));
    rejectReady(new Error("der Programmkern fehlt"));
  }

  function call(op, ...args) {
    return callHanding([], op, ...args);
  }
  // The same, the buffers in handing given to the worker (gone from the page): megabytes that
  // need not be copied.
  function callHanding(handing, op, ...args) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      worker.postMessage({ id, op, args }, handing);
    });
  }

  // For share.js: the core, the post of the last run as the core gave it (null before one), and
  // the page's way to save a file.
  window.zindral = { call, ready, post: () => lastPost, download };

  worker.onmessage = (event) => {
    const message = event.data;
    if (message.ready) {
      shipped = message.ready;
      resolveReady();
    } else if (message.failed !== undefined) {
      failed(message.failed);
    } else {
      const waiting = pending.get(message.id);
      pending.delete(message.id);
      if (message.error !== undefined) waiting.reject(new Error(message.error));
      else waiting.resolve(message.result);
    }
  };
  worker.onerror = (event) => failed(event.message);

  // --- Clipboard ----------------------------------------------------------------------------

  // Texts go out as their fields hold them, with LF line ends: the browser itself turns them
  // into the system's line ends (CR LF on Windows), so CR LF here would come out doubled.
  // Where the browser refuses, the field is left marked and refused is said; also, when given,
  // follows either message.
  let inClipboard = null;  // what the page put on the clipboard last, while nothing else came
  let copying = false;     // the field's own copy below, not the user's
  async function copyText(text, field, done, refused, also = "") {
    let copied;
    try {
      await navigator.clipboard.writeText(text);
      copied = true;
    } catch {
      // Without the clipboard interface (a page served without https, an older browser) the
      // field's own copy still works while the click counts as the user's.
      field.focus();
      field.select();
      copying = true;
      try { copied = document.execCommand("copy"); } catch { copied = false; }
      copying = false;
    }
    if (copied) inClipboard = text;
    say((copied ? done : refused) + (also && " " + also));
  }
  // Copied or cut by the user on the page: the clipboard holds something else now. (What is
  // copied in another program the page cannot know.)
  for (const type of ["copy", "cut"]) {
    document.addEventListener(type, () => { if (!copying) inClipboard = null; }, true);
  }

  function copyPost(refused, also) {
    return copyText(postText.get(), post, "Der Beitrag ist in der Zwischenablage.", refused, also);
  }

  // --- Long texts ----------------------------------------------------------------------------

  const copyRefused = () => "Der Browser hat das Kopieren nicht erlaubt: " + copyByHand() + ".";
  const copyWhole = (text, field) => copyText(text, field, "Der ganze Text ist in der Zwischenablage.", copyRefused());
  const saveWhole = (name) => (text) => download(new TextEncoder().encode(text), name, "text/plain;charset=utf-8");
  const reportText = zindralBigField(report, { name: "Bericht", object: "Bericht", copy: copyWhole, save: saveWhole("bericht.txt") });
  // The whole post is copied as the post's own button copies it, warnings and all.
  const postText = zindralBigField(post, {
    name: "Beitrag", object: "Beitrag", copy: () => copyShown("post"), save: saveWhole("beitrag.txt"),
  });
  const condensedText = zindralBigField(condensed, {
    name: "gekürzte Bericht", object: "gekürzten Bericht", copy: copyWhole, save: saveWhole("bericht-gekuerzt.txt"),
  });

  // A report limit of the core's, checked before the text reaches a field: size in UTF-8 bytes.
  const reportLimit = () => (shipped ? shipped.fileLimits.report : 64 * 1048576);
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
    if (!reportText.cut() && report.value.length + size <= zindralShownLimit) return false;
    // Into a shown part a paste replaces the whole; else it goes where the selection is.
    const cut = reportText.cut();
    const before = cut ? "" : report.value.slice(0, report.selectionStart);
    const after = cut ? "" : report.value.slice(report.selectionEnd);
    // The text crosses as UTF-8 bytes, handed over rather than copied.
    const bytes = typeof source === "string" ? new TextEncoder().encode(source) : source;
    openReport(callHanding(bytes instanceof Uint8Array ? [bytes.buffer] : [], "openPaste", before, bytes, after))
      .catch((error) => say("Fehler: " + error.message));
    return true;
  }
  // A report the worker opened ({ text } or { part, length }) into the field.
  async function openReport(opening) {
    const opened = await opening;
    if (opened.part === undefined) reportText.set(opened.text);
    else reportText.setPart(opened.part, opened.length, () => call("keptReport"));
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
  let readAllowed = false;
  if (navigator.permissions && navigator.clipboard && navigator.clipboard.read) {
    navigator.permissions.query({ name: "clipboard-read" }).then((status) => {
      const follow = () => { readAllowed = status.state === "granted"; };
      follow();
      status.addEventListener("change", follow);
    }).catch(() => { /* a browser that does not say */ });
  }
  let pasteKeys = -Infinity;  // when the keys of a paste were last pressed in the report
  report.addEventListener("keydown", (event) => {
    const key = event.key.toLowerCase();
    if ((event.ctrlKey || event.metaKey) && key === "v" || event.shiftKey && key === "insert") pasteKeys = performance.now();
  });
  report.addEventListener("paste", (event) => {
    if (event.isTrusted && readAllowed && performance.now() - pasteKeys < 1000) {
      event.preventDefault();
      clipboardBlob().then(pasteBlob).catch((error) => say("Fehler: " + error.message));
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

  // --- The post for Discord ---------------------------------------------------------------

  const variants = {
    bbcode: "Beitrag (BBCode)",
    markdown: "Beitrag (Discord)",
    ansi: "Beitrag (Discord farbig)",
  };
  const variantChoice = () => document.querySelector('input[name="variant"]:checked').value;

  let lastPost = null;  // the post of the last run, as the core gave it
  let parts = [];       // that post for Discord, in messages
  let partsRun = 0;     // so that only the latest request fills the list

  function copyPart(number, refused, also) {
    const done = parts.length === 1
      ? "Der Beitrag für Discord ist in der Zwischenablage."
      : "Teil " + number + " von " + parts.length + " kopiert.";
    return copyText(parts[number - 1], $("part-" + number), done, refused, also);
  }

  function showParts(list) {
    parts = list;
    partsList.replaceChildren();
    discordEmpty.hidden = list.length > 0;
    list.forEach((text, i) => {
      const number = i + 1;
      const item = document.createElement("li");
      const head = document.createElement("div");
      head.className = "part-head";
      const label = document.createElement("label");
      label.htmlFor = "part-" + number;
      label.textContent = "Teil " + number + " von " + list.length;
      const size = document.createElement("span");
      size.className = "hint";
      size.textContent = [...text].length.toLocaleString("de-DE") + " Zeichen";
      head.append(label, " ", size);
      const field = document.createElement("textarea");
      field.id = "part-" + number;
      field.readOnly = true;
      field.spellcheck = false;
      field.value = text;
      const copy = document.createElement("button");
      copy.type = "button";
      copy.textContent = "Teil " + number + " kopieren";
      copy.addEventListener("click", () => copyShown(number));
      const buttons = document.createElement("div");
      buttons.className = "buttons";
      buttons.append(copy);
      item.append(head, field, buttons);
      partsList.append(item);
    });
  }

  // Shows the post in the chosen form, the Discord parts made anew from the last post.
  async function showVariant() {
    const variant = variantChoice();
    postLabel.textContent = variants[variant];
    const bbcode = variant === "bbcode";
    post.hidden = !bbcode;
    $("post-buttons").hidden = !bbcode;
    discord.hidden = bbcode;
    if (bbcode) return;
    const run = ++partsRun;
    const list = lastPost === null ? [] : await call("discordParts", lastPost, variant);
    if (run === partsRun) showParts(list);
  }

  for (const radio of document.querySelectorAll('input[name="variant"]')) {
    radio.addEventListener("change", () => {
      keep(keys.variant, radio.value, "die Wahl des Formats gilt");
      // What the clipboard holds of the post on screen may differ in the other form.
      ready.then(showVariant).then(() => { if (shown !== null) describe(); })
        .catch((error) => say("Fehler: " + error.message));
    });
  }

  // --- Several messages: the main battle and the fuel ----------------------------------------

  let listedBattles = null;  // the battles the choice lists, one "MM-DD HH:MM:SS" a line

  // The choices show only for several messages. For other battles than listed (another text)
  // they go back to automatic, and once hidden the fuel goes too, so that nothing chosen for
  // other messages counts. True when the post was made with a choice undone here.
  function showSeries(result) {
    const listed = result !== null && result.series ? result.battles.join("\n") : null;
    seriesBox.hidden = listed === null;
    if (listed === listedBattles) return false;
    const undone = mainBattle.value !== "" || listed === null && fuel.value !== "";
    listedBattles = listed;
    const battles = listed === null ? [] : result.battles;
    mainBattle.replaceChildren(mainBattle.options[0],
      ...battles.map((time, i) => new Option("Kampf " + (i + 1) + ": " + time, String(i + 1))));
    mainBattle.value = "";
    if (listed === null) fuel.value = "";
    return undone;
  }
  mainBattle.addEventListener("change", () => changed(true));
  fuel.addEventListener("input", () => changed());

  // --- The main command ---------------------------------------------------------------------

  // What the window warns of after a run, here said before anything is copied: with any of
  // these the post is not worth pasting, and the clipboard keeps what it holds.
  function warningsOf(result, templ) {
    const list = [];
    if (templ.trim() === "") list.push("Die Vorlage ist leer.");
    else if (!templ.includes("§")) list.push("Kein „§“ in der Vorlage: der Beitrag wäre die Vorlage selbst.");
    else if (result.post.trim() === "") list.push("Der Beitrag ist leer.");
    if (result.badFuel) list.push("Keine Zahl bei Treibstoff: bitte wie 15000 oder 15.000 schreiben.");
    if (!result.battle) {
      // Harvest reports alone: the core says so.
      list.push(result.series && result.battles.length === 0 ? result.warnings.join(" ")
        : "Kein Kampfbericht erkannt (kein Teilnehmer).");
    } else if (result.notNumbers.length > 0) {
      list.push("Keine Zahl im Bericht bei " + result.notNumbers.join(", ") + ": ist er vollständig?");
    }
    return list;
  }
  // The core's warnings but the one of values that are no numbers in the main battle, which
  // warningsOf says already, as one that copies nothing.
  function gapsOf(result) {
    if (result.notNumbers.length === 0) return result.warnings;
    const said = "Keine Zahl im Bericht bei " + result.notNumbers.join(", ") + ": ist er vollständig?";
    const main = result.series ? "Kampf vom " + result.battles[result.main] + ": " : "";
    return result.warnings.filter((warning) => warning !== "Warnung: " + main + said);
  }
  const nothingCopied = "Nichts kopiert.";
  const busySaid = "Wird bearbeitet …";
  const joined = (...texts) => texts.filter((text) => text !== "").join(" ");

  // The preview of a post of megabytes would take the browser longer to lay out than all else.
  const previewLimit = 500000;

  // The post on screen as the status line tells of it: { warnings, note, gaps, language,
  // template }; null while there is none. The status line always speaks of this post: of its
  // report's language, and of the clipboard only as far as it holds this post.
  let shown = null;
  let described = null;   // what the status line says of the post on screen, while it says it
  // Which template the report's language took (or would have): said with every post of that
  // report and template.
  let templateNote = "";

  // What the clipboard holds of the post on screen, in words; "" for nothing of it.
  function clipboardSays() {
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
  function describe(lead = takeLeads()) {
    const first = lead.map(([text]) => text).join(" ");
    const warned = lead.some(([, warning]) => warning);
    if (shown === null) {
      if (first !== "") (warned ? sayWarning : say)(first);
      else if (statusLine.textContent === described || statusLine.textContent === busySaid) say("");
      described = null;
      return;
    }
    const { warnings, note, gaps, language, template: took } = shown;
    const also = joined(note, gaps, language, took);
    if (warnings.length > 0) {
      sayWarning(joined(first, warnings.join(" "), also));
    } else {
      say(joined(first, clipboardSays(), also));
      if (gaps !== "" || warned) statusLine.classList.add("warning");
    }
    described = statusLine.textContent;
  }

  // Copies the post on screen, or one of its parts for Discord: target "main" (the command:
  // the post, or the first part), "post" or a part's number. With a warning nothing is copied,
  // whichever command asks.
  async function copyShownNow(target) {
    leads = [];
    const { warnings, note, gaps, language, template: took } = shown;
    const also = joined(note, gaps, language, took);
    if (warnings.length > 0) {
      sayWarning(joined(warnings.join(" "), nothingCopied, note, language, took));
    } else {
      const refused = target === "main"
        ? "Der Beitrag ist fertig, der Browser hat das Kopieren nicht erlaubt: er ist markiert, " + copyByHand() + "."
        : copyRefused();
      const part = target === "main" ? (variantChoice() === "bbcode" ? 0 : 1) : target === "post" ? 0 : target;
      if (part === 0) await copyPost(refused, also);
      else if (part <= parts.length) await copyPart(part, refused, also);
      else say(joined("Der Beitrag ist leer: für Discord gibt es nichts zu kopieren.", also));
      if (gaps !== "") statusLine.classList.add("warning");
    }
    described = statusLine.textContent;
  }

  // The copy commands beside the main one: the post on screen when it is the fields' own, else
  // made anew first, as the main command makes it.
  function copyShown(target) {
    if (busy || shown === null || edits !== shownEdits) return convert(target);
    return copyShownNow(target);
  }

  // Nothing to show, nothing to warn of: no report.
  function showNothing() {
    condensedText.set("");
    postText.set("");
    preview.replaceChildren();
    lastPost = null;
    shown = null;
    languageSeen = null;
    templateNote = "";
    shownEdits = edits;
    showSeries(null);
    describe();
    ready.then(showVariant).catch(() => {});
  }

  // copy: what to put on the clipboard (see copyShownNow), or false for the post only made anew
  // (after a switch that changes it, remade saying so). live: made anew after an edit.
  let busy = false;
  let again = null;       // a remake asked for while a run was busy
  let copyAfter = false;  // the copy asked for while a run was busy
  let edits = 0;          // changes of the report, the template or the colours so far
  let shownEdits = -1;    // the changes the post on show was made after
  async function convert(copy = "main", remade = "", live = false) {
    if (busy) {
      if (copy) copyAfter = copy;
      else if (again === null || !again.remade) again = { remade, live };
      return;
    }
    // A live run after the command made the same post would only repeat it.
    if (live && edits === shownEdits) return;
    if (!copy && !reportText.cut() && report.value === "") {
      showNothing();
      return;
    }
    const made = edits;
    busy = true;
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
        if (copy) copyAfter = copy;
        else again = { remade, live };
        return;
      }
      fuel.setAttribute("aria-invalid", String(result.badFuel));
      condensedText.set(result.condensed);
      postText.set(result.post);
      lastPost = result.post;
      shownEdits = made;
      if (result.post.length <= previewLimit) {
        preview.innerHTML = result.preview;
      } else {
        preview.textContent = "Die Vorschau zeigt Beiträge bis " + zindralCount(previewLimit) +
          " Zeichen; dieser hat " + zindralCount(result.post.length) + ".";
      }
      shown = {
        warnings: warningsOf(result, templ),
        // What several messages were found as, and a report in another language than German:
        // which one, so a wrong guess is noticed.
        note: result.note && result.note + ".",
        // What a recognised report lacks (cut short, rows in another language): the post is
        // made and copied all the same, and the status line says so as a warning.
        gaps: result.battle ? gapsOf(result).join(" ") : "",
        language: result.language,
        template: templateNote,
      };
      await showVariant();
      clearTimeout(slow);
      if (copy) await copyShownNow(copy);
      else describe(remade === "" ? takeLeads() : [[remade, false], ...takeLeads()]);
    } catch (error) {
      clearTimeout(slow);
      say("Fehler: " + error.message);
    } finally {
      busy = false;
      convertButton.removeAttribute("aria-busy");
      if (copyAfter) {
        const target = copyAfter;
        copyAfter = false;
        again = null;
        convert(target);
      } else if (again !== null) {
        const remake = again;
        again = null;
        convert(false, remake.remade, remake.live);
      }
    }
  }
  convertButton.addEventListener("click", () => convert());

  // Live: the post follows every change of the report, the template and the colours, made in
  // the worker a moment after the typing stops.
  const liveDelay = 150;
  let liveTimer = 0;
  // at once: a whole new text (a file, a long paste), no typing to wait for; still a task of
  // its own, so the browser shows the text first. said: what the change is said as, before
  // the post's own words.
  function changed(atOnce = false, said = "") {
    ++edits;
    if (said !== "") sayFirst(said);
    clearTimeout(liveTimer);
    liveTimer = setTimeout(live, atOnce ? 0 : liveDelay);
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

  // --- Templates ----------------------------------------------------------------------------

  let templateEncoding = "";  // of the .tpl file the text was loaded from; "" for any other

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
  function fillChoice(selected) {
    choice.replaceChildren();
    const groups = [
      ["Mitgeliefert", "shipped", shipped.templates.map(([name]) => name)],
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

  function templateText(value) {
    const colon = value.indexOf(":");
    const kind = value.slice(0, colon);
    const name = value.slice(colon + 1);
    if (kind === "shipped") {
      const found = shipped.templates.find(([n]) => n === name);
      return found ? found[1] : null;
    }
    if (kind === "stored") {
      const text = storedTemplates()[name];
      return typeof text === "string" ? text : null;
    }
    return null;
  }

  // The entry the own text was made from ("" for a file, an emptied field or not known).
  let ownFrom = storageGet(keys.ownFrom) || "";

  // An entry of the list into the field, without making the post anew.
  function takeTemplate(value) {
    keepOwnNow();
    templateEncoding = "";
    const text = value === "own:" ? storageGet(keys.own) : templateText(value);
    if (text !== null) template.value = text;
    if (value.startsWith("stored:")) templateName.value = value.slice(7);
    choice.value = value;
    if (value !== "own:") {
      ownFrom = value;
      storageSet(keys.ownFrom, value);
    }
    keep(keys.chosen, value, "die Wahl der Vorlage gilt");
  }
  function choose(value) {
    takeTemplate(value);
    changed();
  }
  choice.addEventListener("change", () => {
    templateNote = "";
    rememberChoice(choice.value);
    choose(choice.value);
  });

  // A changed text is one's own: the list says so, and the next visit brings it back.
  let keepOwn = 0;
  let ownText = "";
  function markOwn() {
    choice.value = "own:";
    templateNote = "";
    if (storageGet(keys.chosen) !== "own:") keep(keys.chosen, "own:", "die Wahl der Vorlage gilt");
    clearTimeout(keepOwn);
    ownText = template.value;
    keepOwn = setTimeout(keepOwnNow, 300);
  }
  // What still waits to be kept, kept now.
  function keepOwnNow() {
    if (!keepOwn) return;
    clearTimeout(keepOwn);
    keepOwn = 0;
    keep(keys.own, ownText, "der Text der Vorlage bleibt");
  }
  // Typed before the page was ready: kept, not replaced by the template chosen last time.
  let typedEarly = false;
  template.addEventListener("input", () => {
    if (document.body.dataset.ready !== "1") typedEarly = true;
    markOwn();
  });
  // A reload or a closed tab right after typing: what still waits is kept now.
  addEventListener("pagehide", keepOwnNow);

  // --- The template for the report's language -----------------------------------------------

  // Each report language takes the entry chosen for it last, at first the shipped template of
  // that language; the switch turns this off. An edited text is never replaced for it.
  const byLanguage = $("template-by-language");
  byLanguage.checked = storageGet(keys.byLanguage) !== "aus";
  byLanguage.addEventListener("change", () => {
    keep(keys.byLanguage, byLanguage.checked ? null : "aus", "der Schalter „Vorlage nach Sprache“ gilt");
    // Switched on, the report on screen gets its template now.
    languageSeen = null;
    if (byLanguage.checked && shown !== null) changed(true);
  });
  let languageSeen = null;  // the language of the report on screen, once its template is settled
  let lastLanguage = null;  // of the last report shown in this tab

  const entryName = (value) => (value.startsWith("shipped:") ? value.slice(8) : "„" + value.slice(7) + "“");
  // A report language by its code, as the core knows it: { code, template, adjective }.
  const languageOf = (code) => shipped.languages.find((language) => language.code === code);
  // The language a list entry is made for: the shipped templates' own; null for any other.
  function madeFor(value) {
    const found = value.startsWith("shipped:") && shipped.languages.find((l) => l.template === value.slice(8));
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
  function rememberChoice(value) {
    if (value === "own:") return;
    let code = languageSeen ?? lastLanguage;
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
  function templateForLanguage(result) {
    const code = result.battle ? result.languageCode : "";
    if (!languageOf(code) || code === languageSeen) return false;
    languageSeen = code;
    lastLanguage = code;
    templateNote = "";
    const fitting = fittingTemplate(code);
    const current = choice.value;
    if (fitting === null || fitting === current) return false;
    const { adjective } = languageOf(code);
    const edited = current === "own:" && template.value.trim() !== "";
    if (byLanguage.checked && !edited) {
      takeTemplate(fitting);
      ++edits;
      templateNote = "Vorlage " + entryName(fitting) + " für den " + adjective + " Bericht.";
      return true;
    }
    // Switched off, only a German report is told of a template made for another language.
    const from = madeFor(edited ? ownFrom : current);
    if (byLanguage.checked ? ownFrom !== fitting : code === "de" && from !== null && from !== "de") {
      templateNote = "Vorlage " + entryName(fitting) + " würde zum " + adjective + " Bericht passen.";
    }
    return false;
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
    ownFrom = "stored:" + name;
    storageSet(keys.ownFrom, ownFrom);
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
    ownFrom = "";
    storageSet(keys.ownFrom, null);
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
    download(await call("encodeTemplate", template.value, templateEncoding), name, "application/octet-stream");
  });

  // --- Files: choosing and dropping --------------------------------------------------------

  // The file's bytes, refused unread past the size limit the program sets for its kind.
  async function fileBytes(file, kind) {
    await ready;
    const limit = shipped.fileLimits[kind];
    if (file.size > limit) {
      throw new Error("„" + file.name + "“ ist größer als " + Math.round(limit / 1048576) + " MiB.");
    }
    return new Uint8Array(await file.arrayBuffer());
  }

  // Several files go into the report as one text, in the order given, as zindral-cli reads them.
  async function readInto(field, files) {
    const bytes = await Promise.all(files.map((file) => fileBytes(file, field === template ? "template" : "report")));
    let encoding = "";
    if (field === report) {
      // A long one stays in the worker; the field gets its start.
      const opened = await call("openReport", bytes);
      if (opened.part === undefined) reportText.set(opened.text);
      else reportText.setPart(opened.part, opened.length, () => call("keptReport"));
    } else {
      [field.value, encoding] = await call("decodeFile", bytes[0]);
    }
    if (field === template) {
      markOwn();
      ownFrom = "";
      storageSet(keys.ownFrom, null);
      templateEncoding = encoding;
      templateName.value = files[0].name.replace(/\.tpl$/i, "");
    }
    const names = files.map((file) => "„" + file.name + "“");
    changed(true, names.length === 1 ? names[0] + " ist geladen."
      : names.slice(0, -1).join(", ") + " und " + names.at(-1) + " sind geladen.");
  }

  function onFileInput(input, use) {
    input.addEventListener("change", async () => {
      const files = Array.from(input.files);
      input.value = "";
      if (files.length > 0) await use(files).catch((error) => say("Fehler: " + error.message));
    });
  }
  onFileInput($("report-file"), (files) => readInto(report, files));
  onFileInput($("template-file"), ([file]) => readInto(template, [file]));
  onFileInput($("settings-import"), ([file]) => importSettings(file));

  // A file dropped on a field goes into it; anywhere else its name decides.
  document.addEventListener("dragover", (event) => {
    if (event.dataTransfer && Array.from(event.dataTransfer.types).includes("Files")) {
      event.preventDefault();
      event.dataTransfer.dropEffect = "copy";
    }
  });
  // Several files go by the first; into the report all of them, into the others the first.
  document.addEventListener("drop", (event) => {
    const files = event.dataTransfer ? Array.from(event.dataTransfer.files) : [];
    const [file] = files;
    if (!file) return;
    event.preventDefault();
    const onto = event.target instanceof Element ? event.target : null;
    let use;
    if (onto && onto.closest("#report")) use = () => readInto(report, files);
    else if (onto && onto.closest("#template")) use = () => readInto(template, [file]);
    else if (onto && onto.closest("#colours-box") || /\.ini$/i.test(file.name)) use = () => importSettings(file);
    else if (/\.tpl$/i.test(file.name)) use = () => readInto(template, [file]);
    else use = () => readInto(report, files);
    use().catch((error) => say("Fehler: " + error.message));
  });

  // --- Colours ------------------------------------------------------------------------------

  let settingsBytes = null;  // the zindral.ini in use

  // What reads or changes the settings runs one step after another: each change starts from
  // the file the one before it left, so quick changes do not overwrite each other.
  let settingsDone = Promise.resolve();
  function inTurn(step) {
    const run = settingsDone.then(step);
    settingsDone = run.catch(() => {});
    return run;
  }

  // The picker knows only #rrggbb; other colours (names, #rgb) stay in the text field.
  function pickerValue(colour) {
    let m = /^#([0-9a-f]{6})$/i.exec(colour);
    if (m) return "#" + m[1].toLowerCase();
    m = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(colour);
    if (m) return ("#" + m[1] + m[1] + m[2] + m[2] + m[3] + m[3]).toLowerCase();
    return null;
  }

  function showColours(colours) {
    colours.forEach((colour, slot) => {
      $("colour-" + slot).value = colour;
      $("colour-none-" + slot).checked = colour === "";
      const picker = $("colour-pick-" + slot);
      picker.disabled = colour === "";
      const value = pickerValue(colour);
      if (value) picker.value = value;
    });
  }

  // The file in use is kept whole, and each change on the page also under a key of its own:
  // another tab of the page writes its whole file too, and a change it has not seen yet is
  // taken from its key again, so that the last change of each setting wins, not the last tab.
  const settingKey = (name) => keys.setting + name;
  function keepSettings(bytes, what = "") {
    settingsBytes = bytes;
    const failure = storageSet(keys.settings, toBase64(bytes));
    if (failure && what) sayFirst(notKept(failure, what), true);
  }
  function forgetChanges(colours, hide) {
    if (colours) shipped.slotNames.forEach((_, slot) => storageSet(settingKey(slot), null));
    if (hide) storageSet(settingKey("OhneKoordinaten"), null);
  }

  // The file kept in the browser with the changes kept under their own keys; the core's record
  // follows it. Returns what the page shows of it.
  async function storedSettings() {
    let bytes = shipped.settings;
    const kept = storageGet(keys.settings);
    if (kept) {
      try { bytes = fromBase64(kept); } catch { /* a damaged entry: the shipped colours */ }
    }
    let read = await call("loadSettings", bytes);
    for (let slot = 0; slot < read.colours.length; ++slot) {
      const colour = storageGet(settingKey(slot));
      if (colour !== null && colour !== read.colours[slot]) {
        read = await call("setColour", bytes, slot, colour);
        bytes = read.bytes;
      }
    }
    const hide = storageGet(settingKey("OhneKoordinaten"));
    if (hide !== null && (hide === "1") !== read.hideCoords) {
      read = await call("setHideCoords", bytes, hide === "1");
      bytes = read.bytes;
    }
    settingsBytes = bytes;
    return read;
  }

  // What the core reads from the file: { colours, hideCoords }.
  function showSettings(shown) {
    showColours(shown.colours);
    hideCoords.checked = shown.hideCoords;
  }

  function setColour(slot, colour) {
    inTurn(async () => {
      const made = await call("setColour", settingsBytes, slot, colour);
      keepSettings(made.bytes);
      keep(settingKey(slot), made.colours[slot], "die Farbe für " + shipped.slotNames[slot] + " gilt");
      showSettings(made);
    }).then(() => changed(), (error) => say("Fehler: " + error.message));
  }

  // Another tab of the page changed the settings: this one follows.
  addEventListener("storage", (event) => {
    if (event.key !== null && event.key !== keys.settings && !event.key.startsWith(keys.setting)) return;
    inTurn(async () => {
      await settingsRead;
      showSettings(await storedSettings());
    }).then(() => changed(), (error) => say("Fehler: " + error.message));
  });

  // Kept in the zindral.ini as [Options] OhneKoordinaten, as the window keeps it; a post on the
  // page is made again at once.
  hideCoords.addEventListener("change", () => {
    const hide = hideCoords.checked;
    inTurn(async () => {
      await ready;
      const changed = await call("setHideCoords", settingsBytes, hide);
      keepSettings(changed.bytes);
      keep(settingKey("OhneKoordinaten"), hide ? "1" : "0", "„Koordinaten verbergen“ gilt");
      showSettings(changed);
    }).then(() => {
      if (lastPost === null) {
        say(hide ? "Die Koordinaten werden verborgen." : "Die Koordinaten werden gezeigt.");
      } else {
        return convert(false, "Der Beitrag ist neu erstellt, " + (hide ? "ohne" : "mit") + " Koordinaten.");
      }
    }).catch((error) => say("Fehler: " + error.message));
  });

  function buildColourTable() {
    shipped.slotNames.forEach((name, slot) => {
      const row = document.createElement("tr");
      const head = document.createElement("th");
      head.scope = "row";
      const label = document.createElement("label");
      label.htmlFor = "colour-" + slot;
      label.textContent = name;
      head.append(label);

      const picker = document.createElement("input");
      picker.type = "color";
      picker.id = "colour-pick-" + slot;
      picker.setAttribute("aria-label", name + ": Farbwähler");
      picker.addEventListener("change", () => setColour(slot, picker.value.toUpperCase()));

      const text = document.createElement("input");
      text.type = "text";
      text.id = "colour-" + slot;
      text.spellcheck = false;
      text.autocomplete = "off";
      text.addEventListener("change", () => setColour(slot, text.value));

      const noneLabel = document.createElement("label");
      const none = document.createElement("input");
      none.type = "checkbox";
      none.id = "colour-none-" + slot;
      noneLabel.append(none, " keine Farbe");
      noneLabel.setAttribute("aria-label", name + ": keine Farbe");
      let before = "#000000";
      none.addEventListener("change", () => {
        if (none.checked) {
          before = text.value || before;
          setColour(slot, "");
        } else {
          setColour(slot, before);
        }
      });

      const cells = [head, picker, text, noneLabel].map((content, i) => {
        if (i === 0) return content;
        const cell = document.createElement("td");
        cell.append(content);
        return cell;
      });
      row.append(...cells);
      coloursBody.append(row);
    });
  }

  async function useSettings(bytes) {
    showSettings(await call("loadSettings", bytes));
    settingsBytes = bytes;
  }

  function importSettings(file) {
    return inTurn(async () => {
      const bytes = await fileBytes(file, "settings");
      await useSettings(bytes);
      forgetChanges(true, true);
      $("colours-box").open = true;
      keepSettings(bytes, "die Farben der Datei gelten");
      changed(false, "„" + file.name + "“ ist geladen: ihre Farben gelten jetzt.");
    });
  }

  $("settings-export").addEventListener("click", async () => {
    await ready;
    await inTurn(() => download(settingsBytes, "zindral.ini", "application/octet-stream"));
  });

  $("settings-reset").addEventListener("click", async () => {
    await ready;
    await inTurn(async () => {
      // Only the colours: a switched-off coordinates line stays so.
      const hide = hideCoords.checked;
      await useSettings(shipped.settings);
      forgetChanges(true, false);
      if (hide) {
        const changed = await call("setHideCoords", settingsBytes, true);
        keepSettings(changed.bytes, "„Koordinaten verbergen“ gilt");
        showSettings(changed);
      } else {
        storageSet(keys.settings, null);
      }
      changed(false, "Die mitgelieferten Farben gelten wieder.");
    }).catch((error) => say("Fehler: " + error.message));
  });

  // --- The preview's board ------------------------------------------------------------------

  // Dark as the boards the shipped colours are made for; light to choose, kept by the browser.
  const previewLight = $("preview-light");
  function showBoard() { preview.parentElement.classList.toggle("light", previewLight.checked); }
  previewLight.checked = storageGet(keys.board) === "hell";
  showBoard();
  previewLight.addEventListener("change", () => {
    keep(keys.board, previewLight.checked ? "hell" : null, "die Wahl des Hintergrunds gilt");
    showBoard();
  });

  // --- Touch screens ------------------------------------------------------------------------

  // Nothing to drag on a phone: the fields do not offer it there.
  const touch = matchMedia("(pointer: coarse)");
  const placeholders = [[report, report.placeholder], [template, template.placeholder]];
  function showPlaceholders() {
    for (const [field, text] of placeholders) {
      field.placeholder = touch.matches ? text.replace(/ oder (eine Datei )?hierher ziehen$/, "") : text;
    }
  }
  showPlaceholders();
  touch.addEventListener("change", showPlaceholders);

  // The bar at the bottom of a phone's screen covers the page's end: the page makes room for it
  // as high as it is (its status line may take two lines).
  const bar = document.querySelector(".command");
  new ResizeObserver(() => {
    const fixed = getComputedStyle(bar).position === "fixed";
    document.documentElement.style.setProperty("--bar-height", fixed ? Math.ceil(bar.getBoundingClientRect().height) + "px" : "0px");
  }).observe(bar);

  // --- About box ----------------------------------------------------------------------------

  $("about-open").addEventListener("click", () => $("about").showModal());

  // --- Start --------------------------------------------------------------------------------

  // The colours in use are read first in turn, so that a zindral.ini chosen while the core still
  // loads is read after them and stays in use, not before them and overwritten.
  const settingsRead = inTurn(async () => {
    await ready;
    buildColourTable();
    showSettings(await storedSettings());
  });
  settingsRead.catch(() => { /* a core that failed to load is said in the notice */ });

  ready.then(async () => {
    await settingsRead;
    // Set from the file just read; until then there was nothing to change.
    hideCoords.disabled = false;

    const variant = storageGet(keys.variant);
    const radio = document.querySelector('input[name="variant"][value="' + (Object.hasOwn(variants, variant) ? variant : "bbcode") + '"]');
    radio.checked = true;
    await showVariant();

    if (typedEarly) {
      fillChoice("own:");
      ownFrom = "";
      markOwn();
      changed();
    } else {
      fillChoice(storageGet(keys.chosen) || "shipped:default.tpl");
      choose(choice.value);
    }
    performance.mark("zindral-bereit");
    document.body.dataset.ready = "1";
  }, () => { /* said in the notice */ });
})();
