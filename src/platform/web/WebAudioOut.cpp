/*
 * Hands sound requests to the page's MRAudio object, filtering volumes first.
 */
#include "platform/web/WebAudioOut.h"

#include <emscripten.h>

EM_JS(void, mr_js_audio_effect, (const char* name, float volume),
      { MRAudio.effect(UTF8ToString(name), volume); });
EM_JS(void, mr_js_audio_music, (const char* name, float volume),
      { MRAudio.music(UTF8ToString(name), volume); });
EM_JS(void, mr_js_audio_stop_music, (), { MRAudio.stopMusic(); });
EM_JS(void, mr_js_audio_music_volume, (float volume), { MRAudio.musicVolume(volume); });

namespace mr {

void WebAudioOut::PlayEffect(const std::string& name, float volume) {
    // Written as a negation so that NaN is dropped along with zero and negative volumes.
    if (!(volume > 0)) return;
    mr_js_audio_effect(name.c_str(), volume);
}

void WebAudioOut::PlayMusic(const std::string& name, float volume) {
    // Unlike a silent effect, silent music is still passed on, so the page learns its name;
    // negative and NaN volumes become 0.
    mr_js_audio_music(name.c_str(), volume > 0 ? volume : 0.0f);
}

void WebAudioOut::StopMusic() {
    mr_js_audio_stop_music();
}

void WebAudioOut::SetMusicVolume(float volume) {
    mr_js_audio_music_volume(volume > 0 ? volume : 0.0f);
}

}  // namespace mr
