// The game's own services as a player meets them in the browser: the ranks screen from the board's
// leaderboard button with a new Endless best on it, the share picture (a PNG, downloaded or handed
// to the share sheet), and reminders that are asked for only from the settings and shown when due.
// Nothing here reaches a server; every test also checks that the page asked for nothing but its
// own files.
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";

import { dump, nextFrames, screenshot, screenTexts, shotDir, tapWidget, useGame, waitForWidget } from "./harness.mjs";

const session = useGame({ before, after });

const isOpen = (d, name) => (d.dialogs || []).includes(name);

async function waitForDialog(page, name, open = true, timeout = 30000) {
  await page.waitForFunction(([n, o]) => (window.mergeroll.dump().dialogs || []).includes(n) === o, [name, open], { timeout });
  return dump(page);
}

// Every request the page makes, so a test can tell that none left the machine's own server.
function recordRequests(page, origin) {
  const foreign = [];
  page.on("request", (r) => {
    const u = r.url();
    if (!u.startsWith(origin) && !u.startsWith("blob:") && !u.startsWith("data:")) foreign.push(u);
  });
  return foreign;
}

// The width and height a PNG's header gives, or null when the bytes are not a PNG.
function pngSize(bytes) {
  const sig = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 24 || sig.some((b, i) => bytes[i] !== b)) return null;
  const word = (at) => ((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]) >>> 0;
  return { width: word(16), height: word(20) };
}

async function openRanks(page) {
  await waitForWidget(page, "ButtonLeaderboard"); // a new scene shows it once its loading picture fades
  await tapWidget(page, "ButtonLeaderboard");
  const d = await waitForDialog(page, "LeaderboardPanel");
  await nextFrames(page, 20); // the screen pops in
  return d;
}

test("after an Endless run the board's rank button opens the ranks with the new best on them", async () => {
  const { context, page, errors } = await session.openBoard({ QIM_GAME_LEVEL: "6" });
  const foreign = recordRequests(page, session.server().url);
  try {
    let d = await openRanks(page);
    assert.ok(isOpen(d, "MergePanel"), "the board stays behind the ranks");
    let texts = await screenTexts(page);
    assert.ok(texts.includes("No Endless run yet"), JSON.stringify(texts));
    assert.ok(texts.includes("Level 6"), `the Level reached is on the board: ${JSON.stringify(texts)}`);
    await tapWidget(page, "ButtonCloseLeaderboard");
    await waitForDialog(page, "LeaderboardPanel", false);

    await tapWidget(page, "ButtonPlayEndless");
    await page.waitForFunction(() => window.mergeroll.dump().score >= 4, null, { timeout: 30000 });
    await tapWidget(page, "BtnPause");
    await tapWidget(page, "ButtonLeaveRun");
    d = await waitForDialog(page, "EndPanel");
    // The card pops in, its buttons moving: a tap whose press and release fall in different frames
    // of that would miss the button, as a finger would.
    await nextFrames(page, 20);
    const best = d.score;
    assert.ok(best >= 4, `score ${best}`);
    const loads = d.sceneLoads;
    await tapWidget(page, "ButtonReplay");
    await page.waitForFunction(
      (n) => window.mergeroll.dump().sceneLoads > n && (window.mergeroll.dump().dialogs || []).includes("MergePanel"),
      loads, { timeout: 30000 });

    await openRanks(page);
    texts = await screenTexts(page);
    assert.ok(texts.includes(String(best)), `the run's ${best} heads the Endless list: ${JSON.stringify(texts)}`);
    assert.ok(!texts.includes("No Endless run yet"));
    await screenshot(page, "services-ranks");

    await tapWidget(page, "ButtonTabAchievements");
    texts = await screenTexts(page);
    assert.ok(texts.includes("Win 10 levels") && texts.includes("50%"), `5 of 10 levels won: ${JSON.stringify(texts)}`);
    await screenshot(page, "services-medals");
    assert.deepEqual(foreign, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("the share button gives the share picture as a download where the browser cannot share files, and says so", async () => {
  const { context, page, errors } = await session.openBoard();
  const foreign = recordRequests(page, session.server().url);
  try {
    assert.equal(await page.evaluate(() => typeof navigator.canShare), "undefined", "this browser shares no files");
    await openRanks(page);
    const downloading = page.waitForEvent("download", { timeout: 30000 });
    await tapWidget(page, "ButtonShare");
    const download = await downloading;
    assert.equal(download.suggestedFilename(), "Share.png");
    const chunks = [];
    for await (const c of await download.createReadStream()) chunks.push(c);
    const bytes = Buffer.concat(chunks);
    assert.deepEqual(pngSize(bytes), { width: 720, height: 1280 }, "a PNG of a whole screen's size");
    assert.ok(bytes.length > 20000, `a picture with something on it (${bytes.length} bytes)`);
    await mkdir(shotDir, { recursive: true });
    await download.saveAs(path.join(shotDir, "services-share-picture.png"));
    await page.waitForFunction(() => window.mergeroll.dump().toast === "LABEL_Toast_Share_Saved", null, { timeout: 5000 });
    await nextFrames(page, 10);
    assert.ok((await screenTexts(page)).includes("Picture saved as Share.png"));
    await screenshot(page, "services-share-saved-toast");
    assert.deepEqual(foreign, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("in Chinese the share picture and its toast speak Chinese, on both phone sizes", async () => {
  for (const viewport of [{ width: 360, height: 640 }, { width: 412, height: 915 }]) {
    const { context, page, errors } = await session.openBoard({}, { locale: "zh-CN", viewport });
    try {
      await openRanks(page);
      const downloading = page.waitForEvent("download", { timeout: 10000 });
      await tapWidget(page, "ButtonShare");
      const download = await downloading;
      assert.equal(download.suggestedFilename(), "Share.png");
      await mkdir(shotDir, { recursive: true });
      await download.saveAs(path.join(shotDir, `services-share-picture-zh-${viewport.width}x${viewport.height}.png`));
      await page.waitForFunction(() => window.mergeroll.dump().toast === "LABEL_Toast_Share_Saved", null, { timeout: 5000 });
      await nextFrames(page, 10);
      assert.ok((await screenTexts(page)).includes("图片已保存为 Share.png"));
      await screenshot(page, `services-share-saved-toast-zh-${viewport.width}x${viewport.height}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});

test("the run end's share button gives a PNG of the run made for sharing", async () => {
  const { context, page, errors } = await session.openBoard({ QIM_GAME_LEVEL: "6" });
  const foreign = recordRequests(page, session.server().url);
  try {
    await tapWidget(page, "ButtonPlayEndless");
    await page.waitForFunction(() => window.mergeroll.dump().score >= 2, null, { timeout: 30000 });
    await tapWidget(page, "BtnPause");
    await tapWidget(page, "ButtonLeaveRun");
    await waitForDialog(page, "EndPanel");
    assert.equal(await page.evaluate(() => window.mergeroll.widgetRect("ButtonShareRun")), null, "not with the card");
    // The record's gift pop-up comes over the card first; the share button follows the banner row.
    await page.waitForFunction(() => {
      const d = window.mergeroll.dump();
      return (d.dialogs || []).includes("NewReward") || (d.endCard && d.endCard.share);
    }, null, { timeout: 30000 });
    if ((await dump(page)).dialogs.includes("NewReward")) await tapWidget(page, "ButtonClose");
    await waitForWidget(page, "ButtonShareRun", true, 30000);
    await nextFrames(page, 10);
    const downloading = page.waitForEvent("download", { timeout: 30000 });
    await tapWidget(page, "ButtonShareRun");
    const download = await downloading;
    assert.equal(download.suggestedFilename(), "Share.png");
    const chunks = [];
    for await (const c of await download.createReadStream()) chunks.push(c);
    const bytes = Buffer.concat(chunks);
    assert.deepEqual(pngSize(bytes), { width: 720, height: 1280 }, "a PNG of the whole screen");
    assert.ok(bytes.length > 20000, `a picture with something on it (${bytes.length} bytes)`);
    await mkdir(shotDir, { recursive: true });
    await download.saveAs(path.join(shotDir, "services-share-run-end.png"));
    assert.ok((await dump(page)).dialogs.includes("EndPanel"), "sharing leaves the card up");
    await page.waitForFunction(() => window.mergeroll.dump().toast === "LABEL_Toast_Share_Saved", null, { timeout: 5000 });
    assert.deepEqual(foreign, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("where the browser shares files, the share sheet gets the PNG and nothing is downloaded", async () => {
  const sharing = await session.browser().newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true, locale: "en-US",
  });
  await sharing.addInitScript(() => {
    window.__shared = [];
    navigator.canShare = (data) => !!(data && data.files && data.files.length);
    navigator.share = async (data) => {
      const f = data.files[0];
      const head = Array.from(new Uint8Array(await f.arrayBuffer()).slice(0, 24));
      window.__shared.push({ count: data.files.length, name: f.name, type: f.type, size: f.size, head, title: data.title });
    };
  });
  const { context, page, errors } = await session.openBoard({}, { context: sharing });
  const foreign = recordRequests(page, session.server().url);
  let downloads = 0;
  page.on("download", () => downloads++);
  try {
    await openRanks(page);
    await tapWidget(page, "ButtonShare");
    await page.waitForFunction(() => window.__shared.length === 1, null, { timeout: 30000 });
    const shared = (await page.evaluate(() => window.__shared))[0];
    assert.equal(shared.count, 1);
    assert.equal(shared.name, "Share.png");
    assert.equal(shared.type, "image/png");
    assert.equal(shared.title, "Merge Roll");
    assert.deepEqual(pngSize(Uint8Array.from(shared.head)), { width: 720, height: 1280 });
    await page.waitForFunction(() => window.mergeroll.dump().toast === "LABEL_Toast_Shared", null, { timeout: 5000 });
    await nextFrames(page, 10);
    assert.ok((await screenTexts(page)).includes("Picture shared"));
    await screenshot(page, "services-share-shared-toast");
    assert.equal(downloads, 0);
    assert.deepEqual(foreign, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// A stand-in for the browser's Notification API that records what it is asked; the permission a
// test grants lasts for the tab, as a browser keeps it for the site.
function fakeNotifications(p) {
  return p.addInitScript(() => {
    window.__notes = [];
    window.__asks = 0;
    class FakeNotification {
      constructor(title, options) {
        window.__notes.push({ title, body: options.body, tag: options.tag, silent: options.silent });
      }
      close() {}
      static get permission() { return sessionStorage.getItem("permission") || "default"; }
      static requestPermission() {
        window.__asks++;
        sessionStorage.setItem("permission", "granted");
        return Promise.resolve("granted");
      }
    }
    window.Notification = FakeNotification;
    // Reminders a test put in the store for the next load, written before the game reads it (the
    // running game writes its own store over anything changed under it).
    const planted = sessionStorage.getItem("plant");
    if (planted) {
      sessionStorage.removeItem("plant");
      const prefs = JSON.parse(localStorage.getItem("mergeroll.prefs") || "{}");
      const now = Date.now();
      prefs.ScheduledReminders = JSON.stringify(JSON.parse(planted).map(([subtitle, inMs]) => ({
        title: "Merge Roll", subtitle, data: "Merge Roll", group: "Merge Roll-note-group", due: now + inMs,
        vibrate: false, sound: false,
      })));
      localStorage.setItem("mergeroll.prefs", JSON.stringify(prefs));
    }
  });
}

test("reminders are asked for only from the settings' switch, and a due one shows on the next visit and while open", async () => {
  const { context, page, errors } = await session.open({ beforeLoad: fakeNotifications });
  const foreign = recordRequests(page, session.server().url);
  try {
    await nextFrames(page, 30);
    assert.equal(await page.evaluate(() => window.__asks), 0, "nothing is asked on start");
    await waitForWidget(page, "ButtonSetting");
    await tapWidget(page, "ButtonSetting");
    await waitForDialog(page, "SettingPanel");
    await waitForWidget(page, "RemindersIcon", false);
    await tapWidget(page, "ButtonReminders");
    await page.waitForFunction(() => window.__asks === 1, null, { timeout: 20000 });
    await waitForWidget(page, "RemindersIcon", true);
    await screenshot(page, "services-settings-reminders-on");

    // Two reminders in the store: one fell due while the game was closed, one comes in a moment.
    await page.evaluate(() => sessionStorage.setItem("plant", JSON.stringify([["while you were away", -60000], ["right now", 3000]])));
    await page.reload();
    await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() > 2, null, { timeout: 30000 });
    let notes = await page.evaluate(() => window.__notes);
    assert.deepEqual(notes, [{ title: "Merge Roll", body: "while you were away", tag: "Merge Roll-note-group", silent: true }]);
    await page.waitForFunction(() => window.__notes.length === 2, null, { timeout: 30000 });
    notes = await page.evaluate(() => window.__notes);
    assert.equal(notes[1].body, "right now");
    await nextFrames(page, 5);
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("mergeroll.prefs")).ScheduledReminders);
    assert.equal(stored, undefined, "shown reminders leave the store");
    assert.equal(await page.evaluate(() => window.__asks), 0, "the next visit asks nothing either");
    assert.deepEqual(foreign, []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
