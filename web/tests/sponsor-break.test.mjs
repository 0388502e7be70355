// The browser's rewarded videos: the game's own sponsor break, opened from the speed-up dialog,
// pays only when it has run to the end and stops the game's clock while it is up.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { dump, nextFrames, tapWidget, waitForWidget, screenTexts, screenshot, useGame, slow } from "./harness.mjs";

const session = useGame({ before, after });

const breakUp = (page, up = true) =>
  page.waitForFunction((u) => (window.mergeroll.dump().dialogs || []).includes("SponsorBreak") === u, up, { timeout: 20000 });

async function requestSpeedUpVideo(page) {
  await waitForWidget(page, "ButtonSpeed2X");
  await tapWidget(page, "ButtonSpeed2X");
  await waitForWidget(page, "ButtonSpeedUpByAds");
  await tapWidget(page, "ButtonSpeedUpByAds");
  await breakUp(page);
  await waitForWidget(page, "CloseSponsorBreak");
}

test("a sponsor break closed early pays nothing; one watched to the end pays the speed-up", slow, async () => {
  const { context, page, errors } = await session.open();
  try {
    await waitForWidget(page, "ButtonCharacter");
    await tapWidget(page, "ButtonCharacter"); // past the title screen
    await requestSpeedUpVideo(page);
    const frozen = (await dump(page)).gameTime;
    assert.ok((await screenTexts(page)).includes("Sponsor break"), "the break shows its title");
    await screenshot(page, "sponsor-break");
    await nextFrames(page, 90);
    assert.equal((await dump(page)).gameTime, frozen, "game time stands still behind the break");

    await tapWidget(page, "CloseSponsorBreak");
    await breakUp(page, false);
    let d = await dump(page);
    assert.deepEqual(d.video, { type: 2, result: "fail", waiting: false });
    // The game runs again.
    await page.waitForFunction((t) => window.mergeroll.dump().gameTime > t, frozen, { timeout: 20000 });

    await tapWidget(page, "ButtonSpeedUpByAds");
    await breakUp(page);
    await page.waitForFunction(() => window.mergeroll.dump().timeScale === 0, null, { timeout: 20000 });
    // The countdown runs on real time: ten seconds and the close button turns into a collect button.
    assert.ok(!(await screenTexts(page)).includes("Collect"), "the reward waits for the countdown");
    await page.waitForFunction(() => window.mergeroll.texts().includes("Collect"), null, { timeout: 60000 });
    await screenshot(page, "sponsor-break-done");
    await tapWidget(page, "CloseSponsorBreak");
    await breakUp(page, false);
    d = await dump(page);
    assert.deepEqual(d.video, { type: 2, result: "success", waiting: false });
    assert.equal(d.timeScale, 1);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Plays without a tap until the run's end card offers Collect (a revive offer is skipped).
async function playToTheEnd(page) {
  const deadline = Date.now() + 60000;
  for (;;) {
    const d = await dump(page);
    if (d.buttons.includes("ButtonGetRewardToReplay")) return d;
    if (Date.now() > deadline) throw new Error(`no end card: ${JSON.stringify([d.state, d.dialogs, d.buttons])}`);
    if (d.buttons.includes("BtnSkip")) await tapWidget(page, "BtnSkip").catch(() => {});
    else await nextFrames(page, 10);
  }
}

const onTheBoard = (d, loads) =>
  d.sceneLoads > loads && d.state === "Prepare" && d.timeScale === 1 && JSON.stringify(d.dialogs) === '["MergePanel"]';

test("after a minute on the board, every mode three times over: each run's end and Collect come back to the board within 10 s, the sponsor break closed on the way", async () => {
  const { context, page, errors } = await session.openBoard({ QIM_GAME_LEVEL: "6" });
  try {
    // A player who stays on the board past the first minute, which is free of interstitials.
    await page.waitForFunction(() => window.mergeroll.dump().gameTime > 61, null, { timeout: 120000 });
    let breaks = 0;
    const started = await dump(page);
    const rounds = [1, 2, 3].flatMap(() => ["ButtonPlayGameLevel", "ButtonPlayEndless", "ButtonPlayBattle"]);
    for (const mode of rounds) {
      await waitForWidget(page, mode, true, 10000).catch(async () => {
        const d = await dump(page);
        throw new Error(`${mode} not on the board: ${JSON.stringify([d.state, d.dialogs, d.buttons])}`);
      });
      await tapWidget(page, mode);
      const end = await playToTheEnd(page);
      const collected = Date.now();
      await tapWidget(page, "ButtonGetRewardToReplay");
      // Whatever comes up on the way is closed as a player closes it: only when it can be seen.
      for (;;) {
        const d = await dump(page);
        if (onTheBoard(d, end.sceneLoads)) break;
        assert.ok(Date.now() - collected < 10000,
          `${mode}: not back on the board 10 s after Collect: ${JSON.stringify([d.state, d.dialogs, d.timeScale, d.buttons])}`);
        if (d.buttons.includes("CloseSponsorBreak")) {
          breaks++;
          await screenshot(page, "sponsor-break-after-run");
          assert.ok((await screenTexts(page)).includes("Sponsor break"), "the break is in sight, over the loading picture");
          await tapWidget(page, "CloseSponsorBreak");
        } else {
          await nextFrames(page, 2);
        }
      }
    }
    // The first run's end comes after the minute, so it has a break; the later ones have one each
    // time the 60 s since the last one are over, on the game's own clock.
    const played = (await dump(page)).gameTime - started.gameTime;
    assert.ok(breaks >= 1 && breaks <= 1 + Math.floor(played / 60), `${breaks} breaks over ${played.toFixed(0)} s of game time`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
