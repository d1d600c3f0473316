// Sharing a result beyond the BBCode: the preview as a picture, drawn here on a canvas from the
// preview's own layout (no library, nothing fetched), and the post as the standalone page that
// zindral-cli --html writes, made by the core.
import { call, ready } from "./calls.js";
import { download } from "./dom.js";
import { state } from "./state.js";

const preview = document.getElementById("preview");
const statusLine = document.getElementById("status");
const say = (text) => { statusLine.textContent = text; };
const noPost = "Noch kein Beitrag: erst „bearbeiten & kopieren“, dann lässt er sich speichern.";

// A canvas holds at most this many pixels a side in the browsers the page runs in.
const maxSide = 16384;

const visible = (colour) => colour && colour !== "transparent" && !/^rgba\(.*,\s*0\)$/.test(colour);

// The first colour behind the element that is not transparent: the picture's ground.
function groundOf(element) {
  for (let e = element; e; e = e.parentElement) {
    const colour = getComputedStyle(e).backgroundColor;
    if (visible(colour)) return colour;
  }
  return "#ffffff";
}

function fontOf(style) {
  return `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
}

// Backgrounds and borders of an element, for each of its boxes (an inline one may have several).
function drawBoxes(ctx, element, style) {
  const ground = style.backgroundColor;
  const sides = ["Top", "Right", "Bottom", "Left"].map((side) => ({
    side,
    width: parseFloat(style[`border${side}Width`]) || 0,
    kind: style[`border${side}Style`],
    colour: style[`border${side}Color`],
  })).filter((b) => b.width > 0 && b.kind !== "none" && b.kind !== "hidden" && visible(b.colour));
  if (!visible(ground) && sides.length === 0) return;
  for (const r of element.getClientRects()) {
    if (visible(ground)) {
      ctx.fillStyle = ground;
      ctx.fillRect(r.left, r.top, r.width, r.height);
    }
    for (const b of sides) {
      const w = b.width;
      const [x0, y0, x1, y1] = {
        Top: [r.left, r.top + w / 2, r.right, r.top + w / 2],
        Bottom: [r.left, r.bottom - w / 2, r.right, r.bottom - w / 2],
        Left: [r.left + w / 2, r.top, r.left + w / 2, r.bottom],
        Right: [r.right - w / 2, r.top, r.right - w / 2, r.bottom],
      }[b.side];
      ctx.strokeStyle = b.colour;
      ctx.lineWidth = w;
      ctx.setLineDash(b.kind === "dashed" ? [3 * w, 3 * w] : b.kind === "dotted" ? [w, w] : []);
      ctx.beginPath();
      ctx.moveTo(x0, y0);
      ctx.lineTo(x1, y1);
      ctx.stroke();
    }
  }
  ctx.setLineDash([]);
}

// The marker of a list item or a spoiler's title, which is no text of the page's own.
function drawMarker(ctx, element, style) {
  const first = element.firstChild && element.getClientRects()[0];
  if (!first) return;
  const size = parseFloat(style.fontSize);
  ctx.font = fontOf(style);
  ctx.fillStyle = style.color;
  const metrics = ctx.measureText("•");
  const line = parseFloat(style.lineHeight) || size * 1.2;
  const baseline = first.top + (line + metrics.fontBoundingBoxAscent - metrics.fontBoundingBoxDescent) / 2;
  if (element.localName === "li") {
    ctx.textAlign = "right";
    ctx.fillText("•", first.left - size * 0.5, baseline);
    ctx.textAlign = "left";
  } else {
    ctx.fillText(element.parentElement.open ? "▾" : "▸", first.left, baseline);
  }
}

// The ancestors up to the preview that underline or strike through their text.
function decorations(element) {
  const found = [];
  for (let e = element; e && e !== preview.parentElement; e = e.parentElement) {
    const style = getComputedStyle(e);
    const line = style.textDecorationLine;
    if (line && line !== "none") found.push({ line, colour: style.textDecorationColor });
  }
  return found;
}

// A text node, word by word where the browser laid it out; a word broken over two lines goes
// character by character.
function drawText(ctx, node, range) {
  const element = node.parentElement;
  const style = getComputedStyle(element);
  if (style.visibility !== "visible") return;
  ctx.font = fontOf(style);
  ctx.fillStyle = style.color;
  const metrics = ctx.measureText("Hg");
  const ascent = metrics.fontBoundingBoxAscent;
  const height = ascent + metrics.fontBoundingBoxDescent;
  const lines = decorations(element);
  const text = node.data;

  const piece = (from, to) => {
    range.setStart(node, from);
    range.setEnd(node, to);
    return range.getClientRects();
  };
  const put = (word, r) => {
    // The box of a glyph run is the font's height, centred on the line as CSS does it.
    const baseline = r.top + (r.height - height) / 2 + ascent;
    if (word.trim()) ctx.fillText(word, r.left, baseline);
    for (const d of lines) {
      ctx.fillStyle = d.colour;
      const thickness = Math.max(1, Math.round(parseFloat(style.fontSize) / 14));
      if (d.line.includes("underline")) ctx.fillRect(r.left, baseline + thickness + 1, r.width, thickness);
      if (d.line.includes("line-through")) ctx.fillRect(r.left, baseline - ascent * 0.3, r.width, thickness);
      ctx.fillStyle = style.color;
    }
  };

  const words = /\S+|\s+/g;
  let m;
  while ((m = words.exec(text)) !== null) {
    const from = m.index;
    const to = from + m[0].length;
    const whitespace = !m[0].trim();
    if (whitespace && lines.length === 0) continue;
    const rects = piece(from, to);
    if (rects.length === 0) continue;
    if (rects.length === 1) {
      put(m[0], rects[0]);
      continue;
    }
    if (whitespace) continue;  // a line break: nothing to underline
    for (let i = from; i < to;) {
      const code = text.codePointAt(i);
      const next = i + (code > 0xffff ? 2 : 1);
      const one = piece(i, next);
      if (one.length > 0) put(text.slice(i, next), one[0]);
      i = next;
    }
  }
}

// The preview, all of it (also what is scrolled out of view), as a canvas at the screen's
// sharpness; null when the preview is empty. Past the largest canvas it throws with a message.
function drawPreview() {
  if (!preview.textContent.trim()) return null;
  const width = preview.scrollWidth;
  const height = preview.scrollHeight;
  const longest = Math.max(width, height);
  if (longest > maxSide) {
    throw new Error("Die Vorschau ist zu lang für ein Bild (höchstens " +
      maxSide.toLocaleString("de-DE") + " Pixel); „Als Seite speichern“ nimmt sie ganz.");
  }
  const sharp = Math.min(Math.max(1, window.devicePixelRatio || 1), maxSide / longest);
  const canvas = document.createElement("canvas");
  canvas.width = Math.round(width * sharp);
  canvas.height = Math.round(height * sharp);
  const ctx = canvas.getContext("2d");
  // The window's coordinates of the preview's scrolled content become the picture's. The
  // screen puts the preview's box on whole device pixels (inside the board's padding it may
  // start between two); the picture takes the same grid, or all it holds is drawn shifted
  // by a fraction of a pixel against the screen.
  const box = preview.getBoundingClientRect();
  const dpr = window.devicePixelRatio || 1;
  const onPixel = (v) => Math.round(v * dpr) / dpr;
  const left = onPixel(box.left) + preview.clientLeft - preview.scrollLeft;
  const top = onPixel(box.top) + preview.clientTop - preview.scrollTop;
  ctx.scale(sharp, sharp);
  ctx.translate(-left, -top);
  ctx.fillStyle = groundOf(preview);
  ctx.fillRect(left, top, width, height);
  ctx.textBaseline = "alphabetic";

  const range = document.createRange();
  // A closed spoiler shows its title alone, whatever its content's style says.
  const shut = (element) => element.localName === "details" && !element.open;
  const walk = (element) => {
    for (const child of element.childNodes) {
      if (shut(element) && child.localName !== "summary") continue;
      if (child.nodeType === Node.TEXT_NODE) {
        drawText(ctx, child, range);
      } else if (child.nodeType === Node.ELEMENT_NODE) {
        const style = getComputedStyle(child);
        if (style.display === "none") continue;
        drawBoxes(ctx, child, style);
        if (child.localName === "li" || child.localName === "summary") drawMarker(ctx, child, style);
        walk(child);
      }
    }
  };
  walk(preview);
  return canvas;
}

async function saveImage() {
  const canvas = drawPreview();
  if (!canvas) {
    say(noPost);
    return;
  }
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
  if (!blob) throw new Error("Der Browser konnte das Bild nicht erstellen.");
  download(blob, "zindral-beitrag.png", "image/png");
  say("Die Vorschau ist als Bild gespeichert: zindral-beitrag.png.");
}

async function savePage() {
  await ready;
  const post = state.lastPost;
  if (post === null) {
    say(noPost);
    return;
  }
  const bytes = await call("htmlPage", post);
  download(bytes, "zindral-beitrag.html", "text/html");
  say("Der Beitrag ist als Seite gespeichert: zindral-beitrag.html.");
}

for (const [id, save] of [["save-image", saveImage], ["save-page", savePage]]) {
  document.getElementById(id).addEventListener("click", () =>
    save().catch((error) => say("Fehler: " + error.message)));
}
