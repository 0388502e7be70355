#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mr::desktop {

// The text of assets/sound/recipes.json, compiled in.
std::string_view SoundRecipesJson();

// Plays the game's sound recipes (assets/sound/recipes.json, the same file the page's WebAudio
// synthesiser reads) into a mono float stream: effects as tones and filtered noise bursts, and each
// world's tune on a step sequencer. It renders on whichever thread calls Render and locks nothing:
// the caller keeps Render and the other calls apart (the desktop backend holds the audio device's
// lock around them).
class Synth {
  public:
    // `seed` feeds the noise, so a render repeats exactly; malformed recipes throw.
    Synth(std::string_view recipesJson, int sampleRate, uint32_t seed = 12345);
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    std::vector<std::string> EffectNames() const;
    std::vector<std::string> TuneNames() const;
    bool HasEffect(const std::string& name) const;

    // Starts an effect a few milliseconds from the stream's present; an unknown name returns false
    // and plays nothing.
    bool PlayEffect(const std::string& name, float volume);
    // Starts the tune of a music clip ("background_Snow"; a name without a tune of its own gets the
    // default one) fading in over 0.3 s; the same clip again only changes the volume.
    void PlayMusic(const std::string& name, float volume);
    void SetMusicVolume(float volume);
    // Fades the music out over 0.6 s.
    void StopMusic();
    // The clip playing, empty when none.
    const std::string& Music() const;

    // Renders the next `frames` samples.
    void Render(float* out, int frames);
    // Renders `seconds` of one effect or tune alone from silence (for checks of the recipes).
    std::vector<float> RenderAlone(const std::string& name, double seconds);

    int SampleRate() const { return rate_; }
    size_t ActiveVoices() const;
    // Samples rendered so far.
    int64_t Position() const { return now_; }

  private:
    void FadeOutMusic(double seconds);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int rate_;
    int64_t now_ = 0;
};

// A rough picture of a rendered sound: loudness every 10 ms, the loudest, how long it is audible
// and a pitch-like count of zero crossings a second while it is.
struct SoundPrint {
    std::vector<double> envelope;
    double peak = 0, audible = 0, pitch = 0;
};
SoundPrint Fingerprint(const std::vector<float>& samples, int sampleRate);
// 1 or more: clearly different in pitch (15 %), audible length (30 %) or shape of loudness.
double SoundDistance(const SoundPrint& a, const SoundPrint& b);

}  // namespace mr::desktop
