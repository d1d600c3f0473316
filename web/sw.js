// The page without a network: every file of the site, cached under the build's version. The
// list and the version are written in when the page is built (web/offline.cmake).
"use strict";

const version = "@ZINDRAL_CACHE_VERSION@";
const files = [@ZINDRAL_SITE_FILES@];
const cacheName = "zindral-" + version;

self.addEventListener("install", (event) => {
  // From the server, past the HTTP cache: the files must be those of this version.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((file) => new Request(file, { cache: "reload" })))));
  // No skipWaiting: a new version waits until no tab of the page is open any more, so that it
  // comes with the next start and never swaps the files under a page in use.
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("zindral-") && name !== cacheName) await caches.delete(name);
    }
    // The first version takes the open page at once; a later one only activates when no page
    // is open, so there is nothing to take in the middle of work.
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    let kept = await cache.match(request, { ignoreSearch: true });
    // The page under its folder's address ("./", as the home screen starts it) is index.html.
    if (!kept && request.mode === "navigate") kept = await cache.match("index.html");
    return kept || fetch(request);
  })());
});
