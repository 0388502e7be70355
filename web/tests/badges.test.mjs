// The board's dots as a player sees them: on Skills while a point and the gems for an upgrade are
// there, on Heroes while a new character waits to be seen, on Lucky while a paid spin is affordable.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { dump, nextFrames, screenshot, tapWidget, useGame, waitForWidget } from "./harness.mjs";

const session = useGame({ before, after });

for (const viewport of [{ width: 360, height: 640 }, { width: 412, height: 915 }]) {
  const tag = `${viewport.width}x${viewport.height}`;
  test(`${tag}: the dots show where something can be done and the heroes' dot goes once seen`, async () => {
    // One character unlocked (the first) and none seen yet: it reads as news.
    const { context, page, errors } = await session.openBoard(
      { QIM_SKILL_POINT: "2", QIM_PLAYER_GEM: "40", QIM_HEROES_SEEN: "0" }, { viewport });
    try {
      await waitForWidget(page, "skillDot");
      await waitForWidget(page, "heroDot");
      assert.deepEqual((await dump(page)).badges, { heroes: true, skills: true, lucky: true });
      await screenshot(page, `badges-board-${tag}`);
      await tapWidget(page, "ButtonCharacter");
      await page.waitForFunction(() => (window.mergeroll.dump().dialogs || []).includes("CharacterPanel"), null, { timeout: 5000 });
      await nextFrames(page, 10);
      await tapWidget(page, "ButtonClose");
      await page.waitForFunction(() => {
        const d = window.mergeroll.dump().dialogs || [];
        return d[d.length - 1] === "MergePanel";
      }, null, { timeout: 5000 });
      await waitForWidget(page, "heroDot", false);
      assert.equal((await dump(page)).badges.heroes, false);
      const stored = JSON.parse(await page.evaluate(() => localStorage.getItem("mergeroll.prefs")));
      assert.equal(stored.QIM_HEROES_SEEN, "1");
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
