// node web/tests/replay-lists.mjs DIR: replays every draw list DIR/NAME.list in Chromium through the
// page's replayer (web/js/canvas-replay.js) and writes what it drew to DIR/NAME.browser.png. The
// native screenshot test (tests/scenario/ScreenshotTest.cpp) writes the lists with the pictures the
// cairo renderer draws of them, runs this, and compares the two.
//
// A list file: "MRDL", then six little-endian 32-bit unsigned numbers (window width and height in
// pixels, float count, text bytes, and two reserved), the floats, and the UTF-8 texts.
import { readFile, readdir, writeFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch } from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const dir = process.argv[2];
if (!dir) {
  console.error("usage: node replay-lists.mjs DIR");
  process.exit(2);
}
const replayer = await readFile(path.join(here, "..", "js", "canvas-replay.js"), "utf8");
const lists = (await readdir(dir)).filter((f) => f.endsWith(".list")).sort();
const browser = await launch();
// One page per window size, the replayer loaded once in each.
const pages = new Map();
async function pageOf(width, height) {
  const key = width + "x" + height;
  if (pages.has(key)) return pages.get(key);
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "warning" || m.type() === "error") errors.push(m.text()); });
  await page.setContent('<!doctype html><body style="margin:0;overflow:hidden"><canvas id="c" ' +
    'style="display:block"></canvas></body>');
  await page.addScriptTag({ content: replayer });
  await page.evaluate(() => MRCanvas.init(document.getElementById("c")));
  const entry = { page, errors };
  pages.set(key, entry);
  return entry;
}
try {
  for (const name of lists) {
    const bytes = await readFile(path.join(dir, name));
    if (bytes.toString("latin1", 0, 4) !== "MRDL") throw new Error(name + ": not a draw list");
    const word = (i) => bytes.readUInt32LE(4 + 4 * i);
    const [width, height, floats, textBytes] = [word(0), word(1), word(2), word(3)];
    const body = 28;
    if (bytes.length !== body + floats * 4 + textBytes) throw new Error(name + ": cut short");
    const { page, errors } = await pageOf(width, height);
    const png = await page.evaluate(({ data, floats, textBytes }) => {
      const raw = Uint8Array.from(atob(data), (ch) => ch.charCodeAt(0));
      // The replayer reads the game's heap by these names, as the page's game module has them.
      window.HEAPF32 = new Float32Array(raw.buffer.slice(0, floats * 4));
      window.HEAPU8 = new Uint8Array(raw.buffer.slice(floats * 4, floats * 4 + textBytes));
      MRCanvas.replay(0, floats, 0, textBytes);
      return document.getElementById("c").toDataURL("image/png").split(",")[1];
    }, { data: bytes.subarray(body).toString("base64"), floats, textBytes });
    if (errors.length) throw new Error(name + ": " + errors.join("; "));
    await writeFile(path.join(dir, name.replace(/\.list$/, ".browser.png")), Buffer.from(png, "base64"));
  }
} finally {
  await browser.close();
}
console.log(`replayed ${lists.length} lists`);
