// A Level run as a player on a phone meets it: the board's play button starts it, the runner rolls
// and scores over the drawn field, a touch on the field is taken by the field (not by a widget),
// the finish line brings the end card, and its button takes the player back to the board.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {canvasStats, cssPoint, dump, nextFrames, screenshot, screenTexts, tapAt, tapWidget, useGame} from './harness.mjs';

const session = useGame({before, after});

const isOpen = (d, name) => (d.dialogs || []).includes(name);

async function waitForDump(page, predicate, arg, timeout = 10000) {
    await page.waitForFunction(predicate, arg, {timeout});
    return dump(page);
}

test('a Level run from the board: score rises, the finish brings the end card, Continue goes back', async () => {
    const {context, page, errors} = await session.openBoard();
    try {
        let d = await dump(page);
        assert.equal(d.state, 'Prepare');
        assert.equal(d.gameLevel, 1);
        const loads = d.sceneLoads;

        await tapWidget(page, 'ButtonPlayGameLevel');
        d = await dump(page);
        assert.equal(d.state, 'Playing', 'the play button starts the run');
        assert.equal(d.mode, 'Level');
        assert.ok(isOpen(d, 'GamePanel') && !isOpen(d, 'MergePanel'), JSON.stringify(d.dialogs));

        d = await waitForDump(page, () => window.mergeroll.dump().score >= 5);
        assert.equal(d.score, d.runner.x + d.runner.z, 'a point for every step from the start tile');
        const texts = await screenTexts(page);
        assert.ok(texts.includes('Level 1'), `the HUD names the level (${JSON.stringify(texts)})`);
        const stats = await canvasStats(page);
        assert.ok(stats.colours > 12, `the field is drawn behind the HUD (${stats.colours} colours)`);
        await screenshot(page, 'run-level-playing');

        // A finger on the open field: no widget takes it, the runner turns and the run goes on.
        const before = (await dump(page)).score;
        assert.equal((await dump(page)).runner.turns, 0);
        const field = await cssPoint(page, 360, 1120);
        await tapAt(page, field.x, field.y);
        d = await dump(page);
        assert.equal(d.state, 'Playing');
        assert.equal(d.runner.turns, 1, 'the touch turned the runner');
        assert.ok(isOpen(d, 'GamePanel'));
        d = await waitForDump(page, (s) => window.mergeroll.dump().score > s + 2, before);
        assert.equal(d.score, d.runner.x + d.runner.z);

        // Level 1 has 30 rows: the line lies 59 steps out, the card follows 2 s after it.
        await waitForDump(page, () => window.mergeroll.dump().score >= 54, undefined, 30000);
        await screenshot(page, 'run-level-finish-line');
        d = await waitForDump(
            page, () => (window.mergeroll.dump().dialogs || []).includes('EndPanel'), undefined, 40000);
        assert.equal(d.state, 'GameOver');
        assert.equal(d.gameLevel, 2, 'the crossing raised the level');
        assert.ok(d.score >= 59, `score ${d.score}`);
        await nextFrames(page, 30);  // the card pops in
        const endTexts = await screenTexts(page);
        assert.ok(endTexts.includes('Level complete!'), JSON.stringify(endTexts));
        assert.ok(endTexts.includes('Continue'));
        await screenshot(page, 'run-level-end-card');

        await tapWidget(page, 'ButtonReplay');
        d = await waitForDump(
            page, (n) => window.mergeroll.dump().sceneLoads > n && (window.mergeroll.dump().dialogs || []).includes('MergePanel'),
            loads);
        assert.equal(d.state, 'Prepare');
        assert.equal(d.gameLevel, 2);
        assert.ok(!isOpen(d, 'EndPanel'));
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('an Endless run paused from the HUD and left through the pause screen ends on its card', async () => {
    const {context, page, errors} = await session.openBoard({QIM_GAME_LEVEL: '6'});
    try {
        await tapWidget(page, 'ButtonPlayEndless');
        let d = await waitForDump(page, () => window.mergeroll.dump().score >= 3);
        assert.equal(d.mode, 'Endless');

        await tapWidget(page, 'BtnPause');
        d = await dump(page);
        assert.ok(isOpen(d, 'PausePanel'), JSON.stringify(d.dialogs));
        assert.equal(d.timeScale, 0);
        const paused = d.score;
        await nextFrames(page, 30);
        assert.equal((await dump(page)).score, paused, 'nothing moves while paused');
        const texts = await screenTexts(page);
        assert.ok(texts.includes('Resume') && texts.includes('Leave run'), JSON.stringify(texts));
        await screenshot(page, 'run-endless-paused');

        await tapWidget(page, 'ButtonLeaveRun');
        d = await waitForDump(page, () => (window.mergeroll.dump().dialogs || []).includes('EndPanel'));
        assert.equal(d.state, 'GameOver');
        assert.equal(d.timeScale, 1);
        await nextFrames(page, 30);
        const card = await screenTexts(page);
        assert.ok(card.includes('Run over') && card.includes(`TOP ${d.score}`), JSON.stringify(card));
        await screenshot(page, 'run-endless-end-card');

        await tapWidget(page, 'ButtonReplay');
        d = await waitForDump(page, () => (window.mergeroll.dump().dialogs || []).includes('MergePanel'));
        assert.equal(d.state, 'Prepare');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
