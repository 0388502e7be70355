// The page around the game: canvas and input set-up, a page that never scrolls, zooms or selects
// under a finger, foreground changes (which save) and keys reported to the web backend
// (src/platform/web/WebBackend.cpp), audio unlock on the first gesture, and the read-only hooks
// the browser tests use (window.mergeroll).
var MRPage = (function () {
  "use strict";
  var game = 0; // address of the game object in the WebAssembly heap (the test hooks)
  var backend = 0; // address of the web backend (visibility and keys)
  var shown = false;

  function setForeground(fg) {
    if (!fg) MRInput.cancelActive();
    MRAudio.setSuspended(!fg);
    if (backend) Module["_mr_web_set_foreground"](backend, fg ? 1 : 0);
  }

  // Keys go to the game by their web names; the browser keeps its own shortcuts.
  function sendKey(down, e) {
    if (!backend || (down && e.repeat) || typeof e.key !== "string" || !e.key) return;
    var n = lengthBytesUTF8(e.key) + 1;
    var p = _malloc(n);
    if (!p) return;
    try {
      stringToUTF8(e.key, p, n);
      Module["_mr_web_key"](backend, down ? 1 : 0, p);
    } finally {
      _free(p);
    }
  }

  function noDefault(e) { if (e.cancelable) e.preventDefault(); }

  function guardPage() {
    // Pinch, double-tap zoom, pull-to-refresh, text selection and the long-press menu.
    document.addEventListener("touchmove", noDefault, { passive: false });
    document.addEventListener("touchstart", function (e) { if (e.touches.length > 1) noDefault(e); }, { passive: false });
    document.addEventListener("gesturestart", noDefault, { passive: false });
    document.addEventListener("gesturechange", noDefault, { passive: false });
    document.addEventListener("dblclick", noDefault, { passive: false });
    document.addEventListener("contextmenu", noDefault);
    document.addEventListener("selectstart", noDefault);
    window.addEventListener("wheel", function (e) { if (e.ctrlKey) noDefault(e); }, { passive: false });
  }

  function init() {
    var canvas = Module["canvas"] || document.getElementById("canvas");
    MRCanvas.init(canvas);
    MRInput.init(canvas);
    MRInput.onGesture(MRAudio.unlock);
    guardPage();
    window.addEventListener("resize", MRCanvas.fit);
    document.addEventListener("visibilitychange", function () { setForeground(document.visibilityState === "visible"); });
    window.addEventListener("pagehide", function () { setForeground(false); });
    window.addEventListener("pageshow", function () { if (document.visibilityState === "visible") setForeground(true); });
    window.addEventListener("keydown", function (e) { sendKey(true, e); });
    window.addEventListener("keyup", function (e) { sendKey(false, e); });
  }

  function dump() {
    if (!game) return null;
    return JSON.parse(UTF8ToString(Module["_mr_web_dump"](game)));
  }

  // The CSS-pixel rectangle of a visible button (by its handler's name) or widget (by its name),
  // so a test can press there with real pointer events; null when there is none.
  function widgetRect(name) {
    if (!game) return null;
    var n = lengthBytesUTF8(name) + 1;
    var p = _malloc(n + 16);
    try {
      stringToUTF8(name, p, n);
      var out = (p + n + 3) & ~3;
      if (!Module["_mr_web_tap_target"](game, p, out)) return null;
      var f = out >> 2;
      var r = MRCanvas.toCss(HEAPF32[f], HEAPF32[f + 1], HEAPF32[f + 2], HEAPF32[f + 3]);
      return { x: r[0], y: r[1], width: r[2], height: r[3], cx: r[0] + r[2] / 2, cy: r[1] + r[3] / 2 };
    } finally {
      _free(p);
    }
  }

  // Pointer events the game received (count, type 0 down 1 move 2 up 3 cancel, logical x and y),
  // and keys (count, the last one's type 0 down 1 up, and its name).
  function inputStats() {
    if (!game) return null;
    var p = _malloc(24);
    try {
      Module["_mr_web_input_stats"](game, p);
      var f = p >> 2;
      return { count: HEAPF32[f], type: HEAPF32[f + 1], x: HEAPF32[f + 2], y: HEAPF32[f + 3],
        keys: HEAPF32[f + 4], keyType: HEAPF32[f + 5], key: UTF8ToString(Module["_mr_web_last_key"](game)) };
    } finally {
      _free(p);
    }
  }

  // Called by the web backend when it is made, before the game exists.
  function attachBackend(b) {
    backend = b;
  }

  // Called by the game once it exists, just before its frame loop starts.
  function attach(g) {
    game = g;
    window.mergeroll = {
      dump: dump,
      widgetRect: widgetRect,
      frames: MRCanvas.frames,
      texts: MRCanvas.texts,
      presses: MRInput.presses,
      inputStats: inputStats,
      audio: MRAudio.state,
      view: function () { return JSON.parse(JSON.stringify(MRCanvas.view)); }
    };
  }

  // Hides the loading picture once the first frame is on the canvas.
  function frameShown() {
    if (shown) return;
    shown = true;
    var l = document.getElementById("loading");
    if (l) l.remove();
    if (window.performance && performance.mark) performance.mark("mergeroll-first-frame");
  }

  init();
  return { attach: attach, attachBackend: attachBackend, frameShown: frameShown };
})();
