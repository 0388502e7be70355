#pragma once
// The dialogs of the merge screen and its unit catalogue.
//
// For the board's buttons (MergeScreenControls): reach this object with
// MergeDialogsPanel::Of(mergePanel) and call
//   ShowShopPanel() / ButtonShowShopPanel()   the catalogue button
//   ShowSpeedUpPanel()                        the 2x speed-up button (ButtonSpeed2X)
//   ShowAotoMergePanel()                      the auto-merge button (ButtonAutoMerge)
//   ShowAdsGetTicketPanel(isEndless)          Endless / Battle with no plays left and a video ready
//   ShowAdsUpgradePanel(level)                the buy button's ad-upgrade offer
//   CheckAndSpawnNewPlane(level, hasBox, adsUpgrade)   the one purchase path of a unit
// and set speedUpButtonTimeLabel / aotoMergeButtonTimeLabel to the labels on the two boost buttons
// (their texts and visibility are kept here). onCurrentPlaneChanged and onSkillPointChanged tell
// the board's character picture and skill button when to refresh.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "merge/MergeHooks.h"
#include "services/SDKManager.h"
#include "ui/Panel.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;

class MergePanel;
class MergeManager;
class GiftBox;
class UIMergePlaneItem;
namespace ui {
class Button;
class Label;
class Sprite;
class ScrollView;
class Toast;
}  // namespace ui

// The nine dialogs that the merge screen opens over the board (offline earnings, ticket refill,
// air drop, ad upgrade, speed-up, auto-merge, new player level, new unit, new theme) and the unit
// catalogue. Each dialog is a panel of its own with an opening tween; several can be open at once,
// stacked in the order they opened. While any of them but the new-theme dialog is open the board's
// level panel stays hidden. Rewarded videos go through the ad facade by type code; a failed or
// missing video leaves the dialog open and unchanged.
class MergeDialogsPanel : public ui::Widget, public MergeDialogs {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Drawing depth over the board and its buttons.
    static constexpr int kDepth = 50;
    // Offline earnings pay for at most this many minutes.
    static constexpr double kOfflineMaxMinutes = 80;
    // Price and length of the gem-bought boosts.
    static constexpr int kSpeedUpGems = 10, kAutoMergeGems = 50, kBoostSeconds = 150;
    // Seconds of income paid by a level-up (plain, video).
    static constexpr int kLevelUpIncomeSeconds = 30, kLevelUpAdsIncomeSeconds = 60;
    // Battle boxes granted by the new-unit video.
    static constexpr int kNewPlaneAdsBattleBoxes = 2;
    // Stored keys of the promoted games' store links; empty (the default) means no promotion.
    static constexpr const char* KEY_NEW_GAME_URL[3] = {"QIM_NEW_GAME_URL_VARNOLY", "QIM_NEW_GAME_URL_OSQUEN",
                                                        "QIM_NEW_GAME_URL_KELTRIM"};
    // Seconds between following the promotion link and the dialog closing.
    static constexpr double kNewGameCloseDelay = 0.35;
    // Catalogue scroll: rows this far apart, offset rule U * 130 - 737 with a spring of 5.
    static constexpr float kShopRowStep = 130, kShopScrollBase = 737, kShopSpring = 5;

    MergeDialogsPanel(GameContext& ctx, MergePanel& panel);
    ~MergeDialogsPanel() override;

    // Builds the dialogs under the merge screen and hands them to it (mergePanel->dialogs).
    static MergeDialogsPanel* Attach(GameContext& ctx, MergePanel& panel);
    // The dialogs of a merge screen, or null when it has none of this kind.
    static MergeDialogsPanel* Of(MergePanel* panel);

    // --- Dialog panels (names as the driver's dump lists them)
    ui::Panel* offlinePanel = nullptr;
    ui::Panel* adsGetTicketPanel = nullptr;
    ui::Panel* adsAirDropTipPanel = nullptr;
    ui::Panel* adsUpgradeCharPanel = nullptr;
    ui::Panel* speedUpPanel = nullptr;
    ui::Panel* aotoMergePanel = nullptr;
    ui::Panel* tipNewLevel = nullptr;
    ui::Panel* tipNewPlane = nullptr;
    ui::Panel* newThemeTipPanel = nullptr;
    ui::Panel* shopPanel = nullptr;

    // --- New unit
    ui::Sprite* tipNewPlaneMesh = nullptr;
    ui::Label* tipNewPlaneName = nullptr;
    ui::Label* tipNewPlaneSkillUpNum = nullptr;
    ui::Label* tipNewPlaneSkillSpeed = nullptr;
    ui::Label* tipNewPlaneSkillCoinAdd = nullptr;
    ui::Button* tipNewPlaneAdsButton = nullptr;
    ui::Button* tipNewPlaneButton = nullptr;
    // "No thanks" under the video button: the dialog can always be left without a video.
    ui::Button* tipNewPlaneSkipButton = nullptr;
    // --- New player level
    ui::Widget* levelRewardPlaceAnchor = nullptr;
    ui::Widget* levelRewardNoPlaceAnchor = nullptr;
    ui::Label* newLevelLabel = nullptr;
    ui::Label* rewardGemLabel1 = nullptr;
    ui::Label* rewardGemLabel2 = nullptr;
    ui::Label* rewardCoinLabel1 = nullptr;
    ui::Label* rewardCoinLabel2 = nullptr;
    ui::Button* newLevelAdsButton = nullptr;
    ui::Button* newLevelButton = nullptr;
    ui::Button* newLevelSkipButton = nullptr;
    // --- Offline earnings
    ui::Label* offlineRewardLabel = nullptr;
    ui::Label* offlineGemLabel = nullptr;
    // --- Speed-up and auto-merge
    ui::Label* speedUpTimeLabel = nullptr;
    ui::Label* aotoMergeTimeLabel = nullptr;
    // Labels on the board's two boost buttons; set by whoever builds those buttons (may stay null).
    ui::Label* speedUpButtonTimeLabel = nullptr;
    ui::Label* aotoMergeButtonTimeLabel = nullptr;
    // What those two labels show, and whether they are shown.
    std::string speedUpButtonTimeText = "2x", aotoMergeButtonTimeText = "Auto";
    bool speedUpButtonTimeVisible = false, aotoMergeButtonTimeVisible = false;
    // --- Ad upgrade
    ui::Sprite* upgradeFrontChar = nullptr;
    ui::Sprite* upgradeHindChar = nullptr;
    ui::Label* upgradeFrontLevel = nullptr;
    ui::Label* upgradeHindLevel = nullptr;
    // --- Ticket
    ui::Sprite* ticketIcon = nullptr;
    ui::Label* ticketNumLabel = nullptr;
    bool isEndlessTicket = true;
    // --- New theme
    ui::Sprite* newThemeIcon = nullptr;
    // --- Air drop
    ui::Widget* dropSpeedUp5x = nullptr;
    ui::Widget* drop4xFreeGift = nullptr;
    ui::Widget* dropNewGame = nullptr;
    ui::Sprite* dropNewGameIcon = nullptr;
    ui::Label* dropNewGameName = nullptr;
    // --- Catalogue
    ui::ScrollView* shopScrollView = nullptr;
    std::vector<UIMergePlaneItem*> planeItems;
    // --- Large coin rewards land with a burst of coins.
    ui::Widget* bigCoinEffect = nullptr;

    // --- State of the open (or last) dialogs
    int64_t offlineReward = 0;
    int offlineNeedGem = 0;
    bool speedUp5x = false;
    GiftBox* giftBox = nullptr;  // checked against the board before every use
    std::string newGameIconName, newGameName, newGameUrl;
    int adsUpgradeLevel = 1;
    int tipPlaneLevelIndex = 0;

    // The board's character picture should follow the current character.
    Event<> onCurrentPlaneChanged;
    // The skill points changed (the skill button's attention animation follows them).
    Event<> onSkillPointChanged;

    // --- MergeDialogs
    bool IsAnyBoardDialogOpen() const override;
    void ShowMergeNewPlaneTip(int level) override;
    void ShowNewLevelTip(int level) override;
    void ShowNewThemePanel(int theme) override;
    void ShowOfflinePanel(double minutes) override;
    void ShowAdsAirDropTipPanel(GiftBox* box) override;
    void UpdateSpeedUpTime() override;
    void UpdateAotoMergeTime() override;
    void UpdateCurrentPlane() override { onCurrentPlaneChanged.Invoke(); }

    // --- Openers for the board's buttons
    void ShowAdsGetTicketPanel(bool isEndless);
    void ShowAdsUpgradePanel(int itemLevel);
    void ShowSpeedUpPanel();
    void ShowAotoMergePanel();
    void ShowShopPanel() { ButtonShowShopPanel(); }

    // --- Button handlers
    void ButtonGetOfflineRewardByAds();
    void ButtonGetOfflineRewardByGem();
    void CloseOfflinePanel();
    void ButtonAdsToGetTicket();
    void HideAdsGetTicketPanel();
    void ButtonAdsAirDrop();
    void ButtonNewGameAirDrop();
    void HideAdsAirDropTipPanel();
    void ButtonAdsUpgradeChar();
    void HideAdsUpgradePanel();
    void ButtonSpeedUpByAds();
    void ButtonSpeedUpByGem();
    void HideSpeedUpPanel();
    void ButtonAotoMergeByAds();
    void ButtonAotoMergeByGem();
    void HideAotoMergePanel();
    void ButtonNewLevelAds();
    void ButtonCloseNewLevelTip();
    void ButtonNewPlaneAds();
    void ButtonCloseNewPlaneTip();
    void ButtonCloseNewThemePanel();
    void ButtonStartGameByNewTheme();
    void ButtonShowShopPanel();
    void ButtonCloseShopPanel();

    // --- Rewarded-video successes (type codes 0, 1, 2, 4, 5, 6, 7, 8, 10)
    void OfflinePlayAdsSuccess();
    void UIMergePlaneItemPlayAdsSuccess();
    void SpeedUpByAdsSuccess();
    void AdsUpgradeCharSuccess();
    void AdsToGetTicketSuccess();
    void NewLevelAdsSuccess();
    void NewPlaneAdsSuccess();
    void AdsAirDropSuccess();
    void AotoMergeByAdsSuccess();

    // --- Catalogue and purchases
    // Builds one row per unit level; runs once.
    void InitShop();
    // Refreshes every catalogue row.
    void UpdatePlaneItems();
    // Buys one unit of `level` onto the first empty place: as a gift box (hasBox), two levels up
    // as a box or one level up as a unit (adsUpgrade); a catalogue box of the video row
    // (UnlockPlaneLevel - 5) asks for a video instead. False when nothing was bought.
    bool CheckAndSpawnNewPlane(int level, bool hasBox, bool adsUpgrade);
    // Shows a short message by localisation key.
    void ShowToast(const std::string& key);

    // Remaining boost time as two-digit minutes and seconds ("02:30").
    static std::string MinutesSeconds(int seconds);

    MergePanel& Panel() const { return panel_; }
    MergeManager* Manager() const;

    void Update(float dt) override;
    void OnDestroy() override;

  private:
    void BuildOffline();
    void BuildTicket();
    void BuildAirDrop();
    void BuildAdsUpgrade();
    void BuildSpeedUp();
    void BuildAotoMerge();
    void BuildNewLevel();
    void BuildNewPlane();
    void BuildNewTheme();
    void BuildShop();
    void RegisterAds();

    // The shared frame of every dialog.
    void Open(ui::Panel* dialog);
    void Close(ui::Panel* dialog);
    // The three ways out of the offline dialog.
    void FinishOffline(int64_t coins);
    // The level-up reward: a new place while there is room, income seconds of coins, the gems shown.
    void GrantLevelUp(int incomeSeconds);
    // The level-up's coin figures: 30 seconds of the income as it is now.
    void RefreshNewLevelCoins();
    // Grants the new unit's skill points (its table entry; the last entry for level 35).
    void GrantNewPlaneSkillPoints();
    static int SkillPointsFor(int level);
    // Offers the new-theme dialog when the character of the last new unit has a locked theme.
    void CheckNewThemeOfTipPlane();
    // The store link of promoted game 0..2, or empty when none (or no web address) is set.
    std::string NewGameUrl(int game) const;
    // The kept air-drop box when it is still on the board or in the air, else null.
    GiftBox* LiveGiftBox() const;
    void PlaySound(const std::string& name) const;
    void GameEvent(const std::string& key) const;
    void PlayVideoAd(AdType type) const;
    void RefreshShopIfOpen();

    MergePanel& panel_;
    ui::Toast* toast_ = nullptr;
    bool shopBuilt_ = false;
    int newLevelShown_ = 0;  // player level of the open level-up dialog
    std::vector<std::pair<int, SDKManager::AdHandlerToken>> adTokens_;
};

}  // namespace mr
