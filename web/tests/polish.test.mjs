// The finishing touches a player sees on the character screen, the run's HUD, the run's end and the
// dialogs, at a small and a tall phone's size, in English and in Chinese.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {dump, leaveStartScreen, nextFrames, screenshot, slow, tapWidget, touchDrag, useGame} from './harness.mjs';
import {steer} from './steer.mjs';

const session = useGame({before, after});
const SIZES = [{width: 360, height: 640}, {width: 412, height: 915}];
const LANGS = ['en', 'zh'];
// Every phone the screenshots are taken on: each size in each language.
const PHONES = SIZES.flatMap((viewport) => LANGS.map((lang) => ({viewport, lang, size: `${viewport.width}x${viewport.height}`})));

// Runs `walk(page)` on a board seeded with `values` at a phone's size and language; the walk must
// log no error, and its page is closed whatever happens.
async function onBoard(values, {viewport, lang}, walk) {
    const {context, page, errors} = await session.openBoard({QIM_LANGUAGE: lang, ...values},
        {viewport, dpr: 2, locale: lang === 'zh' ? 'zh-CN' : 'en-US'});
    try {
        await walk(page);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
}

// Reloads the page and waits for its first frames; with `toBoard`, past the start screen as well.
async function reload(page, {toBoard = true} = {}) {
    await page.reload();
    await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() > 2);
    if (toBoard) await leaveStartScreen(page);
}

const waitForDialog = (page, name, timeout) =>
    page.waitForFunction((n) => window.mergeroll.dump().dialogs.includes(n), name, {timeout});

// Taps a mode's button on the board and waits for its run.
async function startRun(page, button) {
    await tapWidget(page, button);
    await page.waitForFunction(() => window.mergeroll.dump().state === 'Playing', null, {timeout: 10000});
}

for (const phone of PHONES) {
    test(`the run's HUD on a ${phone.size} phone (${phone.lang})`, async () => {
        await onBoard({QIM_GAME_LEVEL: '3'}, phone, async (page) => {
            await startRun(page, 'ButtonPlayGameLevel');
            await nextFrames(page, 30);
            await screenshot(page, `polish-hud-${phone.size}-${phone.lang}`);
        });
    });
}

const PANELS = [['newThemeTipPanel', 'new-world'], ['GiftPanel', 'free-gift']];
for (const phone of PHONES) {
    test(`the new-world and free-gift cards on a ${phone.size} phone (${phone.lang})`, async () => {
        await onBoard({}, phone, async (page) => {
            for (const [panel, shot] of PANELS) {
                assert.ok(await page.evaluate((n) => window.mergeroll.showPanel(n), panel), panel);
                await nextFrames(page, 40);
                await screenshot(page, `polish-${shot}-${phone.size}-${phone.lang}`);
                await reload(page, {toBoard: false});
            }
        });
    });
}

for (const phone of PHONES) {
    const {viewport} = phone;
    test(`a locked hero and the end card (first Tab on Collect) on a ${phone.size} phone (${phone.lang})`, async () => {
        await onBoard({QIM_GAME_LEVEL: '6'}, phone, async (page) => {
            // The character screen, swiped on to the next hero, still locked.
            await tapWidget(page, 'ButtonCharacter');
            await waitForDialog(page, 'CharacterPanel', 5000);
            await nextFrames(page, 20);
            await touchDrag(page, {x: viewport.width * 0.8, y: viewport.height * 0.35},
                {x: viewport.width * 0.2, y: viewport.height * 0.35});
            await nextFrames(page, 60);
            await screenshot(page, `polish-locked-hero-${phone.size}-${phone.lang}`);
            await reload(page);
            // An Endless run left from its pause screen: the end card, its title in the band.
            await startRun(page, 'ButtonPlayEndless');
            await nextFrames(page, 30);
            await tapWidget(page, 'BtnPause');
            await waitForDialog(page, 'PausePanel', 5000);
            await tapWidget(page, 'ButtonLeaveRun');
            await waitForDialog(page, 'EndPanel', 10000);
            await nextFrames(page, 60);
            // A keyboard's first Tab lands on Collect.
            await page.keyboard.press('Tab');
            await nextFrames(page, 3);
            assert.equal((await dump(page)).focus, 'ButtonGetRewardToReplay');
            await screenshot(page, `polish-end-card-${phone.size}-${phone.lang}`);
        });
    });
}

// A Level won, the revive offer of an Endless run, and the settings' note under the save buttons.
for (const phone of PHONES) {
    test(`the win card, the revive offer and the settings' note on a ${phone.size} phone (${phone.lang})`, slow, async () => {
        await onBoard({QIM_GAME_LEVEL: '6'}, phone, async (page) => {
            await tapWidget(page, 'ButtonSetting');
            await waitForDialog(page, 'SettingPanel', 5000);
            await nextFrames(page, 40);
            await screenshot(page, `polish-settings-note-${phone.size}-${phone.lang}`);
            await reload(page);

            // Endless, steered past the points a revive asks for, then left untouched. A run the
            // bot loses before those points is left by a reload and tried again.
            let far = null;
            for (let attempt = 0; attempt < 4 && !(far && far.score > 125); attempt++) {
                if (attempt > 0) await reload(page);
                await startRun(page, 'ButtonPlayEndless');
                ({dump: far} = await steer(page, {done: (x) => x.score > 125, timeout: 120000}));
            }
            assert.ok(far.score > 125, `steered to ${far.score} points`);
            await waitForDialog(page, 'RevivePanel', 30000);
            await nextFrames(page, 30);
            await screenshot(page, `polish-revive-offer-${phone.size}-${phone.lang}`);
            await reload(page);

            // A Level steered over its finish line: "Level complete!" and its card. The steering
            // bot is not perfect: a run it loses is left by a reload and tried again.
            let crossed = null;
            for (let attempt = 0; attempt < 4 && !(crossed && crossed.levelSuccess); attempt++) {
                if (attempt > 0) await reload(page);
                await startRun(page, 'ButtonPlayGameLevel');
                ({dump: crossed} = await steer(page, {wantPickup: 'helper', done: (x) => x.levelSuccess, timeout: 120000}));
            }
            assert.ok(crossed.levelSuccess, JSON.stringify(crossed.runners));
            await waitForDialog(page, 'EndPanel', 20000);
            await nextFrames(page, 90);
            await screenshot(page, `polish-win-card-${phone.size}-${phone.lang}`);
        });
    });
}
