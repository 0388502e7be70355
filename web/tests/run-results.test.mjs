// The end cards a player reads, in English and in Chinese on the smallest phone we lay out for
// (360 × 640 CSS px): a Level lost off the edge says so, a Level won says how many followers came
// along, and a Battle's card says who won, shows both sides' scores and the star it gave or took,
// and why the losing side went out. Before any of that, a run's runner stands still until the
// loading picture has gone and the ready beat is over. Each card is kept as a screenshot.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { after, before, test } from "node:test";

import { dump, nextFrames, repoRoot, screenshot, screenTexts, tapWidget, useGame } from "./harness.mjs";
import { steer } from "./steer.mjs";

const session = useGame({ before, after });
const VIEWPORT = { width: 360, height: 640 };
const LANGS = [
  { code: "en", locale: "en-US" },
  { code: "zh", locale: "zh-CN" },
];

async function texts(code) {
  return JSON.parse(await readFile(path.join(repoRoot, "assets", "lang", code, "run.json"), "utf8"));
}

function open(lang, values = {}) {
  return session.openBoard({ QIM_LANGUAGE: lang.code, ...values }, { viewport: VIEWPORT, locale: lang.locale });
}

async function waitForCard(page, timeout = 60000) {
  await page.waitForFunction(() => (window.mergeroll.dump().dialogs || []).includes("EndPanel"), null, { timeout });
  // Past the entry pop-in and the Battle's rank update.
  await nextFrames(page, 110);
  if ((await dump(page)).dialogs.includes("NewReward")) {
    await tapWidget(page, "ButtonClose");
    await nextFrames(page, 20);
  }
  return dump(page);
}

// The text of a cause line as the card writes it.
function causeText(t, cause) {
  const key = {
    edge: "LABEL_End_Edge", hole: "LABEL_End_Hole", thorns: "LABEL_End_Thorns",
    trap: `LABEL_End_Trap_${cause.trap}`,
  }[cause.cause];
  if (cause.cause === "finish") {
    if (cause.side === "rival") return t.LABEL_End_RivalFinish;
    if (cause.followers === 0) return t.LABEL_End_Finish_Alone;
    return cause.followers === 1 ? t.LABEL_End_Finish_One : t.LABEL_End_Finish_Many.replace("XXX", String(cause.followers));
  }
  return cause.side === "rival" ? t.LABEL_End_RivalOut.replace("XXX", t[key]) : t[key];
}

for (const lang of LANGS) {
  test(`${lang.code} 360x640: the runner waits for the field, and a Level lost off the edge says so`, async () => {
    const t = await texts(lang.code);
    // Past the first level, whose tap hand would hold an untouched runner at the edge.
    const { context, page, errors } = await open(lang, { QIM_GAME_LEVEL: "2" });
    try {
      await tapWidget(page, "ButtonPlayGameLevel");
      let d = await dump(page);
      assert.equal(d.state, "Playing");
      assert.ok(d.fadeCovering, "the run starts under the loading picture");
      // Frame by frame until the runner goes: it never moves while the picture covers the field.
      const start = d.lead.at;
      for (;;) {
        d = await dump(page);
        if (!d.runnersHeld) break;
        assert.deepEqual(d.lead.at, start);
        assert.equal(d.lead.moving, false, "no step while the field is not fully shown");
        await nextFrames(page, 1);
      }
      assert.equal(d.fadeCovering, false, "the runner goes only once the picture has gone");
      d = await waitForCard(page);
      assert.equal(d.endCause.cause, "edge", JSON.stringify(d.endCause));
      const card = await screenTexts(page);
      assert.ok(card.includes(t.LABEL_Level_Fail), JSON.stringify(card));
      assert.ok(card.includes(t.LABEL_End_Edge), `the cause line (${JSON.stringify(card)})`);
      await screenshot(page, `results-${lang.code}-360-level-edge`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  test(`${lang.code} 360x640: a Battle's card says who won, with both scores and the star change`, async () => {
    const t = await texts(lang.code);
    const { context, page, errors } = await open(lang, {
      QIM_GAME_LEVEL: "3", BATTLE_PLAY_LEVEL: "1", BATTLE_STAR_NUM: "2", BATTLE_PLAY_LEVEL_STAR: "2",
    });
    try {
      await tapWidget(page, "ButtonPlayBattle");
      await page.waitForFunction(() => window.mergeroll.dump().state === "Playing", null, { timeout: 10000 });
      // The race: a rival of the player's own character runs tinted, on the field and in its row.
      await nextFrames(page, 20);
      const racing = await dump(page);
      const twin = racing.runners.length > 1 && racing.runners[1].rivalTint === true;
      assert.ok(!racing.runners[0].rivalTint, "the player's runner is never tinted");
      await screenshot(page, `results-${lang.code}-360-battle-racing${twin ? "-twin" : ""}`);
      // Untouched, the player's runner rolls off the edge within a few steps (unless the rival
      // goes out first): either way the card must say who won and why.
      const d = await waitForCard(page);
      const won = d.endCause.side === "rival";
      const card = await screenTexts(page);
      assert.ok(card.includes(won ? t.LABEL_Run_Battle_Win : t.LABEL_Run_Battle_Lose), JSON.stringify(card));
      assert.ok(card.includes(String(d.score)) && card.includes(String(d.aiScore)), `both scores ${d.score}, ${d.aiScore} (${JSON.stringify(card)})`);
      assert.ok(card.includes(t.LABEL_Run_Battle_You) && card.includes(t.LABEL_Run_Battle_Rival), JSON.stringify(card));
      assert.ok(card.includes(won ? t.LABEL_Run_Star_Up : t.LABEL_Run_Star_Down), `the star change (${JSON.stringify(card)})`);
      assert.ok(card.includes(causeText(t, d.endCause)), `why (${JSON.stringify(d.endCause)}: ${JSON.stringify(card)})`);
      await screenshot(page, `results-${lang.code}-360-battle-${won ? "won" : "lost"}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test("en 360x640: a Level steered to the finish says how many followers came along", async () => {
  const t = await texts("en");
  const { context, page, errors } = await open(LANGS[0], { QIM_GAME_LEVEL: "2" });
  try {
    await tapWidget(page, "ButtonPlayGameLevel");
    const { dump: crossed } = await steer(page, { wantPickup: "helper", done: (x) => x.levelSuccess });
    assert.ok(crossed.levelSuccess, JSON.stringify(crossed.runners));
    const d = await waitForCard(page);
    assert.equal(d.endCause.cause, "finish");
    const card = await screenTexts(page);
    assert.ok(card.includes(t.LABEL_Level_Success), JSON.stringify(card));
    assert.ok(card.includes(causeText(t, d.endCause)), `${JSON.stringify(d.endCause)}: ${JSON.stringify(card)}`);
    await screenshot(page, "results-en-360-level-finish");
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
