// The save in the browser: one tab plays at a time, a full storage never costs the save, and a
// minute of play asks nothing of any other site.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { cssPoint, dump, hideAndShow, leaveStartScreen, nextFrames, placePoint, screenshot, screenTexts, tapAt, tapWidget, touchDrag, TUTORIALS_DONE, until, useGame, waitForFrames, waitForWidget, slow } from "./harness.mjs";

// Service workers' own requests are reported too (the page registers one on this origin).
process.env.PW_EXPERIMENTAL_SERVICE_WORKER_NETWORK_EVENTS = "1";

const session = useGame({ before, after });
const SAVE = "mergeroll.prefs";
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: "en-US" };
const units = (d) => d.places.map((p) => (p && p.unit) || 0);
const stored = (page) => page.evaluate((k) => localStorage.getItem(k), SAVE);

// Counts each page's writes of the save.
function countWrites() {
  window.saveWrites = 0;
  const real = Storage.prototype.setItem;
  Storage.prototype.setItem = function (k, v) {
    if (this === window.localStorage && k === "mergeroll.prefs") window.saveWrites++;
    return real.call(this, k, v);
  };
}

// A second page in the same browser profile, whose game may not start; errors are collected.
async function secondTab(context) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.goto(session.server().url);
  return { page, errors };
}

const gameRuns = (page) => page.evaluate(() => !!window.mergeroll);

test("a second tab says the game is open elsewhere, stays off the save, and takes over after the first has saved", async () => {
  const context = await session.browser().newContext(PHONE);
  await context.addInitScript(countWrites);
  try {
    const a = await session.openBoard({ QIM_PLAYER_COIN: "100000", QIM_NUMPLACE: "8" }, { context });
    for (let i = 0; i < 6; i++) await tapWidget(a.page, "BuyPlaneClick");
    const played = await dump(a.page);
    assert.deepEqual(units(played), [1, 1, 1, 1, 1, 1, 1, 0], "six purchases on the first tab");

    const b = await secondTab(context);
    await b.page.waitForSelector("#mergeroll-elsewhere", { timeout: 20000 });
    assert.match(await b.page.textContent("#mergeroll-elsewhere"), /open in another tab/);
    assert.equal(await gameRuns(b.page), false, "the second tab's game does not start");
    await screenshot(b.page, "saves-open-elsewhere");
    const before = await stored(a.page);
    await hideAndShow(b.page);
    await hideAndShow(b.page);
    assert.equal(await b.page.evaluate(() => window.saveWrites), 0, "the waiting tab writes nothing");
    assert.equal(await stored(a.page), before);

    // Income earned since the last purchase's save is only in the first tab's memory until it hands over.
    await a.page.waitForFunction((k) => window.mergeroll.dump().coins > Number(JSON.parse(localStorage.getItem(k)).QIM_PLAYER_COIN),
      SAVE, { timeout: 30000 });
    await b.page.click("#mergeroll-elsewhere button");
    await waitForFrames(b.page, 2);
    await a.page.waitForSelector("#mergeroll-elsewhere", { timeout: 20000 });
    assert.match(await a.page.textContent("#mergeroll-elsewhere"), /now played in another tab/);
    const handed = await dump(a.page);
    await leaveStartScreen(b.page);
    const taken = await dump(b.page);
    assert.deepEqual(units(taken), units(played), "the second tab plays on the board the first one saved");
    assert.ok(taken.coins >= handed.coins, `the first tab saved its last coins as it handed over (${handed.coins} -> ${taken.coins})`);

    // The first tab has stopped: no frames, and leaving and coming back saves nothing.
    const frames = await a.page.evaluate(() => window.mergeroll.frames());
    const writes = await a.page.evaluate(() => window.saveWrites);
    await hideAndShow(a.page);
    await nextFrames(b.page, 20);
    assert.equal(await a.page.evaluate(() => window.mergeroll.frames()), frames, "the first tab draws no more");
    assert.equal(await a.page.evaluate(() => window.saveWrites), writes, "the first tab writes no more");

    // And back: the first tab asks, reloads and plays on what the second one saved.
    await tapWidget(b.page, "BuyPlaneClick");
    const second = units(await dump(b.page));
    const reloaded = a.page.waitForEvent("load");
    await a.page.click("#mergeroll-elsewhere button");
    await b.page.waitForSelector("#mergeroll-elsewhere", { timeout: 20000 });
    await reloaded;
    await waitForFrames(a.page, 2);
    await leaveStartScreen(a.page);
    assert.deepEqual(units(await dump(a.page)), second);
    assert.deepEqual(a.errors, []);
    assert.deepEqual(b.errors, []);
  } finally {
    await context.close();
  }
});

test("without Web Locks the tabs agree over their channel, and a tab that sees the save written by another stops", async () => {
  const cases = [
    { name: "channel", hide: ["locks"] },
    { name: "storage event", hide: ["locks", "BroadcastChannel"] },
  ];
  for (const c of cases) {
    const context = await session.browser().newContext(PHONE);
    await context.addInitScript(countWrites);
    await context.addInitScript((names) => {
      if (names.includes("locks")) delete Navigator.prototype.locks;
      if (names.includes("BroadcastChannel")) delete window.BroadcastChannel;
    }, c.hide);
    try {
      const a = await session.openBoard({ QIM_PLAYER_COIN: "100000" }, { context });
      for (let i = 0; i < 2; i++) await tapWidget(a.page, "BuyPlaneClick");
      const played = units(await dump(a.page));
      const b = await secondTab(context);
      if (c.name === "channel") {
        await b.page.waitForSelector("#mergeroll-elsewhere", { timeout: 20000 });
        assert.equal(await gameRuns(b.page), false, `${c.name}: the second tab waits`);
        await b.page.click("#mergeroll-elsewhere button");
        await a.page.waitForSelector("#mergeroll-elsewhere", { timeout: 20000 });
        await waitForFrames(b.page, 2);
        await leaveStartScreen(b.page);
        assert.deepEqual(units(await dump(b.page)), played, `${c.name}: the board came across`);
      } else {
        // Nothing tells the tabs of each other, so both play until one sees the other's write: the
        // one that sees it stops and saves nothing more. (Two writes that cross stop both.)
        await waitForFrames(b.page, 2);
        const stopped = async (p) => (await p.locator("#mergeroll-elsewhere").count()) > 0;
        // Past the second between two saves of the same tab, on the second tab's clock (72 frames),
        // unless a tab has stopped before that.
        const f0 = await b.page.evaluate(() => window.mergeroll.frames());
        await until(b.page, async () => (await b.page.evaluate(() => window.mergeroll.frames())) >= f0 + 72 ||
                                        (await stopped(a.page)) || (await stopped(b.page)), { every: 0 });
        await hideAndShow(b.page);
        const deadline = Date.now() + 30000;
        while (!(await stopped(a.page)) && !(await stopped(b.page)) && Date.now() < deadline) await a.page.waitForTimeout(100);
        const quiet = [];
        for (const p of [a.page, b.page]) if (await stopped(p)) quiet.push(p);
        assert.ok(quiet.length >= 1, `${c.name}: a tab stops`);
        for (const p of quiet) {
          const writes = await p.evaluate(() => window.saveWrites);
          await hideAndShow(p);
          await p.waitForTimeout(300);
          assert.equal(await p.evaluate(() => window.saveWrites), writes, `${c.name}: a stopped tab writes no more`);
        }
      }
      assert.deepEqual(a.errors, []);
      assert.deepEqual(b.errors, []);
    } finally {
      await context.close();
    }
  }
});

// Fills this origin's localStorage to the last byte it takes.
function fillStorage() {
  let n = 0;
  for (let size = 1 << 20; size >= 1;) {
    try {
      localStorage.setItem("filler-" + n, "x".repeat(size));
      n++;
    } catch {
      size = Math.floor(size / 2);
    }
  }
  return n;
}
function emptyFiller() {
  for (const k of Object.keys(localStorage)) if (k.startsWith("filler-")) localStorage.removeItem(k);
}

// A page of the game's origin that is not the game, to set the storage up before the game loads
// (its errors and warnings are those of the game's page: call clear() once the game is loaded).
async function originPage(context) {
  const page = await context.newPage();
  const errors = [];
  const warnings = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
    if (m.type() === "warning") warnings.push(m.text());
  });
  await page.goto(session.server().url + "manifest.webmanifest");
  const clear = () => { errors.length = 0; warnings.length = 0; };
  return { page, errors, warnings, clear };
}

test("with the storage full, an unreadable save that cannot be kept aside is left alone and the game waits for room", async () => {
  const context = await session.browser().newContext(PHONE);
  try {
    const { page, errors, warnings, clear } = await originPage(context);
    const broken = '{"QIM_PLAYER_COIN": "123456", "QIM_LIST_PLANES": cut off';
    await page.evaluate(([k, v]) => localStorage.setItem(k, v), [SAVE, broken]);
    assert.ok(await page.evaluate(fillStorage) > 0);
    clear();
    await page.goto(session.server().url);
    await page.waitForSelector("#mergeroll-blocked", { timeout: 30000 });
    await screenshot(page, "saves-blocked");
    // The game would start as soon as its code is ready: wait for that (however long a busy
    // machine takes to compile it), then a few display frames more.
    await page.waitForFunction(() => !!(window.Module && window.Module.asm), null, { timeout: 60000 });
    await page.evaluate(() => new Promise((done) => {
      let n = 0;
      const next = () => (++n < 10 ? requestAnimationFrame(next) : done());
      requestAnimationFrame(next);
    }));
    assert.equal(await page.evaluate(() => window.mergerollGuard.state()), "blocked");
    assert.equal(await gameRuns(page), false, "the game does not start over the save");
    assert.equal(await stored(page), broken, "the save is as it was");
    assert.equal(await page.evaluate((k) => localStorage.getItem(k + ".corrupt-1"), SAVE), null);
    // The page's console reaches the test on its own way: give it time to arrive.
    await until(page, () => warnings.some((w) => /cannot be kept aside/.test(w)), { every: 0, message: `the warning (${JSON.stringify(warnings)})` });
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#mergeroll-blocked button")]);
    assert.equal(download.suggestedFilename(), "mergeroll-save.json", "the player can keep a copy");

    // With room again, the reload keeps the unreadable save aside and starts.
    await page.evaluate(emptyFiller);
    await page.reload();
    await waitForFrames(page, 2);
    assert.equal(await page.evaluate((k) => localStorage.getItem(k + ".corrupt-1"), SAVE), broken);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("with the storage full, a readable save keeps its last good state, the refusal is logged once, and saving resumes with room", async () => {
  const context = await session.browser().newContext(PHONE);
  try {
    const { page, errors, warnings, clear } = await originPage(context);
    // A player past the tutorials, whose hands would hold the buy button back.
    const good = JSON.stringify({ ...TUTORIALS_DONE, QIM_PLAYER_COIN: "5000", "mergeroll.test.marker": "good" });
    await page.evaluate(([k, v]) => localStorage.setItem(k, v), [SAVE, good]);
    await page.evaluate(fillStorage);
    clear();
    await page.goto(session.server().url);
    await waitForFrames(page, 2);
    await leaveStartScreen(page);
    await tapWidget(page, "BuyPlaneClick");
    for (let i = 0; i < 3; i++) await hideAndShow(page);
    await nextFrames(page, 3);
    assert.equal(await stored(page), good, "the last good save stays whole");
    const refusals = warnings.filter((w) => /could not be saved/.test(w));
    assert.equal(refusals.length, 1, `one warning for the streak: ${JSON.stringify(warnings)}`);

    await page.evaluate(emptyFiller);
    await hideAndShow(page);
    const now = JSON.parse(await stored(page));
    assert.ok(now.QIM_LIST_PLANES && JSON.parse(now.QIM_LIST_PLANES).listPlanes.length === 2, "the bought unit is saved");
    assert.equal(now["mergeroll.test.marker"], "good");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("with the storage full, the board says progress is not saved and offers the copy, until a save goes through", async () => {
  const context = await session.browser().newContext(PHONE);
  try {
    const { page, errors, clear } = await originPage(context);
    const good = JSON.stringify({ ...TUTORIALS_DONE, QIM_PLAYER_COIN: "5000" });
    await page.evaluate(([k, v]) => localStorage.setItem(k, v), [SAVE, good]);
    await page.evaluate(fillStorage);
    clear();
    await page.goto(session.server().url);
    await waitForFrames(page, 2);
    await leaveStartScreen(page);
    await tapWidget(page, "BuyPlaneClick");
    await hideAndShow(page);
    await page.waitForFunction(() => window.mergeroll.dump().savesFailing === true, null, { timeout: 5000 });
    await waitForWidget(page, "ButtonSaveFailedCopy");
    assert.ok((await screenTexts(page)).some((t) => /Progress not saved/.test(t)), "the notice is drawn");
    await screenshot(page, "saves-failing-notice");
    await tapWidget(page, "ButtonSaveFailedCopy");
    await page.waitForFunction(() => (window.mergeroll.dump().saveDialog || {}).mode !== undefined, null, { timeout: 5000 });
    const d = await dump(page);
    assert.ok(["copied", "copyFailed"].includes(d.saveDialog.mode), JSON.stringify(d.saveDialog));
    assert.ok(d.dialogs.includes("SettingPanel"), "the copy is made from the settings");
    assert.equal(await stored(page), good, "nothing was written meanwhile");

    await page.evaluate(emptyFiller);
    await hideAndShow(page);
    await page.waitForFunction(() => window.mergeroll.dump().savesFailing === false, null, { timeout: 5000 });
    assert.equal(JSON.parse(JSON.parse(await stored(page)).QIM_LIST_PLANES).listPlanes.length, 2, "the purchase is saved");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a save the storage will not give at start is never written over, even once the storage answers again", async () => {
  const context = await session.browser().newContext(PHONE);
  try {
    // The save's key cannot be read while the page starts (a storage that fails for a moment);
    // writes go through all along.
    await context.addInitScript((key) => {
      const real = Storage.prototype.getItem;
      window.storageBack = false;
      Storage.prototype.getItem = function (k) {
        if (this === window.localStorage && k === key && !window.storageBack) throw new DOMException("busy", "UnknownError");
        return real.call(this, k);
      };
    }, SAVE);
    const { page, errors, warnings, clear } = await originPage(context);
    const good = JSON.stringify({ ...TUTORIALS_DONE, QIM_PLAYER_COIN: "987654", QIM_PLAYER_LEVEL: "9" });
    await page.evaluate(([k, v]) => { window.storageBack = true; localStorage.setItem(k, v); }, [SAVE, good]);
    clear();
    await page.goto(session.server().url);
    await waitForFrames(page, 2);
    await page.evaluate(() => { window.storageBack = true; });
    // The game started from defaults (its tutorial's first hand); leaving the page saves.
    await leaveStartScreen(page);
    for (let i = 0; i < 2; i++) await hideAndShow(page);
    await nextFrames(page, 3);
    assert.equal(await stored(page), good, "the save is as it was");
    assert.ok(warnings.some((w) => /left untouched/.test(w)), JSON.stringify(warnings));
    assert.equal((await dump(page)).savesFailing, true, "the board says progress is not saved");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Buttons that close what opens over the board or after a run.
const CLOSERS = ["ButtonReplay", "CloseOfflinePanel", "ButtonCloseNewPlaneTip", "ButtonCloseNewLevelTip",
  "ButtonCloseNewThemePanel", "Upgrade_No", "HideAdsUpgradePanel", "Common_NoThanks", "ButtonCloseShopPanel",
  "HideSpeedUpPanel", "HideAotoMergePanel", "HideAdsAirDropTipPanel", "HideAdsGetTicketPanel", "CloseSponsorBreak",
  "ButtonClose"];

// Taps a button if it is on screen; the game runs on between looking and tapping, so it may be gone.
async function tryTap(page, name) {
  if (!(await page.evaluate((n) => window.mergeroll.widgetRect(n) !== null, name))) return false;
  try {
    await tapWidget(page, name);
    return true;
  } catch {
    return false;
  }
}

test("a minute of play asks nothing of any other origin", slow, async () => {
  const context = await session.browser().newContext(PHONE);
  const origin = new URL(session.server().url).origin;
  const requests = [];
  const foreign = [];
  context.on("request", (r) => requests.push(r.url()));
  await context.route((u) => u.origin !== origin, (route) => {
    foreign.push(route.request().url());
    return route.abort();
  });
  try {
    const { page, errors } = await session.openBoard({ QIM_PLAYER_COIN: "1000000", QIM_NUMPLACE: "6", GetDailyGiftDay: "" }, { context });
    const start = Date.now();
    let round = 0, bought = 0, dragged = 0, runs = 0;
    while (Date.now() - start < 60000) {
      round++;
      const d = await dump(page);
      const dialogs = d.dialogs || [];
      if (!dialogs.includes("MergePanel") || dialogs.length > 1) {
        // Close whatever opened over the board (a new-unit tip, an offer, a run's end card).
        for (const name of CLOSERS) if (await tryTap(page, name)) break;
        if (d.state === "Playing") {
          const field = await cssPoint(page, 360, 1120);
          await tapAt(page, field.x, field.y);
        }
        await nextFrames(page, 10);
        continue;
      }
      if (round % 3 === 0) {
        const n = d.numPlaces;
        const full = d.places.map((p, i) => (p && p.unit ? i : -1)).filter((i) => i >= 0);
        if (full.length >= 2) {
          const from = await cssPoint(page, placePoint(full[0], n).x, placePoint(full[0], n).y);
          const to = await cssPoint(page, placePoint(full[1], n).x, placePoint(full[1], n).y);
          await touchDrag(page, from, to);
          dragged++;
        }
      } else if (round % 7 === 0) {
        await hideAndShow(page);
      } else if (runs === 0 && round >= 20 && await tryTap(page, "ButtonPlayGameLevel")) {
        runs++;
      } else if (await tryTap(page, "BuyPlaneClick")) {
        bought++;
      }
      await nextFrames(page, 5);
    }
    assert.ok(bought >= 5 && dragged >= 3 && runs === 1, `played: ${bought} purchases, ${dragged} drags, ${runs} run`);
    assert.deepEqual(foreign, [], "requests to other origins");
    const outside = requests.filter((u) => !u.startsWith(origin + "/") && !/^(data|blob):/.test(u));
    assert.deepEqual(outside, []);
    assert.ok(requests.length > 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
