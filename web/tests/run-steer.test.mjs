// Level runs played as a player plays them: the test watches the runner and taps the field to
// turn it (tests/steer.mjs), steering for a helper until one joins the chain, or keeping to the
// field up to the finish line, through the win card and back to the board.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {dump, nextFrames, screenshot, screenTexts, tapWidget, useGame} from './harness.mjs';
import {steer} from './steer.mjs';

const session = useGame({before, after});

const isOpen = (d, name) => (d.dialogs || []).includes(name);

async function waitForDump(page, predicate, arg, timeout = 30000) {
    await page.waitForFunction(predicate, arg, {timeout});
    return dump(page);
}

// Collects the end card (closing the gift pop-up a new best or a win may bring over it) and waits
// for the board of the reloaded scene.
async function collectToBoard(page) {
    let d = await waitForDump(page, () => (window.mergeroll.dump().dialogs || []).includes('EndPanel'), undefined, 30000);
    const loads = d.sceneLoads;
    await nextFrames(page, 90);
    if (isOpen(await dump(page), 'NewReward')) await tapWidget(page, 'ButtonClose');
    await tapWidget(page, 'ButtonGetRewardToReplay');
    d = await waitForDump(
        page, (n) => window.mergeroll.dump().sceneLoads > n && (window.mergeroll.dump().dialogs || []).includes('MergePanel'),
        loads);
    return d;
}

// Share of the pixels in a square of `half` logical pixels around where a runner is drawn that are
// shades of its body colour (the colour times a brightness between 0.3 and 1.1, as the lit and
// shaded faces of a body are drawn). `which`: "lead" or "follower" (the first of the player's
// chain). Read in the page in one go, so the runner has not moved on between the two.
async function bodyShare(page, which, half = 9) {
    return page.evaluate(([w, h]) => {
        const d = window.mergeroll.dump();
        const r = w === 'lead' ? d.lead : d.chain.find((c) => c.side === 'player');
        const b = [1, 3, 5].map((i) => parseInt(r.body.slice(i, i + 2), 16));
        const bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
        const c = document.getElementById('canvas');
        const v = window.mergeroll.view();
        const x0 = Math.round(v.ox + (r.screen[0] - h) * v.scale), y0 = Math.round(v.oy + (r.screen[1] - h) * v.scale);
        const size = Math.max(1, Math.round(2 * h * v.scale));
        const data = c.getContext('2d').getImageData(x0, y0, size, size).data;
        let shades = 0;
        for (let i = 0; i < data.length; i += 4) {
            const p = [data[i], data[i + 1], data[i + 2]];
            const k = (p[0] * b[0] + p[1] * b[1] + p[2] * b[2]) / bb;
            const off = Math.hypot(p[0] - k * b[0], p[1] - k * b[1], p[2] - k * b[2]);
            if (k >= 0.3 && k <= 1.1 && off < 16) shades++;
        }
        return shades / (data.length / 4);
    }, [which, half]);
}

test('a Level run steered onto a helper: the follower is drawn behind the runner and the HUD counts 1', async () => {
    const {context, page, errors} = await session.openBoard({QIM_GAME_LEVEL: '9'});
    try {
        let taken = null, textsBefore = null;
        // A field holds a helper on about one row in fifteen; a run that meets none (or does not
        // live to reach one) is collected and the level played again.
        for (let run = 0; run < 3 && !taken; run++) {
            textsBefore = null;
            await tapWidget(page, 'ButtonPlayGameLevel');
            const d = await dump(page);
            assert.equal(d.state, 'Playing');
            assert.equal(d.hudHelpers, '0', 'no helper yet');
            assert.deepEqual(d.chain, []);
            // The HUD's texts a few steps in (the first rows never hold a helper), while the count
            // still reads 0.
            const {dump: early} = await steer(page, {wantPickup: 'helper', done: (x) => x.score >= 5});
            if (early.state === 'Playing' && early.followers?.player === 0) textsBefore = await screenTexts(page);
            const {dump: end} = await steer(page, {wantPickup: 'helper', done: (x) => x.followers?.player >= 1});
            if (end.followers?.player >= 1 && textsBefore) {
                taken = end;
                break;
            }
            await collectToBoard(page);
        }
        assert.ok(taken, 'one of three runs took a helper');
        await nextFrames(page, 2);
        const d = await dump(page);
        assert.equal(d.helpers, 1);
        assert.equal(d.chain.length, 1, JSON.stringify(d.chain));
        const follower = d.chain[0];
        assert.equal(follower.side, 'player');
        assert.equal(follower.character, '001', 'the only unlocked level draws character 001');

        // It stands on a tile the lead has left: one step behind it (two while the lead's roll
        // rounds onto its next tile), and it is drawn there, below the lead on the screen.
        const behind = d.lead.at[0] + d.lead.at[1] - (follower.at[0] + follower.at[1]);
        assert.ok(behind >= 1 && behind <= 2, `${JSON.stringify(follower.at)} behind ${JSON.stringify(d.lead.at)}`);
        assert.ok(follower.screen[1] > d.lead.screen[1], `${follower.screen} below ${d.lead.screen}`);
        const atFollower = await bodyShare(page, 'follower');
        const atLead = await bodyShare(page, 'lead');
        assert.ok(atLead > 0.3, `the lead's body is drawn where it stands (${atLead.toFixed(2)})`);
        assert.ok(atFollower > 0.3, `the follower's body is drawn where it stands (${atFollower.toFixed(2)})`);
        await screenshot(page, 'run-level-helper-follower');

        // The HUD's helper count: one "0" of the HUD has turned into a "1". The HUD is drawn over
        // the field, from its level title on (the waiting helpers' badges come before it); its
        // other figures stand still in a Level run that picks up no coins, and the score has
        // passed 5.
        const texts = await screenTexts(page);
        assert.equal((await dump(page)).hudHelpers, '1');
        const hud = (list) => list.slice(list.indexOf('Level 9'));
        const count = (list, t) => hud(list).filter((x) => x === t).length;
        const change = `${JSON.stringify(textsBefore)} -> ${JSON.stringify(texts)}`;
        assert.ok(texts.includes('Level 9') && textsBefore.includes('Level 9'), change);
        assert.equal(count(texts, '1'), count(textsBefore, '1') + 1, change);
        assert.equal(count(texts, '0'), count(textsBefore, '0') - 1, change);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

// Five units earning 9 + 9 + 4 + 4 + 4 = 30 coins a second.
const THIRTY_PER_SECOND = JSON.stringify({listPlanes: [[2, 0], [2, 1], [1, 2], [1, 3], [1, 4]].map(([level, parkingIndex]) => ({level, parkingIndex})), listBoxes: []});

test('a Level run steered to the finish line: the win card pays coins and gems onto the board and the next level opens', async () => {
    const {context, page, errors} = await session.openBoard({QIM_GAME_LEVEL: '2', QIM_LIST_PLANES: THIRTY_PER_SECOND, QIM_NUMPLACE: '5'});
    try {
        let d = await dump(page);
        const coins = d.coins, gems = d.gems;
        await tapWidget(page, 'ButtonPlayGameLevel');
        d = await dump(page);
        assert.equal(d.state, 'Playing');
        assert.equal(d.finish, 2 * 35 - 1, 'level 2 has 35 rows: the line is on the last light line');
        const {dump: crossed, taps} = await steer(page, {done: (x) => x.levelSuccess});
        assert.ok(crossed.levelSuccess, `the runner crossed the line (${JSON.stringify(crossed.runners)})`);
        assert.ok(taps > 0, 'it took taps to get there');
        assert.ok(crossed.score >= crossed.finish, `${crossed.score} points at the line`);
        const followers = crossed.followers.player;

        d = await waitForDump(page, () => (window.mergeroll.dump().dialogs || []).includes('EndPanel'), undefined, 20000);
        const score = d.score;
        await nextFrames(page, 30);
        const card = await screenTexts(page);
        assert.ok(card.includes('Level complete!'), JSON.stringify(card));
        // A tenth of a second of the board's 30 coins a second for every point (the product is
        // taken in single precision and cut to whole coins).
        const reward = Math.floor(score * 3);
        assert.ok(card.includes(String(reward)) || card.includes(String(reward - 1)), `${reward} coins for ${score} (${JSON.stringify(card)})`);
        await screenshot(page, 'run-level-win-card');

        d = await collectToBoard(page);
        assert.equal(d.state, 'Prepare');
        assert.equal(d.gameLevel, 3, 'the next level is open');
        assert.equal(d.gems, gems + followers + 1, 'one gem for the win and one for each follower');
        assert.ok(d.coins >= coins + reward - 1, `${coins} -> ${d.coins} for ${score} points`);
        const board = await screenTexts(page);
        assert.ok(board.includes('Level 3'), `the play button names the next level (${JSON.stringify(board)})`);
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
