// Frame times of the heavy scenes in headless Chromium (software raster) on a 360 x 640 phone
// screen at device pixel ratio 2: frames per second, the share of frame intervals over 20 ms, and
// per frame the canvas replay (JavaScript), the raster of the canvas (the renderer's layer update,
// from a trace) and the game's tick (the frame's script less the replay and the page's sound and
// input work). The page is served cross-origin isolated, so its clock is good to 5 microseconds.
// "game ms" is the game's frame alone (tick and drawing into the frame buffer), run in bursts of
// frames with nothing shown: what an optimisation level changes.
//
//   node bench/web_scenes.mjs [--site [LABEL=]DIR]... [--seconds S] [--rounds N] [--scenes a,b,...]
//                             [--bursts N]   (bursts of 60 frames for "game ms", default 5)
//
// Without --site it measures build/web/site. Given several sites (a build of main and one of a
// branch, say) it measures them side by side in the same run, alternating their order from round
// to round, so a busy machine slows both alike; the table shows medians over the rounds.
import path from "node:path";
import { TUTORIALS_DONE, serve, launch, leaveStartScreen, tapWidget, nextFrames, siteDir, repoRoot } from "../web/tests/harness.mjs";
import { steer } from "../web/tests/steer.mjs";

const args = process.argv.slice(2);
const sites = [];
let seconds = 4, rounds = 3, only = null, bursts = 5;
for (let i = 0; i < args.length; i++) {
  const a = args[i], v = args[i + 1];
  if (a === "--site" && v) {
    const eq = v.indexOf("=");
    const label = eq > 0 ? v.slice(0, eq) : path.basename(path.resolve(v, ".."));
    sites.push({ label, dir: path.resolve(eq > 0 ? v.slice(eq + 1) : v) });
    i++;
  } else if (a === "--seconds" && v) { seconds = Number(v); i++; }
  else if (a === "--rounds" && v) { rounds = Number(v); i++; }
  else if (a === "--scenes" && v) { only = v.split(","); i++; }
  else if (a === "--bursts" && v) { bursts = Math.max(1, Number(v)); i++; }
  else { console.error(`unknown argument ${a}`); process.exit(2); }
}
if (!sites.length) sites.push({ label: path.relative(repoRoot, siteDir) || siteDir, dir: siteDir });

// A board of 12 places holding units of 12 different levels (nothing merges on its own).
const fullBoard = {
  QIM_NUMPLACE: "12",
  QIM_UNLOCK_PLANE_LEVEL: "12",
  QIM_PLAYER_COIN: "100000",
  QIM_LIST_PLANES: JSON.stringify({ listPlanes: Array.from({ length: 12 }, (_, i) => ({ level: i + 1, parkingIndex: i })), listBoxes: [] }),
};
const dialogs = ["offlinePanel", "adsGetTicketPanel", "adsAirDropTipPanel", "adsUpgradeCharPanel", "speedUpPanel",
  "aotoMergePanel", "tipNewLevel", "tipNewPlane", "newThemeTipPanel", "shopPanel"];

const isOpen = (page, name) => page.evaluate((n) => (window.mergeroll.dump().dialogs || []).includes(n), name);

// Time away: the page's clock jumps ahead while it is hidden, as a phone asleep in a pocket.
async function away(page, minutes) {
  await page.evaluate((m) => {
    const set = (v) => Object.defineProperty(document, "visibilityState", { value: v, configurable: true });
    set("hidden");
    document.dispatchEvent(new Event("visibilitychange"));
    window.__mrClockOffset += m * 60000;
    set("visible");
    document.dispatchEvent(new Event("visibilitychange"));
  }, minutes);
}

const scenes = {
  "board full": { values: fullBoard, setup: async () => {} },
  "catalogue": { values: fullBoard, setup: async (page) => { await tapWidget(page, "ButtonShowShopPanel"); } },
  "catalogue + offline": {
    values: fullBoard,
    setup: async (page) => {
      await tapWidget(page, "ButtonShowShopPanel");
      await away(page, 30);
      await page.waitForFunction(() => (window.mergeroll.dump().dialogs || []).includes("offlinePanel"), null, { timeout: 5000 });
    },
  },
  "all dialogs": {
    values: fullBoard,
    setup: async (page) => {
      for (const d of dialogs) if (!(await page.evaluate((n) => window.mergeroll.showPanel(n), d))) throw new Error(`no dialog ${d}`);
    },
  },
  // Runs are steered as a player steers them (web/tests/steer.mjs) from their first step to the
  // sample's end, so they measure a running field, not a fall and its end card.
  "Level run": { values: { QIM_GAME_LEVEL: "9" }, setup: async (page) => { await tapWidget(page, "ButtonPlayGameLevel"); }, run: true },
  "Endless run": { values: { QIM_GAME_LEVEL: "6" }, setup: async (page) => { await tapWidget(page, "ButtonPlayEndless"); }, run: true },
};

// Before the game loads: a clock that can be moved ahead, the seeded store, and a timer around
// every animation frame callback (the whole frame's script: tick and replay).
function initScript({ values }) {
  window.__mrClockOffset = 0;
  const realNow = Date.now;
  Date.now = () => realNow.call(Date) + window.__mrClockOffset;
  // The game measures time away within a session on the page's monotonic clock.
  const realPerf = performance.now.bind(performance);
  performance.now = () => realPerf() + window.__mrClockOffset;
  if (!sessionStorage.getItem("seeded")) {
    sessionStorage.setItem("seeded", "1");
    localStorage.setItem("mergeroll.prefs", JSON.stringify(values));
  }
  const bench = (window.__mrBench = { on: false, frames: [] });
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((ts) => {
    if (!bench.on) return cb(ts);
    const t0 = performance.now();
    bench.replay = 0;
    bench.page = 0;
    bench.floats = 0;
    cb(ts);
    if (bench.replayed)
      bench.frames.push({ at: t0, script: performance.now() - t0, replay: bench.replay, page: bench.page, floats: bench.floats });
    bench.replayed = false;
  });
}

const median = (xs) => {
  if (!xs.length) return NaN;
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function measure(browser, url, scene) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    // The player has been through the tutorials, whose hands would hold back the scenes' taps.
    await page.addInitScript(initScript, { values: { ...TUTORIALS_DONE, ...scene.values } });
    await page.goto(url);
    await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() >= 2, null, { timeout: 20000 });
    await leaveStartScreen(page);
    await scene.setup(page);
    // Steers a run (a scene that is no run just waits) until `ms` from now.
    const hold = async (ms) => {
      const until = Date.now() + ms;
      // A runner that stands still (at a Level's finish) has nothing to steer: the sample waits on.
      if (scene.run) await steer(page, { done: () => Date.now() >= until, timeout: ms + 30000 }).catch(() => {});
      const left = until - Date.now();
      if (left > 0) await page.waitForTimeout(left);
    };
    await hold(1500); // opening tweens settle, caches fill
    await page.evaluate(() => {
      const bench = window.__mrBench, orig = MRCanvas.replay;
      MRCanvas.replay = function (i, n, tp, tl) {
        const t = performance.now();
        orig.call(this, i, n, tp, tl);
        bench.replay += performance.now() - t;
        bench.floats += n;
        bench.replayed = true;
      };
      // The page's other work in a frame (sound, input), so what is left is the game's own.
      for (const [obj, name] of [[MRAudio, "pump"], [MRInput, "drain"]]) {
        const f = obj[name];
        obj[name] = function () {
          const t = performance.now();
          const r = f.apply(this, arguments);
          bench.page += performance.now() - t;
          return r;
        };
      }
      bench.frames = [];
      bench.on = true;
    });
    const cdp = await context.newCDPSession(page);
    const events = [];
    cdp.on("Tracing.dataCollected", (e) => { for (const ev of e.value) if (ev.name === "LayerTreeHost::DoUpdateLayers") events.push(ev); });
    const traced = new Promise((r) => cdp.once("Tracing.tracingComplete", r));
    await cdp.send("Tracing.start", { traceConfig: { includedCategories: ["benchmark"] }, transferMode: "ReportEvents" });
    await hold(seconds * 1000);
    await cdp.send("Tracing.end");
    await traced;
    const frames = await page.evaluate(() => { window.__mrBench.on = false; return window.__mrBench.frames; });
    // What the sample ended on (a run still going, the dialogs still open).
    const state = await page.evaluate(() => { const d = window.mergeroll.dump(); return { state: d.state, dialogs: (d.dialogs || []).length }; });
    // The game's own frame in this build, run in bursts with nothing else in the way.
    const burstTimes = [];
    for (let k = 0; k < bursts; k++) burstTimes.push(await page.evaluate(() => window.mergeroll.timeFrames(60)));
    await cdp.detach();
    const intervals = frames.slice(1).map((f, i) => f.at - frames[i].at);
    const span = frames.length > 1 ? frames[frames.length - 1].at - frames[0].at : NaN;
    return {
      fps: ((frames.length - 1) * 1000) / span,
      late: (100 * intervals.filter((d) => d > 20).length) / Math.max(1, intervals.length),
      replay: median(frames.map((f) => f.replay)),
      raster: median(events.map((e) => (e.dur || 0) / 1000)),
      tick: median(frames.map((f) => f.script - f.replay - f.page)),
      kfloats: median(frames.map((f) => f.floats)) / 1000,
      game: median(burstTimes),
      state,
    };
  } finally {
    await context.close();
  }
}

const browser = await launch();
const servers = [];
try {
  for (const s of sites) servers.push(await serve(s.dir, { isolated: true }));
  const names = Object.keys(scenes).filter((n) => !only || only.includes(n));
  const results = {};
  for (let r = 0; r < rounds; r++) {
    for (const name of names) {
      const order = sites.map((_, i) => i);
      if (r % 2) order.reverse();
      for (const i of order) {
        const m = await measure(browser, servers[i].url, scenes[name]);
        ((results[name] ||= {})[i] ||= []).push(m);
        process.stderr.write(`round ${r + 1} ${name} ${sites[i].label}: ${m.fps.toFixed(1)} fps, ${m.late.toFixed(1)} % late, ` +
          `replay ${m.replay.toFixed(2)} ms, raster ${m.raster.toFixed(2)} ms, tick ${m.tick.toFixed(2)} ms (${m.state.state}, ${m.state.dialogs} open)\n`);
      }
    }
  }
  const cols = ["scene", "build", "fps", ">20 ms %", "replay ms", "raster ms", "replay+raster", "tick ms", "game ms", "k floats"];
  const rows = [];
  for (const name of names) {
    sites.forEach((s, i) => {
      const ms = results[name][i];
      const med = (k) => median(ms.map((m) => m[k]));
      rows.push([name, s.label, med("fps").toFixed(1), med("late").toFixed(1), med("replay").toFixed(2), med("raster").toFixed(2),
        (med("replay") + med("raster")).toFixed(2), med("tick").toFixed(2), med("game").toFixed(3), med("kfloats").toFixed(1)]);
    });
  }
  const width = cols.map((c, j) => Math.max(c.length, ...rows.map((r) => r[j].length)));
  const line = (r) => "| " + r.map((v, j) => (j < 2 ? v.padEnd(width[j]) : v.padStart(width[j]))).join(" | ") + " |";
  console.log(`headless Chromium, 360 x 640 at DPR 2, ${seconds} s per sample, median of ${rounds} rounds`);
  console.log(line(cols));
  console.log("|" + width.map((w, j) => (j < 2 ? "-".repeat(w + 2) : "-".repeat(w + 1) + ":")).join("|") + "|");
  for (const r of rows) console.log(line(r));
} finally {
  await browser.close();
  for (const s of servers) await s.close();
}
