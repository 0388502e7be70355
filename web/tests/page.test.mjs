// The page itself: loading, drawing, letterboxing, input mapping, saves and sound.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { waitForFrames, nextFrames, canvasStats, hideAndShow, screenshot, screenshotPixels, tapAt, tapWidget, useGame, cssPoint } from "./harness.mjs";

const session = useGame({ before, after });

// CSS position of a logical point, as [x, y].
const cssOf = async (page, x, y) => Object.values(await cssPoint(page, x, y));

test("the page loads without console errors and draws its first frame", async () => {
  const { context, page, errors } = await session.open();
  try {
    await nextFrames(page, 5);
    const s = await canvasStats(page);
    const v = s.view;
    const insideSamples = Math.ceil((s.width - 2 * v.ox) / 4) * Math.ceil((s.height - 2 * v.oy) / 4);
    assert.ok(s.game > insideSamples * 0.9, `game area mostly drawn (${s.game} of ${insideSamples})`);
    assert.deepEqual(errors, []);
    const d = await page.evaluate(() => window.mergeroll.dump());
    assert.ok(d.frame > 0, "the game has run frames");
    assert.equal(await page.locator("#loading").count(), 0, "the loading text is gone");
    await screenshot(page, "first-frame");
  } finally {
    await context.close();
  }
});

test("the portrait screen is fitted at device resolution (at most 2x) in any window, and the game paints the rest of the window", async () => {
  const cases = [
    { name: "phone", viewport: { width: 390, height: 844 }, dpr: 3, bars: "top-bottom" },
    { name: "tablet-landscape", viewport: { width: 1024, height: 600 }, dpr: 2, bars: "left-right" },
    { name: "desktop", viewport: { width: 1280, height: 720 }, dpr: 1, bars: "left-right" },
  ];
  for (const c of cases) {
    const { context, page, errors } = await session.open({ viewport: c.viewport, dpr: c.dpr, mobile: c.dpr > 1, touch: c.dpr > 1 });
    try {
      const s = await canvasStats(page);
      const ratio = Math.min(c.dpr, 2);
      assert.equal(s.width, c.viewport.width * ratio, `${c.name}: one canvas pixel per device pixel, up to 2x`);
      assert.equal(s.height, c.viewport.height * ratio, `${c.name}: one canvas pixel per device pixel, up to 2x`);
      const scale = Math.min(s.width / 720, s.height / 1280);
      assert.ok(Math.abs(s.view.scale - scale) < 1e-6, `${c.name}: fit scale`);
      if (c.bars === "left-right") assert.ok(s.view.ox > 0 && s.view.oy === 0, `${c.name}: room at the sides`);
      else assert.ok(s.view.oy > 0 && s.view.ox === 0, `${c.name}: room above and below`);
      // What lies beyond the 720 x 1280 box is the game's too: its screen above and below, its
      // backdrop beside; none of it keeps the page colour.
      assert.equal(s.bars, 0, `${c.name}: no pixel beyond the box keeps the page colour`);
      assert.deepEqual(errors, []);
      await screenshot(page, `letterbox-${c.name}`);
    } finally {
      await context.close();
    }
  }
});

// On a desktop the run's scenery goes on past the column's edges to the window's: what shows just
// outside each edge is the mirror of what the column shows just inside it, under the dimming that
// lets the column lead, so nothing of the scenery is cut at the edge; and it is scenery out to the
// window's edges, not a flat fill.
test("on a desktop window the run's scenery goes on past both edges of the column to the window's edges", async () => {
  const { context, page, errors } = await session.openBoard({ QIM_GAME_LEVEL: "3" },
    { viewport: { width: 1280, height: 800 }, dpr: 1, touch: false, mobile: false });
  try {
    await tapWidget(page, "ButtonPlayGameLevel");
    await page.waitForFunction(() => { const d = window.mergeroll.dump(); return d.state === "Playing" && !d.fadeCovering; },
      null, { timeout: 10000 });
    await nextFrames(page, 5);
    const left = Math.round((await cssPoint(page, 0, 0)).x), right = Math.round((await cssPoint(page, 720, 0)).x);
    // Past the soft shade beside each edge (28 logical pixels, 17.5 CSS pixels here), 10 pixels wide.
    const from = 19, band = 10, rows = 800;
    const grab = (x) => screenshotPixels(page, { x, y: 0, width: band, height: rows });
    const [outL, inL, inR, outR] = await Promise.all([grab(left - from - band), grab(left + from), grab(right - from - band), grab(right + from)]);
    // The side's dimming: 120 of 255 of rgb(10, 12, 28) over the picture.
    const dim = (v, k) => v * (1 - 120 / 255) + [10, 12, 28][k] * (120 / 255);
    const apart = (out, inside, outerFirst) => {
      let sum = 0, n = 0;
      for (let y = 0; y < rows; y++) {
        for (let d = 0; d < band; d++) {
          // The pixel `from + d` outside the edge mirrors the one `from + d` inside it.
          const o = (y * band + (outerFirst ? band - 1 - d : d)) * 4, i = (y * band + (outerFirst ? d : band - 1 - d)) * 4;
          for (let k = 0; k < 3; k++) sum += Math.abs(out.data[o + k] - dim(inside.data[i + k], k));
          n += 3;
        }
      }
      return sum / n;
    };
    const l = apart(outL, inL, true), r = apart(outR, inR, false);
    assert.ok(l < 3 && r < 3, `each side mirrors the column's edge: ${l.toFixed(1)} and ${r.toFixed(1)} apart on average`);
    for (const x of [0, 1276]) {
      const e = await screenshotPixels(page, { x, y: 0, width: 4, height: rows });
      const seen = new Set();
      for (let i = 0; i < e.data.length; i += 16) seen.add((e.data[i] >> 3) + "," + (e.data[i + 1] >> 3) + "," + (e.data[i + 2] >> 3));
      assert.ok(seen.size > 6, `scenery at the window's edge (x ${x}): ${seen.size} colours`);
    }
    await screenshot(page, "desktop-side-scenery-1280x800");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a resized window refits the screen", async () => {
  const { context, page } = await session.open({ viewport: { width: 400, height: 800 }, dpr: 2 });
  try {
    await page.setViewportSize({ width: 800, height: 500 });
    await nextFrames(page, 3);
    const s = await canvasStats(page);
    assert.equal(s.width, 1600);
    assert.equal(s.height, 1000);
    assert.ok(s.view.ox > 0, "now pillarboxed");
  } finally {
    await context.close();
  }
});

test("touch and mouse presses reach the game in logical pixels", async () => {
  const points = [[360, 640], [40, 60], [700, 1250]];
  for (const touch of [true, false]) {
    const { context, page } = await session.open(touch ? {} : { touch: false, mobile: false, dpr: 1, viewport: { width: 900, height: 700 } });
    try {
      for (const [x, y] of points) {
        const before = await page.evaluate(() => window.mergeroll.inputStats());
        const [cx, cy] = await cssOf(page, x, y);
        await tapAt(page, cx, cy);
        const st = await page.evaluate(() => window.mergeroll.inputStats());
        assert.ok(st.count >= before.count + 2, `${touch ? "touch" : "mouse"}: a press and a release arrived`);
        assert.equal(st.type, 2, "the last event is the release");
        assert.ok(Math.abs(st.x - x) < 1.5 && Math.abs(st.y - y) < 1.5, `(${x},${y}) arrived as (${st.x},${st.y})`);
      }
    } finally {
      await context.close();
    }
  }
});

test("a drag arrives as press, moves and release, and the page does not scroll", async () => {
  const { context, page } = await session.open({ touch: false, mobile: false, dpr: 1, viewport: { width: 500, height: 900 } });
  try {
    const [x0, y0] = await cssOf(page, 200, 300);
    const [x1, y1] = await cssOf(page, 500, 900);
    const before = await page.evaluate(() => window.mergeroll.inputStats());
    await page.mouse.move(x0, y0);
    await page.mouse.down();
    await page.mouse.move(x1, y1, { steps: 12 });
    await nextFrames(page, 2);
    const mid = await page.evaluate(() => window.mergeroll.inputStats());
    assert.equal(mid.type, 1, "moves arrive while pressed");
    assert.ok(Math.abs(mid.x - 500) < 1.5 && Math.abs(mid.y - 900) < 1.5);
    await page.mouse.up();
    await page.mouse.wheel(0, 400);
    await nextFrames(page, 2);
    const st = await page.evaluate(() => window.mergeroll.inputStats());
    assert.ok(st.count >= before.count + 3);
    assert.equal(st.type, 2);
    const scroll = await page.evaluate(() => [window.scrollX, window.scrollY, getComputedStyle(document.getElementById("canvas")).touchAction,
      getComputedStyle(document.body).userSelect]);
    assert.deepEqual(scroll.slice(0, 2), [0, 0]);
    assert.equal(scroll[2], "none");
    assert.equal(scroll[3], "none");
  } finally {
    await context.close();
  }
});

test("the page lets a player zoom it, and over the game a touch stays the game's (no pinch or double-tap zoom there)", async () => {
  const { context, page } = await session.open();
  try {
    const [meta, canvasTouch, bodyTouch] = await page.evaluate(() => [document.querySelector("meta[name=viewport]").content,
      getComputedStyle(document.getElementById("canvas")).touchAction, getComputedStyle(document.body).touchAction]);
    assert.doesNotMatch(meta, /user-scalable\s*=\s*(no|0)/, meta);
    const most = /maximum-scale\s*=\s*([\d.]+)/.exec(meta);
    assert.ok(!most || Number(most[1]) >= 5, `zoom up to at least 5x is allowed: ${meta}`);
    assert.deepEqual([canvasTouch, bodyTouch], ["none", "none"]);
  } finally {
    await context.close();
  }
});

test("keys reach the game by their web names, a held key once", async () => {
  const { context, page } = await session.open({ touch: false, mobile: false, dpr: 1, viewport: { width: 500, height: 900 } });
  try {
    const before = await page.evaluate(() => window.mergeroll.inputStats());
    await page.keyboard.press("Escape");
    const st = await page.evaluate(() => window.mergeroll.inputStats());
    assert.equal(st.keys, before.keys + 2, "a press and a release");
    assert.equal(st.key, "Escape");
    assert.equal(st.keyType, 1, "the last key event is the release");
    // The browser repeats a held key; only its first press is the player's.
    await page.keyboard.down("ArrowLeft");
    await page.keyboard.down("ArrowLeft");
    await page.keyboard.down("ArrowLeft");
    await page.keyboard.up("ArrowLeft");
    const held = await page.evaluate(() => window.mergeroll.inputStats());
    assert.equal(held.keys, st.keys + 2);
    assert.equal(held.key, "ArrowLeft");
    assert.equal(held.count, before.count, "keys are not pointer events");
  } finally {
    await context.close();
  }
});

test("an unreadable save is kept aside and the game starts from defaults", async () => {
  const { context, page, errors, warnings } = await session.open({
    beforeLoad: (p) => p.addInitScript(() => {
      if (!sessionStorage.getItem("seeded")) {
        sessionStorage.setItem("seeded", "1");
        localStorage.setItem("mergeroll.prefs", "{not json");
      }
    }),
  });
  try {
    const kept = await page.evaluate(() => localStorage.getItem("mergeroll.prefs.corrupt-1"));
    assert.equal(kept, "{not json");
    assert.ok(warnings.some((w) => /unreadable/.test(w)), "the player's console says why");
    assert.deepEqual(errors, []);
    const d = await page.evaluate(() => window.mergeroll.dump());
    assert.ok(d.frame > 0);
  } finally {
    await context.close();
  }
});

test("stored values survive going to the background and a reload", async () => {
  const { context, page, errors } = await session.open({
    beforeLoad: (p) => p.addInitScript(() => {
      if (!sessionStorage.getItem("seeded")) {
        sessionStorage.setItem("seeded", "1");
        localStorage.setItem("mergeroll.prefs", JSON.stringify({ "mergeroll.test.marker": "kept 保存" }));
      }
      const real = Storage.prototype.setItem;
      Storage.prototype.setItem = function (k, v) {
        if (k === "mergeroll.prefs") sessionStorage.setItem("writes", String(+(sessionStorage.getItem("writes") || 0) + 1));
        return real.call(this, k, v);
      };
    }),
  });
  try {
    await hideAndShow(page);
    await page.reload();
    await waitForFrames(page, 2);
    await hideAndShow(page);
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem("mergeroll.prefs")));
    assert.ok(+(await page.evaluate(() => sessionStorage.getItem("writes"))) >= 1, "the game saved");
    assert.equal(stored["mergeroll.test.marker"], "kept 保存", "a value loaded at start is written back whole");
    assert.equal(await page.evaluate(() => localStorage.getItem("mergeroll.prefs.corrupt-1")), null);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a refused save is logged, the game goes on and the last good save stays", async () => {
  const good = JSON.stringify({ "mergeroll.test.marker": "good" });
  const { context, page, errors, warnings } = await session.open({
    beforeLoad: (p) => p.addInitScript((g) => {
      localStorage.setItem("mergeroll.prefs", g);
      const real = Storage.prototype.setItem;
      window.refusedWrites = 0;
      Storage.prototype.setItem = function (k, v) {
        if (k === "mergeroll.prefs") { window.refusedWrites++; throw new DOMException("full", "QuotaExceededError"); }
        return real.call(this, k, v);
      };
    }, good),
  });
  try {
    // Make the store dirty through the game's own path: leaving the foreground saves, and the
    // stored marker plus whatever the game keeps must be written; the write is refused.
    await hideAndShow(page);
    await nextFrames(page, 3);
    assert.ok(await page.evaluate(() => window.refusedWrites) >= 1, "the game tried to save");
    assert.ok(warnings.some((w) => /refused the write/.test(w)), "the refusal is logged");
    assert.equal(await page.evaluate(() => localStorage.getItem("mergeroll.prefs")), good);
    const d = await page.evaluate(() => window.mergeroll.dump());
    assert.ok(d.frame > 0, "frames keep coming");
    assert.deepEqual(errors, []);
    if (warnings.length) assert.ok(warnings.every((w) => !/abort|exception/i.test(w)));
  } finally {
    await context.close();
  }
});

test("sound starts on the first touch and every named effect and world tune is synthesised", async () => {
  const { context, page, errors } = await session.open();
  try {
    assert.equal((await page.evaluate(() => window.mergeroll.audio())).context, "none", "no audio before a gesture");
    const [cx, cy] = await cssOf(page, 360, 1200);
    await tapAt(page, cx, cy);
    await page.waitForFunction(() => window.mergeroll.audio().context === "running", null, { timeout: 20000 });
    const names = ["button", "button1", "button2", "button3", "buttonWrong", "item", "invincible", "coin", "jump",
      "thornTrap", "trap", "falling", "prize", "opengift", "scrolltap", "banner", "watchAdsToChar", "watchAdsToCoin",
      "levelWin", "levelUp", "unlockNewChar", "screenWin", "screenFail", "getBigGem", "getBigCoin", "newTipSound",
      "mergeNew", "mergeBuy", "gachaButton", "gachaWheel", "gachaOK"];
    const have = await page.evaluate(() => MRAudio.effectNames());
    assert.deepEqual(names.filter((n) => !have.includes(n)), [], "every effect has a synth");
    await page.evaluate((list) => { for (const n of list) MRAudio.effect(n, 0.5); }, names);
    const tunes = [["background_Snow", "Snow"], ["background_Christmas", "Christmas"], ["background_Halloween", "Halloween"],
      ["background_DuChang", "DuChang"], ["background_Jungle", "Jungle"], ["background_Japan", "Japan"],
      ["background", "default"], ["background_Moon", "default"]];
    for (const [name, tune] of tunes) {
      await page.evaluate((n) => MRAudio.music(n, 0.4), name);
      await nextFrames(page, 2);
      const a = await page.evaluate(() => window.mergeroll.audio());
      assert.equal(a.tune, tune, name);
      assert.equal(a.music, name);
    }
    await page.evaluate(() => MRAudio.musicVolume(0));
    assert.equal((await page.evaluate(() => window.mergeroll.audio())).musicVolume, 0);
    await page.evaluate(() => MRAudio.stopMusic());
    assert.equal((await page.evaluate(() => window.mergeroll.audio())).music, null);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("after one visit the game starts without a network", async () => {
  const { context, page, errors } = await session.open();
  try {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload(); // the worker now controls the page and has seen every file
    await waitForFrames(page, 2);
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), "the offline worker is in charge");
    await context.setOffline(true);
    await page.reload();
    await waitForFrames(page, 3);
    const d = await page.evaluate(() => window.mergeroll.dump());
    assert.ok(d.frame > 0, "the game runs offline");
    assert.deepEqual(errors.filter((e) => !/ERR_INTERNET_DISCONNECTED/.test(e)), []);
  } finally {
    await context.close();
  }
});

test("at a 60 Hz display every display frame is a game frame", async () => {
  const { context, page } = await session.open();
  try {
    const r = await page.evaluate(() => new Promise((done) => {
      let displays = 0;
      const f0 = window.mergeroll.frames();
      const t0 = performance.now();
      const count = () => {
        displays++;
        if (performance.now() - t0 < 1000) requestAnimationFrame(count);
        else done({ displays, frames: window.mergeroll.frames() - f0 });
      };
      requestAnimationFrame(count);
    }));
    assert.ok(r.displays > 5, `the display ran (${r.displays})`);
    assert.ok(r.frames >= r.displays * 0.9 - 1, `${r.frames} game frames for ${r.displays} display frames`);
  } finally {
    await context.close();
  }
});

test("a press held while the page goes to the background is cancelled", async () => {
  const { context, page } = await session.open({ touch: false, mobile: false, dpr: 1, viewport: { width: 500, height: 900 } });
  try {
    const [x, y] = await cssOf(page, 360, 700);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await nextFrames(page, 2);
    assert.equal((await page.evaluate(() => window.mergeroll.inputStats())).type, 0);
    await hideAndShow(page);
    await nextFrames(page, 2);
    assert.equal((await page.evaluate(() => window.mergeroll.inputStats())).type, 3, "the game saw a cancel");
    await page.mouse.up();
  } finally {
    await context.close();
  }
});

test("without browser storage the game still starts and says why", async () => {
  const { context, page, errors, warnings } = await session.open({
    beforeLoad: (p) => p.addInitScript(() => {
      Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });
    }),
  });
  try {
    await hideAndShow(page);
    await nextFrames(page, 3);
    assert.ok(warnings.some((w) => /storage is unavailable/.test(w)), `warned: ${JSON.stringify(warnings)}`);
    assert.ok((await page.evaluate(() => window.mergeroll.dump())).frame > 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// How far apart two rendered sounds are: 1 or more means clearly different in pitch (15 %), in
// audible length (35 %) or in the shape of their loudness over time.
function soundDistance(a, b) {
  const norm = (e) => { const m = Math.max(...e) || 1; return e.map((x) => x / m); };
  const ea = norm(a.envelope), eb = norm(b.envelope);
  let shape = 0;
  for (let k = 0; k < Math.min(ea.length, eb.length); k++) shape += Math.abs(ea[k] - eb[k]);
  const pitch = Math.abs(Math.log(a.pitch / b.pitch)), length = Math.abs(Math.log(a.audible / b.audible));
  return Math.max(pitch / 0.15, length / 0.3, shape / 5);
}

test("every effect is audible and unlike every other; every world has its own tune", async () => {
  const { context, page } = await session.open();
  try {
    const render = (names, seconds) => page.evaluate(async ([list, s]) => {
      const out = {};
      for (const n of list) out[n] = await MRAudio.fingerprint(n, s);
      return out;
    }, [names, seconds]);
    const effects = await render(await page.evaluate(() => MRAudio.effectNames()), 3);
    const tunes = await render(["background_Snow", "background_Christmas", "background_Halloween", "background_DuChang",
      "background_Jungle", "background_Japan", "background"], 4);
    for (const group of [effects, tunes]) {
      const names = Object.keys(group);
      for (const n of names) assert.ok(group[n].peak > 0.02, `${n} is audible (${group[n].peak})`);
      const close = [];
      for (let i = 0; i < names.length; i++)
        for (let j = i + 1; j < names.length; j++)
          if (soundDistance(group[names[i]], group[names[j]]) < 1) close.push(`${names[i]} ~ ${names[j]}`);
      assert.deepEqual(close, [], "sounds too alike");
    }
  } finally {
    await context.close();
  }
});
