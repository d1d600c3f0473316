// Speed of the web page beside the native program: the page's load time in headless chromium
// (cold: a fresh profile; warm: a reload); the main command natively (zindral_bench's
// BM_PageCommand, its JSON output given with --native), as WebAssembly under node and on
// chromium's main thread, and in the page (the worker's round trip, texts there and back), on
// raid.txt, a long battle of 1 MB and the raid of every report language.
// Then big input: an 8 MB report file opened until its post shows, and the same 8 MB pasted
// from the clipboard (Ctrl+V, the browser's own paste), each with the longest time the page's
// thread did not answer meanwhile, and a paste of 70 MB refused.
//   node bench/web.mjs --site DIR --native BENCH.json --source CHECKOUT [--chromium B] [--runs N]
//   node bench/web.mjs --site DIR --source CHECKOUT --only big [--runs N]   the big input alone
// scripts/measure-web.sh builds what this needs and runs it.

import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { parseArgs } from "node:util";

import { launch, openPage, serve } from "../tests/web/browser.mjs";
import { longReport } from "../tests/web/reports.mjs";

const { values: options } = parseArgs({
  options: {
    site: { type: "string" }, native: { type: "string" }, source: { type: "string" },
    chromium: { type: "string", default: "/usr/bin/chromium" }, runs: { type: "string", default: "9" },
    only: { type: "string", default: "" },
  },
});
const runs = Number(options.runs);
const site = resolve(options.site);
const examples = resolve(options.source, "examples");
const raidFile = resolve(options.source, "tests", "data", "reports", "raid.txt");
// The raid of every report language there are fixtures for (tests/data/reports/languages/
// <code>-raid.txt, one for each language of the core's table).
const languagesFolder = resolve(options.source, "tests", "data", "reports", "languages");
const languageRaids = readdirSync(languagesFolder).filter((name) => /^[a-z]+-raid\.txt$/.test(name)).sort();
const scratch = mkdtempSync(join(tmpdir(), "zindral-web-bench-"));
const longFile = join(scratch, "long.txt");
writeFileSync(longFile, longReport(readFileSync(raidFile, "latin1")), "latin1");
const eightFile = join(scratch, "acht-mb.txt");
writeFileSync(eightFile, longReport(readFileSync(raidFile, "latin1"), 8 << 20), "latin1");

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const ms = (value) => (Number.isNaN(value) ? "–" : value.toFixed(value < 10 ? 2 : 1) + " ms");
// Name, file, the encoding its text is read in for the report field, and zindral_bench's case of
// the same input. The languages' fixtures are UTF-8.
const inputs = [["raid.txt", raidFile, "latin1", "BM_PageCommand/0"],
                ["1 MB long battle", longFile, "latin1", "BM_PageCommand/1"],
                ...languageRaids.map((name) => [name, join(languagesFolder, name), "utf8", `BM_PageCommand/${name}`])];

// The native figures: the median of each input's BM_PageCommand case, in ms; NaN for a case the
// benchmark's output lacks.
function native() {
  const { benchmarks } = JSON.parse(readFileSync(options.native, "utf8"));
  return inputs.map(([name, , , run]) => {
    const found = benchmarks.find((b) => b.run_name === run && (b.aggregate_name || "median") === "median");
    return [name, found ? found.real_time : NaN];
  });
}

// The WebAssembly core under node, in the process: what the worker does per command.
async function underNode() {
  const require = createRequire(import.meta.url);
  const engine = await require(join(site, "engine.js"))(require(join(site, "zindral-core.js")), {
    wasmBinary: readFileSync(join(site, "zindral-core.wasm")),
  });
  engine.loadSettings(readFileSync(join(examples, "zindral.ini")));
  const template = engine.shippedTemplates()[0][1];
  const rows = [];
  for (const [name, file] of inputs) {
    const [text] = engine.decodeFile(readFileSync(file));
    const times = [];
    for (let i = 0; i < runs * 2 + 1; ++i) {
      const start = performance.now();
      engine.convert(text, template);
      times.push(performance.now() - start);
    }
    rows.push([name, times[0], median(times.slice(1))]);
  }
  return rows;
}

async function inChromium() {
  const server = await serve(site);
  const load = { cold: [], warm: [] };
  const convert = new Map(inputs.map(([name]) => [name, { first: [], later: [] }]));
  const mainThread = new Map(inputs.map(([name]) => [name, { first: [], later: [] }]));
  const readyAt = "performance.getEntriesByName('zindral-bereit')[0].startTime";
  for (let run = 0; run < runs; ++run) {
    const browser = await launch(options.chromium);
    try {
      const page = await openPage(browser);
      await page.goto(server.url);
      load.cold.push(await page.evaluate(readyAt));
      await page.reload();
      load.warm.push(await page.evaluate(readyAt));
      // The first command after a load pays for compiling the module's hot code, the next few
      // for optimising it; "later" is the median of the nine after the first.
      for (const [name, file, encoding] of inputs) {
        await page.evaluate(`document.getElementById("report").value = ${JSON.stringify(readFileSync(file, encoding).replace(/\r\n/g, "\n"))}`);
        for (const slot of ["first", ...Array(9).fill("later")]) {
          const took = await page.evaluate(`new Promise((done) => {
            performance.clearMeasures();
            const post = document.getElementById("post");
            post.value = "";
            document.getElementById("convert").click();
            const wait = () => {
              const [m] = performance.getEntriesByName("zindral-bearbeiten", "measure");
              if (m && post.value) done(m.duration); else setTimeout(wait, 1);
            };
            wait();
          })`);
          convert.get(name)[slot].push(took);
        }
      }
      // The core alone on the page's thread, as the worker runs it.
      await page.evaluate(`Promise.all(["zindral-core.js", "engine.js"].map((src) => new Promise((ok, fail) => {
        const script = document.createElement("script");
        script.src = src;
        script.onload = ok;
        script.onerror = fail;
        document.head.append(script);
      }))).then(async () => { window.benchEngine = await createZindralEngine(ZindralCore); })`);
      for (const [name, file, encoding] of inputs) {
        const times = await page.evaluate(`(() => {
          const report = ${JSON.stringify(readFileSync(file, encoding).replace(/\r\n/g, "\n"))};
          const template = benchEngine.shippedTemplates()[0][1];
          benchEngine.loadSettings(benchEngine.shippedSettings());
          const times = [];
          for (let i = 0; i < 10; ++i) {
            const start = performance.now();
            benchEngine.convert(report, template);
            times.push(performance.now() - start);
          }
          return times;
        })()`);
        mainThread.get(name).first.push(times[0]);
        mainThread.get(name).later.push(...times.slice(1));
      }
    } finally {
      await browser.close();
    }
  }
  await server.close();
  return { load, convert, mainThread };
}

// The 8 MB report opened through the file button until its post is in the field, first after
// the page's load and then again; the page's thread watched for long tasks (50 ms and more),
// the longest of which is the longest the page did not answer. Then the same text pasted from
// the clipboard into the emptied report field, watched the same way from the key to the post.
// Then 70 MB pasted into the report field, refused.
async function bigInput() {
  const server = await serve(site);
  const open = [];
  const again = [];
  const stuck = [];
  const pasted = [];
  const pasteStuck = [];
  const refused = [];
  const eightText = readFileSync(eightFile, "latin1");
  for (let run = 0; run < runs; ++run) {
    const browser = await launch(options.chromium);
    try {
      const page = await openPage(browser);
      await page.goto(server.url);
      await page.evaluate(`window.longest = 0;
        new PerformanceObserver((list) => {
          for (const task of list.getEntries()) longest = Math.max(longest, task.duration);
        }).observe({ type: "longtask" })`);
      for (const times of [open, again]) {
        await page.evaluate(`window.watch = { start: performance.now(), shown: 0 };
          document.getElementById("post").value = "";
          (function tick() {
            if (document.getElementById("post").value !== "") watch.shown = performance.now() - watch.start;
            else setTimeout(tick, 2);
          })()`);
        await page.setFiles("#report-file", [eightFile]);
        await page.waitFor("watch.shown > 0", "the 8 MB post", 60000);
        times.push(await page.evaluate("watch.shown"));
        await new Promise((done) => setTimeout(done, 300));
      }
      stuck.push(await page.evaluate("longest"));

      await browser.send("Browser.grantPermissions", {
        origin: server.url.replace(/\/$/, ""), permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"],
      });
      await page.send("Emulation.setFocusEmulationEnabled", { enabled: true });
      await page.evaluate(`navigator.clipboard.writeText(${JSON.stringify(eightText)})`);
      await page.evaluate(`document.getElementById("report-clear").click()`);
      await new Promise((done) => setTimeout(done, 500));
      await page.evaluate(`window.longest = 0;
        window.watch = { start: performance.now(), shown: 0 };
        document.getElementById("post").value = "";
        (function tick() {
          if (document.getElementById("post").value !== "") watch.shown = performance.now() - watch.start;
          else setTimeout(tick, 2);
        })()`);
      await page.evaluate(`document.getElementById("report").focus()`);
      for (const type of ["rawKeyDown", "keyUp"]) {
        await page.send("Input.dispatchKeyEvent", {
          type, key: "v", code: "KeyV", windowsVirtualKeyCode: 86, modifiers: 2, commands: type === "rawKeyDown" ? ["paste"] : [],
        });
      }
      await page.waitFor("watch.shown > 0", "the post of the 8 MB paste", 60000);
      pasted.push(await page.evaluate("watch.shown"));
      await new Promise((done) => setTimeout(done, 300));
      pasteStuck.push(await page.evaluate("longest"));
      const whole = await page.evaluate(`document.getElementById("report").readOnly`);
      if (!whole) throw new Error("the 8 MB paste did not arrive as a long text");

      refused.push(await page.evaluate(`(() => {
        const data = new DataTransfer();
        data.setData("text/plain", "a".repeat(70 << 20));
        const report = document.getElementById("report");
        const start = performance.now();
        report.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
        return performance.now() - start;
      })()`));
    } finally {
      await browser.close();
    }
  }
  await server.close();
  return { open, again, stuck, pasted, pasteStuck, refused };
}

const all = options.only !== "big";
const nativeRows = all && native();
const nodeRows = all && await underNode();
const browser = all && await inChromium();
const big = await bigInput();
rmSync(scratch, { recursive: true, force: true });
if (all) {
  const wasm = readFileSync(join(site, "zindral-core.wasm"));
  const zlib = await import("node:zlib");
  console.log(`zindral-core.wasm: ${(wasm.length / 1024).toFixed(0)} KB, gzipped ${(zlib.gzipSync(wasm, { level: 9 }).length / 1024).toFixed(0)} KB`);
  console.log(`Page ready (navigation start to the core loaded, median of ${runs}): cold ${ms(median(browser.load.cold))}, warm ${ms(median(browser.load.warm))}`);
  console.log("\n| input | native | WebAssembly under node: first, later | in chromium: first, later | the page (worker): first, later |");
  console.log("|---|---|---|---|---|");
  inputs.forEach(([name], i) => {
    const page = browser.convert.get(name);
    const core = browser.mainThread.get(name);
    console.log(`| ${name} | ${ms(nativeRows[i][1])} | ${ms(nodeRows[i][1])}, ${ms(nodeRows[i][2])} | ` +
                `${ms(median(core.first))}, ${ms(median(core.later))} | ` +
                `${ms(median(page.first))}, ${ms(median(page.later))} |`);
  });
}
console.log(`\n8 MB report file, opened until its post shows (median of ${runs}): first after loading ${ms(median(big.open))}, ` +
            `again ${ms(median(big.again))}; longest task on the page's thread meanwhile: ${ms(median(big.stuck))} ` +
            `(worst ${ms(Math.max(...big.stuck))}; 0 = none of 50 ms); ` +
            `8 MB pasted with Ctrl+V until its post shows ${ms(median(big.pasted))}, longest task meanwhile ` +
            `${ms(median(big.pasteStuck))} (worst ${ms(Math.max(...big.pasteStuck))}); ` +
            `70 MB paste refused in ${ms(median(big.refused))}`);
