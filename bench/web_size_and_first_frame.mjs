// Time from navigation to the first frame on the canvas, in headless Chromium over a local server
// (no network latency: this measures start-up work, wasm compile and the first game frame).
import { serve, launch, openGame, tapWidget, waitForWidget } from "../web/tests/harness.mjs";

const loads = Math.max(1, Number(process.argv[2] || 9));
const server = await serve();
const browser = await launch();
const times = [];
try {
  for (let i = 0; i < loads; i++) {
    // A fresh context each time: no warm HTTP or code cache from the previous load.
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => performance.getEntriesByName("mergeroll-first-frame").length > 0, null, { timeout: 20000 });
    times.push(await page.evaluate(() => performance.getEntriesByName("mergeroll-first-frame")[0].startTime));
    await context.close();
  }
  // What one frame's replay on the canvas costs, on the start screen and on the board.
  const { context, page } = await openGame(browser, server.url);
  const replayCost = () => page.evaluate(() => new Promise((done) => {
    const orig = MRCanvas.replay;
    let total = 0, n = 0;
    MRCanvas.replay = function () {
      const t = performance.now();
      orig.apply(null, arguments);
      total += performance.now() - t;
      n++;
    };
    setTimeout(() => { MRCanvas.replay = orig; done({ ms: total / Math.max(1, n), frames: n }); }, 2000);
  }));
  const start = await replayCost();
  console.log(`canvas replay, start screen: ${start.ms.toFixed(3)} ms a frame (${start.frames} frames)`);
  try {
    await waitForWidget(page, "ButtonCharacter");
    await tapWidget(page, "ButtonCharacter");
    const board = await replayCost();
    console.log(`canvas replay, board: ${board.ms.toFixed(3)} ms a frame (${board.frames} frames)`);
  } catch (e) {
    console.log(`canvas replay, board: not measured (${e.message.split("\n")[0]})`);
  }
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first frame: median ${median.toFixed(1)} ms over ${loads} loads (min ${times[0].toFixed(1)}, max ${times[times.length - 1].toFixed(1)})`);
