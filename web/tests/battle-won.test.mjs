// A Battle won, as a player wins one: a player who has put two skill points into the fill skill (a
// chip fills the energy bar at once, for three seconds at the fastest pace) plays a Battle at the
// first rank, where the rival is never the slower one, and steers for the chips with real taps; a lost Battle is collected and played again on
// the next ticket of the day. The won card is kept as a screenshot at a small and a tall phone's
// size, in English and in Chinese.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";

import { dump, nextFrames, repoRoot, screenshot, screenTexts, slow, tapWidget, until, useGame } from "./harness.mjs";
import { steer } from "./steer.mjs";

const session = useGame({ before, after });
const SMALL = { width: 360, height: 640 }, TALL = { width: 412, height: 915 };
const LANGS = [
  { code: "en", locale: "en-US" },
  { code: "zh", locale: "zh-CN" },
];
// The day's Battle tickets.
const TICKETS = 5;

// Waits for the end card past its entry and the rank's update, with the gift pop-up closed.
async function waitForCard(page) {
  await until(page, async () => (await dump(page)).dialogs.includes("EndPanel"), { timeout: 60000, message: "the end card" });
  await nextFrames(page, 110);
  if ((await dump(page)).dialogs.includes("NewReward")) {
    await tapWidget(page, "ButtonClose");
    await nextFrames(page, 20);
  }
  return screenTexts(page);
}

for (const lang of LANGS) {
  test(`${lang.code}: a won Battle's card at 360x640 and 412x915`, slow, async () => {
    const t = JSON.parse(await readFile(path.join(repoRoot, "assets", "lang", lang.code, "run.json"), "utf8"));
    // Bronze III with two stars, fill skill at level 3.
    const { context, page, errors } = await session.openBoard({
      QIM_LANGUAGE: lang.code, QIM_GAME_LEVEL: "3", BATTLE_PLAY_LEVEL: "1", BATTLE_STAR_NUM: "2", BATTLE_PLAY_LEVEL_STAR: "2",
      QIM_SKILL_FILL_LEVEL: "3", BATTLE_PLAY_NUM: String(TICKETS),
    }, { viewport: SMALL, dpr: 2, locale: lang.locale });
    try {
      let card = null, won = false;
      for (let ticket = 0; ticket < TICKETS && !won; ticket++) {
        if (card) {
          await tapWidget(page, "ButtonGetRewardToReplay");
          await until(page, async () => (await dump(page)).buttons.includes("ButtonPlayBattle"), { message: "the board" });
        }
        await tapWidget(page, "ButtonPlayBattle");
        await until(page, async () => (await dump(page)).state === "Playing", { timeout: 20000, message: "the race" });
        await steer(page, { wantPickup: "chip", done: (x) => x.state !== "Playing", timeout: 180000 });
        card = await waitForCard(page);
        won = card.includes(t.LABEL_Run_Battle_Win);
        assert.ok(won || card.includes(t.LABEL_Run_Battle_Lose), JSON.stringify(card));
      }
      assert.ok(won, `no Battle won in ${TICKETS} tickets`);
      const d = await dump(page);
      assert.ok(card.includes(t.LABEL_Run_Star_Up), `the star it gave (${JSON.stringify(card)})`);
      // Both sides' scores, each beside its name: as they stood when the race ended (a finisher's
      // runner may step on behind the card, which the card does not count).
      const mine = Number(card[card.indexOf(t.LABEL_Run_Battle_You) + 1]);
      const theirs = Number(card[card.indexOf(t.LABEL_Run_Battle_Rival) - 1]);
      assert.ok(mine > 0 && mine <= d.score && theirs > 0 && theirs <= d.aiScore,
        `both scores ${mine} of ${d.score}, ${theirs} of ${d.aiScore} (${JSON.stringify(card)})`);
      await screenshot(page, `battle-won-360x640-${lang.code}`);

      // The same card on a taller phone: the page lays the game out again for the new window.
      const before = await page.evaluate(() => window.mergeroll.view());
      await page.setViewportSize(TALL);
      await until(page, async () => {
        const v = await page.evaluate(() => window.mergeroll.view());
        return v.oy !== before.oy || v.scale !== before.scale || v.ox !== before.ox;
      }, { message: "the new layout" });
      await nextFrames(page, 10);
      assert.ok((await screenTexts(page)).includes(t.LABEL_Run_Battle_Win));
      await screenshot(page, `battle-won-412x915-${lang.code}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
