// Time from navigation to the first frame on the canvas, in headless Chromium over a local server
// (no network latency: this measures start-up work, wasm compile and the first game frame).
import { serve, launch } from "../web/tests/harness.mjs";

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
} finally {
  await browser.close();
  await server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`first frame: median ${median.toFixed(1)} ms over ${loads} loads (min ${times[0].toFixed(1)}, max ${times[times.length - 1].toFixed(1)})`);
