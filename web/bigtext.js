// Texts too long for a text field. Laying out megabytes in a textarea takes the browser seconds,
// so such a field shows only its first part; the whole text stays in memory (here, or in the
// worker for a report file), for the core, the clipboard and a file, and a note under the field
// says so.

// Characters a field shows at most: some 200 lines of a report. The browser lays out and paints
// a field at about 3.5 ms a thousand characters here, several times that on a busy machine.
export const shownLimit = 10000;

// 8.388.608: the German grouping, without the browser's locale data, whose first use takes it a
// tenth of a second and more.
export const count = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, ".");

// The part a field shows: up to the last line end within the limit.
function shownPart(text) {
  if (text.length <= shownLimit) return text;
  let end = text.lastIndexOf("\n", shownLimit);
  if (end < shownLimit / 2) end = shownLimit;
  return text.slice(0, end);
}

// field: the textarea; what: { name: "Bericht", object: "Bericht" (after "Ganzen"), copy(text,
// field), save(text) } — copy and save take the whole text. Returns { get(), set(text), cut(),
// kept(), setPart(start, length, fetch) }.
export function bigField(field, what) {
  // The whole text while the field shows a part of it, or a function fetching it from where it
  // is kept; else null.
  let whole = null;
  const wholeText = async () => (typeof whole === "function" ? whole() : whole ?? field.value);

  const note = document.createElement("p");
  note.className = "cut-note";
  note.hidden = true;
  const said = document.createElement("span");
  const copy = document.createElement("button");
  copy.type = "button";
  copy.textContent = "Ganzen " + what.object + " kopieren";
  copy.addEventListener("click", async () => what.copy(await wholeText(), field));
  const save = document.createElement("button");
  save.type = "button";
  save.textContent = "Ganzen " + what.object + " speichern";
  save.addEventListener("click", async () => what.save(await wholeText()));
  note.append(said, " ", copy, " ", save);
  field.after(note);
  const editable = !field.readOnly;

  function showPart(part, length) {
    field.value = part;
    // A part cannot be edited into the whole; "löschen" or a new text frees the field.
    field.readOnly = true;
    said.textContent = "Das Feld zeigt die ersten " + count(part.length) + " von " +
      count(length) + " Zeichen; " +
      (editable ? "bearbeitet" : "kopiert") + " wird der ganze " + what.name + ".";
    note.hidden = false;
  }

  return {
    // The whole text, unless it is kept elsewhere (kept()).
    get: () => (typeof whole === "string" ? whole : field.value),
    cut: () => whole !== null,
    kept: () => typeof whole === "function",
    // A text kept elsewhere, of which the field gets the start: at least its shown part.
    setPart(start, length, fetch) {
      whole = fetch;
      showPart(shownPart(start), length);
    },
    set(text) {
      // Line ends as a field keeps them, so the whole and the part copy alike.
      if (text.includes("\r")) text = text.replace(/\r\n?/g, "\n");
      if (text.length <= shownLimit) {
        whole = null;
        note.hidden = true;
        if (editable) field.readOnly = false;
        field.value = text;
        return;
      }
      whole = text;
      showPart(shownPart(text), text.length);
    },
  };
}
