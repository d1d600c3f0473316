// Files into the page: chosen with a button or dropped.
import { shownLimit } from "./bigtext.js";
import { call, ready } from "./calls.js";
import { changed } from "./convert.js";
import { $ } from "./dom.js";
import { showReport } from "./fields.js";
import { importSettings } from "./settings.js";
import { state } from "./state.js";
import { sayError } from "./status.js";
import { loadedTemplate } from "./templates.js";

const report = $("report");
const template = $("template");

// The file's bytes, refused unread past the size limit the program sets for its kind.
export async function fileBytes(file, kind) {
  await ready;
  const limit = state.shipped.fileLimits[kind];
  if (file.size > limit) {
    throw new Error("„" + file.name + "“ ist größer als " + Math.round(limit / 1048576) + " MiB.");
  }
  return new Uint8Array(await file.arrayBuffer());
}

// Several files go into the report as one text, in the order given, as zindral-cli reads them.
async function readInto(field, files) {
  const bytes = await Promise.all(files.map((file) => fileBytes(file, field === template ? "template" : "report")));
  let encoding = "";
  if (field === report) {
    // A long one stays in the worker; the field gets its start.
    showReport(await call("openReport", bytes, shownLimit));
  } else {
    [field.value, encoding] = await call("decodeFile", bytes[0]);
  }
  if (field === template) loadedTemplate(files[0].name, encoding);
  const names = files.map((file) => "„" + file.name + "“");
  changed(true, names.length === 1 ? names[0] + " ist geladen."
    : names.slice(0, -1).join(", ") + " und " + names.at(-1) + " sind geladen.");
}

function onFileInput(input, use) {
  input.addEventListener("change", async () => {
    const files = Array.from(input.files);
    input.value = "";
    if (files.length > 0) await use(files).catch(sayError);
  });
}
onFileInput($("report-file"), (files) => readInto(report, files));
onFileInput($("template-file"), ([file]) => readInto(template, [file]));
onFileInput($("settings-import"), ([file]) => importSettings(file));

// A file dropped on a field goes into it; anywhere else its name decides.
document.addEventListener("dragover", (event) => {
  if (event.dataTransfer && Array.from(event.dataTransfer.types).includes("Files")) {
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
  }
});
// Several files go by the first; into the report all of them, into the others the first.
document.addEventListener("drop", (event) => {
  const files = event.dataTransfer ? Array.from(event.dataTransfer.files) : [];
  const [file] = files;
  if (!file) return;
  event.preventDefault();
  const onto = event.target instanceof Element ? event.target : null;
  let use;
  if (onto && onto.closest("#report")) use = () => readInto(report, files);
  else if (onto && onto.closest("#template")) use = () => readInto(template, [file]);
  else if (onto && onto.closest("#colours-box") || /\.ini$/i.test(file.name)) use = () => importSettings(file);
  else if (/\.tpl$/i.test(file.name)) use = () => readInto(template, [file]);
  else use = () => readInto(report, files);
  use().catch(sayError);
});
