#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "game/IRunner.h"
#include "ui/Panel.h"
#include "ui/WidgetView.h"

namespace mr {

class ScreenHost;
class LevelStar;
class NewReward;
class PayoutCoinBurst;
class ScoreManager;
class SoundManager;

namespace ui {
class Button;
class Label;
class Sprite;
class Toast;
class UiTween;
}  // namespace ui

// The card at the end of a run: the result by mode (won or lost level, the Endless score with the
// best, the Battle rank with its stars), what the run pays back into the board (coins from the
// score and the board's income, gems, battle gift boxes), one payout per showing (plain, or doubled
// after a video) whose coins fly into the wallet in the corner, at most one banner (rate, free
// gift, prize draw) and, after the banner row, a share button. Every payout ends in ButtonReplay,
// which saves the board and reloads the scene. Registers as the game manager's `endPanel`.
class EndPanel : public ui::Panel, public IEndPanel {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IEndPanel>(this, key); }

    // Game-clock seconds from the payout to the reload (the coin burst plays meanwhile).
    static constexpr double PAYOUT_DELAY = 1.2;
    // From the showing to the rank update of a Battle.
    static constexpr double RANK_UPDATE_DELAY = 1.5;
    // From the showing to the new-reward pop-up.
    static constexpr double NEW_REWARD_DELAY = 1.2;
    // From the showing to the banner row (after the entry animation).
    static constexpr double BANNER_DELAY = 0.6;
    // From the banner row to the share button.
    static constexpr double SHARE_DELAY = 1.2;
    // Coins of the burst that flies a payout into the wallet: more for the doubled one.
    static constexpr int BURST_COINS = 12;
    static constexpr int DOUBLE_BURST_COINS = 24;
    // Coins picked up in a run from which the double-reward video leads the buttons.
    static constexpr int DOUBLE_LAYOUT_COINS = 11;
    // Preference written once the player went to rate the game.
    static constexpr const char* APPRAISE_KEY = "appraise";
    // The Endless best score's board in the leaderboard service.
    static constexpr const char* ENDLESS_LEADERBOARD = "endless_best";

    EndPanel(GameContext& ctx, ScreenHost& host, ScoreManager& scores, SoundManager& sound);

    // The gift pop-up after a record or a won Battle (optional; the scene builds it beside the card).
    void SetNewReward(NewReward* gift) { newReward = gift; }
    const NewReward* GiftPopUp() const { return newReward; }

    // What the card shows, widget by widget.
    struct View {
        ui::WidgetView scoreLabel, highscoreLabel, coinLabel, gemLabel, giftLabel;
        ui::WidgetView coinAnchor, giftAnchor;  // the reward row: coins, or battle boxes
        ui::WidgetView gameLevelLabel;          // Level: won or lost
        ui::WidgetView gameBattleLabel, gameBattleStarLabel;
        ui::WidgetView leveStarNumAnchor, leveStarAnchor;
        struct Star {
            ui::WidgetView star;
            bool lit;
        };
        std::vector<Star> levelStars;
        ui::WidgetView shareUI;
        ui::WidgetView gachaButton, rateusButton, giftButton;
        ui::WidgetView addCoinAnchor, doubleCoinAnchor;
        ui::WidgetView levelTipObj, endlessTipObj, battleTipObj;
        ui::WidgetView successMesh, failMesh;
        ui::WidgetView newBestLabel;
        ui::WidgetView causeLabel;
        ui::WidgetView battleResultLabel, starChangeLabel, battleScoresObj;
        ui::WidgetView playerScoreIcon, rivalScoreIcon, playerScoreLabel, rivalScoreLabel;
        ui::WidgetView coinCounter, walletLabel;
        // Where a payout's coins start (the reward row's coin) and land (the wallet's).
        ui::WidgetView rewardCoin, walletCoin;
        int coinsInFlight = 0;
        std::vector<ui::Vec2> coinPositions;
    };
    View Shown() const;

    bool showAds = false, showPrize = false, showGift = false, showRate = false;
    int64_t rewardCoin = 0;
    int rewardGem = 0;
    int rewardGift = 0;
    bool getReward = false;

    void Show() override { Show(true); }
    void Show(bool success) override;
    void Hide() override;

    // The banner steps, in this order; each reads what the ones before it decided.
    void UpdateRateBanner();
    void UpdateAdsBanner();
    void UpdateGiftBanner();
    void UpdatePrizeBanner();
    void BannerAnimFinish();
    // Shows the share button SHARE_DELAY later.
    void ShowShareUI();
    // The share button: a picture of the run made for sharing (the result, the character, the
    // game's name), offered as a PNG (the share sheet or a download); a toast says which.
    void ButtonShareRun();
    // How the last share ended, once one has.
    std::optional<ShareOutcome> lastShare;
    // A share picture is on its way.
    bool Sharing() const { return sharing_; }

    // Hides the card and reloads the game (the board is saved first).
    void ButtonReplay();
    // Pays the reward once, then back to the board.
    void ButtonGetRewardToReplay();
    // Asks for the double-reward video.
    void ButtonAdsToReplay();
    void PlayAdsSuccess();
    void PlayAdsFailure();
    // The banners.
    void ButtonGacha();
    void ButtonGift();
    void BtnRate();

    // The form shown last: won (true) or lost.
    bool Success() const { return success_; }
    // Stars in the rank row (0 at the top rank, which shows the count instead).
    int StarRowSize() const { return static_cast<int>(levelStars.size()); }
    // The star row for a rank: 3 below rank 7, 4 up to rank 10, then 5.
    static int StarsForRank(int rank);
    // The stars the Battle shown last gave (1), took (-1) or left (0).
    int StarChange() const { return starChange_; }
    // The text key of why a run ended (empty: nothing to say, as for a run left from the pause).
    static std::string CauseKey(const RunEndCause& cause);

    void OnDestroy() override;
    void Update(float dt) override;

  private:
    // While the double reward's video plays the card cannot be left: true (with `buttonWrong`)
    // when a way out is refused for that.
    bool HoldForVideo();
    void ShowBattleRank();
    void ShowCause();
    void ShowBattleScores();
    void RefreshBattleRank(bool anim);
    // Gems, coins (outside Battle) or boxes (Battle), `times` over.
    void Pay(int times);
    // Flies `coins` just paid from the reward row into the wallet in `count` coins.
    void PlayCoinBurst(int64_t coins, int count);
    void ShowWallet();

    NewReward* newReward = nullptr;
    ui::Label *scoreLabel = nullptr, *highscoreLabel = nullptr, *coinLabel = nullptr, *gemLabel = nullptr,
              *giftLabel = nullptr;
    ui::Widget *coinAnchor = nullptr, *giftAnchor = nullptr;
    ui::Label* gameLevelLabel = nullptr;  // Level: won or lost
    ui::Label *gameBattleLabel = nullptr, *gameBattleStarLabel = nullptr;
    ui::Widget *leveStarNumAnchor = nullptr, *leveStarAnchor = nullptr;
    std::vector<LevelStar*> levelStars;
    ui::Widget* shareUI = nullptr;  // the share button's group (shown by ShowShareUI)
    ui::Button *gachaButton = nullptr, *rateusButton = nullptr, *giftButton = nullptr;
    ui::Widget *addCoinAnchor = nullptr, *doubleCoinAnchor = nullptr;
    ui::Sprite *modeMesh = nullptr, *modeMeshFail = nullptr;  // the character on either view
    ui::Widget *levelTipObj = nullptr, *endlessTipObj = nullptr, *battleTipObj = nullptr;
    ui::Widget *successMesh = nullptr, *failMesh = nullptr;
    ui::Widget* newBestLabel = nullptr;  // shown with a new Endless best
    // Why the run ended: the fall, the trap by name, the thorns, or the finish with its followers.
    ui::Label* causeLabel = nullptr;
    // Battle: who won, the star the result gave or took, and both sides' scores.
    ui::Label* battleResultLabel = nullptr;
    ui::Label* starChangeLabel = nullptr;
    ui::Widget* battleScoresObj = nullptr;
    ui::Sprite *playerScoreIcon = nullptr, *rivalScoreIcon = nullptr;
    ui::Label *playerScoreLabel = nullptr, *rivalScoreLabel = nullptr;
    // The board's coin balance in the screen's top right, where the board shows it: a coin payout
    // flies into it (bigCoinParticle) and the figure counts up as the coins land.
    ui::Widget* coinCounter = nullptr;
    ui::Label* walletLabel = nullptr;
    PayoutCoinBurst* bigCoinParticle = nullptr;

    ScreenHost& host_;
    ScoreManager& scores_;
    SoundManager& sound_;
    bool success_ = false;
    int starChange_ = 0;
    bool shownOnce_ = false;  // the run's result was shown (and applied) already
    bool leaving_ = false;    // the reload is on its way
    bool sharing_ = false;
    int64_t pendingCoins_ = 0;        // paid coins still flying to the wallet
    ui::Widget* coinIcon_ = nullptr;  // where the burst starts
    ui::Label* scoreTitle_ = nullptr;
    ui::Widget* walletIcon_ = nullptr;  // where it ends
    ui::Toast* shareToast = nullptr;
    std::unique_ptr<ui::UiTween> walletTween_;
    std::vector<TimerId> showTimers_;
    std::vector<std::unique_ptr<ui::UiTween>> tweens_;
    std::unique_ptr<ui::UiTween> rankTween_, starTween_;
};

}  // namespace mr
