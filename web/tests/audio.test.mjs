// The sound context as browsers treat it beyond the happy path: resume() and suspend() refused (as
// Firefox does while a page is unloaded), and an iOS context left "interrupted" by a call, whose
// resume() hangs until the call ends, while the player keeps touching the screen. The page's real
// context is used; only its resume, suspend and state are steered from here.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { cssPoint, hideAndShow, nextFrames, tapAt, useGame } from "./harness.mjs";

const session = useGame({ before, after });

// Replaces resume() and suspend() by ones that count their calls and answer as window.answer says
// (for both, or per name as { resume, suspend }): "real" (the browser's own), "refuse" (reject at
// once) or "hold" (pending until released); window.forcedState, when set, is the state the page
// reads.
function steerAudio(page) {
  return page.addInitScript(() => {
    const P = BaseAudioContext.prototype;
    const realState = Object.getOwnPropertyDescriptor(P, "state").get;
    Object.defineProperty(P, "state", { configurable: true, get() { return window.forcedState || realState.call(this); } });
    window.answer = "real";
    window.forcedState = null;
    window.calls = { resume: 0, suspend: 0, mostPending: 0 };
    window.held = [];
    window.unhandled = [];
    window.addEventListener("unhandledrejection", (e) => window.unhandled.push(String(e.reason)));
    for (const name of ["resume", "suspend"]) {
      const real = AudioContext.prototype[name];
      AudioContext.prototype[name] = function () {
        window.calls[name]++;
        const answer = typeof window.answer === "string" ? window.answer : window.answer[name];
        if (answer === "refuse") return Promise.reject(new DOMException("Navigated away from page", "InvalidStateError"));
        if (answer === "hold") {
          return new Promise((resolve) => {
            window.held.push(resolve);
            window.calls.mostPending = Math.max(window.calls.mostPending, window.held.length);
          });
        }
        return real.call(this);
      };
    }
    window.release = () => { const h = window.held; window.held = []; h.forEach((r) => r()); };
  });
}

async function touches(page, n) {
  const p = await cssPoint(page, 360, 1200);
  for (let i = 0; i < n; i++) await tapAt(page, p.x, p.y);
}

test("refused resumes and suspends are answered: no unhandled rejection, no error, the game goes on", async () => {
  const { context, page, errors, warnings } = await session.open({ beforeLoad: steerAudio });
  try {
    await page.evaluate(() => { window.answer = "refuse"; window.forcedState = "suspended"; });
    await touches(page, 2);
    await page.evaluate(() => { window.forcedState = "running"; });
    await hideAndShow(page);
    await hideAndShow(page);
    await nextFrames(page, 5);
    const calls = await page.evaluate(() => window.calls);
    assert.ok(calls.resume >= 2 && calls.suspend >= 2, `the context was asked to change (${JSON.stringify(calls)})`);
    assert.deepEqual(await page.evaluate(() => window.unhandled), []);
    assert.deepEqual(errors, []);
    assert.deepEqual(warnings.filter((w) => /Sound/.test(w)), [], "a refusal while unloading is expected, not worth a warning");
    assert.ok((await page.evaluate(() => window.mergeroll.dump())).frame > 0);
  } finally {
    await context.close();
  }
});

test("an interrupted context gets one resume at a time however often the player touches", async () => {
  const { context, page, errors } = await session.open({ beforeLoad: steerAudio });
  try {
    await touches(page, 1); // makes the context
    await page.waitForFunction(() => window.mergeroll.audio().context === "running", null, { timeout: 20000 });
    await page.evaluate(() => { window.calls.resume = 0; window.answer = "hold"; window.forcedState = "interrupted"; });
    await touches(page, 8);
    let calls = await page.evaluate(() => window.calls);
    assert.equal(calls.resume, 1, "the touches while the call lasts wait for the one resume");
    // The interruption goes on past the first resume: the touches meanwhile earn one more try.
    await page.evaluate(() => window.release());
    await nextFrames(page, 2);
    calls = await page.evaluate(() => window.calls);
    assert.equal(calls.resume, 2);
    // The call ends: the next resume brings the context back and nothing more is asked.
    await page.evaluate(() => { window.forcedState = null; window.answer = "real"; window.release(); });
    await touches(page, 3);
    calls = await page.evaluate(() => window.calls);
    assert.equal(calls.resume, 2, `no resume of a running context (${JSON.stringify(calls)})`);
    assert.equal(calls.mostPending, 1, "never more than one pending");
    assert.equal((await page.evaluate(() => window.mergeroll.audio())).context, "running");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a page hidden (and shown) while a resume hangs ends in the state it was left in", async () => {
  for (const c of [{ shown: true, context: "running" }, { shown: false, context: "suspended" }]) {
    const { context, page, errors } = await session.open({ beforeLoad: steerAudio });
    try {
      await touches(page, 1);
      await page.waitForFunction(() => window.mergeroll.audio().context === "running", null, { timeout: 20000 });
      // A touch during a call starts a resume that hangs; the call ends, then the page goes away.
      await page.evaluate(() => { window.answer = { resume: "hold", suspend: "real" }; window.forcedState = "interrupted"; });
      await touches(page, 1);
      await page.evaluate(() => { window.forcedState = null; });
      await hideAndShow(page, c.shown);
      await page.evaluate(() => { window.answer = "real"; window.release(); });
      await page.waitForFunction((want) => window.mergeroll.audio().context === want, c.context, { timeout: 20000 })
        .catch(() => {});
      await nextFrames(page, 10);
      const calls = await page.evaluate(() => window.calls);
      assert.equal((await page.evaluate(() => window.mergeroll.audio())).context, c.context,
        `${c.shown ? "shown again" : "left hidden"}: ${JSON.stringify(calls)}`);
      assert.equal(calls.mostPending, 1);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});
