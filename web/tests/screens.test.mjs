// What the player sees and touches on the start and settings screens, pressed with real touch
// events at the places the game reports for its buttons.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { dump, tapWidget, waitForFrames, waitForWidget, screenTexts, screenshot, canvasStats, useGame } from "./harness.mjs";

const session = useGame({ before, after });

async function openSettings(page) {
  await waitForWidget(page, "ButtonSetting");
  await tapWidget(page, "ButtonSetting");
  await page.waitForFunction(() => (window.mergeroll.dump().dialogs || []).includes("SettingPanel"), null, { timeout: 20000 });
}

test("the start screen leads to the settings and back to the board, each screen captured", async () => {
  const { context, page, errors } = await session.open();
  try {
    const d = await dump(page);
    assert.ok((d.dialogs || []).includes("StartPanel"), `the start screen is up (dialogs ${JSON.stringify(d.dialogs)})`);
    assert.ok((await canvasStats(page)).colours > 8, "the start screen is drawn, not a blank fill");
    await screenshot(page, "screen-start");
    await openSettings(page);
    const s = await dump(page);
    assert.ok(!(s.dialogs || []).includes("StartPanel"), "the start screen made way");
    await screenshot(page, "screen-settings");
    await tapWidget(page, "ButtonClose");
    await page.waitForFunction(() => !(window.mergeroll.dump().dialogs || []).includes("SettingPanel"), null, { timeout: 20000 });
    await screenshot(page, "screen-merge");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("the language button switches the visible texts between English and Chinese", async () => {
  const { context, page, errors } = await session.open();
  try {
    await openSettings(page);
    assert.equal((await dump(page)).language, "en");
    const english = await screenTexts(page);
    assert.ok(english.length > 0, "the settings screen shows texts");
    await tapWidget(page, "ButtonLanguage");
    assert.equal((await dump(page)).language, "zh");
    const chinese = await screenTexts(page);
    assert.notDeepEqual(chinese, english, "the texts on screen changed");
    assert.ok(chinese.some((t) => /[\u4e00-\u9fff]/.test(t)), `Chinese is on screen: ${JSON.stringify(chinese)}`);
    await screenshot(page, "screen-settings-zh");
    await tapWidget(page, "ButtonLanguage");
    assert.equal((await dump(page)).language, "en");
    // The board behind keeps changing its figures ("+20"); the screen's words must all be back.
    const words = english.filter((t) => /[A-Za-z]{3}/.test(t));
    const back = await screenTexts(page);
    assert.ok(words.length >= 2, `the settings show words: ${JSON.stringify(english)}`);
    assert.deepEqual(words.filter((w) => !back.includes(w)), [], "and back to the same English texts");
    // Labels of the board behind may be language-neutral ("AUTO"); the screen's own words must go.
    const gone = words.filter((w) => !chinese.includes(w));
    assert.ok(gone.length >= 3, `English words replaced in Chinese: ${JSON.stringify(gone)}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("the sound and vibration switches survive a reload", async () => {
  const { context, page, errors } = await session.open();
  try {
    await openSettings(page);
    // A first start: music and vibration on.
    await waitForWidget(page, "SoundIcon");
    await waitForWidget(page, "VibrationIcon");
    await tapWidget(page, "ButtonSound");
    await tapWidget(page, "ButtonVibration");
    await waitForWidget(page, "SoundIcon", false);
    await waitForWidget(page, "VibrationIcon", false);
    await page.reload();
    await waitForFrames(page, 2);
    const stored = JSON.parse(await page.evaluate(() => localStorage.getItem("mergeroll.prefs")));
    assert.equal(stored.MusicPreference, "0");
    assert.equal(stored.QIM_VIBRATION, "1");
    await openSettings(page);
    await waitForWidget(page, "SoundIcon", false);
    await waitForWidget(page, "VibrationIcon", false);
    // And on again.
    await tapWidget(page, "ButtonSound");
    await waitForWidget(page, "SoundIcon");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a Chinese browser starts the game in Chinese", async () => {
  const { context, page, errors } = await session.open({ locale: "zh-CN" });
  try {
    assert.equal(await page.evaluate(() => navigator.language), "zh-CN");
    assert.equal((await dump(page)).language, "zh");
    const texts = await screenTexts(page);
    assert.ok(texts.some((t) => /[\u4e00-\u9fff]/.test(t)), `Chinese is on screen: ${JSON.stringify(texts)}`);
    await screenshot(page, "screen-start-zh");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("a button press plays one of the three click sounds through WebAudio", async () => {
  const { context, page, errors } = await session.open();
  try {
    await openSettings(page); // the first touch also opens the audio context
    const a = await page.evaluate(() => window.mergeroll.audio());
    assert.equal(a.context, "running");
    assert.ok(a.played.some((n) => /^button[123]$/.test(n)), `played ${JSON.stringify(a.played)}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("from the start screen a touch on the board's buy button buys a unit", async () => {
  const { context, page, errors } = await session.open();
  try {
    await waitForWidget(page, "ButtonCharacter");
    await tapWidget(page, "ButtonCharacter");
    await waitForWidget(page, "BuyPlaneClick");
    const before = await dump(page);
    await tapWidget(page, "BuyPlaneClick");
    await page.waitForFunction((n) => window.mergeroll.dump().places.filter((p) => p).length > n,
      before.places.filter((p) => p).length, { timeout: 20000 });
    const after = await dump(page);
    // Income may tick in between (a few coins a second), so the paid price is checked within it.
    const paid = before.coins - after.coins;
    assert.ok(paid <= before.buyPrice && paid >= before.buyPrice - 5 * Math.max(1, before.income),
      `paid ${paid} for a price of ${before.buyPrice}`);
    assert.ok((await page.evaluate(() => window.mergeroll.audio())).played.includes("mergeBuy"), "the buy sound played");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
