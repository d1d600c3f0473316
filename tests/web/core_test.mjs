// The web page's core (WebAssembly, through the same engine.js the page's worker uses) against
// zindral-cli: every test report with every example and test template and every settings file
// must give the same bytes, whether the report comes as a dropped file or typed into a field.
//   node core_test.mjs --site DIR --cli ZINDRAL-CLI --source CHECKOUT

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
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
  const raid = readFileSync(join(data, "reports", "raid.txt"), "latin1");
  const made = {
    "nul.txt": Buffer.concat([Buffer.from(raid.slice(0, 200), "latin1"), Buffer.from([0]), Buffer.from(raid.slice(200), "latin1")]),
    "mixed-breaks.txt": Buffer.from(raid.replace(/\r\n/g, (_, i) => ["\r", "\n", "\r\n"][i % 3]), "latin1"),
    "astral.txt": Buffer.from(raid.replace(/Angreifer (\S+)/, "Angreifer 𝔊𝔞𝔩𝔞𝔵𝔦𝔰🚀"), "utf8"),
    "undefined-bytes.txt": Buffer.concat([Buffer.from([0x81, 0x8d, 0x8f, 0x90, 0x9d, 0x80]), Buffer.from(raid, "latin1")]),
    "empty.txt": Buffer.alloc(0),
    "long.txt": Buffer.from(longReport(raid), "latin1"),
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

// The post as a JavaScript string, as the page shows and copies it, back to the bytes the
// command-line tool writes (UTF-8).
const bytes = (text) => Buffer.from(text, "utf8");
const asTyped = (text) => text.replace(/\r\n/g, "\n");  // what a text field hands over

test("the example templates are the ones built into the module", () => {
  const shipped = engine.shippedTemplates();
  assert.deepEqual(shipped.map(([name]) => name),
    ["default.tpl", ...files(examples, ".tpl").map((f) => f.split("/").pop()).filter((n) => n !== "default.tpl")]);
  for (const [name, text] of shipped) {
    assert.equal(text, engine.decodeFile(readFileSync(join(examples, name)))[0], name);
  }
  assert.deepEqual(Buffer.from(engine.shippedSettings()), readFileSync(join(examples, "zindral.ini")));
});

test("condensed reports are zindral-cli's", () => {
  for (const report of reports) {
    const [text] = engine.decodeFile(readFileSync(report));
    const expected = cli("-s", settings[0], "-c", report);
    assert.ok(bytes(engine.convert(text, "").condensed).equals(expected), report);
  }
});

test("posts are zindral-cli's, for every report, template and settings file", () => {
  for (const ini of settings) {
    engine.loadSettings(readFileSync(ini));
    for (const tpl of templates) {
      const [templateText] = engine.decodeFile(readFileSync(tpl));
      for (const report of reports) {
        const [reportText] = engine.decodeFile(readFileSync(report));
        const expected = cli("-s", ini, "-t", tpl, report);
        const dropped = engine.convert(reportText, templateText);
        assert.ok(bytes(dropped.post).equals(expected), `${report} ${tpl} ${ini}`);
        // Typed or pasted, a field has LF line ends; the post is the same.
        assert.equal(engine.convert(asTyped(reportText), asTyped(templateText)).post, dropped.post);
      }
    }
  }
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
    const [templateText] = engine.decodeFile(readFileSync(tpl));
    const report = join(data, "reports", "raid.txt");
    const [reportText] = engine.decodeFile(readFileSync(report));
    assert.ok(bytes(engine.convert(reportText, templateText).post).equals(cli("-s", path, "-t", tpl, report)), tpl);
  }
});

test("a post past its limit is refused with the program's German message, and the next one works", () => {
  // A name of a million characters, repeated by the template past 64 million.
  const raid = join(data, "reports", "raid.txt");
  const [text] = engine.decodeFile(readFileSync(raid));
  assert.throws(() => engine.convert(text.replace("Tarvok", "T".repeat(1000000)), "§Angreifer§|".repeat(70)),
    { name: "Error", message: "Der Beitrag würde länger als 64 Millionen Zeichen" });
  engine.loadSettings(readFileSync(settings[0]));
  const [templateText] = engine.decodeFile(readFileSync(templates[0]));
  assert.ok(bytes(engine.convert(text, templateText).post).equals(cli("-s", settings[0], "-t", templates[0], raid)));
});

test("templates saved from the page are their files again, with CR LF lines", () => {
  for (const tpl of templates) {
    const original = readFileSync(tpl);
    const crlf = Buffer.from(original.toString("latin1").replace(/\r\n|\r|\n/g, "\r\n"), "latin1");
    const [text, encoding] = engine.decodeFile(original);
    assert.ok(Buffer.from(engine.encodeTemplate(asTyped(text), encoding)).equals(crlf), tpl);
  }
  // A new template goes out as Windows-1252, or as UTF-8 when a character does not fit.
  assert.deepEqual(Buffer.from(engine.encodeTemplate("Größe §Datum§\n", "")), Buffer.from("Gr\xf6\xdfe \xa7Datum\xa7\r\n", "latin1"));
  assert.deepEqual(Buffer.from(engine.encodeTemplate("🚀\n", "")), Buffer.from("🚀\r\n", "utf8"));
});
