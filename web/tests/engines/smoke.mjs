// What a player does first, in an engine other than Chromium: the page opens without an error and
// draws, a purchase and a drag-merge work, a reload keeps the board, a Level run starts and ends,
// and sound starts after the first touch. Presses are the engine's own pointer input (WebDriver
// actions) at the places the game reports; errors are recorded by a script the test server puts
// before the page's own, and, where the engine writes one, read from the browser's log.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { mkdir } from "node:fs/promises";
import path from "node:path";
import { TUTORIALS_DONE, canvasStats, cssPoint, dump, hideAndShow, nextFrames, placePoint, screenTexts, serve, shotDir, siteDir, waitForFrames } from "../harness.mjs";
import { startEngine } from "./drivers.mjs";
import { SessionPlayer } from "../session-player.mjs";

// Runs in the page before the game: records every page error, unhandled rejection and
// console.error in sessionStorage (so those of a document that is reloaded are kept), and writes a
// test's store once per test id given as #seed=<id>:<prefs JSON> (empty: no store at all).
const RECORDER = `(function () {
  var KEY = "mergeroll.test.errors";
  var m = /^#seed=([^:]*):(.*)$/.exec(location.hash);
  if (m && sessionStorage.getItem("mergeroll.test.seed") !== m[1]) {
    sessionStorage.setItem("mergeroll.test.seed", m[1]);
    sessionStorage.removeItem(KEY);
    localStorage.clear();
    if (m[2]) localStorage.setItem("mergeroll.prefs", decodeURIComponent(m[2]));
  }
  function note(kind, what) {
    try {
      var list = JSON.parse(sessionStorage.getItem(KEY) || "[]");
      list.push(kind + ": " + what);
      sessionStorage.setItem(KEY, JSON.stringify(list));
    } catch (e) { /* storage refused: the test then sees no record and fails on its own checks */ }
  }
  window.addEventListener("error", function (e) {
    var t = e.target;
    note("error", e.message || (t && t !== window ? "could not load " + (t.src || t.href || t.tagName) : "unknown"));
  }, true);
  window.addEventListener("unhandledrejection", function (e) {
    var r = e.reason;
    note("unhandledrejection", r && r.name ? r.name + ": " + r.message : String(r));
  });
  var consoleError = console.error;
  console.error = function () {
    note("console.error", Array.prototype.map.call(arguments, String).join(" "));
    return consoleError.apply(console, arguments);
  };
})();`;

const RUN_TIMEOUT = 120000;
let seeds = 0;

const units = (d) => d.places.map((p) => (p && p.unit) || 0);
const isOpen = (d, name) => (d.dialogs || []).includes(name);

export function smokeSuite(name, label) {
  describe(label, () => {
    let engine = null, server = null;

    before(async () => {
      server = await serve(siteDir, { headScript: RECORDER });
    });
    after(async () => {
      await engine?.close();
      await server?.close();
    });

    // Everything that went wrong in the page since the test's store was written.
    async function pageErrors(page) {
      const recorded = JSON.parse((await page.evaluate(() => sessionStorage.getItem("mergeroll.test.errors"))) || "[]");
      return [...recorded, ...engine.logErrors()];
    }

    // A fresh load of the game on a store of `values` (null: no store, a first visit). A store's
    // player has been through the tutorials, whose hands would hold back the taps these tests make.
    async function open(values = null) {
      if (values) values = { ...TUTORIALS_DONE, ...values };
      const page = engine.page;
      await page.goto("about:blank");
      engine.markLog(); // what the previous test's page left behind is not this test's
      await page.goto(`${server.url}#seed=${++seeds}-${Date.now()}:${values ? encodeURIComponent(JSON.stringify(values)) : ""}`);
      await waitForFrames(page, 2);
      return page;
    }

    async function tapWidget(page, widget) {
      const r = await page.evaluate((n) => window.mergeroll.widgetRect(n), widget);
      if (!r) throw new Error(`widget ${widget} is not on screen`);
      await page.tap(r.cx, r.cy);
      await nextFrames(page, 3);
    }

    async function drag(page, from, to, steps = 10) {
      await page.press(from.x, from.y);
      await nextFrames(page, 2);
      for (let s = 1; s <= steps; s++) {
        await page.moveTo(from.x + (to.x - from.x) * s / steps, from.y + (to.y - from.y) * s / steps);
        await nextFrames(page, 1);
      }
      await page.release();
      await nextFrames(page, 3);
    }

    async function toBoard(page) {
      if (isOpen(await dump(page), "StartPanel")) {
        await tapWidget(page, "ButtonCharacter");
        await page.waitForFunction(() => !(window.mergeroll.dump().dialogs || []).includes("StartPanel"), null, { timeout: 5000 });
      }
      await page.waitForFunction(() => (window.mergeroll.dump().dialogs || []).includes("MergePanel"), null, { timeout: 5000 });
    }

    async function waitForDump(page, predicate, arg, timeout = 10000) {
      await page.waitForFunction(predicate, arg, { timeout });
      return dump(page);
    }

    async function shot(page, what) {
      await mkdir(shotDir, { recursive: true });
      await page.screenshot({ path: path.join(shotDir, `${name}-${what}.png`) });
    }

    test(`${label} starts`, { timeout: 90000 }, async (t) => {
      engine = await startEngine(name);
      t.diagnostic(engine.version);
    });

    // A test that needs the engine: skipped (the start test above has failed) when it did not start.
    const play = (title, fn) => test(title, { timeout: RUN_TIMEOUT }, async (t) => {
      if (!engine) return t.skip(`${label} did not start`);
      await fn(engine.page, t);
    });

    play("the page loads without an error and draws its first frame", async (page) => {
      await open();
      const d = await dump(page);
      assert.ok(d.frame > 0, "the game has run frames");
      assert.ok(isOpen(d, "StartPanel"), `a first visit opens on the start screen (${JSON.stringify(d.dialogs)})`);
      assert.equal(await page.evaluate(() => document.getElementById("loading") === null), true, "the loading text is gone");
      assert.equal(await page.evaluate(() => performance.getEntriesByName("mergeroll-first-frame").length), 1, "the first frame was marked");
      const s = await canvasStats(page);
      assert.ok(s.game > s.total * 0.3 && s.colours > 8, `the start screen is drawn (${s.game}/${s.total} pixels, ${s.colours} colours)`);
      await shot(page, "first-frame");
      assert.deepEqual(await pageErrors(page), []);
    });

    play("a purchase and a drag-merge work, and a reload keeps the board", async (page) => {
      await open({ QIM_PLAYER_COIN: "1000" });
      await toBoard(page);
      let d = await dump(page);
      assert.deepEqual(units(d), [1, 0, 0, 0]);
      await tapWidget(page, "BuyPlaneClick");
      await tapWidget(page, "BuyPlaneClick");
      d = await dump(page);
      assert.deepEqual(units(d), [1, 1, 1, 0], "each unit lands on the first empty place");
      assert.equal(d.buyPrice, 123, "the price rose twice");

      await drag(page, await cssPoint(page, placePoint(2, 4).x, placePoint(2, 4).y), await cssPoint(page, placePoint(0, 4).x, placePoint(0, 4).y));
      d = await waitForDump(page, () => {
        const p = window.mergeroll.dump().places.map((q) => (q && q.unit) || 0);
        return p.join() === "2,1,0,0";
      }, undefined, 5000).catch(() => dump(page));
      assert.deepEqual(units(d), [2, 1, 0, 0], "the dragged unit and its partner became one of level 2");
      assert.equal(d.unlockLevel, 2, "a new highest level");
      await shot(page, "board-merged");

      const before = await dump(page);
      await page.reload();
      await waitForFrames(page, 2);
      await toBoard(page);
      const after = await dump(page);
      assert.deepEqual(after.places, before.places, "the same units on the same places");
      assert.equal(after.buyPrice, before.buyPrice);
      assert.equal(after.unlockLevel, 2);
      assert.ok(after.coins >= before.coins, `coins kept (${before.coins} -> ${after.coins})`);
      assert.deepEqual(await pageErrors(page), [], "nothing went wrong, also while the old page was unloaded");
    });

    play("a Level run starts from the board, runs and ends on its card", async (page) => {
      // Level 2: at the first level the tap hand would hold the runner at the edge.
      await open({ QIM_GAME_LEVEL: "2" });
      await toBoard(page);
      await tapWidget(page, "ButtonPlayGameLevel");
      let d = await dump(page);
      assert.equal(d.state, "Playing", "the play button starts the run");
      assert.equal(d.mode, "Level");
      assert.ok(isOpen(d, "GamePanel") && !isOpen(d, "MergePanel"), JSON.stringify(d.dialogs));
      d = await waitForDump(page, () => window.mergeroll.dump().score >= 3);
      assert.equal(d.score, d.runners[0].x + d.runners[0].z, "a point for every step from the start tile");
      await shot(page, "run-playing");

      // Left alone the runner rolls straight on and off the edge of the field.
      d = await waitForDump(page, () => (window.mergeroll.dump().dialogs || []).includes("EndPanel"), undefined, 80000);
      assert.equal(d.state, "GameOver");
      assert.equal(d.runners[0].alive, false);
      await nextFrames(page, 30); // the card pops in
      await shot(page, "run-end-card");
      await tapWidget(page, "ButtonReplay");
      d = await waitForDump(page, () => (window.mergeroll.dump().dialogs || []).includes("MergePanel"));
      assert.equal(d.state, "Prepare");
      assert.deepEqual(await pageErrors(page), []);
    });

    async function openSettings(values) {
      const page = await open(values);
      if (!isOpen(await dump(page), "StartPanel")) throw new Error("the game did not open on its title screen");
      await tapWidget(page, "ButtonSetting");
      await waitForDump(page, () => (window.mergeroll.dump().dialogs || []).includes("SettingPanel"), undefined, 5000);
      return page;
    }

    play("the settings say whether the browser may clear the save, and point at Copy save", async (page) => {
      await openSettings({});
      // An engine without a way to keep the save (WebKit has no navigator.storage) says so; one that
      // has it says what it answered. Either way the player is told where a copy comes from.
      const keeps = await page.evaluate(() => !!(navigator.storage && navigator.storage.persist));
      const said = (await screenTexts(page)).join(" ");
      assert.match(said, keeps ? /may clear your save/ : /does not promise to keep your save/, said);
      assert.ok(said.includes('"Copy save"'), said);
      await shot(page, "settings");
      assert.deepEqual(await pageErrors(page), []);
    });

    play("Copy save puts the whole save on the clipboard", async (page) => {
      await openSettings({ QIM_PLAYER_COIN: "4321" });
      const copied = async (how) => {
        const d = await waitForDump(page, () => ["copied", "copyFailed"].includes((window.mergeroll.dump().saveDialog || {}).mode));
        assert.equal(d.saveDialog.mode, "copied", `${how}: the clipboard took the save`);
        // What is on the clipboard, read inside the next tap (the only moment an engine lets a page read it).
        await page.evaluate(() => {
          window.readBack = null;
          document.addEventListener("pointerup", () => {
            navigator.clipboard.readText().then((t) => { window.readBack = t; }, (e) => { window.readBack = "refused: " + e; });
          }, { once: true, capture: true });
        });
        await page.waitForFunction(() => window.mergeroll.widgetRect("ButtonCloseSaveDialog"), null, { timeout: 5000 }); // it pops in
        await tapWidget(page, "ButtonCloseSaveDialog");
        const text = await page.waitForFunction(() => window.readBack, null, { timeout: 5000 });
        assert.match(text, /^mergeroll-save:1:[A-Za-z0-9_-]+:[0-9a-f]{8}$/, how);
        const values = JSON.parse(Buffer.from(text.split(":")[2], "base64url").toString("utf8"));
        assert.ok(Number(values.QIM_PLAYER_COIN) >= 4321, `${how}: the copy holds the coins (${values.QIM_PLAYER_COIN})`);
        await waitForDump(page, () => !(window.mergeroll.dump().dialogs || []).includes("SaveTransferDialog"), undefined, 5000);
      };
      await tapWidget(page, "ButtonCopySave");
      await shot(page, "save-copied");
      await copied("a tap");

      // The keyboard's way: Tab to the button, Enter.
      for (let i = 0; i < 20 && (await dump(page)).focus !== "ButtonCopySave"; i++) {
        await page.key("Tab");
        await nextFrames(page, 2);
      }
      assert.equal((await dump(page)).focus, "ButtonCopySave", "Tab reaches the copy button");
      await page.key("Enter");
      await copied("Enter");
      assert.deepEqual(await pageErrors(page), []);
    });

    play("sound starts after the first touch and holds while the page is in the background", async (page) => {
      await open();
      assert.equal((await page.evaluate(() => window.mergeroll.audio())).context, "none", "no audio before a gesture");
      const p = await cssPoint(page, 360, 1200);
      await page.tap(p.x, p.y);
      await page.waitForFunction(() => window.mergeroll.audio().context === "running", null, { timeout: 5000 });
      await page.evaluate(() => MRAudio.effect("button1", 0.5));
      assert.ok((await page.evaluate(() => window.mergeroll.audio())).played.includes("button1"));

      await hideAndShow(page, false);
      await page.waitForFunction(() => window.mergeroll.audio().context === "suspended", null, { timeout: 5000 });
      await hideAndShow(page, true);
      await page.waitForFunction(() => window.mergeroll.audio().context === "running", null, { timeout: 5000 });
      assert.deepEqual(await pageErrors(page), []);
    });

    // A shorter session of the player of player-session.test.mjs, from a first visit: past the
    // sponsor break's minute, with every tap held and watched on screen.
    const SESSION_SECONDS = Number(process.env.MR_ENGINE_SESSION_SECONDS || 150);
    test(`${label}: a player's session keeps every screen leavable and every run ending`, { timeout: (SESSION_SECONDS + 120) * 1000 }, async (t) => {
      if (!engine) return t.skip(`${label} did not start`);
      const session = async () => {
        const page = await open();
        const player = new SessionPlayer({
          page,
          finger: { press: (x, y) => page.press(x, y), move: (x, y) => page.moveTo(x, y), release: () => page.release() },
          seed: Number(process.env.MR_SESSION_SEED || 3),
          seconds: SESSION_SECONDS,
          label: "session",
          shots: (what) => shot(page, what),
          hide: () => hideAndShow(page),
          // WebKitGTK's page does not outlive many canvas reads through its driver (it goes away a
          // run or two later): there only the taps that matter most are held and watched.
          probeAll: name !== "webkit",
        });
        await player.play();
        return { page, player };
      };
      let played;
      try {
        played = await session();
      } catch (e) {
        // The driver losing its browser ("invalid session id") is WebKitGTK's own fault under load,
        // not the game's: the session is played once more in a new browser. A second loss, or any
        // other failure, fails the test.
        if (!/invalid session id/.test(String(e && e.message))) throw e;
        t.diagnostic(`${label} lost its browser during the session; playing it again in a new one`);
        await engine.close().catch(() => {});
        engine = await startEngine(name);
        played = await session();
      }
      const { page, player } = played;
      t.diagnostic(player.summary());
      assert.ok(player.runs.Level >= 1, `a Level run was played: ${player.summary()}`);
      assert.deepEqual(await pageErrors(page), []);
    });
  });
}
