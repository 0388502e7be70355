// The skill screen's promises kept in a run, as a player meets them: skills left at their first
// level or bought on the skill screen with gems, the figures it then shows read off the screen, and
// a Level run steered for an energy chip. The run counts its power (invincibility) time down from
// the time shown, a chip fills the energy bar by the energy shown, and the end card pays the run's
// coins with the bonus shown on top.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";

import { dump, nextFrames, repoRoot, screenTexts, tapWidget, until, useGame } from "./harness.mjs";
import { steer } from "./steer.mjs";

const session = useGame({ before, after });

const board = (units) => JSON.stringify({ listPlanes: units.map(([level, parkingIndex]) => ({ level, parkingIndex })), listBoxes: [] });

// The figure after a row's caption on the skill screen ("Power time 4s" → 4).
function shown(texts, caption, unit) {
  const line = texts.find((t) => t.startsWith(`${caption} `) && t.endsWith(unit));
  assert.ok(line, `"${caption} …${unit}" on the skill screen (${JSON.stringify(texts)})`);
  const figure = Number(line.slice(caption.length + 1, line.length - unit.length));
  assert.ok(Number.isFinite(figure), line);
  return figure;
}

// The coins a run's score earns before the coin skill: a tenth of a second of board income per
// point, reckoned in single precision as the game does, and cut to whole coins.
const plainReward = (score, income) => Math.trunc(Math.fround(Math.fround(Math.fround(score) * Math.fround(0.1)) * Math.fround(income)));

// Coins as the game writes them: whole under a thousand, then in thousands with two decimals.
const priceText = (coins) => (coins < 1000 ? String(coins) : `${Math.fround(Math.fround(coins) / 1000).toFixed(2)}k`);

// Two players of hero 001: one who never spent a skill point (every figure the game's base: the
// hero's own 2 s, 1 energy, 100 %), and one who spends a point on each skill on the skill screen,
// speed and coins already well above their first level so that their figures stand far from the
// base (2 s and 0.1 s for each of the 20 levels above the first, 2 energy, 150 %).
const PLAYERS = [
  { who: "skills at their first level", skills: { QIM_SKILL_POINT: "0" }, buy: [], after: { points: 0, speed: 1, fill: 1, coin: 1 }, figures: [2, 1, 100] },
  {
    who: "skills bought on the skill screen",
    skills: { QIM_SKILL_POINT: "3", QIM_PLAYER_GEM: "200", QIM_SKILL_SPEED_LEVEL: "20", QIM_SKILL_FILL_LEVEL: "1", QIM_SKILL_COIN_LEVEL: "50" },
    buy: ["ButtonSpeedUpgradeByGem", "ButtonFillUpgradeByGem", "ButtonCoinUpgradeByGem"],
    after: { points: 0, speed: 21, fill: 2, coin: 51 },
    figures: [4, 2, 150],
  },
];

for (const player of PLAYERS) test(`${player.who}: a run's power time, energy per chip and coin reward are the skill screen's figures`, async () => {
  const t = JSON.parse(await readFile(path.join(repoRoot, "assets", "lang", "en", "progression.json"), "utf8"));
  const { context, page, errors } = await session.openBoard({
    QIM_GAME_LEVEL: "2", QIM_CURRENT_CHARACTER: "001", QIM_LIST_PLANES: board([[4, 0], [4, 1]]), ...player.skills,
  });
  try {
    await tapWidget(page, "ButtonSkill");
    await until(page, async () => (await dump(page)).dialogs.includes("SkillPanel"), { message: "the skill screen" });
    for (const button of player.buy) await tapWidget(page, button);
    assert.deepEqual((await dump(page)).skills, player.after);
    const texts = await screenTexts(page);
    const powerTime = shown(texts, t.SkillUpgrade_Speed_Content, "s");
    const perChip = shown(texts, t.SkillUpgrade_Fill_Content, "");
    const coinPercent = shown(texts, t.SkillUpgrade_Coin_Content, "%");
    assert.deepEqual([powerTime, perChip, coinPercent], player.figures);
    await tapWidget(page, "ButtonClose");
    await until(page, async () => (await dump(page)).dialogs.includes("MergePanel"), { message: "the board" });

    // A run: its lead counts its power time down from the figure shown, and, steered for a chip,
    // the first one fills the bar by the energy shown. A run that meets no chip is collected and
    // played again, as a player would.
    let d = null;
    for (let attempt = 0; attempt < 4 && !(d && d.lead && d.lead.energy > 0); attempt++) {
      if (attempt > 0) {
        await until(page, async () => {
          const x = await dump(page);
          if (x.buttons.includes("BtnSkip")) await tapWidget(page, "BtnSkip");
          if (x.dialogs.includes("NewReward") && x.buttons.includes("ButtonClose")) await tapWidget(page, "ButtonClose");
          return x.buttons.includes("ButtonGetRewardToReplay");
        }, { timeout: 60000, message: "the end card" });
        await tapWidget(page, "ButtonGetRewardToReplay");
        await until(page, async () => (await dump(page)).buttons.includes("ButtonPlayGameLevel"), { message: "the board" });
      }
      await tapWidget(page, "ButtonPlayGameLevel");
      d = await until(page, async () => {
        const x = await dump(page);
        return x.state === "Playing" && x.lead ? x : null;
      }, { message: "the run" });
      assert.ok(Math.abs(d.lead.power.time - powerTime) < 1e-4, `the run's power time ${d.lead.power.time}`);
      assert.ok(Math.abs(d.lead.power.left - powerTime) < 1e-4, `its countdown starts at ${d.lead.power.left}`);
      assert.equal(d.lead.energy, 0);
      ({ dump: d } = await steer(page, { wantPickup: "chip", done: (x) => x.lead && x.lead.energy > 0, timeout: 120000 }));
    }
    assert.ok(d.lead && d.lead.energy > 0, `no chip was taken in four runs (${JSON.stringify(d.endCause)})`);
    assert.equal(d.lead.energy, perChip);

    // Left untouched it soon goes out (or crosses the finish); the card pays its coins with the bonus.
    d = await until(page, async () => {
      const x = await dump(page);
      if (x.buttons.includes("BtnSkip")) await tapWidget(page, "BtnSkip");
      return x.dialogs.includes("EndPanel") && x.endCard ? x : null;
    }, { timeout: 60000, message: "the end card" });
    const plain = plainReward(d.score, d.income);
    // A plain reward of at least 2 coins, so that half as much again would show as a different figure.
    assert.ok(plain >= 2, `score ${d.score}, income ${d.income}/s`);
    assert.equal(d.endCard.reward, Math.trunc(plain * coinPercent / 100), `score ${d.score}, income ${d.income}/s`);
    assert.equal(d.endCard.rewardText, priceText(d.endCard.reward));
    await nextFrames(page, 60);
    assert.ok((await screenTexts(page)).includes(d.endCard.rewardText), "the card shows the coins it pays");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
