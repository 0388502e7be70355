// node web/tests/sound-prints.mjs RECIPES OUT: renders every effect (3 s) and every world's tune
// (4 s) of the recipes file through the page's synthesiser (web/js/audio.js, in Chromium's offline
// WebAudio at 22050 Hz) and writes their fingerprints (MRAudio.fingerprint) to OUT as JSON. The
// desktop synthesiser's test (tests/platform/SynthTest.cpp) runs this and holds its own renders of
// the same recipes to them.
import { readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch } from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const [recipesFile, out] = process.argv.slice(2);
if (!recipesFile || !out) {
  console.error("usage: node sound-prints.mjs RECIPES OUT");
  process.exit(2);
}
const recipes = await readFile(recipesFile, "utf8");
const audio = await readFile(path.join(here, "..", "js", "audio.js"), "utf8");
const browser = await launch();
try {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.setContent("<!doctype html><body></body>");
  // As the build puts them before audio.js.
  await page.addScriptTag({ content: "var MRSoundRecipes = " + recipes + ";" });
  await page.addScriptTag({ content: audio });
  const prints = await page.evaluate(async () => {
    const res = {};
    for (const n of MRAudio.effectNames()) res[n] = await MRAudio.fingerprint(n, 3);
    for (const t of MRAudio.tuneNames()) {
      const clip = t === "default" ? "background" : "background_" + t;
      res[clip] = await MRAudio.fingerprint(clip, 4);
    }
    return res;
  });
  if (errors.length) throw new Error("the page's synthesiser failed: " + errors.join("; "));
  await writeFile(out, JSON.stringify(prints));
} finally {
  await browser.close();
}
