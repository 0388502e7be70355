// The app around the game (src/platform/web/WebAppShell.cpp): the clipboard and files for the
// player's own copy of the save, the box a save is pasted into, the browser's promise to keep the
// save, the service worker's new builds, and the install prompt. Whatever the player pastes or
// picks goes back to the game as text and nowhere else: the game checks it and writes it through
// its own store.
var MRShell = (function () {
  "use strict";
  var owner = 0;          // the game's shell object, for the answers
  var PROTECTION = { unknown: 0, protected: 1, notProtected: 2, unsupported: 3 };
  var protection = PROTECTION.unknown;
  var updateReady = false;
  var applying = false;
  var registration = null;
  var installEvent = null; // the browser's deferred install prompt
  var box = null;          // the paste box while it is open
  var UPDATE_CHECK_MS = 30 * 60 * 1000;
  var RECEIVED_WAIT_MS = 5000;

  function answerText(text) {
    if (!owner) return;
    if (text === null) {
      Module["_mr_web_shell_text"](owner, 0);
      return;
    }
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    if (!p) return;
    try {
      stringToUTF8(text, p, n);
      Module["_mr_web_shell_text"](owner, p);
    } finally {
      _free(p);
    }
  }

  // ---- the clipboard and files ----------------------------------------------------------------

  // A clipboard write asked for inside the player's gesture and filled in later. Some browsers
  // (WebKit) allow a write only inside the gesture's own event handler, while the game acts on a
  // tap in its next frame: the page opens the write as the finger lifts on the copy button and the
  // game's copy fills it. A write the game does not fill within a few frames is dropped.
  var pendingCopy = null; // { fill(text), drop(), written: promise of true/false, framesLeft }
  var COPY_WAIT_FRAMES = 3;

  function expectCopy() {
    if (pendingCopy) pendingCopy.drop();
    pendingCopy = null;
    if (typeof ClipboardItem === "undefined" || !navigator.clipboard || !navigator.clipboard.write) return;
    var fill, drop;
    var blob = new Promise(function (resolve, reject) {
      fill = function (text) { resolve(new Blob([text], { type: "text/plain" })); };
      drop = function () { reject(new Error("nothing to copy")); };
    });
    blob.catch(function () { /* a dropped write is no error */ });
    var written;
    try {
      written = navigator.clipboard.write([new ClipboardItem({ "text/plain": blob })])
        .then(function () { return true; }, function () { return false; });
    } catch (e) {
      return; // the copy then tries the plain way
    }
    pendingCopy = { fill: fill, drop: drop, written: written, framesLeft: COPY_WAIT_FRAMES };
  }

  // Called for every frame the page shows.
  function frameShown() {
    if (pendingCopy && --pendingCopy.framesLeft < 0) {
      pendingCopy.drop();
      pendingCopy = null;
    }
  }

  function writeText(text) {
    try {
      if (navigator.clipboard && navigator.clipboard.writeText) {
        return navigator.clipboard.writeText(text).then(function () { return true; }, function () { return false; });
      }
    } catch (e) { /* refused below */ }
    return Promise.resolve(false);
  }

  function copyText(text) {
    var done = function (ok) { if (owner) Module["_mr_web_shell_copied"](owner, ok ? 1 : 0); };
    var open = pendingCopy;
    pendingCopy = null;
    if (!open) {
      writeText(text).then(done);
      return;
    }
    open.fill(text);
    // A browser that took the write open but then refused it may still take the plain one.
    open.written.then(function (ok) { return ok || writeText(text); }).then(done);
  }

  function downloadText(text, name) {
    var a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
    a.download = name;
    a.style.display = "none";
    document.body.appendChild(a);
    a.click();
    setTimeout(function () { URL.revokeObjectURL(a.href); a.remove(); }, 0);
  }

  // ---- the paste box ---------------------------------------------------------------------------

  function closeBox(text) {
    if (!box) return;
    box.remove();
    box = null;
    answerText(text);
  }

  // The box wears the game's dialog: its lettering, the purple-rimmed cream card with the title
  // bar, and candy buttons (src/gfx/ArtInterface.cpp), so it reads as part of the game and not as a
  // page laid over it. It stays a page form: a real text field, buttons a keyboard and a finger press.
  var BOX_CSS =
    "#mergeroll-load-save{position:fixed;inset:0;display:flex;align-items:center;justify-content:center;" +
      "background:rgba(12,8,30,0.6);z-index:20}" +
    "#mergeroll-load-save .mr-card{width:min(86vw,480px);max-height:92vh;overflow:auto;box-sizing:border-box;" +
      "border:4px solid #5b3fa8;border-radius:18px;background:linear-gradient(#fff9f0,#ffe9c9);" +
      "box-shadow:0 9px 9px rgba(0,0,0,0.47);color:#4a2c8a;text-align:center;padding:0 0 16px;" +
      "font-weight:500;font-size:16px}" +
    "#mergeroll-load-save h2{margin:0;padding:12px 16px;border-radius:14px 14px 0 0;color:#fff;" +
      "background:linear-gradient(#9671ff,#7045e6);font-size:22px;font-weight:700;" +
      "text-shadow:-2px 0 #3c1e82,2px 0 #3c1e82,0 -2px #3c1e82,0 2px #3c1e82,0 3px 2px rgba(0,0,0,0.3)}" +
    "#mergeroll-load-save p{margin:12px 16px 10px;line-height:1.3}" +
    "#mergeroll-load-save textarea{display:block;width:calc(100% - 32px);margin:0 16px;box-sizing:border-box;" +
      "font-family:inherit;font-size:13px;line-height:1.35;font-weight:500;color:#2b1b6f;background:#fff;border:2px solid #b9a6e8;" +
      "border-radius:10px;padding:8px;resize:vertical;user-select:text;-webkit-user-select:text}" +
    "#mergeroll-load-save textarea:focus{outline:none;border-color:#7c4dff}" +
    "#mergeroll-load-save button{margin:12px 6px 0;padding:10px 18px 12px;min-height:44px;min-width:96px;" +
      "border:2px solid var(--edge);border-radius:14px;cursor:pointer;font:inherit;font-size:17px;font-weight:700;" +
      "color:#fff;background:linear-gradient(var(--top),var(--bottom));box-shadow:0 4px 0 var(--edge);" +
      "text-shadow:-1px 0 var(--edge),1px 0 var(--edge),0 -1px var(--edge),0 1px var(--edge);" +
      "touch-action:manipulation;-webkit-tap-highlight-color:transparent}" +
    "#mergeroll-load-save button:active{transform:translateY(3px);box-shadow:0 1px 0 var(--edge)}" +
    "#mergeroll-load-save button:focus-visible{outline:3px solid #ffae1a;outline-offset:3px}" +
    "#mergeroll-load-save .mr-blue{--top:#7fd4ff;--bottom:#2a8cf0;--edge:#1753a6}" +
    "#mergeroll-load-save .mr-green{--top:#8be86a;--bottom:#3cb521;--edge:#1f7a12}";

  function addBoxStyle() {
    if (document.getElementById("mergeroll-load-save-style")) return;
    var st = document.createElement("style");
    st.id = "mergeroll-load-save-style";
    st.textContent = BOX_CSS;
    document.head.appendChild(st);
  }

  function button(label, primary) {
    var b = document.createElement("button");
    b.type = "button";
    b.textContent = label;
    b.className = primary ? "mr-green" : "mr-blue";
    return b;
  }

  // maxChars: the longest text the game takes (0: any); the paste box and the file are cut there, so a
  // pasted or chosen text of megabytes never reaches the game whole.
  function askForText(title, hint, chooseFile, check, cancel, maxChars) {
    var cap = maxChars > 0 ? maxChars : Infinity;
    if (box) closeBox(null);
    box = document.createElement("div");
    box.id = "mergeroll-load-save";
    box.setAttribute("role", "dialog");
    box.setAttribute("aria-modal", "true");
    box.setAttribute("aria-labelledby", "mergeroll-load-save-title");
    addBoxStyle();
    var card = document.createElement("div");
    card.className = "mr-card";
    card.style.fontFamily = typeof MRCanvas !== "undefined" && MRCanvas.fontStack ? MRCanvas.fontStack :
      "system-ui, sans-serif";
    var h = document.createElement("h2");
    h.id = "mergeroll-load-save-title";
    h.textContent = title;
    var p = document.createElement("p");
    p.textContent = hint;
    var area = document.createElement("textarea");
    area.id = "mergeroll-save-text";
    area.rows = 5;
    area.spellcheck = false;
    area.setAttribute("autocomplete", "off");
    if (cap !== Infinity) area.maxLength = cap;
    area.setAttribute("aria-labelledby", "mergeroll-load-save-title");
    var file = document.createElement("input");
    file.type = "file";
    file.accept = ".txt,text/plain";
    file.style.display = "none";
    var pick = button(chooseFile, false);
    var ok = button(check, true);
    var no = button(cancel, false);
    ok.id = "mergeroll-save-check";
    pick.addEventListener("click", function () { file.click(); });
    file.addEventListener("change", function () {
      var f = file.files && file.files[0];
      if (!f) return;
      // A save is one short line; anything far larger is not one and is not read whole.
      f.slice(0, cap).text().then(function (t) { closeBox(t); }, function () { closeBox(""); });
    });
    ok.addEventListener("click", function () { closeBox(area.value.slice(0, cap)); });
    no.addEventListener("click", function () { closeBox(null); });
    box.addEventListener("keydown", function (e) { if (e.key === "Escape") closeBox(null); });
    card.appendChild(h);
    card.appendChild(p);
    card.appendChild(area);
    card.appendChild(file);
    card.appendChild(pick);
    card.appendChild(no);
    card.appendChild(ok);
    box.appendChild(card);
    document.body.appendChild(box);
    area.focus();
  }

  // ---- keeping the save from clean-up ------------------------------------------------------------

  // A browser that cannot be asked (no navigator.storage.persist: WebKit) makes no promise, unless
  // it says the save is already kept.
  function readProtection() {
    var storage = navigator.storage;
    if (!storage || !storage.persisted) {
      protection = PROTECTION.unsupported;
      return;
    }
    var canAsk = typeof storage.persist === "function";
    storage.persisted().then(function (p) {
      protection = p ? PROTECTION.protected : (canAsk ? PROTECTION.notProtected : PROTECTION.unsupported);
    }, function () { protection = PROTECTION.unsupported; });
  }

  function askToProtect() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(function (p) {
      protection = p ? PROTECTION.protected : PROTECTION.notProtected;
    }, function () { /* the state stays as it was */ });
  }

  // ---- new builds --------------------------------------------------------------------------------

  // A new worker has cached its whole build and waits; the page it would replace is this one.
  function watch(reg) {
    registration = reg;
    var ready = function () { if (reg.waiting && navigator.serviceWorker.controller) updateReady = true; };
    ready();
    reg.addEventListener("updatefound", function () {
      var w = reg.installing;
      if (!w) return;
      w.addEventListener("statechange", function () { if (w.state === "installed") ready(); });
    });
  }

  function checkForUpdate() {
    if (registration && !applying) registration.update().catch(function () { /* offline: later */ });
  }

  function applyUpdate() {
    if (!registration || !registration.waiting) return;
    applying = true;
    registration.waiting.postMessage({ type: "skip-waiting" });
  }

  function registerWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext || /[?&]nosw\b/.test(location.search)) return;
    navigator.serviceWorker.addEventListener("controllerchange", function () {
      // The new build took over because the player asked: start on it. (A first install also
      // takes over, without a reload: that page already runs the same build.)
      if (applying) location.reload();
    });
    // After the page has loaded and stored what it fetched itself (web/shell.html), which the
    // worker's install takes over rather than download again; a page that stored nothing waits
    // no longer than a few seconds.
    var received = new Promise(function (done) {
      if (document.readyState === "complete") done();
      else window.addEventListener("load", done);
    }).then(function () {
      var stored = typeof MRReceived !== "undefined" ? MRReceived : null;
      return stored && Promise.race([stored, new Promise(function (done) { setTimeout(done, RECEIVED_WAIT_MS); })]);
    });
    received.then(function () {
      navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).then(function (reg) {
        watch(reg);
        setInterval(checkForUpdate, UPDATE_CHECK_MS);
        document.addEventListener("visibilitychange", function () {
          if (document.visibilityState === "visible") checkForUpdate();
        });
      }).catch(function (e) { console.info("Offline play unavailable: " + e); });
    });
  }

  // ---- installing --------------------------------------------------------------------------------

  function init() {
    readProtection();
    registerWorker();
    window.addEventListener("beforeinstallprompt", function (e) {
      e.preventDefault(); // shown from the settings' button instead of at a moment of the browser's choosing
      installEvent = e;
    });
    window.addEventListener("appinstalled", function () { installEvent = null; });
  }

  function install() {
    var e = installEvent;
    if (!e) return;
    installEvent = null;
    e.prompt();
  }

  init();
  return {
    attach: function (o) { owner = o; },
    copyText: copyText,
    expectCopy: expectCopy,
    frameShown: frameShown,
    downloadText: downloadText,
    askForText: askForText,
    boxOpen: function () { return box !== null; },
    protection: function () { return protection; },
    askToProtect: askToProtect,
    updateReady: function () { return updateReady; },
    applyUpdate: applyUpdate,
    installOffered: function () { return installEvent !== null; },
    install: install
  };
})();
