#pragma once
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Platform.h"

namespace mr {

// Sound output that records what would have played.
class RecordingAudio : public AudioOut {
  public:
    struct Played {
        std::string name;
        float volume;
        double at;  // set by whoever owns the clock; 0 here
    };
    void PlayEffect(const std::string& name, float volume) override { effects.push_back({name, volume, 0}); }
    void PlayMusic(const std::string& name, float volume) override {
        music = name;
        musicVolume = volume;
        ++musicStarts;
    }
    void StopMusic() override { music.clear(); }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    int CountOf(const std::string& name) const {
        int n = 0;
        for (auto& e : effects) n += e.name == name;
        return n;
    }
    std::vector<Played> effects;
    std::string music;
    float musicVolume = 0;
    int musicStarts = 0;
};

class RecordingHaptics : public Haptics {
  public:
    void LightImpact() override { ++light; }
    void Vibrate() override { ++vibrations; }
    int light = 0, vibrations = 0;
};

// The headless device: manual clocks, recorded sound and vibration, a network switch.
struct HeadlessPlatform {
    HeadlessPlatform();
    ManualClock clock;
    RecordingAudio audio;
    RecordingHaptics haptics;
    bool online = true;
    std::vector<std::string> openedUrls;
    PlatformServices Services();
};

}  // namespace mr
