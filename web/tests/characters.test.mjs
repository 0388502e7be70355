// The 35 characters as a player meets them on the board: each picture drawn by the game itself at
// board size (64 pixels) must look unlike every other one and stand in an outline of its own, so a
// level is told apart at a glance. The contact sheets (board size and large) are saved with the
// screenshots: artifacts/screenshots/characters-board.png and characters-large.png.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFile, writeFile, mkdir } from "node:fs/promises";
import path from "node:path";
import { useGame, repoRoot, shotDir } from "./harness.mjs";

const session = useGame({ before, after });

const NAMES = JSON.parse(await readFile(path.join(repoRoot, "assets", "lang", "en", "merge.json"), "utf8"));
const ids = Array.from({ length: 35 }, (_, i) => String(i + 1).padStart(3, "0"));

// Smallest share of differing colour between two pictures (mean absolute difference over the
// picture, each laid on the board's grey), and the largest overlap of two outlines (intersection
// over union of their opaque pixels) that still counts as a different body.
const MIN_DISTANCE = 0.03;
const MAX_OUTLINE_OVERLAP = 0.9;

// Runs in the page: every picture at `size`, as RGBA bytes on a transparent ground.
function renderAll([names, size]) {
  return names.map((name) => {
    const c = document.createElement("canvas");
    c.width = size;
    c.height = size;
    const g = c.getContext("2d");
    if (!window.mergeroll.drawArt(g, name, size, size)) return null;
    return Array.from(g.getImageData(0, 0, size, size).data);
  });
}

function compare(a, b) {
  const grey = 128;
  let diff = 0, both = 0, either = 0;
  for (let i = 0; i < a.length; i += 4) {
    const aa = a[i + 3] / 255, ab = b[i + 3] / 255;
    for (let k = 0; k < 3; k++) diff += Math.abs((a[i + k] * aa + grey * (1 - aa)) - (b[i + k] * ab + grey * (1 - ab)));
    const inA = a[i + 3] > 128, inB = b[i + 3] > 128;
    if (inA && inB) both++;
    if (inA || inB) either++;
  }
  return { distance: diff / (a.length / 4 * 3 * 255), overlap: either ? both / either : 1 };
}

test("every character looks unlike every other at board size and has a body outline of its own", async () => {
  const { context, page, errors } = await session.open({ viewport: { width: 360, height: 640 }, dpr: 2 });
  try {
    const names = [...ids.map((id) => `char_${id}`), "char_000"];
    const pictures = await page.evaluate(renderAll, [names, 64]);
    assert.equal(pictures.length, 36);
    pictures.forEach((p, i) => {
      assert.ok(p, `${names[i]} has a picture`);
      let opaque = 0;
      for (let k = 3; k < p.length; k += 4) opaque += p[k] > 128;
      assert.ok(opaque > 64 * 64 * 0.15, `${names[i]} fills its frame (${opaque} opaque pixels)`);
    });
    let closest = { distance: 1 }, tightest = { overlap: 0 };
    for (let i = 0; i < names.length; i++) {
      for (let j = i + 1; j < names.length; j++) {
        const r = compare(pictures[i], pictures[j]);
        const pair = `${names[i]} / ${names[j]}`;
        if (r.distance < closest.distance) closest = { ...r, pair };
        if (r.overlap > tightest.overlap) tightest = { ...r, pair };
        assert.ok(r.distance > MIN_DISTANCE, `${pair} look alike (distance ${r.distance.toFixed(4)})`);
        assert.ok(r.overlap < MAX_OUTLINE_OVERLAP, `${pair} share one outline (overlap ${r.overlap.toFixed(3)})`);
      }
    }
    console.log(`closest pair ${closest.pair}: distance ${closest.distance.toFixed(4)}; ` +
      `most alike outlines ${tightest.pair}: overlap ${tightest.overlap.toFixed(3)}`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test("contact sheets of the 35 characters at board size and large", async () => {
  const { context, page, errors } = await session.open({ viewport: { width: 360, height: 640 }, dpr: 2 });
  try {
    await mkdir(shotDir, { recursive: true });
    for (const [file, size] of [["characters-board.png", 64], ["characters-large.png", 200]]) {
      const labels = ids.map((id) => `${Number(id)} ${NAMES[`Plane_Name_${id}`] || "?"}`);
      const url = await page.evaluate(([ids, labels, size]) => {
        const cols = 7, label = Math.max(14, Math.round(size * 0.16)), pad = 8;
        const cellW = Math.max(size, 96) + pad, cellH = size + label + pad;
        const sheet = document.createElement("canvas");
        sheet.width = cols * cellW + pad;
        sheet.height = Math.ceil(ids.length / cols) * cellH + pad;
        const g = sheet.getContext("2d");
        g.fillStyle = "#3a6b8f";
        g.fillRect(0, 0, sheet.width, sheet.height);
        const one = document.createElement("canvas");
        one.width = size;
        one.height = size;
        const og = one.getContext("2d");
        ids.forEach((id, i) => {
          const x = pad + (i % cols) * cellW, y = pad + Math.floor(i / cols) * cellH;
          og.clearRect(0, 0, size, size);
          window.mergeroll.drawArt(og, `char_${id}`, size, size);
          g.drawImage(one, x + (cellW - pad - size) / 2, y);
          g.fillStyle = "#fff";
          g.font = `bold ${Math.round(label * 0.7)}px sans-serif`;
          g.textAlign = "center";
          g.fillText(labels[i], x + (cellW - pad) / 2, y + size + label * 0.75, cellW - pad);
        });
        return sheet.toDataURL("image/png");
      }, [ids, labels, size]);
      await writeFile(path.join(shotDir, file), Buffer.from(url.split(",")[1], "base64"));
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
