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

// Texts for the page's fields come with the fields' LF line ends, made here: on a report of
// megabytes that is work the page's own thread would be stuck in.
const asField = (text) => (text.includes("\r") ? text.replace(/\r\n?/g, "\n") : text);
const forFields = {
  decodeFile: ([text, encoding]) => [asField(text), encoding],
  convert: (result) => ({ ...result, condensed: asField(result.condensed), post: asField(result.post) }),
};

self.onmessage = async (event) => {
  const { id, op, args } = event.data;
  try {
    const engine = await started;
    if (typeof engine[op] !== "function") throw new Error("unbekannter Aufruf " + op);
    const result = engine[op](...args);
    self.postMessage({ id, result: forFields[op] ? forFields[op](result) : result });
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message || error) });
  }
};
