// Replays one frame of the game's draw commands (gfx::Canvas, src/gfx/Canvas.h) on the page's 2D
// canvas. The game records its frame into a float buffer plus a UTF-8 text buffer inside the
// WebAssembly heap; this reads both in place, once per frame, so drawing never crosses from
// WebAssembly to JavaScript per call. The codes and argument counts are those of the command list,
// src/gfx/CanvasOps.def; web/tests/canvas-replay.test.mjs checks this file against it.
//
// The logical screen is 720 x 1280, portrait. It is scaled to fit the window, and the game draws
// the rest of the window itself: more above and below on a tall phone, a backdrop beside it on a
// wide window (it learns what the window shows through onFit). The canvas backing store has one
// pixel per device pixel so lines and text stay sharp.
var MRCanvas = (function () {
  "use strict";
  var W = 720, H = 1280;
  var FONT_STACK = '"Nunito", "Varela Round", "Quicksand", "Arial Rounded MT Bold", "Hiragino Maru Gothic ProN", ' +
    '"Yuanti SC", "PingFang SC", "Microsoft YaHei", "Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei", ' +
    '"Source Han Sans SC", system-ui, -apple-system, "Segoe UI", Roboto, sans-serif';

  // Arguments per op code (src/gfx/CanvasOps.def); -1 marks an unknown code.
  var ARGS = [-1, 0, 0, 2, 2, 1, 1, 4, 4, 1, 0, 2, 2, 4, 6, 6, 7, 4, 5, 0, 0, 0, 4, 8, 12, 12, 0, 7, 8, 1, 6, 4];
  var CAPS = ["butt", "round", "square"];
  var ALIGNS = ["left", "center", "right"];

  var canvas = null, ctx = null;
  // Screen transform: device pixels per logical pixel and where the 720 x 1280 box starts, in
  // device pixels (the game paints the window around it too).
  var view = { scale: 1, ox: 0, oy: 0, dpr: 1, cssW: 0, cssH: 0, pxW: 0, pxH: 0 };
  // Told of every change of the window: function (view).
  var onFit = null;
  var colorCache = new Map();
  var fontCache = new Map();
  var decoder = typeof TextDecoder !== "undefined" ? new TextDecoder("utf-8") : null;
  var warnedOps = {};
  var frames = 0;
  // Texts of the last frame, kept only once someone asks (the browser tests read what is on screen).
  var keepTexts = false, lastTexts = [], texts = [];
  // Drawing a picture off screen (replayInto) rather than the screen.
  var offscreen = false;

  function color(r, g, b, a) {
    var key = ((r & 255) << 24 | (g & 255) << 16 | (b & 255) << 8 | (a & 255)) >>> 0;
    var s = colorCache.get(key);
    if (s === undefined) {
      s = "rgba(" + (r & 255) + "," + (g & 255) + "," + (b & 255) + "," + ((a & 255) / 255).toFixed(3) + ")";
      if (colorCache.size > 4096) colorCache.clear();
      colorCache.set(key, s);
    }
    return s;
  }

  function font(size, bold) {
    var px = Math.max(1, Math.round(size * 10) / 10);
    var key = px * 2 + (bold ? 1 : 0);
    var s = fontCache.get(key);
    if (s === undefined) {
      s = (bold ? "700 " : "500 ") + px + "px " + FONT_STACK;
      fontCache.set(key, s);
    }
    return s;
  }

  function text(u8, base, off, len) {
    var a = base + off, b = a + len;
    // Most labels are ASCII digits and words: skip the decoder for them.
    var ascii = true;
    for (var i = a; i < b; i++) if (u8[i] > 127) { ascii = false; break; }
    if (ascii) return String.fromCharCode.apply(null, u8.subarray(a, b));
    if (decoder) return decoder.decode(u8.subarray(a, b));
    try {
      return decodeURIComponent(escape(String.fromCharCode.apply(null, u8.subarray(a, b))));
    } catch (e) {
      return "?";
    }
  }

  function roundRectPath(c, x, y, w, h, r) {
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    r = Math.max(0, Math.min(r, w / 2, h / 2));
    c.moveTo(x + r, y);
    c.lineTo(x + w - r, y);
    c.arcTo(x + w, y, x + w, y + r, r);
    c.lineTo(x + w, y + h - r);
    c.arcTo(x + w, y + h, x + w - r, y + h, r);
    c.lineTo(x + r, y + h);
    c.arcTo(x, y + h, x, y + h - r, r);
    c.lineTo(x, y + r);
    c.arcTo(x, y, x + r, y, r);
    c.closePath();
  }

  // Sizes the backing store to the window and works out where the box sits. Cheap when nothing
  // changed.
  function fit() {
    // Past 2x the eye gains little, but a 3x phone would fill 2.25 times the pixels every frame.
    var dpr = Math.min(window.devicePixelRatio || 1, 2);
    var cssW = Math.max(1, window.innerWidth), cssH = Math.max(1, window.innerHeight);
    if (cssW === view.cssW && cssH === view.cssH && dpr === view.dpr) return;
    var pxW = Math.max(1, Math.round(cssW * dpr)), pxH = Math.max(1, Math.round(cssH * dpr));
    if (canvas.width !== pxW) canvas.width = pxW;
    if (canvas.height !== pxH) canvas.height = pxH;
    canvas.style.width = cssW + "px";
    canvas.style.height = cssH + "px";
    var s = Math.min(pxW / W, pxH / H);
    view.scale = s;
    view.ox = Math.round((pxW - W * s) / 2);
    view.oy = Math.round((pxH - H * s) / 2);
    view.dpr = dpr; view.cssW = cssW; view.cssH = cssH; view.pxW = pxW; view.pxH = pxH;
    fontCache.clear();
    if (onFit) onFit(view);
  }

  function baseTransform() {
    ctx.setTransform(view.scale, 0, 0, view.scale, view.ox, view.oy);
  }

  function warnOp(op, at) {
    if (warnedOps[op]) return;
    warnedOps[op] = true;
    console.warn("Canvas replay: unknown draw command " + op + " at " + at + "; rest of the frame skipped");
  }

  function gradientStops(g, f, i) {
    g.addColorStop(0, color(f[i], f[i + 1], f[i + 2], f[i + 3]));
    g.addColorStop(1, color(f[i + 4], f[i + 5], f[i + 6], f[i + 7]));
    return g;
  }

  // Replays the frame: cmdIndex/cmdCount in floats of HEAPF32, textPtr/textLen in bytes of HEAPU8.
  function replay(cmdIndex, cmdCount, textPtr, textLen) {
    if (!ctx) return;
    if (!offscreen) fit();
    var f = HEAPF32, u8 = HEAPU8, c = ctx, s = view.scale;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.shadowBlur = 0; c.shadowOffsetX = 0; c.shadowOffsetY = 0; c.shadowColor = "rgba(0,0,0,0)";
    // No fill of its own: every frame of the game starts by clearing the whole window (Clear),
    // and a software rasteriser pays for every full-screen fill.
    c.save();
    baseTransform();
    // The whole window: the game paints past its 720 x 1280 box to the window's edges.
    var vx = -view.ox / s, vy = -view.oy / s, vw = view.pxW / s, vh = view.pxH / s;
    c.beginPath();
    c.rect(vx, vy, vw, vh);
    c.clip();
    c.beginPath();
    c.fillStyle = "#000"; c.strokeStyle = "#000"; c.lineWidth = 1; c.lineCap = "butt"; c.lineJoin = "round";
    c.textBaseline = "middle";
    // The game's own save/restore depth: a stray Restore never pops the screen transform above.
    var depth = 0, curFont = "";
    texts = [];
    var end = cmdIndex + cmdCount, i = cmdIndex;
    while (i < end) {
      var op = f[i] | 0;
      var n = op > 0 && op < ARGS.length ? ARGS[op] : -1;
      if (n < 0 || i + 1 + n > end) { warnOp(op, i - cmdIndex); break; }
      var a = i + 1;
      switch (op) {
        case 1: c.save(); depth++; break;
        case 2: if (depth > 0) { c.restore(); depth--; curFont = ""; } break;
        case 3: c.translate(f[a], f[a + 1]); break;
        case 4: c.scale(f[a], f[a + 1]); break;
        case 5: c.rotate(f[a]); break;
        case 6: c.globalAlpha = Math.max(0, Math.min(1, c.globalAlpha * f[a])); break;
        case 7: c.fillStyle = color(f[a], f[a + 1], f[a + 2], f[a + 3]); break;
        case 8: c.strokeStyle = color(f[a], f[a + 1], f[a + 2], f[a + 3]); break;
        case 9: c.lineWidth = f[a]; break;
        case 10: c.beginPath(); break;
        case 11: c.moveTo(f[a], f[a + 1]); break;
        case 12: c.lineTo(f[a], f[a + 1]); break;
        case 13: c.quadraticCurveTo(f[a], f[a + 1], f[a + 2], f[a + 3]); break;
        case 14: c.bezierCurveTo(f[a], f[a + 1], f[a + 2], f[a + 3], f[a + 4], f[a + 5]); break;
        case 15: c.arc(f[a], f[a + 1], Math.max(0, f[a + 2]), f[a + 3], f[a + 4], f[a + 5] !== 0); break;
        case 16: c.ellipse(f[a], f[a + 1], Math.max(0, f[a + 2]), Math.max(0, f[a + 3]), f[a + 4], f[a + 5], f[a + 6]); break;
        case 17: c.rect(f[a], f[a + 1], f[a + 2], f[a + 3]); break;
        case 18: roundRectPath(c, f[a], f[a + 1], f[a + 2], f[a + 3], f[a + 4]); break;
        case 19: c.closePath(); break;
        case 20: c.fill(); break;
        case 21: c.stroke(); break;
        case 22: c.fillRect(f[a], f[a + 1], f[a + 2], f[a + 3]); break;
        case 23:
        case 28: {
          var off = f[a] | 0, len = f[a + 1] | 0;
          if (off < 0 || len <= 0 || off + len > textLen) break;
          var str = text(u8, textPtr, off, len);
          if (keepTexts && op === 23) texts.push(str);
          var fnt = font(f[a + 4], f[a + 6] !== 0);
          if (fnt !== curFont) { c.font = fnt; curFont = fnt; }
          c.textAlign = ALIGNS[f[a + 5] | 0] || "center";
          var maxW = f[a + 7];
          if (op === 23) {
            if (maxW > 0) c.fillText(str, f[a + 2], f[a + 3], maxW); else c.fillText(str, f[a + 2], f[a + 3]);
          } else {
            if (maxW > 0) c.strokeText(str, f[a + 2], f[a + 3], maxW); else c.strokeText(str, f[a + 2], f[a + 3]);
          }
          break;
        }
        case 24:
          c.fillStyle = gradientStops(c.createLinearGradient(f[a], f[a + 1], f[a + 2], f[a + 3]), f, a + 4);
          break;
        case 25:
          c.fillStyle = gradientStops(
            c.createRadialGradient(f[a], f[a + 1], Math.max(0, f[a + 2]), f[a], f[a + 1], Math.max(0, f[a + 3])), f, a + 4);
          break;
        case 26: c.clip(); break;
        case 27:
          // Shadows ignore the canvas transform, so they are scaled to device pixels here.
          if (f[a] <= 0 && f[a + 1] === 0 && f[a + 2] === 0) {
            c.shadowBlur = 0; c.shadowOffsetX = 0; c.shadowOffsetY = 0; c.shadowColor = "rgba(0,0,0,0)";
          } else {
            c.shadowBlur = Math.max(0, f[a]) * s;
            c.shadowOffsetX = f[a + 1] * s;
            c.shadowOffsetY = f[a + 2] * s;
            c.shadowColor = color(f[a + 3], f[a + 4], f[a + 5], f[a + 6]);
          }
          break;
        case 29: c.lineCap = CAPS[f[a] | 0] || "butt"; break;
        case 30:
          c.setTransform(s * f[a], s * f[a + 1], s * f[a + 2], s * f[a + 3], s * f[a + 4] + view.ox, s * f[a + 5] + view.oy);
          break;
        case 31: {
          var keep = c.getTransform(), ga = c.globalAlpha, fs = c.fillStyle;
          baseTransform();
          c.globalAlpha = 1;
          c.fillStyle = color(f[a], f[a + 1], f[a + 2], f[a + 3]);
          c.fillRect(vx, vy, vw, vh);
          c.setTransform(keep);
          c.globalAlpha = ga;
          c.fillStyle = fs;
          break;
        }
      }
      i = a + n;
    }
    while (depth-- > 0) c.restore();
    c.restore();
    if (offscreen) return;
    frames++;
    if (keepTexts) lastTexts = texts;
  }

  // Replays a frame into another 2D context the game's logical size (the share picture): no
  // letterbox, one pixel per logical pixel, and the screen's own state left as it was.
  function replayInto(target, cmdIndex, cmdCount, textPtr, textLen) {
    var keepCtx = ctx, keepView = view;
    ctx = target;
    view = { scale: 1, ox: 0, oy: 0, dpr: 1, cssW: W, cssH: H, pxW: W, pxH: H };
    offscreen = true;
    try {
      replay(cmdIndex, cmdCount, textPtr, textLen);
    } finally {
      ctx = keepCtx;
      view = keepView;
      offscreen = false;
    }
  }

  // Logical pixels of a point in CSS pixels of the page (undoes the scale and the box's offset;
  // points beside or beyond the box come out below 0 or past 720 x 1280).
  function toLogical(clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    var dx = (clientX - r.left) * (view.pxW / Math.max(1, r.width));
    var dy = (clientY - r.top) * (view.pxH / Math.max(1, r.height));
    return [(dx - view.ox) / view.scale, (dy - view.oy) / view.scale];
  }

  // CSS pixels of a logical rectangle: [left, top, width, height].
  function toCss(x, y, w, h) {
    var r = canvas.getBoundingClientRect();
    var k = r.width / Math.max(1, view.pxW);
    return [r.left + (view.ox + x * view.scale) * k, r.top + (view.oy + y * view.scale) * k, w * view.scale * k,
      h * view.scale * k];
  }

  function init(el) {
    canvas = el;
    ctx = canvas.getContext("2d", { alpha: false });
    fit();
  }

  return {
    init: init,
    replay: replay,
    replayInto: replayInto,
    fit: fit,
    toLogical: toLogical,
    toCss: toCss,
    frames: function () { return frames; },
    argCounts: ARGS,
    texts: function () { keepTexts = true; return lastTexts.slice(); },
    setOnFit: function (fn) { onFit = fn; if (canvas && fn) fn(view); },
    view: view,
    W: W,
    H: H
  };
})();
