#include "game/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace mr {

namespace {
struct ClipInfo {
    Sound SoundManager::*field;
    const char* name;
    float length;  // seconds
};

// Lengths, tails included, of the clips the web audio synthesizes under these names; they decide
// how long a copy counts against the limit of simultaneous copies. The music's length only ends a
// track that was started without looping.
constexpr ClipInfo CLIPS[] = {
    {&SoundManager::background, "background", 32.0f},
    {&SoundManager::button, "button", 0.1f},
    {&SoundManager::button1, "button1", 0.1f},
    {&SoundManager::button2, "button2", 0.1f},
    {&SoundManager::button3, "button3", 0.1f},
    {&SoundManager::buttonWrong, "buttonWrong", 0.35f},
    {&SoundManager::item, "item", 0.25f},
    {&SoundManager::invincible, "invincible", 0.6f},
    {&SoundManager::coin, "coin", 0.35f},
    {&SoundManager::jump, "jump", 0.1f},
    {&SoundManager::thornTrap, "thornTrap", 0.2f},
    {&SoundManager::trap, "trap", 0.4f},
    {&SoundManager::falling, "falling", 0.9f},
    {&SoundManager::prize, "prize", 0.8f},
    {&SoundManager::opengift, "opengift", 0.5f},
    {&SoundManager::scrolltap, "scrolltap", 0.05f},
    {&SoundManager::banner, "banner", 0.4f},
    {&SoundManager::watchAdsToChar, "watchAdsToChar", 0.65f},
    {&SoundManager::watchAdsToCoin, "watchAdsToCoin", 0.4f},
    {&SoundManager::levelWin, "levelWin", 0.65f},
    {&SoundManager::levelUp, "levelUp", 0.95f},
    {&SoundManager::unlockNewChar, "unlockNewChar", 1.1f},
    {&SoundManager::screenWin, "screenWin", 1.0f},
    {&SoundManager::screenFail, "screenFail", 1.35f},
    {&SoundManager::getBigGem, "getBigGem", 0.55f},
    {&SoundManager::getBigCoin, "getBigCoin", 0.45f},
    {&SoundManager::newTipSound, "newTipSound", 0.6f},
    {&SoundManager::mergeNew, "mergeNew", 0.3f},
    {&SoundManager::mergeBuy, "mergeBuy", 0.35f},
    {&SoundManager::gachaButton, "gachaButton", 0.15f},
    {&SoundManager::gachaWheel, "gachaWheel", 2.25f},
    {&SoundManager::gachaOK, "gachaOK", 0.75f},
};

// Below this the fade-out counts as silence and the track is let go.
constexpr float SILENT_VOLUME = 0.005f;
// The clicks BUTTON_CLICK chooses from.
constexpr Sound SoundManager::*BUTTON_CLICKS[] = {&SoundManager::button1, &SoundManager::button2,
                                                  &SoundManager::button3};
}  // namespace

SoundManager::SoundManager(GameContext& ctx) : Node("SoundManager"), ctx_(ctx) {
    for (const auto& c : CLIPS) {
        Sound& s = this->*(c.field);
        s.name = c.name;
        s.clip = c.name;
        s.length = c.length;
    }
    background.clip = ThemeMusicClip(E_WorldTheme::Snow);
    ctx_.soundManager = this;
    SetMute(IsMuted());
    musicVolume_ = targetVolume;
}

SoundManager::~SoundManager() {
    // The scene's music ends with the scene; the next scene starts its own.
    if (outputPlaying_ && ctx_.platform.audio) ctx_.platform.audio->StopMusic();
    if (ctx_.soundManager == this) ctx_.soundManager = nullptr;
}

Sound* SoundManager::Find(const std::string& name) {
    for (const auto& c : CLIPS)
        if (name == c.name) return &(this->*(c.field));
    return nullptr;
}

std::string SoundManager::ThemeMusicClip(E_WorldTheme theme) {
    return std::string("background_") + WorldThemeName(theme);
}

void SoundManager::SetBackgroundTheme(E_WorldTheme theme) {
    background.clip = ThemeMusicClip(theme);
}

void SoundManager::PlaySound(const std::string& name, bool autoScaleVolume, float maxVolumeScale) {
    if (name == BUTTON_CLICK) {
        PlaySound(this->*BUTTON_CLICKS[ctx_.random.Below(3)], autoScaleVolume, maxVolumeScale);
        return;
    }
    if (Sound* s = Find(name)) {
        PlaySound(*s, autoScaleVolume, maxVolumeScale);
        return;
    }
    ctx_.log.WarnOnce("No sound named " + name);
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
    if (sound.simultaneousPlayCount >= MAX_SIMULTANEOUS_SOUNDS) return;
    sound.simultaneousPlayCount += 1;
    float v = maxVolumeScale;
    if (autoScaleVolume && sound.simultaneousPlayCount >= 1) v = maxVolumeScale / sound.simultaneousPlayCount;
    // A muted player still takes its turn: the copy counts, nobody hears it.
    if (!muted_ && ctx_.platform.audio) ctx_.platform.audio->PlayEffect(sound.clip, v);
    // A clip plays out in real time whatever the time scale, so its copy is counted on the real
    // clock; on the game clock every click on the pause screen would stay counted forever.
    Sound* s = &sound;
    DelayActoin(
        COPY_HOLD_SHARE * sound.length,
        [s] { s->simultaneousPlayCount = std::max(0, s->simultaneousPlayCount - 1); }, ClockKind::Real);
}

void SoundManager::PlayMusic(Sound& music, bool loop) {
    if (IsMusicOff()) return;
    targetVolume = MUSIC_VOLUME;
    // A new start replaces whatever the player held, even the same track.
    if (outputPlaying_ && ctx_.platform.audio) ctx_.platform.audio->StopMusic();
    outputPlaying_ = false;
    outputClip_ = music.clip;
    musicLoaded_ = true;
    musicState = PlayingState::Playing;
    SyncMusicOutput();
    const int start = ++musicStarts_;
    // The platform loops every track; a single play is ended here after one length of the clip.
    if (!loop && music.length > 0)
        DelayActoin(
            music.length,
            [this, start] {
                if (start != musicStarts_ || musicState == PlayingState::Paused) return;
                musicState = PlayingState::Stopped;
                musicLoaded_ = false;
                SyncMusicOutput();
            },
            ClockKind::Real);
}

void SoundManager::StopMusic() {
    musicState = PlayingState::Stopped;
    targetVolume = 0;
}

void SoundManager::PauseMusic() {
    if (musicState != PlayingState::Playing) return;
    musicState = PlayingState::Paused;
    SyncMusicOutput();
}

void SoundManager::ResumeMusic() {
    if (musicState != PlayingState::Paused) return;
    musicState = PlayingState::Playing;
    SyncMusicOutput();
}

bool SoundManager::IsMuted() const {
    return ctx_.prefs.GetInt(KEY_MUTE, UN_MUTED) == MUTED;
}
bool SoundManager::IsMusicOff() const {
    return ctx_.prefs.GetInt(KEY_MUSIC, MUSIC_ON) == MUSIC_OFF;
}

void SoundManager::ToggleMute() {
    const bool nowMuted = !IsMuted();
    ctx_.prefs.SetInt(KEY_MUTE, nowMuted ? MUTED : UN_MUTED);
    ctx_.prefs.Flush();
    MuteStatusChanged.Invoke(nowMuted);
    SetMute(nowMuted);
}

void SoundManager::ToggleMusic() {
    if (IsMusicOff()) {
        ctx_.prefs.SetInt(KEY_MUSIC, MUSIC_ON);
        ctx_.prefs.Flush();
        ResumeMusic();
        MusicStatusChanged.Invoke(true);
    } else {
        ctx_.prefs.SetInt(KEY_MUSIC, MUSIC_OFF);
        ctx_.prefs.Flush();
        PauseMusic();
        MusicStatusChanged.Invoke(false);
    }
}

void SoundManager::SetMute(bool muted) {
    muted_ = muted;
    SyncMusicOutput();
}

void SoundManager::SyncMusicOutput() {
    AudioOut* audio = ctx_.platform.audio;
    const bool wanted = musicLoaded_ && !muted_ && musicState != PlayingState::Paused;
    if (!audio) {
        outputPlaying_ = false;
        return;
    }
    // The platform's music player has no pause: holding the music stops the track and carrying
    // on starts it again.
    if (wanted && !outputPlaying_) {
        audio->PlayMusic(outputClip_, musicVolume_);
        outputPlaying_ = true;
        outputVolume_ = musicVolume_;
    } else if (!wanted && outputPlaying_) {
        audio->StopMusic();
        outputPlaying_ = false;
    }
}

void SoundManager::Update(float /*dt*/) {
    // The fade is an audio matter and runs on real time: a tutorial that freezes the game clock
    // at the start of a run must not keep the music at its first whisper.
    const float dt = GetEngine() ? GetEngine()->Time().unscaledDeltaTime : 0.0f;
    musicVolume_ += (targetVolume - musicVolume_) * std::min(1.0f, 0.5f * dt);
    if (musicState == PlayingState::Stopped && musicLoaded_ && musicVolume_ < SILENT_VOLUME) {
        musicLoaded_ = false;
        SyncMusicOutput();
        return;
    }
    if (outputPlaying_ && ctx_.platform.audio && std::fabs(outputVolume_ - musicVolume_) >= 0.001f) {
        ctx_.platform.audio->SetMusicVolume(musicVolume_);
        outputVolume_ = musicVolume_;
    }
}

}  // namespace mr
