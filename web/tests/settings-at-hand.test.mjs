// The settings at hand on a phone: the board's settings button sits clear of the top bar, the
// navigation row, the board and the Buy button, and opens the settings over the board; the pause
// screen's opens them over a paused run, which stays paused until it is resumed. Each is captured.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { dump, nextFrames, screenshot, tapWidget, useGame, waitForWidget } from "./harness.mjs";

const session = useGame({ before, after });
const board = (units) => JSON.stringify({ listPlanes: units.map(([level, parkingIndex]) => ({ level, parkingIndex })), listBoxes: [] });
const topDialog = (d) => (d.dialogs || [])[(d.dialogs || []).length - 1];
async function waitForTop(page, name) {
  await page.waitForFunction((n) => {
    const d = window.mergeroll.dump().dialogs || [];
    return d[d.length - 1] === n;
  }, name, { timeout: 5000 });
  await nextFrames(page, 30);  // past the pop-in
}
const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
const rectOf = (page, name) => page.evaluate((n) => window.mergeroll.widgetRect(n), name);

for (const viewport of [{ width: 360, height: 640 }, { width: 412, height: 915 }]) {
  const tag = `${viewport.width}x${viewport.height}`;

  test(`${tag}: the board's settings button keeps clear of the bar, the row, the board and Buy, and opens the settings over the board`, async () => {
    const full = Array.from({ length: 12 }, (_, i) => [1 + (i % 4), i]);
    const { context, page, errors } = await session.openBoard(
      { QIM_LIST_PLANES: board(full), QIM_NUMPLACE: "12", QIM_UNLOCK_PLANE_LEVEL: "5" }, { viewport });
    try {
      await waitForWidget(page, "ButtonSetting");
      const gear = await rectOf(page, "ButtonSetting");
      assert.ok(gear.width >= 30, `a thumb's target: ${JSON.stringify(gear)}`);
      for (const name of ["BuyPlaneClick", "ButtonShowShopPanel", "levelpanel", "coinPill", "gemPill", "incomeLabel",
        "ButtonLeaderboard", "ButtonAutoMerge"]) {
        const r = await rectOf(page, name);
        assert.ok(r, `${name} is on screen`);
        assert.ok(!overlap(gear, r), `the settings button ${JSON.stringify(gear)} covers ${name} ${JSON.stringify(r)}`);
      }
      const view = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
      assert.ok(gear.x >= 0 && gear.x + gear.width <= view.w && gear.y >= 0, "on screen");
      await screenshot(page, `settings-button-board-${tag}`);

      await tapWidget(page, "ButtonSetting");
      await waitForTop(page, "SettingPanel");
      assert.ok((await dump(page)).dialogs.includes("MergePanel"), "the board stays beneath");
      await screenshot(page, `settings-over-board-${tag}`);
      await tapWidget(page, "ButtonSound");
      await waitForWidget(page, "SoundIcon", false);
      await tapWidget(page, "ButtonClose");
      await waitForTop(page, "MergePanel");
      const stored = JSON.parse(await page.evaluate(() => localStorage.getItem("mergeroll.prefs")));
      assert.equal(stored.MusicPreference, "0", "muted, and kept");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test(`${tag}: settings from the pause screen, over a run that stays paused`, async () => {
    const { context, page, errors } = await session.openBoard({ QIM_GAME_LEVEL: "6" }, { viewport });
    try {
      await tapWidget(page, "ButtonPlayEndless");
      await page.waitForFunction(() => window.mergeroll.dump().state === "Playing", null, { timeout: 8000 });
      await waitForWidget(page, "BtnPause", true, 8000);
      await tapWidget(page, "BtnPause");
      await waitForTop(page, "PausePanel");
      await screenshot(page, `pause-card-${tag}`);
      const score = (await dump(page)).score;
      await tapWidget(page, "ButtonSetting");
      await waitForTop(page, "SettingPanel");
      await tapWidget(page, "ButtonLanguage");
      await nextFrames(page, 10);
      let d = await dump(page);
      assert.equal(d.language, "zh");
      assert.equal(d.timeScale, 0, "still paused under the settings");
      await screenshot(page, `settings-over-pause-${tag}-zh`);
      await tapWidget(page, "ButtonClose");
      await waitForTop(page, "PausePanel");
      d = await dump(page);
      assert.equal(d.timeScale, 0);
      assert.equal(d.score, score);
      assert.ok(!d.dialogs.includes("MergePanel"), "back on the pause screen, not the board");
      await screenshot(page, `pause-card-${tag}-zh`);
      await tapWidget(page, "BtnUnPause");
      await page.waitForFunction(() => window.mergeroll.dump().timeScale === 1, null, { timeout: 8000 });
      assert.equal((await dump(page)).state, "Playing");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
