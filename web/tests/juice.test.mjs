// The whole window is the game's and the board feels alive: no bars on a tall phone, the column on
// its backdrop on a desktop window, rows of controls at the window's edges, coins that fly from a
// sale to the counter, nothing moving for players who ask for less motion, battery saving at half
// the frames, and every screen captured at two phone sizes and a desktop window.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { TUTORIALS_DONE, cssPoint, dump, leaveStartScreen, nextFrames, openGame, placePoint, screenshot, tapWidget, touchDrag, useGame, waitForWidget } from "./harness.mjs";

const session = useGame({ before, after });
const board = (units) => JSON.stringify({ listPlanes: units.map(([level, parkingIndex]) => ({ level, parkingIndex })), listBoxes: [] });
// A store seeded once per tab; the player has been through the tutorials, whose hands would hold
// back the taps these tests make.
const seeded = (values) => (p) => p.addInitScript((v) => {
  if (!sessionStorage.getItem("seeded")) {
    sessionStorage.setItem("seeded", "1");
    localStorage.setItem("mergeroll.prefs", JSON.stringify(v));
  }
}, { ...TUTORIALS_DONE, ...values });
const DESKTOP = { viewport: { width: 1280, height: 800 }, dpr: 1, touch: false, mobile: false };

// Share of the canvas's pixels in a band of CSS rows (or columns) that are the page's own bar
// colour, the frame's clear colour or plain black: anything the game did not paint.
async function unpaintedShare(page, band) {
  return page.evaluate((b) => {
    const c = document.getElementById("canvas");
    const k = c.width / c.getBoundingClientRect().width;
    const x0 = Math.round(b.x * k), y0 = Math.round(b.y * k);
    const w = Math.max(1, Math.round(b.w * k)), h = Math.max(1, Math.round(b.h * k));
    const d = c.getContext("2d").getImageData(x0, y0, w, h).data;
    const near = (i, r, g, bl) => Math.abs(d[i] - r) < 4 && Math.abs(d[i + 1] - g) < 4 && Math.abs(d[i + 2] - bl) < 4;
    let bad = 0, n = 0;
    for (let i = 0; i < d.length; i += 4 * 7) {
      n++;
      if (near(i, 12, 14, 24) || near(i, 24, 28, 44) || (d[i] < 6 && d[i + 1] < 6 && d[i + 2] < 6)) bad++;
    }
    return bad / n;
  }, band);
}

test("412 x 915: no bar above or below the board or the run, and the rows keep to the window's edges", async () => {
  const viewport = { width: 412, height: 915 };
  const { context, page, errors } = await openGame(session.browser(), session.server().url,
    { viewport, beforeLoad: seeded({ QIM_LIST_PLANES: board([[3, 0], [2, 1]]), QIM_UNLOCK_PLANE_LEVEL: "3" }) });
  try {
    await leaveStartScreen(page);
    await nextFrames(page, 10);
    const css = await page.evaluate(() => window.mergeroll.view());
    const w = css.cssW, h = css.cssH;
    for (const [where, band] of [["top", { x: 0, y: 0, w, h: 40 }], ["bottom", { x: 0, y: h - 40, w, h: 40 }]]) {
      const share = await unpaintedShare(page, band);
      assert.ok(share < 0.02, `board, ${where} 40 px: ${(share * 100).toFixed(1)}% not the game's own colours`);
    }
    // The balances hang from the top edge, the mode buttons stand on the bottom edge.
    const coin = await page.evaluate(() => window.mergeroll.widgetRect("coinIcon"));
    const level = await page.evaluate(() => window.mergeroll.widgetRect("ButtonPlayGameLevel"));
    assert.ok(coin.y < 40, `the coin counter is at the top (y ${coin.y.toFixed(0)})`);
    assert.ok(h - (level.y + level.height) < 30, `the Level button is at the bottom (${(h - level.y - level.height).toFixed(0)} px above it)`);
    await screenshot(page, "juice-full-height-board-412x915");

    await tapWidget(page, "ButtonPlayGameLevel");
    await page.waitForFunction(() => window.mergeroll.dump().state === "Playing", null, { timeout: 20000 });
    await nextFrames(page, 20);
    for (const [where, band] of [["top", { x: 0, y: 0, w, h: 40 }], ["bottom", { x: 0, y: h - 40, w, h: 40 }]]) {
      const share = await unpaintedShare(page, band);
      assert.ok(share < 0.02, `run, ${where} 40 px: ${(share * 100).toFixed(1)}% not the game's own colours`);
    }
    const levelLine = await page.evaluate(() => window.mergeroll.widgetRect("levelLabel"));
    assert.ok(levelLine && levelLine.y < 40, `the HUD hangs from the top (its level line at ${levelLine && levelLine.y.toFixed(0)})`);
    await screenshot(page, "juice-full-height-run-412x915");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a desktop window shows the portrait column on the world's backdrop, and a click in the column lands", async () => {
  const { context, page, errors } = await openGame(session.browser(), session.server().url, DESKTOP);
  try {
    await leaveStartScreen(page);
    await nextFrames(page, 10);
    const v = await page.evaluate(() => window.mergeroll.view());
    const colLeft = v.ox / v.dpr, colWidth = 720 * v.scale / v.dpr;
    assert.ok(colLeft > 300, `the column is centred with room beside it (left edge at ${colLeft})`);
    for (const [where, band] of [["left", { x: 0, y: 0, w: colLeft - 40, h: v.cssH }],
      ["right", { x: colLeft + colWidth + 40, y: 0, w: v.cssW - colLeft - colWidth - 40, h: v.cssH }]]) {
      const share = await unpaintedShare(page, band);
      assert.ok(share < 0.02, `${where} of the column: ${(share * 100).toFixed(1)}% bar or black`);
    }
    // Input follows the column: the buy button, pressed with the mouse, buys.
    const before = (await dump(page)).places.filter((p) => p).length;
    await tapWidget(page, "BuyPlaneClick");
    assert.equal((await dump(page)).places.filter((p) => p).length, before + 1);
    await screenshot(page, "juice-desktop-board");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a sale's coins fly from the recycle spot to the coin counter, which pulses, and the price floats over the bin", async () => {
  const { context, page, errors } = await openGame(session.browser(), session.server().url,
    { viewport: { width: 412, height: 915 }, beforeLoad: seeded({ QIM_LIST_PLANES: board([[5, 0]]), QIM_UNLOCK_PLANE_LEVEL: "5" }) });
  try {
    await leaveStartScreen(page);
    await nextFrames(page, 5);
    const bin = await page.evaluate(() => window.mergeroll.widgetRect("recycleObj"));
    const from = await (async () => { const p = placePoint(0, 4); return cssPoint(page, p.x, p.y); })();
    const landedBefore = (await dump(page)).juice.landed;
    // Small steps: the board ignores a drag's first step, and the unit must end within reach of the bin.
    await touchDrag(page, from, { x: bin.cx, y: bin.cy }, 24);
    const sold = await dump(page);
    assert.equal(sold.places.filter((p) => p).length, 0, "the unit was sold");
    assert.ok(sold.juice.floating.some((t) => /^\+\d/.test(t)), `the price floats up (${JSON.stringify(sold.juice.floating)})`);
    // The flight starts on the bin...
    const toCss = async (p) => cssPoint(page, p.x, p.y);
    // (An income tick the unit paid before its sale may have a coin of its own on the way.)
    const first = sold.juice.flying.filter((c) => !c.gem);
    assert.ok(first.length >= 1, "coins are in flight");
    const starts = await Promise.all(first.map(toCss));
    assert.ok(starts.some((p) => Math.hypot(p.x - bin.cx, p.y - bin.cy) < 70),
      `a coin starts at the bin (${JSON.stringify(starts)} vs ${bin.cx},${bin.cy})`);
    // ...and every coin lands on the counter.
    await page.waitForFunction((n) => {
      const j = window.mergeroll.dump().juice;
      return j.landed > n && j.flying.length === 0;
    }, landedBefore, { timeout: 20000 });
    const done = await dump(page);
    // Where the counter stands once its pulse has settled.
    await nextFrames(page, 30);
    const coin = await page.evaluate(() => window.mergeroll.widgetRect("coinIcon"));
    const landing = await toCss(done.juice.lastLanding);
    assert.ok(Math.hypot(landing.x - coin.cx, landing.y - coin.cy) < 8,
      `the last coin landed on the counter (${JSON.stringify(landing)} vs ${coin.cx},${coin.cy})`);
    assert.ok(done.juice.landed - landedBefore >= first.length, "every coin of the sale landed");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Pixels that changed between snapshots of the canvas taken `gap` game frames apart, outside the
// given CSS rectangles (the counters' figures may change: that is not motion).
async function changesOutside(page, masks, snapshots = 12, gap = 11) {
  return page.evaluate(async ([rects, count, frames]) => {
    const c = document.getElementById("canvas");
    const g = c.getContext("2d");
    const k = c.width / c.getBoundingClientRect().width;
    const masked = (x, y) => rects.some((r) => r && x >= (r.x - 4) * k && x <= (r.x + r.width + 4) * k && y >= (r.y - 4) * k && y <= (r.y + r.height + 4) * k);
    let last = g.getImageData(0, 0, c.width, c.height).data, changed = 0;
    for (let s = 0; s < count; s++) {
      const until = window.mergeroll.frames() + frames;
      while (window.mergeroll.frames() < until) await new Promise((res) => requestAnimationFrame(res));
      const now = g.getImageData(0, 0, c.width, c.height).data;
      for (let y = 0; y < c.height; y += 3) {
        for (let x = 0; x < c.width; x += 3) {
          const i = (y * c.width + x) * 4;
          if (Math.abs(now[i] - last[i]) + Math.abs(now[i + 1] - last[i + 1]) + Math.abs(now[i + 2] - last[i + 2]) > 24 && !masked(x, y)) changed++;
        }
      }
      last = now;
    }
    return changed;
  }, [masks, snapshots, gap]);
}

test("with reduced motion nothing on the board moves; without it the units breathe", async () => {
  const values = { QIM_LIST_PLANES: board([[1, 0], [2, 1], [3, 2], [4, 3]]), QIM_UNLOCK_PLANE_LEVEL: "4" };
  const counts = {};
  for (const motion of ["reduce", "no-preference"]) {
    const context = await session.browser().newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true, reducedMotion: motion });
    const { page, errors } = await openGame(session.browser(), session.server().url, { context, beforeLoad: seeded(values) });
    try {
      await leaveStartScreen(page);
      await nextFrames(page, 30);
      const masks = await page.evaluate(() => ["coinLabel", "incomeLabel", "gemLabel"].map((n) => window.mergeroll.widgetRect(n)));
      counts[motion] = await changesOutside(page, masks);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
  assert.equal(counts.reduce, 0, `with reduced motion ${counts.reduce} sampled pixels changed outside the counters`);
  assert.ok(counts["no-preference"] > 200, `without it the board is alive (${counts["no-preference"]} pixels changed)`);
});

// Game frames per display frame over `displays` of the browser's display frames: the share of the
// display's refreshes the game draws, which a busy machine slows down together with the display.
async function frameRate(page, displays = 120) {
  return page.evaluate((n) => new Promise((done) => {
    const f0 = window.mergeroll.frames();
    let seen = 0;
    const count = () => {
      if (++seen < n) requestAnimationFrame(count);
      else done((window.mergeroll.frames() - f0) / seen);
    };
    requestAnimationFrame(count);
  }), displays);
}

test("battery saving halves the frame rate, from the stored switch and at once from the settings", async () => {
  // One page at a time: a page in the background gets fewer frames from the browser.
  const small = { viewport: { width: 360, height: 640 }, dpr: 1 };
  const normal = await openGame(session.browser(), session.server().url, { ...small, beforeLoad: seeded({}) });
  let fast;
  try {
    fast = await frameRate(normal.page);
    assert.deepEqual(normal.errors, []);
  } finally {
    await normal.context.close();
  }
  const saving = await openGame(session.browser(), session.server().url, { ...small, beforeLoad: seeded({ QIM_BATTERY_SAVE: 1 }) });
  try {
    const slow = await frameRate(saving.page);
    assert.ok(fast > 0.85, `normally a game frame at every display frame (${fast})`);
    assert.ok(slow / fast > 0.4 && slow / fast < 0.6, `battery saving draws half as many (${slow} against ${fast})`);
    // The switch on the settings screen shows it is on, and turning it off restores the rate.
    await tapWidget(saving.page, "ButtonSetting");
    await waitForWidget(saving.page, "BatteryIcon");
    await tapWidget(saving.page, "ButtonBattery");
    await waitForWidget(saving.page, "BatteryIcon", false);
    const after = await frameRate(saving.page);
    assert.ok(after / fast > 0.85, `switched off: back to the full rate (${after})`);
    assert.deepEqual(saving.errors, []);
  } finally {
    await saving.context.close();
  }
});

// Every screen a player reaches from the board, captured.
const screens = [
  ["start", async () => {}],
  ["settings", async (p) => { await tapWidget(p, "ButtonSetting"); await waitForWidget(p, "BatteryIcon", false); }, "ButtonClose"],
  ["board", async (p) => { await leaveStartScreen(p); }],
  ["catalogue", async (p) => { await tapWidget(p, "ButtonShowShopPanel"); }, "ButtonCloseShopPanel"],
  ["characters", async (p) => { await tapWidget(p, "ButtonCharacter"); }, "ButtonClose"],
  ["skills", async (p) => { await tapWidget(p, "ButtonSkill"); }, "ButtonClose"],
  ["lucky-roller", async (p) => { await tapWidget(p, "ButtonGacha"); }, "CloseGachaPanel"],
  ["run", async (p) => {
    await tapWidget(p, "ButtonPlayGameLevel");
    await p.waitForFunction(() => window.mergeroll.dump().state === "Playing", null, { timeout: 20000 });
  }],
];
for (const [tag, options] of [["360x640", { viewport: { width: 360, height: 640 } }], ["412x915", { viewport: { width: 412, height: 915 } }], ["desktop", DESKTOP]]) {
  test(`${tag}: every screen captured, none with a bar`, async () => {
    const values = { QIM_LIST_PLANES: board([[6, 0], [5, 1], [4, 2], [3, 3]]), QIM_UNLOCK_PLANE_LEVEL: "9", QIM_PLAYER_GEM: "40",
      QIM_GAME_LEVEL: "6" };
    const { context, page, errors } = await openGame(session.browser(), session.server().url, { ...options, beforeLoad: seeded(values) });
    try {
      for (const [name, open, close] of screens) {
        await open(page);
        await nextFrames(page, 30);
        await screenshot(page, `juice-screen-${name}-${tag}`);
        const v = await page.evaluate(() => window.mergeroll.view());
        for (const band of [{ x: 0, y: 0, w: v.cssW, h: 24 }, { x: 0, y: v.cssH - 24, w: v.cssW, h: 24 }]) {
          const share = await unpaintedShare(page, band);
          assert.ok(share < 0.05, `${name}: ${(share * 100).toFixed(1)}% of an edge band unpainted`);
        }
        if (close) { await tapWidget(page, close); await nextFrames(page, 20); }
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
