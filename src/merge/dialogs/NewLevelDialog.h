#pragma once
#include <string>

#include "engine/Event.h"
#include "merge/dialogs/DialogFrame.h"

namespace mr {

class MergePanel;

// A new player level (panel "tipNewLevel"): a new place on the board while there is room, the
// level's gems and 30 seconds of the board's income, or 60 for a rewarded video (type code 6).
// Below the video unlock level the plain claim button takes the video's place.
class NewLevelDialog : public DialogFrame {
  public:
    // Seconds of income paid by a level-up (plain, video).
    static constexpr int LEVEL_UP_INCOME_SECONDS = 30, LEVEL_UP_ADS_INCOME_SECONDS = 60;

    NewLevelDialog(GameContext& ctx, MergePanel& board);

    // Opens the dialog for a player level just reached (ShowNewLevelTip).
    void Open(int level);

    // --- Button handlers
    void ButtonNewLevelAds();
    void ButtonCloseNewLevelTip();
    // The video was watched.
    void NewLevelAdsSuccess();

    // The reward was paid and the dialog closed (the new-theme check follows).
    Event<> onFinished;

    struct View {
        std::string level;
        std::string gems[2];   // the gem figure of the layout with a new place, and without
        std::string coins[2];  // the coin figure of both layouts
        bool newPlaceLayout, noPlaceLayout;
        bool videoButton, plainButton, skipButton;
    };
    View Shown() const;

    void Update(float dt) override;

  private:
    // The level-up reward: a new place while there is room, income seconds of coins, the gems shown.
    void GrantLevelUp(int incomeSeconds);
    // The reward's coin figures: 30 seconds of the income as it is now.
    void RefreshCoins();
    static int LevelRewardGems(int level);

    MergePanel& board_;
    ui::Widget* levelRewardPlaceAnchor_ = nullptr;
    ui::Widget* levelRewardNoPlaceAnchor_ = nullptr;
    ui::Label* newLevelLabel_ = nullptr;
    ui::Label* rewardGemLabel1_ = nullptr;
    ui::Label* rewardGemLabel2_ = nullptr;
    ui::Label* rewardCoinLabel1_ = nullptr;
    ui::Label* rewardCoinLabel2_ = nullptr;
    ui::Button* newLevelAdsButton_ = nullptr;
    ui::Button* newLevelButton_ = nullptr;
    ui::Button* newLevelSkipButton_ = nullptr;
    int newLevelShown_ = 0;    // player level of the open dialog
    int64_t coinsShown_ = -1;  // the reward the labels show
};

}  // namespace mr
