// The heavy scenes on a phone's budget: headless Chromium (software canvas, as the browser tests
// use) with its main thread slowed 1x, 4x (the usual stand-in for a mid-range phone) and 6x through
// the DevTools protocol, at two phone screens (360 x 640 at DPR 3, 412 x 915 at DPR 2.625). Per
// sample: frames per second, the share of frame intervals over 20 ms, and per frame the canvas
// raster (the renderer's layer update, from a trace), the frame's script (the game's tick and the
// replay of its draw list, timed around each animation frame callback), the main thread's busy
// time, and the JavaScript heap in use at the end. Runs are steered as a player steers them
// (web/tests/steer.mjs), so they measure a running field rather than a death and its end card.
//
// Beside the game, in the same browser and the same run, a peer page built on Phaser's canvas
// renderer (bench/peer/phaser-board.html, from the npm package in bench/package.json): a board of
// 12 tiles, each a sprite with a label, bobbing, over a backdrop, with a bar and buttons on top.
//
//   node bench/web_phone.mjs [--site [LABEL=]DIR]... [--seconds S] [--rates 1,4,6] [--scenes a,b,...]
//                            [--sizes small,large] [--rounds N] [--no-peer] [--json FILE]
//
// The bench packages come from bench/package.json (bench/web_phone.sh installs them). Without
// --site it measures build/web/site; given several (a build of main and one of a branch), each
// scene is measured on each in turn within the same run, beside the one peer row.
import path from "node:path";
import { createServer } from "node:http";
import { readFile, writeFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { TUTORIALS_DONE, serve, launch, leaveStartScreen, tapWidget, siteDir } from "../web/tests/harness.mjs";
import { steer } from "../web/tests/steer.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const sites = [];
let seconds = 4, rates = [1, 4, 6], only = null, sizesWanted = null, rounds = 1, peer = true, jsonOut = null;
for (let i = 0; i < args.length; i++) {
  const a = args[i], v = args[i + 1];
  if (a === "--site" && v) {
    const eq = v.indexOf("=");
    sites.push({ label: eq > 0 ? v.slice(0, eq) : path.basename(path.resolve(v)), dir: path.resolve(eq > 0 ? v.slice(eq + 1) : v) });
    i++;
  }
  else if (a === "--seconds" && v) { seconds = Number(v); i++; }
  else if (a === "--rates" && v) { rates = v.split(",").map(Number); i++; }
  else if (a === "--scenes" && v) { only = v.split(","); i++; }
  else if (a === "--sizes" && v) { sizesWanted = v.split(","); i++; }
  else if (a === "--rounds" && v) { rounds = Math.max(1, Number(v)); i++; }
  else if (a === "--json" && v) { jsonOut = v; i++; }
  else if (a === "--no-peer") peer = false;
  else { console.error(`unknown argument ${a}`); process.exit(2); }
}

const SIZES = {
  small: { label: "360x640@3", viewport: { width: 360, height: 640 }, dpr: 3 },
  large: { label: "412x915@2.625", viewport: { width: 412, height: 915 }, dpr: 2.625 },
};
if (!sites.length) sites.push({ label: "site", dir: siteDir });
const sizes = Object.entries(SIZES).filter(([k]) => !sizesWanted || sizesWanted.includes(k)).map(([, v]) => v);

// A board of 12 places holding units of 12 different levels (nothing merges on its own).
const fullBoard = {
  QIM_NUMPLACE: "12",
  QIM_UNLOCK_PLANE_LEVEL: "12",
  QIM_PLAYER_COIN: "100000",
  QIM_LIST_PLANES: JSON.stringify({ listPlanes: Array.from({ length: 12 }, (_, i) => ({ level: i + 1, parkingIndex: i })), listBoxes: [] }),
};
const dialogs = ["offlinePanel", "adsGetTicketPanel", "adsAirDropTipPanel", "adsUpgradeCharPanel", "speedUpPanel",
  "aotoMergePanel", "tipNewLevel", "tipNewPlane", "newThemeTipPanel", "shopPanel"];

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

const waitPlaying = (page) => page.waitForFunction(() => window.mergeroll.dump().state === "Playing", null, { timeout: 60000 });

// Each scene: the stored values it starts from, its set-up (unthrottled), and for runs a steerer
// that keeps the run alive while the sample is taken.
const scenes = {
  "board full": { values: fullBoard, setup: async () => {} },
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
  "Battle (steered)": {
    values: { QIM_GAME_LEVEL: "9" },
    setup: async (page) => { await tapWidget(page, "ButtonPlayBattle"); await waitPlaying(page); },
    run: true,
  },
  "Endless (steered)": {
    values: { QIM_GAME_LEVEL: "9" },
    // Into the run far enough that its chain has had the chance to grow.
    setup: async (page, live) => {
      await tapWidget(page, "ButtonPlayEndless");
      await waitPlaying(page);
      await steer(page, { wantPickup: "helper", done: (d) => d.score >= 25 || !live() });
    },
    run: true,
    wantPickup: "helper",
  },
};

// Before the game loads: a clock that can be moved ahead, the seeded store, and a timer around
// every animation frame callback (the whole frame's script: tick and replay).
function initScript({ values }) {
  window.__mrClockOffset = 0;
  const realNow = Date.now;
  Date.now = () => realNow.call(Date) + window.__mrClockOffset;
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
    cb(ts);
    // Several callbacks of one frame (the game's, the page's) count as one frame.
    const last = bench.frames[bench.frames.length - 1];
    if (last && last.ts === ts) last.script += performance.now() - t0;
    else bench.frames.push({ ts, at: t0, script: performance.now() - t0 });
  });
}

const median = (xs) => {
  if (!xs.length) return NaN;
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// One sample on an open page: throttles, traces `seconds`, and reads the frames back.
async function sample(page, context, rate, { steering = null, framesOf = "__mrBench" } = {}) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  const updates = [], tasks = [];
  cdp.on("Tracing.dataCollected", (e) => {
    for (const ev of e.value) {
      if (ev.name === "LayerTreeHost::DoUpdateLayers") updates.push(ev);
      else if (ev.name === "ThreadControllerImpl::RunTask" && ev.ph === "X") tasks.push(ev);
    }
  });
  const traced = new Promise((r) => cdp.once("Tracing.tracingComplete", r));
  // Settle at the new rate, then measure.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.evaluate((k) => { window[k].frames = []; window[k].on = true; }, framesOf);
  await cdp.send("Tracing.start", { traceConfig: { includedCategories: ["benchmark", "toplevel"] }, transferMode: "ReportEvents" });
  const t0 = Date.now();
  if (steering) await steering(t0 + seconds * 1000);
  const left = t0 + seconds * 1000 - Date.now();
  if (left > 0) await new Promise((r) => setTimeout(r, left));
  await cdp.send("Tracing.end");
  await traced;
  const frames = await page.evaluate((k) => { window[k].on = false; return window[k].frames; }, framesOf);
  const heap = await cdp.send("Runtime.getHeapUsage");
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await cdp.detach();
  const intervals = frames.slice(1).map((f, i) => f.at - frames[i].at);
  const span = frames.length > 1 ? frames[frames.length - 1].at - frames[0].at : NaN;
  // The renderer's main thread is the one that updates the layers.
  const main = updates.length ? updates[0].tid : -1;
  const mainMs = tasks.filter((t) => t.tid === main).reduce((s, t) => s + (t.dur || 0), 0) / 1000;
  return {
    fps: ((frames.length - 1) * 1000) / span,
    late: (100 * intervals.filter((d) => d > 20).length) / Math.max(1, intervals.length),
    raster: median(updates.map((e) => (e.dur || 0) / 1000)),
    script: median(frames.map((f) => f.script)),
    main: mainMs / Math.max(1, frames.length),
    heap: heap.usedSize / 1048576,
  };
}

async function measureGame(browser, url, scene, size, rate) {
  const context = await browser.newContext({ viewport: size.viewport, deviceScaleFactor: size.dpr, isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    await page.addInitScript(initScript, { values: { ...TUTORIALS_DONE, ...scene.values } });
    await page.goto(url);
    await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() >= 2, null, { timeout: 20000 });
    await leaveStartScreen(page);
    let live = true;
    await scene.setup(page, () => live);
    if (!scene.run) await page.waitForTimeout(1500); // opening tweens settle, caches fill
    const steering = scene.run
      ? (until) => steer(page, { wantPickup: scene.wantPickup || null, timeout: seconds * 1000 + 30000, done: () => Date.now() >= until })
      : null;
    const m = await sample(page, context, rate, { steering });
    const d = await page.evaluate(() => window.mergeroll.dump());
    m.state = d.state + (scene.run ? ` chain ${(d.chain || []).filter((c) => c.side === "player").length}` : ` ${(d.dialogs || []).length} open`);
    live = false;
    return m;
  } finally {
    await context.close();
  }
}

// The peer page: Phaser and its scene, served from a folder of their own.
async function servePeer() {
  const lib = path.join(here, "node_modules", "phaser", "dist", "phaser.min.js");
  if (!existsSync(lib)) throw new Error("no Phaser in bench/node_modules: run npm ci --prefix bench (or pass --no-peer)");
  const files = { "/": path.join(here, "peer", "phaser-board.html"), "/phaser.min.js": lib };
  const server = createServer(async (req, res) => {
    const f = files[new URL(req.url, "http://x").pathname];
    if (!f) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { "Content-Type": f.endsWith(".js") ? "text/javascript" : "text/html", "Cache-Control": "no-store" });
    res.end(await readFile(f));
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

async function measurePeer(browser, url, size, rate) {
  const context = await browser.newContext({ viewport: size.viewport, deviceScaleFactor: size.dpr, isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.__peer && window.__peer.count > 30, null, { timeout: 30000 });
    const m = await sample(page, context, rate, { framesOf: "__peer" });
    m.state = await page.evaluate(() => window.__peer.renderer);
    return m;
  } finally {
    await context.close();
  }
}

const browser = await launch();
const games = [];
for (const s of sites) games.push(await serve(s.dir, { isolated: true }));
const peerServer = peer ? await servePeer() : null;
const rows = [];
try {
  const names = Object.keys(scenes).filter((n) => !only || only.includes(n));
  for (const size of sizes) {
    for (const rate of rates) {
      const jobs = [];
      for (const n of names) sites.forEach((s, k) => jobs.push([n, s.label, () => measureGame(browser, games[k].url, scenes[n], size, rate)]));
      if (peerServer) jobs.push(["Phaser peer (12 tiles)", "Phaser", () => measurePeer(browser, peerServer.url, size, rate)]);
      for (const [name, build, run] of jobs) {
        const ms = [];
        for (let r = 0; r < rounds; r++) ms.push(await run());
        const med = (k) => median(ms.map((m) => m[k]));
        const row = { scene: name, build, size: size.label, rate, fps: med("fps"), late: med("late"), raster: med("raster"), script: med("script"),
          main: med("main"), heap: med("heap"), state: ms[ms.length - 1].state };
        rows.push(row);
        process.stderr.write(`${size.label} ${rate}x ${name} (${build}): ${row.fps.toFixed(1)} fps, ${row.late.toFixed(1)} % late, raster ` +
          `${row.raster.toFixed(2)} ms, script ${row.script.toFixed(2)} ms, main ${row.main.toFixed(2)} ms (${row.state})\n`);
      }
    }
  }
  const cols = ["scene", "build", "screen", "CPU", "fps", ">20 ms %", "raster ms", "script ms", "main ms/frame", "heap MB", "at the end"];
  const table = rows.map((r) => [r.scene, r.build, r.size, `${r.rate}x`, r.fps.toFixed(1), r.late.toFixed(1), r.raster.toFixed(2), r.script.toFixed(2),
    r.main.toFixed(2), r.heap.toFixed(1), r.state]);
  const width = cols.map((c, j) => Math.max(c.length, ...table.map((r) => r[j].length)));
  const left = (j) => j < 4 || j === cols.length - 1;
  const line = (r) => "| " + r.map((v, j) => (left(j) ? v.padEnd(width[j]) : v.padStart(width[j]))).join(" | ") + " |";
  console.log(`headless Chromium, software canvas, CPU throttled through DevTools, ${seconds} s per sample, median of ${rounds}`);
  console.log(line(cols));
  console.log("|" + width.map((w, j) => (left(j) ? "-".repeat(w + 2) : "-".repeat(w + 1) + ":")).join("|") + "|");
  for (const r of table) console.log(line(r));
  if (jsonOut) await writeFile(jsonOut, JSON.stringify(rows, null, 1));
} finally {
  await browser.close();
  for (const g of games) await g.close();
  if (peerServer) await peerServer.close();
}
