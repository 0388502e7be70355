// A player's session in Chromium at 360 × 640, from an empty save, with real touches: long enough
// for the sponsor break's own timers (the minute between breaks, the countdowns) to come round
// several times, and for every mode to be played. What must always hold is checked at every look;
// each new screen is photographed into artifacts/screenshots/.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { useGame, hideAndShow, nextFrames, screenshot } from "./harness.mjs";
import { SessionPlayer } from "./session-player.mjs";

const session = useGame({ before, after });
const SEED = Number(process.env.MR_SESSION_SEED || 7);
const SECONDS = Number(process.env.MR_SESSION_SECONDS || 170);

// A finger on the touch screen, through the browser's own touch events.
async function touchFinger(page) {
  const cdp = await page.context().newCDPSession(page);
  const at = (x, y) => [{ x, y, id: 1, radiusX: 6, radiusY: 6, force: 1 }];
  return {
    press: (x, y) => cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(x, y) }),
    move: (x, y) => cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(x, y) }),
    release: async () => {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await nextFrames(page, 1);
    },
  };
}

test("a player's session from an empty save: every screen can be left, every run ends, the save holds", { timeout: (SECONDS + 120) * 1000 }, async () => {
  const { context, page, errors } = await session.open({ tutorials: true, viewport: { width: 360, height: 640 }, dpr: 2 });
  // A link the game opens (the store page to rate it) comes up in a tab of its own: the player
  // closes it and comes back to the game, whose page would otherwise wait hidden behind it.
  context.on("page", async (other) => {
    await other.close().catch(() => {});
    await page.bringToFront().catch(() => {});
  });
  try {
    const player = new SessionPlayer({
      page,
      finger: await touchFinger(page),
      seed: SEED,
      seconds: SECONDS,
      label: "session-chromium",
      shots: (name) => screenshot(page, name),
      hide: () => hideAndShow(page),
    });
    await player.play();
    console.log(`session (seed ${SEED}): ${player.summary()}`);
    assert.ok(player.runs.Level >= 2, `Level runs were played: ${player.summary()}`);
    assert.ok(player.breakAfterRun, `a run's end came with a sponsor break on its own timer: ${player.summary()}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
