// Sound for the browser: every effect and each world's music are synthesised with WebAudio, so the
// page downloads no sound files. Browsers only let audio start from a user gesture: the context is
// made on the first touch, click or key, and music asked for earlier starts then. Effects asked for
// before that moment are dropped (they would be late anyway).
var MRAudio = (function () {
  "use strict";
  var ac = null, master = null, fxBus = null, musicBus = null, noiseBuf = null;
  var unlocked = false, suspended = false;
  var warned = {};
  var rand = Math.random; // swapped for a seeded one while fingerprinting, so renders repeat
  var played = []; // the latest effects asked for, newest last (read by the browser tests)

  // ---- building blocks ---------------------------------------------------------------------

  function midi(n) { return 440 * Math.pow(2, (n - 69) / 12); }

  // One oscillator note with an attack/decay envelope; optional pitch slide and vibrato.
  function tone(dest, t, freq, dur, type, vol, o) {
    o = o || {};
    var osc = ac.createOscillator(), g = ac.createGain();
    osc.type = type || "sine";
    osc.frequency.setValueAtTime(freq, t);
    if (o.slide) osc.frequency.exponentialRampToValueAtTime(Math.max(20, o.slide), t + (o.slideTime || dur));
    if (o.detune) osc.detune.setValueAtTime(o.detune, t);
    var atk = o.attack !== undefined ? o.attack : 0.005;
    g.gain.setValueAtTime(0.0001, t);
    g.gain.exponentialRampToValueAtTime(Math.max(0.0002, vol), t + atk);
    g.gain.exponentialRampToValueAtTime(0.0001, t + dur);
    osc.connect(g);
    if (o.vibrato) {
      var lfo = ac.createOscillator(), lg = ac.createGain();
      lfo.frequency.value = o.vibrato;
      lg.gain.value = freq * 0.03;
      lfo.connect(lg);
      lg.connect(osc.frequency);
      lfo.start(t);
      lfo.stop(t + dur + 0.05);
    }
    if (o.filter) {
      var bq = ac.createBiquadFilter();
      bq.type = "lowpass";
      bq.frequency.setValueAtTime(o.filter, t);
      if (o.filterTo) bq.frequency.exponentialRampToValueAtTime(o.filterTo, t + dur);
      g.connect(bq);
      bq.connect(dest);
    } else {
      g.connect(dest);
    }
    osc.start(t);
    osc.stop(t + dur + 0.05);
  }

  // Filtered white noise burst: hats, whooshes, thuds, crackles.
  function noise(dest, t, dur, vol, type, freq, o) {
    o = o || {};
    var src = ac.createBufferSource(), bq = ac.createBiquadFilter(), g = ac.createGain();
    src.buffer = noiseBuf;
    bq.type = type || "bandpass";
    bq.frequency.setValueAtTime(freq || 2000, t);
    if (o.sweep) bq.frequency.exponentialRampToValueAtTime(o.sweep, t + dur);
    bq.Q.value = o.q || 1;
    g.gain.setValueAtTime(0.0001, t);
    g.gain.exponentialRampToValueAtTime(Math.max(0.0002, vol), t + (o.attack || 0.004));
    g.gain.exponentialRampToValueAtTime(0.0001, t + dur);
    src.connect(bq);
    bq.connect(g);
    g.connect(dest);
    src.start(t, rand() * 0.5);
    src.stop(t + dur + 0.05);
  }

  // A run of notes (midi numbers, null = rest) with a fixed step.
  function notes(dest, t, list, step, type, vol, len, o) {
    for (var i = 0; i < list.length; i++)
      if (list[i] !== null) tone(dest, t + i * step, midi(list[i]), len || step * 1.5, type, vol, o);
  }

  // ---- effects: each recognisably its own ------------------------------------------------------

  var FX = {
    // Battle search count step: a dry double tick.
    button: function (d, t, v) {
      tone(d, t, 480, 0.07, "square", 0.2 * v, { filter: 1600 });
      tone(d, t + 0.12, 480, 0.07, "square", 0.16 * v, { filter: 1600 });
    },
    // The three click sounds: the same family, three pitches and shapes.
    button1: function (d, t, v) { tone(d, t, 660, 0.08, "triangle", 0.5 * v, { slide: 990, slideTime: 0.03 }); },
    button2: function (d, t, v) { tone(d, t, 740, 0.08, "triangle", 0.5 * v, { slide: 520, slideTime: 0.05 }); },
    button3: function (d, t, v) {
      tone(d, t, 880, 0.05, "sine", 0.45 * v);
      tone(d, t + 0.04, 1175, 0.06, "sine", 0.35 * v);
    },
    // Refused: two low buzzes going down.
    buttonWrong: function (d, t, v) {
      tone(d, t, 220, 0.12, "sawtooth", 0.25 * v, { filter: 1200 });
      tone(d, t + 0.13, 165, 0.18, "sawtooth", 0.25 * v, { filter: 900 });
    },
    // Fill pick-up: quick rising arpeggio.
    item: function (d, t, v) { notes(d, t, [79, 83, 86, 91], 0.06, "triangle", 0.35 * v, 0.16); },
    // Invincibility: shimmering upward sweep with vibrato.
    invincible: function (d, t, v) {
      tone(d, t, 400, 0.6, "sawtooth", 0.18 * v, { slide: 1600, slideTime: 0.5, vibrato: 12, filter: 3000 });
      tone(d, t, 600, 0.6, "square", 0.08 * v, { slide: 2400, slideTime: 0.5, filter: 4000 });
    },
    // Coin: the classic two-note ding.
    coin: function (d, t, v) {
      tone(d, t, midi(83), 0.07, "square", 0.2 * v, { filter: 5000 });
      tone(d, t + 0.06, midi(88), 0.25, "square", 0.2 * v, { filter: 5000 });
    },
    // Rolling step / hop: a short soft thump with a pitch drop.
    jump: function (d, t, v) {
      tone(d, t, 300, 0.09, "sine", 0.5 * v, { slide: 120, slideTime: 0.08 });
      noise(d, t, 0.05, 0.12 * v, "lowpass", 900);
    },
    // Thorns: a sharp metallic scrape.
    thornTrap: function (d, t, v) {
      noise(d, t, 0.18, 0.4 * v, "highpass", 3000, { q: 4 });
      tone(d, t, 1800, 0.15, "sawtooth", 0.12 * v, { slide: 900 });
    },
    // Trap death: a crunch then a low blow.
    trap: function (d, t, v) {
      noise(d, t, 0.25, 0.5 * v, "lowpass", 1500, { sweep: 200 });
      tone(d, t, 140, 0.35, "square", 0.25 * v, { slide: 50, filter: 800 });
    },
    // Falling: a long whistle going down.
    falling: function (d, t, v) { tone(d, t, 1200, 0.9, "sine", 0.35 * v, { slide: 150, slideTime: 0.85, vibrato: 7 }); },
    // Prize: a bright fanfare.
    prize: function (d, t, v) {
      notes(d, t, [72, 76, 79], 0.09, "square", 0.15 * v, 0.12, { filter: 4000 });
      tone(d, t + 0.27, midi(84), 0.5, "square", 0.18 * v, { filter: 4000, vibrato: 6 });
    },
    // Gift opening: a paper rustle then a sparkle.
    opengift: function (d, t, v) {
      noise(d, t, 0.2, 0.3 * v, "bandpass", 2500, { sweep: 6000 });
      notes(d, t + 0.15, [84, 88, 91, 96], 0.05, "sine", 0.25 * v, 0.2);
    },
    // Scroll tap: a tiny tick.
    scrolltap: function (d, t, v) { tone(d, t, 1500, 0.03, "sine", 0.3 * v); },
    // Banner: a whoosh.
    banner: function (d, t, v) { noise(d, t, 0.4, 0.35 * v, "bandpass", 500, { sweep: 4000, q: 2, attack: 0.15 }); },
    // Character by video: a magical rising chord.
    watchAdsToChar: function (d, t, v) {
      notes(d, t, [67, 71, 74, 79, 83], 0.06, "triangle", 0.25 * v, 0.4);
    },
    // Coins by video or sale: a cascade of coin pings.
    watchAdsToCoin: function (d, t, v) {
      for (var i = 0; i < 5; i++) tone(d, t + i * 0.06, midi(88 + (i % 2) * 3), 0.12, "square", 0.12 * v, { filter: 5000 });
    },
    // Finish line: a short victory phrase.
    levelWin: function (d, t, v) {
      notes(d, t, [67, 72, 76, null, 72, 79], 0.1, "square", 0.16 * v, 0.14, { filter: 3500 });
    },
    // Level up: an ascending major run with a held top.
    levelUp: function (d, t, v) {
      notes(d, t, [60, 64, 67, 72, 76], 0.07, "triangle", 0.3 * v, 0.12);
      tone(d, t + 0.35, midi(79), 0.6, "triangle", 0.3 * v, { vibrato: 5 });
    },
    // New character: bell chord.
    unlockNewChar: function (d, t, v) {
      [72, 76, 79, 84].forEach(function (n, i) { tone(d, t + i * 0.02, midi(n), 1.0, "sine", 0.2 * v); });
      tone(d, t, midi(96), 0.5, "sine", 0.08 * v);
    },
    // End screen, won: a big chord swell.
    screenWin: function (d, t, v) {
      [60, 67, 76].forEach(function (n) { tone(d, t, midi(n), 0.9, "sawtooth", 0.1 * v, { filter: 2500, attack: 0.05 }); });
      notes(d, t + 0.1, [84, 88, 91], 0.1, "square", 0.1 * v, 0.2, { filter: 4000 });
    },
    // End screen, lost: a sad falling phrase.
    screenFail: function (d, t, v) {
      notes(d, t, [67, 66, 65, 64], 0.18, "triangle", 0.3 * v, 0.25);
      tone(d, t + 0.72, midi(52), 0.6, "sawtooth", 0.12 * v, { filter: 800, vibrato: 5 });
    },
    // Big gem: crystalline high pings.
    getBigGem: function (d, t, v) {
      [96, 100, 103, 108].forEach(function (n, i) { tone(d, t + i * 0.05, midi(n), 0.4, "sine", 0.18 * v); });
    },
    // Big coin pile: lower and heavier than the single coin.
    getBigCoin: function (d, t, v) {
      for (var i = 0; i < 8; i++) tone(d, t + i * 0.04, midi(79 + (i * 5) % 12), 0.15, "square", 0.1 * v, { filter: 4000 });
      noise(d, t, 0.3, 0.15 * v, "highpass", 6000);
    },
    // New tip: a soft two-tone chime.
    newTipSound: function (d, t, v) {
      tone(d, t, midi(81), 0.35, "sine", 0.3 * v);
      tone(d, t + 0.12, midi(86), 0.45, "sine", 0.3 * v);
    },
    // Merge: a bubbly upward pop.
    mergeNew: function (d, t, v) {
      tone(d, t, 300, 0.18, "sine", 0.5 * v, { slide: 900, slideTime: 0.12 });
      tone(d, t + 0.08, midi(84), 0.2, "triangle", 0.25 * v);
    },
    // Buy: a cash-register click and ring.
    mergeBuy: function (d, t, v) {
      noise(d, t, 0.04, 0.3 * v, "highpass", 4000);
      tone(d, t + 0.03, midi(86), 0.18, "square", 0.14 * v, { filter: 4500 });
      tone(d, t + 0.09, midi(93), 0.25, "square", 0.12 * v, { filter: 4500 });
    },
    // Wheel button: a chunky lever pull.
    gachaButton: function (d, t, v) {
      tone(d, t, 180, 0.15, "square", 0.25 * v, { slide: 90, filter: 1500 });
      noise(d, t, 0.08, 0.25 * v, "lowpass", 2000);
    },
    // Wheel spinning: a fast run of clicks slowing down.
    gachaWheel: function (d, t, v) {
      var at = 0, gap = 0.04;
      for (var i = 0; i < 18; i++) { tone(d, t + at, 1200, 0.025, "square", 0.12 * v, { filter: 3000 }); at += gap; gap *= 1.12; }
    },
    // Wheel result: a happy major triad.
    gachaOK: function (d, t, v) {
      notes(d, t, [76, 79, 84], 0.08, "triangle", 0.3 * v, 0.3);
      tone(d, t + 0.24, midi(88), 0.5, "sine", 0.2 * v);
    }
  };

  // ---- music: a small step sequencer, one tune per world --------------------------------------
  // A tune: tempo, root note, scale, melody and bass as text (one character per eighth note:
  // a scale degree 0-9 or a-e above, "." rest, "-" hold), a drum line and the instruments.
  var TUNES = {
    Snow: { bpm: 96, root: 72, scale: [0, 2, 4, 7, 9], lead: "sine", bass: "triangle", bell: true,
      mel: "4-3-2-0-1-2-3---4-5-4-2-1---0---", bas: "0---0---3---3---4---4---0---2---",
      drums: { k: "x.......x.......", h: "....x.......x..." } },
    Christmas: { bpm: 126, root: 67, scale: [0, 2, 4, 5, 7, 9, 11], lead: "square", bass: "triangle", bell: true,
      mel: "2.2.2---2.2.2---2.4.0.1.2-------", bas: "0.4.0.4.3.5.3.5.0.4.0.4.4.6.4.6.",
      drums: { k: "x...x...x...x...", h: "xxxxxxxxxxxxxxxx" } },
    Halloween: { bpm: 92, root: 62, scale: [0, 2, 3, 5, 7, 8, 11], lead: "sawtooth", bass: "square", filter: 1400,
      mel: "0-2-3-6-7---6-4-5-4-3-2-0-----.", bas: "0.0.0.0.5.5.5.5.3.3.3.3.4.4.6.6.",
      drums: { k: "x.....x.x.......", h: "......x.......x." } },
    DuChang: { bpm: 118, root: 65, scale: [0, 2, 4, 5, 7, 9, 10], lead: "square", bass: "sawtooth", filter: 2400,
      mel: "4.4.6.4.7-6-4---3.3.5.3.6-5-3---", bas: "0.2.4.5.6.5.4.2.3.5.6.7.8.7.6.5.",
      drums: { k: "x...x...x...x...", h: "..x...x...x...x." } },
    Jungle: { bpm: 112, root: 64, scale: [0, 3, 5, 7, 10], lead: "sine", bass: "triangle", marimba: true,
      mel: "0.2.3.2.4.3.2...5.4.3.2.3.2.0...", bas: "0..0..3.0..0..4.0..0..3.2..2..1.",
      drums: { k: "x..x..x...x..x..", h: "x.x.x.x.x.x.x.x.", t: "......x.......xx" } },
    Japan: { bpm: 84, root: 69, scale: [0, 1, 5, 7, 8], lead: "triangle", bass: "sine", pluck: true,
      mel: "4-3-2---1-2-0---3-4-5-4-3-2-1---", bas: "0-------2-------3-------0-------",
      drums: { k: "x.......x.......", h: "........x......." } },
    "default": { bpm: 110, root: 67, scale: [0, 2, 4, 5, 7, 9, 11], lead: "square", bass: "triangle", filter: 3000,
      mel: "0.2.4.7.6-4-5---4.2.3.1.2-------", bas: "0...0...5...5...3...3...4...4...",
      drums: { k: "x...x...x...x...", h: "..x...x...x...x." } }
  };

  var music = { name: null, want: null, tune: null, gain: null, step: 0, next: 0, volume: 0.6, playing: false };

  function degree(tune, ch) {
    var d = "0123456789abcde".indexOf(ch);
    if (d < 0) return null;
    var sc = tune.scale, oct = Math.floor(d / sc.length);
    return tune.root + 12 * oct + sc[d % sc.length];
  }

  // Length of a melody note in steps: itself plus the holds after it.
  function held(line, i) {
    var n = 1;
    while (line[(i + n) % line.length] === "-" && n < line.length) n++;
    return n;
  }

  function playStep(tune, i, t, stepDur) {
    var d = music.gain;
    var mc = tune.mel[i % tune.mel.length], bc = tune.bas[i % tune.bas.length];
    var m = degree(tune, mc);
    if (m !== null) {
      var len = held(tune.mel, i % tune.mel.length) * stepDur;
      if (tune.pluck) tone(d, t, midi(m), Math.max(0.3, len), "triangle", 0.22, { filter: 3000, filterTo: 600 });
      else if (tune.marimba) tone(d, t, midi(m), 0.25, "sine", 0.3);
      else tone(d, t, midi(m), len * 0.95, tune.lead, tune.lead === "sine" ? 0.25 : 0.09, { filter: tune.filter || 5000, attack: 0.01 });
      if (tune.bell) tone(d, t, midi(m + 12), 0.4, "sine", 0.05);
    }
    var b = degree(tune, bc);
    if (b !== null) tone(d, t, midi(b - 24), held(tune.bas, i % tune.bas.length) * stepDur * 0.9, tune.bass, 0.16, { filter: 900, attack: 0.01 });
    var dr = tune.drums, di = i % 16;
    if (dr.k && dr.k[di] === "x") tone(d, t, 150, 0.16, "sine", 0.5, { slide: 45, slideTime: 0.12 });
    if (dr.h && dr.h[di] === "x") noise(d, t, 0.04, 0.08, "highpass", 7000);
    if (dr.t && dr.t[di] === "x") tone(d, t, 220, 0.12, "sine", 0.3, { slide: 140 });
  }

  function tuneFor(name) {
    var theme = typeof name === "string" && name.indexOf("background_") === 0 ? name.slice(11) : "";
    return Object.prototype.hasOwnProperty.call(TUNES, theme) ? TUNES[theme] : TUNES["default"];
  }

  function startMusic(name, volume) {
    stopMusicNow(0.3);
    music.name = name;
    music.tune = tuneFor(name);
    music.volume = volume;
    music.gain = ac.createGain();
    music.gain.gain.setValueAtTime(0.0001, ac.currentTime);
    music.gain.gain.linearRampToValueAtTime(Math.max(0.0001, volume), ac.currentTime + 0.3);
    music.gain.connect(musicBus);
    music.step = 0;
    music.next = ac.currentTime + 0.05;
    music.playing = true;
  }

  function stopMusicNow(fade) {
    if (music.gain) {
      var g = music.gain, t = ac.currentTime;
      g.gain.cancelScheduledValues(t);
      g.gain.setValueAtTime(g.gain.value, t);
      g.gain.linearRampToValueAtTime(0, t + fade);
      setTimeout(function () { try { g.disconnect(); } catch (e) { /* already gone */ } }, (fade + 1) * 1000);
    }
    music.gain = null;
    music.playing = false;
    music.name = null;
  }

  // Schedules the notes of the next moments; called once per frame, so a hidden tab (no frames)
  // is silent and a long gap skips ahead instead of playing a burst of catch-up notes.
  function pump() {
    if (!ac || !music.playing || suspended) return;
    var tune = music.tune, stepDur = 30 / tune.bpm;
    var now = ac.currentTime;
    if (music.next < now - 0.1) music.next = now + 0.02;
    while (music.next < now + 0.25) {
      playStep(tune, music.step, music.next, stepDur);
      music.step++;
      music.next += stepDur;
    }
  }

  // ---- context ---------------------------------------------------------------------------------

  // The context is moved towards running (shown) or suspended (hidden) by one resume() or
  // suspend() at a time; a request made while one is in flight is remembered and looked at again
  // when it settles. So an iOS context left "interrupted" by a call, whose resume() waits until the
  // call ends, gets no pile of resumes from the touches meanwhile, and a quick hide-and-show still
  // ends in the right state. Every promise is answered: browsers refuse these calls while a page is
  // being unloaded (Firefox: "Navigated away from page"), and a refusal only leaves the context as it
  // was until the next gesture or foreground change asks again.
  var changing = false, askedAgain = false;

  function refused(e) {
    var name = (e && e.name) || "Error";
    if (name === "InvalidStateError" || warned["context " + name]) return;
    warned["context " + name] = true;
    console.warn("Sound could not change state: " + e);
  }

  function syncContext() {
    if (!ac || ac.state === "closed") return;
    if (changing) { askedAgain = true; return; }
    var want = suspended ? "suspended" : "running";
    if (ac.state === want) return;
    var p;
    try {
      p = want === "running" ? ac.resume() : ac.suspend();
    } catch (e) {
      refused(e);
      return;
    }
    if (!p || typeof p.then !== "function") return;
    changing = true;
    var settled = function () {
      changing = false;
      if (askedAgain) { askedAgain = false; syncContext(); }
    };
    p.then(settled, function (e) { refused(e); settled(); });
  }

  function unlock() {
    if (unlocked) {
      // iOS leaves the context "interrupted" after a call or an alarm; a touch brings it back.
      syncContext();
      return;
    }
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    try {
      ac = new AC({ latencyHint: "interactive" });
    } catch (e) {
      console.warn("Sound is unavailable: " + e);
      return;
    }
    unlocked = true;
    master = ac.createGain();
    master.gain.value = 0.8;
    var comp = ac.createDynamicsCompressor();
    master.connect(comp);
    comp.connect(ac.destination);
    fxBus = ac.createGain();
    fxBus.connect(master);
    musicBus = ac.createGain();
    musicBus.gain.value = 0.5;
    musicBus.connect(master);
    noiseBuf = ac.createBuffer(1, ac.sampleRate, ac.sampleRate);
    var ch = noiseBuf.getChannelData(0);
    for (var i = 0; i < ch.length; i++) ch[i] = Math.random() * 2 - 1;
    syncContext();
    if (music.want) { var w = music.want; music.want = null; startMusic(w.name, w.volume); }
  }

  function effect(name, volume) {
    if (!(volume > 0)) return;
    var fx = Object.prototype.hasOwnProperty.call(FX, name) ? FX[name] : null;
    if (!fx) {
      if (!warned[name]) { warned[name] = true; console.warn("No sound called " + name); }
      return;
    }
    played.push(name);
    if (played.length > 32) played.shift();
    if (!ac || suspended) return;
    fx(fxBus, ac.currentTime + 0.005, Math.min(1, volume));
  }

  function playMusic(name, volume) {
    volume = Math.max(0, Math.min(1, +volume || 0));
    if (!ac) { music.want = { name: name, volume: volume }; return; }
    if (music.playing && music.name === name) {
      // The same track again is a volume change (the sound service eases the volume every frame).
      music.volume = volume;
      music.gain.gain.setTargetAtTime(Math.max(0.0001, volume), ac.currentTime, 0.05);
      return;
    }
    startMusic(name, volume);
  }

  function musicVolume(volume) {
    music.volume = Math.max(0, Math.min(1, +volume || 0));
    if (music.want) music.want.volume = music.volume;
    if (ac && music.playing) music.gain.gain.setTargetAtTime(Math.max(0.0001, music.volume), ac.currentTime, 0.05);
  }

  function stopMusic() {
    music.want = null;
    if (ac) stopMusicNow(0.6);
  }

  // The tab was hidden or shown: hold the context so nothing plays in the background.
  function setSuspended(s) {
    suspended = s;
    syncContext();
  }

  // Renders one effect or a few seconds of a tune without a speaker and returns a rough
  // fingerprint (loudness every 50 ms and zero crossings a second); the browser tests use it to
  // check that every sound is audible and unlike the others.
  function fingerprint(name, seconds) {
    var OAC = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    var rate = 22050;
    var off = new OAC(1, Math.ceil(rate * seconds), rate);
    var saved = [ac, noiseBuf, music.gain, music.tune, rand];
    var seed = 12345;
    rand = function () { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648; };
    ac = off;
    noiseBuf = off.createBuffer(1, rate, rate);
    var ch = noiseBuf.getChannelData(0);
    for (var i = 0; i < ch.length; i++) ch[i] = rand() * 2 - 1;
    try {
      if (FX[name]) {
        FX[name](off.destination, 0.01, 1);
      } else {
        music.gain = off.destination;
        music.tune = tuneFor(name);
        var stepDur = 30 / music.tune.bpm;
        for (var k = 0; k * stepDur < seconds; k++) playStep(music.tune, k, k * stepDur, stepDur);
      }
    } finally {
      ac = saved[0]; noiseBuf = saved[1]; music.gain = saved[2]; music.tune = saved[3]; rand = saved[4];
    }
    return off.startRendering().then(function (buf) {
      var d = buf.getChannelData(0), win = Math.floor(rate * 0.01), env = [];
      for (var w = 0; w + win <= d.length; w += win) {
        var e = 0;
        for (var j = w; j < w + win; j++) e += d[j] * d[j];
        env.push(Math.sqrt(e / win));
      }
      var peak = Math.max.apply(null, env), loud = 0, zc = 0;
      // Pitch-like figure: zero crossings inside the audible windows only.
      for (var q = 0; q < env.length; q++) {
        if (env[q] < peak * 0.1) continue;
        loud++;
        for (var m = q * win + 1; m < (q + 1) * win; m++) if ((d[m - 1] < 0) !== (d[m] < 0)) zc++;
      }
      return { envelope: env, peak: peak, audible: loud * 0.01, pitch: loud ? zc / (loud * 0.01) / 2 : 0 };
    });
  }

  return {
    fingerprint: fingerprint,
    unlock: unlock,
    effect: effect,
    music: playMusic,
    stopMusic: stopMusic,
    musicVolume: musicVolume,
    pump: pump,
    setSuspended: setSuspended,
    effectNames: function () { return Object.keys(FX); },
    tuneNames: function () { return Object.keys(TUNES); },
    state: function () {
      return { unlocked: unlocked, context: ac ? ac.state : "none", music: music.playing ? music.name : null, played: played.slice(),
        musicVolume: music.volume, tune: music.playing ? Object.keys(TUNES).filter(function (k) { return TUNES[k] === music.tune; })[0] : null };
    }
  };
})();
