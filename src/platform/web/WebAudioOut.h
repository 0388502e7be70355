#pragma once
#include "engine/Platform.h"

namespace mr {

// Sound through WebAudio (web/js/audio.js): every effect and each world's music are synthesised
// in the page, so there are no sound files to download. The page opens its audio context on the
// player's first touch, as browsers require; music asked for before then starts at that touch.
class WebAudioOut : public AudioOut {
  public:
    void PlayEffect(const std::string& name, float volume) override;
    void PlayMusic(const std::string& name, float volume) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
};

}  // namespace mr
