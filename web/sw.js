// Offline play and updates that never interrupt a game. Each build's worker keeps that build's
// files, and only those, in a cache named after the build: the page starts from it at once, with
// no network at all if need be, and never gets a file of another build. A new build is fetched
// whole in the background by the new worker, which then waits; the game offers it on the board and
// this worker gives way only when the player taps (after the game has saved), and the page reloads
// onto it. The build id below is stamped in by the build (cmake/StampWorker.cmake) from the files'
// contents, so a changed build is a changed worker.
const BUILD = "__MR_BUILD_ID__";
const CACHE = "mergeroll-" + BUILD;
const FILES = [__MR_BUILD_FILES__];

self.addEventListener("install", (e) => {
  // Straight from the network (not the HTTP cache), all or nothing: a build cached in part never
  // replaces a whole one.
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: "reload" })))));
});

self.addEventListener("activate", (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("mergeroll-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("message", (e) => {
  if (e.data && e.data.type === "skip-waiting") self.skipWaiting();
});

self.addEventListener("fetch", (e) => {
  const req = e.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  e.respondWith(caches.open(CACHE).then((c) =>
    // The page itself, whatever its address's query, is this build's page.
    c.match(req.mode === "navigate" ? "index.html" : req, { ignoreSearch: true }).then((hit) => hit || fetch(req))));
});

// A reminder the page showed through this worker (Android): a tap brings the game back, or opens it.
self.addEventListener("notificationclick", (e) => {
  e.notification.close();
  e.waitUntil(
    self.clients.matchAll({ type: "window", includeUncontrolled: true }).then((list) => {
      for (const c of list) if ("focus" in c) return c.focus();
      return self.clients.openWindow ? self.clients.openWindow("./") : undefined;
    }),
  );
});
