#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <string>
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
#include "game/TextTable.h"

namespace mr {

struct ShareStory;

// The object that starts the game, owns the screens, holds the game state and the mode of the
// current run, creates the runners of a run, and ends, revives and restarts runs. Scene single
// instance (ctx.gameManager, ctx.Game()); its class-level fields are GameManagerStatics.
//
// Screens and the tile field register themselves in the slots below (see game/GameScreens.h for
// the two kinds of slot and where each screen lives). A run always ends in a scene reload.
class GameManager : public Node {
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

    // --- run control
    // Starts a run in currentGameMode.
    void StartGame();
    // Lets the runners go: state Playing.
    void GameStartPlay();
    // A Level or Endless run is Playing but its runners still stand: the loading picture covers
    // the field, or the ready beat after it runs. Taps change nothing until they go.
    bool RunnersHeld() const { return runnersHeld_; }
    // The ready beat of this game manager (READY_BEAT; a bare one in a test may run without).
    double readyBeat = READY_BEAT;
    // A runner crossed the finish line; success when it was the player's.
    void GameSuccess(bool success);
    // The run is lost or over; `who` is the runner whose death ended it (none: the player's).
    void GameOver(IRunner* who = nullptr);
    // Hides the HUD and shows the end screen.
    void ShowGameOver();
    // Shows the revive offer while Playing.
    void GameRevive();
    // The revive was granted.
    void ReviveOK();
    // The revive failed or was skipped: the run ends once.
    void ReviveCancel();
    // Saves the board and reloads the scene shortly after.
    void RestartGame();
    // The timed part of RestartGame.
    void CRRestart(double delay);

    // --- runners
    // Replaces the lead runners by a new player runner of the chosen character.
    void InitPlayer();
    // A new player lead runner at `pos` (revive).
    void AddPlayer(const Vec3& pos);
    // The opponent's lead runner (Battle).
    void AddPlayAI();
    // The Battle search found a rival: the player's runner takes its marker and the rival's
    // runner is made. Nothing happens outside Battle.
    void ConnectOtherPlayer();
    // Appends a follower of character `helperIndex` to the player's or the opponent's chain.
    void AddPlayFollower(const std::string& helperIndex, bool isAI);
    // A runner left the scene: neither side's lead nor chain keeps it.
    void ForgetRunner(const IRunner& runner);

    // --- services
    GameState GetGameState() const { return gameState_; }
    // Changes the state; a change raises GameStateChanged(new, old).
    void SetGameState(GameState s);
    // A short haptic feedback; the runners call it with 0.
    void HandheldVibrate(int light);
    // The share picture: the screen as it is now, offered as SHARE_FILE_NAME (share sheet or
    // download) SHARE_WRITE_DELAY game seconds later; `done` then gets the outcome and the picture.
    void CaptureScreen(std::function<void(ShareOutcome, const gfx::Canvas&)> done = {});
    // The picture made for sharing `story` (game/SharePicture.h), offered the same way.
    void SharePicture(const ShareStory& story,
                      std::function<void(ShareOutcome, const gfx::Canvas&)> done = {});
    static constexpr double SHARE_WRITE_DELAY = 1.18;
    static constexpr const char* SHARE_FILE_NAME = "Share.png";

    // --- stored values
    std::string CurrentCharacterIndex() const;
    void SetCurrentCharacterIndex(const std::string& id);
    int Vibration() const;
    void SetVibration(int v);
    int BatterySave() const;
    // Stores the battery-saving switch and applies it at once.
    void SetBatterySave(int v);
    // Frame rates: normal, and with battery saving on.
    static constexpr int FRAME_RATE = 60, BATTERY_SAVE_FRAME_RATE = 30;
    // Sets the frame rate and idle motion from the stored battery-saving switch.
    void ApplyBatterySave();
    bool HasDownLoadVarnoly() const;
    void SetHasDownLoadVarnoly(int v);
    bool HasDownLoadKeltrim() const;
    void SetHasDownLoadKeltrim(int v);
    bool HasDownLoadOsquen() const;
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
    void UnLockCharacterById(const std::string& id);
    bool IsUnLockById(const std::string& id) const;
    int GetUnlockCharacterNum() const;
    // Unlocked characters the character screen has shown (the first is given, not news), and
    // whether one unlocked since waits to be seen.
    int HeroesSeen() const;
    void SetHeroesSeen(int n);
    bool HasUnseenHero() const { return GetUnlockCharacterNum() > HeroesSeen(); }
    void AddCharacterAdsNumById(const std::string& id);
    int GetCharacterAdsNumById(const std::string& id) const;
    E_WorldTheme GetWorldThemeByCharID(const std::string& charID) const;
    // A theme (by name) is unlocked, or unlocks now because two of its characters are.
    bool IsThemeUnLockById(const std::string& id);
    void UnLockThemeById(const std::string& id);
    bool CheckDailyGift() { return daily_.CheckDailyGift(); }
    std::chrono::milliseconds GetTimeToNextSpin() { return daily_.GetTimeToNextSpin(); }
    void SetLastFreeSpinDateAsNow() { daily_.SetLastFreeSpinDateAsNow(); }
    void RegisterNotificationsByTime() { daily_.RegisterNotificationsByTime(); }

    // --- fields
    E_WorldTheme currentTheme = E_WorldTheme::Japan;
    GameMode currentGameMode = GameMode::Level;
    std::string CurrentAICharacterIndex = "001";  // the Battle opponent's character
    bool isReviveShow = false;                    // the revive offer is on screen
    bool hasRevive = false;                       // a revive was offered in this run
    std::vector<PlayerCharacter> playerCharacters;
    std::map<std::string, RunnerTemplate> runnerTemplates;
    TextTable characterData, characterAdsData, themeData;
    // The lead runners: null when the character has no runner template, and the opponent's
    // outside a Battle.
    IRunner* mPlayerController = nullptr;
    IRunner* otherPlayerController = nullptr;
    int gameCoin = 0, gameGem = 0;                    // collected in this run
    bool levelSuccess = false;                        // a runner crossed the finish line
    RunEndCause endCause;                             // why the run ended, once it has
    bool levelCameraStop = false;                     // the player's runner entered the camera-stop zone
    std::vector<IRunner*> followers, otherfollowers;  // element 0 runs right behind the lead

    // --- screens and the field
    // Slots of the screens every built scene has, filled by the screens themselves. Read them
    // through the accessors below: an empty one is a wiring fault, and Start checks them all.
    IScreen* startPanel = nullptr;
    IGamePanel* gamePanel = nullptr;
    IEndPanel* endPanel = nullptr;
    IScreen* pausePanel = nullptr;
    IScreen* settingPanel = nullptr;
    IMergePanel* mergePanel = nullptr;
    IWorldGround* ground = nullptr;
    IGamePanel& Hud() const { return Required(gamePanel, "HUD (GamePanel)"); }
    IEndPanel& EndScreen() const { return Required(endPanel, "end screen (EndPanel)"); }
    IScreen& PauseScreen() const { return Required(pausePanel, "pause screen (PausePanel)"); }
    IScreen& SettingScreen() const { return Required(settingPanel, "settings screen (SettingPanel)"); }
    IMergePanel& MergeScreen() const { return Required(mergePanel, "merge screen (MergePanel)"); }
    IWorldGround& Ground() const { return Required(ground, "tile field (GroundManager)"); }

    // Screens this build may not have yet: the revive offer and the screens of later work. Empty
    // until such a screen registers; whoever opens one asks first.
    OptionalScreen<IScreen> characterPanel, prizePanel, giftPanel, luckyRollerPanel, skillPanel, revivePanel;

    void Start() override;
    void Update(float dt) override;
    void OnActiveChanged(bool active) override;

  private:
    template <class T>
    T& Required(T* screen, const char* what) const {
        if (!screen) WiringFault(std::string("the game manager has no ") + what, &ctx_.log);
        return *screen;
    }
    // Every required slot is filled: the scene's screens registered before its first frame.
    void CheckScreens() const;
    void InitGame();
    // Counts the ready beat once nothing covers the field; lets the runners go at its end.
    void UpdateReadyHold(float dt);
    bool runnersHeld_ = false;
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
    GameState gameState_ = GameState::Prepare;
    // The rival's dead lead runner left the scene before the end screen asked whether it died.
    bool otherPlayerLeftDead_ = false;
    // The runners' deaths reach the game manager while it is active.
    Connection diedConnection_;
};

}  // namespace mr
