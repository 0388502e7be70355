// The run's screens in Chinese on the smallest phone we lay out for (360 × 640 CSS px): the HUD of
// each mode, the Battle's opponent search, the pause screen and its count, and the end cards of a
// lost Level, an Endless run and a Battle, with their banner row and share button. Every text the
// screen draws is measured with the browser's own fonts: none may be squeezed into its box, run off
// the screen or shrink below a readable size. Each state is captured for a look.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";

import { TUTORIALS_DONE, dump, nextFrames, openGame, repoRoot, screenshot, tapWidget, until, useGame, waitForWidget, slow } from "./harness.mjs";

const session = useGame({ before, after });
const VIEWPORT = { width: 360, height: 640 };
// The smallest text a player can still read on a phone, in CSS pixels.
const MIN_CSS_PX = 9;

const isOpen = (d, name) => (d.dialogs || []).includes(name);

async function zhTexts() {
  const dir = path.join(repoRoot, "assets", "lang", "zh");
  const out = {};
  for (const f of ["run.json", "game.json", "common.json", "services.json"]) {
    try {
      Object.assign(out, JSON.parse(await readFile(path.join(dir, f), "utf8")));
    } catch { /* a file a later change removes is not this test's concern */ }
  }
  return out;
}

// Records every text drawn on the game's canvas with its box (the replayer's maximum width), its
// natural width in the page's font, its extent around the anchor and the transform it is drawn
// under. Off-screen pictures (the share PNG) draw on other canvases and are left out.
function recordTexts(page) {
  return page.addInitScript(() => {
    const proto = CanvasRenderingContext2D.prototype;
    const fill = proto.fillText;
    window.__texts = null;
    // Kept pictures are drawn where they stand from their own commands, so every text of a frame
    // reaches the screen's fillText with its real transform (rather than once, into a bitmap).
    window.__mrPicturesInLine = true;
    proto.fillText = function (s, x, y, maxW) {
      const log = window.__texts;
      if (log && this.canvas && this.canvas.id === "canvas") {
        const m = this.measureText(s);
        const t = this.getTransform();
        log.push({
          s: String(s), x, y, maxW: maxW === undefined ? 0 : maxW, align: this.textAlign, font: this.font,
          width: m.width, ascent: m.actualBoundingBoxAscent, descent: m.actualBoundingBoxDescent,
          alpha: this.globalAlpha, m: [t.a, t.b, t.c, t.d, t.e, t.f],
        });
      }
      return maxW === undefined ? fill.call(this, s, x, y) : fill.call(this, s, x, y, maxW);
    };
  });
}

// The texts of one whole frame, each with its bounds on the logical 720 × 1280 screen.
async function frameTexts(page) {
  return page.evaluate(async () => {
    const frames = () => window.mergeroll.frames();
    const waitFrame = (n) => new Promise((resolve) => {
      const poll = () => (frames() >= n ? resolve() : requestAnimationFrame(poll));
      poll();
    });
    // Start on a frame boundary, keep exactly one frame.
    await waitFrame(frames() + 1);
    window.__texts = [];
    const start = frames();
    await waitFrame(start + 1);
    const all = window.__texts;
    window.__texts = null;
    const v = window.mergeroll.view();
    return all.filter((t) => t.alpha > 0.05).map((t) => {
      const drawn = t.maxW > 0 ? Math.min(t.width, t.maxW) : t.width;
      const x0 = t.align === "left" ? t.x : t.align === "right" ? t.x - drawn : t.x - drawn / 2;
      const corners = [[x0, t.y - t.ascent], [x0 + drawn, t.y - t.ascent], [x0, t.y + t.descent], [x0 + drawn, t.y + t.descent]]
        .map(([px, py]) => {
          const [a, b, c, d, e, f] = t.m;
          return [(a * px + c * py + e - v.ox) / v.scale, (b * px + d * py + f - v.oy) / v.scale];
        });
      const xs = corners.map((p) => p[0]), ys = corners.map((p) => p[1]);
      const size = parseFloat(/(\d+(\.\d+)?)px/.exec(t.font)[1]);
      // Device pixels per text unit, vertically; over the page's device pixel ratio that is CSS.
      const cssPx = size * Math.hypot(t.m[2], t.m[3]) / v.dpr;
      return { s: t.s, width: t.width, maxW: t.maxW, font: t.font, cssPx,
        left: Math.min(...xs), right: Math.max(...xs), top: Math.min(...ys), bottom: Math.max(...ys) };
    });
  });
}

// What is wrong with the texts of a frame: squeezed into its box, off the screen, or too small.
// Only the screens' labels count: they are drawn with their box's width; the field's own
// pictures (the letters on a trap, a rival's "?") are drawn without one and may lie off screen.
function overflows(texts) {
  const bad = [];
  for (const t of texts) {
    if (!t.s.trim() || !(t.maxW > 0)) continue;
    if (t.maxW > 0 && t.width > t.maxW + 0.5)
      bad.push(`"${t.s}" is ${t.width.toFixed(1)} wide in a box of ${t.maxW.toFixed(1)}`);
    if (t.left < -0.5 || t.right > 720.5 || t.top < -0.5 || t.bottom > 1280.5)
      bad.push(`"${t.s}" leaves the screen (${t.left.toFixed(0)}..${t.right.toFixed(0)} x ${t.top.toFixed(0)}..${t.bottom.toFixed(0)})`);
    if (t.cssPx < MIN_CSS_PX) bad.push(`"${t.s}" is ${t.cssPx.toFixed(1)} CSS px high`);
  }
  return bad;
}

// Checks the frame on screen and keeps a picture of it; returns its texts.
async function check(page, name, mustShow = []) {
  const texts = await frameTexts(page);
  await screenshot(page, `run-zh-360-${name}`);
  const strings = texts.map((t) => t.s);
  for (const s of mustShow) assert.ok(strings.includes(s), `${name}: "${s}" is on screen (${JSON.stringify(strings)})`);
  assert.deepEqual(overflows(texts), [], `${name}: ${JSON.stringify(strings)}`);
  return texts;
}

async function openZh(values = {}) {
  return openGame(session.browser(), session.server().url, {
    viewport: VIEWPORT,
    locale: "zh-CN",
    beforeLoad: async (p) => {
      await recordTexts(p);
      await p.addInitScript((v) => {
        if (!sessionStorage.getItem("seeded")) {
          sessionStorage.setItem("seeded", "1");
          localStorage.setItem("mergeroll.prefs", JSON.stringify(v));
        }
      }, { ...TUTORIALS_DONE, QIM_LANGUAGE: "zh", ...values });
    },
  });
}

async function toBoard(page) {
  const d = await dump(page);
  if (isOpen(d, "StartPanel")) {
    await tapWidget(page, "ButtonCharacter");
    await page.waitForFunction(() => !(window.mergeroll.dump().dialogs || []).includes("StartPanel"), null, { timeout: 20000 });
  }
  await page.waitForFunction(() => (window.mergeroll.dump().dialogs || []).includes("MergePanel"), null, { timeout: 20000 });
}

async function waitForDialog(page, name, timeout = 30000) {
  await page.waitForFunction((n) => (window.mergeroll.dump().dialogs || []).includes(n), name, { timeout });
}

// The end card once it has settled: the gift pop-up of a record or a won Battle closed, the banner
// row and the share button in.
async function settledEndCard(page) {
  await waitForDialog(page, "EndPanel", 60000);
  await page.waitForFunction(() => {
    const d = window.mergeroll.dump();
    return (d.dialogs || []).includes("NewReward") || (d.endCard && d.endCard.share);
  }, null, { timeout: 30000 });
  if (isOpen(await dump(page), "NewReward")) {
    await nextFrames(page, 30);
    await check(page, "end-gift-popup");
    await tapWidget(page, "ButtonClose");
  }
  await page.waitForFunction(() => window.mergeroll.dump().endCard?.share, null, { timeout: 30000 });
  await nextFrames(page, 20);
}

test("zh 360x640: the Level HUD and the lost Level's card, whose won title fits the same box", async () => {
  const zh = await zhTexts();
  // Level 2: at the first level the tap hand would hold the runner at the edge.
  const { context, page, errors } = await openZh({ QIM_GAME_LEVEL: "2" });
  try {
    await toBoard(page);
    await tapWidget(page, "ButtonPlayGameLevel");
    await nextFrames(page, 20);
    await check(page, "hud-level", [zh.LABEL_Run_Level.replace("XXX", "2")]);
    await settledEndCard(page);
    const card = await check(page, "end-level-lost", [zh.LABEL_Level_Fail, zh.LABEL_Run_Collect]);
    // The won card differs only in its title: measured in the lost title's font and box.
    const title = card.find((t) => t.s === zh.LABEL_Level_Fail);
    const won = await page.evaluate(([font, s]) => {
      const g = document.createElement("canvas").getContext("2d");
      g.font = font;
      return g.measureText(s).width;
    }, [title.font, zh.LABEL_Level_Success]);
    assert.ok(won <= title.maxW, `"${zh.LABEL_Level_Success}" is ${won} wide in a box of ${title.maxW}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("zh 360x640: the Endless HUD, the pause screen and its count, and the Endless card", async () => {
  const zh = await zhTexts();
  const { context, page, errors } = await openZh({ QIM_GAME_LEVEL: "6" });
  try {
    await toBoard(page);
    await tapWidget(page, "ButtonPlayEndless");
    await page.waitForFunction(() => window.mergeroll.dump().score >= 1, null, { timeout: 30000 });
    await check(page, "hud-endless", [zh.LABEL_Run_Endless]);
    await tapWidget(page, "BtnPause");
    await nextFrames(page, 20);
    await check(page, "pause", [zh.LABEL_Run_Paused, zh.LABEL_Run_Resume, zh.LABEL_Run_Leave]);
    await tapWidget(page, "BtnUnPause");
    await check(page, "pause-count", ["3"]);
    await page.waitForFunction(() => window.mergeroll.dump().timeScale === 1, null, { timeout: 20000 });
    await tapWidget(page, "BtnPause");
    await tapWidget(page, "ButtonLeaveRun");
    await settledEndCard(page);
    await check(page, "end-endless", [zh.LABEL_Run_Endless_Over, zh.LABEL_Run_Collect]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("zh 360x640: the Battle's opponent search, its HUD and its card", slow, async () => {
  const zh = await zhTexts();
  const { context, page, errors } = await openZh({ QIM_GAME_LEVEL: "3" });
  try {
    await toBoard(page);
    await tapWidget(page, "ButtonPlayBattle");
    await nextFrames(page, 20);
    await check(page, "battle-search", [zh.LABEL_Run_Battle_Title, "???"]);
    // Found: the rival's rank replaces the question marks, then the count runs.
    await until(page, async () => !(await frameTexts(page)).some((t) => t.s === "???"), { message: "the search finds its rival" });
    await check(page, "battle-found");
    await page.waitForFunction(() => window.mergeroll.dump().state === "Playing", null, { timeout: 30000 });
    await nextFrames(page, 5);
    await check(page, "hud-battle");
    await settledEndCard(page);
    await check(page, "end-battle", [zh.LABEL_Run_Collect]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
