#pragma once
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "game/GameContext.h"
#include "game/GameTypes.h"

namespace mr {

// One named sound: the clip the platform plays and how many copies of it are sounding now.
struct Sound {
    std::string name;               // the game's name of the sound ("coin")
    std::string clip;               // what the audio output is asked to play
    float length = 0;               // clip length in seconds
    int simultaneousPlayCount = 0;  // copies of this effect playing now
};

// The scene's sound service: named effects (at most seven copies of one at a time), the run's
// music with its fades, and the stored sound and music switches.
class SoundManager : public Node {
  public:
    enum class PlayingState { Playing = 0, Paused = 1, Stopped = 2 };

    static constexpr int MUTED = 1;
    static constexpr int UN_MUTED = 0;
    static constexpr int MUSIC_ON = 1;
    static constexpr int MUSIC_OFF = 0;
    static constexpr const char* KEY_MUTE = "MutePreference";
    static constexpr const char* KEY_MUSIC = "MusicPreference";
    // Volume the music fades up to when it starts.
    static constexpr float MUSIC_VOLUME = 0.6f;
    // A copy counts as sounding for this share of its clip's length.
    static constexpr float COPY_HOLD_SHARE = 0.7f;
    // Copies of one effect that may play at once.
    static constexpr int MAX_SIMULTANEOUS_SOUNDS = 7;
    // The click of the screens' buttons: not a clip of its own but one of button1, button2 and
    // button3, drawn at random for every click.
    static constexpr const char* BUTTON_CLICK = "buttonClick";

    explicit SoundManager(GameContext& ctx);
    ~SoundManager() override;

    // Plays an effect; the copy limit and the volume split between copies apply.
    void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1.0f);
    // Plays a sound by its name (BUTTON_CLICK: one of the three clicks); an unknown name is logged
    // once and ignored.
    void PlaySound(const std::string& name, bool autoScaleVolume = true, float maxVolumeScale = 1.0f);
    // Starts the music (nothing while the music switch is off); it fades up to MUSIC_VOLUME.
    void PlayMusic(Sound& music, bool loop = true);
    // Holds the music while it plays.
    void PauseMusic();
    // Carries on held music.
    void ResumeMusic();
    // Fades the music out; the run carries on silently.
    void StopMusic();

    // The stored sound switch is set to muted.
    bool IsMuted() const;
    // The stored music switch is off.
    bool IsMusicOff() const;
    // Flips and stores the sound switch, raises MuteStatusChanged and applies it.
    void ToggleMute();
    // Flips and stores the music switch, holds or carries on the music, raises MusicStatusChanged.
    void ToggleMusic();
    // Silences or restores both the effects and the music (does not store anything).
    void SetMute(bool muted);

    // Picks the world theme's track for `background`.
    void SetBackgroundTheme(E_WorldTheme theme);
    // The named sound, or null.
    Sound* Find(const std::string& name);
    // Clip name of a theme's music.
    static std::string ThemeMusicClip(E_WorldTheme theme);

    PlayingState MusicState() const { return musicState; }

    // The named sounds; `background` is the music, its clip follows the world theme.
    Sound background, button, button1, button2, button3, buttonWrong, item, invincible, coin, jump, thornTrap,
        trap, falling, prize, opengift, scrolltap, banner, watchAdsToChar, watchAdsToCoin, levelWin, levelUp,
        unlockNewChar, screenWin, screenFail, getBigGem, getBigCoin, newTipSound, mergeNew, mergeBuy,
        gachaButton, gachaWheel, gachaOK;

    Event<bool> MuteStatusChanged;   // argument: now muted
    Event<bool> MusicStatusChanged;  // argument: music now on

    void Update(float dt) override;

  private:
    // Brings the platform's music player in line with state, switch and mute.
    void SyncMusicOutput();

    GameContext& ctx_;
    PlayingState musicState = PlayingState::Stopped;
    float targetVolume = 0;
    float musicVolume_ = 0;
    bool muted_ = false;
    int musicStarts_ = 0;  // tells a single play's end apart from a later start
    // The track stays loaded after StopMusic until its fade reaches silence.
    bool musicLoaded_ = false;
    // What the platform is playing right now.
    bool outputPlaying_ = false;
    std::string outputClip_;
    float outputVolume_ = -1;
};

}  // namespace mr
