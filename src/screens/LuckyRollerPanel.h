#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "game/GameScreens.h"
#include "screens/AdReward.h"
#include "ui/Panel.h"
#include "ui/WidgetView.h"

namespace mr {

struct GameContext;
class TheLuckyRoller;
class BurstEffect;
class WheelPrizeCard;

namespace ui {
class Label;
}

// The lucky roller screen: the wheel, a spin for 30 gems or for a rewarded video, and the payout
// of the sector it stops on. It cannot be closed, nor a spin started, while the wheel rolls or
// the video of a spin plays. The game manager holds it as `luckyRollerPanel`; it is opened from
// the board's wheel button and returns to the board.
class LuckyRollerPanel : public ui::Panel, public IScreen {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IScreen>(this, key); }

    // Gems of one spin.
    static constexpr int SPIN_GEMS = 30;
    // What the sectors pay: boost seconds, gems, seconds of income.
    static constexpr int PRIZE_BOOST_SECONDS = 100, PRIZE_GEMS = 50;
    static constexpr int BIG_INCOME_SECONDS = 72000, SMALL_INCOME_SECONDS = 7200;

    explicit LuckyRollerPanel(GameContext& ctx);
    ~LuckyRollerPanel() override;

    TheLuckyRoller* luckyRoller = nullptr;
    std::string currentMaterials;  // language of the wheel face applied last ("en", "zh")
    // The card that says what the last spin paid, built beside the screen.
    void SetPrizeCard(WheelPrizeCard* card) { prizeCard = card; }

    // What the screen shows: the player's gems and the card of the last spin.
    struct View {
        ui::WidgetView gemLabel;
        bool prizeCardShown = false;
        std::string prizeCardText{}, prizeCardIcon{};
    };
    View Shown() const;

    void Show() override;
    void Hide() override;
    void CloseGachaPanel();
    void ButtonGachaByGem();
    void ButtonGachaByAds();
    // The spin's video was watched.
    void PlayAdsSuccess();
    // Pays what the stopped wheel shows.
    void ResultCallback(int result, bool isByAds);

    // How many spins have paid out since the screen was built (the driver's dump).
    int Payouts() const { return payouts_; }
    int LastPrize() const { return lastPrize_; }
    // Coins the last coin sector paid.
    int64_t LastCoins() const { return lastCoins_; }

    void OnActiveChanged(bool active) override;

  private:
    BurstEffect* coinGetParticle = nullptr;  // thrown on a coin prize
    ui::Label* gemLabel = nullptr;           // the player's gems, what a spin is paid from
    WheelPrizeCard* prizeCard = nullptr;

    // A spin is rolling or its video is still playing: no other spin starts and the screen stays.
    bool Busy() const;
    // The wheel's face in the player's language.
    void ApplyFace();
    void RefreshGems();
    void PlaySound(const std::string& name) const;

    std::unique_ptr<AdReward> adReward_;
    Connection result_;  // the wheel's result while the screen is open
    int payouts_ = 0;
    int lastPrize_ = -1;
    int64_t lastCoins_ = 0;
};

}  // namespace mr
