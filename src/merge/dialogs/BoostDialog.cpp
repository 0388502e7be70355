/*
 * Runs one dialog for two boosts, with a Setting supplying the texts, prices, ad type and two
 * member pointers that say which counter to read and which boost to start. A gem press or a
 * paid-out video ends in the same start call with BOOST_SECONDS. Neither path touches the labels
 * itself: Refresh() reads the counter again and rewrites both the dialog's label and the text kept
 * for the board button, then raises onTimeChanged.
 */
#include "merge/dialogs/BoostDialog.h"

#include <algorithm>
#include <cstdio>

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "merge/MergeManager.h"
#include "merge/board/BoardBoosts.h"
#include "ui/Label.h"

namespace mr {

// The member pointers name a field and a method, not an object; Refresh() and the pay paths apply
// them to the current game's data and boosts.
const BoostDialog::Setting BoostDialog::SPEED_UP{
    .panel = "speedUpPanel",
    .titleKey = "SpeedUp_Title",
    .icon = "icon_speedup",
    .descKey = "SpeedUp_Desc",
    .timeLabel = "speedUpTimeLabel",
    .adsHandler = "ButtonSpeedUpByAds",
    .adsCaption = "SpeedUp_Ads",
    .gemHandler = "ButtonSpeedUpByGem",
    .gemCaption = "SpeedUp_Gem",
    .closeHandler = "HideSpeedUpPanel",
    .video = AdType::SpeedUp,
    .videoEvent = "AdsSpeedup",
    .videoSuccessEvent = "AdsSpeedupSuccess",
    .gems = SPEED_UP_GEMS,
    .remaining = &MergeDataManager::COIN_SPEED_UP,
    .start = &BoardBoosts::StartSpeedUp,
    .idleButtonText = "2x",
    .dialogShowsSeconds = true,
};

const BoostDialog::Setting BoostDialog::AUTO_MERGE{
    .panel = "aotoMergePanel",
    .titleKey = "AutoMerge_Title",
    .icon = "icon_automerge",
    .descKey = "AutoMerge_Desc",
    .timeLabel = "aotoMergeTimeLabel",
    .adsHandler = "ButtonAotoMergeByAds",
    .adsCaption = "AutoMerge_Ads",
    .gemHandler = "ButtonAotoMergeByGem",
    .gemCaption = "AutoMerge_Gem",
    .closeHandler = "HideAotoMergePanel",
    .video = AdType::AutoMerge,
    .videoEvent = "AdsAotoMerge",
    .videoSuccessEvent = "AdsAotoMergeSuccess",
    .gems = AUTO_MERGE_GEMS,
    .remaining = &MergeDataManager::PLANE_AUTO_MERGE,
    .start = &BoardBoosts::StartAutoMerge,
    .idleButtonText = "Auto",
    .dialogShowsSeconds = false,
};

// The setting is kept by reference, so it must outlive the dialog, as the two static settings do.
BoostDialog::BoostDialog(GameContext& ctx, const Setting& setting)
    : DialogFrame(ctx, setting.panel, {.size = {600, 680}, .titleKey = setting.titleKey}), setting_(setting) {
    AddCloseCross(setting.closeHandler, [this] { Close(); });
    const ui::UiBuild b = OnCard();
    b.AddSprite("icon", setting.icon, {.at = {0, -150}, .size = {130, 130}});
    b.AddKeyLabel("desc", setting.descKey, {.at = {0, -50}, .size = {520, 56}}, Body(30));
    timeLabel_ = &b.AddLabel(setting.timeLabel, {.at = {0, 10}, .size = {300, 60}}, Body(44));
    AddVideoButton(b, setting.adsHandler, setting.adsCaption, {0, 120}, 420, [this] { ButtonByAds(); });
    // AddPriceButton fills this pointer before it returns, so the price can be written right after
    // the call.
    ui::Label* price = nullptr;
    AddPriceButton(
        b, setting.gemHandler, setting.gemCaption, "gem", {0, 230}, 420, [this] { ButtonByGem(); }, price);
    price->SetText(std::to_string(setting.gems));
    PayOnVideo(setting.video, [this] { ByAdsSuccess(); });
    // Gives the board button its idle text even before the first Refresh().
    buttonTime_.text = setting.idleButtonText;
}

void BoostDialog::Open() {
    Show();
    Refresh();
}

// With 150 seconds left the board button gets "02:30" and is visible, while the dialog reads
// "150s" for the speed-up and "02:30" for auto-merge. At 0 the button text falls back to "2x" or
// "Auto" with visible false, and both dialogs read "0s".
void BoostDialog::Refresh() {
    const int left = ctx_.mergeData.*setting_.remaining;
    const bool running = left > 0;
    buttonTime_ = {running ? MinutesSeconds(left) : setting_.idleButtonText, running};
    if (setting_.dialogShowsSeconds)
        timeLabel_->SetText(std::to_string(left) + "s");
    else
        timeLabel_->SetText(running ? buttonTime_.text : "0s");
    // Raised last, so listeners that call BoardButtonTime() get the new text.
    onTimeChanged.Invoke();
}

const std::string& BoostDialog::TimeText() const {
    return timeLabel_->Text();
}

void BoostDialog::ButtonByGem() {
    // Having exactly the price is enough; with less, nothing is charged or started.
    if (ctx_.mergeData.PlayerGem() < setting_.gems) {
        PlaySound("buttonWrong");
        return;
    }
    MergeManager& mm = ctx_.Merge();
    mm.Balances().UpdateGem(-setting_.gems);
    (mm.Boosts().*setting_.start)(BOOST_SECONDS);
}

void BoostDialog::ButtonByAds() {
    PlayVideoAd(setting_.video, setting_.videoEvent);
}

void BoostDialog::ByAdsSuccess() {
    GameEvent(setting_.videoSuccessEvent);
    PlaySound("coin");
    MergeManager& mm = ctx_.Merge();
    (mm.Boosts().*setting_.start)(BOOST_SECONDS);
}

std::string BoostDialog::MinutesSeconds(int seconds) {
    // A negative count is shown as "00:00"; minutes are not capped at two digits, so 6000 seconds
    // gives "100:00".
    seconds = std::max(0, seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

}  // namespace mr
