// The report, the post and the condensed report: fields that may hold texts too long to show
// (bigtext.js).
import { bigField } from "./bigtext.js";
import { call } from "./calls.js";
import { copyWhole } from "./clipboard.js";
import { copyShown } from "./convert.js";
import { $, download } from "./dom.js";

const saveWhole = (name) => (text) => download(new TextEncoder().encode(text), name, "text/plain;charset=utf-8");
export const reportText = bigField($("report"), { name: "Bericht", object: "Bericht", copy: copyWhole, save: saveWhole("bericht.txt") });
// The whole post is copied as the post's own button copies it, warnings and all.
export const postText = bigField($("post"), {
  name: "Beitrag", object: "Beitrag", copy: () => copyShown("post"), save: saveWhole("beitrag.txt"),
});
export const condensedText = bigField($("condensed"), {
  name: "gekürzte Bericht", object: "gekürzten Bericht", copy: copyWhole, save: saveWhole("bericht-gekuerzt.txt"),
});

// A report the worker opened ({ text } or { start, length }) into the field.
export function showReport(opened) {
  if (opened.start === undefined) reportText.set(opened.text);
  else reportText.setPart(opened.start, opened.length, () => call("keptReport"));
}
