// What a player sees on a phone in both languages, at 360 × 640 and 412 × 915: coin pops of a full
// board in the short format and on screen, the short message clear of the board, the level-up and
// new-world cards, the message of a locked mode, and settings switches that show their state. Each
// is captured for a look.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { cssPoint, dump, leaveStartScreen, nextFrames, openGame, placePoint, screenshot, screenTexts, tapWidget, touchDrag, TUTORIALS_DONE, until, useGame, waitForWidget } from "./harness.mjs";

const session = useGame({ before, after });
const board = (units) => JSON.stringify({ listPlanes: units.map(([level, parkingIndex]) => ({ level, parkingIndex })), listBoxes: [] });
const isOpen = (d, name) => (d.dialogs || []).includes(name);
async function waitForDialog(page, name, open = true) {
  await page.waitForFunction(([n, o]) => (window.mergeroll.dump().dialogs || []).includes(n) === o, [name, open], { timeout: 20000 });
  await nextFrames(page, 30);  // past the pop-in
}
async function openOn(viewport, language, values) {
  return openGame(session.browser(), session.server().url, {
    viewport,
    beforeLoad: (p) => p.addInitScript((v) => {
      if (!sessionStorage.getItem("seeded")) {
        sessionStorage.setItem("seeded", "1");
        localStorage.setItem("mergeroll.prefs", JSON.stringify(v));
      }
    }, { ...TUTORIALS_DONE, ...values, QIM_LANGUAGE: language }),
  });
}

const sizes = [{ width: 360, height: 640 }, { width: 412, height: 915 }];
for (const viewport of sizes) {
  for (const language of ["en", "zh"]) {
    const tag = `${viewport.width}x${viewport.height}-${language}`;

    test(`${tag}: settings switches, coin pops of a full board and the board-full message`, async () => {
      const full = Array.from({ length: 12 }, (_, i) => [10 + (i % 4), i]);
      const { context, page, errors } = await openOn(viewport, language,
        { QIM_LIST_PLANES: board(full), QIM_NUMPLACE: "12", QIM_UNLOCK_PLANE_LEVEL: "14", QIM_PLAYER_COIN: "99999999" });
      try {
        await waitForWidget(page, "ButtonSetting");
        await tapWidget(page, "ButtonSetting");
        await waitForDialog(page, "SettingPanel");
        await waitForWidget(page, "SoundIcon");
        assert.equal(await page.evaluate(() => window.mergeroll.widgetRect("BatteryIcon")), null, "battery saving shows off");
        await tapWidget(page, "ButtonSound");
        await tapWidget(page, "ButtonBattery");
        await waitForWidget(page, "SoundIcon", false);
        await waitForWidget(page, "BatteryIcon");
        await screenshot(page, `layout-settings-${tag}`);
        await tapWidget(page, "ButtonClose");
        await leaveStartScreen(page);

        // Every unit ticks within its first three seconds; the pops are up for a second.
        let pops = [];
        await until(page, async () => {
          pops = (await screenTexts(page)).filter((t) => /^\+\d/.test(t) && !t.endsWith("/s"));
          return pops.length >= 3;
        }, { every: 9, message: `three coin pops drawn at once (${JSON.stringify(pops)})` }).catch(() => {});
        assert.ok(pops.length >= 3, `coin pops are drawn (${JSON.stringify(pops)})`);
        for (const p of pops) assert.match(p, /^\+\d+(\.\d\d)?[kmbt]?$/, `a pop in the short format: ${p}`);
        assert.ok(pops.some((p) => /k$/.test(p)), `the large figures are shortened (${JSON.stringify(pops)})`);
        await screenshot(page, `layout-board-pops-${tag}`);

        await tapWidget(page, "BuyPlaneClick");
        assert.equal((await dump(page)).toast, "LABEL_Toast_Full");
        await nextFrames(page, 20);
        await screenshot(page, `layout-board-full-${tag}`);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });

    test(`${tag}: a locked mode says what opens it`, async () => {
      const { context, page, errors } = await openOn(viewport, language, {});
      try {
        await leaveStartScreen(page);
        await waitForWidget(page, "ButtonPlayBattle");
        await tapWidget(page, "ButtonPlayBattle");
        assert.equal((await dump(page)).toast, "LABEL_Toast_Battle_Locked");
        const text = language === "zh" ? "通过第2关解锁对战" : "Pass level 2 to unlock Battle";
        let texts = [];
        for (let i = 0; i < 20 && !texts.includes(text); i++) texts = await screenTexts(page);
        assert.ok(texts.includes(text), `the message is drawn (${JSON.stringify(texts)})`);
        assert.equal((await dump(page)).state, "Prepare", "no run starts");
        await screenshot(page, `layout-locked-mode-${tag}`);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });

    test(`${tag}: the level-up card and the new world`, async () => {
      const { context, page, errors } = await openOn(viewport, language, { QIM_LIST_PLANES: board([[6, 0], [6, 1]]), QIM_UNLOCK_PLANE_LEVEL: "6" });
      try {
        await leaveStartScreen(page);
        const css = async (i) => { const p = placePoint(i, 4); return cssPoint(page, p.x, p.y); };
        await touchDrag(page, await css(1), await css(0));
        await waitForDialog(page, "tipNewPlane");
        await tapWidget(page, "ButtonCloseNewPlaneTip");
        await waitForDialog(page, "tipNewLevel");
        await screenshot(page, `layout-level-up-${tag}`);
        await tapWidget(page, "ButtonCloseNewLevelTip");
        await waitForDialog(page, "newThemeTipPanel");
        const texts = await screenTexts(page);
        assert.ok(texts.includes(language === "en" ? "New world unlocked!" : "解锁新世界！"),
          `the new world's title is drawn (${JSON.stringify(texts.slice(0, 12))})`);
        await screenshot(page, `layout-new-world-${tag}`);
        assert.ok(isOpen(await dump(page), "newThemeTipPanel"));
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
}
