// The core, in its worker (worker.js): each call a message, answered by its id.
import { state } from "./state.js";
import { warn } from "./status.js";

const worker = new Worker("worker.js");
const pending = new Map();
// Settled once the core has loaded and said what it ships (state.shipped).
const settle = {};
export const ready = new Promise((resolve, reject) => Object.assign(settle, { resolve, reject }));
function failed(text) {
  warn("Der Programmkern konnte nicht geladen werden" + (text ? ": " + text : "."));
  settle.reject(new Error("der Programmkern fehlt"));
}

export function call(op, ...args) {
  return callHanding([], op, ...args);
}
// The same, the buffers in handing given to the worker (gone from the page): megabytes that
// need not be copied.
export function callHanding(handing, op, ...args) {
  return new Promise((resolve, reject) => {
    const id = state.nextCall++;
    pending.set(id, { resolve, reject });
    worker.postMessage({ id, op, args }, handing);
  });
}

worker.onmessage = (event) => {
  const message = event.data;
  if (message.ready) {
    state.shipped = message.ready;
    settle.resolve();
  } else if (message.failed !== undefined) {
    failed(message.failed);
  } else {
    const waiting = pending.get(message.id);
    pending.delete(message.id);
    if (message.error !== undefined) waiting.reject(new Error(message.error));
    else waiting.resolve(message.result);
  }
};
worker.onerror = (event) => failed(event.message);
