// The page as an app: the service worker (sw.js) keeps every file of the page, so a reload or a
// start from the home screen works without a network. Without one (a page opened as a file, or
// served over plain http from another machine) the page works as before, only online.
// A classic script, not a module like the rest: opened as a file, the browser loads no module,
// and this says why.
"use strict";

if (location.protocol === "file:") {
  const notice = document.getElementById("notice");
  notice.textContent = "Diese Seite muss über einen Webserver geöffnet werden, als Datei kann der Browser " +
    "ihren Programmkern nicht laden. Zum Beispiel: scripts/web.sh";
  notice.hidden = false;
}

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  // After the load, so that the worker's own downloads do not slow the page's start. The script
  // is always fetched from the server, never from the HTTP cache: a new build is noticed at the
  // next start.
  addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch(() => {
      // The page works on without it.
    });
  });
}
