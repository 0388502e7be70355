#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "merge/BoardSave.h"
#include "merge/GiftBoxType.h"
#include "merge/MergeHooks.h"

namespace mr {

struct GameContext;
struct MergeStatics;
class MergeDataManager;
class MergePanel;
class MergePlane;
class GiftBox;
class ParkingPlace;

// The controller of the merge board, one per game scene (ctx.mergeManager). Makes units and boxes,
// saves and restores the board, measures the time away, keeps the balances and their labels, grants
// experience and player levels, and runs the board's timers: income figure, drops, boosts.
class MergeManager : public Node {
  public:
    // Number of unit templates, one per level; also the merge limit.
    static constexpr int kPlaneTemplateCount = 35;
    // Stored keys owned here.
    static constexpr const char* KEY_LIST_PLANES = "QIM_LIST_PLANES";
    static constexpr const char* KEY_LAST_FREE_GIFT_DATE = "LastFreeGiftDate";
    static constexpr const char* KEY_TOTAL_GIFTS_COUNT = "TotalGiftsCount";
    // Marker of a not-yet-loaded `lastFreeSpinDate`.
    static constexpr const char* kNullGiftDate = "NULLGIFTDATE";
    // Offline earnings pay for at most this many minutes.
    static constexpr double kOfflineMaxMinutes = 80;
    // Timer periods (seconds): free box, air drop.
    static constexpr double kFreeBoxFirst = 30, kFreeBoxEvery = 30;
    static constexpr double kFlyBoxFirst = 1, kFlyBoxEvery = 50;
    // Cap of the 2× boost and the 5× boost's grant (seconds).
    static constexpr int kSpeedUpCap = 150;
    static constexpr int kSpeedUp5xGrant = 60;

    MergeManager(GameContext& ctx, MergePanel* panel);
    ~MergeManager() override;

    // The merge screen that owns the places.
    MergePanel* mergePanel = nullptr;
    // The tutorials; null until they are part of the build.
    MergeTutorial* tutorial = nullptr;

    // --- Own state
    bool isShowingOffline = false;         // the offline dialog is pending or open
    bool loadData = false;                 // the board was restored in this scene; saving needs it
    std::vector<MergePlane*> existPlanes;  // auto-merge work list
    double spanMinutes = 0;                // minutes away, measured at creation and each return
    std::string lastFreeSpinDate = kNullGiftDate;

    // --- Labels (texts the merge screen shows; each change raises onLabelsChanged)
    std::string playerLevelLabel, coinLabel, gemLabel, incomeLabel;
    bool levelpanelVisible = true;
    bool speedUpCoinEffectVisible = false;
    // A coin, gem, income or player-level text changed.
    Event<> onLabelsChanged;
    // The coin balance changed (by the given amount).
    Event<int64_t> onCoinChanged;
    // The gem balance changed (by the given amount).
    Event<int> onGemChanged;

    // --- Units and boxes
    // Makes a unit of `level` on `place` (scaleUp: it pops in as a merge result).
    MergePlane* SpawnAPlane(int level, ParkingPlace* place, bool scaleUp);
    // Boxes of each kind holding a unit of `planeIndex`.
    GiftBox* SpawnABox(int planeIndex, ParkingPlace* place);
    GiftBox* SpawnABattleBox(int planeIndex, ParkingPlace* place);
    GiftBox* SpawnAFreeBox(int planeIndex, ParkingPlace* place);
    GiftBox* SpawnAdsBox(int planeIndex, ParkingPlace* place);
    // Places with nothing on them.
    int GetEmptyPlaceNum() const;
    // The unit with this serial anywhere on the board, or null.
    MergePlane* FindPlane(uint64_t serial) const;

    // --- Save
    // Writes the board (only once it was restored in this scene) and the coin balance.
    void SaveGame();
    // Restores the board; false when the stored text could not be restored (nothing is saved
    // over it in this scene).
    bool LoadGame();
    // The board as it would be saved now.
    SaveObject CurrentBoard() const;

    // --- Balances
    void UpdateCoin(int64_t add);
    void UpdateGem(int add);

    // --- Experience and levels
    void AddPlayerEXP(int planeLevel);
    bool IsLevelUp() const;
    void ShowLevelPanel(bool show);
    // A merge of two `mergedLevel` units produced `newLevel`: unlock it or grant the experience.
    void OnMergeProduced(int mergedLevel, int newLevel);

    // --- Time away
    // Now on the unbiased clock, as milliseconds since 1970 UTC.
    int64_t getNowTime() const;
    void SetLastFreeSpinDateAsNow();
    // Minutes since the app last left the foreground.
    double GetTimeToLastSpin();
    // A span (minutes) that went back more than a second restarts the measurement and counts 0.
    double ClampTimeSpan(double minutes);

    // --- Income
    int64_t GetCurrentRewardBySecond();
    void UpdateIncome();
    void CheckAndShowOfflineEarning();
    // Coins of the offline reward for `minutes` away at the current income (once; the dialog pays
    // it once, twice or three times).
    int64_t GetOfflineReward(double minutes);

    // --- Drops
    void RepeatDropAFreeBox();
    void RepeatFlyBox();
    void DropAFreeBox(int count);
    void DropAdsBox(int count);
    void StartDrop4XFreeGift();
    void StartAutoDropGift();

    // --- Boosts
    void StartSpeedUp(int time);
    void StartSpeedUp5X();
    void StartAutoMerge(int time);
    // Merges `movePlane` into `targetPlane` as a manual merge would.
    void AutoMergePlane(MergePlane* movePlane, MergePlane* targetPlane);
    // The lowest-level pair below 35, in board order within the level; none without one.
    static std::optional<std::pair<MergePlane*, MergePlane*>> GetTheSmallPlaneInArrary(
        std::vector<MergePlane*> planes);

    // --- App notifications
    void OnLeaveForeground();
    void OnEnterForeground();

    // Plays a named sound effect through the sound manager.
    void PlaySound(const std::string& name) const;
    // Sends an analytics event.
    void GameEvent(const std::string& key) const;

    void Start() override;
    void OnDestroy() override;

  private:
    MergeDataManager& Data() const;
    MergeStatics& Statics() const;
    GiftBox* SpawnBoxOf(GiftBoxType type, int planeIndex, ParkingPlace* place);
    void SetLabel(std::string& label, std::string text);
    void RefreshBalanceLabels();
    void StartSpeedUpSequence();
    void StartSpeedUp5xSequence();
    void StartAutoMergeSequence();
    void StartDrop4XSequence();
    void StartBattleDropSequence();
    void AutoMergeStep();
    void RewardSiblingGameReturn();
    // Makes the character of a new highest level the current one and unlocks it.
    void UnlockCharacter(const std::string& id);
    // Offers the new-theme dialog when the character of `level` belongs to a locked theme.
    void CheckNewTheme(int level);
    void SetSpeedUpEffect(bool show);
    void UpdateSpeedUpTime();
    void UpdateAotoMergeTime();

    GameContext& ctx_;
    bool inForeground_ = true;
};

}  // namespace mr
