// The merge screen's dialogs and catalogue as a player on a phone meets them: a merge that reaches
// a new level and its dialog, a player level-up that adds a place to the board, and a purchase
// from the unit catalogue. Presses are real touch events at the places the game reports.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import { cssPoint, dump, nextFrames, placePoint, screenshot, screenTexts, tapAt, tapWidget, touchDrag, useGame } from './harness.mjs';

const cssOfPlace = (page, p) => cssPoint(page, p.x, p.y);

const session = useGame({ before, after });


const isOpen = (d, name) => (d.dialogs || []).includes(name);

async function waitForDialog(page, name, open = true, timeout = 20000) {
    await page.waitForFunction(
        ([n, o]) => (window.mergeroll.dump().dialogs || []).includes(n) === o, [name, open], {timeout});
    // The dialog pops in; let its buttons settle before a finger goes there.
    await nextFrames(page, 20);
}

// Share of the sampled canvas pixels around a logical point that differ between two samples.
async function pixelsAround(page, p, half = 60) {
    return page.evaluate(([lx, ly, h]) => {
        const v = window.mergeroll.view();
        const c = document.getElementById('canvas');
        const g = c.getContext('2d');
        const x = Math.round(v.ox + (lx - h) * v.scale), y = Math.round(v.oy + (ly - h) * v.scale);
        const w = Math.round(2 * h * v.scale);
        return Array.from(g.getImageData(x, y, w, w).data);
    }, [p.x, p.y, half]);
}

function changedShare(a, b) {
    let changed = 0;
    for (let i = 0; i < a.length; i += 16)
        if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 40)
            changed++;
    return changed / (a.length / 16);
}

const board = (units) => JSON.stringify(
    {listPlanes: units.map(([level, parkingIndex]) => ({level, parkingIndex})), listBoxes: []});

test(
    'a merge that reaches a new level opens the new-unit dialog, and closing it grants the merge',
    async () => {
        const {context, page, errors} = await session.openBoard(
            {QIM_LIST_PLANES: board([[2, 0], [2, 1]]), QIM_UNLOCK_PLANE_LEVEL: '2', QIM_SKILL_POINT: '0'});
        try {
            await touchDrag(page, await cssOfPlace(page, placePoint(1, 4)), await cssOfPlace(page, placePoint(0, 4)));
            await waitForDialog(page, 'tipNewPlane');
            let d = await dump(page);
            assert.equal(d.unlockLevel, 3);
            assert.equal(d.exp, 0, 'the merge\'s experience waits for the dialog');
            const texts = await screenTexts(page);
            assert.ok(
                texts.includes('New unit!'),
                `the dialog's title is drawn (${JSON.stringify(texts.slice(0, 20))})`);
            assert.ok(texts.includes('Skill points +2'), 'it shows the skill points the unit grants');
            await screenshot(page, 'dialog-new-unit');

            await tapWidget(page, 'ButtonCloseNewPlaneTip');
            await waitForDialog(page, 'tipNewPlane', false);
            d = await dump(page);
            assert.equal(d.exp, 16, 'closing grants the merge\'s experience');
            assert.deepEqual(errors, []);
        } finally {
            await context.close();
        }
    });

test('a player level-up\'s dialog adds a fifth place to the board when closed', async () => {
    const {context, page, errors} = await session.openBoard({
        QIM_LIST_PLANES: board([[1, 0], [1, 1]]),
        QIM_UNLOCK_PLANE_LEVEL: '3',
        QIM_PLAYER_EXP: '4',
        QIM_PLAYER_GEM: '0',
    });
    try {
        // Where a fifth place will stand (centred under the others), as the board looks now.
        const fifth = placePoint(4, 5);
        const empty = await pixelsAround(page, fifth);
        await touchDrag(page, await cssOfPlace(page, placePoint(1, 4)), await cssOfPlace(page, placePoint(0, 4)));
        await waitForDialog(page, 'tipNewLevel');
        let d = await dump(page);
        assert.equal(d.playerLevel, 2);
        assert.equal(d.numPlaces, 4, 'the place comes with the dialog\'s reward');
        const texts = await screenTexts(page);
        assert.ok(
            texts.includes('Level up!'),
            `the level-up dialog is drawn (${JSON.stringify(texts.slice(0, 20))})`);
        await screenshot(page, 'dialog-new-level');

        await tapWidget(page, 'ButtonCloseNewLevelTip');
        await waitForDialog(page, 'tipNewLevel', false);
        d = await dump(page);
        assert.equal(d.numPlaces, 5);
        assert.equal(d.places.length, 5);
        assert.equal(d.gems, 3, 'the level\'s gems shown in the dialog are paid');
        const drawn = await pixelsAround(page, fifth);
        const share = changedShare(empty, drawn);
        assert.ok(
            share > 0.3,
            `a place is drawn where the board was empty (${
                (share * 100).toFixed(0)}% of the pixels changed)`);
        await screenshot(page, 'dialog-fifth-place');
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('a unit bought from the catalogue lands on the board as a gift box', async () => {
    const {context, page, errors} = await session.openBoard(
        {QIM_LIST_PLANES: board([[1, 0]]), QIM_UNLOCK_PLANE_LEVEL: '3', QIM_PLAYER_COIN: '1000'});
    try {
        await tapWidget(page, 'ButtonShowShopPanel');
        await waitForDialog(page, 'shopPanel');
        const texts = await screenTexts(page);
        assert.ok(texts.includes('Units'), `the catalogue is drawn (${JSON.stringify(texts.slice(0, 20))})`);
        await screenshot(page, 'dialog-catalogue');
        let d = await dump(page);
        const coins = d.coins;
        await tapWidget(page, 'PlaneItem_1');
        d = await dump(page);
        assert.deepEqual(d.places[1], {box: 1, level: 1}, 'a gift box on the first empty place');
        assert.ok(
            coins - d.coins >= 100 - 40 && coins - d.coins <= 100,
            `paid 100 (less income): ${coins} -> ${d.coins}`);
        // A locked row does nothing.
        await tapWidget(page, 'PlaneItem_3');
        d = await dump(page);
        assert.equal(d.places[2], null);
        await tapWidget(page, 'ButtonCloseShopPanel');
        await waitForDialog(page, 'shopPanel', false);
        // A finger on the box opens it into its unit.
        const box = await cssOfPlace(page, placePoint(1, 4));
        await tapAt(page, box.x, box.y);
        await page.waitForFunction(() => {
            const p = window.mergeroll.dump().places[1];
            return p && p.unit === 1;
        }, null, {timeout: 20000});
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});
