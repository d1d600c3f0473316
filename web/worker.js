// Runs the core off the page's thread, so that a report of megabytes does not freeze the page.
// Messages: { id, op, args } in, { id, result } or { id, error } out; { ready } once at start.
"use strict";

importScripts("zindral-core.js", "engine.js");

// A failure anywhere here, in loading the core or in reading what it ships, is said to the
// page, which would otherwise wait for its ready message.
const started = createZindralEngine(ZindralCore)
  .then((engine) => {
    const shipped = {
      slotNames: engine.slotNames,
      fileLimits: engine.fileLimits,
      settings: engine.shippedSettings(),
      templates: engine.shippedTemplates(),
    };
    self.postMessage({ ready: shipped });
    return engine;
  })
  .catch((error) => {
    self.postMessage({ failed: String(error) });
    throw error;
  });

self.onmessage = async (event) => {
  const { id, op, args } = event.data;
  try {
    const engine = await started;
    if (typeof engine[op] !== "function") throw new Error("unbekannter Aufruf " + op);
    self.postMessage({ id, result: engine[op](...args) });
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message || error) });
  }
};
