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

import { battle, harvestEnglish, harvestGerman, longReport, threeBattles } from "./reports.mjs";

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
// bytes that are undefined there, a U+FEFF behind the byte-order mark (part of the text, which a
// decoder left to its defaults drops), nothing at all, and a long battle of about a megabyte.
function madeReports() {
  const latin1 = readFileSync(raid, "latin1");
  const made = {
    "nul.txt": Buffer.concat([Buffer.from(latin1.slice(0, 200), "latin1"), Buffer.from([0]), Buffer.from(latin1.slice(200), "latin1")]),
    "mixed-breaks.txt": Buffer.from(latin1.replace(/\r\n/g, (_, i) => ["\r", "\n", "\r\n"][i % 3]), "latin1"),
    "astral.txt": Buffer.from(latin1.replace(/Angreifer (\S+)/, "Angreifer 𝔊𝔞𝔩𝔞𝔵𝔦𝔰🚀"), "utf8"),
    "undefined-bytes.txt": Buffer.concat([Buffer.from([0x81, 0x8d, 0x8f, 0x90, 0x9d, 0x80]), Buffer.from(latin1, "latin1")]),
    "bom-twice.txt": Buffer.from("\uFEFF\uFEFF" + latin1, "utf8"),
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

test("the post as a page is zindral-cli --html's, byte for byte, whatever markup the template uses", () => {
  engine.loadSettings(readFileSync(settings[0]));
  const some = reports.filter((r) => /(raid|astral|nul|empty)\.txt$/.test(r));
  // Every tag the preview knows, and text that HTML must escape.
  const markup = join(scratch, "markup.tpl");
  writeFileSync(markup, "[center][size=20][b]§Datum§[/b][/size][/center]\r\n" +
    "[quote=Keldor]<script>&amp;[i]§Sieger_der§[/i][/quote][spoiler=Runde 1][code][b]roh[/b][/code][/spoiler]\r\n" +
    "[list][*][u]eins[/u][*][s]zwei[/s][/list][url=https://example.org/?a=1&b=\"2\"]Link[/url] [color=red]rot[/color]\r\n");
  decoded.set(markup, engine.decodeFile(readFileSync(markup)));
  for (const tpl of [...templates, markup]) {
    for (const report of some) {
      const { post } = engine.convert(text(report), text(tpl));
      const page = Buffer.from(engine.htmlPage(post));
      assert.ok(page.equals(cli("-s", settings[0], "--html", "-t", tpl, report)), `${report} ${tpl}`);
      // From the post field, with its LF line ends, the same page.
      assert.ok(Buffer.from(engine.htmlPage(asTyped(post))).equals(page), `${report} ${tpl}`);
    }
  }
});

test("the report's language and what a report lacks are said as zindral-cli says them on stderr", () => {
  // Every report of every language, whole and cut after half its lines (no result then).
  const reports = [];
  for (const report of files(join(data, "reports", "languages"), ".txt")) {
    const bytes = readFileSync(report);
    const lines = bytes.toString("latin1").split("\n");
    const cut = join(scratch, "cut-" + report.split("/").pop());
    writeFileSync(cut, Buffer.from(lines.slice(0, lines.length >> 1).join("\n"), "latin1"));
    reports.push(report, cut);
  }
  reports.push(raid, ...madeReports());
  for (const report of reports) {
    const result = engine.convert(engine.decodeFile(readFileSync(report))[0], "");
    const said = [...result.warnings, result.language].filter((line) => line !== "").map((line) => line + "\n");
    const verbose = spawnSync(options.cli, ["-v", "-c", report], { encoding: "utf8" });
    assert.equal(verbose.stderr, said.join(""), report);
  }
  // German says no language; a cut report warns of its missing result.
  const de = engine.convert(engine.decodeFile(readFileSync(join(data, "reports", "languages", "de-raid.txt")))[0], "");
  assert.deepEqual([de.language, de.warnings], ["", []]);
  const cut = engine.convert(engine.decodeFile(readFileSync(join(scratch, "cut-en-raid.txt")))[0], "");
  assert.deepEqual([cut.language, cut.warnings],
                   ["Bericht auf Englisch erkannt.", ["Warnung: Der Bericht ist unvollständig: das Ergebnis fehlt."]]);
});

test("several messages are one post, zindral-cli's, with and without --haupt and --treibstoff", () => {
  engine.loadSettings(readFileSync(settings[0]));
  const languages = join(data, "reports", "languages");
  const halfOf = (text) => text.split("\r\n").slice(0, text.split("\r\n").length >> 1).join("\r\n");
  // Three battles and two harvests; harvests alone; and a battle cut before its result, newer
  // than an Italian one, which has the more damage.
  const texts = [
    ["three.txt", threeBattles(languages)],
    ["harvests.txt", [harvestEnglish, harvestGerman].join("\r\n")],
    ["cut.txt", [halfOf(battle(languages, "es-raid")), battle(languages, "it-farm")].join("\r\n")],
  ];
  const choices = [
    [[], {}],
    [["--haupt", "1"], { main: 1 }],
    [["--haupt", "2", "--treibstoff", "15.000"], { main: 2, fuel: "15.000" }],
    [["--treibstoff", "15000"], { fuel: "15000" }],
    [["--haupt", "9"], { main: 9 }],  // no ninth battle: by damage
  ];
  for (const [name, series] of texts) {
    const file = join(scratch, name);
    writeFileSync(file, series);
    const read = engine.decodeFile(readFileSync(file))[0];
    for (const [args, choice] of choices) {
      const what = `${name} ${args.join(" ")}`;
      const { condensed, warnings, note, language } = engine.convert(read, "", choice);
      assert.ok(bytes(condensed).equals(cli("-s", settings[0], "-c", ...args, file)), what);
      const said = [...warnings, note, language].filter((line) => line !== "").map((line) => line + "\n");
      assert.equal(spawnSync(options.cli, ["-v", "-c", ...args, file], { encoding: "utf8" }).stderr, said.join(""), what);
      for (const tpl of templates) {
        const { post } = engine.convert(read, text(tpl), choice);
        assert.ok(bytes(post).equals(cli("-s", settings[0], "-t", tpl, ...args, file)), `${what} ${tpl}`);
        assert.equal(engine.convert(asTyped(read), asTyped(text(tpl)), choice).post, post, `${what} ${tpl}`);
      }
    }
  }

  // What the page lists for the choice of the main battle, and whether a battle was found.
  const seen = (report, choice) => {
    const r = engine.convert(report, "", choice);
    return [r.series, r.battles, r.main, r.harvests, r.battle];
  };
  const three = threeBattles(languages);
  const times = ["03-14 21:07:55", "09-09 09:09:19", "11-02 06:45:10"];
  assert.deepEqual(seen(three), [true, times, 2, 2, true]);
  assert.deepEqual(seen(three, { main: 1 }), [true, times, 0, 2, true]);
  assert.deepEqual(seen(harvestGerman), [true, [], 0, 1, false]);
  assert.deepEqual(seen(text(raid)), [false, ["11-25 14:39:26"], 0, 0, true]);

  // The fuel is read as zindral-cli reads --treibstoff, which refuses what is no number.
  const file = join(scratch, "three.txt");
  for (const fuel of ["15.000", "15000", "0", " 7 ", "1,5", "15.00", "015", "-5", "1e4"]) {
    const refused = spawnSync(options.cli, ["-c", "--treibstoff=" + fuel, file]).status === 2;
    assert.equal(engine.convert(three, "", { fuel }).badFuel, refused, fuel);
  }
  assert.equal(engine.convert(three, "", { fuel: "" }).badFuel, false);
});

test("colours changed on the page are what zindral-cli reads from the saved file", () => {
  let ini = readFileSync(join(data, "settings", "example.ini"));
  const names = engine.slotNames;
  let changed;
  for (const [name, colour] of [["Mond", "  silver "], ["Beute Metall", "#ABCDEF"], ["kl Trans", ""]]) {
    changed = engine.setColour(ini, names.indexOf(name), colour);
    ini = Buffer.from(changed.bytes);
  }
  const { colours } = engine.loadSettings(ini);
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

test("coordinates hidden on the page are what zindral-cli reads from the saved file", () => {
  const original = readFileSync(join(data, "settings", "example.ini"));
  const hidden = engine.setHideCoords(original, true);
  const ini = Buffer.from(hidden.bytes);
  assert.equal(hidden.hideCoords, true);
  assert.match(ini.toString("latin1"), /^OhneKoordinaten=1\r$/m);
  // Nothing else in the file changes.
  assert.deepEqual(hidden.colours, engine.loadSettings(original).colours);
  assert.equal(engine.loadSettings(ini).hideCoords, true);

  const path = join(scratch, "hidden.ini");
  writeFileSync(path, ini);
  for (const tpl of templates) {
    const post = engine.convert(text(raid), text(tpl)).post;
    assert.ok(bytes(post).equals(cli("-s", path, "-t", tpl, raid)), tpl);
    assert.ok(bytes(post).equals(cli("-s", join(data, "settings", "example.ini"), "--ohne-koordinaten", "-t", tpl, raid)), tpl);
  }
  const listing = join(examples, "default.tpl");
  assert.doesNotMatch(engine.convert(text(raid), text(listing)).post, /\(\d+:\d+:\d+\)/);
  // The condensed text hides them too, as zindral-cli -c does.
  const condensed = engine.convert(text(raid), text(listing)).condensed;
  assert.ok(bytes(condensed).equals(cli("-s", path, "-c", raid)));
  assert.doesNotMatch(condensed, /\[\d+:\d+:\d+\]/);

  // Switched back, the coordinates are there again.
  const shown = engine.setHideCoords(ini, false);
  assert.equal(shown.hideCoords, false);
  assert.equal(engine.loadSettings(shown.bytes).hideCoords, false);
  assert.match(engine.convert(text(raid), text(listing)).post, /Angreifer Tarvok \(1:234:5\)/);
});

// The parts as render/discord.h promises them, and as zindral-cli --discord and
// --discord-farbig give them (parts separated by a line holding only a form feed).
test("the post for Discord: Markdown or one ansi block, in parts of at most 2,000 characters", () => {
  engine.loadSettings(readFileSync(settings[0]));
  // Markup, a colour, a named quote and a character outside the BMP, through the whole way.
  const tpl = "[b]§Angreifer§[/b] vs. [color=red]§Verteidiger§[/color] 🚀\n[quote=Keldor]*x*[/quote]\n";
  const { post } = engine.convert(text(raid), tpl);
  assert.deepEqual(engine.discordParts(post, "markdown"), ["**Tarvok, Miral,**  vs. Keldor,  🚀\n> **Keldor:**\n> \\*x\\*"]);
  assert.deepEqual(engine.discordParts(post, "ansi"),
    ["```ansi\n\x1b[0;1mTarvok, Miral, \x1b[0m vs. \x1b[0;31mKeldor, \x1b[0m 🚀\n> \x1b[0;1mKeldor:\x1b[0m\n> *x*\n```"]);
  // As a text field hands it back, with LF line ends, the post gives the same parts.
  assert.deepEqual(engine.discordParts(asTyped(post), "ansi"), engine.discordParts(post, "ansi"));
  assert.deepEqual(engine.discordParts("", "markdown"), []);
  assert.deepEqual(engine.discordParts("\r\n\r\n", "ansi"), []);

  // The limit counts characters, not JavaScript's UTF-16 units: 1,000 rockets and 999 blanks
  // fit in one part, and the line is cut at a blank.
  const rockets = engine.discordParts("🚀 ".repeat(1500), "markdown");
  assert.deepEqual(rockets.map((part) => [...part].length), [1999, 999]);
  assert.equal(rockets.join(" "), "🚀 ".repeat(1500).trim());

  // Real posts, long enough to be cut: every part within the limit, every ansi part a block,
  // and the parts zindral-cli writes for the same post.
  for (const tplPath of templates) {
    const long = engine.convert(text(raid), text(tplPath).repeat(3)).post;
    const longTemplate = join(scratch, "long-" + tplPath.split("/").pop());
    writeFileSync(longTemplate, Buffer.concat([readFileSync(tplPath), readFileSync(tplPath), readFileSync(tplPath)]));
    for (const [variant, flag] of [["markdown", "--discord"], ["ansi", "--discord-farbig"]]) {
      const parts = engine.discordParts(long, variant);
      assert.ok(parts.length > 0, `${tplPath} ${variant}`);
      for (const part of parts) {
        assert.ok([...part].length <= 2000, `${tplPath} ${variant}`);
        if (variant === "ansi") assert.match(part, /^```ansi\n[^]*\n```$/, tplPath);
      }
      // A file that does not repeat as text (one with a byte-order mark) is not compared.
      if (engine.decodeFile(readFileSync(longTemplate))[0] !== text(tplPath).repeat(3)) continue;
      const written = cli("-s", settings[0], "-t", longTemplate, flag, raid).toString("utf8");
      assert.deepEqual(parts, written.replace(/\n$/, "").split("\n\f\n"), `${tplPath} ${flag}`);
    }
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
