// The page as a client of the game's own service (mergeroll-server) on the page's own origin.
// The game stays the same offline game when no service answers /healthz: then nothing is sent and
// nothing is kept. The page asks /healthz only when its files came with the server's word
// (X-Mergeroll-Service, read by web/shell.html) or this device has met the service before. When one answers, every finished run the game recorded is queued on the device
// (localStorage, so a reload keeps it) and submitted in the background with the same rules as the
// headless driver's client (src/app/OnlineClient.cpp): one request at a time, back-off from 1 s
// doubling to a minute or the server's Retry-After, a 409 counting as delivered, a 401 making a new
// player. Nothing here waits inside a frame: all of it runs on fetch promises and timers.
var MROnline = (function () {
  "use strict";
  var QUEUE_KEY = "mergeroll.online.queue";
  var PLAYER_KEY = "mergeroll.online.player";
  var FIRST_WAIT = 1000, LONGEST_WAIT = 60000, TIMEOUT = 5000;
  // Runs kept while the service is away; the oldest give way (each is a few kilobytes).
  var MAX_QUEUED = 64;

  var game = 0;
  var online = false;
  var busy = false; // a submission is on its way
  var backoff = 0;
  var timer = 0;
  var player = null; // { id, token, name }; the token never leaves this module but in its header
  var state = { online: false, submitted: 0, accepted: 0, refused: 0, lastRefusal: "", pending: 0, board: null };

  function load(key) {
    try {
      var v = localStorage.getItem(key);
      return v === null ? null : JSON.parse(v);
    } catch (e) {
      return null;
    }
  }

  function store(key, value) {
    try {
      localStorage.setItem(key, JSON.stringify(value));
      return true;
    } catch (e) {
      // A full or blocked storage: the queue lives in memory until the next write succeeds.
      return false;
    }
  }

  var queue = [];

  function keepQueue() {
    if (queue.length > MAX_QUEUED) queue.splice(0, queue.length - MAX_QUEUED);
    state.pending = queue.length;
    store(QUEUE_KEY, queue);
  }

  function request(method, path, body, auth) {
    var ctl = typeof AbortController === "function" ? new AbortController() : null;
    var t = ctl ? setTimeout(function () { ctl.abort(); }, TIMEOUT) : 0;
    var headers = {};
    if (body !== undefined) headers["Content-Type"] = "application/json";
    if (auth && player) headers.Authorization = "Bearer " + player.token;
    return fetch(path, { method: method, headers: headers, body: body, cache: "no-store", credentials: "omit",
      signal: ctl ? ctl.signal : undefined })
      .then(function (res) {
        return res.text().then(function (text) {
          var json = null;
          try {
            json = JSON.parse(text);
          } catch (e) {
            json = null;
          }
          return { status: res.status, json: json, retryAfter: Number(res.headers.get("Retry-After")) || 0 };
        });
      }, function () {
        return { status: 0, json: null, retryAfter: 0 };
      })
      .finally(function () { if (t) clearTimeout(t); });
  }

  function schedule(ms) {
    if (timer) clearTimeout(timer);
    timer = setTimeout(function () {
      timer = 0;
      pump();
    }, ms);
  }

  function backOff(retryAfterSeconds) {
    backoff = backoff <= 0 ? FIRST_WAIT : Math.min(LONGEST_WAIT, backoff * 2);
    schedule(Math.max(backoff, (retryAfterSeconds || 0) * 1000));
  }

  function ensurePlayer() {
    if (player) return Promise.resolve(true);
    return request("POST", "/v1/players", "{}").then(function (r) {
      if (r.status !== 201 || !r.json || typeof r.json.token !== "string") return false;
      player = { id: String(r.json.id || ""), token: r.json.token, name: String(r.json.name || "") };
      store(PLAYER_KEY, player);
      return true;
    });
  }

  // Sends the oldest queued run; goes on until the queue is empty or the service is away.
  function pump() {
    if (!online || busy || timer || queue.length === 0) return;
    busy = true;
    ensurePlayer().then(function (ok) {
      if (!ok) {
        busy = false;
        backOff(0);
        return;
      }
      return request("POST", "/v1/runs", queue[0], true).then(function (r) {
        busy = false;
        if (r.status === 401) {
          player = null;
          schedule(0);
          return;
        }
        if (r.status === 0 || r.status === 429 || r.status >= 500) {
          backOff(r.retryAfter);
          return;
        }
        queue.shift();
        keepQueue();
        backoff = 0;
        state.submitted++;
        if (r.status === 201 || r.status === 409) {
          state.accepted++;
          refreshBoard();
        } else {
          state.refused++;
          state.lastRefusal = r.json && typeof r.json.error === "string" ? r.json.error : String(r.status);
        }
        schedule(0);
      });
    });
  }

  function callGame(name, text) {
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    try {
      stringToUTF8(text, p, n);
      return Module[name](game, p);
    } finally {
      _free(p);
    }
  }

  function refreshBoard() {
    if (!online) return Promise.resolve(null);
    var around = player ? "&around=" + encodeURIComponent(player.id) : "";
    return request("GET", "/v1/leaderboards/endless?top=8" + around).then(function (r) {
      if (r.status !== 200 || !r.json) return null;
      state.board = r.json;
      if (game) callGame("_mr_web_world_board", JSON.stringify(r.json));
      return r.json;
    });
  }

  var ranksShown = false;

  // Takes what the game finished since the last look, and fetches the board as the ranks screen
  // opens: called on a timer, never from a frame.
  function collect() {
    if (!game) return;
    var shown = Module["_mr_web_ranks_shown"](game) !== 0;
    if (online && shown && !ranksShown) refreshBoard();
    ranksShown = shown;
    var runs;
    try {
      runs = JSON.parse(UTF8ToString(Module["_mr_web_take_runs"](game)));
    } catch (e) {
      return;
    }
    if (!online || runs.length === 0) return;
    for (var i = 0; i < runs.length; i++) queue.push(runs[i]);
    keepQueue();
    pump();
  }

  function goOnline() {
    online = true;
    state.online = true;
    queue = load(QUEUE_KEY) || [];
    if (!Array.isArray(queue)) queue = [];
    state.pending = queue.length;
    refreshBoard();
    pump();
  }

  // Called once the game exists. A page with no service behind it asks once and is done.
  function start(g) {
    game = g;
    player = load(PLAYER_KEY);
    if (player && (typeof player.token !== "string" || typeof player.id !== "string")) player = null;
    setInterval(collect, 1000);
    // A page from a plain file host (no word from the game's server on its files) is the offline
    // game: it asks for nothing more.
    if (window.MRServiceHint !== "v1" && !player) return;
    var probe = function (wait) {
      request("GET", "/healthz").then(function (r) {
        if (r.status === 200 && r.json && r.json.ok === true) {
          goOnline();
        } else if (player && r.status === 0) {
          // This device has played against its service before and it is only away: ask again later.
          setTimeout(function () { probe(Math.min(LONGEST_WAIT, wait * 2)); }, wait);
        }
      });
    };
    probe(FIRST_WAIT);
  }

  // --- what the settings ask for

  function setName(name) {
    if (!online) return Promise.resolve(false);
    return ensurePlayer().then(function (ok) {
      if (!ok) return false;
      return request("PUT", "/v1/players/me", JSON.stringify({ name: String(name) }), true).then(function (r) {
        if (r.status !== 200 || !r.json) return false;
        player.name = String(r.json.name || "");
        store(PLAYER_KEY, player);
        refreshBoard();
        return true;
      });
    });
  }

  // Puts the save on the service and resolves to a transfer code for another device (null when
  // the service is away or refuses).
  function saveToCloud() {
    if (!online || !game) return Promise.resolve(null);
    var save = UTF8ToString(Module["_mr_web_export_save"](game));
    return ensurePlayer().then(function (ok) {
      if (!ok) return null;
      var body = JSON.stringify({ save: save });
      return request("PUT", "/v1/saves", body, true).then(function (r) {
        if (r.status !== 200 && r.status !== 201) return null;
        return request("POST", "/v1/transfers", body, true).then(function (t) {
          return t.status === 201 && t.json && typeof t.json.code === "string" ? t.json.code : null;
        });
      });
    });
  }

  // Fetches the save a code stands for and hands it to the game, which shows what it holds and
  // replaces this device's save only when the player confirms. Resolves to whether it came.
  function restoreFromCode(code) {
    if (!online || !game) return Promise.resolve(false);
    var clean = String(code).replace(/[^A-Za-z0-9]/g, "").slice(0, 16);
    if (!clean) return Promise.resolve(false);
    return request("GET", "/v1/transfers/" + encodeURIComponent(clean)).then(function (r) {
      if (r.status !== 200 || !r.json || typeof r.json.save !== "string") return false;
      return callGame("_mr_web_offer_save", r.json.save) !== 0;
    });
  }

  function status() {
    return { online: state.online, submitted: state.submitted, accepted: state.accepted, refused: state.refused,
      lastRefusal: state.lastRefusal, pending: queue.length, player: player ? player.id : "",
      name: player ? player.name : "", board: state.board };
  }

  return { start: start, status: status, setName: setName, saveToCloud: saveToCloud,
    restoreFromCode: restoreFromCode, refreshBoard: refreshBoard };
})();
