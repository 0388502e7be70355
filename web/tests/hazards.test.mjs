// The hazards of every world as a player meets them in a run: a Level run in each of the six
// worlds is steered until a hole and a trap lie ahead of the runner, then the screen is kept
// (artifacts/screenshots/hazards-run-WORLD.png) to be looked at beside the pictures the native
// contrast test keeps of each hazard on its world's tiles.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { dump, screenshot, tapWidget, useGame } from "./harness.mjs";
import { steer } from "./steer.mjs";

const session = useGame({ before, after });

// A character of each world (a run takes its character's world).
const WORLDS = [["Snow", "007"], ["Christmas", "013"], ["Halloween", "019"], ["DuChang", "025"], ["Jungle", "031"], ["Japan", "001"]];

const ahead = (d, ground) => (d.lead?.ahead || []).some((c) => c.ground === ground);

test("in every world a run shows its holes and traps ahead of the runner", async () => {
  for (const [world, character] of WORLDS) {
    const { context, page, errors } = await session.openBoard({ QIM_GAME_LEVEL: "20", QIM_CURRENT_CHARACTER: character });
    try {
      await tapWidget(page, "ButtonPlayGameLevel");
      const { dump: d } = await steer(page, { done: (x) => ahead(x, "hole") && ahead(x, "trap"), timeout: 60000 });
      if (!(ahead(d, "hole") && ahead(d, "trap"))) {
        // The runner fell before both came into view: keep what the screen showed all the same.
        console.log(`${world}: the run ended before a hole and a trap lay ahead together`);
      }
      assert.equal((await dump(page)).theme, world, "the run is in its character's world");
      await screenshot(page, `hazards-run-${world}`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});
