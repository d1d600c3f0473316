// The page: the window's commands on a web page. The core runs in worker.js; the page's modules
// only move texts between the fields, the worker, the clipboard, files and the browser's storage.
// This one starts the page once the core is ready. What the page knows while it runs is in
// state.js.

// Every module of the page is named here, so that the browser fetches them all at once, not one
// level of imports after the other; each wires its own part as it loads.
import "./bigtext.js";
import { ready } from "./calls.js";
import "./clipboard.js";
import "./colour-table.js";
import { changed } from "./convert.js";
import { $ } from "./dom.js";
import "./fields.js";
import "./files.js";
import { showVariant, variants } from "./formats.js";
import "./language.js";
import "./layout.js";
import "./paste.js";
import "./post-status.js";
import "./series.js";
import { settingsRead } from "./settings.js";
import "./share.js";
import { state } from "./state.js";
import "./status.js";
import { keys, storageGet } from "./storage.js";
import { choice, choose, fillChoice, markOwn } from "./templates.js";

ready.then(async () => {
  await settingsRead;
  // Set from the file just read; until then there was nothing to change.
  $("hide-coords").disabled = false;

  const variant = storageGet(keys.variant);
  const radio = document.querySelector('input[name="variant"][value="' + (Object.hasOwn(variants, variant) ? variant : "bbcode") + '"]');
  radio.checked = true;
  await showVariant();

  if (state.typedEarly) {
    fillChoice("own:");
    state.ownFrom = "";
    markOwn();
    changed();
  } else {
    fillChoice(storageGet(keys.chosen) || "shipped:default.tpl");
    choose(choice.value);
  }
  performance.mark("zindral-bereit");
  document.body.dataset.ready = "1";
}, () => { /* said in the notice */ });
