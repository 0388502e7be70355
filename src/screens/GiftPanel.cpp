/*
 * Runs a free coin gift: the first button opens the box, RandPrize pays and shows the coins, and
 * the second button leads back to the run's end. The box, the two button holders and the opening
 * itself come from PresentPanel; this class adds the coin picture, its label and a burst of coins.
 * A stored counter of gifts decides whether the amount is fixed or random. The coins are paid at
 * the reveal, so the second button has nothing left to grant.
 */
#include "screens/GiftPanel.h"

#include "engine/Random.h"
#include "game/CoinManager.h"
#include "game/GameContext.h"
#include "game/GameManagerStatics.h"
#include "game/ScreenHost.h"
#include "screens/PrizeBox.h"
#include "screens/ProgressionEffects.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

GiftPanel::GiftPanel(GameContext& ctx) : PresentPanel(ctx, "GiftPanel"), ctx_(ctx) {
    ui::UiBuild b(*this);
    b.AddKeyLabel(
        "title", "LABEL_Gift_Title", {.at = {0, 200}, .size = {560, 80}, .anchor = {0.5f, 0}},
        {.fontSize = 54, .outlineWidth = 5, .outlineColor = gfx::Color::Hex(0x2A1250), .shadow = true});
    giftContent = &b.AddGroup("giftContent", {.at = {BOX_X, BOX_Y}, .size = {300, 300}, .anchor = {0, 0}});
    b.In(*giftContent).AddSprite("coins", "coin", {.at = {0, -30}, .size = {180, 180}});
    giftLabel = &b.In(*giftContent)
                     .AddLabel("giftLabel", {.at = {0, 100}, .size = {300, 80}},
                               {.fontSize = 64,
                                .color = gfx::Color::Hex(0xFFE066),
                                .outlineWidth = 5,
                                .outlineColor = gfx::Color::Hex(0x6B3A00)});
    // The coins grow from 0.3 of their size to full size in 0.45 s; OutBack goes a little beyond 1
    // before it settles.
    giftContentScale = std::make_unique<ui::UiTween>(*giftContent, ui::UiTween::Property::Scale);
    giftContentScale->from = {0.3f, 0.3f, 1};
    giftContentScale->to = {1, 1, 1};
    giftContentScale->duration = 0.45f;
    giftContentScale->ease = Ease::OutBack;
    giftEffect = Add<BurstEffect>(ctx_, "giftEffect", std::vector<std::string>{"coin"}, 30);
    ui::UiBuild::Place(*giftEffect, {.at = {BOX_X, BOX_Y}, .size = {640, 640}, .anchor = {0, 0}});

    b.In(*BtnPre).AddButton(
        "PrizeButton", [this] { PrizeButton(); }, {.size = {340, 124}},
        {.face = "anniu_orange", .captionKey = "LABEL_Gift_Open", .fontSize = 46, .clickSound = "button"});
    b.In(*BtnBehind)
        .AddButton(
            "PlayButton", [this] { PlayButton(); }, {.size = {340, 124}},
            {.face = "anniu_play", .captionKey = "LABEL_Gift_Claim", .fontSize = 46, .clickSound = "button"});
    ctx_.Host().Register(&ScreenSlots::giftPanel, this);
    SetActive(false);
}

GiftPanel::~GiftPanel() {
    // The game manager may be gone first when the scene is torn down.
    if (ctx_.screenHost) ctx_.screenHost->Leave(&ScreenSlots::giftPanel, this);
}

// The coin picture is hidden on every reset, the burst only when asked, so a caller can let a
// burst that is still flying finish.
void GiftPanel::ResetView(bool hideBurst) {
    PresentPanel::ResetView(hideBurst);
    if (hideBurst) giftEffect->SetActive(false);
    giftContent->SetActive(false);
}

void GiftPanel::OnClosed() {
    giftEffect->SetActive(false);
}

void GiftPanel::PrizeButton() {
    // An open box ignores further presses, so a double tap cannot start a second opening.
    if (prizeBox->open) return;
    // Free: nothing is paid.
    OpenAndSchedule();
}

void GiftPanel::RandPrize() {
    effect->SetActive(true);
    const int n = ctx_.prefs.GetInt(PRIZE_STAGE_KEY, 0);
    // The first gift, with the counter at 0, is a fixed amount; later ones are drawn at random.
    lastAmount = n == 0 ? GameManagerStatics::GACHA_GOLD_COUNT : ctx_.random.Range(MIN_COINS, MAX_COINS + 1);
    ctx_.Coins().AddCoins(lastAmount);
    giftLabel->SetText("+" + std::to_string(lastAmount));
    giftContent->SetActive(true);
    giftContentScale->Restart();
    // The counter goes up after the amount was chosen from its old value, and the flush writes it
    // out at once, so the fixed first gift is not given again after a restart.
    ctx_.prefs.SetInt(PRIZE_STAGE_KEY, n + 1);
    ctx_.prefs.Flush();
    ctx_.Host().SetLastFreeSpinDateAsNow();
    buttomTip->SetKey("LABEL_Gift_Tip");
    buttomTip->SetActive(true);
    PlaySound("opengift");
    giftEffect->Play();
    // Swaps the open button for the claim button, which appears only once the coins are paid.
    BtnPre->SetActive(false);
    BtnBehind->SetActive(true);
}

void GiftPanel::PlayButton() {
    BackToRunEnd();
}

GiftPanel::View GiftPanel::Shown() const {
    View v;
    // Fills the inherited part of the view in one assignment; the gift's own two widgets follow.
    static_cast<PresentPanel::View&>(v) = PresentPanel::Shown();
    v.giftContent = ui::WidgetView::Of(giftContent);
    v.giftLabel = ui::WidgetView::Of(giftLabel);
    return v;
}

}  // namespace mr
