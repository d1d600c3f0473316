// Texts too long for a text field. Laying out megabytes in a textarea takes the browser seconds,
// so such a field shows only its first part; the whole text stays here, for the core, the
// clipboard and a file, and a note under the field says so.
"use strict";

// Characters a field shows at most: some 200 lines of a report. The browser lays out and paints
// a field at about 3.5 ms a thousand characters here, several times that on a busy machine.
const zindralShownLimit = 10000;

// 8.388.608: the German grouping, without the browser's locale data, whose first use takes it a
// tenth of a second and more.
const zindralCount = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, ".");

// field: the textarea; what: { name: "Bericht", object: "Bericht" (after "Ganzen"), copy(text,
// field), save(text) } — copy and save take the whole text. Returns { get(), set(text), cut() }.
function zindralBigField(field, what) {
  let whole = null;  // the whole text while the field shows a part of it, else null

  const note = document.createElement("p");
  note.className = "cut-note";
  note.hidden = true;
  const said = document.createElement("span");
  const copy = document.createElement("button");
  copy.type = "button";
  copy.textContent = "Ganzen " + what.object + " kopieren";
  copy.addEventListener("click", () => what.copy(whole ?? field.value, field));
  const save = document.createElement("button");
  save.type = "button";
  save.textContent = "Ganzen " + what.object + " speichern";
  save.addEventListener("click", () => what.save(whole ?? field.value));
  note.append(said, " ", copy, " ", save);
  field.after(note);
  const editable = !field.readOnly;

  // The part shown: up to the last line end within the limit.
  function shownPart(text) {
    let end = text.lastIndexOf("\n", zindralShownLimit);
    if (end < zindralShownLimit / 2) end = zindralShownLimit;
    return text.slice(0, end);
  }

  return {
    get: () => whole ?? field.value,
    cut: () => whole !== null,
    set(text) {
      // Line ends as a field keeps them, so the whole and the part copy alike.
      if (text.includes("\r")) text = text.replace(/\r\n?/g, "\n");
      if (text.length <= zindralShownLimit) {
        whole = null;
        note.hidden = true;
        if (editable) field.readOnly = false;
        field.value = text;
        return;
      }
      whole = text;
      const part = shownPart(text);
      field.value = part;
      // A part cannot be edited into the whole; "löschen" or a new text frees the field.
      field.readOnly = true;
      said.textContent = "Das Feld zeigt die ersten " + zindralCount(part.length) + " von " +
        zindralCount(text.length) + " Zeichen; " +
        (editable ? "bearbeitet" : "kopiert") + " wird der ganze " + what.name + ".";
      note.hidden = false;
    },
  };
}
