/*
 * Turns a request for a unit into a spawned box or unit and a charge in gems or coins.
 * CheckAndSpawnNewPlane makes its checks in order, level range, free place, video row, balance,
 * and changes nothing on the board or in the balances until all have passed. OffersAdUpgrade and
 * CountPurchase share the purchase count in MergeStatics, which spaces out the upgrade offers.
 */
#include "merge/UnitPurchase.h"

#include <algorithm>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/SoundManager.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergeStatics.h"
#include "services/SDKManager.h"

namespace mr {

UnitPurchase::UnitPurchase(GameContext& ctx, MergePanel& board) : ctx_(ctx), board_(board) {}

bool UnitPurchase::SellsForGems(int level, int unlockLevel) {
    return unlockLevel >= MergeDataManager::GEM_PLANE_NEED && level >= unlockLevel - GEM_LEVELS_BELOW_TOP;
}

bool UnitPurchase::IsVideoLevel(int level, int unlockLevel) {
    return unlockLevel >= MergeDataManager::GEM_PLANE_NEED + 1 &&
           level == unlockLevel - VIDEO_LEVEL_BELOW_TOP;
}

bool UnitPurchase::CheckAndSpawnNewPlane(int level, bool hasBox, bool adsUpgrade) {
    MergeManager& mm = ctx_.Merge();
    MergeDataManager& md = ctx_.mergeData;
    if (level < 1 || level > MergeDataManager::UnlockPlaneMaxLevel) return false;
    const int i = level - 1;
    const int u = md.UnlockPlaneLevel();
    const bool gems = SellsForGems(level, u);
    // The price is that of the requested level even for an upgrade, and it is read once so that
    // the check, the charge and ApplyPurchase use the same figure.
    const int64_t price = gems ? md.GetPriceGem(i) : md.GetPriceCoin(i);
    // The upgrade a video already paid for is never turned into a request for another video.
    const bool adRow = hasBox && !adsUpgrade && IsVideoLevel(level, u);
    // The place is looked up before the video is requested, so nobody watches one for a unit that
    // has nowhere to stand.
    ParkingPlace* place = board_.GetEmptyPlace();
    if (!place) {
        PlaySound("buttonWrong");
        board_.ShowToast("LABEL_Toast_Full");
        return false;
    }
    if (adRow) {
        SDKManager& sdk = ctx_.Sdk();
        sdk.PlayVideoAd(AdType::MergeItem);
        sdk.GameEvent("AdsMergeChar");
        // Nothing has been bought yet, so the caller gets false although the video was requested.
        return false;
    }
    // Callers test the balance before they call; a stale caller must still never drive it below 0.
    if ((gems ? md.PlayerGem() : md.PlayerCoin()) < price) {
        PlaySound("buttonWrong");
        if (!gems) board_.ShowToast("LABEL_Toast_Gold_Not");
        return false;
    }
    const int max = MergeDataManager::UnlockPlaneMaxLevel;
    // An upgraded level 10 arrives as a level 12 box or a level 11 unit. The clamp keeps upgrades
    // near the top from passing the highest level that exists.
    if (hasBox)
        mm.Units().SpawnABox(std::min(adsUpgrade ? level + UPGRADE_BOX_LEVELS : level, max), place);
    else
        mm.Units().SpawnAPlane(std::min(adsUpgrade ? level + UPGRADE_UNIT_LEVELS : level, max), place, false);
    if (gems)
        mm.Balances().UpdateGem(static_cast<int>(-price));
    else
        mm.Balances().UpdateCoin(-price);
    PlaySound("mergeBuy");
    md.ApplyPurchase(level, price, gems);
    return true;
}

bool UnitPurchase::OffersAdUpgrade(int level) const {
    const int u = ctx_.mergeData.UnlockPlaneLevel();
    const int purchases = ctx_.process.Get<MergeStatics>().showAdsUpgradeCharInt;
    // The sale type is not tested here, so the caller has to rule out gem and video levels itself.
    return ctx_.Sdk().CanPlayVideoAd() &&
           ctx_.levelData.GameLevel() > LevelDataManager::VIDEO_ADS_UNLOCK_LEVEL_NUM &&
           purchases % AD_UPGRADE_EVERY == 0 && u >= MergeDataManager::GEM_PLANE_NEED + 2 && level >= u - 6;
}

void UnitPurchase::CountPurchase() {
    if (ctx_.Merge().Units().GetEmptyPlaceNum() >= 1)
        ++ctx_.process.Get<MergeStatics>().showAdsUpgradeCharInt;
}

void UnitPurchase::PlaySound(const char* name) const {
    ctx_.Sound().PlaySound(name);
}

}  // namespace mr
