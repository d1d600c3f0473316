// How the page looks around its fields: the preview's board, touch screens, the about box.
import { $ } from "./dom.js";
import { keep, keys, storageGet } from "./storage.js";

// Dark as the boards the shipped colours are made for; light to choose, kept by the browser.
const previewLight = $("preview-light");
const board = $("preview").parentElement;
function showBoard() { board.classList.toggle("light", previewLight.checked); }
previewLight.checked = storageGet(keys.board) === "hell";
showBoard();
previewLight.addEventListener("change", () => {
  keep(keys.board, previewLight.checked ? "hell" : null, "die Wahl des Hintergrunds gilt");
  showBoard();
});

// Nothing to drag on a phone: the fields do not offer it there.
const touch = matchMedia("(pointer: coarse)");
const placeholders = [$("report"), $("template")].map((field) => [field, field.placeholder]);
function showPlaceholders() {
  for (const [field, text] of placeholders) {
    field.placeholder = touch.matches ? text.replace(/ oder (eine Datei )?hierher ziehen$/, "") : text;
  }
}
showPlaceholders();
touch.addEventListener("change", showPlaceholders);

// The bar at the bottom of a phone's screen covers the page's end: the page makes room for it
// as high as it is (its status line may take two lines).
const bar = document.querySelector(".command");
new ResizeObserver(() => {
  const fixed = getComputedStyle(bar).position === "fixed";
  document.documentElement.style.setProperty("--bar-height", fixed ? Math.ceil(bar.getBoundingClientRect().height) + "px" : "0px");
}).observe(bar);

$("about-open").addEventListener("click", () => $("about").showModal());
