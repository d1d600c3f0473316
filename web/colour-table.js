// The table of colours: a picker, the colour as text and "keine Farbe" for each slot.
import { $ } from "./dom.js";
import { setColour } from "./settings.js";
import { state } from "./state.js";

// The picker knows only #rrggbb; other colours (names, #rgb) stay in the text field.
function pickerValue(colour) {
  let m = /^#([0-9a-f]{6})$/i.exec(colour);
  if (m) return "#" + m[1].toLowerCase();
  m = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(colour);
  if (m) return ("#" + m[1] + m[1] + m[2] + m[2] + m[3] + m[3]).toLowerCase();
  return null;
}

export function showColours(colours) {
  colours.forEach((colour, slot) => {
    $("colour-" + slot).value = colour;
    $("colour-none-" + slot).checked = colour === "";
    const picker = $("colour-pick-" + slot);
    picker.disabled = colour === "";
    const value = pickerValue(colour);
    if (value) picker.value = value;
  });
}

export function buildColourTable() {
  state.shipped.slotNames.forEach((name, slot) => {
    const row = document.createElement("tr");
    const head = document.createElement("th");
    head.scope = "row";
    const label = document.createElement("label");
    label.htmlFor = "colour-" + slot;
    label.textContent = name;
    head.append(label);

    const picker = document.createElement("input");
    picker.type = "color";
    picker.id = "colour-pick-" + slot;
    picker.setAttribute("aria-label", name + ": Farbwähler");
    picker.addEventListener("change", () => setColour(slot, picker.value.toUpperCase()));

    const text = document.createElement("input");
    text.type = "text";
    text.id = "colour-" + slot;
    text.spellcheck = false;
    text.autocomplete = "off";
    text.addEventListener("change", () => setColour(slot, text.value));

    const noneLabel = document.createElement("label");
    const none = document.createElement("input");
    none.type = "checkbox";
    none.id = "colour-none-" + slot;
    noneLabel.append(none, " keine Farbe");
    noneLabel.setAttribute("aria-label", name + ": keine Farbe");
    // The colour before "keine Farbe", back when it is unticked.
    const before = { colour: "#000000" };
    none.addEventListener("change", () => {
      if (none.checked) {
        before.colour = text.value || before.colour;
        setColour(slot, "");
      } else {
        setColour(slot, before.colour);
      }
    });

    const cells = [head, picker, text, noneLabel].map((content, i) => {
      if (i === 0) return content;
      const cell = document.createElement("td");
      cell.append(content);
      return cell;
    });
    row.append(...cells);
    $("colours").append(row);
  });
}
