// The finishing touches a player sees on the character screen, the run's HUD, the run's end and the
// dialogs, at a small and a tall phone's size, in English and in Chinese.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {dump, leaveStartScreen, nextFrames, screenshot, slow, tapWidget, touchDrag, useGame} from './harness.mjs';
import {steer} from './steer.mjs';

const session = useGame({before, after});
const SIZES = [{width: 360, height: 640}, {width: 412, height: 915}];
const LANGS = ['en', 'zh'];

const open = (values, viewport, lang) => session.openBoard({QIM_LANGUAGE: lang, ...values},
    {viewport, dpr: 2, locale: lang === 'zh' ? 'zh-CN' : 'en-US'});

for (const viewport of SIZES) {
    for (const lang of LANGS) {
        const size = `${viewport.width}x${viewport.height}`;
        test(`the run's HUD on a ${size} phone (${lang})`, async () => {
            const {context, page, errors} = await open({QIM_GAME_LEVEL: '3'}, viewport, lang);
            try {
                await tapWidget(page, 'ButtonPlayGameLevel');
                await page.waitForFunction(() => window.mergeroll.dump().state === 'Playing', null, {timeout: 10000});
                await nextFrames(page, 30);
                await screenshot(page, `polish-hud-${size}-${lang}`);
                assert.deepEqual(errors, []);
            } finally {
                await context.close();
            }
        });
    }
}

const PANELS = [['newThemeTipPanel', 'new-world'], ['GiftPanel', 'free-gift']];
for (const viewport of SIZES) {
    for (const lang of LANGS) {
        const size = `${viewport.width}x${viewport.height}`;
        test(`the new-world and free-gift cards on a ${size} phone (${lang})`, async () => {
            const {context, page, errors} = await open({}, viewport, lang);
            try {
                for (const [panel, shot] of PANELS) {
                    assert.ok(await page.evaluate((n) => window.mergeroll.showPanel(n), panel), panel);
                    await nextFrames(page, 40);
                    await screenshot(page, `polish-${shot}-${size}-${lang}`);
                    await page.reload();
                    await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() > 2);
                }
                assert.deepEqual(errors, []);
            } finally {
                await context.close();
            }
        });
    }
}

for (const viewport of SIZES) {
    for (const lang of LANGS) {
        const size = `${viewport.width}x${viewport.height}`;
        test(`a locked hero and the end card (first Tab on Collect) on a ${size} phone (${lang})`, async () => {
            const {context, page, errors} = await open({QIM_GAME_LEVEL: '6'}, viewport, lang);
            try {
                // The character screen, swiped on to the next hero, still locked.
                await tapWidget(page, 'ButtonCharacter');
                await page.waitForFunction(() => window.mergeroll.dump().dialogs.includes('CharacterPanel'), null, {timeout: 5000});
                await nextFrames(page, 20);
                await touchDrag(page, {x: viewport.width * 0.8, y: viewport.height * 0.35},
                    {x: viewport.width * 0.2, y: viewport.height * 0.35});
                await nextFrames(page, 60);
                await screenshot(page, `polish-locked-hero-${size}-${lang}`);
                await page.reload();
                await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() > 2);
                await leaveStartScreen(page);
                // An Endless run left from its pause screen: the end card, its title in the band.
                await tapWidget(page, 'ButtonPlayEndless');
                await page.waitForFunction(() => window.mergeroll.dump().state === 'Playing', null, {timeout: 10000});
                await nextFrames(page, 30);
                await tapWidget(page, 'BtnPause');
                await page.waitForFunction(() => window.mergeroll.dump().dialogs.includes('PausePanel'), null, {timeout: 5000});
                await tapWidget(page, 'ButtonLeaveRun');
                await page.waitForFunction(() => window.mergeroll.dump().dialogs.includes('EndPanel'), null, {timeout: 10000});
                await nextFrames(page, 60);
                // A keyboard's first Tab lands on Collect.
                await page.keyboard.press('Tab');
                await nextFrames(page, 3);
                assert.equal((await dump(page)).focus, 'ButtonGetRewardToReplay');
                await screenshot(page, `polish-end-card-${size}-${lang}`);
                assert.deepEqual(errors, []);
            } finally {
                await context.close();
            }
        });
    }
}

// A Level won, the revive offer of an Endless run, and the settings' note under the save buttons.
for (const viewport of SIZES) {
    for (const lang of LANGS) {
        const size = `${viewport.width}x${viewport.height}`;
        test(`the win card, the revive offer and the settings' note on a ${size} phone (${lang})`, slow, async () => {
            const {context, page, errors} = await open({QIM_GAME_LEVEL: '6'}, viewport, lang);
            try {
                await tapWidget(page, 'ButtonSetting');
                await page.waitForFunction(() => window.mergeroll.dump().dialogs.includes('SettingPanel'), null, {timeout: 5000});
                await nextFrames(page, 40);
                await screenshot(page, `polish-settings-note-${size}-${lang}`);
                await page.reload();
                await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() > 2);
                await leaveStartScreen(page);

                // Endless, steered past the points a revive asks for, then left untouched.
                await tapWidget(page, 'ButtonPlayEndless');
                await page.waitForFunction(() => window.mergeroll.dump().state === 'Playing', null, {timeout: 10000});
                const {dump: far} = await steer(page, {done: (x) => x.score > 125, timeout: 120000});
                assert.ok(far.score > 125, `steered to ${far.score} points`);
                await page.waitForFunction(() => window.mergeroll.dump().dialogs.includes('RevivePanel'), null, {timeout: 30000});
                await nextFrames(page, 30);
                await screenshot(page, `polish-revive-offer-${size}-${lang}`);
                await page.reload();
                await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() > 2);
                await leaveStartScreen(page);

                // A Level steered over its finish line: "Level complete!" and its card. The steering
                // bot is not perfect: a run it loses is left by a reload and tried again.
                let crossed = null;
                for (let attempt = 0; attempt < 4 && !(crossed && crossed.levelSuccess); attempt++) {
                    if (attempt > 0) {
                        await page.reload();
                        await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() > 2);
                        await leaveStartScreen(page);
                    }
                    await tapWidget(page, 'ButtonPlayGameLevel');
                    await page.waitForFunction(() => window.mergeroll.dump().state === 'Playing', null, {timeout: 10000});
                    ({dump: crossed} = await steer(page, {wantPickup: 'helper', done: (x) => x.levelSuccess, timeout: 120000}));
                }
                assert.ok(crossed.levelSuccess, JSON.stringify(crossed.runners));
                await page.waitForFunction(() => window.mergeroll.dump().dialogs.includes('EndPanel'), null, {timeout: 20000});
                await nextFrames(page, 90);
                await screenshot(page, `polish-win-card-${size}-${lang}`);
                assert.deepEqual(errors, []);
            } finally {
                await context.close();
            }
        });
    }
}
