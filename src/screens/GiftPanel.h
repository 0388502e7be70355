#pragma once
#include <memory>

#include "screens/PresentPanel.h"
#include "ui/UiTween.h"

namespace mr {

class BurstEffect;

// The gift screen: the free gift, a present of coins for the purse (GACHA_GOLD_COUNT the very
// first time, then 20 to 44). Opening it counts the gift ("PrizeStage") and restarts the
// free-gift timer. The game manager holds it as `giftPanel`.
class GiftPanel : public PresentPanel {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<PresentPanel>(this, key); }

    // Stored count of the free gifts opened so far.
    static constexpr const char* PRIZE_STAGE_KEY = "PrizeStage";
    // Coins of every gift after the first: 20 to 44.
    static constexpr int MIN_COINS = 20, MAX_COINS = 44;

    explicit GiftPanel(GameContext& ctx);
    ~GiftPanel() override;

    std::unique_ptr<ui::UiTween> giftContentScale;
    int lastAmount = 0;  // coins of the gift opened last

    // What the screen shows: the box's screen and the coins that came out.
    struct View : PresentPanel::View {
        ui::WidgetView giftContent, giftLabel;
    };
    View Shown() const;

    void PrizeButton() override;
    void PlayButton();
    void RandPrize() override;

  protected:
    void ResetView(bool hideBurst) override;
    void OnClosed() override;

  private:
    ui::Widget* giftContent = nullptr;  // the coins that came out
    ui::Label* giftLabel = nullptr;     // their amount
    BurstEffect* giftEffect = nullptr;
};

}  // namespace mr
