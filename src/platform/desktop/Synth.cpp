/*
 * Turns JSON sound recipes into mono float samples. The constructor parses and checks the recipes;
 * effects and tune steps then become entries in one list of voices, with start and end counted in
 * samples, which Render mixes block by block. Effects sound on bus 0, while a tune gets a numbered
 * music bus of its own, so an old tune can fade out as the next fades in. Time is now_, the count
 * of samples rendered, which Render advances as it finishes, and a playing tune is scheduled from
 * there a little ahead of the sound. Nothing here locks, so calls that add voices or change buses
 * must not overlap a Render.
 */
#include "platform/desktop/Synth.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace mr::desktop {
namespace {

using nlohmann::json;
constexpr double PI = 3.14159265358979323846;
constexpr double FLOOR = 0.0001;    // an envelope's silence, as WebAudio's exponential ramps need one
constexpr double TAIL = 0.05;       // a voice is stopped this long after its envelope ends
constexpr double FX_DELAY = 0.005;  // an effect starts this far ahead of the stream's present
// Effects reach the limiter at 0.8 of their sum, music at 0.8 x 0.5 = 0.4 of its own.
constexpr double MASTER = 0.8, MUSIC_BUS = 0.5;
constexpr size_t MAX_VOICES = 384;  // past this many the oldest is dropped
constexpr int COEFF_EVERY = 32;     // samples between recomputed filter coefficients of a sweep

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880.
// Fractional notes work too.
double Midi(double n) {
    return 440.0 * std::pow(2.0, (n - 69.0) / 12.0);
}

enum class Wave { Sine, Square, Sawtooth, Triangle };
enum class Pass { Lowpass, Highpass, Bandpass };

// An unknown name falls back to a sine rather than failing.
Wave WaveOf(const std::string& s) {
    if (s == "square") return Wave::Square;
    if (s == "sawtooth") return Wave::Sawtooth;
    if (s == "triangle") return Wave::Triangle;
    return Wave::Sine;
}
// Names other than the two tested here, misspelt ones included, give a bandpass.
Pass PassOf(const std::string& s) {
    if (s == "lowpass") return Pass::Lowpass;
    if (s == "highpass") return Pass::Highpass;
    return Pass::Bandpass;
}

// A missing key and a value that is not a number both give the fallback, so a wrongly typed field
// in a recipe passes without an error.
double Num(const json& o, const char* key, double fallback = 0) {
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : fallback;
}

// A biquad as WebAudio's BiquadFilterNode computes it (the audio EQ cookbook); lowpass and highpass
// take their Q in decibels there, bandpass as it is.
struct Biquad {
    // The defaults pass the input through unchanged. x1, x2, y1 and y2 hold the last two inputs
    // and outputs.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Replaces the coefficients and leaves the four history values alone, so a sweep can call it
    // in the middle of a voice without restarting the filter.
    void Set(Pass pass, double freq, double q, double rate) {
        // Stays just under half the sample rate (23520 Hz at 48000), which keeps w0 below pi and
        // so sw and alpha above zero.
        freq = std::clamp(freq, 10.0, rate * 0.49);
        const double w0 = 2 * PI * freq / rate, cw = std::cos(w0), sw = std::sin(w0);
        double alpha;
        if (pass == Pass::Bandpass)
            alpha = sw / (2 * std::max(q, 0.0001));
        else
            alpha = sw / (2 * std::pow(10.0, q / 20.0));
        double nb0, nb1, nb2;
        if (pass == Pass::Lowpass) {
            nb0 = (1 - cw) / 2, nb1 = 1 - cw, nb2 = (1 - cw) / 2;
        } else if (pass == Pass::Highpass) {
            nb0 = (1 + cw) / 2, nb1 = -(1 + cw), nb2 = (1 + cw) / 2;
        } else {
            nb0 = alpha, nb1 = 0, nb2 = -alpha;
        }
        const double a0 = 1 + alpha;
        // Dividing by a0 here lets Run do without a division per sample.
        b0 = nb0 / a0, b1 = nb1 / a0, b2 = nb2 / a0, a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
    }
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values move first; setting x1 or y1 before copying it to x2 or y2 would lose a
        // sample of history.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// An exponential ramp from a to b over `span` seconds, held at b afterwards.
double ExpRamp(double a, double b, double t, double span) {
    // A span of zero jumps straight to b, which also keeps the division below from seeing zero.
    if (span <= 0 || t >= span) return b;
    if (t <= 0) return a;
    // Equal times multiply by equal factors, so a and b must be non-zero and of one sign. From
    // 0.0001 to 0.1 the halfway value is about 0.0032, not 0.05.
    return a * std::pow(b / a, t / span);
}

// One sounding voice: an oscillator note or a noise burst, with its envelope and filter.
struct Voice {
    bool noise = false;
    // The voice sounds from start up to but not including end, on the same count as now_.
    int64_t start = 0, end = 0;  // samples
    int bus = 0;                 // 0: effects; otherwise the music bus it belongs to
    // Envelope: from FLOOR up to vol in `attack`, down to FLOOR at `dur`.
    double vol = 0, attack = 0.005, dur = 0.1;
    // Oscillator.
    Wave wave = Wave::Sine;
    // slide, slideTime and vibrato matter only when slide or vibrato is above 0. detune is a
    // factor on the frequency, vibrato a rate in Hz, and both phases count whole cycles, not
    // radians.
    double freq = 440, slide = 0, slideTime = 0, detune = 1, vibrato = 0, phase = 0, lfoPhase = 0;
    // Filter: none (tone without one), or pass at cutoff, swept exponentially to `sweep` over dur.
    bool filtered = false;
    Pass pass = Pass::Lowpass;
    // A sweep of 0 leaves the filter fixed at cutoff.
    double cutoff = 0, sweep = 0, q = 1;
    Biquad bq;
    size_t noiseAt = 0;  // where in the noise table it reads

    // Takes seconds since the voice's start. After dur it stays at FLOOR, which covers the TAIL
    // samples before the voice is removed.
    double Gain(double t) const {
        if (t < attack) return ExpRamp(FLOOR, vol, t, attack);
        if (t < dur) return ExpRamp(vol, FLOOR, t - attack, dur - attack);
        return FLOOR;
    }
};

struct Tune {
    double bpm = 110;
    int root = 60;
    std::vector<int> scale;
    std::string mel, bas;
    std::map<std::string, std::string> drums;
    json fields;  // as written, for the instruments' rules to read its flags, waves and filter
};

// A tune field the page's sequencer takes as set: present and neither false, 0, "" nor null.
bool Truthy(const json& o, const std::string& key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) return !it->get<std::string>().empty();
    return true;
}

// How one instrument of the sequencer sounds a note of its line (recipes.json "instruments").
struct Instrument {
    bool bassLine = false;  // plays the tune's bas line, else its mel line
    std::string when;       // the tune flag it needs (none: always)
    std::vector<std::string> unless;
    std::string wave, waveOf;  // a fixed wave, or the tune field naming it
    double vol = 0;
    // Where the wave in use is listed here, its volume replaces vol.
    std::map<std::string, double> volByWave;
    bool byHeld = false;  // its length: held x the note with its holds (at least minDur), else dur
    double held = 1, minDur = 0, dur = 0;
    double transpose = 0;
    double filter = 0, filterTo = 0;
    std::string filterOf;
    // Left unset, the note gets AddTone's own default attack.
    std::optional<double> attack;

    // Needs the `when` flag, if one is named, and none of the `unless` flags; both are looked up
    // in the tune's fields by the rules of Truthy.
    bool Plays(const json& tune) const {
        if (!when.empty() && !Truthy(tune, when)) return false;
        return std::none_of(unless.begin(), unless.end(),
                            [&](const std::string& f) { return Truthy(tune, f); });
    }
};

// A tune's volume sits here and not in its voices, so a fade or a new volume also reaches notes
// that are already scheduled.
struct MusicBus {
    int id = 0;
    double gain = FLOOR, target = FLOOR;
    double linearStep = 0;   // per sample while ramping linearly towards target; 0: approaching it
    double approach = 0;     // per-sample share of the distance covered while approaching
    bool fadingOut = false;  // dropped with its voices once silent
};

}  // namespace

struct Synth::Impl {
    json recipes;
    std::map<std::string, Tune> tunes;
    std::vector<Instrument> instruments;
    std::vector<float> noiseTable;
    uint32_t seed;
    std::vector<Voice> voices;
    std::vector<MusicBus> buses;
    // Starts at 1 because 0 marks effects on a voice and "no music" in busId.
    int nextBus = 1;
    // The music.
    std::string musicName;
    // Points into `tunes`, which is filled by the constructor and not changed later, so the
    // address stays good. Null while no music plays.
    const Tune* tune = nullptr;
    int busId = 0;
    int64_t step = 0;
    double next = 0;  // seconds of the next step
    bool playing = false;

    // A linear congruential generator that relies on uint32_t wrapping around. The lowest bit is
    // dropped and the other 31 are divided by 2^31, giving 0 up to but not including 1. The noise
    // table and the noise voices' offsets draw from the same sequence, so an extra call anywhere
    // shifts the values that follow.
    double Rand() {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 1) & 0x7fffffff) / 2147483648.0;
    }

    // Queues an oscillator voice starting `at` seconds on the stream's clock; `o` carries the
    // optional attack, slide, detune, vibrato and filter. At 48000 samples a second a dur of 0.1
    // lasts (0.1 + 0.05) x 48000 = 7200 samples.
    void AddTone(double rate, int bus, double at, double freq, double dur, Wave wave, double vol,
                 const json& o) {
        Voice v;
        v.bus = bus;
        v.start = static_cast<int64_t>(std::llround(at * rate));
        v.end = v.start + static_cast<int64_t>(std::llround((dur + TAIL) * rate));
        v.wave = wave;
        v.freq = freq;
        v.dur = dur;
        // Stays above FLOOR, so even a volume of 0 gives the exponential envelope a valid peak
        // that it rises to.
        v.vol = std::max(0.0002, vol);
        v.attack = Num(o, "attack", 0.005);
        if (o.contains("slide")) {
            // The lower bound keeps a slide above 0, which is how Render tells a sliding voice
            // from a steady one.
            v.slide = std::max(20.0, Num(o, "slide"));
            v.slideTime = Num(o, "slideTime", dur);
        }
        // Detune is written in cents: 1200 doubles the frequency, 12 raises it by about 0.7
        // percent.
        v.detune = std::pow(2.0, Num(o, "detune") / 1200.0);
        v.vibrato = Num(o, "vibrato");
        if (o.contains("filter")) {
            v.filtered = true;
            v.pass = Pass::Lowpass;
            v.cutoff = Num(o, "filter");
            v.sweep = Num(o, "filterTo");
            v.q = 1;
            // A filter without a sweep gets its coefficients here and keeps them for the whole
            // voice.
            v.bq.Set(v.pass, v.cutoff, v.q, rate);
        }
        Push(std::move(v));
    }

    void AddNoise(double rate, int bus, double at, double dur, double vol, Pass pass, double freq,
                  const json& o) {
        Voice v;
        v.noise = true;
        v.bus = bus;
        v.start = static_cast<int64_t>(std::llround(at * rate));
        v.end = v.start + static_cast<int64_t>(std::llround((dur + TAIL) * rate));
        v.dur = dur;
        v.vol = std::max(0.0002, vol);
        // An attack that is missing, zero or negative becomes 4 ms.
        v.attack = Num(o, "attack", 0) > 0 ? Num(o, "attack") : 0.004;
        v.filtered = true;
        v.pass = pass;
        v.cutoff = freq > 0 ? freq : 2000;
        v.sweep = Num(o, "sweep");
        v.q = Num(o, "q", 0) > 0 ? Num(o, "q") : 1;
        v.bq.Set(v.pass, v.cutoff, v.q, rate);
        // Starts at a random place in the first half second of the one-second table, so repeated
        // hits do not sound identical. Render wraps around when it reads past the end.
        v.noiseAt = static_cast<size_t>(Rand() * 0.5 * rate);
        Push(std::move(v));
    }

    // The list is in order of queueing, so the front is the voice queued first, not necessarily
    // the one that starts first. This can move or drop entries, so nothing may hold a reference
    // into `voices` across the call.
    void Push(Voice v) {
        if (voices.size() >= MAX_VOICES) voices.erase(voices.begin());
        voices.push_back(std::move(v));
    }

    // One voice of a recipe at `t` seconds, at volume scale `v`.
    void PlayVoice(double rate, int bus, double t, const json& r, double v) {
        const std::string kind = r.value("kind", "");
        // The recipe's own "at" is an offset from t, which lets one effect lay out several voices
        // in time.
        const double at = t + Num(r, "at");
        const Wave wave = WaveOf(r.value("wave", "sine"));
        if (kind == "tone") {
            // A "midi" note takes precedence over "hz" when both are given.
            const double freq = r.contains("midi") ? Midi(Num(r, "midi")) : Num(r, "hz");
            AddTone(rate, bus, at, freq, Num(r, "dur"), wave, Num(r, "vol") * v, r);
        } else if (kind == "noise") {
            AddNoise(rate, bus, at, Num(r, "dur"), Num(r, "vol") * v, PassOf(r.value("pass", "bandpass")),
                     Num(r, "hz"), r);
        } else if (kind == "notes") {
            const bool isMidi = r.contains("midi");
            // The recipe must hold one of the two lists, since this const lookup supplies no
            // default for a missing key.
            const json& list = isMidi ? r["midi"] : r["hz"];
            const double stepLen = Num(r, "step");
            // Without a "len" a note lasts one and a half steps and overlaps the next.
            const double len = Num(r, "len") > 0 ? Num(r, "len") : stepLen * 1.5;
            const double grow = Num(r, "grow");
            double offset = 0, gap = stepLen;
            for (size_t i = 0; i < list.size(); ++i) {
                // With grow the gap is multiplied after each entry: step 0.1 and grow 0.5 put the
                // notes at 0, 0.1, 0.15 and 0.175 s. Without it they are spaced evenly.
                const double when = grow > 0 ? at + offset : at + static_cast<double>(i) * stepLen;
                // An entry that is not a number, such as null, is a rest: nothing sounds but its
                // time still passes.
                if (list[i].is_number()) {
                    const double n = list[i].get<double>();
                    AddTone(rate, bus, when, isMidi ? Midi(n) : n, len, wave, Num(r, "vol") * v, r);
                }
                offset += gap;
                if (grow > 0) gap *= grow;
            }
        } else {
            throw std::runtime_error("sound recipe voice of unknown kind '" + kind + "'");
        }
    }

    // Reads one character of a line as a scale degree and returns its MIDI note; degrees past the
    // scale's end go up an octave. With root 60 and scale 0 2 4 7 9, '7' is 7 / 5 = 1 octave and
    // index 2, so 60 + 12 + 4 = 76. Other characters, the hold '-' among them, give no note.
    std::optional<int> Degree(const Tune& t, char ch) const {
        static constexpr std::string_view DIGITS = "0123456789abcde";
        const auto d = DIGITS.find(ch);
        if (d == std::string_view::npos || t.scale.empty()) return std::nullopt;
        const int n = static_cast<int>(d), len = static_cast<int>(t.scale.size());
        return t.root + 12 * (n / len) + t.scale[static_cast<size_t>(n % len)];
    }

    // Counts the note itself plus the '-' holds after it, going round to the line's start because
    // the line loops. "0--3" at 0 gives 3; "-0--" at 1 gives 4. The count stops at the line's
    // length.
    static int Held(const std::string& line, size_t i) {
        size_t n = 1;
        while (n < line.size() && line[(i + n) % line.size()] == '-') ++n;
        return static_cast<int>(n);
    }

    // One eighth note of a tune, as the page's sequencer plays it.
    void PlayStep(double rate, int bus, const Tune& t, int64_t i, double at, double stepDur) {
        for (const Instrument& ins : instruments) {
            const std::string& line = ins.bassLine ? t.bas : t.mel;
            // Melody and bass wrap at their own lengths, so the two may differ. The constructor
            // refuses empty lines, which would make this a modulo by zero.
            const size_t li = static_cast<size_t>(i) % line.size();
            const auto n = Degree(t, line[li]);
            if (!n || !ins.Plays(t.fields)) continue;
            const std::string wave = ins.waveOf.empty() ? ins.wave : t.fields.value(ins.waveOf, "sine");
            const auto byWave = ins.volByWave.find(wave);
            const double vol = byWave != ins.volByWave.end() ? byWave->second : ins.vol;
            // A held note follows the tempo: 3 steps of 0.25 s with held 0.9 last 0.675 s, unless
            // minDur is longer.
            const double dur =
                ins.byHeld ? std::max(ins.minDur, Held(line, li) * stepDur * ins.held) : ins.dur;
            // The tune's own filter value wins where filterOf names a field that is set; otherwise
            // the instrument's applies.
            const double filter = !ins.filterOf.empty() && Truthy(t.fields, ins.filterOf)
                                      ? Num(t.fields, ins.filterOf.c_str())
                                      : ins.filter;
            // Packed as a recipe would be, so AddTone reads both alike. AddTone turns the filter
            // on when the key is present, whatever its value, so a filter of 0 has to be left out.
            json o = json::object();
            if (filter != 0) o["filter"] = filter;
            if (ins.filterTo != 0) o["filterTo"] = ins.filterTo;
            if (ins.attack) o["attack"] = *ins.attack;
            AddTone(rate, bus, at, Midi(*n + ins.transpose), dur, WaveOf(wave), vol, o);
        }
        // Drum lines repeat over 16 steps whatever their length: a shorter one is silent for the
        // remainder and characters past the 16th are not reached.
        const size_t di = static_cast<size_t>(i % 16);
        for (const auto& [drum, line] : t.drums) {
            if (di >= line.size() || line[di] != 'x') continue;
            // A drum the kit does not define is skipped without an error.
            auto kit = recipes["drumKit"].find(drum);
            if (kit != recipes["drumKit"].end()) PlayVoice(rate, bus, at, *kit, 1);
        }
    }

    // "background_x" finds the tune "x". A name without the prefix or with an unknown rest gets
    // the default tune, whose presence the constructor has checked.
    const Tune& TuneFor(const std::string& name) const {
        static constexpr std::string_view PREFIX = "background_";
        if (name.rfind(PREFIX, 0) == 0) {
            auto it = tunes.find(name.substr(PREFIX.size()));
            if (it != tunes.end()) return it->second;
        }
        return tunes.at("default");
    }

    // Null for 0 and for a bus that has already gone. The pointer holds only until `buses` next
    // changes.
    MusicBus* Bus(int id) {
        for (auto& b : buses)
            if (b.id == id) return &b;
        return nullptr;
    }
};

// Throws on recipes that are malformed or lack a needed part, so the methods below can rely on the
// sections, the default tune and usable lines being there.
Synth::Synth(std::string_view recipesJson, int sampleRate, uint32_t seed)
    : impl_(std::make_unique<Impl>()), rate_(sampleRate) {
    // Has to come before the noise table is filled below, as Rand draws from it. The same seed
    // gives the same noise.
    impl_->seed = seed;
    impl_->recipes = json::parse(recipesJson);
    auto& r = impl_->recipes;
    if (!r.contains("effects") || !r["effects"].is_object() || !r.contains("tunes") ||
        !r["tunes"].is_object() || !r.contains("drumKit"))
        throw std::runtime_error("sound recipes need effects, drumKit and tunes");
    for (auto& [name, t] : r["tunes"].items()) {
        Tune tune;
        tune.bpm = Num(t, "bpm", 110);
        tune.root = static_cast<int>(Num(t, "root", 60));
        tune.scale = t.at("scale").get<std::vector<int>>();
        // Keeps the whole JSON object, because instruments look up flags and waves by names that
        // come from the recipes.
        tune.fields = t;
        tune.mel = t.at("mel").get<std::string>();
        tune.bas = t.at("bas").get<std::string>();
        for (auto& [drum, line] : t.at("drums").items()) tune.drums[drum] = line.get<std::string>();
        // PlayStep takes a modulo by the line lengths, and a tempo of zero or less would give a
        // step length with which Render's scheduling loop could not move forward.
        if (tune.mel.empty() || tune.bas.empty() || tune.scale.empty() || tune.bpm <= 0)
            throw std::runtime_error("sound recipe tune '" + name + "' is incomplete");
        impl_->tunes[name] = std::move(tune);
    }
    if (!impl_->tunes.count("default")) throw std::runtime_error("sound recipes need a default tune");
    if (!r.contains("instruments") || !r["instruments"].is_array() || r["instruments"].empty())
        throw std::runtime_error("sound recipes need the sequencer's instruments");
    for (const json& i : r["instruments"]) {
        Instrument ins;
        const std::string line = i.value("line", "");
        if (line != "mel" && line != "bas")
            throw std::runtime_error("sound recipe instrument '" + i.value("name", "") + "' plays no line");
        ins.bassLine = line == "bas";
        ins.when = i.value("when", "");
        if (i.contains("unless")) ins.unless = i["unless"].get<std::vector<std::string>>();
        ins.wave = i.value("wave", "sine");
        ins.waveOf = i.value("waveOf", "");
        ins.vol = Num(i, "vol");
        if (i.contains("volByWave")) ins.volByWave = i["volByWave"].get<std::map<std::string, double>>();
        // The mere presence of "held" selects the length by holds; its value is then the factor.
        ins.byHeld = i.contains("held");
        ins.held = Num(i, "held", 1);
        ins.minDur = Num(i, "minDur");
        ins.dur = Num(i, "dur");
        ins.transpose = Num(i, "transpose");
        ins.filter = Num(i, "filter");
        ins.filterTo = Num(i, "filterTo");
        ins.filterOf = i.value("filterOf", "");
        if (i.contains("attack")) ins.attack = Num(i, "attack");
        impl_->instruments.push_back(std::move(ins));
    }
    // One second of noise with values from -1 to 1, shared by the noise voices.
    impl_->noiseTable.resize(static_cast<size_t>(sampleRate));
    for (auto& s : impl_->noiseTable) s = static_cast<float>(impl_->Rand() * 2 - 1);
}

Synth::~Synth() = default;

std::vector<std::string> Synth::EffectNames() const {
    std::vector<std::string> names;
    for (auto& [name, _] : impl_->recipes["effects"].items()) names.push_back(name);
    return names;
}

std::vector<std::string> Synth::TuneNames() const {
    std::vector<std::string> names;
    for (auto& [name, _] : impl_->tunes) names.push_back(name);
    return names;
}

bool Synth::HasEffect(const std::string& name) const {
    return impl_->recipes["effects"].contains(name);
}

bool Synth::PlayEffect(const std::string& name, float volume) {
    // Written this way round so that NaN is caught along with zero and negative volumes. A known
    // effect still reports true although nothing is queued.
    if (!(volume > 0)) return HasEffect(name);
    auto it = impl_->recipes["effects"].find(name);
    if (it == impl_->recipes["effects"].end()) return false;
    // The start follows the samples rendered so far, not the wall clock: at 48000 a second, now_ =
    // 48000 gives 1.005 s, or sample 48240.
    const double t = static_cast<double>(now_) / rate_ + FX_DELAY;
    for (const auto& v : *it) impl_->PlayVoice(rate_, 0, t, v, std::min(1.0f, volume));
    return true;
}

void Synth::PlayMusic(const std::string& name, float volume) {
    const double vol = std::clamp(static_cast<double>(volume), 0.0, 1.0);
    auto& m = *impl_;
    // Asking for the tune already playing changes its volume and does not restart it.
    if (m.playing && m.musicName == name) {
        SetMusicVolume(static_cast<float>(vol));
        return;
    }
    // The previous tune fades out faster when another replaces it.
    FadeOutMusic(0.3);
    MusicBus bus;
    bus.id = m.nextBus++;
    bus.gain = FLOOR;
    // A volume of 0 still leaves the target at FLOOR, so the tune goes on almost silently and can
    // be turned up later.
    bus.target = std::max(FLOOR, vol);
    // A straight ramp over 0.3 s, which is 14400 samples at 48000.
    bus.linearStep = (bus.target - bus.gain) / (0.3 * rate_);
    m.buses.push_back(bus);
    // This state is set after FadeOutMusic, which clears the same fields for the old tune.
    m.busId = bus.id;
    m.musicName = name;
    m.tune = &m.TuneFor(name);
    m.step = 0;
    m.next = static_cast<double>(now_) / rate_ + 0.05;
    m.playing = true;
}

void Synth::SetMusicVolume(float volume) {
    auto& m = *impl_;
    if (!m.playing) return;
    if (MusicBus* b = m.Bus(m.busId)) {
        b->target = std::max(FLOOR, std::clamp(static_cast<double>(volume), 0.0, 1.0));
        // Render looks at linearStep first, so a fade-in still under way must be cancelled for the
        // approach to take effect.
        b->linearStep = 0;
        // A time constant of 50 ms: about 63 percent of the distance is covered in that time,
        // which smooths out the jump of a volume change.
        b->approach = 1 - std::exp(-1.0 / (0.05 * rate_));
    }
}

void Synth::StopMusic() {
    FadeOutMusic(0.6);
}

// Detaches the current tune: its bus stays in the list and Render fades and removes it, while the
// cleared state stops new notes at once. Notes already queued go on sounding under the fade. With
// no music it just clears the state again.
void Synth::FadeOutMusic(double seconds) {
    auto& m = *impl_;
    if (MusicBus* b = m.Bus(m.busId)) {
        b->fadingOut = true;
        b->target = 0;
        b->approach = 0;
        // The bound at FLOOR keeps the step below zero even from a tiny gain. From 0.5 over 0.6 s
        // at 48000 it is 0.5 / 28800 per sample.
        b->linearStep = -std::max(b->gain, FLOOR) / (seconds * rate_);
    }
    m.busId = 0;
    m.playing = false;
    m.musicName.clear();
    m.tune = nullptr;
}

const std::string& Synth::Music() const {
    return impl_->musicName;
}

// Includes voices that are queued but have not begun to sound.
size_t Synth::ActiveVoices() const {
    return impl_->voices.size();
}

// Overwrites `out` with `frames` samples. Each block first queues the tune's notes, then mixes
// voices into one lane per bus, applies the bus gains and clears what has ended. Scheduling comes
// before the walk over the voices because Push may move them.
void Synth::Render(float* out, int frames) {
    auto& m = *impl_;
    const double rate = rate_;
    std::fill(out, out + frames, 0.0f);
    constexpr int BLOCK = 256;
    std::vector<double> fx(BLOCK), bus(BLOCK);
    for (int done = 0; done < frames; done += BLOCK) {
        const int n = std::min(BLOCK, frames - done);
        const int64_t blockStart = now_ + done;
        const double nowSec = static_cast<double>(blockStart) / rate;
        // The tune's next notes, a quarter of a second ahead; a long gap skips ahead.
        if (m.playing && m.tune) {
            // A step is an eighth, half a beat: at 120 bpm it lasts 30 / 120 = 0.25 s.
            const double stepDur = 30.0 / m.tune->bpm;
            if (m.next < nowSec - 0.1) m.next = nowSec + 0.02;
            while (m.next < nowSec + 0.25) {
                m.PlayStep(rate, m.busId, *m.tune, m.step, m.next, stepDur);
                ++m.step;
                m.next += stepDur;
            }
        }
        std::fill(fx.begin(), fx.begin() + n, 0.0);
        // Lane b + 1 belongs to buses[b]. Lane 0 stands for effects, which are written to fx
        // instead, so its part here stays unused.
        std::vector<double> perBus(static_cast<size_t>(n) * (m.buses.size() + 1), 0.0);
        for (auto& v : m.voices) {
            // The part of the voice that falls in this block. One starting at sample 240 of a
            // 256-sample block fills its last 16 samples and goes on in the next.
            const int64_t from = std::max(v.start, blockStart), to = std::min(v.end, blockStart + n);
            if (from >= to) continue;
            size_t lane = 0;
            for (size_t b = 0; b < m.buses.size(); ++b)
                if (m.buses[b].id == v.bus) lane = b + 1;
            if (v.bus != 0 && lane == 0) continue;  // its music is gone
            double* dst = lane == 0 ? fx.data() : perBus.data() + lane * static_cast<size_t>(n);
            for (int64_t s = from; s < to; ++s) {
                const double t = static_cast<double>(s - v.start) / rate;
                double x;
                if (v.noise) {
                    x = m.noiseTable[v.noiseAt++ % m.noiseTable.size()];
                } else {
                    // The slide runs from freq to slide over slideTime and stays there.
                    double f = v.slide > 0 ? ExpRamp(v.freq, v.slide, t, v.slideTime) : v.freq;
                    f *= v.detune;
                    if (v.vibrato > 0) {
                        // Swings 3 percent either way, measured from the starting frequency even
                        // while the note slides.
                        f += v.freq * 0.03 * std::sin(2 * PI * v.lfoPhase);
                        v.lfoPhase += v.vibrato / rate;
                    }
                    const double p = v.phase - std::floor(v.phase);
                    switch (v.wave) {
                        case Wave::Sine:
                            x = std::sin(2 * PI * p);
                            break;
                        case Wave::Square:
                            x = p < 0.5 ? 1 : -1;
                            break;
                        case Wave::Sawtooth:
                            x = 2 * p - 1;
                            break;
                        case Wave::Triangle:
                        default:
                            // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back.
                            x = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
                            break;
                    }
                    // The phase adds up sample by sample instead of coming from t, so the wave
                    // does not jump when a slide or vibrato changes f.
                    v.phase += f / rate;
                }
                if (v.filtered) {
                    // Counted from the voice's own start, so the first sample sets the
                    // coefficients whichever block it falls in.
                    if (v.sweep > 0 && (s - v.start) % COEFF_EVERY == 0)
                        v.bq.Set(v.pass, ExpRamp(v.cutoff, v.sweep, t, v.dur), v.q, rate);
                    x = v.bq.Run(x);
                }
                // The envelope comes after the filter, so it also fades whatever the filter still
                // rings with.
                dst[s - blockStart] += x * v.Gain(t);
            }
        }
        // The music buses with their fades, then the master and a gentle limit.
        std::fill(bus.begin(), bus.begin() + n, 0.0);
        for (size_t b = 0; b < m.buses.size(); ++b) {
            MusicBus& mb = m.buses[b];
            const double* src = perBus.data() + (b + 1) * static_cast<size_t>(n);
            for (int i = 0; i < n; ++i) {
                // The gain moves per sample, not per block, which avoids audible steps, and it
                // moves even when the bus has no voice sounding.
                if (mb.linearStep != 0) {
                    mb.gain += mb.linearStep;
                    if ((mb.linearStep > 0 && mb.gain >= mb.target) ||
                        (mb.linearStep < 0 && mb.gain <= mb.target)) {
                        // Landing exactly on the target makes a fade-out end at 0, the value the
                        // removal below tests for.
                        mb.gain = mb.target;
                        mb.linearStep = 0;
                    }
                } else if (mb.approach > 0) {
                    mb.gain += (mb.target - mb.gain) * mb.approach;
                }
                bus[i] += src[i] * std::max(0.0, mb.gain);
            }
        }
        for (int i = 0; i < n; ++i) {
            const double x = MASTER * (fx[i] + MUSIC_BUS * bus[i]);
            // tanh bends loud sums instead of cutting them off, and keeps the output within -1 to
            // 1: an effect sum of 1 alone gives tanh(0.8), about 0.66.
            out[done + i] = static_cast<float>(std::tanh(x));
        }
        // Finished voices and silent buses go.
        const int64_t blockEnd = blockStart + n;
        std::erase_if(m.voices, [blockEnd](const Voice& v) { return v.end <= blockEnd; });
        // Only a fading bus may go, as a playing one can be very quiet. Buses are removed before
        // the next line looks for voices whose bus no longer exists.
        std::erase_if(m.buses, [](const MusicBus& b) { return b.fadingOut && b.gain <= 0; });
        std::erase_if(m.voices, [&m](const Voice& v) { return v.bus != 0 && !m.Bus(v.bus); });
    }
    // Moved on once, after the last block; until then blockStart adds `done` itself.
    now_ += frames;
}

// Renders an effect or, if no effect has the name, a tune found by TuneFor's rules, leaving this
// synthesiser's voices, clock and random sequence untouched.
std::vector<float> Synth::RenderAlone(const std::string& name, double seconds) {
    // As the page's fingerprint renders one: an effect at 10 ms, a tune's steps from the start
    // without its fade-in, on a fresh synthesiser with the same noise.
    Synth solo(impl_->recipes.dump(), rate_, 12345);
    Impl& m = *solo.impl_;
    auto effect = m.recipes["effects"].find(name);
    if (effect != m.recipes["effects"].end()) {
        for (const auto& v : *effect) m.PlayVoice(rate_, 0, 0.01, v, 1);
    } else {
        MusicBus bus;
        bus.id = m.nextBus++;
        // With both linearStep and approach at 0 the gain stays at 1 throughout.
        bus.gain = bus.target = 1;
        m.buses.push_back(bus);
        const Tune& tune = m.TuneFor(name);
        const double stepDur = 30.0 / tune.bpm;
        // The steps are queued here by hand and `playing` stays false, so Render adds none of its
        // own. Two seconds at 120 bpm queue steps 0 to 7.
        for (int64_t k = 0; static_cast<double>(k) * stepDur < seconds; ++k)
            m.PlayStep(rate_, bus.id, tune, k, static_cast<double>(k) * stepDur, stepDur);
    }
    std::vector<float> out(static_cast<size_t>(std::ceil(seconds * rate_)));
    solo.Render(out.data(), static_cast<int>(out.size()));
    return out;
}

}  // namespace mr::desktop
