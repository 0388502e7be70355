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

  // ---- the recipes -------------------------------------------------------------------------
  // Every effect, the drum kit, the music's instruments and each world's tune are data,
  // assets/sound/recipes.json, which the build puts before this script as MRSoundRecipes; the
  // desktop synthesiser plays the same file.
  var RECIPES = MRSoundRecipes;
  var TUNES = RECIPES.tunes, KIT = RECIPES.drumKit;

  // One voice of a recipe at time t, at volume v: a tone, a noise burst or a run of notes.
  function voice(dest, t, r, v) {
    var at = t + (r.at || 0);
    if (r.kind === "tone") {
      tone(dest, at, r.midi !== undefined ? midi(r.midi) : r.hz, r.dur, r.wave, r.vol * v, r);
    } else if (r.kind === "noise") {
      noise(dest, at, r.dur, r.vol * v, r.pass, r.hz, r);
    } else if (r.kind === "notes") {
      var list = r.midi || r.hz, len = r.len || r.step * 1.5, offset = 0, gap = r.step;
      for (var i = 0; i < list.length; i++) {
        var when = r.grow ? at + offset : at + i * r.step;
        if (list[i] !== null) tone(dest, when, r.midi ? midi(list[i]) : list[i], len, r.wave, r.vol * v, r);
        offset += gap;
        if (r.grow) gap *= r.grow;
      }
    }
  }

  var FX = {};
  Object.keys(RECIPES.effects).forEach(function (name) {
    var voices = RECIPES.effects[name];
    FX[name] = function (d, t, v) { for (var i = 0; i < voices.length; i++) voice(d, t, voices[i], v); };
  });

  // ---- music: a small step sequencer, one tune per world --------------------------------------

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

  // The instruments (recipes.json) say which of them play a tune and how each sounds a note of
  // its line; a tune's flags pick them (a plucked or marimba melody in place of the lead).
  var INSTRUMENTS = RECIPES.instruments;

  function plays(tune, ins) {
    if (ins.when && !tune[ins.when]) return false;
    var no = ins.unless || [];
    for (var k = 0; k < no.length; k++) if (tune[no[k]]) return false;
    return true;
  }

  // One note of an instrument: the scale note n, held for `steps` steps of stepDur seconds.
  function sound(d, t, tune, ins, n, steps, stepDur) {
    var wave = ins.waveOf ? tune[ins.waveOf] : ins.wave;
    var vol = ins.volByWave && Object.prototype.hasOwnProperty.call(ins.volByWave, wave) ? ins.volByWave[wave] : ins.vol;
    var dur = ins.held !== undefined ? Math.max(ins.minDur || 0, steps * stepDur * ins.held) : ins.dur;
    var filter = ins.filterOf && tune[ins.filterOf] ? tune[ins.filterOf] : ins.filter, o = {};
    if (filter) o.filter = filter;
    if (ins.filterTo) o.filterTo = ins.filterTo;
    if (ins.attack !== undefined) o.attack = ins.attack;
    tone(d, t, midi(n + (ins.transpose || 0)), dur, wave, vol, o);
  }

  function playStep(tune, i, t, stepDur) {
    var d = music.gain;
    for (var k = 0; k < INSTRUMENTS.length; k++) {
      var ins = INSTRUMENTS[k], line = tune[ins.line], at = i % line.length;
      var n = degree(tune, line[at]);
      if (n !== null && plays(tune, ins)) sound(d, t, tune, ins, n, held(line, at), stepDur);
    }
    var dr = tune.drums, di = i % 16;
    for (var drum in KIT) if (dr[drum] && dr[drum][di] === "x") voice(d, t, KIT[drum], 1);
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
