// The web page as an app in headless chromium: installable, working without the server, taking
// an update only at the next start; the preview saved as a picture and as a page; and the small
// things that went wrong once (a template named "__proto__", an edit right before a reload, a
// zindral.ini chosen before the core had loaded, an old error in the status line).
//   node app_test.mjs --site DIR --cli ZINDRAL-CLI --source CHECKOUT --chromium BROWSER

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, relative, resolve } from "node:path";
import test from "node:test";
import { parseArgs } from "node:util";

import { launch, openPage, serve } from "./browser.mjs";

const { values: options } = parseArgs({
  options: {
    site: { type: "string" }, cli: { type: "string" }, source: { type: "string" },
    chromium: { type: "string", default: "/usr/bin/chromium" },
  },
});
const site = resolve(options.site);
const data = resolve(options.source, "tests", "data");
const examples = resolve(options.source, "examples");
const shippedColours = join(examples, "zindral.ini");
const raid = join(data, "reports", "raid.txt");
const raidText = readFileSync(raid, "latin1");

const scratch = mkdtempSync(join(tmpdir(), "zindral-web-app-"));
const browser = await launch(options.chromium);
// Each test serves the site on a port of its own: an origin of its own, with no service worker
// and nothing kept from another test.
const servers = [];
async function serveSite(folder = site, before = undefined) {
  const server = await serve(folder, before);
  servers.push(server);
  return server;
}
const pages = [];
async function newPage() {
  const page = await openPage(browser);
  pages.push(page);
  await page.send("Emulation.setFocusEmulationEnabled", { enabled: true });
  return page;
}
// A tab in the background is drawn seldom, and a screenshot of it waits: the tabs of a test of
// their own are closed at its end.
async function closePages(...closing) {
  const { targetInfos } = await browser.send("Target.getTargets");
  for (const page of closing) {
    assert.deepEqual(page.errors.splice(0), []);
    pages.splice(pages.indexOf(page), 1);
    if (targetInfos.some((t) => t.targetId === page.targetId)) {
      await browser.send("Target.closeTarget", { targetId: page.targetId });
    }
  }
}

test.afterEach(() => {
  for (const page of pages) assert.deepEqual(page.errors.splice(0), []);
});

test.after(async () => {
  await browser.close();
  for (const server of servers) await server.close();
  rmSync(scratch, { recursive: true, force: true });
});

const cli = (...args) => execFileSync(options.cli, args, { maxBuffer: 1 << 28 });
const asField = (text) => text.replace(/\r\n/g, "\n");

// Every file of the site but the service worker itself, as the paths under the site.
function siteFiles(folder) {
  const files = [];
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      if (entry.isDirectory()) walk(join(dir, entry.name));
      else files.push(relative(folder, join(dir, entry.name)).split("\\").join("/"));
    }
  };
  walk(folder);
  return files.filter((file) => file !== "sw.js").sort();
}

// A PNG's size, from its header.
const pngSize = (bytes) => ({ width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) });

// The page under control of its service worker, with every file in its cache.
async function controlled(page) {
  await page.waitFor("navigator.serviceWorker.controller !== null", "the service worker to control the page");
  await page.evaluate("navigator.serviceWorker.ready");
}

async function convert(page) {
  await page.evaluate("document.getElementById('post').value = ''");
  await page.click("#convert");
  await page.waitFor("document.getElementById('post').value !== '' && !document.getElementById('convert').hasAttribute('aria-busy')", "the post");
}

// The tests from the saving on share one page on a server of their own.
const server = await serveSite();
const page = await newPage();
await browser.send("Browser.grantPermissions", {
  origin: server.url.replace(/\/$/, ""), permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"],
});
const downloads = new Map();
browser.on("Browser.downloadProgress", (event) => {
  if (event.state === "completed") downloads.set(event.guid, join(scratch, event.guid));
});
await browser.send("Browser.setDownloadBehavior", { behavior: "allowAndName", downloadPath: scratch, eventsEnabled: true });
async function download(page, selector) {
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

test("installable: the manifest in German with its icons, a favicon, a service worker that controls the page", async () => {
  const server = await serveSite();
  const page = await newPage();
  await page.goto(server.url);

  const { url, errors, data: text } = await page.send("Page.getAppManifest");
  assert.equal(url, server.url + "manifest.webmanifest");
  assert.deepEqual(errors, []);
  const manifest = JSON.parse(text);
  assert.equal(manifest.lang, "de");
  assert.equal(manifest.short_name, "Zindral");
  assert.match(manifest.name, /^Zindral – Kampfbericht als Forenbeitrag$/);
  assert.match(manifest.description, /OGame-Kampfbericht.*Forenbeitrag/);
  assert.equal(manifest.display, "standalone");
  assert.equal(manifest.start_url, "./");
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  // Each PNG is the size it claims, and 192 and 512 are there.
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    assert.equal(icon.type, "image/png");
    assert.deepEqual(pngSize(readFileSync(join(site, icon.src))), { width: size, height: size });
  }
  assert.equal(await page.evaluate(`fetch(document.querySelector("link[rel=icon]").href)
    .then((r) => r.ok && r.headers.get("content-type"))`), "image/svg+xml");

  await controlled(page);
  // Chromium's own verdict: nothing keeps the page from being installed.
  const { installabilityErrors } = await page.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);

  // One cache, named by the release and the build, holding every file of the site.
  const version = cli("--version").toString().trim().split(" ").pop();
  const cached = await page.evaluate(`(async () => {
    const names = await caches.keys();
    const cache = await caches.open(names[0]);
    return { names, files: (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort() };
  })()`);
  assert.equal(cached.names.length, 1);
  assert.match(cached.names[0], new RegExp(`^zindral-${version.replace(/\./g, "\\.")}-[0-9a-f]{16}$`));
  assert.deepEqual(cached.files, siteFiles(site));
  await closePages(page);
});

test("without the server: a reload, a new start and a conversion work from the cache", async () => {
  const server = await serveSite();
  const page = await newPage();
  await page.goto(server.url);
  await controlled(page);
  await server.close();
  assert.equal(await page.evaluate(`fetch("index.html", { cache: "no-store" }).then(() => "served", () => "offline")`), "served");

  await page.reload();
  await page.insertText("#report", asField(raidText));
  await convert(page);
  assert.equal(await page.evaluate("document.getElementById('post').value"),
    asField(cli("-s", shippedColours, "-t", join(examples, "default.tpl"), raid).toString()));

  // As from the home screen: a new tab at the manifest's start address.
  const started = await newPage();
  await started.goto(server.url);
  assert.equal(await started.evaluate("document.getElementById('template-choice').value"), "shipped:default.tpl");
  await closePages(page, started);
});

test("a new version of the page waits for the next start, never replacing the one in use", async () => {
  const folder = join(scratch, "site");
  cpSync(site, folder, { recursive: true });
  const server = await serveSite(folder);
  const page = await newPage();
  await page.goto(server.url);
  await controlled(page);
  const title = await page.evaluate("document.title");

  // A new build: another page and so another version in the service worker.
  writeFileSync(join(folder, "index.html"), readFileSync(join(folder, "index.html"), "utf8").replace(/<title>[^<]*/, "<title>Zindral - neu"));
  const worker = readFileSync(join(folder, "sw.js"), "utf8");
  writeFileSync(join(folder, "sw.js"), worker.replace(/const version = "([^"]*)"/, 'const version = "$1-neu"'));

  await page.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())");
  await page.waitFor("navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null)", "the new version to wait");
  await page.reload();
  assert.equal(await page.evaluate("document.title"), title);

  // Closed and started again: the new version.
  const { targetInfos } = await browser.send("Target.getTargets");
  const open = targetInfos.filter((t) => t.type === "page" && t.url.startsWith(server.url)).map((t) => t.targetId);
  for (const targetId of open) await browser.send("Target.closeTarget", { targetId });
  const end = Date.now() + 10000;
  while ((await browser.send("Target.getTargets")).targetInfos.some((t) => open.includes(t.targetId))) {
    if (Date.now() > end) throw new Error("the tab did not close");
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  // The browser hands over to the waiting version once the last tab has gone.
  const next = await newPage();
  const versions = new Map();
  browser.on("ServiceWorker.workerVersionUpdated", ({ versions: updated }) => {
    for (const v of updated) versions.set(v.versionId, v);
  });
  await next.send("ServiceWorker.enable");
  const handedOver = () => {
    const known = [...versions.values()].filter((v) => v.scriptURL.startsWith(server.url));
    return known.length > 0 && known.every((v) => v.status !== "installed" && v.status !== "activating");
  };
  const end2 = Date.now() + 10000;
  while (!handedOver()) {
    if (Date.now() > end2) throw new Error("the waiting version was not activated");
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  await next.goto(server.url);
  await next.waitFor("document.title === 'Zindral - neu'", "the new version");
  assert.equal(await next.evaluate("caches.keys().then((names) => names.length)"), 1);
  await closePages(page, next);
});

async function fresh() {
  await browser.send("Target.activateTarget", { targetId: page.targetId });
  await page.goto(server.url);
  await page.evaluate("localStorage.clear()");
  await page.reload();
}
const status = () => page.evaluate("document.getElementById('status').textContent");
async function chooseTemplate(entry) {
  await page.evaluate(`(() => {
    const list = document.getElementById("template-choice");
    list.value = ${JSON.stringify(entry)};
    list.dispatchEvent(new Event("change"));
  })()`);
}

test("Als Seite speichern gives the page of zindral-cli --html, byte for byte", async () => {
  await fresh();
  const languages = join(data, "reports", "languages");
  for (const [report, template, encoding] of [
    [raid, "default.tpl", "latin1"],
    [join(languages, "en-raid.txt"), "english.tpl", "utf8"],
    [raid, "tabelle.tpl", "latin1"],
  ]) {
    await chooseTemplate("shipped:" + template);
    await page.evaluate(`document.getElementById("report").value = ${JSON.stringify(asField(readFileSync(report, encoding)))}`);
    await convert(page);
    const saved = await download(page, "#save-page");
    assert.equal(saved.name, "zindral-beitrag.html");
    assert.ok(saved.bytes.equals(cli("--html", "-s", shippedColours, "-t", join(examples, template), report)), template);
    assert.equal(await status(), "Der Beitrag ist als Seite gespeichert: zindral-beitrag.html.");
  }
});

test("without a post, neither the picture nor the page is saved", async () => {
  await fresh();
  for (const button of ["#save-image", "#save-page"]) {
    await page.click(button);
    await page.waitFor("document.getElementById('status').textContent !== ''", "the message");
    assert.equal(await status(), "Noch kein Beitrag: erst „bearbeiten & kopieren“, dann lässt er sich speichern.");
    await page.evaluate("document.getElementById('status').textContent = ''");
  }
});

// The picture against a screenshot of the preview, both as RGBA pixels in the page.
async function compareWithScreen(png) {
  await page.evaluate("document.getElementById('preview').scrollIntoView({ block: 'start' })");
  const clip = await page.evaluate(`(() => {
    const p = document.getElementById("preview");
    const r = p.getBoundingClientRect();
    return { x: r.left + p.clientLeft, y: r.top + p.clientTop, width: p.clientWidth, height: p.clientHeight, scale: 1 };
  })()`);
  // The box of the first coloured value, in the preview's pixels.
  const coloured = await page.evaluate(`(() => {
    const p = document.getElementById("preview").getBoundingClientRect();
    const r = document.querySelector("#preview .bb-color").getBoundingClientRect();
    return { x: Math.round(r.left - p.left), y: Math.round(r.top - p.top), width: Math.round(r.width), height: Math.round(r.height) };
  })()`);
  const { data: shot } = await page.send("Page.captureScreenshot", { format: "png", clip });
  return page.evaluate(`(async () => {
    const pixels = async (base64) => {
      const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = canvas.getContext("2d");
      ctx.drawImage(bitmap, 0, 0);
      return ctx.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const picture = await pixels(${JSON.stringify(png.toString("base64"))});
    const screen = await pixels(${JSON.stringify(shot)});
    const at = (image, x, y) => Array.from(image.data.slice((y * image.width + x) * 4, (y * image.width + x) * 4 + 3));
    const width = Math.min(picture.width, screen.width);
    const height = Math.min(picture.height, screen.height);
    const ground = at(screen, 1, 1);
    let apart = 0, inkPicture = 0, inkScreen = 0;
    const far = (a, b) => a.some((v, i) => Math.abs(v - b[i]) > 60);
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const p = at(picture, x, y);
        const s = at(screen, x, y);
        if (far(p, s)) ++apart;
        if (far(p, ground)) ++inkPicture;
        if (far(s, ground)) ++inkScreen;
      }
    }
    // The commonest colour other than the ground in the coloured value's box.
    const commonest = (image) => {
      const counts = new Map();
      const box = ${JSON.stringify(coloured)};
      for (let y = box.y; y < box.y + box.height; ++y) {
        for (let x = box.x; x < box.x + box.width; ++x) {
          const p = at(image, x, y);
          if (far(p, ground)) counts.set(p.join(), (counts.get(p.join()) || 0) + 1);
        }
      }
      return [...counts].sort((a, b) => b[1] - a[1])[0][0].split(",").map(Number);
    };
    return { corner: at(picture, 1, 1), ground, apart, inkPicture, inkScreen, total: width * height,
             colourPicture: commonest(picture), colourScreen: commonest(screen) };
  })()`);
}

// Every tag the preview knows, with the spoiler open, beside the real report's post.
const markup = "[center][size=20][b]§Datum§[/b][/size][/center]\n" +
  "[quote=Keldor]<script>&amp;[i]§Sieger_der§[/i][/quote][spoiler=Runde 1][code][b]roh[/b][/code][/spoiler]\n" +
  "[list][*][u]eins[/u][*][s]zwei[/s][/list][url=https://example.org/]Link[/url] [color=#c03030]rot[/color]\n";

test("Als Bild speichern: a PNG of the whole preview, as the screen shows it", async () => {
  await fresh();
  // Tall enough for the whole preview on screen, for the comparison.
  await page.send("Emulation.setDeviceMetricsOverride", { width: 1280, height: 4000, deviceScaleFactor: 1, mobile: false });
  try {
    await page.insertText("#report", asField(raidText));
    for (const template of [null, markup]) {
      if (template !== null) {
        await page.evaluate(`document.getElementById("template").value = ${JSON.stringify(template)}`);
      }
      await convert(page);
      await page.evaluate("document.querySelectorAll('#preview details').forEach((d) => { d.open = true; })");
      const saved = await download(page, "#save-image");
      assert.equal(saved.name, "zindral-beitrag.png");
      assert.equal(await status(), "Die Vorschau ist als Bild gespeichert: zindral-beitrag.png.");
      const size = await page.evaluate("(() => { const p = document.getElementById('preview'); return { width: p.scrollWidth, height: p.scrollHeight }; })()");
      assert.deepEqual(pngSize(saved.bytes), size);

      const seen = await compareWithScreen(saved.bytes);
      const said = JSON.stringify(seen);
      assert.deepEqual(seen.corner, seen.ground);
      // The same text, lines and boxes in the same places and colours: glyphs drawn twice
      // differ only at their edges.
      assert.ok(seen.inkScreen > seen.total / 100, said);
      assert.ok(Math.abs(seen.inkPicture - seen.inkScreen) < seen.inkScreen * 0.15, said);
      assert.ok(seen.apart < seen.inkScreen * 0.35, said);
      // A coloured value keeps its colour.
      assert.ok(seen.colourPicture.every((v, i) => Math.abs(v - seen.colourScreen[i]) <= 8), said);
      assert.ok(seen.colourScreen.some((v) => v !== seen.colourScreen[0]), "a colour, not grey");
    }

    // A closed spoiler is drawn closed, as the screen shows it: its title, not its content.
    const hidden = "[spoiler=Geheim]" + "Verborgener Text in einem geschlossenen Spoiler. ".repeat(60) + "[/spoiler]\n";
    await page.evaluate(`document.getElementById("template").value = ${JSON.stringify(hidden + markup)}`);
    await convert(page);
    assert.equal(await page.evaluate("[...document.querySelectorAll('#preview details')].some((d) => d.open)"), false);
    const closed = await compareWithScreen((await download(page, "#save-image")).bytes);
    // (The content would be more ink than all the rest together.)
    assert.ok(closed.inkPicture < closed.inkScreen * 1.15, JSON.stringify(closed));

    // On a screen of twice the density, twice the pixels a side.
    await page.send("Emulation.setDeviceMetricsOverride", { width: 1280, height: 4000, deviceScaleFactor: 2, mobile: false });
    const sharp = await download(page, "#save-image");
    const now = await page.evaluate("(() => { const p = document.getElementById('preview'); return { width: p.scrollWidth, height: p.scrollHeight }; })()");
    assert.deepEqual(pngSize(sharp.bytes), { width: now.width * 2, height: now.height * 2 });
  } finally {
    await page.send("Emulation.clearDeviceMetricsOverride");
  }
});

test("a template saved under a name an object already has, such as __proto__, is kept", async () => {
  await fresh();
  for (const name of ["__proto__", "constructor", "toString"]) {
    const text = `[b]${name}[/b] §Datum§\n`;
    await page.evaluate("document.getElementById('template').value = ''");
    await page.insertText("#template", text);
    await page.evaluate(`document.getElementById("template-name").value = ${JSON.stringify(name)}`);
    await page.click("#template-store");
    assert.equal(await status(), `Vorlage „${name}“ ist im Browser gespeichert.`);
    await chooseTemplate("shipped:kurz.tpl");
    await page.reload();
    await chooseTemplate("stored:" + name);
    assert.equal(await page.evaluate("document.getElementById('template-choice').value"), "stored:" + name, name);
    assert.equal(await page.evaluate("document.getElementById('template').value"), text, name);
  }
  // Each removed on its own, the others stay.
  await page.click("#template-forget");
  assert.deepEqual(await page.evaluate(`[...document.querySelectorAll("#template-choice option")]
    .map((o) => o.value).filter((v) => v.startsWith("stored:"))`), ["stored:__proto__", "stored:constructor"]);
});

test("an edit made right before a reload is still there after it", async () => {
  await fresh();
  await page.evaluate("document.getElementById('template').value = ''");
  await page.insertText("#template", "Gerade getippt: §Datum§");
  await page.reload();
  assert.equal(await page.evaluate("document.getElementById('template').value"), "Gerade getippt: §Datum§");
  assert.equal(await page.evaluate("document.getElementById('template-choice').value"), "own:");
});

test("after an error, a command that succeeds without a message of its own clears it", async () => {
  await fresh();
  const big = join(scratch, "riesig.ini");
  writeFileSync(big, Buffer.alloc((1 << 20) + 1, "; Kommentar\r\n"));
  const failed = "Fehler: „riesig.ini“ ist größer als 1 MiB.";
  await page.evaluate("document.getElementById('colours-box').open = true");
  for (const [what, succeed] of [
    ["a template chosen", () => page.evaluate(`(() => {
      const list = document.getElementById("template-choice");
      list.value = "shipped:kurz.tpl";
      list.dispatchEvent(new Event("change", { bubbles: true }));
    })()`)],
    ["a colour changed", async () => {
      await page.evaluate("document.getElementById('colour-3').select()");
      await page.insertText("#colour-3", "#123456");
      await page.key("Tab", "Tab", 9);
      await page.waitFor("document.getElementById('colour-pick-3').value === '#123456'", "the colour");
    }],
    ["a template saved as a file", () => download(page, "#template-save-as")],
  ]) {
    await page.setFiles("#settings-import", [big]);
    await page.waitFor(`document.getElementById('status').textContent === ${JSON.stringify(failed)}`, "the error");
    await succeed();
    assert.equal(await status(), "", what);
  }
  // An error after an error still shows.
  await page.setFiles("#settings-import", [big]);
  await page.waitFor(`document.getElementById('status').textContent === ${JSON.stringify(failed)}`, "the error again");
});

test("the first conversion after a load is zindral-cli's, with nothing left of the core's warm-up", async () => {
  const empty = join(scratch, "leer.txt");
  writeFileSync(empty, "");
  const small = join(data, "reports", "small.txt");
  for (const report of [empty, small]) {
    await fresh();
    await page.evaluate(`document.getElementById("report").value = ${JSON.stringify(asField(readFileSync(report, "latin1")))}`);
    await page.evaluate("document.getElementById('post').value = 'x'");
    await page.click("#convert");
    await page.waitFor("document.getElementById('post').value !== 'x' && !document.getElementById('convert').hasAttribute('aria-busy')", "the post");
    assert.equal(await page.evaluate("document.getElementById('post').value"),
      asField(cli("-s", shippedColours, "-t", join(examples, "default.tpl"), report).toString()), report);
  }
});

test("the template list offers every template in examples/, default.tpl first, with nothing to add by hand", async () => {
  await fresh();
  const listed = await page.evaluate(`[...document.querySelectorAll("#template-choice optgroup[label=Mitgeliefert] option")].map((o) => o.value)`);
  const shipped = readdirSync(examples).filter((n) => n.endsWith(".tpl")).sort();
  assert.deepEqual(listed, ["default.tpl", ...shipped.filter((n) => n !== "default.tpl")].map((n) => "shipped:" + n));
  // Each language's template is there for its reports.
  for (const name of ["english.tpl", "espanol.tpl", "francais.tpl", "italiano.tpl", "russkij.tpl"]) assert.ok(listed.includes("shipped:" + name), name);
});

test("two tabs changing settings at once keep every change, each tab showing the other's", async () => {
  await fresh();
  const other = await newPage();
  await other.goto(server.url);
  const colour = (tab, slot) => tab.evaluate(`document.getElementById("colour-${slot}").value`);
  const setColour = (tab, slot, value) => tab.evaluate(`(() => {
    const field = document.getElementById("colour-${slot}");
    field.value = ${JSON.stringify(value)};
    field.dispatchEvent(new Event("change"));
  })()`);
  // Each tab changes a setting before it has heard of the other's change.
  await Promise.all([setColour(page, 2, "#111111"), setColour(other, 3, "#222222")]);
  await Promise.all([page.evaluate("document.getElementById('hide-coords').click()"), setColour(other, 4, "#333333")]);
  await other.waitFor("document.getElementById('colour-2').value === '#111111' && document.getElementById('hide-coords').checked", "the first tab's changes in the other");
  await page.waitFor("document.getElementById('colour-3').value === '#222222' && document.getElementById('colour-4').value === '#333333'", "the other's changes in the first");
  // A tab opened afterwards has all of them, and so has the file it saves.
  const third = await newPage();
  await third.goto(server.url);
  assert.deepEqual(await Promise.all([2, 3, 4].map((slot) => colour(third, slot))), ["#111111", "#222222", "#333333"]);
  assert.equal(await third.evaluate("document.getElementById('hide-coords').checked"), true);
  await third.evaluate("document.getElementById('colours-box').open = true");
  const saved = (await download(third, "#settings-export")).bytes.toString("latin1");
  for (const value of ["#111111", "#222222", "#333333", "OhneKoordinaten=1"]) assert.ok(saved.includes(value), value);
  await closePages(other, third);
});

test("with the browser's storage full, the status line says which setting is kept only until the page closes", async () => {
  await fresh();
  await page.insertText("#report", asField(raidText));
  await page.waitFor("document.getElementById('post').value !== ''", "the post");
  await page.evaluate(`(() => {
    let i = 0;
    for (let size = 1 << 20; size >= 8;) {
      try { localStorage.setItem("voll" + i++, "x".repeat(size)); } catch { size >>= 1; }
    }
  })()`);
  const full = "Der Speicher des Browsers für diese Seite ist voll: ";
  const slot = await page.evaluate("document.querySelector('label[for=colour-5]').textContent");
  await page.evaluate("document.getElementById('colours-box').open = true");
  for (const [what, act, said] of [
    ["format", () => page.click('input[name="variant"][value="markdown"]'), "die Wahl des Formats gilt"],
    ["colour", () => page.evaluate(`(() => {
      const field = document.getElementById("colour-5");
      field.value = "#0A0B0C";
      field.dispatchEvent(new Event("change"));
    })()`), `die Farbe für ${slot} gilt`],
    ["coordinates", () => page.click("#hide-coords"), "„Koordinaten verbergen“ gilt"],
    ["board", () => page.click("#preview-light"), "die Wahl des Hintergrunds gilt"],
    ["template typed", () => page.insertText("#template", "§Datum§ getippt"), "der Text der Vorlage bleibt"],
  ]) {
    await act();
    await page.waitFor(`document.getElementById("status").textContent.includes(${JSON.stringify(full + said)})`, what);
    assert.ok(await page.evaluate("document.getElementById('status').classList.contains('warning')"), what);
  }
  await page.evaluate("document.getElementById('template-name').value = 'Voll'");
  await page.click("#template-store");
  assert.equal(await status(), full + "die Vorlage „Voll“ ist nicht gespeichert.");
  await page.evaluate("localStorage.clear()");
});

test("what is typed into the report and the template while the page still loads is kept", async () => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const slow = await serveSite(site, (path) => path.endsWith(".wasm") ? held : undefined);
  const early = await newPage();
  const open = async (url) => {
    const loaded = new Promise((resolve) => browser.on("Page.loadEventFired", resolve));
    await early.send("Page.navigate", { url });
    await loaded;
  };
  // A template of a visit before, which must not come back over what is typed now.
  await open(slow.url + "manifest.webmanifest");
  await early.evaluate(`localStorage.setItem("zindral.vorlage", "shipped:kurz.tpl")`);
  await open(slow.url);
  assert.equal(await early.evaluate("document.body.dataset.ready"), undefined);
  const small = join(data, "reports", "small.txt");
  const typed = "Früh getippt: §Datum§\n";
  await early.insertText("#report", asField(readFileSync(small, "latin1")));
  await early.insertText("#template", typed);
  release();
  await early.waitFor("document.body.dataset.ready === '1'", "the core");
  const tpl = join(scratch, "frueh.tpl");
  writeFileSync(tpl, typed.replace(/\n/g, "\r\n"), "utf8");
  const expected = asField(cli("-s", shippedColours, "-t", tpl, small).toString());
  await early.waitFor(`document.getElementById("post").value === ${JSON.stringify(expected)}`, "the post of what was typed");
  assert.equal(await early.evaluate("document.getElementById('template').value"), typed);
  assert.equal(await early.evaluate("document.getElementById('template-choice').value"), "own:");
  assert.equal(await early.evaluate("document.getElementById('report').value"), asField(readFileSync(small, "latin1")));
  await early.reload();
  assert.equal(await early.evaluate("document.getElementById('template').value"), typed);
  await closePages(early);
});

// Last: it needs a server of its own that holds the core back.
test("a zindral.ini chosen while the core still loads is used once it has", async () => {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const slow = await serveSite(site, (path) => path.endsWith(".wasm") ? held : undefined);
  const early = await newPage();
  const loaded = new Promise((resolve) => browser.on("Page.loadEventFired", resolve));
  await early.send("Page.navigate", { url: slow.url });
  await loaded;
  assert.equal(await early.evaluate("document.body.dataset.ready"), undefined);
  await early.setFiles("#settings-import", [join(data, "web", "kommentare.ini")]);
  release();
  await early.waitFor("document.body.dataset.ready === '1'", "the core");
  await early.waitFor("document.getElementById('status').textContent !== ''", "the message");
  assert.equal(await early.evaluate("document.getElementById('status').textContent"), "„kommentare.ini“ ist geladen: ihre Farben gelten jetzt.");
  assert.equal(await early.evaluate("document.getElementById('colour-0').value"), "#00C000");
  await early.reload();
  assert.equal(await early.evaluate("document.getElementById('colour-0').value"), "#00C000");
  await closePages(early);
});
