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

// Each file's SHA-256, stamped in with the list.
const SUMS = {__MR_BUILD_SUMS__};
// Where a page that no worker served yet puts the files it fetched itself (web/shell.html).
const RECEIVED = "mergeroll-received";

const hex = (buf) => crypto.subtle.digest("SHA-256", buf)
  .then((d) => Array.from(new Uint8Array(d), (b) => b.toString(16).padStart(2, "0")).join(""));

// A file of this build the page already received: its bytes, if they are exactly this build's.
// Anything else (another build's file, a cut-off body, no copy) is fetched again.
function received(kept, name) {
  if (!kept || !SUMS[name]) return Promise.resolve(null);
  return kept.match(name).then((r) => {
    if (!r || !r.ok) return null;
    return r.arrayBuffer().then((body) => hex(body).then((sum) => (sum === SUMS[name]
      ? new Response(body, { status: r.status, statusText: r.statusText, headers: r.headers }) : null)));
  }).catch(() => null);
}

function fetchFresh(name) {
  // Straight from the network, not the HTTP cache. Read to its end at once: a body left unread
  // holds its connection, and the build has more files than the browser opens connections.
  return fetch(new Request(name, { cache: "reload" })).then((r) => {
    if (!r.ok) throw new Error(name + ": " + r.status);
    return r.arrayBuffer().then((body) => new Response(body, { status: r.status, statusText: r.statusText, headers: r.headers }));
  });
}

self.addEventListener("install", (e) => {
  // All or nothing: every file is in hand before the first is stored, so a build cached in part
  // never replaces a whole one. A first visit downloads nothing twice: what the page fetched for
  // itself is taken over once its hash shows it is this build's.
  e.waitUntil(caches.has(RECEIVED).then((has) => (has ? caches.open(RECEIVED) : null)).then((kept) =>
    Promise.all(FILES.filter((name) => name !== "./").map((name) => received(kept, name).then((r) => r || fetchFresh(name))
      .then((r) => [name, r])))
      // The site's address is its page: one download of it serves both.
      .then((all) => all.concat(all.filter(([name]) => name === "index.html").map(([, r]) => ["./", r.clone()])))
      .then((all) => caches.open(CACHE).then((c) => Promise.all(all.map(([name, r]) => c.put(name, r)))))
      .then(() => caches.delete(RECEIVED))));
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
