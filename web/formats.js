// The post's forms: BBCode in its field, or for Discord, in messages of at most 2,000
// characters, each in a field of its own with its copy button.
import { call, ready } from "./calls.js";
import { copyText } from "./clipboard.js";
import { copyShown } from "./convert.js";
import { $ } from "./dom.js";
import { describe } from "./post-status.js";
import { state } from "./state.js";
import { keep, keys } from "./storage.js";
import { sayError } from "./status.js";

const post = $("post");
const postLabel = $("post-label");
const discord = $("discord");
const discordEmpty = $("discord-empty");
const partsList = $("discord-parts");

export const variants = {
  bbcode: "Beitrag (BBCode)",
  markdown: "Beitrag (Discord)",
  ansi: "Beitrag (Discord farbig)",
};
export const variantChoice = () => document.querySelector('input[name="variant"]:checked').value;

export function copyPart(number, refused, also) {
  const { parts } = state;
  const done = parts.length === 1
    ? "Der Beitrag für Discord ist in der Zwischenablage."
    : "Teil " + number + " von " + parts.length + " kopiert.";
  return copyText(parts[number - 1], $("part-" + number), done, refused, also);
}

function showParts(list) {
  state.parts = list;
  partsList.replaceChildren();
  discordEmpty.hidden = list.length > 0;
  list.forEach((text, i) => {
    const number = i + 1;
    const item = document.createElement("li");
    const head = document.createElement("div");
    head.className = "part-head";
    const label = document.createElement("label");
    label.htmlFor = "part-" + number;
    label.textContent = "Teil " + number + " von " + list.length;
    const size = document.createElement("span");
    size.className = "hint";
    size.textContent = [...text].length.toLocaleString("de-DE") + " Zeichen";
    head.append(label, " ", size);
    const field = document.createElement("textarea");
    field.id = "part-" + number;
    field.readOnly = true;
    field.spellcheck = false;
    field.value = text;
    const copy = document.createElement("button");
    copy.type = "button";
    copy.textContent = "Teil " + number + " kopieren";
    copy.addEventListener("click", () => copyShown(number));
    const buttons = document.createElement("div");
    buttons.className = "buttons";
    buttons.append(copy);
    item.append(head, field, buttons);
    partsList.append(item);
  });
}

// Shows the post in the chosen form, the Discord parts made anew from the last post.
export async function showVariant() {
  const variant = variantChoice();
  postLabel.textContent = variants[variant];
  const bbcode = variant === "bbcode";
  post.hidden = !bbcode;
  $("post-buttons").hidden = !bbcode;
  discord.hidden = bbcode;
  if (bbcode) return;
  const run = ++state.partsRun;
  const list = state.lastPost === null ? [] : await call("discordParts", state.lastPost, variant);
  if (run === state.partsRun) showParts(list);
}

for (const radio of document.querySelectorAll('input[name="variant"]')) {
  radio.addEventListener("change", () => {
    keep(keys.variant, radio.value, "die Wahl des Formats gilt");
    // What the clipboard holds of the post on screen may differ in the other form.
    ready.then(showVariant).then(() => { if (state.shown !== null) describe(); })
      .catch(sayError);
  });
}
