// The merge board as a player on a phone meets it: buying with the buy button, merging and selling
// units with a finger, the coin counter ticking up, and the board coming back after a reload.
// Presses are real touch events at the places the game reports (widgetRect) or at the board's
// place positions.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { dump, tapWidget, waitForFrames, nextFrames, screenTexts, screenshot, hideAndShow, cssPoint, placePoint, touchDrag, useGame, leaveStartScreen } from "./harness.mjs";

const cssOfPlace = (page, p) => cssPoint(page, p.x, p.y);

const session = useGame({ before, after });


const units = (d) => d.places.map((p) => (p && p.unit) || 0);

// Waits until the board holds these unit levels (a merge finishes its short animation first).
async function waitForUnits(page, expected, timeout = 20000) {
  try {
    await page.waitForFunction((e) => {
      const d = window.mergeroll.dump();
      return JSON.stringify(d.places.map((p) => (p && p.unit) || 0)) === JSON.stringify(e);
    }, expected, { timeout });
  } catch {
    /* the assertion that follows says what the board holds instead */
  }
  return dump(page);
}

test("two units bought with the buy button merge when one is dragged onto the other", async () => {
  const { context, page, errors } = await session.openBoard({ QIM_PLAYER_COIN: "1000" });
  try {
    let d = await dump(page);
    assert.deepEqual(units(d), [1, 0, 0, 0]);
    const coins = d.coins;
    await tapWidget(page, "BuyPlaneClick");
    await tapWidget(page, "BuyPlaneClick");
    d = await dump(page);
    assert.deepEqual(units(d), [1, 1, 1, 0], "each unit lands on the first empty place");
    // 100 + 110 paid; income ticks of 20 (one per level-1 unit) may have landed meanwhile.
    const paid = coins - d.coins;
    assert.ok(paid <= 210 && paid >= 150 && (210 - paid) % 20 === 0, `paid 100 + 110, ${coins} -> ${d.coins}`);
    assert.equal(d.buyPrice, 123, "the price rose twice");
    await screenshot(page, "board-bought");

    const from = await cssOfPlace(page, placePoint(2, 4));
    const to = await cssOfPlace(page, placePoint(0, 4));
    await touchDrag(page, from, to);
    d = await waitForUnits(page, [2, 1, 0, 0]);
    assert.deepEqual(units(d), [2, 1, 0, 0], "the dragged unit and its partner became one of level 2");
    assert.equal(d.unlockLevel, 2, "a new highest level");
    await page.waitForFunction(() => (window.mergeroll.dump().dialogs || []).includes("tipNewPlane"), null, { timeout: 20000 });
    await screenshot(page, "board-merged");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The coins in the store and the texts on screen, read while no income tick falls between them.
async function coinsOnScreen(page) {
  for (;;) {
    const a = (await dump(page)).coins;
    const texts = await screenTexts(page);
    if ((await dump(page)).coins === a) return { coins: a, texts };
  }
}

test("the coin counter on screen follows the income ticks", async () => {
  const { context, page, errors } = await session.openBoard({ QIM_PLAYER_COIN: "500" });
  try {
    const before = await coinsOnScreen(page);
    assert.ok(before.texts.includes(String(before.coins)), `the counter shows ${before.coins} (${JSON.stringify(before.texts)})`);
    assert.ok(before.texts.includes("+4/s"), "the income per second is shown");
    // A unit pays every 5 s; wait for at least one tick.
    await page.waitForFunction((c) => window.mergeroll.dump().coins > c, before.coins, { timeout: 30000 });
    const after = await coinsOnScreen(page);
    assert.ok(after.coins > before.coins);
    assert.ok(after.texts.includes(String(after.coins)), `after a tick the counter shows ${after.coins}`);
    assert.ok(!after.texts.includes(String(before.coins)), "the old figure is gone");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a unit dragged onto the recycle spot is sold", async () => {
  const board = JSON.stringify({ listPlanes: [{ level: 1, parkingIndex: 0 }, { level: 3, parkingIndex: 3 }], listBoxes: [] });
  const { context, page, errors } = await session.openBoard({ QIM_PLAYER_COIN: "0", QIM_LIST_PLANES: board, QIM_UNLOCK_PLANE_LEVEL: "3" });
  try {
    let d = await dump(page);
    assert.deepEqual(units(d), [1, 0, 0, 3]);
    const bin = await page.evaluate(() => window.mergeroll.widgetRect("recycleObj"));
    assert.ok(bin, "the recycle spot is on screen");
    const coins = d.coins;
    await touchDrag(page, await cssOfPlace(page, placePoint(3, 4)), { x: bin.cx, y: bin.cy });
    d = await waitForUnits(page, [1, 0, 0, 0]);
    assert.deepEqual(units(d), [1, 0, 0, 0], "the unit is gone from the board");
    assert.ok(d.coins > coins, `the sale paid coins (${coins} -> ${d.coins})`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("after a reload the page shows the same board, balances and prices", async () => {
  const { context, page, errors } = await session.openBoard({ QIM_PLAYER_COIN: "2000" });
  try {
    await tapWidget(page, "BuyPlaneClick");
    await tapWidget(page, "BuyPlaneClick");
    await touchDrag(page, await cssOfPlace(page, placePoint(1, 4)), await cssOfPlace(page, placePoint(0, 4)));
    // The new-unit dialog opens over the board; the board is what must survive.
    const before = await waitForUnits(page, [2, 0, 1, 0]);
    assert.deepEqual(units(before), [2, 0, 1, 0]);
    await hideAndShow(page);
    await page.reload();
    await waitForFrames(page, 2);
    await leaveStartScreen(page);
    const after = await dump(page);
    assert.deepEqual(after.places, before.places, "the same units on the same places");
    assert.equal(after.buyPrice, before.buyPrice);
    assert.equal(after.unlockLevel, 2);
    assert.ok(after.coins >= before.coins, `coins kept (${before.coins} -> ${after.coins})`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a well-advanced board fits the phone screen with every control thumb-sized", async () => {
  const planes = [];
  for (let i = 0; i < 11; i++) planes.push({ level: 1 + (i * 3) % 14, parkingIndex: i });
  const values = {
    QIM_PLAYER_COIN: "123456789", QIM_PLAYER_GEM: "48", QIM_NUMPLACE: "12", QIM_UNLOCK_PLANE_LEVEL: "14",
    QIM_PLAYER_LEVEL: "6", QIM_PLAYER_EXP: "900", QIM_GAME_LEVEL: "9", QIM_SKILL_POINT: "2", QIM_CURRENT_CHARACTER: "014",
    QIM_LIST_PLANES: JSON.stringify({ listPlanes: planes, listBoxes: [{ planeLevel: 5, boxType: 0, parkingIndex: 11 }] }),
  };
  const { context, page, errors } = await session.openBoard(values);
  try {
    const d = await dump(page);
    assert.equal(d.places.length, 12);
    // Every control a thumb presses is at least 48 CSS pixels on a 390-pixel-wide phone.
    const handlers = ["BuyPlaneClick", "ButtonPlayGameLevel", "ButtonPlayEndless", "ButtonPlayBattle", "ButtonCharacter", "ButtonSkill",
      "ButtonGacha", "ButtonSpeed2X", "ButtonAutoMerge", "ButtonLeaderboard", "ButtonShowShopPanel"];
    const rects = {};
    for (const h of handlers) {
      const r = await page.evaluate((n) => window.mergeroll.widgetRect(n), h);
      assert.ok(r, `${h} is on screen`);
      assert.ok(r.width >= 48 && r.height >= 48, `${h} is ${r.width.toFixed(0)} x ${r.height.toFixed(0)} CSS px`);
      rects[h] = r;
    }
    // No control covers a place of the full board.
    for (let i = 0; i < 12; i++) {
      const p = await cssOfPlace(page, placePoint(i, 12));
      for (const [h, r] of Object.entries(rects))
        assert.ok(!(p.x > r.x && p.x < r.x + r.width && p.y > r.y && p.y < r.y + r.height), `${h} covers place ${i}`);
    }
    // Endless and Battle are open at game level 9: a tap starts a run.
    await nextFrames(page, 20);
    await screenshot(page, "board-full");
    await tapWidget(page, "ButtonPlayEndless");
    const run = await dump(page);
    assert.equal(run.mode, "Endless");
    assert.equal(run.state, "Playing");
    assert.ok(!(run.dialogs || []).includes("MergePanel"), "the board made way for the run");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
