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
    assert.deepEqual(d.video, { type: 2, result: "fail" });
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
    assert.deepEqual(d.video, { type: 2, result: "success" });
    assert.equal(d.timeScale, 1);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
