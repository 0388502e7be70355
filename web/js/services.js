// The device services the game asks the page for (src/platform/web/WebShare.cpp and
// WebNotifications.cpp): the share picture, and notifications with the timers that wake the game at
// a reminder's time. Nothing here talks to a server: the picture goes to the browser's own share
// sheet or into a download, and notifications are shown by the page itself.
var MRServices = (function () {
  "use strict";
  // ShareOutcome and NotificationPermission, in the order of src/engine/Platform.h.
  var SHARED = 0, DOWNLOADED = 1, CANCELLED = 2, FAILED = 3;
  var UNSUPPORTED = 0, NOT_ASKED = 1, GRANTED = 2, DENIED = 3;
  // Browsers cap timers at about 24.8 days; a reminder further away waits for the next visit.
  var MAX_TIMER_MS = 2147483647;

  var lastUrl = null; // the one picture kept: the address of the last download
  var timers = [];

  function call(name, args) {
    try {
      Module[name].apply(null, args);
    } catch (e) {
      console.warn("Services: " + name + " failed: " + e);
    }
  }

  // --- the share picture

  function download(blob, fileName) {
    // Only the newest picture is kept; the one before goes first.
    if (lastUrl) URL.revokeObjectURL(lastUrl);
    var url = URL.createObjectURL(blob);
    lastUrl = url;
    var a = document.createElement("a");
    a.href = url;
    a.download = fileName;
    a.rel = "noopener";
    a.style.display = "none";
    document.body.appendChild(a);
    a.click();
    a.remove();
    // Long enough for the download to have read it.
    setTimeout(function () {
      if (lastUrl === url) {
        URL.revokeObjectURL(url);
        lastUrl = null;
      }
    }, 60000);
  }

  function offer(blob, fileName, title, done) {
    var file = null;
    try {
      file = new File([blob], fileName, { type: "image/png" });
    } catch (e) {
      file = null;
    }
    var canShare = false;
    try {
      canShare = !!(file && navigator.share && navigator.canShare && navigator.canShare({ files: [file] }));
    } catch (e) {
      canShare = false;
    }
    if (!canShare) {
      download(blob, fileName);
      done(DOWNLOADED);
      return;
    }
    navigator.share({ files: [file], title: title }).then(function () {
      done(SHARED);
    }, function (e) {
      if (e && e.name === "AbortError") {
        done(CANCELLED);
        return;
      }
      // Refused (no gesture left, a policy): the picture is still the player's, as a download.
      download(blob, fileName);
      done(DOWNLOADED);
    });
  }

  // Draws the frame (cmdIndex/cmdCount floats of HEAPF32, textPtr/textLen bytes of HEAPU8) into a
  // picture of the game's logical size, one pixel per logical pixel, and offers it as a PNG.
  function sharePng(owner, token, cmdIndex, cmdCount, textPtr, textLen, fileName, title) {
    var once = false;
    function done(outcome) {
      if (once) return;
      once = true;
      call("_mr_web_share_done", [owner, token, outcome]);
    }
    try {
      var c = document.createElement("canvas");
      c.width = MRCanvas.W;
      c.height = MRCanvas.H;
      var g = c.getContext("2d", { alpha: false });
      if (!g) throw new Error("no 2D context");
      MRCanvas.replayInto(g, cmdIndex, cmdCount, textPtr, textLen);
      c.toBlob(function (blob) {
        if (!blob) {
          done(FAILED);
          return;
        }
        offer(blob, fileName, title, done);
      }, "image/png");
    } catch (e) {
      console.warn("Share picture: " + e);
      done(FAILED);
    }
  }

  // --- notifications

  function permission() {
    if (typeof Notification === "undefined") return UNSUPPORTED;
    switch (Notification.permission) {
      case "granted": return GRANTED;
      case "denied": return DENIED;
      default: return NOT_ASKED;
    }
  }

  function requestPermission(owner, token) {
    var answered = false;
    function answer() {
      if (answered) return;
      answered = true;
      call("_mr_web_notify_answer", [owner, token, permission()]);
    }
    if (typeof Notification === "undefined") {
      answer();
      return;
    }
    try {
      // Older Safari takes a callback, newer browsers return a promise; either way the answer is
      // read back from Notification.permission.
      var p = Notification.requestPermission(answer);
      if (p && p.then) p.then(answer, answer);
    } catch (e) {
      answer();
    }
  }

  function notify(title, body, tag) {
    if (permission() !== GRANTED) return;
    var options = { body: body, tag: tag, silent: true, icon: "icon.svg" };
    try {
      var n = new Notification(title, options);
      n.onclick = function () {
        window.focus();
        n.close();
      };
    } catch (e) {
      // Android's browsers only let the service worker show notifications.
      if (navigator.serviceWorker && navigator.serviceWorker.getRegistration) {
        navigator.serviceWorker.getRegistration().then(function (reg) {
          if (reg) return reg.showNotification(title, options);
        }).catch(function (err) {
          console.warn("Could not show a reminder: " + err);
        });
      }
    }
  }

  function wakeAt(owner, times) {
    for (var i = 0; i < timers.length; i++) clearTimeout(timers[i]);
    timers = [];
    var now = Date.now();
    for (var k = 0; k < times.length; k++) {
      var wait = Math.max(0, times[k] - now);
      if (wait > MAX_TIMER_MS) continue;
      timers.push(setTimeout(function () { call("_mr_web_notify_wake", [owner]); }, wait));
    }
  }

  return { sharePng: sharePng, permission: permission, requestPermission: requestPermission, notify: notify,
    wakeAt: wakeAt };
})();
