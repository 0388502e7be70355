/*
 * Runs a gift pop-up with two looks on one card: a closed present with a video button, and an
 * opened one with its gems. Show brings back the closed look, the button asks for a video, and the
 * callback given to PayOnVideo swaps the looks and pays. The active look doubles as the record of
 * whether the present is still unpaid.
 */
#include "merge/dialogs/NewReward.h"

#include "game/GameContext.h"
#include "merge/MergeManager.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace mr {

NewReward::NewReward(GameContext& ctx)
    : DialogFrame(ctx, "NewReward",
                  {.size = {600, 660}, .titleKey = "Gift_Title", .frame = "panel_frame_orange"},
                  /*pausesBoard=*/false) {
    depth = 60;
    AddCloseCross("ButtonClose", [this] { ButtonClose(); });
    const ui::UiBuild b = OnCard();
    const ui::Layout present{.at = {0, 40}, .size = {520, 520}};

    openGiftPre_ = &b.AddGroup("openGiftPre", present);
    const ui::UiBuild pre = b.In(*openGiftPre_);
    pre.AddSprite("present", "box_purchase", {.at = {0, -70}, .size = {240, 240}});
    ui::Button& open =
        AddVideoButton(pre, "ButtonOpenGift", "Gift_Open", {0, 150}, 400, [this] { ButtonOpenGift(); });
    open.Caption()->fontSize = 38;

    openGiftEnd_ = &b.AddGroup("openGiftEnd", present);
    const ui::UiBuild end = b.In(*openGiftEnd_);
    end.AddSprite("present", "box_purchase_open", {.at = {0, -80}, .size = {240, 240}});
    end.AddSprite("gem", "gem", {.at = {-60, 90}, .size = {70, 70}});
    rewardGem_ = &end.AddLabel("rewardGem", {.at = {40, 90}, .size = {160, 70}}, Figure(52, ICE));
    AddPlainButton(end, "ButtonClose", "btn_green", "Common_Claim", {.at = {0, 190}, .size = {320, 90}},
                   [this] { ButtonClose(); });

    PayOnVideo(AdType::OpenGift, [this] { OpenGiftSuccess(); });
}

void NewReward::Show() {
    DialogFrame::Show();
    openGiftPre_->SetActive(true);
    openGiftEnd_->SetActive(false);
}

// Leaves early when the panel is already visible, so onLabelsChanged is not raised without a
// change.
void NewReward::RestoreLevelPanel() {
    MergeManager& mm = ctx_.Merge();
    if (mm.Labels().levelpanelVisible) return;
    mm.Labels().levelpanelVisible = true;
    mm.Labels().onLabelsChanged.Invoke();
}

NewReward::View NewReward::Shown() const {
    return {openGiftPre_->ActiveSelf(), openGiftEnd_->ActiveSelf(), rewardGem_->Text()};
}

void NewReward::ButtonOpenGift() {
    PlayVideoAd(AdType::OpenGift, "OpenGift");
}

void NewReward::OpenGiftSuccess() {
    // One present, one payment: a video result after closing or opening pays nothing more.
    if (!IsShown() || !openGiftPre_->ActiveSelf()) return;
    // From here on the test above refuses a second result, because it needs the closed look to be
    // active.
    openGiftPre_->SetActive(false);
    openGiftEnd_->SetActive(true);
    GameEvent("OpenGiftOK");
    PlaySound("gachaOK");
    // The draw leaves out its upper end, so 30 is passed to let 29 come up.
    lastGems_ = ctx_.random.Range(MIN_GEMS, MAX_GEMS + 1);
    ctx_.Merge().Balances().UpdateGem(lastGems_);
    rewardGem_->SetText("+" + std::to_string(lastGems_));
}

}  // namespace mr
