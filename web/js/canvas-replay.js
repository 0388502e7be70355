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
  var ARGS = [-1, 0, 0, 2, 2, 1, 1, 4, 4, 1, 0, 2, 2, 4, 6, 6, 7, 4, 5, 0, 0, 0, 4, 8, 12, 12, 0, 7, 8, 1, 6, 4,
    5, 0, 1, 1];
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
  // The pictures the game keeps (PictureBegin ... PictureEnd), by id: the rectangle they cover in
  // their own space, their commands (to render them again when the screen's scale changes), their
  // texts, and the bitmap they were rendered into at `scale` device pixels per logical pixel.
  var pictures = new Map();
  var pictureStats = { rendered: 0, shown: 0, copied: 0 };
  // Drawing a list off screen (replayInto) rather than the screen.
  var offscreen = false;
  // The last frame drawn on the screen, its commands and texts as they were: a frame that would
  // draw exactly the same (a dialog standing open, a board at rest) is not drawn again, the canvas
  // still shows it, and the rasteriser has nothing to do. `shown` turns false whenever the canvas
  // may no longer show that frame (a new size clears it; a lost context).
  var last = { cmds: new Float32Array(0), n: -1, text: new Uint8Array(0), textLen: -1, shown: false, texts: false };
  var stills = 0;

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

  // Bytes handed to one String.fromCharCode call at most: an engine caps a call's argument count
  // (Chromium throws past about 110,000), and one throw here would end the frame loop.
  var CHARS_PER_CALL = 8192;

  // One character per byte.
  function bytesToChars(u8, a, b) {
    if (b - a <= CHARS_PER_CALL) return String.fromCharCode.apply(null, u8.subarray(a, b));
    var parts = [];
    for (var i = a; i < b; i += CHARS_PER_CALL) {
      parts.push(String.fromCharCode.apply(null, u8.subarray(i, Math.min(b, i + CHARS_PER_CALL))));
    }
    return parts.join("");
  }

  function text(u8, base, off, len) {
    var a = base + off, b = a + len;
    // Most labels are ASCII digits and words: skip the decoder for them.
    var ascii = true;
    for (var i = a; i < b; i++) if (u8[i] > 127) { ascii = false; break; }
    if (ascii) return bytesToChars(u8, a, b);
    if (decoder) return decoder.decode(u8.subarray(a, b));
    try {
      return decodeURIComponent(escape(bytesToChars(u8, a, b)));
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
  // changed. A new scale leaves the kept pictures to be rendered again as they are next shown.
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
    last.shown = false;
    fontCache.clear();
    if (onFit) onFit(view);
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

  function newBitmap(w, h) {
    if (typeof OffscreenCanvas === "function") return new OffscreenCanvas(w, h);
    var b = document.createElement("canvas");
    b.width = w;
    b.height = h;
    return b;
  }

  // Renders a kept picture into its bitmap at the screen's current scale. Setting the bitmap's size
  // clears it and resets its context to the defaults the picture's commands start from.
  function render(p) {
    var k = view.scale;
    p.scale = k;
    if (!(p.w > 0 && p.h > 0)) return;
    var pw = Math.max(1, Math.ceil(p.w * k)), ph = Math.max(1, Math.ceil(p.h * k));
    if (!p.bitmap) p.bitmap = newBitmap(pw, ph);
    p.bitmap.width = pw;
    p.bitmap.height = ph;
    var g = p.bitmap.getContext("2d");
    g.lineJoin = "round";
    g.textBaseline = "middle";
    g.setTransform(k, 0, 0, k, -p.x * k, -p.y * k);
    run(g, p.body, 0, p.body.length, null, 0, 0, p.strings, k, -p.x * k, -p.y * k, false);
    pictureStats.rendered++;
  }

  // PictureBegin at f[start - 1]: keeps the picture whose commands run from `start` to the
  // PictureEnd at `stop`, with its texts taken out of the frame's text buffer, and renders it.
  function keep(id, x, y, w, h, f, start, stop, u8, textPtr, textLen) {
    var old = pictures.get(id);
    var p = { x: x, y: y, w: w, h: h, body: f.slice(start, stop), strings: [], fills: [], bitmap: old ? old.bitmap : null,
      scale: 0 };
    var b = p.body;
    for (var i = 0; i < b.length;) {
      var op = b[i] | 0, n = ARGS[op];
      if (op === 23 || op === 28) {
        var off = b[i + 1] | 0, len = b[i + 2] | 0;
        var str = off >= 0 && len > 0 && off + len <= textLen ? text(u8, textPtr, off, len) : "";
        if (op === 23) p.fills.push(str);
        b[i + 1] = p.strings.length;
        b[i + 2] = -1; // the text is the picture's own, by index
        p.strings.push(str);
      }
      i += 1 + n;
    }
    pictures.set(id, p);
    render(p);
  }

  // Shows a kept picture under the transform (a b c d e f, logical) the game has set, whatever
  // the context's own transform is (the caller sets it again). Unturned and unscaled, its bitmap
  // is copied pixel for pixel, the cheapest thing a rasteriser does; otherwise it is drawn
  // through the transform.
  function show(c, id, ta, tb, tc, td, te, tf) {
    var p = pictures.get(id);
    if (!p) { warnOp(34, -id); return; }
    if (keepTexts) for (var i = 0; i < p.fills.length; i++) texts.push(p.fills[i]);
    if (!(p.w > 0 && p.h > 0)) return;
    var s = view.scale;
    pictureStats.shown++;
    if (window.__mrPicturesInLine) {
      // Drawn from its own commands where it stands, as if it were not kept (tests that look at
      // every text the screen draws set this before the page loads).
      c.save();
      c.fillStyle = "#000"; c.strokeStyle = "#000"; c.lineWidth = 1; c.lineCap = "butt"; c.lineJoin = "round";
      c.shadowBlur = 0; c.shadowOffsetX = 0; c.shadowOffsetY = 0; c.shadowColor = "rgba(0,0,0,0)";
      c.textBaseline = "middle";
      c.beginPath();
      run(c, p.body, 0, p.body.length, null, 0, 0, p.strings, s, view.ox, view.oy, false, [ta, tb, tc, td, te, tf]);
      c.restore();
      return;
    }
    if (p.scale !== view.scale) render(p);
    if (Math.abs(tb) < 1e-6 && Math.abs(tc) < 1e-6 && Math.abs(ta - 1) < 1e-5 && Math.abs(td - 1) < 1e-5) {
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.drawImage(p.bitmap, Math.round(s * (te + p.x) + view.ox), Math.round(s * (tf + p.y) + view.oy));
      pictureStats.copied++;
    } else {
      c.setTransform(s * ta, s * tb, s * tc, s * td, s * te + view.ox, s * tf + view.oy);
      c.drawImage(p.bitmap, p.x, p.y, p.bitmap.width / p.scale, p.bitmap.height / p.scale);
    }
  }

  function drop(id) {
    var p = pictures.get(id);
    if (!p) return;
    if (p.bitmap) { p.bitmap.width = 0; p.bitmap.height = 0; }
    pictures.delete(id);
  }

  // Whether the frame is the one the screen shows already, command for command and byte for byte.
  function sameAsShown(f, cmdIndex, cmdCount, u8, textPtr, textLen) {
    if (!last.shown || cmdCount !== last.n || textLen !== last.textLen) return false;
    // A frame read for its texts is drawn at least once with them kept.
    if (keepTexts && !last.texts) return false;
    var c = last.cmds;
    for (var i = 0; i < cmdCount; i++) if (f[cmdIndex + i] !== c[i]) return false;
    var t = last.text;
    for (var j = 0; j < textLen; j++) if (u8[textPtr + j] !== t[j]) return false;
    return true;
  }

  function remember(f, cmdIndex, cmdCount, u8, textPtr, textLen) {
    if (last.cmds.length < cmdCount) last.cmds = new Float32Array(Math.max(cmdCount, last.cmds.length * 2));
    if (last.text.length < textLen) last.text = new Uint8Array(Math.max(textLen, last.text.length * 2));
    last.cmds.set(f.subarray(cmdIndex, cmdIndex + cmdCount));
    last.text.set(u8.subarray(textPtr, textPtr + textLen));
    last.n = cmdCount;
    last.textLen = textLen;
    last.texts = keepTexts;
    last.shown = true;
  }

  // Replays the frame: cmdIndex/cmdCount in floats of HEAPF32, textPtr/textLen in bytes of HEAPU8.
  function replay(cmdIndex, cmdCount, textPtr, textLen) {
    if (!ctx) return;
    if (!offscreen) {
      fit();
      if (!window.__mrPicturesInLine && sameAsShown(HEAPF32, cmdIndex, cmdCount, HEAPU8, textPtr, textLen)) {
        frames++;
        stills++;
        return;
      }
    }
    var c = ctx, s = view.scale;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.shadowBlur = 0; c.shadowOffsetX = 0; c.shadowOffsetY = 0; c.shadowColor = "rgba(0,0,0,0)";
    // No fill of its own: every frame of the game starts by clearing the whole window (Clear),
    // and a software rasteriser pays for every full-screen fill.
    c.save();
    c.setTransform(s, 0, 0, s, view.ox, view.oy);
    // The whole window: the game paints past its 720 x 1280 box to the window's edges.
    var vx = -view.ox / s, vy = -view.oy / s, vw = view.pxW / s, vh = view.pxH / s;
    c.beginPath();
    c.rect(vx, vy, vw, vh);
    c.clip();
    c.beginPath();
    c.fillStyle = "#000"; c.strokeStyle = "#000"; c.lineWidth = 1; c.lineCap = "butt"; c.lineJoin = "round";
    c.textBaseline = "middle";
    texts = [];
    run(c, HEAPF32, cmdIndex, cmdIndex + cmdCount, HEAPU8, textPtr, textLen, null, s, view.ox, view.oy, true);
    c.restore();
    if (offscreen) return;
    frames++;
    if (keepTexts) lastTexts = texts;
    remember(HEAPF32, cmdIndex, cmdCount, HEAPU8, textPtr, textLen);
  }

  // Replays a list into another 2D context the game's logical size (the share picture): no
  // letterbox, one pixel per logical pixel, and the screen's own state left as it was. The list
  // stands on its own: the pictures it records are kept for this replay only, apart from the
  // screen's (its ids are its own).
  function replayInto(target, cmdIndex, cmdCount, textPtr, textLen) {
    var keepCtx = ctx, keepView = view, keepPictures = pictures;
    ctx = target;
    view = { scale: 1, ox: 0, oy: 0, dpr: 1, cssW: W, cssH: H, pxW: W, pxH: H };
    pictures = new Map();
    offscreen = true;
    try {
      replay(cmdIndex, cmdCount, textPtr, textLen);
    } finally {
      pictures.forEach(function (p, id) { drop(id); });
      ctx = keepCtx;
      view = keepView;
      pictures = keepPictures;
      offscreen = false;
    }
  }

  // Draws commands f[i, end) on context c, whose logical pixels are bs device pixels, offset by
  // (bx, by): the screen for the frame, a bitmap for a picture. Texts are bytes of u8 at textPtr,
  // or a picture's own strings. Only the list itself keeps and shows pictures, not a picture's body.
  function run(c, f, i, end, u8, textPtr, textLen, strings, bs, bx, by, frame, start) {
    // The game's own save/restore depth: a stray Restore never pops the screen transform above.
    var depth = 0, curFont = "";
    // The game's transform, mirrored for pictures shown pixel for pixel.
    var ta = 1, tb = 0, tc = 0, td = 1, te = 0, tf = 0, saved = [];
    // Drawn in place rather than into a bitmap: from the transform it is shown under.
    if (start) {
      ta = start[0]; tb = start[1]; tc = start[2]; td = start[3]; te = start[4]; tf = start[5];
      c.setTransform(bs * ta, bs * tb, bs * tc, bs * td, bs * te + bx, bs * tf + by);
    }
    // The current path when it is one rectangle (the clip of a scroll view): clipped to whole
    // device pixels, which costs a rasteriser next to nothing, where a clip edge inside a pixel
    // makes every later draw blend through a coverage mask.
    var rect = null, rectOnly = false;
    // The context's transform is not the mirrored one after a picture was shown; set again when
    // something draws.
    var stale = false;
    while (i < end) {
      var op = f[i] | 0;
      var n = op > 0 && op < ARGS.length ? ARGS[op] : -1;
      if (n < 0 || i + 1 + n > end) { warnOp(op, i); break; }
      var a = i + 1;
      // Save, SetTransform or Translate, [Alpha], PictureDraw, Restore: one picture placed (a
      // widget, a tile). Shown without the save and restore, which would leave all as it was.
      var placed = op === 1 && frame ? f[a] | 0 : 0;
      if ((placed === 30 || placed === 3) && a + 1 + ARGS[placed] < end) {
        var at = a + 1 + ARGS[placed], alpha = 1;
        if ((f[at] | 0) === 6) { alpha = f[at + 1]; at += 2; }
        if (at + 2 < end && (f[at] | 0) === 34 && (f[at + 2] | 0) === 2) {
          var ga = c.globalAlpha;
          if (alpha !== 1) c.globalAlpha = Math.max(0, Math.min(1, ga * alpha));
          if (placed === 30) show(c, f[at + 1] | 0, f[a + 1], f[a + 2], f[a + 3], f[a + 4], f[a + 5], f[a + 6]);
          else show(c, f[at + 1] | 0, ta, tb, tc, td, te + ta * f[a + 1] + tc * f[a + 2], tf + tb * f[a + 1] + td * f[a + 2]);
          if (alpha !== 1) c.globalAlpha = ga;
          stale = true;
          i = at + 3;
          continue;
        }
      }
      if (stale) { c.setTransform(bs * ta, bs * tb, bs * tc, bs * td, bs * te + bx, bs * tf + by); stale = false; }
      switch (op) {
        case 1: c.save(); depth++; saved.push(ta, tb, tc, td, te, tf); break;
        case 2:
          if (depth > 0) {
            c.restore(); depth--; curFont = "";
            tf = saved.pop(); te = saved.pop(); td = saved.pop(); tc = saved.pop(); tb = saved.pop(); ta = saved.pop();
          }
          break;
        case 3: c.translate(f[a], f[a + 1]); te += ta * f[a] + tc * f[a + 1]; tf += tb * f[a] + td * f[a + 1]; break;
        case 4: c.scale(f[a], f[a + 1]); ta *= f[a]; tb *= f[a]; tc *= f[a + 1]; td *= f[a + 1]; break;
        case 5: {
          c.rotate(f[a]);
          var cs = Math.cos(f[a]), sn = Math.sin(f[a]), pa = ta, pb = tb;
          ta = pa * cs + tc * sn; tb = pb * cs + td * sn; tc = tc * cs - pa * sn; td = td * cs - pb * sn;
          break;
        }
        case 6: c.globalAlpha = Math.max(0, Math.min(1, c.globalAlpha * f[a])); break;
        case 7: c.fillStyle = color(f[a], f[a + 1], f[a + 2], f[a + 3]); break;
        case 8: c.strokeStyle = color(f[a], f[a + 1], f[a + 2], f[a + 3]); break;
        case 9: c.lineWidth = f[a]; break;
        case 10: c.beginPath(); rect = null; rectOnly = true; break;
        case 11: c.moveTo(f[a], f[a + 1]); rectOnly = false; break;
        case 12: c.lineTo(f[a], f[a + 1]); rectOnly = false; break;
        case 13: c.quadraticCurveTo(f[a], f[a + 1], f[a + 2], f[a + 3]); rectOnly = false; break;
        case 14: c.bezierCurveTo(f[a], f[a + 1], f[a + 2], f[a + 3], f[a + 4], f[a + 5]); rectOnly = false; break;
        case 15: c.arc(f[a], f[a + 1], Math.max(0, f[a + 2]), f[a + 3], f[a + 4], f[a + 5] !== 0); rectOnly = false; break;
        case 16:
          c.ellipse(f[a], f[a + 1], Math.max(0, f[a + 2]), Math.max(0, f[a + 3]), f[a + 4], f[a + 5], f[a + 6]);
          rectOnly = false;
          break;
        case 17:
          c.rect(f[a], f[a + 1], f[a + 2], f[a + 3]);
          if (rectOnly && !rect) rect = [f[a], f[a + 1], f[a + 2], f[a + 3]]; else rectOnly = false;
          break;
        case 18: roundRectPath(c, f[a], f[a + 1], f[a + 2], f[a + 3], f[a + 4]); rectOnly = false; break;
        case 19: c.closePath(); break;
        case 20: c.fill(); break;
        case 21: c.stroke(); break;
        case 22: c.fillRect(f[a], f[a + 1], f[a + 2], f[a + 3]); break;
        case 23:
        case 28: {
          var off = f[a] | 0, len = f[a + 1] | 0, str;
          if (len === -1 && strings) str = strings[off];
          else if (off < 0 || len <= 0 || off + len > textLen) break;
          else str = text(u8, textPtr, off, len);
          if (keepTexts && frame && op === 23) texts.push(str);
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
        case 26:
          if (rectOnly && rect && Math.abs(tb) < 1e-6 && Math.abs(tc) < 1e-6) {
            var x0 = Math.round(bs * (ta * rect[0] + te) + bx), x1 = Math.round(bs * (ta * (rect[0] + rect[2]) + te) + bx);
            var y0 = Math.round(bs * (td * rect[1] + tf) + by), y1 = Math.round(bs * (td * (rect[1] + rect[3]) + tf) + by);
            c.setTransform(1, 0, 0, 1, 0, 0);
            c.beginPath();
            c.rect(Math.min(x0, x1), Math.min(y0, y1), Math.abs(x1 - x0), Math.abs(y1 - y0));
            c.clip();
            c.setTransform(bs * ta, bs * tb, bs * tc, bs * td, bs * te + bx, bs * tf + by);
            c.beginPath(); // the path as the game left it
            c.rect(rect[0], rect[1], rect[2], rect[3]);
          } else {
            c.clip();
          }
          break;
        case 27:
          // Shadows ignore the canvas transform, so they are scaled to device pixels here.
          if (f[a] <= 0 && f[a + 1] === 0 && f[a + 2] === 0) {
            c.shadowBlur = 0; c.shadowOffsetX = 0; c.shadowOffsetY = 0; c.shadowColor = "rgba(0,0,0,0)";
          } else {
            c.shadowBlur = Math.max(0, f[a]) * bs;
            c.shadowOffsetX = f[a + 1] * bs;
            c.shadowOffsetY = f[a + 2] * bs;
            c.shadowColor = color(f[a + 3], f[a + 4], f[a + 5], f[a + 6]);
          }
          break;
        case 29: c.lineCap = CAPS[f[a] | 0] || "butt"; break;
        case 30:
          ta = f[a]; tb = f[a + 1]; tc = f[a + 2]; td = f[a + 3]; te = f[a + 4]; tf = f[a + 5];
          c.setTransform(bs * ta, bs * tb, bs * tc, bs * td, bs * te + bx, bs * tf + by);
          break;
        case 31: {
          var keepT = c.getTransform(), ga = c.globalAlpha, fs = c.fillStyle;
          c.setTransform(bs, 0, 0, bs, bx, by);
          c.globalAlpha = 1;
          c.fillStyle = color(f[a], f[a + 1], f[a + 2], f[a + 3]);
          // The whole window around the box (the box itself off screen: one pixel per logical one).
          c.fillRect(-bx / bs, -by / bs, view.pxW / bs, view.pxH / bs);
          c.setTransform(keepT);
          c.globalAlpha = ga;
          c.fillStyle = fs;
          break;
        }
        case 32: {
          // The picture's commands run to its PictureEnd: kept and rendered now, not drawn here.
          var stop = a + n;
          while (stop < end && (f[stop] | 0) !== 33) {
            var k = ARGS[f[stop] | 0];
            if (!(k >= 0)) break;
            stop += 1 + k;
          }
          if (stop >= end || (f[stop] | 0) !== 33) { warnOp(op, i); i = end; continue; }
          if (frame) keep(f[a] | 0, f[a + 1], f[a + 2], f[a + 3], f[a + 4], f, a + n, stop, u8, textPtr, textLen);
          n = stop - a; // on to the PictureEnd
          break;
        }
        case 33: break;
        case 34: if (frame) { show(c, f[a] | 0, ta, tb, tc, td, te, tf); stale = true; } break;
        case 35: if (frame) drop(f[a] | 0); break;
      }
      i = a + n;
    }
    if (stale) c.setTransform(bs * ta, bs * tb, bs * tc, bs * td, bs * te + bx, bs * tf + by);
    while (depth-- > 0) c.restore();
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
    // A context the browser took away and gave back is blank: the next frame is drawn whole.
    if (canvas.addEventListener) canvas.addEventListener("contextrestored", function () { last.shown = false; });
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
    // Kept pictures now, how many were rendered and shown so far, and the frames left undrawn because
    // the screen showed them already (tests and benchmarks).
    pictures: function () {
      var pixels = 0;
      pictures.forEach(function (p) { if (p.bitmap) pixels += p.bitmap.width * p.bitmap.height; });
      return { kept: pictures.size, pixels: pixels, rendered: pictureStats.rendered, shown: pictureStats.shown,
        copied: pictureStats.copied, stills: stills };
    },
    texts: function () { keepTexts = true; return lastTexts.slice(); },
    setOnFit: function (fn) { onFit = fn; if (canvas && fn) fn(view); },
    view: view,
    // The game's lettering, for the few boxes the page draws itself.
    fontStack: FONT_STACK,
    W: W,
    H: H
  };
})();
