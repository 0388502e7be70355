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

  function button(label, primary) {
    var b = document.createElement("button");
    b.type = "button";
    b.textContent = label;
    b.style.cssText = "margin:12px 6px 0;padding:11px 18px;border:0;border-radius:12px;cursor:pointer;" +
      "font:700 16px system-ui,sans-serif;touch-action:manipulation;" +
      (primary ? "background:#ffd54a;color:#22263a" : "background:#3a4060;color:#fff");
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
    box.style.cssText = "position:fixed;inset:0;display:flex;align-items:center;justify-content:center;" +
      "background:rgba(12,14,24,0.85);z-index:20";
    var card = document.createElement("div");
    card.style.cssText = "width:min(86vw,480px);padding:20px;border-radius:16px;background:#22263a;color:#fff;" +
      "font:500 16px system-ui,sans-serif;text-align:center";
    var h = document.createElement("h2");
    h.textContent = title;
    h.style.cssText = "margin:0 0 8px;font-size:20px";
    var p = document.createElement("p");
    p.textContent = hint;
    p.style.margin = "0 0 10px";
    var area = document.createElement("textarea");
    area.id = "mergeroll-save-text";
    area.rows = 5;
    area.spellcheck = false;
    area.setAttribute("autocomplete", "off");
    if (cap !== Infinity) area.maxLength = cap;
    area.style.cssText = "width:100%;box-sizing:border-box;font:13px monospace;border-radius:8px;padding:8px;" +
      "user-select:text;-webkit-user-select:text";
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
    window.addEventListener("load", function () {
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
