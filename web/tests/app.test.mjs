// The game as an installed app a player trusts with months of play: a save copied out and brought
// back, a new build that waits for the board, keys on a desktop, offline starts and what Chromium
// needs to offer installing it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { cp, mkdtemp, readFile, rm, stat, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { crc32 } from "node:zlib";
import { chromium } from "playwright-core";
import { TUTORIALS_DONE, chromiumPath, cssPoint, dump, hideAndShow, launch, leaveStartScreen, nextFrames, placePoint, screenTexts, screenshot, screenshotPixels, siteDir, tapWidget, touchDrag, until, waitForFrames, waitForWidget } from "./harness.mjs";

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png", ".txt": "text/plain" };

// A server whose site can be swapped for another build while pages run on it.
async function switchableServer(root) {
  const state = { root, sent: [] };
  const server = createServer(async (req, res) => {
    try {
      let p = decodeURIComponent(new URL(req.url, "http://x").pathname);
      state.sent.push(p);
      if (p.endsWith("/")) p += "index.html";
      const file = path.join(state.root, path.normalize(p).replace(/^(\.\.[/\\])+/, ""));
      if (!file.startsWith(state.root) || !(await stat(file)).isFile()) throw new Error("not found");
      res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
      res.end(await readFile(file));
    } catch {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found");
    }
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { url: `http://127.0.0.1:${server.address().port}/`, use: (r) => { state.root = r; }, sent: state.sent, close: () => new Promise((r) => server.close(r)) };
}

let server, browser;
before(async () => {
  server = await switchableServer(siteDir);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// What must come back exactly: the board (a gift box counts as the unit it holds: boxes open by
// themselves), gems, experience, levels and prices. Coins keep coming in while the game runs, so
// they are compared apart (sameCoins).
const progress = (d) => ({ places: d.places.map((p) => (p ? p.unit || p.level : 0)), gems: d.gems, exp: d.exp,
  playerLevel: d.playerLevel, unlockLevel: d.unlockLevel, numPlaces: d.numPlaces, gameLevel: d.gameLevel, buyPrice: d.buyPrice });
// Coins `later` are those of `then`, plus at most a minute of the board's income.
function sameCoins(later, then, what) {
  assert.ok(later.coins >= then.coins && later.coins <= then.coins + 60 * Math.max(later.income, then.income),
    `${what}: ${then.coins} then, ${later.coins} now`);
}
// The figures a copied save holds (its JSON, base64url between the version and the checksum).
const savedIn = (text) => JSON.parse(Buffer.from(text.split(":")[2], "base64url").toString("utf8"));
const isOpen = (d, name) => (d.dialogs || []).includes(name);
const SEED = { QIM_PLAYER_COIN: "250000", QIM_NUMPLACE: "8", QIM_GAME_LEVEL: "3", QIM_UNLOCK_PLANE_LEVEL: "4",
  QIM_LIST_PLANES: JSON.stringify({ listPlanes: [{ level: 3, parkingIndex: 0 }, { level: 2, parkingIndex: 1 }], listBoxes: [] }) };

// A page on a store seeded with `values` (once per tab).
async function openSeeded(context, values) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  // The player has been through the tutorials, whose hands would hold back the taps these tests make.
  await page.addInitScript(({ v, done }) => {
    if (v && !sessionStorage.getItem("seeded")) {
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem("mergeroll.prefs", JSON.stringify({ ...done, ...v }));
    } else if (localStorage.getItem("mergeroll.prefs") === null) {
      localStorage.setItem("mergeroll.prefs", JSON.stringify(done));
    }
  }, { v: values, done: TUTORIALS_DONE });
  await page.goto(server.url);
  await waitForFrames(page, 2);
  return { page, errors };
}

// The settings, reached from the title screen (the game's only way there).
async function openSettings(page) {
  let d = await dump(page);
  if (!isOpen(d, "StartPanel")) {
    await page.reload();
    await waitForFrames(page, 2);
  }
  await tapWidget(page, "ButtonSetting");
  await page.waitForFunction(() => window.mergeroll.dump().dialogs.includes("SettingPanel"));
}

const stored = (page) => page.evaluate(() => localStorage.getItem("mergeroll.prefs"));

test("a copied save survives cleared storage: a tampered copy is refused and changes nothing, the real one brings back the board, coins and levels exactly", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: server.url });
  const contexts = [context];
  try {
    // Some play: units bought with the seeded coins.
    const a = await openSeeded(context, SEED);
    await leaveStartScreen(a.page);
    for (let i = 0; i < 3; i++) await tapWidget(a.page, "BuyPlaneClick");
    await openSettings(a.page);
    await tapWidget(a.page, "ButtonCopySave");
    await a.page.waitForFunction(() => (window.mergeroll.dump().saveDialog || {}).mode === "copied");
    const text = await a.page.evaluate(() => navigator.clipboard.readText());
    assert.match(text, /^mergeroll-save:1:[A-Za-z0-9_-]+:[0-9a-f]{8}$/);
    await screenshot(a.page, "app-save-copied");
    await tapWidget(a.page, "ButtonCloseSaveDialog");
    const playedDump = await dump(a.page);
    const played = progress(playedDump);
    assert.equal(played.places.filter(Boolean).length, 5, JSON.stringify(played.places));
    const copiedCoins = Number(savedIn(text).QIM_PLAYER_COIN);
    assert.ok(copiedCoins > 240000 && copiedCoins <= playedDump.coins, "the copy holds the coins of the moment");
    await a.page.close();

    // The storage is gone (a browser's clean-up, a new phone): a profile of its own, empty.
    const empty = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    contexts.push(empty);
    const b = await openSeeded(empty, null);
    await openSettings(b.page);
    const freshDump = await dump(b.page);
    const fresh = progress(freshDump);
    assert.ok(freshDump.coins < 1000 && fresh.places.filter(Boolean).length === 1, "a fresh start");

    // One changed character: refused with its reason, nothing changed.
    const i = Math.floor(text.length / 2);
    const tampered = text.slice(0, i) + (text[i] === "A" ? "B" : "A") + text.slice(i + 1);
    const before = await stored(b.page);
    await tapWidget(b.page, "ButtonLoadSave");
    await b.page.waitForSelector("#mergeroll-save-text");
    await b.page.fill("#mergeroll-save-text", tampered);
    await b.page.click("#mergeroll-save-check");
    await b.page.waitForFunction(() => (window.mergeroll.dump().saveDialog || {}).mode === "refused");
    assert.equal((await dump(b.page)).saveDialog.refusal, "damaged");
    await screenshot(b.page, "app-save-refused");
    assert.equal(await stored(b.page), before, "the stored save is untouched");
    assert.deepEqual(progress(await dump(b.page)), fresh);
    sameCoins(await dump(b.page), freshDump, "a refused save");
    await tapWidget(b.page, "ButtonCloseSaveDialog");

    // The real copy: what it holds is shown, and it replaces the save when confirmed.
    const loads = (await dump(b.page)).sceneLoads;
    await tapWidget(b.page, "ButtonLoadSave");
    await b.page.fill("#mergeroll-save-text", text);
    await b.page.click("#mergeroll-save-check");
    await b.page.waitForFunction(() => (window.mergeroll.dump().saveDialog || {}).mode === "confirm");
    await screenshot(b.page, "app-save-confirm");
    await tapWidget(b.page, "ButtonConfirmLoad");
    await b.page.waitForFunction((n) => window.mergeroll.dump().sceneLoads > n, loads);
    await leaveStartScreen(b.page);
    assert.deepEqual(progress(await dump(b.page)), played);
    sameCoins(await dump(b.page), { coins: copiedCoins, income: playedDump.income }, "the loaded save");
    // And it is what the browser keeps: a reload starts on it.
    await b.page.reload();
    await waitForFrames(b.page, 2);
    await leaveStartScreen(b.page);
    assert.deepEqual(progress(await dump(b.page)), played);
    assert.deepEqual(b.errors, []);
  } finally {
    for (const c of contexts) await c.close();
  }
});

test("a pasted save of one unknown key 130,000 characters long is refused with the key cut short, and the game draws on", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    const key = "QIM_" + "X".repeat(130000 - 4);
    const body = "mergeroll-save:1:" + Buffer.from(JSON.stringify({ [key]: "1" })).toString("base64url");
    const text = body + ":" + crc32(body).toString(16).padStart(8, "0");
    const { page, errors } = await openSeeded(context, SEED);
    await openSettings(page);
    const before = await stored(page);
    await tapWidget(page, "ButtonLoadSave");
    await page.waitForSelector("#mergeroll-save-text");
    await page.fill("#mergeroll-save-text", text);
    await page.click("#mergeroll-save-check");
    await page.waitForFunction(() => (window.mergeroll.dump().saveDialog || {}).mode === "refused");
    assert.equal((await dump(page)).saveDialog.refusal, "bad-entry", "checksum-valid, refused for its entry");
    // The refusal is on screen, the key cut short (and broken over lines as it would not fit one),
    // and the frames go on.
    const shown = (await screenTexts(page)).join("");
    assert.ok(shown.includes("QIM_" + "X".repeat(36) + "\u2026"), shown.slice(-400));
    assert.ok(!shown.includes("X".repeat(37)), "the key is not shown whole");
    await nextFrames(page, 30);
    await screenshot(page, "app-save-refused-long-key");
    await tapWidget(page, "ButtonCloseSaveDialog");
    await page.waitForFunction(() => !window.mergeroll.dump().dialogs.includes("SaveTransferDialog"));
    await nextFrames(page, 10);
    assert.equal(await stored(page), before, "the stored save is untouched");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The box a save is pasted into is drawn by the page, not the game, yet it must read as one of the
// game's dialogs: the lettering the game draws with, the dialog frame's purple rim, cream card and
// title bar, candy buttons a finger and a keyboard press, all on a small and a tall phone.
test("the Load save box wears the game's dialog: its lettering and frame, a real text field and buttons keys press", async () => {
  for (const viewport of [{ width: 360, height: 640 }, { width: 412, height: 915 }]) {
    for (const lang of ["en", "zh"]) {
      const context = await browser.newContext({ viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
        locale: lang === "zh" ? "zh-CN" : "en-US" });
      try {
        // Every font the game sets on a canvas, as the page hands it to the browser.
        await context.addInitScript(() => {
          window.__mrFonts = new Set();
          for (const C of [window.CanvasRenderingContext2D, window.OffscreenCanvasRenderingContext2D]) {
            const d = C && Object.getOwnPropertyDescriptor(C.prototype, "font");
            if (!d) continue;
            Object.defineProperty(C.prototype, "font", { configurable: true, get: d.get,
              set(v) { window.__mrFonts.add(v); d.set.call(this, v); } });
          }
        });
        const { page, errors } = await openSeeded(context, { ...SEED, QIM_LANGUAGE: lang });
        await openSettings(page);
        await tapWidget(page, "ButtonLoadSave");
        await page.waitForSelector("#mergeroll-save-text");
        await nextFrames(page, 2);
        const look = await page.evaluate(() => {
          const box = document.getElementById("mergeroll-load-save");
          const card = box.firstElementChild;
          const st = (el) => getComputedStyle(el);
          const buttons = [...card.querySelectorAll("button")];
          return {
            fonts: [...window.__mrFonts],
            families: [card, card.querySelector("h2"), card.querySelector("p"), card.querySelector("textarea"), ...buttons]
              .map((el) => st(el).fontFamily),
            rim: st(card).borderTopColor, rimWidth: parseFloat(st(card).borderTopWidth), radius: parseFloat(st(card).borderTopLeftRadius),
            cardFill: st(card).backgroundImage, bar: st(card.querySelector("h2")).backgroundImage,
            titleColor: st(card.querySelector("h2")).color, bodyColor: st(card.querySelector("p")).color,
            buttons: buttons.map((b) => ({ fill: st(b).backgroundImage, h: b.getBoundingClientRect().height, text: b.textContent })),
            rect: card.getBoundingClientRect().toJSON(), vw: innerWidth, vh: innerHeight,
            focused: document.activeElement && document.activeElement.id, maxLength: card.querySelector("textarea").maxLength,
            role: box.getAttribute("role"),
            label: document.getElementById(box.getAttribute("aria-labelledby"))?.textContent,
          };
        });
        const where = `${viewport.width}x${viewport.height} ${lang}`;
        // The family the canvas letters are set in (its fonts are "<weight> <size>px <family>").
        const canvasFamilies = new Set(look.fonts.map((f) => f.replace(/^\d+ [\d.]+px /, "")));
        assert.equal(canvasFamilies.size, 1, `${where}: one family on the canvas: ${[...canvasFamilies]}`);
        // (The browser quotes a computed family only where its name needs it.)
        const unquoted = (f) => f.replace(/"/g, "");
        const family = unquoted([...canvasFamilies][0]);
        for (const f of look.families) assert.equal(unquoted(f), family, `${where}: the box's lettering`);
        // The dialog frame: the rim, the cream card, the title bar in the frame's purple.
        assert.equal(look.rim, "rgb(91, 63, 168)", where);
        assert.ok(look.rimWidth >= 3 && look.radius >= 12, `${where}: a thick rounded rim`);
        assert.match(look.cardFill, /linear-gradient\(rgb\(255, 249, 240\), rgb\(255, 233, 201\)\)/, where);
        assert.match(look.bar, /linear-gradient\(rgb\(150, 113, 255\), rgb\(112, 69, 230\)\)/, where);
        assert.equal(look.titleColor, "rgb(255, 255, 255)", where);
        assert.equal(look.bodyColor, "rgb(74, 44, 138)", where);
        // Candy buttons: the check green as the game's Load, the others blue, each big enough for a finger.
        assert.equal(look.buttons.length, 3, where);
        for (const b of look.buttons) {
          assert.match(b.fill, /linear-gradient/, `${where}: ${b.text}`);
          assert.ok(b.h >= 44, `${where}: ${b.text} is ${b.h}px high`);
        }
        assert.match(look.buttons[2].fill, /rgb\(139, 232, 106\)/, `${where}: the check is green`);
        assert.ok(look.rect.left >= 0 && look.rect.top >= 0 && look.rect.right <= look.vw && look.rect.bottom <= look.vh,
          `${where}: the card fits the window: ${JSON.stringify(look.rect)}`);
        // Still a page form: the text field has the focus and takes at most one past the longest save.
        assert.equal(look.focused, "mergeroll-save-text", where);
        assert.equal(look.maxLength, 512 * 1024 + 1, where);
        assert.equal(look.role, "dialog", where);
        assert.ok(look.label && look.label.length > 0, `${where}: the box is named by its title`);
        await screenshot(page, `app-load-save-box-${viewport.width}x${viewport.height}-${lang}`);
        // Tab walks from the field to the buttons; Enter on Cancel closes the box, and the game goes on.
        await page.keyboard.press("Tab");
        await page.keyboard.press("Tab");
        assert.equal(await page.evaluate(() => document.activeElement.textContent), look.buttons[1].text, where);
        await page.keyboard.press("Enter");
        await page.waitForSelector("#mergeroll-load-save", { state: "detached" });
        await nextFrames(page, 5);
        assert.deepEqual(errors, [], where);
      } finally {
        await context.close();
      }
    }
  }
});

// The site's files fetched so far, from `from` on in the server's log.
const fetchedSince = (from, file) => server.sent.slice(from).filter((p) => p === file).length;
// The bytes of a file in the page's worker cache (the build's), as numbers.
const cachedBytes = (page, file) => page.evaluate(async (f) => {
  const key = (await caches.keys()).find((k) => k.startsWith("mergeroll-") && k !== "mergeroll-received");
  const r = key && (await (await caches.open(key)).match(f));
  return r ? Array.from(new Uint8Array(await r.arrayBuffer())) : null;
}, file);

test("a first visit downloads the game once: the worker keeps what the page received, only when it is this build's", async () => {
  const wasm = await readFile(path.join(siteDir, "index.wasm"));
  const js = await readFile(path.join(siteDir, "index.js"));
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    // A plain first visit: the code and the WebAssembly come over the wire once, and are cached whole.
    let from = server.sent.length;
    const page = await context.newPage();
    await page.goto(server.url);
    await waitForFrames(page, 2);
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.deepEqual([fetchedSince(from, "/index.wasm"), fetchedSince(from, "/index.js")], [1, 1], JSON.stringify(server.sent.slice(from)));
    const kept = await cachedBytes(page, "index.wasm");
    assert.ok(kept && Buffer.from(kept).equals(wasm), "the cached WebAssembly is the build's");
    assert.ok(Buffer.from(await cachedBytes(page, "index.js")).equals(js), "the cached code is the build's");
    await page.close();
  } finally {
    await context.close();
  }
  // A copy that is not this build's (another build's file, a cut-off download) is fetched again.
  const other = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    const from = server.sent.length;
    const page = await other.newPage();
    await page.goto(server.url + "?nosw"); // the page keeps its copies, but registers no worker
    await waitForFrames(page, 2);
    await page.evaluate(() => MRReceived);
    await page.evaluate(async (n) => {
      const c = await caches.open("mergeroll-received");
      const r = await c.match("index.wasm");
      const cut = (await r.arrayBuffer()).slice(0, n);
      await c.put("index.wasm", new Response(cut, { headers: r.headers }));
      await navigator.serviceWorker.register("sw.js");
      await navigator.serviceWorker.ready;
    }, wasm.length - 1000);
    assert.equal(fetchedSince(from, "/index.wasm"), 2, "the cut-off copy was fetched again");
    assert.ok(Buffer.from(await cachedBytes(page, "index.wasm")).equals(wasm), "the worker cached the whole file");
  } finally {
    await other.close();
  }
});

// A copy of the site as the next build: its worker and its page differ from the running one.
async function nextBuild() {
  const dir = await mkdtemp(path.join(os.tmpdir(), "mr-next-build-"));
  await cp(siteDir, dir, { recursive: true });
  const sw = path.join(dir, "sw.js");
  await writeFile(sw, (await readFile(sw, "utf8")).replace(/const BUILD = "([^"]+)"/, 'const BUILD = "$1-next"'));
  const index = path.join(dir, "index.html");
  await writeFile(index, (await readFile(index, "utf8")).replace("</body>", "<!-- next build --></body>"));
  return dir;
}

test("a new build served while the old one runs waits for the board, never a run; updating keeps the save and mixes no files", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const next = await nextBuild();
  try {
    const { page, errors } = await openSeeded(context, { ...SEED, QIM_GAME_LEVEL: "6" });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload(); // now under the worker of this build
    await waitForFrames(page, 2);
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller));
    const [oldCache] = await page.evaluate(() => caches.keys());
    await leaveStartScreen(page);

    // A run starts; meanwhile the next build goes up and the page finds it.
    await tapWidget(page, "ButtonPlayEndless");
    await page.waitForFunction(() => window.mergeroll.dump().score >= 1);
    assert.equal((await dump(page)).state, "Playing");
    server.use(next);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(() => MRShell.updateReady(), null, { timeout: 30000 });
    await nextFrames(page, 10);
    assert.equal(await page.evaluate(() => window.mergeroll.widgetRect("ButtonUpdate")), null, "no prompt during the run");
    assert.ok(!(await dump(page)).buttons.includes("ButtonUpdate"));

    // Leaving the run (pause, leave, collect) brings the board, and the prompt with it.
    // (Left alone, the runner may have left the field by now.)
    // The runner can also fall between that look and the tap, and the run then ends on its own:
    // wait for whichever comes, the pause screen's way out or the end card.
    if ((await dump(page)).state === "Playing") {
      await tapWidget(page, "BtnPause").catch(() => {});
      const way = await until(
        page,
        async () => {
          if (await page.evaluate(() => window.mergeroll.widgetRect("ButtonLeaveRun"))) return "leave";
          return (await dump(page)).dialogs.includes("EndPanel") ? "ended" : false;
        },
        { message: "the pause screen or the end card" },
      );
      if (way === "leave") await tapWidget(page, "ButtonLeaveRun");
    }
    await page.waitForFunction(() => window.mergeroll.dump().dialogs.includes("EndPanel"), null, { timeout: 30000 });
    for (let i = 0; i < 60; i++) {
      const d = await dump(page);
      if (isOpen(d, "MergePanel") && d.state === "Prepare" && d.dialogs.length === 1) break;
      assert.ok(!d.buttons.includes("ButtonUpdate"), "no prompt over the run's end: " + JSON.stringify(d.dialogs));
      const next = ["ButtonClose", "CloseSponsorBreak", "ButtonGetRewardToReplay"].find((b) => d.buttons.includes(b));
      // A card still popping in is not pressed yet: the next round tries again.
      if (next) await tapWidget(page, next).catch(() => nextFrames(page, 10));
      else await nextFrames(page, 10);
    }
    await waitForWidget(page, "ButtonUpdate").catch(async (e) => {
      const d = await dump(page);
      throw new Error(`no update prompt on the board: ${JSON.stringify([d.state, d.dialogs, d.buttons])} ${e}`);
    });
    await screenshot(page, "app-update-prompt");
    // What the player sees in the prompt's rectangle is the prompt: its yellow face, frame after
    // frame, not the board drawn over it.
    const prompt = await page.evaluate(() => window.mergeroll.widgetRect("ButtonUpdate"));
    for (let i = 0; i < 3; i++) {
      const shot = await screenshotPixels(page, { x: prompt.x, y: prompt.y, width: prompt.width, height: prompt.height });
      let face = 0;
      for (let p = 0; p < shot.data.length; p += 4) {
        const [r, g, b] = [shot.data[p], shot.data[p + 1], shot.data[p + 2]];
        if (r > 200 && g > 130 && b < 150) face++;
      }
      const share = face / (shot.width * shot.height);
      assert.ok(share > 0.4, `the update prompt's face fills its rectangle: ${share.toFixed(2)} of it`);
      await nextFrames(page, 60);
    }
    const boardDump = await dump(page);
    const board = progress(boardDump);

    await tapWidget(page, "ButtonUpdate").catch(() => {}); // the page reloads under the tap
    await page.waitForFunction(() => document.documentElement.innerHTML.includes("<!-- next build -->"), null, { timeout: 30000 });
    await waitForFrames(page, 2);
    await leaveStartScreen(page);
    assert.deepEqual(progress(await dump(page)), board, "the save came through the update whole");
    sameCoins(await dump(page), boardDump, "coins through the update");
    const caches = await page.evaluate(() => caches.keys());
    assert.deepEqual(caches, [oldCache + "-next"], "one build's files, the new one's");
    const cachedPage = await page.evaluate(() => caches.match("index.html").then((r) => r.text()));
    assert.ok(cachedPage.includes("<!-- next build -->"));
    assert.deepEqual(errors, []);
  } finally {
    server.use(siteDir);
    await context.close();
    await rm(next, { recursive: true, force: true });
  }
});

test("with a keyboard and mouse: Space turns the runner, Escape pauses the run and closes dialogs, Tab and Enter press the board's buttons", async () => {
  const context = await browser.newContext({ viewport: { width: 1200, height: 800 }, deviceScaleFactor: 1, hasTouch: false, isMobile: false });
  try {
    const { page, errors } = await openSeeded(context, { ...SEED, QIM_GAME_LEVEL: "6" });
    // The mouse works as a finger: the title screen's play button.
    await leaveStartScreen(page);

    // Tab walks the board's buttons in reading order; Enter presses the one in focus.
    const buttons = (await dump(page)).buttons;
    await page.keyboard.press("Tab");
    await nextFrames(page, 2); // keys reach the game with its next frame
    const first = (await dump(page)).focus;
    assert.ok(buttons.includes(first), `${first} is one of ${buttons}`);
    let focus = first, seen = [first];
    for (let i = 0; i < 20 && focus !== "BuyPlaneClick"; i++) {
      await page.keyboard.press("Tab");
      await nextFrames(page, 2);
      focus = (await dump(page)).focus;
      seen.push(focus);
    }
    assert.equal(focus, "BuyPlaneClick", `focus went ${seen}`);
    await screenshot(page, "app-keyboard-focus");
    const units = (await dump(page)).places.filter(Boolean).length;
    await page.keyboard.press("Enter");
    await nextFrames(page, 3);
    assert.equal((await dump(page)).places.filter(Boolean).length, units + 1, "Enter bought a unit");

    // A run: Space turns the runner.
    await tapWidget(page, "ButtonPlayEndless");
    await page.waitForFunction(() => window.mergeroll.dump().score >= 1);
    assert.equal((await dump(page)).runners[0].turns, 0);
    await page.keyboard.press(" ");
    await nextFrames(page, 2);
    assert.equal((await dump(page)).runners[0].turns, 1, "Space turned the runner");
    // One turn a step: the next key waits for the next step.
    const score = (await dump(page)).score;
    await page.waitForFunction((s) => window.mergeroll.dump().score > s, score);
    await page.keyboard.press("Enter");
    await nextFrames(page, 2);
    assert.equal((await dump(page)).runners[0].turns, 2, "so does Enter");

    // Escape pauses it; on the pause screen Space does not reach the field.
    await page.keyboard.press("Escape");
    await nextFrames(page, 3);
    let d = await dump(page);
    assert.ok(isOpen(d, "PausePanel"), JSON.stringify(d.dialogs));
    assert.equal(d.timeScale, 0);
    await page.keyboard.press(" ");
    await nextFrames(page, 2);
    assert.equal((await dump(page)).runners[0].turns, 2);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("keys a browser names oddly or never lets go of: Shift+Tab as \"Unidentified\", a Shift released in another window; Escape resumes a pause and collects the end card", async () => {
  const context = await browser.newContext({ viewport: { width: 1200, height: 800 }, deviceScaleFactor: 1, hasTouch: false, isMobile: false });
  try {
    const { page, errors } = await openSeeded(context, { ...SEED, QIM_GAME_LEVEL: "6" });
    await leaveStartScreen(page);
    const focus = async () => { await nextFrames(page, 2); return (await dump(page)).focus; };
    // Keys as WebKitGTK reports them, sent where a real key goes.
    const send = (events) => page.evaluate((list) => {
      for (const [type, init] of list) document.body.dispatchEvent(new KeyboardEvent(type, { bubbles: true, cancelable: true, ...init }));
    }, events);
    await page.keyboard.press("Tab");
    const first = await focus();
    await page.keyboard.press("Tab");
    const second = await focus();
    assert.notEqual(first, second);
    const shift = { key: "Shift", code: "ShiftLeft", shiftKey: true };
    const shiftTab = { key: "Unidentified", code: "Tab", shiftKey: true };
    await send([["keydown", shift], ["keydown", shiftTab], ["keyup", shiftTab]]);
    assert.equal(await focus(), first, "Shift+Tab named by its key's code goes back");

    // Shift still down when the window loses focus, let go in another one: Tab goes forwards again.
    await page.evaluate(() => window.dispatchEvent(new Event("blur")));
    const stats = await page.evaluate(() => window.mergeroll.inputStats());
    assert.deepEqual([stats.key, stats.keyType], ["Shift", 1], "the page let Shift go when it lost focus");
    await page.keyboard.press("Tab");
    assert.equal(await focus(), second, "Tab goes forwards");

    // Escape on the pause screen resumes: the count runs, then the run moves again.
    await tapWidget(page, "ButtonPlayEndless");
    await page.waitForFunction(() => window.mergeroll.dump().score >= 4);  // the run's fade-in is over
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => window.mergeroll.dump().dialogs.includes("PausePanel"));
    await nextFrames(page, 20);  // the screen has popped in
    await page.keyboard.press("Escape");
    await nextFrames(page, 40);
    await screenshot(page, "app-resume-count");
    let d = await dump(page);
    assert.equal(d.timeScale, 0, "the count holds the run");
    await page.waitForFunction(() => { const x = window.mergeroll.dump(); return !x.dialogs.includes("PausePanel") && x.timeScale === 1; },
      null, { timeout: 6000 });

    // Away and back mid-run: the run waits on the pause screen.
    await hideAndShow(page);
    await nextFrames(page, 3);
    d = await dump(page);
    assert.ok(d.dialogs.includes("PausePanel"), JSON.stringify(d.dialogs));
    assert.equal(d.timeScale, 0);

    // The end card: Escape takes the reward home.
    await tapWidget(page, "ButtonLeaveRun");
    await page.waitForFunction(() => window.mergeroll.dump().dialogs.includes("EndPanel"));
    await nextFrames(page, 40);  // the card has popped in
    const gems = (await dump(page)).gems;
    await page.keyboard.press("Escape");
    await page.waitForFunction((g) => window.mergeroll.dump().gems > g, gems, { timeout: 3000 });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("the browser is asked to keep the save once the player has merged, not before, and the settings say what it answered", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  try {
    // The browser's answer, counted: it keeps the save when asked (and remembers it over a reload).
    await context.addInitScript(() => {
      window.persistAsked = 0;
      navigator.storage.persisted = () => Promise.resolve(sessionStorage.getItem("kept") === "1");
      navigator.storage.persist = () => {
        window.persistAsked++;
        sessionStorage.setItem("kept", "1");
        return Promise.resolve(true);
      };
    });
    const { page, errors } = await openSeeded(context, { QIM_PLAYER_COIN: "1000", QIM_UNLOCK_PLANE_LEVEL: "3",
      QIM_LIST_PLANES: JSON.stringify({ listPlanes: [{ level: 1, parkingIndex: 0 }, { level: 1, parkingIndex: 1 }], listBoxes: [] }) });
    await leaveStartScreen(page);
    await nextFrames(page, 60);
    assert.equal(await page.evaluate(() => window.persistAsked), 0, "nothing asked at start");
    const at = async (i) => { const p = placePoint(i, 4); return cssPoint(page, p.x, p.y); };
    await touchDrag(page, await at(1), await at(0));
    await page.waitForFunction(() => window.mergeroll.dump().places[0] && window.mergeroll.dump().places[0].unit === 2);
    await page.waitForFunction(() => window.persistAsked > 0, null, { timeout: 3000 }).catch(() => {});  // once it shows
    assert.equal(await page.evaluate(() => window.persistAsked), 1, "asked after the merge");
    assert.equal(await page.evaluate(() => MRShell.protection()), 1, "and kept");
    await openSettings(page);
    await nextFrames(page, 5);
    const texts = await page.evaluate(() => { window.mergeroll.texts(); return null; }).then(() => nextFrames(page, 2))
      .then(() => page.evaluate(() => window.mergeroll.texts()));
    assert.ok(texts.join(" ").includes("protected from browser clean-up"), JSON.stringify(texts));
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("where the browser cannot promise to keep the save, the settings say so and point at Copy save", async () => {
  const cases = [
    // WebKit's way: no navigator.storage at all.
    { what: "no storage manager", says: /does not promise to keep your save/, stub: () => { delete Navigator.prototype.storage; } },
    { what: "a storage manager that cannot be asked", says: /does not promise to keep your save/,
      stub: () => {
        navigator.storage.persisted = () => Promise.resolve(false);
        delete StorageManager.prototype.persist;
      } },
    // Asked after the first merge, and refused.
    { what: "keeping refused", says: /may clear your save/, merge: true,
      stub: () => {
        window.persistAsked = 0;
        navigator.storage.persisted = () => Promise.resolve(false);
        navigator.storage.persist = () => { window.persistAsked++; return Promise.resolve(false); };
      } },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    try {
      await context.addInitScript(c.stub);
      const { page, errors } = await openSeeded(context, { QIM_PLAYER_COIN: "1000", QIM_UNLOCK_PLANE_LEVEL: "3",
        QIM_LIST_PLANES: JSON.stringify({ listPlanes: [{ level: 1, parkingIndex: 0 }, { level: 1, parkingIndex: 1 }], listBoxes: [] }) });
      if (c.merge) {
        await leaveStartScreen(page);
        const at = async (i) => { const p = placePoint(i, 4); return cssPoint(page, p.x, p.y); };
        await touchDrag(page, await at(1), await at(0));
        await page.waitForFunction(() => window.persistAsked > 0, null, { timeout: 5000 });
      }
      await openSettings(page);
      const said = (await screenTexts(page)).join(" ");
      assert.match(said, c.says, `${c.what}: ${said}`);
      assert.ok(said.includes("\"Copy save\""), `${c.what}: names the copy (${said})`);
      if (c.what === "no storage manager") await screenshot(page, "app-settings-save-not-kept");
      assert.deepEqual(errors, [], c.what);
    } finally {
      await context.close();
    }
  }
});

test("Escape closes the dialog on top", async () => {
  const context = await browser.newContext({ viewport: { width: 1200, height: 800 }, deviceScaleFactor: 1 });
  try {
    const { page } = await openSeeded(context, SEED);
    await openSettings(page);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !window.mergeroll.dump().dialogs.includes("SettingPanel"));
  } finally {
    await context.close();
  }
});

test("installed, the game is accepted by Chromium as an app and starts offline", async () => {
  // Installability is not offered in a private window: a real profile on disk.
  const profile = await mkdtemp(path.join(os.tmpdir(), "mr-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, chromiumSandbox: process.getuid?.() !== 0,
    args: ["--disable-gpu", "--disable-dev-shm-usage", "--no-first-run", "--no-default-browser-check", "--mute-audio"],
    viewport: { width: 390, height: 844 },
  });
  try {
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.goto(server.url);
    await waitForFrames(page, 2);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await waitForFrames(page, 2);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, [], "Chromium would offer to install it");
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    const m = JSON.parse(manifest.data);
    assert.equal(m.display, "fullscreen");
    const png = (size, purpose) => m.icons.some((i) => i.type === "image/png" && i.sizes === size && i.purpose.split(" ").includes(purpose));
    assert.ok(png("192x192", "any") && png("512x512", "any") && png("512x512", "maskable"), JSON.stringify(m.icons));
    // Every icon the manifest names is a picture of the size it says.
    for (const icon of m.icons) {
      const size = await page.evaluate((src) => new Promise((done, fail) => {
        const img = new Image();
        img.onload = () => done(`${img.naturalWidth}x${img.naturalHeight}`);
        img.onerror = () => fail(new Error("cannot decode " + src));
        img.src = src;
      }), new URL(icon.src, server.url).href);
      if (icon.sizes !== "any") assert.equal(size, icon.sizes, icon.src);
    }
    const touchIcon = await page.evaluate(() => document.querySelector("link[rel=apple-touch-icon]").href);
    assert.equal(await page.evaluate((src) => fetch(src).then((r) => r.ok), touchIcon), true);

    // Offline, the installed game starts from its cache.
    await context.setOffline(true);
    await page.reload();
    await waitForFrames(page, 3);
    assert.ok((await dump(page)).frame > 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    await rm(profile, { recursive: true, force: true });
  }
});
