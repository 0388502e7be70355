// The page on the game's own server (mergeroll-server --site, on a fresh SQLite file): two players
// in two browser profiles each play an Endless run, the server verifies both, and each sees the
// other on the ranks screen's world board; a save put in the cloud comes back whole on a fresh
// profile through its transfer code. Needs build/ci/mergeroll-server (or $MR_SERVER_BIN): the test
// command runs this once both builds are made.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { dump, launch, leaveStartScreen, nextFrames, openGame, repoRoot, screenTexts, siteDir, tapWidget, TUTORIALS_DONE,
  waitForWidget } from "../harness.mjs";

const serverBin = process.env.MR_SERVER_BIN || path.join(repoRoot, "build", "ci", "mergeroll-server");
const state = {};

// Starts the server on a free port and resolves once it says where it listens.
function startServer(dir) {
  if (!existsSync(serverBin)) throw new Error(`no ${serverBin}: cmake --build build/ci --target mergeroll-server`);
  const child = spawn(serverBin, ["--port", "0", "--database", `sqlite:${path.join(dir, "online.db")}`, "--site", siteDir],
    { stdio: ["ignore", "pipe", "pipe"] });
  let err = "";
  child.stderr.on("data", (b) => { err += b; });
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (b) => {
      out += b;
      const m = /listening on [^\s:]+:(\d+)/.exec(out);
      if (m) resolve({ child, url: `http://127.0.0.1:${m[1]}/` });
    });
    child.on("exit", (code) => reject(new Error(`mergeroll-server ended (${code}): ${err}`)));
  });
}

before(async () => {
  state.dir = await mkdtemp(path.join(os.tmpdir(), "mr-online-"));
  state.server = await startServer(state.dir);
  state.browser = await launch();
});

after(async () => {
  await state.browser?.close();
  if (state.server) {
    state.server.child.kill("SIGTERM");
    await new Promise((r) => state.server.child.once("exit", r));
  }
  if (state.dir) await rm(state.dir, { recursive: true, force: true });
});

const isOpen = (d, name) => (d.dialogs || []).includes(name);

async function waitForDialog(page, name, open = true, timeout = 30000) {
  await page.waitForFunction(([n, o]) => (window.mergeroll.dump().dialogs || []).includes(n) === o, [name, open], { timeout });
  return dump(page);
}

const status = (page) => page.evaluate(() => window.mergeroll.online.status());

// A phone profile of its own, its store seeded once with `values`, on the board and online.
async function player(values) {
  const game = await openGame(state.browser, state.server.url, {
    beforeLoad: (p) => p.addInitScript((v) => {
      if (!sessionStorage.getItem("seeded")) {
        sessionStorage.setItem("seeded", "1");
        localStorage.setItem("mergeroll.prefs", JSON.stringify(v));
      }
    }, { ...TUTORIALS_DONE, ...values }),
  });
  await leaveStartScreen(game.page);
  await game.page.waitForFunction(() => window.mergeroll.online.status().online, null, { timeout: 20000 });
  return game;
}

// A run is recorded (and so sent) only once the scene's fade-in is over.
async function untilRecorded(page) {
  await waitForWidget(page, "ButtonPlayEndless");
  await page.waitForFunction(() => window.mergeroll.dump().fadeUnderWay === false, null, { timeout: 30000 });
}

// An Endless run left to roll off the field, then back to the board; resolves to its score once the
// server has verified it.
async function playEndless(page, accepted) {
  await untilRecorded(page);
  await tapWidget(page, "ButtonPlayEndless");
  const d = await waitForDialog(page, "EndPanel", true, 60000);
  await page.waitForFunction((n) => window.mergeroll.online.status().accepted >= n, accepted, { timeout: 30000 });
  await nextFrames(page, 20); // the card pops in
  const loads = d.sceneLoads;
  await tapWidget(page, "ButtonReplay");
  await page.waitForFunction(
    (n) => window.mergeroll.dump().sceneLoads > n && (window.mergeroll.dump().dialogs || []).includes("MergePanel"),
    loads, { timeout: 30000 });
  return d.score;
}

// The ranks screen's world tab, as the player opens it; resolves to the texts on screen.
async function worldBoard(page, wanted) {
  await waitForWidget(page, "ButtonLeaderboard");
  await tapWidget(page, "ButtonLeaderboard");
  await waitForDialog(page, "LeaderboardPanel");
  await waitForWidget(page, "ButtonTabWorld");
  await nextFrames(page, 20); // the screen pops in
  await tapWidget(page, "ButtonTabWorld");
  let texts = [];
  const deadline = Date.now() + 20000;
  while (!wanted.every((w) => texts.includes(w))) {
    if (Date.now() > deadline) throw new Error(`the world board shows ${JSON.stringify(texts)}, not ${JSON.stringify(wanted)}`);
    await nextFrames(page, 6);
    texts = await screenTexts(page);
  }
  return texts;
}

test("two players on one server each see the other on the world board", async () => {
  const ann = await player({ QIM_GAME_LEVEL: "6" });
  const bob = await player({ QIM_GAME_LEVEL: "6" });
  try {
    assert.equal(await ann.page.evaluate(() => window.mergeroll.online.setName("Ann")), true);
    assert.equal(await bob.page.evaluate(() => window.mergeroll.online.setName("Bob")), true);
    await Promise.all([playEndless(ann.page, 1), playEndless(bob.page, 1)]);
    for (const p of [ann, bob]) {
      const s = await status(p.page);
      assert.deepEqual([s.submitted, s.accepted, s.refused, s.pending], [1, 1, 0, 0], JSON.stringify(s));
    }
    const annSees = await worldBoard(ann.page, ["Ann", "Bob"]);
    assert.ok(annSees.some((t) => /^Your place: [12]$/.test(t)), JSON.stringify(annSees));
    const bobSees = await worldBoard(bob.page, ["Ann", "Bob"]);
    assert.ok(bobSees.some((t) => /^Your place: [12]$/.test(t)), JSON.stringify(bobSees));
    assert.deepEqual(ann.errors, []);
    assert.deepEqual(bob.errors, []);
  } finally {
    await ann.context.close();
    await bob.context.close();
  }
});

test("a run finished while the server cannot be reached waits on the device, through a reload, and is delivered after", async () => {
  const game = await player({ QIM_GAME_LEVEL: "6" });
  try {
    // The service goes away for this profile alone: its requests fail as a dropped network would.
    const service = (u) => u.pathname.startsWith("/v1/");
    await game.context.route(service, (route) => route.abort("connectionrefused"));
    await untilRecorded(game.page);
    await tapWidget(game.page, "ButtonPlayEndless");
    await waitForDialog(game.page, "EndPanel", true, 60000);
    await game.page.waitForFunction(() => window.mergeroll.online.status().pending === 1, null, { timeout: 20000 });
    const queued = await game.page.evaluate(() => JSON.parse(localStorage.getItem("mergeroll.online.queue")).length);
    assert.equal(queued, 1, "the run is kept on the device");

    await game.context.unroute(service);
    await game.page.reload();
    await game.page.waitForFunction(() => window.mergeroll && window.mergeroll.online.status().accepted === 1, null,
      { timeout: 30000 });
    const s = await status(game.page);
    assert.equal(s.pending, 0, JSON.stringify(s));
  } finally {
    await game.context.close();
  }
});

test("a save put in the cloud comes back whole on a fresh profile through its transfer code", async () => {
  const from = await player({ QIM_GAME_LEVEL: "7", QIM_PLAYER_COIN: "123456" });
  const to = await player({});
  try {
    const code = await from.page.evaluate(() => window.mergeroll.online.saveToCloud());
    assert.match(code, /^[QWRTYPSDFGHJKLZXVCBNM23456789]{8}$/);
    const sent = JSON.parse(await from.page.evaluate(() => localStorage.getItem("mergeroll.prefs")));

    // From the settings, where the player asks for it.
    await waitForWidget(to.page, "ButtonSetting");
    await tapWidget(to.page, "ButtonSetting");
    await waitForDialog(to.page, "SettingPanel");
    // Typed as a player might: lower case, with a space.
    const typed = code.slice(0, 4).toLowerCase() + " " + code.slice(4);
    assert.equal(await to.page.evaluate((c) => window.mergeroll.online.restoreFromCode(c), typed), true);
    await to.page.waitForFunction(() => window.mergeroll.dump().saveDialog, null, { timeout: 30000 });
    assert.equal((await dump(to.page)).saveDialog.mode, "confirm", JSON.stringify((await dump(to.page)).saveDialog));
    await waitForWidget(to.page, "ButtonConfirmLoad");
    await nextFrames(to.page, 20); // the dialog pops in
    const loads = (await dump(to.page)).sceneLoads;
    await tapWidget(to.page, "ButtonConfirmLoad");
    await to.page.waitForFunction((n) => window.mergeroll.dump().sceneLoads > n, loads, { timeout: 30000 });
    await to.page.waitForFunction(() => (window.mergeroll.dump().dialogs || []).includes("MergePanel") ||
      (window.mergeroll.dump().dialogs || []).includes("StartPanel"), null, { timeout: 30000 });
    const got = JSON.parse(await to.page.evaluate(() => localStorage.getItem("mergeroll.prefs")));
    for (const [key, value] of Object.entries(sent)) assert.equal(got[key], value, `${key} came back`);
    assert.equal((await dump(to.page)).gameLevel, 7);

    // A code takes its save to one device only.
    assert.equal(await to.page.evaluate((c) => window.mergeroll.online.restoreFromCode(c), code), false);
    assert.deepEqual(from.errors, []);
  } finally {
    await from.context.close();
    await to.context.close();
  }
});
