/*
 * Counts a random delay down while no clip is playing, then plays a random clip and draws a new
 * delay. The end of a clip is worked out from its length in game time, not asked of the sound
 * manager.
 */
#include "services/RepeatPlayRandomSound.h"

#include "game/GameContext.h"
#include "game/SoundManager.h"

namespace mr {

RepeatPlayRandomSound::RepeatPlayRandomSound(GameContext& ctx, std::vector<std::string> c)
    : Node("RepeatPlayRandomSound"), clips(std::move(c)), ctx_(ctx) {}

bool RepeatPlayRandomSound::SourcePlaying() const {
    return ctx_.engine.Time().gameTime < playingUntil_;
}

void RepeatPlayRandomSound::Start() {
    playNext = ctx_.random.Range(minDelay, maxDelay);
}

void RepeatPlayRandomSound::Update(float dt) {
    if (SourcePlaying()) return;
    playNext -= dt;
    if (playNext >= 0) return;
    if (!clips.empty()) {
        const std::string& clip =
            clips[static_cast<size_t>(ctx_.random.Below(static_cast<int>(clips.size())))];
        // A name the sound manager cannot find leaves the length at 0, so the source counts as
        // quiet at once, yet plays_ still rises.
        float length = 0;
        SoundManager& sound = ctx_.Sound();
        if (Sound* s = sound.Find(clip)) {
            length = s->length;
            sound.PlaySound(*s);
        }
        playingUntil_ = ctx_.engine.Time().gameTime + length;
        ++plays_;
    }
    playNext = ctx_.random.Range(minDelay, maxDelay);
}

}  // namespace mr
