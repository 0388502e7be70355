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
#include "game/IRunner.h"
#include "game/PlayerCharacter.h"
#include "game/TextTable.h"
#include "services/HandheldHaptics.h"

namespace mr {

// The object that starts the game, owns the screens, holds the game state and the mode of the
// current run, creates the runners of a run, and ends, revives and restarts runs. Scene single
// instance (ctx.gameManager); its class-level fields are GameManagerStatics.
//
// Screens and the tile field are reached through the fields below, which the screens set when
// they are built (null: not in this build yet, skipped). A run always ends in a scene reload.
class GameManager : public Node {
  public:
    // Stored keys.
    static constexpr const char* BATTERY_SAVE_KEY = "QIM_BATTERY_SAVE";
    static constexpr const char* QIM_VIBRATION_KEY = "QIM_VIBRATION";
    static constexpr const char* CURRENT_CHARACTER_KEY = "QIM_CURRENT_CHARACTER";
    static constexpr const char* CHARACTER_DATA_KEY = "QIM_CHARACTER_DATA";
    static constexpr const char* CHARACTER_ADS_KEY = "CharacterAds";
    static constexpr const char* THEME_DATA_KEY = "GameTheme";
    static constexpr const char* DOWNLOAD_VARNOLY = "QIM_DOWNLOAD_VARNOLY";
    static constexpr const char* DOWNLOAD_KELTRIM = "QIM_DOWNLOAD_KELTRIM";
    static constexpr const char* DOWNLOAD_OSQUEN = "QIM_DOWNLOAD_OSQUEN";
    // Game-clock delays of the run's end.
    static constexpr double kSuccessEndDelay = 2.0;
    static constexpr double kGameOverEndDelay = 0.5;
    static constexpr double kRestartDelay = 0.2;
    static constexpr double kReviveCountDownDelay = 0.1;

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
    // A runner crossed the finish line; success when it was the player's.
    void GameSuccess(bool success);
    // The run is lost or over.
    void GameOver();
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
    // Appends a follower of character `helperIndex` to the player's or the opponent's chain.
    void AddPlayFollower(const std::string& helperIndex, bool isAI);

    // --- services
    GameState GetGameState() const { return gameState_; }
    // Changes the state; a change raises GameStateChanged(new, old).
    void SetGameState(GameState s);
    // A short haptic feedback; the runners call it with 0.
    void HandheldVibrate(int light);

    // --- stored values
    std::string CurrentCharacterIndex() const;
    void SetCurrentCharacterIndex(const std::string& id);
    int Vibration() const;
    void SetVibration(int v);
    int BatterySave() const;
    void SetBatterySave(int v);
    bool HasDownLoadVarnoly() const;
    void SetHasDownLoadVarnoly(int v);
    bool HasDownLoadKeltrim() const;
    void SetHasDownLoadKeltrim(int v);
    bool HasDownLoadOsquen() const;
    void SetHasDownLoadOsquen(int v);
    // Class-level counters.
    int GameCount() const { return Statics().GameCount; }
    void SetGameCount(int v) { Statics().GameCount = v; }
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
    IRunner* mPlayerController = nullptr;
    IRunner* otherPlayerController = nullptr;
    int gameCoin = 0, gameGem = 0;                    // collected in this run
    bool levelSuccess = false;                        // a runner crossed the finish line
    bool levelCameraStop = false;                     // the player's runner entered the camera-stop zone
    std::vector<IRunner*> followers, otherfollowers;  // element 0 runs right behind the lead

    // Screens and the field (set by them; null when not built).
    IScreen* startPanel = nullptr;
    IGamePanel* gamePanel = nullptr;
    IEndPanel* endPanel = nullptr;
    IScreen* characterPanel = nullptr;
    IScreen* prizePanel = nullptr;
    IScreen* giftPanel = nullptr;
    IScreen* pausePanel = nullptr;
    IScreen* settingPanel = nullptr;
    IMergePanel* mergePanel = nullptr;
    IScreen* luckyRollerPanel = nullptr;
    IScreen* skillPanel = nullptr;
    IScreen* revivePanel = nullptr;
    IWorldGround* ground = nullptr;

    void Start() override;
    void OnDestroy() override;
    void OnActiveChanged(bool active) override;

  private:
    void InitGame();
    IBlackFade* BlackFade() const;
    void StopMusic();
    // A new runner of a character, placed at `pos` under the scene root; null without a template.
    IRunner* SpawnRunner(const std::string& id, const Vec3& pos);
    // The stored character id, "001" stored first when it is empty.
    std::string ChosenCharacterId();
    void DestroyRunner(IRunner*& runner);
    void Subscribe();
    void Unsubscribe();

    GameContext& ctx_;
    DailyTimers daily_;
    HandheldHaptics haptics_;
    GameState gameState_ = GameState::Prepare;
    // The runners' deaths reach the game manager while it is subscribed.
    Connection diedConnection_;
};

}  // namespace mr
