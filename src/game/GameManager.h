#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Node.h"
#include "game/DailyTimers.h"
#include "game/GameContext.h"
#include "game/GameManagerStatics.h"
#include "game/GameScreens.h"
#include "game/GameTypes.h"
#include "game/HandheldHaptics.h"
#include "game/IRunner.h"
#include "game/PlayerCharacter.h"
#include "game/RunControl.h"
#include "game/RunState.h"
#include "game/ScreenHost.h"
#include "game/TextTable.h"

namespace mr {

struct ShareStory;

// The object that starts the game, owns the screens, keeps the run's state (RunState, read by
// everyone through Run() or ctx.Run()) and applies what RunControl is asked: it creates the runners
// of a run, and ends, revives and restarts runs. Scene single instance (ctx.gameManager,
// ctx.Game(); and as ctx.runState, ctx.runControl, ctx.screenSlots, ctx.screenHost); its
// class-level fields are GameManagerStatics.
//
// Screens and the tile field register themselves in the slots below (see game/GameScreens.h for
// the two kinds of slot and where each screen lives). A run always ends in a scene reload.
class GameManager : public Node, public RunControl, public ScreenHost {
  public:
    // Stored keys.
    static constexpr const char* BATTERY_SAVE_KEY = "QIM_BATTERY_SAVE";
    // The vibration switch belongs to the haptics that obey it.
    static constexpr const char* QIM_VIBRATION_KEY = HandheldHaptics::VIBRATION_KEY;
    static constexpr const char* CURRENT_CHARACTER_KEY = "QIM_CURRENT_CHARACTER";
    static constexpr const char* CHARACTER_DATA_KEY = "QIM_CHARACTER_DATA";
    static constexpr const char* CHARACTER_ADS_KEY = "CharacterAds";
    // How many unlocked characters the character screen has shown; the board marks the rest as news.
    static constexpr const char* HEROES_SEEN_KEY = "QIM_HEROES_SEEN";
    static constexpr const char* THEME_DATA_KEY = "GameTheme";
    static constexpr const char* DOWNLOAD_VARNOLY = "QIM_DOWNLOAD_VARNOLY";
    static constexpr const char* DOWNLOAD_KELTRIM = "QIM_DOWNLOAD_KELTRIM";
    static constexpr const char* DOWNLOAD_OSQUEN = "QIM_DOWNLOAD_OSQUEN";
    // Game-clock delays of the run's end.
    static constexpr double SUCCESS_END_DELAY = 2.0;
    static constexpr double GAME_OVER_END_DELAY = 0.5;
    static constexpr double RESTART_DELAY = 0.2;
    static constexpr double REVIVE_COUNT_DOWN_DELAY = 0.1;
    // Game-clock seconds a Level or Endless runner stands on the fully shown field before its
    // first step: time to see where it stands and which way it faces before the first tap is due
    // (a first step is 0.25 to 0.3 s, so a straight start can meet the edge a second later). As
    // long as one beat of the Battle countdown, the game's own "ready" rhythm.
    static constexpr double READY_BEAT = 0.6;

    // Creation: the single instance, 60 frames a second without vertical sync, the ad facade set
    // up, the fade object made when `blackFadeTemplate` is given and none exists.
    GameManager(GameContext& ctx, std::vector<PlayerCharacter> characters,
                std::function<std::unique_ptr<Node>()> blackFadeTemplate = nullptr);
    ~GameManager() override;

    // --- the run
    // The run as it stands; changed only through the RunControl calls below.
    const RunState& Run() const { return run_; }
    bool RunnersHeld() const { return run_.runnersHeld; }
    // The ready beat of this game manager (READY_BEAT; a bare one in a test may run without).
    void SetReadyBeat(double seconds) { readyBeat_ = seconds; }

    // --- RunControl
    void ChooseMode(GameMode mode) override { run_.currentGameMode = mode; }
    void StartGame() override;
    void GameStartPlay() override;
    void ChooseRival(const std::string& characterId) override { run_.CurrentAICharacterIndex = characterId; }
    void ConnectOtherPlayer() override;
    void AddPlayAI() override;
    void Collect(RunPickup what, int count = 1) override;
    void AddPlayFollower(const std::string& helperIndex, bool isAI) override;
    void FollowerTakesLead(bool isAI) override;
    void EnterCameraStop() override { run_.levelCameraStop = true; }
    void GameSuccess(bool success) override;
    void GameOver(IRunner* who = nullptr) override;
    void GameRevive() override;
    void ReviveOfferClosed() override { run_.isReviveShow = false; }
    void ReviveOK() override;
    void ReviveCancel() override;
    void AddPlayer(const Vec3& pos) override;
    void RestartGame() override;

    // Replaces the lead runners by a new player runner of the chosen character: a step of the
    // scene's start and of StartGame, public for the tests of the character choice.
    void InitPlayer();

    // --- services
    GameState GetGameState() const { return run_.gameState; }
    // Changes the state; a change raises GameStateChanged(new, old). The control calls above move
    // a run through its states; this step under them is public for tests that step it alone.
    void SetGameState(GameState s);
    // A short haptic feedback; the runners call it with 0.
    void HandheldVibrate(int light);
    // The share picture: the screen as it is now, offered as SHARE_FILE_NAME (share sheet or
    // download) SHARE_WRITE_DELAY game seconds later; `done` then gets the outcome and the picture.
    void CaptureScreen(std::function<void(ShareOutcome, const gfx::Canvas&)> done = {});
    // The picture made for sharing `story` (game/SharePicture.h), offered the same way.
    void SharePicture(const ShareStory& story,
                      std::function<void(ShareOutcome, const gfx::Canvas&)> done = {}) override;
    static constexpr double SHARE_WRITE_DELAY = 1.18;
    static constexpr const char* SHARE_FILE_NAME = "Share.png";

    // --- stored values
    std::string CurrentCharacterIndex() const override;
    void SetCurrentCharacterIndex(const std::string& id) override;
    int Vibration() const override;
    void SetVibration(int v) override;
    int BatterySave() const override;
    // Stores the battery-saving switch and applies it at once.
    void SetBatterySave(int v) override;
    // Frame rates: normal, and with battery saving on.
    static constexpr int FRAME_RATE = 60, BATTERY_SAVE_FRAME_RATE = 30;
    // Sets the frame rate and idle motion from the stored battery-saving switch.
    void ApplyBatterySave();
    bool HasDownLoadVarnoly() const override;
    void SetHasDownLoadVarnoly(int v);
    bool HasDownLoadKeltrim() const override;
    void SetHasDownLoadKeltrim(int v);
    bool HasDownLoadOsquen() const override;
    void SetHasDownLoadOsquen(int v);
    // Class-level counters.
    int GameCount() const { return Statics().GameCount; }
    int HelperCount() const { return Statics().HelperCount; }
    void SetHelperCount(int v) { Statics().HelperCount = v; }
    GameManagerStatics& Statics() const { return ctx_.process.Get<GameManagerStatics>(); }

    // --- characters, themes and daily timers
    // Rebuilds the three tables and the runner templates from the character list and the store.
    void LoadData();
    // Writes the three tables to the store.
    void SaveCharacterData();
    void UnLockCharacterById(const std::string& id) override;
    bool IsUnLockById(const std::string& id) const override;
    int GetUnlockCharacterNum() const override;
    // Unlocked characters the character screen has shown (the first is given, not news), and
    // whether one unlocked since waits to be seen.
    int HeroesSeen() const;
    void SetHeroesSeen(int n) override;
    bool HasUnseenHero() const override { return GetUnlockCharacterNum() > HeroesSeen(); }
    void AddCharacterAdsNumById(const std::string& id);
    int GetCharacterAdsNumById(const std::string& id) const override;
    E_WorldTheme GetWorldThemeByCharID(const std::string& charID) const override;
    // A theme (by name) is unlocked, or unlocks now because two of its characters are.
    bool IsThemeUnLockById(const std::string& id) override;
    void UnLockThemeById(const std::string& id) override;
    bool CheckDailyGift() { return daily_.CheckDailyGift(); }
    std::chrono::milliseconds GetTimeToNextSpin() override { return daily_.GetTimeToNextSpin(); }
    void SetLastFreeSpinDateAsNow() override { daily_.SetLastFreeSpinDateAsNow(); }
    void RegisterNotificationsByTime() { daily_.RegisterNotificationsByTime(); }

    // --- the character, runner and theme tables
    const std::vector<PlayerCharacter>& PlayerCharacters() const override { return playerCharacters_; }
    const std::map<std::string, RunnerTemplate>& RunnerTemplates() const { return runnerTemplates_; }
    const TextTable& CharacterData() const { return characterData_; }
    const TextTable& CharacterAdsData() const { return characterAdsData_; }
    const TextTable& ThemeData() const { return themeData_; }

    // --- screens and the field
    // The slots of the screens, filled by the screens themselves. Read a required one through the
    // accessors below: an empty one is a wiring fault, and Start checks them all.
    const ScreenSlots& Screens() const override { return screens_; }
    // Screens register in and leave their slots through ScreenHost::Register and Leave.
    IGamePanel& Hud() const { return Required(screens_.gamePanel, "HUD (GamePanel)"); }
    IEndPanel& EndScreen() const { return Required(screens_.endPanel, "end screen (EndPanel)"); }
    IScreen& PauseScreen() const override {
        return Required(screens_.pausePanel, "pause screen (PausePanel)");
    }
    IScreen& SettingScreen() const override {
        return Required(screens_.settingPanel, "settings screen (SettingPanel)");
    }
    IMergePanel& MergeScreen() const override {
        return Required(screens_.mergePanel, "merge screen (MergePanel)");
    }
    IWorldGround& Ground() const { return Required(screens_.ground, "tile field (GroundManager)"); }

    void Start() override;
    void Update(float dt) override;
    void OnActiveChanged(bool active) override;

  private:
    ScreenSlots& Slots() override { return screens_; }
    template <class T>
    T& Required(T* screen, const char* what) const {
        if (!screen) WiringFault(std::string("the game manager has no ") + what, &ctx_.log);
        return *screen;
    }
    // Hides the HUD and shows the end screen.
    void ShowGameOver();
    // The timed part of RestartGame.
    void CRRestart(double delay);
    // A runner left the scene: neither side's lead nor chain keeps it.
    void ForgetRunner(const IRunner& runner);
    // Every required slot is filled: the scene's screens registered before its first frame.
    void CheckScreens() const;
    void InitGame();
    // Counts the ready beat once nothing covers the field; lets the runners go at its end.
    void UpdateReadyHold(float dt);
    double readyBeat_ = READY_BEAT;
    double readyLeft_ = 0;
    // The fade, found by its name as every user finds it; a game manager made without the fade's
    // template (one tested on its own) has none.
    IBlackFade* BlackFade() const;
    void StopMusic();
    // A new runner of a character, placed at `pos` under the scene root; null without a template.
    IRunner* SpawnRunner(const std::string& id, const Vec3& pos);
    // The stored character id, "001" stored first when it is empty.
    std::string ChosenCharacterId();
    void DestroyRunner(IRunner*& runner);

    GameContext& ctx_;
    DailyTimers daily_;
    HandheldHaptics haptics_;
    RunState run_;
    ScreenSlots screens_;
    std::vector<PlayerCharacter> playerCharacters_;
    std::map<std::string, RunnerTemplate> runnerTemplates_;
    TextTable characterData_, characterAdsData_, themeData_;
    // The runners' deaths reach the game manager while it is active.
    Connection diedConnection_;
};

}  // namespace mr
