// What one frame's canvas replay costs on the busiest board, in headless Chromium at 360 x 640 and
// device pixel ratio 2: twelve units breathing and paying (their coins fly to the counter), while
// a finger merges pairs (lift and shadow, bursts, experience figures, a new highest level's shake)
// and sells a unit (the bin's light, its price, its coins). Mean and 95th percentile per frame.
import { TUTORIALS_DONE, serve, launch, openGame, leaveStartScreen, cssPoint, placePoint, touchDrag } from "../web/tests/harness.mjs";

const server = await serve();
const browser = await launch();
try {
  // Pairs of equal levels on neighbouring places, the highest pair one above the unlocked level.
  const units = [[1, 0], [1, 1], [3, 2], [3, 3], [5, 4], [5, 5], [7, 6], [7, 7], [9, 8], [9, 9], [11, 10], [11, 11]];
  const values = {
    QIM_LIST_PLANES: JSON.stringify({ listPlanes: units.map(([level, parkingIndex]) => ({ level, parkingIndex })), listBoxes: [] }),
    QIM_NUMPLACE: "12", QIM_UNLOCK_PLANE_LEVEL: "11", QIM_PLAYER_COIN: "5000000",
    // Past the last player level, so no level-up card stops the finger halfway.
    QIM_PLAYER_LEVEL: "31",
    // Every world open, so no new-world card does either.
    GameTheme: "Snow,True;Christmas,True;Halloween,True;DuChang,True;Jungle,True;Japan,True",
  };
  const { context, page } = await openGame(browser, server.url, {
    viewport: { width: 360, height: 640 }, dpr: 2,
    beforeLoad: (p) => p.addInitScript((v) => {
      if (!sessionStorage.getItem("seeded")) {
        sessionStorage.setItem("seeded", "1");
        localStorage.setItem("mergeroll.prefs", JSON.stringify(v));
      }
    }, { ...TUTORIALS_DONE, ...values }),
  });
  await leaveStartScreen(page);
  // Collects the replay time of every frame until stop() is called.
  const startTiming = () => page.evaluate(() => {
    const orig = MRCanvas.replay;
    window.__replayTimes = [];
    MRCanvas.replay = function () {
      const t = performance.now();
      orig.apply(null, arguments);
      window.__replayTimes.push(performance.now() - t);
    };
    window.__stopTiming = () => { MRCanvas.replay = orig; return window.__replayTimes; };
  });
  const stopTiming = async () => {
    const t = (await page.evaluate(() => window.__stopTiming())).sort((a, b) => a - b);
    const mean = t.reduce((a, b) => a + b, 0) / Math.max(1, t.length);
    return { mean, p95: t[Math.floor(t.length * 0.95)] || 0, frames: t.length };
  };
  const report = (what, r) => console.log(`canvas replay, ${what}: ${r.mean.toFixed(3)} ms a frame, 95th percentile ${r.p95.toFixed(3)} ms (${r.frames} frames)`);

  await startTiming();
  await page.waitForTimeout(3000);
  report("board of 12 at rest (breathing, income coins)", await stopTiming());

  const css = async (i) => { const p = placePoint(i, 12); return cssPoint(page, p.x, p.y); };
  await startTiming();
  // Five merges, a sale, and last the merge of a new highest level (its card then covers the board).
  for (let i = 0; i + 1 < 10; i += 2) await touchDrag(page, await css(i), await css(i + 1), 8);
  const bin = await page.evaluate(() => window.mergeroll.widgetRect("recycleObj"));
  await touchDrag(page, await css(1), { x: bin.cx, y: bin.cy }, 24);
  await touchDrag(page, await css(10), await css(11), 8);
  await page.waitForTimeout(800);
  report("board of 12 with every effect (drags, merges, bursts, figures, shake, sale, flights)", await stopTiming());
  const d = await page.evaluate(() => window.mergeroll.dump());
  console.log(`after: ${d.juice.landed} coins landed, ${d.juice.shakes} shake(s), units ${JSON.stringify(d.places.map((p) => p && p.unit))}, dialogs ${JSON.stringify(d.dialogs)}, player level ${d.playerLevel}`);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
