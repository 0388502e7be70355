// A new player on a small phone (360 CSS pixels wide) follows the tutorial's hands with real
// touches: the Play button, the first run's four stops (frozen until the tap counts), and, back on
// the board after a reload, the buy button and the merge the hand drags.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {cssPoint, dump, leaveStartScreen, nextFrames, screenshot, screenTexts, tapAt, touchDrag, useGame} from './harness.mjs';

const session = useGame({before, after});
const PHONE = {viewport: {width: 360, height: 740}, dpr: 2, tutorials: true};

const stored = async (page) => JSON.parse(await page.evaluate(() => localStorage.getItem('mergeroll.prefs')) || '{}');

// Waits until the hand called `name` is up; returns it.
async function handUp(page, name, timeout = 30000) {
    await page.waitForFunction((n) => {
        const t = window.mergeroll.dump().tutorial;
        return t && t.hands.some((h) => h.name === n);
    }, name, {timeout});
    return (await dump(page)).tutorial.hands.find((h) => h.name === name);
}

// The CSS point of the middle of a hand's target, and checks that a player sees all of it.
async function targetPoint(page, hand) {
    const c = {x: hand.target.x + hand.target.w / 2, y: hand.target.y + hand.target.h / 2};
    const p = await cssPoint(page, c.x, c.y);
    assert.ok(p.x > 0 && p.x < PHONE.viewport.width && p.y > 0 && p.y < PHONE.viewport.height,
        `${hand.name} points on screen (${JSON.stringify(p)})`);
    return p;
}

// The hand's text is drawn, whole on the phone's screen and large enough to read there.
async function readable(page, hand) {
    // Wrapped lines are drawn one by one.
    const texts = (await screenTexts(page)).join(' ');
    assert.ok(texts.includes(hand.text), `"${hand.text}" is on screen (${texts})`);
    const v = await page.evaluate(() => window.mergeroll.view());
    const cssSize = hand.textSize * v.scale / v.dpr;
    assert.ok(cssSize >= 16, `${hand.name}'s text is ${cssSize} CSS px`);
    const r = hand.textRect;
    const a = await cssPoint(page, r.x, r.y), b = await cssPoint(page, r.x + r.w, r.y + r.h);
    assert.ok(a.x >= 0 && a.y >= 0 && b.x <= PHONE.viewport.width && b.y <= PHONE.viewport.height,
        `${hand.name}'s text fits on the screen (${JSON.stringify([a, b])})`);
}

test('a new player follows the hands: Play, the first run\'s stops, then buy and merge', async () => {
    const {context, page, errors} = await session.open(PHONE);
    try {
        await leaveStartScreen(page);
        // The Play button first; the rest of the board waits.
        let hand = await handUp(page, 'TutorialHandLevel');
        assert.equal(hand.blocking, true);
        await readable(page, hand);
        await screenshot(page, 'tutorial-play-hand');
        const buy = await page.evaluate(() => window.mergeroll.widgetRect('BuyPlaneClick'));
        assert.equal(buy, null, 'the buy button is held back while the hand points at Play');
        let at = await targetPoint(page, hand);
        await tapAt(page, at.x, at.y);
        let d = await dump(page);
        assert.equal(d.state, 'Playing', 'the hand\'s target starts the run');
        assert.equal((await stored(page)).TutorialMergeStep, '1');

        // The first run: four stops, each frozen until a tap 0.1 s after the hand came up.
        for (let step = 1; step <= 4; step++) {
            hand = await handUp(page, `TutorialHandTurn${step}`);
            d = await dump(page);
            assert.equal(d.timeScale, 0, `stop ${step} freezes the run`);
            if (step === 1) {
                await readable(page, hand);
                await screenshot(page, 'tutorial-first-stop');
            }
            const frozen = d.gameTime;
            await nextFrames(page, 18);
            assert.equal((await dump(page)).gameTime, frozen, 'nothing moves while the hand waits');
            at = await targetPoint(page, hand);
            await tapAt(page, at.x, at.y);
            d = await dump(page);
            assert.equal(d.timeScale, 1, `the tap at stop ${step} lets the run go on`);
            assert.equal((await stored(page)).TutorialGameStep, String(step));
        }
        assert.equal(d.tutorial.gameEnd, true);
        assert.equal(d.runners[0].alive, true);

        // Back on the board after a reload in the middle of the tutorial: the buy button's turn.
        await page.reload();
        await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() > 2);
        await leaveStartScreen(page);
        hand = await handUp(page, 'TutorialHandBuy');
        await readable(page, hand);
        await screenshot(page, 'tutorial-buy-hand');
        at = await targetPoint(page, hand);
        await tapAt(page, at.x, at.y);
        d = await dump(page);
        assert.equal(d.places.filter((p) => p && p.unit === 1).length, 2, 'a second unit of level 1');
        assert.equal((await stored(page)).TutorialMergeStep, '2');

        // The merge: the hand drags one unit onto the other; the finger does the same.
        hand = await handUp(page, 'TutorialHandMerge');
        assert.ok(hand.dragTo, 'the merge hand drags');
        await readable(page, hand);
        await screenshot(page, 'tutorial-merge-hand');
        const from = await targetPoint(page, hand);
        const to = await cssPoint(page, hand.dragTo.x, hand.dragTo.y);
        await touchDrag(page, from, to);
        await page.waitForFunction(() => window.mergeroll.dump().places.some((p) => p && p.unit === 2), null, {timeout: 20000});
        d = await dump(page);
        assert.deepEqual(d.tutorial.hands, [], 'no hand is left');
        assert.equal(d.tutorial.mergeEnd, true);
        assert.equal((await stored(page)).TutorialMergeStep, '3');
        await nextFrames(page, 2);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('at game level 5 both mode hints point at their buttons, side by side, until the mode is played', async () => {
    const {context, page, errors} = await session.openBoard(
        {QIM_GAME_LEVEL: '5', TutorialMergeStep: '3', TutorialGameStep: '4'}, PHONE);
    try {
        const endless = await handUp(page, 'TutorialHintEndless');
        const battle = await handUp(page, 'TutorialHintBattle');
        for (const [hand, button] of [[endless, 'ButtonPlayEndless'], [battle, 'ButtonPlayBattle']]) {
            assert.equal(hand.blocking, false, 'a hint holds nothing back');
            await readable(page, hand);
            const b = await page.evaluate((n) => window.mergeroll.widgetRect(n), button);
            const p = await targetPoint(page, hand);
            assert.ok(Math.abs(p.x - b.cx) < 1 && Math.abs(p.y - b.cy) < 1, `${hand.name} points at ${button}`);
        }
        const [a, b] = [endless.textRect, battle.textRect];
        assert.ok(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y,
            `the two bubbles do not overlap (${JSON.stringify([a, b])})`);
        await screenshot(page, 'tutorial-mode-hints');
        // Played: the Endless hint is done with for good; the Battle hint is still due.
        const at = await targetPoint(page, endless);
        await tapAt(page, at.x, at.y);
        assert.equal((await dump(page)).mode, 'Endless');
        assert.equal((await stored(page)).TutorialEndless, '1');
        assert.equal((await stored(page)).TutorialBattle, undefined);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
