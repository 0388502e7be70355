// Shared set-up of the browser tests: a static server over the built page and Debian's Chromium
// driven by playwright-core (no browser is ever downloaded).
import { createServer } from "node:http";
import { readFile, stat, mkdir } from "node:fs/promises";
import { existsSync } from "node:fs";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, "..", "..");
export const siteDir = process.env.MR_SITE_DIR || path.join(repoRoot, "build", "web", "site");
export const shotDir = path.join(repoRoot, "artifacts", "screenshots");

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

// Serves siteDir on a free local port; resolves to { url, close }. A `headScript` is put at the
// top of every HTML page's head, so it runs before the page's own scripts in any browser (also in
// one driven through plain WebDriver, which has no way to run a script before a page's own). An
// isolated page (the benchmarks) gets the browser's fine-grained clock: performance.now() to 5
// microseconds.
export async function serve(root = siteDir, { headScript, isolated = false } = {}) {
  if (!existsSync(path.join(root, "index.html"))) throw new Error(`no built page in ${root}; run scripts/build-web.sh`);
  const server = createServer(async (req, res) => {
    try {
      const u = new URL(req.url, "http://x");
      let p = decodeURIComponent(u.pathname);
      if (p.endsWith("/")) p += "index.html";
      const file = path.join(root, path.normalize(p).replace(/^(\.\.[/\\])+/, ""));
      if (!file.startsWith(root) || !(await stat(file)).isFile()) throw new Error("not found");
      let body = await readFile(file);
      if (headScript && path.extname(file) === ".html") body = body.toString().replace(/<head>/i, (h) => `${h}\n<script>${headScript}</script>`);
      const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" };
      if (isolated) Object.assign(headers, { "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" });
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found");
    }
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r)) };
}

// The Chromium binary: $MR_CHROMIUM, Debian's real binary behind its launcher script, or PATH.
export function chromiumPath() {
  if (process.env.MR_CHROMIUM) return process.env.MR_CHROMIUM;
  for (const p of ["/usr/lib/chromium/chromium", "/usr/lib/chromium-browser/chromium-browser"]) if (existsSync(p)) return p;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch { /* try the next name */ }
  }
  throw new Error("no Chromium found; install Debian's chromium package");
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Chromium's sandbox refuses to run as root (as on CI); any other user keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    args: ["--disable-gpu", "--disable-dev-shm-usage", "--no-first-run", "--no-default-browser-check",
      "--disable-background-networking", "--disable-extensions", "--mute-audio"],
  });
}

// Options of a case that takes long on the game's own clocks (a played minute, a countdown of ten
// seconds, a whole Battle): `test(name, slow, fn)`. The quick run (MR_QUICK=1, from
// `scripts/test.sh --quick`) leaves such cases out; the full run has them all.
export const slow = { skip: process.env.MR_QUICK === "1" ? "slow: left out of the quick run" : false };

// The stored progress of a player who has been through every tutorial.
export const TUTORIALS_DONE = { TutorialMergeStep: "3", TutorialGameStep: "4", TutorialEndless: "1", TutorialBattle: "1",
  TutorialSell: "1", TutorialGiftBox: "1", TutorialBoost: "1", TutorialSkill: "1", TutorialTicket: "1" };

// Runs in the page before its scripts: a browser with no save yet starts with the tutorials'
// progress complete.
function pastTutorials(done) {
  try {
    if (localStorage.getItem("mergeroll.prefs") === null) localStorage.setItem("mergeroll.prefs", JSON.stringify(done));
  } catch {
    // No storage: the game starts on defaults, tutorials and all.
  }
}

// A phone-like page (touch, device pixel ratio 3) that records console errors and page errors.
// With `tutorials: true` the player is new to the game and meets the tutorials.
export async function openGame(browser, url, options = {}) {
  const context = options.context || await browser.newContext({
    viewport: options.viewport || { width: 390, height: 844 },
    deviceScaleFactor: options.dpr || 3,
    hasTouch: options.touch !== false,
    isMobile: options.mobile !== false,
    locale: options.locale || "en-US",
  });
  const page = await context.newPage();
  const errors = [];
  const warnings = [];
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
    if (m.type() === "warning") warnings.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  // Unless a test asks for the tutorials, its player has been through them: their hands would hold
  // the board's buttons back and stop the first run. A save the test puts in place replaces this.
  if (!options.tutorials) await page.addInitScript(pastTutorials, TUTORIALS_DONE);
  if (options.beforeLoad) await options.beforeLoad(page);
  await page.goto(url);
  await waitForFrames(page, 2);
  return { context, page, errors, warnings };
}

export async function waitForFrames(page, n = 1) {
  await page.waitForFunction((k) => window.mergeroll && window.mergeroll.frames() >= k, n, { timeout: 30000 });
}

// Waits until the game's frame counter has moved on by n (so queued input has been handled).
export async function nextFrames(page, n = 3) {
  const start = await page.evaluate(() => window.mergeroll.frames());
  await page.waitForFunction((k) => window.mergeroll.frames() >= k, start + n, { timeout: 30000 });
}

// Asks `check` again every `every` game frames until it gives a value that is not false or null,
// and returns it; throws once `timeout` ms have passed. The deadline is generous on purpose: on a
// loaded machine a frame may take far longer than a phone's. With `every: 0` (a page where the game
// does not run) it asks every 50 ms.
export async function until(page, check, { timeout = 30000, every = 6, message = "the condition" } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const v = await check();
    if (v !== false && v !== null && v !== undefined) return v;
    if (Date.now() > deadline) throw new Error(`${message} did not hold within ${timeout} ms`);
    if (every > 0) await nextFrames(page, every);
    else await new Promise((res) => setTimeout(res, 50));
  }
}

export async function dump(page) {
  return page.evaluate(() => window.mergeroll.dump());
}

// A real touch (or mouse click) at the centre of the named button or widget.
export async function tapWidget(page, name) {
  const r = await page.evaluate((n) => window.mergeroll.widgetRect(n), name);
  if (!r) throw new Error(`widget ${name} is not on screen`);
  await tapAt(page, r.cx, r.cy);
  return r;
}

export async function tapAt(page, x, y) {
  if (await page.evaluate(() => navigator.maxTouchPoints > 0)) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  await nextFrames(page, 3);
}

// Sends the page to the background and back, as switching apps on a phone does.
export async function hideAndShow(page, back = true) {
  await page.evaluate((b) => {
    const set = (v) => Object.defineProperty(document, "visibilityState", { value: v, configurable: true });
    set("hidden");
    document.dispatchEvent(new Event("visibilitychange"));
    if (b) {
      set("visible");
      document.dispatchEvent(new Event("visibilitychange"));
    }
  }, back);
}

// Colour statistics of the canvas: the share of pixels unlike the letterbox colour and the number
// of distinct (coarsely quantised) colours inside the game's area.
export async function canvasStats(page) {
  return page.evaluate(() => {
    const c = document.getElementById("canvas");
    const g = c.getContext("2d");
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const v = window.mergeroll.view();
    let game = 0, bars = 0, total = 0;
    const colours = new Set();
    const step = 4;
    for (let y = 0; y < c.height; y += step) {
      for (let x = 0; x < c.width; x += step) {
        const i = (y * c.width + x) * 4;
        const inside = x >= v.ox && x < c.width - v.ox && y >= v.oy && y < c.height - v.oy;
        const isBar = Math.abs(d[i] - 12) < 3 && Math.abs(d[i + 1] - 14) < 3 && Math.abs(d[i + 2] - 24) < 3;
        total++;
        if (inside) {
          if (!isBar) game++;
          colours.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
        } else if (isBar) bars++;
      }
    }
    return { game, bars, total, colours: colours.size, width: c.width, height: c.height, view: v };
  });
}

export async function screenshot(page, name) {
  await mkdir(shotDir, { recursive: true });
  const file = path.join(shotDir, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

// The pixels of a screenshot of a CSS-pixel rectangle of the page, as the player sees them there
// whatever drew them: { width, height, data } with data in RGBA rows (the page decodes the PNG).
export async function screenshotPixels(page, clip) {
  const png = await page.screenshot({ clip });
  const out = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, rgba: btoa(s) };
  }, png.toString("base64"));
  return { width: out.width, height: out.height, data: new Uint8Array(Buffer.from(out.rgba, "base64")) };
}

// The texts drawn in the latest frame (turns the replayer's text log on at the first call).
export async function screenTexts(page) {
  await page.evaluate(() => window.mergeroll.texts());
  await nextFrames(page, 2);
  return page.evaluate(() => window.mergeroll.texts());
}

// Waits until a widget or button is on screen (or gone, with present = false).
export async function waitForWidget(page, name, present = true, timeout = 20000) {
  await page.waitForFunction(([n, p]) => (window.mergeroll.widgetRect(n) !== null) === p, [name, present], { timeout });
}

// Starts the page server and one browser for a test file; the getters give them to the tests.
export function useGame(hooks) {
  const state = {};
  hooks.before(async () => {
    state.server = await serve();
    state.browser = await launch();
  });
  hooks.after(async () => {
    await state.browser?.close();
    await state.server?.close();
  });
  return {
    server: () => state.server,
    browser: () => state.browser,
    // A fresh phone-like page on the game (see openGame for the options).
    open: (options = {}) => openGame(state.browser, state.server.url, options),
    // A fresh page on a store seeded once per tab with `values`, past the start screen on the board.
    openBoard: async (values = {}, options = {}) => {
      const seed = options.tutorials ? values : { ...TUTORIALS_DONE, ...values };
      const game = await openGame(state.browser, state.server.url, {
        ...options,
        beforeLoad: (p) => p.addInitScript((v) => {
          if (!sessionStorage.getItem("seeded")) {
            sessionStorage.setItem("seeded", "1");
            localStorage.setItem("mergeroll.prefs", JSON.stringify(v));
          }
        }, seed),
      });
      await leaveStartScreen(game.page);
      return game;
    },
  };
}

// CSS position of a logical screen point, from the page's own screen transform.
export async function cssPoint(page, x, y) {
  return page.evaluate(([lx, ly]) => {
    const v = window.mergeroll.view();
    const k = 1 / v.dpr;
    return { x: (v.ox + lx * v.scale) * k, y: (v.oy + ly * v.scale) * k };
  }, [x, y]);
}

// Logical screen point of place i of a board of `count` places: centred rows of 2, 3 or 4 below
// the top row's centre (360, 420), 180 pixels apart (the board's layout); rows of four are drawn
// at 0.9 of that size from the top row's centre.
export function placePoint(i, count) {
  const n = count <= 6 ? 2 : count <= 9 ? 3 : 4;
  const top = { x: 360, y: 420 }, spacing = 180 * (n === 4 ? 0.9 : 1);
  const rows = Math.ceil(count / n);
  const row = Math.floor(i / n);
  const k = row === rows - 1 && count % n !== 0 ? count % n : n;
  return { x: top.x + (i % n - (k - 1) / 2) * spacing, y: top.y + row * spacing };
}

// A finger pressed at `from` (CSS pixels), moved in steps to `to` and lifted, as a touch screen
// reports it.
export async function touchDrag(page, from, to, steps = 10) {
  const cdp = await page.context().newCDPSession(page);
  const at = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 6, radiusY: 6, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(from) });
  await nextFrames(page, 2);
  for (let s = 1; s <= steps; s++) {
    const p = { x: from.x + (to.x - from.x) * s / steps, y: from.y + (to.y - from.y) * s / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(p) });
    await nextFrames(page, 1);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await nextFrames(page, 3);
  await cdp.detach();
}

// Leaves the start screen, if it is up, through its play button, and waits for the board.
export async function leaveStartScreen(page) {
  const d = await dump(page);
  if ((d.dialogs || []).includes("StartPanel")) {
    await tapWidget(page, "ButtonCharacter");
    await page.waitForFunction(() => !(window.mergeroll.dump().dialogs || []).includes("StartPanel"), null, { timeout: 20000 });
  }
  await page.waitForFunction(() => (window.mergeroll.dump().dialogs || []).includes("MergePanel"), null, { timeout: 20000 });
}
