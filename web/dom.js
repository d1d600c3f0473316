// Small helpers for the page's elements that every part uses.

export const $ = (id) => document.getElementById(id);

// Where a key's wording means nothing (a phone, a tablet), what a finger does.
const touchOnly = matchMedia("(hover: none) and (pointer: coarse)");
export const byTouch = (keys, finger) => (touchOnly.matches ? finger : keys);

// A file saved by the browser, as its download.
export function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
