// The web page in headless chromium, driven as a user would: paste or drop a report, click,
// read the post, the preview and the clipboard; import, change and export a zindral.ini; keep a
// template in the browser across a reload. Every post is compared with zindral-cli's.
//   node page_test.mjs --site DIR --cli ZINDRAL-CLI --source CHECKOUT --chromium BROWSER

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import test from "node:test";
import { parseArgs } from "node:util";

import { launch, openPage, serve } from "./browser.mjs";
import { battle, harvestGerman, longReport, threeBattles } from "./reports.mjs";

const { values: options } = parseArgs({
  options: {
    site: { type: "string" }, cli: { type: "string" }, source: { type: "string" },
    chromium: { type: "string", default: "/usr/bin/chromium" },
  },
});
const data = resolve(options.source, "tests", "data");
const examples = resolve(options.source, "examples");
const shippedColours = join(examples, "zindral.ini");
const raid = join(data, "reports", "raid.txt");
const raidText = readFileSync(raid, "latin1");  // Windows-1252, read as latin1

const scratch = mkdtempSync(join(tmpdir(), "zindral-web-page-"));
const server = await serve(resolve(options.site));
const browser = await launch(options.chromium);
const page = await openPage(browser);

// No script error and no console.error on the page, in any test; each test answers for its own.
test.afterEach(() => {
  assert.deepEqual(page.errors.splice(0), []);
});

test.after(async () => {
  await browser.close();
  await server.close();
  rmSync(scratch, { recursive: true, force: true });
});

// zindral-cli's output as the page's text fields hold it: LF line ends.
const cli = (...args) => execFileSync(options.cli, args, { maxBuffer: 1 << 28 }).toString("utf8");
const asField = (text) => text.replace(/\r\n/g, "\n");

const value = (id) => page.evaluate(`document.getElementById(${JSON.stringify(id)}).value`);
const status = () => page.evaluate("document.getElementById('status').textContent");

// Clicks the main button and waits for its post.
async function convert() {
  await page.evaluate("document.getElementById('post').value = ''");
  await page.click("#convert");
  await page.waitFor("document.getElementById('post').value !== '' && !document.getElementById('convert').hasAttribute('aria-busy')", "the post");
}

// Picks an entry of the template list as a user would: "shipped:NAME", "stored:NAME".
async function chooseTemplate(entry) {
  await page.evaluate(`(() => {
    const list = document.getElementById("template-choice");
    list.value = ${JSON.stringify(entry)};
    list.dispatchEvent(new Event("change"));
  })()`);
}

async function fresh() {
  await page.goto(server.url);
  await page.evaluate("localStorage.clear()");
  await page.reload();
}
// For a test of posts of one template whatever the report's language.
const byLanguageOff = () => page.evaluate(`(() => {
  const box = document.getElementById("template-by-language");
  if (box.checked) box.click();
})()`);

// Downloads land in the scratch folder under the browser's id for them.
const downloads = new Map();
browser.on("Browser.downloadProgress", (event) => {
  if (event.state === "completed") downloads.set(event.guid, join(scratch, event.guid));
});
async function download(selector) {
  const begun = new Promise((resolve) => browser.on("Browser.downloadWillBegin", resolve));
  await page.click(selector);
  const { guid, suggestedFilename } = await begun;
  const end = Date.now() + 10000;
  while (!downloads.has(guid)) {
    if (Date.now() > end) throw new Error("download did not finish");
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return { name: suggestedFilename, bytes: readFileSync(downloads.get(guid)) };
}

await browser.send("Browser.setDownloadBehavior", { behavior: "allowAndName", downloadPath: scratch, eventsEnabled: true });
await browser.send("Browser.grantPermissions", {
  origin: server.url.replace(/\/$/, ""), permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"],
});
await page.send("Emulation.setFocusEmulationEnabled", { enabled: true });

test("a pasted report gives zindral-cli's post, on the clipboard too, and its preview", async () => {
  await fresh();
  assert.equal(await value("template-choice"), "shipped:default.tpl");
  const version = cli("--version").trim().replace(/^zindral-cli /, "");
  assert.equal(await page.evaluate("document.title"), "Zindral - " + version);
  assert.equal(await page.evaluate("document.getElementById('about-version').textContent"), version);
  // No made-up contact: the about box names no mail address.
  assert.doesNotMatch(await page.evaluate("document.getElementById('about').textContent"), /\S@\S/);
  await page.insertText("#report", asField(raidText));
  await convert();

  const expected = asField(cli("-s", shippedColours, "-t", join(examples, "default.tpl"), raid));
  assert.equal(await value("post"), expected);
  assert.equal(await page.evaluate("navigator.clipboard.readText()"), expected);
  assert.equal(await value("condensed"), asField(cli("-s", shippedColours, "-c", raid)));
  assert.equal(await status(), "Der Beitrag ist in der Zwischenablage.");
  // "Beitrag kopieren" puts the same text there again.
  await page.evaluate("navigator.clipboard.writeText('')");
  await page.evaluate("document.getElementById('status').textContent = ''");
  await page.click("#post-copy");
  await page.waitFor("document.getElementById('status').textContent !== ''", "the message");
  assert.equal(await page.evaluate("navigator.clipboard.readText()"), expected);
  assert.equal(await status(), "Der Beitrag ist in der Zwischenablage.");
  // The report and the template stay for the next run.
  assert.equal(await value("report"), asField(raidText));

  const preview = await page.evaluate(`(() => {
    const p = document.getElementById("preview");
    return { text: p.innerText, coloured: p.querySelectorAll("[style*=color]").length };
  })()`);
  assert.match(preview.text, /Kampfbericht vom 11-25, 14:39:26 Uhr: Tarvok, Miral vs. Keldor/);
  assert.doesNotMatch(preview.text, /\[\/?(color|b|size)/);
  assert.ok(preview.coloured > 5, "coloured units in the preview");
});

test("a report takes the template of its language, and the status line speaks of the post on screen alone", async () => {
  await fresh();
  const languages = join(data, "reports", "languages");
  const copied = "Der Beitrag ist in der Zwischenablage.";
  // Failing, it says what the line and the list showed.
  const statusIs = (text) => page.waitFor(`document.getElementById("status").textContent === ${JSON.stringify(text)}`, text)
    .catch(async (error) => { throw new Error(`${error.message}; shown: ${await status()} / ${await value("template-choice")}`); });
  const postOf = (language, template) =>
    asField(cli("-s", shippedColours, "-t", join(examples, template), join(languages, language + "-raid.txt")));
  async function paste(language) {
    await page.evaluate("document.getElementById('report').select()");
    await page.insertText("#report", asField(readFileSync(join(languages, language + "-raid.txt"), "utf8")));
  }
  // Each language's shipped template, said; the copy of the post before is no longer spoken of.
  for (const [language, template, said] of [
    ["en", "english.tpl", "Bericht auf Englisch erkannt. Vorlage english.tpl für den englischen Bericht."],
    ["ru", "russkij.tpl", "Bericht auf Russisch erkannt. Vorlage russkij.tpl für den russischen Bericht."],
    ["fr", "francais.tpl", "Bericht auf Französisch erkannt. Vorlage francais.tpl für den französischen Bericht."],
    ["it", "italiano.tpl", "Bericht auf Italienisch erkannt. Vorlage italiano.tpl für den italienischen Bericht."],
    ["es", "espanol.tpl", "Bericht auf Spanisch erkannt. Vorlage espanol.tpl für den spanischen Bericht."],
    ["de", "default.tpl", "Vorlage default.tpl für den deutschen Bericht."],
  ]) {
    await paste(language);
    await statusIs(said);
    assert.equal(await value("template-choice"), "shipped:" + template, language);
    assert.equal(await value("post"), postOf(language, template), language);
    await convert();
    assert.equal(await status(), copied + " " + said, language);
    assert.equal(await page.evaluate("navigator.clipboard.readText()"), postOf(language, template), language);
  }

  // Chosen while an English report is shown: English reports take it from then on.
  await paste("en");
  await statusIs("Bericht auf Englisch erkannt. Vorlage english.tpl für den englischen Bericht.");
  await chooseTemplate("shipped:kurz.tpl");
  await paste("de");
  // The same post as copied last: the clipboard holds it still.
  await statusIs(copied + " Vorlage default.tpl für den deutschen Bericht.");
  await paste("en");
  await statusIs("Bericht auf Englisch erkannt. Vorlage kurz.tpl für den englischen Bericht.");
  assert.equal(await value("post"), postOf("en", "kurz.tpl"));

  // An edited template is kept, and the status line says which one would fit.
  await page.evaluate("document.getElementById('template').setSelectionRange(0, 0)");
  await page.insertText("#template", "Eigene Zeile\n");
  await paste("ru");
  await statusIs("Bericht auf Russisch erkannt. Vorlage russkij.tpl würde zum russischen Bericht passen.");
  assert.equal(await value("template-choice"), "own:");
  assert.match(await value("post"), /^Eigene Zeile\n/);

  // Switched off (and so after a reload): the template stays; a German report is told of
  // one made for another language.
  await chooseTemplate("shipped:english.tpl");
  await byLanguageOff();
  await page.reload();
  assert.equal(await page.evaluate("document.getElementById('template-by-language').checked"), false);
  await paste("de");
  await statusIs("Vorlage default.tpl würde zum deutschen Bericht passen.");
  assert.equal(await value("template-choice"), "shipped:english.tpl");
  assert.equal(await value("post"), postOf("de", "english.tpl"));
});

test("every shipped template chosen from the list gives zindral-cli's post", async () => {
  await fresh();
  await page.insertText("#report", asField(raidText));
  for (const name of readdirSync(examples).filter((n) => n.endsWith(".tpl"))) {
    await chooseTemplate("shipped:" + name);
    await convert();
    assert.equal(await value("post"), asField(cli("-s", shippedColours, "-t", join(examples, name), raid)), name);
  }
});

test("keyboard alone: Ctrl+Enter in the report field runs the command", async () => {
  await fresh();
  const small = join(data, "reports", "small.txt");
  await page.insertText("#report", asField(readFileSync(small, "latin1")));
  await page.evaluate("navigator.clipboard.writeText('')");
  await page.key("Enter", "Enter", 13, 2 /* Ctrl */);
  // The post itself comes live; the key copies it.
  await page.waitFor("document.getElementById('status').textContent === 'Der Beitrag ist in der Zwischenablage.'", "the copy");
  const expected = asField(cli("-s", shippedColours, "-t", join(examples, "default.tpl"), small));
  assert.equal(await value("post"), expected);
  assert.equal(await page.evaluate("navigator.clipboard.readText()"), expected);
});

test("a report file dropped on the report field is read as zindral-cli reads it", async () => {
  await fresh();
  // Windows-1252 with CR-only line ends.
  const file = join(data, "reports", "small-cr.txt");
  const box = await page.evaluate(`(() => {
    const r = document.getElementById("report").getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  })()`);
  const drag = { items: [], files: [file], dragOperationsMask: 1 };
  for (const type of ["dragEnter", "dragOver", "drop"]) {
    await page.send("Input.dispatchDragEvent", { type, x: box.x, y: box.y, data: drag });
  }
  await page.waitFor("document.getElementById('report').value !== ''", "the dropped report");
  await convert();
  assert.equal(await value("post"), asField(cli("-s", shippedColours, "-t", join(examples, "default.tpl"), file)));
});

// The Discord parts on the page: [{ label, text, button }].
const shownParts = () => page.evaluate(`[...document.querySelectorAll("#discord-parts li")].map((item) => ({
  label: item.querySelector("label").textContent,
  text: item.querySelector("textarea").value,
  button: item.querySelector("button").textContent,
}))`);
const shown = (id) => page.evaluate(`document.getElementById(${JSON.stringify(id)}).checkVisibility()`);

test("for Discord the post comes in parts of at most 2,000 characters, each copied on its own", async () => {
  await fresh();
  await page.insertText("#report", asField(raidText));
  // The default post three times over: too long for one message.
  const tpl = readFileSync(join(examples, "default.tpl"), "latin1");
  await page.evaluate(`document.getElementById("template").value = ${JSON.stringify(asField(tpl).repeat(3))}`);
  await page.click('input[name="variant"][value="markdown"]');
  assert.equal(await page.evaluate("document.getElementById('post-label').textContent"), "Beitrag (Discord)");
  assert.deepEqual([await shown("post"), await shown("post-copy"), await shown("discord")], [false, false, true]);
  await convert();
  await page.waitFor("document.querySelectorAll('#discord-parts li').length > 0", "the parts");

  const parts = await shownParts();
  assert.ok(parts.length >= 3, `${parts.length} parts`);
  parts.forEach((part, i) => {
    assert.equal(part.label, `Teil ${i + 1} von ${parts.length}`);
    assert.equal(part.button, `Teil ${i + 1} kopieren`);
    assert.ok([...part.text].length <= 2000, part.label);
    assert.doesNotMatch(part.text, /\[\/?(b|u|color|size)\b/, part.label);
  });
  // Together they hold the post's text: every listing line of the BBCode post.
  const line = /Angreifer Tarvok \(1:234:5\)/g;
  const joined = parts.map((part) => part.text).join("\n");
  assert.equal(joined.match(line).length, (await value("post")).match(line).length);
  // The command copies the first part.
  assert.equal(await status(), `Teil 1 von ${parts.length} kopiert.`);
  assert.equal(await page.evaluate("navigator.clipboard.readText()"), parts[0].text);

  await page.click("#discord-parts li:nth-child(2) button");
  await page.waitFor(`document.getElementById('status').textContent === 'Teil 2 von ${parts.length} kopiert.'`, "the message");
  assert.equal(await page.evaluate("navigator.clipboard.readText()"), parts[1].text);

  // Coloured: one ansi block per part, made from the same post without running it again.
  await page.click('input[name="variant"][value="ansi"]');
  await page.waitFor("document.getElementById('discord-parts').textContent.startsWith('Teil 1')" +
                     " && document.querySelector('#part-1').value.startsWith('```ansi')", "the coloured parts");
  for (const part of await shownParts()) {
    assert.match(part.text, /^```ansi\n[^]*\n```$/);
    assert.ok([...part.text].length <= 2000, part.label);
  }

  // The choice survives a reload; back on BBCode the command copies the post as before.
  await page.reload();
  assert.equal(await page.evaluate("document.querySelector('input[name=variant]:checked').value"), "ansi");
  assert.deepEqual([await shown("post"), await shown("discord"), await shown("discord-empty")], [false, true, true]);
  await page.click('input[name="variant"][value="bbcode"]');
  assert.deepEqual([await shown("post"), await shown("post-copy"), await shown("discord")], [true, true, false]);
  await page.insertText("#report", asField(raidText));
  await convert();
  const expected = asField(cli("-s", shippedColours, "-t", join(examples, "default.tpl"), raid));
  assert.equal(await page.evaluate("navigator.clipboard.readText()"), expected);
  assert.equal(await status(), "Der Beitrag ist in der Zwischenablage.");
});

test("Koordinaten verbergen makes the post anew without them, and goes into the zindral.ini", async () => {
  await fresh();
  const listing = /^(Angreifer|Verteidiger) \S+ \(\d+:\d+:\d+\)$/m;
  const defaultTpl = join(examples, "default.tpl");
  await page.insertText("#report", asField(raidText));
  await convert();
  assert.match(await value("post"), listing);

  await page.click("#hide-coords");
  await page.waitFor("document.getElementById('status').textContent === 'Der Beitrag ist neu erstellt, ohne Koordinaten.'", "the new post");
  assert.equal(await value("post"), asField(cli("-s", shippedColours, "--ohne-koordinaten", "-t", defaultTpl, raid)));
  assert.doesNotMatch(await value("post"), listing);

  await page.reload();
  assert.equal(await page.evaluate("document.getElementById('hide-coords').checked"), true);
  await page.evaluate("document.getElementById('colours-box').open = true");
  const saved = await download("#settings-export");
  assert.match(saved.bytes.toString("latin1"), /^OhneKoordinaten=1\r$/m);
  const exported = join(scratch, "ohne-koordinaten.ini");
  writeFileSync(exported, saved.bytes);
  await page.insertText("#report", asField(raidText));
  await convert();
  assert.equal(await value("post"), asField(cli("-s", exported, "-t", defaultTpl, raid)));

  // The shipped colours leave the switch as it is; a file without it switches it off.
  await page.click("#settings-reset");
  await page.waitFor("document.getElementById('status').textContent === 'Die mitgelieferten Farben gelten wieder.'", "the shipped colours");
  assert.equal(await page.evaluate("document.getElementById('hide-coords').checked"), true);
  await page.setFiles("#settings-import", [join(data, "web", "kommentare.ini")]);
  await page.waitFor("!document.getElementById('hide-coords').checked", "the imported file's switch");
});

test("several messages pasted make one post; Hauptkampf and Treibstoff show for them alone", async () => {
  await fresh();
  await byLanguageOff();
  const languages = join(data, "reports", "languages");
  const three = threeBattles(languages);
  const two = [battle(languages, "en-raid"), battle(languages, "fr-draw")].join("\r\n");
  writeFileSync(join(scratch, "drei.txt"), three);
  writeFileSync(join(scratch, "zwei.txt"), two);
  const post = (name, ...args) => asField(cli("-s", shippedColours, "-t", join(examples, "default.tpl"), ...args, join(scratch, name)));
  const postIs = (text, what) => page.waitFor(`document.getElementById("post").value === ${JSON.stringify(text)}`, what);
  const statusIs = (text) => page.waitFor(`document.getElementById("status").textContent === ${JSON.stringify(text)}`, text);
  const found = "3 Kampfberichte und 2 Recyclerberichte erkannt, Hauptkampf ";
  const english = " Bericht auf Englisch erkannt.";

  assert.equal(await shown("series"), false);
  await page.insertText("#report", asField(three));
  await postIs(post("drei.txt"), "the post of three battles");
  assert.equal(await shown("series"), true);
  assert.deepEqual(await page.evaluate(`[...document.getElementById("main-battle").options].map((o) => o.text)`),
    ["automatisch (größter Schaden)", "Kampf 1: 03-14 21:07:55", "Kampf 2: 09-09 09:09:19", "Kampf 3: 11-02 06:45:10"]);
  await statusIs(found + "11-02 06:45:10." + english);
  await convert();
  assert.equal(await status(), "Der Beitrag ist in der Zwischenablage. " + found + "11-02 06:45:10." + english);
  assert.equal(await page.evaluate("navigator.clipboard.readText()"), post("drei.txt"));

  // Another main battle, then the fuel: the post follows.
  await page.evaluate(`(() => {
    const list = document.getElementById("main-battle");
    list.value = "1";
    list.dispatchEvent(new Event("change"));
  })()`);
  assert.notEqual(post("drei.txt", "--haupt", "1"), post("drei.txt"));
  await postIs(post("drei.txt", "--haupt", "1"), "the post of the first battle");
  await statusIs(found + "03-14 21:07:55.");
  await page.insertText("#fuel", "15.000");
  await postIs(post("drei.txt", "--haupt", "1", "--treibstoff", "15.000"), "the post with the fuel");

  // Other battles: the main one by damage again (the first would be fr-draw), the fuel kept.
  await page.evaluate("document.getElementById('report').select()");
  await page.insertText("#report", asField(two));
  await postIs(post("zwei.txt", "--treibstoff", "15.000"), "the post of two battles");
  assert.deepEqual([await value("main-battle"), await value("fuel")], ["", "15.000"]);

  // Fuel that is no number: said, and nothing copied.
  await page.evaluate("document.getElementById('fuel').select()");
  await page.insertText("#fuel", "15,5");
  const badFuel = "Keine Zahl bei Treibstoff: bitte wie 15000 oder 15.000 schreiben.";
  const foundTwo = "2 Kampfberichte erkannt, Hauptkampf 11-02 06:45:10." + english;
  await statusIs(badFuel + " " + foundTwo);
  assert.equal(await page.evaluate("document.getElementById('fuel').getAttribute('aria-invalid')"), "true");
  await page.evaluate("navigator.clipboard.writeText('vorher')");
  await page.click("#convert");
  await statusIs(badFuel + " Nichts kopiert. " + foundTwo);
  assert.equal(await page.evaluate("navigator.clipboard.readText()"), "vorher");

  // One report: the choices hide, and go back to their defaults.
  await page.evaluate("document.getElementById('report').select()");
  await page.insertText("#report", asField(raidText));
  await postIs(asField(cli("-s", shippedColours, "-t", join(examples, "default.tpl"), raid)), "the one report's post");
  assert.equal(await shown("series"), false);
  assert.deepEqual([await value("main-battle"), await value("fuel")], ["", ""]);
});

test("several report files, picked at once or dropped together, give zindral-cli's post of those files", async () => {
  const languages = join(data, "reports", "languages");
  // Each file in its own encoding: UTF-8, Windows-1252, ASCII.
  const harvest = join(scratch, "ernte.txt");
  writeFileSync(harvest, harvestGerman, "latin1");
  const files = [join(languages, "fr-draw.txt"), harvest, join(languages, "en-raid.txt")];
  const expected = asField(cli("-s", shippedColours, "-t", join(examples, "default.tpl"), ...files));
  const found = "2 Kampfberichte und 1 Recyclerbericht erkannt, Hauptkampf 11-02 06:45:10. Bericht auf Englisch erkannt.";
  const loaded = "„fr-draw.txt“, „ernte.txt“ und „en-raid.txt“ sind geladen. ";
  for (const how of ["picked", "dropped"]) {
    await fresh();
    await byLanguageOff();
    if (how === "picked") {
      await page.setFiles("#report-file", files);
    } else {
      const box = await page.evaluate(`(() => {
        const r = document.getElementById("report").getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      })()`);
      for (const type of ["dragEnter", "dragOver", "drop"]) {
        await page.send("Input.dispatchDragEvent", { type, x: box.x, y: box.y, data: { items: [], files, dragOperationsMask: 1 } });
      }
    }
    await page.waitFor(`document.getElementById("post").value === ${JSON.stringify(expected)}`, `the post of the files ${how}`);
    await page.waitFor(`document.getElementById("status").textContent === ${JSON.stringify(loaded + found)}`, how);
  }
});

test("a zindral.ini with comments is imported, changed on the page and exported whole", async () => {
  await fresh();
  const imported = join(data, "web", "kommentare.ini");
  const original = readFileSync(imported);
  await page.setFiles("#settings-import", [imported]);
  await page.waitFor("document.getElementById('colour-0').value === '#00C000'", "the imported colours");
  assert.equal(await value("colour-22"), "#C0C0C0");  // Mond
  assert.equal(await page.evaluate("document.getElementById('colour-none-28').checked"), true);  // Beute Metall
  assert.equal(await value("colour-1"), "#000000");  // no section: the default

  // Unchanged, the file comes back byte for byte.
  let saved = await download("#settings-export");
  assert.equal(saved.name, "zindral.ini");
  assert.ok(saved.bytes.equals(original));

  // Mond typed anew, "keine Farbe" for Spio, a colour for Beute Metall again.
  await page.evaluate("document.getElementById('colours-box').open = true");
  await page.evaluate("document.getElementById('colour-22').select()");
  await page.insertText("#colour-22", "#123456");
  await page.key("Tab", "Tab", 9);
  await page.waitFor("document.getElementById('colour-pick-22').value === '#123456'", "the changed colour");
  await page.click("#colour-none-8");
  await page.waitFor("document.getElementById('colour-8').value === ''", "Spio without colour");
  await page.click("#colour-none-28");
  await page.waitFor("document.getElementById('colour-28').value === '#000000'", "Beute Metall coloured");

  saved = await download("#settings-export");
  const expected = original.toString("latin1")
    .replace("[Mond]\r\ncolor=#C0C0C0", "[Mond]\r\ncolor=#123456")
    .replace("[Beute Metall]\r\ncolor=\r\n", "[Beute Metall]\r\ncolor=#000000\r\n") + "[Spio]\r\ncolor=\r\n";
  assert.equal(saved.bytes.toString("latin1"), expected);

  // The page's post with these colours is zindral-cli's with the exported file, after a reload.
  const exported = join(scratch, "exported.ini");
  writeFileSync(exported, saved.bytes);
  await page.reload();
  assert.equal(await value("colour-22"), "#123456");
  await page.insertText("#report", asField(raidText));
  await convert();
  assert.equal(await value("post"), asField(cli("-s", exported, "-t", join(examples, "default.tpl"), raid)));

  await page.evaluate("document.getElementById('colours-box').open = true");
  await page.click("#settings-reset");
  await page.waitFor("document.getElementById('colour-0').value === '#3A9AD9'", "the shipped colours");
});

test("colours changed quickly one after another are all kept", async () => {
  await fresh();
  await page.evaluate("document.getElementById('colours-box').open = true");
  // All go out before the worker answers the first.
  await page.evaluate(`(() => {
    for (const [slot, colour] of [[2, "#111111"], [3, "#222222"], [2, "#333333"], [4, "#444444"]]) {
      const field = document.getElementById("colour-" + slot);
      field.value = colour;
      field.dispatchEvent(new Event("change"));
    }
  })()`);
  await page.waitFor("atob(localStorage.getItem('zindral.ini') || '').includes('#444444')", "the last change kept");
  await page.reload();
  assert.deepEqual(await page.evaluate("[2, 3, 4].map((slot) => document.getElementById('colour-' + slot).value)"),
    ["#333333", "#222222", "#444444"]);
});

test("a file past the program's size limit for its kind is refused", async () => {
  await fresh();
  const big = join(scratch, "riesig.ini");
  writeFileSync(big, Buffer.alloc((1 << 20) + 1, "; Kommentar\r\n"));
  await page.setFiles("#settings-import", [big]);
  await page.waitFor("document.getElementById('status').textContent !== ''", "the message");
  assert.equal(await status(), "Fehler: „riesig.ini“ ist größer als 1 MiB.");
  assert.equal(await value("colour-0"), "#3A9AD9");
});

test("a template kept in the browser under a name survives a reload", async () => {
  await fresh();
  const own = "[b]§Sieger_der§[/b] am §Datum§ – Beute: §Beute_Metall§\n§Wenn Mondentstehung§Mond!§Wenn Ende§\n";
  await page.click("#template-clear");
  await page.insertText("#template", own);
  assert.equal(await value("template-choice"), "own:");
  await page.insertText("#template-name", "Mein Überfall");
  await page.click("#template-store");
  assert.equal(await status(), "Vorlage „Mein Überfall“ ist im Browser gespeichert.");

  // Something else in the field, then back after the reload.
  await chooseTemplate("shipped:kurz.tpl");
  await page.reload();
  assert.equal(await value("template-choice"), "shipped:kurz.tpl");
  assert.ok(await page.evaluate("[...document.getElementById('template-choice').options].some(o => o.value === 'stored:Mein Überfall')"));
  await chooseTemplate("stored:Mein Überfall");
  assert.equal(await value("template"), own);
  await page.reload();
  assert.equal(await value("template-choice"), "stored:Mein Überfall");
  assert.equal(await value("template"), own);

  const tpl = join(scratch, "own.tpl");
  writeFileSync(tpl, own.replace(/\n/g, "\r\n"), "utf8");
  await page.insertText("#report", asField(raidText));
  await convert();
  assert.equal(await value("post"), asField(cli("-s", shippedColours, "-t", tpl, raid)));

  await page.click("#template-forget");
  await page.reload();
  assert.ok(!(await page.evaluate("[...document.getElementById('template-choice').options].some(o => o.value.startsWith('stored:'))")));
});

test("a phone's width needs no sideways scrolling, light or dark", async () => {
  for (const scheme of ["light", "dark"]) {
    await page.send("Emulation.setDeviceMetricsOverride", { width: 360, height: 740, deviceScaleFactor: 2, mobile: true });
    await page.send("Emulation.setEmulatedMedia", { features: [{ name: "prefers-color-scheme", value: scheme }] });
    await page.reload();
    await page.evaluate("document.getElementById('colours-box').open = true");
    // With the post for Discord in parts on show, and the choices of several messages, too.
    await chooseTemplate("shipped:default.tpl");
    await page.click('input[name="variant"][value="ansi"]');
    await page.evaluate(`document.getElementById("report").value = ${JSON.stringify(asField(threeBattles(join(data, "reports", "languages"))))}`);
    await convert();
    await page.waitFor("document.querySelectorAll('#discord-parts li').length > 0", "the parts");
    assert.ok(await shown("series"), scheme);
    assert.ok(await page.evaluate("document.documentElement.scrollWidth <= 360"), scheme);
    assert.ok(await page.evaluate(`[...document.querySelectorAll(".variant label, .check, #discord-parts button, #series > *")]
      .every((e) => e.getBoundingClientRect().right <= 360)`), scheme);
  }
  await page.send("Emulation.clearDeviceMetricsOverride");
  await page.send("Emulation.setEmulatedMedia", { features: [] });
});

// Last: the browser takes seconds to lay out a megabyte in a text field, and brings it back on
// every reload.
test("a report of a megabyte gives zindral-cli's post", async () => {
  await fresh();
  const long = longReport(raidText);
  const file = join(scratch, "long.txt");
  writeFileSync(file, long, "latin1");
  await page.evaluate(`document.getElementById("report").value = ${JSON.stringify(asField(long))}`);
  await convert();
  assert.equal(await value("post"), asField(cli("-s", shippedColours, "-t", join(examples, "default.tpl"), file)));
});
