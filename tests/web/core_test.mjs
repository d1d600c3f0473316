// The web page's core (WebAssembly, through the same engine.js the page's worker uses) against
// zindral-cli: every test report with every example and test template and every settings file
// must give the same bytes, whether the report comes as a dropped file or typed into a field.
//   node core_test.mjs --site DIR --cli ZINDRAL-CLI --source CHECKOUT

import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import test from "node:test";
import { parseArgs } from "node:util";

import { longReport } from "./reports.mjs";

const { values: options } = parseArgs({
  options: { site: { type: "string" }, cli: { type: "string" }, source: { type: "string" } },
});
const require = createRequire(import.meta.url);
const site = resolve(options.site);
const data = resolve(options.source, "tests", "data");
const examples = resolve(options.source, "examples");
const raid = join(data, "reports", "raid.txt");

// emscripten's loader takes node's fetch for a browser's; handing it the bytes avoids that.
const engine = await require(join(site, "engine.js"))(require(join(site, "zindral-core.js")), {
  wasmBinary: readFileSync(join(site, "zindral-core.wasm")),
});

const scratch = mkdtempSync(join(tmpdir(), "zindral-web-core-"));
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));

function cli(...args) {
  return execFileSync(options.cli, args, { maxBuffer: 1 << 28 });
}

const files = (folder, extension) =>
  readdirSync(folder).filter((name) => name.endsWith(extension)).sort().map((name) => join(folder, name));

// Reports: the test reports (Windows-1252, UTF-8, CR only) and a few made here that stress how
// texts cross into the module: a NUL, lone CR and LF, characters outside the BMP, Windows-1252
// bytes that are undefined there, nothing at all, and a long battle of about a megabyte.
function madeReports() {
  const latin1 = readFileSync(raid, "latin1");
  const made = {
    "nul.txt": Buffer.concat([Buffer.from(latin1.slice(0, 200), "latin1"), Buffer.from([0]), Buffer.from(latin1.slice(200), "latin1")]),
    "mixed-breaks.txt": Buffer.from(latin1.replace(/\r\n/g, (_, i) => ["\r", "\n", "\r\n"][i % 3]), "latin1"),
    "astral.txt": Buffer.from(latin1.replace(/Angreifer (\S+)/, "Angreifer 𝔊𝔞𝔩𝔞𝔵𝔦𝔰🚀"), "utf8"),
    "undefined-bytes.txt": Buffer.concat([Buffer.from([0x81, 0x8d, 0x8f, 0x90, 0x9d, 0x80]), Buffer.from(latin1, "latin1")]),
    "empty.txt": Buffer.alloc(0),
    "long.txt": Buffer.from(longReport(latin1), "latin1"),
  };
  return Object.entries(made).map(([name, bytes]) => {
    const path = join(scratch, name);
    writeFileSync(path, bytes);
    return path;
  });
}

const reports = [...files(join(data, "reports"), ".txt"), ...madeReports()];
const templates = [...files(examples, ".tpl"), ...files(join(data, "templates"), ".tpl")];
const settings = [join(examples, "zindral.ini"), ...files(join(data, "settings"), ".ini")];

// Every report and template as the page reads the file: [text, encoding], read once.
const decoded = new Map([...reports, ...templates].map((path) => [path, engine.decodeFile(readFileSync(path))]));
const text = (path) => decoded.get(path)[0];

// The post as a JavaScript string, as the page shows and copies it, back to the bytes the
// command-line tool writes (UTF-8).
const bytes = (text) => Buffer.from(text, "utf8");
const asTyped = (text) => text.replace(/\r\n/g, "\n");  // what a text field hands over

test("the example templates are the ones built into the module", () => {
  const shipped = engine.shippedTemplates();
  assert.deepEqual(shipped.map(([name]) => name),
    ["default.tpl", ...files(examples, ".tpl").map((f) => f.split("/").pop()).filter((n) => n !== "default.tpl")]);
  for (const [name, shippedText] of shipped) {
    assert.equal(shippedText, text(join(examples, name)), name);
  }
  assert.deepEqual(Buffer.from(engine.shippedSettings()), readFileSync(join(examples, "zindral.ini")));
});

test("condensed reports are zindral-cli's", () => {
  for (const report of reports) {
    const expected = cli("-s", settings[0], "-c", report);
    assert.ok(bytes(engine.convert(text(report), "").condensed).equals(expected), report);
  }
});

test("posts are zindral-cli's, for every report, template and settings file", () => {
  for (const ini of settings) {
    engine.loadSettings(readFileSync(ini));
    for (const tpl of templates) {
      for (const report of reports) {
        const expected = cli("-s", ini, "-t", tpl, report);
        const dropped = engine.convert(text(report), text(tpl));
        assert.ok(bytes(dropped.post).equals(expected), `${report} ${tpl} ${ini}`);
        // Typed or pasted, a field has LF line ends; the post is the same.
        assert.equal(engine.convert(asTyped(text(report)), asTyped(text(tpl))).post, dropped.post);
      }
    }
  }
});

test("the report's language is named as zindral-cli -v names it, and not at all for German", () => {
  const sentences = {
    de: "", en: "Bericht auf Englisch erkannt.", fr: "Bericht auf Französisch erkannt.",
    it: "Bericht auf Italienisch erkannt.", ru: "Bericht auf Russisch erkannt.",
  };
  for (const [language, sentence] of Object.entries(sentences)) {
    const report = join(data, "reports", "languages", language + "-raid.txt");
    assert.equal(engine.convert(engine.decodeFile(readFileSync(report))[0], "").language, sentence, language);
    const verbose = spawnSync(options.cli, ["-v", "-c", report], { encoding: "utf8" });
    assert.equal(verbose.stderr, sentence && sentence + "\n", language);
  }
  // A report without a header line it is known by, and no report at all.
  assert.equal(engine.convert(text(raid), "").language, "");
  assert.equal(engine.convert("", "").language, "");
});

test("colours changed on the page are what zindral-cli reads from the saved file", () => {
  let ini = readFileSync(join(data, "settings", "example.ini"));
  const names = engine.slotNames;
  let changed;
  for (const [name, colour] of [["Mond", "  silver "], ["Beute Metall", "#ABCDEF"], ["kl Trans", ""]]) {
    changed = engine.setColour(ini, names.indexOf(name), colour);
    ini = Buffer.from(changed.bytes);
  }
  const colours = engine.loadSettings(ini);
  // The colours that come with the file are the ones read back from it.
  assert.deepEqual(changed.colours, colours);
  assert.equal(colours[names.indexOf("Mond")], "  silver ");
  assert.equal(colours[names.indexOf("kl Trans")], "");

  const path = join(scratch, "changed.ini");
  writeFileSync(path, ini);
  for (const tpl of templates) {
    assert.ok(bytes(engine.convert(text(raid), text(tpl)).post).equals(cli("-s", path, "-t", tpl, raid)), tpl);
  }
});

test("a post past its limit is refused with the program's German message, and the next one works", () => {
  // A name of a million characters, repeated by the template past 64 million.
  assert.throws(() => engine.convert(text(raid).replace("Tarvok", "T".repeat(1000000)), "§Angreifer§|".repeat(70)),
    { name: "Error", message: "Der Beitrag würde länger als 64 Millionen Zeichen" });
  engine.loadSettings(readFileSync(settings[0]));
  const tpl = templates[0];
  assert.ok(bytes(engine.convert(text(raid), text(tpl)).post).equals(cli("-s", settings[0], "-t", tpl, raid)));
});

test("templates saved from the page are their files again, with CR LF lines", () => {
  for (const tpl of templates) {
    const original = readFileSync(tpl);
    const crlf = Buffer.from(original.toString("latin1").replace(/\r\n|\r|\n/g, "\r\n"), "latin1");
    const [decodedText, encoding] = decoded.get(tpl);
    assert.ok(Buffer.from(engine.encodeTemplate(asTyped(decodedText), encoding)).equals(crlf), tpl);
  }
  // A new template goes out as Windows-1252, or as UTF-8 when a character does not fit.
  assert.deepEqual(Buffer.from(engine.encodeTemplate("Größe §Datum§\n", "")), Buffer.from("Gr\xf6\xdfe \xa7Datum\xa7\r\n", "latin1"));
  assert.deepEqual(Buffer.from(engine.encodeTemplate("🚀\n", "")), Buffer.from("🚀\r\n", "utf8"));
});
