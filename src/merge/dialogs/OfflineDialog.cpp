/*
 * Shows the coins earned while away and pays them once, doubled for gems or tripled for a video.
 * Open works out the reward and the gem price and keeps both in fields, so the buttons pay and
 * charge the figures the player saw. All three ways out meet in FinishOffline, which closes the
 * dialog, pays the coins and lets the board carry on.
 */
#include "merge/dialogs/OfflineDialog.h"

#include <algorithm>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/SaturatingMath.h"
#include "game/GameContext.h"
#include "merge/MergeManager.h"
#include "merge/board/BoardIncome.h"
#include "merge/dialogs/CoinBurst.h"
#include "ui/Label.h"

namespace mr {

OfflineDialog::OfflineDialog(GameContext& ctx, CoinBurst& burst)
    : DialogFrame(ctx, "offlinePanel", {.size = {620, 720}, .titleKey = "Offline_Title"}), burst_(burst) {
    const ui::UiBuild b = OnCard();
    b.AddKeyLabel("desc", "Offline_Desc", {.at = {0, -170}, .size = {540, 60}}, Body(32));
    b.AddSprite("offlineCoin", "coin", {.at = {-130, -80}, .size = {90, 90}});
    offlineRewardLabel_ =
        &b.AddLabel("offlineRewardLabel", {.at = {50, -80}, .size = {300, 80}}, Figure(60, GOLD));
    AddVideoButton(b, "ButtonGetOfflineRewardByAds", "Offline_Triple", {0, 40}, 440,
                   [this] { ButtonGetOfflineRewardByAds(); });
    AddPriceButton(
        b, "ButtonGetOfflineRewardByGem", "Offline_Double", "gem", {0, 150}, 440,
        [this] { ButtonGetOfflineRewardByGem(); }, offlineGemLabel_);
    AddPlainButton(b, "CloseOfflinePanel", "btn_green", "Offline_Collect",
                   {.at = {0, 262}, .size = {320, 80}}, [this] { CloseOfflinePanel(); });
    PayOnVideo(AdType::OfflineTriple, [this] { OfflinePlayAdsSuccess(); });
}

void OfflineDialog::Open(double minutes) {
    Show();
    // The merge manager applies the cap on the minutes that are paid.
    offlineReward_ = ctx_.Merge().Income().GetOfflineReward(minutes);
    offlineRewardLabel_->SetText(MergeDataManager::GetPriceFormat(offlineReward_));
    // Whole steps of 10 levels count, and a negative level counts as 0. Levels 0 to 9 cost 5 gems,
    // 10 to 19 cost 10, 20 to 29 cost 15, and from 30 on the price stays at 20.
    const int steps = std::max(0, ctx_.levelData.GameLevel()) / GAME_LEVELS_PER_STEP;
    offlineNeedGem_ = std::min(DOUBLE_GEMS_MAX, DOUBLE_GEMS_BASE + DOUBLE_GEMS_STEP * steps);
    offlineGemLabel_->SetText("x " + std::to_string(offlineNeedGem_));
}

OfflineDialog::View OfflineDialog::Shown() const {
    return {offlineRewardLabel_->Text(), offlineGemLabel_->Text()};
}

void OfflineDialog::FinishOffline(int64_t coins) {
    Hide();
    MergeManager& mm = ctx_.Merge();
    // Open does not touch this flag; it is cleared here so that each of the three ways out ends
    // the offline state.
    mm.Income().isShowingOffline = false;
    mm.Balances().UpdateCoin(coins);
    PlaySound("watchAdsToCoin");
    burst_.Play();
    // The tutorials are optional parts of the board (its own tests run without them).
    if (MergeTutorial* tutorial = mm.Context().tutorial; tutorial && !tutorial->IsMergeTutorialEnd())
        tutorial->ShowMergeTutorialHand(true);
}

void OfflineDialog::CloseOfflinePanel() {
    FinishOffline(offlineReward_);
}

void OfflineDialog::ButtonGetOfflineRewardByGem() {
    // With too few gems nothing is charged and the dialog stays open for another choice; a balance
    // equal to the price is enough.
    if (ctx_.mergeData.PlayerGem() < offlineNeedGem_) {
        PlaySound("buttonWrong");
        return;
    }
    ctx_.Merge().Balances().UpdateGem(-offlineNeedGem_);
    // The multiplication saturates, so a huge reward stops at the 64-bit limit instead of
    // overflowing into a negative payment.
    FinishOffline(SatMul(offlineReward_, 2));
}

void OfflineDialog::ButtonGetOfflineRewardByAds() {
    PlayVideoAd(AdType::OfflineTriple, "AdsGetOfflineCoin");
}

void OfflineDialog::OfflinePlayAdsSuccess() {
    // A late video result must not pay a dialog that was already closed another way.
    if (!IsShown()) return;
    FinishOffline(SatMul(offlineReward_, 3));
    GameEvent("AdsGetOfflineCoinSuccess");
}

}  // namespace mr
