// What the page's tests need around the page: a static server on 127.0.0.1 and headless
// chromium driven over its DevTools protocol (through the debugging pipe, so no port is open).

import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
};

// Serves folder on a free port of 127.0.0.1; resolves to { url, close }. before(path), when
// given, may return a promise the answer for path waits for (a slow network, for a test).
export function serve(folder, before = () => undefined) {
  const root = normalize(folder + sep);
  const server = createServer(async (request, response) => {
    let path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    await before(path);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (!statSync(file).isFile()) throw new Error("not a file");
      response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        // Also ends the connections the browser keeps open, as a server that is switched off.
        close: () => new Promise((done) => { server.close(done); server.closeAllConnections(); }),
      });
    });
  });
}

// Starts chromium and returns a client: { send(method, params, sessionId), on(event, handler),
// close() }. The sandbox is off because the tests run as root in CI; the browser only ever
// loads the project's own page from 127.0.0.1.
export async function launch(executable) {
  const profile = mkdtempSync(join(tmpdir(), "zindral-chromium-"));
  const child = spawn(executable, [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-dev-shm-usage", "--disable-extensions", "--no-default-browser-check",
    "--mute-audio", "--password-store=basic", `--user-data-dir=${profile}`,
    "--remote-debugging-pipe", "about:blank",
  ], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });

  let log = "";
  child.stderr.on("data", (chunk) => { log = (log + chunk).slice(-8000); });
  const exited = new Promise((resolve) => child.on("exit", resolve));

  const toBrowser = child.stdio[3];
  const fromBrowser = child.stdio[4];
  const waiting = new Map();
  const handlers = new Map();
  let nextId = 1;
  let buffer = "";
  fromBrowser.setEncoding("utf8");
  fromBrowser.on("data", (chunk) => {
    buffer += chunk;
    let end;
    while ((end = buffer.indexOf("\0")) >= 0) {
      const message = JSON.parse(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
      if (message.id !== undefined) {
        const call = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
        else call.resolve(message.result);
      } else {
        for (const handler of handlers.get(message.method) || []) handler(message.params, message.sessionId);
      }
    }
  });
  exited.then((code) => {
    for (const call of waiting.values()) {
      call.reject(new Error(`chromium ended (${code}) during ${call.method}:\n${log}`));
    }
    waiting.clear();
  });

  const client = {
    send(method, params = {}, sessionId = undefined) {
      return new Promise((resolve, reject) => {
        const id = nextId++;
        waiting.set(id, { resolve, reject, method });
        toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
      });
    },
    on(event, handler) {
      if (!handlers.has(event)) handlers.set(event, []);
      handlers.get(event).push(handler);
    },
    log: () => log,
    async close() {
      try {
        await Promise.race([client.send("Browser.close"), exited]);
      } catch { /* gone already */ }
      const timer = setTimeout(() => child.kill("SIGKILL"), 5000);
      await exited;
      clearTimeout(timer);
      rmSync(profile, { recursive: true, force: true });
    },
  };
  await client.send("Browser.getVersion");
  return client;
}

// A tab of the browser with the few things a test does on a page.
export async function openPage(browser) {
  const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
  const send = (method, params) => browser.send(method, params, sessionId);
  const errors = [];
  browser.on("Runtime.exceptionThrown", (params, session) => {
    if (session === sessionId) errors.push(params.exceptionDetails);
  });
  browser.on("Runtime.consoleAPICalled", (params, session) => {
    if (session === sessionId && params.type === "error") errors.push(params.args.map((a) => a.value).join(" "));
  });
  await send("Page.enable");
  await send("Runtime.enable");

  const page = {
    targetId,
    send,
    errors,
    async evaluate(expression) {
      const { result, exceptionDetails } = await send("Runtime.evaluate", {
        expression, awaitPromise: true, returnByValue: true, userGesture: false,
      });
      if (exceptionDetails) {
        throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
      }
      return result.value;
    },
    async waitFor(expression, what, timeout = 30000) {
      const end = Date.now() + timeout;
      for (;;) {
        const value = await page.evaluate(expression);
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    },
    async goto(url) {
      const loaded = new Promise((resolve) => {
        browser.on("Page.loadEventFired", (_, session) => { if (session === sessionId) resolve(); });
      });
      await send("Page.navigate", { url });
      await loaded;
      await page.waitFor("document.body && document.body.dataset.ready === '1'", "the page to be ready");
    },
    async reload() {
      const loaded = new Promise((resolve) => {
        browser.on("Page.loadEventFired", (_, session) => { if (session === sessionId) resolve(); });
      });
      await send("Page.reload");
      await loaded;
      await page.waitFor("document.body && document.body.dataset.ready === '1'", "the page to be ready");
    },
    // A real mouse click in the middle of the element, as a user's.
    async click(selector) {
      const box = await page.evaluate(`(() => {
        const e = document.querySelector(${JSON.stringify(selector)});
        e.scrollIntoView({ block: "center" });
        const r = e.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      })()`);
      for (const type of ["mouseMoved", "mousePressed", "mouseReleased"]) {
        await send("Input.dispatchMouseEvent", { type, x: box.x, y: box.y, button: "left", clickCount: 1 });
      }
    },
    // Text typed or pasted at the caret of the focused element.
    async insertText(selector, text) {
      await page.evaluate(`document.querySelector(${JSON.stringify(selector)}).focus()`);
      await send("Input.insertText", { text });
    },
    async key(key, code, keyCode, modifiers = 0) {
      for (const type of ["rawKeyDown", "keyUp"]) {
        await send("Input.dispatchKeyEvent", { type, key, code, windowsVirtualKeyCode: keyCode, modifiers });
      }
    },
    async setFiles(selector, files) {
      const { root } = await send("DOM.getDocument", {});
      const { nodeId } = await send("DOM.querySelector", { nodeId: root.nodeId, selector });
      await send("DOM.setFileInputFiles", { nodeId, files });
    },
  };
  return page;
}
