/*
 * Checks the sound manager against an audio device that records what it is asked to play. Effects
 * go through a count of running copies per clip, which sets their volume and drops the surplus;
 * music goes through a playing, paused or stopped state with fades. The mute and music switches
 * are read from the preferences at creation, so a test seeds them before Make. Time is advanced by
 * running the engine, and copies and fades must move on even when the game clock stands still.
 */
#include "game/SoundManager.h"

#include <gtest/gtest.h>

#include <map>

#include "data/TestContext.h"

namespace mr {
namespace {

struct SoundTest : ::testing::Test {
    testing::TestContext t;
    // Refers to the audio inside the context above, so it has to be declared after it.
    RecordingAudio& audio = t.device.audio;
    SoundManager* sound = nullptr;

    void Make() { sound = t.engine.Root().Add<SoundManager>(*t.ctx); }
    void SetUp() override {}
};

// The nth copy plays at 1/n of the volume: 1, then 0.5, down to about 0.14 for the seventh. The
// eighth never reaches the device and does not raise the count.
TEST_F(SoundTest, SeventhCopyPlaysAtASeventhAndTheEighthIsSilent) {
    Make();
    for (int i = 0; i < 8; ++i) sound->PlaySound(sound->coin);
    ASSERT_EQ(audio.CountOf("coin"), 7);
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(audio.effects[i].volume, 1.0f / (i + 1)) << i;
    EXPECT_EQ(sound->coin.simultaneousPlayCount, 7);
    // Other effects have their own count.
    sound->PlaySound(sound->jump, true, 0.3f);
    // The first copy of a clip plays at the volume asked for, here 0.3, whatever the coin's count
    // is.
    EXPECT_FLOAT_EQ(audio.effects.back().volume, 0.3f);
    EXPECT_EQ(audio.effects.back().name, "jump");
}

TEST_F(SoundTest, CopiesCountForSevenTenthsOfTheClip) {
    Make();
    // Taken from the manager's own constant and clip length, so the test keeps fitting if either
    // changes.
    const double hold = SoundManager::COPY_HOLD_SHARE * sound->coin.length;
    for (int i = 0; i < 7; ++i) sound->PlaySound(sound->coin);
    // The two runs stop 0.05 seconds before and 0.05 seconds after the hold ends. Before it an
    // eighth coin is dropped; after it the count is 0 and the next coin plays at full volume.
    t.Run(hold - 0.05);
    sound->PlaySound(sound->coin);
    EXPECT_EQ(audio.CountOf("coin"), 7);
    t.Run(0.1);
    EXPECT_EQ(sound->coin.simultaneousPlayCount, 0);
    sound->PlaySound(sound->coin);
    EXPECT_EQ(audio.CountOf("coin"), 8);
    EXPECT_FLOAT_EQ(audio.effects.back().volume, 1.0f);
    // A longer clip holds its copy longer.
    sound->PlaySound(sound->gachaWheel);
    t.Run(hold + 0.1);
    EXPECT_EQ(sound->gachaWheel.simultaneousPlayCount, 1);
}

TEST_F(SoundTest, CopiesAreReleasedWhileTheGameClockIsFrozen) {
    Make();
    // Release must not depend on scaled time. Otherwise seven clicks in the pause screen would
    // silence the button until the game went on.
    t.engine.SetTimeScale(0);  // the pause screen
    for (int i = 0; i < 7; ++i) sound->PlaySound("button1");
    t.Run(1.0);
    sound->PlaySound("button1");
    EXPECT_EQ(audio.CountOf("button1"), 8);
}

TEST_F(SoundTest, TheButtonClickIsOneOfTheThreeClicksAtRandom) {
    Make();
    std::map<std::string, int> heard;
    // An even choice gives about 30 of each in 90 clicks, so asking for more than 10 leaves wide
    // room for chance.
    for (int i = 0; i < 90; ++i) {
        sound->PlaySound(SoundManager::BUTTON_CLICK);
        heard[audio.effects.back().name] += 1;
        t.Run(0.1);  // each copy is over before the next click
    }
    EXPECT_EQ(audio.effects.size(), 90u);
    ASSERT_EQ(heard.size(), 3u);
    for (const char* click : {"button1", "button2", "button3"}) EXPECT_GT(heard[click], 10) << click;
    EXPECT_FALSE(t.log.Contains(SoundManager::BUTTON_CLICK)) << "a name of its own, not an unknown clip";
}

TEST_F(SoundTest, UnknownNameIsLoggedOnce) {
    Make();
    sound->PlaySound("kazoo");
    sound->PlaySound("kazoo");
    EXPECT_TRUE(audio.effects.empty());
    int lines = 0;
    // The comparison adds 1 for each line that holds the name, so two calls with the unknown clip
    // must give a sum of 1.
    for (const auto& l : t.log.Lines()) lines += l.text.find("kazoo") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(SoundTest, MutedStoreSilencesEffectsAndMusicFromTheStart) {
    t.prefs->SetInt("MutePreference", 1);
    Make();
    EXPECT_TRUE(sound->IsMuted());
    sound->PlaySound(sound->coin);
    EXPECT_TRUE(audio.effects.empty());
    // A muted effect is still counted as a running copy, though nothing reaches the device.
    EXPECT_EQ(sound->coin.simultaneousPlayCount, 1);
    sound->PlayMusic(sound->background, true);
    // Muting does not stop the music state: the track counts as playing while the device has
    // started nothing. That is why unmuting alone is enough to make it heard.
    EXPECT_EQ(sound->MusicState(), SoundManager::PlayingState::Playing);
    EXPECT_EQ(audio.musicStarts, 0);
    sound->ToggleMute();  // unmuted: the running track becomes audible
    EXPECT_EQ(audio.music, "background_Snow");
}

TEST_F(SoundTest, SwitchesAreStoredAndAnnounced) {
    Make();
    std::vector<bool> mute, music;
    Connection keep1 = sound->MuteStatusChanged.Connect([&](bool m) { mute.push_back(m); });
    Connection keep2 = sound->MusicStatusChanged.Connect([&](bool on) { music.push_back(on); });
    // The settings button: music first, then sound.
    sound->ToggleMusic();
    sound->ToggleMute();
    EXPECT_TRUE(sound->IsMusicOff());
    EXPECT_TRUE(sound->IsMuted());
    // The two stored switches run in opposite senses: "0" means the music is off, while "1" means
    // the sound is muted. Their events differ in the same way, as the expected lists below show.
    EXPECT_EQ(t.Saved("MusicPreference"), "0");
    EXPECT_EQ(t.Saved("MutePreference"), "1");
    sound->PlaySound(sound->button2);
    EXPECT_TRUE(audio.effects.empty());
    sound->ToggleMusic();
    sound->ToggleMute();
    EXPECT_EQ(t.Saved("MusicPreference"), "1");
    EXPECT_EQ(t.Saved("MutePreference"), "0");
    EXPECT_EQ(mute, (std::vector<bool>{true, false}));
    EXPECT_EQ(music, (std::vector<bool>{false, true}));
    sound->PlaySound(sound->button2);
    EXPECT_EQ(audio.CountOf("button2"), 1);
}

TEST_F(SoundTest, MusicOfTheThemeFadesInAndOut) {
    Make();
    sound->SetBackgroundTheme(E_WorldTheme::Jungle);
    sound->PlayMusic(sound->background, true);
    EXPECT_EQ(audio.music, "background_Jungle");
    EXPECT_EQ(sound->MusicState(), SoundManager::PlayingState::Playing);
    EXPECT_FLOAT_EQ(audio.musicVolume, 0.0f);  // starts from the resting volume
    // The exact fade curve is left open. The volume only has to rise between 1 and 4 seconds, stay
    // under 0.6 until then and settle there in the end.
    t.Run(1.0);
    const float early = audio.musicVolume;
    t.Run(3.0);
    EXPECT_GT(early, 0.1f);
    EXPECT_GT(audio.musicVolume, early);
    EXPECT_LT(audio.musicVolume, 0.6f);
    t.Run(20.0);
    EXPECT_NEAR(audio.musicVolume, 0.6f, 0.01f);

    sound->StopMusic();
    // The state is Stopped at once, but the device keeps the track until the fade out is over.
    EXPECT_EQ(sound->MusicState(), SoundManager::PlayingState::Stopped);
    t.Run(2.0);
    EXPECT_EQ(audio.music, "background_Jungle");  // still fading
    EXPECT_LT(audio.musicVolume, 0.4f);
    t.Run(15.0);
    EXPECT_EQ(audio.music, "");
}

TEST_F(SoundTest, FadeRunsWhileTheGameClockIsFrozen) {
    Make();
    t.engine.SetTimeScale(0);  // a tutorial at the start of a run
    sound->PlayMusic(sound->background, true);
    t.Run(3.0);
    EXPECT_GT(audio.musicVolume, 0.2f);
}

TEST_F(SoundTest, MusicOffKeepsTheRunSilent) {
    t.prefs->SetInt("MusicPreference", 0);
    Make();
    sound->PlayMusic(sound->background, true);
    // With the switch off, PlayMusic leaves no paused track behind. Turning the switch on
    // therefore has nothing to carry on, and a new PlayMusic is needed.
    EXPECT_EQ(sound->MusicState(), SoundManager::PlayingState::Stopped);
    EXPECT_EQ(audio.musicStarts, 0);
    sound->ToggleMusic();  // on, but nothing was paused: waits for the next PlayMusic
    EXPECT_EQ(audio.musicStarts, 0);
    sound->PlayMusic(sound->background, true);
    EXPECT_EQ(audio.musicStarts, 1);
}

TEST_F(SoundTest, MusicSwitchHoldsAndCarriesOnThePlayingTrack) {
    Make();
    sound->PlayMusic(sound->background, true);
    sound->ToggleMusic();
    EXPECT_EQ(sound->MusicState(), SoundManager::PlayingState::Paused);
    EXPECT_EQ(audio.music, "");
    // Resuming and pausing while the switch is off must not lose the held track: turning the music
    // on again has to bring back the same one.
    sound->ResumeMusic();
    sound->PauseMusic();
    sound->PauseMusic();  // holding twice is harmless
    sound->ToggleMusic();
    EXPECT_EQ(sound->MusicState(), SoundManager::PlayingState::Playing);
    EXPECT_EQ(audio.music, "background_Snow");
}

TEST_F(SoundTest, MusicEndsWithTheScene) {
    Make();
    EXPECT_EQ(t.ctx->soundManager, sound);
    sound->PlayMusic(sound->background, true);
    t.engine.ClearScene();
    EXPECT_EQ(audio.music, "");
    EXPECT_EQ(t.ctx->soundManager, nullptr);
}

TEST_F(SoundTest, EveryThemeHasItsTrack) {
    // The names stand in the order of the enum values 0 to 5, since the index is cast straight to
    // a theme.
    const char* names[] = {"Snow", "Christmas", "Halloween", "DuChang", "Jungle", "Japan"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(SoundManager::ThemeMusicClip(static_cast<E_WorldTheme>(i)),
                  std::string("background_") + names[i]);
}

}  // namespace
}  // namespace mr
