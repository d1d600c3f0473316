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
    variant: "zindral.format",      // the post shown: "bbcode", "markdown" or "ansi" (Discord)
    board: "zindral.vorschau",      // "hell" for the preview on a light board, else dark
  };

  const say = (text) => { statusLine.textContent = text; statusLine.classList.remove("warning"); };
  // A warning: the same line, marked.
  const sayWarning = (text) => { say(text); statusLine.classList.add("warning"); };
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
  // False when the browser keeps nothing (private mode, full, switched off).
  function storageSet(key, value) {
    try {
      if (value === null) localStorage.removeItem(key); else localStorage.setItem(key, value);
      return true;
    } catch {
      return false;
    }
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
  let shipped = null;  // { slotNames, fileLimits, settings, templates } from the core
  let resolveReady;
  let rejectReady;
  const ready = new Promise((resolve, reject) => { resolveReady = resolve; rejectReady = reject; });
  function failed(text) {
    warn("Der Programmkern konnte nicht geladen werden" + (text ? ": " + text : "."));
    rejectReady(new Error("der Programmkern fehlt"));
  }

  function call(op, ...args) {
    return new Promise((resolve, reject) => {
      const id = nextId++;
      pending.set(id, { resolve, reject });
      worker.postMessage({ id, op, args });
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
      try { copied = document.execCommand("copy"); } catch { copied = false; }
    }
    say((copied ? done : refused) + (also && " " + also));
  }

  function copyPost(refused, also) {
    return copyText(postText.get(), post, "Der Beitrag ist in der Zwischenablage.", refused, also);
  }

  // --- Long texts ----------------------------------------------------------------------------

  const copyWhole = (text, field) => copyText(text, field, "Der ganze Text ist in der Zwischenablage.",
    "Der Browser hat das Kopieren nicht erlaubt: bitte mit Strg+C kopieren.");
  const saveWhole = (name) => (text) => download(new TextEncoder().encode(text), name, "text/plain;charset=utf-8");
  const reportText = zindralBigField(report, { name: "Bericht", object: "Bericht", copy: copyWhole, save: saveWhole("bericht.txt") });
  const postText = zindralBigField(post, { name: "Beitrag", object: "Beitrag", copy: copyWhole, save: saveWhole("beitrag.txt") });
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
  // kept whole, out of the browser's own paste, which would lay out all of it.
  function pasteReport(text) {
    const limit = reportLimit();
    if (utf8Size(text, limit) > limit) {
      say("Fehler: " + tooBig("Der eingefügte Text", limit));
      return true;
    }
    if (!reportText.cut() && report.value.length + text.length <= zindralShownLimit) return false;
    // Into a shown part a paste replaces the whole; else it goes where the selection is.
    const whole = reportText.cut() ? text
      : report.value.slice(0, report.selectionStart) + text + report.value.slice(report.selectionEnd);
    if (reportText.kept()) call("forgetReport");
    reportText.set(whole);
    changed(true);
    return true;
  }
  report.addEventListener("paste", (event) => {
    const text = event.clipboardData && event.clipboardData.getData("text/plain");
    if (text && pasteReport(text)) event.preventDefault();
  });

  $("paste").addEventListener("click", async () => {
    try {
      const text = await navigator.clipboard.readText();
      report.focus();
      if (pasteReport(text)) return;
      report.setRangeText(text, report.selectionStart, report.selectionEnd, "end");
      changed();
    } catch {
      report.focus();
      say("Der Browser erlaubt das Einfügen per Knopf nicht: bitte mit Strg+V einfügen.");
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
      copy.addEventListener("click", () =>
        copyPart(number, "Der Browser hat das Kopieren nicht erlaubt: bitte mit Strg+C kopieren."));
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
      storageSet(keys.variant, radio.value);
      ready.then(showVariant).catch((error) => say("Fehler: " + error.message));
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
  const nothingCopied = "Nichts kopiert.";

  // The preview of a post of megabytes would take the browser longer to lay out than all else.
  const previewLimit = 500000;
  let liveSaid = null;  // what a live run put in the status line

  // copy: put the post on the clipboard, as the command does; else the post is only made
  // anew (after a switch that changes it) and remade says so. live: made anew after an edit,
  // saying only a warning.
  let busy = false;
  let again = null;     // a remake asked for while a run was busy
  let copyAfter = false;  // the command given while a remake was busy
  let edits = 0;          // changes of the report, the template or the colours so far
  let shownEdits = -1;    // the changes the post on show was made after
  async function convert(copy = true, remade = "", live = false) {
    if (busy) {
      if (copy) copyAfter = true;
      else if (again === null || !again.remade) again = { remade, live };
      return;
    }
    // A live run after the command made the same post would only repeat it.
    if (live && edits === shownEdits) return;
    const made = edits;
    busy = true;
    convertButton.setAttribute("aria-busy", "true");
    performance.mark("zindral-bearbeiten-start");
    // Large reports take a moment; say so rather than look stuck.
    const slow = setTimeout(() => say("Wird bearbeitet …"), 150);
    try {
      await ready;
      const templ = template.value;
      // A report kept in the worker is taken there (null).
      const result = await call("convert", reportText.kept() ? null : reportText.get(), templ,
                                { main: Number(mainBattle.value), fuel: fuel.value.trim() });
      performance.measure("zindral-bearbeiten", "zindral-bearbeiten-start");
      // Made with a choice for other messages: made again without it.
      if (showSeries(result)) {
        clearTimeout(slow);
        if (copy) copyAfter = true;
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
      await showVariant();
      clearTimeout(slow);
      const refused = "Der Beitrag ist fertig, der Browser hat das Kopieren nicht erlaubt: " +
                      "er ist markiert, bitte mit Strg+C kopieren.";
      const warnings = warningsOf(result, templ);
      const warning = warnings.join(" ");
      // What a recognised report lacks (cut short, rows in another language): the post is made
      // and copied all the same, and the status line says so as a warning.
      const gaps = result.battle ? result.warnings.join(" ") : "";
      // What was found of several messages, and a report in another language than German:
      // which one, so a wrong guess is noticed.
      const note = result.note && result.note + ".";
      const said = (...texts) => texts.filter((text) => text !== "").join(" ");
      const also = said(note, gaps, result.language);
      const marked = () => { if (gaps !== "") statusLine.classList.add("warning"); };
      if (live) {
        // Live, only a warning is said, and what several messages were found as.
        if (warnings.length > 0 || gaps !== "") {
          liveSaid = said(warning, also);
          sayWarning(liveSaid);
        } else if (note !== "") {
          liveSaid = also;
          say(liveSaid);
        } else if (liveSaid !== null && statusLine.textContent === liveSaid) {
          say(remade);
        }
      } else if (warnings.length > 0) {
        sayWarning(said(warning, nothingCopied, note, result.language));
      } else if (!copy) {
        say(remade + (also && " " + also));
        marked();
      } else if (variantChoice() === "bbcode") {
        await copyPost(refused, also);
        marked();
      } else if (parts.length > 0) {
        // For Discord the command copies the first part; the others have their own buttons.
        await copyPart(1, refused, also);
        marked();
      } else {
        say("Der Beitrag ist leer: für Discord gibt es nichts zu kopieren." + (also && " " + also));
        marked();
      }
    } catch (error) {
      clearTimeout(slow);
      say("Fehler: " + error.message);
    } finally {
      busy = false;
      convertButton.removeAttribute("aria-busy");
      if (copyAfter) {
        copyAfter = false;
        again = null;
        convert();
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
  // its own, so the browser shows the text first.
  function changed(atOnce = false) {
    ++edits;
    clearTimeout(liveTimer);
    liveTimer = setTimeout(live, atOnce ? 0 : liveDelay);
  }
  function live() {
    if (reportText.cut() || report.value !== "") {
      ready.then(() => convert(false, "", true)).catch(() => { /* said in the notice */ });
      return;
    }
    // No report, nothing to show, nothing to warn of.
    condensedText.set("");
    postText.set("");
    preview.replaceChildren();
    lastPost = null;
    showSeries(null);
    if (liveSaid !== null && statusLine.textContent === liveSaid) say("");
    ready.then(showVariant).catch(() => {});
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

  $("post-copy").addEventListener("click", () =>
    copyPost("Der Browser hat das Kopieren nicht erlaubt: bitte mit Strg+C kopieren."));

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

  function choose(value) {
    templateEncoding = "";
    const text = value === "own:" ? storageGet(keys.own) : templateText(value);
    if (text !== null) template.value = text;
    if (value.startsWith("stored:")) templateName.value = value.slice(7);
    storageSet(keys.chosen, value);
    changed();
  }
  choice.addEventListener("change", () => choose(choice.value));

  // A changed text is one's own: the list says so, and the next visit brings it back.
  let keepOwn = 0;
  function markOwn() {
    choice.value = "own:";
    storageSet(keys.chosen, "own:");
    clearTimeout(keepOwn);
    keepOwn = setTimeout(() => { keepOwn = 0; storageSet(keys.own, template.value); }, 300);
  }
  template.addEventListener("input", markOwn);
  // A reload or a closed tab right after typing: what still waits is kept now.
  addEventListener("pagehide", () => {
    if (!keepOwn) return;
    clearTimeout(keepOwn);
    keepOwn = 0;
    storageSet(keys.own, template.value);
  });

  $("template-store").addEventListener("click", () => {
    const name = templateName.value.trim();
    if (!name) {
      templateName.focus();
      say("Bitte einen Namen für die Vorlage angeben.");
      return;
    }
    const templates = storedTemplates();
    templates[name] = template.value;
    if (!storageSet(keys.templates, JSON.stringify(templates))) {
      say("Der Browser erlaubt hier kein Speichern.");
      return;
    }
    fillChoice("stored:" + name);
    storageSet(keys.chosen, "stored:" + name);
    say("Vorlage „" + name + "“ ist im Browser gespeichert.");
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
    changed(true);
    if (field === template) {
      markOwn();
      templateEncoding = encoding;
      templateName.value = files[0].name.replace(/\.tpl$/i, "");
    }
    const names = files.map((file) => "„" + file.name + "“");
    say(names.length === 1 ? names[0] + " ist geladen."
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

  function keepSettings(bytes) {
    settingsBytes = bytes;
    if (!storageSet(keys.settings, toBase64(bytes))) {
      say("Der Browser erlaubt hier kein Speichern: die Farben gelten nur bis zum Schließen.");
    }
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
      showSettings(made);
    }).then(() => changed(), (error) => say("Fehler: " + error.message));
  }

  // Kept in the zindral.ini as [Options] OhneKoordinaten, as the window keeps it; a post on the
  // page is made again at once.
  hideCoords.addEventListener("change", () => {
    const hide = hideCoords.checked;
    inTurn(async () => {
      await ready;
      const changed = await call("setHideCoords", settingsBytes, hide);
      keepSettings(changed.bytes);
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
      keepSettings(bytes);
      changed();
      $("colours-box").open = true;
      say("„" + file.name + "“ ist geladen: ihre Farben gelten jetzt.");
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
      if (hide) {
        const changed = await call("setHideCoords", settingsBytes, true);
        keepSettings(changed.bytes);
        showSettings(changed);
      } else {
        storageSet(keys.settings, null);
      }
      changed();
      say("Die mitgelieferten Farben gelten wieder.");
    }).catch((error) => say("Fehler: " + error.message));
  });

  // --- The preview's board ------------------------------------------------------------------

  // Dark as the boards the shipped colours are made for; light to choose, kept by the browser.
  const previewLight = $("preview-light");
  function showBoard() { preview.parentElement.classList.toggle("light", previewLight.checked); }
  previewLight.checked = storageGet(keys.board) === "hell";
  showBoard();
  previewLight.addEventListener("change", () => {
    storageSet(keys.board, previewLight.checked ? "hell" : null);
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

  // --- About box ----------------------------------------------------------------------------

  $("about-open").addEventListener("click", () => $("about").showModal());

  // --- Start --------------------------------------------------------------------------------

  // The colours in use are read first in turn, so that a zindral.ini chosen while the core still
  // loads is read after them and stays in use, not before them and overwritten.
  const settingsRead = inTurn(async () => {
    await ready;
    buildColourTable();
    let bytes = shipped.settings;
    const kept = storageGet(keys.settings);
    if (kept) {
      try { bytes = fromBase64(kept); } catch { /* a damaged entry: the shipped colours */ }
    }
    await useSettings(bytes);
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

    const chosen = storageGet(keys.chosen) || "shipped:default.tpl";
    fillChoice(chosen);
    choose(choice.value);
    performance.mark("zindral-bereit");
    document.body.dataset.ready = "1";
  }, () => { /* said in the notice */ });
})();
