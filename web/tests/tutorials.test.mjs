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
    const vp = page.viewportSize();
    assert.ok(p.x > 0 && p.x < vp.width && p.y > 0 && p.y < vp.height,
        `${hand.name} points on screen (${JSON.stringify(p)})`);
    return p;
}

// The hand's text is drawn, whole on the phone's screen and large enough to read there.
async function readable(page, hand) {
    // Wrapped lines are drawn one by one.
    const lines = await screenTexts(page);
    const texts = lines.join(' ');
    assert.ok(texts.includes(hand.text) || lines.join('').includes(hand.text), `"${hand.text}" is on screen (${texts})`);
    const v = await page.evaluate(() => window.mergeroll.view());
    const cssSize = hand.textSize * v.scale / v.dpr;
    assert.ok(cssSize >= 16, `${hand.name}'s text is ${cssSize} CSS px`);
    const r = hand.textRect;
    const a = await cssPoint(page, r.x, r.y), b = await cssPoint(page, r.x + r.w, r.y + r.h);
    const vp = page.viewportSize();
    assert.ok(a.x >= 0 && a.y >= 0 && b.x <= vp.width && b.y <= vp.height,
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
        assert.deepEqual(d.tutorial.hands.filter((h) => !h.name.startsWith('TutorialHint')), [], 'no lesson\'s hand is left');
        assert.equal(d.tutorial.mergeEnd, true);
        assert.equal((await stored(page)).TutorialMergeStep, '3');
        await nextFrames(page, 2);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('at game level 5 the mode hints point at their buttons one at a time, until the mode is played', async () => {
    const {context, page, errors} = await session.openBoard(
        {QIM_GAME_LEVEL: '5', TutorialMergeStep: '3', TutorialGameStep: '4', TutorialEndless: '0', TutorialBattle: '0'},
        PHONE);
    try {
        const endless = await handUp(page, 'TutorialHintEndless');
        let hands = (await dump(page)).tutorial.hands.map((h) => h.name);
        assert.deepEqual(hands, ['TutorialHintEndless'], 'one hand at a time');
        await readable(page, endless);
        await screenshot(page, 'tutorial-mode-hint-endless');
        const battle = await handUp(page, 'TutorialHintBattle', 10000);
        hands = (await dump(page)).tutorial.hands.map((h) => h.name);
        assert.deepEqual(hands, ['TutorialHintBattle'], 'the Battle hint after the Endless hint\'s turn');
        await readable(page, battle);
        for (const [hand, button] of [[endless, 'ButtonPlayEndless'], [battle, 'ButtonPlayBattle']]) {
            assert.equal(hand.blocking, false, 'a hint holds nothing back');
            const b = await page.evaluate((n) => window.mergeroll.widgetRect(n), button);
            const p = await targetPoint(page, hand);
            assert.ok(Math.abs(p.x - b.cx) < 1 && Math.abs(p.y - b.cy) < 1, `${hand.name} points at ${button}`);
            await clearOfBuyAndTopBar(page, hand);
        }
        await screenshot(page, 'tutorial-mode-hint-battle');
        // Played: the Endless hint is done with for good; the Battle hint is still due.
        const at = await targetPoint(page, endless);
        await tapAt(page, at.x, at.y);
        assert.equal((await dump(page)).mode, 'Endless');
        assert.equal((await stored(page)).TutorialEndless, '1');
        assert.equal((await stored(page)).TutorialBattle, '0');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// CSS rectangle of a logical one.
async function cssRect(page, r) {
    const a = await cssPoint(page, r.x, r.y), b = await cssPoint(page, r.x + r.w, r.y + r.h);
    return {x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y};
}
const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// Neither the hint's bubble nor its hand covers the buy button or any of the top bar's panels.
async function clearOfBuyAndTopBar(page, hand) {
    const keep = {};
    for (const name of ['BuyPlaneClick', 'levelpanel', 'coinPill', 'incomeLabel', 'gemPill'])
        keep[name] = await page.evaluate((n) => window.mergeroll.widgetRect(n), name);
    for (const part of ['bubbleRect', 'handRect']) {
        const r = await cssRect(page, hand[part]);
        for (const [name, k] of Object.entries(keep)) {
            assert.ok(k, `${name} is on screen`);
            assert.ok(!overlap(r, k), `${hand.name}'s ${part} ${JSON.stringify(r)} keeps off ${name} ${JSON.stringify(k)}`);
        }
    }
}

// Every one-time hint seen but these.
const pastBut = (...unseen) => {
    const all = {TutorialMergeStep: '3', TutorialGameStep: '4', TutorialEndless: '1', TutorialBattle: '1',
        TutorialSell: '1', TutorialGiftBox: '1', TutorialBoost: '1', TutorialSkill: '1', TutorialTicket: '1'};
    for (const k of unseen) delete all[k];
    return all;
};

for (const viewport of [{width: 360, height: 640}, {width: 412, height: 915}]) {
    for (const lang of ['en', 'zh']) {
        const size = `${viewport.width}x${viewport.height}`;
        test(`the board's hints on a ${size} phone (${lang}): one at a time, once, clear of the buy button and the top bar`, async () => {
            const {context, page, errors} = await session.openBoard(
                {...pastBut('TutorialSell', 'TutorialBoost', 'TutorialSkill'), QIM_LANGUAGE: lang, QIM_SKILL_POINT: '1'},
                {viewport, dpr: 2, tutorials: true, locale: lang === 'zh' ? 'zh-CN' : 'en-US'});
            try {
                // Each comes once, in its turn; the turns' order is the order they became possible.
                const due = {TutorialHintSell: 'TutorialSell', TutorialHintBoost: 'TutorialBoost', TutorialHintSkill: 'TutorialSkill'};
                const seen = [];
                const deadline = Date.now() + 40000;
                while (seen.length < Object.keys(due).length && Date.now() < deadline) {
                    const d = await dump(page);
                    assert.ok(d.tutorial.hands.length <= 1, `one hand at a time (${d.tutorial.hands.map((h) => h.name)})`);
                    const hand = d.tutorial.hands[0];
                    if (!hand || seen.includes(hand.name)) {
                        await nextFrames(page, 6);
                        continue;
                    }
                    assert.ok(due[hand.name], `${hand.name} is one of the hints due`);
                    seen.push(hand.name);
                    assert.equal(hand.blocking, false, 'a hint holds nothing back');
                    assert.equal(d.timeScale, 1, 'nor freezes the game');
                    await readable(page, hand);
                    await clearOfBuyAndTopBar(page, hand);
                    const key = due[hand.name];
                    assert.equal((await stored(page))[key], '1', 'seen once it is up');
                    await screenshot(page, `hint-${key.replace('Tutorial', '').toLowerCase()}-${size}-${lang}`);
                }
                assert.deepEqual([...seen].sort(), Object.keys(due).sort());
                // Seen: a reload brings none of them back.
                await page.reload();
                await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() > 2);
                await leaveStartScreen(page);
                await nextFrames(page, 60);
                assert.deepEqual((await dump(page)).tutorial.hands, []);
                assert.deepEqual(errors, []);
            } finally {
                await context.close();
            }
        });
    }
}
