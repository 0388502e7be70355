/*
 * Builds a gift pop-up with two views on one card, a closed present and an opened one, of which
 * Show and OpenGiftSuccess keep one active at a time. Pressing the video button only requests an
 * ad. The reward arrives later through the handler registered in the constructor, which swaps the
 * views, draws the gems and pays them. The handler captures this panel, so OnDestroy has to give
 * it back with the token received at registration.
 */
#include "merge/NewReward.h"

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/SoundManager.h"
#include "merge/MergeManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

NewReward::NewReward(GameContext& ctx) : ui::Panel(ctx, "NewReward", /*isDialog=*/true), ctx_(ctx) {
    dim = true;
    openTween = true;
    depth = 60;

    auto* card = Add<ui::Sprite>(ctx, "card", "panel_frame_orange");
    card->size = {560, 660};
    card->raycastTarget = true;
    auto* title = card->Add<ui::Label>(ctx, "title");
    title->size = {420, 70};
    title->anchor = {0.5f, 0};
    title->localPosition = {0, 60, 0};
    title->fontSize = 46;
    title->outlineWidth = 3;
    title->SetKey("Gift_Title");

    auto* close = card->Add<ui::Button>(ctx, "ButtonClose", "btn_red");
    close->size = {84, 84};
    close->anchor = {1, 0};
    close->localPosition = {-10, 10, 0};
    close->clickSound = "button";
    close->AddIcon("icon_close", 48, 48);
    close->onClicked = [this] { ButtonClose(); };

    // Both views hang on the same card with the same size and position, so switching their active
    // flags looks like one present opening in place.
    openGiftPre = card->Add<ui::Widget>(ctx, "openGiftPre");
    openGiftPre->size = {520, 520};
    openGiftPre->localPosition = {0, 40, 0};
    auto* closed = openGiftPre->Add<ui::Sprite>(ctx, "present", "box_purchase");
    closed->size = {240, 240};
    closed->localPosition = {0, -70, 0};
    auto* open = openGiftPre->Add<ui::Button>(ctx, "ButtonOpenGift", "btn_yellow");
    open->size = {400, 96};
    open->localPosition = {0, 150, 0};
    open->clickSound = "button";
    open->AddCaption("Gift_Open", 38)->localPosition = {30, 0, 0};
    ui::Sprite* icon = open->AddIcon("icon_video", 56, 56);
    icon->anchor = {0, 0.5f};
    icon->localPosition = {44, 0, 0};
    open->onClicked = [this] { ButtonOpenGift(); };

    openGiftEnd = card->Add<ui::Widget>(ctx, "openGiftEnd");
    openGiftEnd->size = {520, 520};
    openGiftEnd->localPosition = {0, 40, 0};
    auto* opened = openGiftEnd->Add<ui::Sprite>(ctx, "present", "box_purchase_open");
    opened->size = {240, 240};
    opened->localPosition = {0, -80, 0};
    auto* gem = openGiftEnd->Add<ui::Sprite>(ctx, "gem", "gem");
    gem->size = {70, 70};
    gem->localPosition = {-60, 90, 0};
    rewardGem = openGiftEnd->Add<ui::Label>(ctx, "rewardGem");
    rewardGem->size = {160, 70};
    rewardGem->localPosition = {40, 90, 0};
    rewardGem->fontSize = 52;
    rewardGem->outlineWidth = 3;
    rewardGem->color = gfx::Color::Hex(0x7FE3FF);
    auto* claim = openGiftEnd->Add<ui::Button>(ctx, "ButtonClose", "btn_green");
    claim->size = {320, 90};
    claim->localPosition = {0, 190, 0};
    claim->clickSound = "button";
    claim->AddCaption("Common_Claim", 38);
    // Claim only closes the panel, because the gems were already paid when the present opened.
    // Closing by the red button therefore loses nothing.
    claim->onClicked = [this] { ButtonClose(); };

    SetActive(false);
    if (ctx_.sdk)
        adToken_ = ctx_.sdk->SetAdHandlers(static_cast<int>(AdType::OpenGift), [this] { OpenGiftSuccess(); });
}

NewReward::~NewReward() = default;

void NewReward::OnDestroy() {
    // The token names this panel's own registration. Clearing is skipped when there is no SDK or
    // nothing was registered.
    if (ctx_.sdk && adToken_) ctx_.sdk->ClearAdHandlers(static_cast<int>(AdType::OpenGift), adToken_);
    adToken_ = 0;
}

void NewReward::Show() {
    ui::Panel::Show();
    if (MergeManager* mm = ctx_.mergeManager) mm->Balances().ShowLevelPanel(false);
    // Each showing starts again from the closed present, which also re-arms the check in
    // OpenGiftSuccess that allows one payment per opening.
    openGiftPre->SetActive(true);
    openGiftEnd->SetActive(false);
}

void NewReward::Hide() {
    ui::Panel::Hide();
    // Straight back, without asking whether a board dialog is still open.
    if (MergeManager* mm = ctx_.mergeManager; mm && !mm->Labels().levelpanelVisible) {
        // The flag is set before the event is raised, so listeners that read it already see the
        // panel as visible.
        mm->Labels().levelpanelVisible = true;
        mm->Labels().onLabelsChanged.Invoke();
    }
}

void NewReward::ButtonOpenGift() {
    if (ctx_.sdk) {
        ctx_.sdk->PlayVideoAd(AdType::OpenGift);
        ctx_.sdk->GameEvent("OpenGift");
    }
}

void NewReward::OpenGiftSuccess() {
    // One present, one payment: a video result after closing or opening pays nothing more.
    if (!IsShown() || !openGiftPre->ActiveSelf()) return;
    // Deactivating the closed view comes before the payment, and a second video result then stops
    // at the check above.
    openGiftPre->SetActive(false);
    openGiftEnd->SetActive(true);
    if (ctx_.sdk) ctx_.sdk->GameEvent("OpenGiftOK");
    if (ctx_.soundManager) ctx_.soundManager->PlaySound("gachaOK");
    // The upper bound of Range is exclusive, hence the + 1: Range(10, 30) yields 10 to 29.
    lastGems = ctx_.random.Range(kMinGems, kMaxGems + 1);
    // With a board present the gems go through its balances. Without one the total is written
    // straight to the saved data, so the reward is not lost.
    if (MergeManager* mm = ctx_.mergeManager)
        mm->Balances().UpdateGem(lastGems);
    else
        ctx_.mergeData.SetPlayerGem(ctx_.mergeData.PlayerGem() + lastGems);
    rewardGem->SetText("+" + std::to_string(lastGems));
}

}  // namespace mr
