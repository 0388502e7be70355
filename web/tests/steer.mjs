// Plays a run the way a player does: it watches the lead runner (the run's part of the dump tells
// what the screen shows: the tile its step ends on, which way its next step goes, and what lies on
// the tiles it can still reach) and, once per step, taps the field when the other way is the
// better one. It never moves the runner itself: every turn is a real touch on the canvas.
import {cssPoint, dump, nextFrames} from "./harness.mjs";

const DEADLY = new Set(["off", "hole", "trap"]);
const step = (cell, way) => (way === "x" ? [cell[0] + 1, cell[1]] : [cell[0], cell[1] + 1]);
const other = (way) => (way === "x" ? "z" : "x");
const key = (c) => `${c[0]},${c[1]}`;

// The best value of heading `way` at the end of a step on `cell`, looking `depth` steps on. A step
// towards something standing (an obstacle, a wall) bounces the runner the other way, as the
// runner's own step end does. Values: steps lived first, then how soon a wanted pick-up is taken,
// then how near the middle of the band the runner ends.
function value(view, cell, way, depth, wantPickup) {
  const seen = view.get(key(step(cell, way)));
  if (seen && seen.stands) way = other(way);
  const to = step(cell, way);
  const there = view.get(key(to));
  if (!there) return {lived: depth, soon: 0, middle: -Math.abs(to[0] - to[1] - 5)}; // beyond sight
  if (DEADLY.has(there.ground)) return {lived: 0, soon: 0, middle: -99};
  const got = wantPickup && there.pickup === wantPickup ? depth : 0;
  if (depth <= 1) return {lived: 1, soon: got, middle: -Math.abs(to[0] - to[1] - 5)};
  const a = value(view, to, way, depth - 1, wantPickup);
  const b = value(view, to, other(way), depth - 1, wantPickup);
  const best = better(a, b) ? a : b;
  return {lived: best.lived + 1, soon: Math.max(got, best.soon), middle: best.middle};
}

const better = (a, b) => a.lived !== b.lived ? a.lived > b.lived : a.soon !== b.soon ? a.soon > b.soon : a.middle > b.middle;

// Which way the lead's next step should go: "x" or "z".
export function chooseWay(lead, {wantPickup = null, depth = 8} = {}) {
  const view = new Map(lead.ahead.map((c) => [key([c.x, c.z]), c]));
  const keep = value(view, lead.to, lead.next, depth, wantPickup);
  const turn = value(view, lead.to, other(lead.next), depth, wantPickup);
  return better(turn, keep) ? other(lead.next) : lead.next;
}

// Steers the player's lead runner until `done(dump)` holds (returns that dump) or the run is
// over (returns the last dump). `wantPickup` names a pick-up to steer for ("helper").
export async function steer(page, {done, wantPickup = null, timeout = 90000}) {
  const field = await cssPoint(page, 360, 1120); // below the runner, clear of the HUD
  const deadline = Date.now() + timeout;
  let decided = null;
  let taps = 0;
  for (;;) {
    const d = await dump(page);
    if (done(d)) return {dump: d, taps};
    if (d.state !== "Playing" || !d.lead || !d.runners?.[0]?.alive) return {dump: d, taps};
    if (Date.now() > deadline) throw new Error(`the run did not get there in ${timeout} ms: ${JSON.stringify(d.lead?.to)}`);
    const lead = d.lead;
    // One decision per step, as soon as it has begun; a runner that takes no taps (invincible)
    // steers itself.
    if (lead.steered && lead.moving && key(lead.to) !== decided) {
      decided = key(lead.to);
      if (chooseWay(lead, {wantPickup}) !== lead.next) {
        await page.touchscreen.tap(field.x, field.y);
        taps++;
      }
    }
    if (key(lead.to) !== decided) {
      await nextFrames(page, 1);
      continue;
    }
    // Wait in the page, frame by frame, for the next step or the end of the run.
    await page.waitForFunction((k) => {
      const x = window.mergeroll.dump();
      return !x.lead || x.state !== "Playing" || `${x.lead.to[0]},${x.lead.to[1]}` !== k;
    }, decided, {timeout: 30000});
  }
}
