// The canvas replayer against the C++ command buffer's contract, without a browser: the op table
// must match the command list (src/gfx/CanvasOps.def, from which gfx::Op and OpArgCount are made),
// and a recorded frame must turn into the right 2D calls.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import vm from "node:vm";
import { repoRoot } from "./harness.mjs";

// The command list the C++ writer is made from: MR_CANVAS_OP(name, code, argument count).
const opList = readFileSync(path.join(repoRoot, "src/gfx/CanvasOps.def"), "utf8");
const replayer = readFileSync(path.join(repoRoot, "web/js/canvas-replay.js"), "utf8");

function ops() {
  return [...opList.matchAll(/^MR_CANVAS_OP\((\w+),\s*(\d+),\s*(\d+)\)/gm)]
    .map((m) => ({ name: m[1], code: Number(m[2]), args: Number(m[3]) }));
}

// Op name -> code.
function opCodes() {
  return Object.fromEntries(ops().map((o) => [o.name, o.code]));
}

// Op name -> argument count.
function argCounts() {
  return Object.fromEntries(ops().map((o) => [o.name, o.args]));
}

// A 2D context that records every call and property write.
function recordingContext() {
  const calls = [];
  const state = { globalAlpha: 1 };
  const ctx = new Proxy(state, {
    get(t, k) {
      if (k in t) return t[k];
      if (k === "getTransform") return () => ({ m: "saved" });
      return (...args) => { calls.push([k, ...args]); return k.startsWith("create") ? { addColorStop: (...a) => calls.push(["stop", ...a]) } : undefined; };
    },
    set(t, k, v) { t[k] = v; calls.push(["set " + String(k), v]); return true; },
  });
  return { ctx, calls };
}

// Bitmaps for kept pictures: each records into its own list, kept in `bitmaps`.
function bitmapClass(bitmaps) {
  return class {
    constructor(width, height) {
      this.width = width;
      this.height = height;
      this.rec = recordingContext();
      bitmaps.push(this);
    }
    getContext() { return this.rec.ctx; }
  };
}

function loadReplayer(viewport, dpr, { textDecoder = true } = {}) {
  const rec = recordingContext();
  const bitmaps = [];
  const listeners = {};
  const canvas = { width: 0, height: 0, style: {}, getContext: () => rec.ctx, listeners,
    addEventListener: (type, fn) => { listeners[type] = fn; },
    getBoundingClientRect: () => ({ left: 0, top: 0, width: viewport[0], height: viewport[1] }) };
  const warnings = [];
  const sandbox = {
    window: { innerWidth: viewport[0], innerHeight: viewport[1], devicePixelRatio: dpr },
    console: { warn: (w) => warnings.push(w), info() {}, log() {} },
    TextDecoder: textDecoder ? TextDecoder : undefined, Map, Math, String, OffscreenCanvas: bitmapClass(bitmaps),
    HEAPF32: new Float32Array(1024), HEAPU8: new Uint8Array(4096),
  };
  vm.createContext(sandbox);
  vm.runInContext(readFileSync(path.join(repoRoot, "web/js/canvas-replay.js"), "utf8") + "\nthis.MRCanvas = MRCanvas;", sandbox);
  sandbox.MRCanvas.init(canvas);
  return { R: sandbox.MRCanvas, heap: sandbox, calls: rec.calls, warnings, canvas, bitmaps, window: sandbox.window };
}

test("the replayer's argument table matches the command buffer's", () => {
  const codes = opCodes(), counts = argCounts();
  assert.ok(Object.keys(codes).length >= 31, "enum parsed");
  const { R } = loadReplayer([360, 640], 2);
  for (const [name, code] of Object.entries(codes)) {
    assert.ok(name in counts, `${name} has an argument count`);
    assert.equal(R.argCounts[code], counts[name], `${name} (${code})`);
  }
  assert.equal(R.argCounts.length, Math.max(...Object.values(codes)) + 1, "no codes the game does not have");
});

test("the command list has one code per command and the replayer a case for each", () => {
  const list = ops();
  const codes = list.map((o) => o.code);
  assert.equal(new Set(codes).size, codes.length, "no code twice");
  assert.equal(new Set(list.map((o) => o.name)).size, list.length, "no name twice");
  // The interpreter both the frame and the kept pictures are drawn with.
  const body = replayer.slice(replayer.indexOf("function run("));
  const cases = new Set([...body.slice(0, body.indexOf("\n  }\n")).matchAll(/case (\d+):/g)].map((m) => Number(m[1])));
  for (const o of list) assert.ok(cases.has(o.code), `the replayer draws ${o.name} (${o.code})`);
  for (const c of cases) assert.ok(codes.includes(c), `the replayer's case ${c} is a command of the list`);
});

test("a recorded frame becomes the right canvas calls", () => {
  // A 400 x 640 window at ratio 2: 800 x 1280 device pixels, scale 1, 40-pixel bars at the sides.
  const { R, heap, calls, warnings, canvas } = loadReplayer([400, 640], 2);
  assert.equal(canvas.width, 800);
  assert.equal(canvas.height, 1280);
  const codes = opCodes();
  const text = new TextEncoder().encode("金币 100");
  heap.HEAPU8.set(text, 100);
  const cmds = [
    codes.Save,
    codes.SetTransform, 2, 0, 0, 2, 10, 20,
    codes.Shadow, 4, 1, 2, 0, 0, 0, 255,
    codes.Text, 0, text.length, 50, 60, 30, 2, 1, 0,
    codes.Restore,
    codes.Restore, // one too many: must not pop the screen transform
    codes.FillColor, 255, 0, 0, 128,
    codes.FillRect, 1, 2, 3, 4,
    99, 1, 2, // unknown: the rest of the frame is skipped
    codes.FillRect, 9, 9, 9, 9,
  ];
  heap.HEAPF32.set(cmds, 16);
  R.replay(16, cmds.length, 100, text.length);
  const names = calls.map((c) => c[0]);
  const s = R.view.scale;
  assert.equal(R.view.ox, 40, "pillarbox offset in device pixels");
  const st = calls.filter((c) => c[0] === "setTransform").at(-1);
  assert.deepEqual(st.slice(1), [2 * s, 0, 0, 2 * s, 10 * s + 40, 20 * s], "game transform after the screen transform");
  const fill = calls.find((c) => c[0] === "fillText");
  assert.deepEqual(fill.slice(1), ["金币 100", 50, 60]);
  assert.ok(calls.some((c) => c[0] === "set textAlign" && c[1] === "right"));
  assert.ok(calls.some((c) => c[0] === "set font" && /^700 30px /.test(c[1])));
  assert.ok(calls.some((c) => c[0] === "set shadowOffsetY" && c[1] === 2 * s));
  assert.equal(names.filter((n) => n === "save").length, names.filter((n) => n === "restore").length, "saves and restores balance");
  assert.ok(calls.some((c) => c[0] === "fillRect" && c[1] === 1 && c[4] === 4), "drawing goes on after a stray Restore");
  assert.ok(!calls.some((c) => c[0] === "fillRect" && c[1] === 9), "nothing after an unknown command");
  assert.equal(warnings.length, 1);
  assert.equal(R.frames(), 1);
});

test("a point on the page maps back to logical pixels through the letterbox", () => {
  const { R } = loadReplayer([1000, 640], 1); // scale 0.5, bars of 320 px each side
  const cases = [[[320, 0], [0, 0]], [[680, 640], [720, 1280]], [[500, 320], [360, 640]], [[0, 0], [-640, 0]]];
  for (const [[cx, cy], [lx, ly]] of cases) {
    const [x, y] = R.toLogical(cx, cy);
    assert.ok(Math.abs(x - lx) < 1e-6 && Math.abs(y - ly) < 1e-6, `${cx},${cy} -> ${x},${y}`);
    const [rx, ry] = R.toCss(lx, ly, 0, 0);
    assert.ok(Math.abs(rx - cx) < 1e-6 && Math.abs(ry - cy) < 1e-6);
  }
});

test("a 3x screen draws at 2x, with the letterbox worked out at that scale", () => {
  const { canvas, R } = loadReplayer([390, 844], 3);
  assert.equal(canvas.width, 780);
  assert.equal(canvas.height, 1688);
  assert.equal(canvas.style.width, "390px");
  assert.equal(R.view.dpr, 2);
});

test("a kept picture is rendered once into a bitmap and then only copied, and again at a new scale", () => {
  // 360 x 640 at ratio 2: scale 1, no bars.
  const { R, heap, calls, warnings, bitmaps, window } = loadReplayer([360, 640], 2);
  const codes = opCodes();
  const label = new TextEncoder().encode("Shop");
  heap.HEAPU8.set(label, 200);
  const frame = (cmds) => {
    calls.length = 0;
    heap.HEAPF32.set(cmds, 0);
    R.replay(0, cmds.length, 200, label.length);
  };
  // Picture 7 covers (-4, -6, 40, 30) of its own space: a shadowed text; shown at (100.4, 50.6).
  const body = [codes.Shadow, 4, 0, 2, 0, 0, 0, 255, codes.Text, 0, label.length, 16, 9, 20, 1, 1, 0];
  R.texts();
  frame([codes.Save, codes.Translate, 100.4, 50.6, codes.PictureBegin, 7, -4, -6, 40, 30, ...body, codes.PictureEnd,
    codes.PictureDraw, 7, codes.Restore]);
  assert.equal(bitmaps.length, 1, "one bitmap for the picture");
  const bitmap = bitmaps[0];
  assert.deepEqual([bitmap.width, bitmap.height], [40, 30], "its rectangle at the screen's scale");
  const inside = bitmap.rec.calls;
  assert.ok(inside.some((c) => c[0] === "setTransform" && c.slice(1).join() === [1, 0, 0, 1, 4, 6].join()),
    "its own space, moved so the rectangle starts at the bitmap's corner");
  assert.ok(inside.some((c) => c[0] === "fillText" && c[1] === "Shop"), "its text is drawn into the bitmap");
  assert.ok(inside.some((c) => c[0] === "set shadowBlur" && c[1] === 4));
  assert.ok(!calls.some((c) => c[0] === "fillText"), "not onto the screen");
  const copy = calls.find((c) => c[0] === "drawImage");
  assert.deepEqual(copy.slice(2), [96, 45], "copied on whole device pixels: (100.4 - 4, 50.6 - 6) rounded");
  assert.deepEqual([...R.texts()], ["Shop"], "its texts count as drawn where it is shown");

  // Next frames show it by id: nothing is rendered again; a turned one is drawn through its transform.
  const rendered = R.pictures().rendered;
  frame([codes.Save, codes.Rotate, 0.5, codes.PictureDraw, 7, codes.Restore, codes.PictureDraw, 7]);
  assert.equal(R.pictures().rendered, rendered);
  const draws = calls.filter((c) => c[0] === "drawImage");
  assert.equal(draws.length, 2);
  assert.deepEqual(draws[0].slice(2), [-4, -6, 40, 30], "under the rotation, its rectangle in logical pixels");
  assert.deepEqual(draws[1].slice(2), [-4, -6], "unturned: a copy");

  // A new device pixel ratio: the picture is rendered again, at the new scale, when next shown.
  window.devicePixelRatio = 1; // 360 x 640 device pixels: scale 0.5
  frame([codes.PictureDraw, 7]);
  assert.equal(R.pictures().rendered, rendered + 1);
  assert.deepEqual([bitmap.width, bitmap.height], [20, 15]);
  assert.ok(bitmap.rec.calls.filter((c) => c[0] === "fillText" && c[1] === "Shop").length === 2,
    "from its own commands and texts, with the frame's text buffer long gone");

  // Dropped: its bitmap is freed and the id means nothing any more.
  frame([codes.PictureDrop, 7, codes.PictureDraw, 7]);
  assert.equal(R.pictures().kept, 0);
  assert.equal(bitmap.width, 0);
  assert.ok(!calls.some((c) => c[0] === "drawImage"));
  assert.equal(warnings.length, 1, "showing an unknown picture is reported");
});

test("a rectangle clip lands on whole device pixels, and a placed picture needs no save and restore", () => {
  // 400 x 640 at ratio 2: scale 1 with 40-pixel bars at the sides.
  const { R, heap, calls, bitmaps } = loadReplayer([400, 640], 2);
  const codes = opCodes();
  const frame = (cmds) => {
    calls.length = 0;
    heap.HEAPF32.set(cmds, 0);
    R.replay(0, cmds.length, 0, 0);
  };
  frame([codes.PictureBegin, 3, 0, 0, 10, 10, codes.FillRect, 0, 0, 10, 10, codes.PictureEnd]);
  assert.equal(bitmaps.length, 1);

  // A scroll view's clip at fractional pixels, then a row that is one picture.
  frame([codes.Save, codes.SetTransform, 1, 0, 0, 1, 10.3, 20.6, codes.BeginPath, codes.Rect, 0, 0, 100.5, 50,
    codes.Clip, codes.SetTransform, 1, 0, 0, 1, 30.2, 40.7, codes.PictureDraw, 3, codes.Restore]);
  const clipAt = calls.map((c) => c[0]).lastIndexOf("clip"); // the frame's own screen clip comes first
  const rect = calls.slice(0, clipAt).filter((c) => c[0] === "rect").at(-1);
  assert.deepEqual(rect.slice(1), [50, 21, 101, 50], "(10.3 + 40, 20.6) to (110.8 + 40, 70.6), rounded");
  assert.deepEqual(calls[clipAt - 3], ["setTransform", 1, 0, 0, 1, 0, 0], "drawn in device pixels");
  const copy = calls.find((c) => c[0] === "drawImage");
  assert.deepEqual(copy.slice(2), [70, 41]);

  // Save, SetTransform, Alpha, PictureDraw, Restore: the picture is drawn with no save or restore,
  // at the alpha asked for, and the alpha is put back.
  frame([codes.Save, codes.SetTransform, 1, 0, 0, 1, 5, 6, codes.Alpha, 0.5, codes.PictureDraw, 3, codes.Restore,
    codes.FillRect, 1, 1, 1, 1]);
  const names = calls.map((c) => c[0]);
  assert.equal(names.filter((n) => n === "save").length, 1, "only the frame's own");
  assert.deepEqual(calls.filter((c) => c[0] === "set globalAlpha").map((c) => c[1]).slice(-2), [0.5, 1]);
  assert.deepEqual(calls.find((c) => c[0] === "drawImage").slice(2), [45, 6]);
  const fill = names.lastIndexOf("fillRect");
  assert.deepEqual(calls[fill - 1], ["setTransform", 1, 0, 0, 1, 40, 0], "the screen's transform is back for what follows");
});

test("a list replayed into another context keeps its pictures to itself, at one pixel per logical pixel", () => {
  // 360 x 640 at ratio 1: the screen's scale is 0.5, the share picture's 1.
  const { R, heap, calls, bitmaps } = loadReplayer([360, 640], 1);
  const codes = opCodes();
  const replay = (cmds) => {
    heap.HEAPF32.set(cmds, 0);
    R.replay(0, cmds.length, 0, 0);
  };
  // The screen keeps picture 2.
  replay([codes.PictureBegin, 2, 0, 0, 10, 10, codes.FillRect, 0, 0, 10, 10, codes.PictureEnd, codes.PictureDraw, 2]);
  assert.equal(R.pictures().kept, 1);
  assert.deepEqual([bitmaps[0].width, bitmaps[0].height], [5, 5], "the screen's at its scale of 0.5");

  // The share picture's list records its own picture 2, another drawing, and shows it.
  const target = recordingContext();
  const list = [codes.PictureBegin, 2, 0, 0, 20, 8, codes.FillColor, 255, 0, 0, 255, codes.FillRect, 0, 0, 20, 8,
    codes.PictureEnd, codes.Translate, 30, 40, codes.PictureDraw, 2];
  calls.length = 0;
  heap.HEAPF32.set(list, 0);
  R.replayInto(target.ctx, 0, list.length, 0, 0);
  assert.equal(calls.length, 0, "nothing drawn on the screen");
  const own = bitmaps[1];
  assert.ok(own, "a bitmap of its own");
  assert.ok(own.rec.calls.some((c) => c[0] === "fillRect"), "rendered from its own body");
  const copy = target.calls.find((c) => c[0] === "drawImage");
  assert.ok(copy && copy[1] === own, "the share picture shows its own bitmap");
  assert.deepEqual(copy.slice(2), [30, 40], "one pixel per logical pixel, no letterbox");
  assert.equal(own.width, 0, "and lets it go once drawn");

  // The screen's picture 2 is still the screen's.
  calls.length = 0;
  replay([codes.PictureDraw, 2]);
  assert.equal(R.pictures().kept, 1);
  assert.equal(calls.find((c) => c[0] === "drawImage")[1], bitmaps[0]);
});

test("a label longer than one call's arguments is drawn whole, and the frames go on", () => {
  // A pasted save can put a text of any length on screen; an engine refuses a call with more than
  // about 110,000 arguments, and a throw in the replayer would end the game's frame loop.
  const cases = [
    { what: "ASCII", label: "k".repeat(150000) + "!", textDecoder: true },
    { what: "ASCII, kept in a picture", label: "x".repeat(200000), textDecoder: true, picture: true },
    { what: "UTF-8 without a TextDecoder", label: "金".repeat(50000) + "a".repeat(100000), textDecoder: false },
  ];
  for (const c of cases) {
    const { R, heap, calls, bitmaps } = loadReplayer([360, 640], 1, { textDecoder: c.textDecoder });
    const codes = opCodes();
    const bytes = new TextEncoder().encode(c.label);
    heap.HEAPU8 = new Uint8Array(bytes.length + 64);
    heap.HEAPU8.set(bytes, 32);
    const label = [codes.Text, 0, bytes.length, 10, 20, 30, 1, 0, 0];
    const cmds = c.picture ? [codes.PictureBegin, 7, 0, 0, 100, 40, ...label, codes.PictureEnd, codes.PictureDraw, 7] : label;
    heap.HEAPF32.set(cmds, 0);
    R.replay(0, cmds.length, 32, bytes.length);
    // The next frame: a kept picture is only shown again; the label moves a pixel (a frame the
    // screen shows already would not be drawn at all).
    const next = c.picture ? [codes.PictureDraw, 7] : cmds.map((v, i) => (i === 3 ? v + 1 : v));
    heap.HEAPF32.set(next, 0);
    R.replay(0, next.length, 32, bytes.length);
    if (c.picture) {
      assert.equal(R.pictures().kept, 1, `${c.what}: the picture is kept`);
      const drawn = bitmaps[0].rec.calls.filter((k) => k[0] === "fillText");
      assert.equal(drawn.length, 1, `${c.what}: rendered once`);
      assert.equal(drawn[0][1], c.label, `${c.what}: the whole text`);
      assert.equal(calls.filter((k) => k[0] === "drawImage").length, 2, `${c.what}: shown in both frames`);
    } else {
      const drawn = calls.filter((k) => k[0] === "fillText");
      assert.equal(drawn.length, 2, `${c.what}: drawn in both frames`);
      assert.equal(drawn[0][1], c.label, `${c.what}: the whole text`);
    }
    assert.equal(R.frames(), 2, `${c.what}: both frames replayed`);
  }
});

test("a frame the screen shows already is not drawn again; any change, a new size or a lost context draws it", () => {
  const { R, heap, calls, window, canvas } = loadReplayer([360, 640], 2);
  const codes = opCodes();
  heap.HEAPU8.set(new TextEncoder().encode("Shop"), 10);
  const still = [codes.FillColor, 10, 20, 30, 255, codes.FillRect, 0, 0, 720, 1280, codes.Text, 0, 4, 50, 60, 20, 1, 0, 0];
  const frame = (cmds, textLen = 4) => {
    heap.HEAPF32.set(cmds, 0);
    const before = calls.length;
    R.replay(0, cmds.length, 10, textLen);
    return calls.slice(before);
  };
  const draws = (list) => list.filter((c) => c[0] === "fillRect" || c[0] === "fillText").length;
  assert.equal(draws(frame(still)), 2, "the first frame is drawn");
  const stills = R.pictures().stills;
  const cases = [
    { what: "the same frame again", change: () => still, drawn: false },
    { what: "one float changed", change: () => still.map((v, i) => (i === 7 ? 1 : v)), drawn: true },
    { what: "back to the frame before", change: () => still, drawn: true },
    { what: "the same commands, a text of other bytes", change: () => { heap.HEAPU8.set(new TextEncoder().encode("Shoe"), 10); return still; }, drawn: true },
    { what: "that frame once more", change: () => still, drawn: false },
    { what: "a new device pixel ratio", change: () => { window.devicePixelRatio = 1; return still; }, drawn: true },
    { what: "the context given back after the browser took it", change: () => { canvas.listeners.contextrestored(); return still; }, drawn: true },
    { what: "the texts asked for: drawn once with them kept", change: () => { R.texts(); return still; }, drawn: true },
    { what: "and then left alone", change: () => still, drawn: false },
  ];
  const framesBefore = R.frames();
  for (const c of cases) {
    const drawn = draws(frame(c.change()));
    assert.equal(drawn > 0, c.drawn, `${c.what}: ${drawn} draws`);
  }
  assert.equal(R.frames(), framesBefore + cases.length, "every frame counts as shown");
  assert.equal(R.pictures().stills, stills + cases.filter((c) => !c.drawn).length);
  assert.deepEqual([...R.texts()], ["Shoe"], "a frame left undrawn keeps the texts of the one on screen");
});
