/*
 * Offers a choice between a plain purchase and an upgraded one for a watched video. Open fixes the
 * level and fills in both pictures and captions; the dialog then ends through HideAdsUpgradePanel
 * or AdsUpgradeCharSuccess. Both hide the dialog, hand the same stored level to purchase_ and then
 * fire onFinished, so listeners run after the purchase call has returned.
 */
#include "merge/dialogs/AdUpgradeDialog.h"

#include <algorithm>

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/PlayerCharacter.h"
#include "merge/UnitPurchase.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

AdUpgradeDialog::AdUpgradeDialog(GameContext& ctx, UnitPurchase& purchase)
    : DialogFrame(ctx, "adsUpgradeCharPanel", {.size = {620, 660}, .titleKey = "Upgrade_Title"}),
      purchase_(purchase) {
    const ui::UiBuild b = OnCard();
    b.AddKeyLabel("desc", "Upgrade_Desc", {.at = {0, -160}, .size = {540, 56}}, Body(30));
    upgradeFrontChar_ = &b.AddSprite("upgradeFrontChar", "char_001", {.at = {-160, -40}, .size = {170, 170}});
    upgradeHindChar_ = &b.AddSprite("upgradeHindChar", "char_003", {.at = {160, -40}, .size = {200, 200}});
    b.AddLabel("arrow", {.at = {0, -40}, .size = {80, 80}}, Body(64)).SetText(">");
    upgradeFrontLevel_ = &b.AddLabel("upgradeFrontLevel", {.at = {-160, 70}, .size = {220, 50}}, Body(32));
    upgradeHindLevel_ = &b.AddLabel("upgradeHindLevel", {.at = {160, 70}, .size = {220, 50}}, Body(32));
    AddVideoButton(b, "ButtonAdsUpgradeChar", "Upgrade_Ads", {0, 160}, 420,
                   [this] { ButtonAdsUpgradeChar(); });
    AddQuietButton(b, "HideAdsUpgradePanel", "Upgrade_No", {0, 250}, {400, 60},
                   [this] { HideAdsUpgradePanel(); });
    // Registers the reward for this ad type; the video button only starts the ad, and the purchase
    // waits for this callback.
    PayOnVideo(AdType::UpgradeChar, [this] { AdsUpgradeCharSuccess(); });
    // The level captions are made from a localised word: they follow a language switch.
    Listen(ctx.loc.onLanguageChanged, [this] {
        if (IsShown()) ShowLevelTexts();
    });
}

void AdUpgradeDialog::Open(int itemLevel) {
    // The clamp keeps the level valid for the character pictures: 0 becomes 1, and anything above
    // the maximum becomes the maximum.
    adsUpgradeLevel_ = std::clamp(itemLevel, 1, MergeDataManager::UnlockPlaneMaxLevel);
    Show();
    // Capped as well, so an offer at the maximum level shows the same unit on both sides. This
    // level is for display only; the purchase gets adsUpgradeLevel_.
    const int hind =
        std::min(adsUpgradeLevel_ + UnitPurchase::UPGRADE_BOX_LEVELS, MergeDataManager::UnlockPlaneMaxLevel);
    upgradeFrontChar_->spriteName = "char_" + CharacterId(adsUpgradeLevel_);
    upgradeHindChar_->spriteName = "char_" + CharacterId(hind);
    ShowLevelTexts();
}

void AdUpgradeDialog::ShowLevelTexts() {
    const int hind =
        std::min(adsUpgradeLevel_ + UnitPurchase::UPGRADE_BOX_LEVELS, MergeDataManager::UnlockPlaneMaxLevel);
    upgradeFrontLevel_->SetText(ctx_.loc.Get("LABEL_Grade") + std::to_string(adsUpgradeLevel_));
    upgradeHindLevel_->SetText(ctx_.loc.Get("LABEL_Grade") + std::to_string(hind));
}

AdUpgradeDialog::View AdUpgradeDialog::Shown() const {
    return {upgradeFrontChar_->spriteName, upgradeHindChar_->spriteName, upgradeFrontLevel_->Text(),
            upgradeHindLevel_->Text()};
}

void AdUpgradeDialog::HideAdsUpgradePanel() {
    Hide();
    purchase_.CheckAndSpawnNewPlane(adsUpgradeLevel_, false, false);
    onFinished.Invoke();
}

void AdUpgradeDialog::ButtonAdsUpgradeChar() {
    PlayVideoAd(AdType::UpgradeChar, "AdsUpgradeChar");
}

void AdUpgradeDialog::AdsUpgradeCharSuccess() {
    // A reward that arrives after the dialog was closed is dropped; otherwise declining first and
    // then finishing the video would purchase twice.
    if (!IsShown()) return;
    GameEvent("AdsUpgradeCharSuccess");
    Hide();
    purchase_.CheckAndSpawnNewPlane(adsUpgradeLevel_, true, true);
    onFinished.Invoke();
}

}  // namespace mr
