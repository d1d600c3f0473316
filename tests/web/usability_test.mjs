// The page as a player uses it day to day, in headless chromium: the post made live while
// typing, warnings in place of a useless copy, big reports without a frozen page, the phone and
// desktop layouts, and axe-core's accessibility rules on the board-like preview.
//   node usability_test.mjs --site DIR --cli ZINDRAL-CLI --source CHECKOUT --chromium BROWSER --axe AXE.JS

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import test from "node:test";
import { parseArgs } from "node:util";

import { launch, openPage, serve } from "./browser.mjs";
import { harvestGerman, longReport, threeBattles } from "./reports.mjs";

const { values: options } = parseArgs({
  options: {
    site: { type: "string" }, cli: { type: "string" }, source: { type: "string" },
    chromium: { type: "string", default: "/usr/bin/chromium" }, axe: { type: "string" },
  },
});
const examples = resolve(options.source, "examples");
const shippedColours = join(examples, "zindral.ini");
const defaultTpl = join(examples, "default.tpl");
const raid = resolve(options.source, "tests", "data", "reports", "raid.txt");
const raidText = readFileSync(raid, "latin1");

const scratch = mkdtempSync(join(tmpdir(), "zindral-web-usability-"));
const server = await serve(resolve(options.site));
const browser = await launch(options.chromium);
const page = await openPage(browser);

test.afterEach(() => {
  assert.deepEqual(page.errors.splice(0), []);
});
test.after(async () => {
  await browser.close();
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
});

const cli = (...args) => execFileSync(options.cli, args, { maxBuffer: 1 << 28 }).toString("utf8");
const asField = (text) => text.replace(/\r\n/g, "\n");
const value = (id) => page.evaluate(`document.getElementById(${JSON.stringify(id)}).value`);
const status = () => page.evaluate("document.getElementById('status').textContent");
const clipboard = () => page.evaluate("navigator.clipboard.readText()");

async function fresh() {
  await page.goto(server.url);
  await page.evaluate("localStorage.clear()");
  await page.reload();
  await page.evaluate("navigator.clipboard.writeText('vorher')");
}

await browser.send("Browser.grantPermissions", {
  origin: server.url.replace(/\/$/, ""), permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"],
});
await page.send("Emulation.setFocusEmulationEnabled", { enabled: true });

test("the post, its preview and the condensed report follow the report, the template and the colours", async () => {
  await fresh();
  await page.insertText("#report", asField(raidText));
  const expected = asField(cli("-s", shippedColours, "-t", defaultTpl, raid));
  await page.waitFor(`document.getElementById("post").value === ${JSON.stringify(expected)}`, "the live post");
  assert.equal(await value("condensed"), asField(cli("-s", shippedColours, "-c", raid)));
  assert.match(await page.evaluate("document.getElementById('preview').innerText"), /Tarvok, Miral vs\. Keldor/);
  // Made, not copied: the clipboard and the status line are the command's.
  assert.equal(await clipboard(), "vorher");
  assert.equal(await status(), "");

  // Typing in the template: the post follows, the field keeps the caret.
  await page.evaluate("document.getElementById('template').setSelectionRange(0, 0)");
  await page.insertText("#template", "Live: §Sieger_der§\n");
  await page.waitFor("document.getElementById('post').value.startsWith('Live: ')", "the post of the typed template");
  assert.equal(await page.evaluate("document.getElementById('template').selectionStart"), "Live: §Sieger_der§\n".length);

  // A colour changed in the table.
  await page.evaluate(`(() => {
    const field = document.getElementById("colour-0");
    field.value = "#ABCDEF";
    field.dispatchEvent(new Event("change"));
  })()`);
  await page.waitFor("document.getElementById('post').value.includes('[color=#ABCDEF]')", "the post in the new colour");

  // The command copies as before.
  await page.click("#convert");
  await page.waitFor("document.getElementById('status').textContent === 'Der Beitrag ist in der Zwischenablage.'", "the copy");
  assert.equal(await clipboard(), await value("post"));
});

test("a text that is no report, an empty template or a value that is no number: a warning, and nothing copied", async () => {
  await fresh();
  // The loot's metal written with letters: the report was damaged on its way.
  const damaged = raidText.replace("12.345 Metall,", "12.3A5 Metall,");
  assert.notEqual(damaged, raidText);
  const cases = [
    ["Hallo, hier ist kein Kampfbericht.", null, "Kein Kampfbericht erkannt (kein Teilnehmer). Nichts kopiert."],
    [raidText, "", "Die Vorlage ist leer. Nichts kopiert."],
    [raidText, "Nur Text, kein Wert.", "Kein „§“ in der Vorlage: der Beitrag wäre die Vorlage selbst. Nichts kopiert."],
    [damaged, null, "Keine Zahl im Bericht bei Beute Metall: ist er vollständig? Nichts kopiert."],
    [harvestGerman, null, "Warnung: Kein Kampfbericht erkannt, nur Recyclerberichte. Nichts kopiert. 1 Recyclerbericht erkannt."],
  ];
  for (const [report, templ, said] of cases) {
    await page.evaluate(`document.getElementById("template-choice").value = "shipped:default.tpl";
                         document.getElementById("template-choice").dispatchEvent(new Event("change"))`);
    if (templ !== null) await page.evaluate(`document.getElementById("template").value = ${JSON.stringify(templ)}`);
    await page.evaluate(`document.getElementById("report").value = ${JSON.stringify(asField(report))};
                         document.getElementById("status").textContent = ""`);
    await page.click("#convert");
    await page.waitFor(`document.getElementById("status").textContent === ${JSON.stringify(said)}`, said);
    assert.equal(await page.evaluate("document.getElementById('status').classList.contains('warning')"), true, said);
    assert.equal(await clipboard(), "vorher", said);
  }
  // The post's own button and a Discord part's copy nothing either, with the same words.
  await page.evaluate("document.getElementById('report').select()");
  await page.insertText("#report", "Hallo, hier ist kein Kampfbericht.");
  await page.waitFor("document.getElementById('status').textContent === 'Kein Kampfbericht erkannt (kein Teilnehmer).'", "the live warning");
  for (const [variant, button] of [["bbcode", "#post-copy"], ["markdown", "#discord-parts li:first-child button"]]) {
    await page.click(`input[name="variant"][value="${variant}"]`);
    await page.waitFor(`document.querySelector(${JSON.stringify(button)})?.checkVisibility()`, button);
    await page.evaluate("document.getElementById('status').textContent = ''");
    await page.click(button);
    await page.waitFor("document.getElementById('status').textContent !== ''", button);
    assert.equal(await status(), "Kein Kampfbericht erkannt (kein Teilnehmer). Nichts kopiert.", button);
    assert.equal(await page.evaluate("document.getElementById('status').classList.contains('warning')"), true, button);
    assert.equal(await clipboard(), "vorher", button);
  }
  await page.click('input[name="variant"][value="bbcode"]');

  // A damaged value is said once, live too, though the core warns of it as well.
  await page.evaluate("document.getElementById('report').select()");
  await page.insertText("#report", asField(damaged));
  await page.waitFor("document.getElementById('status').textContent === 'Keine Zahl im Bericht bei Beute Metall: ist er vollständig?'", "the damaged value said once");

  // Live, the warning comes while typing, and goes once the report is whole.
  await page.evaluate("document.getElementById('report').value = ''");
  await page.insertText("#report", "kein Bericht");
  await page.waitFor("document.getElementById('status').textContent === 'Kein Kampfbericht erkannt (kein Teilnehmer).'", "the live warning");
  await page.evaluate("document.getElementById('report').select()");
  await page.insertText("#report", asField(raidText));
  await page.waitFor("document.getElementById('status').textContent === ''", "the warning gone");
  assert.equal(await clipboard(), "vorher");
});

test("a report cut short: the post is copied, and the status line warns of what the report lacks", async () => {
  await fresh();
  const cut = raidText.slice(0, raidText.indexOf("Der Angreifer hat die Schlacht"));
  const said = "Der Beitrag ist in der Zwischenablage. Warnung: Der Bericht ist unvollständig: das Ergebnis fehlt.";
  await page.evaluate(`document.getElementById("template-choice").value = "shipped:default.tpl";
                       document.getElementById("template-choice").dispatchEvent(new Event("change"))`);
  await page.evaluate(`document.getElementById("report").value = ${JSON.stringify(asField(cut))};
                       document.getElementById("status").textContent = ""`);
  await page.click("#convert");
  await page.waitFor(`document.getElementById("status").textContent === ${JSON.stringify(said)}`, said);
  assert.equal(await page.evaluate("document.getElementById('status').classList.contains('warning')"), true);
  assert.equal(await clipboard(), await value("post"));
});

test("a paste past 64 MiB is refused; an 8 MB report file opens and converts while the page answers every click", async () => {
  await fresh();
  // A paste the size of the limit and one byte more, as the browser hands it to the page.
  await page.evaluate(`(() => {
    const data = new DataTransfer();
    data.setData("text/plain", "a".repeat(64 * 1048576 + 1));
    const report = document.getElementById("report");
    report.focus();
    report.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  })()`);
  assert.equal(await status(), "Fehler: Der eingefügte Text ist größer als 64 MiB.");
  assert.equal(await value("report"), "");

  const big = join(scratch, "acht-mb.txt");
  writeFileSync(big, longReport(raidText, 8 << 20), "latin1");
  // Opens the report while clicking on the page until its post shows, and a little after;
  // returns, for each click the page answered, whether the post was still being made then. Work
  // done on the page's own thread would hold every click back until the post is in its field;
  // how long a click waits is a figure of bench/web.mjs, not of this test.
  async function openClicking() {
    await page.evaluate("document.getElementById('report-clear').click()");
    await page.evaluate(`window.clicksWhileMaking = [];
      if (!window.watching) {
        document.addEventListener("pointerdown",
          () => clicksWhileMaking.push(document.getElementById("post").value === ""), true);
      }
      window.watching = true`);
    const spot = await page.evaluate(`(() => {
      const r = document.querySelector(".banner h1").getBoundingClientRect();
      return { x: r.left + 5, y: r.top + 5 };
    })()`);
    await page.setFiles("#report-file", [big]);
    let after = 10;
    for (const end = Date.now() + 60000; after > 0;) {
      for (const type of ["mousePressed", "mouseReleased"]) {
        await page.send("Input.dispatchMouseEvent", { type, x: spot.x, y: spot.y, button: "left", clickCount: 1 });
      }
      if (await page.evaluate("document.getElementById('post').value !== ''")) --after;
      assert.ok(Date.now() < end, "the post of the 8 MB report");
      await new Promise((done) => setTimeout(done, 30));
    }
    return page.evaluate("clicksWhileMaking");
  }
  const answered = await openClicking();
  const whileMaking = answered.filter(Boolean).length;
  assert.ok(whileMaking >= 3 && answered.length > whileMaking,
    `${whileMaking} of ${answered.length} clicks answered while the post was being made`);
  // Done, the status line says what was done, no longer that it is working.
  assert.equal(await status(), "„acht-mb.txt“ ist geladen.");

  // The field shows a part, the whole is converted and copied.
  assert.equal(await value("post"), asField(cli("-s", shippedColours, "-t", defaultTpl, big)));
  const shown = await value("report");
  assert.ok(shown.length <= 10000 && shown.length > 5000, `${shown.length} characters shown`);
  assert.ok(asField(raidText.slice(0, 2000)).startsWith(shown.slice(0, 1000)));
  assert.match(await page.evaluate("document.querySelector('#report ~ .cut-note').textContent"),
    /^Das Feld zeigt die ersten [\d.]+ von [\d.]+ Zeichen; bearbeitet wird der ganze Bericht\./);
  await page.click("#report ~ .cut-note button");
  await page.waitFor("document.getElementById('status').textContent === 'Der ganze Text ist in der Zwischenablage.'", "the whole copied");
  assert.equal(await page.evaluate("navigator.clipboard.readText().then((t) => t.length)"),
    asField(readFileSync(big, "latin1")).length);
  // Cleared, the field is the user's again.
  await page.click("#report-clear");
  assert.deepEqual(await page.evaluate("[document.getElementById('report').readOnly, document.querySelector('#report ~ .cut-note').hidden]"), [false, true]);

  // The same 8 MB pasted with the keys, and a megabyte pasted where the page does not read the
  // clipboard itself (the browser's paste event alone): each arrives whole, its post made.
  const oneMb = join(scratch, "ein-mb.txt");
  writeFileSync(oneMb, longReport(raidText), "latin1");
  for (const [how, file] of [["keys", big], ["event", oneMb]]) {
    await page.click("#report-clear");
    await page.waitFor("document.getElementById('post').value === ''", "the post gone");
    const text = asField(readFileSync(file, "latin1"));
    if (how === "keys") {
      await page.evaluate(`navigator.clipboard.writeText(${JSON.stringify(text)})`);
      await page.evaluate("document.getElementById('report').focus()");
      for (const type of ["rawKeyDown", "keyUp"]) {
        await page.send("Input.dispatchKeyEvent", {
          type, key: "v", code: "KeyV", windowsVirtualKeyCode: 86, modifiers: 2, commands: type === "rawKeyDown" ? ["paste"] : [],
        });
      }
    } else {
      await page.evaluate(`(() => {
        const data = new DataTransfer();
        data.setData("text/plain", ${JSON.stringify(text)});
        const report = document.getElementById("report");
        report.focus();
        report.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
      })()`);
    }
    await page.waitFor("document.getElementById('post').value !== '' && !document.getElementById('convert').hasAttribute('aria-busy')", `the post of the ${how} paste`, 60000);
    assert.equal(await value("post"), asField(cli("-s", shippedColours, "-t", defaultTpl, file)), how);
    assert.equal(await status(), "", how);
    assert.equal(await page.evaluate("document.getElementById('report').readOnly"), true, how);
    await page.click("#report ~ .cut-note button");
    await page.waitFor("document.getElementById('status').textContent === 'Der ganze Text ist in der Zwischenablage.'", "the whole copied");
    assert.equal(await clipboard(), text, how);
  }
});

// Every button, link, box and file chooser: its box, its name, and the label beside it.
const targets = () => page.evaluate(`[...document.querySelectorAll("button, a[href], input[type=checkbox], input[type=radio], .file-button, select")]
  .filter((e) => e.checkVisibility())
  .map((e) => { const r = e.getBoundingClientRect(); return { what: e.outerHTML.slice(0, 60), width: r.width, height: r.height }; })`);
const box = (selector) => page.evaluate(`(() => {
  const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
})()`);

test("on a phone the command and the way to the post stay in view, with targets for a finger and no drop hint", async () => {
  await page.send("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  try {
    await fresh();
    assert.doesNotMatch(await page.evaluate("document.getElementById('report').placeholder"), /ziehen/);
    assert.doesNotMatch(await page.evaluate("document.getElementById('template').placeholder"), /ziehen/);
    await page.evaluate(`document.getElementById("report").value = ${JSON.stringify(asField(raidText))}`);
    // At the top, and with the report scrolled into the middle: the command bar at the bottom.
    for (const at of ["window.scrollTo(0, 0)", "document.getElementById('report').scrollIntoView({ block: 'center' })"]) {
      await page.evaluate(at);
      const command = await box("#convert");
      const link = await box(".to-post");
      assert.ok(command.top >= 0 && command.bottom <= 844 && link.bottom <= 844, at);
      assert.ok(command.top > (await box("#report")).top, at);
    }
    await page.evaluate("window.scrollTo(0, 0)");
    const before = await box("#convert");
    await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: before.left + 10, y: before.top + 10 }] });
    await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await page.waitFor("document.getElementById('status').textContent === 'Der Beitrag ist in der Zwischenablage.'", "the copy");
    // "Zum Beitrag" brings the post into view.
    const link = await box(".to-post");
    await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: link.left + 5, y: link.top + 5 }] });
    await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await page.waitFor("document.getElementById('post-section').getBoundingClientRect().top < 100", "the post in view");
    const post = await box("#post");
    assert.ok(post.top >= 0 && post.top < 844 - 100, `post at ${post.top}`);
    // There, at the page's end and back at the top, the bar with its status line stays whole
    // in view, and covers nothing at the page's end.
    for (const at of ["", "window.scrollTo(0, document.documentElement.scrollHeight)", "window.scrollTo(0, 0)"]) {
      if (at) await page.evaluate(at);
      const [bar, said] = [await box(".command"), await box("#status")];
      assert.ok(bar.top >= 0 && bar.bottom <= 844 + 0.5 && said.bottom <= bar.bottom, `${at}: bar ${bar.top}–${bar.bottom}`);
      assert.equal(await status(), "Der Beitrag ist in der Zwischenablage.", at);
    }
    await page.evaluate("window.scrollTo(0, document.documentElement.scrollHeight)");
    assert.ok((await box("footer")).bottom <= (await box(".command")).top + 0.5, "the page's end above the bar");

    // A refused "Einfügen" says what a finger does.
    await page.evaluate("navigator.clipboard.read = navigator.clipboard.readText = () => Promise.reject(new Error('nein'))");
    await page.evaluate("document.getElementById('paste').click()");
    await page.waitFor("document.getElementById('status').textContent.startsWith('Der Browser erlaubt')", "the refusal");
    assert.equal(await status(), "Der Browser erlaubt das Einfügen per Knopf nicht: bitte ins Feld lange tippen → Einfügen.");

    await page.evaluate("document.getElementById('colours-box').open = true");
    const small = (await targets()).filter((t) => t.width < 24 || t.height < 24);
    assert.deepEqual(small, []);
    assert.ok(await page.evaluate("document.documentElement.scrollWidth <= 390"));
  } finally {
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: false });
    await page.send("Emulation.clearDeviceMetricsOverride");
  }
});

test("on a 1366×768 desktop report, template and post stand side by side, the post in view", async () => {
  await page.send("Emulation.setDeviceMetricsOverride", { width: 1366, height: 768, deviceScaleFactor: 1, mobile: false });
  try {
    await fresh();
    await page.insertText("#report", asField(raidText));
    await page.click("#convert");
    await page.waitFor("document.getElementById('status').textContent === 'Der Beitrag ist in der Zwischenablage.'", "the copy");
    await page.evaluate("window.scrollTo(0, 0)");
    const [report, template, post] = [await box("#report"), await box("#template"), await box("#post")];
    assert.ok(report.right <= template.left && template.right <= post.left, "three columns");
    assert.ok(post.right <= 1366 && post.right > 1366 - 100, `the width used up to ${post.right}`);
    assert.ok(Math.abs(report.top - post.top) < 120, "side by side");
    assert.ok(post.top >= 0 && post.bottom <= 768, `post from ${post.top} to ${post.bottom}`);
    const command = await box("#convert");
    assert.ok(command.bottom <= 768, `command at ${command.bottom}`);
    // With a mouse and keys, a refused "Einfügen" names the keys.
    await page.evaluate("navigator.clipboard.read = navigator.clipboard.readText = () => Promise.reject(new Error('nein'))");
    await page.click("#paste");
    await page.waitFor("document.getElementById('status').textContent.startsWith('Der Browser erlaubt')", "the refusal");
    assert.equal(await status(), "Der Browser erlaubt das Einfügen per Knopf nicht: bitte mit Strg+V einfügen.");
  } finally {
    await page.send("Emulation.clearDeviceMetricsOverride");
  }
});

test("axe-core finds nothing serious, with the preview on the dark and on the light board; names are unique", async () => {
  await fresh();
  await page.send("Page.setBypassCSP", { enabled: true });  // for axe's own script only
  await page.reload();
  await page.evaluate(readFileSync(options.axe, "utf8"));
  // A post with every colour of the shipped zindral.ini in the preview, a warning in the status line.
  const everyColour = readFileSync(join(examples, "zindral.ini"), "latin1").match(/#[0-9A-Fa-f]{6}/g)
    .map((colour) => `[color=${colour}]Farbe ${colour}[/color] [b]fett[/b]`).join("\n");
  assert.ok(everyColour.length > 100);
  await page.evaluate(`document.getElementById("template").value = ${JSON.stringify(everyColour + "\n§Datum§ [quote]Zitat[/quote][code]Code[/code][url=https://example.org]Link[/url]")}`);
  await page.insertText("#report", asField(raidText.replace("12.345 Metall,", "12.3A5 Metall,")));
  await page.waitFor("document.querySelectorAll('#preview .bb-color').length > 10", "the preview");
  await page.waitFor("document.getElementById('status').classList.contains('warning')", "the warning");
  await page.evaluate("document.getElementById('colours-box').open = true");
  const serious = () => page.evaluate(`axe.run(document, { resultTypes: ["violations"] }).then((r) => r.violations
    .filter((v) => v.impact === "serious" || v.impact === "critical")
    .map((v) => v.id + ": " + v.nodes.slice(0, 3).map((n) => n.target.join(" ") + " " + n.failureSummary).join(" | ")))`);
  for (const [scheme, light] of [["light", false], ["light", true], ["dark", false], ["dark", true]]) {
    await page.send("Emulation.setEmulatedMedia", { features: [{ name: "prefers-color-scheme", value: scheme }] });
    if (await page.evaluate("document.getElementById('preview-light').checked") !== light) await page.click("#preview-light");
    assert.deepEqual(await serious(), [], `${scheme} page, ${light ? "light" : "dark"} board`);
  }
  // With the choices of several messages on show.
  await page.evaluate("document.getElementById('report').select()");
  await page.insertText("#report", asField(threeBattles(resolve(options.source, "tests", "data", "reports", "languages"))));
  await page.waitFor("document.getElementById('series').checkVisibility()", "the choices of several messages");
  assert.deepEqual(await serious(), [], "several messages");
  await page.send("Emulation.setEmulatedMedia", { features: [] });
  // The board's choice is kept.
  await page.reload();
  assert.equal(await page.evaluate("document.getElementById('preview-light').checked"), true);

  const { nodes } = await page.send("Accessibility.getFullAXTree", {});
  for (const role of ["button", "region"]) {
    const names = nodes.filter((n) => !n.ignored && n.role?.value === role).map((n) => n.name?.value);
    assert.deepEqual(names.filter((name, i) => names.indexOf(name) !== i), [], role);
  }
  await page.send("Page.setBypassCSP", { enabled: false });
});
