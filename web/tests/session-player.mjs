// A player's session in the browser, the same in every engine: from an empty save it follows the
// tutorial hands, buys and merges, plays every mode it can open with real touches (steering by what
// the dump says the screen shows of the lead runner), collects, takes and closes sponsor breaks,
// opens the screens, switches the language, leaves for the background and comes back, and reloads.
// Every button it taps it first holds down and watches: a button that takes the press must be
// what the screen shows there, so its pixels move under the finger. After every look it checks
// what must hold in any state of the game. A failure says the seed, the last 20 actions and the
// dump, so the session can be played again.
//
// An engine hands it a `finger`: { press(x, y), move(x, y), release(x, y) } in CSS pixels, and a
// page with evaluate / waitForFunction / screenshot / reload (Playwright's page, or the engines'
// page object).
import { chooseWay } from "./steer.mjs";

// A copy of `v` with every object's keys in order, for comparing by value.
function sorted(v) {
  if (Array.isArray(v)) return v.map(sorted);
  if (v && typeof v === "object") return Object.fromEntries(Object.keys(v).sort().map((k) => [k, sorted(v[k])]));
  return v;
}

// A small seeded random source (mulberry32), so a failing session plays again the same way.
export function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const FROZEN_FRAMES = 60 * 8;    // frames time may stand still with no way out seen
const NO_EXIT_FRAMES = 60 * 30;  // frames a screen may stay on top with nothing that closes it
const RUN_FRAMES = 60 * 600;     // frames from a run's start back to the board
const BREAK_PATIENCE = 60 * 12;  // frames a player waits before closing a sponsor break

// What stays within bounds whatever the player did, as the dump shows it.
function storeProblem(d) {
  const bad = [];
  if (!(d.coins >= 0)) bad.push(`coins ${d.coins}`);
  if (!(d.gems >= 0)) bad.push(`gems ${d.gems}`);
  if (!(d.playerLevel >= 1)) bad.push(`player level ${d.playerLevel}`);
  if (!(d.gameLevel >= 1)) bad.push(`game level ${d.gameLevel}`);
  if (!(d.numPlaces >= 4 && d.numPlaces <= 12)) bad.push(`places ${d.numPlaces}`);
  if (!(d.unlockLevel >= 1 && d.unlockLevel <= 35)) bad.push(`unlock level ${d.unlockLevel}`);
  const s = d.skills || {};
  for (const k of ["speed", "fill", "coin"]) if (!(s[k] >= 1 && s[k] <= 50)) bad.push(`skill ${k} ${s[k]}`);
  if (!(s.points >= 0)) bad.push(`skill points ${s.points}`);
  return bad.join(", ");
}

export class SessionFailure extends Error {}

export class SessionPlayer {
  // `page`: the engine's page; `finger`: its touch; `seconds`: how long to play (wall clock);
  // `shots(name)`: takes a screenshot; `hide()`: sends the page to the background and back.
  // `probeAll`: every tap is held and watched; otherwise only taps where time stands still or
  // that leave a sponsor break or take an update (an engine whose canvas reads are costly).
  constructor({ page, finger, seed = 1, seconds = 150, shots = null, hide = null, label = "session", probeAll = true }) {
    Object.assign(this, { page, finger, seed, seconds, shots, hide, label, probeAll });
    this.random = seeded(seed);
    this.actions = [];
    this.lastTop = null;
    this.shotCount = 0;
    this.frozenSince = null;
    this.noExitSince = null;
    this.runSince = null;
    this.breakSince = null;
    this.tapped = new Set();
    this.seen = new Set();
    this.runs = { Level: 0, Endless: 0, Battle: 0 };
    this.breaks = 0;
    this.languages = 0;
    this.backgrounds = 0;
    this.reloads = 0;
    this.merges = 0;
    this.lastDump = null;
  }

  note(action) {
    const frame = this.lastDump ? this.lastDump.frame : 0;
    this.actions.push(`frame ${frame}: ${action}`);
    if (this.actions.length > 20) this.actions.shift();
  }

  fail(why) {
    const d = this.lastDump;
    throw new SessionFailure(`${why}\n  seed ${this.seed} (${this.label}); replay with MR_SESSION_SEED=${this.seed}\n` +
      `  last actions:\n${this.actions.map((a) => `    ${a}`).join("\n")}\n  dump: ${JSON.stringify(d)}`);
  }

  async frames() {
    await this.page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() > 0, null, { timeout: 15000 });
    return this.page.evaluate(() => window.mergeroll.frames());
  }
  async nextFrames(n) {
    // A page that loads again (a new language, a save brought back) counts its frames afresh.
    const start = await this.frames();
    await this.page.waitForFunction(([s, k]) => window.mergeroll && (window.mergeroll.frames() >= k || window.mergeroll.frames() < s),
      [start, start + n], { timeout: 15000 });
  }

  // Looks at the screen: reads the dump and checks what must always hold.
  async look() {
    // As plain ASCII text: a WebDriver answer cannot carry every number or character a dump holds.
    const d = JSON.parse(decodeURIComponent(await this.page.evaluate(() => encodeURIComponent(JSON.stringify(window.mergeroll.dump())))));
    this.lastDump = d;
    const top = (d.dialogs || []).at(-1) || "";
    if (top !== this.lastTop) {
      this.lastTop = top;
      this.seen.add(top);
      if (this.shots && this.shotCount < 200) await this.shots(`${this.label}-${String(++this.shotCount).padStart(3, "0")}-${top || "none"}`);
    }
    const bad = storeProblem(d);
    if (bad) this.fail(`a stored value is out of bounds: ${bad}`);
    // Time standing still, or a screen on top, must leave the player a way on.
    // A hand is the board's or the run's: under another screen it is not seen.
    const hand = d.tutorial?.showing && (d.tutorial.hands || []).length > 0 && (top === "MergePanel" || top === "GamePanel");
    const field = d.state === "Playing" && top === "GamePanel";
    const way = hand || field || (d.buttons || []).length > 0;
    if (d.timeScale === 0 && !way) this.frozenSince ??= d.frame;
    else this.frozenSince = null;
    if (this.frozenSince !== null && d.frame - this.frozenSince > FROZEN_FRAMES)
      this.fail(`game time has stood still for ${d.frame - this.frozenSince} frames under '${top}' with nothing to tap`);
    if (!way && top !== "GamePanel") this.noExitSince ??= d.frame;
    else this.noExitSince = null;
    if (this.noExitSince !== null && d.frame - this.noExitSince > NO_EXIT_FRAMES)
      this.fail(`'${top}' has stayed on top for ${d.frame - this.noExitSince} frames with nothing that closes it`);
    if (d.state === "Playing" && this.runSince === null) {
      this.runSince = d.frame;
      this.runs[d.mode] = (this.runs[d.mode] || 0) + 1;
    }
    if (d.state === "Prepare") this.runSince = null;
    if (this.runSince !== null && d.frame - this.runSince > RUN_FRAMES) this.fail(`a run has not ended after ${RUN_FRAMES} frames`);
    return d;
  }

  // The canvas's pixels over a CSS rectangle, a coarse sample of them.
  async pixels(r) {
    return this.page.evaluate((rect) => {
      const c = document.getElementById("canvas");
      const k = c.width / c.getBoundingClientRect().width;
      const x = Math.max(0, Math.floor(rect.x * k)), y = Math.max(0, Math.floor(rect.y * k));
      const w = Math.max(1, Math.min(c.width - x, Math.floor(rect.width * k)));
      const h = Math.max(1, Math.min(c.height - y, Math.floor(rect.height * k)));
      const data = c.getContext("2d").getImageData(x, y, w, h).data;
      const out = [];
      const step = Math.max(1, Math.floor(Math.min(w, h) / 24));
      for (let j = 0; j < h; j += step) for (let i = 0; i < w; i += step) {
        const p = (j * w + i) * 4;
        out.push(data[p], data[p + 1], data[p + 2]);
      }
      return out;
    }, r);
  }

  // Taps a button the way a player does, holding it a moment: what takes the press must be what
  // is drawn there, so the button's own press look must show under the finger.
  async tap(handler) {
    const r = await this.page.evaluate((n) => window.mergeroll.widgetRect(n), handler);
    if (!r) return false;
    this.note(`tap ${handler}`);
    this.tapped.add(handler);
    const probe = this.probeAll || this.lastDump?.timeScale === 0 || handler === "CloseSponsorBreak" || handler === "ButtonUpdate";
    if (!probe) {
      await this.finger.press(r.cx, r.cy);
      await this.nextFrames(2);
      await this.finger.release(r.cx, r.cy);
      await this.nextFrames(3);
      return true;
    }
    const before = await this.pixels(r);
    await this.finger.press(r.cx, r.cy);
    await this.nextFrames(8);
    const held = await this.pixels(r);
    await this.finger.release(r.cx, r.cy);
    let changed = 0;
    for (let i = 0; i < before.length; i += 3)
      if (Math.abs(before[i] - held[i]) + Math.abs(before[i + 1] - held[i + 1]) + Math.abs(before[i + 2] - held[i + 2]) > 30) changed++;
    // A button pressed shrinks a little: its edge moves. Nothing moved: something else is drawn there.
    if (changed === 0) this.fail(`'${handler}' takes the press, but nothing of it moves on screen where it is: something else is drawn over it`);
    await this.nextFrames(3);
    return true;
  }

  async touchField() {
    const p = await this.page.evaluate(() => {
      const v = window.mergeroll.view();
      const k = 1 / v.dpr;
      return { x: (v.ox + 360 * v.scale) * k, y: (v.oy + 1120 * v.scale) * k };
    });
    this.note("touch the field");
    await this.finger.press(p.x, p.y);
    await this.finger.release(p.x, p.y);
  }

  async tapPoint(lx, ly, why) {
    const p = await this.page.evaluate(([x, y]) => {
      const v = window.mergeroll.view();
      const k = 1 / v.dpr;
      return { x: (v.ox + x * v.scale) * k, y: (v.oy + y * v.scale) * k };
    }, [lx, ly]);
    this.note(`tap at ${Math.round(lx)},${Math.round(ly)} (${why})`);
    await this.finger.press(p.x, p.y);
    await this.nextFrames(2);
    await this.finger.release(p.x, p.y);
    await this.nextFrames(6);
  }

  // Drags a unit onto an equal one, as the merge tutorial's hand shows.
  async merge(d) {
    const places = d.places || [];
    const seen = new Map();
    for (let i = 0; i < places.length; i++) {
      const u = places[i]?.unit;
      if (!u || u >= 35) continue;
      if (seen.has(u)) {
        const from = await this.unitPoint(seen.get(u)), to = await this.unitPoint(i);
        if (!from || !to) return false;
        this.note(`drag ${seen.get(u)} to ${i}`);
        await this.finger.press(from.x, from.y);
        await this.nextFrames(2);
        for (let s = 1; s <= 8; s++) {
          await this.finger.move(from.x + (to.x - from.x) * s / 8, from.y + (to.y - from.y) * s / 8 - 10);
          await this.nextFrames(1);
        }
        await this.finger.release(to.x, to.y - 10);
        await this.nextFrames(6);
        this.merges++;
        return true;
      }
      seen.set(u, i);
    }
    return false;
  }
  async unitPoint(i) {
    const r = await this.page.evaluate((n) => window.mergeroll.widgetRect(n), `place${i}`);
    if (r) return { x: r.cx, y: r.cy };
    const d = this.lastDump;
    const count = d.numPlaces;
    const n = count <= 6 ? 2 : count <= 9 ? 3 : 4;
    const spacing = 180 * (n === 4 ? 0.9 : 1);
    const rows = Math.ceil(count / n), row = Math.floor(i / n);
    const k = row === rows - 1 && count % n !== 0 ? count % n : n;
    const lx = 360 + (i % n - (k - 1) / 2) * spacing, ly = 420 + row * spacing;
    return this.page.evaluate(([x, y]) => {
      const v = window.mergeroll.view();
      const s = 1 / v.dpr;
      return { x: (v.ox + x * v.scale) * s, y: (v.oy + y * v.scale) * s };
    }, [lx, ly]);
  }

  weight(h, onBoard) {
    // Until the minute between breaks has come round once, the player leaves videos alone (each
    // one starts that minute again), so the break after a run comes on its own timer.
    if (!this.breakAfterRun && (h.includes("Ads") || h === "BtnRevive")) return 0;
    if (!this.breakAfterRun && h === "ButtonGetRewardToReplay") return 500;
    let w = this.tapped.has(h) ? 2 : 30;
    if (onBoard) {
      if (h === "ButtonPlayGameLevel") w += 14;
      if (h === "ButtonPlayEndless" || h === "ButtonPlayBattle") w += 10;
      if (h === "BuyPlaneClick") w += 10;
    }
    if (h.includes("Close") || h === "ButtonGetRewardToReplay") w += 6;
    if (h === "ButtonSupport" || h === "ButtonInstall" || h === "ButtonLoadSave" || h === "ButtonDownloadSave" ||
        h === "ButtonShare" || h === "ButtonShareRun" || h === "ButtonCopySave" || h === "ButtonReminders") w = 0;
    return w;
  }
  pick(buttons, onBoard) {
    const ws = buttons.map((b) => this.weight(b, onBoard));
    let total = ws.reduce((a, b) => a + b, 0);
    if (total <= 0) return null;
    let r = this.random() * total;
    for (let i = 0; i < buttons.length; i++) if ((r -= ws[i]) < 0) return buttons[i];
    return buttons.at(-1);
  }

  // Steers the lead runner for one step decision (or waits for the next one).
  async steer(d) {
    const lead = d.lead;
    if (!lead || !lead.steered || !lead.moving) return this.nextFrames(2);
    const key = `${lead.to[0]},${lead.to[1]}`;
    if (key === this.decided) return this.nextFrames(2);
    this.decided = key;
    const tired = this.runSince !== null && d.frame - this.runSince > 60 * 60;
    const want = tired ? (this.random() < 0.5 ? "x" : "z") : chooseWay(lead);
    if (want !== lead.next) await this.touchField();
  }

  async act() {
    const d = await this.look();
    const top = (d.dialogs || []).at(-1) || "";
    const buttons = d.buttons || [];
    if (top === "SponsorBreak") {
      if (this.breakSince === null) {
        this.breakSince = d.frame;
        this.breaks++;
        if (d.state === "GameOver") this.breakAfterRun = true;
      }
      if (d.frame - this.breakSince > BREAK_PATIENCE && buttons.includes("CloseSponsorBreak")) {
        await this.tap("CloseSponsorBreak");
        return;
      }
      await this.nextFrames(15);
      return;
    }
    this.breakSince = null;
    const hands = d.tutorial?.showing && (top === "MergePanel" || top === "GamePanel") ? d.tutorial.hands || [] : [];
    if (hands.length) {
      const hand = hands[0];
      if (d.state === "Playing") {
        await this.nextFrames(20);
        await this.touchField();
        await this.nextFrames(4);
        return;
      }
      if ((hand.name || "").includes("Merge") && await this.merge(d)) return;
      if (hand.target) {
        const t = hand.target;
        await this.tapPoint(t.x + t.w / 2, t.y + t.h / 2, hand.name);
        return;
      }
    }
    if (d.state === "Playing" && top === "GamePanel") return this.steer(d);
    this.decided = null;
    if (top === "MergePanel" && d.state === "Prepare") return this.boardTurn(d, buttons);
    if (!buttons.length) return this.nextFrames(6);
    await this.nextFrames(10 + Math.floor(this.random() * 30));
    const again = await this.look();
    if (((again.dialogs || []).at(-1) || "") !== top) return;
    const b = this.pick(again.buttons || [], false);
    if (b) {
      if (b === "ButtonLanguage") this.languages++;
      await this.tap(b);
    }
  }

  async boardTurn(d, buttons) {
    // Past the tutorial's first run, the player first stays on the board over a minute, then
    // plays a Level run and collects: the run's end then comes with a sponsor break on its own
    // timer (a minute after the last one, or after the start).
    if (!this.breakAfterRun && d.tutorial && !d.tutorial.showing && d.sceneLoads >= 2) {
      if (d.gameTime < 65) {
        this.note("stays on the board");
        return this.nextFrames(60);
      }
      if (buttons.includes("ButtonPlayGameLevel")) return this.tap("ButtonPlayGameLevel");
    }
    const r = this.random();
    if (r < 0.18 && await this.merge(d)) return;
    if (r < 0.26) {
      this.note("watch the board");
      return this.nextFrames(60 + Math.floor(this.random() * 240));
    }
    if (r < 0.28 && this.hide) {
      this.note("to the background and back");
      this.backgrounds++;
      await this.hide();
      return this.nextFrames(10);
    }
    if (r < 0.30) {
      this.note("reload");
      this.reloads++;
      const before = d;
      await this.page.reload();
      await this.page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() >= 3, null, { timeout: 20000 });
      const after = await this.page.evaluate(() => window.mergeroll.dump());
      // Compared by value: a browser's driver may hand an object's keys back in another order.
      const same = (a, b) => JSON.stringify(sorted(a)) === JSON.stringify(sorted(b));
      for (const k of ["gems", "playerLevel", "unlockLevel", "numPlaces", "gameLevel", "skills", "language"])
        if (!same(before[k], after[k]))
          this.fail(`after a reload the save reads back a different ${k}: ${JSON.stringify(before[k])} became ${JSON.stringify(after[k])}`);
      this.lastTop = null;
      return;
    }
    const b = this.pick(buttons, true);
    if (b) return this.tap(b);
    return this.nextFrames(30);
  }

  async play() {
    const end = Date.now() + this.seconds * 1000;
    while (Date.now() < end) {
      try {
        await this.act();
      } catch (e) {
        if (e instanceof SessionFailure) throw e;
        // Whatever stopped the player is reported with what led to it.
        let now = null;
        try {
          now = await this.page.evaluate(() => JSON.stringify({ frames: window.mergeroll?.frames(), dump: window.mergeroll?.dump() }));
        } catch { /* the page itself is gone */ }
        this.fail(`the session stopped: ${String(e.message).split("\n")[0]}; the page now: ${now}`);
      }
    }
    await this.look();
    return this;
  }

  summary() {
    return `runs ${JSON.stringify(this.runs)}, screens ${[...this.seen].join(" ")}, breaks ${this.breaks}, ` +
      `merges ${this.merges}, languages ${this.languages}, backgrounds ${this.backgrounds}, reloads ${this.reloads}`;
  }
}
