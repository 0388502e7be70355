// Pointer input: touch, pen and mouse become one primary pointer in logical pixels, queued until
// the next frame picks them up (MRInput.drain, called from the frame's single crossing).
var MRInput = (function () {
  "use strict";
  var DOWN = 0, MOVE = 1, UP = 2, CANCEL = 3;
  var MAX = 256;
  var queue = []; // [type, x, y]
  var active = null; // pointerId of the pressed primary pointer
  var gestureListeners = [];
  var releaseListeners = []; // fn(x, y) in logical pixels, inside the release's own handler
  var presses = 0;
  var lastPos = { clientX: 0, clientY: 0 }; // where the pressed pointer was last seen

  function push(type, e) {
    lastPos = { clientX: e.clientX, clientY: e.clientY };
    var p = MRCanvas.toLogical(e.clientX, e.clientY);
    var last = queue.length ? queue[queue.length - 1] : null;
    // Only the latest position of a run of moves matters to the game.
    if (type === MOVE && last && last[0] === MOVE) { last[1] = p[0]; last[2] = p[1]; return; }
    if (queue.length >= MAX) {
      // Keep presses and releases; drop the oldest move to make room.
      for (var i = 0; i < queue.length; i++) if (queue[i][0] === MOVE) { queue.splice(i, 1); break; }
      if (queue.length >= MAX) return;
    }
    queue.push([type, p[0], p[1]]);
  }

  function onDown(e) {
    for (var i = 0; i < gestureListeners.length; i++) gestureListeners[i]();
    if (e.pointerType === "mouse" && e.button !== 0) return;
    if (active !== null) return; // a second finger while one is down is ignored
    active = e.pointerId;
    presses++;
    try { e.target.setPointerCapture(e.pointerId); } catch (err) { /* capture is a nicety */ }
    push(DOWN, e);
    e.preventDefault();
  }
  function onMove(e) {
    if (e.pointerId !== active) return;
    push(MOVE, e);
    e.preventDefault();
  }
  function onUp(e) {
    if (e.pointerId !== active) return;
    active = null;
    push(UP, e);
    e.preventDefault();
    if (releaseListeners.length) {
      var p = MRCanvas.toLogical(e.clientX, e.clientY);
      for (var i = 0; i < releaseListeners.length; i++) releaseListeners[i](p[0], p[1]);
    }
  }
  function onCancel(e) {
    if (e.pointerId !== active) return;
    active = null;
    push(CANCEL, e);
  }

  function init(canvas) {
    canvas.addEventListener("pointerdown", onDown, { passive: false });
    canvas.addEventListener("pointermove", onMove, { passive: false });
    canvas.addEventListener("pointerup", onUp, { passive: false });
    canvas.addEventListener("pointercancel", onCancel);
    canvas.addEventListener("lostpointercapture", onCancel);
    // Keyboard and touch-end also count as gestures that may unlock audio.
    var gesture = function () { for (var i = 0; i < gestureListeners.length; i++) gestureListeners[i](); };
    window.addEventListener("keydown", gesture);
    window.addEventListener("touchend", gesture, { passive: true });
    window.addEventListener("click", gesture);
  }

  // The page went to the background mid-press: the game must not keep a finger down forever.
  function cancelActive() {
    if (active === null) return;
    active = null;
    push(CANCEL, lastPos);
  }

  // Copies queued events into HEAPF32 from index `at` (3 floats each), at most cap; returns the count.
  function drain(at, cap) {
    var n = Math.min(queue.length, cap);
    var f = HEAPF32;
    for (var i = 0; i < n; i++) {
      f[at + i * 3] = queue[i][0];
      f[at + i * 3 + 1] = queue[i][1];
      f[at + i * 3 + 2] = queue[i][2];
    }
    queue.splice(0, n);
    return n;
  }

  return {
    init: init,
    drain: drain,
    cancelActive: cancelActive,
    onGesture: function (fn) { gestureListeners.push(fn); },
    // Told of each release of the primary pointer while the browser still counts it as the
    // player's gesture (the game itself hears of it only in the next frame).
    onRelease: function (fn) { releaseListeners.push(fn); },
    pending: function () { return queue.length; },
    presses: function () { return presses; }
  };
})();
