// The progression screens as a player on a phone meets them from the board: the heroes carousel
// swiped with a finger and a character chosen, the lucky wheel spun and its prize collected, a
// skill upgraded. Presses are real touch events at the places the game reports.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { dump, screenTexts, tapWidget, nextFrames, screenshot, canvasStats, cssPoint, touchDrag, waitForWidget, useGame } from "./harness.mjs";

const session = useGame({ before, after });

const dialogs = async (page) => (await dump(page)).dialogs || [];

async function waitForDialog(page, name, open = true) {
  await page.waitForFunction(([n, o]) => (window.mergeroll.dump().dialogs || []).includes(n) === o, [name, open], { timeout: 20000 });
}

// The stored character table with characters 1 to n unlocked.
function unlocked(n) {
  const rows = [];
  for (let i = 1; i <= 35; i++) rows.push(`${String(i).padStart(3, "0")},${i <= n ? "True" : "False"}`);
  return rows.join(";");
}

test("the heroes carousel follows a finger and the character chosen stands on the board", async () => {
  const { context, page, errors } = await session.openBoard({ QIM_CHARACTER_DATA: unlocked(3) });
  try {
    assert.equal((await dump(page)).boardCharacter, "char_001");
    await tapWidget(page, "ButtonCharacter");
    await waitForDialog(page, "CharacterPanel");
    assert.ok(!(await dialogs(page)).includes("MergePanel"), "the board makes way");
    assert.ok((await canvasStats(page)).colours > 12, "the carousel is drawn");
    await screenshot(page, "heroes-001");

    // Two swipes to the left: one model further each time.
    for (const expected of ["002", "003"]) {
      await touchDrag(page, await cssPoint(page, 520, 640), await cssPoint(page, 260, 640), 8);
      await page.waitForFunction((id) => window.mergeroll.dump().carousel === id, expected, { timeout: 20000 });
      await nextFrames(page, 40);
    }
    await screenshot(page, "heroes-003");
    // A swipe back to the right, then the choice.
    await touchDrag(page, await cssPoint(page, 260, 640), await cssPoint(page, 520, 640), 8);
    await page.waitForFunction(() => window.mergeroll.dump().carousel === "002", null, { timeout: 20000 });
    await nextFrames(page, 40);
    await screenshot(page, "heroes-002");
    await tapWidget(page, "CharacterSel");
    await waitForDialog(page, "MergePanel");
    const d = await dump(page);
    assert.equal(d.character, "002", "the character swiped to is the current one");
    assert.equal(d.boardCharacter, "char_002", "and the board shows it");
    assert.ok(!d.dialogs.includes("CharacterPanel"));
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem("mergeroll.prefs")));
    assert.equal(stored.QIM_CURRENT_CHARACTER, "002", "kept in the browser's storage");
    await screenshot(page, "heroes-chosen-board");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a locked hero is shown as a silhouette and cannot be chosen", async () => {
  const { context, page, errors } = await session.openBoard({ QIM_CHARACTER_DATA: unlocked(1) });
  try {
    await tapWidget(page, "ButtonCharacter");
    await waitForDialog(page, "CharacterPanel");
    await touchDrag(page, await cssPoint(page, 520, 640), await cssPoint(page, 260, 640), 8);
    await page.waitForFunction(() => window.mergeroll.dump().carousel === "002", null, { timeout: 20000 });
    await nextFrames(page, 40);
    await screenshot(page, "heroes-locked");
    await tapWidget(page, "CharacterSel");
    await nextFrames(page, 5);
    const d = await dump(page);
    assert.ok(d.dialogs.includes("CharacterPanel"), "the screen stays");
    assert.equal(d.character, "001", "nothing chosen");
    await tapWidget(page, "ButtonClose");
    await waitForDialog(page, "MergePanel");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("the lucky wheel takes 30 gems, spins for a few seconds and its prize arrives", async () => {
  const { context, page, errors } = await session.openBoard({ QIM_PLAYER_GEM: "30" });
  try {
    await tapWidget(page, "ButtonGacha");
    await waitForDialog(page, "LuckyRollerPanel");
    await screenshot(page, "wheel");
    const before = await dump(page);
    await tapWidget(page, "ButtonGachaByGem");
    let d = await dump(page);
    assert.equal(d.gems, 0, "the spin's price");
    assert.equal(d.wheel.rolling, true);
    await nextFrames(page, 50);
    await screenshot(page, "wheel-spinning");
    // The close button waits while the wheel rolls.
    await tapWidget(page, "CloseGachaPanel");
    assert.ok((await dialogs(page)).includes("LuckyRollerPanel"), "no leaving while it rolls");
    await page.waitForFunction(() => window.mergeroll.dump().wheel.payouts === 1, null, { timeout: 20000 });
    d = await dump(page);
    await screenshot(page, "wheel-stopped");
    const prize = d.wheel.prize;
    assert.equal(prize, d.wheel.sector, "it paid the sector it drew");
    // Each sector's prize as the player sees it land.
    if (prize === 0) assert.ok(d.boosts.autoMerge > 90, "auto-merge runs");
    if (prize === 1) {
      const boxes = d.places.filter((p) => p && p.box !== undefined).length;
      assert.ok(boxes + d.boosts.freeGifts >= 3, `free gift boxes on their way (${JSON.stringify(d.places)})`);
    }
    if (prize === 2) assert.ok(d.boosts.speedUp > 90, "double income runs");
    if (prize === 3) assert.ok(d.coins - before.coins >= 4 * 72000, "20 hours of income");
    if (prize === 4) assert.equal(d.gems, 50, "50 gems");
    if (prize === 5) assert.ok(d.coins - before.coins >= 4 * 7200, "2 hours of income");
    // The card says what was paid, and closes with its button.
    assert.ok(d.dialogs.includes("WheelPrizeCard"), `the prize's card: ${JSON.stringify(d.dialogs)}`);
    assert.ok(typeof d.wheel.card === "string" && d.wheel.card.length > 0, JSON.stringify(d.wheel));
    await nextFrames(page, 20); // the card pops in
    assert.ok((await screenTexts(page)).includes(d.wheel.card), `"${d.wheel.card}" is on screen`);
    await screenshot(page, "wheel-prize-card");
    await tapWidget(page, "ButtonCloseWheelPrize");
    await waitForDialog(page, "WheelPrizeCard", false);
    assert.equal((await dump(page)).wheel.card, null);
    await tapWidget(page, "CloseGachaPanel");
    await waitForDialog(page, "MergePanel");
    await screenshot(page, "wheel-prize-on-board");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("the wheel's prize card fits both phone sizes in English and Chinese", async () => {
  for (const viewport of [{ width: 360, height: 640 }, { width: 412, height: 915 }]) {
    for (const locale of ["en-US", "zh-CN"]) {
      const { context, page, errors } = await session.openBoard({ QIM_PLAYER_GEM: "30" }, { viewport, locale });
      try {
        await tapWidget(page, "ButtonGacha");
        await waitForDialog(page, "LuckyRollerPanel");
        await tapWidget(page, "ButtonGachaByGem");
        await page.waitForFunction(() => window.mergeroll.dump().wheel.card !== null, null, { timeout: 20000 });
        await nextFrames(page, 30);
        const d = await dump(page);
        assert.ok((await screenTexts(page)).includes(d.wheel.card), `${locale}: "${d.wheel.card}" is on screen`);
        const rect = await page.evaluate(() => window.mergeroll.widgetRect("ButtonCloseWheelPrize"));
        assert.ok(rect && rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= viewport.width + 1 &&
          rect.y + rect.height <= viewport.height + 1, `${locale} ${viewport.width}: its button is on screen ${JSON.stringify(rect)}`);
        await screenshot(page, `wheel-prize-card-${viewport.width}x${viewport.height}-${locale.slice(0, 2)}`);
        await tapWidget(page, "ButtonCloseWheelPrize");
        await waitForDialog(page, "WheelPrizeCard", false);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    }
  }
});

test("a skill point and gems buy a skill level", async () => {
  const { context, page, errors } = await session.openBoard({ QIM_SKILL_POINT: "2", QIM_PLAYER_GEM: "20" });
  try {
    await tapWidget(page, "ButtonSkill");
    await waitForDialog(page, "SkillPanel");
    await waitForWidget(page, "ButtonSpeedUpgradeByGem");
    await screenshot(page, "skills");
    await tapWidget(page, "ButtonSpeedUpgradeByGem");
    let d = await dump(page);
    assert.deepEqual(d.skills, { points: 1, speed: 2, fill: 1, coin: 1 });
    assert.equal(d.gems, 14, "6 gems for the first speed level");
    await tapWidget(page, "ButtonFillUpgradeByGem");
    d = await dump(page);
    assert.deepEqual(d.skills, { points: 0, speed: 2, fill: 2, coin: 1 });
    assert.equal(d.gems, 13);
    // No point left: the buttons do nothing.
    await tapWidget(page, "ButtonCoinUpgradeByGem");
    assert.deepEqual((await dump(page)).skills, { points: 0, speed: 2, fill: 2, coin: 1 });
    await screenshot(page, "skills-spent");
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem("mergeroll.prefs")));
    assert.equal(stored.QIM_SKILL_SPEED_LEVEL, "2");
    await tapWidget(page, "ButtonClose");
    await waitForDialog(page, "MergePanel");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
