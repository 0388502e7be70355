// The save's guard. One browser profile has one save, but it may have the game open in several
// tabs, and each tab writes the whole save: the last writer would win and the other tab's progress
// would be lost. So one tab plays at a time. The first tab holds a Web Lock for as long as it
// plays; a second tab says the game is open elsewhere and offers to play here, which asks the first
// tab (over a BroadcastChannel) to save and stop, and starts once that tab has let go of the lock.
// Where Web Locks are missing (pages served without https), the tabs ask each other over the
// channel instead. Whatever the means, a tab that sees another tab write the save (the `storage`
// event) stops at once without saving. The guard also looks at the save before the game starts: an
// unreadable save is kept aside under its own key, and when the browser has no room for that copy
// the game does not start at all, so the save is never overwritten.
var MRSaveGuard = (function () {
  "use strict";
  var SAVE_KEY = "mergeroll.prefs";
  var LOCK = "mergeroll.play";
  var RESUME = "mergeroll.playHere"; // sessionStorage: this tab asked to play before it reloaded
  var DEPENDENCY = "mergeroll-save-guard";
  var ASK_MS = 300, GRACE_MS = 1000, STEAL_MS = 4000, LATE_MS = 1000, HANDOVER_MS = 1500;
  var state = "starting"; // starting, playing, elsewhere, waiting, handedOver, blocked
  var started = false;    // the game of this page has been allowed to run
  var releaseLock = null; // lets go of the held Web Lock
  var channel = null;
  var overlay = null;
  var onHandOver = null;  // saves and stops the running game (set by MRPage)
  var heardPlayer = false;
  var startedAt = 0, startedOn = null; // when this tab's game started, and on what save text
  var handedOver = null;   // the save the last player left when it stopped (its "released" word)
  var pendingStart = false; // this tab may play and waits for that word

  var TEXTS = {
    en: {
      elsewhere: "Merge Roll is open in another tab.",
      handedOver: "Merge Roll is now played in another tab.",
      waiting: "Waiting for the other tab to save\u2026",
      playHere: "Play here",
      blocked: "Your saved game cannot be read, and the browser has no room left to keep a copy of it. It is left as it is: free some space for this site, then reload.",
      download: "Download a copy",
      reload: "Reload"
    },
    zh: {
      elsewhere: "\u5408\u6210\u6eda\u6eda\u5df2\u5728\u53e6\u4e00\u4e2a\u6807\u7b7e\u9875\u4e2d\u6253\u5f00\u3002",
      handedOver: "\u5408\u6210\u6eda\u6eda\u73b0\u5728\u5728\u53e6\u4e00\u4e2a\u6807\u7b7e\u9875\u4e2d\u8fdb\u884c\u3002",
      waiting: "\u6b63\u5728\u7b49\u5f85\u53e6\u4e00\u4e2a\u6807\u7b7e\u9875\u4fdd\u5b58\u2026",
      playHere: "\u5728\u8fd9\u91cc\u73a9",
      blocked: "\u65e0\u6cd5\u8bfb\u53d6\u4f60\u7684\u5b58\u6863\uff0c\u6d4f\u89c8\u5668\u4e5f\u6ca1\u6709\u7a7a\u95f4\u4fdd\u5b58\u5b83\u7684\u526f\u672c\u3002\u5b58\u6863\u4fdd\u6301\u539f\u6837\uff1a\u8bf7\u4e3a\u672c\u7ad9\u817e\u51fa\u4e00\u4e9b\u7a7a\u95f4\uff0c\u7136\u540e\u91cd\u65b0\u52a0\u8f7d\u3002",
      download: "\u4e0b\u8f7d\u526f\u672c",
      reload: "\u91cd\u65b0\u52a0\u8f7d"
    }
  };

  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }

  // The player's language: the game's own setting when the save has one, else the browser's.
  function texts() {
    var lang = "";
    try {
      var saved = JSON.parse(storage().getItem(SAVE_KEY));
      if (saved && typeof saved.QIM_LANGUAGE === "string") lang = saved.QIM_LANGUAGE;
    } catch (e) { /* no readable save: the browser decides */ }
    if (!lang) lang = (navigator.language || "en").toLowerCase();
    return /^zh/.test(lang) ? TEXTS.zh : TEXTS.en;
  }

  // ---- what the player sees while this tab does not play -----------------------------------

  function button(label, onClick) {
    var b = document.createElement("button");
    b.textContent = label;
    b.style.cssText = "margin:14px 6px 0;padding:12px 22px;border:0;border-radius:12px;background:#ffd54a;" +
      "color:#22263a;font:700 17px system-ui,sans-serif;touch-action:manipulation;cursor:pointer";
    b.addEventListener("click", onClick);
    return b;
  }

  // Shows one message over the page, with its buttons ([label, handler] pairs).
  function show(id, message, buttons) {
    hide();
    overlay = document.createElement("div");
    overlay.id = "mergeroll-" + id;
    overlay.setAttribute("role", "dialog");
    overlay.style.cssText = "position:fixed;inset:0;display:flex;align-items:center;justify-content:center;" +
      "background:rgba(12,14,24,0.92);z-index:10;touch-action:manipulation";
    var card = document.createElement("div");
    card.style.cssText = "max-width:80%;padding:22px;border-radius:16px;background:#22263a;color:#fff;" +
      "text-align:center;font:500 17px system-ui,sans-serif;line-height:1.4";
    var p = document.createElement("p");
    p.style.margin = "0";
    p.textContent = message;
    card.appendChild(p);
    (buttons || []).forEach(function (b) { card.appendChild(button(b[0], b[1])); });
    overlay.appendChild(card);
    var put = function () { document.body.appendChild(overlay); };
    if (document.body) put(); else document.addEventListener("DOMContentLoaded", put);
    var loading = document.getElementById("loading");
    if (loading) loading.style.display = "none";
  }

  function hide() {
    if (overlay && overlay.parentNode) overlay.parentNode.removeChild(overlay);
    overlay = null;
  }

  function showElsewhere(handedOver) {
    var t = texts();
    show("elsewhere", handedOver ? t.handedOver : t.elsewhere, [[t.playHere, playHere]]);
  }

  // ---- the save before the game reads it ----------------------------------------------------

  // Readable means what the game's loader takes: a JSON object of texts, numbers and true/false.
  function readable(text) {
    try {
      var v = JSON.parse(text);
      if (!v || typeof v !== "object" || Array.isArray(v)) return false;
      for (var k in v) {
        var t = typeof v[k];
        if (t !== "string" && t !== "number" && t !== "boolean") return false;
      }
      return true;
    } catch (e) {
      return false;
    }
  }

  // True when the game may start on what is stored.
  function checkSave() {
    var st = storage();
    if (!st) return true; // the game says itself that nothing will be kept
    var text;
    try { text = st.getItem(SAVE_KEY); } catch (e) { return true; }
    if (text === null || readable(text)) return true;
    for (var n = 1; n <= 100; n++) {
      var aside = SAVE_KEY + ".corrupt-" + n;
      if (st.getItem(aside) !== null) continue;
      try {
        st.setItem(aside, text);
      } catch (e) {
        break; // no room for the copy
      }
      st.removeItem(SAVE_KEY);
      console.warn("Preferences in browser storage are unreadable; kept aside as " + aside + ", starting from defaults");
      return true;
    }
    console.warn("Preferences in browser storage are unreadable and cannot be kept aside; the game does not start, so they stay as they are");
    state = "blocked";
    var t = texts();
    show("blocked", t.blocked, [
      [t.download, function () {
        var a = document.createElement("a");
        a.href = URL.createObjectURL(new Blob([text], { type: "application/json" }));
        a.download = "mergeroll-save.json";
        document.body.appendChild(a);
        a.click();
        a.remove();
      }],
      [t.reload, function () { location.reload(); }]
    ]);
    return false;
  }

  // ---- playing, handing over, taking over ---------------------------------------------------

  // This tab has the right to play: start the game, or, if it played before and handed over,
  // reload so that it starts on what the other tab saved.
  function granted() {
    pendingStart = false;
    try { sessionStorage.removeItem(RESUME); } catch (e) { /* private mode */ }
    // Each tab sees other tabs' writes a little late: start on the save the last player handed
    // over, not on an older copy of it.
    if (handedOver !== null) {
      try {
        if (storage().getItem(SAVE_KEY) !== handedOver) storage().setItem(SAVE_KEY, handedOver);
      } catch (e) { /* the game reads what there is */ }
      handedOver = null;
    }
    if (started) {
      try { sessionStorage.setItem(RESUME, "1"); } catch (e) { /* the player taps once more */ }
      location.reload();
      return;
    }
    hide();
    state = "playing";
    if (!checkSave()) return;
    started = true;
    startedAt = Date.now();
    try { startedOn = storage().getItem(SAVE_KEY); } catch (e) { startedOn = null; }
    removeRunDependency(DEPENDENCY);
  }

  // The right to play has come to this tab. When another tab played until now, its last save may
  // still be on its way; wait a moment for the word that it has let go.
  function mayPlay() {
    if (handedOver === null && (state === "waiting" || state === "elsewhere")) {
      pendingStart = true;
      setTimeout(function () { if (pendingStart) granted(); }, HANDOVER_MS);
      return;
    }
    granted();
  }

  // Tells the other tabs that this one has stopped, with the save it leaves.
  function released() {
    var text = null;
    try { text = storage().getItem(SAVE_KEY); } catch (e) { /* nothing to hand over */ }
    if (channel) channel.postMessage({ type: "released", save: text });
  }

  // Another tab asked to play: save, stop for good and let go.
  function handOver(save) {
    if (state !== "playing") return;
    state = "handedOver";
    if (onHandOver) onHandOver(save);
    if (save) released();
    if (releaseLock) { releaseLock(); releaseLock = null; }
    showElsewhere(true);
  }

  var waitingFor = null; // aborts this tab's queued lock request

  // Asks for the lock; `take` runs once it is this tab's (the request waits in the queue until then).
  function requestLock(options) {
    var ctl = typeof AbortController === "function" ? new AbortController() : null;
    var o = { steal: !!options.steal };
    if (ctl && !o.steal) o.signal = ctl.signal;
    waitingFor = ctl;
    navigator.locks.request(LOCK, o, function (lock) {
      waitingFor = null;
      if (state === "playing" || state === "handedOver" || state === "blocked") return null;
      mayPlay();
      return new Promise(function (resolve) { releaseLock = resolve; });
    }).catch(lost);
  }

  function playHere() {
    state = "waiting";
    show("waiting", texts().waiting, []);
    if (channel) channel.postMessage({ type: "take-over" });
    if (navigator.locks) {
      if (!waitingFor) requestLock({});
      // A tab that does not answer (frozen, or an old page without this guard) loses its lock.
      setTimeout(function () {
        if (state !== "waiting") return;
        if (waitingFor) waitingFor.abort();
        requestLock({ steal: true });
      }, STEAL_MS);
    } else {
      setTimeout(function () { if (state === "waiting") granted(); }, STEAL_MS);
    }
  }

  // A lock request ended without the lock: this tab's own abort, or the lock was taken from this tab
  // while it played, and another tab plays now with what was saved.
  function lost(e) {
    if (e && e.name === "AbortError" && state === "playing") handOver(false);
  }

  function onMessage(e) {
    var m = e.data || {};
    if (m.type === "take-over") handOver(true);
    else if (m.type === "who-plays" && state === "playing") channel.postMessage({ type: "i-play" });
    else if (m.type === "i-play") heardPlayer = true;
    else if (m.type === "released" && state !== "playing" && typeof m.save === "string") {
      handedOver = m.save;
      if (pendingStart || (state === "waiting" && !navigator.locks)) granted();
    }
  }

  function onStorage(e) {
    // A write after a tab handed over means its save is no longer the latest.
    if (e.key === SAVE_KEY && state !== "playing" && e.newValue !== handedOver) handedOver = null;
    // The storage event comes only from other tabs: someone else writes the save while this tab
    // plays. Saving now would destroy what they wrote, so this tab stops without saving. Events
    // arrive a little late, so the last writes of the tab that played before this one (the save
    // this tab started on, and any just before it) are not taken for another player.
    if (e.key !== SAVE_KEY || state !== "playing" || !started) return;
    if (e.newValue === startedOn || Date.now() - startedAt < LATE_MS) return;
    console.warn("Another tab wrote the save; this tab stops so that it does not overwrite it");
    handOver(false);
  }

  function begin() {
    // The game must not start before this tab may play; run() waits for every run dependency.
    addRunDependency(DEPENDENCY);
    var resume = false;
    try { resume = sessionStorage.getItem(RESUME) === "1"; } catch (e) { /* private mode */ }
    var elsewhere = function () {
      if (state !== "starting") return;
      if (resume) playHere(); else { state = "elsewhere"; showElsewhere(false); }
    };
    if (navigator.locks) {
      // The request stays queued: a page reloaded in this tab may find its own old page still
      // letting go of the lock, and a second tab starts by itself once the first one closes.
      requestLock({});
      setTimeout(elsewhere, GRACE_MS);
    } else if (channel) {
      channel.postMessage({ type: "who-plays" });
      setTimeout(function () { if (!heardPlayer) granted(); else elsewhere(); }, ASK_MS);
    } else {
      granted();
    }
  }

  function init() {
    if (typeof BroadcastChannel === "function") {
      channel = new BroadcastChannel("mergeroll.tabs");
      channel.onmessage = onMessage;
    }
    window.addEventListener("storage", onStorage);
    // After this script, when the runtime's own start-up code has run but before the game can.
    Promise.resolve().then(begin);
    window.mergerollGuard = { state: function () { return state; } };
  }

  init();
  return {
    // Whether the game of this page may still touch the save.
    playing: function () { return state === "playing"; },
    // fn(save): stops the running game, after saving it when `save` is true.
    onHandOver: function (fn) { onHandOver = fn; },
    // The page is going away after its last save: the next tab may start on that save.
    leaving: function () { if (state === "playing" && started) released(); }
  };
})();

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
    // A tab that handed the game to another tab never saves again.
    if (!MRSaveGuard.playing()) return;
    if (!fg) MRInput.cancelActive();
    MRAudio.setSuspended(!fg);
    if (backend) Module["_mr_web_set_foreground"](backend, fg ? 1 : 0);
  }

  // Keys the game acts on, which the page must not act on too (Tab would move the browser's focus
  // off the canvas, Space scroll).
  var GAME_KEYS = { " ": 1, "Enter": 1, "Escape": 1, "Tab": 1 };

  // Where a browser gives no name for a key the game acts on (WebKitGTK reports Shift+Tab as
  // "Unidentified"), its physical key says which it is.
  var KEYS_BY_CODE = { "Tab": "Tab", "Escape": "Escape", "Enter": "Enter", "NumpadEnter": "Enter", "Space": " ",
    "ShiftLeft": "Shift", "ShiftRight": "Shift" };

  function keyName(e) {
    var key = typeof e.key === "string" ? e.key : "";
    if ((!key || key === "Unidentified") && typeof e.code === "string" && KEYS_BY_CODE[e.code]) return KEYS_BY_CODE[e.code];
    return key === "Unidentified" ? "" : key;
  }

  // Whether the game was last told that Shift is down.
  var shiftDown = false;

  function postKey(down, name) {
    if (name === "Shift") shiftDown = down;
    var n = lengthBytesUTF8(name) + 1;
    var p = _malloc(n);
    if (!p) return;
    try {
      stringToUTF8(name, p, n);
      Module["_mr_web_key"](backend, down ? 1 : 0, p);
    } finally {
      _free(p);
    }
  }

  // Keys go to the game by their web names; the browser keeps its own shortcuts. Typing in a box of
  // the page's own (the paste box of a save) is the box's.
  function sendKey(down, e) {
    var name = keyName(e);
    if (!backend || !name) return;
    var t = e.target;
    if (t && t.closest && t.closest("input, textarea, button, [role=dialog]")) return;
    if (GAME_KEYS[name] && !e.ctrlKey && !e.metaKey && !e.altKey && e.cancelable) e.preventDefault();
    if (down && e.repeat) return;
    // Shift as the key itself reports it: a Shift pressed or let go where the page did not see
    // it (another window) is set right before the key it changes.
    if (name !== "Shift" && typeof e.shiftKey === "boolean" && e.shiftKey !== shiftDown) postKey(e.shiftKey, "Shift");
    postKey(down, name);
  }

  // Keys let go while the page is not in focus never reach it: none is held any more.
  function forgetKeys() {
    if (backend && shiftDown) postKey(false, "Shift");
  }

  // Another tab plays now: save (unless that tab is already writing), then stop the game here.
  function handOver(save) {
    MRInput.cancelActive();
    MRAudio.setSuspended(true);
    if (backend && save) Module["_mr_web_set_foreground"](backend, 0);
    if (game) Module["pauseMainLoop"]();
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

  // The notch and home-bar strips of the window, in CSS pixels (zero where the device has none).
  var insetProbe = null;
  function safeInsets() {
    if (!insetProbe && document.body) {
      insetProbe = document.createElement("div");
      insetProbe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
        "padding-top:env(safe-area-inset-top,0px);padding-bottom:env(safe-area-inset-bottom,0px)";
      document.body.appendChild(insetProbe);
    }
    if (!insetProbe) return [0, 0];
    var cs = getComputedStyle(insetProbe);
    return [parseFloat(cs.paddingTop) || 0, parseFloat(cs.paddingBottom) || 0];
  }

  // Tells the game what of its logical plane the window shows, so it lays its rows out to the
  // window's edges and paints the whole window.
  var lastScreen = "";
  function sendScreen(v) {
    if (!backend || !v || !(v.scale > 0)) return;
    var s = v.scale, inset = safeInsets(), k = v.dpr / s;
    var left = -v.ox / s, top = -v.oy / s, right = (v.pxW - v.ox) / s, bottom = (v.pxH - v.oy) / s;
    var key = [left, top, right, bottom, inset[0], inset[1]].join(",");
    if (key === lastScreen) return;
    lastScreen = key;
    Module["_mr_web_set_screen"](backend, left, top, right, bottom, inset[0] * k, inset[1] * k);
  }

  function gestureWritesClipboard(kind, x, y) {
    return game !== 0 && Module["_mr_web_gesture_writes_clipboard"](game, kind, x, y) !== 0;
  }

  function init() {
    var canvas = Module["canvas"] || document.getElementById("canvas");
    MRCanvas.init(canvas);
    MRCanvas.setOnFit(sendScreen);
    MRInput.init(canvas);
    MRInput.onGesture(MRAudio.unlock);
    guardPage();
    window.addEventListener("resize", MRCanvas.fit);
    document.addEventListener("visibilitychange", function () { setForeground(document.visibilityState === "visible"); });
    window.addEventListener("pagehide", function () {
      setForeground(false);
      MRSaveGuard.leaving();
    });
    window.addEventListener("pageshow", function () { if (document.visibilityState === "visible") setForeground(true); });
    window.addEventListener("keydown", function (e) { sendKey(true, e); });
    // The copy button's click needs the clipboard opened inside the gesture that makes it.
    MRInput.onRelease(function (x, y) { if (gestureWritesClipboard(0, x, y)) MRShell.expectCopy(); });
    window.addEventListener("keydown", function (e) {
      if ((e.key === "Enter" || e.key === " ") && !e.repeat && gestureWritesClipboard(1, 0, 0)) MRShell.expectCopy();
    });
    window.addEventListener("keyup", function (e) { sendKey(false, e); });
    window.addEventListener("blur", forgetKeys);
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

  // Shows a screen or dialog by its name (benchmarks stack them); false when there is none.
  function showPanel(name) {
    if (!game) return false;
    var n = lengthBytesUTF8(name) + 1;
    var p = _malloc(n);
    try {
      stringToUTF8(name, p, n);
      return Module["_mr_web_show_panel"](game, p) !== 0;
    } finally {
      _free(p);
    }
  }

  // Milliseconds per frame of the game itself over a burst of `frames` frames run at once.
  function timeFrames(frames) {
    if (!game) return null;
    return Module["_mr_web_time_frames"](game, frames) / frames;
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

  // Draws the game's picture `name` fitted into w x h at the top left of the 2D context `target`
  // (a contact sheet of the game's own art); false for a name the game has no picture of.
  function drawArt(target, name, w, h) {
    if (!game) return false;
    var n = lengthBytesUTF8(name) + 1;
    var p = _malloc(n + 20);
    try {
      stringToUTF8(name, p, n);
      var out = (p + n + 3) & ~3;
      if (!Module["_mr_web_draw_art"](game, p, w, h, out)) return false;
      var u = out >> 2;
      MRCanvas.replayInto(target, HEAPU32[u], HEAPU32[u + 1], HEAPU32[u + 2], HEAPU32[u + 3]);
      return true;
    } finally {
      _free(p);
    }
  }

  // Called by the web backend when it is made, before the game exists.
  function attachBackend(b) {
    backend = b;
    sendScreen(MRCanvas.view);
  }

  // Called by the game once it exists, just before its frame loop starts.
  function attach(g) {
    game = g;
    MROnline.start(g);
    window.mergeroll = {
      dump: dump,
      widgetRect: widgetRect,
      showPanel: showPanel,
      timeFrames: timeFrames,
      frames: MRCanvas.frames,
      texts: MRCanvas.texts,
      presses: MRInput.presses,
      inputStats: inputStats,
      drawArt: drawArt,
      audio: MRAudio.state,
      online: MROnline,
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
  MRSaveGuard.onHandOver(handOver);
  return { attach: attach, attachBackend: attachBackend, frameShown: frameShown };
})();
