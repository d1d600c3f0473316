// Texts onto the clipboard.
import { state } from "./state.js";
import { copyByHand, say } from "./status.js";

// Texts go out as their fields hold them, with LF line ends: the browser itself turns them
// into the system's line ends (CR LF on Windows), so CR LF here would come out doubled.
// Where the browser refuses, the field is left marked and refused is said; also, when given,
// follows either message.
export async function copyText(text, field, done, refused, also = "") {
  let copied;
  try {
    await navigator.clipboard.writeText(text);
    copied = true;
  } catch {
    // Without the clipboard interface (a page served without https, an older browser) the
    // field's own copy still works while the click counts as the user's.
    field.focus();
    field.select();
    state.copying = true;
    try { copied = document.execCommand("copy"); } catch { copied = false; }
    state.copying = false;
  }
  if (copied) state.inClipboard = text;
  say((copied ? done : refused) + (also && " " + also));
}
// Copied or cut by the user on the page: the clipboard holds something else now. (What is
// copied in another program the page cannot know.)
for (const type of ["copy", "cut"]) {
  document.addEventListener(type, () => { if (!state.copying) state.inClipboard = null; }, true);
}

export const copyRefused = () => "Der Browser hat das Kopieren nicht erlaubt: " + copyByHand() + ".";
// A long text's whole, from the button under its field.
export const copyWhole = (text, field) => copyText(text, field, "Der ganze Text ist in der Zwischenablage.", copyRefused());
