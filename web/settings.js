// The zindral.ini in use: kept in the browser, followed by other tabs of the page, imported,
// exported and reset; its colours (colour-table.js) and "Koordinaten verbergen".
import { call, ready } from "./calls.js";
import { buildColourTable, showColours } from "./colour-table.js";
import { changed, convert } from "./convert.js";
import { $, download } from "./dom.js";
import { fileBytes } from "./files.js";
import { state } from "./state.js";
import { keep, keys, notKept, storageGet, storageSet } from "./storage.js";
import { say, sayError, sayFirst } from "./status.js";

const hideCoords = $("hide-coords");

function toBase64(bytes) {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary);
}
function fromBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// What reads or changes the settings runs one step after another: each change starts from
// the file the one before it left, so quick changes do not overwrite each other.
function inTurn(step) {
  const run = state.settingsDone.then(step);
  state.settingsDone = run.catch(() => {});
  return run;
}

// The file in use is kept whole, and each change on the page also under a key of its own:
// another tab of the page writes its whole file too, and a change it has not seen yet is
// taken from its key again, so that the last change of each setting wins, not the last tab.
const settingKey = (name) => keys.setting + name;
function keepSettings(bytes, what = "") {
  state.settingsBytes = bytes;
  const failure = storageSet(keys.settings, toBase64(bytes));
  if (failure && what) sayFirst(notKept(failure, what), true);
}
function forgetChanges(colours, hide) {
  if (colours) state.shipped.slotNames.forEach((_, slot) => storageSet(settingKey(slot), null));
  if (hide) storageSet(settingKey("OhneKoordinaten"), null);
}

// The file kept in the browser with the changes kept under their own keys; the core's record
// follows it. Returns what the page shows of it.
async function storedSettings() {
  let bytes = state.shipped.settings;
  const kept = storageGet(keys.settings);
  if (kept) {
    try { bytes = fromBase64(kept); } catch { /* a damaged entry: the shipped colours */ }
  }
  let read = await call("loadSettings", bytes);
  for (let slot = 0; slot < read.colours.length; ++slot) {
    const colour = storageGet(settingKey(slot));
    if (colour !== null && colour !== read.colours[slot]) {
      read = await call("setColour", bytes, slot, colour);
      bytes = read.bytes;
    }
  }
  const hide = storageGet(settingKey("OhneKoordinaten"));
  if (hide !== null && (hide === "1") !== read.hideCoords) {
    read = await call("setHideCoords", bytes, hide === "1");
    bytes = read.bytes;
  }
  state.settingsBytes = bytes;
  return read;
}

// What the core reads from the file: { colours, hideCoords }.
function showSettings(shown) {
  showColours(shown.colours);
  hideCoords.checked = shown.hideCoords;
}

export function setColour(slot, colour) {
  inTurn(async () => {
    const made = await call("setColour", state.settingsBytes, slot, colour);
    keepSettings(made.bytes);
    keep(settingKey(slot), made.colours[slot], "die Farbe für " + state.shipped.slotNames[slot] + " gilt");
    showSettings(made);
  }).then(() => changed(), sayError);
}

// The colours in use are read first in turn, so that a zindral.ini chosen while the core still
// loads is read after them and stays in use, not before them and overwritten.
export const settingsRead = inTurn(async () => {
  await ready;
  buildColourTable();
  showSettings(await storedSettings());
});
settingsRead.catch(() => { /* a core that failed to load is said in the notice */ });

// Another tab of the page changed the settings: this one follows.
addEventListener("storage", (event) => {
  if (event.key !== null && event.key !== keys.settings && !event.key.startsWith(keys.setting)) return;
  inTurn(async () => {
    await settingsRead;
    showSettings(await storedSettings());
  }).then(() => changed(), sayError);
});

// Kept in the zindral.ini as [Options] OhneKoordinaten, as the window keeps it; a post on the
// page is made again at once.
hideCoords.addEventListener("change", () => {
  const hide = hideCoords.checked;
  inTurn(async () => {
    await ready;
    const made = await call("setHideCoords", state.settingsBytes, hide);
    keepSettings(made.bytes);
    keep(settingKey("OhneKoordinaten"), hide ? "1" : "0", "„Koordinaten verbergen“ gilt");
    showSettings(made);
  }).then(() => {
    if (state.lastPost === null) {
      say(hide ? "Die Koordinaten werden verborgen." : "Die Koordinaten werden gezeigt.");
    } else {
      return convert(false, "Der Beitrag ist neu erstellt, " + (hide ? "ohne" : "mit") + " Koordinaten.");
    }
  }).catch(sayError);
});

async function useSettings(bytes) {
  showSettings(await call("loadSettings", bytes));
  state.settingsBytes = bytes;
}

export function importSettings(file) {
  return inTurn(async () => {
    const bytes = await fileBytes(file, "settings");
    await useSettings(bytes);
    forgetChanges(true, true);
    $("colours-box").open = true;
    keepSettings(bytes, "die Farben der Datei gelten");
    changed(false, "„" + file.name + "“ ist geladen: ihre Farben gelten jetzt.");
  });
}

$("settings-export").addEventListener("click", async () => {
  await ready;
  await inTurn(() => download(state.settingsBytes, "zindral.ini", "application/octet-stream"));
});

$("settings-reset").addEventListener("click", async () => {
  await ready;
  await inTurn(async () => {
    // Only the colours: a switched-off coordinates line stays so.
    const hide = hideCoords.checked;
    await useSettings(state.shipped.settings);
    forgetChanges(true, false);
    if (hide) {
      const made = await call("setHideCoords", state.settingsBytes, true);
      keepSettings(made.bytes, "„Koordinaten verbergen“ gilt");
      showSettings(made);
    } else {
      storageSet(keys.settings, null);
    }
    changed(false, "Die mitgelieferten Farben gelten wieder.");
  }).catch(sayError);
});
